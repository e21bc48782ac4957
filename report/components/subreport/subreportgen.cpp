// The sub-report as it generates: one page of the child report at a time through the
// child's own engine, into the sub-report's rectangle (child and fixed) or as whole pages
// of the report holding the band (section), and the page state that lets any page of the
// report generate again.
#include "report/components/subreport/subreport.h"

#include "platform/core/streams.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/customband.h"
#include "report/model/customengine.h"
#include "report/model/devices/device.h"
#include "report/model/devices/publisher.h"
#include "report/model/draw/drawcommand.h"
#include "report/model/groups/group.h"
#include "report/model/groups/groupgeneration.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/report/childreport.h"
#include "report/model/report/report.h"

#include <QScopeGuard>
#include <algorithm>
#include <memory>

namespace {
// Offsets in the page record beyond the stretchable's.
constexpr int kKeptTogether = 2;
constexpr int kSectionBreak = 10;
// UpdateCachedPageCounts patches single fields inside records that were already written, so these
// offsets must stay the same for the writer, the reader and that walk.
constexpr int kCount = 12;
constexpr int kStarted = 16;
constexpr int kLastGeneratedPage = 24;
constexpr int kCompleted = 28;
constexpr int kReportPageNo = 32;
constexpr int kReportPageCount = 36;
constexpr int kFirstPass = 40;
} // namespace

// Null when there is no child report. PrepareLookAhead, Init, GenerateContent and
// CreateDrawCommand test for that; the generation steps below GenerateContent rely on its test and
// use the result unchecked.
TppCustomEngine* TppSubReport::ChildEngine() const {
    return child_ ? child_->Engine() : nullptr;
}

// --- a run --------------------------------------------------------------------------------------

void TppSubReport::PrepareLookAhead() {
    inherited::PrepareLookAhead();
    TppCustomEngine* engine = ChildEngine();
    if (!engine) return;
    // Zero tells the child's engine, through CachedPageCount, that no page of it exists yet.
    lastGeneratedPage_ = 0;
    child_->SetPrintingAsSubReport(true);
    // The child is generated one page at a time inside the other report's run, so a two-pass
    // setting is lowered to one pass here.
    if (child_->PassSetting() == psTwoPass) child_->SetPassSetting(psOnePass);
    // In pbChild the content flows inside the band's rectangle, so the child's own page header and
    // footer are hidden.
    if (printBehavior_ == pbChild)
        for (int type : {ppbtHeader, ppbtFooter})
            if (TppBand* band = child_->GetBand(type, 0)) band->SetVisible(false);
    // mainSection_ is settled here for the whole run. It decides whether ChangeSectionState goes
    // through the report or its engine, and whether AfterSectionPage gives the page back to the
    // report.
    if (printBehavior_ == pbSection) {
        TppCustomReport* report = Band() ? Band()->Report() : nullptr;
        mainSection_ = report && report->GetMainReport() == report;
    } else {
        // With expandAll_ set, no click handlers are needed, as nothing waits to be opened.
        if (IsDrillDown() && !expandAll_) SetDrillDownHandlers(true);
        if (printBehavior_ == pbFixed && traverseAllData_ && Band()) {
            // Running through all data needs a stretching component, but the band must keep its
            // own height mode. The mode is saved first and put back when the block ends, whatever
            // SetStretch does to it.
            const TppPrintHeightType kept = Band()->PrintHeight();
            auto restore = qScopeGuard([this, kept] { Band()->SetPrintHeight(kept); });
            SetStretch(true);
        }
    }
    // The child's engine may still hold states from an earlier run. All 16 bits are cleared before
    // the report and then its generation are initialised.
    engine->ExcludeState(0xFFFF);
    engine->InitReport();
    child_->InitGeneration();
}

// Init calls this for each print behavior, not just sections. Page numbers start at 1 because
// GenerateChildPage requests reportPageNo_ as it stands.
void TppSubReport::ResetSectionState() {
    sectionBreak_ = false;
    firstPass_ = false;
    pageGenerated_ = false;
    started_ = false;
    completed_ = false;
    reportPageNo_ = 1;
    reportPageCount_ = 0;
}

