/*
 * Runs the drop-down panel, its tear-off into a floating palette window and the hint over its
 * grip. MouseMove watches the grip and calls TearOff when the mouse is dragged out of it; TearOff
 * has the window made if there is none, shows it at the panel's place and hands the drag over to
 * it. The window receives copies of the controls made by streaming, so the panel keeps its own.
 * The hint goes through MouseEntered, the show timer, ShowGripHint and then the hide timer, which
 * repeats HideGripHint until the cursor has left the grip. Timers and hint window are shared, so
 * each step first settles which panel they serve.
 */
#include "designer/tools/dropdownpanel.h"

#include "designer/tools/toolwindow.h"
#include "platform/core/classes.h"
#include "platform/core/streams.h"
#include "platform/graphics/canvas.h"
#include "platform/streaming/componentstream.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/docking.h"
#include "platform/ui/hintwindow.h"
#include "report/foundation/utils.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QScopeGuard>
#include <QWidget>

RL_DEFINE_CLASS(TppDropDownPanel) {}
RL_DEFINE_CLASS(TppHintTimer) {}

namespace {

// The height a grip adds to a panel. SetFloatable moves the controls by it and
// CreateFloatingWindow takes it off again, as the palette window has no grip.
constexpr int kGripRoom = 10;

// Shared by all panels and null until first asked for. Tick also compares itself with showTimer to
// learn which of the two timers it is.
TppHintTimer* showTimer = nullptr;
TppHintTimer* hideTimer = nullptr;
TComponentRef<THintWindow>* hintWindow = nullptr;

// Passes the panel widget's entering and leaving to the panel. Qt tells a widget it was
// left only when the mouse goes outside it, not into one of its children.
class TPanelHoverFilter : public QObject {
public:
    TPanelHoverFilter(TppDropDownPanel* panel, QObject* parent) : QObject(parent), panel_(panel) {}

protected:
    // The event is only observed: the base result lets it travel on to the widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Enter)
            RunGuarded(panel_, [this] { panel_->MouseEntered(); });
        else if (event->type() == QEvent::Leave)
            RunGuarded(panel_, [this] { panel_->MouseLeft(); });
        return QObject::eventFilter(watched, event);
    }

private:
    TppDropDownPanel* panel_;
};

TPoint CursorPos() {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

} // namespace

// --- panel -------------------------------------------------------------------------------------

TppDropDownPanel::TppDropDownPanel(TComponent* owner) : TPanel(owner) {}

TppDropDownPanel::~TppDropDownPanel() = default;

void TppDropDownPanel::BeforeDestruction() {
    // Looks at the variables instead of calling ppHintShowTimer and ppHintHideTimer, which would
    // create the timers just to stop them.
    for (TppHintTimer* timer : {showTimer, hideTimer})
        if (timer && timer->Panel() == this) {
            timer->SetEnabled(false);
            timer->SetPanel(nullptr);
        }
    FreeFloatingWindow();
    inherited::BeforeDestruction();
}

void TppDropDownPanel::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == floatingWindow_) floatingWindow_ = nullptr;
}

void TppDropDownPanel::Loaded() {
    inherited::Loaded();
    Hide();
}

void TppDropDownPanel::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    widget->setMouseTracking(true);
    // The filter is a child of the widget and goes with it. The search keeps a second call for the
    // same widget from adding another filter, which would report each entering twice.
    if (!widget->findChild<TPanelHoverFilter*>(QString(), Qt::FindDirectChildrenOnly))
        widget->installEventFilter(new TPanelHoverFilter(this, widget));
}

void TppDropDownPanel::SetVisible(bool value) {
    const bool was = Visible();
    inherited::SetVisible(value);
    // The state is read back after the base call and compared, so the events tell of real changes
    // only; setting the same value again raises nothing.
    if (was == Visible()) return;
    if (Visible()) {
        if (OnPanelShow) OnPanelShow(this);
    } else {
        if (OnPanelHide) OnPanelHide(this);
    }
}

void TppDropDownPanel::SetFloatable(bool value) {
    if (floatable_ == value) return;
    floatable_ = value;
    // While loading only the flag is set, since the stored positions and height already count the
    // grip. Later changes move everything: turning it on takes a control from Top 5 to 15 and a
    // height of 100 to 110, and turning it off reverses both.
    if (IsLoading()) return;
    const int shift = value ? kGripRoom : -kGripRoom;
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->SetTop(Controls(i)->Top() + shift);
    SetHeight(Height() + shift);
}

TRect TppDropDownPanel::GripRect() const {
    return Rect(3, 3, Width() - 3, 8);
}

void TppDropDownPanel::PaintAfter(QPaintDevice* device) {
    inherited::PaintAfter(device);
    if (!floatable_) return;
    TCanvas canvas(device);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(gripHot_ ? clActiveCaption : clInactiveCaption);
    canvas.FillRect(GripRect());
}

