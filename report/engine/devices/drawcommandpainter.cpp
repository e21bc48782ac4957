/*
 * Draws the commands of a page on a canvas, for a printer or a zoomed screen. Begin stores the
 * canvas and the mapping and has to come first; Draw then converts a command's position to device
 * pixels, stores the rectangle in the command and passes it to the method for its kind. Printer
 * output is converted straight to printer pixels, while screen output is converted to screen
 * pixels and then zoomed. The font last put on the canvas is remembered, so that a run of texts in
 * the same font need not set it again.
 */
#include "report/engine/devices/drawcommandpainter.h"

#include "platform/core/lists.h"
#include "platform/core/rounding.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "report/components/image/imagepainter.h"
#include "report/components/plaintext.h"
#include "report/components/shapes/linepainter.h"
#include "report/components/text/rotatedtext.h"
#include "report/foundation/borders.h"
#include "report/foundation/drawingaids.h"
#include "report/foundation/units.h"
#include "report/model/devices/device.h"
#include "report/model/draw/drawimage.h"
#include "report/model/draw/drawshape.h"
#include "report/model/draw/drawtext.h"

#include <QImage>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The resolution is part of the comparison because the same pixel height means another point size
// at another resolution.
bool SameFont(const TFont* a, const TFont* b) {
    return a->Name() == b->Name() && a->Height() == b->Height() &&
           a->PixelsPerInch() == b->PixelsPerInch() && a->Style() == b->Style() &&
           a->Color() == b->Color() && a->Charset() == b->Charset() && a->Pitch() == b->Pitch() &&
           a->Escapement() == b->Escapement();
}

// One unit of a font height towards 0 (a negative height is the character height).
int TowardZero(int height) {
    return height < 0 ? height + 1 : height - 1;
}

void CopyFont(TFont* target, const TFont* source) {
    target->SetPixelsPerInch(source->PixelsPerInch());
    target->Assign(const_cast<TFont*>(source));
}

} // namespace

// lastFont_ is the font a text asked for, and takenFont_ is what the canvas held after taking it.
// TakeFont needs both to know that nothing has changed.
TppDrawCommandPainter::TppDrawCommandPainter()
    : lastFont_(NewObject<TFont>()), takenFont_(NewObject<TFont>()) {}

TppDrawCommandPainter::~TppDrawCommandPainter() = default;

// ScaleX is not compared, since TakeFont sizes the font by ScaleY alone.
void TppDrawCommandPainter::Begin(TCanvas* canvas, const TppDeviceMapping& mapping) {
    // The font taken was sized for its canvas at its zoom: a zoom keeps the canvas.
    if (canvas != canvas_ || mapping.Printer != mapping_.Printer ||
        mapping.PrinterObject != mapping_.PrinterObject || mapping.ScaleY != mapping_.ScaleY)
        fontTaken_ = false;
    canvas_ = canvas;
    mapping_ = mapping;
}

// Gives pixels before zoom and offset; axis 0 is horizontal and axis 1 vertical.
int TppDrawCommandPainter::Pixels(int thousandths, int axis) const {
    if (mapping_.Printer)
        return static_cast<int>(
            ppMMThousandthsToUnits(thousandths, utPrinterPixels, axis, mapping_.PrinterObject));
    return static_cast<int>(ppMMThousandthsToUnits(thousandths, utScreenPixels, axis, nullptr));
}

int TppDrawCommandPainter::Scaled(int thousandths, int axis) const {
    const int pixels = Pixels(thousandths, axis);
    if (mapping_.Printer) return pixels;
    return RoundHalfEven(pixels * (axis == 0 ? mapping_.ScaleX : mapping_.ScaleY));
}