void TppSubReport::Init() {
    inherited::Init();
    ResetSectionState();
    if (printBehavior_ == pbSection) {
        sectionsOnly_ = true;
        // A single object on the band that is not a pbSection sub-report turns sectionsOnly_ off.
        // SectionGeneration then does not start the section on the current page, even when that
        // page is still empty.
        for (int i = 0; Band() && i < Band()->GetObjectCount(); ++i) {
            auto* sub = dynamic_cast<TppSubReport*>(Band()->GetObjects(i));
            if (!sub || sub->printBehavior_ != pbSection) sectionsOnly_ = false;
        }
    }
    if (TppCustomEngine* engine = ChildEngine()) engine->InitReport();
}

// generated_ is raised again by GenerateContent, which lets EndGeneration tell an instance that
// tried to print from one that did not.
void TppSubReport::StartGeneration() {
    inherited::StartGeneration();
    generated_ = false;
}

// Counting starts over for the next run, so the same instance gets the same number and its
// expansion key still matches.
void TppSubReport::EndReportGeneration() {
    inherited::EndReportGeneration();
    count_ = 0;
}

// For a pbFixed sub-report running through all data, the rectangle becomes the page for the child.
// With top 50000, height 30000 and a bottom offset of 2000, the stop position is 80000 and a lower
// page bottom is raised to 78000. EndGeneration puts the old stop position back.
int TppSubReport::CalcPosition() {
    const int top = inherited::CalcPosition();
    if (printBehavior_ == pbFixed && traverseAllData_) {
        // The fixed rectangle's bottom ends the content on every page.
        savedStopPosition_ = mmStopPosition();
        SetmmStopPosition(top + mmHeight());
        if (mmStopPosition() != 0 && mmStopPosition() < PageBottom())
            SetPageBottom(mmStopPosition() - mmBottomOffset());
    }
    return top;
}

void TppSubReport::EndGeneration() {
    inherited::EndGeneration();
    // Sections are left out because SectionGeneration counts them itself when their last page is
    // done. The others count only once complete, so an instance spread over three pages adds one,
    // not three.
    if (printBehavior_ != pbSection && generated_ && completed_) ++count_;
    if (printBehavior_ == pbFixed && traverseAllData_) SetmmStopPosition(savedStopPosition_);
}

// --- one attempt --------------------------------------------------------------------------------

void TppSubReport::GenerateContent() {
    generated_ = true;
    if (!ChildEngine()) {
        // Nothing to print: the instance is done at once.
        completed_ = true;
        SetOverFlow(false);
        SetSpaceUsed(0);
        return;
    }
    // The child is the main report's active report only while its content is made. The guard puts
    // the previous one back however the switch is left, which also keeps nested sub-reports in
    // order.
    auto* main = dynamic_cast<TppReport*>(GetMainReport());
    TppCustomReport* previous = main ? main->ActiveReport() : nullptr;
    if (main) main->SetActiveReport(child_);
    auto restore = qScopeGuard([main, previous] {
        if (main) main->SetActiveReport(previous);
    });
    switch (printBehavior_) {
    case pbChild:
        ChildGeneration();
        break;
    case pbSection:
        SectionGeneration();
        break;
    case pbFixed:
        if (traverseAllData_)
            ChildGeneration();
        else
            FixedGeneration();
        break;
    }
}

// Stands in for the child engine's own cache lookup while GenerateChildPage has its handlers
// detached: the last page recorded by this sub-report is reported as the last one cached.
void TppSubReport::CachedPageCount(TObject*, int& lastCachedPage) {
    lastCachedPage = lastGeneratedPage_;
}

