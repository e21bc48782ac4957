#pragma once
// TppForm, the base of the library's forms, the abstract dialog classes through which the
// report asks for dialogs, and the dialog-form registry that answers each abstract class
// with the form class registered for it (the last registration wins).

#include "platform/core/events.h"
#include "platform/ui/forms.h"
#include "report/foundation/types.h"

#include <QString>

class TList;
class TStrings;
class TTimer;
class TppBackgroundPrintSettings;
class TppPrinter;
class TppPageRequest;

class TppForm : public TForm {
    RL_CLASS(TppForm, TForm)
public:
    explicit TppForm(TComponent* owner);

    TNotifyEvent OnActivateHook;
    TNotifyEvent OnCallback;
    TNotifyEvent OnCloseQueryHook;
    TNotifyEvent OnDestroyHook;

    TppLanguageType LanguageIndex() const { return languageIndex_; }
    void SetLanguageIndex(TppLanguageType value);
    // The report (a producer) the form serves; cleared when it goes.
    TComponent* Report() const { return report_; }
    void SetReport(TComponent* value);

    virtual void FireCallback();
    // Forms take their captions from the library texts here.
    virtual void LanguageChanged() {}
    // Forms load their values from the report here.
    virtual void ReportAssigned() {}

    // Left and top that centre the form on the screen.
    void GetCenteredPosition(int& left, int& top) const;
    // Clears the modal result, so a modal dialog stays open, and shows a warning box.
    void ShowWarning(const QString& text);
    // Takes a value typed into the focused edit box but not yet left.
    void ExitActiveEdit();
    // Sizes between the form's designed pixels per inch and the screen's.
    int ScaleToScreen(int size) const;
    int ScaleToForm(int size) const;

    bool CloseQuery() override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    ~TppForm() override;
    void DoActivate() override;
    void DoDestroy() override;

private:
    TppLanguageType languageIndex_ = lgDefault;
    TComponent* report_ = nullptr;
};

class TppCustomPreviewer : public TppForm {
    RL_CLASS(TppCustomPreviewer, TppForm)
public:
    explicit TppCustomPreviewer(TComponent* owner) : TppForm(owner) {}

    // The document name goes into the caption.
    bool DocumentNameCaption = false;

    // The viewer control; none in the base.
    virtual TComponent* GetViewer() const { return nullptr; }
    // Called once the report is assigned.
    virtual void InitPreview() {}
};

class TppCustomAutoSearchDialog : public TppForm {
    RL_CLASS(TppCustomAutoSearchDialog, TppForm)
public:
    explicit TppCustomAutoSearchDialog(TComponent* owner) : TppForm(owner) {}

    // Set before the panels are made.
    TComponent* AutoSearchReport = nullptr;
    TNotifyEvent OnAutoSearchChange;

    virtual TList* GetAutoSearchGroups() = 0;
    virtual void SetAutoSearchGroups(TList* groups) = 0;
    virtual void CreateSearchPanels() = 0;
    virtual void AddAutoSearchFields() = 0;
};

class TppCustomPrintDialog : public TppForm {
    RL_CLASS(TppCustomPrintDialog, TppForm)
public:
    explicit TppCustomPrintDialog(TComponent* owner) : TppForm(owner) {}

    bool AllowPrintToArchive = false;
    bool AllowPrintToFile = false;
    QString ArchiveFileName;
    QString DeviceType;
    QString TextFileName;
    TppPrinter* Printer = nullptr;
    // The user's choices, read back after the dialog closes.
    bool PrintToArchive = false;
    bool PrintToFile = false;
    bool BackgroundPrint = false;
    // The report's owner is being designed.
    bool Designing = false;

    TppPageRequest* PageRequest() const { return pageRequest_; }

    virtual TppBackgroundPrintSettings* GetBackgroundPrintSettings() = 0;
    // The page request the dialog fills.
    virtual void SetPageRequest(TppPageRequest* request) { pageRequest_ = request; }
    virtual void SetBackgroundPrintActive(bool value) = 0;
    virtual void SetBackgroundPrintSettings(TppBackgroundPrintSettings* settings) = 0;
    // Called once every field is set.
    virtual void InitDialog() = 0;

private:
    TppPageRequest* pageRequest_ = nullptr;
};

class TppCustomCancelDialog : public TppForm {
    RL_CLASS(TppCustomCancelDialog, TppForm)
public:
    explicit TppCustomCancelDialog(TComponent* owner);

    // Set by the producer when the user may cancel.
    bool AllowPrintCancel = false;
    // Fired once by the timer after ShowModalWithTimer: the producer starts the job there.
    TNotifyEvent OnStartTimer;

    QString PrintProgress() const { return printProgress_; }
    void SetPrintProgress(const QString& text);
    virtual void PrintProgressChanged() {}

    // Shows the dialog modally and starts the print job from its 10 ms timer.
    TModalResult ShowModalWithTimer();
    bool ModalFlag() const { return modalFlag_; }
    TTimer* Timer() const { return timer_; }
    // The form that was active when the dialog was shown without the modal flag.
    TForm* ActiveFormAtShow() const { return activeFormAtShow_; }

    void Notification(TComponent* component, TOperation operation) override;

protected:
    void DoShow() override;
    void DoHide() override;
    void DoDestroy() override;

private:
    void TimerFired(TObject* sender);
    void RestoreActiveForm(bool wasActive);

    QString printProgress_;
    bool modalFlag_ = false;
    TTimer* timer_;
    TForm* activeFormAtShow_ = nullptr;
};

class TppCustomNoDataDialog : public TppCustomCancelDialog {
    RL_CLASS(TppCustomNoDataDialog, TppCustomCancelDialog)
public:
    explicit TppCustomNoDataDialog(TComponent* owner) : TppCustomCancelDialog(owner) {}
};

class TppCustomAboutDialog : public TppForm {
    RL_CLASS(TppCustomAboutDialog, TppForm)
public:
    explicit TppCustomAboutDialog(TComponent* owner) : TppForm(owner) {}
};

class TppCustomTemplateDialog : public TppForm {
    RL_CLASS(TppCustomTemplateDialog, TppForm)
public:
    explicit TppCustomTemplateDialog(TComponent* owner) : TppForm(owner) {}

    // False to open, True to save.
    bool SaveMode = false;
    QString NameFieldName;
    TComponent* DataPipeline() const { return dataPipeline_; }

    virtual QString GetTemplateName() = 0;
    virtual TStrings* GetTemplateNames() = 0;
    virtual void SetDataPipeline(TComponent* pipeline) { dataPipeline_ = pipeline; }
    virtual void SetTemplateName(const QString& name) = 0;
    virtual void SetTemplateNames(TStrings* names) = 0;

private:
    TComponent* dataPipeline_ = nullptr;
};

class TppCustomTemplateErrorDialog : public TppForm {
    RL_CLASS(TppCustomTemplateErrorDialog, TppForm)
public:
    explicit TppCustomTemplateErrorDialog(TComponent* owner) : TppForm(owner) {}

    virtual QString GetMessage() = 0;
    virtual void SetMessage(const QString& text) = 0;
};

// Removes any form registered for abstractClass, then registers formClass with the class
// registry and under the abstract class's name.
void ppRegisterDialogForm(TClass abstractClass, TClass formClass);
// Unregisters the form class from the class registry and forgets the entry.
void ppUnRegisterDialogForm(TClass abstractClass);
// The form class registered for abstractClass, or none.
TClass ppFindDialogForm(TClass abstractClass);
// Foundation shutdown.
void ppFreeDialogFormRegistry();

void ppFormsShutdown();
