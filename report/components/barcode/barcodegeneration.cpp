// The bar code's generation as a component of fixed size: where on the page it goes,
// moved by a partial continuation or by the growth above it when anchored to the bottom,
// stretched to its parent with StretchWithParent, and held back in a dynamic band whose
// page it would pass. What every fixed-size component shares; it moves to their common
// base once that exists.

#include "platform/streaming/filer.h"
#include "report/components/barcode/custombarcode.h"
#include "report/model/bands/customband.h"
#include "report/model/cache/cacheable.h"
#include "report/model/components/regionintf.h"
#include "report/model/components/stretchable.h"

void TppCustomBarCode::Generate() {
    if (ReprintOnOverFlow() && ParentOverFlow()) EnableDraw();
    const bool hidden = !Visible() && !DrawComponent();
    DoOnPrint();
    // A handler that made the component visible has it drawn.
    if (hidden && Visible()) SetDrawComponent(true);
    if (DrawComponent() && Visible()) {
        CalcPosition();
        if (OutOfSpace()) return;
    }
    SetGenerationComplete(true);
}

void TppCustomBarCode::CalcPosition() {
    TppCustomBand* band = GenerationBand();
    if (!band) return;
    const TRect area = band->GetPrintArea();
    const int left = area.Left + mmLeft();
    int height = mmHeight();
    int top = 0;
    int current = 0;
    int pageBottom = 0;
    bool partial = false;
    int adjustment = 0;
    // The parent's growth on this page, and the stretching object above that reached lowest.
    int growth = 0;
    const TppStretchable* tallest = nullptr;
    if (auto* region = dynamic_cast<const TppStretchable*>(Region())) {
        current = region->CurrentPosition();
        pageBottom = region->PageBottom();
        partial = region->PartialGeneration();
        adjustment = region->PartialAdjustment();
        top = region->PrintRect().Top + (mmTop() - region->mmTop());
        if (region->SpaceUsed() > 0) {
            if (IppRegion* r = RegionIntf()) tallest = r->GetMaxStretchable();
            growth = region->SpaceUsed() - region->mmHeight();
        }
    } else {
        current = band->GetCurrentPosition();
        pageBottom = band->GetPageBottom();
        partial = band->GetPartialGeneration();
        adjustment = band->GetPartialAdjustment();
        top = area.Top + mmTop();
        if (band->GetSpaceUsed() > 0) {
            tallest = band->GetMaxStretchable();
            growth = band->GetSpaceUsed() - band->mmHeight();
        }
    }
    if (partial) top -= adjustment;
    if (GetShiftWithParent()) {
        // The distance below the lowest stretching object stays as designed.
        if (tallest)
            top = tallest->PrintRect().Top + tallest->SpaceUsed() +
                  (mmTop() - (tallest->mmTop() + tallest->mmHeight()));
        else
            top += growth;
    }
    if (StretchWithParent()) {
        if (top < current) height = current - top;
        if (top < pageBottom && top + height > pageBottom) height = pageBottom - top;
    }
    if (IsParentDynamic() && top + height > pageBottom + 1) {
        SetOutOfSpace(true);
        return;
    }
    SetPrintRect(TRect{left, top, left + mmWidth(), top + height});
    SetSpaceUsed(height);
}

void TppCustomBarCode::WriteCacheFields(TppCacheRecord& record) const {
    record.SetBoolean(0, DrawComponent());
}

void TppCustomBarCode::ReadCacheFields(const TppCacheRecord& record) {
    SetDrawComponent(record.GetBoolean(0));
}

// Values that older layouts wrote; read, never written.
void TppCustomBarCode::DefineFixedSizeProperties(TFiler* filer) {
    filer->DefineProperty(
        QStringLiteral("ShiftWithBand"),
        [this](TReader& reader) { SetShiftWithParent(reader.ReadBoolean()); }, nullptr, false);
    filer->DefineProperty(
        QStringLiteral("StretchWithBand"),
        [this](TReader& reader) { SetStretchWithParent(reader.ReadBoolean()); }, nullptr, false);
}
