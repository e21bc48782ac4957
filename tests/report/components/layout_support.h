#pragma once
// Regions and page breaks on the bands of the layout engine's report.

#include "band_fixtures.h"

#include "report/components/layout/pagebreak.h"
#include "report/components/layout/region.h"

class LayoutTest : public BandTest {
protected:
    TppRegion* AddRegion(TppBand* band, const char* name, int left, int top, int width,
                         int height) {
        auto* region = NewObject<TppRegion>(form.get());
        region->SetName(QString::fromLatin1(name));
        region->SetBand(band);
        region->SetBounds(left, top, width, height);
        return region;
    }
    TppPageBreak* AddBreak(TppBand* band, const char* name, int top) {
        auto* pageBreak = NewObject<TppPageBreak>(form.get());
        pageBreak->SetName(QString::fromLatin1(name));
        pageBreak->SetBand(band);
        pageBreak->SetmmTop(top);
        return pageBreak;
    }
    // The component in the region, answered for chaining.
    template <class T> T* In(TppRegion* region, T* component) {
        component->SetRegion(region);
        return component;
    }
    // The names of the band's objects in z-order.
    static QStringList Order(TppBand* band) {
        QStringList names;
        for (int i = 0; i < band->GetObjectCount(); ++i)
            names << band->GetObjects(i)->Name();
        return names;
    }
    static QStringList Children(TppCustomRegion* region) {
        QStringList names;
        for (int i = 0; i < region->GetObjectCount(); ++i)
            names << region->GetObject(i)->Name();
        return names;
    }
};
