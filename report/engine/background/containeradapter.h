#pragma once
// TppBackgroundContainerAdapter: on the worker thread, re-creates the report's owner from
// its class, finds the report copy in it by name, loads the copy from the request's stream
// and sets it up to print without dialogs to the request's device. What goes wrong is
// recorded as a message, never shown.

#include "report/engine/background/backgroundrequest.h"

#include <QString>

class TComponent;
class TppBackgroundEventListener;
class TppCustomReport;
class TppPageRequest;
class TppPrinterSetup;

class TppBackgroundContainerAdapter {
public:
    // Raises EBackgroundPrintError for a request the owner of which cannot be made;
    // another failure while the copy loads passes on as it came.
    explicit TppBackgroundContainerAdapter(const TppBackgroundPrintRequestRef& request);
    // Frees the container under the global component-name lock.
    ~TppBackgroundContainerAdapter();
    TppBackgroundContainerAdapter(const TppBackgroundContainerAdapter&) = delete;
    TppBackgroundContainerAdapter& operator=(const TppBackgroundContainerAdapter&) = delete;

    // Makes the container and finds the report; false with the error recorded otherwise.
    bool CreateContainer(const TppBackgroundPrintRequest* request);

    TComponent* Container() const { return container_; }
    TppCustomReport* Report() const { return report_; }
    TppPageRequest* PageRequest() const { return pageRequest_.get(); }
    TppPrinterSetup* PrinterSetup() const { return printerSetup_.get(); }
    bool Error() const { return !errorMessage_.isEmpty(); }
    const QString& ErrorMessage() const { return errorMessage_; }

private:
    void SetError(const QString& message) { errorMessage_ = message; }
    void FreeContainer();

    TppBackgroundPrintRequestRef request_;
    TComponent* container_ = nullptr;
    TppCustomReport* report_ = nullptr;
    TOwned<TppPageRequest> pageRequest_;
    TOwned<TppPrinterSetup> printerSetup_;
    TppBackgroundEventListener* listener_ = nullptr;
    QString errorMessage_;
};
