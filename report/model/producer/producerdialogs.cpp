// Every use the producer makes of its dialog forms: the preview form, the print dialog and
// the cancel dialog, each made from the form class registered for its abstract class.
// What these rely on of the abstract classes: the report and language (SetReport,
// SetLanguageIndex); the show, close, destroy and callback hooks (OnShowHook, OnCloseHook,
// OnDestroyHook, OnCallback); ShowModal, Show, Close, Modal, ModalResult; the previewer's
// GetViewer and InitPreview; the print dialog's fields, page request, background settings
// and InitDialog; the cancel dialog's AllowPrintCancel, OnStartTimer and ShowModalWithTimer.
#include "report/model/producer/producer.h"

#include "platform/core/threads.h"
#include "platform/graphics/graphic.h"
#include "platform/ui/application.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/errors.h"
#include "report/foundation/rtti.h"
#include "report/foundation/settings.h"
#include "report/model/devices/device.h"
#include "report/model/pages/pagerequest.h"

#include <QScopeGuard>
#include <utility>

namespace {

const QString kScreenDeviceType = QStringLiteral("Screen");

// A form of the class registered for the abstract dialog class; a program that registered
// none cannot print, and says so.
template <class T> T* NewDialogForm(TComponent* owner) {
    if (T* form = ppCreateDialog<T>(owner)) return form;
    throw EPrintError(
        QStringLiteral("No dialog form is registered for %1.").arg(T::StaticClass()->ClassName()));
}

template <class T> void FreeForm(T*& form) {
    if (T* f = std::exchange(form, nullptr)) f->FreeForm();
}

bool IsForm(TComponent* component, TppCustomForm* form) {
    return form && component == form->FormComponent();
}

} // namespace

// --- preview form -----------------------------------------------------------------------------

void TppProducer::CreatePreviewForm() {
    auto* form = NewDialogForm<TppCustomPreviewer>(this);
    previewForm_ = form;
    form->OnCloseHook = TNotifyEvent::FromFunction(
        [this](TObject*) {
            producing_ = false;
            DoAfterPrint();
            DoOnPreviewFormClose();
        },
        this);
    form->OnDestroyHook =
        TNotifyEvent::FromFunction([this](TObject*) { previewForm_ = nullptr; }, this);
    form->OnCallback = TNotifyEvent::FromFunction(
        [this](TObject*) {
            Cancel();
            DoOnCancel();
        },
        this);
    form->SetReport(this);
    form->SetLanguageIndex(TppLanguageType(languageIndex_));
    form->Icon = ReportIcon();
    form->InitPreview();
}

void TppProducer::ApplyPreviewFormSettings() {
    if (!previewForm_) return;
    if (TComponent* viewer = previewForm_->GetViewer()) {
        // The viewer lives in the preview's layer: it is reached by name.
        if (const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(viewer->ClassType())) {
            TppZoomSettingType zoom = previewFormSettings_->ZoomSetting();
            rtti->SetPropValue(viewer, QStringLiteral("ZoomSetting"), std::uint8_t(zoom));
            if (zoom == zsPercentage)
                rtti->SetPropValue(viewer, QStringLiteral("ZoomPercentage"),
                                   std::int32_t(previewFormSettings_->ZoomPercentage()));
        }
    }
    previewForm_->SetWindowState(previewFormSettings_->WindowState());
}

void TppProducer::ShowPreviewForm() {
    TppCustomPreviewer* form = previewForm_;
    if (!modalPreview_) {
        form->Show();
        PrintJob();
        return;
    }
    form->OnShowHook = TNotifyEvent::FromFunction(
        [this](TObject*) {
            if (deviceType_ == kScreenDeviceType) PrintJob();
        },
        this);
    // A modal preview is over once it returns; the next Print makes a new one.
    bool closed = false;
    auto done = qScopeGuard([&] {
        if (!closed) producing_ = false;
        FreePreviewForm();
    });
    form->ShowModal();
    closed = true;
}

void TppProducer::FreePreviewForm() {
    FreeForm(previewForm_);
}

// --- print dialog -----------------------------------------------------------------------------

void TppProducer::CreatePrintDialog() {
    auto* dialog = NewDialogForm<TppCustomPrintDialog>(Application());
    printDialog_ = dialog;
    dialog->FormComponent()->FreeNotification(this);
    dialog->SetReport(this);
    dialog->SetLanguageIndex(TppLanguageType(languageIndex_));
    dialog->Designing = Owner() && Owner()->IsDesigning();
    dialog->DeviceType = deviceType_;
    dialog->Icon = ReportIcon();
    if (auto* printerDevice = dynamic_cast<IppPrinterDevice*>(printerDevice_))
        dialog->Printer = printerDevice->GetPrinter();
    dialog->AllowPrintToArchive = allowPrintToArchive_;
    dialog->AllowPrintToFile = allowPrintToFile_;
    dialog->ArchiveFileName = archiveFileName_;
    dialog->SetBackgroundPrintSettings(backgroundPrintSettings_);
    dialog->TextFileName = textFileName_;
    if (!dialog->PageRequest()) {
        dialogRequest_ = NewObject<TppPageRequest>();
        dialog->SetPageRequest(dialogRequest_);
    }
    dialog->PageRequest()->SetPageRequested(currentPage_);
    dialog->InitDialog();
}

