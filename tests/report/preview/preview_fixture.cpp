/*
 * Builds a report with one detail band and one field, prints it to the screen and hands the tests
 * the preview window that comes up. SetUp leaves the field without a pipeline; UseRecords supplies
 * it, and Show calls that before it prints. The band's BeforePrint counts records and runs the
 * hook set by AtRecord, which lets a test act in the middle of a run.
 */
#include "preview_fixture.h"

#include "platform/ui/forms.h"
#include "report/components/data/dbtext.h"
#include "report/model/bands/band.h"
#include "report/model/report/report.h"
#include "report/preview/viewer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

void PreviewReportTest::SetUp() {
    DeviceReportTest::SetUp();
    device->SetPublisher(nullptr);
    report->SetModalPreview(false);
    report->SetDeviceType(QStringLiteral("Screen"));
    detail = Band(ppbtDetail, 11000);
    auto* no = NewObject<TppDBText>(form.get());
    no->SetName(QStringLiteral("No"));
    no->SetBand(detail);
    no->SetDataField(QStringLiteral("No"));
    no->SetBounds(0, 0, 30000, 5000);
    detail->BeforePrint = TNotifyEvent::FromFunction([this](TObject*) {
        ++recordsPrinted;
        if (recordsPrinted != atRecord_ || !atRecordFn_) return;
        // Moved out and cleared before the call, so that fn may set the next hook through AtRecord
        // without losing it.
        auto fn = std::move(atRecordFn_);
        atRecordFn_ = nullptr;
        fn();
    });
}

void PreviewReportTest::TearDown() {
    // The report frees a window that is still up.
    DeviceReportTest::TearDown();
}

void PreviewReportTest::UseRecords(int records) {
    // The old pipeline goes first, which frees its name for the new one; the field is then pointed
    // at the replacement.
    if (TComponent* before = form->FindComponent(QStringLiteral("Records"))) before->Free();
    Records(records);
    static_cast<TppDBText*>(form->FindComponent(QStringLiteral("No")))
        ->SetDataPipeline(report->DataPipeline());
}

TppPrintPreview* PreviewReportTest::Show(int records) {
    UseRecords(records);
    report->Print();
    window = dynamic_cast<TppPrintPreview*>(report->PreviewForm());
    return window;
}

TppPreview* PreviewReportTest::Controller() const {
    return window ? dynamic_cast<TppPreview*>(window->Preview()) : nullptr;
}

TppViewer* PreviewReportTest::Viewer() const {
    return window ? static_cast<TppViewer*>(window->GetViewer()) : nullptr;
}

void PreviewReportTest::AtRecord(int n, std::function<void()> fn) {
    atRecord_ = n;
    atRecordFn_ = std::move(fn);
}

bool PreviewReportTest::SpinUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
