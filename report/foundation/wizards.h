#pragma once
// Wizards: small objects that produce a report for the designer, and the registry through
// which the designer finds them. The designer never names a wizard class: it lists the
// registered report wizards (the New dialog) and asks for the one blank-report wizard
// (File > New Report), makes the class, wires its callbacks and runs it:
//     wizard->EditTitle = false; wizard->SetReportName(pipelineName);
//     wizard->OnGetDataNames = ...; wizard->OnGetFields = ...; wizard->OnCreateReport = ...;
//     wizard->SetActive(report->Language());
//     if (wizard->Execute() && wizard->FinishAction == 2) ... preview ...
//     wizard->Free();
// What is asked of a class rather than an object (description, picture, whether running
// it opens a dialog) comes from its class traits (classtraits.h).

#include "report/foundation/classtraits.h"
#include "report/foundation/communicator.h"
#include "report/foundation/types.h"

#include <QImage>
#include <QString>
#include <vector>

class TStrings;

using TppGetDataNamesEvent = TEvent<void(TObject* Sender, TStrings* List)>;
// One entry per field, each with its TppField as the entry's object.
using TppGetFieldsEvent = TEvent<void(TObject* Sender, const QString& DataName, TStrings* List)>;
using TppValidateTitleEvent = TEvent<void(TObject* Sender, const QString& Title, bool& CanClose)>;

class TppWizard : public TppCommunicator {
    RL_CLASS(TppWizard, TppCommunicator)
public:
    explicit TppWizard(TComponent* owner);

    // Runs the wizard; true when the user confirmed it.
    virtual bool Execute() = 0;

    // The text shown for cls in lists: its traits' description, else the class name.
    static QString GetDescription(TClass cls);
    // The name of cls's picture in the New dialog ("PPNOWIZARDBITMAP" unless it has one).
    static QString GetBitmapName(TClass cls);
    static QImage GetBitmap(TClass cls);
};

class TppCustomWizard : public TppWizard {
    RL_CLASS(TppCustomWizard, TppWizard)
public:
    explicit TppCustomWizard(TComponent* owner);

    // The report wizard's finish page shows its title entry; the designer clears it.
    bool EditTitle = true;
    TppLanguageType Language = lgDefault;
    TppGetDataNamesEvent OnGetDataNames;
    TppGetFieldsEvent OnGetFields;
    TppValidateTitleEvent OnValidateTitle;
    // 0; 1 when the produced report is to be opened for design, 2 to preview it.
    int FinishAction = 0;

    // Stores the report's language.
    virtual void SetActive(TppLanguageType value);
    virtual void BeforeExecute() {}
    virtual void AfterExecute() {}
    // Whether running cls opens a dialog (true unless its traits say otherwise).
    static bool CanExecute(TClass cls);

    // Each fires its event when assigned; the list or flag stays as it was otherwise.
    void DoGetDataNames(TStrings* list);
    void DoGetFields(const QString& dataName, TStrings* list);
    void DoValidateTitle(const QString& title, bool& canClose);
};

class TppCustomReportWizard : public TppCustomWizard {
    RL_CLASS(TppCustomReportWizard, TppCustomWizard)
public:
    explicit TppCustomReportWizard(TComponent* owner);

    // The data pipeline the new report is to use.
    QString DataName;
    // The owner returns the report the wizard is to fill.
    TppCreateReportEvent OnCreateReport;

    // Fires OnCreateReport when assigned; report stays as the caller set it otherwise.
    void DoCreateReport(const QString& dataName, TComponent*& report);
    // The report Execute produced, or none.
    virtual TComponent* GetReport() = 0;
    virtual QString GetReportName() = 0;
    // Stores the pipeline's user name in DataName.
    virtual void SetReportName(const QString& value);
};

// Nothing for none; a class not yet listed is registered with the class registry and
// appended, one already listed keeps its place.
void ppRegisterWizardClass(TClass wizardClass);
// Nothing for none; removes the class from the class registry and the list, and clears
// the blank or default reference that named it.
void ppUnRegisterWizardClass(TClass wizardClass);
// Unregisters the previous blank-report class, then stores and registers this one.
void ppRegisterBlankReportWizardClass(TClass wizardClass);
// Unregisters the previous default class, then stores and registers this one, first.
void ppRegisterDefaultReportWizardClass(TClass wizardClass);
TClass ppGetBlankReportWizardClass();
TClass ppGetDefaultReportWizardClass();
// Appends, in list order, every registered class that inherits from baseClass (itself
// included), captioned with its description.
void ppGetWizardList(TppClassEntries& list, TClass baseClass);
void ppGetReportWizardList(TppClassEntries& list);
const std::vector<TClass>& ppGetWizardClassList();
