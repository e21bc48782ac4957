// Groups: breaking on a field or a component's text, the settings that exclude each other,
// captions and descriptions, the header's new-page, threshold and reprint rules, the
// footer that finishes an instance, keeping an instance together, page numbers of an
// instance, and the group in the component stream.

#include "bandkind_fixtures.h"

#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/rtti.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"

namespace {

class Groups : public BandKindTest {
protected:
    // The group hands out its bands through a general type. The cast gives null if the band is
    // absent or of another class, so the tests that use the result directly rely on MakeGroup
    // having created both bands.
    TppGroupHeaderBand* Header(TppGroup* g) {
        return dynamic_cast<TppGroupHeaderBand*>(g->HeaderBand());
    }
    TppGroupFooterBand* Footer(TppGroup* g) {
        return dynamic_cast<TppGroupFooterBand*>(g->FooterBand());
    }
    // Makes one record per name, in the order given, with "Name" as the only column; repeated
    // names become separate records.
    TppTestPipeline* Customers(std::vector<const char*> names) {
        std::vector<TppTestPipeline::Row> rows;
        for (const char* n : names)
            rows.push_back({Variant(QString::fromLatin1(n))});
        return Make("plCustomers", {{"Name"}}, rows);
    }
};

// One case: the setters to run, in order, and the three flags expected afterwards. The setters are
// held in a plain function pointer, so the lambdas cannot capture anything.
struct ExclusionRow {
    const char* name;
    void (*apply)(TppGroup*);
    bool keepTogether;
    bool newPage;
    bool newColumn;
};

TEST_F(Groups, KeepingTogetherAndStartingANewPageOrColumnExcludeEachOther) {
    const ExclusionRow rows[] = {
        {"keep together clears new page and column",
         [](TppGroup* g) {
             // The flags that should lose are set first, so the result shows that the last setter
             // wins and clears its rivals.
             g->SetNewPage(true);
             g->SetNewColumn(true);
             g->SetKeepTogether(true);
         },
         true, false, false},
        {"new page clears keep together",
         [](TppGroup* g) {
             g->SetKeepTogether(true);
             g->SetNewPage(true);
         },
         false, true, false},
        {"new column clears keep together",
         [](TppGroup* g) {
             g->SetKeepTogether(true);
             g->SetNewColumn(true);
         },
         false, false, true},
    };
    for (const ExclusionRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* group = NewObject<TppGroup>(form.get());
        row.apply(group);
        EXPECT_EQ(group->KeepTogether(), row.keepTogether);
        EXPECT_EQ(group->NewPage(), row.newPage);
        EXPECT_EQ(group->NewColumn(), row.newColumn);
        group->Free();
    }
}

TEST_F(Groups, AGroupBreaksOnEveryChangeOfItsValueCaseIncluded) {
    TppTestPipeline* customers = Customers({"ABC", "ABC", "abc"});
    TppGroup* group = MakeGroup("Customer", customers, "Name");
    TOwned<TEventRecorder> events(new TEventRecorder({ppevGroupBreak}));
    group->AddEventSubscriber(events.get());
    customers->First();
    // Reset takes its starting value from the current record, so the pipeline has to be moved to
    // the first one beforehand.
    group->Reset();
    EXPECT_EQ(group->BreakValue(), QStringLiteral("ABC"));

    customers->Next();
    // The second record repeats "ABC", so nothing breaks and the header does not become due.
    group->CheckBreak();
    EXPECT_FALSE(group->Breaking());
    EXPECT_FALSE(Header(group)->Generation());

    customers->Next();
    // "abc" differs from "ABC" only in case, yet that is a break: the old value moves to
    // PriorValue and both the header and the footer become due.
    group->CheckBreak();
    EXPECT_TRUE(group->Breaking());
    EXPECT_EQ(group->PriorValue(), QStringLiteral("ABC"));
    EXPECT_EQ(group->BreakValue(), QStringLiteral("abc"));
    EXPECT_TRUE(Header(group)->Generation());
    EXPECT_TRUE(Footer(group)->Generation());
    // Once for the reset, once for the break.
    EXPECT_EQ(events->heard, (std::vector<int>{ppevGroupBreak, ppevGroupBreak}));
}

TEST_F(Groups, AGroupOnAPipelineWithoutRecordsBreaksOnEveryCheck) {
    TppTestPipeline* empty = Make("plEmpty", {{"Name"}}, {});
    TppGroup* group = MakeGroup("Customer", empty, "Name");
    empty->First();
    group->Reset();
    for (int check = 0; check < 2; ++check) {
        // Breaking is cleared by hand before each check, so a true result must come from that
        // check and not from an earlier one.
        group->SetBreaking(false);
        group->CheckBreak();
        EXPECT_TRUE(group->Breaking());
    }
}

TEST_F(Groups, TheHandlerAndTheEventListenersMayChangeTheBreakValue) {
    TppTestPipeline* customers = Customers({"Smith"});
    TppGroup* group = MakeGroup("Customer", customers, "Name");
    customers->First();
    // The handler runs before the listeners and changes the value through its reference: "Smith"
    // becomes "Smith+handler", and the listener below then adds "+event".
    group->OnGetBreakValue = TppGetBreakValueEvent::FromFunction(
        [](TObject*, QString& value) { value += QStringLiteral("+handler"); }, group);
    class TChanger : public TppCommunicator {
    public:
        // The mask names the one event this listener wants to be told about.
        TChanger() : TppCommunicator(nullptr) { EventMask().set(ppevGetBreakValue); }
        void EventNotify(TppCommunicator*, int, TraParamList* params) override {
            // Parameter 0 carries the break value in both directions: it is read, extended and
            // written back for the group to use. The dereference relies on it holding a string.
            TraValue v;
            params->ReadParamValue(0, v);
            params->WriteParamValue(0, TraValue(*std::get_if<QString>(&v) + "+event"));
        }
    };
    TOwned<TChanger> changer(new TChanger);
    group->AddEventSubscriber(changer.get());
    EXPECT_EQ(group->GetBreakValue(), QStringLiteral("Smith+handler+event"));
}

TEST_F(Groups, ACustomFieldBreakNeedsATextComponentAndFollowsItsName) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000);
    AddBox(detail, "Box1", 0, 0, 1000, 1000);
    auto* text = NewObject<TtsBreakText>(form.get());
    text->SetName(QStringLiteral("CustName"));
    text->SetBand(detail);
    // This group only takes index 0, so that the group under test gets index 1, the number its
    // description must show.
    MakeGroup("First");
    TppGroup* group = MakeGroup("Second");
    group->SetBreakType(btCustomField);

    // Box1 exists, but it is not a text component, so the name is refused and the break name stays
    // empty.
    group->SetBreakName(QStringLiteral("Box1"));
    EXPECT_EQ(group->BreakName(), QString());

    group->SetBreakName(QStringLiteral("CustName"));
    // Accepting the name links both sides: the group finds its component, and the component lists
    // the group.
    EXPECT_EQ(group->GetBreakComponent(), text);
    EXPECT_EQ(text->groups, std::vector<TppGroup*>{group});
    EXPECT_EQ(group->GetDescription(), ppGetLanguageText(331) + " [1]: " + text->GetDescription());

    // The component keeps its name here; the notice alone must make the group take over the new
    // name and bring the header caption up to date.
    group->BreakComponentNameChanged(QStringLiteral("CustName"), QStringLiteral("Cust"));
    EXPECT_EQ(group->BreakName(), QStringLiteral("Cust"));
    EXPECT_TRUE(Header(group)->Caption().endsWith(QStringLiteral("Cust")));

    // Outside a report the group has no number to show, and the description is empty.
    group->SetReport(nullptr);
    EXPECT_EQ(group->GetDescription(), QString());
}

