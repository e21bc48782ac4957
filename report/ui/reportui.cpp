/*
 * Ties the abstract printer properties dialog class to its widget form at start-up and drops that
 * tie at shutdown.
 */
#include "report/ui/reportui.h"

#include "report/foundation/printerproperties.h"
#include "report/ui/printerpropertiesdialog.h"

void ppReportUIStartup() {
    ppRegisterDialogForm(TppCustomPrinterPropertiesDialog::StaticClass(),
                         TppPrinterPropertiesDialog::StaticClass());
}

void ppReportUIShutdown() {
    ppUnRegisterDialogForm(TppCustomPrinterPropertiesDialog::StaticClass());
}
