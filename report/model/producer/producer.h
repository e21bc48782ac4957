#pragma once
// TppProducer: the base of every report; it runs print jobs. It owns the report's printer
// setup, its publisher and its output settings, chooses between the screen preview and
// printing by DeviceType, drives the preview form, the print dialog and the cancel dialog
// (requested by their abstract classes through the dialog-form registry), makes the
// printer and file devices of a job, hands a job to background printing, and fires the
// job events. It also reads the library version of a stored layout and starts the
// conversion of older layouts. The settings are published by TppReport
// (ppPublishProducer, producerpublish.h).

#include "report/foundation/relative.h"
#include "report/foundation/types.h"

#include <QString>
#include <exception>

class Exception;
class TIcon;
class TppBackgroundPrintSettings;
class TppCustomCancelDialog;
class TppCustomNoDataDialog;
class TppCustomPreviewer;
class TppCustomPrintDialog;
class TppDevice;
class TppPageDef;
class TppPageRequest;
class TppPDFSettings;
class TppPreviewFormSettings;
class TppPrinter;
class TppPrinterSetup;
class TppProducer;
class TppPublisher;
class TppTextSearchSettings;

// Background printing belongs to the engine's layer, which installs this at start-up.
using TppBackgroundPrintProc = void (*)(TppProducer* producer, TppPageRequest* pageRequest,
                                        const QString& deviceType, const QString& textFileName,
                                        const QString& archiveFileName);
extern TppBackgroundPrintProc ppBackgroundPrintHook;

class TppProducer : public TppRelative {
    RL_CLASS(TppProducer, TppRelative)
public:
    explicit TppProducer(TComponent* owner);

    // --- settings (ignored while Printing where the setter says so) ---
    bool AllowPrintToArchive() const { return allowPrintToArchive_; }
    void SetAllowPrintToArchive(bool value);
    bool AllowPrintToFile() const { return allowPrintToFile_; }
    void SetAllowPrintToFile(bool value);
    QString ArchiveFileName() const { return archiveFileName_; }
    // Also resets the report and the publisher's devices.
    void SetArchiveFileName(const QString& value);
    TppBackgroundPrintSettings* BackgroundPrintSettings() const { return backgroundPrintSettings_; }
    void SetBackgroundPrintSettings(TppBackgroundPrintSettings* value);
    QString DeviceType() const { return deviceType_; }
    // Outside streaming a name no device class is registered under is refused.
    virtual void SetDeviceType(const QString& value);
    // For old layouts: 0 printer, 1 screen, 2 text file, 3 archive.
    virtual void SetDeviceTypeByNumber(int number);
    TIcon* Icon() const { return icon_; }
    void SetIcon(TIcon* value);
    TppLanguageType Language() const { return language_; }
    // Selects the language's modules; a language without modules changes nothing (while
    // reading, the default language is taken instead).
    virtual void SetLanguage(TppLanguageType value);
    bool ModalCancelDialog() const { return modalCancelDialog_; }
    void SetModalCancelDialog(bool value);
    bool ModalPreview() const { return modalPreview_; }
    void SetModalPreview(bool value);
    TppPDFSettings* PDFSettings() const { return pdfSettings_; }
    void SetPDFSettings(TppPDFSettings* value);
    TppPreviewFormSettings* PreviewFormSettings() const { return previewFormSettings_; }
    // Copies the three values; an open preview form follows them.
    void SetPreviewFormSettings(TppPreviewFormSettings* value);
    bool SavePrinterSetup() const { return savePrinterSetup_; }
    void SetSavePrinterSetup(bool value) { savePrinterSetup_ = value; }
    bool ShowAutoSearchDialog() const { return showAutoSearchDialog_; }
    void SetShowAutoSearchDialog(bool value) { showAutoSearchDialog_ = value; }
    bool ShowCancelDialog() const { return showCancelDialog_; }
    void SetShowCancelDialog(bool value);
    bool ShowPrintDialog() const { return showPrintDialog_; }
    void SetShowPrintDialog(bool value);
    QString TextFileName() const { return textFileName_; }
    void SetTextFileName(const QString& value);
    TppFileType TextFileType() const { return textFileType_; }
    void SetTextFileType(TppFileType value);
    TppTextSearchSettings* TextSearchSettings() const { return textSearchSettings_; }
    void SetTextSearchSettings(TppTextSearchSettings* value);

