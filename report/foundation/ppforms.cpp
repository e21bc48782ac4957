/*
 * Gives forms their link to a report, pixel scaling and event hooks, adds the timer and focus
 * handling of the cancel dialog, and keeps the registry that maps an abstract dialog class to a
 * form class. Setting a report or a language stores the value first and then calls a virtual
 * method, so a descendant reacts with the new value in place. Held components are tracked through
 * free notifications, which clear the pointer when the component goes. The registry is a lazily
 * made list that the lookup functions treat as empty until the first registration.
 */
#include "report/foundation/ppforms.h"

#include "platform/core/classes.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/timers.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <cmath>
#include <memory>
#include <vector>

RL_DEFINE_CLASS(TppForm) {}
RL_DEFINE_CLASS(TppCustomPreviewer) {
    b.Abstract();
}
RL_DEFINE_CLASS(TppCustomAutoSearchDialog) {
    b.Abstract();
}
RL_DEFINE_CLASS(TppCustomPrintDialog) {
    b.Abstract();
}
RL_DEFINE_CLASS(TppCustomCancelDialog) {
    b.Abstract();
}
RL_DEFINE_CLASS(TppCustomNoDataDialog) {
    b.Abstract();
}
RL_DEFINE_CLASS(TppCustomAboutDialog) {
    b.Abstract();
}
RL_DEFINE_CLASS(TppCustomTemplateDialog) {
    b.Abstract();
}
RL_DEFINE_CLASS(TppCustomTemplateErrorDialog) {
    b.Abstract();
}

// --- TppForm ------------------------------------------------------------------------------

TppForm::TppForm(TComponent* owner) : TForm(owner) {}

TppForm::~TppForm() = default;

void TppForm::SetLanguageIndex(TppLanguageType value) {
    languageIndex_ = value;
    LanguageChanged();
}

// The old report's notification is withdrawn before the pointer moves, otherwise this form would
// still be told about a report it no longer serves. ReportAssigned runs for null too, so an
// override has to cope with Report() being null.
void TppForm::SetReport(TComponent* value) {
    if (report_ && report_ != value) report_->RemoveFreeNotification(this);
    report_ = value;
    if (report_) report_->FreeNotification(this);
    ReportAssigned();
}

void TppForm::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == report_) report_ = nullptr;
}

void TppForm::FireCallback() {
    if (OnCallback) OnCallback(this);
}

// The halves are subtracted as doubles and truncated once: a screen 1920 wide and a form 801 wide
// give 960 - 400.5 = 559.5, so left is 559.
void TppForm::GetCenteredPosition(int& left, int& top) const {
    left = static_cast<int>(Screen()->Width() / 2.0 - Width() / 2.0);
    top = static_cast<int>(Screen()->Height() / 2.0 - Height() / 2.0);
}

void TppForm::ShowWarning(const QString& text) {
    SetModalResult(mrNone);
    MessageDlg(text, mtWarning, TMsgDlgButtons{mbOK});
}

// Runs the exit handler by hand, because focus stays in the control and no real exit takes place.
// Only line edits and spin boxes qualify, and one without a handler is left alone.
void TppForm::ExitActiveEdit() {
    QWidget* control = ActiveControl();
    if (!control) return;
    if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QAbstractSpinBox*>(control)) return;
    if (TControlExitHandler handler = ExitHandler(control)) handler(control, nullptr);
}

// Rounds to the nearest pixel: 100 designed at 96 per inch becomes 150 on a screen of 144. A zero
// divisor returns the size unchanged; ScaleToForm does the same in the other direction.
int TppForm::ScaleToScreen(int size) const {
    if (PixelsPerInch() == 0) return size;
    return static_cast<int>(
        std::nearbyint(static_cast<double>(size) * Screen()->PixelsPerInch() / PixelsPerInch()));
}

int TppForm::ScaleToForm(int size) const {
    if (Screen()->PixelsPerInch() == 0) return size;
    return static_cast<int>(
        std::nearbyint(static_cast<double>(size) * PixelsPerInch() / Screen()->PixelsPerInch()));
}

// The hook has no say in the answer, but it runs first, so what it changes can still affect the
// inherited decision.
bool TppForm::CloseQuery() {
    if (OnCloseQueryHook) OnCloseQueryHook(this);
    return inherited::CloseQuery();
}

void TppForm::DoActivate() {
    inherited::DoActivate();
    if (OnActivateHook) OnActivateHook(this);
}

// Unlike DoActivate, the hook goes before the inherited call, while the form has not yet begun its
// own destruction.
void TppForm::DoDestroy() {
    if (OnDestroyHook) OnDestroyHook(this);
    inherited::DoDestroy();
}

// --- TppCustomCancelDialog ----------------------------------------------------------------

