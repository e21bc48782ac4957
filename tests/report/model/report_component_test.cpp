// The report component and the child report: streamed and read back (also the receipt
// report stored with the program's main window), the parameter and auto-search steps
// before printing, a print job and the blank page of an empty report, the page-state
// cache and the outline it keeps, by-name access, and what a child report takes from the
// reports above it.

#include "bandkind_fixtures.h"
#include "producer_fixtures.h"

#include "platform/core/classes.h"
#include "platform/core/streams.h"
#include "platform/streaming/filer.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/parameters.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/rtti.h"
#include "report/foundation/settings.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/devices/publisher.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/report/childreport.h"
#include "report/model/report/report.h"
#include "report/model/report/reportrtti.h"
#include "report/model/template/customtemplate.h"

#include <QRegularExpression>

namespace {

// An auto-search criterion as the preview layer's class offers itself to the report.
class TtsCriterion : public TppRelative, public IppAutoSearchCriterion {
    RL_CLASS(TtsCriterion, TppRelative)
public:
    explicit TtsCriterion(TComponent* owner) : TppRelative(owner) {}
    QString GetDataPipelineName() const override { return pipeline; }
    void SetDataPipelineName(const QString& v) override { pipeline = v; }
    QString GetFieldName() const override { return field; }
    void SetFieldName(const QString& v) override { field = v; }
    void SetTableName(const QString& v) override { table = v; }
    void SetFieldAlias(const QString& v) override { alias = v; }
    // The type is dropped, as no test reads it back.
    void SetDataType(TppDataType) override {}
    void SetSearchOperator(TppSearchOperatorType v) override { op = v; }
    QString GetSearchExpression() const override { return expression; }
    void SetSearchExpression(const QString& v) override { expression = v; }
    void SetMandatory(bool v) override { mandatory = v; }
    void SetFirstField(bool v) override { first = v; }
    // The first flag, set by the report, picks the opening word: "Where Amount is 10,20" against
    // "and Region is North". An empty expression leaves the text ending in "is " with its trailing
    // space.
    QString Description() override {
        return (first ? QStringLiteral("Where ") : QStringLiteral("and ")) + field +
               QStringLiteral(" is ") + expression;
    }
    // Public so that a test can read what the report wrote, such as the alias or the mandatory
    // flag, which have a setter here but no getter.
    QString pipeline, field, table, alias, expression;
    TppSearchOperatorType op = soEqual;
    bool mandatory = false;
    bool first = false;
};

// The auto-search dialog; the user's answer is the test's.
class TTestAutoSearchDialog : public TTestForm, public TppCustomAutoSearchDialog {
    RL_CLASS(TTestAutoSearchDialog, TTestForm)
public:
    // Counts at construction, whereas shown counts only when the dialog runs modally; the
    // difference between the two reveals a dialog that was made and never shown.
    explicit TTestAutoSearchDialog(TComponent* owner) : TTestForm(owner) { ++made; }
    TList* GetAutoSearchGroups() override { return nullptr; }
    void SetAutoSearchGroups(TList*) override {}
    void CreateSearchPanels() override {}
    void AddAutoSearchFields() override {}
    // Static because the report makes and frees the dialog itself, which leaves a test no instance
    // to ask. They outlive a test, so the fixture's SetUp sets them back.
    static inline int made = 0;
    static inline int shown = 0;
    static inline TModalResult answer = mrOk;

protected:
    // Stands in for the user: the result is set from answer, which a test must choose before the
    // report shows the dialog.
    void WhileModal() override {
        ++shown;
        SetModalResult(answer);
    }
};

// The engine's layer's outline, as far as the report drives it.
class TtsOutline : public TppCustomOutline {
    RL_CLASS(TtsOutline, TppCustomOutline)
public:
    explicit TtsOutline(TComponent* owner) : TppCustomOutline(owner) {}
    void Initialize() override { ++initialized; }
    void AddOutlineToPage() override { ++added; }
    // Counts the calls in place of building an outline, so a test can tell that the report reached
    // it.
    int initialized = 0;
    int added = 0;
};

// A sub-report that holds a child report.
class TtsChildHolder : public TtsLabel, public IppSubReport {
    RL_CLASS(TtsChildHolder, TtsLabel)
public:
    explicit TtsChildHolder(TComponent* owner) : TtsLabel(owner) {}
    TppCustomReport* GetChildReport() const override { return child; }
    void SetChildReport(TppCustomReport* report) override { child = report; }
    bool GetParentPrinterSetup() const override { return parentPrinterSetup; }
    void SetParentPrinterSetup(bool value) override { parentPrinterSetup = value; }
    QString GetCaption() const override { return QStringLiteral("Orders: plOrders"); }
    TppPrintBehaviorType GetPrintBehavior() const override { return pbChild; }
    int GetCount() const override { return count; }
    // A plain pointer: the holder stores the child and frees nothing.
    TppCustomReport* child = nullptr;
    // Starts as true, so a test can watch a child report switch it off when its page differs.
    bool parentPrinterSetup = true;
    // Ends up in the child's report key, which is why ChildIn lets a test choose it.
    int count = 0;
};

RL_DEFINE_CLASS(TtsCriterion) {}
RL_DEFINE_CLASS(TTestAutoSearchDialog) {}
RL_DEFINE_CLASS(TtsOutline) {}
RL_DEFINE_CLASS(TtsChildHolder) {}

// A value of another type and a null object both come back as nullptr. Callers therefore assert
// the result of GetPropValue first, which tells a property that was found from one that was not.
TObject* ObjectOf(const TraValue& value) {
    const auto* object = std::get_if<TObject*>(&value);
    return object ? *object : nullptr;
}

class ReportComponent : public BandKindTest {
protected:
    // The base goes first because it provides the form. The test's criterion, outline and dialog
    // classes are handed to the report layer before the report is made, so that the report creates
    // these in place of the real ones and the tests can cast to them.
    void SetUp() override {
        BandKindTest::SetUp();
        RegisterClasses({TtsCriterion::StaticClass(), TtsChildHolder::StaticClass()});
        ppSetAutoSearchFieldClass(TtsCriterion::StaticClass());
        ppSetOutlineClass(TtsOutline::StaticClass());
        ppRegisterDialogForm(TppCustomAutoSearchDialog::StaticClass(),
                             TTestAutoSearchDialog::StaticClass());
        TTestAutoSearchDialog::made = 0;
        TTestAutoSearchDialog::shown = 0;
        TTestAutoSearchDialog::answer = mrOk;
        rpt = NewObject<TppReport>(form.get());
        rpt->SetName(QStringLiteral("rptReceipt"));
    }
    // The form goes first, so that the components on it are destroyed while their classes are
    // still registered. The registrations are then undone in the reverse order of SetUp; they are
    // global and would otherwise reach into later tests. After the reset, rpt must not be used.
    void TearDown() override {
        form.reset();
        ppUnRegisterDialogForm(TppCustomAutoSearchDialog::StaticClass());
        ppSetOutlineClass(nullptr);
        ppSetAutoSearchFieldClass(nullptr);
        UnRegisterClass(TtsChildHolder::StaticClass());
        UnRegisterClass(TtsCriterion::StaticClass());
        BandKindTest::TearDown();
    }
    // Takes the report as an argument because bands are also put on child reports, not just on
    // rpt.
    template <class T> T* BandOf(TppCustomReport* r, const char* name) {
        auto* band = NewObject<T>(form.get());
        band->SetName(QString::fromLatin1(name));
        band->SetReport(r);
        return band;
    }
    // The index follows the order of creation. An entry of another class gives nullptr through the
    // cast.
    TtsCriterion* Criterion(int index) {
        return dynamic_cast<TtsCriterion*>(rpt->AutoSearchFields(index));
    }
    // A child report in a sub-report on the band.
    TppChildReport* ChildIn(TppBand* band, const char* name, int count = 0) {
        // Builds the chain from the outside in: holder onto the band, child into the holder, then
        // the child's link to the report above. That last link is read from the band, so the band
        // must already belong to a report, as one from BandOf does.
        auto* holder = NewObject<TtsChildHolder>(form.get());
        holder->SetName(QString::fromLatin1(name));
        holder->SetBand(band);
        holder->count = count;
        auto* child = NewObject<TppChildReport>(form.get());
        // The child's name derives from the holder's, so "subOrders" holds "subOrdersReport" and
        // the two do not clash on the form.
        child->SetName(QString::fromLatin1(name) + QStringLiteral("Report"));
        child->SetParent(holder);
        child->SetParentReport(band->Report());
        return child;
    }

