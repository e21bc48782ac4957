// The report-level band kinds: what each is (rank, kind bits, type, names, record size,
// height), the order a report keeps them in, and when and where each prints: page header
// and footer on the first and last pages, the footer at the bottom of the page, the column
// footer below the columns, the title and summary on pages of their own.

#include "bandkind_fixtures.h"

#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/rtti.h"
#include "report/model/bands/bandkindsrtti.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/pages/page.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Adds nothing to BandKindTest, which supplies the form, the report and the engine the tests work
// on. The name only gathers the band kind tests under one suite.
class BandKinds : public BandKindTest {};

// One band kind and the values a new band of it must show. rank is the plain number, turned into a
// key with ppRankKey before it is compared, and captionText is the number of a language text, not
// the text itself.
struct KindRow {
    TppBand* (*make)(BandKindTest*, TComponent*);
    int rank;
    std::uint16_t kind;
    int type;
    const char* userName;
    int captionText;
    int recordSize;
    int height;
    bool columnAware;
};

// Gives each band class a maker with one and the same signature, so that its address can stand in
// a table. The fixture argument is not used. The band gets an owner but no report, so callers have
// to call SetReport themselves.
template <class T> TppBand* MakeKind(BandKindTest*, TComponent* owner) {
    return NewObject<T>(owner);
}

TEST_F(BandKinds, EachKindKnowsItsPlaceKindTypeNamesAndRecord) {
    // Ranks 4 and 6 have no row here: in print order the group headers stand between the column
    // header (3) and the detail (5), and the group footers between the detail and the column
    // footer (7). The two column bands start with height 0, and the detail's record is 24 where
    // the others take 20.
    const KindRow rows[] = {
        {&MakeKind<TppTitleBand>, 1, ppbkTitle, ppbtTitle, "Title", 195, 20, 13229, false},
        {&MakeKind<TppHeaderBand>, 2, ppbkHeader, ppbtHeader, "Header", 193, 20, 13229, false},
        {&MakeKind<TppColumnHeaderBand>, 3, ppbkColumnHeader, ppbtColumnHeader, "ColumnHeader", 188,
         20, 0, true},
        {&MakeKind<TppDetailBand>, 5, ppbkDetail, ppbtDetail, "Detail", 189, 24, 13229, true},
        {&MakeKind<TppColumnFooterBand>, 7, ppbkColumnFooter, ppbtColumnFooter, "ColumnFooter", 187,
         20, 0, true},
        {&MakeKind<TppFooterBand>, 8, ppbkFooter, ppbtFooter, "Footer", 190, 20, 13229, false},
        {&MakeKind<TppSummaryBand>, 9, ppbkSummary, ppbtSummary, "Summary", 194, 20, 13229, false},
    };
    for (const KindRow& row : rows) {
        TppBand* band = row.make(this, form.get());
        SCOPED_TRACE(band->ClassName().toStdString());
        // The maker only gave the band an owner, so it joins the report here. No row frees its
        // band, so the report gathers all seven as the loop goes on.
        band->SetReport(report);
        EXPECT_EQ(band->GetRank(), ppRankKey(row.rank));
        EXPECT_EQ(band->GetBandKind(), row.kind);
        EXPECT_EQ(band->GetBandType(), row.type);
        EXPECT_EQ(band->GetUserName(), QString::fromLatin1(row.userName));
        EXPECT_EQ(band->Caption(), ppGetLanguageText(row.captionText));
        EXPECT_EQ(band->CacheRecordSize(), row.recordSize);
        EXPECT_EQ(band->mmHeight(), row.height);
        EXPECT_EQ(band->IsColumnAware(), row.columnAware);
    }
}

TEST_F(BandKinds, AReportKeepsItsBandsInPrintOrderWithTheGroupsNested) {
    // The bands are made far from print order, the summary first and the title near the end, so
    // the order checked below can't come from the order of creation.
    MakeBand<TppSummaryBand>("Summary1");
    MakeBand<TppFooterBand>("Footer1");
    MakeGroup("Inner");
    MakeBand<TppDetailBand>("Detail1");
    MakeBand<TppColumnFooterBand>("ColumnFooter1");
    MakeBand<TppHeaderBand>("Header1");
    MakeBand<TppColumnHeaderBand>("ColumnHeader1");
    MakeBand<TppTitleBand>("Title1");
    TppGroup* outer = MakeGroup("Outer");
    // Outer was made after Inner and so starts as group 1, inside it. Moved to 0 it becomes the
    // outermost: its header goes before Inner's and its footer after Inner's.
    report->MoveGroup(outer, 0);

    QStringList order;
    for (int i = 0; i < report->BandCount(); ++i)
        order << report->Bands(i)->Name();
    EXPECT_EQ(order, QStringList({"Title1", "Header1", "ColumnHeader1", "OuterHeader",
                                  "InnerHeader", "Detail1", "InnerFooter", "OuterFooter",
                                  "ColumnFooter1", "Footer1", "Summary1"}));
}

