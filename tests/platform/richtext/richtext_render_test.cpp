// A range drawn into an image matches the reference picture, and drawing stays inside its
// rectangle.
#include "platform/graphics/canvas.h"
#include "platform/richtext/richedit.h"
#include "platform/richtext/richtextengine.h"
#include "tests/support/reference_image.h"

#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Six paragraphs, numbered from 0 by LineIndex. Paragraph 0 lies before the ranges that start at
// LineIndex(1), and paragraph 5 begins at LineIndex(5), where the printing test ends its range.
// Adding or moving a paragraph shifts those positions as well as the reference picture and the
// expected PDF lines.
const char kLetter[] =
    R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Times New Roman;}{\f2 Courier New;}})"
    R"({\colortbl ;\red200\green0\blue0;\red255\green255\blue0;})"
    R"(\pard\qc\b\fs20 Not drawn: before the range\par)"
    R"(\pard\qc\b\fs28 Receipt\b0\par)"
    R"(\pard\fs18 Received from \i Ann Smith\i0  the sum of \ul\cf1 $1,250.00\ulnone\cf0 .\par)"
    R"(\pard\tx1440\f2\fs16 Date:\tab 2024-05-01\par)"
    R"(\pard{\pntext\'95\tab}{\*\pn\pnlvlblt\pnindent0{\pntxtb\'95}}\fi-240\li240\f1\fs20 Paid in full, \highlight2 thank you\highlight0 .\par)"
    R"(\pard\f0 Not drawn: beyond the rectangle\par})";

QImage Render(TRect rect, TCharRange range) {
    QImage image(260, 90, QImage::Format_RGB32);
    // A new QImage has undefined pixels. White makes every untouched pixel count as paper.
    image.fill(Qt::white);
    TOwned<TRichEdit> edit(NewObject<TRichEdit>(nullptr));
    edit->LoadRtf(kLetter);
    TOwned<TCanvas> canvas(NewObject<TCanvas>(&image, 96, 96));
    TRichTextEngine::DrawRichText(edit.get(), canvas.get(), range, rect, nullptr);
    // Release comes before the pixels are read. The canvas object itself is destroyed only after
    // the return value has been built.
    canvas->ReleaseHandle();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// The position is needed before Render makes its own edit, so a second one loads the same text.
// Positions agree because the text does.
int FirstPositionOfSecondParagraph() {
    TOwned<TRichEdit> edit(NewObject<TRichEdit>(nullptr));
    edit->LoadRtf(kLetter);
    return edit->LineIndex(1);
}

} // namespace

TEST(RichTextRender, RangeMatchesTheReferencePicture) {
    // The range has no upper limit here, so the start position keeps out the first paragraph and
    // the rectangle keeps out the last.
    const QImage image =
        Render(TRect{10, 5, 250, 84}, TCharRange{FirstPositionOfSecondParagraph(), -1});
    ExpectMatchesReference(image, QStringLiteral("richtext/render-range.png"), 24);
}

TEST(RichTextRender, DrawsNothingOutsideItsRectangle) {
    const TRect rect{40, 20, 200, 60};
    // The whole letter goes into 160 by 40 pixels, too few for six paragraphs, so text really has
    // to be cut off.
    const QImage image = Render(rect, TCharRange{0, -1});
    int inside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool ink = image.pixelColor(x, y).lightness() < 200;
            // Right and Bottom are exclusive: column 199 is inside, column 200 is not.
            const bool within =
                x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
            if (ink && within) ++inside;
            EXPECT_FALSE(ink && !within) << x << "," << y;
            // One stray pixel is enough; going on would report every further one.
            if (ink && !within) return;
        }
    // Without a minimum of ink, an engine that draws nothing would pass.
    EXPECT_GT(inside, 50);
}

// A printer's canvas: a page at 600 pixels per inch into a PDF file, whose text a PDF
// reader finds again, line by line as laid out.
TEST(RichTextRender, PrintsOnAPrinterCanvas) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    {
        // The inner scope ends the writer's life, which completes the PDF, before pdftotext opens
        // the file.
        QPdfWriter writer(file);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A5));
        TOwned<TRichEdit> edit(NewObject<TRichEdit>(nullptr));
        edit->LoadRtf(kLetter);
        TOwned<TCanvas> canvas(NewObject<TCanvas>(&writer));
        ASSERT_EQ(canvas->PixelsPerInchY(), 600);
        // Two and a half inches wide, from half an inch in.
        const int end = TRichTextEngine::DrawRichText(edit.get(), canvas.get(),
                                                      {edit->LineIndex(1), edit->LineIndex(5)},
                                                      TRect{300, 300, 1800, 3000}, nullptr);
        // All four paragraphs fit into the 4.5 inches of height (2700 / 600), so drawing ends
        // exactly at the range's end.
        EXPECT_EQ(end, edit->LineIndex(5));
        canvas->ReleaseHandle();
    }
    QProcess reader;
    reader.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(20000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) lines << line.simplified();
    // Four paragraphs give five lines, as the second one wraps after "of" at this width.
    const QStringList expected{QStringLiteral("Receipt"),
                               QStringLiteral("Received from Ann Smith the sum of"),
                               QStringLiteral("$1,250.00."), QStringLiteral("Date: 2024-05-01"),
                               QStringLiteral("\u2022 Paid in full, thank you.")};
    EXPECT_EQ(lines, expected);
}
