/*
 * Takes a band's components through a page: Build sorts them, StartPass and StartArea reset the
 * working values, GenerateObjects walks the lists and records where the band resumes, and Draw
 * prints what used space. The state struct carries position and resume flags between calls, while
 * the layout's own members hold what GenerateList finds for GenerateObjects to judge. Handlers may
 * free components or the band midway, so the loops read the lists by index, Forget blanks places,
 * and Detach nulls band_, which the loops test.
 */
#include "report/model/bands/bandlayout.h"

#include "platform/core/classcast.h"
#include "report/foundation/language.h"
#include "report/model/bands/band.h"
#include "report/model/bands/bandobject.h"
#include "report/model/components/stretchable.h"
#include "report/model/customengine.h"
#include "report/model/report/customreport.h"

#include <algorithm>

// RemoveLayout pairs with the AddLayout in Build. Clearing printed_ leaves an iterator to one of
// its elements dangling, so drawNext_ goes back to the end.
void TppBandLayout::Clear() {
    if (band_) band_->RemoveLayout(this);
    band_ = nullptr;
    lists_.clear();
    printed_.clear();
    drawNext_ = printed_.end();
}

// Unlike Clear this leaves the lists alone, since a generation loop further up the stack may still
// be indexing them; the null band_ is what stops that loop.
void TppBandLayout::Detach() {
    if (band_) band_->RemoveLayout(this);
    band_ = nullptr;
}

// Blanking instead of erasing keeps resume indexes right: in a list A, B, C with
// CurrentObjectIndex 2, forgetting A still leaves C at 2.
void TppBandLayout::Forget(TppComponent* object) {
    for (auto& [bucket, list] : lists_)
        std::replace(list.begin(), list.end(), object, static_cast<TppComponent*>(nullptr));
    for (auto it = printed_.begin(); it != printed_.end();) {
        if (it->second != object) {
            ++it;
            continue;
        }
        // Has to step on before the erase, which invalidates iterators to the erased element.
        if (it == drawNext_) ++drawNext_;
        it = printed_.erase(it);
    }
}

void TppBandLayout::Build(TppBand* band) {
    Clear();
    band_ = band;
    if (!band) return;
    band->AddLayout(this);
    std::vector<TppComponent*> objects;
    for (int i = 0; i < band->GetObjectCount(); ++i) {
        TppComponent* object = band->GetObjects(i);
        // Region children are numbered too, so z-order always equals the index in the band, even
        // for objects that enter no list here.
        object->SetZOrder(i);
        if (!object->Region()) objects.push_back(object);
    }
    lists_ = Sort(objects);
}

// The map orders by the enum's values, which gives the generation order. Objects stretch, static,
// stretch come out as a static list holding the second and a stretch list holding the first and
// third.
TppBandLayout::Lists TppBandLayout::Sort(const std::vector<TppComponent*>& objects) {
    std::map<Bucket, std::vector<TppComponent*>> sorted;
    for (TppComponent* object : objects) {
        const Bucket bucket = BucketOf(object);
        if (bucket != bkNone) sorted[bucket].push_back(object);
    }
    Lists lists;
    for (auto& [bucket, list] : sorted)
        lists.emplace_back(bucket, std::move(list));
    return lists;
}

// The order of the tests decides mixed settings: a shifter stays out even if it stretches, and an
// object that both stretches and stretches with its parent goes to bkStretch.
TppBandLayout::Bucket TppBandLayout::BucketOf(TppComponent* object) {
    auto* stretchable = dynamic_cast<TppStretchable*>(object);
    if (stretchable && stretchable->ShiftRelativeTo()) return bkNone;
    if (stretchable && stretchable->Stretch()) return bkStretch;
    if (object->StretchWithParent()) return bkStretchWithParent;
    if (object->GetShiftWithParent()) return bkShiftWithParent;
    return bkStatic;
}

// A bad list index counts as an empty list, which also makes ObjectAt return null for it.
int TppBandLayout::ListSize(int listIndex) const {
    if (listIndex < 0 || listIndex >= ListCount()) return 0;
    return static_cast<int>(lists_[static_cast<size_t>(listIndex)].second.size());
}

TppComponent* TppBandLayout::ObjectAt(int listIndex, int objectIndex) const {
    if (objectIndex < 0 || objectIndex >= ListSize(listIndex)) return nullptr;
    return lists_[static_cast<size_t>(listIndex)].second[static_cast<size_t>(objectIndex)];
}

void TppBandLayout::StartPass() {
    // Must be read before printed_ is cleared below: it remembers for CheckProgress that an
    // earlier pass placed something.
    if (!printed_.empty()) placed_ = true;
    firstUnprintedFound_ = false;
    firstUnprintedStretches_ = false;
    listIndexFound_ = false;
    printed_.clear();
}

void TppBandLayout::StartArea(int partialAdjustment) {
    maxBottom_ = 0;
    lowestUnprintedTop_ = partialAdjustment;
}

