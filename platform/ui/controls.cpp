/*
 * Implements controls on top of Qt: a windowed control has a QWidget made on demand, while a
 * windowless one is painted, and given the mouse, by the windowed control that holds it. A change
 * is stored in the control first; hooks such as BoundsChanged, StateChanged and ParentChanged then
 * bring the widget or the painted area into line. New bounds also ask the parent to align, which
 * sets the children's bounds in turn, and flags stop that from going round in circles. Drag and
 * drop runs through one shared link object that holds the source and target and drops either when
 * it is freed.
 */
#include "platform/ui/controls.h"

#include "platform/core/componentref.h"
#include "platform/core/exceptions.h"
#include "platform/core/threads.h"
#include "platform/graphics/canvas.h"
#include "platform/ui/application.h"
#include "platform/ui/docking.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

RL_DEFINE_CLASS(TControl) {
    b.Property("Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
    b.Property("Anchors", &TControl::Anchors, &TControl::SetAnchors)
        .Default(TAnchors{akLeft, akTop});
    b.Property("Left", &TControl::Left, &TControl::SetLeft);
    b.Property("Top", &TControl::Top, &TControl::SetTop);
    b.Property("Width", &TControl::Width, &TControl::SetWidth);
    b.Property("Height", &TControl::Height, &TControl::SetHeight);
    b.Property("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
    b.Property("Hint", &TControl::Hint, &TControl::SetHint);
    b.Property("Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
}

RL_DEFINE_CLASS(TWinControl) {
    b.Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
}

RL_DEFINE_CLASS(TGraphicControl) {}

namespace {

// The plain widget of a windowed control: paints the windowless controls it holds and
// lets the control paint after it; passes the mouse on.
class TControlWidget : public QWidget {
public:
    TControlWidget(TWinControl* control, QWidget* parent) : QWidget(parent), control_(control) {
        // Without tracking, Qt sends moves just while a button is held, and cursors and MouseMove
        // handlers need them at other times too.
        setMouseTracking(true);
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { ppWidgetDragEvent(control_, event); }
    void dragMoveEvent(QDragMoveEvent* event) override { ppWidgetDragEvent(control_, event); }
    void dragLeaveEvent(QDragLeaveEvent* event) override { ppWidgetDragEvent(control_, event); }
    void dropEvent(QDropEvent* event) override { ppWidgetDragEvent(control_, event); }
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        control_->PaintWindow(this, event->rect());
    }
    void mousePressEvent(QMouseEvent* event) override { control_->WidgetMouseEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override { control_->WidgetMouseEvent(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { control_->WidgetMouseEvent(event); }

private:
    TWinControl* control_;
};

// Right and Bottom lie one past the last pixel, so the differences are the sizes QRect wants: 10
// to 30 is 20 wide.
QRect ToQRect(const TControlRect& r) {
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

} // namespace

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() = default;

// The checks come before any change, so a refused parent leaves the control where it was. It then
// leaves its old form or parent before joining the new one, which keeps it in one list at a time.
// The widgets come last, because they look up the parent set here.
void TControl::SetParent(TWinControl* parent) {
    if (parent == this)
        throw EInvalidOperation(QStringLiteral("A control cannot be its own parent"));
    // Finding this control among the new parent's ancestors would close a ring, and loops that
    // climb by Parent would not end.
    for (TWinControl* p = parent; p; p = p->Parent())
        if (p == this)
            throw EInvalidOperation(QStringLiteral("A control cannot be the parent of its parent"));
    if (parent == parent_ && !parentForm_) return;
    LeaveForm();
    if (parent_) parent_->RemoveControl(this);
    parent_ = parent;
    if (parent_) parent_->InsertControl(this);
    KeepAnchorRule();
    ParentChanged();
    RequestAlign();
    WidgetsWithParent();
}

void TControl::SetParentForm(TForm* form) {
    if (form == parentForm_ && !parent_) return;
    if (parent_) {
        parent_->RemoveControl(this);
        parent_ = nullptr;
    }
    LeaveForm();
    parentForm_ = form;
    if (parentForm_) {
        // The form may go before the control; Notification then clears parentForm_.
        parentForm_->FreeNotification(this);
        parentForm_->controls_.push_back(this);
    }
    KeepAnchorRule();
    ParentChanged();
    RequestAlign();
    WidgetsWithParent();
}

void TControl::WidgetsWithParent() {
    // A control that joins a window already made gets its widget at once.
    auto* self = dynamic_cast<TWinControl*>(this);
    if (!self) return;
    const bool parentMade =
        parent_ ? parent_->HandleAllocated() : parentForm_ && parentForm_->HasWidget();
    if (parentMade) self->CreateWidgets();
}

// The control is off the form's list before the form aligns, so its place is given to the others.
// Without a form nothing happens, and callers need not check.
void TControl::LeaveForm() {
    if (!parentForm_) return;
    TForm* form = parentForm_;
    parentForm_ = nullptr;
    form->RemoveFreeNotification(this);
    auto& list = form->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (align_ != alNone) form->Realign();
}

void TControl::SetAlign(TAlign value) {
    if (align_ == value) return;
    align_ = value;
    RequestAlign();
}

void TControl::RequestAlign() {
    // A control without alignment takes no room from its neighbours, so nothing else has to move,
    // except in a parent that lays out each of its controls itself, such as a control bar.
    if (align_ == alNone && !(parent_ && parent_->AlignsAllControls())) return;
    if (parent_)
        parent_->Realign();
    else if (parentForm_)
        parentForm_->Realign();
}

// Bounds that do not change return early, which also lets an alignment settle: setting a control
// where it already stands asks for nothing more. Negative sizes become 0.
void TControl::SetBounds(int left, int top, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // Bounds set from outside become the new base for anchoring. Those that AnchorTo computes must
    // not, or the rounding of each resize would add up.
    if (!anchoring_) KeepAnchorRule();
    BoundsChanged();
    RequestAlign();
}

void TControl::SetAnchors(TAnchors value) {
    anchors_ = value;
    KeepAnchorRule();
}

// Records the bounds together with the parent's client size they belong to, the base AnchorTo
// computes from. While the parent has no size yet the rule stays unset, and AnchorTo takes the
// first size it sees. Left and top anchors need no rule, as such a control stays where it is.
void TControl::KeepAnchorRule() {
    anchorRule_.Set = false;
    if (anchors_ == TAnchors{akLeft, akTop}) return;
    int width = 0;
    int height = 0;
    if (parent_) {
        const TControlRect client = parent_->ClientRect();
        width = client.Right - client.Left;
        height = client.Bottom - client.Top;
    } else if (parentForm_) {
        width = parentForm_->ClientWidth();
        // ClientTop comes off because widgets directly on a form are placed that far down
        // (OffsetBelowMenu).
        height = parentForm_->ClientHeight() - parentForm_->ClientTop();
    }
    anchorRule_ = {BoundsRect(), width, height, width > 0 && height > 0};
}

// Computes from the recorded rule and not from the current bounds, so a parent made small and then
// large again brings the control back to its old size. Aligned controls are left to
// AlignControlsIn.
void TControl::AnchorTo(int parentWidth, int parentHeight) {
    if (align_ != alNone || anchors_ == TAnchors{akLeft, akTop}) return;
    // The first size the parent is seen at is the one the bounds were set for.
    if (!anchorRule_.Set) {
        KeepAnchorRule();
        return;
    }
    const TAnchorRule& rule = anchorRule_;
    // One axis at a time. For a control at 150, 40 wide, in a parent growing from 200 to 260: the
    // far side alone moves it to 210, both sides widen it to 100, and neither moves it by half the
    // change, to 180.
    auto follow = [](bool nearSide, bool farSide, int start, int size, int change, int& newStart,
                     int& newSize) {
        newStart = start;
        newSize = size;
        if (farSide && nearSide)
            newSize = std::max(size + change, 0);
        else if (farSide)
            newStart = start + change;
        else if (!nearSide)
            newStart = start + change / 2;
    };
    int left = 0, width = 0, top = 0, height = 0;
    follow(anchors_.Contains(akLeft), anchors_.Contains(akRight), rule.Bounds.Left,
           rule.Bounds.Right - rule.Bounds.Left, parentWidth - rule.ParentWidth, left, width);
    follow(anchors_.Contains(akTop), anchors_.Contains(akBottom), rule.Bounds.Top,
           rule.Bounds.Bottom - rule.Bounds.Top, parentHeight - rule.ParentHeight, top, height);
    anchoring_ = true;
    auto done = qScopeGuard([this] { anchoring_ = false; });
    SetBounds(left, top, width, height);
}

void TControl::SetVisible(bool value) {
    if (visible_ == value) return;
    visible_ = value;
    StateChanged();
    RequestAlign();
    // A floating control shows and hides with its window.
    if (TFloatingWindow* window = FloatingWindow()) window->SetVisible(value);
    // Told last, when the control already has its new state.
    if (hostDockSite_) hostDockSite_->DockClientVisibilityChanged(this);
}

void TControl::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    StateChanged();
}

void TControl::SetHint(const QString& value) {
    if (hint_ == value) return;
    hint_ = value;
    StateChanged();
}

// The free notification moves along with the menu, so that Notification can clear popupMenu_ if
// the menu goes first.
void TControl::SetPopupMenu(TPopupMenu* value) {
    if (popupMenu_ == value) return;
    if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = value;
    if (popupMenu_) popupMenu_->FreeNotification(this);
}

// The nearest control upwards that has a menu decides. If that menu does not pop up by itself the
// search ends there, and menus further up are not tried.
bool ppPopupContextMenu(TControl* control, int screenX, int screenY) {
    for (TControl* c = control; c; c = c->Parent()) {
        TPopupMenu* menu = c->PopupMenu();
        if (!menu) continue;
        if (!menu->AutoPopup()) return false;
        // This is the control that holds the menu, which may be a parent of the one clicked. It is
        // set before Popup so that it is known while the menu is open.
        menu->SetPopupComponent(c);
        menu->Popup(screenX, screenY);
        return true;
    }
    return false;
}

void TControl::SetCursor(TCursor value) {
    if (cursor_ == value) return;
    cursor_ = value;
    CursorChanged();
}

void TControl::BringToFront() {
    if (parent_) parent_->MoveControl(this, true);
}

void TControl::SendToBack() {
    if (parent_) parent_->MoveControl(this, false);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

// At most one of the two is set: SetParent leaves the form, and SetParentForm leaves the parent.
TComponent* TControl::GetParentComponent() const {
    if (parent_) return parent_;
    return parentForm_;
}

// Null takes the control out of a form as well as out of a parent. A component that is neither a
// windowed control nor a form changes nothing.
void TControl::SetParentComponent(TComponent* parent) {
    if (auto* control = dynamic_cast<TWinControl*>(parent))
        SetParent(control);
    else if (auto* form = dynamic_cast<TForm*>(parent))
        SetParentForm(form);
    else if (!parent)
        SetParent(nullptr);
}

void TControl::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == hostDockSite_) hostDockSite_ = nullptr;
    if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
    // The form is going, so it is neither aligned nor asked to drop its notification, as LeaveForm
    // would do.
    if (operation == opRemove && component == parentForm_) {
        auto& list = parentForm_->controls_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        parentForm_ = nullptr;
        ParentChanged();
    }
}

// Takes the control out of everything that points to it (menu, dock site, parent, form) before the
// inherited part runs.
void TControl::BeforeDestruction() {
    SetPopupMenu(nullptr);
    if (hostDockSite_) {
        TWinControl* site = hostDockSite_;
        // Cleared before the site is told, so nothing the site does in reply finds the control
        // still docked.
        hostDockSite_ = nullptr;
        site->RemoveDockClient(this);
    }
    if (parent_) {
        TWinControl* parent = parent_;
        parent->RemoveControl(this);
        parent_ = nullptr;
        if (align_ != alNone) parent->Realign();
    }
    LeaveForm();
    inherited::BeforeDestruction();
}

// Each side cuts a strip off rect and the next gets what is left: tops, bottoms, lefts, rights,
// then client. In 200 by 100 with a top 20 high, a bottom 10 high and a left 50 wide, the left
// control is 70 high and the client gets 150 by 70 at (50, 20). Anchored controls are placed
// first, from the whole rectangle.
void AlignControlsIn(const std::vector<TControl*>& controls, TControlRect rect) {
    for (TControl* c : controls)
        c->AnchorTo(rect.Right - rect.Left, rect.Bottom - rect.Top);
    // Hidden controls are left out, so their strip goes to the others.
    auto of = [&controls](TAlign align) {
        std::vector<TControl*> list;
        for (TControl* c : controls)
            if (c->Align() == align && c->Visible()) list.push_back(c);
        return list;
    };
    auto byTop = [](TControl* a, TControl* b) { return a->Top() < b->Top(); };
    auto byLeft = [](TControl* a, TControl* b) { return a->Left() < b->Left(); };
    std::vector<TControl*> tops = of(alTop), bottoms = of(alBottom), lefts = of(alLeft),
                           rights = of(alRight);
    // Controls on one side keep the order they stand in now, and equal positions keep list order,
    // so aligning again changes nothing. Moving a control past its neighbour swaps the two.
    std::stable_sort(tops.begin(), tops.end(), byTop);
    // Swapped operands put the lowest first, as the first one placed gets the outermost strip. The
    // right side works the same way.
    std::stable_sort(bottoms.begin(), bottoms.end(),
                     [&](TControl* a, TControl* b) { return byTop(b, a); });
    std::stable_sort(lefts.begin(), lefts.end(), byLeft);
    std::stable_sort(rights.begin(), rights.end(),
                     [&](TControl* a, TControl* b) { return byLeft(b, a); });
    const int width = rect.Right - rect.Left;
    for (TControl* c : tops) {
        c->SetBounds(rect.Left, rect.Top, width, c->Height());
        rect.Top += c->Height();
    }
    for (TControl* c : bottoms) {
        rect.Bottom -= c->Height();
        c->SetBounds(rect.Left, rect.Bottom, width, c->Height());
    }
    for (TControl* c : lefts) {
        c->SetBounds(rect.Left, rect.Top, c->Width(), rect.Bottom - rect.Top);
        rect.Left += c->Width();
    }
    for (TControl* c : rights) {
        rect.Right -= c->Width();
        c->SetBounds(rect.Right, rect.Top, c->Width(), rect.Bottom - rect.Top);
    }
    // Several client controls get the same rectangle and lie over each other. If the sides took
    // more than there was, SetBounds turns the negative size into 0.
    for (TControl* c : of(alClient))
        c->SetBounds(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() = default;

void TWinControl::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove) RemoveDockClient(component);
}

// The order matters: the control stops being a dock site, docked forms leave, the children are
// freed, and its own widget goes last.
void TWinControl::BeforeDestruction() {
    ppRegisterDockSite(this, false);
    dockSite_ = false;
    // Forms docked here leave before the widget that holds their windows goes.
    for (TComponent* client : std::vector<TComponent*>(dockClients_))
        if (auto* form = dynamic_cast<TForm*>(client)) form->LeaveDockSite();
    dockClients_.clear();
    delete dockManager_;
    dockManager_ = nullptr;
    // A windowed control takes the controls it holds with it, as the platform does.
    while (!controls_.empty()) {
        // Taken off the list and given no parent before it is freed, so the child's own
        // BeforeDestruction does not call back into this control. The list is read afresh each
        // time round, as freeing one child may remove others.
        TControl* child = controls_.back();
        RemoveControl(child);
        child->parent_ = nullptr;
        child->Free();
    }
    inherited::BeforeDestruction();
    // A control that has no window gets here with null, which delete ignores.
    delete widget_.data();
}

void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
    if (AlignsAllControls()) Realign();
}

void TWinControl::RemoveControl(TControl* control) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    // WidgetMouseEvent sends events to the capture without checking it, so it must not outlive the
    // control's stay here.
    if (mouseCapture_ == control) mouseCapture_ = nullptr;
    if (AlignsAllControls() && !IsDestroying()) Realign();
}

// The end of the list is the front: PaintControls paints it last and ControlAtPos looks there
// first.
void TWinControl::MoveControl(TControl* control, bool toFront) {
    auto it = std::find(controls_.begin(), controls_.end(), control);
    if (it == controls_.end()) return;
    controls_.erase(it);
    if (toFront)
        controls_.push_back(control);
    else
        controls_.insert(controls_.begin(), control);
    control->ZOrderChanged();
}

void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
    for (TControl* control : controls_)
        if (control->Owner() == root) proc(control);
}

// Null is left for a child kind with neither parent nor form; InitWidget then keeps it hidden.
// Other kinds are windows of their own and hang on the window of the form that owns them.
QWidget* TWinControl::ParentWidget() {
    if (Parent()) return Parent()->ClientWidget();
    if (ParentForm()) return ParentForm()->Widget();
    if (WindowKind() != wkChild) return ppOwnerWindow(Owner());
    return nullptr;
}

QWidget* ppOwnerWindow(TComponent* owner) {
    // A form's window goes only after everything the form owns: what the window holds
    // never outlives what it holds it for. (A control's window may be a floating one
    // that goes as the control docks.)
    for (; owner; owner = owner->Owner())
        if (auto* form = dynamic_cast<TForm*>(owner))
            return form->HasWidget() ? form->Widget() : nullptr;
    return nullptr;
}

// Makes the widget at the first call and returns the same one after that. Making it also makes the
// parent's widget and those of the windowed controls inside.
QWidget* TWinControl::Widget() {
    if (widget_) return widget_.data();
    // Qt ends the program when a widget is made without a QApplication; an exception lets the
    // caller go on.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw EInvalidOperation(
            QStringLiteral("%1: no application object for the window").arg(ClassName()));
    if (!IsMainThread())
        throw EInvalidOperation(
            QStringLiteral("%1: windows can only be made on the main thread").arg(ClassName()));
    QWidget* parentWidget = ParentWidget();
    // Making the parent's window makes the widgets of its controls, this one among them.
    if (widget_) return widget_.data();
    // Stored before the children are made, so that a call to Widget on the way finds this one and
    // does not make a second.
    widget_ = CreateWidget(parentWidget);
    // Window flags come before InitWidget because setting them hides the widget, and InitWidget
    // then sets its visibility.
    ApplyWindowKind(widget_.data());
    InitWidget(widget_.data());
    // The windowed controls it holds lie inside it: a window made on its own (a pop-up
    // shown for the first time) would otherwise show without them.
    for (TControl* control : std::vector<TControl*>(controls_))
        if (auto* child = dynamic_cast<TWinControl*>(control)) child->Widget();
    return widget_.data();
}

void TWinControl::ApplyWindowKind(QWidget* widget) {
    switch (WindowKind()) {
    case wkChild:
        return;
    case wkPopup:
        widget->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        break;
    case wkToolTip:
        widget->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        break;
    }
    // A pop-up or hint must not take the activation from the window the user works in.
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
}

// Left and Top of a control directly on a form count from below ClientTop, while its widget counts
// from the form's top: with ClientTop 20, a Top of 5 puts the widget at 25.
int TWinControl::OffsetBelowMenu() const {
    return WindowKind() == wkChild && !Parent() && ParentForm() ? ParentForm()->ClientTop() : 0;
}

QWidget* TWinControl::CreateWidget(QWidget* parentWidget) {
    return new TControlWidget(this, parentWidget);
}

// Also runs on an existing widget after its parent changed, so it sets the state afresh and does
// not rely on a new widget's defaults.
void TWinControl::InitWidget(QWidget* widget) {
    widget->setGeometry(Left(), Top() + OffsetBelowMenu(), Width(), Height());
    widget->setEnabled(Enabled());
    widget->setToolTip(Hint());
    // A control without a container stays hidden: it would be a window of its own.
    widget->setVisible(Visible() && (widget->parentWidget() || WindowKind() != wkChild));
    if (Cursor() != crDefault)
        widget->setCursor(QCursor(static_cast<Qt::CursorShape>(CursorShapeOf(Cursor()))));
}

// Widget returns at once where one exists already, so the walk goes on to reach descendants still
// without theirs.
void TWinControl::CreateWidgets() {
    Widget();
    for (TControl* control : std::vector<TControl*>(controls_))
        if (auto* child = dynamic_cast<TWinControl*>(control)) child->CreateWidgets();
}

void TWinControl::Repaint() {
    if (widget_) widget_->repaint();
}

// Just the topmost control knows its form, hence the climb. The form is given the widget as its
// active control; without a form the focus is set directly.
void TWinControl::SetFocus() {
    TWinControl* top = this;
    while (top->Parent())
        top = top->Parent();
    if (TForm* form = top->ParentForm())
        form->SetActiveControl(Widget());
    else
        Widget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
    return widget_ && widget_->hasFocus();
}

void TWinControl::PaintAfter(QPaintDevice*) {}

// The order is the layering: windowless controls at the bottom, then what the dock manager draws,
// then the control's own PaintAfter over both.
void TWinControl::PaintWindow(QPaintDevice* device, const QRect& dirty) {
    PaintControls(device, dirty);
    if (dockManager_) dockManager_->PaintSite(device);
    PaintAfter(device);
}

// List order, so later controls paint over earlier ones. The loop runs on a copy, as a paint
// handler may reorder the list.
void TWinControl::PaintControls(QPaintDevice* device, const QRect& dirty) {
    for (TControl* control : std::vector<TControl*>(controls_))
        if (auto* graphic = dynamic_cast<TGraphicControl*>(control))
            graphic->PaintOn(device, dirty);
}

void TWinControl::InvalidateRect(const TControlRect& r) {
    if (widget_ && r.Right > r.Left && r.Bottom > r.Top) widget_->update(ToQRect(r));
}

// Searches from the front backwards. Hidden and disabled controls are passed over, so the mouse
// reaches what lies below them or, with null, the holder itself. Windowed children are not looked
// for, as Qt sends events to their widgets.
TGraphicControl* TWinControl::ControlAtPos(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        auto* graphic = dynamic_cast<TGraphicControl*>(*it);
        if (!graphic || !graphic->Visible() || !graphic->Enabled()) continue;
        const TControlRect r = graphic->BoundsRect();
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return graphic;
    }
    return nullptr;
}

