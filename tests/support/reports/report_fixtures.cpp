/*
 * Supplies the small report, band, group, label and engine classes that report tests run against,
 * and the fixture that sets them up. SetUp registers the classes, selects the recording engine and
 * builds a report with three bands; TearDown undoes this. TsBandClass is the one map from band
 * type to class, used for registration, for unregistration and by the report when it is asked for
 * a band class. Groups and their bands point at each other, and SetGroup keeps both sides in step.
 * The engine drives the report's hooks through passes, pages and columns, while the designer and
 * engine keep string lists that tests compare.
 */
#include "report_fixtures.h"

#include "platform/core/classes.h"
#include "platform/streaming/filer.h"
#include "platform/ui/forms.h"
#include "report/foundation/eventids.h"
#include "report/foundation/fonts.h"
#include "report/model/customengine.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/datareferences.h"
#include "report/model/data/pipelinelist.h"

#include <QScopeGuard>

RL_DEFINE_CLASS(TtsReport) {}
RL_DEFINE_CLASS(TtsBand) {}
RL_DEFINE_CLASS(TtsHeaderBand) {}
RL_DEFINE_CLASS(TtsTitleBand) {}
RL_DEFINE_CLASS(TtsColumnHeaderBand) {}
RL_DEFINE_CLASS(TtsDetailBand) {}
RL_DEFINE_CLASS(TtsColumnFooterBand) {}
RL_DEFINE_CLASS(TtsSummaryBand) {}
RL_DEFINE_CLASS(TtsFooterBand) {}
RL_DEFINE_CLASS(TtsGroupBand) {}
RL_DEFINE_CLASS(TtsGroupHeaderBand) {}
RL_DEFINE_CLASS(TtsGroupFooterBand) {}
RL_DEFINE_CLASS(TtsGroup) {
    b.Property("BreakName", &TtsGroup::BreakName, &TtsGroup::SetBreakName);
    b.Property("DataPipeline", &TtsGroup::DataPipeline, &TtsGroup::SetDataPipeline);
}
RL_DEFINE_CLASS(TtsLabel) {
    b.Property("DataField", &TtsLabel::DataField, &TtsLabel::SetDataField);
    b.Property("DataPipeline", &TtsLabel::GetDataPipeline, &TtsLabel::SetDataPipeline);
}
RL_DEFINE_CLASS(TtsSubReport) {}
RL_DEFINE_CLASS(TRecordingEngine) {}
RL_DEFINE_CLASS(TRecordingDesigner) {}

void TRecordingDesigner::HandleDesignerMessage(int aMessage, int aCode, TObject* aObject) {
    EXPECT_EQ(aCode, ppDesignerMessageCode);
    // Some messages carry a number in place of an object.
    const bool number = aMessage == ppdmUnitsChange || aMessage == ppdmPrintJob;
    // For a number message the pointer is no real object, so it must not reach dynamic_cast, which
    // would read through it. The number is taken from the pointer value instead. A null object, or
    // one that is not a component, leaves the name empty.
    auto* named = number ? nullptr : dynamic_cast<TComponent*>(aObject);
    QString object = number  ? QString::number(reinterpret_cast<std::intptr_t>(aObject))
                     : named ? named->Name()
                             : QString();
    messages << QStringLiteral("%1 %2").arg(aMessage).arg(object);
}

namespace {
// Returns null for a type that has no class here; the two registration loops rely on this to skip
// it.
TClass TsBandClass(int bandType) {
    switch (bandType) {
    case ppbtHeader:
        return TtsHeaderBand::StaticClass();
    case ppbtTitle:
        return TtsTitleBand::StaticClass();
    case ppbtColumnHeader:
        return TtsColumnHeaderBand::StaticClass();
    case ppbtGroupHeader:
        return TtsGroupHeaderBand::StaticClass();
    case ppbtGroupFooter:
        return TtsGroupFooterBand::StaticClass();
    case ppbtDetail:
        return TtsDetailBand::StaticClass();
    case ppbtColumnFooter:
        return TtsColumnFooterBand::StaticClass();
    case ppbtSummary:
        return TtsSummaryBand::StaticClass();
    case ppbtFooter:
        return TtsFooterBand::StaticClass();
    default:
        return nullptr;
    }
}
} // namespace

void RegisterTsClasses() {
    RegisterClasses({TtsReport::StaticClass(), TtsGroup::StaticClass(), TtsLabel::StaticClass(),
                     TtsSubReport::StaticClass()});
    for (int type = 0; type < ppBandTypeCount; ++type)
        if (TClass cls = TsBandClass(type)) RegisterClass(cls);
}

