/*
 * Decides page by page how tall a component becomes, and places the components that shift below
 * it. Generate takes the top and page bottom from CalcPosition, lets GenerateContent fill the
 * space, then runs the shifters from the resulting lower edge. What does not fit is left as
 * overflow or as partial generation, and shifterIndex_ tells the next page where to resume.
 * StartGeneration has to precede an attempt and EndGeneration to follow it, while Init clears what
 * lasts across pages. The setters switch off settings that conflict with stretching or shifting.
 */
#include "report/model/components/stretchable.h"

#include "platform/streaming/filer.h"
#include "report/foundation/errors.h"
#include "report/foundation/language.h"
#include "report/foundation/units.h"
#include "report/model/bands/customband.h"
#include "report/model/components/classutils.h"
#include "report/model/components/regionintf.h"
#include "report/model/customengine.h"
#include "report/model/report/customreport.h"

#include <algorithm>
#include <climits>
#include <cstdint>

RL_DEFINE_CLASS(TppStretchable) {
    b.Abstract();
}

// A component shifted below a target leaves partial, adjustment, minimum and growth at these
// defaults; one with no target, region or band keeps them all.
struct TppStretchable::Context {
    int base = 0;
    int pageBottom = 0;
    bool partial = false;
    int adjustment = 0;
    int minimum = 0;
    int start = 0;
    // The stretching object above that reached lowest, and how far the parent grew.
    const TppStretchable* maxStretchable = nullptr;
    int growth = 0;
};

TppStretchable::TppStretchable(TComponent* owner) : TppComponent(owner) {
    SetCacheRecordSize(ppCacheRecordSize::Stretchable);
    StoreAutoSize(false);
    StoreBounds(mmLeft(), mmTop(), ppScreenPixelsToMMThousandths(185, 0),
                ppScreenPixelsToMMThousandths(89, ppAxisVertical));
}

// --- settings -----------------------------------------------------------------------------------

void TppStretchable::SetStretch(bool value) {
    // Stored before the loading check, so a value from a stream is taken as it is, without
    // changing the other settings.
    stretch_ = value;
    if (IsReadingOrLoading()) return;
    if (value) {
        // Stretching moves the lower edge, so a bottom anchor cannot hold; it is replaced by a top
        // anchor.
        if (Anchors().Contains(atBottom)) {
            TppAnchors anchors = Anchors();
            anchors.Exclude(atBottom);
            TppComponent::SetAnchors(anchors);
            anchors.Include(atTop);
            TppComponent::SetAnchors(anchors);
        }
        // Passing false makes these overrides return early, so they do not call back into
        // SetStretch.
        SetReprintOnOverFlow(false);
        SetStretchWithParent(false);
        // The container has to grow too. A region that does not stretch yet is switched on and
        // repeats this step for its own container, so the change climbs until a static band
        // becomes dynamic.
        auto* region = dynamic_cast<TppStretchable*>(Region());
        if (!region || region->Stretch()) {
            if (Band() && Band()->PrintHeight() == phStatic) Band()->SetPrintHeight(phDynamic);
        } else {
            region->SetStretch(true);
        }
    } else if (!shifters_.empty()) {
        // A component others shift below keeps stretching.
        stretch_ = true;
        return;
    }
    LayoutChanged();
    PropertyChanged();
}

void TppStretchable::SetKeepTogether(bool value) {
    keepTogether_ = value;
    LayoutChanged();
    PropertyChanged();
}