// Picks the control an event is for: the one that captured the mouse, else the windowless one at
// the point, else this one. Handlers run through RunGuarded.
void TWinControl::WidgetMouseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const TShiftState shift = ShiftStateOf(*event);
    // A first button going down starts afresh: the release that ends a capture may have gone
    // to a popup menu opened by the press.
    const bool firstPress = (event->type() == QEvent::MouseButtonPress ||
                             event->type() == QEvent::MouseButtonDblClick) &&
                            event->buttons() == event->button();
    if (firstPress) mouseCapture_ = nullptr;
    TControl* target = mouseCapture_;
    if (!target) target = ControlAtPos(p.x(), p.y());
    if (!target) target = this;
    // Handlers get the point relative to their control: with the mouse at 42, a windowless control
    // at Left 30 sees 12.
    const int x = target == this ? p.x() : p.x() - target->Left();
    const int y = target == this ? p.y() : p.y() - target->Top();
    // The caption bars and dividers of docked forms come first.
    if (target == this && dockManager_) {
        bool used = false;
        RunGuarded(this, [&] {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                used = dockManager_->MouseDown(MouseButtonOf(*event), x, y);
                break;
            case QEvent::MouseButtonRelease:
                used = dockManager_->MouseUp(MouseButtonOf(*event), x, y);
                break;
            default:
                used = dockManager_->MouseMove(x, y);
                break;
            }
        });
        // An event the dock manager used does not reach the control's handlers or its popup menu.
        if (used) return;
    }
    // A right click ends in the popup menu, after the control saw the button go up (the
    // handler may free it).
    TComponentRef<TControl> rightClicked;
    if (event->type() == QEvent::MouseButtonRelease && event->button() == Qt::RightButton)
        rightClicked = target;
    RunGuarded(target, [&] {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Windowless controls need this capture to see the moves and release outside their
            // bounds. For the control itself Qt already keeps sending events to the widget that
            // was pressed.
            if (target != this) mouseCapture_ = target;
            target->MouseDown(MouseButtonOf(*event), shift, x, y);
            break;
        // With several buttons held, the capture lasts until the last one goes up.
        case QEvent::MouseButtonRelease:
            // The handler may free the control: it lets the mouse go first.
            if (event->buttons() == Qt::NoButton) mouseCapture_ = nullptr;
            target->MouseUp(MouseButtonOf(*event), shift, x, y);
            break;
        default:
            // A windowless control has no widget to carry its cursor, so it is put on this one as
            // the mouse passes over. While a button is held the shape stays as it was.
            if (widget_ && event->buttons() == Qt::NoButton) ApplyCursor(target->Cursor());
            target->MouseMove(shift, x, y);
            break;
        }
    });
    if (TControl* clicked = rightClicked.Get()) {
        const QPoint at = event->globalPosition().toPoint();
        RunGuarded(clicked, [&] { ppPopupContextMenu(clicked, at.x(), at.y()); });
    }
}

