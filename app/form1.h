#pragma once
// TForm1: the editor's main window. It is made from its stored form (the Open and Save
// buttons, the receipt layout rptReceipt, the designer ppDesigner1 bound to it, and the
// unused copy ppReportOriginal) and keeps the layout in the template file of its template
// path, ".\Vantorin.rtm" in the process's current directory ("./Vantorin.rtm" here: the
// template store reads "\" as "/").

#include "platform/ui/forms.h"

#include <QString>
#include <functional>

class TButton;
class TPanel;
class TppDesigner;
class TppReport;
class TppTemplate;

class TForm1 : public TForm {
    RL_CLASS(TForm1, TForm)
public:
    explicit TForm1(TComponent* owner);

    // --- the stored form's parts ---------------------------------------------------------------
    TPanel* Panel1() const { return panel1_; }
    TButton* Button1() const { return button1_; }
    TButton* Button2() const { return button2_; }
    TppReport* rptReceipt() const { return rptReceipt_; }
    TppDesigner* ppDesigner1() const { return ppDesigner1_; }
    TppReport* ppReportOriginal() const { return ppReportOriginal_; }

    const QString& TemplatePath() const { return templatePath_; }

    // --- published handlers --------------------------------------------------------------------
    // Sets the template path.
    void FormCreate(TObject* sender);
    // Open: loads the template file when there is one, then shows the designer. Errors pass
    // on to the standard error box, leaving the layout as it was and the designer unshown.
    void Button1Click(TObject* sender);
    // Save: writes the layout to the template file, replacing it.
    void Button2Click(TObject* sender);

    // Unsaved changes of the layout are saved, dropped or kept (the window stays) as the
    // user answers; a save that fails keeps the window open.
    bool CloseQuery() override;
    // The same question before something replaces the layout; false when the user
    // cancelled.
    bool QuerySaveLayout();

    void AfterConstruction() override;
    void Notification(TComponent* component, TOperation operation) override;

    // Public: the class registry's virtual constructor makes the window again from its
    // class (background printing re-creates the owner of the report it prints), and a class
    // whose destructor it cannot reach counts there as abstract.
    ~TForm1() override;

private:
    // Reads the stored form into this window and finds its parts by their stored names.
    void ReadStoredForm();
    void FindParts();
    // The receipt's template, pointed at the template path.
    TppTemplate* ReceiptTemplate();
    // Runs act on the template named with the layout's file. Naming the file tells an open
    // designer, which marks the layout modified; when act fails the layout is as it was, and
    // so is its mark.
    void WithReceiptTemplate(const std::function<void(TppTemplate*)>& act);

    TPanel* panel1_ = nullptr;
    TButton* button1_ = nullptr;
    TButton* button2_ = nullptr;
    TppReport* rptReceipt_ = nullptr;
    TppDesigner* ppDesigner1_ = nullptr;
    TppReport* ppReportOriginal_ = nullptr;
    QString templatePath_;
};
