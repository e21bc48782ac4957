/*
 * Builds small reports in memory, prints them to a device that records the texts drawn on each
 * page, and hands those texts back to the tests. SetUp creates the report and the device, both
 * owned by the form, so the building methods depend on it. Records has to come before MakeGroup,
 * which takes over the report's data pipeline at the moment of the call. Print sends a page
 * request through the device, ReceivePage files the texts under their page number, and Texts and
 * PerPage read them from there.
 */
#include "variable_report.h"

#include "platform/core/datetime.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/detailband.h"
#include "report/model/bands/groupbands.h"
#include "report/model/draw/drawtext.h"
#include "report/model/groups/group.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"

#include <QDateTime>

RL_DEFINE_CLASS(TTextPageDevice) {}

void TTextPageDevice::ReceivePage(TppPage* page) {
    inherited::ReceivePage(page);
    // Pages that are only calculated carry no output to compare, so they are not recorded.
    if (page->Calculation()) return;
    page->UpdateDrawCommands(nullptr);
    QStringList& texts = drawn[page->AbsolutePageNo()];
    // A page may arrive more than once; the newest version replaces the old texts instead of being
    // added to them.
    texts.clear();
    // Only text commands that know the component they came from are kept, as "name=text". Texts
    // splits the entries again at the first equals sign.
    for (int i = 0; i < page->GetDrawCommandCount(); ++i)
        if (auto* text = dynamic_cast<TppDrawText*>(page->GetDrawCommand(i)))
            if (TComponent* c = text->TextComponent()) texts << c->Name() + "=" + text->Text();
}

void VariableReport::SetUp() {
    // 2026-03-14 09:26:53, a Saturday.
    SetClockFunction([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)); });
    form->SetName(QStringLiteral("Form1"));
    report = NewObject<TppReport>(form.get());
    report->SetName(QStringLiteral("rptOrders"));
    TppPrinterSetup* setup = report->PrinterSetup();
    // The units are set before the sizes so that 210, 297 and 10 are taken as millimetres.
    report->SetUnits(utMillimeters);
    setup->SetUnits(utMillimeters);
    setup->SetPaperWidth(210);
    setup->SetPaperHeight(297);
    for (auto margin : {&TppPrinterSetup::SetMarginLeft, &TppPrinterSetup::SetMarginRight,
                        &TppPrinterSetup::SetMarginTop, &TppPrinterSetup::SetMarginBottom})
        (setup->*margin)(10);
    device = NewObject<TTextPageDevice>(form.get());
    // Links the device to the report: pages requested from the device are produced by this
    // publisher.
    device->SetPublisher(report->Publisher());
}

void VariableReport::TearDown() {
    // The report, the device and the groups have the form as owner and go with it, so pointers to
    // them are invalid from here on.
    form.reset();
    // An empty function takes the fixed clock out again, so it does not reach into other tests.
    SetClockFunction({});
}

TppBand* VariableReport::Detail(int height) {
    TppBand* band = report->DetailBand();
    band->SetmmHeight(height);
    return band;
}

// The variable adds 1 each time it is calculated, so its printed value tells how often the calc
// event fired since the last reset event.
TppVariable* VariableReport::Counter(TppBand* band, const char* name, TppVarEventType calc,
                                     TppVarEventType reset, int left) {
    auto* v = Add<TppVariable>(band, name, left);
    v->SetDataType(dtInteger);
    v->SetCalcType(calc);
    v->SetResetType(reset);
    v->OnCalc = TppVarCalcEvent::FromFunction(
        [](TObject*, Variant& value) { value = Variant(value.AsInteger() + 1); });
    return v;
}

// Numbers the rows from 1 and groups them by integer division: 5 records with a group size of 2
// get the groups 0, 0, 1, 1, 2. The group size must not be 0.
TppTestPipeline* VariableReport::Records(int n, int groupSize) {
    std::vector<TppTestPipeline::Row> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({Variant(i), Variant((i - 1) / groupSize)});
    TppTestPipeline* pipeline =
        Make("plData", {{"No", dtInteger}, {"Group", dtInteger}}, std::move(rows), false);
    report->SetDataPipeline(pipeline);
    return pipeline;
}

// The bands are named after the group, with "Header" and "Footer" added, and the group breaks when
// the given field changes.
TppGroup* VariableReport::MakeGroup(const char* name, const char* field) {
    auto* group = NewObject<TppGroup>(form.get());
    const QString base = QString::fromLatin1(name);
    group->SetName(base);
    auto* header = NewObject<TppGroupHeaderBand>(form.get());
    header->SetName(base + QStringLiteral("Header"));
    header->SetGroup(group);
    auto* footer = NewObject<TppGroupFooterBand>(form.get());
    footer->SetName(base + QStringLiteral("Footer"));
    footer->SetGroup(group);
    group->SetReport(report);
    group->SetDataPipeline(report->DataPipeline());
    group->SetBreakName(QString::fromLatin1(field));
    header->SetmmHeight(6000);
    footer->SetmmHeight(6000);
    return group;
}

// Pages recorded by earlier calls stay in the device, so several calls add up until the test ends.
void VariableReport::Print(TppPageSettingType setting, int page) {
    TppPageRequest request;
    request.SetPageSetting(setting);
    request.SetPageRequested(page);
    device->SetPageRequest(&request);
    device->RequestPage();
}

QStringList VariableReport::Texts(int page, const QString& name) const {
    QStringList result;
    auto it = device->drawn.find(page);
    // Looking the page up with find gives an empty list for a page that was not printed and adds
    // no entry for it, which PerPage would otherwise report.
    if (it == device->drawn.end()) return result;
    for (const QString& entry : it->second)
        if (entry.section(QLatin1Char('='), 0, 0) == name)
            result << entry.section(QLatin1Char('='), 1);
    return result;
}

// Gives one entry for each recorded page, with several texts of the same name joined by commas. A
// page without the name gives an empty string, so the entries stay in step with the pages.
QStringList VariableReport::PerPage(const QString& name) const {
    QStringList result;
    for (const auto& [page, texts] : device->drawn)
        result << Texts(page, name).join(QLatin1Char(','));
    return result;
}
