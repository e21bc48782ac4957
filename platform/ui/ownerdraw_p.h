#pragma once
// Owner drawing of list rows for the combo and list boxes: the row is painted on an image
// through the control's TCanvas, then copied to the screen.

#include "platform/graphics/types.h"
#include "platform/ui/stdctrls.h"

#include <QStyledItemDelegate>
#include <functional>

class TCanvas;

// Paints one row (index, rect on the canvas, state) and measures its height.
struct TOwnerDrawHooks {
    std::function<void(int index, const TRect& rect, TOwnerDrawState state)> Draw;
    std::function<int(int index)> Height;
};

class TOwnerDrawDelegate : public QStyledItemDelegate {
public:
    TOwnerDrawDelegate(TCanvas* canvas, TOwnerDrawHooks hooks, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TCanvas* canvas_;
    TOwnerDrawHooks hooks_;
};

// Draws one row through the canvas onto painter at rect (device pixels of painter's
// device); ratio is the screen's device pixel ratio.
void PaintOwnerDrawn(QPainter* painter, const QRect& rect, qreal ratio, TCanvas* canvas,
                     const std::function<void(const TRect& rect)>& draw);
// The row state a view option stands for.
TOwnerDrawState OwnerDrawStateOf(const QStyleOptionViewItem& option);
// Sets the canvas up as the platform does before a row is drawn: the control's font, and
// highlight or window colours by the state.
void PrepareRowCanvas(TCanvas* canvas, const QFont& font, TOwnerDrawState state);
