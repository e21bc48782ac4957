#pragma once
// The designer's ruler: along the top of the workspace (horizontal) and beside every band
// strip (vertical). Ticks and numbers in one unit of measure, guide lines at the mouse
// position, and a popup menu to change the unit or hide the rulers.

#include "designer/core/rulerscale.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/types.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/types.h"

#include <QImage>
#include <QRect>
#include <array>

class TCanvas;
class TFont;
class TMenuItem;
class TPopupMenu;

enum TppRulerOrientationType {
    roHorizontal,
    roVertical
};
RL_ENUM_TYPE(TppRulerOrientationType, "roHorizontal", "roVertical");

class TppRuler : public TWinControl {
    RL_CLASS(TppRuler, TWinControl)
public:
    explicit TppRuler(TComponent* owner);

    // The border and 3-D look change nothing in the drawing.
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool value);
    bool DualGuides() const { return dualGuides_; }
    void SetDualGuides(bool value);
    TppRulerOrientationType Orientation() const { return orientation_; }
    void SetOrientation(TppRulerOrientationType value);
    TppUnitType Units() const { return units_; }
    // A new unit takes its scale and is reported through OnSetUnits.
    void SetUnits(TppUnitType value);
    // Takes the scale of the unit (asking OnGetPrinter for printer pixels) without
    // reporting it.
    void SetUnitScale(TppUnitType value);
    TppLanguageType Language() const { return language_; }
    // Captions the popup menu anew in the current language.
    void SetLanguage(TppLanguageType value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    // Numbers and ticks take the font's colour; the face and size are the ruler's own.
    TFont* Font() const { return font_; }
    void SetFont(TFont* value);

    // Asks the owner for the printer whose resolution printer pixels are counted in.
    TppGetPrinterEvent OnGetPrinter;
    TNotifyEvent OnHide;     // Sender: the menu item
    TNotifyEvent OnPaint;    // after the ticks are drawn; Canvas() is the surface
    TNotifyEvent OnSetUnits; // after the unit changed

    const TppRulerScale& Scale() const { return scale_; }
    // Pixels the ruler is scrolled by (never negative).
    int ScrollOffset() const { return scrollOffset_; }
    void ResetScroll();
    void Scroll(int pixels);

    // Guides at the mouse position: x on a horizontal ruler, y on a vertical one; -1 when
    // not shown. The second one is shown only with DualGuides.
    int Guide1() const { return guides_[0]; }
    int Guide2() const { return guides_[1]; }
    void MoveGuides(int position1, int position2);
    void HideGuides();
    // The mouse over the ruler itself.
    void MouseMoved(int x, int y);

    // The band across the ruler that holds the ticks and numbers.
    TRect TickBand() const;
    int GuideLength() const;
    // The whole ruler (ticks, numbers, guides) drawn onto canvas at the origin; canvas is
    // at least as large as the ruler. Nothing when the ruler is hidden or disabled.
    void PaintTo(TCanvas& canvas);
    // The surface being painted, while OnPaint runs.
    TCanvas* Canvas() const { return canvas_; }

    TPopupMenu* PopupMenu() const { return popup_; }
    // The popup menu opened at a screen point, as a right click opens it.
    void ContextPopup(int screenX, int screenY);

    // The picture the widget shows of part of the ruler (the whole ruler for a null part):
    // the ticks, drawn again after a change, with the guides over them. Only the ticks and
    // numbers that reach into the part are drawn, so a ruler as long as a band of any
    // height paints as fast as a short one.
    QImage Frame(const QRect& part = QRect());

    void BeforeDestruction() override;

protected:
    ~TppRuler() override;
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void BoundsChanged() override;
    void StateChanged() override;

private:
    void PaintTicks(TCanvas& canvas, const QRect& part);
    void DrawGuide(TCanvas& canvas, int position);
    void CallOnPaint(TCanvas& canvas);
    void SetGuide(int index, int position);
    void Invalidate();
    void UpdateWidget();
    void CaptionMenu();
    void MenuPopup(TObject* sender);
    void UnitItemClick(TObject* sender);
    void HideItemClick(TObject* sender);
    int Length() const;

    TFormBorderStyle borderStyle_ = bsSingle;
    bool ctl3D_ = true;
    bool dualGuides_ = false;
    TppRulerOrientationType orientation_ = roHorizontal;
    TppUnitType units_ = utInches;
    TppLanguageType language_ = lgDefault;
    TColor color_ = clBtnFace;
    TFont* font_;
    TppRulerScale scale_;
    int scrollOffset_ = 0;
    std::array<int, 2> guides_{-1, -1};
    TPopupMenu* popup_;
    std::array<TMenuItem*, 5> unitItems_{};
    TCanvas* canvas_ = nullptr;
    QImage ticks_;    // null when the ticks must be drawn again
    QRect ticksPart_; // the part of the ruler ticks_ shows
};
