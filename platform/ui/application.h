#pragma once
// The application object and the screen. The message loop is Qt's; the application adds
// the module start-up and shutdown, exception reporting and the main form.

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/ui/inputtypes.h"
#include "platform/ui/widgetuse.h"

#include <exception>
#include <mutex>
#include <vector>

class Exception;
class TForm;

using TExceptionEvent = TEvent<void(TObject* Sender, const Exception& E)>;

class TApplication : public TComponent {
    RL_CLASS(TApplication, TComponent)
public:
    explicit TApplication(TComponent* owner);

    // Makes the QApplication when there is none, then runs the modules' start-up.
    void Initialize();
    // Creates a form owned by the application; the first one becomes the main form.
    template <class T> T* CreateForm() {
        T* form = NewObject<T>(this);
        if (!mainForm_) SetMainForm(form);
        return form;
    }
    // Shows the main form and runs the message loop until Terminate or the main form
    // closes; then frees the forms the application owns and shuts the modules down.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles the pending events and the calls that workers handed to the main thread.
    // Does nothing on other threads.
    void ProcessMessages();

    TForm* MainForm() const { return mainForm_; }
    void SetMainForm(TForm* form);
    QString Title() const;
    void SetTitle(const QString& title) { title_ = title; }

    // EAbort is silent; other errors go to OnException when set, else to ShowException.
    void HandleException(TObject* sender, std::exception_ptr error);
    // The standard error box: the message, with a full stop added when its last character
    // comes after "." in code order (letters, digits, "?"), captioned with the title.
    void ShowException(const Exception& e);
    TExceptionEvent OnException;

    // Help is not available on this system: the calls answer false.
    QString HelpFile() const { return helpFile_; }
    void SetHelpFile(const QString& file) { helpFile_ = file; }
    bool HelpCommand(int command, std::intptr_t data);
    bool HelpContext(int context);
    bool HelpKeyword(const QString& keyword);

    void Notification(TComponent* component, TOperation operation) override;

protected:
    ~TApplication() override;

private:
    TForm* mainForm_ = nullptr;
    QString title_;
    QString helpFile_;
    bool terminated_ = false;
};

// The process's application object, made on first use.
TApplication* Application();
// Frees it (the program's end, and tests).
void FreeApplication();

// The window a handler of sender runs in: a control's widget, or its nearest windowed
// parent's; a form's window; none for anything else.
QObject* ppHandlerWidget(TObject* sender);

// Runs fn and hands an escaping exception to the application, as the platform does for
// event handlers. While fn runs, the sender's widget and its parents count as in use: a
// dialog fn shows runs a loop of its own, in which nothing may free them.
template <class F> void RunGuarded(TObject* sender, F&& fn) {
    const TWidgetInUse inUse(ppHandlerWidget(sender));
    try {
        fn();
    } catch (...) {
        Application()->HandleException(sender, std::current_exception());
    }
}

class TScreen : public TComponent {
    RL_CLASS(TScreen, TComponent)
public:
    explicit TScreen(TComponent* owner);

    // 96 unless set, so layouts measure the same on every display.
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
    // The primary screen's size; 1024 x 768 without a display.
    int Width() const;
    int Height() const;

    // A cursor other than crDefault overrides every window's cursor until reset.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

    TForm* ActiveForm() const { return activeForm_; }
    int FormCount() const;
    TForm* Forms(int index) const;
    // The same form as a component, for the layers that must not see the window class.
    TComponent* FormComponent(int index) const;

    // Kept by the forms themselves.
    void AddForm(TForm* form);
    void RemoveForm(TForm* form);
    // Makes form the active one (deactivating the one before); nullptr for none.
    void SetActiveForm(TForm* form);
    // Activates the visible form that was active most recently.
    void ActivatePrevious();

protected:
    ~TScreen() override;

private:
    int pixelsPerInch_ = 96;
    TCursor cursor_ = crDefault;
    TForm* activeForm_ = nullptr;
    mutable std::mutex formsLock_;
    std::vector<TForm*> forms_;
    std::vector<TForm*> history_; // most recently active last
};

TScreen* Screen();
