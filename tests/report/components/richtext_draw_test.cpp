// Rich text draw commands drawn by printer and screen devices onto images: compared with
// reference pictures, transparency, background and border alone, and a text split over two
// pages whose lines join without gap or overlap.
#include "image_devices.h"
#include "richtext_support.h"

#include "platform/core/streams.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "report/components/richtext/drawrichtext.h"
#include "report/components/richtext/rtfengine.h"
#include "report/foundation/borders.h"
#include "report/model/devices/device.h"
#include "tests/support/reference_image.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kInch = 25400; // thousandths of a millimetre

// Paints straight onto the page image, so it has to run before Draw: a transparent command is then
// tested over something other than white paper. The canvas brush keeps the style and colour set
// here.
void Fill(TImagePage& page, const TRect& r, TColor color) {
    page.Canvas()->Brush()->SetStyle(bsSolid);
    page.Canvas()->Brush()->SetColor(color);
    page.Canvas()->FillRect(r);
}

// Mixes centred, right-aligned, bold, italic, underlined, coloured and tabbed text in three fonts,
// so that one picture covers them together. \fs counts half points, so \fs28 is 14 points; \tx1440
// sets a tab stop at 1440 twips, one inch. The lone semicolon that opens the colour table makes
// entry 0 the default colour, which \cf0 returns to.
const QByteArray kStyledReceipt =
    R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1 Times New Roman;}{\f2 Courier New;}})"
    R"({\colortbl ;\red200\green0\blue0;\red0\green0\blue160;})"
    R"(\pard\qc\b\fs28 Trust Account Receipt\b0\par)"
    R"(\pard\fs20 Received from \i Ann Smith\i0  the sum of \ul\cf1 $1,250.00\ulnone\cf0  )"
    R"(for the deposit on Lot 12, to be held in trust until settlement.\par)"
    R"(\pard\tx1440\f2\fs18 Date:\tab 2024-05-01\par)"
    R"(\pard\qr\f1\fs22\cf2 Paid in full, thank you.\par})";

// The bounds are in thousandths of a millimetre; the device turns them into pixels when it draws.
// The command is made without an owner, so the caller has to take it, as the tests do with TOwned.
// Tests that want part of the text narrow the range of 0 to -1 afterwards.
TppDrawRichText* NewRichTextAt(int left, int top, int width, int height, const QByteArray& rtf) {
    auto* c = NewObject<TppDrawRichText>(nullptr);
    c->SetBounds(left, top, width, height);
    c->RichTextStream()->WriteByteArray(rtf);
    c->SetStartCharPos(0);
    c->SetEndCharPos(-1);
    return c;
}

// The first position of the paragraph that holds the text.
int PositionOf(const QByteArray& rtf, const QString& text) {
    // Gives the position of the match itself. "Received" opens its paragraph, so here that is also
    // where a line begins.
    return LoadedRichEdit(rtf)->FindText(text, 0, -1, {});
}

// Coloured text counts as dark as well: qGray weighs red, green and blue by 11, 16 and 5 parts of
// 32, so the receipt's red of 200 gives 68 and its blue of 160 gives 25. Silver, at 192, does not
// count, so text can be counted on a grey ground.
bool Dark(QRgb p) {
    return qGray(p) < 128;
}

int DarkPixels(const QImage& image, const TRect& r) {
    // Right and Bottom are exclusive, and the rectangle is not clipped here, so it must lie inside
    // the image.
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (Dark(image.pixel(x, y))) ++n;
    return n;
}

