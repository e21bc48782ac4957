#include "platform/ui/forms.h"

#include "platform/core/exceptions.h"
#include "platform/core/threads.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/docking.h"
#include "platform/ui/menus.h"
#include "platform/ui/thread.h"
#include "platform/ui/widgetuse.h"

#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSizeGrip>
#include <QTextEdit>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

RL_DEFINE_CLASS(TForm) {
    b.Property("BorderIcons", &TForm::BorderIcons, &TForm::SetBorderIcons)
        .Default(kDefaultBorderIcons);
    b.Property("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle).Default(bsSizeable);
    b.Property("Caption", &TForm::Caption, &TForm::SetCaption);
    b.Property("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight);
    b.Property("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth);
    b.Property("Color", &TForm::Color, &TForm::SetColor, TypeInfoTColor()).Default(clBtnFace);
    b.Property("Font", &TForm::Font, &TForm::SetFont);
    b.Property("FormStyle", &TForm::FormStyle, &TForm::SetFormStyle).Default(fsNormal);
    b.Property("Left", &TForm::Left, &TForm::SetLeft);
    b.Property("Menu", &TForm::Menu, &TForm::SetMenu);
    b.Property("PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch);
    b.Property("Position", &TForm::Position, &TForm::SetPosition).Default(poDesigned);
    b.Property("Top", &TForm::Top, &TForm::SetTop);
    // The outer size, read from stored forms; the client size is the one written.
    b.Property("Width", &TForm::Width, &TForm::SetWidth).Stored(false);
    b.Property("Height", &TForm::Height, &TForm::SetHeight).Stored(false);
    b.Property("WindowState", &TForm::WindowState, &TForm::SetWindowState).Default(wsNormal);
    b.Field("OnActivate", &TForm::OnActivate);
    b.Field("OnClose", &TForm::OnClose);
    b.Field("OnCloseQuery", &TForm::OnCloseQuery);
    b.Field("OnCreate", &TForm::OnCreate);
    b.Field("OnDeactivate", &TForm::OnDeactivate);
    b.Field("OnDestroy", &TForm::OnDestroy);
    b.Field("OnHide", &TForm::OnHide);
    b.Field("OnResize", &TForm::OnResize);
    b.Field("OnShow", &TForm::OnShow);
}

// The caption bar of a floating dockable form: the caption and a close cross; dragging
// it moves the form (or the control of a floating window) towards a dock site.
class TDockCaptionBar : public QWidget {
public:
    TDockCaptionBar(TForm* form, QWidget* parent) : QWidget(parent), form_(form) {}

    QRect CloseRect() const { return QRect(width() - 13, 2, 11, height() - 4); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const bool active = window()->isActiveWindow();
        p.fillRect(rect(), ColorToQColor(active ? clActiveCaption : clInactiveCaption));
        p.setPen(ColorToQColor(active ? clCaptionText : clInactiveCaptionText));
        p.drawText(rect().adjusted(3, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   form_->Caption());
        const QRect cross = CloseRect().adjusted(2, 2, -2, -2);
        p.setPen(QPen(p.pen().color(), 1.5));
        p.setRenderHint(QPainter::Antialiasing);
        p.drawLine(cross.topLeft(), cross.bottomRight());
        p.drawLine(cross.topRight(), cross.bottomLeft());
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        if (CloseRect().contains(e->position().toPoint())) {
            RunGuarded(form_, [this] { form_->Close(); });
            return;
        }
        const QPoint p = e->globalPosition().toPoint();
        RunGuarded(form_, [&] { form_->BeginDockDrag(p.x(), p.y()); });
    }

private:
    TForm* form_;
};

// The grip of a sizeable floating tool window; the sizes it sets count as the user's.
class TFormSizeGrip : public QSizeGrip {
public:
    explicit TFormSizeGrip(QWidget* parent) : QSizeGrip(parent) {}
    bool active = false;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        active = true;
        QSizeGrip::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QSizeGrip::mouseReleaseEvent(e);
        active = false;
    }
};

namespace {

bool IsReturnKey(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

xcb_connection_t* XConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t XAtom(xcb_connection_t* c, const char* name) {
    auto* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return value;
}

// Empty also where the window does not exist (the error is the caller's answer, not Qt's).
QByteArray XProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    xcb_generic_error_t* error = nullptr;
    auto* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 256), &error);
    std::free(error);
    QByteArray value;
    if (reply && reply->type == type)
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

// Iconic by the window manager's own word (WM_STATE), which Qt's can miss: minimised again
// soon after it came back, the window may keep the state Qt gave it on the way back.
bool IconicOnScreen(const QWidget* window) {
    xcb_connection_t* c = XConnection();
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    if (!c || !id) return false;
    const xcb_atom_t wmState = XAtom(c, "WM_STATE");
    const QByteArray state = XProperty(c, id, wmState, wmState);
    std::uint32_t value = 0;
    if (state.size() < static_cast<qsizetype>(sizeof value)) return false;
    std::memcpy(&value, state.constData(), sizeof value);
    constexpr std::uint32_t iconicState = 3; // ICCCM's IconicState
    return value == iconicState;
}

// The modal windows the window system minimised come back, the top one active.
void BringBackModalWindows() {
    QWidget* top = QApplication::activeModalWidget();
    if (!top) return;
    bool brought = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isModal() || !window->isVisible()) continue;
        if (window->isMinimized()) {
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            brought = true;
        }
        if (IconicOnScreen(window)) {
            // Qt may hold it shown already and then do nothing: mapped again, it leaves its
            // icon whatever Qt believes.
            xcb_connection_t* c = XConnection();
            xcb_map_window(c, static_cast<xcb_window_t>(window->internalWinId()));
            xcb_flush(c);
            brought = true;
        }
    }
    if (!brought) return;
    top->raise();
    top->activateWindow();
}

// X11: the user turns to a window that waits for a modal one (the main window behind the
// designer), and the window manager gives it the focus. Qt hands the focus on to the modal
// window, but not to one that is minimised, which a window manager without a task bar
// (openbox) leaves nowhere to be found: the program would wait on it for good. So the modal
// windows come back.
class TModalWindowRecall : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !QApplication::activeModalWidget()) return false;
        // A core FocusIn (9) names its window at byte 4; one of detail Pointer (5) only
        // follows the mouse.
        const auto* event = static_cast<const unsigned char*>(message);
        if ((event[0] & 0x7f) != 9 || event[1] == 5) return false;
        std::uint32_t window = 0;
        std::memcpy(&window, event + 4, sizeof window);
        QWidget* widget = QWidget::find(window);
        // The window's minimised state reaches its widget after this event: look then.
        if (widget && widget->isWindow())
            QMetaObject::invokeMethod(qApp, &BringBackModalWindows, Qt::QueuedConnection);
        return false;
    }
};

