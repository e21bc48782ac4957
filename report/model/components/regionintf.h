#pragma once
// What the component bases ask of a region: a stretching component of a band that holds
// other components of the same band and generates them itself. The region component
// implements it; its own generation values (current position, page bottom, partial
// generation, print rectangle, space used) are those of its stretchable base.

#include "report/model/components/component.h"

class TppStretchable;

class IppRegion {
public:
    virtual int GetObjectCount() const = 0;
    virtual TppComponent* GetObject(int index) const = 0;
    virtual int IndexOfObject(TppComponent* component) const = 0;
    // Joins the region and, through it, the region's band.
    virtual void AddObject(TppComponent* component) = 0;
    virtual void RemoveObject(TppComponent* component) = 0;
    virtual void BringObjectToFront(TppComponent* component) = 0;
    virtual void SendObjectToBack(TppComponent* component) = 0;
    // The region's bounds before its last move or resize.
    virtual TppBoundsRec GetPriorBounds() const = 0;
    // The stretching child that reached lowest on this attempt, or none.
    virtual TppStretchable* GetMaxStretchable() const = 0;

protected:
    ~IppRegion() = default;
};
