/*
 * Makes the two dialog forms available under their abstract classes, so that the report code can
 * ask for a dialog without naming its form. The shutdown function takes both registrations out
 * again, in reverse order.
 */
#include "report/preview/dialogs/printdialogsstartup.h"

#include "report/foundation/designerdialogs.h"
#include "report/foundation/dialogforms.h"
#include "report/preview/dialogs/printdialog.h"
#include "report/preview/dialogs/printtofilesetupdialog.h"

void ppPrintDialogsStartup() {
    ppRegisterDialogForm(TppCustomPrintDialog::StaticClass(), TppPrintDialog::StaticClass());
    ppRegisterDialogForm(TppCustomPrintToFileSetupDialog::StaticClass(),
                         TppPrintToFileSetupDialog::StaticClass());
}

void ppPrintDialogsShutdown() {
    ppUnRegisterDialogForm(TppCustomPrintToFileSetupDialog::StaticClass());
    ppUnRegisterDialogForm(TppCustomPrintDialog::StaticClass());
}
