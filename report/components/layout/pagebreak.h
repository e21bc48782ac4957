#pragma once
// TppPageBreak: prints nothing and ends the page at its place in the band. The components
// the band generates before it print on the current page; the band then continues on the
// next page with the ones after it. It can shift relative to a stretching component so
// that the break follows that component's content; it never joins a region.

#include "report/model/components/stretchable.h"

class TppPageBreak : public TppStretchable {
    RL_CLASS(TppPageBreak, TppStretchable)
public:
    explicit TppPageBreak(TComponent* owner);

    // A break that follows a component stretches with it.
    void SetShiftRelativeTo(TppStretchable* target) override;
    void SetRegion(TppComponent*) override {}
    bool HasColor() const override { return false; }
    bool HasFont() const override { return false; }
    // First attempt: ends the band's page; on the page after, it is done at once.
    void GenerateContent() override;
};