TRect TppDrawCommandPainter::CalcDrawPosition(TppDrawCommand* command) const {
    TRect r;
    if (mapping_.Printer) {
        r.Left = Pixels(command->Left(), 0) + mapping_.OffsetX;
        r.Top = Pixels(command->Top(), 1) + mapping_.OffsetY;
        // The right edge is converted from the sum, not from the width alone, so that a command
        // starting where this one ends gets the same pixel.
        r.Right = Pixels(command->Left() + command->Width(), 0) + mapping_.OffsetX;
        r.Bottom = Pixels(command->Top() + command->Height(), 1) + mapping_.OffsetY;
    } else {
        const int x = Pixels(command->Left(), 0);
        const int y = Pixels(command->Top(), 1);
        const int w = Pixels(command->Width(), 0);
        const int h = Pixels(command->Height(), 1);
        // Both edges are zoomed as positions. With x 3, w 3 and a zoom of 1.5, the left edge is 4
        // (from 4.5) and the right one 9, where a neighbour at x 6 begins. Zooming the width by
        // itself would give 4 + 4 = 8 and leave a gap.
        r.Left = RoundHalfEven(x * mapping_.ScaleX) + mapping_.OffsetX;
        r.Top = RoundHalfEven(y * mapping_.ScaleY) + mapping_.OffsetY;
        r.Right = RoundHalfEven((x + w) * mapping_.ScaleX) + mapping_.OffsetX;
        r.Bottom = RoundHalfEven((y + h) * mapping_.ScaleY) + mapping_.OffsetY;
    }
    // The drawing methods read the rectangle back through GetDrawRect, and text drawing may
    // replace it with the box it really used.
    command->SetDrawRect(r);
    return r;
}

bool TppDrawCommandPainter::Draw(TppDrawCommand* command) {
    if (!canvas_ || !command) return false;
    if (auto* text = dynamic_cast<TppDrawText*>(command)) {
        CalcDrawPosition(command);
        DrawText(text);
    } else if (auto* shape = dynamic_cast<TppDrawShape*>(command)) {
        // Shapes and lines get their border here. Texts and images draw their own, a text because
        // its box may change while it is drawn.
        const TRect r = CalcDrawPosition(command);
        DrawShape(shape);
        DrawBorder(shape, r);
    } else if (auto* line = dynamic_cast<TppDrawLine*>(command)) {
        const TRect r = CalcDrawPosition(command);
        DrawLine(line);
        DrawBorder(line, r);
    } else if (auto* image = dynamic_cast<TppDrawImage*>(command)) {
        CalcDrawPosition(command);
        DrawImage(image);
    } else {
        return false;
    }
    return true;
}

// --- borders, shapes and lines -----------------------------------------------------------------

void TppDrawCommandPainter::DrawBorder(TppDrawCommand* command, const TRect& rect) {
    const TppBorder* border = command ? command->Border() : nullptr;
    if (!canvas_ || !border || !border->Visible()) return;
    TPen* pen = canvas_->Pen();
    pen->SetStyle(border->Style());
    pen->SetColor(border->Color());
    pen->SetMode(pmCopy);
    // The thickness is made of one-pixel lines side by side, so the pen itself stays at width 1.
    pen->SetWidth(1);
    const double weight = border->Weight();
    int across = 0; // the left and right sides
    int down = 0;   // the top and bottom sides
    if (mapping_.Printer) {
        // The weight is in points, 72 to the inch: 1.5 points at 600 pixels per inch are 12.5,
        // rounded to 12 lines. The minimum of 1 keeps a very thin border visible.
        across = std::max(1, RoundHalfEven(mapping_.PixelsPerInchX * weight / 72));
        down = std::max(1, RoundHalfEven(mapping_.PixelsPerInchY * weight / 72));
    } else {
        // On the screen all four sides share the horizontal resolution and zoom, so they come out
        // equally thick.
        across = down =
            std::max(1, RoundHalfEven(mapping_.PixelsPerInchX * weight / 72 * mapping_.ScaleX));
    }
    const TppBorderPositions sides = border->BorderPositions();
    // The sides grow inward: with a thickness of 3, a left edge at 10 fills columns 10, 11 and 12,
    // and a right edge at 50 fills 50, 49 and 48.
    for (int k = 0; k < across; ++k) {
        if (sides.Contains(bpLeft)) {
            canvas_->MoveTo(rect.Left + k, rect.Top);
            canvas_->LineTo(rect.Left + k, rect.Bottom);
        }
        if (sides.Contains(bpRight)) {
            canvas_->MoveTo(rect.Right - k, rect.Top);
            canvas_->LineTo(rect.Right - k, rect.Bottom);
        }
    }
    for (int k = 0; k < down; ++k) {
        if (sides.Contains(bpTop)) {
            canvas_->MoveTo(rect.Left, rect.Top + k);
            canvas_->LineTo(rect.Right, rect.Top + k);
        }
        if (sides.Contains(bpBottom)) {
            canvas_->MoveTo(rect.Left, rect.Bottom - k);
            canvas_->LineTo(rect.Right, rect.Bottom - k);
        }
    }
}