    TppReport* rpt = nullptr;
};

TEST_F(ReportComponent, AReportReadsBackWithItsSettingsBandsGroupsAndParameters) {
    rpt->SetCachePages(true);
    rpt->SetAllowPrintToFile(true);
    rpt->SetTextFileName(QStringLiteral("receipt.txt"));
    rpt->SetPassSetting(psTwoPass);
    rpt->OutlineSettings()->SetEnabled(false);
    // Set only so that its absence can be seen after reading: this value does not travel with the
    // stream.
    rpt->SetParametersEditor(QStringLiteral("not kept"));
    rpt->Parameters()->Add(QStringLiteral("Customer"))->SetValue(Variant(QStringLiteral("Smith")));
    BandOf<TppHeaderBand>(rpt, "ppHeaderBand1")->SetmmHeight(30000);
    BandOf<TppDetailBand>(rpt, "ppDetailBand1")->SetPrintHeight(phDynamic);
    TppGroup* group = MakeGroup("ppGroup1");
    group->SetReport(rpt);
    group->SetNewPage(true);

    // The form is written as text and read into a second form. The report found there is a
    // different object, so the values checked below can only have come through the text.
    TOwned<TPipelineForm> read = ReadForm(ToText(form.get()));
    auto* r = dynamic_cast<TppReport*>(read->FindComponent(QStringLiteral("rptReceipt")));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->CachePages());
    EXPECT_TRUE(r->AllowPrintToFile());
    EXPECT_EQ(r->TextFileName(), QStringLiteral("receipt.txt"));
    EXPECT_EQ(r->PassSetting(), psTwoPass);
    EXPECT_FALSE(r->OutlineSettings()->Enabled());
    EXPECT_EQ(r->ParametersEditor(), QString());
    // Checked before Parameters() is used on this report, so that it is the list as read which is
    // tested.
    ASSERT_NE(r->ParameterList(), nullptr);
    // Added as "Customer" and asked for as "customer": the lookup ignores case.
    EXPECT_EQ(r->Parameters()->Values(QStringLiteral("customer")).AsString(),
              QStringLiteral("Smith"));
    ASSERT_EQ(r->GroupCount(), 1);
    EXPECT_TRUE(r->Groups(0)->NewPage());
    ASSERT_NE(r->HeaderBand(), nullptr);
    EXPECT_EQ(r->HeaderBand()->mmHeight(), 30000);
    EXPECT_EQ(r->DetailBand()->PrintHeight(), phDynamic);
    // The link between a group and its header band must be joined again after reading, to the
    // group of the new report and not just to one of the same name.
    EXPECT_EQ(r->GroupHeaderBand(0)->Group(), r->Groups(0));
    EXPECT_EQ(r->Version(), QStringLiteral("9.01"));
}