void WatchForModalWindowRecall() {
    static TModalWindowRecall recall;
    static QPointer<QCoreApplication> watched;
    if (watched == QCoreApplication::instance()) return;
    watched = QCoreApplication::instance();
    watched->installNativeEventFilter(&recall);
}

// Sits on every control of the form that takes the focus: the menu's short cut of an
// enabled command wins over the control's own use of the key (a line edit keeps Ctrl+Z,
// Ctrl+C and Ctrl+V for itself otherwise); a disabled command leaves the key to it.
class TShortCutGuard : public QObject {
public:
    TShortCutGuard(TForm* form, QObject* parent) : QObject(parent), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && IsReturnKey(*static_cast<QKeyEvent*>(e))) {
            bool pressed = false;
            RunGuarded(form_, [&] {
                pressed = form_->PressDialogButton(qobject_cast<QWidget*>(watched));
            });
            return pressed;
        }
        if (e->type() != QEvent::ShortcutOverride) return false;
        TMainMenu* menu = form_->Menu();
        const auto* key = static_cast<QKeyEvent*>(e);
        const QKeyCombination combination(key->modifiers() & ~Qt::KeypadModifier,
                                          Qt::Key(key->key()));
        if (!menu || !menu->HasEnabledShortCut(ShortCutOf(combination))) return false;
        e->ignore(); // not the control's: the window's short cut runs
        return true;
    }

private:
    TForm* form_;
};

QString RunningWindowManager() {
    xcb_connection_t* c = XConnection();
    return c ? ppRunningWindowManager(c) : QString();
}

void DeclareSizeButtons(QWidget* window, bool without) {
    // Qt hands the attribute on only when it changes, and only to a window that exists.
    if (!window->windowHandle()) return;
    // Other window managers take the window's own kind and its hints; a tool bar's kind
    // would cost a dialog what they do for dialogs.
    if (without && RunningWindowManager().compare(QLatin1String("Openbox"), Qt::CaseInsensitive))
        return;
    if (!without && !window->testAttribute(Qt::WA_X11NetWmWindowTypeToolBar)) return;
    window->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, !without);
    window->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, without);
}

// Says it again whenever Qt makes the window, which it does just before showing it.
class TSizeButtonsDeclaration : public QObject {
public:
    TSizeButtonsDeclaration(QWidget* window, bool without) : QObject(window), without(without) {}
    bool without;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::WinIdChange || e->type() == QEvent::Show)
            DeclareSizeButtons(static_cast<QWidget*>(watched), without);
        return false;
    }
};

} // namespace

QString ppRunningWindowManager(xcb_connection_t* c) {
    // The answers of the connections asked; a program has one.
    static std::vector<std::pair<xcb_connection_t*, QString>> answers;
    for (const auto& [asked, name] : answers)
        if (asked == c) return name;
    const xcb_atom_t check = XAtom(c, "_NET_SUPPORTING_WM_CHECK");
    auto checkWindow = [&](xcb_window_t of) {
        const QByteArray value = XProperty(c, of, check, XCB_ATOM_WINDOW);
        xcb_window_t window = XCB_WINDOW_NONE;
        if (value.size() == sizeof window) std::memcpy(&window, value.constData(), sizeof window);
        return window;
    };
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_window_t manager = checkWindow(root);
    QString name;
    // A manager that went leaves the root's word behind: its window is gone, or another
    // window took its number.
    if (manager != XCB_WINDOW_NONE && checkWindow(manager) == manager)
        name = QString::fromUtf8(
            XProperty(c, manager, XAtom(c, "_NET_WM_NAME"), XAtom(c, "UTF8_STRING")));
    answers.emplace_back(c, name);
    return name;
}

bool ppDeclaredWithoutSizeButtons(const QWidget* window) {
    for (QObject* child : window->children())
        if (auto* declaration = dynamic_cast<TSizeButtonsDeclaration*>(child))
            return declaration->without;
    return false;
}

void ppDeclareWithoutSizeButtons(QWidget* window, bool value) {
    TSizeButtonsDeclaration* declaration = nullptr;
    for (QObject* child : window->children())
        if ((declaration = dynamic_cast<TSizeButtonsDeclaration*>(child))) break;
    if (!declaration) {
        declaration = new TSizeButtonsDeclaration(window, value);
        window->installEventFilter(declaration);
    }
    declaration->without = value;
    DeclareSizeButtons(window, value);
}