    // --- published events (numbered events go to the subscribers after the handler) ---
    TNotifyEvent BeforePrint;
    TNotifyEvent AfterPrint;
    TNotifyEvent OnCancel;
    TNotifyEvent OnCancelDialogCreate;
    TNotifyEvent OnCancelDialogClose;
    TNotifyEvent OnPreviewFormCreate;
    TNotifyEvent OnPreviewFormClose;
    TNotifyEvent OnPrintDialogCreate;
    TNotifyEvent OnPrintDialogClose;
    TppSaveTextEvent OnSaveText;
    TNotifyEvent OnAssignPreviewFormSettings;
    TppPageRequestEvent OnPageRequest;
    TNotifyEvent OnPrintingComplete;

    // --- state ---
    TppPrinterSetup* PrinterSetup() const { return printerSetup_; }
    // Copies the setup into the report's (a report adds its own steps).
    virtual void SetPrinterSetup(TppPrinterSetup* value);
    TppPublisher* Publisher() const { return publisher_; }
    bool EnableProcessMessages() const { return enableProcessMessages_; }
    // A print setup is running; most setters are ignored meanwhile.
    bool Printing() const { return printing_; }
    void SetPrinting(bool value) { printing_ = value; }
    // A print started by Print and not yet cleaned up.
    bool Producing() const { return producing_; }
    bool Cancelled() const { return cancelled_; }
    TppCustomPreviewer* PreviewForm() const { return previewForm_; }
    TppCustomPrintDialog* PrintDialog() const { return printDialog_; }
    TppCustomCancelDialog* CancelDialog() const { return cancelDialog_; }
    TppDevice* PrinterDevice() const { return printerDevice_; }
    TppDevice* FileDevice() const { return fileDevice_; }
    QString Version() const { return version_; }
    int VersionNo() const { return versionNo_; }
    bool Converted() const { return converted_; }
    bool ConvertedFromPre40() const { return convertedFromPre40_; }
    // The page the print dialog offers as the current page.
    int CurrentPage() const { return currentPage_; }
    void SetCurrentPage(int value) { currentPage_ = value; }
    int LanguageIndex() const { return languageIndex_; }
    void SetLanguageIndex(int value) { languageIndex_ = value; }

    // The device class registered under DeviceType; none when there is none.
    TClass GetDeviceClass() const;
    // The printer for measuring and printing; outside the main-thread context never the
    // shared printer but one of the producer's own.
    TppPrinter* GetPrinter();
    // Lets the application handle pending events when EnableProcessMessages is on.
    void ProcessMessages();
    // The no-data dialog, made as the producer's other dialogs are (report, language and
    // icon given); the caller frees it. None without a registered form, or on a worker
    // thread (a background job), where no window can show.
    TppCustomNoDataDialog* CreateNoDataDialog();
    // Binds OnSaveText to the owner's published method of that name (old layouts).
    void AssignOnSaveTextByName(const QString& methodName);

    // --- the producer's virtual operations ---
    // The save-text callback of text file devices; handler and subscribers may change it.
    virtual void SaveText(TObject* sender, QString& text);
    virtual void StartJob();
    virtual void RequestPages();
    virtual void EndJob();
    virtual void SetEnableProcessMessages(bool value);
    virtual void DoAfterPrint();
    virtual void DoBeforePrint();
    virtual void DoOnCancel();
    virtual void DoOnCancelDialogCreate();
    virtual void DoOnCancelDialogClose();
    // The device that will print has been attached to the publisher.
    virtual void DeviceAssigned(TppDevice*) {}
    virtual void DoOnPageRequest(TppPageRequest* pageRequest);
    virtual void DoOnAssignPreviewFormSettings();
    virtual void DoOnPreviewFormCreate();
    virtual void DoOnPreviewFormClose();
    virtual void DoOnPrintDialogCreate();
    virtual void DoOnPrintDialogClose();
    virtual void DoOnPrintingComplete();
    virtual void DoOnSaveText(TObject* sender, QString& text);
    // Output goes elsewhere than to the screen.
    virtual bool IsPrinterOutput();
    virtual void LanguageChanged();
    virtual void PrinterSetupChanged() {}
    virtual void PageSizeChanged() {}
    virtual void ValidatePageDef(TppPageDef*, bool&) {}
    virtual void PrinterSetupChangedCallback(TObject* sender);
    virtual void PageSizeChangedCallback(TObject* sender);
    virtual void Cancel();
    virtual void ConvertFromVersion(int version);
    // True when the user accepted the search criteria.
    virtual bool DisplayAutoSearchDialog() { return false; }
    virtual void Print();
    // One job: background printing when it is active and the device is not the screen,
    // otherwise start, request pages and end (the end also when the others fail).
    virtual void PrintJob();
    virtual void PrintInBackground();
    virtual void InternalPrintInBackground(TppPageRequest* pageRequest, const QString& deviceType,
                                           const QString& textFileName,
                                           const QString& archiveFileName);
    // The publisher's callback when devices need pages.
    virtual void PageRequest(TObject* sender, TppPageRequest* pageRequest);
    // Every device that waits for pages cancels; a report adds the error.
    virtual void GenerationFailed(const Exception& error);
    virtual void Reset();
    virtual void EndPrinting();
    virtual void StartPrinting();
    virtual void SendEvent70();
    virtual void SendEvent71();

