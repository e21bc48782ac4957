#pragma once
// The bar code painter: turns a symbol's module pattern into filled rectangles and text on
// a canvas, in one of four orientations, with quiet zones, bearer bars, human-readable
// text and an add-on; run without drawing it only measures the symbol.

#include <QByteArray>

class TCanvas;
class TppDrawBarCode;

// A symbol's measures in device pixels. The symbol's own frame runs along it from 0 to
// Width and across it from 0 (the bars' top) to Height; the orientation turns it onto the
// canvas.
struct TppBarCodeMeasures {
    int Width = 0;          // quiet zones, symbol and add-on
    int Height = 0;         // bars and, with human-readable text, a text line
    int QuietZone = 0;      // on each side of the symbol
    int Module = 0;         // the narrow module
    int BarHeight = 0;      // the bars' height above the text line
    int TextHeight = 0;     // of "0" in the font painted with
    int PixelsPerInchX = 0; // the canvas's resolution the measures are in
    int PixelsPerInchY = 0;
};

class TppBarCodePainter {
public:
    // The command gives the settings and receives the automatic font size; the patterns
    // are its symbol and add-on, encoded at the resolution along the bars.
    explicit TppBarCodePainter(TppDrawBarCode& command);

    TppBarCodeMeasures Paint(TCanvas* canvas, int x, int y, int ppiX, int ppiY, bool draw);

private:
    struct Frame;
    void Measure(TCanvas* canvas, int along, int across);
    void SizeFont(TCanvas* canvas, int across);
    void DrawBars(TCanvas* canvas, const Frame& frame);
    void DrawText(TCanvas* canvas, const Frame& frame);
    void DrawAddOn(TCanvas* canvas, const Frame& frame);

    TppDrawBarCode& command_;
    const QByteArray& pattern_;
    const QByteArray& addOn_;
    TppBarCodeMeasures m_;
};
