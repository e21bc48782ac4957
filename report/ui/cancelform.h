#pragma once
// The window side of the cancel and no-data dialogs: the 10 ms timer through which the
// producer starts its job once the dialog is up, and the form that a dialog shown without
// the modal flag gives back when it goes. The print-side forms derive from these:
//     class TppCancelDialog : public TppCustomCancelForm { ... };
//     class TppNoDataDialog : public TppCustomNoDataForm { ... };

#include "report/ui/ppform.h"

class TTimer;

class TppCustomCancelForm : public TppForm, public virtual TppCustomCancelDialog {
    RL_CLASS(TppCustomCancelForm, TppForm)
public:
    explicit TppCustomCancelForm(TComponent* owner);

    TModalResult ShowModalWithTimer() override;
    TTimer* Timer() const { return timer_; }
    // The form that was active when the dialog was shown without the modal flag.
    TForm* ActiveFormAtShow() const { return activeFormAtShow_; }

    void Notification(TComponent* component, TOperation operation) override;

protected:
    ~TppCustomCancelForm() override;
    void DoShow() override;
    void DoHide() override;
    void DoDestroy() override;

private:
    void TimerFired(TObject* sender);
    void RestoreActiveForm(bool wasActive);

    TTimer* timer_;
    TForm* activeFormAtShow_ = nullptr;
};

class TppCustomNoDataForm : public TppCustomCancelForm, public virtual TppCustomNoDataDialog {
    RL_CLASS(TppCustomNoDataForm, TppCustomCancelForm)
public:
    explicit TppCustomNoDataForm(TComponent* owner) : TppCustomCancelForm(owner) {}

protected:
    ~TppCustomNoDataForm() override;
};