// The length is kept in thousandths of a millimetre and converted on each call, so the answer
// follows the current Units.
float TppStretchable::GetBottomOffset() const {
    return MMThousandthsToUnits(mmBottomOffset_, Units(), ppAxisVertical);
}
void TppStretchable::SetBottomOffset(float value) {
    SetmmBottomOffset(UnitsToMMThousandths(Units(), ppAxisVertical, value));
}
float TppStretchable::GetOverFlowOffset() const {
    return MMThousandthsToUnits(mmOverFlowOffset_, Units(), ppAxisVertical);
}
void TppStretchable::SetOverFlowOffset(float value) {
    SetmmOverFlowOffset(UnitsToMMThousandths(Units(), ppAxisVertical, value));
}
float TppStretchable::GetStopPosition() const {
    return MMThousandthsToUnits(mmStopPosition_, Units(), ppAxisVertical);
}
void TppStretchable::SetStopPosition(float value) {
    SetmmStopPosition(UnitsToMMThousandths(Units(), ppAxisVertical, value));
}
void TppStretchable::SetmmBottomOffset(int value) {
    mmBottomOffset_ = value;
    PropertyChanged();
    LayoutChanged();
}
void TppStretchable::SetmmOverFlowOffset(int value) {
    mmOverFlowOffset_ = value;
    PropertyChanged();
    LayoutChanged();
}
void TppStretchable::SetmmStopPosition(int value) {
    mmStopPosition_ = value;
    PropertyChanged();
    LayoutChanged();
}

void TppStretchable::SetAnchors(TppAnchors value) {
    // The whole value is refused, not just its bottom anchor: the old anchors stay.
    if (stretch_ && value.Contains(atBottom)) return;
    inherited::SetAnchors(value);
}

// Each of these switched on ends shifting and stretching of the component.
void TppStretchable::SetReprintOnOverFlow(bool value) {
    inherited::SetReprintOnOverFlow(value);
    if (IsReadingOrLoading() || !value) return;
    SetShiftRelativeTo(nullptr);
    SetStretch(false);
}

void TppStretchable::SetStretchWithParent(bool value) {
    inherited::SetStretchWithParent(value);
    if (IsReadingOrLoading() || !value) return;
    SetShiftRelativeTo(nullptr);
    SetStretch(false);
}

void TppStretchable::SetShiftWithParent(bool value) {
    inherited::SetShiftWithParent(value);
    // Tests what the inherited setter left rather than the argument, so a value it did not take
    // has no side effects.
    if (IsReadingOrLoading() || !GetShiftWithParent()) return;
    SetShiftRelativeTo(nullptr);
    SetStretch(false);
}

TppStretchable* TppStretchable::GetShiftRelativeTo() {
    // A read can change the object: the drop goes through the setter, which also unregisters this
    // component at the old target.
    if (shiftRelativeTo_ && !InDesignState(pppcWriting) &&
        (!Band() || Band()->IndexOfObject(shiftRelativeTo_) < 0))
        SetShiftRelativeTo(nullptr);
    return shiftRelativeTo_;
}

void TppStretchable::SetShiftRelativeTo(TppStretchable* target) {
    if (target == shiftRelativeTo_) return;
    // Checked before anything changes, so the exception leaves the old link whole.
    if (!ppCanShiftRelativeTo(this, target)) throw EInvalidPropertyError(ppGetLanguageText(342));
    // The target's shifter list and this pointer must agree, so the old target lets go before the
    // new one registers this component.
    if (shiftRelativeTo_) shiftRelativeTo_->RemoveShifter(this);
    shiftRelativeTo_ = target;
    PropertyChanged();
    LayoutChanged();
    if (!target) return;
    target->AddShifter(this);
    SetReprintOnOverFlow(false);
    SetShiftWithParent(false);
    SetStretchWithParent(false);
}

void TppStretchable::AddShifter(TppComponent* shifter) {
    // A second entry would generate and print the same shifter twice.
    if (!shifter || std::find(shifters_.begin(), shifters_.end(), shifter) != shifters_.end())
        return;
    shifters_.push_back(shifter);
    // Shifters follow a moving lower edge, so being a target forces stretching. RemoveShifter does
    // not switch it off again.
    if (!stretch_) SetStretch(true);
    AddNotifyLink(shifter);
}

