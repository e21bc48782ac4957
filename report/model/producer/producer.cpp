/*
 * Takes a report from its settings to finished output. Print chooses the preview or the printer
 * path by the device type; PrintJob hands the job to the background hook, or starts the publisher,
 * requests the pages and ends the job even after a failure. The publisher and the printer setup
 * call back through handlers connected in the constructor, and events go on to the user's handlers
 * and the subscribers. While printing_ is set many setters do nothing; jobStarted_ and cancelled_
 * decide whether the publisher is reset before a job. Loaded brings older stored layouts up to the
 * current version.
 */
#include "report/model/producer/producer.h"

#include "platform/core/format.h"
#include "platform/graphics/graphic.h"
#include "platform/streaming/filer.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/timers.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/rtti.h"
#include "report/foundation/settings.h"
#include "report/foundation/utils.h"
#include "report/model/devices/device.h"
#include "report/model/devices/publisher.h"
#include "report/model/pages/pagerequest.h"

#include <QScopeGuard>
#include <QThread>
#include <chrono>
#include <exception>

// Until something sets this hook, InternalPrintInBackground raises EBackgroundPrintError.
TppBackgroundPrintProc ppBackgroundPrintHook = nullptr;

namespace {
const QString kScreenDevice = QStringLiteral("Screen");
// Loaded gives this text and the number below to each producer it finishes, so the two have to
// change together.
const QString kCurrentVersion = QStringLiteral("9.01");
constexpr int kCurrentVersionNo = 9010;
} // namespace

RL_DEFINE_CLASS(TppProducer) {}

TppProducer::TppProducer(TComponent* owner)
    : TppRelative(owner), backgroundPrintSettings_(new TppBackgroundPrintSettings),
      deviceType_(kScreenDevice), icon_(new TIcon), pdfSettings_(new TppPDFSettings),
      previewFormSettings_(new TppPreviewFormSettings(this)),
      textSearchSettings_(new TppTextSearchSettings(this)),
      printerSetup_(new TppPrinterSetup(this)), publisher_(NewObject<TppPublisher>(this)),
      version_(QStringLiteral("1.0")) {
    // Each callback to its own handler.
    printerSetup_->OnPageDefChanging =
        TppPageDefChangingEvent(this, &TppProducer::DoValidatePageDef);
    printerSetup_->OnChange = TNotifyEvent(this, &TppProducer::PrinterSetupChangedCallback);
    printerSetup_->OnPageDefChange = TNotifyEvent(this, &TppProducer::PageSizeChangedCallback);
    printerSetup_->OnGetPrinter = TppGetPrinterEvent(this, &TppProducer::DoGetPrinter);
    // The publisher asks for its pages through this event, which leads by way of PageRequest to
    // the user's OnPageRequest.
    publisher_->GenerateRequestHandler = TppGenerateRequestEvent(this, &TppProducer::PageRequest);
    previewFormSettings_->OnChange = TNotifyEvent(this, &TppProducer::PreviewFormSettingsChanged);
}

// Forms and dialogs go first, while the settings and devices still exist. FreeAndNil leaves each
// field null, so a Notification or callback raised by a later step finds null instead of a freed
// object.
void TppProducer::BeforeDestruction() {
    FreePreviewForm();
    ReleaseCancelDialog();
    FreePrintDialog();
    FreeAndNil(fileDevice_);
    FreeAndNil(printerDevice_);
    FreeAndNil(savedPrinterSetup_);
    FreeAndNil(icon_);
    FreeAndNil(publisher_);
    FreeAndNil(printerSetup_);
    FreeAndNil(privatePrinter_);
    FreeAndNil(backgroundPrintSettings_);
    FreeAndNil(pdfSettings_);
    FreeAndNil(previewFormSettings_);
    FreeAndNil(textSearchSettings_);
    inherited::BeforeDestruction();
}

bool TppProducer::Streaming() const {
    return ComponentState().Contains(csReading) || ComponentState().Contains(csLoading);
}

void TppProducer::SendEvent(int eventID) {
    SendEventToSubscribers(this, eventID, nullptr);
}