void TppBandLayout::ApplyPrintPosition(TppBandGenerationState& s) const {
    if (!band_) return;
    const int position = band_->mmPrintPosition();
    if (position == 0) return;
    if (position >= s.PageBottom)
        band_->FailGeneration(ppGetLanguageText(415) + QStringLiteral("."));
    // A static band also needs its whole height above PageBottom. With position 50000, height
    // 20000 and PageBottom 60000 it would end at 70000 and is refused, while a dynamic band starts
    // at 50000.
    if (position >= s.StartingPosition &&
        (Dynamic() || position + band_->mmHeight() <= s.PageBottom)) {
        s.PrintPositionBreak = false;
        s.StartingPosition = position;
    } else if (s.PrintPositionBreak) {
        // Moved to a new page once already: it prints where it stands.
        s.PrintPositionBreak = false;
    } else {
        // The flag survives to the next call, where it stops a band that still cannot use its
        // position from being sent on again.
        s.OutOfSpace = true;
        s.PrintPositionBreak = true;
    }
}

// A dynamic band keeps the space GenerateList measured. For a static one with Top 10000, height
// 8000 and offset 500, SpaceUsed is 8500 and the engine's area becomes an empty strip at 18500,
// where the next band starts. The engine's total grows on each call, so call it once per finished
// band.
void TppBandLayout::UseSpace(TppBandGenerationState& s, TppCustomEngine* engine) const {
    if (!band_) return;
    if (!Dynamic()) s.SpaceUsed = band_->mmHeight();
    s.SpaceUsed += band_->mmBottomOffset();
    const int top = s.PrintArea.Top + s.SpaceUsed;
    engine->SetLayoutArea(s.PrintArea.Left, top, s.PrintArea.Right, top);
    engine->SetSpaceUsed(engine->SpaceUsed() + s.SpaceUsed);
}

bool TppBandLayout::Dynamic() const {
    return band_ && band_->PrintHeight() == phDynamic;
}

void TppBandLayout::ProcessMessages() const {
    if (band_ && band_->Report()) band_->Report()->ProcessMessages();
}

void TppBandLayout::GenerateObjects(TppBandGenerationState& s, int listIndex, int objectIndex) {
    if (!band_) return;
    // The fixed objects print again on the page an overflow continues on.
    if (s.OverFlow && !lists_.empty() && lists_.front().first == bkStatic && !s.PrintingSection &&
        listIndex != 0 && !s.PartialGeneration)
        GenerateList(s, 0, 0);
    for (int i = std::max(listIndex, 0); i < ListCount(); ++i) {
        GenerateList(s, i, i == listIndex ? objectIndex : 0);
        if (!band_) return;
        // GenerateList clears AllObjectsPrinted but nothing in this layout sets it, so the caller
        // must raise it before the pass. Just the first unfinished list is kept, to match
        // CurrentObjectIndex.
        if (!s.AllObjectsPrinted && !listIndexFound_) {
            listIndexFound_ = true;
            s.CurrentListIndex = i;
        }
        if (s.PrintingSection) break;
        // With no space used after the stretch list, the lists that stretch or shift with the band
        // are not generated in this pass.
        if (ListBucket(i) == bkStretch && s.SpaceUsed == 0) break;
        ProcessMessages();
    }
    // A handler freed the band: its caller ends its generation.
    if (!band_) return;
    // An unfinished band is either overflowing or partial, not both. If a stretching object is the
    // first unfinished one and something printed, it overflows and PartialAdjustment becomes the
    // band's height. If a fixed object with top 12000 is first and lowest, it is partial with
    // adjustment 12000, or 0 when nothing printed.
    s.OverFlow = firstUnprintedStretches_ && !printed_.empty();
    s.PartialGeneration = !(s.AllObjectsPrinted || s.OverFlow);
    s.PartialAdjustment = lowestUnprintedTop_;
    if (s.PartialGeneration && printed_.empty()) s.PartialAdjustment = 0;
    if (!s.PartialGeneration) s.PartialAdjustment = band_->mmHeight();
    if (s.AllObjectsPrinted) {
        s.CurrentListIndex = 0;
        s.CurrentObjectIndex = 0;
    }
    if (s.PartialGeneration || s.OverFlow) s.OutOfSpace = true;
}