// The expected caption is put together from the language texts, so the cases do not depend on the
// wording of one language.
struct CaptionRow {
    const char* name;
    TppBreakType type;
    const char* breakName;
    QString expected;
};

TEST_F(Groups, GroupBandsAreCaptionedWithTheirGroupAndBreak) {
    const CaptionRow rows[] = {
        {"a field", btDataField, "CustNo", ppGetLanguageText(192) + "[0]: CustNo"},
        {"no field", btDataField, "", ppGetLanguageText(192) + "[0]: " + ppGetLanguageText(301)},
        {"no component", btCustomField, "",
         ppGetLanguageText(192) + "[0]: " + ppGetLanguageText(300)},
    };
    for (const CaptionRow& row : rows) {
        SCOPED_TRACE(row.name);
        TppGroup* group = MakeGroup("Customer");
        group->SetBreakType(row.type);
        group->SetBreakName(QString::fromLatin1(row.breakName));
        group->RefreshBands();
        EXPECT_EQ(Header(group)->Caption(), row.expected);
        // The group must go before the next case: each caption expects index 0, which a remaining
        // group would occupy.
        group->Free();
    }
    TppGroup* group = MakeGroup("Customer", nullptr, "CustNo");
    EXPECT_EQ(Footer(group)->Caption(), ppGetLanguageText(191) + "[0]: CustNo");
}

