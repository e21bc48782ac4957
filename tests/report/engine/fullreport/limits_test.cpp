// What must end: a group kept together that no page can hold, a memo line taller than any page;
// the report printed again, and a report without records.

#include "fullreport_fixtures.h"

#include "platform/graphics/graphics.h"
#include "report/components/text/label.h"
#include "report/components/text/memo.h"
#include "report/foundation/errors.h"
#include "report/foundation/printersetup.h"
#include "report/model/devices/device.h"
#include "report/model/devices/publisher.h"
#include "report/model/groups/group.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"
#include "tests/support/groups/nested_groups.h"
#include "tests/support/no_printers.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Counts the final pages it receives.
class TPageCountDevice : public TppDevice {
    RL_CLASS(TPageCountDevice, TppDevice)
public:
    explicit TPageCountDevice(TComponent* owner) : TppDevice(owner) {}
    void ReceivePage(TppPage* page) override {
        TppDevice::ReceivePage(page);
        if (!page->Calculation() && page->Final()) ++pages;
    }
    int pages = 0;
};

class Limits : public FullReportTest {
protected:
    void SetUp() override {
        FullReportTest::SetUp();
        AddLabel(Band(ppbtHeader, 20000), "Heading", "Receipts", 0, 0);
        AddPageNumber(Band(ppbtFooter, 10000), 0, 0);
    }
};

// 30 records of 10 mm cannot stand on one page: the instance is printed across pages.
TEST_F(Limits, AGroupKeptTogetherThatNoPageHoldsIsPrintedAcrossPages) {
    Records(30, 30);
    AddDataMemo(Band(ppbtDetail, 10000), "Text", "Text", 0, 0);
    AddGroup("Group", "Group", 8000, 6000)->SetKeepTogether(true);
    Print();
    QStringList records;
    for (const auto& [no, commands] : device->drawn)
        for (const QString& text : Texts(no))
            if (text.startsWith(QStringLiteral("Record "))) records << text;
    EXPECT_EQ(records.size(), 30);
    EXPECT_LE(device->drawn.size(), 3u);
}

TEST_F(Limits, AMemoLineTallerThanThePageFailsTheJobInsteadOfRunningOn) {
    Records(1);
    TppMemo* memo =
        AddMemo(Band(ppbtDetail, 5000, phDynamic), "Huge", "Huge", 0, 0, 100000, 5000, true);
    memo->Font()->SetSize(1000);
    EXPECT_THROW(Print(), EPrintError);
    EXPECT_LT(device->received, 10);
    EXPECT_FALSE(report->Printing());
}

TEST_F(Limits, PrintingAgainGivesTheSamePages) {
    Records(30);
    AddDataMemo(Band(ppbtDetail, 10000), "Text", "Text", 5000, 0);
    report->SetPassSetting(psTwoPass);
    Print();
    const std::map<int, QStringList> first = device->drawn;
    device->drawn.clear();
    report->Reset();
    Print();
    EXPECT_EQ(device->drawn, first);
}

// A group that starts a new page and numbers its pages itself: "Page n of m" within each
// instance, known in full from the first pass.
TEST_F(Limits, GroupsNumberTheirOwnPages) {
    Records(60, 30);
    AddDataMemo(Band(ppbtDetail, 10000), "Text", "Text", 0, 0);
    TppGroup* group = AddGroup("Group", "Group", 8000, 6000);
    group->SetNewPage(true);
    group->SetResetPageNo(true);
    report->SetPassSetting(psTwoPass);
    Print();
    QStringList numbers;
    for (const auto& [no, commands] : device->drawn)
        numbers << Commands(no, "Page ").join(QLatin1Char(';')).section(QLatin1Char(' '), 0, -2);
    EXPECT_EQ(numbers, (QStringList{"Page 1 of 2", "Page 2 of 2", "Page 1 of 2", "Page 2 of 2"}));
}

// Without records: no page at all for a blank page (the job is cancelled), or the bands without
// data and the message in the middle of the space they used.
TEST_F(Limits, NoRecordsGiveNoPageOrAPageWithTheMessage) {
    Records(0);
    AddDataMemo(Band(ppbtDetail, 10000), "Text", "Text", 5000, 0);
    Print();
    EXPECT_TRUE(device->order.isEmpty());

    report->SetNoDataBehaviors({ndBlankReport, ndMessageOnPage});
    Print();
    ASSERT_EQ(device->order, QStringList{"1f"});
    EXPECT_EQ(Texts(1), (QStringList{"Receipts", "", "Page 1 of 1", "No Data Found"}));
    // 110 by 18 screen pixels, centred across the printable width and down the space used
    // (to the footer's bottom at 287000).
    EXPECT_EQ(Page(1).last(), "No Data Found 90448,141118,29104,4763");
}

// A component far down a dynamic band cannot be placed: the job ends with an error, and no
// position wraps around the int range on the way.
TEST_F(Limits, AComponentAtTheIntLimitEndsTheJob) {
    Records(2);
    TppBand* detail = Band(ppbtDetail, 5000, phDynamic);
    AddMemo(detail, "Far", "Far", 0, 2147480000, 40000, 5000, true);
    EXPECT_THROW(Print(), EPrintError);
    EXPECT_FALSE(report->Printing());
}

