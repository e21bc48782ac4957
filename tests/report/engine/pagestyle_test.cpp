// The page style through the real report and engine: the pages each page setting selects,
// its place at the top margin under the other bands, and settings that stay while the
// report prints.

#include "report_fixture.h"

#include "report/model/bands/basicbands.h"
#include "report/model/bands/detailband.h"
#include "report/model/bands/pagestyle.h"

#include "platform/core/exceptions.h"

namespace {

class PageStyles : public RealReportTest {
protected:
    // Five pages, one record each, under a page style with a box ("Bg") 5 mm below its top.
    TppPageStyle* FivePages() {
        TppTestPipeline* records = Numbers("plRecords", 5);
        report->SetDataPipeline(records);
        AddField(AddBand<TppDetailBand>(report, "Detail", 200000), "Rec", "No", records, 0);
        style = AddBand<TppPageStyle>(report, "PageStyle", 270000);
        AddField(style, "Bg", "", nullptr, 5000);
        return style;
    }
    // The pages the box of the page style is on.
    QList<int> StyledPages() const {
        QList<int> pages;
        for (const auto& [page, commands] : device->drawn)
            if (!device->Commands(page, "Bg").isEmpty()) pages << page;
        return pages;
    }

    TppPageStyle* style = nullptr;
};

TEST_F(PageStyles, PrintsOnThePagesItsSettingSelects) {
    const struct {
        const char* name;
        std::function<void(TppPageStyle*)> set;
        TppPassSettingType passes;
        QList<int> pages;
    } cases[] = {
        {"all", [](TppPageStyle*) {}, psOnePass, {1, 2, 3, 4, 5}},
        {"all, invisible", [](TppPageStyle* s) { s->SetVisible(false); }, psOnePass, {}},
        {"list",
         [](TppPageStyle* s) { s->SetValidPages(QStringLiteral("1,3,4-5")); },
         psOnePass,
         {1, 3, 4, 5}},
        {"single",
         [](TppPageStyle* s) {
             s->SetPageSetting(psSinglePage);
             s->SetSinglePage(2);
         },
         psOnePass,
         {2}},
        {"first", [](TppPageStyle* s) { s->SetPageSetting(psFirstPage); }, psOnePass, {1}},
        {"range",
         [](TppPageStyle* s) {
             s->SetPageSetting(psPageRange);
             s->SetStartPage(2);
             s->SetEndPage(4);
         },
         psOnePass,
         {2, 3, 4}},
        {"range backwards",
         [](TppPageStyle* s) {
             s->SetPageSetting(psPageRange);
             s->SetStartPage(5);
             s->SetEndPage(3);
         },
         psOnePass,
         {}},
        // The last page is known only once the first pass has ended.
        {"last, two passes",
         [](TppPageStyle* s) { s->SetPageSetting(psLastPage); },
         psTwoPass,
         {5}},
        {"last, one pass", [](TppPageStyle* s) { s->SetPageSetting(psLastPage); }, psOnePass, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(FivePages());
        report->SetPassSetting(c.passes);
        Print();
        ASSERT_EQ(device->drawn.size(), 5u);
        EXPECT_EQ(StyledPages(), c.pages);
        TearDown();
        SetUp();
    }
}

TEST_F(PageStyles, ValidPagesSelectsTheListItNames) {
    FivePages();
    style->SetValidPages(QStringLiteral("1,3,5-7"));
    EXPECT_EQ(style->PageSetting(), psPageList);
    QStringList pages;
    for (int i = 0; i < style->PageList()->Count(); ++i)
        pages << style->PageList()->Strings(i).trimmed();
    EXPECT_EQ(pages, (QStringList{"1", "3", "5", "6", "7"}));
}

TEST_F(PageStyles, ATextThatIsNoPageListChangesNothing) {
    FivePages();
    style->SetValidPages(QStringLiteral("2"));
    EXPECT_THROW(style->SetValidPages(QStringLiteral("123456789")), Exception);
    EXPECT_EQ(style->ValidPages(), QStringLiteral("2"));
    EXPECT_EQ(style->PageList()->Count(), 1);
}

// The header starts at the top margin as it would without the page style; the page style
// covers the page from the top margin.
TEST_F(PageStyles, OtherBandsLayOutOverIt) {
    FivePages();
    AddField(AddBand<TppHeaderBand>(report, "Header", 20000), "Head", "", nullptr, 0);
    Print();
    EXPECT_EQ(device->Top(1, "Bg "), 15000);
    EXPECT_EQ(device->Top(1, "Head "), 10000);
    EXPECT_EQ(device->Top(1, "Rec 1"), 30000);
    EXPECT_EQ(device->Top(5, "Rec 5"), 30000);
}

TEST_F(PageStyles, SettingsStayWhileTheReportPrints) {
    FivePages();
    TppPageStyle* target = style;
    struct Changer : TObject {
        TppPageStyle* style = nullptr;
        void Change(TObject*) {
            style->SetPageSetting(psFirstPage);
            style->SetValidPages(QStringLiteral("2"));
        }
    } changer;
    changer.style = target;
    report->Bands(report->IndexOfBand(report->GetBand(ppbtDetail, 0)))->BeforePrint =
        TNotifyEvent(&changer, &Changer::Change);
    Print();
    EXPECT_EQ(StyledPages(), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(style->PageSetting(), psAll);
    EXPECT_TRUE(style->ValidPages().isEmpty());
}

} // namespace