TEST_F(Groups, TheHeaderIsDueOnFollowingPagesAndColumnsWhenItReprints) {
    TppGroup* group = MakeGroup("Customer");
    // Band kinds are bits that add up. Reprinting on following pages is on for a new group and
    // adds ppbkHeader, but with a single column there is no column bit yet.
    EXPECT_EQ(Header(group)->GetBandKind(), ppbkGroupHeader | ppbkHeader);
    report->SetColumns(2);
    EXPECT_EQ(Header(group)->GetBandKind(), ppbkGroupHeader | ppbkHeader | ppbkColumnHeader);
    group->SetReprintOnSubsequentPage(false);
    group->SetReprintOnSubsequentColumn(false);
    EXPECT_EQ(Header(group)->GetBandKind(), ppbkGroupHeader);
}

// One case for the header: whether it is due, whether the page already has output, where the
// layout stands in thousandths of a millimetre, and whether each of two tries prints. The setUp
// function adjusts the group or the engine for that case.
struct HeaderRow {
    const char* name;
    void (*setUp)(TppGroup*, TppCustomEngine*);
    bool due;
    bool pageStarted;
    int top;
    // Whether it prints on the first try and on the try after that.
    bool first;
    bool second;
};

TEST_F(Groups, TheHeaderMovesToANewPageOnlyAsItsGroupAsks) {
    const HeaderRow rows[] = {
        {"new page, page already started: moves once",
         [](TppGroup* g, TppCustomEngine*) { g->SetNewPage(true); }, true, true, 50000, false,
         true},
        {"new page, first instance on a fresh page: stays",
         [](TppGroup* g, TppCustomEngine*) { g->SetNewPage(true); }, true, false, 50000, true,
         true},
        {"threshold 20 mm, 15 mm left: moves",
         [](TppGroup* g, TppCustomEngine*) {
             // The unit has to be set before the threshold, so that 20 is taken as millimetres and
             // kept as 20000.
             g->SetUnits(utMillimeters);
             g->SetNewPageThreshold(20);
         },
         true, true, 185000, false, true},
        {"threshold 20 mm, 25 mm left: stays",
         [](TppGroup* g, TppCustomEngine*) {
             g->SetUnits(utMillimeters);
             g->SetNewPageThreshold(20);
         },
         true, true, 175000, true, true},
        {"not due, a page starts: reprints",
         [](TppGroup*, TppCustomEngine* e) {
             // The instance starts on page 1, so page 2 counts as a following page, where a header
             // that is not due may still reprint.
             e->SetAbsolutePageNo(2);
             e->ExcludePendingBands(0xFFFF);
             e->IncludePendingBands(ppbkHeader | ppbkGroupHeader);
         },
         false, false, 50000, true, true},
        {"not due, no reprint on following pages",
         [](TppGroup* g, TppCustomEngine* e) {
             g->SetReprintOnSubsequentPage(false);
             e->SetAbsolutePageNo(2);
             // With no column header pending, only the page could give a reason to reprint, and
             // that has just been switched off.
             e->ExcludePendingBands(ppbkColumnHeader);
         },
         false, false, 50000, false, false},
        {"due while the title has its page",
         [](TppGroup*, TppCustomEngine* e) { e->IncludeState(ppesTitle); }, true, false, 50000,
         false, false},
    };
    // The page is 210000 high with margins of 10000, so the space ends at 200000. A top of 185000
    // leaves 15000, less than the threshold of 20000, and the header moves; 175000 leaves 25000
    // and it stays. Its own height of 5000 would fit in both cases.
    SetPage(210000, 10000);
    for (const HeaderRow& row : rows) {
        SCOPED_TRACE(row.name);
        TppGroup* group = MakeGroup("Customer");
        TppGroupHeaderBand* header = Header(group);
        header->SetmmHeight(5000);
        Engine()->SetPageStarted(row.pageStarted);
        Engine()->SetAbsolutePageNo(1);
        // The cases share one engine, so states such as ppesTitle and the pending bands left by an
        // earlier case have to be put back first.
        Engine()->ExcludeState(0xFFFF);
        Engine()->IncludePendingBands(0xFFFF);
        header->Init();
        header->SetGeneration(row.due);
        group->SetFirstPageNo(1);
        // The case's own changes come last, so they can override the page number, states and
        // pending bands set above.
        row.setUp(group, Engine());
        // One try: clear the page, put the layout back at the case's top and generate. It counts
        // as printed only if the band was output and did not run out of space.
        auto generate = [&] {
            Engine()->GetPage()->FreeDrawCommands();
            Engine()->SetLayoutArea(Engine()->left, row.top, Engine()->right, row.top);
            header->SetDrawPage(true);
            header->Generate();
            return header->GetCount() > 0 && !header->GetOutOfSpace();
        };
        EXPECT_EQ(generate(), row.first);
        // Both tries start from the same position, so a different second answer can come only from
        // what the first one left behind: a header that has moved to a new page must print there
        // instead of moving again.
        EXPECT_EQ(generate(), row.second);
        group->Free();
    }
}

