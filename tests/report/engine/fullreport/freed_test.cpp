// Objects freed or changed by handlers while the report runs: each drops out of the run (or the
// run fails with an error) and the next Print shows the report as it now stands.

#include "fullreport_fixtures.h"

#include "report/components/text/dbmemo.h"
#include "report/components/text/label.h"
#include "report/foundation/errors.h"
#include "report/model/bands/detailband.h"
#include "report/model/data/datapipeline.h"
#include "report/model/groups/group.h"
#include "report/model/pages/page.h"
#include "report/model/report/childreport.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Declared ahead because FreedCase takes the fixture by reference in arrange, while the fixture
// itself is defined after it.
class FreedReport;

struct FreedCase {
    const char* name;
    // Sets the hostile handler up (or does the damage itself).
    std::function<void(FreedReport&)> arrange;
    // Texts the next Print must not show, and ones it must show.
    QStringList gone;
    QStringList shown;
    // Whether the next Print shows the six records.
    bool records = true;
};

// Six records in groups of three; a header, a detail band of a data memo and a label, a footer.
class FreedReport : public FullReportTest {
public:
    using FullReportTest::AddBand;
    using FullReportTest::AddField;
    using FullReportTest::AddSubReport;
    using FullReportTest::Numbers;
    using FullReportTest::Print;

    void SetUp() override {
        FullReportTest::SetUp();
        // Numbers 1 to 3 fall in group 0 and 4 to 6 in group 1.
        pipeline = Records(6, 3);
        header = Band(ppbtHeader, 20000);
        AddLabel(header, "Heading", "Heading", 0, 0);
        detail = Band(ppbtDetail, 10000);
        text = AddDataMemo(detail, "Text", "Text", 0, 0);
        extra = AddLabel(detail, "Extra", "Extra", 50000, 0);
        footer = Band(ppbtFooter, 10000);
        AddLabel(footer, "Closing", "Closing", 0, 0);
    }

    // fn runs on the nth call of the handler made, and never again.
    TNotifyEvent At(int n, std::function<void()> fn) {
        // The count is shared by pointer, so copies of the event go on counting together. It also
        // runs on into later prints: an action set for call 2 is not repeated when the report is
        // printed again, as the count is past 2 by then.
        auto calls = std::make_shared<int>(0);
        return TNotifyEvent::FromFunction([calls, n, fn](TObject*) {
            if (++*calls == n) fn();
        });
    }
    // The header label has a text no other component draws, so its absence shows that the group is
    // gone.
    TppGroup* GroupWithHeading() {
        TppGroup* group = AddGroup("Group", "Group", 8000, 6000);
        AddLabel(group->HeaderBand(), "GroupHead", "GroupHead", 0, 0);
        return group;
    }

    QStringList AllTexts() const {
        QStringList texts;
        for (const auto& [no, commands] : device->drawn)
            texts << Texts(no);
        return texts;
    }

    // Plain pointers for the handlers to act on. Freeing an object through one does not clear it,
    // so after the run the test judges by the texts drawn and does not touch these.
    TppTestPipeline* pipeline = nullptr;
    TppBand* header = nullptr;
    TppBand* detail = nullptr;
    TppBand* footer = nullptr;
    TppDBMemo* text = nullptr;
    TppLabel* extra = nullptr;
};

class FreedDuringRun : public FreedReport, public testing::WithParamInterface<FreedCase> {};

// The first print lets the handler do its damage and may end in EPrintError; any other exception
// fails the test. The second print must then succeed and show the report without the freed object.
TEST_P(FreedDuringRun, DropsOutAndTheNextPrintIsRight) {
    const FreedCase& c = GetParam();
    c.arrange(*this);
    try {
        Print();
    } catch (const EPrintError&) {
        // Ending the run with an error is as sound as going on without the object.
    }
    ASSERT_FALSE(report->Printing());

    // Without this, texts drawn before the object was freed would still be found and counted
    // against the second print.
    device->drawn.clear();
    report->Reset();
    Print();
    const QStringList texts = AllTexts();
    // All six records must be there, or none of them when the case took away the band or the data.
    for (int no = 1; no <= 6; ++no)
        EXPECT_EQ(texts.contains(QStringLiteral("Record %1").arg(no)), c.records) << no;
    EXPECT_TRUE(texts.contains(QStringLiteral("Heading"))) << texts.join(',').toStdString();
    // Matched by prefix, so "Record" rules out "Record 1" to "Record 6" in one entry. The shown
    // texts below must match whole.
    for (const QString& t : c.gone)
        for (const QString& drawn : texts)
            EXPECT_FALSE(drawn.startsWith(t)) << t.toStdString();
    for (const QString& t : c.shown)
        EXPECT_TRUE(texts.contains(t))
            << t.toStdString() << " in " << texts.join(',').toStdString();
}