void TppDrawCommandPainter::DrawShape(TppDrawShape* shape) {
    if (!canvas_) return;
    canvas_->SetPen(shape->Pen());
    canvas_->SetBrush(shape->Brush());
    const int penWidth = shape->Pen()->Width();
    // The pen width is in screen pixels and is converted after SetPen, which brings in the shape's
    // own width. A width of 0 becomes 1 on the printer and stays 0 on the screen.
    if (mapping_.Printer)
        canvas_->Pen()->SetWidth(penWidth == 0
                                     ? 1
                                     : static_cast<int>(ppScreenPixelsToUnits(
                                           penWidth, utPrinterPixels, 0, mapping_.PrinterObject)));
    else
        canvas_->Pen()->SetWidth(RoundHalfEven(penWidth * mapping_.ScaleX));
    const TRect r = shape->GetDrawRect();
    switch (shape->ShapeType()) {
    case stRoundRect:
    case stRoundSquare:
        canvas_->RoundRect(r.Left, r.Top, r.Right, r.Bottom, Scaled(shape->XCornerRound(), 0),
                           Scaled(shape->YCornerRound(), 1));
        break;
    case stEllipse:
    case stCircle:
        canvas_->Ellipse(r);
        break;
    default:
        // The - 1 puts the right and bottom strokes on the last pixels inside the rectangle, and
        // the first point is repeated to close the outline.
        if (mapping_.Printer && shape->Brush()->Style() == bsClear) {
            // Some print paths fill a rectangle whatever the brush: an outline only.
            canvas_->Polyline({{r.Left, r.Top},
                               {r.Right - 1, r.Top},
                               {r.Right - 1, r.Bottom - 1},
                               {r.Left, r.Bottom - 1},
                               {r.Left, r.Top}});
        } else {
            canvas_->Rectangle(r);
        }
        break;
    }
}

void TppDrawCommandPainter::DrawLine(TppDrawLine* line) {
    if (!canvas_) return;
    const TppLinePositionType position = line->LinePosition();
    // The thickness of a vertical line is measured across the page, so the horizontal resolution
    // and axis 0 apply to it.
    const bool vertical = position == lpLeft || position == lpRight;
    const TRect r = line->GetDrawRect();
    int n = 0;
    int gap = 0; // from the first line of a double line to the second
    if (mapping_.Printer) {
        const int ppi = vertical ? mapping_.PixelsPerInchX : mapping_.PixelsPerInchY;
        // One point at 300 pixels per inch is 4.17, so n is 4. The second line of a double line
        // then starts 8 pixels after the first, which leaves a gap as wide as the line. With a pen
        // of width 0 the distance is two screen pixels in printer units instead.
        n = std::max(1, RoundHalfEven(line->Weight() * ppi / 72));
        gap = line->Pen()->Width() != 0
                  ? 2 * n
                  : static_cast<int>(ppScreenPixelsToUnits(2, utPrinterPixels, vertical ? 0 : 1,
                                                           mapping_.PrinterObject));
    } else {
        n = std::max(
            1, RoundHalfEven(mapping_.PixelsPerInchX * line->Weight() / 72 * mapping_.ScaleX));
        gap = 2 * n;
    }
    canvas_->SetPen(line->Pen());
    ppDrawLineInRect(canvas_, r, position, line->LineStyle(), n, gap, !mapping_.Printer);
}

// --- images ------------------------------------------------------------------------------------

void TppDrawCommandPainter::DrawImage(TppDrawImage* image) {
    if (!canvas_ || !image->Picture()) return;
    TGraphic* graphic = image->Picture()->Graphic();
    if (!graphic || graphic->Empty()) return;
    const TRect rect = image->GetDrawRect();
    // Device pixels per screen pixel: a picture's own size is counted in screen pixels.
    double scaleX = mapping_.ScaleX;
    double scaleY = mapping_.ScaleY;
    if (mapping_.Printer) {
        // At 600 printer and 96 screen pixels per inch, each picture pixel covers 6.25 device
        // pixels.
        scaleX = static_cast<double>(mapping_.PixelsPerInchX) / ScreenPixelsPerInch();
        scaleY = static_cast<double>(mapping_.PixelsPerInchY) / ScreenPixelsPerInch();
    }
    // An empty rectangle skips the transparent path, which would need a work canvas without any
    // area.
    if (!image->Transparent()) {
        ppDrawImageCommand(canvas_, image, rect, scaleX, scaleY);
    } else if (!rect.IsEmpty()) {
        // Composed on white first, so the page shows through white and the picture's
        // transparent colour alike.
        TppDeviceCompatibleCanvas work(canvas_, rect.Height(), rect.Width());
        // The work canvas has its own origin, so the picture is drawn at 0, 0 there and only the
        // finished image goes to the place on the page.
        ppDrawImageCommand(&work, image, TRect{0, 0, rect.Width(), rect.Height()}, scaleX, scaleY);
        DrawTransparent(work.Image(), rect);
    }
    DrawBorder(image, rect);
}

