#pragma once
// TppRegion: the region placed on a band. It publishes the region's settings and is the
// only kind of region that components join.

#include "report/components/layout/customregion.h"

class TppRegion : public TppCustomRegion, public IppRegion {
    RL_CLASS(TppRegion, TppCustomRegion)
public:
    explicit TppRegion(TComponent* owner);

    int GetObjectCount() const override { return TppCustomRegion::GetObjectCount(); }
    TppComponent* GetObject(int index) const override { return TppCustomRegion::GetObject(index); }
    int IndexOfObject(TppComponent* component) const override {
        return TppCustomRegion::IndexOfObject(component);
    }
    void AddObject(TppComponent* component) override { TppCustomRegion::AddObject(component); }
    void RemoveObject(TppComponent* component) override {
        TppCustomRegion::RemoveObject(component);
    }
    void BringObjectToFront(TppComponent* component) override {
        TppCustomRegion::BringObjectToFront(component);
    }
    void SendObjectToBack(TppComponent* component) override {
        TppCustomRegion::SendObjectToBack(component);
    }
    TppBoundsRec GetPriorBounds() const override { return TppCustomRegion::GetPriorBounds(); }
    TppStretchable* GetMaxStretchable() const override {
        return TppCustomRegion::GetMaxStretchable();
    }

    // The published caption; reading it may fill an empty one, as the designer shows it.
    QString PublishedCaption() const { return const_cast<TppRegion*>(this)->GetCaption(); }
};