// The Qt window of a form: reports the user's closing, activation and sizing.
class TFormWindow : public QWidget {
public:
    explicit TFormWindow(TForm* form)
        : shortCutGuard(new TShortCutGuard(form, this)), form_(form) {}
    bool applying = false;
    QPointer<QMenuBar> menuBar;
    QPointer<TDockCaptionBar> captionBar;
    QPointer<TFormSizeGrip> sizeGrip;

    void PlaceBars() {
        const int captionHeight = captionBar ? captionBar->height() : 0;
        if (captionBar) captionBar->setGeometry(0, 0, width(), captionHeight);
        if (menuBar) menuBar->setGeometry(0, captionHeight, width(), menuBar->height());
        if (sizeGrip) {
            const QSize hint = sizeGrip->sizeHint();
            sizeGrip->setGeometry(width() - hint.width(), height() - hint.height(), hint.width(),
                                  hint.height());
            sizeGrip->raise();
        }
    }
    QObject* shortCutGuard;

    // The windows that belong to this one stay above it; the window system keeps them so
    // once it knows they belong here.
    void RaiseOwnedWindows() {
        for (QObject* child : children())
            if (auto* owned = qobject_cast<QWidget*>(child);
                owned && owned->isWindow() && owned->isVisible())
                owned->raise();
    }
    // The windows of forms shown while this one was hidden come up now, after it: a window
    // manager (openbox) keeps a window above the one it belongs to only when that one was
    // there first.
    void ShowWaitingWindows() {
        if (!isVisible()) return;
        for (QObject* child : children())
            if (auto* owned = dynamic_cast<TFormWindow*>(child);
                owned && owned->isWindow() && !owned->isVisible() && owned->form_->Visible() &&
                owned->form_->Floating())
                owned->show();
    }
    // Shown while the window it belongs to is hidden: it comes up after that one.
    bool WaitsForOwner() const { return parentWidget() && !parentWidget()->isVisible(); }

protected:
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        // The window is mapped once this event is through.
        QMetaObject::invokeMethod(
            this, [this] { ShowWaitingWindows(); }, Qt::QueuedConnection);
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Keys no control used come here: Escape cancels a modal form, as in a dialog.
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && form_->Modal()) {
            e->accept();
            RunGuarded(form_, [this] { form_->WindowEscape(); });
            return;
        }
        if (IsReturnKey(*e)) {
            bool pressed = false;
            RunGuarded(form_, [&] { pressed = form_->PressDialogButton(focusWidget()); });
            if (pressed) {
                e->accept();
                return;
            }
        }
        QWidget::keyPressEvent(e);
    }
    void paintEvent(QPaintEvent* e) override {
        QWidget::paintEvent(e);
        const int top = form_->ClientTop();
        for (TControl* control : form_->FormControls())
            if (auto* graphic = dynamic_cast<TGraphicControl*>(control))
                graphic->PaintOn(this, e->rect(), top);
    }
    void closeEvent(QCloseEvent* e) override {
        e->ignore(); // the form decides, and hides the window itself
        RunGuarded(form_, [this] { form_->WindowCloseRequested(); });
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (e->type() == QEvent::ActivationChange && captionBar) captionBar->update();
        if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
            RaiseOwnedWindows();
            RunGuarded(form_, [this] { form_->WindowActivated(); });
        }
        // The form's own state changes (applying) are known to it already.
        if (e->type() == QEvent::WindowStateChange && !applying) {
            const Qt::WindowStates state = windowState();
            const TWindowState now = state.testFlag(Qt::WindowMinimized)   ? wsMinimized
                                     : state.testFlag(Qt::WindowMaximized) ? wsMaximized
                                                                           : wsNormal;
            RunGuarded(form_, [this, now] { form_->WindowStateChanged(now); });
        }
    }
    // Only the user's sizing counts: window systems move a new window by its frame, which
    // would shift the designed position at every show.
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        PlaceBars();
        const bool byUser = e->spontaneous() || (sizeGrip && sizeGrip->active);
        if (!applying && byUser && form_->Floating() &&
            (form_->BorderStyle() == bsSizeable || form_->BorderStyle() == bsSizeToolWin)) {
            form_->WindowResizedByUser(width(), height());
        }
    }

    // The user dragged the window, or the window system placed it: the form keeps where it
    // stands, so that it is shown there again and saved there. Only the window system's own
    // reports count (the program's moves are the form's already); a window not shown has no
    // place of its own yet.
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        if (!applying && e->spontaneous() && isVisible() && form_->Floating())
            form_->WindowMovedByUser(x(), y());
    }

private:
    TForm* form_;
};

TForm::TForm(TComponent* owner) : TComponent(owner), font_(NewObject<TFont>()) {
    font_->OnChange = TNotifyEvent::FromFunction([this](TObject*) {
        lookSet_ = true;
        ApplyLook();
    });
    Screen()->AddForm(this);
}

TForm::~TForm() {
    Screen()->RemoveForm(this);
    if (window_) {
        // Qt may still deliver focus signals while the window goes.
        QObject::disconnect(qApp, nullptr, window_.get(), nullptr);
        window_->hide();
    }
}

void TForm::AfterConstruction() {
    inherited::AfterConstruction();
    DoCreate();
}

void TForm::BeforeDestruction() {
    if (!destroying_) {
        DoDestroy();
        destroying_ = true;
    }
    *alive_ = false;
    if (hostDockSite_) {
        TWinControl* site = hostDockSite_;
        hostDockSite_ = nullptr;
        site->RemoveFreeNotification(this);
        site->RemoveDockClient(this);
    }
    SetMenu(nullptr);
    if (Screen()->ActiveForm() == this) Screen()->SetActiveForm(nullptr);
    if (Application()->MainForm() == this) Application()->SetMainForm(nullptr);
    inherited::BeforeDestruction();
    FreeAndNil(font_);
}

