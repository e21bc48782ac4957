#include "report/preview/dialogs/printdialogsstartup.h"

#include "report/foundation/designerdialogs.h"
#include "report/foundation/dialogforms.h"
#include "report/preview/dialogs/printdialog.h"

void ppPrintDialogsStartup() {
    ppRegisterDialogForm(TppCustomPrintDialog::StaticClass(), TppPrintDialog::StaticClass());
}

void ppPrintDialogsShutdown() {
    ppUnRegisterDialogForm(TppCustomPrintDialog::StaticClass());
}