TEST_F(ReportComponent, TheStoredReceiptReportReadsWithEveryReportSetting) {
    // The window and the components on the bands are not this layer's: they are passed
    // over, everything the reports hold themselves must read.
    QStringList skipped;
    TOwned<TPipelineForm> read = ReadStoredMainWindow(skipped);
    for (const QString& message : skipped) {
        // Both patterns are anchored at each end, so a message must match as a whole. "Class
        // TppLabel not found" passes, whereas "Class TppReport not found" or a property error on
        // anything but Form1 fails the test. A new kind of component on the stored bands would
        // have to be added here.
        const bool otherClass =
            QRegularExpression(QStringLiteral("^Class (TppLabel|TppMemo|TppLine|TPanel|TButton|"
                                              "TppDesigner) not found$"))
                .match(message)
                .hasMatch();
        // The window's own properties are not those of the stand-in form.
        const bool windowProperty =
            QRegularExpression(QStringLiteral("^Error reading Form1\\.[A-Za-z]+(\\.[A-Za-z]+)?: "
                                              "Property [A-Za-z]+ does not exist$"))
                .match(message)
                .hasMatch();
        EXPECT_TRUE(otherClass || windowProperty) << message.toStdString();
    }

    for (const char* name : {"rptReceipt", "ppReportOriginal"}) {
        // Adds the report's name to each failure in this round, as both reports run through the
        // same checks.
        SCOPED_TRACE(name);
        auto* r = dynamic_cast<TppReport*>(read->FindComponent(QString::fromLatin1(name)));
        ASSERT_NE(r, nullptr);
        TppPrinterSetup* setup = r->PrinterSetup();
        EXPECT_TRUE(setup->PaperName().startsWith(QStringLiteral("A4")));
        const TppPageDef* page = setup->PageDef();
        // Thousandths of a millimetre: roughly 210 by 297 mm, the A4 size. The margins of 6350 are
        // 6.35 mm, a quarter of an inch.
        EXPECT_EQ(page->mmWidth(), 210079);
        EXPECT_EQ(page->mmHeight(), 297127);
        for (int margin : {page->mmMarginLeft(), page->mmMarginTop(), page->mmMarginRight(),
                           page->mmMarginBottom()})
            EXPECT_EQ(margin, 6350);
        EXPECT_EQ(setup->PrinterName(), QStringLiteral("Default"));
        EXPECT_EQ(setup->BinName(), QStringLiteral("Default"));
        EXPECT_EQ(setup->DocumentName(), QStringLiteral("Report"));
        EXPECT_EQ(r->PassSetting(), psTwoPass);
        EXPECT_FALSE(r->AutoStop());
        // Compares the whole set, so one behavior too many fails as well as one missing.
        EXPECT_EQ(r->NoDataBehaviors(), (TppNoDataBehaviors{ndMessageOnPage, ndBlankReport}));
        EXPECT_EQ(r->DeviceType(), QStringLiteral("Screen"));
        EXPECT_TRUE(r->AllowPrintToFile());
        EXPECT_EQ(r->PreviewFormSettings()->WindowState(), wsMaximized);
        TppOutlineReportSettings* outline = r->OutlineSettings();
        EXPECT_TRUE(outline->CreateNode() && outline->CreatePageNodes() && outline->Enabled() &&
                    outline->Visible());
        EXPECT_TRUE(r->TextSearchSettings()->Enabled());
        EXPECT_EQ(r->TextSearchSettings()->DefaultString(), QStringLiteral("<FindText>"));
        // Only the end of the name is compared, which leaves the folder stored before it out of
        // the test.
        EXPECT_TRUE(r->Template()->FileName().endsWith(QStringLiteral("rptReceipt01.rtm")));
        EXPECT_EQ(r->Version(), QStringLiteral("9.01"));
        EXPECT_EQ(r->mmColumnWidth(), 0);
        EXPECT_EQ(r->DataPipeline(), nullptr);
        EXPECT_FALSE(r->SaveAsTemplate());
        ASSERT_EQ(r->BandCount(), 2);
        ASSERT_NE(r->HeaderBand(), nullptr);
        // Fits between the margins: 297127 - 2 * 6350 = 284427.
        EXPECT_EQ(r->HeaderBand()->mmHeight(), 266171);
        EXPECT_EQ(r->HeaderBand()->mmBottomOffset(), 0);
        TppDetailBand* detail = r->DetailBand();
        EXPECT_EQ(detail->PrintHeight(), phDynamic);
        EXPECT_EQ(detail->mmHeight(), 0);
        ASSERT_NE(r->ParameterList(), nullptr);
        EXPECT_EQ(r->ParameterList()->Count(), 0);
    }
    // The names differ between the two reports, so they are checked outside the loop. The cast
    // needs no check of its own, since the loop has already asserted that this report exists.
    auto* receipt = dynamic_cast<TppReport*>(read->FindComponent(QStringLiteral("rptReceipt")));
    EXPECT_EQ(receipt->HeaderBand()->Name(), QStringLiteral("ppHeaderBand14"));
    EXPECT_EQ(receipt->DetailBand()->Name(), QStringLiteral("ppDetailBand17"));
    EXPECT_EQ(receipt->ParameterList()->Name(), QStringLiteral("ppParameterList10"));
}

