/*
 * Supplies a small report, bands, a field box and a page device with which tests can run the
 * report engine and read the result as text. A request made through the device's Print reaches the
 * engine in TtgReport::PageRequest; SendPageHandler passes the engine's page to the publisher, and
 * the device records the draw commands of pages it receives. The report also serves the engine's
 * cache callbacks. EngineTest ties these together and builds bands, fields and records for a case.
 */
#include "engine_fixtures.h"

#include "platform/core/classes.h"
#include "report/engine/engine.h"
#include "report/foundation/errors.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printersetup.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/data/datapipeline.h"
#include "report/model/devices/publisher.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"

RL_DEFINE_CLASS(TtgReport) {}
RL_DEFINE_CLASS(TtgDetailBand) {}
RL_DEFINE_CLASS(TtgFooterBand) {}
RL_DEFINE_CLASS(TtgColumnFooterBand) {}
RL_DEFINE_CLASS(TtgFieldBox) {}
RL_DEFINE_CLASS(TtgPageDevice) {}

namespace {
// Registering and unregistering share this list, so one undoes the other. TtgPageDevice is defined
// above but not listed.
const std::initializer_list<TClass> kClasses = {
    TtgReport::StaticClass(), TtgDetailBand::StaticClass(), TtgFooterBand::StaticClass(),
    TtgColumnFooterBand::StaticClass(), TtgFieldBox::StaticClass()};
} // namespace

void RegisterEngineTestClasses() {
    RegisterClasses(kClasses);
}

void UnregisterEngineTestClasses() {
    for (TClass cls : kClasses)
        UnRegisterClass(cls);
}

// --- report -------------------------------------------------------------------------------------

TtgReport::TtgReport(TComponent* owner)
    : TtsReport(owner), cache_(NewObject<TppCacheManager>(this)) {
    TppCustomEngine* engine = Engine();
    engine->ResetCacheHandler = TNotifyEvent(this, &TtgReport::ResetCache);
    engine->SaveCacheHandler = TNotifyEvent(this, &TtgReport::SaveCache);
    engine->RestoreCacheHandler = TNotifyEvent(this, &TtgReport::RestoreCache);
    engine->GetCachedPageCountHandler = TppCachedPageCountEvent(this, &TtgReport::CachedPageCount);
}

TClass TtgReport::GetBandClass(int bandType) const {
    switch (bandType) {
    case ppbtDetail:
        return TtgDetailBand::StaticClass();
    case ppbtFooter:
        return TtgFooterBand::StaticClass();
    case ppbtColumnFooter:
        return TtgColumnFooterBand::StaticClass();
    default:
        return inherited::GetBandClass(bandType);
    }
}

void TtgReport::InitGeneration() {
    TppDataPipelines pipelines;
    GetDataPipelines(pipelines);
    for (TppDataPipeline* pipeline : pipelines)
        pipeline->ResetState(pipelines);
    inherited::InitGeneration();
}

void TtgReport::ResetCache(TObject*) {
    cache_->Reset();
}

void TtgReport::SaveCache(TObject*) {
    cache_->SavePage(Engine()->AbsolutePageNo());
}

void TtgReport::RestoreCache(TObject*) {
    // Loads the page before the current one: with the engine on page 5, SaveCache stores under 5
    // and this restores 4.
    cache_->RestorePage(Engine()->AbsolutePageNo() - 1);
}

void TtgReport::CachedPageCount(TObject*, int& lastCachedPage) {
    lastCachedPage = cache_->CachePageCount();
}

void TtgReport::SendPageHandler(TObject*) {
    Publisher()->ReceivePage(Engine()->GetPage());
}

void TtgReport::PageRequest(TObject* sender, TppPageRequest* pageRequest) {
    inherited::PageRequest(sender, pageRequest);
    TppCustomEngine* engine = Engine();
    try {
        engine->Generate(pageRequest);
    } catch (...) {
        // An error, such as the device's page limit, may leave the engine in the middle of a run.
        // It is put back before the rethrow, so the caller gets the error and an engine that has
        // been reset. After a normal run the engine is reset only if a stop was requested, as
        // Cancel does.
        engine->SetPrinting(false);
        engine->Reset();
        throw;
    }
    if (engine->StopRequested()) engine->Reset();
}

void TtgReport::Cancel() {
    inherited::Cancel();
    if (Engine()) Engine()->SetStopPrinting(true);
}

// --- detail band --------------------------------------------------------------------------------