QWidget* TForm::Widget() {
    if (window_) return window_.get();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw EInvalidOperation(
            QStringLiteral("%1: no application object for the window").arg(ClassName()));
    if (!IsMainThread())
        throw EInvalidOperation(
            QStringLiteral("%1: windows can only be made on the main thread").arg(ClassName()));
    window_ = std::make_unique<TFormWindow>(this);
    WatchForModalWindowRecall();
    window_->setWindowTitle(caption_);
    window_->setEnabled(enabled_);
    ApplyFlags();
    ApplyGeometry();
    SetWindowState(windowState_);
    ApplyLook();
    QObject::connect(qApp, &QApplication::focusChanged, window_.get(),
                     [this](QWidget* old, QWidget* now) { ControlFocused(old, now); });
    // The toolkit shows hints only in the active window and the windows it owns: a floating
    // tool beside the active one would show none. Every window of the program shows them
    // while the program is active.
    const auto showHints = [w = window_.get()](Qt::ApplicationState state) {
        w->setAttribute(Qt::WA_AlwaysShowToolTips, state == Qt::ApplicationActive);
    };
    showHints(QGuiApplication::applicationState());
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, window_.get(), showHints);
    BuildMenuBar();
    for (TControl* control : std::vector<TControl*>(controls_))
        if (auto* windowed = dynamic_cast<TWinControl*>(control)) windowed->CreateWidgets();
    WindowCreated();
    return window_.get();
}

void TForm::SetMenu(TMainMenu* menu) {
    if (menu == menu_) return;
    if (menu_) {
        menu_->OnChange = nullptr;
        menu_->OnItemChange = nullptr;
        menu_->RemoveFreeNotification(this);
    }
    menu_ = menu;
    if (menu_) {
        menu_->FreeNotification(this);
        menu_->OnChange = [this] { BuildMenuBar(); };
        menu_->OnItemChange = [this](TMenuItem* item) { MenuItemChanged(item); };
    }
    BuildMenuBar();
}

void TForm::MenuItemChanged(TMenuItem* item) {
    QMenuBar* bar = MenuBar();
    if (!bar || !menu_) return;
    // A top menu shown or hidden: the bar is another one.
    if (menu_->BarItems() != barItems_) {
        BuildMenuBar();
        return;
    }
    for (QAction* top : bar->actions())
        if (QMenu* menu = top->menu()) ppQMenuItemChanged(menu, item);
}

void TForm::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == hostDockSite_) LeaveDockSite();
    if (operation == opRemove && component == menu_) {
        menu_ = nullptr;
        BuildMenuBar();
    }
}

QMenuBar* TForm::MenuBar() const {
    return window_ ? window_->menuBar.data() : nullptr;
}

int TForm::ClientTop() const {
    QMenuBar* bar = MenuBar();
    return (bar ? bar->height() : 0) + (HasDockCaption() ? DockCaptionHeight() : 0);
}

