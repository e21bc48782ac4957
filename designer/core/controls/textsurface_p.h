#pragma once
// Where a design control lays out a component's text: in the pixels of the canvas the
// component measures its text on (its printer's, or the screen's when it has none), scaled
// into the control. A text then takes on the workspace exactly the room its box was measured
// for, and breaks its lines where the printed page breaks them.

#include "platform/core/object.h"
#include "platform/graphics/types.h"
#include "report/foundation/types.h"

#include <QImage>
#include <memory>

class TCanvas;
class TppCanvasTextMeasurer;

class TppTextSurface {
public:
    // bounds: the control's area it draws into (screen pixels); mmWidth and mmHeight: the box
    // the text is laid out in (thousandths of a millimetre).
    TppTextSurface(TObject* printer, const TRect& bounds, int mmWidth, int mmHeight);
    ~TppTextSurface();
    TppTextSurface(const TppTextSurface&) = delete;
    TppTextSurface& operator=(const TppTextSurface&) = delete;

    // The surface in measuring pixels, the box at (0, 0); fonts take their point size at its
    // resolution.
    TCanvas* Canvas() const { return canvas_.get(); }
    // utScreenPixels or utPrinterPixels, with the printer that gives the resolution.
    TppUnitType Unit() const { return unit_; }
    TObject* Printer() const { return printer_; }
    // The box in measuring pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Screen pixels of the control (relative to bounds) in measuring pixels; axis 0 is
    // horizontal.
    int FromScreen(int pixels, int axis) const;
    TRect FromScreen(const TRect& r) const;
    // Thousandths of a millimetre in measuring pixels, rounded.
    int FromMM(int thousandths, int axis) const;

    // Lays what was drawn over the target at bounds.
    void DrawOn(TCanvas* target);

private:
    std::unique_ptr<TppCanvasTextMeasurer> measurer_;
    TppUnitType unit_;
    TObject* printer_;
    TRect bounds_;
    int width_;
    int height_;
    QImage image_;
    TOwned<TCanvas> canvas_;
};