TEST_F(Groups, APrintedHeaderStartsTheInstanceAndFiresTheBreakEvents) {
    SetPage(210000, 10000);
    TppGroup* group = MakeGroup("Customer");
    TOwned<TEventRecorder> events(new TEventRecorder({ppevBeforeGroupBreak, ppevBeforeHeader}));
    group->AddEventSubscriber(events.get());
    int before = 0;
    group->BeforeGroupBreak = TNotifyEvent::FromFunction([&before](TObject*) { ++before; }, group);
    Header(group)->Init();
    // The page number must be set before the header prints, because printing is what records it as
    // the first page of the instance.
    Engine()->SetAbsolutePageNo(3);
    group->Break();
    ASSERT_TRUE(GenerateAlone(Header(group)));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(events->heard, (std::vector<int>{ppevBeforeGroupBreak, ppevBeforeHeader}));
    EXPECT_EQ(group->FirstPageNo(), 3);
    // Printing uses up the break: both flags are cleared, so the header is not due again until the
    // group's next break.
    EXPECT_FALSE(Header(group)->Generation());
    EXPECT_FALSE(group->Breaking());
}

TEST_F(Groups, TheFooterFinishesAnInstanceAndPrintsAtTheEndOfTheReport) {
    SetPage(210000, 10000);
    TppGroup* group = MakeGroup("Customer");
    int after = 0;
    group->AfterGroupBreak = TNotifyEvent::FromFunction([&after](TObject*) { ++after; }, group);
    TppGroupFooterBand* footer = Footer(group);
    footer->Init();

    // Every band kind except the summary is pending. The footer takes a pending summary as the end
    // of the report, so this mask stands for a report that is still going on.
    const std::uint16_t goingOn = 0xFFFF & ~ppbkSummary;
    // Not due while the report goes on: nothing.
    EXPECT_FALSE(GenerateAlone(footer, 10000, goingOn));

    footer->SetGeneration(true);
    EXPECT_TRUE(GenerateAlone(footer, 10000, goingOn));
    // A footer that was due closes the instance: the event fires once, the break number rises to 1
    // and the footer is no longer due.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(group->BreakNo(), 1);
    EXPECT_FALSE(footer->Generation());

    // At the end of the report (the summary is due) every footer prints, without a break.
    EXPECT_TRUE(GenerateAlone(footer));
    // The final print leaves the number at 1, because it is not caused by a break.
    EXPECT_EQ(group->BreakNo(), 1);
}

TEST_F(Groups, TheOutermostFooterAsksForTheNextRecord) {
    SetPage(210000, 10000);
    // The order of creation sets the nesting: the first group is the outermost.
    TppGroup* outer = MakeGroup("Outer");
    TppGroup* inner = MakeGroup("Inner");
    for (TppGroup* group : {inner, outer}) {
        // The request flag is cleared for each group, so the answer belongs to the footer
        // generated in this pass. The inner footer must leave it false; only the outer one sets
        // it.
        Engine()->SetAdvanceRecord(false);
        Footer(group)->Init();
        Footer(group)->SetGeneration(true);
        GenerateAlone(Footer(group), 10000, ppbkGroupFooter);
        EXPECT_EQ(Engine()->AdvanceRecord(), group == outer);
    }
}