void TWinControl::ApplyCursor(TCursor cursor) {
    if (!widget_) return;
    if (cursor == crDefault)
        widget_->unsetCursor();
    else
        widget_->setCursor(QCursor(static_cast<Qt::CursorShape>(CursorShapeOf(cursor))));
}

void TWinControl::CursorChanged() {
    ApplyCursor(Cursor());
}

// MoveControl puts a control at one end of the list or the other, so one that is not last has gone
// to the back.
void TWinControl::ZOrderChanged() {
    if (!widget_) return;
    if (Parent() && !Parent()->controls_.empty() && Parent()->controls_.back() == this)
        widget_->raise();
    else
        widget_->lower();
}

void TWinControl::BoundsChanged() {
    PlaceWidget();
    Realign();
}

void TWinControl::PlaceWidget() {
    if (!widget_) return;
    widget_->setGeometry(Left(), Top() + OffsetBelowMenu(), Width(), Height());
}

// Setting the children's bounds asks this control to align again, and the flag ends that loop. The
// guard clears it even when a handler throws.
void TWinControl::Realign() {
    if (aligning_) return;
    aligning_ = true;
    auto done = qScopeGuard([this] { aligning_ = false; });
    AlignControlsIn(controls_, ClientRect());
    // After the children have their places, the dock manager fits its part to the new size, and
    // then ControlsAligned lets a class such as the control bar do its own layout. That last step
    // is left out while the control is being destroyed.
    if (dockManager_) dockManager_->ResetBounds(false);
    if (!IsDestroying()) ControlsAligned();
}

