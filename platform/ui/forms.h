#pragma once
// Forms: a TComponent that holds a top-level Qt window. The window is made on the main
// thread when first needed, so forms can be made and streamed on worker threads too.

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/graphics/colors.h"
#include "platform/ui/controls.h"
#include "platform/ui/formtypes.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class QMenuBar;
class QWidget;
class TControl;
class TDragDockObject;
class TFont;
class TFormWindow;
class TMainMenu;
class TMenuItem;
struct xcb_connection_t;

enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
RL_ENUM_TYPE(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
             "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter");

enum TFormBorderStyle {
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};
RL_ENUM_TYPE(TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow",
             "bsSizeToolWin");

// The buttons of the title bar. The border style decides which it can have: a dialog or tool
// window border only a close button (biSystemMenu), a single or sizeable one the three; a
// window without biSystemMenu has none. Help is not offered.
enum TBorderIcon {
    biSystemMenu,
    biMinimize,
    biMaximize,
    biHelp
};
RL_ENUM_TYPE(TBorderIcon, "biSystemMenu", "biMinimize", "biMaximize", "biHelp");
using TBorderIcons = TSet<TBorderIcon>;
RL_SET_TYPE_NAME(TBorderIcon, "TBorderIcons");
inline const TBorderIcons kDefaultBorderIcons{biSystemMenu, biMinimize, biMaximize};

// Multiple-document forms behave as normal ones here.
enum TFormStyle {
    fsNormal,
    fsMDIChild,
    fsMDIForm,
    fsStayOnTop
};
RL_ENUM_TYPE(TFormStyle, "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop");

// Tells the window system that the window offers neither minimise nor maximise. The window's
// flags say so to most window managers; openbox draws both buttons whatever the hints say,
// except on a tool bar, so under it such a window names that kind before its own (X11 only),
// now or once Qt makes the window.
void ppDeclareWithoutSizeButtons(QWidget* window, bool value);
// What the window was last declared as, whichever window manager runs.
bool ppDeclaredWithoutSizeButtons(const QWidget* window);
// The name the window manager running on the X connection gives itself; empty without one,
// or where the root window still names the check window of one that has gone. Asked once
// per connection.
QString ppRunningWindowManager(xcb_connection_t* connection);

// Focus leaves control; next is the control that gets it (nullptr when none does, as in
// an exit forced before OK closes the dialog).
using TControlExitHandler = std::function<void(QWidget* control, QWidget* next)>;

// The client sizes a form may take, whoever sizes it; 0 leaves that limit open.
struct TSizeConstraints {
    int MinWidth = 0;
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;
};

class TForm : public TComponent {
    RL_CLASS(TForm, TComponent)
public:
    explicit TForm(TComponent* owner);

