/*
 * Ties the concrete dialog forms to the abstract classes they stand in for, which serve as the
 * keys of the registration. Shutdown therefore names only the abstract classes, and takes the
 * entries out in the reverse order of start-up.
 */
#include "report/templates/dialogs/templatedialogsstartup.h"

#include "report/templates/dialogs/templatedialog.h"
#include "report/templates/dialogs/templateerrordialog.h"
#include "report/templates/dialogs/templatefiledialog.h"

void ppTemplateDialogsStartup() {
    ppRegisterDialogForm(TppCustomTemplateFileDialog::StaticClass(),
                         TppTemplateFileDialog::StaticClass());
    ppRegisterDialogForm(TppCustomTemplateDialog::StaticClass(), TppTemplateDialog::StaticClass());
    ppRegisterDialogForm(TppCustomTemplateErrorDialog::StaticClass(),
                         TppTemplateErrorDialog::StaticClass());
}

void ppTemplateDialogsShutdown() {
    ppUnRegisterDialogForm(TppCustomTemplateErrorDialog::StaticClass());
    ppUnRegisterDialogForm(TppCustomTemplateDialog::StaticClass());
    ppUnRegisterDialogForm(TppCustomTemplateFileDialog::StaticClass());
}
