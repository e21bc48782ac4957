#pragma once
// TppBackgroundPrintRequest: one background print job, made on the main thread from a
// report and read by the worker that prints it. The worker re-creates the report's owner
// from its class and loads the report copy from the stream kept here. The queue and the
// running worker share the request, so that a flush never frees it under the worker.

#include "platform/core/object.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

class TppPageRequest;
class TppPrinterSetup;

// The value of one auto search field, found again in the copy by pipeline and field.
struct TppAutoSearchValue {
    QString DataPipelineName;
    QString FieldName;
    QString SearchExpression;
};

class TppBackgroundPrintRequest {
public:
    // Raises EBackgroundPrintError when the producer cannot print in the background.
    TppBackgroundPrintRequest(TObject* producer, TppPageRequest* pageRequest,
                              const QString& deviceType, const QString& textFileName,
                              const QString& archiveFileName);
    ~TppBackgroundPrintRequest();
    TppBackgroundPrintRequest(const TppBackgroundPrintRequest&) = delete;
    TppBackgroundPrintRequest& operator=(const TppBackgroundPrintRequest&) = delete;

    const QString& ProducerName() const { return producerName_; }
    const QString& DeviceType() const { return deviceType_; }
    TClass OwnerClass() const { return ownerClass_; }
    TppPageRequest* PageRequest() const { return pageRequest_.get(); }
    TppPrinterSetup* PrinterSetup() const { return printerSetup_.get(); }
    const QString& ArchiveFileName() const { return archiveFileName_; }
    const QString& TextFileName() const { return textFileName_; }
    const QByteArray& ReportStream() const { return reportStream_; }
    const std::vector<TppAutoSearchValue>& AutoSearchValues() const { return autoSearch_; }

    // Asked from the main thread (a flush); the worker stops its report at the next page.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }

private:
    QString producerName_;
    QString deviceType_;
    TClass ownerClass_ = nullptr;
    TOwned<TppPageRequest> pageRequest_;
    TOwned<TppPrinterSetup> printerSetup_;
    QString archiveFileName_;
    QString textFileName_;
    QByteArray reportStream_;
    std::vector<TppAutoSearchValue> autoSearch_;
    std::atomic<bool> cancelled_{false};
};

using TppBackgroundPrintRequestRef = std::shared_ptr<TppBackgroundPrintRequest>;

// Puts the values into the copy's fields of the same pipeline and field.
void ppApplyAutoSearchValues(TObject* report, const std::vector<TppAutoSearchValue>& values);
