#pragma once
// A drawing surface with the platform's rules over a QPainter on any QPaintDevice: text
// is placed by the top-left corner of its cell, fills leave out the right and bottom
// edges, lines leave out their last pixel, and fonts are sized in device pixels.

#include "platform/graphics/graphics.h"
#include "platform/graphics/types.h"

#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;
class QImage;
class TGraphic;

// Flags of DrawText.
enum : unsigned {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_TABSTOP = 0x80, // bits 8..15 hold the tab width in average characters
    DT_NOCLIP = 0x100,
    DT_EXTERNALLEADING = 0x200,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
};

// Raster operations of CopyRect and of drawing bitmaps.
using TCopyMode = int;
constexpr TCopyMode cmBlackness = 0x00000042;
constexpr TCopyMode cmDstInvert = 0x00550009;
constexpr TCopyMode cmMergeCopy = 0x00C000CA;
constexpr TCopyMode cmMergePaint = 0x00BB0226;
constexpr TCopyMode cmNotSrcCopy = 0x00330008;
constexpr TCopyMode cmNotSrcErase = 0x001100A6;
constexpr TCopyMode cmPatCopy = 0x00F00021;
constexpr TCopyMode cmPatInvert = 0x005A0049;
constexpr TCopyMode cmPatPaint = 0x00FB0A09;
constexpr TCopyMode cmSrcAnd = 0x008800C6;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmSrcErase = 0x00440328;
constexpr TCopyMode cmSrcInvert = 0x00660046;
constexpr TCopyMode cmSrcPaint = 0x00EE0086;
constexpr TCopyMode cmWhiteness = 0x00FF0062;

enum TFillStyle {
    fsSurface, // fill the area of the given colour
    fsBorder   // fill up to a border of the given colour
};

struct TTextMetric {
    int Height = 0; // ascent + descent
    int Ascent = 0;
    int Descent = 0;
    int InternalLeading = 0; // cell height less the character height
    int ExternalLeading = 0; // space the font asks for between lines
    int AveCharWidth = 0;
    int MaxCharWidth = 0;
};

// A saved clipping state, see SaveClip.
struct TCanvasClip {
    bool Active = false;
    TRect Rect;
};

class TCanvas : public TPersistent {
    RL_CLASS(TCanvas, TPersistent)
public:
    TCanvas();
    // Pixels per inch come from the device unless given (0).
    explicit TCanvas(QPaintDevice* device, int ppiX = 0, int ppiY = 0);
    ~TCanvas() override;

    // Ends painting on the old device. The device must outlive its use here.
    void SetDevice(QPaintDevice* device, int ppiX = 0, int ppiY = 0);
    QPaintDevice* Device();
    bool HandleAllocated() const;
    // Draws through a painter begun by its owner (a printer's page) until set to none;
    // the canvas never ends it. Pixels per inch are the painter's device's.
    void SetPainter(QPainter* painter, int ppiX, int ppiY);
    QPainter* ExternalPainter() const;
    // The painter, begun on the device, with pen, brush, font and clipping applied.
    QPainter* Painter();
    // Ends painting (the device may then be changed or read freely); the next drawing
    // begins again with the same state.
    void ReleaseHandle();

    int PixelsPerInchX() const;
    int PixelsPerInchY() const;
    void SetPixelsPerInch(int ppiX, int ppiY);

    TFont* Font() const { return font_; }
    void SetFont(TFont* value) { font_->Assign(value); }
    TPen* Pen() const { return pen_; }
    void SetPen(TPen* value) { pen_->Assign(value); }
    TBrush* Brush() const { return brush_; }
    void SetBrush(TBrush* value) { brush_->Assign(value); }
    TCopyMode CopyMode() const { return copyMode_; }
    void SetCopyMode(TCopyMode value) { copyMode_ = value; }
    TPoint PenPos() const { return penPos_; }
    void SetPenPos(const TPoint& value) { penPos_ = value; }

    // Lines and shapes.
    void MoveTo(int x, int y);
    void LineTo(int x, int y); // the end point is not drawn
    void Polyline(const std::vector<TPoint>& points);
    void Polygon(const std::vector<TPoint>& points);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void FillRect(const TRect& r);  // with the brush, no outline
    void FrameRect(const TRect& r); // one pixel wide, in the brush colour
    void FloodFill(int x, int y, TColor color, TFillStyle style);
    // Reading needs an image device; elsewhere it answers clNone.
    TColor Pixel(int x, int y);
    void SetPixel(int x, int y, TColor color);

    // Pictures and blocks of pixels; the copy mode decides how they combine.
    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& dest, TGraphic* graphic);
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);
    // Draws part of an image stretched into dest with the copy mode.
    void DrawImage(const TRect& dest, const QImage& image, const TRect& sourceRect);

    // Text.
    TTextMetric GetTextMetrics();
    TSize TextExtent(const QString& text);
    int TextWidth(const QString& text) { return TextExtent(text).cx; }
    int TextHeight(const QString& text) { return TextExtent(text).cy; }
    void TextOut(int x, int y, const QString& text);
    // TextOut clipped to r (within the clip there is): the clip is set only when the text's
    // ink crosses r.
    void TextOutWithin(const TRect& r, int x, int y, const QString& text);
    // Text at (x, y) clipped to r; an opaque brush fills r first.
    void TextRect(const TRect& r, int x, int y, const QString& text);
    // The platform's formatted text; answers the height of the text.
    int DrawText(const QString& text, TRect& r, unsigned flags);
    // Tabs go to the given positions (relative to tabOrigin); one position is a repeat
    // width; none gives eight average characters.
    TSize TabbedTextOut(int x, int y, const QString& text, const std::vector<int>& tabStops,
                        int tabOrigin);
    TSize GetTabbedTextExtent(const QString& text, const std::vector<int>& tabStops);
    // Spreads breakExtra pixels over breakCount blanks in later text output and extents.
    void SetTextJustification(int breakExtra, int breakCount);

    // Clipping: drawing stays inside the clip rectangle while one is set.
    TRect ClipRect();
    void SetClipRect(const TRect& r);
    void IntersectClipRect(const TRect& r);
    void ClearClip();
    TCanvasClip SaveClip() const { return clip_; }
    void RestoreClip(const TCanvasClip& clip);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    // Asked for the device when painting begins and none is set (e.g. a bitmap's image).
    virtual QPaintDevice* GetDevice() { return nullptr; }
    // Before every drawing operation.
    virtual void Changing();
    void Changed();
    // After the font changed (also by Assign).
    virtual void FontChanged() {}

private:
    struct Data;
    void ToolChanged(TObject* sender);
    void ApplyPen(bool forShape);
    void ApplyBrush();
    bool PenVisible() const;
    int DrawTextRun(int x, int y, const QString& text, int tabOrigin, const std::vector<int>* tabs,
                    const TRect* within = nullptr);
    int RunWidth(const QString& text, int startX, int tabOrigin, const std::vector<int>* tabs);
    void FillTextBackground(int x, int y, int width, int angleTenths);

    std::unique_ptr<Data> d_;
    TFont* font_;
    TPen* pen_;
    TBrush* brush_;
    TCopyMode copyMode_ = cmSrcCopy;
    TPoint penPos_;
    TCanvasClip clip_;
};

// A canvas for measuring as on the screen: a small image at the screen's pixels per inch.
class TScreenCanvas : public TCanvas {
    RL_CLASS(TScreenCanvas, TCanvas)
public:
    TScreenCanvas();
    ~TScreenCanvas() override;

protected:
    QPaintDevice* GetDevice() override;

private:
    std::unique_ptr<QImage> image_;
};
