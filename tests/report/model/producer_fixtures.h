#pragma once
// A report that generates numbered pages, the devices a print job makes (known to the
// producer by their registered names and class names), and dialog forms registered
// through the dialog-form registry as a dialog module registers its own.

#include "fixtures.h"

#include "platform/printing/fakespooler.h"
#include "report/foundation/dialogforms.h"
#include "report/model/producer/producer.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class TppPDFSettings;
class TppPrinter;

// Everything the job's parts did, in order.
QStringList& JobLog();

// Publishes pages 1 to PageCount on every page request, as the report's engine would.
class TTestReport : public TppProducer {
    RL_CLASS(TTestReport, TppProducer)
public:
    explicit TTestReport(TComponent* owner) : TppProducer(owner) {}

    void PageRequest(TObject* sender, TppPageRequest* pageRequest) override;
    void PrinterSetupChanged() override { JobLog() << QStringLiteral("printer setup changed"); }
    void PageSizeChanged() override { JobLog() << QStringLiteral("page size changed"); }
    void ConvertFromVersion(int version) override {
        convertedFrom = version;
        inherited::ConvertFromVersion(version);
    }

    void DeviceAssigned(TppDevice* device) override;

    int pageCount = 2;
    // A failure raised while the given page is generated (0: none).
    int failOnPage = 0;
    int convertedFrom = 0;
    // Called after each page is published.
    std::function<void(int page)> afterPage;
    // The device that printed the last job, as it was when it was attached.
    QString assignedDevice;
    QString assignedFileName;
    TppFileType assignedFileType = ftComma;
    QString assignedPdfAuthor;
    bool assignedSaveText = false;
    QString assignedRequest;
};

// The printer device: records its job and prints on a printer of its own.
class TTestPrinterDevice : public TRecordingDevice, public IppPrinterDevice {
    RL_CLASS(TTestPrinterDevice, TRecordingDevice)
public:
    explicit TTestPrinterDevice(TComponent* owner);
    TppPrinter* GetPrinter() override { return noPrinter ? nullptr : printer_; }
    void StartJob() override;
    void EndJob() override;
    void CancelJob() override;
    void ReceivePage(TppPage* page) override;
    void BeforeDestruction() override;

    // A failure the device raises when its job starts.
    static inline bool failOnStart = false;
    // A device whose printer cannot be reached.
    static inline bool noPrinter = false;

private:
    TppPrinter* printer_;
};

class TTestScreenDevice : public TScreenLikeDevice {
    RL_CLASS(TTestScreenDevice, TScreenLikeDevice)
public:
    explicit TTestScreenDevice(TComponent* owner) : TScreenLikeDevice(owner) {}
    void ReceivePage(TppPage* page) override;
};

// Stand-ins for the engine's file devices: the producer knows them by class name.
class TppFileDevice : public TRecordingDevice, public IppFileDevice {
    RL_CLASS(TppFileDevice, TRecordingDevice)
public:
    explicit TppFileDevice(TComponent* owner) : TRecordingDevice(owner) {}
    QString GetFileName() const override { return fileName; }
    void SetFileName(const QString& name) override { fileName = name; }
    void ReceivePage(TppPage* page) override;
    QString fileName;
};

class TppTextFileDevice : public TppFileDevice, public IppTextFileDevice {
    RL_CLASS(TppTextFileDevice, TppFileDevice)
public:
    explicit TppTextFileDevice(TComponent* owner);
    void SetReport(TComponent* r) override { report = r; }
    void SetOnSaveText(const TppSaveTextEvent& handler) override { saveText = handler; }
    void SetFileType(TppFileType type) override { fileType = type; }
    TppPDFSettings* PDFSettings() const { return pdfSettings_; }
    void SetPDFSettings(TppPDFSettings* value);
    void BeforeDestruction() override;

    TComponent* report = nullptr;
    TppSaveTextEvent saveText;
    TppFileType fileType = ftComma;

private:
    TppPDFSettings* pdfSettings_;
};

class TppArchiveDevice : public TppFileDevice {
    RL_CLASS(TppArchiveDevice, TppFileDevice)
public:
    explicit TppArchiveDevice(TComponent* owner) : TppFileDevice(owner) {}
};

