/*
 * Builds the worker's private copy of a report and prepares it to print unattended. The
 * constructor creates a new owner from the request's class, finds the report in it by name, loads
 * the template and the search values, and only then applies the job's settings. A listener
 * subscribed to the copy hands over the page request when printing starts and turns a cancelled
 * request into a cancelled report. A container that cannot be made leaves an adapter with an error
 * and no report, while a template that cannot be loaded throws.
 */
#include "report/engine/background/containeradapter.h"

#include "platform/core/component.h"
#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/core/threads.h"
#include "report/foundation/communicator.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/printersetup.h"
#include "report/model/devices/device.h"
#include "report/model/devices/publisher.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/report/customreport.h"
#include "report/templates/reporttemplate.h"

#include <QScopeGuard>
#include <exception>

// Hears the copy's print job start, to hand the request's pages to its devices, and each
// page's end, where a cancelled job stops on the thread that prints it.
class TppBackgroundEventListener : public TppCommunicator {
    RL_CLASS(TppBackgroundEventListener, TppCommunicator)
public:
    explicit TppBackgroundEventListener(TComponent* owner) : TppCommunicator(owner) {}
    // The listener owns none of these three pointers; the adapter sets them before it subscribes
    // the listener and keeps their targets alive.
    TppCustomReport* report = nullptr;
    TppPageRequest* pageRequest = nullptr;
    const TppBackgroundPrintRequest* request = nullptr;

    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override {
        inherited::EventNotify(sender, eventID, params);
        if (!report || sender != report) return;
        if (eventID == ppevBeforePrint) {
            TppPublisher* publisher = report->Publisher();
            for (int i = 0; i < publisher->GetDeviceCount(); ++i)
                publisher->GetDevice(i)->SetPageRequest(pageRequest);
        } else if (eventID == ppevEndPage && request && request->Cancelled() &&
                   !report->Cancelled()) {
            report->Cancel();
        }
    }
};

RL_DEFINE_CLASS(TppBackgroundEventListener) {}

TppBackgroundContainerAdapter::TppBackgroundContainerAdapter(
    const TppBackgroundPrintRequestRef& request)
    : request_(request) {
    pageRequest_.reset(NewObject<TppPageRequest>());
    printerSetup_.reset(NewObject<TppPrinterSetup>(nullptr));
    listener_ = NewObject<TppBackgroundEventListener>(nullptr);
    // The mask names the two events that EventNotify acts on; a new case there needs its bit here.
    listener_->EventMask().set(ppevBeforePrint);
    listener_->EventMask().set(ppevEndPage);
    // A failure here leaves no half-made adapter behind.
    auto undo = qScopeGuard([this] {
        // The destructor does not run when the constructor throws, so this guard cleans up. The
        // container goes first, because its report may already have the listener as a subscriber.
        FreeContainer();
        FreeAndNil(listener_);
    });
    {
        // Held only while the owner and its components are made, not during the longer template
        // load, since other threads may be waiting for it.
        TNameSpaceWriteLock lock;
        CreateContainer(request.get());
    }
    if (!report_) {
        // The error is already recorded and the container is gone; the listener is left for the
        // destructor. A null request also ends here, before its first use below.
        undo.dismiss();
        return;
    }

    TMemoryStream stream;
    const QByteArray& bytes = request->ReportStream();
    stream.Write(bytes.constData(), bytes.size());
    // Writing left the position at the end; without the rewind the load would find nothing to
    // read.
    stream.Seek(0, soFromBeginning);
    try {
        TppReportTemplateRTTI::LoadFromStream(report_, stream);
    } catch (const Exception& e) {
        // Rethrown as the background error type, whose message the worker records without a class
        // name in front.
        throw EBackgroundPrintError(
            QStringLiteral("TppBackgroundContainerAdapter.Create: Cannot load the report from "
                           "its template\n") +
            e.Message());
    }
    // Must follow the load, so that the values go into the fields the template has brought.
    ppApplyAutoSearchValues(report_, request->AutoSearchValues());
    pageRequest_->Assign(request->PageRequest());
    printerSetup_->Assign(request->PrinterSetup());
    listener_->report = report_;
    listener_->pageRequest = pageRequest_.get();
    listener_->request = request.get();
    report_->AddEventSubscriber(listener_);

    // These settings also come after the load, so that they replace what the template holds for
    // them.
    report_->SetArchiveFileName(request->ArchiveFileName());
    report_->SetDeviceType(request->DeviceType());
    // Message processing and the three dialogs belong to the main thread, and this report runs on
    // a worker.
    report_->SetEnableProcessMessages(false);
    report_->SetPrinterSetup(printerSetup_.get());
    report_->SetShowAutoSearchDialog(false);
    report_->SetShowCancelDialog(false);
    report_->SetShowPrintDialog(false);
    report_->SetTextFileName(request->TextFileName());
    undo.dismiss();
}

TppBackgroundContainerAdapter::~TppBackgroundContainerAdapter() {
    // Unsubscribed while both still exist; afterwards the listener and the report can be freed
    // separately.
    if (report_ && listener_) report_->RemoveEventSubscriber(listener_);
    FreeAndNil(listener_);
    FreeContainer();
}

void TppBackgroundContainerAdapter::FreeContainer() {
    // The report belongs to the container and goes with it, so the pointer is only cleared.
    report_ = nullptr;
    if (!container_) return;
    // CreateContainer gets here with the constructor's lock still held, so the same thread must be
    // able to take this lock twice.
    TNameSpaceWriteLock lock;
    FreeAndNil(container_);
}

bool TppBackgroundContainerAdapter::CreateContainer(const TppBackgroundPrintRequest* request) {
    const QString where = QStringLiteral("TppBackgroundContainerAdapter.CreateContainer: ");
    if (!request) {
        SetError(where + QStringLiteral("Request cannot be nil."));
        return false;
    }
    TClass ownerClass = request->OwnerClass();
    if (!ownerClass) {
        SetError(where + QStringLiteral("Request.OwnerClass cannot be nil."));
        return false;
    }
    // Whatever the owner's construction raises is this job's error, caught here on the
    // worker: the application's handler belongs to the main thread.
    TObject* made = nullptr;
    try {
        // Created without an owner, so the adapter alone has to free it.
        made = ownerClass->Create(nullptr);
    } catch (const Exception& e) {
        SetError(QString::fromLatin1(e.ClassName()) + QStringLiteral(": ") + e.Message());
        return false;
    } catch (const std::exception& e) {
        SetError(QStringLiteral("Exception: ") + QString::fromLocal8Bit(e.what()));
        return false;
    }
    container_ = dynamic_cast<TComponent*>(made);
    if (!container_) {
        // An object that is no component never reached container_, so FreeContainer would miss it.
        if (made) made->Free();
        SetError(where + QStringLiteral("Cannot create container: ") + ownerClass->ClassName());
        return false;
    }
    // Finds only what the owner's construction creates under this name; a report added or renamed
    // afterwards in the original owner ends in the error below.
    TComponent* found = container_->FindComponent(request->ProducerName());
    if (!found) {
        SetError(where + QStringLiteral("Cannot find producer in owner: ") +
                 request->ProducerName());
        FreeContainer();
        return false;
    }
    report_ = dynamic_cast<TppCustomReport*>(found);
    if (!report_) {
        // The message is put together before FreeContainer, which destroys the found component
        // along with its owner.
        SetError(where + QStringLiteral("Component found for ") + request->ProducerName() +
                 QStringLiteral(" is not a TppProducer: ") + found->ClassName());
        FreeContainer();
        return false;
    }
    return true;
}