// The bands of the report in print order for these groups, outermost first, and the group
// numbers the groups and their bands' captions show; empty when all hold.
QString PrintOrderFault(TppCustomReport* report, const std::vector<TppGroup*>& groups) {
    // The fixed names are a precondition: the report must hold exactly Title1, Header1, Detail1
    // and Summary1 besides the groups' bands. A page footer or a column band would count as a
    // fault.
    QStringList expected({"Title1", "Header1"});
    for (TppGroup* group : groups)
        expected << group->HeaderBand()->Name();
    expected << "Detail1";
    // Footers close in the reverse order of the headers. For groups A and B the list is Title1,
    // Header1, A's header, B's header, Detail1, B's footer, A's footer, Summary1.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        expected << (*it)->FooterBand()->Name();
    expected << "Summary1";
    QStringList order;
    for (int i = 0; i < report->BandCount(); ++i)
        order << report->Bands(i)->Name();
    // The fault comes back as text instead of failing here, so the caller's assertion can stop its
    // own test and show both lists.
    if (order != expected) return "bands " + order.join(',') + "\n expected " + expected.join(',');
    // Must come before the loop, which runs to the report's count but indexes the caller's vector:
    // with more groups in the report than expected it would read past the end.
    if (report->GroupCount() != static_cast<int>(groups.size())) return "group count";
    for (int i = 0; i < report->GroupCount(); ++i) {
        TppGroup* group = groups[static_cast<size_t>(i)];
        // The part of the caption that header and footer share. For group 0 the header must read
        // language text 192, then "[0]: ", then text 301; the footer has text 191 in front
        // instead.
        const QString number = "[" + QString::number(i) + "]: " + ppGetLanguageText(301);
        // The place is asked in three ways, by index, from the group and by search, so a number
        // that was not updated after a move shows even when the list itself is right.
        if (report->Groups(i) != group || group->GetGroupNo() != i ||
            report->IndexOfGroup(group) != i)
            return group->Name() + " not at " + QString::number(i);
        if (group->HeaderBand()->Caption() != ppGetLanguageText(192) + number ||
            group->FooterBand()->Caption() != ppGetLanguageText(191) + number)
            return group->Name() + "'s bands captioned " + group->HeaderBand()->Caption();
    }
    return {};
}

