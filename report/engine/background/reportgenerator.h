#pragma once
// TppBackgroundReportGenerator: on the worker thread, has the container adapter make the
// report copy and prints it. Its failures are recorded as a message for the thread.

#include "report/engine/background/backgroundrequest.h"
#include "report/foundation/communicator.h"

#include <QString>
#include <functional>
#include <memory>

class TppBackgroundContainerAdapter;

class TppBackgroundReportGenerator : public TppCommunicator {
    RL_CLASS(TppBackgroundReportGenerator, TppCommunicator)
public:
    explicit TppBackgroundReportGenerator(TComponent* owner);
    ~TppBackgroundReportGenerator() override;

    // Makes the copy when there is none yet, tells OnContainerCreated in every case, then
    // prints the copy in this thread. EBackgroundPrintError of the adapter passes on.
    void ProcessRequest(const TppBackgroundPrintRequestRef& request);

    TppBackgroundContainerAdapter* ContainerAdapter() const { return adapter_.get(); }
    bool Error() const { return !errorMessage_.isEmpty(); }
    const QString& ErrorMessage() const { return errorMessage_; }

    std::function<void()> OnContainerCreated;

    void BeforeDestruction() override;

private:
    std::unique_ptr<TppBackgroundContainerAdapter> adapter_;
    QString errorMessage_;
};