void TForm::BuildMenuBar() {
    if (!window_) return;
    const int before = ClientTop();
    if (QMenuBar* old = window_->menuBar.data()) {
        // A handler of the old bar may be what changed the menu: it goes once that is done.
        for (QAction* action : old->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
            window_->removeAction(action);
        for (QMenu* menu : old->findChildren<QMenu*>())
            menu->disconnect();
        old->hide();
        ppDeleteWhenUnused(old);
        window_->menuBar = nullptr;
    }
    barItems_.clear();
    if (menu_) {
        auto* bar = new QMenuBar(window_.get());
        const std::vector<TMenuItem*> items = menu_->BarItems();
        barItems_ = items;
        for (size_t i = 0; i < items.size(); ++i) {
            QMenu* menu = bar->addMenu(items[i]->Caption());
            menu->setEnabled(items[i]->Enabled());
            // A top menu is found again by its place, so a menu changed meanwhile opens empty.
            auto resolve = [this, i](const std::vector<int>& path) -> TMenuItem* {
                if (!menu_) return nullptr;
                const std::vector<TMenuItem*> now = menu_->BarItems();
                return i < now.size() ? ppMenuItemAt(now[i], path) : nullptr;
            };
            auto chosen = [resolve, this](const std::vector<int>& path) {
                if (TMenuItem* item = resolve(path)) RunGuarded(this, [item] { item->Click(); });
            };
            ppBindQMenu(menu, {}, chosen, resolve);
        }
        // The short cuts work while the window is active, also with the menus closed.
        for (TShortCut key : menu_->ShortCuts()) {
            auto* action = new QAction(bar);
            action->setShortcut(QKeySequence(key));
            action->setShortcutContext(Qt::WindowShortcut);
            window_->addAction(action);
            QObject::connect(action, &QAction::triggered, bar, [this, action, key] {
                const TWidgetInUse inUse(action);
                MenuKey(key);
            });
        }
        bar->setGeometry(0, 0, window_->width(), bar->sizeHint().height());
        bar->show();
        window_->menuBar = bar;
        window_->PlaceBars();
    }
    if (ClientTop() != before) Realign();
}

void TForm::MenuKey(int key) {
    if (menu_) RunGuarded(this, [this, key] { menu_->IsShortCut(key); });
}

void TForm::Realign() {
    if (aligning_) return;
    aligning_ = true;
    auto done = qScopeGuard([this] { aligning_ = false; });
    AlignControlsIn(controls_, {0, 0, clientWidth_, clientHeight_ - ClientTop()});
    // Controls on the form lie below the bar; their widgets follow.
    for (TControl* control : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(control)) w->PlaceWidget();
}

void TForm::InvalidateRect(const TControlRect& r) {
    if (window_) window_->update(r.Left, r.Top + ClientTop(), r.Right - r.Left, r.Bottom - r.Top);
}

void TForm::SetCaption(const QString& caption) {
    caption_ = caption;
    if (window_) window_->setWindowTitle(caption);
    if (window_ && window_->captionBar) window_->captionBar->update();
    // A docked form's caption is drawn by its site.
    if (hostDockSite_)
        hostDockSite_->InvalidateRect({0, 0, hostDockSite_->Width(), hostDockSite_->Height()});
}

void TForm::SetLeft(int value) {
    if (left_ == value) return;
    left_ = value;
    ApplyGeometry();
}

void TForm::SetTop(int value) {
    if (top_ == value) return;
    top_ = value;
    ApplyGeometry();
}

int TForm::ConstrainedWidth(int width) const {
    if (constraints_.MaxWidth > 0) width = std::min(width, constraints_.MaxWidth);
    return std::max(width, constraints_.MinWidth);
}

int TForm::ConstrainedHeight(int height) const {
    if (constraints_.MaxHeight > 0) height = std::min(height, constraints_.MaxHeight);
    return std::max(height, constraints_.MinHeight);
}

void TForm::SetConstraints(const TSizeConstraints& value) {
    constraints_ = value;
    const int width = ConstrainedWidth(clientWidth_);
    const int height = ConstrainedHeight(clientHeight_);
    clientWidth_ = width;
    clientHeight_ = height;
    ApplyGeometry();
    Realign();
    DoResize();
}

void TForm::SetClientWidth(int value) {
    value = ConstrainedWidth(value);
    if (clientWidth_ == value) return;
    clientWidth_ = value;
    ApplyGeometry();
    Realign();
    DoResize();
}

void TForm::SetClientHeight(int value) {
    value = ConstrainedHeight(value);
    if (clientHeight_ == value) return;
    clientHeight_ = value;
    ApplyGeometry();
    Realign();
    DoResize();
}

void TForm::WindowResizedByUser(int width, int height) {
    // A window system that does not keep to the limits gets the size back within them.
    const int allowedWidth = ConstrainedWidth(width);
    const int allowedHeight = ConstrainedHeight(height);
    if ((allowedWidth != width || allowedHeight != height) && window_ && !window_->applying) {
        const bool was = window_->applying;
        window_->applying = true;
        window_->resize(allowedWidth, allowedHeight);
        window_->applying = was;
    }
    width = allowedWidth;
    height = allowedHeight;
    if (clientWidth_ == width && clientHeight_ == height) return;
    clientWidth_ = width;
    clientHeight_ = height;
    Realign();
    DoResize();
}

void TForm::WindowMovedByUser(int left, int top) {
    left_ = left;
    top_ = top;
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
    borderStyle_ = value;
    ApplyFlags();
}

void TForm::SetBorderIcons(TBorderIcons value) {
    borderIcons_ = value;
    ApplyFlags();
}

void TForm::SetFormStyle(TFormStyle value) {
    formStyle_ = value;
    ApplyFlags();
}

namespace {
Qt::WindowStates QtWindowState(TWindowState state) {
    return state == wsMinimized   ? Qt::WindowMinimized
           : state == wsMaximized ? Qt::WindowMaximized
                                  : Qt::WindowNoState;
}
} // namespace

void TForm::SetWindowState(TWindowState value) {
    windowState_ = value;
    if (!window_) return;
    const bool was = window_->applying;
    window_->applying = true;
    window_->setWindowState(QtWindowState(value));
    window_->applying = was;
}

void TForm::SetEnabled(bool value) {
    enabled_ = value;
    if (window_) window_->setEnabled(value);
}

void TForm::ApplyGeometry() {
    // A docked form is placed by its site.
    if (!window_ || hostDockSite_) return;
    // A maximised or minimised window on the screen is placed by the window system. One not
    // shown yet takes its bounds as the ones it comes back to, and keeps its state: placing
    // a window would make it normal.
    const Qt::WindowStates placedBySystem =
        Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
    const Qt::WindowStates state = window_->windowState();
    if ((state & placedBySystem) && window_->isVisible()) return;
    const bool was = window_->applying;
    window_->applying = true;
    if (state & placedBySystem) window_->setWindowState(state & ~placedBySystem);
    const bool fixed = borderStyle_ != bsSizeable && borderStyle_ != bsSizeToolWin;
    if (fixed) {
        window_->setFixedSize(clientWidth_, clientHeight_);
    } else {
        auto limit = [](int max) { return max > 0 ? max : QWIDGETSIZE_MAX; };
        window_->setMinimumSize(constraints_.MinWidth, constraints_.MinHeight);
        window_->setMaximumSize(limit(constraints_.MaxWidth), limit(constraints_.MaxHeight));
        window_->resize(clientWidth_, clientHeight_);
    }
    window_->move(left_, top_);
    if (state & placedBySystem) window_->setWindowState(state);
    window_->applying = was;
}

void TForm::SetColor(TColor value) {
    if (color_ == value) return;
    color_ = value;
    lookSet_ = true;
    ApplyLook();
}

void TForm::SetFont(TFont* value) {
    font_->Assign(value);
}

void TForm::ApplyLook() {
    // Forms that never set them keep the application's own look.
    if (!window_ || !font_ || !lookSet_) return;
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, ColorToQColor(color_));
    window_->setPalette(palette);
    window_->setFont(font_->ToQFont(window_->logicalDpiY()));
}

