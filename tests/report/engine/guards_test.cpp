// Every generation that could run on forever ends: a band that never fits, a group kept
// together that never fits, a report without data to traverse, and page limits with every
// kind of request. The test device fails a job beyond 300 pages, so a report that loops
// fails its test instead of hanging.

#include "group_fixtures.h"

#include "report/foundation/errors.h"

namespace {

class Guards : public EngineTest {
protected:
    // The message of the error the job ends with; empty when it ends without one.
    QString PrintError(TppPageSettingType setting = psAll, int page = 1) {
        try {
            Print(setting, page);
        } catch (const EPrintError& e) {
            return e.Message();
        }
        return {};
    }
};

// Bands that can never be placed: each ends generation with an error after a few empty
// pages.
struct NeverFitsCase {
    const char* name;
    void (*build)(EngineTest* test, TtsReport* report);
    const char* error;
    size_t emptyPages;
};

class NeverFits : public Guards, public ::testing::WithParamInterface<NeverFitsCase> {
public:
    TtsBand* Band(TClass cls, const char* name, int height,
                  TppPrintHeightType printHeight = phStatic) {
        return AddBand(cls, name, height, printHeight);
    }
    TtsBox* Box(TppBand* band, int top) { return AddBox(band, "Box", 0, top, 10000, 10000); }
};

TEST_P(NeverFits, EndsGenerationWithAnError) {
    const NeverFitsCase& c = GetParam();
    Records(5);
    c.build(this, report);
    const QString error = PrintError();
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.error))) << error.toStdString();
    // What the user reads names the band, not the code that gave up.
    EXPECT_FALSE(error.contains(QStringLiteral("Tpp"))) << error.toStdString();
    EXPECT_EQ(device->drawn.size(), c.emptyPages);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, NeverFits,
    ::testing::Values(
        // Taller than the page: it fails on page 4, after three pages without it.
        NeverFitsCase{"StaticDetail",
                      [](EngineTest* t, TtsReport*) {
                          static_cast<NeverFits*>(t)->Band(TtgDetailBand::StaticClass(), "Detail",
                                                           300000);
                      },
                      "Static height detail band cannot fit on page", 3},
        // A component below the page bottom in a stretching band.
        NeverFitsCase{"DynamicDetail",
                      [](EngineTest* t, TtsReport*) {
                          auto* test = static_cast<NeverFits*>(t);
                          test->Box(
                              test->Band(TtgDetailBand::StaticClass(), "Detail", 10000, phDynamic),
                              290000);
                      },
                      "Detail does not fit on a page", 3},
        NeverFitsCase{"PageHeader",
                      [](EngineTest* t, TtsReport*) {
                          auto* test = static_cast<NeverFits*>(t);
                          test->Band(TtsHeaderBand::StaticClass(), "Header", 300000);
                          test->Band(TtgDetailBand::StaticClass(), "Detail", 10000);
                      },
                      "Header does not fit on a page", 3}),
    [](const auto& info) { return std::string(info.param.name); });

class KeepTogether : public Guards {
protected:
    void SetUp() override {
        Guards::SetUp();
        RegisterGroupTestClasses();
    }
    void TearDown() override {
        Guards::TearDown();
        UnregisterGroupTestClasses();
    }
    // An instance of 5 details, then one of 60 details of 8 mm: longer than any page.
    TtgGroup* LongInstance() {
        std::vector<TppTestPipeline::Row> rows;
        for (int no = 1; no <= 65; ++no)
            rows.push_back({Variant(no), Variant(no <= 5 ? 0 : 1)});
        report->SetDataPipeline(
            Make("plData", {{"No", dtInteger}, {"Group", dtInteger}}, std::move(rows), false));
        AddField(AddDetail("Detail", 8000), "No", "No", 0, 0, 20000, 5000);
        TtgGroup* group = TtgGroup::Make(report, QStringLiteral("grpAll"), QStringLiteral("Group"));
        group->HeaderBand()->SetmmHeight(10000);
        group->FooterBand()->SetmmHeight(10000);
        group->keepTogether = true;
        return group;
    }
};

