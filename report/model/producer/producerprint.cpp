// The producer's road to the printer and to files: the devices of a job, the end of a
// print, and the printer used for measuring and printing.
#include "report/model/producer/producer.h"

#include "platform/core/threads.h"
#include "platform/ui/dialogs.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/rtti.h"
#include "report/foundation/settings.h"
#include "report/foundation/utils.h"
#include "report/model/devices/device.h"
#include "report/model/devices/publisher.h"
#include "report/model/pages/pagerequest.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <optional>

namespace {

// Gives null for a null device as well as for one that is no printer device, so callers need just
// the one check.
TppPrinter* PrinterOf(TppDevice* device) {
    auto* printerDevice = dynamic_cast<IppPrinterDevice*>(device);
    return printerDevice ? printerDevice->GetPrinter() : nullptr;
}

} // namespace

// Prepares the devices, lets the user choose, then runs the job from the cancel dialog, in the
// background or directly. A file device takes precedence over the printer device as the one that
// prints. The exits before the job call FinishPrint once the setup copy and the devices may exist.
void TppProducer::PrintToPrinter() {
    TClass deviceClass = GetDeviceClass();
    // An open cancel dialog belongs to a print already under way, so its producing_ flag is left
    // as it is.
    if (cancelDialog_ || !deviceClass) {
        // Nothing is printed, so nothing is being produced either.
        if (!cancelDialog_) producing_ = false;
        return;
    }
    TClass printerClass = ppFindDeviceClass(QStringLiteral("Printer"));
    if (!printerClass) {
        producing_ = false;
        throw EPrintError(QStringLiteral("No printer device is registered in this program."));
    }
    printerSetupChanged_ = false;
    // This copy serves twice: it shows below whether the dialog changed the setup, and FinishPrint
    // restores the setup from it unless savePrinterSetup_ is on.
    savedPrinterSetup_ = new TppPrinterSetup(nullptr);
    savedPrinterSetup_->Assign(printerSetup_);

    // A background job without a print dialog makes its printer on the worker that prints
    // it: making one here would only keep the caller waiting on the print server.
    TppPrinter* printer = nullptr;
    // May be called twice: the second call does nothing if the dialog already needed the device,
    // and makes it if background printing was switched off in between.
    const auto makePrinterDevice = [&] {
        if (printerDevice_) return;
        printerDevice_ = dynamic_cast<TppDevice*>(printerClass->Create(this));
        printerDevice_->SetStackable(true);
        printerDevice_->SetLanguageIndex(languageIndex_);
        printer = PrinterOf(printerDevice_);
        if (printer) printer->SetPrinterSetup(printerSetup_);
    };
    const bool askUser = showPrintDialog_ || InDesignState(pppcPrinting);
    if (askUser || !backgroundPrintSettings_->Active()) makePrinterDevice();

    if (askUser) CreatePrintDialog();
    DoOnPrintDialogCreate();
    // The dialog stays allocated after it closes, because printChoice_.PageRequest still points to
    // the request it used; FinishPrint frees both.
    if (printDialog_ && !RunPrintDialog()) {
        FinishPrint();
        return;
    }

    // Read only now, because RunPrintDialog writes the user's choice into these settings.
    const bool background = backgroundPrintSettings_->Active();
    if (!background) {
        makePrinterDevice();
        TppDevice* made = CreateFileDevice(deviceClass);
        if (fileDevice_ && made) {
            made->Free();
            throw ETessalyError(QStringLiteral(
                "TppProducer.PrintToPrinter: The file device has already been created."));
        }
        fileDevice_ = made;
        if (!fileDevice_) {
            // A usable printer is demanded only when no file device was made, so printing to a
            // file works without one.
            if (!printer || !printer->GetDC()) {
                MessageDlg(ppGetLanguageText(1020), mtWarning, {mbOK});
                FinishPrint();
                return;
            }
            if (printChoice_.PageRequest) printerDevice_->SetPageRequest(printChoice_.PageRequest);
        }
    }

    TppDevice* printing = fileDevice_ ? fileDevice_ : printerDevice_;
    // Null for a background job that showed no dialog, since neither device was made for it above.
    if (printing) {
        printing->SetPublisher(publisher_);
        DeviceAssigned(printing);
    }
    // The dialog's choices reach the report.
    if (printing == printerDevice_ && printer) SetPrinterSetup(printer->GetPrinterSetup());
    // Pages cached under the old setup no longer fit, so they are dropped before the job. The flag
    // makes FinishPrint drop them once more, as the pages of this job must not outlive its setup.
    if (!printerSetup_->IsEqual(savedPrinterSetup_)) {
        printerSetupChanged_ = true;
        producing_ = false;
        publisher_->ResetPageCache();
        Reset();
        producing_ = true;
    }

    if (showCancelDialog_ && !background) CreateCancelDialog(printing);
    DoOnCancelDialogCreate();
    // Runs on every way out, a throwing job included, and detaches the dialog from the devices
    // before freeing it.
    auto release = qScopeGuard([this] { ReleaseCancelDialog(); });
    if (cancelDialog_) {
        RunCancelDialog();
    } else if (background) {
        // Declared before the handover so that cleanup also follows a failure, yet after
        // printChoice_ has been passed on, which FinishPrint clears.
        auto finish = qScopeGuard([this] { FinishPrint(); });
        if (printChoice_.Made)
            InternalPrintInBackground(printChoice_.PageRequest, printChoice_.DeviceType,
                                      printChoice_.TextFileName, printChoice_.ArchiveFileName);
        else
            PrintInBackground();
    } else {
        PrintJob();
    }
}

