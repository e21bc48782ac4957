// Every use the template makes of its dialogs: the file dialogs, the database dialogs and
// the read-error dialog, each made from the form registered for its abstract class with
// the application as owner. A class without a registered form means that the feature is
// not offered: the dialogs answer false, and a read error is not asked about.

#include "report/templates/template.h"

#include "platform/streaming/filer.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/language.h"
#include "report/model/data/datapipeline.h"
#include "report/templates/customfiledialog.h"

#include <QScopeGuard>

RL_DEFINE_FORM_CLASS(TppCustomTemplateFileDialog, TppCustomForm::StaticClass())

namespace {

constexpr int kIgnoreTheError = 50;

template <class T> auto FreeLater(T* dialog) {
    return qScopeGuard([dialog] { dialog->FreeForm(); });
}

} // namespace

bool TppTemplate::ShowOpenDialog() {
    return SaveTo() == stFile ? ShowFileDialog(false) : ShowDatabaseDialog(false);
}

bool TppTemplate::ShowSaveDialog() {
    return SaveTo() == stFile ? ShowFileDialog(true) : ShowDatabaseDialog(true);
}

bool TppTemplate::ShowFileDialog(bool save) {
    auto* dialog = ppCreateDialog<TppCustomTemplateFileDialog>(Application());
    if (!dialog) return false;
    auto release = FreeLater(dialog);
    dialog->SetLanguageIndex(TppLanguageType(LanguageIndex()));
    dialog->SaveMode = save;
    dialog->DefaultExt = fileExtension_;
    dialog->Filter = fileFilter_;
    const QString previous = FileName();
    if (OnDialogCreated) OnDialogCreated(this, dialog->FormComponent());
    if (forwardEvents_ && ForwardedOnDialogCreated)
        ForwardedOnDialogCreated(this, dialog->FormComponent());
    for (;;) {
        dialog->FileName = FileName();
        if (dialog->ShowModal() != mrOk) {
            if (save) SetFileName(previous);
            return false;
        }
        SetFileName(dialog->FileName);
        if (!save || !GetReadOnly()) return true;
        // A file that may not be replaced: the user chooses again.
        MessageDlg(ppGetLanguageText(ppTextFileIsReadOnly), mtWarning, TMsgDlgButtons{mbOK});
    }
}

bool TppTemplate::ShowDatabaseDialog(bool save) {
    auto* dialog = ppCreateDialog<TppCustomTemplateDialog>(Application());
    if (!dialog) return false;
    auto release = FreeLater(dialog);
    TppTemplateDBSettings* settings = DatabaseSettings();
    dialog->SetLanguageIndex(TppLanguageType(LanguageIndex()));
    dialog->SaveMode = save;
    dialog->SetDataPipeline(settings->DataPipeline());
    dialog->NameFieldName = settings->NameField();
    dialog->SetTemplateName(settings->Name());
    if (OnDialogCreated) OnDialogCreated(this, dialog->FormComponent());
    if (forwardEvents_ && ForwardedOnDialogCreated)
        ForwardedOnDialogCreated(this, dialog->FormComponent());
    if (dialog->ShowModal() != mrOk) return false;
    settings->SetName(dialog->GetTemplateName());
    return true;
}

void TppTemplate::ReaderError(TReader& reader, const QString& message, bool& handled) {
    handled = true;
    if (ignoreAll_) return;
    auto* dialog = ppCreateDialog<TppCustomTemplateErrorDialog>(Application());
    if (!dialog) {
        // Nobody to ask: the error ends the load.
        handled = false;
        return;
    }
    auto release = FreeLater(dialog);
    dialog->SetLanguageIndex(TppLanguageType(LanguageIndex()));
    dialog->SetMessage(message + FaultPlace(reader.ErrorPosition()) + QLatin1Char('\n') +
                       ppGetLanguageText(kIgnoreTheError));
    switch (dialog->ShowModal()) {
    case mrCancel:
        handled = false;
        break;
    case mrAll:
        ignoreAll_ = true;
        break;
    default:
        break;
    }
}