// Groups come, move and go in any order; after each step the bands stand in print order and
// every group, and its bands' captions, know its place.
TEST_F(BandKinds, GroupBandsFollowEveryAddMoveAndRemoveOfTheirGroups) {
    MakeBand<TppSummaryBand>("Summary1");
    MakeBand<TppDetailBand>("Detail1");
    MakeBand<TppTitleBand>("Title1");
    MakeBand<TppHeaderBand>("Header1");
    // TakeOut only parts the group from its report, and the object lives on for a later PutBack.
    // Free destroys it, so its name may not be used again without another Add.
    enum Op {
        Add,
        TakeOut,
        PutBack,
        Free,
        Move
    };
    struct Step {
        const char* what;
        Op op;
        const char* group;
        int index; // Move only
    };
    // Each step builds on the one before. The groups, outermost first, run: A B C D after the
    // adds, B C D, D B C, D B, D B E, D E B, twice unchanged, D B, D B A, D B A E, D B A, A D B, A
    // B, A, none, D, none. A step put in between shifts what the later names, such as "the middle
    // one", refer to.
    const Step steps[] = {
        {"A added", Add, "A", 0},
        {"B added", Add, "B", 0},
        {"C added", Add, "C", 0},
        {"D added", Add, "D", 0},
        {"the outermost taken out", TakeOut, "A", 0},
        {"the innermost moved outermost", Move, "D", 0},
        {"the innermost freed", Free, "C", 0},
        {"E added", Add, "E", 0},
        {"the middle one moved innermost", Move, "B", 2},
        {"moved where it is", Move, "B", 2},
        {"moved to no place", Move, "D", 7},
        {"the middle one taken out", TakeOut, "E", 0},
        {"one put back", PutBack, "A", 0},
        {"another put back", PutBack, "E", 0},
        {"the innermost freed", Free, "E", 0},
        {"the innermost moved outermost", Move, "A", 0},
        {"the middle one taken out", TakeOut, "D", 0},
        {"the innermost freed", Free, "B", 0},
        {"the last one freed", Free, "A", 0},
        {"one put back alone", PutBack, "D", 0},
        {"it freed", Free, "D", 0},
    };
    // made finds a group by name even while it is out of the report. groups is the test's own
    // model of the nesting, outermost first, and holds only those in the report.
    std::map<std::string, TppGroup*> made;
    std::vector<TppGroup*> groups;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A reference, so that Add and Free write the new pointer or null back into the map. A
        // name seen for the first time gives a null entry.
        TppGroup*& group = made[step.group];
        // Looked up before the step changes the vector. For Add and PutBack the group is not in
        // it, so this is end() and must not be passed to erase; those two cases leave it alone.
        const auto at = std::find(groups.begin(), groups.end(), group);
        switch (step.op) {
        case Add:
            group = MakeGroup(step.group);
            groups.push_back(group);
            break;
        case TakeOut:
            // Out of the report the group has no place: its number and its index in the report
            // both turn to -1, while its pointer stays good.
            group->SetReport(nullptr);
            groups.erase(at);
            EXPECT_EQ(group->GetGroupNo(), -1);
            EXPECT_EQ(report->IndexOfGroup(group), -1);
            break;
        case PutBack:
            // A group put back joins as the innermost, not at the place it had: A, once the
            // outermost, comes back into D B as D B A.
            group->SetReport(report);
            groups.push_back(group);
            break;
        case Free:
            groups.erase(at);
            group->Free();
            // Clears the map entry through the reference, so no dangling pointer stays under this
            // name.
            group = nullptr;
            break;
        case Move:
            report->MoveGroup(group, step.index);
            // An index past the last group is ignored by the report, so the model stays as it is
            // too: moving D to 7 among three groups leaves D E B.
            if (step.index < static_cast<int>(groups.size())) {
                // The index counts places in the list without the moved group, hence erase before
                // insert. Moving B to 2 in D B E gives D E first, then D E B. begin() is asked
                // again because erase makes older iterators to that part invalid.
                groups.erase(at);
                groups.insert(groups.begin() + step.index, group);
            }
            break;
        }
        // Checked after each step and fatal, since a wrong order would make the steps that follow
        // fail as well. The trace above names the step.
        ASSERT_EQ(PrintOrderFault(report, groups), QString());
    }
}

// A thousand groups made, a third of them freed, one taken out and put back and one moved:
// each step takes a pass over the bands, not a sort asking every band its group's place.
TEST_F(BandKinds, AThousandGroupsStayInPrintOrderAsTheyComeAndGo) {
    MakeBand<TppSummaryBand>("Summary1");
    MakeBand<TppDetailBand>("Detail1");
    MakeBand<TppTitleBand>("Title1");
    MakeBand<TppHeaderBand>("Header1");
    std::vector<TppGroup*> groups;
    for (int i = 0; i < 1000; ++i)
        groups.push_back(MakeGroupWithBands(form.get(), report, "Group" + QString::number(i),
                                            nullptr, QString()));
    ASSERT_EQ(PrintOrderFault(report, groups), QString());
    std::vector<TppGroup*> kept;
    for (size_t i = 0; i < groups.size(); ++i) {
        // Frees groups 1, 4, 7 and so on to 997, 333 in all, so gaps open throughout the nesting
        // and 667 groups stay.
        if (i % 3 == 1)
            groups[i]->Free();
        else
            kept.push_back(groups[i]);
    }
    // The kept ones begin 0, 2, 3, 5, 6, 8, so this is Group8. Taken out and put back it becomes
    // the innermost, and the move then carries it past all the others to the outermost place.
    TppGroup* outer = kept[5];
    outer->SetReport(nullptr);
    outer->SetReport(report);
    report->MoveGroup(outer, 0);
    // The same move in the model: rotating the first six brings the sixth to the front and shifts
    // the five before it back by one, giving 8, 0, 2, 3, 5, 6. The rest stay in place.
    std::rotate(kept.begin(), kept.begin() + 5, kept.begin() + 6);
    ASSERT_EQ(PrintOrderFault(report, kept), QString());
}

