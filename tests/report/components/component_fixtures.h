#pragma once
// Labels, memos, shapes and lines on the bands of a report that the layout engine of the
// band tests lays out page after page.

#include "band_fixtures.h"

#include "platform/printing/fakespooler.h"
#include "platform/printing/spooler.h"
#include "report/model/pages/page.h"

#include <memory>

// The system's printers are those of a fake spooler, none unless a test adds one: without a
// printer, components measure on the screen.
class ComponentTest : public BandTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A printer of that resolution becomes the default, so the report measures on its canvas.
    void UsePrinter(int pixelsPerInch);

    // A component of class T on the band, named and placed (thousandths of a millimetre).
    template <class T>
    T* Add(TppBand* band, const char* name, int left, int top, int width, int height) {
        auto* c = NewObject<T>(form.get());
        c->SetName(QString::fromLatin1(name));
        c->SetBand(band);
        c->SetBounds(left, top, width, height);
        c->SetTag(++lastTag_); // its draw commands carry it
        return c;
    }

    // Generates every page, then page pageNo again from the state cached before it, and
    // answers that page with its draw commands.
    TppPage* Generate(int pageNo = 1);
    // The page's command made by the component; none when it made none there.
    template <class C> C* CommandOf(TppPage* page, const TComponent* component) {
        return dynamic_cast<C*>(FindCommand(page, component));
    }
    int pageCount = 0;

private:
    TppDrawCommand* FindCommand(TppPage* page, const TComponent* component);
    int lastTag_ = 0;
    TFakeSpooler spooler_;
    std::unique_ptr<TSpoolerOverride> swap_;
};