void TppStretchable::RemoveShifter(TppComponent* shifter) {
    auto it = std::find(shifters_.begin(), shifters_.end(), shifter);
    if (it == shifters_.end()) return;
    shifters_.erase(it);
    RemoveNotifyLink(shifter);
}

void TppStretchable::SetRegion(TppComponent* region) {
    if (region && !dynamic_cast<IppRegion*>(region)) return;
    inherited::SetRegion(region);
    // A shift link does not survive a change of region. The region's own link to this component
    // goes as well, since it would otherwise wait for the position of its own child.
    if (shiftRelativeTo_) SetShiftRelativeTo(nullptr);
    auto* joined = dynamic_cast<TppStretchable*>(region);
    if (joined && joined->shiftRelativeTo_ == this) joined->SetShiftRelativeTo(nullptr);
}

void TppStretchable::SetUserName(const QString& name) {
    const QString old = GetUserName();
    inherited::SetUserName(name);
    if (GetUserName() == old || ComponentState().Contains(csReading)) return;
    if (IsLoading() && !InDesignState(pppcPasting)) return;
    const QString caption = Text();
    // The caption follows the name only while it is empty or still equals the old name. Renaming
    // Memo1 to Notes turns the caption Memo1 into Notes, but leaves the caption Total alone.
    if (caption.isEmpty() || caption == old) SetCaption(GetUserName());
}

void TppStretchable::BoundsChanged() {
    inherited::BoundsChanged();
    if (stretch_ && Band() && IsEditedInDesigner()) LayoutChanged();
}

void TppStretchable::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (IsDestroying() || operation != ppopRemove || !communicator) return;
    // Both, in a damaged layout whose shifts run in a circle.
    if (communicator == shiftRelativeTo_) shiftRelativeTo_ = nullptr;
    auto it = std::find(shifters_.begin(), shifters_.end(), communicator);
    if (it != shifters_.end()) shifters_.erase(it);
}

// --- generation ---------------------------------------------------------------------------------

bool TppStretchable::CanStretch() const {
    // A stop position alone is enough, even with Stretch off or a parent that is not dynamic.
    return (IsParentDynamic() && stretch_) || mmStopPosition_ != 0;
}

bool TppStretchable::MustKeepTogether() const {
    // Once marked as kept together, the component is not held back again until Init clears the
    // mark.
    if (!keepTogether_ || keptTogether_) return false;
    if (shiftRelativeTo_) {
        int used = 0;
        int steps = 0;
        // Adds up the space used along the chain of targets. The step limit ends the walk if a
        // damaged layout links the chain in a circle.
        for (const TppStretchable* s = shiftRelativeTo_; s && steps < 10000;
             s = s->shiftRelativeTo_, ++steps)
            used += s->SpaceUsed();
        return used != 0;
    }
    TppCustomReport* main = GetMainReport();
    if (main && main->Engine() && main->Engine()->GetPageStarted()) return true;
    TppCustomBand* band = GenerationBand();
    return band && band->GetSpaceUsed() != 0;
}

namespace {
// A position far below any page stays at the int limit instead of wrapping around; the band
// then never fits and generation ends with its error.
int Sum(std::int64_t a, std::int64_t b) {
    // Terms are widened before they are added: 2147483000 + 1000 gives 2147483647, not a negative
    // position. Callers widen their own differences for the same reason.
    return static_cast<int>(std::clamp<std::int64_t>(a + b, INT_MIN, INT_MAX));
}
} // namespace