    // The window; made on first use (main thread only, EInvalidOperation elsewhere or
    // without a QApplication).
    QWidget* Widget();
    bool HasWidget() const { return window_ != nullptr; }

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    int Left() const { return left_; }
    void SetLeft(int value);
    int Top() const { return top_; }
    void SetTop(int value);
    int ClientWidth() const { return clientWidth_; }
    void SetClientWidth(int value);
    int ClientHeight() const { return clientHeight_; }
    void SetClientHeight(int value);
    // No window frame is drawn on this system, so the outer size is the client size.
    int Width() const { return clientWidth_; }
    void SetWidth(int value) { SetClientWidth(value); }
    int Height() const { return clientHeight_; }
    void SetHeight(int value) { SetClientHeight(value); }
    // The user sized the window through the window system: the form takes that size at once,
    // without placing the window again (which would undo a move made since).
    void WindowResizedByUser(int width, int height);
    // The user moved the window through the window system (left, top: its frame's corner on
    // the screen): the form takes that place, as it is, without placing the window again.
    void WindowMovedByUser(int left, int top);
    const TSizeConstraints& Constraints() const { return constraints_; }
    // The size goes into the limits at once; the window system is told them.
    void SetConstraints(const TSizeConstraints& value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition value) { position_ = value; }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons value);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle value);
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState value);
    // The pixels per inch the form was designed at (96 unless set).
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // The window's background and the font its controls inherit.
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TFont* Font() const { return font_; }
    void SetFont(TFont* value);

    // The menu bar across the top of the window; none for no bar. The controls on the form
    // lie below it.
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);
    // The height of the menu bar in the window (0 without a menu or window).
    int ClientTop() const;
    QMenuBar* MenuBar() const;
    // Docking. A form with DragKind dkDock can sit in a dock site, its window then part
    // of the site's, or float as a window of its own; a floating tool window (border
    // bsToolWindow or bsSizeToolWin) then has a caption bar drawn by the platform, by
    // which the user drags it onto a dock site.
    TDragKind DragKind() const { return dragKind_; }
    void SetDragKind(TDragKind value);
    TWinControl* HostDockSite() const { return hostDockSite_; }
    bool Floating() const { return !hostDockSite_; }
    // Docks the form into site (taking the place align asks for); none floats it.
    void ManualDock(TWinControl* site, TAlign align = alNone);
    // Floats the form as a window at the rectangle (screen pixels).
    void ManualFloat(const TRect& screenRect);
    // The size it floats at: its size before it last docked.
    int UndockWidth() const { return undockWidth_ > 0 ? undockWidth_ : Width(); }
    int UndockHeight() const { return undockHeight_ > 0 ? undockHeight_ : Height(); }
    void SetUndockWidth(int value) { undockWidth_ = value; }
    void SetUndockHeight(int value) { undockHeight_ = value; }
    // What a drag by the caption bar moves: the form itself (a floating window of a
    // control gives the control).
    virtual TComponent* DockDragClient() { return this; }
    virtual TDragDockObject* CreateDockObject(const TPoint& grab);
    // Starts a docking drag of DockDragClient with the mouse at the screen point.
    void BeginDockDrag(int screenX, int screenY);
    // The dock manager places a docked form (site pixels).
    void PlaceDocked(int left, int top, int width, int height);
    // The site the form sits in goes: the form leaves it, hidden.
    void LeaveDockSite();
    // Whether the window shows the platform's caption bar, and its height.
    bool HasDockCaption() const;
    int DockCaptionHeight() const;

    // The controls placed on the form itself, in the order they came.
    const std::vector<TControl*>& FormControls() const { return controls_; }
    // The windowless controls placed on the form itself are painted on its window, under
    // the windowed ones; an area of the client (form pixels) is painted again soon.
    void InvalidateRect(const TControlRect& r);
    // Arranges the aligned controls on the form in the area below the menu bar.
    void Realign();

    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    void Show();
    void Hide();
    // Asks OnCloseQuery, then OnClose decides the action; the main form ends the
    // application. On a modal form it only sets ModalResult to mrCancel.
    void Close();
    // Shows the form modally until ModalResult is set and the close query agrees; the
    // loop also runs the calls of worker threads. Returns the result.
    TModalResult ShowModal();
    bool Modal() const { return modal_; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult value) { modalResult_ = value; }
    virtual bool CloseQuery();
    // Makes this the active form: deactivates the one before, then OnActivate.
    void Activate();

    // A handler for a Qt signal or event of the form's own widgets: runs fn (with the
    // signal's arguments when it takes them), and an exception it raises goes to the
    // application's error box instead of through Qt.
    //     connect(button, &QPushButton::clicked, Guarded([this] { OkClick(); }));
    template <class F> auto Guarded(F fn) {
        return [this, fn = std::move(fn)](auto&&... args) {
            RunHandler([&] {
                if constexpr (std::is_invocable_v<const F&, decltype(args)...>)
                    fn(std::forward<decltype(args)>(args)...);
                else
                    fn();
            });
        };
    }
    void RunHandler(const std::function<void()>& fn);

    // The control with the focus inside the form.
    QWidget* ActiveControl() const { return activeControl_; }
    // Moves the focus: the exit handler of the control that loses it runs first and
    // learns which control is being activated.
    void SetActiveControl(QWidget* control);
    void SetExitHandler(QWidget* control, TControlExitHandler handler);
    TControlExitHandler ExitHandler(QWidget* control) const;
    // During an exit handler: the control being activated.
    QWidget* FocusingControl() const { return focusing_; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;
    TNotifyEvent OnHide;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnResize;

    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Notification(TComponent* component, TOperation operation) override;

    // Called by the window for the user's own closing and activation.
    virtual void WindowCloseRequested();
    // Escape on the window: a modal form closes with mrCancel.
    virtual void WindowEscape();
    // Return or Enter, before the focused control sees it, as a dialog takes it: a focused
    // push button is pressed, else the form's default button (visible and enabled); a
    // control that uses the key itself (a multi-line text, a cell being edited) keeps it.
    // False when no button took the key.
    bool PressDialogButton(QWidget* focused);
    void WindowActivated();
    // The window system minimised, maximised or restored the window: the form's state follows
    // and it is resized, as the window system reports a minimised window. A form without a
    // minimise button, modal or not, is not left minimised: it comes back at once.
    void WindowStateChanged(TWindowState state);
    void ControlFocused(QWidget* old, QWidget* now);

protected:
    ~TForm() override;
    virtual void DoCreate();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& action);
    virtual void DoDestroy();
    virtual void DoActivate();
    virtual void DoDeactivate();
    virtual void DoResize();
    // The window was made: the form builds what it shows in it.
    virtual void WindowCreated() {}
    // Once, before the form is shown for the first time (before OnShow). Dialogs load
    // their values here, not on activation: a form is activated again after every message
    // box it shows, which would throw away what the user typed.
    virtual void InitialiseOnFirstShow() {}
    // A modal show ended with mrCancel: the Cancel button, Escape, the close box and Close
    // all end here. Dialogs that edit live restore what they saved.
    virtual void ModalRejected() {}
    // Around a change of the dock site the form sits in (also when it fails).
    virtual void DockHostChanging() {}
    virtual void DockHostChanged() {}
    friend class TScreen; // calls DoActivate and DoDeactivate as the active form changes