// The handler runs before the subscribers hear of the event, and they hear of it even when no
// handler is set.
void TppProducer::Fire(const TNotifyEvent& handler, int eventID) {
    if (handler) handler(this);
    SendEvent(eventID);
}

// --- settings -------------------------------------------------------------------------------

void TppProducer::SetAllowPrintToArchive(bool value) {
    // While printing_ is set the new value is dropped without an error, as in the other setters
    // that test it.
    if (!printing_) allowPrintToArchive_ = value;
}

void TppProducer::SetAllowPrintToFile(bool value) {
    if (!printing_) allowPrintToFile_ = value;
}

void TppProducer::SetArchiveFileName(const QString& value) {
    if (printing_) return;
    archiveFileName_ = value;
    // Reset clears jobStarted_, so the next StartJob resets the publisher and the new file does
    // not continue an earlier job.
    Reset();
    publisher_->ResetDevices();
}

void TppProducer::SetBackgroundPrintSettings(TppBackgroundPrintSettings* value) {
    // Copies into the own object, which is never replaced; null changes nothing. The other
    // settings objects are set the same way.
    if (value) backgroundPrintSettings_->Assign(value);
}

void TppProducer::SetDeviceType(const QString& value) {
    QString old = deviceType_;
    deviceType_ = value;
    // An unknown name is dropped without an error and the old one returns. While streaming the
    // name is kept as read, even if no device class is found for it.
    if (!Streaming() && !ppFindDeviceClass(value)) deviceType_ = old;
}

void TppProducer::SetDeviceTypeByNumber(int number) {
    // The order has to match the identifiers that DefineProperties reads for the old Device
    // property: dvFile has index 2 and so becomes TextFile. Numbers outside 0 to 3 are ignored.
    static const char* const names[] = {"Printer", "Screen", "TextFile", "ArchiveFile"};
    if (number >= 0 && number < 4) SetDeviceType(QString::fromLatin1(names[number]));
}

TClass TppProducer::GetDeviceClass() const {
    return ppFindDeviceClass(deviceType_);
}

bool TppProducer::DeviceIsScreen() const {
    // An unknown device type gives no class and so counts as no screen.
    TClass cls = GetDeviceClass();
    return cls && (ppClassDescendsFrom(cls, QStringLiteral("TppScreenDevice")) ||
                   ppTextEqual(ppDeviceClassName(cls), kScreenDevice));
}

void TppProducer::SetIcon(TIcon* value) {
    if (!printing_ && value) icon_->Assign(value);
}

void TppProducer::SetLanguage(TppLanguageType value) {
    if (printing_) return;
    // The resource manager decides first, and language_ follows only if it accepts. A refused
    // language leaves the old one in place, except while streaming, when the default takes over.
    if (ppResourceManager()->SetLanguage(value)) {
        language_ = value;
        languageIndex_ = 0;
    } else if (Streaming()) {
        ppResourceManager()->SetLanguage(lgDefault);
        language_ = lgDefault;
        languageIndex_ = 0;
    }
}

void TppProducer::LanguageChanged() {
    textSearchSettings_->Changed();
}

void TppProducer::SetModalCancelDialog(bool value) {
    if (!printing_) modalCancelDialog_ = value;
}

void TppProducer::SetModalPreview(bool value) {
    if (!printing_) modalPreview_ = value;
}

void TppProducer::SetPDFSettings(TppPDFSettings* value) {
    if (value) pdfSettings_->Assign(value);
}

void TppProducer::SetPreviewFormSettings(TppPreviewFormSettings* value) {
    if (!value) return;
    previewFormSettings_->Assign(value);
    ApplyPreviewFormSettings();
}

void TppProducer::PreviewFormSettingsChanged(TObject*) {
    ApplyPreviewFormSettings();
}

void TppProducer::SetShowCancelDialog(bool value) {
    if (!printing_) showCancelDialog_ = value;
}

void TppProducer::SetShowPrintDialog(bool value) {
    if (!printing_) showPrintDialog_ = value;
}

void TppProducer::SetTextFileName(const QString& value) {
    if (!printing_) textFileName_ = value;
}

void TppProducer::SetTextFileType(TppFileType value) {
    if (!printing_) textFileType_ = value;
}

