/*
 * Lays out bands for tests and turns the result into text that a test can compare. BandTest builds
 * a report whose engine is by default TLayoutEngine; Run walks the bands page by page, and the box
 * and the memo place themselves and fill text commands with their names. bandIndex and a memo's
 * nextLine carry unfinished work over a page break, and both go through the cache records, so
 * Regenerate can repeat a page from the state saved after the one before. Run has to come before
 * Regenerate, as it creates the cache.
 */
#include "band_fixtures.h"

#include "platform/core/classes.h"
#include "platform/core/lists.h"
#include "report/model/bands/groupbands.h"
#include "report/model/components/regionintf.h"
#include "report/model/draw/drawtext.h"
#include "report/model/groups/group.h"
#include "report/model/pages/page.h"

RL_DEFINE_CLASS(TtsBox) {}
RL_DEFINE_CLASS(TtsMemo) {
    b.Property("Lines", &TtsMemo::Lines, &TtsMemo::SetLines).Default(0);
    b.Property("LineHeight", &TtsMemo::LineHeight, &TtsMemo::SetLineHeight).Default(4000);
    b.Property("Stretch", &TtsMemo::Stretch, &TtsMemo::SetStretch).Default(false);
    b.Property("KeepTogether", &TtsMemo::KeepTogether, &TtsMemo::SetKeepTogether).Default(false);
    b.Property("ShiftRelativeTo", &TtsMemo::ShiftRelativeTo, &TtsMemo::SetShiftRelativeTo);
    b.Property("Anchors", &TtsMemo::Anchors, &TtsMemo::SetAnchors)
        .Default(TppAnchors{atLeft, atTop});
}
RL_DEFINE_CLASS(TtsSaveText) {
    b.Property("Save", &TtsSaveText::GetSave, &TtsSaveText::SetSave).Default(true);
    b.Property("SaveOrder", &TtsSaveText::SaveOrder, &TtsSaveText::SetSaveOrder).Default(-1);
}
RL_DEFINE_CLASS(TLayoutEngine) {}

void RegisterBandTestClasses() {
    RegisterClasses({TtsBox::StaticClass(), TtsMemo::StaticClass(), TtsSaveText::StaticClass()});
}

void UnregisterBandTestClasses() {
    for (TClass cls : {TtsBox::StaticClass(), TtsMemo::StaticClass(), TtsSaveText::StaticClass()})
        UnRegisterClass(cls);
}

namespace {
void SetCommandBounds(TppDrawCommand* command, const TppPrintable* printable, const QString& text) {
    const TRect& r = printable->PrintRect();
    command->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    if (auto* t = dynamic_cast<TppDrawText*>(command)) t->SetText(text);
}
} // namespace

// --- box ----------------------------------------------------------------------------------------

TtsBox::TtsBox(TComponent* owner) : TppComponent(owner) {
    SetCacheRecordSize(ppCacheRecordSize::CustomComponent);
    SetDrawCommandClass(TppDrawText::StaticClass());
}

// Works out the print rectangle from where the parent stands, then shifts, stretches and checks
// it, in that order, as the later steps use the top and height the earlier ones leave. A hidden
// box, or one without a band, skips this and is marked complete.
void TtsBox::Generate() {
    if (ReprintOnOverFlow() && ParentOverFlow()) EnableDraw();
    DoOnPrint();
    TppCustomBand* band = GenerationBand();
    if (DrawComponent() && Visible() && band) {
        // Where the parent stands: the band, or the region the box is in.
        struct {
            int top, current, bottom, used, height, adjustment;
            bool partial;
            TppStretchable* tallest;
        } p;
        // A region takes precedence over the band. Both mmTop values count from the band, so the
        // region's own is subtracted: a region printed at 30000 with mmTop 5000 puts a box with
        // mmTop 8000 at 33000.
        if (auto* region = dynamic_cast<TppStretchable*>(Region()))
            p = {region->PrintRect().Top + mmTop() - region->mmTop(),
                 region->CurrentPosition(),
                 region->PageBottom(),
                 region->SpaceUsed(),
                 region->mmHeight(),
                 region->PartialAdjustment(),
                 region->PartialGeneration(),
                 RegionIntf()->GetMaxStretchable()};
        else
            p = {band->GetPrintArea().Top + mmTop(),
                 band->GetCurrentPosition(),
                 band->GetPageBottom(),
                 band->GetSpaceUsed(),
                 band->mmHeight(),
                 band->GetPartialAdjustment(),
                 band->GetPartialGeneration(),
                 band->GetMaxStretchable()};
        const int left = band->GetPrintArea().Left + mmLeft();
        int top = p.top;
        int height = mmHeight();
        if (p.partial) top -= p.adjustment;
        if (GetShiftWithParent() && p.used > 0) {
            // Replaces the top, keeping the designed gap to the tallest stretchable: if that
            // printed at 20000 with 12000 used, and was designed at 1000 with height 4000, a box
            // with mmTop 6000 goes to 20000 + 12000 + (6000 - 5000) = 33000. Without one, the top
            // moves by the parent's growth.
            if (TppStretchable* m = p.tallest)
                top =
                    m->PrintRect().Top + m->SpaceUsed() + (mmTop() - (m->mmTop() + m->mmHeight()));
            else
                top += p.used - p.height;
        }
        // Reaches down to the parent's position even if that is less than the designed height,
        // then stops at the page bottom: top 20000, position 65000 and bottom 60000 give 45000,
        // cut to 40000.
        if (StretchWithParent()) {
            if (top < p.current) height = p.current - top;
            if (top < p.bottom && top + height > p.bottom) height = p.bottom - top;
        }
        // One unit past the bottom is let through. Beyond that the box keeps its old print
        // rectangle and returns before it is marked complete.
        if (IsParentDynamic() && top + height > p.bottom + 1) {
            SetOutOfSpace(true);
            return;
        }
        SetPrintRect(TRect{left, top, left + mmWidth(), top + height});
        SetSpaceUsed(height);
    }
    SetGenerationComplete(true);
}