struct PageBandRow {
    const char* name;
    bool printOnFirstPage;
    bool printOnLastPage;
    std::uint16_t state;
    int pageNo;
    int pageCount;
    bool lastBandGenerated;
    bool prints;
};

TEST_F(BandKinds, PageBandsLeaveOutTheFirstAndLastPagesWhenAsked) {
    // How the last page is known depends on the pass. In the second pass it is the page whose
    // number equals the page count. In a single pass the two are equal on each page as it is made,
    // so only the last band having been generated, or the summary state, marks it: the last row
    // has page 4 of 4 and still prints.
    const PageBandRow rows[] = {
        {"not on the first page", false, true, ppesFirstPass, 1, 1, false, false},
        {"from the second page on", false, true, ppesFirstPass, 2, 2, false, true},
        {"second pass: not on the last page", true, false, ppesSecondPass, 3, 3, false, false},
        {"second pass: before the last page", true, false, ppesSecondPass, 2, 3, false, true},
        {"one pass: the page the last band is on", true, false, ppesFirstPass, 4, 4, true, false},
        {"one pass: the page the summary is on", true, false, ppesFirstPass | ppesSummary, 4, 4,
         false, false},
        {"one pass: any other page", true, false, ppesFirstPass, 4, 4, false, true},
    };
    SetPage(297000, 10000);
    // The list's type is spelled out because its two elements are pointers to different classes.
    // Both bands are made before the first turn of the loop.
    for (TppPageBand* band : std::initializer_list<TppPageBand*>{
             MakeBand<TppHeaderBand>("Header1"), MakeBand<TppFooterBand>("Footer1")}) {
        for (const PageBandRow& row : rows) {
            SCOPED_TRACE(band->Name().toStdString() + ": " + row.name);
            band->SetPrintOnFirstPage(row.printOnFirstPage);
            band->SetPrintOnLastPage(row.printOnLastPage);
            // All state bits are cleared first, since IncludeState only adds. Otherwise the
            // summary bit of one row would keep the band off the page in the next.
            Engine()->ExcludeState(0xFFFF);
            Engine()->IncludeState(row.state);
            Engine()->SetAbsolutePageNo(row.pageNo);
            Engine()->SetAbsolutePageCount(row.pageCount);
            Engine()->SetLastBandGenerated(row.lastBandGenerated);
            band->Init();
            EXPECT_EQ(GenerateAlone(band), row.prints);
        }
    }
}

TEST_F(BandKinds, TheFooterSitsAtTheBottomOfThePageWhateverCameBefore) {
    SetPage(297000, 10000);
    Engine()->pageBottom = 200000; // the space the other bands may use
    TppFooterBand* footer = MakeBand<TppFooterBand>("Footer1", 20000);
    footer->SetPrintHeight(phDynamic);
    EXPECT_EQ(footer->PrintHeight(), phStatic);
    footer->Init();
    // The footer hangs from the page's bottom margin: 297000 - 10000 = 287000 is its bottom and
    // 20000 less, 267000, its top. Neither the position reached so far nor pageBottom has a part
    // in it, which is why two tops are tried.
    for (int top : {10000, 150000}) {
        ASSERT_TRUE(GenerateAlone(footer, top));
        EXPECT_EQ(footer->GetPrintArea().Top, 297000 - 10000 - 20000);
        EXPECT_EQ(footer->GetPrintArea().Bottom, 297000 - 10000);
    }
}

TEST_F(BandKinds, TheColumnFooterSitsRightBelowTheSpaceLeftForTheColumns) {
    SetPage(297000, 10000);
    Engine()->pageBottom = 180000;
    TppColumnFooterBand* footer = MakeBand<TppColumnFooterBand>("ColumnFooter1", 8000);
    footer->SetPrintHeight(phDynamic);
    EXPECT_EQ(footer->PrintHeight(), phStatic);
    footer->Init();
    // Here pageBottom does count, unlike for the page footer: the band starts at 180000 and
    // reaches down its own 8000, to 188000, though the position reached was only 60000.
    ASSERT_TRUE(GenerateAlone(footer, 60000));
    EXPECT_EQ(footer->GetPrintArea().Top, 180000);
    EXPECT_EQ(footer->GetPrintArea().Bottom, 188000);
}