void TppProducer::SetTextSearchSettings(TppTextSearchSettings* value) {
    if (!value) return;
    textSearchSettings_->Assign(value);
    textSearchSettings_->Changed();
}

void TppProducer::SetPrinterSetup(TppPrinterSetup* value) {
    if (value && value != printerSetup_) printerSetup_->Assign(value);
}

void TppProducer::SetEnableProcessMessages(bool value) {
    enableProcessMessages_ = value;
}

void TppProducer::ProcessMessages() {
    if (!enableProcessMessages_) return;
    // Polling the event loop for every band and page took generation a tenth of its time;
    // every 15 ms keeps windows and the Cancel button as responsive.
    // Reading the clock for every band and object cost as much again: it is read every
    // 32nd call, still many times in 15 ms.
    constexpr auto kInterval = std::chrono::milliseconds(15);
    thread_local std::chrono::steady_clock::time_point last;
    thread_local unsigned calls = 0;
    // Calls 1 to 31 return without reading the clock and call 32 reads it. The counter may wrap
    // around, since its range is a multiple of 32. Both variables are thread_local, so threads do
    // not share or race for them.
    if (++calls % 32 != 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - last < kInterval) return;
    // Set before the messages are handled, so a nested call from a message handler also has to
    // wait its 15 ms.
    last = now;
    Application()->ProcessMessages();
}

// --- printer setup callbacks ------------------------------------------------------------------

void TppProducer::PrinterSetupChangedCallback(TObject*) {
    PrinterSetupChanged();
}

void TppProducer::PageSizeChangedCallback(TObject*) {
    PageSizeChanged();
}

void TppProducer::DoValidatePageDef(TObject*, TppPageDef* newPageDef, bool& accept) {
    ValidatePageDef(newPageDef, accept);
}

void TppProducer::DoGetPrinter(TObject*, TObject*& printer) {
    printer = GetPrinter();
}

// --- events ---------------------------------------------------------------------------------

void TppProducer::DoBeforePrint() {
    if (BeforePrint) BeforePrint(this);
}

void TppProducer::DoAfterPrint() {
    // Subscribers are told first here, and only if StartPrinting opened the pair; the user's
    // handler follows in any case.
    EndPrinting();
    if (AfterPrint) AfterPrint(this);
}

void TppProducer::DoOnCancel() {
    Fire(OnCancel, ppevCancel);
}

void TppProducer::DoOnCancelDialogCreate() {
    Fire(OnCancelDialogCreate, ppevCancelDialogCreate);
}

void TppProducer::DoOnCancelDialogClose() {
    Fire(OnCancelDialogClose, ppevCancelDialogClose);
}

void TppProducer::DoOnPageRequest(TppPageRequest* pageRequest) {
    // The handler gets the request itself and can change it; the subscribers' event carries no
    // parameters.
    if (OnPageRequest) OnPageRequest(this, pageRequest);
    SendEvent(ppevPageRequest);
}

void TppProducer::DoOnAssignPreviewFormSettings() {
    Fire(OnAssignPreviewFormSettings, ppevAssignPreviewFormSettings);
}

void TppProducer::DoOnPreviewFormCreate() {
    Fire(OnPreviewFormCreate, ppevPreviewFormCreate);
}

void TppProducer::DoOnPreviewFormClose() {
    // Cancels first, so the close handlers already find the job cancelled.
    if (printing_) Cancel();
    Fire(OnPreviewFormClose, ppevPreviewFormClose);
}

void TppProducer::DoOnPrintDialogCreate() {
    Fire(OnPrintDialogCreate, ppevPrintDialogCreate);
}

void TppProducer::DoOnPrintDialogClose() {
    Fire(OnPrintDialogClose, ppevPrintDialogClose);
}

void TppProducer::DoOnPrintingComplete() {
    if (OnPrintingComplete) OnPrintingComplete(this);
}

void TppProducer::SaveText(TObject* sender, QString& text) {
    DoOnSaveText(sender, text);
}

void TppProducer::DoOnSaveText(TObject* sender, QString& text) {
    if (OnSaveText) OnSaveText(sender, text);
    TraParamList params;
    params.AppendParam(QStringLiteral("Text"), daString, true);
    // The parameter holds the address of the caller's text, not a copy: subscribers see what the
    // handler made of it, and what they write there reaches the caller.
    params.SetParamValueAddress(0, &text);
    SendEventToSubscribers(this, ppevSaveText, &params);
}

