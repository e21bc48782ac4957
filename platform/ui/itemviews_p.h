#pragma once
// The widget of the tree and list views: a QTreeWidget that gives the control the mouse,
// the keys and the say over renaming, and hands it a renamed caption before the item takes
// it. View is TTreeView or TListView; both answer WidgetCanEdit, WidgetEdited,
// WidgetMouseDown, WidgetDblClick and KeyDown.

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/widgetuse.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidget>

template <class View> class TItemViewWidget : public QTreeWidget {
public:
    TItemViewWidget(View* view, QWidget* parent) : QTreeWidget(parent), view_(view) {
        setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        setItemDelegate(new Delegate(this));
        // The control decides on drops (its DragOver), as any windowed control.
        setAcceptDrops(true);
        viewport()->setAcceptDrops(true);
    }
    bool Editing() const { return state() == QAbstractItemView::EditingState; }

protected:
    // Only the first column is renamed, and only when the control agrees.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        if (index.column() != 0) return false;
        if (trigger == QAbstractItemView::AllEditTriggers ||
            (editTriggers() & trigger) == trigger) {
            bool allow = false;
            RunGuarded(view_, [&] { allow = view_->WidgetCanEdit(itemFromIndex(index)); });
            if (!allow) return false;
        }
        return QTreeWidget::edit(index, trigger, event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        QPointer<QTreeWidget> self(this);
        QTreeWidget::mousePressEvent(event);
        if (!self) return;
        const QPoint p = viewport()->mapTo(this, event->position().toPoint());
        RunGuarded(view_, [&] {
            view_->WidgetMouseDown(MouseButtonOf(*event), ShiftStateOf(*event), p.x(), p.y());
        });
    }
    // The drag events come with the viewport's points; the control counts from the view's
    // corner, as its mouse does.
    void dragEnterEvent(QDragEnterEvent* event) override { Drag(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { Drag(event); }
    void dragLeaveEvent(QDragLeaveEvent* event) override { Drag(event); }
    void dropEvent(QDropEvent* event) override { Drag(event); }
    void Drag(QEvent* event) { ppWidgetDragEvent(view_, event, viewport()->mapTo(this, QPoint())); }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QTreeWidget::mouseDoubleClickEvent(event);
        RunGuarded(view_, [this] { view_->WidgetDblClick(); });
    }
    void keyPressEvent(QKeyEvent* event) override {
        int key = VirtualKeyOf(event->key());
        if (key != 0 && !Editing()) {
            const TShiftState shift = ShiftStateOf(*event);
            RunGuarded(view_, [&] { view_->KeyDown(key, shift); });
            if (key == 0) {
                event->accept();
                return;
            }
        }
        QTreeWidget::keyPressEvent(event);
    }

private:
    // The renamed caption goes to the control, which may change it.
    class Delegate : public QStyledItemDelegate {
    public:
        explicit Delegate(TItemViewWidget* widget) : QStyledItemDelegate(widget), widget_(widget) {}
        void setModelData(QWidget* editor, QAbstractItemModel*,
                          const QModelIndex& index) const override {
            auto* line = qobject_cast<QLineEdit*>(editor);
            if (!line) return;
            QString text = line->text();
            QTreeWidgetItem* item = widget_->itemFromIndex(index);
            // The rename may rebuild the rows, which closes this editor, and show a message
            // box, whose event loop would delete it before Qt has done with it.
            const TWidgetInUse inUse(editor);
            RunGuarded(widget_->view_, [&] { widget_->view_->WidgetEdited(item, text); });
        }
        void destroyEditor(QWidget* editor, const QModelIndex&) const override {
            ppDeleteWhenUnused(editor);
        }

    private:
        TItemViewWidget* widget_;
    };

    View* view_;
};
