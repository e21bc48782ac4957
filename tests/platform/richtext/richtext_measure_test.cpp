// Measuring ranges with the real fonts (Liberation, through the platform's substitution
// table): line heights, line breaks, ranges that split across pages, the resolution of the
// target device.
#include "platform/graphics/canvas.h"
#include "platform/richtext/richedit.h"
#include "platform/richtext/richtextengine.h"

#include <QFontInfo>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A canvas that only measures, at a given resolution.
class MeasureCanvas {
public:
    explicit MeasureCanvas(int ppi) : image_(8, 8, QImage::Format_RGB32) {
        canvas_.reset(NewObject<TCanvas>(&image_, ppi, ppi));
    }
    TCanvas* get() const { return canvas_.get(); }

private:
    QImage image_;
    TOwned<TCanvas> canvas_;
};

// The cell height (ascent + descent) the platform gives a font at a resolution.
TTextMetric Metrics(const QString& name, int halfPoints, int ppi, bool bold = false) {
    MeasureCanvas c(ppi);
    c.get()->Font()->SetPixelsPerInch(ppi);
    c.get()->Font()->SetName(name);
    c.get()->Font()->SetHeight(-MulDiv(halfPoints, ppi, 144));
    if (bold) c.get()->Font()->SetStyle({fsBold});
    return c.get()->GetTextMetrics();
}

int TextWidth(const QString& text, const QString& name, int halfPoints, int ppi) {
    MeasureCanvas c(ppi);
    c.get()->Font()->SetPixelsPerInch(ppi);
    c.get()->Font()->SetName(name);
    c.get()->Font()->SetHeight(-MulDiv(halfPoints, ppi, 144));
    return c.get()->TextWidth(text);
}

constexpr int kInch = 1440;

class RichTextMeasure : public ::testing::Test {
protected:
    void Load(const QByteArray& rtf) { edit_->LoadRtf(rtf); }
    // Formats from cpMin into a rectangle given in twips; answers the first character not
    // formatted and leaves the bottom of the last line in bottomTwips.
    int Format(TCanvas* canvas, int cpMin, int cpMax, int widthTwips, int heightTwips,
               TCanvas* target = nullptr) {
        TFormatRange fr;
        fr.Canvas = canvas;
        fr.Target = target;
        fr.Rc = TRect{0, 0, widthTwips, heightTwips};
        fr.RcPage = fr.Rc;
        fr.Chrg = TCharRange{cpMin, cpMax};
        const int r = edit_->FormatRange(&fr, false);
        bottomTwips = fr.Rc.Bottom;
        return r;
    }

    TOwned<TRichEdit> edit_{NewObject<TRichEdit>(nullptr)};
    int bottomTwips = 0;
};

TEST(RichTextFonts, LayoutFontNamesReachTheLiberationFamilies) {
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"))).family(),
              QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Times New Roman"))).family(),
              QStringLiteral("Liberation Serif"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Courier New"))).family(),
              QStringLiteral("Liberation Mono"));
}

struct HeightCase {
    const char* name;
    QByteArray rtf;
    int ppi;
    // The expected height in pixels, from the fonts' own metrics.
    double (*expected)(int ppi);
};

void PrintTo(const HeightCase& c, std::ostream* os) {
    *os << c.name << " at " << c.ppi;
}

double Cell(const char* name, int halfPoints, int ppi) {
    return Metrics(QString::fromLatin1(name), halfPoints, ppi).Height;
}

const HeightCase kHeightCases[] = {
    {"OneLine", R"({\rtf1{\fonttbl{\f0 Arial;}}Hello})", 96,
     [](int ppi) { return Cell("Arial", 24, ppi); }},
    {"OneLineAtPrinterResolution", R"({\rtf1{\fonttbl{\f0 Arial;}}Hello})", 600,
     [](int ppi) { return Cell("Arial", 24, ppi); }},
    {"ParagraphsOfTwoFonts",
     R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Times New Roman;}}Small\par\f1\fs48 Large})", 96,
     [](int ppi) { return Cell("Arial", 24, ppi) + Cell("Times New Roman", 48, ppi); }},
    {"TallestFontOfTheLineCounts",
     R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}a\f1\fs60 B\f0\fs20 c})", 300,
     [](int ppi) {
         // The line is as high as the highest ascent and the deepest descent.
         const TTextMetric a = Metrics(QStringLiteral("Arial"), 24, ppi);
         const TTextMetric b = Metrics(QStringLiteral("Courier New"), 60, ppi);
         return static_cast<double>(std::max(a.Ascent, b.Ascent) + std::max(a.Descent, b.Descent));
     }},
    {"EmptyParagraphHasItsMarksFont", R"({\rtf1{\fonttbl{\f0 Arial;}}a\par{\fs72\par}b})", 96,
     [](int ppi) { return 2 * Cell("Arial", 24, ppi) + Cell("Arial", 72, ppi); }},
    {"SpaceBeforeAndAfter", R"({\rtf1{\fonttbl{\f0 Arial;}}\sb240\sa480 a\par\pard b})", 96,
     [](int ppi) { return 2 * Cell("Arial", 24, ppi) + (240 + 480) * ppi / 1440.0; }},
    {"ExactLineSpacing", R"({\rtf1{\fonttbl{\f0 Arial;}}\sl-480 a\line b})", 96,
     [](int ppi) { return 2 * 480.0 * ppi / 1440; }},
    {"DoubleLineSpacing", R"({\rtf1{\fonttbl{\f0 Arial;}}\sl480\slmult1 a})", 96,
     [](int ppi) { return 2 * Cell("Arial", 24, ppi); }},
};