TEST_F(BandKinds, ATitleOnAPageOfItsOwnEndsThePageOnceAndRemembersItWithThePage) {
    SetPage(297000, 10000);
    TppTitleBand* title = MakeBand<TppTitleBand>("Title1", 20000);
    title->SetNewPage(true);
    title->Init();
    auto* cache = NewObject<TppCacheManager>(report);
    cache->Reset();

    // False means that the title is not finished with the page, not that nothing was printed: the
    // count of 1 shows it was. The band reports being out of space so that a new page begins.
    EXPECT_FALSE(GenerateAlone(title));
    EXPECT_EQ(title->GetCount(), 1); // printed, then asks for a new page
    EXPECT_TRUE(title->GetOutOfSpace());
    EXPECT_TRUE(title->PageBreakDone());
    // No group header prints while the title has its page.
    EXPECT_TRUE(Engine()->InState(ppesTitle));
    // Saved while the page break is marked as done, so that mark is what page 1 gives back further
    // down.
    cache->SavePage(1);

    // The second call, for the following page, prints nothing. It completes the title and leaves
    // the title state, so that other bands can go on.
    EXPECT_FALSE(GenerateAlone(title));
    EXPECT_EQ(title->GetCount(), 0);
    EXPECT_TRUE(title->GetGenerationComplete());
    EXPECT_FALSE(Engine()->InState(ppesTitle));

    // Regenerating the page after the title's starts without the title again.
    title->Init();
    EXPECT_FALSE(title->PageBreakDone());
    cache->RestorePage(1);
    EXPECT_TRUE(title->PageBreakDone());
}

TEST_F(BandKinds, ATitleWithoutItsOwnPageLeavesThePageOpen) {
    SetPage(297000, 10000);
    TppTitleBand* title = MakeBand<TppTitleBand>("Title1", 20000);
    title->Init();
    EXPECT_TRUE(GenerateAlone(title));
    EXPECT_FALSE(Engine()->InState(ppesTitle));
}

TEST_F(BandKinds, ASummaryOnAPageOfItsOwnWaitsForTheNextPage) {
    SetPage(297000, 10000);
    TppSummaryBand* summary = MakeBand<TppSummaryBand>("Summary1", 20000);
    summary->SetNewPage(true);
    summary->Init();
    // Room enough on this page, and still it waits.
    EXPECT_FALSE(GenerateAlone(summary, 30000));
    // Unlike the title, which prints and then ends the page, the summary ends the page first:
    // nothing is printed yet, and the state tells the other bands that the summary is under way.
    EXPECT_EQ(summary->GetCount(), 0);
    EXPECT_TRUE(Engine()->InState(ppesSummary));
    // The end of the page, told to the band by hand here, drops the summary state. The next call
    // then prints, without another Init.
    summary->PageEnded();
    EXPECT_FALSE(Engine()->InState(ppesSummary));
    EXPECT_TRUE(GenerateAlone(summary, 10000));
}

TEST_F(BandKinds, TheSummaryPagesCountAsPagesOfTheLastPageNumberGroup) {
    SetPage(297000, 10000);
    TppGroup* group = MakeGroup("Customer");
    group->SetBreakNo(4);
    Engine()->SetPageNoResetGroup(group);
    TppSummaryBand* summary = MakeBand<TppSummaryBand>("Summary1", 20000);
    summary->Init();
    ASSERT_TRUE(GenerateAlone(summary));
    // Printing the summary takes one off the break number of the group that restarts the page
    // numbers, from 4 to 3.
    EXPECT_EQ(group->BreakNo(), 3);
}

TEST_F(BandKinds, InColumnsFilledDownwardsTheSummaryWaitsForTheFirstColumn) {
    SetPage(297000, 10000);
    MakeBand<TppDetailBand>("Detail1");
    report->SetColumns(3);
    TppSummaryBand* summary = MakeBand<TppSummaryBand>("Summary1", 20000);
    summary->Init();
    // Only the horizontal position differs between the two calls. Away from the left margin the
    // band reports that it is out of space, and the same band prints once the position is back at
    // 10000.
    Engine()->left = 80000; // the second column
    EXPECT_FALSE(GenerateAlone(summary));
    EXPECT_TRUE(summary->GetOutOfSpace());
    Engine()->left = 10000; // the left margin
    EXPECT_TRUE(GenerateAlone(summary));
}