void TWinControl::StateChanged() {
    if (!widget_) return;
    widget_->setEnabled(Enabled());
    widget_->setToolTip(Hint());
    widget_->setVisible(Visible() && (widget_->parentWidget() || WindowKind() != wkChild));
}

// Qt hides a widget that changes its parent, so InitWidget has to place and show it again
// afterwards. Without a widget there is nothing to do, as Widget looks up the parent when it makes
// one.
void TWinControl::ParentChanged() {
    if (!widget_) return;
    widget_->setParent(ParentWidget());
    ApplyWindowKind(widget_.data()); // a new parent takes the window flags away
    InitWidget(widget_.data());
}

// Unlike Widget, this does not make one: null means there is none yet.
QWidget* TWinControl::ExistingWidget() const {
    return widget_.data();
}

// --- windowless controls -----------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), canvas_(NewObject<TCanvas>()) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::BeforeDestruction() {
    // While the control still knows its parent, whose window has to repaint the area it leaves.
    Invalidate();
    inherited::BeforeDestruction();
    FreeAndNil(canvas_);
}

void TGraphicControl::InvalidateArea(const TControlRect& r) {
    if (Parent())
        Parent()->InvalidateRect(r);
    else if (ParentForm())
        ParentForm()->InvalidateRect(r);
}

