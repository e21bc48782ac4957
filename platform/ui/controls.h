#pragma once
// Controls: components placed on a parent with bounds in the parent's pixels. A windowed
// control holds a Qt widget made lazily on the main thread, inside its parent's widget.
// Forms are not windowed controls here; a control takes a form as its container through
// SetParentForm (or SetParentComponent while streaming).

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/ui/inputtypes.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QMouseEvent;
class QPaintDevice;
class QRect;
class QWidget;
class TCanvas;
class TDockTree;
class TDragDockObject;
class TFloatingWindow;
class TForm;
class TGraphicControl;
class TPopupMenu;
class TWinControl;
struct TPoint;
struct TRect;

// Where a control keeps itself inside its parent: along an edge (taking the parent's whole
// width or height there), filling what the edges leave, or where its bounds say.
enum TAlign {
    alNone,
    alTop,
    alBottom,
    alLeft,
    alRight,
    alClient
};
RL_ENUM_TYPE(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient");

// The edges of its parent a control keeps its distance to when the parent is sized: with
// both sides of a direction anchored it stretches, with the far side only it moves, with
// neither it keeps its centre in proportion.
enum TAnchorKind {
    akLeft,
    akTop,
    akRight,
    akBottom
};
RL_ENUM_TYPE(TAnchorKind, "akLeft", "akTop", "akRight", "akBottom");
using TAnchors = TSet<TAnchorKind>;
RL_SET_TYPE_NAME(TAnchorKind, "TAnchors");

// How a drag starts: by BeginDrag only, or by pressing the left button on the control.
enum TDragMode {
    dmManual,
    dmAutomatic
};
RL_ENUM_TYPE(TDragMode, "dmManual", "dmAutomatic");

// What a drag does: drag and drop onto another control, or docking (the control moves to
// a dock site or floats in a window of its own).
enum TDragKind {
    dkDrag,
    dkDock
};
RL_ENUM_TYPE(TDragKind, "dkDrag", "dkDock");

enum TDragState {
    dsDragEnter,
    dsDragLeave,
    dsDragMove
};

using TEndDragEvent = TEvent<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TDragOverEvent =
    TEvent<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = TEvent<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TDockOverEvent = TEvent<void(TObject* Sender, TDragDockObject* Source, int X, int Y,
                                   TDragState State, bool& Accept)>;
using TDockDropEvent = TEvent<void(TObject* Sender, TDragDockObject* Source, int X, int Y)>;
using TUnDockEvent =
    TEvent<void(TObject* Sender, TComponent* Client, TWinControl* NewTarget, bool& Allow)>;

struct TControlRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TControlRect&, const TControlRect&) = default;
};