void TppDrawCommandPainter::DrawTransparent(const QImage& image, const TRect& rect) {
    // The copy mode belongs to the canvas and would affect later images, so it is put back on both
    // ways out.
    const TCopyMode mode = canvas_->CopyMode();
    const auto restore = qScopeGuard([&] { canvas_->SetCopyMode(mode); });
    const TRect source{0, 0, image.width(), image.height()};
    if (mapping_.RasterOperations) {
        // A bitwise AND with white keeps the page's pixel and one with black gives black. Other
        // colours mix with what already lies on the page.
        canvas_->SetCopyMode(cmSrcAnd);
        canvas_->DrawImage(rect, image, source);
        return;
    }
    // A print engine has no raster operations: white becomes transparent instead, and the
    // picture goes down as one image.
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
    // The mask ignores the alpha byte and matches pure white only: 0xFFFFFFFF becomes 0, fully
    // transparent, while 0xFFFEFFFF stays as it is. The 32-bit format makes it valid to read a
    // scan line as QRgb values.
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = 0;
    }
    canvas_->SetCopyMode(cmSrcCopy);
    canvas_->DrawImage(rect, keyed, source);
}

// --- text --------------------------------------------------------------------------------------

void TppDrawCommandPainter::TakeFont(const TFont* font) {
    TFont* canvasFont = canvas_->Font();
    // The canvas font is compared as well, because it can change between two texts: DrawPlainText
    // itself shrinks it to fit a memo. Without that test the next text in the same font would be
    // drawn too small.
    if (fontTaken_ && SameFont(lastFont_.get(), font) && SameFont(takenFont_.get(), canvasFont))
        return;
    CopyFont(lastFont_.get(), font);
    if (mapping_.Printer) {
        // The printer's canvas keeps the point size at its own resolution.
        canvas_->SetFont(const_cast<TFont*>(font));
    } else {
        canvasFont->Assign(const_cast<TFont*>(font));
        canvasFont->SetName(TppDeviceSubstitutions::SubstituteFontName(font->Name()));
        // The sign of the height is kept: -11 at a zoom of 0.5 is -5.5, rounded to -6. A height
        // that rounds to 0 is held at -1, since 0 asks for a default size rather than a tiny one.
        const int height = RoundHalfEven(canvasFont->Height() * mapping_.ScaleY);
        canvasFont->SetHeight(height == 0 ? -1 : height);
    }
    // Copied after the last change, so that the next comparison is made with the font as the
    // canvas really holds it.
    CopyFont(takenFont_.get(), canvas_->Font());
    fontTaken_ = true;
}

void TppDrawCommandPainter::DrawText(TppDrawText* text) {
    if (!canvas_) return;
    if (text->Angle() != 0)
        DrawRotatedText(text, text->GetDrawRect());
    else
        DrawPlainText(text, text->GetDrawRect());
}