void TppDropDownPanel::MouseMove(TShiftState shift, int x, int y) {
    inherited::MouseMove(shift, x, y);
    if (!floatable_) return;
    const bool hot = GripRect().Contains({x, y});
    // Work is done only when the mouse crosses the grip's edge, not on each move within or outside
    // it.
    if (hot == gripHot_) return;
    gripHot_ = hot;
    // The grip was hot before this move, so leaving it with the left button down means the user is
    // pulling it away. At design time this does not tear the panel off.
    if (!hot && shift.Contains(ssLeft) && !IsDesigning()) {
        TearOff();
        return;
    }
    InvalidateRect({0, 0, Width(), Height()});
}

void TppDropDownPanel::TearOff() {
    if (!floatingWindow_) CreateFloatingWindow();
    if (OnTearOff) OnTearOff(this);
    // Tested again because CreateFloatingWindow is virtual and the OnTearOff handler may have
    // freed the window.
    if (!floatingWindow_) return;
    if (floatingWindow_->Visible()) floatingWindow_->Hide();
    // The panel may still hold the mouse from the button press; it has to let go before the
    // floating window can follow the cursor.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    floatingWindow_->SetLeft(Left());
    floatingWindow_->SetTop(Top());
    floatingWindow_->Show();
    floatingWindow_->Widget()->repaint();
    // The button may have come up while the window was being made and shown. Then no drag starts
    // and the window stays where it was put.
    if (QApplication::mouseButtons() & Qt::LeftButton) {
        const TPoint cursor = CursorPos();
        floatingWindow_->BeginDockDrag(cursor.X, cursor.Y);
    }
}

void TppDropDownPanel::CreateFloatingWindow() {
    if (floatingWindow_) return;
    floatingWindow_ = NewObject<TppToolPaletteWindow>(Owner());
    floatingWindow_->FreeNotification(this);
    // Kept far off the screen while it is filled; TearOff gives it its real place before showing
    // it.
    floatingWindow_->SetLeft(-10000);
    floatingWindow_->SetTop(-10000);
    // The copies keep their places below the window's caption bar, which is part of the
    // window here: the window is that much taller than the panel without its grip.
    floatingWindow_->Widget();
    floatingWindow_->SetClientWidth(Width());
    // A panel 110 high with a window whose ClientTop is 15 gives 110 - 10 + 15 = 115.
    floatingWindow_->SetClientHeight(Height() - kGripRoom + floatingWindow_->ClientTop());
    floatingWindow_->OnVisibleChanged =
        TNotifyEvent(this, &TppDropDownPanel::FloatingWindowVisibleChanged);
    for (int i = 0; i < ControlCount(); ++i)
        CopyControl(Controls(i));
    if (OnFloatingWindowCreated) OnFloatingWindowCreated(this);
}

void TppDropDownPanel::CopyControl(TControl* control) {
    TClass cls = control->ClassType();
    if (!GetClass(cls->ClassName())) RegisterClass(cls);
    TMemoryStream stream;
    {
        // A name free in the window, so the copy can take it there.
        const QString name = control->Name();
        // The guard gives the original its name back at the end of this block, even if writing
        // throws, and before the copy is created.
        auto restore = qScopeGuard([&] { control->SetName(name); });
        // The class name without its first letter serves as the stem, so a TSpeedButton is named
        // after "SpeedButton".
        control->SetName(ppGetUniqueName(floatingWindow_, cls->ClassName().mid(1), control));
        WriteComponentToStream(stream, control);
    }
    auto* copy = static_cast<TControl*>(cls->Create(floatingWindow_));
    copy->SetParentForm(floatingWindow_);
    // Writing left the stream at its end; reading has to start from the beginning.
    stream.SetPosition(0);
    ReadComponentFromStream(stream, copy);
    // A control at Top 18 in the panel lands at 10 in the window.
    copy->SetTop(copy->Top() - 8);
    ControlCopied(control, copy);
}

void TppDropDownPanel::ControlCopied(TControl* original, TControl* copy) {
    auto* from = dynamic_cast<TSpeedButton*>(original);
    auto* to = dynamic_cast<TSpeedButton*>(copy);
    if (from && to) to->AssignLook(from);
}

void TppDropDownPanel::FreeFloatingWindow() {
    if (!floatingWindow_) return;
    TppToolPaletteWindow* window = floatingWindow_;
    // The pointer is cleared before Free, so a visibility change raised while the window closes
    // finds no window in FloatingWindowVisibleChanged and raises no event.
    floatingWindow_ = nullptr;
    window->RemoveFreeNotification(this);
    window->Free();
}

void TppDropDownPanel::FloatingWindowVisibleChanged(TObject*) {
    if (!floatingWindow_) return;
    if (floatingWindow_->Visible()) {
        if (OnFloatingWindowShow) OnFloatingWindowShow(floatingWindow_);
    } else {
        if (OnFloatingWindowHide) OnFloatingWindowHide(floatingWindow_);
    }
}

// --- grip hint ---------------------------------------------------------------------------------