namespace {
// A floating tool window belongs to its owner's window (ppOwnerWindow): it stays usable while
// that window is modal and stays above it.
QWidget* OwnerWindowOf(TForm* form, Qt::WindowFlags flags) {
    if ((flags & Qt::WindowType_Mask) != Qt::Tool) return nullptr;
    QWidget* owner = ppOwnerWindow(form->Owner());
    return owner && !(form->HasWidget() && owner == form->Widget()) ? owner : nullptr;
}
} // namespace

namespace {
// The window system's frame of a form: its kind and the buttons of its title bar. A window
// that can be neither minimised nor maximised is a dialog to the window system.
Qt::WindowFlags FrameFlags(TFormBorderStyle style, TBorderIcons icons) {
    const Qt::WindowFlags title = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    const Qt::WindowFlags close =
        icons.Contains(biSystemMenu) ? Qt::WindowCloseButtonHint : Qt::WindowFlags();
    switch (style) {
    case bsNone:
        return Qt::Window | Qt::FramelessWindowHint;
    case bsDialog:
        return Qt::Dialog | title | close;
    case bsToolWindow:
    case bsSizeToolWin:
        return Qt::Tool | title | close;
    case bsSingle:
    case bsSizeable:
        break;
    }
    Qt::WindowFlags buttons;
    if (close && icons.Contains(biMinimize)) buttons |= Qt::WindowMinimizeButtonHint;
    if (close && icons.Contains(biMaximize)) buttons |= Qt::WindowMaximizeButtonHint;
    if (!buttons) return Qt::Dialog | title | close;
    return Qt::Window | title | Qt::WindowSystemMenuHint | close | buttons;
}
} // namespace

void TForm::ApplyFlags() {
    if (!window_ || hostDockSite_) return;
    const int topBefore = ClientTop();
    ApplyDockCaption();
    Qt::WindowFlags flags = FrameFlags(borderStyle_, borderIcons_);
    // The platform's caption bar replaces the window system's: only a frame we draw can
    // be dragged onto a dock site.
    if (HasDockCaption()) flags = Qt::Tool | Qt::FramelessWindowHint;
    // Dialogs and tool windows never offer minimise or maximise (ppDeclareWithoutSizeButtons).
    const Qt::WindowType kind = flags.testFlag(Qt::FramelessWindowHint)
                                    ? Qt::Window
                                    : Qt::WindowType(int(flags & Qt::WindowType_Mask));
    QWidget* parent = OwnerWindowOf(this, flags);
    // A form that belongs to its owner's window stays on top of that window, which the window
    // system does for it; on top of every window it would cover the dialogs that the owner or
    // the program opens.
    if (formStyle_ == fsStayOnTop && !parent) flags |= Qt::WindowStaysOnTopHint;
    const bool shown = window_->isVisible();
    if (window_->parentWidget() != parent)
        window_->setParent(parent, flags); // hides the window
    else
        window_->setWindowFlags(flags); // hides the window
    ppDeclareWithoutSizeButtons(window_.get(), kind == Qt::Dialog || kind == Qt::Tool);
    ApplyGeometry();
    if (shown) window_->show();
    if (ClientTop() != topBefore) Realign();
}

void TForm::ApplyDockCaption() {
    if (HasDockCaption()) {
        if (!window_->captionBar) {
            window_->captionBar = new TDockCaptionBar(this, window_.get());
            window_->captionBar->show();
        }
        window_->captionBar->resize(window_->width(), DockCaptionHeight());
        const bool sizeable = borderStyle_ == bsSizeToolWin;
        if (sizeable && !window_->sizeGrip) {
            window_->sizeGrip = new TFormSizeGrip(window_.get());
            window_->sizeGrip->show();
        } else if (!sizeable && window_->sizeGrip) {
            delete window_->sizeGrip.data();
        }
    } else {
        delete window_->captionBar.data();
        delete window_->sizeGrip.data();
    }
    window_->PlaceBars();
}

bool TForm::HasDockCaption() const {
    return dragKind_ == dkDock && !hostDockSite_ &&
           (borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin);
}

int TForm::DockCaptionHeight() const {
    if (!window_) return 15;
    return std::max(15, window_->fontMetrics().height() + 2);
}

void TForm::SetDragKind(TDragKind value) {
    if (dragKind_ == value) return;
    dragKind_ = value;
    ApplyFlags();
}

TDragDockObject* TForm::CreateDockObject(const TPoint& grab) {
    return new TDragDockObject(this, grab);
}

void TForm::BeginDockDrag(int screenX, int screenY) {
    TComponent* client = DockDragClient();
    TDragDockObject* object = nullptr;
    if (client == this)
        object = CreateDockObject({screenX, screenY});
    else if (auto* control = dynamic_cast<TControl*>(client))
        object = control->CreateDockObject({screenX, screenY});
    if (object)
        TDockDrag::Start(std::unique_ptr<TDragDockObject>(object), {screenX, screenY}, false);
}

void TForm::ManualDock(TWinControl* site, TAlign align) {
    if (!site) {
        ManualFloat(Bounds(left_, top_, UndockWidth(), UndockHeight()));
        return;
    }
    if (hostDockSite_ && hostDockSite_ != site && !hostDockSite_->DoUnDock(site, this)) return;
    DockHostChanging();
    auto changed = qScopeGuard([this] { DockHostChanged(); });
    QWidget* w = Widget();
    if (hostDockSite_) {
        hostDockSite_->RemoveDockClient(this);
    } else {
        undockWidth_ = clientWidth_;
        undockHeight_ = clientHeight_;
    }
    hostDockSite_ = site;
    site->FreeNotification(this);
    ApplyDockCaption();
    w->setParent(site->ClientWidget(), Qt::Widget);
    site->AddDockClient(this, align);
    Realign();
    w->setVisible(visible_);
}