void TGraphicControl::Invalidate() {
    InvalidateArea(BoundsRect());
}

void TGraphicControl::Repaint() {
    Invalidate();
    if (Parent() && Parent()->HandleAllocated())
        Parent()->ClientWidget()->repaint(ToQRect(BoundsRect()));
}

// The bounds are already the new ones here, so placed_ remembers the area last shown. Both are
// repainted, the old one to wipe the control away and the new one to show it.
void TGraphicControl::BoundsChanged() {
    InvalidateArea(placed_);
    placed_ = BoundsRect();
    InvalidateArea(placed_);
}

void TGraphicControl::StateChanged() {
    Invalidate();
}

void TGraphicControl::ParentChanged() {
    // The remembered area was in the former parent's pixels and means nothing in the new one.
    placed_ = BoundsRect();
    Invalidate();
}

// Paints the control if it meets the dirty area, with the origin moved so that Paint draws from
// (0, 0). The device, dirty and top share the holder's pixels, and top shifts the control down by
// that much.
void TGraphicControl::PaintOn(QPaintDevice* device, const QRect& dirty, int top) {
    if (!Visible() || Width() <= 0 || Height() <= 0) return;
    const QRect area(Left(), Top() + top, Width(), Height());
    const QRect clip = area & dirty;
    if (clip.isEmpty()) return;
    canvas_->ClearClip();
    canvas_->SetDevice(device);
    // The device is valid just for this painting, so the canvas lets go of it even when Paint
    // throws.
    auto done = qScopeGuard([this] { canvas_->SetDevice(nullptr); });
    canvas_->Painter()->translate(Left(), Top() + top);
    // The canvas answers the area being painted as its clip rectangle.
    const QRect own = clip.translated(-Left(), -Top() - top);
    // QRect's right and bottom are the last pixels inside, TRect's lie one past, hence the + 1. A
    // control at (10, 20) sized 50 by 30 with a dirty area of 30 by 30 at the origin gets the clip
    // (0, 0, 20, 10).
    canvas_->SetClipRect(TRect{own.left(), own.top(), own.right() + 1, own.bottom() + 1});
    Paint();
}

