/*
 * Checks how a report keeps its parts in order: bands and groups, names, the designer link, design
 * states and the page-state cache. The fixture's report starts with a header, a detail and a
 * footer band, and tests add to it through AddBand, TtsGroup::Make and TtsLabel::Make, so the
 * fixed indexes count from those three bands. Joining goes through SetReport or SetBand, and that
 * step sets a band's place in print order, its owner and a label's final user name. State set on
 * the report is then read back from its parts, or from the message log of a recording designer
 * that is cleared before the step under test.
 */
#include "report_fixtures.h"

#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "report/foundation/eventids.h"
#include "report/foundation/printersetup.h"
#include "report/model/components/classutils.h"

#include <vector>

// A report object holding any user name, as a stream may store it.
class TtsStoredName : public TppCommunicator {
    RL_CLASS(TtsStoredName, TppCommunicator)
public:
    // The using declaration below makes StoreUserName callable from a test, so a name can be set
    // directly, whatever its form.
    explicit TtsStoredName(TComponent* owner) : TppCommunicator(owner) {}
    using TppCommunicator::StoreUserName;
};

RL_DEFINE_CLASS(TtsStoredName) {}

namespace {

// The report chooses the class for the type, and the band gets the report's own owner. It is named
// before it joins. The cast is unchecked, so type must be one that has a band class.
TppBand* AddBand(TppCustomReport* r, int type, const QString& name) {
    auto* band = static_cast<TppBand*>(r->GetBandClass(type)->Create(r->Owner()));
    band->SetName(name);
    band->SetReport(r);
    return band;
}

using ReportBands = ReportTest;

// The bands are added in the wrong order on purpose, the summary first: their place comes from
// their type, not from when they joined. Each further group opens inside the one before, so
// headers run from outer to inner and footers back again.
TEST_F(ReportBands, KeepPrintOrderWithNestedGroupBands) {
    AddBand(report, ppbtSummary, "Summary1");
    AddBand(report, ppbtTitle, "Title1");
    AddBand(report, ppbtColumnFooter, "ColumnFooter1");
    AddBand(report, ppbtColumnHeader, "ColumnHeader1");
    TtsGroup::Make(report, "Outer");
    TtsGroup::Make(report, "Inner");
    EXPECT_EQ(BandNames(report),
              QStringList({"Title1", "HeaderBand1", "ColumnHeader1", "OuterHeader", "InnerHeader",
                           "DetailBand1", "InnerFooter", "OuterFooter", "ColumnFooter1",
                           "FooterBand1", "Summary1"}));
    // Moving the inner group outwards swaps the nesting of both pairs.
    report->MoveGroup(report->Groups(1), 0);
    // Skips title, header and column header and takes the five entries around the detail band.
    // Both pairs must turn over together, or a group would close outside the one that contains it.
    EXPECT_EQ(BandNames(report).mid(3, 5), QStringList({"InnerHeader", "OuterHeader", "DetailBand1",
                                                        "OuterFooter", "InnerFooter"}));
}

// GetBand answers null for a type that is not there, an unknown type or a group index out of
// range, while Bands and Groups throw for a bad index. Callers may probe with the first but must
// stay in range with the others.
TEST_F(ReportBands, GetBandFindsTheTypeOrTheGroupsBand) {
    TtsGroup* outer = TtsGroup::Make(report, "Outer");
    TtsGroup* inner = TtsGroup::Make(report, "Inner");
    struct Case {
        int type;
        int index;
        TppBand* expected;
    };
    // With two groups the list runs header, outer header, inner header, detail, which is why the
    // detail band is at index 3.
    const Case cases[] = {
        {ppbtDetail, 7, report->Bands(3)}, // the index counts only for group bands
        {ppbtHeader, 0, report->Bands(0)},
        {ppbtGroupHeader, 1, inner->HeaderBand()},
        {ppbtGroupFooter, 0, outer->FooterBand()},
        {ppbtGroupHeader, 5, nullptr},
        {ppbtGroupFooter, -1, nullptr},
        {ppbtSummary, 0, nullptr},
        {12, 0, nullptr},
        {-1, 0, nullptr},
    };
    // Makes sure that the band the table expects is the detail band before the cases rely on it.
    ASSERT_EQ(report->Bands(3)->GetBandType(), ppbtDetail);
    for (const Case& c : cases)
        EXPECT_EQ(report->GetBand(c.type, c.index), c.expected) << c.type << "," << c.index;
    EXPECT_THROW(report->Bands(report->BandCount()), EListError);
    EXPECT_THROW(report->Groups(-1), EListError);
}

TEST_F(ReportBands, AddingAndRemovingABandAnnounceItAndResetGeneration) {
    // The recorder has no owner and is held here; it notes just the two events named.
    TOwned<TEventRecorder> listener(
        NewObject<TEventRecorder>(std::initializer_list<int>{ppevBandAdded, ppevBandRemoved}));
    report->AddEventSubscriber(listener.get());
    TRecordingEngine* engine = EngineOf(report);
    const int resets = engine->resets;
    TppBand* summary = AddBand(report, ppbtSummary, "Summary1");
    summary->Free();
    EXPECT_EQ(listener->heard, std::vector<int>({ppevBandAdded, ppevBandRemoved}));
    // Only a rise is asked for, since the number of resets for one change is not part of the rule.
    EXPECT_GT(engine->resets, resets);
    EXPECT_EQ(report->IndexOfBand(summary), -1);
}

// The band and the label on it start under an owner that is freed when the test ends. Joining the
// report has to move both; a label left behind would be destroyed while its band still listed it.
TEST_F(ReportBands, ABandFromAnotherOwnerMovesToTheReportsOwner) {
    TOwned<TComponent> elsewhere(NewObject<TComponent>(nullptr));
    auto* band = static_cast<TppBand*>(report->GetBandClass(ppbtTitle)->Create(elsewhere.get()));
    TtsLabel* label = TtsLabel::Make(band, "Label1");
    band->SetReport(report);
    EXPECT_EQ(band->Owner(), form.get());
    EXPECT_EQ(label->Owner(), form.get());
}

// A group's bands can be reached both through the group and through the report's band list, so
// freeing both lists must not free them twice.
TEST_F(ReportBands, FreeingBandsAndGroupsFreesEverythingOnce) {
    TtsGroup::Make(report, "Outer");
    TtsLabel::Make(report->Bands(0), "Label1");
    report->FreeBandsAndGroups();
    EXPECT_EQ(report->BandCount(), 0);
    EXPECT_EQ(report->GroupCount(), 0);
    // Only the report (and the form's own objects) remain.
    EXPECT_EQ(form->ComponentCount(), 1);
}

// Taking a group off the report removes its header and footer from the band list but does not free
// them: the group can still be asked for its header band. The inner group closes up around the
// detail band.
TEST_F(ReportBands, RemovingAGroupTakesItsBandsOut) {
    TtsGroup* outer = TtsGroup::Make(report, "Outer");
    TtsGroup::Make(report, "Inner");
    outer->SetReport(nullptr);
    EXPECT_EQ(report->GroupCount(), 1);
    EXPECT_EQ(report->IndexOfBand(outer->HeaderBand()), -1);
    EXPECT_EQ(BandNames(report).mid(1, 3),
              QStringList({"InnerHeader", "DetailBand1", "InnerFooter"}));
    // The group belongs to no report any more, so the test frees it itself.
    outer->Free();
}

// The expected band types are held as number strings in list order, so that a mismatch prints the
// whole row.
struct DefaultBandsCase {
    const char* name;
    int columns;
    bool withBand;
    QStringList types;
};

class DefaultBands : public ReportTest, public ::testing::WithParamInterface<DefaultBandsCase> {};

TEST_P(DefaultBands, AreMadeOnlyForAnEmptyReport) {
    const DefaultBandsCase& c = GetParam();
    TtsReport* r = MakeReport("rptEmpty");
    if (c.withBand) AddBand(r, ppbtTitle, "Title9");
    // The columns are set before the default bands are asked for, because their number decides
    // which bands are made.
    r->SetColumns(c.columns);
    r->EnsureDefaultBands();
    QStringList types;
    for (int i = 0; i < r->BandCount(); ++i)
        types << QString::number(r->Bands(i)->GetBandType());
    EXPECT_EQ(types, c.types);
    // Making default bands marks the report as modified. With a band already there nothing is
    // made, and neither adding that band nor setting one column counts as a change.
    EXPECT_EQ(r->Modified(), !c.withBand);
    // Made through the report: named within its owner, with a user name.
    for (int i = 0; i < r->BandCount(); ++i)
        EXPECT_EQ(r->Bands(i)->Owner(), form.get());
}

// A second column adds one band on either side of the middle one: 0, 4, 8 becomes 0, 2, 4, 6, 8.
// In the last case the single band that was there stays alone.
INSTANTIATE_TEST_SUITE_P(Report, DefaultBands,
                         ::testing::Values(DefaultBandsCase{"OneColumn", 1, false, {"0", "4", "8"}},
                                           DefaultBandsCase{
                                               "TwoColumns", 2, false, {"0", "2", "4", "6", "8"}},
                                           DefaultBandsCase{"AlreadyHasABand", 1, true, {"1"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- names --------------------------------------------------------------------------------------

using ReportNames = ReportTest;

// Only the leading part that equals the old report name is replaced: "rptOrdersLabel3" becomes
// "SalesLabel3". Groups are treated like labels, and "Label4" is left as it is.
TEST_F(ReportNames, RenamingWhileDesigningRenamesWhatCarriesTheOldName) {
    TtsLabel* prefixed = TtsLabel::Make(report->Bands(0), "rptOrdersLabel3");
    TtsLabel* other = TtsLabel::Make(report->Bands(0), "Label4");
    TtsGroup* group = TtsGroup::Make(report, "rptOrdersGroup1");
    report->SetName("rptOrders"); // unchanged: nothing moves
    report->IncludeDesignState(pppcDesigning);
    report->SetName("Sales");
    EXPECT_EQ(prefixed->Name(), "SalesLabel3");
    EXPECT_EQ(other->Name(), "Label4");
    EXPECT_EQ(group->Name(), "SalesGroup1");
    // Outside the designer only the report changes its name.
    report->ExcludeDesignState(pppcDesigning);
    report->SetName("Invoices");
    EXPECT_EQ(prefixed->Name(), "SalesLabel3");
}

// A report without a name has an empty prefix, and every name begins with that. Without a special
// case "Label1" would become "rptNewLabel1" when the report gets its first name.
TEST_F(ReportNames, AReportThatHadNoNameRenamesNothing) {
    // Created directly and not through MakeReport, so that it has no name yet.
    TtsReport* r = NewObject<TtsReport>(form.get());
    auto* band = static_cast<TppBand*>(r->GetBandClass(ppbtDetail)->Create(form.get()));
    band->SetName("Detail7");
    band->SetReport(r);
    TtsLabel* label = TtsLabel::Make(band, "Label1");
    r->IncludeDesignState(pppcDesigning);
    r->SetName("rptNew");
    EXPECT_EQ(label->Name(), "Label1");
    EXPECT_EQ(band->Name(), "Detail7");
}

// With 1 and 3 in use the gap at 2 is filled, so the number is neither a count nor the highest
// plus one.
TEST_F(ReportNames, UniqueUserNamesTakeTheLowestFreeNumberOfTheClass) {
    TppBand* header = report->Bands(0);
    for (const char* user : {"Label1", "Label3"}) {
        TtsLabel* c = TtsLabel::Make(header, QString::fromLatin1(user));
        c->SetUserName(QString::fromLatin1(user));
    }
    // The label asking for a name stands on no band and has no owner, so it takes no number
    // itself.
    TOwned<TtsLabel> fresh(NewObject<TtsLabel>(nullptr));
    EXPECT_EQ(report->GetUniqueUserName(fresh.get()), "Label2");
    // A band keeps its own user name.
    header->SetUserName("Header");
    EXPECT_EQ(report->GetUniqueUserName(header), "Header");
}

// The text after the base must be a whole number above 0 that fits an int: 2147483647 passes and
// 2147483648 does not. A plus sign, a leading blank and leading zeros are accepted, so "Label007"
// gives 7. The base must match in case, and digits outside ASCII are refused.
TEST(UserNameNumber, IsTheWholeNumberAfterTheBaseAsTheGeneralConversionReadsIt) {
    const struct {
        const char* userName;
        bool numbered;
        int number;
    } rows[] = {
        {"Label7", true, 7},
        {"Label007", true, 7},
        {"Label0", false, 0},
        {"Label", false, 0},
        {"Label12a", false, 0},
        {"Label+5", true, 5},
        {"Label-5", false, 0},
        {"Label 5", true, 5},
        {"label5", false, 0},
        {"Label999999999", true, 999999999},
        {"Label2147483647", true, 2147483647},
        {"Label2147483648", false, 0},
        {"Label\u0663", false, 0},
    };
    TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
    auto* named = NewObject<TtsStoredName>(owner.get());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.userName);
        // Converted from UTF-8, as one row holds a digit that Latin-1 does not have.
        named->StoreUserName(QString::fromUtf8(row.userName));
        int number = -1;
        EXPECT_EQ(ppParseUserNameNumber(QStringLiteral("Label"), named, number), row.numbered);
        // The number is compared only where one is expected; in the other rows the 0 is a filler,
        // and what the call leaves in the variable is not checked.
        if (row.numbered) {
            EXPECT_EQ(number, row.number);
        }
    }
}

// The main report holds only SubReport1 itself; SubReport2 is inside the child report. Counting
// the main report alone would give SubReport2 a second time.
TEST_F(ReportNames, SubReportNumbersCountOverTheWholeReportTree) {
    auto* outer = NewObject<TtsSubReport>(form.get());
    outer->SetName("SubReport1");
    outer->SetUserName("SubReport1");
    outer->SetBand(report->Bands(1));
    TppBand* childDetail = AddBand(outer->child, ppbtDetail, "ChildDetail");
    auto* inner = NewObject<TtsSubReport>(form.get());
    inner->SetName("SubReport2");
    inner->SetUserName("SubReport2");
    inner->SetBand(childDetail);
    TOwned<TtsSubReport> fresh(NewObject<TtsSubReport>(nullptr));
    EXPECT_EQ(report->GetUniqueUserName(fresh.get()), "SubReport3");
}

// User names are found without regard to case and may belong to the report, a component, a group
// or a data pipeline. Component names, looked up by FindComponentByName, must match exactly.
TEST_F(ReportNames, FindUserNameSearchesTheReportFirst) {
    TppBand* footer = report->GetBand(ppbtFooter, 0);
    TtsLabel* label = TtsLabel::Make(footer, "Label1");
    label->SetUserName("Total");
    TtsGroup* group = TtsGroup::Make(report, "Group1");
    group->SetUserName("ByCustomer");
    EXPECT_EQ(report->FindUserName("report"), report);
    EXPECT_EQ(report->FindUserName("TOTAL"), label);
    EXPECT_EQ(report->FindUserName("ByCustomer"), group);
    // Another report's component on the same form is not this report's.
    TtsReport* other = MakeReport("rptOther");
    TppBand* otherBand = AddBand(other, ppbtDetail, "OtherDetail");
    TtsLabel::Make(otherBand, "Label9")->SetUserName("Elsewhere");
    EXPECT_EQ(report->FindUserName("Elsewhere"), nullptr);
    TppDataPipeline* p = Make("plCustomers", {{"Name"}}, {});
    EXPECT_EQ(report->FindUserName(p->GetUserName()), p);
    // Both start at -1, an index no band or component has, so a match proves that the call wrote
    // them.
    int band = -1;
    int index = -1;
    EXPECT_TRUE(report->FindComponentByName("Label1", band, index));
    EXPECT_EQ(band, report->IndexOfBand(footer));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(report->FindComponentByName("label1", band, index));
    // The band was 2, the footer, after the lookup that succeeded. The failed one sets it back to
    // 0, which is also a valid index, so callers must go by the returned value and not by the
    // band.
    EXPECT_EQ(band, 0);
}

// Two reports on one form with the same user names, as the receipt and its unused copy. A
// label on no band (pasted, or read back by Undo) takes any name no report's object counts
// against; the band it joins keeps that name when nothing else in its report has it, and
// else gives the label the default name its component name gives.
TEST_F(ReportNames, AUserNameClashesOnlyWithinTheReportItJoins) {
    TtsReport* other = MakeReport("rptOther");
    TtsLabel* elsewhere = TtsLabel::Make(AddBand(other, ppbtDetail, "OtherDetail"), "Label8");
    elsewhere->SetUserName("Total");
    TppBand* footer = report->GetBand(ppbtFooter, 0);
    TtsLabel* holder = TtsLabel::Make(footer, "Label9");
    holder->SetUserName("Amount");
    const struct {
        const char* name;
        const char* userName;
        const char* joined;
    } rows[] = {
        {"Label6", "Total", "Total"},
        {"Label7", "Amount", "Label7"},
    };
    // Kept in the order of the rows, so the first entry is the label that keeps "Total".
    std::vector<TtsLabel*> joined;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.userName);
        auto* label = NewObject<TtsLabel>(form.get());
        joined.push_back(label);
        label->SetName(QLatin1String(row.name));
        label->SetUserName(QLatin1String(row.userName));
        // On no band yet, the label shows the name it was given, even though "Amount" is in use in
        // the report it is about to join.
        EXPECT_EQ(label->GetUserName(), row.userName);
        label->SetBand(footer);
        EXPECT_EQ(label->GetUserName(), row.joined);
    }
    EXPECT_EQ(elsewhere->GetUserName(), "Total");
    EXPECT_EQ(holder->GetUserName(), "Amount");
    // "Total" now exists twice on the form, once in each report, and each report must find its own
    // label.
    EXPECT_EQ(report->FindUserName("Total"), joined[0]);
    EXPECT_EQ(other->FindUserName("Total"), elsewhere);
}

// --- designer and editing state -----------------------------------------------------------------

class ReportDesignerLink : public ReportTest {
protected:
    // The designer is owned by the form but not attached here; each test attaches it when its own
    // preparations are done.
    void SetUp() override {
        ReportTest::SetUp();
        designer = NewObject<TRecordingDesigner>(form.get());
        designer->SetName("Designer1");
    }
    TRecordingDesigner* designer = nullptr;
};

// The subreport is on its band before the designer is set, so its child must be reached by walking
// the report. Bands are given no designer of their own here and find it through the report.
TEST_F(ReportDesignerLink, AttachesToTheReportAndItsChildReports) {
    auto* sub = NewObject<TtsSubReport>(form.get());
    sub->SetBand(report->Bands(1));
    report->SetReportDesigner(designer);
    EXPECT_EQ(report->GetDesigner(), designer);
    EXPECT_EQ(sub->child->ReportDesigner(), designer);
    EXPECT_EQ(report->Bands(0)->GetDesigner(), designer) << "bands reach the designer";
    // Detaching announces itself to the designer that goes.
    report->SetReportDesigner(nullptr);
    // Each entry is the message number followed by the name of the report it concerns.
    EXPECT_EQ(designer->messages.first(), "1142 rptOrders");
    EXPECT_TRUE(designer->messages.contains("1143 rptOrders"));
    EXPECT_EQ(report->GetDesigner(), nullptr);
}

TEST_F(ReportDesignerLink, NestedUpdatesSendOneBeginAndOneEnd) {
    report->SetReportDesigner(designer);
    // Attaching has already logged messages; without this the exact comparison below would fail.
    designer->messages.clear();
    report->BeginUpdate();
    report->BeginUpdate();
    report->SetModified(true); // ignored while updating
    report->EndUpdate();
    // Two begins and one end leave one level open, so the state must still be set. The next end
    // reaches zero and sends the closing message, and the surplus one must not push the count
    // below zero, or a later BeginUpdate would not open an update.
    EXPECT_TRUE(report->InDesignState(pppcUpdating));
    report->EndUpdate();
    report->EndUpdate(); // one too many changes nothing
    EXPECT_EQ(designer->messages, QStringList({"1148 rptOrders", "1149 rptOrders"}));
    EXPECT_FALSE(report->Modified());
    EXPECT_FALSE(report->InDesignState(pppcUpdating));
}

TEST_F(ReportDesignerLink, MessagesWaitWhileTheMainReportPrints) {
    auto* sub = NewObject<TtsSubReport>(form.get());
    sub->SetBand(report->Bands(1));
    // The child report learns through its parent that the main report is printing; it is never set
    // to printing itself.
    sub->child->SetParentReport(report);
    report->SetReportDesigner(designer);
    designer->messages.clear();
    report->SetPrinting(true);
    sub->child->SetUnits(utMillimeters);
    report->BandsChanged();
    EXPECT_TRUE(designer->messages.isEmpty());
    report->SetPrinting(false);
    // A fresh change after printing must get through. Whether the changes made during printing are
    // announced later is not checked here.
    report->SetUnits(utMillimeters);
    EXPECT_TRUE(designer->messages.contains(QStringLiteral("1129 %1").arg(utMillimeters)));
}

// One call on the report has to bring the printer setup, the groups and all bands to the same
// unit, the bands that belong to a group included.
TEST_F(ReportDesignerLink, UnitsReachThePrinterSetupBandsAndGroups) {
    TtsGroup* group = TtsGroup::Make(report, "Group1");
    report->SetReportDesigner(designer);
    designer->messages.clear();
    // The current unit still goes out.
    report->SetUnits(utInches);
    report->SetUnits(utMillimeters);
    EXPECT_EQ(report->PrinterSetup()->Units(), utMillimeters);
    EXPECT_EQ(group->Units(), utMillimeters);
    EXPECT_EQ(group->HeaderBand()->Units(), utMillimeters);
    EXPECT_EQ(report->Bands(0)->Units(), utMillimeters);
    // Two calls, two messages, though the first set the unit that was already in force. Other
    // messages in the log are filtered out.
    EXPECT_EQ(designer->messages.filter(QStringLiteral("1129 ")).size(), 2);
}

// A design state set on the report goes down to its bands, groups and engine and on to the
// components on the bands. Taking it away must travel the same way, which the last check tests on
// a label.
TEST_F(ReportDesignerLink, DesignStatesReachBandsGroupsEngineAndComponents) {
    TtsGroup* group = TtsGroup::Make(report, "Group1");
    TtsLabel* label = TtsLabel::Make(report->Bands(0), "Label1");
    report->IncludeDesignState(pppcShowData);
    // The list needs its type written out, because the pointers in it have different classes.
    for (TppCommunicator* c : std::initializer_list<TppCommunicator*>{
             report->Bands(0), group, report->Engine(), label, group->FooterBand()})
        EXPECT_TRUE(c->InDesignState(pppcShowData)) << c->Name().toStdString();
    // A band that joins later takes the report's show-data state.
    TppBand* summary = AddBand(report, ppbtSummary, "Summary1");
    // The state was set before this band existed, so it has to be handed over when the band joins.
    EXPECT_TRUE(summary->InDesignState(pppcShowData));
    report->ExcludeDesignState(pppcShowData);
    EXPECT_FALSE(label->InDesignState(pppcShowData));
}

// --- page-state cache ---------------------------------------------------------------------------

TEST_F(ReportBands, CacheablesComeInRegistrationOrder) {
    TtsGroup* group = TtsGroup::Make(report, "Group1");
    TtsLabel* label = TtsLabel::Make(report->Bands(0), "Label1");
    auto* sub = NewObject<TtsSubReport>(form.get());
    sub->SetName("Sub1");
    sub->SetBand(report->GetBand(ppbtDetail, 0));
    TppBand* childBand = AddBand(sub->child, ppbtDetail, "ChildDetail");
    std::vector<TppCacheable*> list;
    report->GetCacheables(list);
    // The engine comes first, then the groups, then the bands in print order, each followed at
    // once by what stands on it. The objects of a child report come after the whole main report,
    // not at the place of its subreport, and follow the same pattern from their own engine on.
    std::vector<TppCacheable*> expected = {report->Engine(),
                                           group,
                                           report->Bands(0),
                                           label,
                                           group->HeaderBand(),
                                           report->GetBand(ppbtDetail, 0),
                                           sub,
                                           group->FooterBand(),
                                           report->GetBand(ppbtFooter, 0),
                                           sub->child->Engine(),
                                           childBand};
    EXPECT_EQ(list, expected);
}

// A cache manager signs on with its report when it is created and signs off when it is freed. In
// between, DumpCaches has to reach it without the test touching the manager.
TEST_F(ReportBands, DumpingTheCacheCutsEveryManagerBack) {
    auto* manager = NewObject<TppCacheManager>(report);
    EXPECT_EQ(report->CacheManagerCount(), 1);
    manager->Reset();
    // Two pages are saved so that there is something to cut back.
    manager->SavePage(0);
    manager->SavePage(1);
    // Switched off first, so that finding it on again afterwards shows that the dump restored it.
    manager->SetNotifyCacheReset(false);
    report->DumpCaches();
    // An emptied cache answers -1 here, not 0, so code that uses this value must allow for it.
    EXPECT_EQ(manager->CachePageCount(), -1);
    EXPECT_TRUE(manager->NotifyCacheReset());
    manager->Free();
    EXPECT_EQ(report->CacheManagerCount(), 0);
}

} // namespace