TEST_F(ReportComponent, OlderLayoutsKeepTheirOrientationPageLimitAndOutlineOff) {
    QByteArray text = ToText(form.get());
    // Slips two older properties in behind a line the writer produces. The match includes the
    // indentation and the line ending; if the written form changed, nothing would be inserted and
    // the test would read an ordinary report.
    text.replace("    OutlineSettings.CreateNode = True\r\n",
                 "    OutlineSettings.CreateNode = True\r\n    Orientation = poLandscape\r\n"
                 "    NoDataPages = 5\r\n");
    TOwned<TPipelineForm> read = ReadForm(text);
    auto* r = dynamic_cast<TppReport*>(read->FindComponent(QStringLiteral("rptReceipt")));
    ASSERT_NE(r, nullptr);
    // The older NoDataPages value arrives as the page limit.
    EXPECT_EQ(r->PageLimit(), 5);
    // The orientation stood on the report itself in the text. It is looked for in the printer
    // setup only after the conversion, so this call has to come before the two checks.
    r->ConvertFromVersion(1200);
    EXPECT_EQ(r->PrinterSetup()->Orientation(), poLandscape);
    EXPECT_FALSE(r->OutlineSettings()->Enabled());
}

TEST_F(ReportComponent, ARefusedParameterStepPrintsNothingUnlessAListenerTakesItBack) {
    // The handler receives the flag by reference; setting it ends Print before anything is
    // produced.
    rpt->OnInitializeParameters =
        TppReportInitializeEvent::FromFunction([](TObject*, bool& cancel) { cancel = true; }, rpt);
    rpt->Print();
    EXPECT_FALSE(rpt->Producing());

    class TUndo : public TppCommunicator {
    public:
        // A subscriber names the events it wants in its mask.
        TUndo() : TppCommunicator(nullptr) { EventMask().set(ppevInitializeParameters); }
        void EventNotify(TppCommunicator*, int, TraParamList* params) override {
            // Parameter 0 is the cancel flag. The handler has set it to true and the listener,
            // which comes later, writes false, so the step returns true and printing may go on.
            params->WriteParamValue(0, TraValue(false));
        }
    };
    TOwned<TUndo> undo(new TUndo);
    rpt->AddEventSubscriber(undo.get());
    EXPECT_TRUE(rpt->DoOnInitializeParameters());
}