class RichTextHeights : public RichTextMeasure, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(RichTextHeights, FollowTheFonts) {
    const HeightCase& c = GetParam();
    Load(c.rtf);
    MeasureCanvas canvas(c.ppi);
    const int r = Format(canvas.get(), 0, -1, 6 * kInch, 9 * kInch);
    EXPECT_EQ(r, edit_->GetTextLen() + 1); // everything, the final mark too
    const double expected = c.expected(c.ppi);
    // To the pixel: the bottom comes back in twips.
    EXPECT_NEAR(bottomTwips * c.ppi / 1440.0, expected, 1440.0 / c.ppi / 2 / 15 + 0.01)
        << "twips " << bottomTwips;
}

INSTANTIATE_TEST_SUITE_P(Texts, RichTextHeights, ::testing::ValuesIn(kHeightCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RichTextMeasure, LinesBreakWhereTheNextWordNoLongerFits) {
    Load(R"({\rtf1{\fonttbl{\f0 Arial;}}Hello world again})");
    MeasureCanvas canvas(96);
    const int wide = TextWidth(QStringLiteral("Hello world"), QStringLiteral("Arial"), 24, 96);
    const int line = Metrics(QStringLiteral("Arial"), 24, 96).Height;
    // Room for "Hello world" but one line only: "again" is the first character left over.
    const int width = (wide + 2) * 15;
    EXPECT_EQ(Format(canvas.get(), 0, -1, width, line * 15), 12);
    // One pixel less and "world" goes to the next line.
    EXPECT_EQ(Format(canvas.get(), 0, -1, (wide - 1) * 15, line * 15), 6);
    // Not even one line: nothing is formatted.
    EXPECT_EQ(Format(canvas.get(), 0, -1, width, line * 15 - 30), 0);
    EXPECT_EQ(bottomTwips, 0);
}

TEST_F(RichTextMeasure, PagesMeetWithoutGapOrOverlap) {
    QByteArray rtf = R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Times New Roman;}})";
    for (int i = 0; i < 12; ++i)
        rtf += "Paragraph " + QByteArray::number(i) +
               " holds words enough to take a few lines in a narrow column.\\par ";
    rtf += R"(\f1\fs36 Last one.})";
    Load(rtf);
    MeasureCanvas canvas(600);
    const int length = edit_->GetTextLen();
    std::vector<std::pair<int, int>> pages;
    int start = 0;
    while (start < length && pages.size() < 100) {
        // Each page's range ends where the previous measure stopped.
        const int r = Format(canvas.get(), start, length, 2 * kInch, kInch);
        ASSERT_GT(r, start) << "no progress at " << start;
        pages.emplace_back(start, r);
        start = r;
    }
    EXPECT_EQ(start, length);
    EXPECT_GT(pages.size(), 4u);
    // Every page but the last is full: one more line would not have fitted.
    for (size_t i = 0; i + 1 < pages.size(); ++i) {
        Format(canvas.get(), pages[i].first, length, 2 * kInch, 3 * kInch);
        EXPECT_GT(bottomTwips, kInch);
    }
    // A page starting where the last stopped formats the same range again.
    const auto [from, to] = pages[2];
    EXPECT_EQ(Format(canvas.get(), from, to, 2 * kInch, kInch), to);
}

TEST_F(RichTextMeasure, ContinuedParagraphKeepsItsLineBreaks) {
    // A range that starts inside a paragraph breaks its lines as the whole paragraph
    // does, so the first line of a continued page is not reflowed.
    Load(R"({\rtf1{\fonttbl{\f0 Arial;}}\fi720 one two three four five six seven eight nine ten})");
    MeasureCanvas canvas(96);
    const int line = Metrics(QStringLiteral("Arial"), 24, 96).Height * 15;
    const int first = Format(canvas.get(), 0, -1, 2 * kInch, line);
    ASSERT_GT(first, 0);
    const int second = Format(canvas.get(), first, -1, 2 * kInch, line);
    const int both = Format(canvas.get(), 0, -1, 2 * kInch, 2 * line);
    EXPECT_EQ(second, both);
}

