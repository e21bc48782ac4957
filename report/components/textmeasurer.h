#pragma once
// Text measuring for layout, in the pixels of one device. Wrapping converts the pixels
// to thousandths of a millimetre with the measurer's unit and printer, so a measurer on
// a printer's canvas wraps exactly as the page prints.

#include "platform/core/object.h"
#include "report/foundation/types.h"

#include <QString>
#include <memory>
#include <vector>

class TCanvas;
class TFont;

class TppTextMeasurer {
public:
    virtual ~TppTextMeasurer() = default;
    // utPrinterPixels or utScreenPixels, with the printer that gives its resolution.
    virtual TppUnitType Unit() const = 0;
    virtual TObject* Printer() const = 0;
    virtual void SetFont(TFont* font) = 0;
    virtual int TextWidth(const QString& text) = 0;
    virtual int TextHeight(const QString& text) = 0;
    // Tabs go to the given positions (platform rules: one position repeats, none gives
    // eight average characters).
    virtual int TabbedTextWidth(const QString& text, const std::vector<int>& tabPositions) = 0;
    // The font's cell height (text metric height).
    virtual int FontHeight() = 0;
};

// Measures on a canvas it does not own, or on a scratch screen canvas of its own.
class TppCanvasTextMeasurer : public TppTextMeasurer {
public:
    TppCanvasTextMeasurer(TCanvas* canvas, TppUnitType unit, TObject* printer);
    // On a scratch bitmap at the screen's resolution.
    TppCanvasTextMeasurer();
    ~TppCanvasTextMeasurer() override;

    TCanvas* Canvas() const { return canvas_; }
    TppUnitType Unit() const override { return unit_; }
    TObject* Printer() const override { return printer_; }
    void SetFont(TFont* font) override;
    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;
    int TabbedTextWidth(const QString& text, const std::vector<int>& tabPositions) override;
    int FontHeight() override;

private:
    TOwned<TCanvas> scratch_;
    TCanvas* canvas_;
    TppUnitType unit_;
    TObject* printer_;
};

// Replaces how a printer's canvas is found (tests use it). Without it, a printer that is
// not the screen measures on its own canvas.
using TppPrinterCanvasFunc = TCanvas* (*)(TObject* printer);
void ppSetPrinterCanvasFunc(TppPrinterCanvasFunc func);
TCanvas* ppGetPrinterCanvas(TObject* printer);

// The printer's canvas when it has one; otherwise a scratch bitmap, measured and
// converted as screen pixels (converting screen measures with the printer's resolution
// would scale every width wrongly).
std::unique_ptr<TppCanvasTextMeasurer> ppCreateTextMeasurer(TObject* printer);
