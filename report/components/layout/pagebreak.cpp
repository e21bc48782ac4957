#include "report/components/layout/pagebreak.h"

#include "report/model/bands/customband.h"

RL_DEFINE_CLASS(TppPageBreak) {
    using P = TppPageBreak;
    b.Property("ShiftRelativeTo", &P::ShiftRelativeTo, &P::SetShiftRelativeTo);
    b.Property("Top", &P::GetTop, &P::SetTop).Stored(false);
    b.Property("Visible", &P::Visible, &P::SetVisible).Default(true);
}

TppPageBreak::TppPageBreak(TComponent* owner) : TppStretchable(owner) {
    // Spans the parent's width; stored without rules, the band applies it on joining.
    TppPrintable::SetParentWidth(true);
    SetSpHeight(13);
}

void TppPageBreak::SetShiftRelativeTo(TppStretchable* target) {
    inherited::SetShiftRelativeTo(target);
    SetStretch(target != nullptr);
}

void TppPageBreak::GenerateContent() {
    SetSpaceUsed(0);
    if (OverFlow()) {
        // The page ended here: the rest of the band follows on this page.
        SetOverFlow(false);
        return;
    }
    if (TppCustomBand* band = GenerationBand()) {
        band->SetOutOfSpace(true);
        band->SetGenerationComplete(true);
    }
    SetOverFlow(true);
}