TEST_F(ReportComponent, WithoutCriteriaTheAutoSearchDialogIsMadeAndFreedButNotShown) {
    rpt->SetShowAutoSearchDialog(true);
    TOwned<TEventRecorder> events(
        new TEventRecorder({ppevBeforeAutoSearchDialogCreate, ppevAfterAutoSearchDialogCreate}));
    rpt->AddEventSubscriber(events.get());
    // With nothing to search for, the step counts as accepted, although the dialog was never
    // answered.
    EXPECT_TRUE(rpt->DisplayAutoSearchDialog());
    EXPECT_EQ(TTestAutoSearchDialog::made, 1);
    EXPECT_EQ(TTestAutoSearchDialog::shown, 0);
    // The report's own pointer must be cleared when the dialog is freed, or the next step would
    // find a dead dialog.
    EXPECT_EQ(rpt->AutoSearchDialog(), nullptr);
    EXPECT_EQ(events->heard, (std::vector<int>{ppevBeforeAutoSearchDialogCreate,
                                               ppevAfterAutoSearchDialogCreate}));
}

TEST_F(ReportComponent, AnAcceptedAutoSearchAsksForTheValuesOnceAndACancelledOneStopsPrinting) {
    rpt->SetShowAutoSearchDialog(true);
    // One criterion is enough to have the dialog shown; without it the answer set below would not
    // be used.
    rpt->CreateAutoSearchCriteria(QStringLiteral("plOrders"), QStringLiteral("Amount"), soBetween,
                                  QStringLiteral("10,20"), false);
    int asked = 0;
    rpt->OnGetAutoSearchValues = TNotifyEvent::FromFunction([&asked](TObject*) { ++asked; }, rpt);
    TTestAutoSearchDialog::answer = mrCancel;
    rpt->Print();
    EXPECT_EQ(TTestAutoSearchDialog::shown, 1);
    // A cancelled search must not ask for values, as there will be no printing to use them.
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(rpt->Producing());

    TTestAutoSearchDialog::answer = mrOk;
    // By name, outside the print step: the values are asked for at once.
    TraParamList params;
    // The method returns its result through a parameter. The address of a local is bound to it
    // before the call, and the call writes the answer there, so the local has to live until the
    // call is over.
    params.AppendParam(QStringLiteral("Result"), daBoolean);
    bool accepted = false;
    params.SetParamValueAddress(0, &accepted);
    TraTppReportRTTI::Class()->CallMethod(rpt, QStringLiteral("DisplayAutoSearchDialog"), &params);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rpt->AutoSearchDialog(), nullptr);
}

TEST_F(ReportComponent, CriteriaAreFoundByNameAndDescribeTheSearch) {
    TOwned<TEventRecorder> events(new TEventRecorder({ppevAutoSearchFieldCreate}));
    rpt->AddEventSubscriber(events.get());
    rpt->CreateAutoSearchCriteria(QStringLiteral("plOrders"), QStringLiteral("Amount"), soBetween,
                                  QStringLiteral("10,20"), true);
    rpt->CreateAutoSearchField(QStringLiteral("Orders"), QStringLiteral("Customer"),
                               QStringLiteral("Customer name"), dtString, soEqual, QString(),
                               false);
    rpt->CreateAutoSearchCriteria(QStringLiteral("plOrders"), QStringLiteral("Region"), soEqual,
                                  QStringLiteral("North"), false);
    // Three fields are made but the event is heard twice, which matches the number of
    // CreateAutoSearchCriteria calls.
    EXPECT_EQ(events->heard,
              (std::vector<int>{ppevAutoSearchFieldCreate, ppevAutoSearchFieldCreate}));
    ASSERT_EQ(rpt->AutoSearchFieldCount(), 3);
    EXPECT_TRUE(Criterion(0)->mandatory);
    EXPECT_EQ(Criterion(1)->alias, QStringLiteral("Customer name"));
    // Pipeline and field names are compared without regard to case, but as a whole: "Amounts"
    // below does not find "Amount".
    EXPECT_EQ(rpt->AutoSearchCriteriaByName(QStringLiteral("PLORDERS"), QStringLiteral("region")),
              Criterion(2));
    EXPECT_EQ(rpt->AutoSearchCriteriaByName(QStringLiteral("plOrders"), QStringLiteral("Amounts")),
              nullptr);
    // The criterion for Customer has no expression and is still described here, which gives the
    // two spaces after "is". The first criterion alone opens with "Where".
    EXPECT_EQ(rpt->AutoSearchDescription(),
              QStringLiteral("Where Amount is 10,20 and Customer is  and Region is North"));
    TStringList lines;
    rpt->GetAutoSearchDescriptionLines(&lines);
    // The lines, unlike the text above, leave out the criterion without an expression, so Region
    // moves up to index 1.
    EXPECT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.Strings(1), QStringLiteral("and Region is North"));

    // The report is not told by the test: a freed criterion drops out of its list by itself, and
    // the count goes from 3 to 2.
    Criterion(1)->Free();
    EXPECT_EQ(rpt->AutoSearchFieldCount(), 2);
}