private:
    friend class TControl; // keeps the list of controls on the form
    friend class TFormWindow;
    void ApplyGeometry();
    void ApplyLook();
    void BuildMenuBar();
    void MenuItemChanged(TMenuItem* item);
    void MenuKey(int key);
    void ApplyFlags();
    void ApplyDockCaption();
    void PlaceForShow();
    void CloseModal();
    void ChangeFocus(QWidget* next, bool moveFocus);

    std::unique_ptr<TFormWindow> window_;
    QString caption_;
    int left_ = 0;
    int top_ = 0;
    int clientWidth_ = 320;
    int clientHeight_ = 240;
    TSizeConstraints constraints_;
    int ConstrainedWidth(int width) const;
    int ConstrainedHeight(int height) const;
    int pixelsPerInch_ = 96;
    TPosition position_ = poDesigned;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = kDefaultBorderIcons;
    TFormStyle formStyle_ = fsNormal;
    TWindowState windowState_ = wsNormal;
    bool enabled_ = true;
    TColor color_ = clBtnFace;
    TFont* font_;
    bool lookSet_ = false;
    bool visible_ = false;
    bool modal_ = false;
    bool destroying_ = false;
    bool shownBefore_ = false;
    TModalResult modalResult_ = mrNone;
    QWidget* activeControl_ = nullptr;
    QWidget* focusing_ = nullptr;
    bool changingFocus_ = false;
    unsigned focusGeneration_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::map<QWidget*, TControlExitHandler> exitHandlers_;
    TMainMenu* menu_ = nullptr;
    // The top menus the bar was built with (compared only).
    std::vector<TMenuItem*> barItems_;
    std::vector<TControl*> controls_;
    bool aligning_ = false;
    TDragKind dragKind_ = dkDrag;
    TWinControl* hostDockSite_ = nullptr;
    int undockWidth_ = 0;
    int undockHeight_ = 0;
};
