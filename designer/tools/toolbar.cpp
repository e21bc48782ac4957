/*
 * Runs the designer's toolbars, the panels their buttons drop down and the dragging of a toolbar
 * as a live window. A button opens its panel through SetDroppedDown and ShowPanel; the panel's
 * show and hide events come back to the button as DropDown and CloseUp, which report to the
 * toolbar through ButtonDropped and ButtonClosed. The toolbar keeps the current button in
 * droppedButton_ and ignores close and mouse reports from other buttons. Button and panel both
 * report the mouse entering and leaving, which stops and starts the toolbar's close timer.
 */
#include "designer/tools/toolbar.h"

#include "designer/tools/dropdownpanel.h"
#include "designer/tools/toolimagelist.h"
#include "platform/ui/application.h"
#include "platform/ui/controlbar.h"
#include "platform/ui/timers.h"
#include "report/foundation/inistorage.h"
#include "report/ui/formplacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

RL_DEFINE_CLASS(TppToolbar) {}
RL_DEFINE_CLASS(TppToolbarButton) {
    // The property reads StoredPanel, not the virtual GetDropDownPanel, so reading it cannot make
    // a panel as a side effect.
    b.Property("DropDownPanel", &TppToolbarButton::StoredPanel,
               &TppToolbarButton::SetDropDownPanel);
}
RL_DEFINE_CLASS(TppToolbarSeparator) {}

// --- toolbar -----------------------------------------------------------------------------------

TppToolbar::TppToolbar(TComponent* owner) : TToolBar(owner), closeTimer_(NewObject<TTimer>(this)) {
    SetFlat(true);
    SetWrapable(true);
    SetDragKind(dkDock);
    SetDragMode(dmManual);
    closeTimer_->SetEnabled(false);
    closeTimer_->SetInterval(1000);
    closeTimer_->SetOnTimer(TNotifyEvent(this, &TppToolbar::CloseTimerFired));
}

TppToolbar::~TppToolbar() = default;

void TppToolbar::ParentChanged() {
    inherited::ParentChanged();
    if (!built_ && (Parent() || ParentForm())) FirstParent();
}

// Sets built_ first, so that a parent change while the buttons are being made does not build them
// twice. CreateButtons is virtual and runs from here because a call in the constructor would not
// reach the derived class.
void TppToolbar::FirstParent() {
    built_ = true;
    SetImages(ppToolImageList());
    CreateButtons();
}

void TppToolbar::BoundsChanged() {
    inherited::BoundsChanged();
    // A toolbar that moves leaves no panel hanging where it was.
    if (droppedButton_ && (Left() != droppedAtLeft_ || Top() != droppedAtTop_))
        droppedButton_->SetDroppedDown(false);
}

void TppToolbar::DoFloat() {
    if (OnFloat) OnFloat(this);
}

void TppToolbar::DockChanged() {
    inherited::DockChanged();
    // The open panel was placed for the old dock side, so it is closed rather than left there.
    if (droppedButton_) droppedButton_->SetDroppedDown(false);
    if (TFloatingWindow* window = FloatingWindow()) {
        window->SetBorderStyle(bsToolWindow);
        if (window->HasWidget()) window->Widget()->update();
        DoFloat();
    }
}

namespace {

const TppPlaceKeys kToolbarPlace{QStringLiteral("Left"), QStringLiteral("Top"), {}, {}};

} // namespace

void TppToolbar::LoadSettings(TppIniStorage* storage) {
    if (!storage) return;
    const QString section = QStringLiteral("Toolbar") + Name();
    // Floating, the place is the window's, as saved: the toolbar itself stays at the window's
    // corner, else its buttons would lie outside the window.
    if (TFloatingWindow* window = FloatingWindow()) {
        const QRect place =
            ppReadPlace(storage, section, kToolbarPlace,
                        QRect(window->Left(), window->Top(), window->Width(), window->Height()))
                .Bounds;
        window->SetLeft(place.x());
        window->SetTop(place.y());
        return;
    }
    // Docked, the place is in the dock: within the widest dock there can be, and no lower than
    // a row for each toolbar it holds. Out of that, the toolbar stays where it is.
    auto* bar = dynamic_cast<TControlBar*>(HostDockSite());
    const int rows = bar ? std::max(bar->ControlCount(), 1) : 1;
    const int rowSize = bar ? bar->RowSize() : Height();
    const int left = ppReadBoundedInteger(storage, section, QStringLiteral("Left"), 0,
                                          ppScreensBounds().width(), Left());
    // With three controls in the dock and rows of 26 pixels, the upper bound for the top is 78.
    const int top = ppReadBoundedInteger(storage, section, QStringLiteral("Top"), 0,
                                         rows * std::max(rowSize, 1), Top());
    SetBounds(left, top, Width(), Height());
}