void TppProducer::AssignOnSaveTextByName(const QString& methodName) {
    // The method is looked up on the owner, so without an owner the present handler stays.
    if (Owner()) OnSaveText = TppSaveTextEvent::FromMethod(ppGetMethodPointer(Owner(), methodName));
}

void TppProducer::StartPrinting() {
    // The flag pairs the two events: however often StartPrinting is called, one ppevBeforePrint
    // goes out until EndPrinting sends its ppevAfterPrint. It changes before the event is sent, so
    // a subscriber that calls back in does not send it again.
    if (printingEvents_) return;
    printingEvents_ = true;
    SendEvent(ppevBeforePrint);
}

void TppProducer::EndPrinting() {
    if (!printingEvents_) return;
    printingEvents_ = false;
    SendEvent(ppevAfterPrint);
}

void TppProducer::SendEvent70() {
    SendEvent(ppevProducer70);
}

void TppProducer::SendEvent71() {
    SendEvent(ppevProducer71);
}

// --- jobs -----------------------------------------------------------------------------------

bool TppProducer::IsPrinterOutput() {
    // Everything that is not a screen counts, including file devices and a device type without a
    // class.
    return !DeviceIsScreen();
}

void TppProducer::Print() {
    // ConvertPre40 refuses only while printing_ is set, for example when Print is called again
    // from a message handled during its wait; that second call then prints nothing.
    if (convertedFromPre40_ && !ConvertPre40()) return;
    producing_ = true;
    if (deviceType_ == kScreenDevice)
        PrintToScreen();
    else
        PrintToPrinter();
}

void TppProducer::PrintToScreen() {
    // One preview at a time: a second call while the form exists does nothing.
    if (previewForm_) return;
    CreatePreviewForm();
    // The handlers run before the settings are applied, so what they change still reaches the form
    // before it is shown.
    DoOnAssignPreviewFormSettings();
    ApplyPreviewFormSettings();
    DoOnPreviewFormCreate();
    ShowPreviewForm();
    ProcessMessages();
}

void TppProducer::PrintJob() {
    if (backgroundPrintSettings_->Active() && !DeviceIsScreen()) {
        PrintInBackground();
        return;
    }
    // A device may free this producer while a page goes out: the job then ends with it.
    TComponentHold self(this);
    try {
        StartJob();
        RequestPages();
        if (self.Freed()) return;
    } catch (...) {
        // With the producer gone, EndJob would touch freed memory, so the failure ends here and is
        // not passed on.
        if (self.Freed()) return;
        // The job ends also after a failure, which is the one that passes on.
        try {
            EndJob();
        } catch (...) {
        }
        throw;
    }
    EndJob();
}

void TppProducer::StartJob() {
    // A converted layout's first job otherwise starts like every other job.
    if (convertedFromPre40_) ConvertPre40();
    DoBeforePrint();
    // The first job after construction or Reset clears the publisher; a later one finds
    // jobStarted_ set and keeps what the publisher has.
    if (!jobStarted_ && !cancelled_) publisher_->Reset();
    jobStarted_ = true;
    cancelled_ = false;
    publisher_->StartJob();
}

void TppProducer::RequestPages() {
    publisher_->RequestPages();
}

void TppProducer::EndJob() {
    // A device whose end fails (a file that cannot take its place, pages the report does
    // not have) still ends the print here; its failure then passes on.
    std::exception_ptr failure;
    try {
        // A cancelled job was already ended at the publisher by CancelJob, so only the closing
        // steps below remain.
        if (!cancelled_) publisher_->EndJob();
    } catch (...) {
        failure = std::current_exception();
    }
    // These steps run after cancelled and failed jobs too, so a BeforePrint is still followed by
    // its AfterPrint. Screen output skips them here.
    if (IsPrinterOutput()) {
        DoAfterPrint();
        DoOnPrintingComplete();
        FinishPrint();
    }
    if (failure) std::rethrow_exception(failure);
}