TppCustomCancelDialog::TppCustomCancelDialog(TComponent* owner)
    : TppForm(owner), timer_(NewObject<TTimer>(this)) {
    // The timer stays off until ShowModalWithTimer, so showing the dialog in any other way does
    // not start a job.
    timer_->SetEnabled(false);
    timer_->SetInterval(10);
    timer_->SetOnTimer(TNotifyEvent(this, &TppCustomCancelDialog::TimerFired));
}

void TppCustomCancelDialog::SetPrintProgress(const QString& text) {
    printProgress_ = text;
    PrintProgressChanged();
}

TModalResult TppCustomCancelDialog::ShowModalWithTimer() {
    modalFlag_ = true;
    // Enabled before ShowModal, which returns only once the dialog closes; the tick arrives inside
    // the modal loop.
    timer_->SetEnabled(true);
    return ShowModal();
}

void TppCustomCancelDialog::TimerFired(TObject*) {
    // Switched off before the handler runs, so a long job that processes messages is not started a
    // second time.
    timer_->SetEnabled(false);
    if (OnStartTimer) OnStartTimer(this);
}

void TppCustomCancelDialog::DoShow() {
    // Without the modal flag the dialog remembers which form was active, so that hiding can hand
    // control back. The dialog itself does not count, and a form remembered from an earlier
    // showing loses its notification first.
    if (!modalFlag_) {
        TForm* active = Screen()->ActiveForm();
        if (active == this) active = nullptr;
        if (activeFormAtShow_ && activeFormAtShow_ != active)
            activeFormAtShow_->RemoveFreeNotification(this);
        activeFormAtShow_ = active;
        if (active) active->FreeNotification(this);
    }
    inherited::DoShow();
}

void TppCustomCancelDialog::DoHide() {
    // Hiding clears the active form first when it was this dialog.
    RestoreActiveForm(Screen()->ActiveForm() == nullptr);
    inherited::DoHide();
}

void TppCustomCancelDialog::DoDestroy() {
    RestoreActiveForm(Screen()->ActiveForm() == this);
    inherited::DoDestroy();
}

// Acts only on a remembered form that is disabled at this moment. DoHide and DoDestroy may both
// call it: after the first has enabled the form, the second returns early.
void TppCustomCancelDialog::RestoreActiveForm(bool wasActive) {
    TForm* form = activeFormAtShow_;
    if (modalFlag_ || !form || form->Enabled()) return;
    form->SetEnabled(true);
    if (wasActive && form->Visible()) form->Activate();
}

void TppCustomCancelDialog::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == activeFormAtShow_) activeFormAtShow_ = nullptr;
    if (operation == opRemove && component == timer_) timer_ = nullptr;
}

// --- dialog-form registry -----------------------------------------------------------------

namespace {

struct TDialogFormEntry {
    QString AbstractName;
    TClass FormClass;
};

std::unique_ptr<std::vector<TDialogFormEntry>>& DialogForms() {
    static std::unique_ptr<std::vector<TDialogFormEntry>> list;
    return list;
}

// Needs an existing list, since it dereferences it; callers check DialogForms() first. Names are
// compared without regard to case.
std::vector<TDialogFormEntry>::iterator FindEntry(TClass abstractClass) {
    auto& list = *DialogForms();
    return std::find_if(list.begin(), list.end(), [&](const TDialogFormEntry& e) {
        return e.AbstractName.compare(abstractClass->ClassName(), Qt::CaseInsensitive) == 0;
    });
}

} // namespace

void ppRegisterDialogForm(TClass abstractClass, TClass formClass) {
    if (!abstractClass || !formClass) return;
    // The old entry goes first, which keeps at most one entry for each name and lets FindEntry
    // stop at the first match.
    ppUnRegisterDialogForm(abstractClass);
    RegisterClass(formClass);
    auto& list = DialogForms();
    if (!list) list = std::make_unique<std::vector<TDialogFormEntry>>();
    list->push_back({abstractClass->ClassName(), formClass});
}

void ppUnRegisterDialogForm(TClass abstractClass) {
    if (!abstractClass || !DialogForms()) return;
    auto it = FindEntry(abstractClass);
    if (it == DialogForms()->end()) return;
    // The class is unregistered while the iterator is still valid; erase invalidates it.
    UnRegisterClass(it->FormClass);
    DialogForms()->erase(it);
}

TClass ppFindDialogForm(TClass abstractClass) {
    if (!abstractClass || !DialogForms()) return nullptr;
    auto it = FindEntry(abstractClass);
    return it == DialogForms()->end() ? nullptr : it->FormClass;
}

void ppFreeDialogFormRegistry() {
    DialogForms().reset();
}

void ppFormsShutdown() {
    ppFreeDialogFormRegistry();
}