TEST_F(ReportComponent, APrintJobTellsTheDesignerAndAnEmptyReportCancelsItsDevices) {
    auto* designer = NewObject<TRecordingDesigner>(form.get());
    rpt->SetReportDesigner(designer);
    auto* device = NewObject<TRecordingDevice>(form.get());
    device->SetPublisher(rpt->Publisher());
    rpt->Engine()->SetDone(true); // the engine found no data and made no page
    // Attaching the designer may already have sent messages. They are cleared so that first()
    // below is the first one of the print job.
    designer->messages.clear();

    rpt->PrintJob();

    // A message is recorded as its number and a value: 1 when the job starts, 0 when it ends. Both
    // must come even though no page was made.
    EXPECT_EQ(designer->messages.first(), QStringLiteral("%1 1").arg(ppdmPrintJob));
    EXPECT_EQ(designer->messages.last(), QStringLiteral("%1 0").arg(ppdmPrintJob));
    // The test adds no band itself, yet a detail band is there after the job.
    EXPECT_NE(rpt->GetBand(ppbtDetail, 0), nullptr);
    EXPECT_TRUE(device->calls.contains(QStringLiteral("cancel")));
    EXPECT_FALSE(rpt->Printing());
}

// A page request gives the engine's page the report's printer setup first: a setup changed
// since the last request reaches the page without starting the pages over (a change that
// moves the page resets the report through its own callbacks).
TEST_F(ReportComponent, APageRequestHandsThePageTheSetupWithoutStartingOver) {
    auto* engine = dynamic_cast<TTestEngine*>(rpt->Engine());
    ASSERT_NE(engine, nullptr);
    TOwned<TppPageRequest> request(NewObject<TppPageRequest>());
    // The first request brings the pages under way, so that the second one can be measured alone.
    rpt->PageRequest(nullptr, request.get());
    rpt->PrinterSetup()->SetDocumentName(QStringLiteral("Receipt 2"));
    rpt->PrinterSetup()->SetCopies(3);
    // Taken after the setup was changed, so that only a reset caused by the second request would
    // show.
    const int resets = engine->resets;

    rpt->PageRequest(nullptr, request.get());

    EXPECT_EQ(engine->resets, resets);
    TppPrinterSetup* setup = engine->GetPage()->PrinterSetup();
    EXPECT_EQ(setup->DocumentName(), QStringLiteral("Receipt 2"));
    EXPECT_EQ(setup->Copies(), 3);
    EXPECT_TRUE(setup->IsEqual(rpt->PrinterSetup()));
}

TEST_F(ReportComponent, TheEngineSavesAndRestoresPagesThroughTheReportsCache) {
    TppHeaderBand* header = BandOf<TppHeaderBand>(rpt, "Header1");
    TppCustomEngine* engine = rpt->Engine();
    // Resetting the cache must leave the report with objects to cache; without them, saving and
    // restoring would do nothing.
    engine->DoResetCache();
    EXPECT_GT(rpt->CacheManager()->CacheableCount(), 0);
    header->Init();
    engine->SetAbsolutePageNo(1);
    // The value is saved on page 1, overwritten with 0, and must return when page 2 restores: the
    // state a page starts with is the one saved at the end of the page before.
    header->SetPartialAdjustment(4321);
    engine->DoSaveCache();
    // A start value that is no page count, so a handler that writes nothing is noticed.
    int cached = -1;
    engine->GetCachedPageCountHandler(engine, cached);
    EXPECT_EQ(cached, rpt->CacheManager()->CachePageCount());
    header->SetPartialAdjustment(0);
    engine->SetAbsolutePageNo(2);
    engine->DoRestoreCache();
    EXPECT_EQ(header->GetPartialAdjustment(), 4321);
}

