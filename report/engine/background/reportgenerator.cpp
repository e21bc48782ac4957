#include "report/engine/background/reportgenerator.h"

#include "platform/core/exceptions.h"
#include "report/engine/background/containeradapter.h"
#include "report/foundation/settings.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>
#include <exception>

RL_DEFINE_CLASS(TppBackgroundReportGenerator) {}

TppBackgroundReportGenerator::TppBackgroundReportGenerator(TComponent* owner)
    : TppCommunicator(owner) {}

TppBackgroundReportGenerator::~TppBackgroundReportGenerator() = default;

void TppBackgroundReportGenerator::BeforeDestruction() {
    adapter_.reset();
    inherited::BeforeDestruction();
}

void TppBackgroundReportGenerator::ProcessRequest(const TppBackgroundPrintRequestRef& request) {
    // The main thread waits for this, also when the copy could not be made.
    const auto tell = [this] {
        if (OnContainerCreated) OnContainerCreated();
    };
    auto created = qScopeGuard(tell);
    if (!adapter_) {
        adapter_ = std::make_unique<TppBackgroundContainerAdapter>(request);
        if (adapter_->Error()) {
            errorMessage_ = adapter_->ErrorMessage();
            adapter_.reset();
        }
    }
    created.dismiss();
    tell();

    TppCustomReport* report = adapter_ ? adapter_->Report() : nullptr;
    // A flush while the copy was made: nothing of it is printed.
    if (!report || request->Cancelled()) return;
    // The copy prints here and is not queued again.
    report->BackgroundPrintSettings()->SetEnabled(false);
    report->BackgroundPrintSettings()->SetActive(false);
    const QString failed =
        QStringLiteral("TppBackgroundReportGenerator.ProcessRequest: Cannot Generate Report\n");
    try {
        report->Print();
    } catch (const Exception& e) {
        errorMessage_ = failed + e.Message();
    } catch (const std::exception& e) {
        errorMessage_ = failed + QString::fromLocal8Bit(e.what());
    }
}
