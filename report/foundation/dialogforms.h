#pragma once
// The library's forms as the report, the producer and the settings objects see them, with
// no widget in sight: TppCustomForm, the abstract dialog classes built on it, and the
// dialog-form registry that answers an abstract class with the form class registered for
// it (the last registration wins).
//
// A registered form class is a TComponent that also derives from its abstract class, which
// shares TppCustomForm as a virtual base; in the program it is a widget form (report/ui's
// TppForm), and a test may register one without a window:
//     class TppPrintDialog : public TppForm, public TppCustomPrintDialog { ... };
// Callers make it with ppCreateDialog<TppCustomPrintDialog>(owner) and reach it only
// through the abstract class (a cast needs dynamic_cast: TppCustomForm is a virtual base);
// FreeForm (or the owner) frees it. A registered class keeps its destructor public, as the
// class registry's virtual constructor needs.

#include "platform/core/events.h"
#include "platform/core/object.h"
#include "platform/ui/formtypes.h"
#include "report/foundation/types.h"

#include <QString>

class TComponent;
class TIcon;
class TList;
class TStrings;
class TppBackgroundPrintSettings;
class TppPrinter;
class TppPageRequest;

// Declares the registry key of an abstract form class: a class description of its own,
// named like the class, that the registry and by-name access use.
#define RL_FORM_CLASS(Name)                                                                        \
public:                                                                                            \
    static TClass StaticClass();                                                                   \
                                                                                                   \
private:

// Defines that key; Parent is the key of the class it builds on.
#define RL_DEFINE_FORM_CLASS(Name, Parent)                                                         \
    TClass Name::StaticClass() {                                                                   \
        static const TClassInfo info(#Name, Parent, nullptr);                                      \
        return &info;                                                                              \
    }

class TppCustomForm {
    RL_FORM_CLASS(TppCustomForm)
public:
    TppCustomForm(const TppCustomForm&) = delete;
    TppCustomForm& operator=(const TppCustomForm&) = delete;

    TNotifyEvent OnActivateHook;
    TNotifyEvent OnCallback;
    // The form closes (after its own close event, unless that kept it open).
    TNotifyEvent OnCloseHook;
    TNotifyEvent OnCloseQueryHook;
    TNotifyEvent OnDestroyHook;
    // The form is being shown (after its own show event); from ShowModal, before its modal
    // loop runs.
    TNotifyEvent OnShowHook;
    // The report's icon for the window, when it has one; not owned.
    TIcon* Icon = nullptr;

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

    // The window, as callers drive it; TppForm supplies these.
    virtual TComponent* FormComponent() = 0;
    virtual TModalResult ShowModal() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // On a modal form: sets the modal result to cancel.
    virtual void Close() = 0;
    virtual bool Visible() const = 0;
    // Shown with ShowModal and not yet closed.
    virtual bool Modal() const = 0;
    virtual TModalResult ModalResult() const = 0;
    virtual void SetModalResult(TModalResult value) = 0;
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString& value) = 0;
    virtual TWindowState WindowState() const = 0;
    virtual void SetWindowState(TWindowState value) = 0;

    // Frees the form (FormComponent()).
    void FreeForm();

protected:
    TppCustomForm() = default;
    virtual ~TppCustomForm();
    // The implementer's Notification calls it for every component that goes, so the
    // report link goes with the report.
    void FormComponentRemoved(TComponent* component);

private:
    TppLanguageType languageIndex_ = lgDefault;
    TComponent* report_ = nullptr;
};

class TppCustomPreviewer : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomPreviewer)
public:
    // The document name goes into the caption.
    bool DocumentNameCaption = false;

    // The viewer control; none in the base.
    virtual TComponent* GetViewer() const { return nullptr; }
    // Called once the report is assigned.
    virtual void InitPreview() {}
};

class TppCustomAutoSearchDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomAutoSearchDialog)
public:
    // Set before the panels are made.
    TComponent* AutoSearchReport = nullptr;
    TNotifyEvent OnAutoSearchChange;

    virtual TList* GetAutoSearchGroups() = 0;
    virtual void SetAutoSearchGroups(TList* groups) = 0;
    virtual void CreateSearchPanels() = 0;
    virtual void AddAutoSearchFields() = 0;
};

class TppCustomPrintDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomPrintDialog)
public:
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

// report/ui's TppCustomCancelForm supplies the timer and the modal show.
class TppCustomCancelDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomCancelDialog)
public:
    // Set by the producer when the user may cancel.
    bool AllowPrintCancel = false;
    // Fired once by the timer after ShowModalWithTimer: the producer starts the job there.
    TNotifyEvent OnStartTimer;

    QString PrintProgress() const { return printProgress_; }
    void SetPrintProgress(const QString& text);
    virtual void PrintProgressChanged() {}

    // Shows the dialog modally and fires OnStartTimer 10 ms after it shows.
    virtual TModalResult ShowModalWithTimer() = 0;
    bool ModalFlag() const { return modalFlag_; }

protected:
    void SetModalFlag(bool value) { modalFlag_ = value; }

private:
    QString printProgress_;
    bool modalFlag_ = false;
};

class TppCustomNoDataDialog : public virtual TppCustomCancelDialog {
    RL_FORM_CLASS(TppCustomNoDataDialog)
};

class TppCustomAboutDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomAboutDialog)
};

class TppCustomTemplateDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomTemplateDialog)
public:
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

class TppCustomTemplateErrorDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomTemplateErrorDialog)
public:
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

// A new form of the class registered for abstractClass, made with owner (the application
// or the producer); none when no form is registered. A registered class that is not such
// a form raises EInvalidOperation, and the form made is freed again.
TppCustomForm* ppCreateDialogForm(TClass abstractClass, TComponent* owner);
[[noreturn]] void ppRejectDialogForm(TppCustomForm* form, TClass abstractClass);
template <class D> D* ppCreateDialog(TComponent* owner) {
    TppCustomForm* form = ppCreateDialogForm(D::StaticClass(), owner);
    if (!form) return nullptr;
    if (D* dialog = dynamic_cast<D*>(form)) return dialog;
    ppRejectDialogForm(form, D::StaticClass());
}