void TppBandLayout::GenerateList(TppBandGenerationState& s, int listIndex, int startIndex) {
    // Read by place on each step: a handler may change the lists while they generate.
    const bool enteredPartial = s.PartialGeneration;
    const bool enteredAllPrinted = s.AllObjectsPrinted;
    const bool dynamic = Dynamic();
    // The furthest bottom is gathered apart, so CurrentPosition does not move until the whole list
    // has generated.
    s.CumulativeCurrentPosition = s.CurrentPosition;
    for (int k = std::max(startIndex, 0); k < ListSize(listIndex) && !s.GenerationComplete && band_;
         ++k) {
        TppComponent* object = ObjectAt(listIndex, k);
        // A handler may free this object, a later one or the band: their places go empty.
        if (!object) continue;
        {
            TComponentHold hold(object);
            object->Generate();
            if (hold.Freed()) continue;
        }
        if (!band_) break;
        // Keyed by z-order because generation runs list by list, while Draw needs the band's own
        // order.
        if (object->SpaceUsed() > 0) printed_.emplace(object->ZOrder(), object);
        auto* stretchable = ClassCast<TppStretchable>(object);
        if (!object->GenerationComplete()) {
            if (!firstUnprintedFound_) {
                firstUnprintedFound_ = true;
                s.CurrentObjectIndex = k;
                firstUnprintedStretches_ = stretchable && stretchable->Stretch();
                s.AllObjectsPrinted = false;
            }
            // Zero means no top is known yet. With height 20000 and unfinished tops 12000 and
            // 5000, the value goes 20000, 12000, 5000.
            if (lowestUnprintedTop_ == 0) lowestUnprintedTop_ = band_->mmHeight();
            lowestUnprintedTop_ = std::min(lowestUnprintedTop_, object->mmTop());
        }
        if (dynamic && !s.PrintingSection) {
            // The first stretchable is a provisional choice, replaced below by the one whose
            // bottom reaches lowest; maxBottom_ carries over from list to list within an area.
            if (stretchable && !s.MaxStretchable) s.MaxStretchable = stretchable;
            if (object->SpaceUsed() > 0) {
                const int bottom = object->PrintRect().Top + object->SpaceUsed();
                s.CumulativeCurrentPosition = std::max(s.CumulativeCurrentPosition, bottom);
                if (stretchable && bottom > maxBottom_) {
                    maxBottom_ = bottom;
                    s.MaxStretchable = stretchable;
                }
            }
        }
        if (s.PrintingSection) SectionStep(s, object, ObjectAt(listIndex, k + 1));
        ProcessMessages();
    }
    // With PrintArea.Top 10000 and bottoms at 25000 and 31000, CurrentPosition becomes 31000 and
    // SpaceUsed 21000.
    if (s.CumulativeCurrentPosition != s.CurrentPosition) {
        s.CurrentPosition = s.CumulativeCurrentPosition;
        s.SpaceUsed = s.CurrentPosition - s.PrintArea.Top;
    }
    // The minimum above cannot rise past the adjustment the area started with. Starting at 5000
    // with the first unfinished top at 12000 it stays 5000, so a continued band takes 12000 from
    // the object itself.
    if (enteredPartial && enteredAllPrinted && !s.AllObjectsPrinted)
        if (TppComponent* unprinted = ObjectAt(listIndex, s.CurrentObjectIndex))
            lowestUnprintedTop_ = unprinted->mmTop();
}

void TppBandLayout::SectionStep(TppBandGenerationState& s, TppComponent* object,
                                TppComponent* next) {
    if (!object->GenerationComplete()) {
        // The band waits for the section to continue on its own pages.
        s.GenerationComplete = true;
        return;
    }
    auto* sub = dynamic_cast<IppSubReport*>(next);
    if (sub && sub->GetPrintBehavior() == pbSection) {
        if (object->Visible()) s.SpaceUsed = object->SpaceUsed();
        return;
    }
    // The last section fills the page. Both positions move together so that GenerateList's closing
    // step does not recompute SpaceUsed from the moved PrintArea.Top, and SpaceUsed is taken
    // before Top changes: Top 10000 and PageBottom 270000 give 260000.
    s.CurrentPosition = s.PageBottom;
    s.CumulativeCurrentPosition = s.PageBottom;
    s.SpaceUsed = s.PageBottom - s.PrintArea.Top;
    s.PrintArea.Top = s.PageBottom;
    s.PrintArea.Bottom = s.PageBottom;
    s.PrintingSection = false;
    s.PartialGeneration = false;
    if (Dynamic()) s.PartialAdjustment = -1;
}

void TppBandLayout::ResetProgress() {
    stalls_.Reset();
}

void TppBandLayout::CheckProgress(const TppBandGenerationState& s, int pageNo) {
    if (!band_) return;
    // printed_ speaks for the latest pass and placed_ for the earlier ones. The counter is told of
    // pages with progress as well as stalled ones.
    const bool stalled =
        band_->Visible() && s.OutOfSpace && !s.GenerationComplete && !placed_ && printed_.empty();
    if (stalls_.Count(stalled, pageNo))
        // "<name> does not fit on a page."
        band_->FailGeneration(ppFormatLanguageText(
            1200, {band_->GetUserName().isEmpty() ? band_->Name() : band_->GetUserName()}));
}

void TppBandLayout::Draw(TppPage* page) {
    for (drawNext_ = printed_.begin(); drawNext_ != printed_.end() && band_;) {
        TppComponent* object = drawNext_->second;
        // Moved on before Print, so a handler that frees the current object does not leave the
        // loop on an erased element.
        ++drawNext_;
        TComponentHold hold(object);
        object->Print(page);
        if (!hold.Freed()) ProcessMessages();
    }
    drawNext_ = printed_.end();
}