TppStretchable::Context TppStretchable::ParentContext() const {
    Context c;
    TppCustomBand* band = GenerationBand();
    // The first match wins: shift target, then region, then band. The page bottom comes from the
    // band here, so the target's own stop position does not limit its shifters.
    if (shiftRelativeTo_) {
        c.base = shiftRelativeTo_->CurrentPosition();
        c.pageBottom = band ? band->GetPageBottom() : 0;
        c.start = c.base;
        return c;
    }
    if (auto* region = dynamic_cast<const TppStretchable*>(Region())) {
        c.base = region->CurrentPosition();
        c.pageBottom = region->PageBottom();
        c.partial = region->PartialGeneration();
        c.adjustment = region->PartialAdjustment();
        c.minimum = region->PrintRect().Top;
        // Both tops are measured from the same origin, so the difference is the offset inside the
        // region. With the region at 5000, the child at 7000 and the region printed at 20000, the
        // child starts at 22000.
        c.start = Sum(c.minimum, std::int64_t{mmTop()} - region->mmTop());
        // Growth means something only after the parent has used space; before that it stays 0 and
        // the designed position holds.
        if (region->SpaceUsed() > 0) {
            if (IppRegion* r = RegionIntf()) c.maxStretchable = r->GetMaxStretchable();
            c.growth = region->SpaceUsed() - region->mmHeight();
        }
        return c;
    }
    if (!band) return c;
    c.base = band->GetCurrentPosition();
    c.pageBottom = band->GetPageBottom();
    c.partial = band->GetPartialGeneration();
    c.adjustment = band->GetPartialAdjustment();
    c.minimum = band->GetPrintArea().Top;
    c.start = Sum(c.minimum, mmTop());
    if (band->GetSpaceUsed() > 0) {
        c.maxStretchable = band->GetMaxStretchable();
        c.growth = band->GetSpaceUsed() - band->mmHeight();
    }
    return c;
}

int TppStretchable::CalcPosition() {
    const Context c = ParentContext();
    int position;
    // Partial generation comes first, then overflow, which continues at the parent's current
    // position, then shifting with the parent. That last case keeps the designed gap below the
    // lowest stretching object: printed at 10000 with 30000 used, designed at top 2000 and height
    // 5000, it puts a component designed at 8000 at 41000.
    if (c.partial)
        position = Sum(c.start, -std::int64_t{c.adjustment});
    else if (OverFlow() && mmStopPosition_ == 0)
        position = Sum(c.base, shiftRelativeTo_ ? 0 : mmOverFlowOffset_);
    else if (GetShiftWithParent() && !shiftRelativeTo_)
        position = c.maxStretchable ? Sum(std::int64_t{c.maxStretchable->PrintRect().Top} +
                                              c.maxStretchable->SpaceUsed(),
                                          std::int64_t{mmTop()} - c.maxStretchable->mmTop() -
                                              c.maxStretchable->mmHeight())
                                    : Sum(c.start, c.growth);
    else
        position = c.start;
    // An adjustment or a shrunken parent must not lift the component above the parent's printed
    // top.
    position = std::max(position, c.minimum);
    currentPosition_ = position;
    // A stop position counts only when it lies above the page bottom. With a page bottom of
    // 280000, a stop at 200000 and a bottom offset of 5000, content may reach 195000.
    const int limit =
        mmStopPosition_ != 0 && mmStopPosition_ < c.pageBottom ? mmStopPosition_ : c.pageBottom;
    pageBottom_ = limit - mmBottomOffset_;
    return position;
}

int TppStretchable::HeightFrom(int top) const {
    if (!DrawComponent() || !Visible()) return 0;
    // A stretching height is unknown until the content is generated, so 0 lets Generate test only
    // whether the top fits.
    int height = CanStretch() ? 0 : mmHeight();
    if (StretchWithParent()) {
        int parentPosition = 0;
        if (auto* region = dynamic_cast<const TppStretchable*>(Region()))
            parentPosition = region->CurrentPosition();
        else if (TppCustomBand* band = GenerationBand())
            parentPosition = band->GetCurrentPosition();
        // Reaches down to where the parent stands now, cut at the page bottom: from top 10000 to a
        // parent position of 25000 is 15000, or 10000 if the page ends at 20000.
        if (top < parentPosition) height = parentPosition - top;
        if (pageBottom_ > top && pageBottom_ < top + height) height = pageBottom_ - top;
    }
    return height;
}