void TppSubReport::GenerateChildPage() {
    TppCustomEngine* engine = ChildEngine();
    // The child's pages are not cached on their own: the report holding the band caches
    // the child's state with its own pages.
    const TNotifyEvent restoreCache = engine->RestoreCacheHandler;
    const TNotifyEvent resetCache = engine->ResetCacheHandler;
    const TNotifyEvent saveCache = engine->SaveCacheHandler;
    const TppCachedPageCountEvent cachedPageCount = engine->GetCachedPageCountHandler;
    engine->RestoreCacheHandler = TNotifyEvent();
    engine->ResetCacheHandler = TNotifyEvent();
    engine->SaveCacheHandler = TNotifyEvent();
    engine->GetCachedPageCountHandler =
        TppCachedPageCountEvent(this, &TppSubReport::CachedPageCount);
    // Exactly one child page is asked for, the one in reportPageNo_. The callers advance that
    // number only when the page used space and more content follows.
    auto request = std::make_unique<TppPageRequest>();
    request->SetPageSetting(psSinglePage);
    request->SetPageRequested(reportPageNo_);
    engine->SetPrinting(false);
    // Runs on each way out, so the child's engine gets its handlers back even if generation
    // throws. After a stop request the engine is reset instead of being marked as printing again.
    auto done = qScopeGuard([&] {
        if (engine->StopRequested())
            engine->Reset();
        else
            engine->SetPrinting(true);
        engine->RestoreCacheHandler = restoreCache;
        engine->ResetCacheHandler = resetCache;
        engine->SaveCacheHandler = saveCache;
        engine->GetCachedPageCountHandler = cachedPageCount;
    });
    engine->Generate(request.get());
}

// Makes the child's page as large as the space it may fill. The size and margins are set after the
// printer setup so that they replace the paper's. With zero margins the child's positions count
// from the rectangle's corner, which CreateDrawCommand relies on when it shifts them.
void TppSubReport::TakePrinterSetup(TppPrinterSetup* setup, int height, int width) {
    TppPage* page = ChildEngine()->GetPage();
    page->SetPrinterSetup(setup);
    TppPageDef* pageDef = page->GetPageDef();
    pageDef->SetmmHeight(height);
    pageDef->SetmmWidth(width);
    pageDef->SetmmMarginLeft(0);
    pageDef->SetmmMarginTop(0);
    pageDef->SetmmMarginRight(0);
    pageDef->SetmmMarginBottom(0);
}

void TppSubReport::ChildGeneration() {
    TppCustomEngine* engine = ChildEngine();
    // An overflow without a started instance is left alone, except when KeptTogether is set: there
    // started_ was cleared on purpose below and the instance still has to print from its
    // beginning.
    if (!started_ && OverFlow() && !KeptTogether()) return;
    // The engine is reset here too, so the next instance does not carry on from the data position
    // of an earlier one.
    if (IsDrillDown() && !IsExpanded()) {
        // A collapsed instance: done at once, without space.
        engine->Reset();
        completed_ = true;
        SetOverFlow(false);
        SetSpaceUsed(0);
        return;
    }
    TppCustomReport* parent = Band()->Report();
    if (parentPrinterSetup_) child_->SetPrinterSetup(parent->PrinterSetup());
    const TRect& rect = PrintRect();
    TakePrinterSetup(parent->PrinterSetup(), rect.Bottom - rect.Top, rect.Right - rect.Left);
    // A continued instance takes its pass and page count from this object's fields, not from the
    // engine, because ReadCacheFields may just have set them back to an earlier page.
    if (started_) {
        engine->SetFirstPassCompleted(firstPass_);
        engine->SetAbsolutePageCount(reportPageCount_);
    } else {
        started_ = true;
        firstPass_ = false;
        completed_ = false;
        reportPageNo_ = 1;
        reportPageCount_ = 1;
        lastGeneratedPage_ = 0;
        engine->SetPrinting(false);
        engine->Reset();
    }
    const bool keep = MustKeepTogether() && printBehavior_ != pbFixed;
    GenerateChildPage();
    // A stretching sub-report goes on until the child's last band is out. One that does not
    // stretch is done after a single child page and takes its designed height, however much the
    // child printed.
    if (CanStretch()) {
        completed_ = engine->LastBandGenerated();
        SetOverFlow(!completed_);
        SetSpaceUsed(engine->SpaceUsed());
    } else {
        completed_ = true;
        SetOverFlow(false);
        SetSpaceUsed(mmHeight());
    }
    bool keptBack = false;
    // When nothing fitted, reportPageNo_ stays as it is, so the next attempt requests the same
    // child page again.
    if (SpaceUsed() <= 0) {
        lastGeneratedPage_ = 0;
    } else if (OverFlow() && keep) {
        // The instance starts whole on the next page.
        SetKeptTogether(true);
        SetSpaceUsed(0);
        // Clearing started_ makes the next attempt reset the child and begin again at its page 1.
        // The output of this attempt must not count, hence the zero space.
        started_ = false;
        keptBack = true;
    } else {
        // If child page 1 overflows, reportPageNo_ becomes 2 and lastGeneratedPage_ takes the
        // child's page number 1, so the next attempt produces page 2 as a new page.
        if (OverFlow()) {
            ++reportPageNo_;
            lastGeneratedPage_ = child_->AbsolutePageNo();
        }
        reportPageCount_ = child_->AbsolutePageCount();
    }
    firstPass_ = engine->AllDataTraversed() && engine->LastBandGenerated();
    // Makes the next instance take the branch that resets the child.
    if (completed_) started_ = false;
    // The mark stays while the moved instance still overflows and is dropped once it has finished.
    if (!keptBack && !OverFlow() && KeepTogether() && KeptTogether()) SetKeptTogether(false);
}