TEST(DrawRichTextOnDevices, APrinterPageMatchesItsReference) {
    TOwned<TImagePrinterDevice> printer(NewObject<TImagePrinterDevice>(600, 380, 150));
    const TRect grey{20, 200, 590, 370};
    Fill(printer->page, grey, clSilver);
    // A font and size chosen to differ from what the receipt uses last, so that a text font left
    // behind on the canvas would show in the checks after drawing.
    printer->GetCanvas()->Font()->SetName(QStringLiteral("Courier New"));
    printer->GetCanvas()->Font()->SetSize(7);

    TOwned<TppDrawRichText> opaque(
        NewRichTextAt(kInch / 5, kInch / 5, 37 * kInch / 10, kInch, kStyledReceipt));
    opaque->SetColor(0x00C0FFFF);
    opaque->Border()->SetBorderPositions({bpLeft, bpTop, bpRight, bpBottom});
    opaque->Border()->SetWeight(1);
    // From the second paragraph on, over the grey: nothing but the text is drawn.
    TOwned<TppDrawRichText> transparent(
        NewRichTextAt(kInch / 5, 7 * kInch / 5, 37 * kInch / 10, 4 * kInch / 5, kStyledReceipt));
    transparent->SetTransparent(true);
    transparent->SetStartCharPos(PositionOf(kStyledReceipt, QStringLiteral("Received")));

    EXPECT_TRUE(opaque->Draw(printer.get()));
    EXPECT_TRUE(transparent->Draw(printer.get()));
    // At 150 pixels per inch the left and top of 0.2 inch are 30, the right edge at 3.9 inches is
    // 585 and the bottom at 1.2 inches is 180.
    EXPECT_EQ(opaque->GetDrawRect(), (TRect{30, 30, 585, 180}));
    // Only the command with a border asks for one, around its whole rectangle.
    EXPECT_EQ(printer->page.borders, QStringList{"border 30 30 585 180"});
    // The canvas keeps the font it had.
    EXPECT_EQ(printer->GetCanvas()->Font()->Name(), "Courier New");
    EXPECT_EQ(printer->GetCanvas()->Font()->Size(), 7);

    const QImage page = printer->page.Image();
    ExpectMatchesReference(page, QStringLiteral("richtext/draw-printer.png"));
    // The grey shows around the transparent command's text.
    EXPECT_EQ(page.pixel(575, 365), QColor(Qt::lightGray).rgb());
}

TEST(DrawRichTextOnDevices, TheScreenShowsThePrintersLinesZoomed) {
    // The shared printer has to be in place before Draw, since the screen takes its line breaks
    // from it. Its 300 per inch differs from the screen's 96, so lines measured on the screen
    // itself could break elsewhere than in the reference.
    const TSharedPrinterScope printer(300);
    TOwned<TImageScreenDevice> screen(NewObject<TImageScreenDevice>(600, 340, 1.5));
    const TRect grey{15, 190, 585, 330};
    Fill(screen->page, grey, clSilver);
    TOwned<TppDrawRichText> opaque(
        NewRichTextAt(kInch / 5, kInch / 5, 37 * kInch / 10, kInch, kStyledReceipt));
    opaque->SetColor(0x00C0FFFF);
    opaque->Border()->SetBorderPositions({bpTop, bpBottom});
    TOwned<TppDrawRichText> transparent(
        NewRichTextAt(kInch / 5, 7 * kInch / 5, 37 * kInch / 10, 4 * kInch / 5, kStyledReceipt));
    transparent->SetTransparent(true);

    EXPECT_TRUE(opaque->Draw(screen.get()));
    EXPECT_TRUE(transparent->Draw(screen.get()));
    // 0.2 inch at 96 per inch is 19 pixels, zoomed by 1.5: 29.
    EXPECT_EQ(opaque->GetDrawRect(), (TRect{29, 29, 561, 173}));
    // Each edge is rounded to whole pixels before the zoom: the right edge at 3.9 inches is 374
    // pixels, then 561, and the bottom at 1.2 inches is 115, then 172.5, which becomes 173.
    EXPECT_EQ(screen->page.borders, QStringList{"border 29 29 561 173"});

    const QImage page = screen->page.Image();
    ExpectMatchesReference(page, QStringLiteral("richtext/draw-screen.png"));
    const TRect text = transparent->GetDrawRect();
    // Backs up the picture comparison: text that was lost altogether fails here whatever the
    // reference shows. The grey fill is too light to add to the count.
    EXPECT_GT(DarkPixels(page, text), 500);
    // White in the rendered text lets the page show through.
    EXPECT_EQ(page.pixel(text.Right - 3, text.Bottom - 3), QColor(Qt::lightGray).rgb());
}