// --- drag and drop ---------------------------------------------------------------------------

namespace {

// This format marks a drag as the program's own. It carries no data, because the source is held in
// the link.
const char* const kDragMime = "application/x-receipt-layout-drag";

// The source of the running drag, and of the one waiting for the mouse to move, forgotten
// when it goes.
class TDragSourceLink : public TComponent {
public:
    TDragSourceLink() : TComponent(nullptr) {}
    TControl* source = nullptr;
    TControl* target = nullptr;
    QPoint dropAt;
    TControl* pending = nullptr;
    QPoint pressedAt;
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation != opRemove) return;
        if (component == source) source = nullptr;
        if (component == target) target = nullptr;
        if (component == pending) pending = nullptr;
    }
};

// Made at first use and not freed, so controls that go at the end of the program can still notify
// it.
TDragSourceLink* DragLink() {
    static TDragSourceLink* link = [] {
        auto* l = new TDragSourceLink;
        l->AfterConstruction();
        return l;
    }();
    return link;
}

// When set, it runs in place of Qt's drag in BeginDrag and returns the control dropped on.
TDragDropRunner& DragRunner() {
    static TDragDropRunner runner;
    return runner;
}

// A drag begun not at once waits here, on the application's mouse events, until the mouse
// has moved the drag threshold with the left button held. Until then the moves reach no
// one: the pressed list would take them for a selection with the mouse. A release before
// then leaves the press a click.
class TPendingDrag : public QObject {
public:
    static TPendingDrag* Instance() {
        static TPendingDrag* filter = new TPendingDrag;
        return filter;
    }
    // Disarm comes first, as it lets go of a control still waiting and would otherwise clear the
    // new one. The notification makes the link forget the source if it is freed before the mouse
    // moves.
    void Arm(TControl* source) {
        TDragSourceLink* link = DragLink();
        Disarm();
        link->pending = source;
        link->pressedAt = QCursor::pos();
        source->FreeNotification(link);
        if (!armed_ && QCoreApplication::instance()) {
            qApp->installEventFilter(this);
            armed_ = true;
        }
    }
    void Disarm() {
        TDragSourceLink* link = DragLink();
        // The link has one notification per control, shared by its three roles. It stays while the
        // control is also the source or target of the running drag.
        if (link->pending && link->pending != link->source && link->pending != link->target)
            link->pending->RemoveFreeNotification(link);
        link->pending = nullptr;
        if (armed_) {
            qApp->removeEventFilter(this);
            armed_ = false;
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        TDragSourceLink* link = DragLink();
        switch (event->type()) {
        case QEvent::MouseMove: {
            // Empty when the waiting control was freed in the meantime.
            if (!link->pending) {
                Disarm();
                return false;
            }
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!(mouse->buttons() & Qt::LeftButton)) {
                Disarm();
                return false;
            }
            const QPoint at = mouse->globalPosition().toPoint();
            const int threshold = MouseDragThreshold();
            // Either direction is enough. With a threshold of 5, a move by (4, 4) is swallowed and
            // one by (5, 0) starts the drag.
            if (std::abs(at.x() - link->pressedAt.x()) < threshold &&
                std::abs(at.y() - link->pressedAt.y()) < threshold)
                return true;
            // Kept in a local because Disarm clears pending. The filter has to be gone before
            // BeginDrag, which does not return until the drag is over and needs the mouse moves.
            TControl* source = link->pending;
            Disarm();
            source->BeginDrag(true);
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // The event is passed on, so the control still sees the press or release as a plain
            // click.
            Disarm();
            return false;
        default:
            return false;
        }
    }

private:
    bool armed_ = false;
};

} // namespace

