/*
 * Starts a dialog's job from a one-shot timer and hands back the form that was active before it.
 * ShowModalWithTimer sets the modal flag, which makes the showing, hiding and destroying steps
 * leave that form alone. Without the flag, DoShow remembers the active form and RestoreActiveForm
 * enables it again.
 */
#include "report/ui/cancelform.h"

#include "platform/ui/application.h"
#include "platform/ui/timers.h"

RL_DEFINE_CLASS(TppCustomCancelForm) {
    b.Abstract();
}
RL_DEFINE_CLASS(TppCustomNoDataForm) {
    b.Abstract();
}

TppCustomCancelForm::TppCustomCancelForm(TComponent* owner)
    : TppForm(owner), timer_(NewObject<TTimer>(this)) {
    timer_->SetEnabled(false);
    timer_->SetInterval(10);
    timer_->SetOnTimer(TNotifyEvent(this, &TppCustomCancelForm::TimerFired));
}

TppCustomCancelForm::~TppCustomCancelForm() = default;

TppCustomNoDataForm::~TppCustomNoDataForm() = default;

TModalResult TppCustomCancelForm::ShowModalWithTimer() {
    SetModalFlag(true);
    // Enabled before ShowModal, which does not return until the dialog closes; the tick arrives
    // while it is up.
    timer_->SetEnabled(true);
    return ShowModal();
}

void TppCustomCancelForm::TimerFired(TObject*) {
    // Stopped before the handler runs, so a long job that processes messages is not started a
    // second time.
    timer_->SetEnabled(false);
    if (OnStartTimer) OnStartTimer(this);
}

void TppCustomCancelForm::DoShow() {
    if (!ModalFlag()) {
        TForm* active = Screen()->ActiveForm();
        if (active == this) active = nullptr;
        if (activeFormAtShow_ && activeFormAtShow_ != active)
            activeFormAtShow_->RemoveFreeNotification(this);
        activeFormAtShow_ = active;
        if (active) active->FreeNotification(this);
    }
    inherited::DoShow();
}

void TppCustomCancelForm::DoHide() {
    // Hiding clears the active form first when it was this dialog.
    RestoreActiveForm(Screen()->ActiveForm() == nullptr);
    inherited::DoHide();
}

void TppCustomCancelForm::DoDestroy() {
    RestoreActiveForm(Screen()->ActiveForm() == this);
    inherited::DoDestroy();
}

void TppCustomCancelForm::RestoreActiveForm(bool wasActive) {
    TForm* form = activeFormAtShow_;
    // A form already enabled needs nothing, so destroying after hiding does not activate it again.
    if (ModalFlag() || !form || form->Enabled()) return;
    form->SetEnabled(true);
    if (wasActive && form->Visible()) form->Activate();
}

void TppCustomCancelForm::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == activeFormAtShow_) activeFormAtShow_ = nullptr;
    if (operation == opRemove && component == timer_) timer_ = nullptr;
}
