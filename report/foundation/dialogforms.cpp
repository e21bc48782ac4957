/*
 * Implements the common part of the library's dialogs and the registry that maps an abstract
 * dialog class to its form class. ppRegisterDialogForm fills the registry, ppFindDialogForm looks
 * a class up by name, and ppCreateDialogForm builds the form found and checks its type. The
 * registry is one process-wide list, built at the first registration; before that, and after
 * ppFreeDialogFormRegistry, lookups find no form.
 */
#include "report/foundation/dialogforms.h"

#include "platform/core/classes.h"
#include "platform/core/component.h"
#include "platform/core/exceptions.h"

#include <algorithm>
#include <memory>
#include <vector>

RL_DEFINE_FORM_CLASS(TppCustomForm, nullptr)
RL_DEFINE_FORM_CLASS(TppCustomPreviewer, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomAutoSearchDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomPrintDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomCancelDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomNoDataDialog, TppCustomCancelDialog::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomAboutDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomTemplateDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomTemplateErrorDialog, TppCustomForm::StaticClass())

// --- TppCustomForm ------------------------------------------------------------------------

TppCustomForm::~TppCustomForm() = default;

void TppCustomForm::SetLanguageIndex(TppLanguageType value) {
    languageIndex_ = value;
    LanguageChanged();
}

// Asks the report to announce its destruction to the form component, so that FormComponentRemoved
// can clear report_ before it dangles. The previous report's notification is withdrawn first.
// ReportAssigned runs last, when the new value, possibly null, is in place.
void TppCustomForm::SetReport(TComponent* value) {
    TComponent* self = FormComponent();
    if (report_ && report_ != value) report_->RemoveFreeNotification(self);
    report_ = value;
    if (report_) report_->FreeNotification(self);
    ReportAssigned();
}

void TppCustomForm::FormComponentRemoved(TComponent* component) {
    if (component == report_) report_ = nullptr;
}

void TppCustomForm::FireCallback() {
    if (OnCallback) OnCallback(FormComponent());
}

void TppCustomForm::FreeForm() {
    FormComponent()->Free();
}

void TppCustomCancelDialog::SetPrintProgress(const QString& text) {
    printProgress_ = text;
    PrintProgressChanged();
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

// Compares class names without regard to case. It dereferences the list, so callers must check
// first that one exists.
std::vector<TDialogFormEntry>::iterator FindEntry(TClass abstractClass) {
    auto& list = *DialogForms();
    return std::find_if(list.begin(), list.end(), [&](const TDialogFormEntry& e) {
        return e.AbstractName.compare(abstractClass->ClassName(), Qt::CaseInsensitive) == 0;
    });
}

} // namespace

void ppRegisterDialogForm(TClass abstractClass, TClass formClass) {
    if (!abstractClass || !formClass) return;
    // Removing the earlier entry keeps one form per abstract class, the latest. It must come
    // before RegisterClass: registering the same form twice would otherwise end with
    // UnRegisterClass undoing the new registration.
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
    // Reads the form class before erase invalidates the iterator.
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

TppCustomForm* ppCreateDialogForm(TClass abstractClass, TComponent* owner) {
    TClass formClass = ppFindDialogForm(abstractClass);
    if (!formClass) return nullptr;
    TObject* object = formClass->Create(owner);
    // The registry accepts whatever class it is given, so the type is tested here; a wrong object
    // is freed before the throw.
    if (auto* form = dynamic_cast<TppCustomForm*>(object)) return form;
    object->Free();
    throw EInvalidOperation(QStringLiteral("%1, registered for %2, is not a library form")
                                .arg(formClass->ClassName(), abstractClass->ClassName()));
}

void ppRejectDialogForm(TppCustomForm* form, TClass abstractClass) {
    // The name is copied first because FreeForm destroys the object it comes from.
    const QString name = form->FormComponent()->ClassName();
    form->FreeForm();
    throw EInvalidOperation(QStringLiteral("%1, registered for %2, is not such a dialog")
                                .arg(name, abstractClass->ClassName()));
}