TEST(DrawRichTextOnDevices, WithoutAPrinterTheScreenMeasuresItself) {
    const TSharedPrinterScope none(0);
    ASSERT_EQ(ppGetSharedPrinter(), nullptr);
    TOwned<TImageScreenDevice> screen(NewObject<TImageScreenDevice>(400, 200, 1));
    TOwned<TppDrawRichText> command(
        NewRichTextAt(kInch / 5, kInch / 5, 37 * kInch / 10, kInch, kStyledReceipt));
    EXPECT_TRUE(command->Draw(screen.get()));
    const QImage page = screen->page.Image();
    const TRect r = command->GetDrawRect();
    EXPECT_GT(DarkPixels(page, r), 500);
    // Rows above the command must stay free of ink. The strip is as wide as the page, so text
    // placed too high is found at any column.
    EXPECT_EQ(DarkPixels(page, TRect{0, 0, 400, r.Top}), 0);
}

TEST(DrawRichTextOnDevices, AnEmptyTextDrawsOnlyItsBackgroundAndBorder) {
    const TSharedPrinterScope none(0);
    TOwned<TImagePrinterDevice> printer(NewObject<TImagePrinterDevice>(200, 120, 96));
    TOwned<TImageScreenDevice> screen(NewObject<TImageScreenDevice>(200, 120, 1));
    struct Case {
        const char* device;
        TppDevice* it;
        TImagePage* page;
    };
    // Both devices go through the same checks. At 96 pixels per inch, and at a zoom of 1 on the
    // screen, the quarter inch, inch and half inch give whole pixels, so one expected rectangle
    // serves both.
    for (const Case& c : {Case{"printer", printer.get(), &printer->page},
                          Case{"screen", screen.get(), &screen->page}}) {
        SCOPED_TRACE(c.device);
        TOwned<TppDrawRichText> command(NewRichTextAt(kInch / 4, kInch / 4, kInch, kInch / 2, {}));
        command->SetColor(clYellow);
        command->Border()->SetBorderPositions({bpLeft, bpRight});
        command->Border()->SetWeight(3);
        EXPECT_TRUE(command->Draw(c.it));
        const QImage page = c.page->Image();
        const TRect r = command->GetDrawRect();
        ASSERT_EQ(r, (TRect{24, 24, 120, 72}));
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                // The yellow has to reach right up to the rectangle's edges, even with left and
                // right borders of weight 3. These test devices therefore leave no border in the
                // image; they note it as a string in page.borders, which is checked separately.
                const QRgb expected =
                    r.Contains(TPoint{x, y}) ? qRgb(255, 255, 0) : qRgb(255, 255, 255);
                ASSERT_EQ(page.pixel(x, y), expected) << x << "," << y;
            }
        // The device draws the border around the whole rectangle.
        EXPECT_EQ(c.page->borders, QStringList{"border 24 24 120 72"});
    }
}

TEST(DrawRichTextOnDevices, OtherDevicesDrawNothing) {
    TOwned<TppDevice> file(NewObject<TppDevice>(nullptr));
    TOwned<TppDrawRichText> command(NewRichTextAt(0, 0, kInch, kInch, kStyledReceipt));
    // Draw has to refuse before it works out a position: the draw rectangle is still empty after
    // both calls, the one with a plain TppDevice and the one with null.
    EXPECT_FALSE(command->Draw(file.get()));
    EXPECT_FALSE(command->Draw(nullptr));
    EXPECT_EQ(command->GetDrawRect(), TRect{});
}

// Rows of the image that hold ink, as runs of rows: one per line of text.
std::vector<std::pair<int, int>> InkRows(const QImage& image) {
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        // Stops at the first inked pixel of the row. The limit of 200 is looser than the one in
        // Dark, so the pale edges of smoothed letters still belong to their line. Silver would
        // count as ink too, so the page must have no grey fill.
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 200;
        if (!ink) continue;
        // The second number of a run is exclusive, so a run goes on when it ends exactly at y. Ink
        // in rows 10 to 14 and in row 18 gives {10, 15} and {18, 19}. Two lines of text stay apart
        // only if a blank row lies between them.
        if (!runs.empty() && runs.back().second == y)
            runs.back().second = y + 1;
        else
            runs.emplace_back(y, y + 1);
    }
    return runs;
}