// Prints just the child's first page in the designed rectangle, starting the child afresh each
// time; content beyond that page does not appear.
void TppSubReport::FixedGeneration() {
    TppCustomEngine* engine = ChildEngine();
    // A rectangle that does not fit below its top moves to the next page whole.
    if (PageBottom() - PrintRect().Top < mmHeight()) {
        SetOutOfSpace(true);
        return;
    }
    TakePrinterSetup(Band()->Report()->PrinterSetup(), mmHeight(), mmWidth());
    reportPageNo_ = 1;
    lastGeneratedPage_ = 0;
    reportPageCount_ = 1;
    engine->SetPrinting(false);
    engine->Reset();
    GenerateChildPage();
    completed_ = true;
    SetOverFlow(false);
    SetSpaceUsed(mmHeight());
    firstPass_ = engine->AllDataTraversed() && engine->LastBandGenerated();
}

// --- sections -----------------------------------------------------------------------------------

void TppSubReport::ChangeSectionState(std::uint16_t remove, std::uint16_t add) {
    // Removes one state and then adds another, skipping a zero and a state that is already as
    // wanted. For a section of the main report the change goes through the report, otherwise
    // straight to the engine of the report holding the band.
    TppCustomReport* report = Band()->Report();
    TppCustomEngine* engine = report->Engine();
    if (remove && engine->InState(remove)) {
        if (mainSection_)
            report->ExcludeEngineState(remove);
        else
            engine->ExcludeState(remove);
    }
    if (add && !engine->InState(add)) {
        if (mainSection_)
            report->IncludeEngineState(add);
        else
            engine->IncludeState(add);
    }
}