TEST_F(KeepTogether, AnInstanceLongerThanAPageIsTriedOnceAndThenBroken) {
    LongInstance();
    Print();
    // The second instance leaves page 1 once; beginning page 2 it is not kept together any
    // more and runs on to page 3: 33 details below its header, then the other 27.
    EXPECT_EQ(device->order, (QStringList{"1f", "2f", "3f"}));
    EXPECT_EQ(Commands(1, "No ").size(), 5);
    EXPECT_EQ(Commands(2, "No ").size(), 33);
    EXPECT_EQ(Commands(3, "No ").size(), 27);
}

TEST_F(KeepTogether, AGroupThatNeverGivesUpEndsGeneration) {
    LongInstance()->keepsTryingForever = true;
    const QString error = PrintError();
    EXPECT_TRUE(error.contains("kept together on page after page")) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("Tpp"))) << error.toStdString();
    EXPECT_LE(device->received, 20);
}

// Without data the detail band prints as for one record, also when the report does not
// stop by itself; without a detail band nothing can traverse the data, so it ends at once.
TEST_F(Guards, AReportWithoutDataPrintsItsDetailOnce) {
    report->SetAutoStop(false);
    AddBox(AddDetail("Detail", 10000), "Box", 0, 0, 10000, 5000);
    Print();
    EXPECT_EQ(device->order, QStringList{"1f"});
    EXPECT_EQ(Page(1), QStringList{"Box 10000,10000,10000,5000"});
}

TEST_F(Guards, DataWithoutADetailBandEndsWithTheSummary) {
    Records(50);
    AddBox(AddBand(TtsHeaderBand::StaticClass(), "Header", 10000), "Head", 0, 0, 10000, 5000);
    AddBox(AddBand(TtsSummaryBand::StaticClass(), "Summary", 10000), "Sum", 0, 0, 10000, 5000);
    Print();
    EXPECT_EQ(device->order, QStringList{"1f"});
    EXPECT_EQ(Page(1), (QStringList{"Head 10000,10000,10000,5000", "Sum 10000,20000,10000,5000"}));
}

// Without a detail, group footer or summary band nothing is left once the bands it has are
// done: a title alone ends the report on its page, or on the page it continues on.
struct TitleAloneCase {
    const char* name;
    int lines;
    QStringList order;
};

class TitleAlone : public Guards, public ::testing::WithParamInterface<TitleAloneCase> {};

TEST_P(TitleAlone, EndsTheReportAfterIt) {
    AddMemo(AddBand(TtsTitleBand::StaticClass(), "Title", 10000, phDynamic), "Memo", 0,
            GetParam().lines);
    Print();
    EXPECT_EQ(device->order, GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Engine, TitleAlone,
                         ::testing::Values(TitleAloneCase{"OnePage", 5, {"1f"}},
                                           TitleAloneCase{"TwoPages", 100, {"1f", "2f"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A page limit of 2 on a report of 3 pages: the report ends after page 2, whatever is asked.
struct LimitCase {
    const char* name;
    TppPassSettingType passes;
    TppPageSettingType setting;
    int page;
    QStringList drawn;
};

class PageLimit : public Guards, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(PageLimit, EndsTheReportAtTheLimit) {
    const LimitCase& c = GetParam();
    Records(70);
    AddBand(TtsHeaderBand::StaticClass(), "Header", 20000);
    AddField(AddDetail("Detail", 8000), "No", "No", 0, 0, 20000, 5000);
    AddField(AddBand(TtgFooterBand::StaticClass(), "Footer", 10000), "Page", "#", 0, 0, 20000,
             5000);
    report->SetPassSetting(c.passes);
    report->SetPageLimit(2);
    Print(c.setting, c.page);
    EXPECT_EQ(device->order, c.drawn);
    for (const auto& [no, commands] : device->drawn)
        EXPECT_EQ(Commands(no, "Page ").size(), 1) << no;
    EXPECT_EQ(report->AbsolutePageCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, PageLimit,
    ::testing::Values(LimitCase{"All", psOnePass, psAll, 1, {"1f", "2f"}},
                      LimitCase{"TwoPasses", psTwoPass, psAll, 1, {"1", "1f", "2f"}},
                      LimitCase{"LastPage", psOnePass, psLastPage, 1, {"2f"}},
                      LimitCase{"BeyondTheLimit", psOnePass, psSinglePage, 3, {"2f"}},
                      LimitCase{"TwoPassesBeyondTheLimit", psTwoPass, psSinglePage, 5, {"2f"}},
                      LimitCase{"PageRange", psOnePass, psPageRange, 1, {"1f", "2f"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