// Takes the width from a alone and checks no bounds, so both images must be equally wide and hold
// the rows asked for.
bool SameRows(const QImage& a, int fromA, const QImage& b, int fromB, int count) {
    for (int i = 0; i < count; ++i)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, fromA + i) != b.pixel(x, fromB + i)) return false;
    return true;
}

TEST(DrawRichTextOnDevices, ATextSplitOverTwoPagesLosesAndRepeatsNoLine) {
    const TSharedPrinterScope none(0);
    QByteArray rtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\fs22 )";
    for (int i = 1; i <= 9; ++i)
        rtf += "Entry " + QByteArray::number(i) +
               ": the amount received is held in the trust account until settlement.\\par ";
    rtf += "End of the statement.}";
    const int ppi = 200;
    const int length = LoadedRichEdit(rtf)->GetTextLen();

    // The first page holds what fits in one inch, as a stretching component measures it.
    TOwned<TppDrawRichText> first(NewRichTextAt(kInch / 4, kInch / 4, 3 * kInch, kInch, rtf));
    TOwned<TImagePrinterDevice> page1(NewObject<TImagePrinterDevice>(700, 900, ppi));
    // The measuring below needs the rectangle in device pixels, and this fills it in without
    // drawing. At 200 per inch it is 50, 50, 650, 250.
    page1->CalcDrawPosition(first.get());
    const TOwned<TCustomRichEdit> edit = LoadedRichEdit(rtf);
    const TRichTextMeasure m = TppRTFEngine::MeasureRange(edit.get(), page1->GetCanvas(),
                                                          first->GetDrawRect(), {0, length});
    ASSERT_FALSE(m.Fits);
    ASSERT_GT(m.LastChar, 0);
    // LastChar is the last character that fitted and the end of a range is inclusive, so the
    // second command starts one further on. Starting at LastChar would print that character twice.
    first->SetEndCharPos(m.LastChar);
    // The next page's command starts after it.
    TOwned<TppDrawRichText> second(NewRichTextAt(kInch / 4, kInch / 4, 3 * kInch, 4 * kInch, rtf));
    second->SetStartCharPos(m.LastChar + 1);
    second->SetEndCharPos(length);
    TOwned<TppDrawRichText> whole(NewRichTextAt(kInch / 4, kInch / 4, 3 * kInch, 4 * kInch, rtf));
    whole->SetEndCharPos(length);

    TOwned<TImagePrinterDevice> page2(NewObject<TImagePrinterDevice>(700, 900, ppi));
    TOwned<TImagePrinterDevice> all(NewObject<TImagePrinterDevice>(700, 900, ppi));
    ASSERT_TRUE(first->Draw(page1.get()));
    ASSERT_TRUE(second->Draw(page2.get()));
    ASSERT_TRUE(whole->Draw(all.get()));
    const QImage a = page1->page.Image();
    const QImage b = page2->page.Image();
    const QImage w = all->page.Image();
    const auto linesA = InkRows(a);
    const auto linesB = InkRows(b);
    const auto linesW = InkRows(w);
    ASSERT_FALSE(linesA.empty());
    ASSERT_FALSE(linesB.empty());
    // Equal counts mean that no line was lost, repeated or cut in two at the page break. It also
    // keeps the indexes into linesW below within range, so the test must stop here if it fails.
    ASSERT_EQ(linesA.size() + linesB.size(), linesW.size());
    // The first page's lines stand where they stand in the whole text, and nothing below
    // its rectangle.
    EXPECT_LE(linesA.back().second, first->GetDrawRect().Bottom);
    // Compares each row from the top of the page to the end of the last inked line, so the blank
    // rows between the lines have to agree as well.
    EXPECT_TRUE(SameRows(a, 0, w, 0, linesA.back().second));
    // The second page shows the lines that follow, moved up to its top.
    const int shift = linesW[linesA.size()].first - linesB.front().first;
    for (size_t i = 0; i < linesB.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& line = linesW[linesA.size() + i];
        EXPECT_EQ(linesB[i].first + shift, line.first);
        EXPECT_TRUE(SameRows(b, linesB[i].first, w, line.first, line.second - line.first));
    }
}

} // namespace