// One call makes at most one page. The first call of an instance announces the section and usually
// returns with overflow and no space used, which brings the section to a new page; each later call
// generates one child page until its last band is out.
void TppSubReport::SectionGeneration() {
    TppCustomEngine* engine = ChildEngine();
    TppCustomBand* band = GenerationBand();
    TppCustomReport* report = Band()->Report();
    TppCustomEngine* bandEngine = report->Engine();
    TppCustomReport* main = GetMainReport();
    TppCustomEngine* mainEngine = main ? main->Engine() : bandEngine;
    SetSpaceUsed(0);
    if (!sectionBreak_) {
        sectionBreak_ = true;
        SetOverFlow(true);
        // The section's own page break serves the child's groups that start new pages.
        for (int i = 0; i < child_->GroupCount(); ++i) {
            auto* group = dynamic_cast<IppGroupGeneration*>(child_->Groups(i));
            auto* header = dynamic_cast<IppGroupHeaderGeneration*>(child_->Groups(i)->HeaderBand());
            if (group && header && group->NewPage()) header->SetAlreadyPageBreak(true);
        }
        mainEngine->DoGetCachedPageCount();
        // Here started_ means that the child has to start afresh, unlike in ChildGeneration, where
        // it means an instance under way. It is set only for a page not cached yet: with 3 cached
        // pages, page 4 sets it and page 3 leaves it as it was.
        if (mainEngine->AbsolutePageNo() == 0 ||
            mainEngine->LastCachedPage() < mainEngine->AbsolutePageNo())
            started_ = true;
        completed_ = false;
        report->IncludeEngineState(ppesSectionStarting);
        band->SetPrintingSection(true);
        // Unless the page is still empty and its band holds only sections, the section
        // starts on the next page.
        if (band->GetSpaceUsed() > 0 || bandEngine->SpaceUsed() > 0 || !sectionsOnly_) return;
        // On page 1 with a page count already above 1, the child is not reset, so the branch below
        // hands it the stored pass state and page count.
        if (mainEngine->AbsolutePageNo() == 1 && mainEngine->AbsolutePageCount() > 1)
            started_ = false;
    }
    // The flag is used up at once, so the section's following pages continue the child instead of
    // restarting it.
    if (started_) {
        started_ = false;
        reportPageNo_ = 1;
        reportPageCount_ = 0;
        lastGeneratedPage_ = 0;
        firstPass_ = false;
        completed_ = false;
        engine->SetPrinting(false);
        engine->Reset();
    } else {
        engine->SetFirstPassCompleted(firstPass_);
        engine->SetAbsolutePageCount(reportPageCount_);
    }
    ChangeSectionState(ppesSectionStarting, ppesSectionGenerating);
    // The break above sets this only on the section's first call; the pages that follow pass only
    // here.
    band->SetPrintingSection(true);
    TppPage* childPage = engine->GetPage();
    // Unlike the other behaviors, a section prints on the child's own paper, so its page takes the
    // child's printer setup with real size and margins.
    if (!childPage->PrinterSetup()->IsEqual(child_->PrinterSetup()))
        childPage->SetPrinterSetup(child_->PrinterSetup());
    childPage->SetProducer(child_);

    GenerateChildPage();
    // An empty child page is not copied to the main report below, and AfterSectionPage does not
    // treat it as a printed page.
    pageGenerated_ = childPage->GetDrawCommandCount() > 0;
    SetOverFlow(!engine->LastBandGenerated());
    SetSpaceUsed(engine->SpaceUsed());
    completed_ = !OverFlow();
    // The ending state lasts until the page has been sent; AfterSectionPage removes it.
    if (completed_) ChangeSectionState(ppesSectionGenerating, ppesSectionEnding);
    if (SpaceUsed() < 1) {
        lastGeneratedPage_ = 0;
    } else {
        if (OverFlow()) ++reportPageNo_;
        lastGeneratedPage_ = child_->AbsolutePageNo();
        reportPageCount_ = child_->AbsolutePageCount();
    }
    firstPass_ = engine->AllDataTraversed() && engine->LastBandGenerated();
    // Has to run before the completed block below, which raises count_ and clears the page fields:
    // the walk finds its records by count_ and writes those fields into them.
    UpdateCachedPageCounts();
    // Lets EventNotify hear when this page has been sent, which is where AfterSectionPage does its
    // cleanup.
    bandEngine->AddEventSubscriber(this);

    if (pageGenerated_) {
        mainEngine->GetPage()->Assign(childPage);
        if (newPrintJob_ && main && main->DeviceType() == QLatin1String("Printer") &&
            mainEngine->DrawPage())
            StartPrintJob();
    }
    // Comes after the page was copied, since the copy would overwrite numbers set earlier. The
    // draw commands are then updated to show them.
    if (!resetPageNo_) {
        // The section's pages carry the numbers of the report holding the band.
        TppPage* page = bandEngine->GetPage();
        page->SetPageNo(bandEngine->GetPageNo());
        page->SetPageCount(bandEngine->GetPageCount());
        page->UpdateDrawCommands(nullptr);
    }
    // Prepares the child for the next instance. completed_ stays set, because AfterSectionPage
    // still reads it once this page is sent.
    if (completed_) {
        ++count_;
        sectionBreak_ = false;
        reportPageNo_ = 1;
        reportPageCount_ = 0;
        lastGeneratedPage_ = 0;
        firstPass_ = false;
        engine->SetPrinting(false);
        engine->Reset();
        engine->InitReport();
    }
}