void TtsBox::WriteCacheFields(TppCacheRecord& record) const {
    record.SetBoolean(0, DrawComponent());
}

void TtsBox::ReadCacheFields(const TppCacheRecord& record) {
    SetDrawComponent(record.GetBoolean(0));
}

void TtsBox::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    SetCommandBounds(command, this, Name());
}

// --- memo ---------------------------------------------------------------------------------------

TtsMemo::TtsMemo(TComponent* owner) : TppStretchable(owner) {
    SetCacheRecordSize(ppCacheRecordSize::CustomMemo);
    SetDrawCommandClass(TppDrawText::StaticClass());
}

// Places the whole lines that fit. With 5 lines of 4000, a top of 190000 and a bottom of 200000,
// fit is 2 and nextLine becomes 2, so the memo overflows; with enough room on the next page it
// places the other 3 and the overflow ends.
void TtsMemo::GenerateContent() {
    // A continued memo keeps nextLine; resetting it then would place the first lines again after a
    // page break.
    if (!OverFlow()) nextLine = 0;
    const int room = PageBottom() - PrintRect().Top;
    // A line height of 0 would divide by zero, so the lines all count as fitting; a top below the
    // page bottom gives no lines rather than a negative number.
    const int fit = lineHeight > 0 ? std::max(room, 0) / lineHeight : lines;
    const int placed = std::min(fit, lines - nextLine);
    if (CanStretch()) SetSpaceUsed(placed * lineHeight);
    nextLine += placed;
    SetOverFlow(nextLine < lines);
}

void TtsMemo::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    SetCommandBounds(command, this, Name());
}

void TtsMemo::WriteCacheFields(TppCacheRecord& record) const {
    inherited::WriteCacheFields(record);
    // Has to use the same index as ReadCacheFields; without this field a regenerated page would go
    // on from the wrong line.
    record.SetInteger(12, nextLine);
}

void TtsMemo::ReadCacheFields(const TppCacheRecord& record) {
    inherited::ReadCacheFields(record);
    nextLine = record.GetInteger(12);
}

// --- engine -------------------------------------------------------------------------------------

TLayoutEngine::TLayoutEngine(TComponent* report) : TTestEngine(report), cache(nullptr) {
    SetCacheRecordSize(ppCacheRecordSize::Engine);
}

void TLayoutEngine::WriteCacheFields(TppCacheRecord& record) const {
    record.SetInteger(4, bandIndex);
}

void TLayoutEngine::ReadCacheFields(const TppCacheRecord& record) {
    bandIndex = record.GetInteger(4);
}

std::vector<QStringList> TLayoutEngine::Run(int maxPages) {
    auto* r = static_cast<TppCustomReport*>(Report());
    for (int i = 0; i < r->BandCount(); ++i)
        r->Bands(i)->Init();
    bandIndex = 0;
    if (!cache) cache = NewObject<TppCacheManager>(r);
    cache->Reset();
    // Page 0 is the state before page 1, which Regenerate(1) needs. Page n is saved after it is
    // made, so it serves page n + 1.
    cache->SavePage(0);
    std::vector<QStringList> pages;
    for (int page = 1; page <= maxPages && bandIndex < r->BandCount(); ++page) {
        pages.push_back(GeneratePage(page));
        cache->SavePage(page);
    }
    return pages;
}

