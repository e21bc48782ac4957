/*
 * Builds the bands, components, groups and data that the full report tests print. Components are
 * owned by the form and placed on a band, with bounds in thousandths of a millimetre. Data comes
 * first: Records makes the pipeline and hands it to the report, and the data memos and groups take
 * whatever pipeline the report has at the moment they are made.
 */
#include "fullreport_fixtures.h"

#include "platform/graphics/graphics.h"
#include "report/components/shapes/line.h"
#include "report/components/text/dbmemo.h"
#include "report/components/text/label.h"
#include "report/components/text/memo.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"

// Only the band at index 0 is used, so a second call for the same type returns the same band. It
// also overwrites the height and print height, falling back to phStatic when none is given.
TppBand* FullReportTest::Band(int bandType, int height, TppPrintHeightType printHeight) {
    TppBand* band = report->GetBand(bandType, 0);
    if (!band) band = report->CreateBand(bandType, 0);
    band->SetmmHeight(height);
    band->SetPrintHeight(printHeight);
    return band;
}

namespace {
template <class T>
T* Place(TComponent* owner, TppBand* band, const char* name, int left, int top, int width,
         int height) {
    auto* c = NewObject<T>(owner);
    c->SetName(QString::fromLatin1(name));
    c->SetBand(band);
    c->SetBounds(left, top, width, height);
    return c;
}

// One font for labels and memos, so that text measures alike in both.
void UseFont(TFont* font) {
    font->SetName(QStringLiteral("Arial"));
    font->SetSize(10);
}
} // namespace

TppLabel* FullReportTest::AddLabel(TppBand* band, const char* name, const char* caption, int left,
                                   int top) {
    auto* label = Place<TppLabel>(form.get(), band, name, left, top, 40000, 5000);
    // Turned off before the caption is set, so that the caption cannot resize the label.
    label->SetAutoSize(false);
    UseFont(label->Font());
    label->SetCaption(QString::fromLatin1(caption));
    // Sized to its (empty) caption while it was still auto-sized: the box asked for.
    label->SetBounds(left, top, 40000, 5000);
    return label;
}

TppLabel* FullReportTest::AddPageNumber(TppBand* band, int left, int top) {
    TppLabel* label = AddLabel(band, "Page", "", left, top);
    // This takes the band's BeforePrint, replacing a handler set earlier. The page number and
    // count are read at print time, each time the band prints.
    band->BeforePrint = TNotifyEvent::FromFunction([this, label](TObject*) {
        label->SetCaption(
            QStringLiteral("Page %1 of %2").arg(report->PageNo()).arg(report->PageCount()));
    });
    return label;
}

TppMemo* FullReportTest::AddMemo(TppBand* band, const char* name, const QString& text, int left,
                                 int top, int width, int height, bool stretch) {
    auto* memo = Place<TppMemo>(form.get(), band, name, left, top, width, height);
    UseFont(memo->Font());
    memo->SetText(text);
    memo->SetStretch(stretch);
    return memo;
}

TppDBMemo* FullReportTest::AddDataMemo(TppBand* band, const char* name, const char* field, int left,
                                       int top, int width) {
    auto* memo = Place<TppDBMemo>(form.get(), band, name, left, top, width, 5000);
    UseFont(memo->Font());
    // Call Records first, since a pipeline given to the report later is not passed on to this
    // memo.
    memo->SetDataPipeline(report->DataPipeline());
    memo->SetDataField(QString::fromLatin1(field));
    return memo;
}

TppLine* FullReportTest::AddLine(TppBand* band, const char* name, int left, int top, int width) {
    return Place<TppLine>(form.get(), band, name, left, top, width, 1000);
}

TppGroup* FullReportTest::AddGroup(const char* name, const char* field, int headerHeight,
                                   int footerHeight) {
    // The group also takes the report's current pipeline, so the same order applies.
    TppGroup* group = MakeGroupWithBands(form.get(), report, QString::fromLatin1(name),
                                         report->DataPipeline(), QString::fromLatin1(field));
    group->HeaderBand()->SetmmHeight(headerHeight);
    group->FooterBand()->SetmmHeight(footerHeight);
    return group;
}

// Group is a whole-number division: with groupSize 3, records 1 to 3 get 0 and record 4 gets 3 / 3
// = 1. The large default keeps ordinary reports in group 0, and groupSize must not be 0.
TppTestPipeline* FullReportTest::Records(int n, int groupSize) {
    std::vector<TppTestPipeline::Row> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({Variant(i), Variant((i - 1) / groupSize),
                        Variant(QStringLiteral("Record %1").arg(i))});
    // The fields are listed in the order the rows hold their values: No, Group, Text.
    TppTestPipeline* pipeline =
        Make("plData", {{"No", dtInteger}, {"Group", dtInteger}, {"Text", dtString}},
             std::move(rows), false);
    report->SetDataPipeline(pipeline);
    return pipeline;
}