TEST_F(Groups, TheKeepTogetherCacheIsMadeOnceAndKeptAcrossRuns) {
    TppGroup* group = MakeGroup("Customer");
    group->SetKeepTogether(true);
    report->InitGeneration();
    TppCacheManager* cache = group->KeepTogetherCache();
    ASSERT_NE(cache, nullptr);
    // The count is taken after the first run has made the cache, so any further manager made by
    // the three later runs would show as a difference.
    const int managers = report->CacheManagerCount();
    for (int run = 0; run < 3; ++run)
        report->InitGeneration();
    EXPECT_EQ(group->KeepTogetherCache(), cache);
    EXPECT_EQ(report->CacheManagerCount(), managers);
    // It holds no object until its group takes a snapshot: then it gathers the report's
    // objects afresh.
    EXPECT_EQ(cache->CacheableCount(), 0);
    // Both settings are needed for a snapshot: the engine must be working on this group, and the
    // page must already hold output, since an instance that begins a page is not kept together.
    Engine()->SetKeepTogetherGroup(group);
    Engine()->SetPageStarted(true);
    group->TakeKeepTogetherSnapshot();
    EXPECT_GT(cache->CacheableCount(), 0);
}

TEST_F(Groups, AnInstanceThatDoesNotFitRollsBackOnceToWhereItStarted) {
    SetPage(210000, 10000);
    TppGroup* group = MakeGroup("Customer");
    group->SetKeepTogether(true);
    report->InitGeneration();
    Engine()->SetKeepTogetherGroup(group);
    Engine()->SetPageStarted(true);
    TppGroupHeaderBand* header = Header(group);
    header->Init();
    auto* before = NewObject<TppDrawText>(nullptr);
    before->SetText(QStringLiteral("before the instance"));
    // The page is emptied first, so that the count after the rollback covers only the two texts
    // placed by this test.
    Engine()->GetPage()->FreeDrawCommands();
    before->SetPage(Engine()->GetPage());
    group->SetBreakNo(7);
    group->Break();
    // The header's check keeps the state where the instance starts.
    group->TakeKeepTogetherSnapshot();
    // The snapshot alone does not use up the attempt; the flag stays false until a rollback has
    // happened.
    EXPECT_FALSE(group->KeptTogether());

    group->SetBreakNo(8);
    auto* inside = NewObject<TppDrawText>(nullptr);
    inside->SetPage(Engine()->GetPage());
    // The rollback returns to the snapshot: the break number goes from 8 back to 7, and the text
    // added in between leaves the page, so its pointer must not be used afterwards.
    group->RestoreKeepTogether();
    EXPECT_EQ(group->BreakNo(), 7);
    EXPECT_TRUE(group->KeptTogether());
    ASSERT_EQ(Engine()->GetPage()->GetDrawCommandCount(), 1);
    EXPECT_EQ(dynamic_cast<TppDrawText*>(Engine()->GetPage()->GetDrawCommand(0))->Text(),
              QStringLiteral("before the instance"));

    // The instance goes on from the next page without a further attempt.
    group->SetBreakNo(9);
    // The flag set by the first rollback makes this call do nothing, and the 9 stays. Without that
    // limit an instance longer than a page would roll back again and again.
    group->RestoreKeepTogether();
    EXPECT_EQ(group->BreakNo(), 9);
}

TEST_F(Groups, AnInstanceThatBeginsAPageIsNotKeptTogether) {
    TppGroup* group = MakeGroup("Customer");
    group->SetKeepTogether(true);
    report->InitGeneration();
    Engine()->SetKeepTogetherGroup(group);
    // Nothing stands before the instance on this page, so moving it to a new page would gain no
    // room. The snapshot therefore sets the flag at once, and the restore below leaves the break
    // number at 3.
    Engine()->SetPageStarted(false);
    group->TakeKeepTogetherSnapshot();
    EXPECT_TRUE(group->KeptTogether());
    group->SetBreakNo(3);
    group->RestoreKeepTogether();
    EXPECT_EQ(group->BreakNo(), 3);
}

