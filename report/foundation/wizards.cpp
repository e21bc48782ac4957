/*
 * Gives the wizard base classes their shared behaviour and keeps one process-wide list of wizard
 * classes. Questions about a class go to its traits, with a fallback when they hold nothing, and
 * the events fire only when assigned. Registering enters a class in both the class registry and
 * the list; two references single out the blank-report and the default class. The lock is
 * recursive because the functions that set these references call the plain register and unregister
 * functions while holding it.
 */
#include "report/foundation/wizards.h"

#include "platform/core/classes.h"
#include "report/foundation/language.h"

#include <algorithm>
#include <mutex>

RL_DEFINE_CLASS(TppWizard) {}
RL_DEFINE_CLASS(TppCustomWizard) {}
RL_DEFINE_CLASS(TppCustomReportWizard) {}

TppWizard::TppWizard(TComponent* owner) : TppCommunicator(owner) {}

QString TppWizard::GetDescription(TClass cls) {
    if (!cls) return {};
    const QString description = ppClassDescription(cls);
    return description.isEmpty() ? cls->ClassName() : description;
}

QString TppWizard::GetBitmapName(TClass cls) {
    const QString name = cls ? ppClassBitmapName(cls) : QString();
    return name.isEmpty() ? QStringLiteral("PPNOWIZARDBITMAP") : name;
}

QImage TppWizard::GetBitmap(TClass cls) {
    return ppLoadBitmap(GetBitmapName(cls));
}

TppCustomWizard::TppCustomWizard(TComponent* owner) : TppWizard(owner) {}

void TppCustomWizard::SetActive(TppLanguageType value) {
    Language = value;
}

bool TppCustomWizard::CanExecute(TClass cls) {
    return cls ? ppClassCanExecute(cls, true) : true;
}

void TppCustomWizard::DoGetDataNames(TStrings* list) {
    if (OnGetDataNames) OnGetDataNames(this, list);
}

void TppCustomWizard::DoGetFields(const QString& dataName, TStrings* list) {
    if (OnGetFields) OnGetFields(this, dataName, list);
}

void TppCustomWizard::DoValidateTitle(const QString& title, bool& canClose) {
    if (OnValidateTitle) OnValidateTitle(this, title, canClose);
}

TppCustomReportWizard::TppCustomReportWizard(TComponent* owner) : TppCustomWizard(owner) {}

void TppCustomReportWizard::DoCreateReport(const QString& dataName, TComponent*& report) {
    if (!OnCreateReport) return;
    // The event takes a TObject reference, so the report travels through a local of that type. A
    // handler that sets an object which is no component leaves report null.
    TObject* made = report;
    OnCreateReport(this, dataName, made);
    report = dynamic_cast<TComponent*>(made);
}

void TppCustomReportWizard::SetReportName(const QString& value) {
    DataName = value;
}

// --- registry ------------------------------------------------------------------------------------

namespace {

// Lives until the program ends, so a late unregistration finds it still there.
struct TWizardRegistry {
    std::recursive_mutex lock;
    std::vector<TClass> classes;
    TClass blank = nullptr;
    TClass defaultClass = nullptr;
};

TWizardRegistry& WizardClasses() {
    static TWizardRegistry registry;
    return registry;
}

} // namespace

void ppRegisterWizardClass(TClass wizardClass) {
    if (!wizardClass) return;
    TWizardRegistry& r = WizardClasses();
    std::lock_guard guard(r.lock);
    if (std::find(r.classes.begin(), r.classes.end(), wizardClass) != r.classes.end()) return;
    RegisterClass(wizardClass);
    r.classes.push_back(wizardClass);
}

void ppUnRegisterWizardClass(TClass wizardClass) {
    if (!wizardClass) return;
    TWizardRegistry& r = WizardClasses();
    std::lock_guard guard(r.lock);
    // Done before the list is searched, so a class known to the class registry alone is taken out
    // of it too.
    UnRegisterClass(wizardClass);
    auto it = std::find(r.classes.begin(), r.classes.end(), wizardClass);
    if (it == r.classes.end()) return;
    r.classes.erase(it);
    if (r.blank == wizardClass) r.blank = nullptr;
    if (r.defaultClass == wizardClass) r.defaultClass = nullptr;
}

void ppRegisterBlankReportWizardClass(TClass wizardClass) {
    TWizardRegistry& r = WizardClasses();
    std::lock_guard guard(r.lock);
    // Naming the current blank class again removes it and appends it anew, so it moves to the end
    // of the list.
    if (r.blank) ppUnRegisterWizardClass(r.blank);
    r.blank = wizardClass;
    ppRegisterWizardClass(wizardClass);
}

void ppRegisterDefaultReportWizardClass(TClass wizardClass) {
    TWizardRegistry& r = WizardClasses();
    std::lock_guard guard(r.lock);
    if (r.defaultClass) ppUnRegisterWizardClass(r.defaultClass);
    r.defaultClass = wizardClass;
    // With none given, the previous default has already left the list and no class takes its
    // place.
    if (!wizardClass) return;
    ppRegisterWizardClass(wizardClass);
    auto it = std::find(r.classes.begin(), r.classes.end(), wizardClass);
    // Moves the class to the front and shifts those before it back by one in their old order: A,
    // B, C with C as the default becomes C, A, B.
    std::rotate(r.classes.begin(), it, it + 1);
}

TClass ppGetBlankReportWizardClass() {
    TWizardRegistry& r = WizardClasses();
    std::lock_guard guard(r.lock);
    return r.blank;
}

TClass ppGetDefaultReportWizardClass() {
    TWizardRegistry& r = WizardClasses();
    std::lock_guard guard(r.lock);
    return r.defaultClass;
}

void ppGetWizardList(TppClassEntries& list, TClass baseClass) {
    TWizardRegistry& r = WizardClasses();
    std::lock_guard guard(r.lock);
    for (TClass cls : r.classes)
        if (!baseClass || cls->InheritsFrom(baseClass))
            list.push_back(TppClassEntry{TppWizard::GetDescription(cls), cls});
}

void ppGetReportWizardList(TppClassEntries& list) {
    ppGetWizardList(list, TppCustomReportWizard::StaticClass());
}

const std::vector<TClass>& ppGetWizardClassList() {
    return WizardClasses().classes;
}