// Once the main report is on its last known page, walks back over the cached pages of the current
// instance and gives each the final page count and pass state, so an earlier page generated again
// shows the right total.
void TppSubReport::UpdateCachedPageCounts() {
    TppCustomReport* main = GetMainReport();
    if (!generated_ || !main || main->AbsolutePageNo() < main->AbsolutePageCount()) return;
    TStream* stream = CacheStream();
    const qint64 size = CacheRecordSize();
    if (!stream || size <= 0 || CacheCount() <= 0) return;
    // Only records that lie wholly inside the stream: a page count rounded up would start
    // the walk past the last record.
    const qint64 stride = size * CacheCount();
    const qint64 firstEnd = size * (CachePosition() + 1);
    if (stream->Size() < firstEnd) return;
    int page = static_cast<int>((stream->Size() - firstEnd) / stride);
    if (CachePageCount() >= 0) page = std::min(page, CachePageCount());
    for (; page >= 0; --page) {
        TppCacheRecord record(CacheRecordSize());
        ReadCacheRecord(page, record.Data());
        // A different count marks the page of another instance. Going backwards, the pages before
        // it belong to earlier ones, so the walk ends there.
        if (record.GetInteger(kCount) != count_) break;
        record.SetBoolean(kStarted, started_);
        record.SetBoolean(kFirstPass, firstPass_);
        record.SetInteger(kLastGeneratedPage, lastGeneratedPage_);
        record.SetInteger(kReportPageCount, child_->AbsolutePageCount());
        WriteCacheRecord(page, record.Data());
    }
}

// One device serves the whole section: later pages find it set and return at once.
// AfterSectionPage ends the job and frees the device.
void TppSubReport::StartPrintJob() {
    if (printJobDevice_) return;
    TppCustomReport* main = GetMainReport();
    TClass cls = ppFindDeviceClass(QStringLiteral("Printer"));
    if (!cls || !main || !main->Publisher()) return;
    auto* device = dynamic_cast<TppDevice*>(cls->Create(this));
    if (!device) return;
    printJobDevice_ = device;
    device->SetStackable(true);
    // The child's printer setup must reach the printer before StartJob, so that the job opens with
    // the section's own paper.
    if (auto* printer = dynamic_cast<IppPrinterDevice*>(device))
        if (TppPrinter* target = printer->GetPrinter())
            target->SetPrinterSetup(child_->PrinterSetup());
    device->SetPublisher(main->Publisher());
    device->StartJob();
}

// Undoes, once a page has been sent, what SectionGeneration set up for it.
void TppSubReport::AfterSectionPage() {
    if (completed_) ChangeSectionState(ppesSectionEnding, 0);
    TppCustomReport* report = Band() ? Band()->Report() : nullptr;
    TppCustomReport* main = GetMainReport();
    if (pageGenerated_) {
        pageGenerated_ = false;
        // A main report that is done also ends the print job, even if the section has not reached
        // its last page; otherwise the device would stay open.
        const bool mainDone = main && main->Engine() && main->Engine()->Done();
        if ((completed_ || mainDone) && printJobDevice_) {
            printJobDevice_->EndJob();
            printJobDevice_->Free();
            printJobDevice_ = nullptr;
        }
    }
    // The page went out with the child's printer setup and producer; the report's own are put back
    // for the pages that follow.
    if (mainSection_ && report && report->Engine()) {
        TppPage* page = report->Engine()->GetPage();
        page->SetPrinterSetup(report->PrinterSetup());
        page->SetProducer(report);
    }
}