void TppProducer::Cancel() {
    // Set before the publisher is told, so an EndJob reached from within CancelJob already skips
    // the publisher's normal end.
    cancelled_ = true;
    publisher_->CancelJob();
}

void TppProducer::RunPrintJob(TObject*) {
    PrintJob();
}

void TppProducer::PageRequest(TObject*, TppPageRequest* pageRequest) {
    DoOnPageRequest(pageRequest);
}

void TppProducer::GenerationFailed(const Exception&) {
    // Unlike Cancel this leaves cancelled_ alone, so EndJob still calls the publisher's EndJob.
    publisher_->CancelJob();
}

void TppProducer::Reset() {
    if (printing_) return;
    jobStarted_ = false;
    cancelled_ = false;
}

void TppProducer::PrintInBackground() {
    InternalPrintInBackground(nullptr, deviceType_, textFileName_, archiveFileName_);
}

void TppProducer::InternalPrintInBackground(TppPageRequest* pageRequest, const QString& deviceType,
                                            const QString& textFileName,
                                            const QString& archiveFileName) {
    // The screen is refused before the hook is looked at, so this error comes up even in a program
    // without background printing.
    if (deviceType == kScreenDevice)
        throw EBackgroundPrintError(QStringLiteral("TppProducer.InternalPrintInBackground: Cannot "
                                                   "print to the screen in the background."));
    if (!ppBackgroundPrintHook)
        throw EBackgroundPrintError(
            QStringLiteral("TppProducer.InternalPrintInBackground: Background printing is not "
                           "available in this program."));
    ppBackgroundPrintHook(this, pageRequest, deviceType, textFileName, archiveFileName);
}

bool TppProducer::ConvertPre40() {
    if (printing_) return false;
    MessageDlg(QStringLiteral("This report will be converted to 4.0 format before printing."),
               mtInformation, {mbOK});
    // The wait below handles messages, which can start anything in the program. The flag locks the
    // setters meanwhile and makes a nested call return false; the guard clears it even if a
    // message handler throws.
    printing_ = true;
    auto done = qScopeGuard([this] { printing_ = false; });
    TOwned<TTimer> timer(NewObject<TTimer>(nullptr));
    bool fired = false;
    timer->SetInterval(1000);
    timer->SetOnTimer(TNotifyEvent::FromFunction([&](TObject* sender) {
        // Switched off at its first tick, so the timer fires once, after about a second.
        static_cast<TTimer*>(sender)->SetEnabled(false);
        fired = true;
    }));
    timer->SetEnabled(true);
    while (!fired) {
        // Calls the application directly: the producer's own ProcessMessages skips most calls and
        // does nothing when switched off, which could leave this loop waiting for a tick that is
        // never handled. The 5 ms sleep keeps the wait from using a whole processor.
        Application()->ProcessMessages();
        if (!fired) QThread::msleep(5);
    }
    // Cleared so that the StartJob that follows Print does not show the message and wait a second
    // time.
    convertedFromPre40_ = false;
    return true;
}

// --- stored layouts -------------------------------------------------------------------------

void TppProducer::ConvertFromVersion(int version) {
    // A Spanish layout of version 4100 passes both tests, getting Mexican Spanish and search
    // switched off; one of version 5000 only loses search.
    if (version <= 4210 && language_ == lgSpanish) SetLanguage(lgSpanishMexico);
    if (version < 7010) textSearchSettings_->SetEnabled(false);
}

void TppProducer::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    // Read but not written: the writer is null, so older layouts still load their device while new
    // ones no longer store this property.
    filer->DefineProperty(
        QStringLiteral("Device"),
        [this](TReader& reader) {
            SetDeviceTypeByNumber(
                reader.ReadIdentOf({"dvPrinter", "dvScreen", "dvFile", "dvArchive"}));
        },
        nullptr, false);
    // Writes the current version, not the one that was read, since Loaded has converted the layout
    // by then. It is left out when the filer's ancestor is a producer too.
    filer->DefineProperty(
        QStringLiteral("Version"),
        [this](TReader& reader) {
            version_ = reader.ReadString();
            versionNo_ = ppExtractNumber(version_);
        },
        [](TWriter& writer) { writer.WriteString(kCurrentVersion); },
        !dynamic_cast<TppProducer*>(filer->Ancestor()));
}