// A dialog form without a window, as a program without a display may register one. Shown
// modally it runs its show part at once, then what would run inside its modal loop, and
// returns the modal result they set (cancel when none did: nobody is there to close it).
// Closing fires the close hook; a close action of caFree frees the form after it.
class TTestForm : public TComponent, public virtual TppCustomForm {
    RL_CLASS(TTestForm, TComponent)
public:
    explicit TTestForm(TComponent* owner) : TComponent(owner) {}

    TComponent* FormComponent() override { return this; }
    TModalResult ShowModal() override;
    void Show() override;
    void Hide() override { visible_ = false; }
    void Close() override;
    bool Visible() const override { return visible_; }
    bool Modal() const override { return modal_; }
    TModalResult ModalResult() const override { return modalResult_; }
    void SetModalResult(TModalResult value) override { modalResult_ = value; }
    QString Caption() const override { return caption_; }
    void SetCaption(const QString& value) override { caption_ = value; }
    TWindowState WindowState() const override { return windowState_; }
    void SetWindowState(TWindowState value) override { windowState_ = value; }

    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    // Fires the show hook; the form's own part follows in overrides.
    virtual void DoShow();
    // What a modal loop would run once the form is up.
    virtual void WhileModal() {}
    // Fires the close hook unless the action keeps the form open.
    virtual void DoClose(TCloseAction& action);

private:
    bool visible_ = false;
    bool modal_ = false;
    TModalResult modalResult_ = mrNone;
    QString caption_;
    TWindowState windowState_ = wsNormal;
};

// The print dialog: what the user does is the test's, run when the dialog shows.
class TTestPrintDialog : public TTestForm, public TppCustomPrintDialog {
    RL_CLASS(TTestPrintDialog, TTestForm)
public:
    explicit TTestPrintDialog(TComponent* owner);
    TppBackgroundPrintSettings* GetBackgroundPrintSettings() override { return settings_; }
    void SetBackgroundPrintActive(bool value) override;
    void SetBackgroundPrintSettings(TppBackgroundPrintSettings* settings) override;
    void InitDialog() override { JobLog() << QStringLiteral("print dialog ready"); }
    void BeforeDestruction() override;

    static inline std::function<void(TTestPrintDialog*)> user;

protected:
    void DoShow() override;

private:
    TppPageRequest* request_;
    TppBackgroundPrintSettings* settings_;
};

// The cancel dialog: shown with its timer, it starts the job as soon as it is up.
class TTestCancelDialog : public TTestForm, public TppCustomCancelDialog {
    RL_CLASS(TTestCancelDialog, TTestForm)
public:
    explicit TTestCancelDialog(TComponent* owner) : TTestForm(owner) {}
    TModalResult ShowModalWithTimer() override;
    void BeforeDestruction() override;

protected:
    void DoShow() override;
    void WhileModal() override;

private:
    bool timerPending_ = false;
};

// The viewer the preview form shows; the report sets its zoom by name.
class TTestViewer : public TComponent {
    RL_CLASS(TTestViewer, TComponent)
public:
    explicit TTestViewer(TComponent* owner) : TComponent(owner) {}
    TppZoomSettingType ZoomSetting() const { return zoomSetting_; }
    void SetZoomSetting(TppZoomSettingType v) { zoomSetting_ = v; }
    int ZoomPercentage() const { return zoomPercentage_; }
    void SetZoomPercentage(int v) { zoomPercentage_ = v; }

private:
    TppZoomSettingType zoomSetting_ = zsWholePage;
    int zoomPercentage_ = 100;
};

// The preview form: its screen device joins the report's publisher; shown modally it
// closes as soon as it has shown.
class TTestPreviewer : public TTestForm, public TppCustomPreviewer {
    RL_CLASS(TTestPreviewer, TTestForm)
public:
    explicit TTestPreviewer(TComponent* owner);
    TComponent* GetViewer() const override { return viewer_; }
    void InitPreview() override;
    TTestScreenDevice* Device() const { return device_; }
    void BeforeDestruction() override;

protected:
    void DoShow() override;
    void DoClose(TCloseAction& action) override;

private:
    TTestViewer* viewer_;
    TTestScreenDevice* device_ = nullptr;
};

// A fake spooler with two printers, the device classes and the dialog forms in place;
// every message box is recorded and answered OK.
class ProducerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    TFakeSpooler spooler_;
    std::unique_ptr<TSpoolerOverride> override_;
    TTestReport* report_ = nullptr;
    TEventRecorder* events_ = nullptr;
    QStringList boxes;
};