void TppToolbar::SaveSettings(TppIniStorage* storage) {
    if (!storage) return;
    const QString section = QStringLiteral("Toolbar") + Name();
    TFloatingWindow* window = FloatingWindow();
    ppWritePlace(storage, section, kToolbarPlace,
                 window ? QRect(window->Left(), window->Top(), window->Width(), window->Height())
                        : QRect(Left(), Top(), Width(), Height()));
}

// Makes button the one dropped down and closes the one before. droppedButton_ is cleared before
// the old button closes: its CloseUp calls ButtonClosed, which then finds another current button
// and returns. The toolbar's position is kept so that BoundsChanged can tell a move from a mere
// change of size.
void TppToolbar::ButtonDropped(TppToolbarButton* button) {
    if (droppedButton_ == button) return;
    if (TppToolbarButton* before = droppedButton_) {
        droppedButton_ = nullptr;
        before->RemoveFreeNotification(this);
        before->SetDroppedDown(false);
    }
    droppedButton_ = button;
    droppedAtLeft_ = Left();
    droppedAtTop_ = Top();
    if (button) button->FreeNotification(this);
}

void TppToolbar::ButtonClosed(TppToolbarButton* button) {
    // A button that is no longer the current one must not clear its successor or stop the
    // successor's timer.
    if (droppedButton_ != button) return;
    droppedButton_->RemoveFreeNotification(this);
    droppedButton_ = nullptr;
    closeTimer_->SetEnabled(false);
}

void TppToolbar::ButtonMouseEntered(TppToolbarButton* button) {
    if (button == droppedButton_) closeTimer_->SetEnabled(false);
}

void TppToolbar::ButtonMouseLeft(TppToolbarButton* button) {
    if (button == droppedButton_) closeTimer_->SetEnabled(true);
}

void TppToolbar::CloseTimerFired(TObject*) {
    // The timer would go on firing every second, so it is switched off before the panel closes.
    closeTimer_->SetEnabled(false);
    if (droppedButton_) droppedButton_->SetDroppedDown(false);
}

TDragDockObject* TppToolbar::CreateDockObject(const TPoint& grab) {
    return new TppToolbarDragDockObject(this, grab);
}

void TppToolbar::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // Without this, the timer or the next move of the toolbar would call a button that has been
    // destroyed.
    if (operation == opRemove && component == droppedButton_) droppedButton_ = nullptr;
}

// --- drag --------------------------------------------------------------------------------------

TppToolbarDragDockObject::TppToolbarDragDockObject(TppToolbar* toolbar, TPoint grab)
    : TDragDockObject(toolbar, grab), toolbar_(toolbar), last_(grab) {
    // The window is placed with the cursor 10 pixels inside its corner: a grab at (300, 200) puts
    // it at (290, 190).
    if (!toolbar->Floating())
        toolbar->ManualFloat(Bounds(grab.X - 10, grab.Y - 10, toolbar->Width(), toolbar->Height()));
}

bool TppToolbarDragDockObject::FloatsNow() const {
    return toolbar_->Floating();
}

void TppToolbarDragDockObject::DrawDragDockImage() {
    if (!FloatsNow()) {
        TDragDockObject::DrawDragDockImage();
        return;
    }
    TFloatingWindow* window = toolbar_->FloatingWindow();
    const TPoint now = DragPos();
    // The window moves by the mouse's step since the last call: from (300, 200) to (305, 198) is 5
    // right and 2 up. last_ must then take the new position, else the same step would be added
    // again.
    window->SetLeft(window->Left() + now.X - last_.X);
    window->SetTop(window->Top() + now.Y - last_.Y);
    last_ = now;
}

void TppToolbarDragDockObject::EraseDragDockImage() {
    if (!FloatsNow()) TDragDockObject::EraseDragDockImage();
}

void TppToolbarDragDockObject::Drop() {
    // Floating with no site under the cursor, the window already stands where it was let go.
    if (DragTarget() || !FloatsNow()) TDragDockObject::Drop();
}

// --- placement ---------------------------------------------------------------------------------

