#pragma once
// TppTemplateDialog: chooses the name of a template kept in a database (registered for
// TppCustomTemplateDialog). It lists the names of the pipeline's records, sorted; a click
// puts a name into the edit, a double click also presses OK. OK closes only for a name that
// fits the mode: in open mode a record must hold it ("Record not found:" otherwise), in
// save mode an existing one is replaced only when the user agrees; an empty name never
// closes. The controls are named for tests: lbxTemplates, lblTemplateName,
// edtTemplateName, btnOK, btnCancel.

#include "report/foundation/dialogforms.h"
#include "report/ui/ppform.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TStringList;
class TppDataPipeline;

class TppTemplateDialog : public TppForm, public TppCustomTemplateDialog {
    RL_CLASS(TppTemplateDialog, TppForm)
public:
    explicit TppTemplateDialog(TComponent* owner);

    QString GetTemplateName() override;
    // The names listed.
    TStrings* GetTemplateNames() override;
    void SetTemplateName(const QString& name) override;
    // Copies the list.
    void SetTemplateNames(TStrings* names) override;
    void LanguageChanged() override;
    bool CloseQuery() override;
    void BeforeDestruction() override;

protected:
    void DoShow() override;
    void DoActivate() override;

private:
    void Build();
    TppDataPipeline* Pipeline() const;
    // The names of the pipeline's records into the list.
    void FillList();
    void ShowNames();
    // Whether the name in the edit lets the dialog close with OK.
    bool NameAccepted();

    QString name_;
    TStringList* names_;
    QPointer<QTreeWidget> templates_;
    QPointer<QLabel> nameLabel_;
    QPointer<QLineEdit> nameEdit_;
    QPointer<QPushButton> ok_;
    QPointer<QPushButton> cancel_;
};

// Asks through the message service whether the template or file of that name is to be
// replaced: "<name> already exists." and "Replace existing report?"; true for Yes.
bool ppConfirmReplace(const QString& name);