TEST_F(RichTextMeasure, TargetDeviceBreaksTheLines) {
    Load(
        R"({\rtf1{\fonttbl{\f0 Times New Roman;}}The quick brown fox jumps over the lazy dog and keeps on running across the field})");
    MeasureCanvas screen(96);
    MeasureCanvas printer(600);
    const int onPrinter = Format(printer.get(), 0, -1, 3 * kInch, kInch / 3);
    const int printerBottom = bottomTwips;
    // Drawn on the screen for the printer: the printer's lines, the printer's height.
    EXPECT_EQ(Format(screen.get(), 0, -1, 3 * kInch, kInch / 3, printer.get()), onPrinter);
    EXPECT_EQ(bottomTwips, printerBottom);
}

TEST_F(RichTextMeasure, ShortLineInATallRectangleUsesItsLineNotTheRectangle) {
    Load(R"({\rtf1{\fonttbl{\f0 Arial;}}short \fs36 line})");
    MeasureCanvas canvas(96);
    MeasureCanvas printer(96);
    const TCharRange all{0, edit_->GetTextLen()};
    const TRect tall{0, 0, 400, 800};
    const int line = Metrics(QStringLiteral("Arial"), 36, 96).Height;
    const int step = 24; // 18 points at 96 pixels per inch
    const TRichTextMeasure m = TRichTextEngine::MeasureRange(edit_.get(), canvas.get(), tall, all);
    EXPECT_TRUE(m.Fits);
    EXPECT_EQ(m.LastChar, edit_->GetTextLen());
    // Found to within one step of the last font.
    EXPECT_GE(m.Height, line);
    EXPECT_LE(m.Height, line + step);
    // With a printer, topped up by the descent of that font there.
    const int descent = Metrics(QStringLiteral("Arial"), 36, 96).Descent;
    EXPECT_EQ(TRichTextEngine::CalcUsedHeight(edit_.get(), canvas.get(), tall, all, printer.get()),
              m.Height + descent);
    // The largest font alone: its size in pixels and its descent.
    EXPECT_EQ(TRichTextEngine::CalcMaxLineHeight(edit_.get(), canvas.get(), tall, all, nullptr),
              step);
    EXPECT_EQ(
        TRichTextEngine::CalcMaxLineHeight(edit_.get(), canvas.get(), tall, all, printer.get()),
        step + descent);
}

TEST_F(RichTextMeasure, LinesLowerThanTheirFontMeasureByTheFont) {
    // Exact line spacing below the font size: the search ends within one step, so the
    // largest font decides.
    Load(R"({\rtf1{\fonttbl{\f0 Arial;}}\sl-150 a \fs48 b})");
    MeasureCanvas canvas(96);
    const TCharRange all{0, edit_->GetTextLen()};
    EXPECT_EQ(
        TRichTextEngine::CalcUsedHeight(edit_.get(), canvas.get(), TRect{0, 0, 400, 800}, all), 32);
}

TEST_F(RichTextMeasure, UsedHeightHoldsTheRangeToWithinOneLine) {
    QByteArray rtf = R"({\rtf1{\fonttbl{\f0 Arial;}})";
    for (int i = 0; i < 8; ++i)
        rtf += "Line " + QByteArray::number(i) + " of the text\\par ";
    rtf += "end}";
    Load(rtf);
    MeasureCanvas canvas(96);
    const TCharRange all{0, edit_->GetTextLen()};
    const TRect rect{0, 0, 300, 1000};
    const int used = TRichTextEngine::CalcUsedHeight(edit_.get(), canvas.get(), rect, all);
    const int step = 16; // one 12 point line at 96 per inch
    // The range fits in the height found, and not in one line less.
    TRect cut = rect;
    cut.Bottom = used;
    EXPECT_GE(TRichTextEngine::FormatRange(edit_.get(), canvas.get(), false, all, cut, nullptr),
              all.cpMax);
    cut.Bottom = used - step - 4;
    EXPECT_LT(TRichTextEngine::FormatRange(edit_.get(), canvas.get(), false, all, cut, nullptr),
              all.cpMax);
}