void TppDrawCommandPainter::DrawRotatedText(TppDrawText* text, TRect rect) {
    TCanvas* canvas = canvas_;
    const bool printer = mapping_.Printer;
    // A copy, so that the substituted name for the screen does not reach the command's own font.
    TOwned<TFont> font(NewObject<TFont>());
    CopyFont(font.get(), text->Font());
    if (!printer) font->SetName(TppDeviceSubstitutions::SubstituteFontName(font->Name()));

    // The rectangle already contains the page offset, so only the scaled distance from its corner
    // is added.
    TPoint origin{rect.Left + Scaled(text->RotatedOriginLeft(), 0),
                  rect.Top + Scaled(text->RotatedOriginTop(), 1)};
    // Measured again on this device: an auto-sized text may need another box here.
    const TRect bounds = TppRotatedText::CalcBounds(
        canvas, text->Text(), font.get(), text->Left(), text->Top(), text->Width(), text->Height(),
        text->Angle(), text->AutoSize(), text->Alignment(), nullptr);
    const int width = Scaled(bounds.Width(), 0);
    const int height = Scaled(bounds.Height(), 1);
    // The box is placed anew only if its size on this device differs from the stored one. For an
    // auto-sized text the origin follows by the same difference, so that the text stays within its
    // moved box.
    if (width != rect.Width() || height != rect.Height()) {
        const TRect placed = TppRotatedText::CalcAlignedRect(text, rect.Left, rect.Top, width,
                                                             height, rect.Width(), rect.Height());
        if (text->AutoSize())
            origin = TppRotatedText::CalcLineOrigin(origin, text, width - rect.Width(),
                                                    height - rect.Height());
        rect = placed;
        // Stored so that the command reports the box that is really painted.
        text->SetDrawRect(rect);
    }
    if (!text->Transparent()) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(text->Color());
        canvas->FillRect(rect);
    }
    canvas->Brush()->SetStyle(bsClear);
    if (text->Border()->Visible())
        ppBorderInsetPoint(*text->Border(), text->Angle(), origin,
                           printer ? mapping_.PrinterObject : nullptr, origin.Y, origin.X);
    {
        // The turned font is made at the resolution of the canvas's fonts: zoomed there.
        TFont* canvasFont = canvas->Font();
        // The zoom goes into the resolution for this one call: 96 pixels per inch at 1.5 give 144.
        // It is restored afterwards because SameFont compares it, and a changed value would make
        // TakeFont set the font again.
        const int ppi = canvasFont->PixelsPerInch();
        const auto restore = qScopeGuard([&] { canvasFont->SetPixelsPerInch(ppi); });
        if (!printer)
            canvasFont->SetPixelsPerInch(
                std::max(1, RoundHalfEven(mapping_.PixelsPerInchY * mapping_.ScaleY)));
        TppRotatedText::TextOutRotated(canvas, font.get(), origin.X, origin.Y, text->Angle(),
                                       text->Text());
    }
    DrawBorder(text, rect);
}

