/*
 * Runs the program's life around Qt's event loop: start-up, message pump, error reporting and
 * shutdown, together with the record of open forms and the cursor. Initialize comes before Run,
 * since Run needs a QApplication to wait on and stops the modules that Initialize started. Errors
 * caught by RunGuarded flow into HandleException, which passes them to OnException or to a message
 * box. The screen sends form activation through the same guard, so a throwing handler does not
 * break its bookkeeping.
 */
#include "platform/ui/application.h"

#include "platform/core/exceptions.h"
#include "platform/core/threads.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/modules.h"
#include "platform/ui/thread.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>
#include <algorithm>

RL_DEFINE_CLASS(TApplication) {}
RL_DEFINE_CLASS(TScreen) {}

namespace {

// Callers hold ApplicationLock while they use the returned reference, because it exposes the
// shared pointer itself.
TApplication*& ApplicationSlot() {
    static TApplication* app = nullptr;
    return app;
}

// The QApplication that Initialize made, with arguments that outlive it.
struct TOwnQApplication {
    int argc = 1;
    char name[16] = "receipt-layout";
    char* argv[2] = {name, nullptr};
    // Declared last so that it is destroyed first: QApplication keeps references to argc and argv,
    // which must still exist while it shuts down.
    std::unique_ptr<QApplication> app;
};

TOwnQApplication& OwnQApplication() {
    static TOwnQApplication own;
    return own;
}

} // namespace

static std::mutex& ApplicationLock() {
    static std::mutex lock;
    return lock;
}

QObject* ppHandlerWidget(TObject* sender) {
    // Uses are kept on the main thread only, where widgets live.
    if (!sender || !IsMainThread()) return nullptr;
    // A form without a widget yields null here rather than having one made just for this lookup.
    if (auto* form = dynamic_cast<TForm*>(sender))
        return form->HasWidget() ? form->Widget() : nullptr;
    // Climbs from the control itself to the first ancestor whose handle already exists. A windowed
    // control with no handle yet is passed over in favour of its parent.
    for (auto* control = dynamic_cast<TControl*>(sender); control; control = control->Parent())
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            if (windowed->HandleAllocated()) return windowed->Widget();
    return nullptr;
}

TApplication* Application() {
    // Forms made by background printing may ask from a worker thread.
    std::lock_guard guard(ApplicationLock());
    TApplication*& app = ApplicationSlot();
    // Construction happens under a non-recursive lock, so the TApplication constructor must not
    // call Application().
    if (!app) app = NewObject<TApplication>(nullptr);
    return app;
}

void FreeApplication() {
    TApplication* app = nullptr;
    {
        std::lock_guard guard(ApplicationLock());
        // The pointer is taken out under the lock but freed after its release, so destructors may
        // call Application() without deadlock. Such a call finds the slot empty and makes a new
        // object.
        std::swap(app, ApplicationSlot());
    }
    if (app) app->Free();
}

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}
TApplication::~TApplication() = default;

void TApplication::Initialize() {
    // An application object that already exists is used as it is and stays owned by whoever made
    // it.
    if (!QCoreApplication::instance()) {
        auto& own = OwnQApplication();
        own.app = std::make_unique<QApplication>(own.argc, own.argv);
    }
    StartModules();
}

void TApplication::Run() {
    // Allows a second Run after a Terminate; it also means that a Terminate issued before Run has
    // no effect.
    terminated_ = false;
    if (mainForm_) mainForm_->Show();
    // Freeing the main form ends the loop too, because Notification then clears mainForm_. With no
    // main form the loop is skipped and shutdown follows at once.
    while (!terminated_ && mainForm_) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        CheckSynchronize();
    }
    // The forms go before the modules that registered their classes.
    DestroyComponents();
    mainForm_ = nullptr;
    StopModules();
}

void TApplication::Terminate() {
    terminated_ = true;
    // Wakes a loop that waits for events.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] {}, Qt::QueuedConnection);
}

void TApplication::ProcessMessages() {
    if (!IsMainThread()) return;
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    CheckSynchronize();
}

void TApplication::SetMainForm(TForm* form) {
    if (mainForm_ == form) return;
    // Moves the free notification from the old form to the new one, so that mainForm_ is cleared
    // when the form it points to is destroyed.
    if (mainForm_) mainForm_->RemoveFreeNotification(this);
    mainForm_ = form;
    if (form) form->FreeNotification(this);
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == mainForm_) mainForm_ = nullptr;
}

QString TApplication::Title() const {
    if (!title_.isEmpty()) return title_;
    return QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
}

void TApplication::HandleException(TObject* sender, std::exception_ptr error) {
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return;
    } catch (const Exception& e) {
        if (OnException)
            OnException(sender, e);
        else
            ShowException(e);
    } catch (const std::exception& e) {
        // Wrapped so that OnException and ShowException deal with a single exception type.
        const Exception wrapped(QString::fromLocal8Bit(e.what()));
        if (OnException)
            OnException(sender, wrapped);
        else
            ShowException(wrapped);
    } catch (...) {
        const Exception wrapped(QStringLiteral("Unknown error"));
        if (OnException)
            OnException(sender, wrapped);
        else
            ShowException(wrapped);
    }
}