void UnregisterTsClasses() {
    for (TClass cls : {TtsReport::StaticClass(), TtsGroup::StaticClass(), TtsLabel::StaticClass(),
                       TtsSubReport::StaticClass()})
        UnRegisterClass(cls);
    for (int type = 0; type < ppBandTypeCount; ++type)
        if (TClass cls = TsBandClass(type)) UnRegisterClass(cls);
}

// --- report -------------------------------------------------------------------------------------

TppCustomReport* TtsReport::GetMainReport() {
    // Climbs from child to parent until a report has no parent. A report inside a sub-report
    // inside another thus answers with the outermost one.
    return ParentReport() ? ParentReport()->GetMainReport() : this;
}

void TtsReport::ExcludeEngineState(std::uint16_t state) {
    // A report may have no engine; the state change is then dropped.
    if (Engine()) Engine()->ExcludeState(state);
}

void TtsReport::IncludeEngineState(std::uint16_t state) {
    if (Engine()) Engine()->IncludeState(state);
}

TClass TtsReport::GetBandClass(int bandType) const {
    return TsBandClass(bandType);
}

// --- bands --------------------------------------------------------------------------------------

QString TtsBand::GetRank() {
    // Indexed by band type, so the entries must stay in the order of the ppbt constants.
    static const int ranks[ppBandTypeCount] = {2, 1, 3, 4, 5, 6, 7, 9, 8, 10};
    const int type = GetBandType();
    // Padding to eight characters makes text comparison agree with number order: without it "10"
    // would sort before "2".
    QString rank = QString::asprintf("%8d", ranks[type]);
    auto* groupBand = dynamic_cast<TtsGroupBand*>(this);
    // Without a group a group band has no place in the order.
    if (groupBand) {
        if (!groupBand->Group()) return {};
        const int no = groupBand->Group()->GetGroupNo();
        // Header ranks rise with the group number and footer ranks fall, so groups nest. For
        // groups 0 and 1 the headers get 0 and 1, the footers 99999998 and 99999997, which puts
        // the footer of group 1 before that of group 0.
        rank += QString::asprintf("%8d", type == ppbtGroupHeader ? no : 99999998 - no);
    }
    return rank;
}

std::uint16_t TtsBand::GetBandKind() {
    // Also indexed by band type. Each kind is a single bit, and the first and last types share the
    // value 4.
    static const std::uint16_t kinds[ppBandTypeCount] = {4, 1, 16, 64, 256, 128, 32, 2, 8, 4};
    return kinds[GetBandType()];
}

bool TtsBand::IsColumnAware() const {
    return GetBandType() != ppbtHeader && GetBandType() != ppbtFooter;
}

// Lets go of the old group before joining the new one, so that no group keeps a pointer to a band
// that has left. Null only detaches. The band type decides whether the header or footer slot is
// used, and the band follows the group onto its report if there is one.
void TtsGroupBand::SetGroup(TppGroup* value) {
    const bool footer = GetBandType() == ppbtGroupFooter;
    if (group) {
        if (footer)
            group->SetFooterBand(nullptr);
        else
            group->SetHeaderBand(nullptr);
    }
    group = value;
    if (!group) return;
    if (footer)
        group->SetFooterBand(this);
    else
        group->SetHeaderBand(this);
    if (group->Report()) SetReport(group->Report());
}

void TtsGroupBand::SetParentComponent(TComponent* value) {
    // A parent that is not a group is ignored and leaves the current group as it was.
    if (auto* g = dynamic_cast<TppGroup*>(value)) SetGroup(g);
}

void TtsGroupBand::BeforeDestruction() {
    Destroying();
    // Clears the group's pointer to this band while the band is still whole; otherwise the group
    // would be left pointing at a destroyed object.
    SetGroup(nullptr);
    inherited::BeforeDestruction();
}

// All three objects get the report's owner as their owner. The group joins the report last, once
// both bands are in their slots. The name "Grp" gives bands "GrpHeader" and "GrpFooter".
TtsGroup* TtsGroup::Make(TppCustomReport* report, const QString& name) {
    auto* group = NewObject<TtsGroup>(report->Owner());
    group->SetName(name);
    auto* header = NewObject<TtsGroupHeaderBand>(report->Owner());
    header->SetName(name + QStringLiteral("Header"));
    header->SetGroup(group);
    auto* footer = NewObject<TtsGroupFooterBand>(report->Owner());
    footer->SetName(name + QStringLiteral("Footer"));
    footer->SetGroup(group);
    group->SetReport(report);
    return group;
}

void TtsGroup::ReadState(TReader& reader) {
    // The pipeline's name is taken from the reader before the inherited call reads the group's
    // state.
    SetDataPipelineName(ppReadPropertyIdent(reader, QStringLiteral("DataPipeline")));
    inherited::ReadState(reader);
}