TEST_F(BandKinds, InColumnsFilledAcrossTheSummaryGoesBackToTheLeftMargin) {
    SetPage(297000, 10000);
    MakeBand<TppDetailBand>("Detail1")->SetColumnTraversal(ctLeftToRight);
    report->SetColumns(3);
    TppSummaryBand* summary = MakeBand<TppSummaryBand>("Summary1", 20000);
    summary->Init();
    Engine()->left = 80000;
    // With the columns filled across, the band does not wait: it prints on the first call and
    // moves itself from 80000 to the margin.
    EXPECT_TRUE(GenerateAlone(summary));
    EXPECT_EQ(summary->GetPrintArea().Left, 10000);
}

TEST_F(BandKinds, SettingsOfABandWithoutAReportChangeNothing) {
    // Made with an owner but no report. Each property is set to the opposite of its starting
    // value, so a setter that took it would show.
    auto* title = NewObject<TppTitleBand>(form.get());
    title->SetNewPage(true);
    EXPECT_FALSE(title->NewPage());
    auto* header = NewObject<TppHeaderBand>(form.get());
    header->SetPrintOnFirstPage(false);
    EXPECT_TRUE(header->PrintOnFirstPage());
}

TEST_F(BandKinds, ByNameTheFixedHeightIsShownReadOnlyAndNewPageIsWritable) {
    // Looks the property up by name through the band's RTTI class and tells whether it is
    // read-only. EXPECT is used because ASSERT can't stand in a function that returns a value.
    auto describe = [](TObject* band, const char* name) {
        TraPropDescription desc;
        const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(band->ClassType());
        EXPECT_TRUE(ppGetPropDescriptionForObject(rtti, band, QString::fromLatin1(name), desc));
        return desc.ReadOnly;
    };
    EXPECT_TRUE(describe(MakeBand<TppFooterBand>("Footer1"), "PrintHeight"));
    EXPECT_TRUE(describe(MakeBand<TppColumnFooterBand>("ColumnFooter1"), "PrintHeight"));
    TppSummaryBand* summary = MakeBand<TppSummaryBand>("Summary1");
    EXPECT_FALSE(describe(summary, "NewPage"));
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(summary->ClassType());
    EXPECT_TRUE(rtti->SetPropValue(summary, QStringLiteral("NewPage"), TraValue(true)));
    EXPECT_TRUE(summary->NewPage());
}

// Every kind that publishes a print position declares what its setter keeps: 0 (none) to
// the longest page, in the report's units; a position outside (above the page, or beyond any
// page) leaves the band where it prints.
TEST_F(BandKinds, APrintPositionIsKeptWithinTheRangeItsPropertyDeclares) {
    // The page footer and the column footer are not in the list; the tests above show that they
    // work out their own place on the page.
    TppBand* (*const kinds[])(BandKindTest*, TComponent*) = {
        &MakeKind<TppTitleBand>, &MakeKind<TppHeaderBand>, &MakeKind<TppColumnHeaderBand>,
        &MakeKind<TppDetailBand>, &MakeKind<TppSummaryBand>};
    // The declared range is in the report's units but the band keeps its position in its own, so
    // the limits are tried through several conversions.
    for (TppUnitType units : {utInches, utMillimeters, utScreenPixels}) {
        report->SetUnits(units);
        for (auto make : kinds) {
            TppBand* band = make(this, form.get());
            SCOPED_TRACE(band->ClassName().toStdString() + " " + std::to_string(units));
            band->SetReport(report);
            const TPropInfo* prop =
                band->ClassType()->FindProperty(QStringLiteral("PrintPosition"));
            ASSERT_NE(prop, nullptr);
            TValueRange range;
            ASSERT_TRUE(prop->Range(band, range));
            EXPECT_EQ(range.Least, 0);
            // The upper end itself must be accepted, and converting it must not round it past the
            // band's own limit.
            SetFloatProp(band, prop, range.Most);
            EXPECT_GT(band->mmPrintPosition(), 0);
            EXPECT_LE(band->mmPrintPosition(), TppBand::mmPrintPositionRange().Most);
            const int kept = band->mmPrintPosition();
            // Values outside are refused, not moved to the nearest limit: -5 would otherwise leave
            // 0 instead of the position kept.
            for (double outside : {-5.0, 1e30, range.Most * 2})
                SetFloatProp(band, prop, outside);
            EXPECT_EQ(band->mmPrintPosition(), kept);
            band->Free();
        }
    }
}

} // namespace