TPoint ppDropDownPanelPosition(TppDropDownSide side, const TRect& button, int width, int height,
                               const TRect& screen) {
    const TPoint below{button.Left, button.Bottom + 1};
    const TPoint above{button.Left, button.Top - (height + 1)};
    const TPoint right{button.Right + 1, button.Top};
    const TPoint left{button.Left - (width + 1), button.Top};
    TPoint p = side == ddsBelow   ? below
               : side == ddsAbove ? above
               : side == ddsRight ? right
                                  : left;
    // Each flip changes one coordinate only. For a 160 by 200 panel below a button at (1800, 1000)
    // to (1824, 1024), on a screen of 1920 by 1040, the start is (1800, 1025); the bottom would be
    // 1225, so Y becomes 799, and the right edge would be 1960, so X becomes 1639.
    if (p.Y + height > screen.Bottom - 10) p.Y = above.Y;
    if (p.X + width > screen.Right - 10) p.X = left.X;
    if (p.Y + height > screen.Bottom) p.Y = screen.Bottom - height;
    if (p.X + width > screen.Right) p.X = screen.Right - width;
    // The top and left limits come last, so a panel larger than the screen keeps its top-left
    // corner visible.
    p.Y = std::max(p.Y, screen.Top);
    p.X = std::max(p.X, screen.Left);
    return p;
}

// --- button ------------------------------------------------------------------------------------

TppToolbarButton::TppToolbarButton(TComponent* owner) : TToolButton(owner) {}

TppToolbarButton::~TppToolbarButton() = default;

// Null when the button has no parent or stands in a plain toolbar; the callers test for it and
// then work without hover switching or the close timer.
TppToolbar* TppToolbarButton::Toolbar() const {
    return dynamic_cast<TppToolbar*>(Parent());
}

void TppToolbarButton::SetDropDownPanel(TppDropDownPanel* panel) {
    if (panel_ == panel) return;
    if (panel_) panel_->RemoveFreeNotification(this);
    panel_ = panel;
    if (!panel_) return;
    panel_->FreeNotification(this);
    if (Style() != tbsDropDown && !Grouped() && !AllowAllUp()) SetAllowAllUp(true);
}

void TppToolbarButton::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove || component != panel_) return;
    panel_ = nullptr;
    // The panel is already gone here, so only the button's own state is reset and the toolbar
    // told. A button being destroyed skips this.
    if (droppedDown_ && !IsDestroying()) CloseUp();
}

void TppToolbarButton::Loaded() {
    inherited::Loaded();
    if (Style() == tbsDropDown) SetGrouped(false);
}

// The panel opens away from the edge its dock is aligned to, so a toolbar docked at the bottom
// drops upwards. The alignment asked is that of the toolbar's parent, not of the toolbar.
TppDropDownSide TppToolbarButton::DropDownSide() const {
    TToolBar* bar = ToolBar();
    if (!bar || bar->Floating() || !bar->Parent()) return ddsBelow;
    switch (bar->Parent()->Align()) {
    case alBottom:
        return ddsAbove;
    case alLeft:
        return ddsRight;
    case alRight:
        return ddsLeft;
    default:
        return ddsBelow;
    }
}

void TppToolbarButton::Click() {
    if (droppedDown_) {
        SetDroppedDown(false);
        return;
    }
    TppDropDownPanel* panel = GetDropDownPanel();
    // On a tbsDropDown button the last 11 pixels count as the arrow: at a width of 36, presses
    // from x = 25 on open the panel and others are ordinary clicks. Other styles open it wherever
    // they are pressed.
    const bool onArrow = mouseDownAt_.X >= Width() - 11;
    if (panel && (Style() != tbsDropDown || onArrow)) {
        SetDroppedDown(true);
        return;
    }
    inherited::Click();
}

void TppToolbarButton::ClickArrow() {
    if (droppedDown_) {
        SetDroppedDown(false);
        return;
    }
    if (GetDropDownPanel()) {
        SetDroppedDown(true);
        return;
    }
    inherited::ClickArrow();
}

void TppToolbarButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Click receives no position, so the press is noted here before the inherited handling.
    mouseDownAt_ = {x, y};
    if (Style() == tbsDropDown && droppedDown_) SetArrowDown(true);
    inherited::MouseDown(button, shift, x, y);
}

void TppToolbarButton::MouseEnter() {
    TppToolbar* bar = Toolbar();
    // Switching comes before the report below: this button is then the current one, and
    // ButtonMouseEntered stops the timer for it.
    if (bar && bar->DroppedButton() && !droppedDown_ && GetDropDownPanel()) SetDroppedDown(true);
    if (bar) bar->ButtonMouseEntered(this);
}

void TppToolbarButton::MouseLeave() {
    TppToolbar* bar = Toolbar();
    if (!droppedDown_ || !bar) return;
    const QPoint c = QCursor::pos();
    // A 3 by 3 pixel square round the cursor is tested against the panel grown by 2 pixels on each
    // side. Crossing the narrow gap from button to panel therefore does not start the close timer.
    const TRect cursor = Rect(c.x() - 1, c.y() - 1, c.x() + 2, c.y() + 2);
    TRect around;
    if (panel_)
        around = Rect(panel_->Left() - 2, panel_->Top() - 2, panel_->Left() + panel_->Width() + 2,
                      panel_->Top() + panel_->Height() + 2);
    if (IntersectRect(cursor, around).IsEmpty()) bar->ButtonMouseLeft(this);
}