class TControl : public TComponent {
    RL_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent* owner);

    // The windowed control this one sits on; nullptr for none. Setting it leaves a form
    // container.
    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    // The form this control sits on directly (when Parent is nullptr).
    TForm* ParentForm() const { return parentForm_; }
    virtual void SetParentForm(TForm* form);

    int Left() const { return left_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    int Top() const { return top_; }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    int Width() const { return width_; }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    int Height() const { return height_; }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    TControlRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
    void SetBoundsRect(const TControlRect& r) {
        SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    }
    // Negative sizes are taken as 0.
    virtual void SetBounds(int left, int top, int width, int height);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign value);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors value);
    // The parent's client area is now this size: a control that is not aligned follows its
    // anchors from where its bounds were last set.
    void AnchorTo(int parentWidth, int parentHeight);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool value);
    QString Hint() const { return hint_; }
    virtual void SetHint(const QString& value);
    // The menu a right click on the control opens; without one, the nearest parent's
    // (ppPopupContextMenu).
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* value);
    // The mouse's shape over the control.
    TCursor Cursor() const { return cursor_; }
    virtual void SetCursor(TCursor value);
    TCursor DragCursor() const { return dragCursor_; }
    void SetDragCursor(TCursor value) { dragCursor_ = value; }

    // First or last among its parent's controls: a windowless control is painted over or
    // under its siblings, a windowed one stacked over or under theirs.
    void BringToFront();
    void SendToBack();

    // Dragging. BeginDrag starts a drag of the control with the mouse (its left button
    // held): drag and drop, or with DragKind dkDock a docking drag. Not immediate: once
    // the mouse has moved the drag threshold.
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode value) { dragMode_ = value; }
    TDragKind DragKind() const { return dragKind_; }
    void SetDragKind(TDragKind value) { dragKind_ = value; }
    void BeginDrag(bool immediate);
    bool Dragging() const;
    TNotifyEvent OnStartDrag;
    TEndDragEvent OnEndDrag;

    // Docking. A docked control sits in its dock site (its parent); a floating one in a
    // floating window of its own.
    TWinControl* HostDockSite() const { return hostDockSite_; }
    bool Floating() const;
    TFloatingWindow* FloatingWindow() const;
    // The size it takes when it floats (its size when it was last undocked; its own size
    // until then).
    int UndockWidth() const { return undockWidth_ > 0 ? undockWidth_ : Width(); }
    int UndockHeight() const { return undockHeight_ > 0 ? undockHeight_ : Height(); }
    void SetUndockWidth(int value) { undockWidth_ = value; }
    void SetUndockHeight(int value) { undockHeight_ = value; }
    // Docks the control into site (which takes it at align, or by its own rules for
    // alNone); none floats it where it is.
    virtual void ManualDock(TWinControl* site, TAlign align = alNone);
    // Floats the control in its floating window, which takes the rectangle's place
    // (screen pixels) and the control's size.
    virtual void ManualFloat(const TRect& screenRect);
    // The drag object of a docking drag that grabbed the control at the screen point;
    // descendants give their own behaviour.
    virtual TDragDockObject* CreateDockObject(const TPoint& grab);
    // After the control docked or floated.
    virtual void DockChanged() {}
    // The caption of its floating window.
    virtual QString DockCaption() const { return Name(); }

    // The mouse, in the control's own pixels.
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    // Fire the events; descendants react before or after.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TControl() override;
    // The windowed controls bring their widget up to date here.
    virtual void BoundsChanged() {}
    virtual void ParentChanged() {}
    // Visible, Enabled or Hint changed.
    virtual void StateChanged() {}
    virtual void CursorChanged() {}
    virtual void ZOrderChanged() {}

private:
    friend class TWinControl; // drops the parent of the children it frees
    // The parent, window or form arranges its aligned controls again.
    void RequestAlign();
    void LeaveForm();
    void WidgetsWithParent();

    TWinControl* parent_ = nullptr;
    TForm* parentForm_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    TAlign align_ = alNone;
    TAnchors anchors_{akLeft, akTop};
    // The bounds last set and the parent's client size then, which the anchors keep to.
    struct TAnchorRule {
        TControlRect Bounds;
        int ParentWidth = 0;
        int ParentHeight = 0;
        bool Set = false;
    } anchorRule_;
    bool anchoring_ = false;
    void KeepAnchorRule();
    QString hint_;
    TPopupMenu* popupMenu_ = nullptr;
    TCursor cursor_ = crDefault;
    TCursor dragCursor_ = crDrag;
    TDragMode dragMode_ = dmManual;
    TDragKind dragKind_ = dkDrag;
    TWinControl* hostDockSite_ = nullptr;
    int undockWidth_ = 0;
    int undockHeight_ = 0;
    friend class TDockSiteAccess; // docking keeps the host dock site
};

// A control without a window of its own: its parent paints it over its own face, in the
// order of its controls, and passes it the mouse over its bounds.
class TGraphicControl : public TControl {
    RL_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* owner);

    // The surface while Paint runs, in the control's own pixels.
    TCanvas* Canvas() const { return canvas_; }
    // Its area on the parent is painted again soon.
    virtual void Invalidate();
    // Its area on the parent is painted again at once.
    void Repaint();
    // Paints the control at its place on the parent's device (a widget being painted);
    // dirty is the parent's area being painted. top is where the parent's client area
    // begins on the device (below a form's menu bar).
    void PaintOn(QPaintDevice* device, const QRect& dirty, int top = 0);

    void BeforeDestruction() override;