bool TppDropDownPanel::CursorOverGrip() const {
    // Asks only for a widget that exists, since testing the cursor should not create one. A panel
    // without a visible widget counts as not under the cursor.
    QWidget* w = const_cast<TppDropDownPanel*>(this)->ExistingWidget();
    if (!w || !w->isVisible()) return false;
    const QPoint local = w->mapFromGlobal(QCursor::pos());
    return GripRect().Contains({local.x(), local.y()});
}

void TppDropDownPanel::MouseEntered() {
    if (OnPanelMouseEnter) OnPanelMouseEnter(this);
    // A hint already on the screen, perhaps another panel's, is replaced at once without the 1000
    // ms wait. Otherwise the hide timer is stopped and the wait starts for this panel.
    if (ppDropDownHintWindow()->Visible()) {
        ShowGripHint();
        return;
    }
    ppHintHideTimer()->SetEnabled(false);
    ppHintShowTimer()->SetPanel(this);
    ppHintShowTimer()->SetEnabled(true);
}

void TppDropDownPanel::MouseLeft() {
    if (OnPanelMouseLeave) OnPanelMouseLeave(this);
    // If another panel has taken the show timer meanwhile, the hint is that panel's business and
    // is left alone.
    if (ppHintShowTimer()->Panel() != this || !ppDropDownHintWindow()->Visible()) return;
    ppHintShowTimer()->SetEnabled(false);
    ppHintShowTimer()->SetPanel(nullptr);
    ppHintHideTimer()->SetPanel(this);
    ppHintHideTimer()->SetEnabled(true);
}

void TppDropDownPanel::ShowGripHint() {
    if (gripHint_.isEmpty()) return;
    if (!CursorOverGrip()) {
        HideGripHint();
        return;
    }
    TppHintTimer* show = ppHintShowTimer();
    TppHintTimer* hide = ppHintHideTimer();
    show->SetPanel(this);
    hide->SetPanel(this);
    // The show timer has done its part, while the hide timer now checks every 100 ms whether the
    // cursor is still over the grip.
    show->SetEnabled(false);
    hide->SetEnabled(true);
    THintWindow* hint = ppDropDownHintWindow();
    QWidget* w = Widget();
    const QPoint local = w->mapFromGlobal(QCursor::pos());
    // The hint opens at the cursor's x and 12 + 5 = 17 pixels below the panel's top, clear of the
    // grip, which ends at 8.
    const QPoint at = w->mapToGlobal(QPoint(local.x(), 12)) + QPoint(0, 5);
    const QFontMetrics metrics{QFont()};
    hint->ActivateHint(
        Bounds(at.x(), at.y(), metrics.horizontalAdvance(gripHint_) + 6, metrics.height() + 2),
        gripHint_);
}

void TppDropDownPanel::HideGripHint() {
    // The usual outcome of a tick while the user rests on the grip: the hint stays and the timer
    // runs on.
    if (CursorOverGrip()) return;
    for (TppHintTimer* timer : {ppHintShowTimer(), ppHintHideTimer()}) {
        timer->SetEnabled(false);
        timer->SetPanel(nullptr);
    }
    ppDropDownHintWindow()->ReleaseHandle();
}

// --- shared timers and hint window -------------------------------------------------------------

TppHintTimer::TppHintTimer(TComponent* owner) : TTimer(owner) {
    SetEnabled(false);
    SetOnTimer(TNotifyEvent(this, &TppHintTimer::Tick));
}

TppHintTimer::~TppHintTimer() = default;

void TppHintTimer::Tick(TObject*) {
    // Holding the panel by reference lets a tick that comes after the panel is gone find null and
    // stop the timer.
    TppDropDownPanel* panel = panel_.Get();
    if (!panel) {
        SetEnabled(false);
        return;
    }
    if (this == showTimer)
        panel->ShowGripHint();
    else
        panel->HideGripHint();
}

TppHintTimer* ppHintShowTimer() {
    if (!showTimer) {
        showTimer = NewObject<TppHintTimer>(nullptr);
        showTimer->SetInterval(1000);
    }
    return showTimer;
}

TppHintTimer* ppHintHideTimer() {
    if (!hideTimer) {
        hideTimer = NewObject<TppHintTimer>(nullptr);
        hideTimer->SetInterval(100);
    }
    return hideTimer;
}

THintWindow* ppDropDownHintWindow() {
    if (!hintWindow) hintWindow = new TComponentRef<THintWindow>();
    // The window belongs to the application and can be freed there; the reference is then empty
    // and a new window is made.
    if (!hintWindow->Get()) {
        auto* window = NewObject<THintWindow>(Application());
        window->Hide();
        hintWindow->Set(window);
    }
    return hintWindow->Get();
}

void ppFreeDropDownHints() {
    if (showTimer) showTimer->Free();
    if (hideTimer) hideTimer->Free();
    // Cleared so that a later call makes fresh timers. The delete below frees only the reference,
    // not the hint window itself.
    showTimer = hideTimer = nullptr;
    delete hintWindow;
    hintWindow = nullptr;
}