// Returns null when the output belongs on the printer. The dialog's answers, once made, outweigh
// the device class: with ToFile and ToArchive both false the result is null even if deviceClass is
// a file device.
TppDevice* TppProducer::CreateFileDevice(TClass deviceClass) {
    const TPrintChoice& choice = printChoice_;
    auto make = [this](TClass cls) {
        auto* device = cls ? dynamic_cast<TppDevice*>(cls->Create(this)) : nullptr;
        if (device) device->SetLanguageIndex(languageIndex_);
        return device;
    };
    TppDevice* device = nullptr;
    // Archive classes are excluded here so that they reach the branch below and get the archive
    // file name, not the text one.
    const bool textType =
        choice.Made
            ? choice.ToFile
            : ppClassDescendsFrom(deviceClass, QStringLiteral("TppFileDevice")) &&
                  !ppClassDescendsFrom(GetDeviceClass(), QStringLiteral("TppArchiveDevice"));
    if (textType) {
        TClass cls = choice.Made ? ppFindDeviceClass(choice.DeviceType) : deviceClass;
        device = make(cls);
        if (!device) return nullptr;
        if (ppClassDescendsFrom(cls, QStringLiteral("TppTextFileDevice"))) {
            if (auto* text = dynamic_cast<IppTextFileDevice*>(device)) {
                text->SetReport(this);
                text->SetOnSaveText(TppSaveTextEvent(this, &TppProducer::SaveText));
                text->SetFileType(textFileType_);
            }
        }
        TraPropDescription desc;
        const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(device->ClassType());
        // The property is looked up by name, so a device without PDFSettings is simply passed
        // over.
        if (rtti &&
            rtti->GetPropDescription(device->ClassType(), QStringLiteral("PDFSettings"), desc))
            rtti->SetPropValue(device, QStringLiteral("PDFSettings"),
                               static_cast<TObject*>(pdfSettings_));
        if (auto* file = dynamic_cast<IppFileDevice*>(device))
            file->SetFileName(choice.Made ? choice.TextFileName : textFileName_);
    } else if (choice.Made ? choice.ToArchive
                           : ppClassDescendsFrom(deviceClass, QStringLiteral("TppArchiveDevice"))) {
        TClass cls = deviceClass;
        // If the dialog asks for an archive but names a device type that is none, the class
        // registered as "ArchiveFile" is used instead.
        if (choice.Made) {
            cls = ppFindDeviceClass(choice.DeviceType);
            if (!ppClassDescendsFrom(cls, QStringLiteral("TppArchiveDevice")))
                cls = ppFindDeviceClass(QStringLiteral("ArchiveFile"));
        }
        device = make(cls);
        if (!device) return nullptr;
        if (auto* file = dynamic_cast<IppFileDevice*>(device))
            file->SetFileName(choice.Made ? choice.ArchiveFileName : archiveFileName_);
    }
    if (device && choice.PageRequest) device->SetPageRequest(choice.PageRequest);
    return device;
}

// Ends a print and releases what PrintToPrinter made. The setup has to be restored before its
// saved copy is freed.
void TppProducer::FinishPrint() {
    CloseCancelDialog();
    if (printerSetupChanged_) {
        producing_ = false;
        publisher_->ResetPageCache();
        Reset();
        producing_ = true;
    }
    // The dialog's choices last only for this job unless the report keeps them.
    if (!savePrinterSetup_ && savedPrinterSetup_) SetPrinterSetup(savedPrinterSetup_);
    {
        // Background printing creates components at the same time. A job handed to the
        // background made none here, and its caller must not wait while a worker makes its
        // report copy under this lock.
        std::optional<TNameSpaceWriteLock> lock;
        if (printDialog_ || dialogRequest_ || fileDevice_ || printerDevice_) lock.emplace();
        FreePrintDialog();
        FreeAndNil(savedPrinterSetup_);
        FreeAndNil(fileDevice_);
        FreeAndNil(printerDevice_);
    }
    // Clears a request pointer that is now dangling, and Made, which would otherwise impose these
    // choices on a later print without a dialog.
    printChoice_ = TPrintChoice();
    producing_ = false;
    printerSetupChanged_ = false;
    SendEvent(ppevPrintJobFinished);
}

// Looks first for the producer's own printer, then the job's device, then the shared printer. The
// result can be null, for instance when there is no shared printer.
TppPrinter* TppProducer::GetPrinter() {
    // Taking the setup may ask the setup for its printer again.
    const bool takeSetup = !inGetPrinter_;
    // A nested call finds the flag set and returns a printer without assigning the setup, which
    // ends the recursion; the rollback restores the flag on return.
    QScopedValueRollback<bool> busy(inGetPrinter_, true);
    if (privatePrinter_) {
        if (takeSetup) privatePrinter_->SetPrinterSetup(printerSetup_);
        return privatePrinter_;
    }
    // No setup is assigned here, because makePrinterDevice gave it to this printer when the device
    // was made.
    if (printerDevice_) return PrinterOf(printerDevice_);
    TppPrinter* shared = ppGetSharedPrinter();
    if (ppIsMainThreadContext() || !shared) {
        if (shared && takeSetup) shared->SetPrinterSetup(printerSetup_);
        return shared;
    }
    // Kept for later calls, where it comes before the device's printer and the shared one.
    privatePrinter_ = NewObject<TppPrinter>();
    if (takeSetup) privatePrinter_->SetPrinterSetup(printerSetup_);
    return privatePrinter_;
}
