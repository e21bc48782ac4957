/*
 * Drives reports through generation and checks what comes out: handlers and numbered events in
 * order, the calls that reach the engine, and the settings that reset it. The report, its form and
 * its engine come from the shared ReportTest fixture; a TRecordingEngine obtained through EngineOf
 * notes the calls it gets, so a test sets page numbers or states on the engine and then reads
 * either the report or the call list. ReportTree adds nested subreports to the same report for the
 * checks on listing, events and pipelines. The last test repeats some of this by name through the
 * RTTI classes. Calls and resets pile up on the engine, so tests clear the list or compare with an
 * earlier count.
 */
#include "report_fixtures.h"

#include "platform/core/lists.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/model/customengine.h"
#include "report/model/devices/publisher.h"
#include "report/model/report/customreportrtti.h"

namespace {

using ReportGeneration = ReportTest;

struct NoDataCase {
    const char* name;
    TppNoDataBehaviors before;
    TppNoDataBehaviors given;
    TppNoDataBehaviors stored;
};

// Each case needs a state before the tested call, because the outcome can depend on it: when both
// blank kinds are given, the one not set before is taken as the new choice.
class NoDataBehaviors : public ReportTest, public ::testing::WithParamInterface<NoDataCase> {};

TEST_P(NoDataBehaviors, KeepExactlyOneBlankKind) {
    const NoDataCase& c = GetParam();
    // This first call passes through the same rule as the tested one, so the states used as
    // "before" hold just one blank kind and come through unchanged.
    report->SetNoDataBehaviors(c.before);
    report->SetNoDataBehaviors(c.given);
    EXPECT_EQ(report->NoDataBehaviors(), c.stored);
}

// With ndBlankPage set, giving both kinds plus ndMessageOnPage leaves ndBlankReport and the
// message. With ndBlankPage as the result, the message is dropped. The last case gives no blank
// kind at all: the old ndBlankReport is not kept, and ndBlankPage is filled in beside the dialog.
INSTANTIATE_TEST_SUITE_P(
    Report, NoDataBehaviors,
    ::testing::Values(NoDataCase{"EmptyGivesBlankPage", {ndBlankPage}, {}, {ndBlankPage}},
                      NoDataCase{"NoMessageOnABlankPage",
                                 {ndBlankPage},
                                 {ndBlankPage, ndMessageOnPage},
                                 {ndBlankPage}},
                      NoDataCase{"BlankReportWinsOverTheOldBlankPage",
                                 {ndBlankPage},
                                 {ndBlankPage, ndBlankReport, ndMessageOnPage},
                                 {ndBlankReport, ndMessageOnPage}},
                      NoDataCase{"BlankPageWinsOverTheOldBlankReport",
                                 {ndBlankReport},
                                 {ndBlankPage, ndBlankReport},
                                 {ndBlankPage}},
                      NoDataCase{"DialogStaysWithEither",
                                 {ndBlankReport},
                                 {ndMessageDialog},
                                 {ndMessageDialog, ndBlankPage}}),
    [](const auto& info) { return std::string(info.param.name); });

// Handlers log their name, subscribers the event id, in one list.
class ReportEvents : public ReportTest {
protected:
    // The base set-up must run first, since it makes the form that owns the log and the report
    // that is subscribed to.
    void SetUp() override {
        ReportTest::SetUp();
        log = NewObject<TEventLog>(form.get());
        report->AddEventSubscriber(log);
        // The inner lambda copies the name pointer, which stays valid because string literals live
        // as long as the program. It also holds the fixture, so the handlers may run only while
        // the fixture exists.
        auto named = [this](const char* name) {
            return TNotifyEvent::FromFunction(
                [this, name](TObject*) { log->entries << QString::fromLatin1(name); });
        };
        report->OnStartFirstPass = named("StartFirstPass");
        report->OnEndFirstPass = named("EndFirstPass");
        report->OnStartSecondPass = named("StartSecondPass");
        report->OnEndSecondPass = named("EndSecondPass");
        report->OnStartPage = named("StartPage");
        report->OnEndPage = named("EndPage");
        report->OnStartColumn = named("StartColumn");
        report->OnEndColumn = named("EndColumn");
    }
    TEventLog* log = nullptr;
};

// Two columns and two passes on a single page are enough to show the nesting: columns inside a
// page, pages inside a pass. Handler and subscriber share one list, so an event sent before its
// handler would show up as a swapped pair.
TEST_F(ReportEvents, FireTheHandlerThenTheNumberedEventInGenerationOrder) {
    TRecordingEngine* engine = EngineOf(report);
    engine->pageCount = 1;
    engine->columns = 2;
    engine->twoPass = true;
    engine->Generate(nullptr);
    // One page as it is logged in either pass. The StartColumn and EndColumn pairs come twice
    // because the engine has two columns.
    const QStringList page = {"StartPage",   "#21", "StartColumn", "#19", "EndColumn", "#15",
                              "StartColumn", "#19", "EndColumn",   "#15", "EndPage",   "#17"};
    // The leading #91 has no handler name in front of it, unlike the entries that follow.
    QStringList expected = {"#91", "StartFirstPass", "#20"};
    expected << page << QStringList{"EndFirstPass", "#16", "StartSecondPass", "#22"} << page
             << QStringList{"EndSecondPass", "#18"};
    EXPECT_EQ(log->entries, expected);
    // The detail band keeps a log of its own. It is prepared once although there are two passes;
    // "page ended" appears once for each pass, with "end look-ahead" between them.
    auto* detail = dynamic_cast<TtsBand*>(report->GetBand(ppbtDetail, 0));
    EXPECT_EQ(detail->log, QStringList({"prepare", "page ended", "end look-ahead", "page ended",
                                        "end generation"}));
    EXPECT_TRUE(report->DonePrinting());
}

// The engine could make five pages, but the limit of 3 must let page 3 finish and then end the
// report, so three #17 entries and a single EndReport are expected.
TEST_F(ReportEvents, ThePageLimitEndsTheReportAfterThatPage) {
    TRecordingEngine* engine = EngineOf(report);
    engine->pageCount = 5;
    report->SetPageLimit(3);
    engine->Generate(nullptr);
    EXPECT_EQ(log->entries.count("#17"), 3);
    EXPECT_EQ(engine->calls.count("EndReport"), 1);
    // Every page from the limit on ends the report; before it none does.
    engine->calls.clear();
    // EndPageHandler is called directly with the page number set by hand. Page 2 is below the
    // limit of 3 and adds nothing; pages 3 and 4 add one EndReport each, which makes two.
    for (int page : {2, 3, 4}) {
        engine->SetAbsolutePageNo(page);
        report->EndPageHandler(engine);
    }
    EXPECT_EQ(engine->calls.count("EndReport"), 2);
    // A limit of 0 means no limit. The engine still stands on page 4 from the loop, so a plain
    // "page >= limit" test would end the report here.
    report->SetPageLimit(0);
    engine->calls.clear();
    report->EndPageHandler(engine);
    EXPECT_TRUE(engine->calls.isEmpty());
}

// An event subscriber that sets the show-dialog flag back.
class TNoDataAnswer : public TppCommunicator {
    RL_CLASS(TNoDataAnswer, TppCommunicator)
public:
    explicit TNoDataAnswer(TComponent* owner) : TppCommunicator(owner) {
        EventMask().set(ppevNoData);
    }
    // The parameters are the handler's arguments without the first one, so the dialog is at index
    // 0 and the show flag at index 1. The flag is written back into the list, and DoOnNoData has
    // to carry it from there to its caller. A failed ASSERT leaves only this method, after which
    // seenDialog is still null and the test's own check fails too.
    void EventNotify(TppCommunicator*, int, TraParamList* params) override {
        ASSERT_TRUE(params);
        ASSERT_EQ(params->Count(), 4);
        TraValue dialog;
        params->ReadParamValue(0, dialog);
        seenDialog = std::get<TObject*>(dialog);
        params->WriteParamValue(1, true);
    }
    TObject* seenDialog = nullptr;
};
RL_DEFINE_CLASS(TNoDataAnswer) {}

// The order is shown by a conflict: the handler clears both flags and the subscriber sets one
// again. Were the subscriber asked first, the handler would have the last word and show would end
// up false.
TEST_F(ReportGeneration, NoDataFlagsFollowTheHandlerThenTheSubscribers) {
    report->OnNoData =
        TppNoDataEvent::FromFunction([](TObject*, TObject*, bool& show, TObject*, bool& add) {
            show = false;
            add = false;
        });
    TOwned<TComponent> dialog(NewObject<TComponent>(nullptr));
    bool show = true;
    bool add = true;
    report->DoOnNoData(dialog.get(), show, nullptr, add);
    EXPECT_FALSE(show);
    EXPECT_FALSE(add);

    auto* answer = NewObject<TNoDataAnswer>(form.get());
    report->AddEventSubscriber(answer);
    // Both flags go back to true, since the first call left them false and the second could then
    // pass without the handler doing anything.
    show = true;
    add = true;
    report->DoOnNoData(dialog.get(), show, nullptr, add);
    // Only show was written by the subscriber; add keeps the false that the handler gave it.
    EXPECT_TRUE(show);
    EXPECT_FALSE(add);
    EXPECT_EQ(answer->seenDialog, dialog.get());
}

// GenerationFailed does not return: it asks the engine to stop and throws an EPrintError made of a
// fixed heading, an empty line and the text of the failure. FAIL is reached only if nothing was
// thrown.
TEST_F(ReportGeneration, AFailureBecomesAPrintErrorAndStopsTheEngine) {
    TRecordingEngine* engine = EngineOf(report);
    engine->SetPrinting(true);
    try {
        report->GenerationFailed(EDataError("Record 7 is damaged"));
        FAIL();
    } catch (const EPrintError& e) {
        EXPECT_EQ(e.Message(), "Cannot generate report.\r\n\r\nRecord 7 is damaged");
    }
    EXPECT_TRUE(engine->StopRequested());
}

TEST_F(ReportGeneration, OutputIsPrinterOutputOnlyWithADeviceBesidesTheScreen) {
    EXPECT_FALSE(report->IsPrinterOutput()) << "no device counts as the screen";
    auto* device = NewObject<TRecordingDevice>(form.get());
    device->SetPublisher(report->Publisher());
    EXPECT_TRUE(report->IsPrinterOutput());
    // Takes the device off again, so the publisher is not left with it when the form's objects go.
    device->SetPublisher(nullptr);
}

// The first half sets values on the engine and reads them through the report. In the second half
// the call list shows the mapping: Stop gives DataTraversed, PageLimitReached gives EndReport and
// MainReportIsNextPage gives IsNextPage.
TEST_F(ReportGeneration, ReadOutsAndCommandsGoToTheEngine) {
    TRecordingEngine* engine = EngineOf(report);
    engine->SetAbsolutePageNo(4);
    engine->SetAbsolutePageCount(9);
    engine->IncludeState(ppesSecondPass);
    EXPECT_EQ(report->AbsolutePageNo(), 4);
    EXPECT_EQ(report->PageCount(), 9);
    EXPECT_TRUE(report->SecondPass());
    EXPECT_FALSE(report->FirstPass());
    report->Stop();
    report->PageLimitReached();
    EXPECT_TRUE(report->MainReportIsNextPage());
    EXPECT_EQ(engine->calls, QStringList({"DataTraversed", "EndReport", "IsNextPage"}));
    // Taking the state out through the report must change the engine's own state, because
    // SecondPass is answered from there.
    report->ExcludeEngineState(ppesSecondPass);
    EXPECT_FALSE(report->SecondPass());
}

TEST_F(ReportGeneration, SettingsResetGenerationAndPassesMarkTheLayout) {
    TRecordingEngine* engine = EngineOf(report);
    // The count so far is kept because building the report may have reset the engine already. The
    // three setters together must add exactly three.
    const int resets = engine->resets;
    report->SetPassSetting(psTwoPass);
    EXPECT_TRUE(report->Modified());
    report->SetPageLimit(2);
    report->SetNoDataBehaviors({ndBlankReport});
    EXPECT_EQ(engine->resets, resets + 3);
}

// --- child reports ------------------------------------------------------------------------------

class ReportTree : public ReportTest {
protected:
    // Builds two levels: SubOrders sits in the main detail band, SubItems in the detail band of
    // SubOrders' child report, and SubNotes in the main footer. Depth first this reads outer,
    // inner, second.
    void SetUp() override {
        ReportTest::SetUp();
        outer = AddSubReport(report->GetBand(ppbtDetail, 0), "SubOrders", "Orders");
        TppBand* childDetail = AddBand(outer->child, TtsDetailBand::StaticClass(), "OrdersDetail");
        inner = AddSubReport(childDetail, "SubItems", "Items");
        second = AddSubReport(report->GetBand(ppbtFooter, 0), "SubNotes", "Notes");
    }
    // A subreport already has its child report when it is created, so the child can be named at
    // once: "SubOrders" gets the child "SubOrdersReport". The subreport joins its band last, with
    // its names in place.
    TtsSubReport* AddSubReport(TppBand* band, const char* name, const char* user) {
        auto* sub = NewObject<TtsSubReport>(form.get());
        sub->SetName(QString::fromLatin1(name));
        sub->SetUserName(QString::fromLatin1(user));
        sub->child->SetName(QString::fromLatin1(name) + QStringLiteral("Report"));
        sub->SetBand(band);
        return sub;
    }
    // The cast from the created object is unchecked, so cls has to be a band class.
    TppBand* AddBand(TppCustomReport* r, TClass cls, const char* name) {
        auto* band = static_cast<TppBand*>(cls->Create(form.get()));
        band->SetName(QString::fromLatin1(name));
        band->SetReport(r);
        return band;
    }
    TtsSubReport* outer = nullptr;
    TtsSubReport* inner = nullptr;
    TtsSubReport* second = nullptr;
};

// GetSubReportReports stays on the first level and leaves out SubItems, while GetChildReports also
// goes into child reports. SubItems comes before SubNotes because a child is followed to its end
// before the next band is looked at.
TEST_F(ReportTree, ChildReportsAreListedDepthFirstWithTheirCaptions) {
    TStringList direct;
    report->GetSubReportReports(&direct);
    EXPECT_EQ(direct.ToStringList(), QStringList({"Orders: No Data Pipeline Assigned",
                                                  "Notes: No Data Pipeline Assigned"}));
    TStringList all;
    report->GetChildReports(&all);
    // Asserted, not just expected: the lines below index up to 2 and would be out of range in a
    // shorter list.
    ASSERT_EQ(all.Count(), 3);
    EXPECT_EQ(all.Objects(0), outer->child);
    EXPECT_EQ(all.Objects(1), inner->child);
    EXPECT_EQ(all.Objects(2), second->child);
}

TEST_F(ReportTree, JobEventsReachEveryReportOfTheTree) {
    std::vector<TEventRecorder*> listeners;
    for (TppCustomReport* r :
         {static_cast<TppCustomReport*>(report), static_cast<TppCustomReport*>(outer->child),
          static_cast<TppCustomReport*>(inner->child)}) {
        // These recorders get no owner, so the test has to free them itself. The list limits what
        // they note to the four events compared below.
        listeners.push_back(NewObject<TEventRecorder>(std::initializer_list<int>{
            ppevBeforePrint, ppevAfterPrint, ppevProducer70, ppevProducer71}));
        r->AddEventSubscriber(listeners.back());
    }
    // Three calls on the main report must give four events in each listener, the one two levels
    // down included.
    report->StartPrinting();
    report->SendEvent70();
    report->SendEvent71();
    for (TEventRecorder* l : listeners) {
        EXPECT_EQ(l->heard, std::vector<int>(
                                {ppevBeforePrint, ppevProducer70, ppevAfterPrint, ppevProducer71}));
        l->Free();
    }
}

// Orders is named by the main report and again by the outer subreport but is listed once, at the
// place where it is first met. Notes, from the footer, follows it.
TEST_F(ReportTree, DataPipelinesAreGatheredOnce) {
    TppTestPipeline* orders = Make("plOrders", {{"No", dtInteger}}, {});
    TppTestPipeline* notes = Make("plNotes", {{"Text"}}, {});
    report->SetDataPipeline(orders);
    outer->SetDataPipeline(orders);
    second->SetDataPipeline(notes);
    std::vector<TppDataPipeline*> list;
    report->GetDataPipelines(list);
    EXPECT_EQ(list, std::vector<TppDataPipeline*>({orders, notes}));
}

// --- by name ------------------------------------------------------------------------------------

TEST_F(ReportGeneration, ByNameReadsAndDrivesTheReport) {
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(report->ClassType());
    // The lookup by the report's own class must end at the RTTI class for TppCustomReport, whose
    // answers the rest of the test depends on.
    ASSERT_EQ(rtti, TraTppCustomReportRTTI::Class());
    TRecordingEngine* engine = EngineOf(report);
    engine->SetAbsolutePageNo(6);
    for (const char* alias : {"AbsolutePage", "AbsolutePageNo", "Page", "PageNo"}) {
        TraValue v;
        ASSERT_TRUE(rtti->GetPropValue(report, QLatin1String(alias), v)) << alias;
        EXPECT_EQ(std::get<std::int32_t>(v), 6) << alias;
    }
    TraPropDescription desc;
    // The lower-case spelling is deliberate: names are found whatever their case. The call to
    // "bands" further down checks the same for methods.
    ASSERT_TRUE(rtti->GetPropDescription(report->ClassType(), "onendpage", desc));
    EXPECT_EQ(desc.EventID, ppevEndPage);

    TraPropList props;
    rtti->GetPropList(report, &props);
    QStringList names = props.ToStringList();
    // The two methods without parameters close the property list, so the check looks from the end
    // and does not depend on how many properties come before.
    EXPECT_EQ(names.mid(names.size() - 2), QStringList({"Stop", "PageLimitReached"}));
    TraPropList events;
    rtti->GetEventList(report, &events);
    EXPECT_TRUE(events.ToStringList().contains("OnStartPage"));
    EXPECT_FALSE(events.ToStringList().contains("OnPrintingComplete"));

    // Parameters are bound by address, with the result in the last slot. The variables must have
    // the widths the call expects, here one byte for the type and four for the group, and must
    // live until it returns.
    std::unique_ptr<TraParamList> params = rtti->GetParams("GetBand");
    std::uint8_t type = ppbtFooter;
    std::int32_t group = 0;
    TObject* result = nullptr;
    params->SetParamValueAddress(0, &type);
    params->SetParamValueAddress(1, &group);
    params->SetParamValueAddress(2, &result);
    ASSERT_TRUE(rtti->CallMethod(report, "GetBand", params.get()));
    EXPECT_EQ(result, report->GetBand(ppbtFooter, 0));

    params = rtti->GetParams("Bands");
    // Index 1 is not the footer found before, so the reused result variable passes only if this
    // call really writes to it.
    std::int32_t index = 1;
    params->SetParamValueAddress(0, &index);
    params->SetParamValueAddress(1, &result);
    ASSERT_TRUE(rtti->CallMethod(report, "bands", params.get()));
    EXPECT_EQ(result, report->Bands(1));

    ASSERT_TRUE(rtti->CallMethod(report, "Stop", nullptr));
    EXPECT_EQ(engine->calls, QStringList({"DataTraversed"}));
    EXPECT_TRUE(rtti->SetPropValue(report, "Modified", true));
    EXPECT_TRUE(report->Modified());
    // The page number can be read by name but not written: the call reports false.
    EXPECT_FALSE(rtti->SetPropValue(report, "PageNo", std::int32_t(3)));
    // Published settings go through their setters.
    EXPECT_TRUE(rtti->SetPropValue(report, "PageLimit", std::int32_t(4)));
    EXPECT_EQ(report->PageLimit(), 4);
}

} // namespace