TEST_F(Groups, CachedPagesOfAnInstanceLearnItsPageRange) {
    TppGroup* group = MakeGroup("Customer");
    group->SetResetPageNo(true);
    auto* cache = NewObject<TppCacheManager>(report);
    cache->Reset();
    // Pages 1 to 3: instance 0 on page 1, instance 1 from page 2 on.
    for (int page = 1; page <= 3; ++page) {
        Engine()->SetAbsolutePageNo(page);
        group->SetBreakNo(page == 1 ? 0 : 1);
        group->SetFirstPageNo(page == 1 ? 1 : 2);
        // The range has to be updated before the page is saved, so that the saved state already
        // includes this page.
        group->UpdateCachedPageNos();
        cache->SavePage(page);
    }
    // The engine is on page 3 and the instance began on page 2, so this is its second page: 3 - 2
    // + 1 = 2. It has reached two pages so far.
    EXPECT_EQ(group->GetPageNo(), 2);
    EXPECT_EQ(group->GetPageCount(), 2);

    Engine()->SetAbsolutePageNo(4);
    // Page 4 is not saved, but the update also reaches the states already cached for the same
    // instance.
    group->UpdateCachedPageNos();
    // Page 2 regenerated knows the instance has reached page 4; page 1 kept its own.
    cache->RestorePage(2);
    // The restored group state is read against the engine's current page, so that is set back to 2
    // as well. The page number is 2 - 2 + 1 = 1 and the count 4 - 2 + 1 = 3.
    Engine()->SetAbsolutePageNo(2);
    EXPECT_EQ(group->GetPageNo(), 1);
    EXPECT_EQ(group->GetPageCount(), 3);
    cache->RestorePage(1);
    // Page 1 belongs to instance 0, so the later pages of instance 1 must not extend its range.
    EXPECT_EQ(group->LastPageNo(), 1);
}

TEST_F(Groups, AGroupReadsBackAsItWasStreamed) {
    TppTestPipeline* customers = Customers({"A"});
    TppGroup* group = MakeGroup("Customer", customers, "Name");
    // The unit comes first here too: 20 and 12.5 millimetres are kept as 20000 and 12500, the
    // numbers checked after reading.
    group->SetUnits(utMillimeters);
    group->SetNewPageThreshold(20);
    group->SetNewColumnThreshold(12.5f);
    group->SetNewPage(true);
    group->SetResetPageNo(true);
    group->SetHeaderForOrphanedFooter(false);
    group->SetReprintOnSubsequentColumn(false);
    Header(group)->SetmmHeight(6000);

    TOwned<TPipelineForm> read = ReadForm(ToText(form.get()));
    auto* g = dynamic_cast<TppGroup*>(read->FindComponent(QStringLiteral("Customer")));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->BreakName(), QStringLiteral("Name"));
    // The pipeline is compared by name because the form that was read holds its own copy, not the
    // original object.
    EXPECT_EQ(g->DataPipeline()->Name(), QStringLiteral("plCustomers"));
    EXPECT_EQ(g->mmNewPageThreshold(), 20000);
    EXPECT_EQ(g->mmNewColumnThreshold(), 12500);
    EXPECT_TRUE(g->NewPage());
    EXPECT_TRUE(g->ResetPageNo());
    EXPECT_FALSE(g->HeaderForOrphanedFooter());
    EXPECT_FALSE(g->ReprintOnSubsequentColumn());
    ASSERT_NE(Header(g), nullptr);
    EXPECT_EQ(Header(g)->mmHeight(), 6000);
    // The footer must point to the group that was read with it and not to the one that was
    // written.
    EXPECT_EQ(Footer(g)->Group(), g);
}

TEST_F(Groups, OlderLayoutsAreConverted) {
    MakeGroup("Customer", nullptr, "Placeholder");
    // The text of an older layout is made from a current one by swapping the property. The
    // placeholder name gives the replacement a line to find.
    const QByteArray text =
        ToText(form.get()).replace("BreakName = 'Placeholder'", "FieldName = 'CustNo'");
    TOwned<TPipelineForm> read = ReadForm(text);
    auto* g = dynamic_cast<TppGroup*>(read->FindComponent(QStringLiteral("Customer")));
    ASSERT_NE(g, nullptr);
    // Reading the old property alone does not fill the break name; the value is held until the
    // conversion below applies it.
    EXPECT_EQ(g->BreakName(), QString());
    g->SetNewPage(true);
    g->ConvertFromVersion(1200);
    EXPECT_EQ(g->BreakName(), QStringLiteral("CustNo"));
    // The conversion from 1200 also turns on NewColumn for this group, which had only NewPage set.
    EXPECT_TRUE(g->NewColumn());
}

} // namespace