void TppToolbarButton::SetDroppedDown(bool value) {
    // Closing uses the stored panel, so that it never makes one just to hide it.
    TppDropDownPanel* panel = value ? GetDropDownPanel() : panel_;
    if (!panel) return;
    if (!value) {
        panel->Hide();
        // Hide may already have run CloseUp through PanelHidden; droppedDown_ is then false and it
        // does not run twice.
        if (droppedDown_) CloseUp();
        SetDown(false);
        SetArrowDown(false);
        if (QWidget* w = ExistingWidget()) w->update();
        return;
    }
    if (Style() == tbsDropDown)
        SetArrowDown(true);
    else
        SetDown(true);
    ShowPanel();
}

void TppToolbarButton::ShowPanel() {
    TppDropDownPanel* panel = panel_;
    if (!panel || IsDesigning()) return;
    // A widget that still grabs the mouse would receive the mouse events meant for the panel.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    // The handlers are set at each showing because several buttons may share one panel, and its
    // events must reach the button that opened it last.
    panel->OnPanelShow = TNotifyEvent(this, &TppToolbarButton::PanelShown);
    panel->OnPanelHide = TNotifyEvent(this, &TppToolbarButton::PanelHidden);
    panel->OnPanelMouseEnter = TNotifyEvent(this, &TppToolbarButton::PanelMouseEntered);
    panel->OnPanelMouseLeave = TNotifyEvent(this, &TppToolbarButton::PanelMouseLeft);
    QWidget* w = Widget();
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    QScreen* screen = QGuiApplication::screenAt(origin + QPoint(Width() / 2, Height() / 2));
    if (!screen) screen = w->screen();
    const QRect area = screen->availableGeometry();
    // QRect's right and bottom are the last pixels inside, while the placement works with edges
    // just outside, hence the added 1.
    const TPoint at = ppDropDownPanelPosition(
        DropDownSide(), Bounds(origin.x(), origin.y(), Width(), Height()), panel->Width(),
        panel->Height(), Rect(area.left(), area.top(), area.right() + 1, area.bottom() + 1));
    panel->SetBounds(at.X, at.Y, panel->Width(), panel->Height());
    if (panel->Visible()) {
        // Shown already (another button had it): the notifications are this button's now.
        DropDown();
    } else {
        panel->Show();
    }
    panel->Widget()->raise();
}

void TppToolbarButton::DropDown() {
    if (Style() == tbsDropDown)
        SetArrowDown(true);
    else
        SetDown(true);
    droppedDown_ = true;
    if (TppToolbar* bar = Toolbar()) bar->ButtonDropped(this);
}

// Resets the button and tells the toolbar, but does not hide the panel; SetDroppedDown does that.
void TppToolbarButton::CloseUp() {
    if (Style() == tbsDropDown)
        SetArrowDown(false);
    else
        SetDown(false);
    droppedDown_ = false;
    if (TppToolbar* bar = Toolbar()) bar->ButtonClosed(this);
}

void TppToolbarButton::PanelShown(TObject*) {
    DropDown();
}

void TppToolbarButton::PanelHidden(TObject*) {
    if (droppedDown_) CloseUp();
}

// The panel counts as part of its button: while the mouse is over it, the close timer stays off.
void TppToolbarButton::PanelMouseEntered(TObject*) {
    if (TppToolbar* bar = Toolbar()) bar->ButtonMouseEntered(this);
}

void TppToolbarButton::PanelMouseLeft(TObject*) {
    if (TppToolbar* bar = Toolbar()) bar->ButtonMouseLeft(this);
}

// --- separator and adding controls -------------------------------------------------------------

TppToolbarSeparator::TppToolbarSeparator(TComponent* owner) : TToolButton(owner) {
    SetStyle(tbsSeparator);
}

TppToolbarSeparator::~TppToolbarSeparator() = default;

// Looks for the visible control that starts furthest right and uses its right edge. One at 100
// with a width of 23 puts the new control at 124; in an empty toolbar it goes to 1. The control
// itself is skipped, so one already in the toolbar can be moved to the end.
void ppAddControlToToolbar(TToolBar* toolbar, TControl* control) {
    int right = 0;
    int greatestLeft = -1;
    for (int i = 0; i < toolbar->ControlCount(); ++i) {
        TControl* c = toolbar->Controls(i);
        if (c == control || !c->Visible() || c->Left() <= greatestLeft) continue;
        greatestLeft = c->Left();
        right = c->Left() + c->Width();
    }
    control->SetLeft(right + 1);
    control->SetParent(toolbar);
}
