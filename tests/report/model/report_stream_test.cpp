/*
 * Writes reports to streams, reads them back and compares bands, groups, settings and data links.
 * Whole forms travel as text through ToText and ReadForm; single reports go through SaveLayout and
 * LoadLayout, where the form given to LoadLayout decides which pipelines can be found by name.
 * NameTheData sets up the three references that the missing-data tests rely on. A name that finds
 * no pipeline is kept, carried through saving and AssignRelatives, and turned into an error only
 * when the references are checked or generation starts. Older layouts are fed in as text with
 * their version filled in, to see what conversion changes.
 */
#include "report_fixtures.h"

#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"
#include "report/foundation/errors.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/field.h"
#include "report/model/template/customtemplate.h"

namespace {

// The report alone, named against its form, as the template store keeps it.
QByteArray SaveLayout(TppCustomReport* r) {
    TMemoryStream stream;
    // The owner is passed as the root, so references are written relative to the form although the
    // form itself is not in the stream.
    WriteComponentsToStream(stream, r->Owner(), {r});
    return stream.Bytes();
}

// The callback hands over what was read, and the last component wins, so this suits streams that
// hold one report. The result is null if that component is not a TtsReport. Pipeline names are
// looked up in owner, which must therefore have its pipelines before the call.
TtsReport* LoadLayout(TComponent* owner, const QByteArray& bytes) {
    TtsReport* read = nullptr;
    TBytesStream stream(bytes);
    ReadComponentsFromStream(stream, owner, nullptr,
                             [&read](TComponent* c) { read = dynamic_cast<TtsReport*>(c); });
    return read;
}

class ReportStream : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        // The row gives one value for each field, in the order of the field list.
        customers = Make("plCustomers", {{"CustNo", dtInteger}, {"Name"}, {"Amount", dtDouble}},
                         {{1, "Ann", 10.5}});
    }
    // A layout that names the pipeline three times: the report's, a label's data field
    // and a group's break field.
    void NameTheData() {
        report->SetDataPipeline(customers);
        TtsLabel* label = TtsLabel::Make(report->GetBand(ppbtDetail, 0), "Amount1");
        label->SetDataPipeline(customers);
        label->SetDataField("Amount");
        TtsGroup* group = TtsGroup::Make(report, "GroupCustomer");
        group->SetDataPipeline(customers);
        group->SetBreakName("CustNo");
    }

    TppTestPipeline* customers = nullptr;
};

// The settings are changed before saving so that a value lost on the way shows as a difference.
// The copy is compared by content and by identity: its links must lead to objects of the new form,
// not to those of the old one.
TEST_F(ReportStream, ALayoutComesBackWithItsBandsGroupsAndSettings) {
    NameTheData();
    report->SetUnits(utMillimeters);
    report->SetPassSetting(psTwoPass);
    report->SetPageLimit(5);
    report->SetNoDataBehaviors({ndBlankReport, ndMessageOnPage});
    report->SetAutoStop(false);
    TStringList positions;
    positions.Add("10");
    positions.Add("110");
    report->SetColumnPositions(&positions);
    report->Template()->SetFileName(QStringLiteral("C:\\Layouts\\Orders.rtm"));
    report->Template()->SetFormat(ftASCII);

    QByteArray text = ToText(form.get());
    EXPECT_TRUE(text.contains("DataPipelineName = 'plCustomers'")) << text.constData();
    // The width is written even when it is 0.
    EXPECT_TRUE(text.contains("mmColumnWidth = 0"));
    EXPECT_TRUE(text.contains("Version = '9.01'"));
    // The blank before the name matters: without it the search would also hit mmColumnWidth, which
    // is in the text.
    EXPECT_FALSE(text.contains(" ColumnWidth")) << "kept only as mmColumnWidth";

    TOwned<TPipelineForm> copy = ReadForm(text);
    auto* read = dynamic_cast<TtsReport*>(copy->FindComponent("rptOrders"));
    ASSERT_TRUE(read);
    EXPECT_EQ(BandNames(read), BandNames(report));
    ASSERT_EQ(read->GroupCount(), 1);
    TppGroup* group = read->Groups(0);
    // The group's header band comes right after the page header, so it is at index 1. The group
    // must hold that very band, not a second one of its own.
    EXPECT_EQ(group->HeaderBand(), read->Bands(1));
    EXPECT_EQ(group->DataPipeline(), copy->FindComponent("plCustomers"));
    EXPECT_EQ(read->DataPipeline(), copy->FindComponent("plCustomers"));
    EXPECT_EQ(read->Units(), utMillimeters);
    EXPECT_EQ(read->PassSetting(), psTwoPass);
    EXPECT_EQ(read->PageLimit(), 5);
    EXPECT_EQ(read->NoDataBehaviors(), TppNoDataBehaviors({ndBlankReport, ndMessageOnPage}));
    EXPECT_FALSE(read->AutoStop());
    EXPECT_EQ(read->ColumnPositions()->ToStringList(), QStringList({"10", "110"}));
    EXPECT_EQ(read->Template()->FileName(), "C:\\Layouts\\Orders.rtm");
    EXPECT_EQ(read->Template()->Format(), ftASCII);
    auto* label = dynamic_cast<TtsLabel*>(copy->FindComponent("Amount1"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Band(), read->GetBand(ppbtDetail, 0));
    // Setting properties while reading must not count as a change by the user.
    EXPECT_FALSE(read->Modified());
    // Comparing the whole text catches whatever the single checks above leave out.
    EXPECT_EQ(ToText(copy.get()), text) << "a second trip changes nothing";
}

// The expected values after reading one and the same layout under different version numbers;
// converted tells whether the report must count as modified afterwards.
struct VersionCase {
    const char* name;
    const char* version;
    bool autoStop;
    TppPassSettingType passSetting;
    QStringList positions;
    int columnWidth;
    bool converted;
};

class OlderLayouts : public ReportTest, public ::testing::WithParamInterface<VersionCase> {};

// Positions and width in inches, as layouts before version 3 kept them.
const char* const kOldLayout = R"(object Form1: TPipelineForm
  object rptOld: TtsReport
    Columns = 2
    ColumnPositions.Strings = (
      '0.5'
      '4.25')
    ColumnWidth = 3.5
    Version = '%1'
    mmColumnWidth = 76200
    object HeaderBand1: TtsHeaderBand
    end
  end
end
)";