TDragDropRunner ppSetDragDropRunner(TDragDropRunner runner) {
    TDragDropRunner before = std::move(DragRunner());
    DragRunner() = std::move(runner);
    return before;
}

TControl* ppDragSource() {
    return DragLink()->source;
}

// A drag still waiting for the mouse to move counts too, as does a docking drag of this control.
bool TControl::Dragging() const {
    return ppDragSource() == this || DragLink()->pending == this ||
           (TDockDrag::Active() && TDockDrag::Current()->Control() == this);
}

// Docking has its own drag, TDockDrag. For the other kind, an immediate call returns after the
// drop, and one that is not immediate just arms the wait, which later calls this again with true.
void TControl::BeginDrag(bool immediate) {
    if (dragKind_ == dkDock) {
        const QPoint cursor = QCursor::pos();
        TDockDrag::Start(
            std::unique_ptr<TDragDockObject>(CreateDockObject({cursor.x(), cursor.y()})),
            {cursor.x(), cursor.y()}, immediate);
        return;
    }
    TDragSourceLink* link = DragLink();
    // One drag at a time: a call during a running drag does nothing.
    if (link->source) return;
    if (!immediate) {
        TPendingDrag::Instance()->Arm(this);
        return;
    }
    TPendingDrag::Instance()->Disarm();
    if (OnStartDrag) OnStartDrag(this);
    link->source = this;
    link->target = nullptr;
    FreeNotification(link);
    // Frees the link for the next drag even when a handler throws. If the control was freed
    // meanwhile, the link's source is already null and this is not touched.
    auto done = qScopeGuard([link, this] {
        if (link->source) RemoveFreeNotification(link);
        if (link->target) link->target->RemoveFreeNotification(link);
        link->source = nullptr;
        link->target = nullptr;
    });
    TControl* target = nullptr;
    if (DragRunner()) {
        target = DragRunner()(this);
    } else if (auto* self = dynamic_cast<TWinControl*>(this); self && self->HandleAllocated()) {
        auto* drag = new QDrag(self->Widget());
        auto* data = new QMimeData;
        data->setData(QLatin1String(kDragMime), QByteArray());
        drag->setMimeData(data);
        // Runs an event loop until the button is let go. Meanwhile the drop reaches
        // ppWidgetDragEvent, which records the target; without a drop it stays null, and OnEndDrag
        // is told so.
        drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
        target = link->target;
    }
    // The control may have gone while the drag ran.
    if (link->source != this) return;
    if (OnEndDrag) OnEndDrag(this, target, link->dropAt.x(), link->dropAt.y());
}