TEST_F(ReportComponent, TheOutlineIsMadeOnDemandPutOnPagesAndDroppedOnReset) {
    TppCustomOutline* outline = rpt->GetOutline();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->Report(), rpt);
    rpt->RefreshOutline();
    // The cast holds because SetUp made TtsOutline the class the report creates its outline from.
    EXPECT_EQ(static_cast<TtsOutline*>(outline)->added, 1);

    // A handler sees each node after the listeners and may refuse it.
    rpt->OnOutlineNodeCreate = TppOutlineNodeCreateEvent::FromFunction(
        [](TObject*, TObject*, bool& accept) { accept = false; }, rpt);
    TOwned<TEventRecorder> events(new TEventRecorder({ppevOutlineNodeCreate}));
    rpt->AddEventSubscriber(events.get());
    // Starts as true, so the false checked below can only come from the handler. The recorder
    // shows that the listeners were told as well.
    bool accept = true;
    outline->OnNodeCreate(outline, nullptr, accept);
    EXPECT_FALSE(accept);
    EXPECT_EQ(events->heard, std::vector<int>{ppevOutlineNodeCreate});

    // Drops the outline, so the pointer taken above must not be used from here on. OutlineExists()
    // is asked instead of GetOutline(), which would make a new one.
    rpt->Reset();
    EXPECT_FALSE(rpt->OutlineExists());
    rpt->OutlineSettings()->SetEnabled(false);
    rpt->RefreshOutline();
    EXPECT_FALSE(rpt->OutlineExists());
}

TEST_F(ReportComponent, ByNameTheBandsAreReachedAndTheDetailBandIsMadeWhenMissing) {
    // Looked up through the class registry, so the test also proves that the report class is
    // registered with its own access class.
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(rpt->ClassType());
    ASSERT_EQ(rtti, TraTppReportRTTI::Class());
    TraValue value;
    // Reading the property makes the missing detail band. Title, read below, succeeds too but
    // gives a null object, as no title band is made for it.
    ASSERT_TRUE(rtti->GetPropValue(rpt, QStringLiteral("DetailBand"), value));
    EXPECT_NE(ObjectOf(value), nullptr);
    EXPECT_EQ(ObjectOf(value), rpt->GetBand(ppbtDetail, 0));
    ASSERT_TRUE(rtti->GetPropValue(rpt, QStringLiteral("Title"), value));
    EXPECT_EQ(ObjectOf(value), nullptr);

    TppGroup* group = MakeGroup("ppGroup1");
    group->SetReport(rpt);
    std::unique_ptr<TraParamList> params = rtti->GetParams(QStringLiteral("GroupFooter"));
    // Parameter 0 takes the group's index and parameter 1 receives the band. Both are bound by
    // address, so the types of the locals must fit the declared parameters.
    std::int32_t index = 0;
    TObject* band = nullptr;
    params->SetParamValueAddress(0, &index);
    params->SetParamValueAddress(1, &band);
    ASSERT_TRUE(rtti->CallMethod(rpt, QStringLiteral("GroupFooter"), params.get()));
    EXPECT_EQ(band, group->FooterBand());

    EXPECT_TRUE(rtti->SetPropValue(rpt, QStringLiteral("CachePages"), TraValue(true)));
    EXPECT_TRUE(rpt->CachePages());
    ASSERT_TRUE(rtti->GetPropValue(rpt, QStringLiteral("Parameters"), value));
    EXPECT_EQ(ObjectOf(value), rpt->ParameterList());
    EXPECT_NE(rpt->ParameterList(), nullptr);
}

TEST_F(ReportComponent, TheOutlineChildrenFollowTheBandsWithTheGroupsNestingTheRest) {
    TppHeaderBand* header = BandOf<TppHeaderBand>(rpt, "Header1");
    TppDetailBand* detail = BandOf<TppDetailBand>(rpt, "Detail1");
    TppSummaryBand* summary = BandOf<TppSummaryBand>(rpt, "Summary1");
    TppChildReport* top = ChildIn(header, "subTop");
    ChildIn(detail, "subDetail");
    TppChildReport* end = ChildIn(summary, "subEnd");
    TList* children = rpt->GetOutlineChildren();
    // One entry for each sub-report, in the order header, detail, summary. The entries are the
    // holders, hence the comparison with Parent() and not with the child report.
    ASSERT_EQ(children->Count(), 3);
    EXPECT_EQ(static_cast<TObject*>(children->Items(0)), top->Parent());
    EXPECT_EQ(static_cast<TObject*>(children->Items(2)), end->Parent());

    TppGroup* group = MakeGroup("ppGroup1");
    group->SetReport(rpt);
    // Fetched again because the group changes what belongs in it. There are still three entries,
    // but the middle one is now the group, which has taken the detail band's sub-report under
    // itself.
    children = rpt->GetOutlineChildren();
    ASSERT_EQ(children->Count(), 3);
    EXPECT_EQ(static_cast<TObject*>(children->Items(1)), group);
    // The innermost group holds the detail band's sub-reports.
    EXPECT_EQ(group->GetOutlineParent(), rpt);
    ASSERT_EQ(group->GetOutlineChildren()->Count(), 1);
}

// Adds nothing to the fixture; it gives the child report tests a suite name of their own.
class ChildReports : public ReportComponent {};

