#pragma once
// Test side of the bar codes: devices that draw onto an image (a printer at the image's
// resolution, the screen zoomed), a symbol printed through its draw command and painter,
// and the ZBar scanner that reads it back.

#include "platform/graphics/types.h"
#include "report/components/barcode/barcodeencoder.h"
#include "report/model/devices/device.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>
#include <vector>

class TCanvas;
class TppDrawBarCode;

inline void PrintTo(const TRect& r, std::ostream* os) {
    *os << '(' << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ')';
}

// Grey levels below this count as bars and text.
constexpr int kDark = 96;
// The smallest rectangle holding every dark pixel within area; empty when none.
TRect DarkBox(const QImage& image, const TRect& area);
// The same for every pixel that is not the white page.
TRect InkBox(const QImage& image);

// Pixels of a length in thousandths of a millimetre, rounded.
int MMToPixels(int thousandths, double pixelsPerInch);

// What the image devices share: the page image on a white ground and its canvas.
class TImagePage {
public:
    TImagePage(int width, int height, int pixelsPerInch);
    ~TImagePage();
    TImagePage(const TImagePage&) = delete;
    TImagePage& operator=(const TImagePage&) = delete;

    // The pixels drawn so far.
    QImage Image();
    TCanvas* Canvas() { return canvas_.get(); }
    int PixelsPerInch() const { return ppi_; }
    // "border <left> <top> <right> <bottom>" for each border the command asked for.
    QStringList borders;

private:
    QImage image_;
    std::unique_ptr<TCanvas> canvas_;
    int ppi_;
};

// A printer whose page is an image at its resolution; no page offset.
class TImagePrinterDevice : public TppDevice, public IppCanvasDevice {
    RL_CLASS(TImagePrinterDevice, TppDevice)
public:
    TImagePrinterDevice(int width, int height, int pixelsPerInch);
    TCanvas* GetCanvas() override { return page.Canvas(); }
    void CalcDrawPosition(TppDrawCommand* command) override;
    void DrawBorder(TppDrawCommand* command, const TRect& rect) override;
    TImagePage page;
};

// The screen at its pixels per inch, drawn zoomed.
class TImageScreenDevice : public TppDevice, public IppScreenDevice {
    RL_CLASS(TImageScreenDevice, TppDevice)
public:
    TImageScreenDevice(int width, int height, double zoom);
    TCanvas* GetCanvas() override { return page.Canvas(); }
    void CalcDrawPosition(TppDrawCommand* command) override;
    void DrawBorder(TppDrawCommand* command, const TRect& rect) override;
    double HorizontalZoom() const override { return zoom_; }
    TImagePage page;

private:
    double zoom_;
};

// A symbol's and its add-on's patterns, and the messages of the two encoders.
struct EncodedBarCode {
    TppBarCodeSymbol Symbol; // as the encoders left it
    QByteArray Pattern;
    QByteArray AddOn;
    QString Error; // the symbol's message, else the add-on's
};
EncodedBarCode Encode(TppBarCodeSymbol symbol, int resolution);

// The bar width the component gives each type (thousandths of a millimetre).
int DefaultBarWidth(TppBarCodeType type);

// A draw command of the symbol: human-readable text in Arial, sized automatically.
TppDrawBarCode* NewBarCode(const TppBarCodeSymbol& symbol,
                           TppBarCodeOrientation orientation = orLeftToRight);

// The command printed at pixelsPerInch with a white margin around it, turned back to left
// to right.
QImage PrintUpright(TppDrawBarCode* command, int pixelsPerInch, int margin);

struct ScannedSymbol {
    QString Type;     // ZBar's name: "EAN-13", "UPC-A", "CODE-128", "I2/5", ...
    QByteArray Data;  // as decoded; an add-on is joined to its symbol by ZBar
    bool GS1 = false; // FNC1 in the first position
};

// Every symbol ZBar finds, with all symbologies and add-ons enabled and no minimum lengths.
std::vector<ScannedSymbol> ScanBarCodes(const QImage& image);

// The symbol with its type's usual bar width, printed at 300 pixels per inch through its
// draw command in each of the four orientations and scanned. "error: <message>" when it
// cannot be encoded; "" when nothing or more than one symbol is found; "orientations
// disagree: ..." when the four do not read alike.
ScannedSymbol PrintAndScan(TppBarCodeSymbol symbol);