bool TppProducer::RunPrintDialog() {
    TModalResult result = printDialog_->ShowModal();
    DoOnPrintDialogClose();
    if (!printDialog_) return false;
    TppBackgroundPrintSettings* chosen = printDialog_->GetBackgroundPrintSettings();
    backgroundPrintSettings_->SetActive(chosen ? chosen->Active() : printDialog_->BackgroundPrint);
    printChoice_.Made = true;
    printChoice_.ToFile = printDialog_->PrintToFile;
    printChoice_.ToArchive = printDialog_->PrintToArchive;
    printChoice_.DeviceType = printDialog_->DeviceType;
    printChoice_.TextFileName = printDialog_->TextFileName;
    printChoice_.ArchiveFileName = printDialog_->ArchiveFileName;
    printChoice_.PageRequest = printDialog_->PageRequest();
    return result == mrOk;
}

void TppProducer::FreePrintDialog() {
    FreeForm(printDialog_);
    FreeAndNil(dialogRequest_);
}

// --- cancel dialog ----------------------------------------------------------------------------

void TppProducer::CreateCancelDialog(TppDevice* printingDevice) {
    auto* dialog = NewDialogForm<TppCustomCancelDialog>(Application());
    cancelDialog_ = dialog;
    dialog->FormComponent()->FreeNotification(this);
    dialog->SetReport(this);
    dialog->SetLanguageIndex(TppLanguageType(languageIndex_));
    dialog->Icon = ReportIcon();
    dialog->AllowPrintCancel = true;
    dialog->OnCallback = TNotifyEvent::FromFunction(
        [this](TObject*) {
            Cancel();
            DoOnCancel();
        },
        this);
    dialog->OnCloseHook = TNotifyEvent::FromFunction(
        [this](TObject*) {
            DoOnCancelDialogClose();
            if (TppDevice* device = fileDevice_ ? fileDevice_ : printerDevice_)
                device->SetCancelDialog(nullptr);
        },
        this);
    printingDevice->SetCancelDialog(dialog);
}

void TppProducer::RunCancelDialog() {
    TppCustomCancelDialog* dialog = cancelDialog_;
    if (!modalCancelDialog_) {
        dialog->Show();
        PrintJob();
        return;
    }
    // The job runs from the dialog's timer inside its modal loop; what it raises is carried
    // out of the loop to the caller instead of into an error box.
    jobError_ = nullptr;
    dialog->OnStartTimer = TNotifyEvent::FromFunction(
        [this](TObject*) {
            try {
                PrintJob();
            } catch (...) {
                jobError_ = std::current_exception();
            }
            if (cancelDialog_ && cancelDialog_->Modal() && cancelDialog_->ModalResult() == mrNone)
                cancelDialog_->SetModalResult(jobError_ ? mrAbort : mrOk);
        },
        this);
    dialog->ShowModalWithTimer();
    if (std::exception_ptr error = std::exchange(jobError_, nullptr)) std::rethrow_exception(error);
}

void TppProducer::CloseCancelDialog() {
    if (!cancelDialog_) return;
    if (cancelDialog_->Modal())
        cancelDialog_->SetModalResult(mrOk);
    else
        cancelDialog_->Close();
}

void TppProducer::ReleaseCancelDialog() {
    if (!cancelDialog_) return;
    for (TppDevice* device : {printerDevice_, fileDevice_})
        if (device && device->CancelDialog() == cancelDialog_) device->SetCancelDialog(nullptr);
    FreeForm(cancelDialog_);
}

// --- no-data dialog ----------------------------------------------------------------------------

TppCustomNoDataDialog* TppProducer::CreateNoDataDialog() {
    if (!IsMainThread()) return nullptr;
    auto* dialog = ppCreateDialog<TppCustomNoDataDialog>(Application());
    if (!dialog) return nullptr;
    dialog->SetReport(this);
    dialog->SetLanguageIndex(language_);
    dialog->Icon = ReportIcon();
    return dialog;
}

TIcon* TppProducer::ReportIcon() const {
    return icon_ && !icon_->Empty() ? icon_ : nullptr;
}

void TppProducer::FormFreed(TComponent* component) {
    if (IsForm(component, previewForm_)) previewForm_ = nullptr;
    if (IsForm(component, printDialog_)) printDialog_ = nullptr;
    if (IsForm(component, cancelDialog_)) cancelDialog_ = nullptr;
}