void TppDrawCommandPainter::DrawPlainText(TppDrawText* text, TRect rect) {
    // The step numbers below are not the order of execution: the lines of step 6 are gathered
    // first because step 4 fits the font to them. rect is a working copy, and the command's own
    // rectangle changes only at the end, for an auto-sized text.
    TCanvas* canvas = canvas_;
    const bool printer = mapping_.Printer;
    const bool memo = text->IsMemo();
    const TppBorder* border = text->Border();
    const TppBorderPositions sides =
        border->Visible() ? border->BorderPositions() : TppBorderPositions{};

    // 1. Tab stops and the border's thickness.
    std::vector<int> tabs;
    int tabCount = 0;
    if (memo && text->TabStopPositions()->Count() > 0) {
        TppPlainText::ConvertTabStops(printer ? utPrinterPixels : utScreenPixels,
                                      text->TabStopPositions(),
                                      printer ? mapping_.PrinterObject : nullptr, tabCount, tabs);
        // The converted stops are screen pixels without zoom: a stop at 48 moves to 72 at 1.5.
        if (!printer)
            for (int& tab : tabs)
                tab = RoundHalfEven(tab * mapping_.ScaleX);
    }
    int across = 0; // beside the left and right sides
    int down = 0;   // below the top side, above the bottom one
    if (printer) {
        across = RoundHalfEven(mapping_.PixelsPerInchX * border->Weight() / 72.0);
        down = RoundHalfEven(mapping_.PixelsPerInchY * border->Weight() / 72.0);
    } else {
        across = down = RoundHalfEven(border->GetScreenPixelWeight() * mapping_.ScaleX);
    }
    // Only a side that is shown takes room from the text; without a visible border all four insets
    // are 0.
    const int leftInset = sides.Contains(bpLeft) ? across : 0;
    const int rightInset = sides.Contains(bpRight) ? across : 0;
    const int topInset = sides.Contains(bpTop) ? down : 0;
    const int bottomInset = sides.Contains(bpBottom) ? down : 0;

    // 2., 3. The font and the line height.
    TakeFont(text->Font());
    TFont* font = canvas->Font();
    TTextMetric tm = canvas->GetTextMetrics();
    // A memo brings its own leading, converted for the device. Other text uses the external
    // leading of the font just taken, so the font must be set before this.
    int leading = memo ? (printer ? Pixels(text->Leading(), 1) : Scaled(text->Leading(), 1))
                       : tm.ExternalLeading;
    int lineHeight = leading + tm.Height;
    // The box grows to at least one line, so that the background filled later covers the text.
    if (text->AutoSize() && !text->WordWrap() && !text->Text().isEmpty())
        rect.Bottom = std::max(rect.Bottom, rect.Top + lineHeight);

    // 6. The lines.
    QStringList lines;
    if (text->WordWrap()) {
        TStrings* wrapped = text->WrappedText();
        for (int i = 0; i < wrapped->Count(); ++i)
            lines << wrapped->Strings(i);
    } else {
        lines << text->Text();
    }
    const QString marker = TppTextMarkups::ParagraphEndMarker();
    const int count = static_cast<int>(lines.size());
    // The index of the last line to draw. The fitting may lower it, while count remains the number
    // of all lines.
    int last = count - 1;

    // 4. The zoomed screen fits a memo into its box: narrower font, then tighter lines.
    if (!printer && memo && count > 1) {
        // The lines arrive already broken, and a zoomed font can come out wider than the box they
        // were broken for. The height shrinks one unit at a time and carries over from line to
        // line, so one size serves the whole memo; it stops at one unit even if a line is still
        // too wide.
        int height = font->Height();
        for (const QString& line : lines) {
            if (std::abs(height) < 2) break;
            const QString plain = TppPlainText::RemoveAll(line, marker);
            int width = TppPlainText::GetTabbedTextWidth(canvas, plain, tabs, tabCount);
            while (width > rect.Width() && std::abs(height) > 1) {
                height = TowardZero(height);
                font->SetHeight(height);
                width = TppPlainText::GetTabbedTextWidth(canvas, plain, tabs, tabCount);
            }
        }
        // The font may have shrunk, so its metrics are read again before the line height is used.
        tm = canvas->GetTextMetrics();
        lineHeight = leading + tm.Height;
        // Rounded down: lines spaced a rounding further apart than the box allows would push
        // the last ones below it, where the line limit leaves them out.
        const int ideal = rect.Height() / count;
        // Within a tenth, the ideal height is simply taken, be it tighter or looser. A box of 100
        // with 7 lines has an ideal of 14: a line height of 15 is off by 1, within 1.5, and
        // becomes 14, while 17 is off by 3, more than 1.7, and goes to the loop.
        if (std::abs(ideal - lineHeight) <= lineHeight * 0.1) {
            lineHeight = ideal;
        } else {
            // Takes from the leading first and from the font only when no leading is left. Seven
            // lines of 17 with a leading of 3 need 119 of 100 pixels; three steps bring them to 14
            // and 98, with the font untouched.
            while (count * lineHeight > rect.Height() && std::abs(height) > 1) {
                if (leading > 0) {
                    --leading;
                } else {
                    height = TowardZero(height);
                    font->SetHeight(height);
                    tm = canvas->GetTextMetrics();
                }
                lineHeight = leading + tm.Height;
            }
        }
        // Reached when even the smallest font is too tall. A box of 20 with lines of 3 limits the
        // index to 7 (from 6.67). The test for a positive line height guards the division.
        if (count * lineHeight > rect.Height() && lineHeight > 0)
            last = std::min(last, RoundHalfEven(static_cast<double>(rect.Height()) / lineHeight));
    }

    // 5. A font fitted to nothing still draws, clipped and without tabs.
    bool clipped = !memo && !text->AutoSize();
    if (font->Height() == 0) {
        font->SetHeight(-1);
        if (memo) {
            clipped = true;
            tabs.clear();
            tabCount = 0;
        }
    }

    // 7. An auto-sized text takes the width of its widest line.
    if (text->AutoSize()) {
        // Measured without the paragraph marker, which is not drawn, and with the same tab stops
        // as the output.
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest,
                              TppPlainText::GetTabbedTextWidth(
                                  canvas, TppPlainText::RemoveAll(line, marker), tabs, tabCount));
        const int width = widest + leftInset + rightInset;
        // The alignment decides what stays in place: the right edge, the middle or the left edge.
        // Centred, a box from 10 to 110 with a width of 60 moves to 30 to 90.
        switch (text->Alignment()) {
        case taRightJustify:
            rect.Left = rect.Right - width;
            break;
        case taCenter:
            rect.Left += RoundHalfEven((rect.Width() - width) / 2.0);
            rect.Right = rect.Left + width;
            break;
        default:
            rect.Right = rect.Left + width;
            break;
        }
    }
    // Kept because step 8 may lengthen rect by the border's thickness on a printer, and the size
    // recorded in step 10 must not include that.
    const TRect box = rect;

    // 8. The background.
    if (!text->Transparent()) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(text->Color());
        canvas->FillRect(rect);
        if (printer && border->Visible()) rect.Bottom += down;
    }
    canvas->Brush()->SetStyle(bsClear);

    // 9. The lines, one below the other.
    {
        const TCanvasClip clip = canvas->SaveClip();
        // Runs on every way out. Justification left on the canvas would stretch the spaces of the
        // next text.
        const auto restore = qScopeGuard([&] {
            canvas->RestoreClip(clip);
            canvas->SetTextJustification(0, 0);
        });
        // A plain line is clipped only where it overflows its box (TextOutWithin).
        if (clipped && memo) canvas->IntersectClipRect(rect);
        const TRect inner{rect.Left + leftInset, rect.Top, rect.Right - rightInset, rect.Bottom};
        for (int i = 0; i <= last; ++i) {
            // Tested on the raw line, since the next statement strips the marker.
            const bool paragraphEnd = lines[i].endsWith(marker);
            QString line = TppPlainText::RemoveAll(lines[i], marker);
            const int y = rect.Top + i * lineHeight + topInset;
            // Measured on demand: a left-aligned line never needs its width.
            auto width = [&] {
                return TppPlainText::GetTabbedTextWidth(canvas, line, tabs, tabCount);
            };
            int x = rect.Left + leftInset;
            switch (text->TextAlignment()) {
            case taRightJustified:
                x = rect.Right - width() - rightInset;
                break;
            case taCentered:
                // Centres in the whole box without regard to the insets: a width of 61 in a box of
                // 100 gives 19.5 - 0.5 = 19 from the left edge.
                x = RoundHalfEven((rect.Width() - width()) / 2.0 - 0.5) + rect.Left;
                break;
            case taFullJustified:
                // A line that ends a paragraph is not stretched, and the last line of the text
                // only on request. The test uses count, not last, so the last line drawn after a
                // cut is still justified. The other branch clears the justification that the line
                // before may have left.
                if (!paragraphEnd && (i + 1 < count || text->ForceJustifyLastLine()))
                    TppPlainText::JustifyLine(canvas, inner, tabs, tabCount, line);
                else
                    canvas->SetTextJustification(0, 0);
                break;
            default:
                break;
            }
            // Tab stops count from x, the start of the line itself, and only the first tabCount
            // entries are passed on.
            if (memo)
                canvas->TabbedTextOut(x, y, line,
                                      std::vector<int>(tabs.begin(), tabs.begin() + tabCount), x);
            else if (clipped)
                canvas->TextOutWithin(rect, x, y, line);
            else
                canvas->TextOut(x, y, line);
        }
    }

    // 10. What was drawn, for the border and for text search.
    TRect drawn = text->GetDrawRect();
    if (text->AutoSize()) {
        // The height follows from all lines plus the insets: two lines of 15 with a border of 1
        // above and below give 32.
        drawn = TRect{box.Left, box.Top, box.Right,
                      box.Top + count * lineHeight + topInset + bottomInset};
        text->SetDrawRect(drawn);
    }
    // Only the screen records these values. The zoom is divided out before the conversion, so a
    // line height of 30 at a zoom of 2 is stored as that of 15 pixels.
    if (!printer) {
        text->SetScreenFontHeight(font->Height());
        text->SetLineHeight(ppUnitsToMMThousandths(
            utScreenPixels, 1, nullptr, static_cast<float>(lineHeight / mapping_.ScaleY)));
        text->SetLayoutWidth(ppUnitsToMMThousandths(
            utScreenPixels, 0, nullptr, static_cast<float>(box.Width() / mapping_.ScaleX)));
    }
    // Uses the recorded box rather than rect, which may have been lengthened for the background.
    DrawBorder(text, drawn);
}
