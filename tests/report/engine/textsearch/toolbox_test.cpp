// Find with whole-word and case options, the line height choice, and the delimiter list.

#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "report/engine/textsearch/textsearchtoolbox.h"
#include "report/foundation/errors.h"
#include "report/foundation/units.h"
#include "report/model/draw/drawtext.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

const TppTextSearchToolbox& Toolbox() {
    return TppTextSearchToolboxRegistry::GetToolbox();
}

TEST(TextSearchToolbox, FindText) {
    struct Row {
        const char16_t* text;
        const char16_t* search;
        bool wholeWord, caseSensitive;
        // The position of the match counted from 1, or 0 for no match.
        int expected;
        const char* why;
    };
    // A whole-word match needs a delimiter or the end of the text on both sides, and a refused
    // match does not end the search: in "abc ab" the one at 1 is followed by "c", so the one at 5
    // is returned. In "Straße total" the match is at 8; folding the sharp s into two letters would
    // shift it to 9.
    const Row rows[] = {
        {u"ab", u"ab", true, false, 1, "the whole text"},
        {u"ab.", u"ab", true, false, 1, "a delimiter after"},
        {u"abc", u"ab", true, false, 0, "a letter after"},
        {u"x abcd", u"ab", true, false, 0, "inside a word"},
        {u"abab", u"ab", true, false, 0, "no match stands alone"},
        {u"x ab", u"ab", true, false, 3, "a blank before"},
        {u"(ab)", u"ab", true, false, 2, "brackets"},
        {u"abc ab", u"ab", true, false, 5, "the first whole word, not the first match"},
        {u"a", u"ab", true, false, 0, "text shorter than the search"},
        {u"a\tab", u"ab", true, false, 0, "a tab is no delimiter"},
        {u"x-y", u"-", true, false, 2, "a delimiter is searched as a plain substring"},
        {u"TOTAL total", u"Total", false, false, 1, "case-insensitive"},
        {u"TOTAL total", u"Total", false, true, 0, "case-sensitive"},
        {u"TOTAL total", u"total", false, true, 7, "case-sensitive, exact"},
        {u"Straße total", u"TOTAL", false, false, 8, "sharp s keeps its single place"},
        {u"STRASSE", u"straße", false, false, 0, "no folding into two letters"},
        {u"anything", u"", false, false, 0, "empty search finds nothing"},
        {u"anything", u"", true, true, 0, "empty search finds nothing, whole word"},
        {u"", u"", false, false, 0, "empty both"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Toolbox().FindText(QString::fromUtf16(r.text), QString::fromUtf16(r.search),
                                     r.wholeWord, r.caseSensitive),
                  r.expected)
            << r.why;
}

TEST(TextSearchToolbox, DelimitersAndReplace) {
    TOwned<TStringList> list(new TStringList());
    // An entry from before the call, to show that the list is emptied first: the count is exactly
    // 30 and the blank stands at index 0.
    list->Add(QStringLiteral("old"));
    Toolbox().FillDelimiters(list.get());
    ASSERT_EQ(list->Count(), 30);
    EXPECT_EQ(list->Get(0), " ");
    EXPECT_EQ(list->Get(1), "\"");
    EXPECT_EQ(list->Get(29), "\\");
    // Agrees with the search rows above, where a tab before "ab" does not make it a whole word.
    EXPECT_EQ(list->IndexOf(QStringLiteral("\t")), -1);

    // With the first flag set, both "$x" and "$X" are removed; without it, the replacing stops
    // after the first match.
    EXPECT_EQ(Toolbox().ReplaceText("a$xb$Xc", "$x", true, true, ""), "abc");
    EXPECT_EQ(Toolbox().ReplaceText("a$xb$Xc", "$x", false, true, ""), "ab$Xc");
    EXPECT_EQ(Toolbox().ReplaceText("a$xb$xc", "$x", false, false, "-"), "a-b$xc");
    // An empty search text leaves the text as it is, even with a replacement given.
    EXPECT_EQ(Toolbox().ReplaceText("abc", "", false, true, "-"), "abc");
}

TEST(TextSearchToolbox, LineHeightPrefersTheMeasuredWithinTenPercent) {
    // The first argument is the measured height, the second the font's. 15 is 1 more than 14,
    // within a tenth (1.4), and is kept; against 13 it is 2 more, beyond 1.3, so 13 is returned.
    EXPECT_EQ(TppTextSearchToolbox::ChooseLineHeight(15, 14), 15);
    EXPECT_EQ(TppTextSearchToolbox::ChooseLineHeight(15, 13), 13);
    // Exactly ten percent above still counts as close enough.
    EXPECT_EQ(TppTextSearchToolbox::ChooseLineHeight(11, 10), 11);
    // A font height of 0 is returned as it is, whatever was measured.
    EXPECT_EQ(TppTextSearchToolbox::ChooseLineHeight(5, 0), 0);
}

TEST(TextSearchToolbox, CalculateLineHeightOfADrawnMemo) {
    QImage image(200, 200, QImage::Format_RGB32);
    TOwned<TCanvas> canvas(new TCanvas(&image, 96, 96));
    TOwned<TppDrawText> text(NewObject<TppDrawText>(nullptr));
    text->Font()->SetName(QStringLiteral("Arial"));
    text->Font()->SetSize(10);
    canvas->Font()->Assign(text->Font());
    const TTextMetric tm = canvas->GetTextMetrics();
    const int fontLine = tm.Height + tm.ExternalLeading;
    // A size different from the text's own, so that the calculation has to set the text's font
    // itself and the check for the restored size means something.
    canvas->Font()->SetSize(20);

    // One line drawn one pixel taller than the font's line: the drawn height is used.
    text->SetDrawRect(TRect{0, 0, 100, fontLine + 1});
    // One pixel more is within ten percent for a line of at least ten pixels, so the drawn height
    // is taken.
    EXPECT_EQ(Toolbox().CalculateLineHeight(text.get(), canvas.get(), 1.0),
              ppUnitsToMMThousandths(utScreenPixels, 1, nullptr, float(fontLine + 1)));
    EXPECT_EQ(canvas->Font()->Size(), 20) << "the canvas font is restored";

    // A memo of three lines drawn far too tall: the font's line wins.
    text->SetIsMemo(true);
    text->WrappedText()->Add(QStringLiteral("a"));
    text->WrappedText()->Add(QStringLiteral("b"));
    text->WrappedText()->Add(QStringLiteral("c"));
    // Spread over three wrapped lines this is twice the font's line for each, far outside the ten
    // percent.
    text->SetDrawRect(TRect{0, 0, 100, 3 * fontLine * 2});
    // For the memo the expected value is the font's height alone, without the external leading
    // that fontLine includes.
    EXPECT_EQ(Toolbox().CalculateLineHeight(text.get(), canvas.get(), 1.0),
              ppUnitsToMMThousandths(utScreenPixels, 1, nullptr, float(tm.Height)));

    EXPECT_THROW(Toolbox().CalculateLineHeight(text.get(), nullptr, 1.0), ESearchError);
}

} // namespace
