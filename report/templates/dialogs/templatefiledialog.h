#pragma once
// TppTemplateFileDialog: the file dialog of the template store (registered for
// TppCustomTemplateFileDialog). A file chooser inside the form: in open mode the file must
// exist; in save mode its folder must, a name typed without an extension gets DefaultExt,
// and an existing file is only replaced when the user agrees (asked through the message
// service). The chooser is named "fileChooser" for tests.

#include "report/templates/customfiledialog.h"
#include "report/ui/ppform.h"

#include <QPointer>
#include <QStringList>

class QFileDialog;

class TppTemplateFileDialog : public TppForm, public TppCustomTemplateFileDialog {
    RL_CLASS(TppTemplateFileDialog, TppForm)
public:
    explicit TppTemplateFileDialog(TComponent* owner);

    // Sets the chooser up for the mode, file and choices, then runs the form modally.
    TModalResult ShowModal() override;
    void LanguageChanged() override;
    bool CloseQuery() override;

private:
    void Build();

    QPointer<QFileDialog> chooser_;
};

// The platform's choices ("Report file (*.rtm)|*.rtm|All files (*.*)|*.*") as the name
// filters of a Qt file dialog ("Report file (*.rtm)", "All files (*.*)").
QStringList ppFileDialogNameFilters(const QString& filter);