void TApplication::ShowException(const Exception& e) {
    QString text = e.Message();
    // "Not found" ends in "d", which sorts after ".", and becomes "Not found."; "Stop!" stays as
    // it is because "!" sorts before ".". The empty check must come first, as back() needs a
    // character.
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) text += QLatin1Char('.');
    TMessageRequest request;
    request.Caption = Title();
    request.Text = text;
    request.Type = mtError;
    request.Buttons = TMsgDlgButtons{mbOK};
    TMessageService::Show(request);
}

bool TApplication::HelpCommand(int, std::intptr_t) {
    return false;
}

bool TApplication::HelpContext(int) {
    return false;
}

bool TApplication::HelpKeyword(const QString&) {
    return false;
}

// ---------------------------------------------------------------------------------------
// TScreen

TScreen* Screen() {
    static TScreen* screen = NewObject<TScreen>(nullptr);
    return screen;
}

TScreen::TScreen(TComponent* owner) : TComponent(owner) {}
TScreen::~TScreen() = default;

int TScreen::Width() const {
    // The cast fails both for no application and for a plain QCoreApplication, neither of which
    // has screens to ask.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = QGuiApplication::primaryScreen()) return s->geometry().width();
    return 1024;
}

int TScreen::Height() const {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = QGuiApplication::primaryScreen()) return s->geometry().height();
    return 768;
}

// Returns a Qt::CursorShape as an int, which SetCursor casts back. Values without a case of their
// own, crDefault among them, give the arrow.
int CursorShapeOf(TCursor cursor) {
    switch (cursor) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crUpArrow:
        return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
        return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
        return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo:
        return Qt::ForbiddenCursor;
    case crHSplit:
        return Qt::SplitHCursor;
    case crVSplit:
        return Qt::SplitVCursor;
    case crAppStart:
        return Qt::BusyCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void TScreen::SetCursor(TCursor cursor) {
    if (cursor == cursor_) return;
    // Qt stacks override cursors, and this keeps at most one entry there. Going from crDefault to
    // crHourGlass pushes one, then crCross replaces it, and crDefault pops it; pushing each time
    // would leave an old cursor showing after the reset.
    const bool hadOverride = cursor_ != crDefault;
    cursor_ = cursor;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (cursor == crDefault) {
        if (hadOverride) QGuiApplication::restoreOverrideCursor();
    } else {
        const QCursor shape(static_cast<Qt::CursorShape>(CursorShapeOf(cursor)));
        if (hadOverride)
            QGuiApplication::changeOverrideCursor(shape);
        else
            QGuiApplication::setOverrideCursor(shape);
    }
}

int TScreen::FormCount() const {
    std::lock_guard guard(formsLock_);
    return static_cast<int>(forms_.size());
}

TForm* TScreen::Forms(int index) const {
    std::lock_guard guard(formsLock_);
    // With two forms, 0 and 1 are valid while -1 and 2 throw. The lock is held per call, so an
    // earlier FormCount may be out of date by now.
    if (index < 0 || index >= static_cast<int>(forms_.size()))
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return forms_[static_cast<size_t>(index)];
}

TComponent* TScreen::FormComponent(int index) const {
    return Forms(index);
}

void TScreen::AddForm(TForm* form) {
    std::lock_guard guard(formsLock_);
    forms_.push_back(form);
}

void TScreen::RemoveForm(TForm* form) {
    {
        std::lock_guard guard(formsLock_);
        std::erase(forms_, form);
    }
    // Keeps ActivatePrevious from reaching a form that is gone. The active form is dropped without
    // DoDeactivate being called.
    std::erase(history_, form);
    if (activeForm_ == form) activeForm_ = nullptr;
}

void TScreen::SetActiveForm(TForm* form) {
    if (form == activeForm_) return;
    TForm* old = activeForm_;
    activeForm_ = form;
    if (form) {
        // Erasing first keeps each form in the history once: with A, B, C recorded, activating A
        // gives B, C, A.
        std::erase(history_, form);
        history_.push_back(form);
    }
    if (old) RunGuarded(old, [old] { old->DoDeactivate(); });
    // The old form's handler may have activated another form or removed this one, so activation
    // goes ahead only if form is still the active one.
    if (form && activeForm_ == form) RunGuarded(form, [form] { form->DoActivate(); });
}

void TScreen::ActivatePrevious() {
    for (auto it = history_.rbegin(); it != history_.rend(); ++it)
        if ((*it)->Visible()) {
            // Return straight after this call, since SetActiveForm reorders history_ and
            // invalidates the iterator. If no form is visible, the active form stays unchanged.
            SetActiveForm(*it);
            return;
        }
}