void TppSubReport::EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) {
    inherited::EventNotify(sender, eventID, params);
    // The sender is compared because other communicators can raise the same event; only the engine
    // of the report holding the band counts.
    if (eventID == ppevAfterSendPage && printBehavior_ == pbSection && Band() && Band()->Report() &&
        sender == Band()->Report()->Engine())
        AfterSectionPage();
}

// --- output -------------------------------------------------------------------------------------

void TppSubReport::CreateDrawCommand(TppPage* page) {
    // A collapsed instance adds nothing to the page, in line with the zero space it reported in
    // ChildGeneration. Section pages are skipped below because SectionGeneration copies them
    // whole.
    if (IsDrillDown() && !IsExpanded()) return;
    TppCustomEngine* engine = ChildEngine();
    if (printBehavior_ == pbSection || !engine || !page) return;
    TppPage* childPage = engine->GetPage();
    const TppPageDef* pageDef = childPage->GetPageDef();
    const TRect rect = PrintRect();
    const int left = rect.Left + pageDef->mmMarginLeft();
    const int top = rect.Top + pageDef->mmMarginTop();
    // A fixed rectangle keeps its right and bottom as sizes.
    const TRect printable = printBehavior_ == pbChild
                                ? TRect{left, top, rect.Right - pageDef->mmMarginRight(),
                                        rect.Bottom - pageDef->mmMarginBottom()}
                                : TRect{left, top, mmWidth() - pageDef->mmMarginRight(),
                                        mmHeight() - pageDef->mmMarginBottom()};
    // Index 0 is taken each time because SetPage moves the command out of the child page, which
    // shortens the list and ends the loop.
    while (childPage->GetDrawCommandCount() > 0) {
        TppDrawCommand* command = childPage->GetDrawCommand(0);
        command->SetPage(page);
        // Positions change from the child's page to the containing page: with the rectangle's left
        // at 10000, a command at 2500 ends up at 12500.
        command->SetLeft(command->Left() + rect.Left);
        command->SetTop(command->Top() + rect.Top);
        command->SetPrintableRect(printable);
    }
}

// --- page state ---------------------------------------------------------------------------------

void TppSubReport::WriteCacheFields(TppCacheRecord& record) const {
    inherited::WriteCacheFields(record);
    record.SetBoolean(kKeptTogether, KeptTogether());
    record.SetBoolean(kSectionBreak, sectionBreak_);
    record.SetInteger(kCount, count_);
    record.SetBoolean(kStarted, started_);
    record.SetInteger(kLastGeneratedPage, lastGeneratedPage_);
    record.SetBoolean(kCompleted, completed_);
    record.SetInteger(kReportPageNo, reportPageNo_);
    record.SetInteger(kReportPageCount, reportPageCount_);
    record.SetBoolean(kFirstPass, firstPass_);
}

// Only the fields are restored here. The child's engine gets the page count and pass state at the
// next generation step, and reportPageNo_ then selects the child page to make again.
void TppSubReport::ReadCacheFields(const TppCacheRecord& record) {
    inherited::ReadCacheFields(record);
    SetKeptTogether(record.GetBoolean(kKeptTogether));
    sectionBreak_ = record.GetBoolean(kSectionBreak);
    count_ = record.GetInteger(kCount);
    started_ = record.GetBoolean(kStarted);
    lastGeneratedPage_ = record.GetInteger(kLastGeneratedPage);
    completed_ = record.GetBoolean(kCompleted);
    reportPageNo_ = record.GetInteger(kReportPageNo);
    reportPageCount_ = record.GetInteger(kReportPageCount);
    firstPass_ = record.GetBoolean(kFirstPass);
}
