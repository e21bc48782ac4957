// Variables in generated reports: the order in which they hear their events, counting and
// resetting on traversals, groups and pages, the undo of a traversal that printed nothing,
// and pages generated again from the page-state cache showing what they showed first.

#include "variable_report.h"

#include "report/foundation/eventids.h"

#include "report/foundation/rtti.h"
#include "report/model/bands/basicbands.h"
#include "report/model/groups/group.h"

namespace {

class Variables : public VariableReportTest {
protected:
    // A variable whose OnCalc notes its name in the log.
    TppVariable* Logged(TppBand* band, const char* name) {
        auto* v = Add<TppVariable>(band, name);
        v->OnCalc =
            TppVarCalcEvent::FromFunction([this, v](TObject*, Variant&) { log << v->Name(); });
        return v;
    }
    QStringList log;
};

TEST_F(Variables, HearTheirEventsInBandOrderAndWithinABandInCalcOrder) {
    Records(2);
    // Made against print order, and on the detail band against calculation order.
    Logged(AddBand<TppFooterBand>(10000), "F");
    TppBand* detail = Detail(8000);
    TppVariable* c = Logged(detail, "C");
    TppVariable* a = Logged(detail, "A");
    TppVariable* b = Logged(detail, "B");
    Logged(AddBand<TppHeaderBand>(20000), "H");
    a->SetCalcOrder(0);
    b->SetCalcOrder(1);
    EXPECT_EQ(c->CalcOrder(), 2);
    Print();
    EXPECT_EQ(log, (QStringList{"H", "A", "B", "C", "F", "H", "A", "B", "C", "F"}));
}

TEST_F(Variables, CountTraversalsOverTheReportAndOnlyResetWhenBothEventsAreTheSame) {
    Records(7, 3);
    Detail(8000);
    TppGroup* group = AddGroup("Group", "Client");
    TppVariable* both = Counter(group->FooterBand(), "Both", veGroupEnd, veGroupEnd, 50000);
    both->SetCalcComponent(group);
    both->SetResetComponent(group);
    int resets = 0;
    both->OnReset = TppVarCalcEvent::FromFunction([&](TObject*, Variant&) { ++resets; });
    Counter(AddBand<TppSummaryBand>(10000), "Total", veTraversal, veReportEnd);
    Print();
    EXPECT_EQ(Texts(1, "Total"), QStringList{"7"});
    // The same event for both: only resets happen.
    EXPECT_EQ(Texts(1, "Both"), (QStringList{"0", "0", "0"}));
    EXPECT_EQ(resets, 3);
}

// 7 receipts in groups of 3: a group's first record belongs to the new group whichever
// group event resets the total, in one pass and in two, with each group on a page of its
// own too, and when those pages are made again from the cache.
TEST_F(Variables, TotalsResetByTheirGroupKeepTheGroupsFirstRecord) {
    Records(7, 3);
    Detail(8000);
    TppGroup* group = AddGroup("Group", "Client");
    TppVariable* count = Counter(group->FooterBand(), "Count", veTraversal, veGroupEnd);
    auto* sum = Add<TppVariable>(group->FooterBand(), "Sum", 50000);
    sum->SetDataType(dtDouble);
    sum->OnCalc = TppVarCalcEvent::FromFunction(
        [this](TObject*, Variant& value) { value = Variant(value.AsDouble() + Amount()); });
    int resets = 0;
    sum->OnReset = TppVarCalcEvent::FromFunction([&](TObject*, Variant&) { ++resets; });
    const TppVarEventType kinds[] = {veGroupEnd, veGroupStart, veGroupBeforeHeader};
    for (bool newPage : {false, true}) {
        group->SetNewPage(newPage);
        const QString sep = newPage ? QStringLiteral(" / ") : QStringLiteral(",");
        for (TppVarEventType reset : kinds) {
            for (TppVariable* v : {count, sum}) {
                v->SetResetType(reset);
                v->SetResetComponent(group);
            }
            for (TppPassSettingType passes : {psOnePass, psTwoPass}) {
                SCOPED_TRACE(testing::Message() << "new page " << newPage << ", reset " << reset
                                                << ", passes " << passes);
                resets = 0;
                Print(passes);
                EXPECT_EQ(AllTexts("Count"), QStringList({"3", "3", "1"}).join(sep));
                EXPECT_EQ(AllTexts("Sum"), QStringList({"6", "15", "7"}).join(sep));
                EXPECT_EQ(resets, passes == psTwoPass ? 6 : 3) << "once per group and pass";
                if (!newPage) continue;
                const std::map<int, QStringList> first = device->drawn;
                for (int page : {2, 1, 3, 2}) {
                    PrintPage(page);
                    EXPECT_EQ(device->drawn[page], first.at(page)) << page;
                }
            }
        }
    }
}

TEST_F(Variables, ListenersOfTheCalcEventChangeTheValueAndTheOldHookFiresOnlyAlone) {
    Records(3);
    TppBand* detail = Detail(8000);
    auto* listened = Add<TppVariable>(detail, "Listened");
    listened->SetDataType(dtInteger);
    int oldCalls = 0;
    listened->OldOnCalc = TNotifyEvent::FromFunction([&](TObject*) { ++oldCalls; });
    auto* listener = NewObject<TppCommunicator>(form.get());
    listener->EventMask().set(ppevCalc);
    listener->SetOnEventNotify(TppEventNotifyEvent::FromFunction(
        [](TObject*, TppCommunicator*, int, TraParamList* params) {
            TraValue value;
            params->ReadParamValue(0, value);
            params->WriteParamValue(0, Variant(std::get<Variant>(value).AsInteger() + 10));
        }));
    listened->AddEventSubscriber(listener);
    TppVariable* counted = Counter(detail, "Counted", veTraversal, veReportEnd, 50000);
    int shadowed = 0;
    counted->OldOnCalc = TNotifyEvent::FromFunction([&](TObject*) { ++shadowed; });
    Print();
    EXPECT_EQ(Texts(1, "Listened"), (QStringList{"10", "20", "30"}));
    EXPECT_EQ(oldCalls, 3);
    EXPECT_EQ(Texts(1, "Counted"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(shadowed, 0);
}

// 70 records of 8 mm under a 20 mm header and above a 10 mm footer: 30, 30 and 10 a page.
class PagedVariables : public Variables {
protected:
    void SetUp() override {
        Variables::SetUp();
        Records(70);
        header = AddBand<TppHeaderBand>(20000);
        detail = Detail(8000);
        footer = AddBand<TppFooterBand>(10000);
    }
    TppBand* header = nullptr;
    TppBand* detail = nullptr;
    TppBand* footer = nullptr;
};

TEST_F(PagedVariables, APageFooterCountsOnlyTheRecordsItsPageHolds) {
    // The record that no longer fits is traversed, undone, and counted on the next page.
    Counter(footer, "OnPage", veTraversal, vePageStart);
    Print();
    EXPECT_EQ(AllTexts("OnPage"), "30 / 30 / 10");
}

TEST_F(PagedVariables, PagesGeneratedAgainFromTheCacheShowWhatTheyShowedFirst) {
    Counter(header, "PagesDone", vePageEnd, veReportEnd);
    Counter(footer, "OnPage", veTraversal, vePageStart);
    auto* sum = Add<TppVariable>(detail, "Sum", 0);
    sum->SetDataType(dtDouble);
    sum->OnCalc = TppVarCalcEvent::FromFunction(
        [this](TObject*, Variant& value) { value = Variant(value.AsDouble() + Amount()); });
    // A text value is no part of the fixed cache record and must come back all the same.
    auto* last = Add<TppVariable>(detail, "Last", 50000);
    last->OnCalc = TppVarCalcEvent::FromFunction([this](TObject*, Variant& value) {
        const QString no = QString::number(Amount());
        value = Variant(value.AsString().section(QLatin1Char(' '), -1) + " " + no);
    });
    Print(psTwoPass);
    const std::map<int, QStringList> first = device->drawn;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(AllTexts("PagesDone"), "0 / 1 / 2");
    EXPECT_EQ(Texts(2, "Sum").first(), "496");
    EXPECT_EQ(Texts(2, "Last").first(), "30 31");
    device->drawn.clear();
    for (int page : {2, 1, 3, 2}) {
        PrintPage(page);
        EXPECT_EQ(device->drawn[page], first.at(page)) << page;
    }
}

TEST_F(PagedVariables, TotalsAreTheSameInOneAndTwoPassesAndLookAheadShowsThemInTheHeader) {
    Counter(footer, "OnPage", veTraversal, vePageStart);
    Counter(footer, "SoFar", veTraversal, veReportEnd, 50000);
    Print();
    ASSERT_EQ(AllTexts("OnPage"), "30 / 30 / 10");
    EXPECT_EQ(AllTexts("SoFar"), "30 / 60 / 70");

    // The header, printed before the page's records, shows the page's final count.
    TppVariable* ahead = Counter(header, "Ahead", veTraversal, vePageStart);
    ahead->SetLookAhead(true);
    EXPECT_EQ(report->PassSetting(), psTwoPass);
    Print(psTwoPass);
    EXPECT_EQ(AllTexts("OnPage"), "30 / 30 / 10");
    EXPECT_EQ(AllTexts("SoFar"), "30 / 60 / 70");
    EXPECT_EQ(AllTexts("Ahead"), "30 / 30 / 10");
}

} // namespace
