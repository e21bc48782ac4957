#pragma once
// TppCustomComponent: a component whose size on the page is fixed by its design. It never
// stretches by its content, never overflows and never splits: it prints at its place in the
// band (moved by a partial continuation, by the growth above it when anchored to the bottom,
// reaching down to the parent's position with StretchWithParent), and in a band of dynamic
// height it does not start where it would run past the page bottom. Text, shapes, lines,
// images and bar codes derive from it.

#include "report/model/components/component.h"

class TppCustomComponent : public TppComponent {
    RL_CLASS(TppCustomComponent, TppComponent)
public:
    explicit TppCustomComponent(TComponent* owner);

    // One attempt on the current page.
    void Generate() override;
    // The print rectangle and SpaceUsed, or OutOfSpace.
    virtual void CalcPosition();
    // Called once the print rectangle is known; may change SpaceUsed or DrawComponent.
    virtual void GenerateContent() {}

    void DefineProperties(TFiler* filer) override;

protected:
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;
};
