#pragma once
// Devices that draw onto an image, for draw commands that paint themselves: a printer at the
// image's resolution and the screen zoomed; both note the borders they are asked for. And
// boxes around what was drawn.

#include "platform/graphics/types.h"
#include "report/model/devices/device.h"

#include <QImage>
#include <QStringList>
#include <memory>
#include <ostream>

class TCanvas;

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