void TppStretchable::Generate() {
    if (ReprintOnOverFlow() && ParentOverFlow()) EnableDraw();
    // Runs before any measuring, so that changes made by the event count; it may also destroy the
    // component, hence the check after it.
    DoOnPrint();
    if (IsDestroying()) return;

    const bool drawn = DrawComponent() && Visible();
    TppCustomBand* band = GenerationBand();
    const int left = Sum(band ? band->GetPrintArea().Left : 0, drawn ? mmLeft() : 0);
    // Must come before HeightFrom and the print rectangle, which both use the page bottom it sets.
    const int top = CalcPosition();
    const int height = HeightFrom(top);
    SetPrintRect(
        TRect{left, top, Sum(left, mmWidth()), CanStretch() ? pageBottom_ : Sum(top, height)});
    // One thousandth of a millimetre is allowed for rounding: top 100000 and height 20000 still
    // fit a page bottom of 119999, but not 119998.
    if (drawn && std::int64_t{top} + height > std::int64_t{pageBottom_} + 1) {
        SetOutOfSpace(true);
        return;
    }
    if (drawn) {
        if (!CanStretch()) SetSpaceUsed(height);
        GenerateContent();
    }
    TRect rect = PrintRect();
    // Set before the bottom offset is added, so the rectangle covers the content only. At top
    // 10000 with 4000 of content and an offset of 500, the bottom is 14000 and the space used
    // 4500.
    rect.Bottom = top + SpaceUsed();
    SetPrintRect(rect);
    if (drawn && SpaceUsed() > 0) SetSpaceUsed(SpaceUsed() + mmBottomOffset_);
    if (OutOfSpace()) return;

    // Shifters wait until the content is finished, as only then is its lower edge known. The flag
    // stays set across pages until they are done.
    if (DrawComponent() && !OverFlow() && !generatingShifters_) {
        generatingShifters_ = true;
        for (TppComponent* shifter : shifters_)
            shifter->SetDrawComponent(true);
    }
    if (generatingShifters_) GenerateShifters();
    if (!OverFlow() && !partialGeneration_) SetGenerationComplete(true);
    CheckProgress(drawn);
}

void TppStretchable::GenerateShifters() {
    // This is the base from which shifters compute their own tops, so it must be set before the
    // loop.
    currentPosition_ = PrintRect().Top + SpaceUsed();
    // Gives back the offset that CalcPosition took off.
    pageBottom_ += mmBottomOffset_;
    int lowest = 0;
    bool anyBottom = false;
    for (int i = shifterIndex_; i < static_cast<int>(shifters_.size()); ++i) {
        TppComponent* shifter = shifters_[static_cast<size_t>(i)];
        shifter->Generate();
        if (shifter->SpaceUsed() > 0) {
            AddToPrintList(shifter);
            const int bottom = shifter->PrintRect().Top + shifter->SpaceUsed();
            lowest = anyBottom ? std::max(lowest, bottom) : bottom;
            anyBottom = true;
        }
        if (!shifter->GenerationComplete()) {
            // Only the first unfinished shifter sets the resume point and the kind of
            // continuation; later ones are still generated on this page.
            if (!firstIncompleteFound_) {
                firstIncompleteFound_ = true;
                shifterIndex_ = i;
                auto* s = dynamic_cast<TppStretchable*>(shifter);
                firstIncompleteStretches_ = s && s->Stretch();
            }
            allShiftersComplete_ = false;
        }
        ProcessMessages();
    }
    // The space used grows to cover the shifters: from top 10000 with 4500 used, a shifter ending
    // at 17500 makes it 7500.
    if (anyBottom && lowest > currentPosition_) {
        currentPosition_ = lowest;
        SetSpaceUsed(lowest - PrintRect().Top);
    }
    // Unfinished work is either overflow, when the first unfinished shifter stretches, or partial
    // generation, never both.
    SetOverFlow(firstIncompleteStretches_);
    partialGeneration_ = !allShiftersComplete_ && !OverFlow();
}

