/*
 * Ties each abstract dialog class to the form that implements it, and registers the three wizards.
 * Start-up walks the table of forms first and then takes the wizards one by one; shutdown removes
 * the wizards in the opposite order and the forms last. Both functions read the same table, so a
 * form added there is registered and unregistered without further code.
 */
#include "designer/dialogs/dialogsstartup.h"

#include "designer/dialogs/bandposition/bandpositiondialog.h"
#include "designer/dialogs/barcode/barcodedialog.h"
#include "designer/dialogs/blankwizard/blankreportwizard.h"
#include "designer/dialogs/calc/calcorderdialog.h"
#include "designer/dialogs/calc/calctimingdialog.h"
#include "designer/dialogs/data/datadialog.h"
#include "designer/dialogs/grid/griddialog.h"
#include "designer/dialogs/group/groupdialog.h"
#include "designer/dialogs/labelwizard/labeltemplatewizard.h"
#include "designer/dialogs/newitems/aboutdialog.h"
#include "designer/dialogs/newitems/newdialog.h"
#include "designer/dialogs/newitems/pagesettingdialog.h"
#include "designer/dialogs/pagesetup/pagesetupdialog.h"
#include "designer/dialogs/position/positiondialog.h"
#include "designer/dialogs/properties/drilldowndialog.h"
#include "designer/dialogs/properties/formatdialog.h"
#include "designer/dialogs/properties/memodialog.h"
#include "designer/dialogs/properties/resetgroupdialogs.h"
#include "designer/dialogs/reportwizard/reportwizard.h"
#include "designer/dialogs/shift/shiftdialog.h"

namespace {

// Holds the addresses of the StaticClass functions, not their results, so building the table calls
// none of them; the classes are asked for only when start-up or shutdown runs.
struct TRegistration {
    TClass (*Abstract)();
    TClass (*Form)();
};

// The abstract class comes first in each row. Both columns have the same type, so the compiler
// does not notice a swapped pair.
const TRegistration kForms[] = {
    {&TppCustomGridDialog::StaticClass, &TppGridDialog::StaticClass},
    {&TppCustomPositionDialog::StaticClass, &TppPositionDialog::StaticClass},
    {&TppCustomBandPositionDialog::StaticClass, &TppBandPositionDialog::StaticClass},
    {&TppCustomShiftDialog::StaticClass, &TppShiftDialog::StaticClass},
    {&TppCustomDataDialog::StaticClass, &TppDataDialog::StaticClass},
    {&TppCustomBarCodeDialog::StaticClass, &TppBarCodeDialog::StaticClass},
    {&TppCustomGroupDialog::StaticClass, &TppGroupDialog::StaticClass},
    {&TppCustomPageSetupDialog::StaticClass, &TppPageSetupDialog::StaticClass},
    {&TppCustomFormatDialog::StaticClass, &TppFormatDialog::StaticClass},
    {&TppCustomMemoDialog::StaticClass, &TppMemoDialog::StaticClass},
    {&TppCustomDBTextDialog::StaticClass, &TppDBTextDialog::StaticClass},
    {&TppCustomDBCalcDialog::StaticClass, &TppDBCalcDialog::StaticClass},
    {&TppCustomDrillDownDialog::StaticClass, &TppDrillDownDialog::StaticClass},
    {&TppCustomCalcTimingDialog::StaticClass, &TppCalcTimingDialog::StaticClass},
    {&TppCustomCalcOrderDialog::StaticClass, &TppCalcOrderDialog::StaticClass},
    {&TppCustomNewDialog::StaticClass, &TppNewDialog::StaticClass},
    {&TppCustomPageSettingDialog::StaticClass, &TppPageSettingDialog::StaticClass},
    {&TppCustomAboutDialog::StaticClass, &TppAboutDialog::StaticClass},
};

} // namespace

void ppDesignerDialogsStartup() {
    for (const TRegistration& r : kForms)
        ppRegisterDialogForm(r.Abstract(), r.Form());
    // For each wizard the traits are registered before the class, and shutdown undoes the two in
    // reverse. The blank and the default report wizard have registration functions of their own,
    // but all three leave through ppUnRegisterWizardClass.
    TppBlankReportWizard::RegisterTraits();
    ppRegisterBlankReportWizardClass(TppBlankReportWizard::StaticClass());
    TppReportWizard::RegisterTraits();
    ppRegisterDefaultReportWizardClass(TppReportWizard::StaticClass());
    TppLabelTemplateWizard::RegisterTraits();
    ppRegisterWizardClass(TppLabelTemplateWizard::StaticClass());
}

void ppDesignerDialogsShutdown() {
    ppUnRegisterWizardClass(TppLabelTemplateWizard::StaticClass());
    TppLabelTemplateWizard::UnRegisterTraits();
    ppUnRegisterWizardClass(TppReportWizard::StaticClass());
    TppReportWizard::UnRegisterTraits();
    ppUnRegisterWizardClass(TppBlankReportWizard::StaticClass());
    TppBlankReportWizard::UnRegisterTraits();
    // The abstract class alone is the key for removal, so the form's class is not needed here.
    for (const TRegistration& r : kForms)
        ppUnRegisterDialogForm(r.Abstract());
}
