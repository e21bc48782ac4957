#include "report/components/customcomponent.h"

#include "platform/streaming/filer.h"
#include "report/model/bands/customband.h"
#include "report/model/cache/cacheable.h"
#include "report/model/components/regionintf.h"
#include "report/model/components/stretchable.h"

#include <algorithm>

RL_DEFINE_CLASS(TppCustomComponent) {
    b.Abstract();
}

TppCustomComponent::TppCustomComponent(TComponent* owner) : TppComponent(owner) {
    SetCacheRecordSize(ppCacheRecordSize::CustomComponent);
}

void TppCustomComponent::Generate() {
    if (ReprintOnOverFlow() && ParentOverFlow()) EnableDraw();
    const bool wasShown = DrawComponent() || Visible();
    DoOnPrint();
    if (IsDestroying()) return;
    // A handler that made a hidden component visible has it drawn on this page.
    if (!wasShown && Visible()) SetDrawComponent(true);
    if (DrawComponent() && Visible()) {
        CalcPosition();
        if (OutOfSpace()) return;
    }
    SetGenerationComplete(true);
}

void TppCustomComponent::CalcPosition() {
    TppCustomBand* band = GenerationBand();
    if (!band) return;
    const TRect area = band->GetPrintArea();
    const int left = area.Left + mmLeft();
    int height = mmHeight();
    int top;
    int currentPosition;
    int pageBottom;
    bool partial;
    int adjustment;
    int overflowOffset = 0;
    // The parent's top on this page: nothing prints above it.
    int minimum;
    const TppStretchable* tallest = nullptr;
    auto* region = dynamic_cast<const TppStretchable*>(Region());
    if (region) {
        currentPosition = region->CurrentPosition();
        pageBottom = region->PageBottom();
        partial = region->PartialGeneration();
        adjustment = region->PartialAdjustment();
        minimum = region->PrintRect().Top;
        top = minimum + (mmTop() - region->mmTop());
        if (region->SpaceUsed() > 0) {
            if (IppRegion* r = RegionIntf()) tallest = r->GetMaxStretchable();
            overflowOffset = region->SpaceUsed() - region->mmHeight();
        }
    } else {
        currentPosition = band->GetCurrentPosition();
        pageBottom = band->GetPageBottom();
        partial = band->GetPartialGeneration();
        adjustment = band->GetPartialAdjustment();
        minimum = area.Top;
        top = area.Top + mmTop();
        if (band->GetSpaceUsed() > 0) {
            tallest = band->GetMaxStretchable();
            overflowOffset = band->GetSpaceUsed() - band->mmHeight();
        }
    }
    if (partial) top -= adjustment;
    if (GetShiftWithParent()) {
        // The design distance below the tallest stretched component stays the same.
        if (tallest)
            top = tallest->PrintRect().Top + tallest->SpaceUsed() +
                  (mmTop() - (tallest->mmTop() + tallest->mmHeight()));
        else
            top += overflowOffset;
    }
    // A component placed above a page break but after it in the band's order is carried to
    // the next page with the rest of the band, whose part on that page starts at the break.
    top = std::max(top, minimum);
    if (StretchWithParent()) {
        if (top < currentPosition) height = currentPosition - top;
        if (top < pageBottom && top + height > pageBottom) height = pageBottom - top;
    }
    if (IsParentDynamic() && top + height > pageBottom + 1) {
        SetOutOfSpace(true);
        return;
    }
    SetPrintRect(TRect{left, top, left + mmWidth(), top + height});
    SetSpaceUsed(height);
    GenerateContent();
    TRect rect = PrintRect();
    rect.Bottom = rect.Top + SpaceUsed();
    SetPrintRect(rect);
}

void TppCustomComponent::WriteCacheFields(TppCacheRecord& record) const {
    record.SetBoolean(0, DrawComponent());
}

void TppCustomComponent::ReadCacheFields(const TppCacheRecord& record) {
    SetDrawComponent(record.GetBoolean(0));
}

void TppCustomComponent::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    // Older layouts named the two settings after the band.
    filer->DefineProperty(
        QStringLiteral("ShiftWithBand"),
        [this](TReader& reader) { SetShiftWithParent(reader.ReadBoolean()); }, nullptr, false);
    filer->DefineProperty(
        QStringLiteral("StretchWithBand"),
        [this](TReader& reader) { SetStretchWithParent(reader.ReadBoolean()); }, nullptr, false);
}
