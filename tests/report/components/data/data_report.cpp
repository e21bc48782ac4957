/*
 * Builds small receipt reports for the data component tests and records what they print. A test
 * makes its pipeline first, then adds bands, groups and components bound to it, and prints through
 * a device that keeps the texts of each page under its absolute page number. Texts and AllTexts
 * read that record, so their answers describe the latest printing.
 */
#include "data_report.h"

#include "engine_fixtures.h"

#include "report/components/data/dbcalc.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/basicbands.h"
#include "report/model/bands/detailband.h"
#include "report/model/bands/groupbands.h"
#include "report/model/draw/drawtext.h"
#include "report/model/groups/group.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/report/report.h"

RL_DEFINE_CLASS(TdPageDevice) {}

void TdPageDevice::ReceivePage(TppPage* page) {
    inherited::ReceivePage(page);
    // A page made only for calculation is counted and leaves the texts recorded for its number
    // untouched.
    if (page->Calculation()) {
        ++calculated;
        return;
    }
    // A page received again replaces its earlier texts. The entry is made even when the page draws
    // no text, so AllTexts still gives that page a place.
    QStringList& texts = drawn[page->AbsolutePageNo()];
    texts.clear();
    for (int i = 0; i < page->GetDrawCommandCount(); ++i) {
        auto* text = dynamic_cast<TppDrawText*>(page->GetDrawCommand(i));
        if (text && text->TextComponent())
            texts << text->TextComponent()->Name() + QLatin1Char('=') + text->Text();
    }
}

void DataReportTest::SetUp() {
    form->SetName(QStringLiteral("Form1"));
    report = NewObject<TppReport>(form.get());
    report->SetName(QStringLiteral("rptReceipts"));
    SetA4Page(report);
    device.reset(NewObject<TdPageDevice>(nullptr));
    device->SetPublisher(report->Publisher());
}

TppTestPipeline* DataReportTest::Receipts(std::vector<TppTestPipeline::Row> rows) {
    pipeline =
        Make("plReceipts",
             {{"Client", dtString}, {"Amount", dtDouble}, {"Paid", dtDate}, {"Note", dtString}},
             std::move(rows));
    // AddGroup, AddText and AddCalc hand on the pipeline as it stands when they are called, so
    // this has to come before them.
    report->SetDataPipeline(pipeline);
    return pipeline;
}

TppBand* DataReportTest::AddBand(TClass cls, int height) {
    auto* band = static_cast<TppBand*>(cls->Create(form.get()));
    band->SetReport(report);
    band->SetmmHeight(height);
    return band;
}

TppGroup* DataReportTest::AddGroup(const char* name, const char* field) {
    auto* group = NewObject<TppGroup>(form.get());
    const QString base = QString::fromLatin1(name);
    group->SetName(base);
    auto* header = NewObject<TppGroupHeaderBand>(form.get());
    header->SetName(base + QStringLiteral("Header"));
    header->SetGroup(group);
    header->SetmmHeight(5000);
    auto* footer = NewObject<TppGroupFooterBand>(form.get());
    footer->SetName(base + QStringLiteral("Footer"));
    footer->SetGroup(group);
    footer->SetmmHeight(5000);
    group->SetReport(report);
    group->SetDataPipeline(pipeline);
    group->SetBreakName(QString::fromLatin1(field));
    return group;
}

TppDBText* DataReportTest::AddText(TppBand* band, const char* name, const char* field, int top) {
    auto* text = NewObject<TppDBText>(form.get());
    text->SetName(QString::fromLatin1(name));
    text->SetBand(band);
    text->SetBounds(0, top, 40000, 4000);
    text->SetDataPipeline(pipeline);
    text->SetDataField(QString::fromLatin1(field));
    return text;
}

TppDBCalc* DataReportTest::AddCalc(TppBand* band, const char* name, TppDBCalcType type,
                                   const char* field, int top) {
    auto* calc = NewObject<TppDBCalc>(form.get());
    calc->SetName(QString::fromLatin1(name));
    calc->SetBand(band);
    // Starts 50 mm from the left, clear of the 40 mm wide texts of AddText, so both can share a
    // band at the same top.
    calc->SetBounds(50000, top, 40000, 4000);
    calc->SetDataPipeline(pipeline);
    calc->SetDataField(QString::fromLatin1(field));
    calc->SetDBCalcType(type);
    return calc;
}

void DataReportTest::SetPageHeight(int mm) {
    report->PrinterSetup()->SetPaperHeight(static_cast<float>(mm));
}

void DataReportTest::Print(TppPassSettingType passes) {
    report->SetPassSetting(passes);
    // Without this, pages of an earlier and longer run would stay in the record.
    device->drawn.clear();
    device->calculated = 0;
    TppPageRequest request;
    request.SetPageSetting(psAll);
    device->SetPageRequest(&request);
    device->RequestPage();
}

void DataReportTest::PrintPage(int page) {
    // Only this page is forgotten; the others keep their texts from the last Print. If the page
    // does not arrive again, Texts finds nothing for it.
    device->drawn.erase(page);
    TppPageRequest request;
    request.SetPageSetting(psSinglePage);
    request.SetPageRequested(page);
    device->SetPageRequest(&request);
    device->RequestPage();
}

QStringList DataReportTest::Texts(int page, const QString& name) const {
    QStringList result;
    auto it = device->drawn.find(page);
    if (it == device->drawn.end()) return result;
    // The equals sign is part of the prefix, so "calcAll=4" does not answer for a component named
    // calcA.
    const QString prefix = name + QLatin1Char('=');
    for (const QString& entry : it->second)
        if (entry.startsWith(prefix)) result << entry.mid(prefix.size());
    return result;
}

QString DataReportTest::AllTexts(const QString& name) const {
    QStringList pages;
    // A page without the component adds an empty string: "open" on one page, nothing on the next
    // and "closed" on the third give "open /  / closed".
    for (const auto& [no, texts] : device->drawn)
        pages << Texts(no, name).join(QLatin1Char(','));
    return pages.join(QStringLiteral(" / "));
}