TppBandGenerationState& TtgDetailBand::GenState() {
    // The state lives in the band engine once there is one. Before that, the caller gets a
    // finished, empty state that is rebuilt on each call, so anything written to it is lost by the
    // next.
    if (engine_) return engine_->State();
    idle_ = TppBandGenerationState{};
    idle_.GenerationComplete = true;
    idle_.CurrentListIndex = -1;
    idle_.CurrentObjectIndex = -1;
    return idle_;
}

void TtgDetailBand::Init() {
    TppBand::Init();
    if (engine_) engine_->Free();
    engine_ = nullptr;
    // The column engine needs left-to-right order and at least two columns; a band with no report,
    // or with one column, gets the other kind.
    const bool columns = leftToRight && Report() && Report()->Columns() >= 2;
    TOwned<TObject> made(ppBandEngineClass(columns)->Create(this));
    // Release hands the object to engine_, a plain pointer, so this class must free it itself: at
    // the next Init or in BeforeDestruction.
    engine_ = dynamic_cast<TppCustomBandEngine*>(made.release());
    engine_->SetBand(this);
    engine_->Initialize();
    engine_->BeforePrintHandler = TNotifyEvent(this, &TtgDetailBand::FireBeforePrint);
    engine_->AfterPrintHandler = TNotifyEvent(this, &TtgDetailBand::FireAfterPrint);
    engine_->BeforeGenerateHandler = TNotifyEvent(this, &TtgDetailBand::FireBeforeGenerate);
    engine_->AfterGenerateHandler = TNotifyEvent(this, &TtgDetailBand::FireAfterGenerate);
}

TppBand* TtgDetailBand::Generate() {
    if (!engine_) Init();
    engine_->Generate();
    return this;
}

void TtgDetailBand::PageEnded() {
    inherited::PageEnded();
    if (engine_) engine_->EndColumns();
}

void TtgDetailBand::BeforeDestruction() {
    if (engine_) engine_->Free();
    // Cleared so that GenState falls back to the idle state if the inherited teardown asks for it.
    engine_ = nullptr;
    inherited::BeforeDestruction();
}

void TtgDetailBand::WriteCacheFields(TppCacheRecord& record) const {
    // Without an engine even the inherited fields are left out. ReadCacheFields has the same guard
    // and uses the same slot 20; the two must change together.
    if (!engine_) return;
    inherited::WriteCacheFields(record);
    record.SetInteger(20, engine_->BandsPerRecordCount());
}

void TtgDetailBand::ReadCacheFields(const TppCacheRecord& record) {
    if (!engine_) return;
    inherited::ReadCacheFields(record);
    engine_->SetBandsPerRecordCount(record.GetInteger(20));
}

// --- footers ------------------------------------------------------------------------------------

void TtgFooterBand::CalcPageBottom() {
    inherited::CalcPageBottom();
    TppCustomEngine* engine = GetEngine();
    const TppPageDef* pageDef = engine->GetPage()->GetPageDef();
    TppBandGenerationState& s = GenState();
    s.OutOfSpace = false;
    // Replaces the inherited result. On a page 297 high with a bottom margin of 10, a footer 20
    // high gets a bottom of 287, a start of 267 and a print area from 267 to 287. A column footer
    // starts at the engine's own page bottom instead.
    s.PageBottom = pageDef->mmHeight() - pageDef->mmMarginBottom();
    s.StartingPosition =
        GetBandType() == ppbtColumnFooter ? engine->GetPageBottom() : s.PageBottom - mmHeight();
    const TRect& area = engine->LayoutArea();
    s.PrintArea = TRect{area.Left, s.StartingPosition, area.Right, s.StartingPosition + mmHeight()};
    s.CurrentPosition = s.StartingPosition;
}

// --- field box ----------------------------------------------------------------------------------

void TtgFieldBox::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    auto* text = dynamic_cast<TppDrawText*>(command);
    if (!text) return;
    QString value;
    if (DataField() == QStringLiteral("#"))
        value = QStringLiteral("%1/%2").arg(GetReport()->PageNo()).arg(GetReport()->PageCount());
    else if (GetDataPipeline())
        value = GetDataPipeline()->GetFieldAsString(DataField());
    // The box name leads, so tests can pick out one box by prefix: a box Total with field # on
    // page 2 of 5 gives "Total 2/5".
    text->SetText(Name() + QStringLiteral(" ") + value);
}

// --- device -------------------------------------------------------------------------------------