void TForm::ManualFloat(const TRect& screenRect) {
    if (hostDockSite_ && !hostDockSite_->DoUnDock(nullptr, this)) return;
    DockHostChanging();
    auto changed = qScopeGuard([this] { DockHostChanged(); });
    if (hostDockSite_) {
        TWinControl* site = hostDockSite_;
        hostDockSite_ = nullptr;
        site->RemoveFreeNotification(this);
        site->RemoveDockClient(this);
        if (window_) {
            window_->setParent(nullptr);
            ApplyFlags();
        }
    }
    left_ = screenRect.Left;
    top_ = screenRect.Top;
    clientWidth_ = std::max(screenRect.Width(), 0);
    clientHeight_ = std::max(screenRect.Height(), 0);
    ApplyGeometry();
    Realign();
    DoResize();
    if (window_ && visible_ && !window_->WaitsForOwner()) window_->show();
}

void TForm::LeaveDockSite() {
    if (!hostDockSite_) return;
    TWinControl* site = hostDockSite_;
    hostDockSite_ = nullptr;
    site->RemoveFreeNotification(this);
    site->RemoveDockClient(this);
    visible_ = false;
    if (window_) {
        window_->hide();
        window_->setParent(nullptr);
        ApplyFlags();
    }
}

void TForm::PlaceDocked(int left, int top, int width, int height) {
    if (!hostDockSite_) return;
    left_ = left;
    top_ = top;
    const bool resized = clientWidth_ != width || clientHeight_ != height;
    clientWidth_ = width;
    clientHeight_ = height;
    if (window_) window_->setGeometry(left, top, width, height);
    if (!resized) return;
    Realign();
    DoResize();
}

void TForm::PlaceForShow() {
    auto centreOn = [this](int x, int y, int w, int h) {
        left_ = x + (w - Width()) / 2;
        top_ = y + (h - Height()) / 2;
    };
    TForm* around = nullptr;
    switch (position_) {
    case poScreenCenter:
    case poDesktopCenter:
        centreOn(0, 0, Screen()->Width(), Screen()->Height());
        break;
    case poOwnerFormCenter:
        around = dynamic_cast<TForm*>(Owner());
        [[fallthrough]];
    case poMainFormCenter:
        if (!around) around = Application()->MainForm();
        if (around && around != this)
            centreOn(around->Left(), around->Top(), around->Width(), around->Height());
        else
            centreOn(0, 0, Screen()->Width(), Screen()->Height());
        break;
    default:
        break;
    }
    ApplyGeometry();
}

void TForm::SetVisible(bool value) {
    if (value)
        Show();
    else
        Hide();
}

void TForm::Show() {
    QWidget* w = Widget();
    if (hostDockSite_) {
        // Docked: shown in its place in the site, without taking the focus.
        if (visible_) return;
        if (!shownBefore_) {
            shownBefore_ = true;
            InitialiseOnFirstShow();
        }
        DoShow();
        visible_ = true;
        w->show();
        hostDockSite_->DockClientVisibilityChanged(this);
        return;
    }
    if (visible_) {
        w->activateWindow();
        Activate();
        return;
    }
    if (!shownBefore_) {
        shownBefore_ = true;
        InitialiseOnFirstShow();
    }
    DoShow();
    visible_ = true;
    // The owner's window may have come after this one.
    if (w->parentWidget() != OwnerWindowOf(this, w->windowFlags())) ApplyFlags();
    // Hidden while the window system had it minimised: it comes back as the form is.
    if (w->isMinimized() && windowState_ != wsMinimized) SetWindowState(windowState_);
    PlaceForShow();
    // A modal form is never left waiting: its loop would wait on a window nobody sees.
    if (window_->WaitsForOwner() && !modal_) return;
    w->show();
    w->activateWindow();
    Activate();
    window_->ShowWaitingWindows();
}

void TForm::Hide() {
    if (!visible_) return;
    const bool wasActive = Screen()->ActiveForm() == this;
    if (wasActive) Screen()->SetActiveForm(nullptr);
    DoHide();
    visible_ = false;
    if (window_) window_->hide();
    if (hostDockSite_) hostDockSite_->DockClientVisibilityChanged(this);
    if (wasActive) Screen()->ActivatePrevious();
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    if (Application()->MainForm() == this) {
        Application()->Terminate();
        return;
    }
    switch (action) {
    case caHide:
        Hide();
        break;
    case caMinimize:
        SetWindowState(wsMinimized);
        break;
    case caFree: {
        // Freed once the handler that closed it has returned.
        Hide();
        std::weak_ptr<bool> alive = alive_;
        auto release = [this, alive] {
            if (auto a = alive.lock(); a && *a) Free();
        };
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(qApp, release, Qt::QueuedConnection);
        else
            release();
        break;
    }
    case caNone:
        break;
    }
}

void TForm::CloseModal() {
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    if (action == caNone) modalResult_ = mrNone;
}