// Handlers on the detail band or its components mostly act on call 2, when one record has already
// printed and the run is under way. The header's acts on call 1, as the six records fit on one
// page and its band prints once there.
const FreedCase kFreedCases[] = {
    {"DetailFreesAComponentOfItsBand",
     [](FreedReport& t) { t.detail->BeforePrint = t.At(2, [&t] { t.extra->Free(); }); },
     {"Extra"},
     {"Closing"}},
    {"ComponentFreesALaterSibling",
     [](FreedReport& t) { t.text->OnPrint = t.At(2, [&t] { t.extra->Free(); }); },
     {"Extra"},
     {"Closing"}},
    {"ComponentFreesItself",
     [](FreedReport& t) { t.extra->OnPrint = t.At(2, [&t] { t.extra->Free(); }); },
     {"Extra"},
     {"Closing"}},
    {"ComponentFreesItsBand",
     [](FreedReport& t) { t.extra->OnPrint = t.At(2, [&t] { t.detail->Free(); }); },
     {"Extra"},
     {"Closing"},
     false},
    {"PageHeaderFreesTheFooter",
     [](FreedReport& t) { t.header->BeforePrint = t.At(1, [&t] { t.footer->Free(); }); },
     {"Closing"},
     {}},
    {"DetailFreesAGroupWithItsBands",
     [](FreedReport& t) {
         // Captured by value below, because this local pointer is out of scope by the time the
         // handler runs.
         TppGroup* group = t.GroupWithHeading();
         t.detail->BeforePrint = t.At(2, [group] { group->Free(); });
     },
     {"GroupHead"},
     {"Closing"}},
    {"HandlerFreesThePipeline",
     [](FreedReport& t) { t.detail->BeforePrint = t.At(2, [&t] { t.pipeline->Free(); }); },
     {"Record"},
     {"Closing"},
     false},
    {"DetailBandFreedBetweenRuns",
     [](FreedReport& t) {
         // A complete run comes first, so the band is freed after it has been used. Both prints of
         // the test body then run without it.
         t.Print();
         t.detail->Free();
     },
     {"Extra"},
     {"Closing"},
     false},
    {"ChildDetailBandFreedBetweenRuns",
     [](FreedReport& t) {
         // Raised from the 10000 of SetUp to make room for the subreport under the 5000 high
         // components.
         t.detail->SetmmHeight(20000);
         TppSubReport* sub = t.AddSubReport(t.detail, "Sub", pbChild, 6000, 6000);
         TppTestPipeline* child = t.Numbers("plChild", 2);
         sub->SetDataPipeline(child);
         auto* childDetail = t.AddBand<TppDetailBand>(sub->ChildReport(), "ChildDetail", 4000);
         t.AddField(childDetail, "ChildNo", "No", child, 0, 4000);
         t.Print();
         // Proves the child band did print, or its absence later would mean nothing. A failed
         // assertion leaves only this lambda, not the test.
         ASSERT_TRUE(t.AllTexts().join(',').contains(QStringLiteral("ChildNo")));
         childDetail->Free();
     },
     {"ChildNo"},
     {"Closing"}},
    {"HandlerClearsItsOwnEvent",
     [](FreedReport& t) {
         // Built at run time and captured by value, so the text lives in the handler's own
         // captures.
         const QString caption = QStringLiteral("Captured %1").arg(42);
         // The handler clears the event that is calling it and goes on using t and caption.
         // "Captured 42" appears only if those captures last until the call returns. The caption
         // stays changed, which is why "Extra" must not be drawn any more.
         t.detail->BeforePrint = TNotifyEvent::FromFunction([&t, caption](TObject*) {
             t.detail->BeforePrint = {};
             t.extra->SetCaption(caption);
         });
     },
     {"Extra"},
     {"Captured 42"}},
    {"DetailBandFreesItself",
     [](FreedReport& t) { t.detail->BeforePrint = t.At(2, [&t] { t.detail->Free(); }); },
     {"Extra"},
     {"Closing"},
     false},
    {"GroupFreesItself",
     [](FreedReport& t) {
         TppGroup* group = t.GroupWithHeading();
         // The group is freed from inside its own event, on the first break.
         group->BeforeGroupBreak = t.At(1, [group] { group->Free(); });
     },
     {"GroupHead"},
     {"Closing"}},
};

INSTANTIATE_TEST_SUITE_P(Handlers, FreedDuringRun, testing::ValuesIn(kFreedCases),
                         [](const testing::TestParamInfo<FreedCase>& info) {
                             // The row's name becomes part of the test name, so it must be unique
                             // and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

// A device that frees the report as its first page arrives.
class TtgFreeingDevice : public TtgPageDevice {
public:
    explicit TtgFreeingDevice(TComponent* owner) : TtgPageDevice(owner) {}
    void ReceivePage(TppPage* page) override {
        // The base class records the page first, which is why one page is in drawn although the
        // report is gone right after. Calculation pages do not trigger the freeing, and FreeAndNil
        // clears victim so that a further page cannot free it twice.
        TtgPageDevice::ReceivePage(page);
        if (victim && !page->Calculation()) FreeAndNil(victim);
    }
    TppReport* victim = nullptr;
};

TEST_F(FreedReport, ADeviceFreeingTheReportEndsTheRunQuietly) {
    auto* freeing = NewObject<TtgFreeingDevice>(form.get());
    freeing->SetPublisher(report->Publisher());
    freeing->victim = report;
    device->SetPublisher(nullptr);
    EXPECT_NO_THROW(freeing->Print());
    EXPECT_EQ(freeing->victim, nullptr);
    EXPECT_EQ(freeing->drawn.size(), 1u);
    // The report was freed through victim, so the fixture's own pointer no longer refers to a live
    // object.
    report = nullptr;

    // The device lives on and serves the next report.
    report = NewObject<TppReport>(form.get());
    SetA4Page(report);
    // The pipeline outlived the first report. It has to be set before AddDataMemo, which takes its
    // pipeline from the report.
    report->SetDataPipeline(pipeline);
    AddDataMemo(Band(ppbtDetail, 10000), "Again", "Text", 0, 0);
    freeing->drawn.clear();
    freeing->SetPublisher(report->Publisher());
    freeing->Print();
    // Six records of 10000 fit on one page.
    ASSERT_EQ(freeing->drawn.size(), 1u);
    EXPECT_EQ(freeing->Commands(1, QStringLiteral("Record ")).size(), 6);
}

} // namespace