void TtgPageDevice::ReceivePage(TppPage* page) {
    // Ends a report that would run on without end. With a limit of 3 the fourth page throws;
    // calculation pages count too, and Print does not set the count back.
    if (++received > limit)
        throw EPrintError(QStringLiteral("The report runs on beyond %1 pages.").arg(limit));
    inherited::ReceivePage(page);
    if (page->Calculation()) {
        ++calculated;
        return;
    }
    // A page sent again replaces its earlier commands here, while order keeps an entry for both
    // arrivals.
    drawn[page->AbsolutePageNo()] = DrawCommandTexts(page);
    order << QString::number(page->AbsolutePageNo()) + (page->Final() ? QStringLiteral("f") : "");
}

void TtgPageDevice::Print(TppPageSettingType setting, int page, const QStringList& list) {
    TppPageRequest request;
    request.SetPageSetting(setting);
    request.SetPageRequested(page);
    TStringList pages;
    for (const QString& entry : list)
        pages.Add(entry);
    request.SetPageList(&pages);
    SetPageRequest(&request);
    RequestPage();
}

QStringList TtgPageDevice::Page(int no) const {
    auto it = drawn.find(no);
    return it == drawn.end() ? QStringList{} : it->second;
}

QStringList TtgPageDevice::Commands(int no, const QString& prefix) const {
    QStringList result;
    for (const QString& command : Page(no))
        if (command.startsWith(prefix)) result << command;
    return result;
}

int TtgPageDevice::Top(int page, const QString& text) const {
    // Splits a command at its last blank: in "Total 2/5 10,42" the text is "Total 2/5" and the
    // second number after it, 42, is the top. The first match wins, and -1 means none was found.
    for (const QString& command : Page(page))
        if (command.section(QLatin1Char(' '), 0, -2) == text)
            return command.section(QLatin1Char(' '), -1).section(QLatin1Char(','), 1, 1).toInt();
    return -1;
}

// --- fixture ------------------------------------------------------------------------------------

void SetA4Page(TppCustomReport* report) {
    TppPrinterSetup* setup = report->PrinterSetup();
    // Units are set before the sizes, so that 210, 297 and the margins of 10 are taken as
    // millimetres.
    report->SetUnits(utMillimeters);
    setup->SetUnits(utMillimeters);
    setup->SetPaperWidth(210);
    setup->SetPaperHeight(297);
    setup->SetMarginLeft(10);
    setup->SetMarginRight(10);
    setup->SetMarginTop(10);
    setup->SetMarginBottom(10);
}

void EngineTest::SetUp() {
    // Classes are registered before the base set-up and unregistered after the base teardown, so
    // they stay known throughout. The base set-up must also come before the lines that use report
    // and form.
    RegisterEngineTestClasses();
    BandTest::SetUp();
    SetA4Page(report);
    device = NewObject<TtgPageDevice>(form.get());
    device->SetPublisher(report->Publisher());
}

void EngineTest::TearDown() {
    BandTest::TearDown();
    UnregisterEngineTestClasses();
}

TClass EngineTest::EngineClass() const {
    return TppEngine::StaticClass();
}

TtsReport* EngineTest::NewReport() {
    return NewObject<TtgReport>(form.get());
}

TtgDetailBand* EngineTest::AddDetail(const char* name, int height, TppPrintHeightType printHeight) {
    return static_cast<TtgDetailBand*>(
        AddBand(TtgDetailBand::StaticClass(), name, height, printHeight));
}

TtgFieldBox* EngineTest::AddField(TppBand* band, const char* name, const char* field, int left,
                                  int top, int width, int height) {
    auto* box = NewObject<TtgFieldBox>(form.get());
    box->SetName(QString::fromLatin1(name));
    box->SetBand(band);
    box->SetBounds(left, top, width, height);
    box->SetDataField(QString::fromLatin1(field));
    // A # box shows page numbers and needs no data. Other boxes take the report's pipeline as it
    // is now, so call Records before adding them.
    if (field != QStringLiteral("#")) box->SetDataPipeline(report->DataPipeline());
    return box;
}

TppTestPipeline* EngineTest::Records(int n, int groupSize) {
    std::vector<TppTestPipeline::Row> rows;
    // Groups are numbered from 0 in runs of groupSize: five records with a size of 2 get 0, 0, 1,
    // 1, 2. The size must not be zero, as it is a divisor.
    for (int i = 1; i <= n; ++i)
        rows.push_back({Variant(i), Variant((i - 1) / groupSize)});
    TppTestPipeline* pipeline =
        Make("plData", {{"No", dtInteger}, {"Group", dtInteger}}, std::move(rows), false);
    report->SetDataPipeline(pipeline);
    return pipeline;
}
