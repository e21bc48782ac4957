#include "report/components/barcode/barcodepainter.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "report/components/barcode/barcodeencoder.h"
#include "report/components/barcode/barcodepattern.h"
#include "report/components/barcode/drawbarcode.h"
#include "report/model/draw/rotatedtext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

namespace {

// Halves to even; a damaged command's lengths stay within the integers.
int Round(double v) {
    return static_cast<int>(std::clamp(std::nearbyint(v), double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

int Length(const QByteArray& a) {
    return static_cast<int>(a.size());
}

} // namespace

// Maps the symbol's frame (a along it, c across it) onto the canvas. Each orientation is
// the exact turn of the first, so a turned symbol covers the same pixels as the symbol
// drawn left to right and then turned.
struct TppBarCodePainter::Frame {
    TppBarCodeOrientation orientation;
    int x;
    int y;
    int wc; // the symbol's extent on the canvas
    int hc;

    TRect Map(int a1, int c1, int a2, int c2) const {
        switch (orientation) {
        case orRightToLeft:
            return {x + wc - a2, y + hc - c2, x + wc - a1, y + hc - c1};
        case orTopToBottom:
            return {x + wc - c2, y + a1, x + wc - c1, y + a2};
        case orBottomToTop:
            return {x + c1, y + hc - a2, x + c2, y + hc - a1};
        case orLeftToRight:
            break;
        }
        return {x + a1, y + c1, x + a2, y + c2};
    }
    // Where text whose cell starts at (a, c) is written with the font turned by Angle().
    TPoint MapText(int a, int c) const {
        switch (orientation) {
        case orRightToLeft:
            return {x + wc - a, y + hc - c};
        case orTopToBottom:
            return {x + wc - c, y + a};
        case orBottomToTop:
            return {x + c, y + hc - a};
        case orLeftToRight:
            break;
        }
        return {x + a, y + c};
    }
    // Degrees, counter-clockwise.
    int Angle() const {
        switch (orientation) {
        case orRightToLeft:
            return 180;
        case orTopToBottom:
            return 270;
        case orBottomToTop:
            return 90;
        case orLeftToRight:
            break;
        }
        return 0;
    }

    // With the canvas's brush; empty rectangles draw nothing.
    void Fill(TCanvas* canvas, int a1, int c1, int a2, int c2) const {
        if (a2 <= a1 || c2 <= c1) return;
        canvas->FillRect(Map(a1, c1, a2, c2));
    }
    void Text(TCanvas* canvas, int a, int c, const QString& text) const {
        if (text.isEmpty()) return;
        const TPoint p = MapText(a, c);
        ppTextOutRotated(canvas, canvas->Font(), p.X, p.Y, Angle(), text);
    }
};

TppBarCodePainter::TppBarCodePainter(TppDrawBarCode& command)
    : command_(command), pattern_(command.Pattern()), addOn_(command.AddOnPattern()) {}

TppBarCodeMeasures TppBarCodePainter::Paint(TCanvas* canvas, int x, int y, int ppiX, int ppiY,
                                            bool draw) {
    m_ = {};
    if (!canvas || ppiX <= 0 || ppiY <= 0) return m_;
    m_.PixelsPerInchX = ppiX;
    m_.PixelsPerInchY = ppiY;
    // Lengths along the symbol use the resolution of the canvas axis it runs on, lengths
    // across it the other one; the two differ only on devices that are not square.
    const bool vertical = command_.Vertical();
    const int along = vertical ? ppiY : ppiX;
    const int across = vertical ? ppiX : ppiY;
    Measure(canvas, along, across);
    if (!draw) return m_;

    const Frame frame{command_.Orientation(), x, y, vertical ? m_.Height : m_.Width,
                      vertical ? m_.Width : m_.Height};
    TBrush* brush = canvas->Brush();
    if (!command_.Transparent()) {
        brush->SetColor(command_.Color());
        brush->SetStyle(bsSolid);
        frame.Fill(canvas, 0, 0, m_.Width, m_.Height);
    }
    // Invalid data, or a symbol too wide for this device, shows only the background.
    if (!command_.CodeOK() || !command_.SymbolFits()) return m_;

    TPen* pen = canvas->Pen();
    pen->SetWidth(1);
    pen->SetStyle(psSolid);
    pen->SetColor(command_.BarColor());
    canvas->Font()->SetColor(command_.BarColor());
    brush->SetColor(command_.BarColor());
    brush->SetStyle(bsSolid);
    DrawBars(canvas, frame);
    if (command_.BearerBars()) {
        frame.Fill(canvas, 0, 0, m_.Width, 3 * m_.Module);
        frame.Fill(canvas, 0, m_.BarHeight - 3 * m_.Module, m_.Width, m_.BarHeight);
    }
    if (command_.PrintHumanReadable()) DrawText(canvas, frame);
    if (!addOn_.isEmpty()) DrawAddOn(canvas, frame);
    return m_;
}

void TppBarCodePainter::Measure(TCanvas* canvas, int along, int across) {
    const TppBarCodeType type = command_.BarCodeType();
    const TppBarCodePattern scale(command_.BarWidth(), 1, along, ppMaxSymbolColumns);
    const int n = Length(pattern_);
    m_.Module = scale.Narrow();
    if (ppIsUPCOrEAN(type))
        m_.QuietZone = scale.Width(9); // nine modules, from the unrounded module
    else if (type == bcInt2of5)
        m_.QuietZone = Round(n * 0.03);
    m_.Width = n + 2 * m_.QuietZone;
    if (!addOn_.isEmpty()) m_.Width += Length(addOn_) + 9 * m_.Module;

    int& h = m_.Height;
    const int w = m_.Width;
    if (!command_.AutoSize()) {
        const int extent = command_.Vertical() ? command_.Width() : command_.Height();
        h = std::max(0, Round(double(ppMMThousandthsToInches(extent)) * across));
    } else {
        switch (type) {
        case bcUPC_A:
        case bcUPC_E: // 73.85 modules
            h = Round(double(ppMMThousandthsToInches(Round(command_.BarWidth() * 73.85))) * across);
            break;
        case bcEAN_13:
        case bcEAN_8:
            h = Round(n * 0.85);
            break;
        case bcInt2of5:
            h = Round(w * 0.6);
            break;
        case bcCode128: // at least a quarter inch
            h = std::max(Round(w * 0.15), Round(0.25 * across));
            break;
        case bcCode39:
        case bcCodabar:
            h = Round(w * 0.25);
            break;
        case bcPostnet: // an eighth of an inch
            h = Round(across * 0.125);
            break;
        case bcFIM:
            h = 20 * m_.Module;
            break;
        case bcMSI:
            h = Round(w * 0.2);
            break;
        }
        h = std::max(h, 5);
    }

    // Point sizes are points at the resolution painted at, as on a printer's canvas.
    canvas->Font()->SetPixelsPerInch(across);
    if (command_.AutoSizeFont() && command_.CodeOK() && command_.SymbolFits())
        SizeFont(canvas, across);
    canvas->SetFont(command_.Font());
    m_.TextHeight = canvas->TextHeight(QStringLiteral("0"));

    m_.BarHeight = h;
    if (command_.PrintHumanReadable()) {
        if (command_.AutoSize())
            h += m_.TextHeight;
        else
            m_.BarHeight = std::max(0, h - m_.TextHeight);
    }
}

// The largest size from the type's start size down whose digits fit under their bars,
// copied into the command's font.
void TppBarCodePainter::SizeFont(TCanvas* canvas, int across) {
    TFont* font = command_.Font();
    const TppBarCodeType type = command_.BarCodeType();
    if (type == bcFIM) return;
    // The symbol's height in screen pixels.
    const int s = Round(double(ScreenPixelsPerInch()) / across * m_.Height);
    const int mod = m_.Module;
    const auto zero = [&] { return canvas->TextWidth(QStringLiteral("0")); };
    const auto dataWide = [&] { return zero() * command_.Data().size() > m_.Width; };
    int size = 0;
    std::function<bool()> tooWide = [] { return false; };
    switch (type) {
    case bcUPC_A:
        size = Round(s * 0.2);
        tooWide = [&] { return 5 * zero() > 36 * mod; };
        break;
    case bcUPC_E:
        size = Round(s * 0.2);
        tooWide = [&] { return 6 * zero() > 42 * mod; };
        break;
    case bcEAN_13:
        size = Round(s * 0.2);
        tooWide = [&] { return canvas->TextWidth(QStringLiteral("000000")) > 42 * mod; };
        break;
    case bcEAN_8:
        size = Round(s * 0.2);
        tooWide = [&] { return canvas->TextWidth(QStringLiteral("0000")) > 28 * mod; };
        break;
    case bcInt2of5:
        size = Round(s * 0.15);
        tooWide = dataWide;
        break;
    case bcPostnet:
        size = s / 2;
        break;
    case bcMSI:
    case bcCode128:
    case bcCode39:
    case bcCodabar:
        size = Round(s * 0.25);
        tooWide = dataWide;
        break;
    case bcFIM:
        break;
    }
    // A symbol too small for any text still gets a one-point font, never the device's
    // default size that 0 would mean; a damaged command's huge symbol does not make the
    // search below step down from millions of points.
    size = std::clamp(size, 1, 1000);
    font->SetSize(size);
    canvas->SetFont(font);
    while (size > 1 && tooWide()) {
        font->SetSize(--size);
        canvas->SetFont(font);
    }
}

void TppBarCodePainter::DrawBars(TCanvas* canvas, const Frame& frame) {
    const bool postnet = command_.BarCodeType() == bcPostnet;
    const int b = m_.BarHeight;
    // UPC and EAN bars reach halfway into the text line, less one module.
    const int length =
        ppIsUPCOrEAN(command_.BarCodeType()) ? b - m_.Module + (m_.Height - b) / 2 : b;
    const int n = Length(pattern_);
    int a = m_.QuietZone;
    for (int i = 0; i < n;) {
        const char element = pattern_[i];
        int j = i;
        while (j < n && pattern_[j] == element)
            ++j;
        const int run = j - i;
        if (a <= m_.Width) {
            if (postnet && element != '0') {
                const int height = element == '2' ? b : Round(0.4 * b);
                frame.Fill(canvas, a, b - height, a + run, b);
            } else if (!postnet && element == '1') {
                frame.Fill(canvas, a, 0, a + run, length);
            }
        }
        a += run;
        i = j;
    }
}

void TppBarCodePainter::DrawText(TCanvas* canvas, const Frame& frame) {
    const QString data = command_.Data();
    const int q = m_.QuietZone;
    const int mod = m_.Module;
    const int b = m_.BarHeight;
    const int hd = canvas->TextHeight(QStringLiteral("5"));
    TBrush* brush = canvas->Brush();
    brush->SetColor(command_.Color());
    // Blanks the bars under a group of digits.
    const auto blank = [&](int a1, int a2) { frame.Fill(canvas, a1, b, a2, b + hd); };
    // The number system and check digits of UPC, two points smaller, half their height
    // lower than the others, outside the guard bars.
    const auto sideDigits = [&](int c, const QString& first, int symbolModules) {
        TFont* font = canvas->Font();
        const int size = font->Size();
        font->SetSize(size - 2);
        const int lower = c + std::abs(font->Height()) / 2;
        const int zero = canvas->TextWidth(QStringLiteral("0"));
        frame.Text(canvas, 1, lower, first);
        frame.Text(canvas, 2 * zero + q + symbolModules * mod - zero, lower, data.right(1));
        font->SetSize(size);
    };

    switch (command_.BarCodeType()) {
    case bcUPC_A:
        blank(q + 10 * mod, q + 45 * mod);
        frame.Text(canvas, q + 10 * mod, b + mod, data.mid(1, 5));
        blank(q + 50 * mod, q + 85 * mod);
        frame.Text(canvas, q + 50 * mod, b + mod, data.mid(6, 5));
        sideDigits(b + mod, data.left(1), 95);
        break;
    case bcUPC_E:
        blank(q + 3 * mod, q + 42 * mod + 3);
        frame.Text(canvas, q + 3 * mod, b + mod, data.left(6));
        sideDigits(b + mod, QStringLiteral("0"), 51);
        break;
    case bcEAN_13:
        blank(q + 3 * mod, q + 45 * mod);
        frame.Text(canvas, q + 3 * mod, b, data.mid(1, 6));
        blank(q + 50 * mod, q + 92 * mod);
        frame.Text(canvas, q + 50 * mod, b, data.mid(7, 6));
        frame.Text(canvas, 1, b, data.left(1));
        break;
    case bcEAN_8:
        blank(q + 3 * mod, q + 31 * mod);
        frame.Text(canvas, q + 3 * mod, b, data.left(4));
        blank(q + 36 * mod, q + 64 * mod);
        frame.Text(canvas, q + 36 * mod, b, data.mid(4, 4));
        break;
    case bcFIM:
        break;
    case bcInt2of5:
    case bcCode128:
    case bcCode39:
    case bcPostnet:
    case bcCodabar:
    case bcMSI: {
        QString text = data;
        if (command_.BarCodeType() == bcCode128)
            text.removeIf([](QChar c) { return c.unicode() < 32 || c.unicode() > 126; });
        const int width = canvas->TextWidth(text);
        int a = 0;
        if (command_.Alignment() == taRightJustify)
            a = m_.Width - width;
        else if (command_.Alignment() == taCenter)
            a = (m_.Width - width) / 2;
        frame.Text(canvas, a, b, text);
        break;
    }
    }
}

// One text line lower than the symbol, nine modules after it, its digits above it.
void TppBarCodePainter::DrawAddOn(TCanvas* canvas, const Frame& frame) {
    const int start = m_.QuietZone + Length(pattern_) + 9 * m_.Module;
    const int n = Length(addOn_);
    canvas->Brush()->SetColor(command_.BarColor());
    for (int i = 0; i < n;) {
        int j = i;
        while (j < n && addOn_[j] == addOn_[i])
            ++j;
        if (addOn_[i] == '1') frame.Fill(canvas, start + i, m_.TextHeight, start + j, m_.BarHeight);
        i = j;
    }
    if (!command_.PrintHumanReadable()) return;
    const QString code = command_.AddOnCode();
    frame.Text(canvas, start + n - canvas->TextWidth(code), 0, code);
}
