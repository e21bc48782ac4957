/*
 * Connects the abstract designer window to the designer registration list and to the report it
 * edits. A subscriber object carries list changes to RegisteredClassesChanged, which descendants
 * override.
 */
#include "report/ui/componentdesigner.h"

#include "report/foundation/reglist.h"

RL_DEFINE_CLASS(TppComponentDesigner) {
    b.Abstract();
}

TppComponentDesigner::TppComponentDesigner(TComponent* owner)
    : TForm(owner), subscriber_(NewObject<TppRegListSubscriber>()) {
    subscriber_->OnChange = TNotifyEvent(this, &TppComponentDesigner::RegListChanged);
    ppDesignerRegistrationList()->Subscribe(subscriber_);
}

TppComponentDesigner::~TppComponentDesigner() {
    if (subscriber_) subscriber_->Free();
}

// Detaches in two steps, from the list and from the handler, so no change can reach a window that
// is being torn down. The subscriber has no owner and is freed later, in the destructor.
void TppComponentDesigner::BeforeDestruction() {
    // The list may already be gone at the program's end.
    if (TppRegList* reg = ppExistingDesignerRegistrationList()) reg->UnSubscribe(subscriber_);
    subscriber_->OnChange = {};
    inherited::BeforeDestruction();
}

void TppComponentDesigner::RegListChanged(TObject*) {
    RegisteredClassesChanged();
}

void TppComponentDesigner::HelpRequest(TObject* sender, QString& helpFile, QString& keyphrase,
                                       bool& callHelp) {
    if (OnHelp) OnHelp(sender, helpFile, keyphrase, callHelp);
}

void TppComponentDesigner::SetReport(TComponent* report) {
    // Setting the same report again keeps its notification; a replaced report must no longer
    // notify this window.
    if (report_ && report_ != report) report_->RemoveFreeNotification(this);
    report_ = report;
    if (report_) report_->FreeNotification(this);
}

void TppComponentDesigner::SelectionChanged(TppDesignerSelectionList* selection) {
    if (OnSelectionChange) OnSelectionChange(selection);
}

void TppComponentDesigner::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // Forgets a report that is being deleted, so GetReport returns nullptr instead of a dangling
    // pointer.
    if (operation == opRemove && component == report_) report_ = nullptr;
}