bool TppStretchable::MadeNoProgress(bool drawn) const {
    // An attempt in which the component itself is not drawn, such as one that only resumes
    // shifters, does not count as stalled.
    return drawn && SpaceUsed() == 0 && (OverFlow() || partialGeneration_);
}

void TppStretchable::CheckProgress(bool drawn) {
    // Work left for the next page while nothing was done on this one: a page that can never
    // hold any of it would make an endless report.
    const bool stalled = MadeNoProgress(drawn);
    TppCustomReport* report = GetReport();
    const int page = report ? report->AbsolutePageNo() : 0;
    if (stalls_.Count(stalled, page))
        // "<name> places nothing of what is left on page after page and cannot continue."
        Band()->FailGeneration(
            ppFormatLanguageText(1201, {GetUserName().isEmpty() ? Name() : GetUserName()}));
}

void TppStretchable::Print(TppPage* page) {
    inherited::Print(page);
    // Shifters with equal z-order print in the order they were added.
    for (const auto& [zOrder, shifter] : printList_) {
        shifter->Print(page);
        ProcessMessages();
    }
}

// Resets what has to survive from page to page. Clearing shifterIndex_ in StartGeneration instead
// would generate finished shifters again on every page.
void TppStretchable::Init() {
    inherited::Init();
    generatingShifters_ = false;
    keptTogether_ = false;
    shifterIndex_ = 0;
    partialAdjustment_ = 0;
    partialGeneration_ = false;
    stalls_.Reset();
}

void TppStretchable::StartGeneration() {
    inherited::StartGeneration();
    // GenerateShifters only ever clears this flag, so each attempt has to start with it set.
    allShiftersComplete_ = true;
    currentPosition_ = 0;
    pageBottom_ = 0;
    firstIncompleteFound_ = false;
    firstIncompleteStretches_ = false;
    printList_.clear();
}

void TppStretchable::EndGeneration() {
    inherited::EndGeneration();
    // The content is finished by now, so later pages carry only the remaining shifters. The flag
    // is tested here before the next step may clear it.
    if (generatingShifters_) SetDrawComponent(false);
    if (!OverFlow() && !partialGeneration_) generatingShifters_ = false;
    if (allShiftersComplete_) shifterIndex_ = 0;
}

// Holds what a later page needs to resume. The slots must match those in ReadCacheFields;
// positions are left out because StartGeneration resets them.
void TppStretchable::WriteCacheFields(TppCacheRecord& record) const {
    record.SetBoolean(0, DrawComponent());
    record.SetBoolean(1, generatingShifters_);
    record.SetInteger(4, shifterIndex_);
    record.SetBoolean(8, OverFlow());
    record.SetBoolean(9, partialGeneration_);
}

void TppStretchable::ReadCacheFields(const TppCacheRecord& record) {
    SetDrawComponent(record.GetBoolean(0));
    generatingShifters_ = record.GetBoolean(1);
    shifterIndex_ = record.GetInteger(4);
    SetOverFlow(record.GetBoolean(8));
    partialGeneration_ = record.GetBoolean(9);
}

// --- streaming ----------------------------------------------------------------------------------

void TppStretchable::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    auto* ancestor = dynamic_cast<TppStretchable*>(filer->Ancestor());
    // Values are compared only with an ancestor of exactly the same class; without one, every
    // length is marked for storing.
    if (ancestor && ancestor->ClassType() != ClassType()) ancestor = nullptr;
    auto length = [&](const char* key, int TppStretchable::*field) {
        ppDefineMMProperty(filer, QString::fromLatin1(key), this->*field,
                           !ancestor || ancestor->*field != this->*field);
    };
    length("mmBottomOffset", &TppStretchable::mmBottomOffset_);
    length("mmOverFlowOffset", &TppStretchable::mmOverFlowOffset_);
    length("mmStopPosition", &TppStretchable::mmStopPosition_);
}