TEST_F(RichTextMeasure, RangeThatDoesNotFitTellsWhereItStopped) {
    Load(R"({\rtf1{\fonttbl{\f0 Arial;}}first\par second\par third})");
    MeasureCanvas canvas(96);
    const int line = Metrics(QStringLiteral("Arial"), 24, 96).Height;
    const TRichTextMeasure m = TRichTextEngine::MeasureRange(
        edit_.get(), canvas.get(), TRect{0, 0, 300, 2 * line}, {0, edit_->GetTextLen()});
    EXPECT_FALSE(m.Fits);
    EXPECT_EQ(m.LastChar, 12); // the end of "second"; "third" starts at 13
    EXPECT_EQ(m.Height, 2 * line);
}

TEST_F(RichTextMeasure, LeftoverParagraphEndAloneCountsAsFitting) {
    // The range reaches over the final mark of an empty last paragraph that has no room.
    Load(R"({\rtf1{\fonttbl{\f0 Arial;}}text\par\par})");
    MeasureCanvas canvas(96);
    const int line = Metrics(QStringLiteral("Arial"), 24, 96).Height;
    const TRichTextMeasure m = TRichTextEngine::MeasureRange(
        edit_.get(), canvas.get(), TRect{0, 0, 300, line}, {0, edit_->GetTextLen() + 1});
    EXPECT_TRUE(m.Fits);
    EXPECT_EQ(m.LastChar, 4);
}

struct BackgroundCase {
    const char* name;
    QByteArray rtf;
    TColor previous;
    bool flag;
};

TEST(RichTextBackground, AnswersTheColourToRestore) {
    const BackgroundCase cases[] = {
        {"BlackText", R"({\rtf1 text})", clWhite, true},
        {"WhiteText", R"({\rtf1{\colortbl;\red255\green255\blue255;}\cf1 text})", 0, true},
        {"RedText", R"({\rtf1{\colortbl;\red255\green0\blue0;}\cf1 text})", clWhite, false},
        {"OwnBackground", R"({\rtf1{\colortbl;\red0\green255\blue0;}\highlight1 text})", clLime,
         true},
    };
    for (const BackgroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        TOwned<TRichEdit> edit(NewObject<TRichEdit>(nullptr));
        edit->LoadRtf(c.rtf);
        edit->SetSelStart(1);
        edit->SetSelLength(2);
        bool flag = false;
        EXPECT_EQ(TRichTextEngine::SetBackgroundColor(edit.get(), clYellow, flag), c.previous);
        EXPECT_EQ(flag, c.flag);
        // The selection, and only it, has the new background.
        const QTextDocument* doc = edit->Document();
        for (int i = 0; i < 4; ++i) {
            QTextCursor at(const_cast<QTextDocument*>(doc));
            at.setPosition(i + 1);
            const bool yellow = at.charFormat().background().color() == QColor(Qt::yellow);
            EXPECT_EQ(yellow, i == 1 || i == 2) << i;
        }
        bool again = false;
        EXPECT_EQ(TRichTextEngine::SetBackgroundColor(edit.get(), c.previous, again), clYellow);
    }
}

} // namespace

#include "platform/richtext/richtextlock.h"

#include <atomic>
#include <thread>

namespace {

TEST(RichTextLock, IsReentrantAndKeepsOtherThreadsOut) {
    TCriticalSection& lock = RichTextLock();
    EXPECT_EQ(&lock, &RichTextLock());
    TOwned<TRichEdit> edit(NewObject<TRichEdit>(nullptr));
    edit->LoadRtf(R"({\rtf1 some text})");
    MeasureCanvas canvas(96);
    TCriticalSectionLock held(lock);
    // The engine takes the lock again inside: no deadlock.
    EXPECT_TRUE(TRichTextEngine::MeasureRange(edit.get(), canvas.get(), TRect{0, 0, 200, 200},
                                              {0, edit->GetTextLen()})
                    .Fits);
    bool otherGotIt = true;
    std::thread other([&] {
        otherGotIt = lock.TryEnter();
        if (otherGotIt) lock.Leave();
    });
    other.join();
    EXPECT_FALSE(otherGotIt);
}

TEST(RichTextLock, ThreadsMeasureAsOneThreadDoes) {
    const QByteArray rtf = R"({\rtf1{\fonttbl{\f0 Arial;}}A paragraph of text that wraps over )"
                           R"(several lines in a narrow rectangle.\par \b Second\b0  paragraph.})";
    const auto measure = [&] {
        TOwned<TRichEdit> edit(NewObject<TRichEdit>(nullptr));
        edit->LoadRtf(rtf);
        MeasureCanvas canvas(300);
        return TRichTextEngine::CalcUsedHeight(edit.get(), canvas.get(), TRect{0, 0, 400, 3000},
                                               {0, edit->GetTextLen()});
    };
    const int alone = measure();
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i)
                if (measure() != alone) ++mismatches;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(mismatches, 0);
}

} // namespace