struct PageRoom {
    const char* name;
    float width, left, right, height, top, bottom;
};

class NoRoom : public Limits, public testing::WithParamInterface<PageRoom> {};

// The width is checked like the height: margins that leave nothing fail before anything is drawn.
TEST_P(NoRoom, EndsWithCannotGenerate) {
    const PageRoom& r = GetParam();
    Records(3);
    AddDataMemo(Band(ppbtDetail, 10000), "Text", "Text", 0, 0);
    TppPrinterSetup* setup = report->PrinterSetup();
    setup->SetPaperWidth(r.width);
    setup->SetMarginLeft(r.left);
    setup->SetMarginRight(r.right);
    setup->SetPaperHeight(r.height);
    setup->SetMarginTop(r.top);
    setup->SetMarginBottom(r.bottom);
    try {
        Print();
        ADD_FAILURE() << "printed " << device->drawn.size() << " pages";
    } catch (const EPrintError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot generate report.")))
            << e.Message().toStdString();
    }
    EXPECT_FALSE(report->Printing());

    // Set right again, the report prints.
    SetA4Page(report);
    report->Reset();
    Print();
    EXPECT_EQ(Commands(1, QStringLiteral("Record ")).size(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Margins, NoRoom,
    testing::Values(PageRoom{"SideMarginsWiderThanThePage", 210, 150, 150, 297, 10, 10},
                    PageRoom{"NoPageWidth", 0, 0, 0, 297, 10, 10},
                    PageRoom{"MarginsTakeTheWholeWidth", 210, 105, 105, 297, 10, 10},
                    PageRoom{"TopAndBottomMarginsTallerThanThePage", 210, 10, 10, 297, 150, 150}),
    [](const testing::TestParamInfo<PageRoom>& info) { return std::string(info.param.name); });

// Every keep-together group registers every object of the report before page 1: hundreds of
// nested groups set up in about linear time and print their records.
TEST_F(Limits, HundredsOfNestedKeepTogetherGroupsPrint) {
    Records(20, 10);
    AddDataMemo(Band(ppbtDetail, 5000), "Text", "Text", 0, 0);
    for (int i = 0; i < 300; ++i) {
        TppGroup* group = AddGroup(qPrintable(QStringLiteral("Group%1").arg(i)), "Group", 0, 0);
        group->SetKeepTogether(true);
    }
    Print();
    EXPECT_EQ(Commands(1, QStringLiteral("Record ")).size(), 20);
}

// Each group's break check and each band's events reach every listener of that group or band,
// so the listeners of the report's objects are the work of every record: with nested groups
// kept together they must grow with the number of groups, not with its square (every group's
// snapshot cache listening to every object of the report did: 50 records took seconds with
// a few hundred groups).
TEST(NestedGroups, TheListenersOfTheReportsObjectsGrowWithTheNumberOfGroups) {
    TNoPrinters noPrinters;
    struct Run {
        long listeners = 0;
        int pages = 0;
    };
    const auto run = [](int groups) {
        TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
        TppReport* report = MakeNestedGroupsReport(owner.get(), groups, 50);
        auto* device = NewObject<TPageCountDevice>(owner.get());
        device->SetPublisher(report->Publisher());
        device->RequestPage();
        Run result;
        result.pages = device->pages;
        report->ForEachCacheable(
            [&](TppCacheable* object) { result.listeners += object->EventSubscriberCount(); });
        return result;
    };
    const Run runs[] = {run(50), run(100), run(200)};
    for (const Run& r : runs)
        EXPECT_EQ(r.pages, 3); // 25 records a page, the keep-together groups of 10 moved on
    for (int i = 1; i < 3; ++i)
        EXPECT_LE(runs[i].listeners, runs[i - 1].listeners * 21 / 10)
            << runs[i - 1].listeners << " listeners, then " << runs[i].listeners;
}

// The pipeline positions saved as a run starts are given back also when it fails.
TEST_F(Limits, FailedRunsLeaveNoBookmarks) {
    TppTestPipeline* pipeline = Records(5);
    AddDataMemo(Band(ppbtDetail, 10000), "Text", "Text", 0, 0);
    Print();
    const int clean = pipeline->LiveBookmarkCount();
    bool failing = true;
    report->GetBand(ppbtDetail, 0)->BeforePrint = TNotifyEvent::FromFunction([&failing](TObject*) {
        if (failing) throw EPrintError(QStringLiteral("Record damaged"));
    });
    for (int run = 0; run < 5; ++run) {
        report->Reset();
        EXPECT_THROW(Print(), EPrintError);
    }
    EXPECT_LE(pipeline->LiveBookmarkCount(), clean);
    failing = false;
    report->Reset();
    Print();
    EXPECT_EQ(Commands(1, QStringLiteral("Record ")).size(), 5);
    EXPECT_LE(pipeline->LiveBookmarkCount(), clean);
}

} // namespace

RL_DEFINE_CLASS(TPageCountDevice) {}
