/*
 * Gives each test a form holding an A4 report and a device joined to the report's publisher, then
 * fills them through helpers for boxes, sub-reports and numbered records. Components are created
 * with the form as owner, so one reset ends a case. A band must exist before a box or sub-report
 * is put on it.
 */
#include "report_fixture.h"

#include "report/model/bands/band.h"
#include "report/model/data/datapipeline.h"
#include "report/model/devices/publisher.h"
#include "report/model/report/childreport.h"

void RealReportTest::SetUp() {
    RegisterEngineTestClasses();
    // A test of many cases starts each afresh on a new form.
    if (!form) form = TOwned<TPipelineForm>(NewObject<TPipelineForm>(nullptr));
    form->SetName(QStringLiteral("Form1"));
    report = NewObject<TppReport>(form.get());
    report->SetName(QStringLiteral("rptMain"));
    SetA4Page(report);
    device = NewObject<TtgPageDevice>(form.get());
    device->SetPublisher(report->Publisher());
}

// The form goes while the test classes are still registered; report and device must not be used
// again until SetUp has run.
void RealReportTest::TearDown() {
    form.reset();
    UnregisterEngineTestClasses();
}

TtgFieldBox* RealReportTest::AddField(TppBand* band, const char* name, const char* field,
                                      TppDataPipeline* pipeline, int top, int height) {
    auto* box = NewObject<TtgFieldBox>(form.get());
    box->SetName(QString::fromLatin1(name));
    box->SetBand(band);
    box->SetBounds(0, top, 40000, height);
    box->SetDataField(QString::fromLatin1(field));
    box->SetDataPipeline(pipeline);
    return box;
}

TppSubReport* RealReportTest::AddSubReport(TppBand* band, const char* name,
                                           TppPrintBehaviorType behavior, int top, int height) {
    auto* sub = NewObject<TppSubReport>(form.get());
    sub->SetName(QString::fromLatin1(name));
    sub->SetBand(band);
    sub->MainReportChanged();
    // The cases lay out the child's bands themselves.
    TppCustomReport* child = sub->GetChildReport();
    // The loop ends only because freeing a band also takes it out of the child's list.
    while (child && child->BandCount() > 0)
        child->Bands(child->BandCount() - 1)->Free();
    sub->SetPrintBehavior(behavior);
    sub->SetmmTop(top);
    sub->SetmmHeight(height);
    return sub;
}

TppTestPipeline* RealReportTest::Numbers(const char* name, int n, std::vector<int> keys) {
    std::vector<TppTestPipeline::Row> rows;
    // Records count from 1 but keys from 0: with keys {1, 1, 3}, record 3 gets Key 3. Keys that
    // are given must number at least n; without them Key is 0.
    for (int i = 1; i <= n; ++i)
        rows.push_back({Variant(i), Variant(keys.empty() ? 0 : keys[static_cast<size_t>(i - 1)])});
    return Make(name, {{"No", dtInteger}, {"Key", dtInteger}}, std::move(rows), false);
}

QStringList RealReportTest::Texts(int page, const QString& prefix) const {
    QStringList texts;
    for (const QString& command : device->Commands(page, prefix))
        texts << command.section(QLatin1Char(' '), 0, -2);
    return texts;
}