void TppProducer::Loaded() {
    if (versionNo_ >= kCurrentVersionNo) {
        qsizetype at = version_.indexOf(QLatin1String("Beta Build"));
        if (at >= 0) {
            // The build number stands one blank after the text; a text that ends before it
            // has none, which reads as a conversion error like any other non-number.
            qsizetype digit = at + 11;
            QString build = digit < version_.size() ? QString(version_.at(digit)) : QString();
            // "Beta Build" has 10 characters, so with the text at position 5 the blank is at 15
            // and the digit at 16. A 7 there gives 3999 and a 6 gives 3998; both count as older
            // than 4.0 below.
            versionNo_ = StrToInt(build) > 6 ? 3999 : 3998;
        }
    }
    // Taken before versionNo_ is overwritten below, and kept until the first print: 3999 sets it,
    // 4000 does not.
    convertedFromPre40_ = versionNo_ <= 3999;
    if (versionNo_ < kCurrentVersionNo) {
        ConvertFromVersion(versionNo_);
        converted_ = true;
    }
    version_ = kCurrentVersion;
    versionNo_ = kCurrentVersionNo;
    inherited::Loaded();
}

void TppProducer::AssignRelatives(TppRelative* other) {
    inherited::AssignRelatives(other);
    auto* source = dynamic_cast<TppProducer*>(other);
    if (!source || source == this) return;
    // The fields are copied directly, past the setters, so neither the printing_ lock nor the
    // device check applies and the resource manager is not told of the language. The publisher,
    // the devices and the state of a running job stay this producer's own.
    allowPrintToFile_ = source->allowPrintToFile_;
    allowPrintToArchive_ = source->allowPrintToArchive_;
    archiveFileName_ = source->archiveFileName_;
    converted_ = source->converted_;
    convertedFromPre40_ = source->convertedFromPre40_;
    deviceType_ = source->deviceType_;
    icon_->Assign(source->icon_);
    language_ = source->language_;
    languageIndex_ = source->languageIndex_;
    modalCancelDialog_ = source->modalCancelDialog_;
    showCancelDialog_ = source->showCancelDialog_;
    showPrintDialog_ = source->showPrintDialog_;
    SetTag(source->Tag());
    textFileName_ = source->textFileName_;
    textFileType_ = source->textFileType_;
    version_ = source->version_;
    versionNo_ = source->versionNo_;
    // Of the printer setup only what AssignDevModeValues takes over is copied; the settings
    // objects below are assigned whole.
    printerSetup_->AssignDevModeValues(source->printerSetup_);
    textSearchSettings_->Assign(source->textSearchSettings_);
    // Stored settings a template load would otherwise lose.
    modalPreview_ = source->modalPreview_;
    previewFormSettings_->Assign(source->previewFormSettings_);
    backgroundPrintSettings_->Assign(source->backgroundPrintSettings_);
    pdfSettings_->Assign(source->pdfSettings_);
    savePrinterSetup_ = source->savePrinterSetup_;
    OnPageRequest = source->OnPageRequest;

    // The handlers still point to the objects they were set for, so both producers then call the
    // same methods.
    AfterPrint = source->AfterPrint;
    BeforePrint = source->BeforePrint;
    OnCancel = source->OnCancel;
    OnCancelDialogCreate = source->OnCancelDialogCreate;
    OnCancelDialogClose = source->OnCancelDialogClose;
    OnAssignPreviewFormSettings = source->OnAssignPreviewFormSettings;
    OnPreviewFormCreate = source->OnPreviewFormCreate;
    OnPreviewFormClose = source->OnPreviewFormClose;
    OnPrintDialogCreate = source->OnPrintDialogCreate;
    OnPrintDialogClose = source->OnPrintDialogClose;
    OnPrintingComplete = source->OnPrintingComplete;
    OnSaveText = source->OnSaveText;
}

void TppProducer::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove || !component) return;
    // The device is being destroyed elsewhere; without this, BeforeDestruction would free it a
    // second time. FormFreed gets each removed component in the same way.
    if (component == printerDevice_) printerDevice_ = nullptr;
    if (component == fileDevice_) fileDevice_ = nullptr;
    FormFreed(component);
}