QStringList TLayoutEngine::Regenerate(int pageNo) {
    cache->RestorePage(pageNo - 1);
    return GeneratePage(pageNo);
}

QStringList TLayoutEngine::GeneratePage(int pageNo) {
    auto* r = static_cast<TppCustomReport*>(Report());
    SetAbsolutePageNo(pageNo);
    GetPage()->FreeDrawCommands();
    SetSpaceUsed(0);
    SetPageBandCount(1);
    IncludePendingBands(0xFFFF);
    for (int i = 0; i < r->BandCount(); ++i) {
        r->Bands(i)->SetDrawPage(true);
        r->Bands(i)->StartPage();
    }
    SetLayoutArea(left, pageTop, right, pageTop);
    SetPageStarted(false);
    while (bandIndex < r->BandCount()) {
        auto* band = static_cast<TppCustomBand*>(r->Bands(bandIndex));
        band->Generate();
        // The page holds output from here on.
        if (band->GetSpaceUsed() > 0) SetPageStarted(true);
        // Leaves bandIndex on the unfinished band, so the next page goes on with it. If a band
        // never fits, maxPages ends the loop in Run.
        if (band->GetOutOfSpace()) break;
        ++bandIndex;
    }
    if (pageDone) pageDone(GetPage());
    return DrawCommandTexts(GetPage());
}

QStringList DrawCommandTexts(TppPage* page) {
    QStringList commands;
    for (int i = 0; i < page->GetDrawCommandCount(); ++i) {
        TppDrawCommand* command = page->GetDrawCommand(i);
        // The page's copy of the outline draws nothing.
        if (command->ClassName() == QLatin1String("TppOutlineDrawCommand")) continue;
        auto* text = dynamic_cast<TppDrawText*>(command);
        QString shown = text ? text->Text() : command->ClassName();
        // A memo shows the lines it placed on this page.
        if (text && text->IsMemo()) {
            QStringList lines;
            for (int l = 0; l < text->WrappedText()->Count(); ++l)
                lines << text->WrappedText()->Get(l);
            shown = lines.join(QLatin1Char('|'));
        }
        commands << QStringLiteral("%1 %2,%3,%4,%5")
                        .arg(shown)
                        .arg(command->Left())
                        .arg(command->Top())
                        .arg(command->Width())
                        .arg(command->Height());
    }
    return commands;
}

// --- fixture ------------------------------------------------------------------------------------

void BandTest::SetUp() {
    RegisterTsClasses();
    RegisterBandTestClasses();
    previousEngineClass_ = ppEngineClass();
    ppSetEngineClass(EngineClass());
    form->SetName(QStringLiteral("Form1"));
    report = NewReport();
    report->SetName(QStringLiteral("rptOrders"));
}

TtsReport* BandTest::NewReport() {
    return NewObject<TtsReport>(form.get());
}

// Destroys the form first, while the classes are still registered, and then undoes SetUp
// backwards.
void BandTest::TearDown() {
    form.reset();
    ppSetEngineClass(previousEngineClass_);
    UnregisterBandTestClasses();
    UnregisterTsClasses();
}

TtsBand* BandTest::AddBand(TClass cls, const char* name, int height,
                           TppPrintHeightType printHeight) {
    auto* band = static_cast<TtsBand*>(cls->Create(form.get()));
    band->SetName(QString::fromLatin1(name));
    band->SetReport(report);
    band->SetmmHeight(height);
    band->SetPrintHeight(printHeight);
    return band;
}

TtsBox* BandTest::AddBox(TppBand* band, const char* name, int left, int top, int width,
                         int height) {
    auto* box = NewObject<TtsBox>(form.get());
    box->SetName(QString::fromLatin1(name));
    box->SetBand(band);
    box->SetBounds(left, top, width, height);
    return box;
}

// The designed height is a fixed 10000 whatever the lines need; Stretch is turned on so that
// GenerateContent can set the used space from the placed lines.
TtsMemo* BandTest::AddMemo(TppBand* band, const char* name, int top, int lines, int lineHeight) {
    auto* memo = NewObject<TtsMemo>(form.get());
    memo->SetName(QString::fromLatin1(name));
    memo->SetBand(band);
    memo->SetBounds(0, top, 50000, 10000);
    memo->lines = lines;
    memo->lineHeight = lineHeight;
    memo->SetStretch(true);
    return memo;
}
