#pragma once
// How a page's draw commands become pixels: one drawing code for every kind of command
// (text, rotated text, memos, shapes, lines, images, borders), shared by the screen and
// printer devices and by anyone else who draws a page onto a canvas. A device describes
// how the page maps onto its pixels (resolution, zoom, offset) and which device's rules
// apply: the screen zooms and fits memos to the zoomed box; the printer draws at its own
// resolution from the paper's edge, without fitting.

#include "platform/core/object.h"
#include "platform/graphics/types.h"

class QImage;
class TCanvas;
class TFont;
class TObject;
class TppDrawCommand;
class TppDrawImage;
class TppDrawLine;
class TppDrawShape;
class TppDrawText;

struct TppDeviceMapping {
    // The printer's rules; otherwise the screen's.
    bool Printer = false;
    // The TppPrinter whose resolution converts lengths (printer rules only).
    TObject* PrinterObject = nullptr;
    // Device pixels per inch.
    int PixelsPerInchX = 96;
    int PixelsPerInchY = 96;
    // The zoom (screen): device pixels per screen pixel at 100 %.
    double ScaleX = 1;
    double ScaleY = 1;
    // Added to every position: where the page lies in the screen's bitmap, or the printer's
    // negated unprintable margins.
    int OffsetX = 0;
    int OffsetY = 0;
    // The canvas combines pixels with raster operations (an image); a print engine does not.
    bool RasterOperations = true;
};

class TppDrawCommandPainter {
public:
    TppDrawCommandPainter();
    ~TppDrawCommandPainter();
    TppDrawCommandPainter(const TppDrawCommandPainter&) = delete;
    TppDrawCommandPainter& operator=(const TppDrawCommandPainter&) = delete;

    TCanvas* Canvas() const { return canvas_; }
    const TppDeviceMapping& Mapping() const { return mapping_; }
    // The canvas and mapping of the next commands.
    void Begin(TCanvas* canvas, const TppDeviceMapping& mapping);

    // The command's rectangle in device pixels, recorded as its drawn rectangle.
    TRect CalcDrawPosition(TppDrawCommand* command) const;
    // Text (also calculated and variable text), shapes, lines and images; false for any
    // other kind, which draws itself.
    bool Draw(TppDrawCommand* command);
    // The sides the command's border names, around rect.
    void DrawBorder(TppDrawCommand* command, const TRect& rect);

    void DrawText(TppDrawText* text);
    void DrawShape(TppDrawShape* shape);
    void DrawLine(TppDrawLine* line);
    void DrawImage(TppDrawImage* image);

private:
    // Device pixels of a length along an axis, before zoom and offset.
    int Pixels(int thousandths, int axis) const;
    // The same zoomed (screen) and rounded.
    int Scaled(int thousandths, int axis) const;
    // Takes the command's font when it differs from the last one taken.
    void TakeFont(const TFont* font);
    void DrawPlainText(TppDrawText* text, TRect rect);
    void DrawRotatedText(TppDrawText* text, TRect rect);
    // A composed picture with white showing the page through it.
    void DrawTransparent(const QImage& image, const TRect& rect);

    TCanvas* canvas_ = nullptr;
    TppDeviceMapping mapping_;
    // The command font the canvas took last, and what the canvas's font became then: the
    // canvas takes a font again only when either differs.
    TOwned<TFont> lastFont_;
    TOwned<TFont> takenFont_;
    bool fontTaken_ = false;
};