TEST_P(OlderLayouts, AreConvertedAsTheyAreRead) {
    const VersionCase& c = GetParam();
    // Only the version differs between the cases, so a different result can come only from the
    // conversion. The layout names neither AutoStop nor PassSetting.
    TOwned<TPipelineForm> read =
        ReadForm(QString::fromLatin1(kOldLayout).arg(QLatin1String(c.version)).toLatin1());
    auto* r = dynamic_cast<TtsReport*>(read->FindComponent("rptOld"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->AutoStop(), c.autoStop);
    EXPECT_EQ(r->PassSetting(), c.passSetting);
    // The positions are compared as they are while the report is being written. The state is taken
    // back right after, so that the later checks see the report in normal use.
    r->IncludeState(csWriting);
    EXPECT_EQ(r->ColumnPositions()->ToStringList(), c.positions);
    r->ExcludeState(csWriting);
    EXPECT_EQ(r->mmColumnWidth(), c.columnWidth);
    EXPECT_EQ(r->Modified(), c.converted);
    auto* band = dynamic_cast<TtsBand*>(r->Bands(0));
    // A converted report passes the version it came from on to its bands. A current layout leaves
    // the band at 0.
    EXPECT_EQ(band->convertedFrom, c.converted ? r->convertedFrom : 0);
    // Whatever was read, the report then carries the current version, so saving and reading it
    // again would not convert it a second time.
    EXPECT_EQ(r->Version(), "9.01");
}

// For 2.90 the inch values are multiplied by 25400: 0.5 gives 12700, 4.25 gives 107950 and the
// width 3.5 gives 88900, replacing the stored 76200. From 4.00 on, mmColumnWidth stands and the
// position strings stay as they are. Version 4.00 is still converted, though, as its AutoStop
// becomes false.
INSTANTIATE_TEST_SUITE_P(
    Report, OlderLayouts,
    ::testing::Values(
        VersionCase{"Version290", "2.90", false, psTwoPass, {"12700", "107950"}, 88900, true},
        VersionCase{"Version400", "4.00", false, psOnePass, {"0.5", "4.25"}, 76200, true},
        VersionCase{"Current", "9.01", true, psOnePass, {"0.5", "4.25"}, 76200, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The version in this text is the current one, so the old property has to be understood on its own
// and not as part of a version conversion.
TEST_F(ReportStream, RulerUnitsOfOldLayoutsBecomeTheUnit) {
    const char* text = R"(object Form1: TPipelineForm
  object rptRuler: TtsReport
    RulerUnits = utMillimeters
    UserName = 'Report'
    Version = '9.01'
  end
end
)";
    TOwned<TPipelineForm> read = ReadForm(text);
    auto* r = dynamic_cast<TtsReport*>(read->FindComponent("rptRuler"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Units(), utMillimeters);
}

// SetTemplate copies values into the template the report already has; the object given stays with
// the caller. The copy must also watch the pipeline itself, or it would keep a pointer to a freed
// object.
TEST_F(ReportStream, TheTemplateSettingsAreCopiedAndFollowTheirPipeline) {
    TOwned<TppCustomTemplate> other(NewObject<TppCustomTemplate>(nullptr));
    other->SetFileName("C:\\Layouts\\Orders.rtm");
    other->SetSaveTo(stDatabase);
    other->SetOffset(16);
    other->DatabaseSettings()->SetName("Orders");
    other->DatabaseSettings()->SetDataPipeline(customers);
    report->SetTemplate(other.get());
    TppCustomTemplate* own = report->Template();
    EXPECT_NE(own, other.get());
    EXPECT_EQ(own->FileName(), "C:\\Layouts\\Orders.rtm");
    EXPECT_EQ(own->Offset(), 16);
    EXPECT_EQ(own->GetDescription(), "Orders") << "a database template is known by its record";
    // The root is not taken from the source, which has no owner; it remains the form of the
    // report.
    EXPECT_EQ(own->Root(), form.get());
    EXPECT_EQ(own->DatabaseSettings()->DataPipeline(), customers);
    // The source goes first, so that only the copy's own link can react when the pipeline is
    // freed.
    other.reset();
    customers->Free();
    EXPECT_EQ(own->DatabaseSettings()->DataPipeline(), nullptr);
    // Without a template store nothing can be loaded, and it says so.
    EXPECT_THROW(own->Load(), ETemplateLoadError);
}

// --- the template store's take-over -------------------------------------------------------------

TEST_F(ReportStream, TakingOverMovesBandsGroupsAndSettingsAndKeepsTheDesigner) {
    auto* designer = NewObject<TRecordingDesigner>(form.get());
    report->SetReportDesigner(designer);
    // The source lives under another owner, which is freed at the end of the test. Whatever the
    // report takes over has to change owner, or it would be freed along with it.
    TOwned<TComponent> elsewhere(NewObject<TComponent>(nullptr));
    auto* source = NewObject<TtsReport>(elsewhere.get());
    auto* title = NewObject<TtsTitleBand>(elsewhere.get());
    title->SetName("Title1");
    title->SetReport(source);
    TtsLabel::Make(title, "Caption1");
    TtsGroup::Make(source, "Group1");
    source->SetPassSetting(psTwoPass);
    source->SetUnits(utMillimeters);
    source->SetSaveAsTemplate(true);
    source->Template()->SetFileName("orders.rtm");
    // An empty handler will do, as the test asks only whether one is assigned after the take-over.
    source->OnStartPage = TNotifyEvent::FromFunction([](TObject*) {});

    report->AssignRelatives(source);
    // The report's own header, detail and footer bands are gone: the source's bands replace them
    // and are not merged with them. The group's two bands arrive with the group.
    EXPECT_EQ(BandNames(report), QStringList({"Title1", "Group1Header", "Group1Footer"}));
    EXPECT_EQ(report->GroupCount(), 1);
    EXPECT_EQ(source->BandCount(), 0);
    EXPECT_EQ(source->GroupCount(), 0);
    EXPECT_EQ(title->Owner(), form.get());
    // The label was never moved by itself; it has to follow the band it stands on.
    EXPECT_NE(form->FindComponent("Caption1"), nullptr);
    EXPECT_EQ(report->PassSetting(), psTwoPass);
    EXPECT_EQ(report->Units(), utMillimeters);
    EXPECT_TRUE(report->SaveAsTemplate());
    EXPECT_EQ(report->Template()->FileName(), "orders.rtm");
    EXPECT_TRUE(report->OnStartPage);
    EXPECT_EQ(report->ReportDesigner(), designer);
    EXPECT_EQ(form->FindComponent("HeaderBand1"), nullptr) << "the old bands are freed";
}

// --- a stored layout whose data no longer exists
// --------------------------------------------------

TEST_F(ReportStream, MissingPipelineLoadsEmptyAndGenerationNamesEveryReference) {
    NameTheData();
    QByteArray layout = SaveLayout(report);

    // This form has no pipeline at all, so the name in the layout cannot be resolved.
    TOwned<TPipelineForm> bare(NewObject<TPipelineForm>(nullptr));
    TtsReport* read = nullptr;
    ASSERT_NO_THROW(read = LoadLayout(bare.get(), layout));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->DataPipeline(), nullptr);
    EXPECT_EQ(read->DataPipelineName(), "plCustomers");
    EXPECT_EQ(read->GetBand(ppbtDetail, 0)->GetObjectCount(), 1) << "nothing else is lost";

    TRecordingEngine* engine = EngineOf(read);
    try {
        // The error must come before any page is made and must list all three references, not stop
        // at the first, so that a user can repair the layout in one go.
        engine->Generate(nullptr);
        FAIL() << "generation went on without its data";
    } catch (const EPrintError& e) {
        EXPECT_TRUE(e.Message().startsWith("Cannot generate report.\r\n\r\n"));
        for (const char* part : {"data pipeline \"plCustomers\" (rptOrders)",
                                 "data pipeline \"plCustomers\" (Amount1)",
                                 "data pipeline \"plCustomers\" (GroupCustomer)"})
            EXPECT_TRUE(e.Message().contains(QLatin1String(part))) << e.Message().toStdString();
    }
    // A failed start must not leave the engine in its printing state.
    EXPECT_FALSE(engine->Printing());

    // Saved again and read where the pipeline exists, the report finds it once more.
    QByteArray again = SaveLayout(read);
    // The bytes were taken before, so the second reading depends on nothing from this report. They
    // still hold the pipeline's name although the report had no pipeline when it was saved.
    read->Free();
    TOwned<TPipelineForm> full(NewObject<TPipelineForm>(nullptr));
    // The pipeline is created and named before the layout is read, because the reference is looked
    // up by name.
    auto* pipeline = NewObject<TppTestPipeline>(full.get());
    pipeline->SetName("plCustomers");
    TtsReport* found = LoadLayout(full.get(), again);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->DataPipeline(), pipeline);
}

// Here the pipeline exists but has only the field Name. The report's own reference is then
// satisfied, and just the label and the group are listed, the label first.
TEST_F(ReportStream, MissingFieldsAreNamedWithTheirPipeline) {
    NameTheData();
    QByteArray layout = SaveLayout(report);
    TOwned<TPipelineForm> other(NewObject<TPipelineForm>(nullptr));
    auto* pipeline = NewObject<TppTestPipeline>(other.get());
    pipeline->SetName("plCustomers");
    pipeline->AddField("Name");
    TtsReport* read = LoadLayout(other.get(), layout);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->DataPipeline(), pipeline);
    QStringList missing;
    read->GetMissingDataReferences(missing);
    EXPECT_EQ(missing,
              QStringList({"field \"Amount\" of data pipeline \"plCustomers\" (Amount1)",
                           "field \"CustNo\" of data pipeline \"plCustomers\" (GroupCustomer)"}));
    // Called directly, InitGeneration throws the plain EDataError; it is Generate that turns such
    // a failure into an EPrintError.
    EXPECT_THROW(read->InitGeneration(), EDataError);
    // With the fields in place generation starts.
    pipeline->AddField("Amount", dtDouble);
    // The same loaded report is tried again, so the check must look at the pipeline's current
    // fields and not remember its first answer.
    pipeline->AddField("CustNo", dtInteger);
    EXPECT_NO_THROW(read->InitGeneration());
}

TEST_F(ReportStream, ChoosingNoPipelineForgetsAMissingOne) {
    TOwned<TPipelineForm> bare(NewObject<TPipelineForm>(nullptr));
    report->SetDataPipeline(customers);
    TtsReport* read = LoadLayout(bare.get(), SaveLayout(report));
    ASSERT_TRUE(read);
    // The pipeline is already null at this point, so a setter that returns early on an equal value
    // would leave the missing name behind.
    read->SetDataPipeline(nullptr);
    EXPECT_TRUE(read->DataPipelineName().isEmpty());
    EXPECT_NO_THROW(read->CheckDataReferences());
}

// AssignRelatives must copy the unresolved name as well as the pointer. With the pointer alone,
// the live report would look as if it had never had data, and the check would pass.
TEST_F(ReportStream, TakingOverKeepsTheNameOfAMissingPipeline) {
    report->SetDataPipeline(customers);
    TOwned<TPipelineForm> bare(NewObject<TPipelineForm>(nullptr));
    TtsReport* read = LoadLayout(bare.get(), SaveLayout(report));
    auto* live = NewObject<TtsReport>(bare.get());
    live->AssignRelatives(read);
    EXPECT_EQ(live->DataPipelineName(), "plCustomers");
    EXPECT_THROW(live->CheckDataReferences(), EDataError);
}

} // namespace