TModalResult TForm::ShowModal() {
    if (visible_ || modal_)
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    QWidget* w = Widget();
    w->setWindowModality(Qt::ApplicationModal);
    modal_ = true;
    modalResult_ = mrNone;
    auto leave = [this] {
        Hide();
        modal_ = false;
        if (window_) window_->setWindowModality(Qt::NonModal);
    };
    try {
        Show();
        for (;;) {
            if (Application()->Terminated() && modalResult_ == mrNone) modalResult_ = mrCancel;
            if (modalResult_ != mrNone) {
                CloseModal();
                if (modalResult_ != mrNone) break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            CheckSynchronize();
        }
    } catch (...) {
        leave();
        throw;
    }
    leave();
    if (modalResult_ == mrCancel) ModalRejected();
    return modalResult_;
}

void TForm::Activate() {
    if (visible_) Screen()->SetActiveForm(this);
}

void TForm::WindowCloseRequested() {
    Close();
}

void TForm::WindowEscape() {
    if (modal_) Close();
}

namespace {

// A control that takes Return as input of its own.
bool WantsReturn(QWidget* control) {
    if (auto* text = qobject_cast<QTextEdit*>(control)) return !text->isReadOnly();
    if (auto* text = qobject_cast<QPlainTextEdit*>(control)) return !text->isReadOnly();
    // The editor of a cell or an item: Return ends the editing there.
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (qobject_cast<QAbstractItemView*>(w)) return true;
    return false;
}

} // namespace

bool TForm::PressDialogButton(QWidget* focused) {
    if (!window_ || (focused && !window_->isAncestorOf(focused) && focused != window_.get()))
        return false;
    auto usable = [this](QPushButton* b) {
        return b && b->isEnabled() && b->isVisibleTo(window_.get());
    };
    auto* button = qobject_cast<QPushButton*>(focused);
    if (!usable(button)) {
        button = nullptr;
        for (QPushButton* b : window_->findChildren<QPushButton*>())
            if (b->isDefault() && usable(b)) {
                button = b;
                break;
            }
        if (!button || WantsReturn(focused)) return false;
    }
    button->click();
    return true;
}

void TForm::RunHandler(const std::function<void()>& fn) {
    RunGuarded(this, fn);
}

void TForm::WindowActivated() {
    Activate();
}

void TForm::WindowStateChanged(TWindowState state) {
    // The window system minimised a form that offers no minimise button: it comes back at
    // once (a dialog the program waits on must not wait out of sight).
    if (state == wsMinimized && !(window_->windowFlags() & Qt::WindowMinimizeButtonHint)) {
        std::weak_ptr<bool> alive = alive_;
        QMetaObject::invokeMethod(
            window_.get(),
            [this, alive] {
                if (auto a = alive.lock(); a && *a && window_) SetWindowState(windowState_);
            },
            Qt::QueuedConnection);
        return;
    }
    if (state == windowState_) return;
    windowState_ = state;
    DoResize();
}

void TForm::SetActiveControl(QWidget* control) {
    ChangeFocus(control, true);
}

void TForm::ControlFocused(QWidget*, QWidget* now) {
    if (!window_ || !now || !window_->isAncestorOf(now)) return;
    // Installing it again moves it to the front; Qt drops it when either goes.
    now->installEventFilter(window_->shortCutGuard);
    if (changingFocus_) return;
    ChangeFocus(now, false);
}

void TForm::ChangeFocus(QWidget* next, bool moveFocus) {
    QWidget* old = activeControl_;
    if (old == next) return;
    const unsigned generation = ++focusGeneration_;
    auto it = old ? exitHandlers_.find(old) : exitHandlers_.end();
    if (it != exitHandlers_.end() && it->second) {
        const TControlExitHandler handler = it->second;
        QWidget* saved = focusing_;
        focusing_ = next;
        bool failed = false;
        try {
            handler(old, next);
        } catch (...) {
            failed = true;
            focusing_ = saved;
            Application()->HandleException(this, std::current_exception());
        }
        focusing_ = saved;
        if (failed) {
            // An exit that fails keeps the focus where it was.
            if (!moveFocus && old) {
                changingFocus_ = true;
                old->setFocus(Qt::OtherFocusReason);
                changingFocus_ = false;
            }
            return;
        }
        if (generation != focusGeneration_) return; // the handler sent the focus elsewhere
    }
    activeControl_ = next;
    if (moveFocus && next) {
        changingFocus_ = true;
        next->setFocus(Qt::OtherFocusReason);
        changingFocus_ = false;
    }
}

void TForm::SetExitHandler(QWidget* control, TControlExitHandler handler) {
    if (!control) return;
    const bool known = exitHandlers_.count(control) != 0;
    exitHandlers_[control] = std::move(handler);
    if (!known) {
        std::weak_ptr<bool> alive = alive_;
        QObject::connect(control, &QObject::destroyed, [this, control, alive] {
            if (auto a = alive.lock(); !a || !*a) return;
            exitHandlers_.erase(control);
            if (activeControl_ == control) activeControl_ = nullptr;
        });
    }
}

TControlExitHandler TForm::ExitHandler(QWidget* control) const {
    auto it = exitHandlers_.find(control);
    return it == exitHandlers_.end() ? TControlExitHandler() : it->second;
}

void TForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}

void TForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TForm::DoHide() {
    if (OnHide && !destroying_) OnHide(this);
}

void TForm::DoClose(TCloseAction& action) {
    if (OnClose) OnClose(this, action);
}

void TForm::DoDestroy() {
    if (OnDestroy) OnDestroy(this);
}

void TForm::DoActivate() {
    if (OnActivate && !destroying_) OnActivate(this);
}

void TForm::DoDeactivate() {
    if (OnDeactivate && !destroying_) OnDeactivate(this);
}

void TForm::DoResize() {
    if (OnResize && !destroying_) OnResize(this);
}