    bool IsTopLevel() const override { return true; }
    // Takes over the settings, printer setup values and handlers of another producer.
    void AssignRelatives(TppRelative* other) override;
    void DefineProperties(TFiler* filer) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    // Whether the stream being read or loaded sets this producer up.
    bool Streaming() const;

private:
    void PrintToScreen();
    void PrintToPrinter();
    void FinishPrint();
    TppDevice* CreateFileDevice(TClass deviceClass);
    // The conversion step of layouts before version 4; false when Printing holds.
    bool ConvertPre40();
    bool DeviceIsScreen() const;
    void SendEvent(int eventID);
    // The handler, then the numbered event.
    void Fire(const TNotifyEvent& handler, int eventID);
    void DoGetPrinter(TObject* sender, TObject*& printer);
    void DoValidatePageDef(TObject* sender, TppPageDef* newPageDef, bool& accept);
    void PreviewFormSettingsChanged(TObject* sender);
    void RunPrintJob(TObject* sender);

    // The dialog forms: producerdialogs.cpp holds every use of them.
    void CreatePreviewForm();
    void ApplyPreviewFormSettings();
    void ShowPreviewForm();
    void FreePreviewForm();
    void CreatePrintDialog();
    // Shows it modally; false when it was not confirmed.
    bool RunPrintDialog();
    void FreePrintDialog();
    void CreateCancelDialog(TppDevice* printingDevice);
    // Shows it and runs the job from it; a failure of the job comes out here.
    void RunCancelDialog();
    void CloseCancelDialog();
    void ReleaseCancelDialog();
    // Forgets a dialog form that is being freed.
    void FormFreed(TComponent* component);
    // The icon the dialogs take: none while the report's icon is empty.
    TIcon* ReportIcon() const;

    bool allowPrintToArchive_ = false;
    bool allowPrintToFile_ = false;
    QString archiveFileName_;
    TppBackgroundPrintSettings* backgroundPrintSettings_;
    QString deviceType_;
    TIcon* icon_;
    TppLanguageType language_ = lgDefault;
    bool modalCancelDialog_ = true;
    bool modalPreview_ = true;
    TppPDFSettings* pdfSettings_;
    TppPreviewFormSettings* previewFormSettings_;
    bool savePrinterSetup_ = false;
    bool showAutoSearchDialog_ = false;
    bool showCancelDialog_ = true;
    bool showPrintDialog_ = true;
    QString textFileName_;
    TppFileType textFileType_ = ftComma;
    TppTextSearchSettings* textSearchSettings_;

    TppPrinterSetup* printerSetup_;
    TppPublisher* publisher_;
    bool enableProcessMessages_ = true;
    bool printing_ = false;
    bool producing_ = false;
    bool jobStarted_ = false;
    bool cancelled_ = false;
    bool printingEvents_ = false;
    bool printerSetupChanged_ = false;
    TppCustomPreviewer* previewForm_ = nullptr;
    TppCustomPrintDialog* printDialog_ = nullptr;
    // The request the print dialog fills when it brings none of its own.
    TppPageRequest* dialogRequest_ = nullptr;
    TppCustomCancelDialog* cancelDialog_ = nullptr;
    TppDevice* printerDevice_ = nullptr;
    TppDevice* fileDevice_ = nullptr;
    TppPrinterSetup* savedPrinterSetup_ = nullptr;
    TppPrinter* privatePrinter_ = nullptr;
    bool inGetPrinter_ = false;
    // A failure of the job that ran from the cancel dialog's timer.
    std::exception_ptr jobError_;
    // What the print dialog's user chose; the request is the dialog's own.
    struct TPrintChoice {
        bool Made = false;
        bool ToFile = false;
        bool ToArchive = false;
        QString DeviceType;
        QString TextFileName;
        QString ArchiveFileName;
        TppPageRequest* PageRequest = nullptr;
    };
    TPrintChoice printChoice_;
    QString version_;
    int versionNo_ = 1000;
    bool converted_ = false;
    bool convertedFromPre40_ = false;
    int currentPage_ = 1;
    int languageIndex_ = 0;
};