// --- components ---------------------------------------------------------------------------------

TtsLabel* TtsLabel::Make(TppBand* band, const QString& name, int left) {
    auto* c = NewObject<TtsLabel>(band->Owner());
    c->SetName(name);
    c->SetmmLeft(left);
    c->SetBand(band);
    return c;
}

// The child report is owned by the same owner as the sub-report, not by the sub-report itself;
// SetParent makes the link between the two.
TtsSubReport::TtsSubReport(TComponent* owner)
    : TtsLabel(owner), child(NewObject<TtsReport>(owner)) {
    child->SetParent(this);
}

QString TtsSubReport::GetCaption() const {
    TppDataPipeline* pipeline = GetDataPipeline();
    QString data = pipeline ? pipeline->GetUserName() : QStringLiteral("No Data Pipeline Assigned");
    return GetUserName() + QStringLiteral(": ") + data;
}

// --- engine -------------------------------------------------------------------------------------

void TRecordingEngine::EndReport() {
    calls << QStringLiteral("EndReport");
    reportEnded = true;
}

// Needs a TppCustomReport as the engine's report. Two passes of three pages with one column run
// the page hooks six times, with page numbers 1 to 3 in each pass.
void TRecordingEngine::Generate(TppPageRequest*) {
    auto* report = dynamic_cast<TppCustomReport*>(Report());
    calls << QStringLiteral("Generate");
    SetPrinting(true);
    // Printing is switched off on every way out, including an exception that the handler below
    // does not catch.
    auto done = qScopeGuard([this] { SetPrinting(false); });
    try {
        // Cleared before the first hook runs, so that an EndReport call from any hook counts. The
        // page in progress still finishes; the loop checks the flag before the next one.
        reportEnded = false;
        report->InitGeneration();
        report->SendGenerateStartNotify();
        for (int pass = 1; pass <= (twoPass ? 2 : 1); ++pass) {
            if (pass == 1) {
                IncludeState(ppesFirstPass);
                report->DoOnStartFirstPass();
            } else {
                ExcludeState(ppesFirstPass);
                IncludeState(ppesSecondPass);
                report->DoOnStartSecondPass();
            }
            SetAbsolutePageNo(0);
            for (int page = 1; page <= pageCount && !reportEnded; ++page) {
                SetAbsolutePageNo(page);
                report->DoOnStartPage();
                for (int column = 0; column < columns; ++column) {
                    SetCurrentColumn(column);
                    report->DoOnStartColumn();
                    report->DoOnEndColumn();
                }
                report->NotifyBandsPageEnded();
                DoEndPage();
                DoSendPage();
            }
            if (pass == 1) {
                report->DoOnEndFirstPass();
                report->FirstPassCompleted();
            } else {
                report->DoOnEndSecondPass();
            }
        }
        SetDone(true);
        report->EndGeneration();
    } catch (const Exception& e) {
        // A failure skips SetDone and EndGeneration, and the report receives the exception
        // instead.
        report->GenerationFailed(e);
    }
}

// --- set-up -------------------------------------------------------------------------------------

void ReportTest::SetUp() {
    RegisterTsClasses();
    // Chosen before the report is made, since EngineOf expects a TRecordingEngine.
    ppSetEngineClass(TRecordingEngine::StaticClass());
    form->SetName(QStringLiteral("Form1"));
    report = MakeReport();
    for (int type : {ppbtHeader, ppbtDetail, ppbtFooter}) {
        auto* band = static_cast<TppBand*>(report->GetBandClass(type)->Create(form.get()));
        // Drops the three letters "Tts" from the class name, so TtsHeaderBand becomes
        // "HeaderBand1".
        band->SetName(band->ClassName().mid(3) + QStringLiteral("1"));
        band->SetReport(report);
    }
}

void ReportTest::AnswerMessages(int answer) {
    TMessageHandler previous =
        TMessageService::SetHandler([this, answer](const TMessageRequest& r) {
            asked << r.Text;
            return answer;
        });
    // Only the first call saves the previous handler. On a second call the handler handed back is
    // the one set here earlier, and saving it would lose the original that TearDown must restore.
    if (!answering_) previousHandler_ = previous;
    answering_ = true;
}

void ReportTest::TearDown() {
    if (answering_) TMessageService::SetHandler(previousHandler_);
    // The form goes first, taking the reports and bands it owns with it while their classes are
    // still registered.
    form.reset();
    ppSetEngineClass(nullptr);
    UnregisterTsClasses();
}

TtsReport* ReportTest::MakeReport(const char* name) {
    auto* r = NewObject<TtsReport>(form.get());
    r->SetName(QString::fromLatin1(name));
    return r;
}