TEST_F(ChildReports, AChildReportTakesItsMainReportStatusAndStateFromAbove) {
    TppDetailBand* detail = BandOf<TppDetailBand>(rpt, "Detail1");
    TppChildReport* child = ChildIn(detail, "subOrders", 1);
    TppChildReport* grandChild = ChildIn(BandOf<TppDetailBand>(child, "Detail2"), "subLines", 3);

    EXPECT_EQ(grandChild->GetMainReport(), rpt);
    EXPECT_EQ(child->GetDescription(), QStringLiteral("Orders: plOrders"));
    QString key = QStringLiteral("x");
    // Each level appends its holder's count, right-aligned to eight places and closed by a bar,
    // from the innermost upwards: 3 for subLines, then 1 for subOrders, after the text already in
    // key.
    grandChild->GetReportKey(key);
    EXPECT_EQ(key, QStringLiteral("x       3|       1|"));

    rpt->SetModified(false);
    // A change two levels down climbs through the child to the main report.
    grandChild->SetModified(true);
    EXPECT_TRUE(rpt->Modified());
    rpt->SetModified(false);
    // A child saved as a template of its own keeps the change to itself, so the main report,
    // cleared just before, stays unmodified.
    child->SetSaveAsTemplate(true);
    child->SetModified(true);
    EXPECT_FALSE(rpt->Modified());

    // The state is set from the lowest report and must be seen in the engines of both reports
    // above it.
    grandChild->IncludeEngineState(ppesTitle);
    EXPECT_TRUE(rpt->Engine()->InState(ppesTitle));
    EXPECT_TRUE(child->Engine()->InState(ppesTitle));

    auto* device = NewObject<TRecordingDevice>(form.get());
    device->SetPublisher(rpt->Publisher());
    // The status is handed up to the main report, and the child in between reads it from there.
    grandChild->SetDeviceStatus(QStringLiteral("Page 3"));
    EXPECT_EQ(rpt->GetDeviceStatus(), QStringLiteral("Page 3"));
    EXPECT_EQ(child->GetDeviceStatus(), QStringLiteral("Page 3"));
}

TEST_F(ChildReports, AChildReportResetsOnlyThroughItsMainReport) {
    TppChildReport* child = ChildIn(BandOf<TppDetailBand>(rpt, "Detail1"), "subOrders");
    auto* engine = static_cast<TTestEngine*>(rpt->Engine());
    auto* childEngine = static_cast<TTestEngine*>(child->Engine());
    // Both counts are taken after the band and the child are in place, as building them may cause
    // resets of its own.
    const int resets = engine->resets;
    const int childResets = childEngine->resets;
    child->Reset();
    // Exactly one reset of the main engine: the child passes the call up and leaves its own engine
    // alone.
    EXPECT_EQ(engine->resets, resets + 1);
    EXPECT_EQ(childEngine->resets, childResets);
}

TEST_F(ChildReports, AChildReportWithAnotherPageStopsFollowingItsParentsPrinterSetup) {
    rpt->PrinterSetup()->SetPaperName(QStringLiteral("A4"));
    TppChildReport* child = ChildIn(BandOf<TppDetailBand>(rpt, "Detail1"), "subOrders");
    auto* holder = dynamic_cast<TtsChildHolder*>(child->Parent());
    // An equal setup first: being told of a change is not enough to stop following the parent, the
    // pages must really differ.
    child->PrinterSetup()->Assign(rpt->PrinterSetup());
    child->PrinterSetupChanged();
    EXPECT_TRUE(holder->parentPrinterSetup);
    child->PrinterSetup()->SetOrientation(poLandscape);
    // The orientation now differs from the main report's, so the child clears the flag on its
    // holder.
    child->PrinterSetupChanged();
    EXPECT_FALSE(holder->parentPrinterSetup);
}

TEST_F(ChildReports, AChildReportTakingOverAnotherStaysOutOfTemplates) {
    TppChildReport* child = ChildIn(BandOf<TppDetailBand>(rpt, "Detail1"), "subOrders");
    auto* other = NewObject<TppChildReport>(form.get());
    // True on the source, so the false found on the child afterwards shows that this setting was
    // not taken over.
    other->SetSaveAsTemplate(true);
    BandOf<TppDetailBand>(other, "Detail9");
    child->AssignRelatives(other);
    EXPECT_FALSE(child->SaveAsTemplate());
    EXPECT_NE(child->GetBand(ppbtDetail, 0), nullptr);
    // The band arrives under its own name, which shows that it is the other report's band and not
    // a new one.
    EXPECT_EQ(child->GetBand(ppbtDetail, 0)->Name(), QStringLiteral("Detail9"));
}

} // namespace
