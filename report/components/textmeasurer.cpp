/*
 * Measures text on a canvas and decides which canvas that is. ppCreateTextMeasurer asks
 * ppGetPrinterCanvas for the printer's canvas and falls back to a scratch screen canvas when it
 * gets null. The unit is chosen together with the canvas, so it matches the pixels that were
 * measured.
 */
#include "report/components/textmeasurer.h"

#include "platform/graphics/canvas.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"

#include <atomic>

namespace {
std::atomic<TppPrinterCanvasFunc> printerCanvas{nullptr};
}

TppCanvasTextMeasurer::TppCanvasTextMeasurer(TCanvas* canvas, TppUnitType unit, TObject* printer)
    : canvas_(canvas), unit_(unit), printer_(printer) {}

// canvas_ is taken from scratch_, so scratch_ must stay declared ahead of it: members are
// initialised in declaration order.
TppCanvasTextMeasurer::TppCanvasTextMeasurer()
    : scratch_(NewObject<TScreenCanvas>()), canvas_(scratch_.get()), unit_(utScreenPixels),
      printer_(nullptr) {}

TppCanvasTextMeasurer::~TppCanvasTextMeasurer() = default;

void TppCanvasTextMeasurer::SetFont(TFont* font) {
    // A null font leaves the canvas's current font in use.
    if (font) canvas_->SetFont(font);
}

int TppCanvasTextMeasurer::TextWidth(const QString& text) {
    return canvas_->TextWidth(text);
}

int TppCanvasTextMeasurer::TextHeight(const QString& text) {
    return canvas_->TextHeight(text);
}

int TppCanvasTextMeasurer::TabbedTextWidth(const QString& text,
                                           const std::vector<int>& tabPositions) {
    return canvas_->GetTabbedTextExtent(text, tabPositions).cx;
}

int TppCanvasTextMeasurer::FontHeight() {
    return canvas_->GetTextMetrics().Height;
}

void ppSetPrinterCanvasFunc(TppPrinterCanvasFunc func) {
    printerCanvas.store(func);
}

TCanvas* ppGetPrinterCanvas(TObject* printer) {
    if (!printer) return nullptr;
    // Loaded once, so the pointer tested is the one called. An installed function has the last
    // word: if it returns null, the printer's own canvas is not tried.
    if (TppPrinterCanvasFunc f = printerCanvas.load()) return f(printer);
    // A real printer measures on its own canvas; the screen entry has no device.
    auto* p = dynamic_cast<TppCustomPrinter*>(printer);
    if (!p) return nullptr;
    TppPrinterInfo* info = p->GetPrinterInfo();
    if (!info || info->IsScreen()) return nullptr;
    return p->GetCanvas();
}

std::unique_ptr<TppCanvasTextMeasurer> ppCreateTextMeasurer(TObject* printer) {
    if (TCanvas* canvas = ppGetPrinterCanvas(printer))
        return std::make_unique<TppCanvasTextMeasurer>(canvas, utPrinterPixels, printer);
    return std::make_unique<TppCanvasTextMeasurer>();
}