protected:
    ~TGraphicControl() override;
    // Draws on Canvas(); (0, 0) is the control's top-left corner.
    virtual void Paint() {}
    void BoundsChanged() override;
    void StateChanged() override;
    void ParentChanged() override;
    void ZOrderChanged() override { Invalidate(); }

private:
    void InvalidateArea(const TControlRect& r);

    TCanvas* canvas_;
    // Where it was last placed on its parent, to be painted over when it moves.
    TControlRect placed_;
};

class QDropEvent;
class QEvent;
// A drag-and-drop event of a control's widget: asks the control (DragOver) and drops
// (DragDrop) while a BeginDrag of this program runs; other drags are ignored. offset moves
// the event's point into the control's own (from a scroll area's viewport).
void ppWidgetDragEvent(TWinControl* control, QEvent* event, QPoint offset = QPoint());
// Tests replace the mouse's part of a drag and drop: the runner gets the source once the
// drag began and answers the control it dropped on (none for none). Returns the runner
// before; an empty one restores the real drag.
using TDragDropRunner = std::function<TControl*(TControl* source)>;
TDragDropRunner ppSetDragDropRunner(TDragDropRunner runner);
// The source of the drag and drop that runs now, or none.
TControl* ppDragSource();

// A right click on the control at the screen point: opens the popup menu of the control or,
// when it has none, of its nearest parent with one (a form's controls look no further than
// the form), unless that menu does not pop up by itself. False when no menu opened.
bool ppPopupContextMenu(TControl* control, int screenX, int screenY);

// Places the visible aligned controls of a list inside the rectangle, in the platform's
// order: top edges, bottom edges, left, right, then the client filling the rest.
void AlignControlsIn(const std::vector<TControl*>& controls, TControlRect rect);

// The window that a window of its own (a pop-up, a tool window) made for the owner chain
// starting at owner belongs to: that of the nearest form up the chain (past the controls
// on the way). It keeps the window above that one and usable while that one is modal (a
// modal window blocks every window not its own). None when that form has no window yet.
QWidget* ppOwnerWindow(TComponent* owner);

// The kind of window a windowed control's widget is. A child lies inside its parent's
// widget. A pop-up is a frameless window of its own above its parent's window (or, without
// a parent, its owner's: ppOwnerWindow), placed in screen pixels, shown without taking the
// focus (drop-down panels); a tool tip likewise, for hints.
enum TWindowKind {
    wkChild,
    wkPopup,
    wkToolTip
};