// Without a handler the control refuses. With one, accept starts as true, so a handler that leaves
// it alone takes the drop.
void TWinControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
    accept = false;
    if (OnDragOver) {
        accept = true;
        OnDragOver(this, source, x, y, state, accept);
    }
}

void TWinControl::DragDrop(TObject* source, int x, int y) {
    if (OnDragDrop) OnDragDrop(this, source, x, y);
}

// Turns Qt's drag events into DragOver and DragDrop calls. The offset is added to the event's
// point, for a caller whose widget does not start at the control's origin.
void ppWidgetDragEvent(TWinControl* control, QEvent* event, QPoint offset) {
    TDragSourceLink* link = DragLink();
    // Enter, move and drop events are all QDropEvents. A leave is not and carries no data, so for
    // it a running source is enough to count as ours.
    auto* drop = dynamic_cast<QDropEvent*>(event);
    // Another program's drag (files from the file manager) is none of the control's
    // business: ignored, it goes on to the nearest widget above that takes drops.
    const bool ours =
        link->source && (!drop || drop->mimeData()->hasFormat(QLatin1String(kDragMime)));
    if (!ours) {
        event->ignore();
        return;
    }
    if (event->type() == QEvent::DragLeave) {
        RunGuarded(control, [&] {
            bool accept = false;
            control->DragOver(link->source, 0, 0, dsDragLeave, accept);
        });
        return;
    }
    if (!drop) return;
    const QPoint p = drop->position().toPoint() + offset;
    bool accept = false;
    RunGuarded(control, [&] {
        if (event->type() == QEvent::Drop) {
            // Recorded before the handler runs, with a notification, so that the link forgets the
            // control if the handler frees it. BeginDrag reads the target when the drag ends.
            link->target = control;
            link->dropAt = p;
            control->FreeNotification(link);
            control->DragDrop(link->source, p.x(), p.y());
            accept = true;
        } else {
            control->DragOver(link->source, p.x(), p.y(),
                              event->type() == QEvent::DragEnter ? dsDragEnter : dsDragMove,
                              accept);
        }
    });
    if (accept) {
        drop->acceptProposedAction();
    } else if (event->type() == QEvent::DragEnter) {
        // The control under the mouse keeps the say while the mouse moves over it, as it
        // may take the drop a little further on: the window system sends the moves only to a
        // widget that took the entry.
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
    } else {
        drop->ignore();
    }
}
