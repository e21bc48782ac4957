/*
 * Ties a plug-in page to its sheet, window and report, and keeps the list of page classes from
 * which designer windows build such pages. Registering wraps the class in an object filed under
 * the window's class name, and ppDesignerPageClassOf later unwraps it. A page follows its report
 * through free notifications and does not own it.
 */
#include "designer/core/designerpage.h"

#include "designer/core/designerwindow.h"
#include "report/foundation/designerregistry.h"
#include "report/foundation/reglist.h"
#include "report/model/report/customreport.h"

RL_DEFINE_CLASS(TppDesignerPage) {}

namespace {

// The registration list holds objects: this one stands for a page class.
class TppDesignerPageRegistration : public TObject {
public:
    explicit TppDesignerPageRegistration(TClass pageClass) : PageClass(pageClass) {}
    TClass PageClass;
};

} // namespace

TppDesignerPage::TppDesignerPage(TComponent* owner) : TppCustomDesignPage(owner) {}

TppDesignerPage::~TppDesignerPage() = default;

void TppDesignerPage::Setup(TTabSheet* sheet, TppDesignerWindow* window) {
    sheet_ = sheet;
    window_ = window;
}

void TppDesignerPage::SetReport(TppCustomReport* report) {
    if (report_ == report) return;
    // The free notification moves along with the pointer, so the report held now is the one whose
    // removal makes Notification clear report_.
    if (report_) report_->RemoveFreeNotification(this);
    report_ = report;
    if (report_) report_->FreeNotification(this);
}

void TppDesignerPage::TabChangeQuery(bool&) {}

bool TppDesignerPage::Notify(int) {
    return true;
}

void TppDesignerPage::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == report_) report_ = nullptr;
}

void ppRegisterDesignerPage(TClass pageClass) {
    // Anything else is ignored without an error; CreatePlugInPages relies on this when it casts
    // the created object statically.
    if (!pageClass || !pageClass->InheritsFrom(TppDesignerPage::StaticClass())) return;
    ppDesignerRegistrationList()->AddObject(TppDesignerWindow::StaticClass()->ClassName(),
                                            new TppDesignerPageRegistration(pageClass));
}

void ppUnRegisterDesignerPage(TClass pageClass) {
    TppRegList* list = ppExistingDesignerRegistrationList();
    if (!list) return;
    // Backwards, because Delete moves later entries down; a class registered twice loses both
    // entries.
    for (int i = list->Count() - 1; i >= 0; --i) {
        auto* entry = dynamic_cast<TppDesignerPageRegistration*>(list->Objects(i));
        if (!entry || entry->PageClass != pageClass) continue;
        // The windows rebuild their pages without it; the entry goes afterwards.
        list->Delete(i);
        delete entry;
    }
}

TClass ppDesignerPageClassOf(TObject* registration) {
    auto* entry = dynamic_cast<TppDesignerPageRegistration*>(registration);
    return entry ? entry->PageClass : nullptr;
}