class TWinControl : public TControl {
    RL_CLASS(TWinControl, TControl)
public:
    explicit TWinControl(TComponent* owner);

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }
    // The place in the keyboard's focus order among its siblings, as stored with a form
    // (-1 when never set). Focus follows the order the widgets were made in, which the
    // stored forms keep equal to this.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int value) { tabOrder_ = value; }

    // The widget; made on first use inside the parent's widget, together with those of
    // the windowed controls it holds (main thread only, EInvalidOperation elsewhere or
    // without a QApplication). Made again when the parent's widget went.
    QWidget* Widget();
    bool HandleAllocated() const { return !widget_.isNull(); }
    // Makes the widget and those of the windowed controls it holds, as a shown window
    // needs them.
    void CreateWidgets();
    // Repaints the widget at once when there is one.
    void Repaint();
    // Gives the control the keyboard: it becomes its form's active control (the exit
    // handler of the control that had it runs first).
    void SetFocus();
    bool Focused() const;
    // The widget the children's widgets are made in (the widget itself unless a container
    // holds its children in an inner one).
    virtual QWidget* ClientWidget() { return Widget(); }
    // The area inside the control that aligned children share, in its own pixels.
    virtual TControlRect ClientRect() const { return {0, 0, Width(), Height()}; }
    // Arranges the aligned children again.
    void Realign();
    // Puts the widget where the bounds say (below the menu bar of a form).
    void PlaceWidget();

    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

    // Called by the widget after it painted itself; device is the widget, free to be
    // painted on again.
    virtual void PaintAfter(QPaintDevice* device);
    // The widget's paint event after it painted its own face: the windowless controls it
    // holds (PaintControls), then PaintAfter. dirty is the area being painted.
    virtual void PaintWindow(QPaintDevice* device, const QRect& dirty);
    void PaintControls(QPaintDevice* device, const QRect& dirty);
    // Marks an area of the widget for painting (nothing without a widget).
    virtual void InvalidateRect(const TControlRect& r);
    // The visible windowless control on top at a point of the control, or none.
    TGraphicControl* ControlAtPos(int x, int y) const;

    // Drag and drop onto the control: OnDragOver decides whether a drag may drop here,
    // OnDragDrop takes it.
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    virtual void DragOver(TObject* source, int x, int y, TDragState state, bool& accept);
    virtual void DragDrop(TObject* source, int x, int y);

    // Docking site: the controls and forms docked here, in the order they came.
    bool DockSite() const { return dockSite_; }
    void SetDockSite(bool value);
    int DockClientCount() const { return static_cast<int>(dockClients_.size()); }
    TComponent* DockClients(int index) const;
    int VisibleDockClientCount() const;
    // Lays out the docked forms; owned. None: forms take the whole client area.
    TDockTree* DockManager() const { return dockManager_; }
    void SetDockManager(TDockTree* manager);
    // A docking drag over the site (x, y in its own pixels): whether it may dock here;
    // the site may change source.DockRect to show where it would go.
    virtual void DockOver(TDragDockObject* source, int x, int y, TDragState state, bool& accept);
    // A docking drag dropped here: docks the client.
    virtual void DockDrop(TDragDockObject* source, int x, int y);
    // A docked client is about to leave for newTarget (none: floating); false keeps it.
    virtual bool DoUnDock(TWinControl* newTarget, TComponent* client);
    TDockOverEvent OnDockOver;
    TDockDropEvent OnDockDrop;
    TUnDockEvent OnUnDock;
    // The area where a docking drag counts as over the site, in screen pixels (the
    // bounds grown by 10 pixels on every side).
    virtual TRect DockInfluenceRect();
    // Keeping the list: the docking calls of controls and forms use these.
    void AddDockClient(TComponent* client, TAlign align);
    void RemoveDockClient(TComponent* client);
    // A docked client was shown or hidden.
    void DockClientVisibilityChanged(TComponent* client);
    // The widget's mouse events: to the windowless control under the mouse (the one
    // pressed keeps it until the buttons are released), else to the control itself.
    void WidgetMouseEvent(QMouseEvent* event);

protected:
    ~TWinControl() override;
    // Makes the widget of this class with the given parent widget.
    virtual QWidget* CreateWidget(QWidget* parentWidget);
    virtual TWindowKind WindowKind() const { return wkChild; }
    // Copies the control's state into a newly made widget.
    virtual void InitWidget(QWidget* widget);
    QWidget* ExistingWidget() const;
    void BoundsChanged() override;
    void ParentChanged() override;
    void StateChanged() override;
    void CursorChanged() override;
    void ZOrderChanged() override;
    // After the aligned children and the docked clients were arranged.
    virtual void ControlsAligned() {}
    // Whether every change of a child (not only of an aligned one) arranges the controls
    // again, as in a tool bar.
    virtual bool AlignsAllControls() const { return false; }

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void MoveControl(TControl* control, bool toFront);
    QWidget* ParentWidget();
    void ApplyCursor(TCursor cursor);
    void ApplyWindowKind(QWidget* widget);
    int OffsetBelowMenu() const;

    std::vector<TControl*> controls_;
    QPointer<QWidget> widget_;
    bool aligning_ = false;
    int tabOrder_ = -1;
    // The windowless control that was pressed, until the buttons are released.
    TControl* mouseCapture_ = nullptr;
    bool dockSite_ = false;
    std::vector<TComponent*> dockClients_;
    TDockTree* dockManager_ = nullptr;
};
