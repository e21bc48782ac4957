// Occurrences found on a generated page: text, memo and rich text commands, order, cancel.

#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/graphics/canvas.h"
#include "report/components/richtext/drawrichtext.h"
#include "report/engine/textsearch/pagescanner.h"
#include "report/engine/textsearch/searchresults.h"
#include "report/model/draw/drawshape.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// An empty page numbered 7 and a scanner with a canvas to measure on. Tests put commands on the
// page, set the search text and call BuildPageResults.
struct Fixture {
    QImage image{100, 100, QImage::Format_RGB32};
    TOwned<TCanvas> canvas{new TCanvas(&image, 96, 96)};
    TOwned<TppPage> page{NewObject<TppPage>(nullptr)};
    TppTextSearchPageScanner scanner;

    Fixture() {
        scanner.Canvas = canvas.get();
        page->SetAbsolutePageNo(7);
    }
    // A command's index on the page follows the order of these calls, starting at 0, and the
    // expected DrawCommandIndex values depend on it.
    TppDrawText* AddText(const QString& text, int left, int top) {
        auto* t = NewObject<TppDrawText>(nullptr);
        t->SetText(text);
        t->SetLeft(left);
        t->SetTop(top);
        t->SetPage(page.get());
        return t;
    }
    // A memo carries its content twice: the whole text joined with blanks, and the wrapped lines,
    // from which the scanner takes its line numbers.
    TppDrawText* AddMemo(const QStringList& lines, int left, int top) {
        TppDrawText* t = AddText(lines.join(' '), left, top);
        t->SetIsMemo(true);
        for (const QString& l : lines)
            t->WrappedText()->Add(l);
        return t;
    }
    // The range from start to end counts characters of the plain text, not of the RTF source, and
    // end is the position after the last one.
    TppDrawRichText* AddRich(const QByteArray& rtf, int start, int end, int top, int height) {
        auto* r = NewObject<TppDrawRichText>(nullptr);
        r->RichTextStream()->WriteByteArray(rtf);
        r->SetStartCharPos(start);
        r->SetEndCharPos(end);
        r->SetTop(top);
        r->SetHeight(height);
        r->SetPage(page.get());
        return r;
    }
};

TEST(TextSearchPageScanner, TwoMatchesOnALineCountFromOne) {
    Fixture f;
    TppDrawText* text = f.AddText(QStringLiteral("due, Due and due"), 5000, 100);
    f.scanner.SearchText = QStringLiteral("due");
    TppTextSearchPageScanner::OccurrenceList list;
    f.scanner.FindOccurrencesInLine(text, 3, text->Text(), 1, 0, list);
    ASSERT_EQ(list.size(), 3u);
    const int starts[] = {1, 6, 14};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i]->OccurrenceIndex, i + 1);
        // Matches on one line get lefts that grow by one thousandth, 5001, 5002 and 5003, so
        // sorting by position keeps them in reading order without measuring the text.
        EXPECT_EQ(list[i]->Left, 5000 + i + 1);
        EXPECT_EQ(list[i]->StartPosition, starts[i]);
        EXPECT_EQ(list[i]->DrawCommandIndex, 3);
        // No result page takes these occurrences, so the test has to free them itself.
        list[i]->Free();
    }
}

// Text, memo and rich text are all on the page, so the test covers each kind of command. An empty
// search text must neither match nor keep a search loop from advancing.
TEST(TextSearchPageScanner, EmptySearchTextFindsNothingAndEnds) {
    Fixture f;
    f.AddText(QStringLiteral("anything at all"), 0, 0);
    f.AddMemo({QStringLiteral("one"), QStringLiteral("two")}, 0, 1000);
    f.AddRich("{\\rtf1 some rich text}", 0, 14, 2000, 1000);
    f.scanner.SearchText.clear();
    EXPECT_EQ(f.scanner.BuildPageResults(f.page.get()), nullptr);
}

TEST(TextSearchPageScanner, PageResultsSortedWithMemoLinesAndRichText) {
    Fixture f;
    // Added first but lowest on the page, so its occurrence has to move to the end when the
    // results are sorted.
    f.AddText(QStringLiteral("Total due"), 1000, 50000); // 0
    auto* shape = NewObject<TppDrawShape>(nullptr);      // 1
    // The shape holds no text to search but still takes up index 1, so the memo is command 2.
    shape->SetPage(f.page.get());
    TppDrawText* memo = f.AddMemo(
        {QStringLiteral("total one"), QStringLiteral("no"), QStringLiteral("sub-total, TOTAL")},
        2000, 10000); // 2
    // With each paragraph mark counted as one, the text has 43 characters, so the range takes in
    // all of it.
    f.AddRich("{\\rtf1 A total\\par and another total\\par and a third total}", 0, 45, 30000,
              9000); // 3
    f.scanner.SearchText = QStringLiteral("total");
    // "sub-total" still counts, because the hyphen is a delimiter and "total" therefore stands as
    // a word of its own.
    f.scanner.WholeWord = true;
    int statusChanges = 0;
    f.scanner.StatusChanged = [&] { ++statusChanges; };
    TOwned<TppTextSearchPage> result(f.scanner.BuildPageResults(f.page.get()));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->PageNo, 7);
    ASSERT_EQ(result->GetOccurrenceCount(), 7);
    EXPECT_GT(statusChanges, 7);

    // Using the height the scanner worked out keeps the expected tops independent of the fonts
    // installed.
    const int lineHeight = f.scanner.LineHeight();
    ASSERT_GT(lineHeight, 0);
    struct Want {
        int command, line, index, top, start;
    };
    // The memo's lines first (top 10000), then the rich text's spread tops, then the text.
    const Want want[] = {
        {2, 1, 1, 10000, 1},
        {2, 3, 1, 10000 + 2 * lineHeight, 9 + 2 + 5},
        {2, 3, 2, 10000 + 2 * lineHeight, 9 + 2 + 12},
        {3, 0, 0, 30000, 2},
        {3, 0, 1, 33000, 20},
        {3, 0, 2, 36000, 38},
        {0, 1, 1, 50000, 1},
    };
    ASSERT_EQ(memo, f.page->GetDrawCommand(2));
    for (int i = 0; i < 7; ++i) {
        // Despite its name this returns the occurrence at that place in the sorted results, not a
        // draw command.
        TppTextSearchOccurrence* o = result->GetDrawCommandForIndex(i);
        EXPECT_EQ(o->DrawCommandIndex, want[i].command) << i;
        EXPECT_EQ(o->LineNumber, want[i].line) << i;
        EXPECT_EQ(o->OccurrenceIndex, want[i].index) << i;
        EXPECT_EQ(o->Top, want[i].top) << i;
        EXPECT_EQ(o->StartPosition, want[i].start) << i;
    }
}

TEST(TextSearchPageScanner, RichRangeOfOneCharacterIsNotSearched) {
    Fixture f;
    f.AddRich("{\\rtf1 a}", 0, 1, 0, 100);
    f.scanner.SearchText = QStringLiteral("a");
    // The range does hold the "a", but a range of one character is passed over, and a page without
    // occurrences gives null.
    EXPECT_EQ(f.scanner.BuildPageResults(f.page.get()), nullptr);
    // Only the characters of the command's range count: the first 'a' lies before it.
    f.AddRich("{\\rtf1 a b a}", 1, 5, 0, 100);
    TOwned<TppTextSearchPage> result(f.scanner.BuildPageResults(f.page.get()));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetOccurrenceCount(), 1);
    // The position counts from the start of the whole text, not from the start of the range.
    EXPECT_EQ(result->GetDrawCommandForIndex(0)->StartPosition, 4);
}

TEST(TextSearchPageScanner, CancelFromPendingMessagesGivesNoPage) {
    Fixture f;
    for (int i = 0; i < 50; ++i)
        f.AddText(QStringLiteral("total total"), 0, i * 1000);
    f.scanner.SearchText = QStringLiteral("total");
    // With an interval of 0 no step is held back by the throttle, so the number of calls is
    // predictable.
    f.scanner.ProcessMessagesIntervalMs = 0;
    int pumps = 0;
    f.scanner.ProcessMessages = [&] {
        if (++pumps == 10) f.scanner.Cancel();
    };
    // What was found before the cancel is dropped; a cancelled scan gives no partial page.
    EXPECT_EQ(f.scanner.BuildPageResults(f.page.get()), nullptr);
    EXPECT_EQ(pumps, 10) << "no step after the cancel processes messages";
    EXPECT_TRUE(f.scanner.Cancelled());

    // The throttle: a page searched within the interval processes no messages at all.
    f.scanner.ResetCancel();
    // The cancel flag stays set after the scan has ended, hence the reset before this one. A
    // minute is far longer than the scan takes.
    f.scanner.ProcessMessagesIntervalMs = 60000;
    pumps = 0;
    TOwned<TppTextSearchPage> result(f.scanner.BuildPageResults(f.page.get()));
    ASSERT_TRUE(result);
    // 50 texts with two matches each.
    EXPECT_EQ(result->GetOccurrenceCount(), 100);
    EXPECT_EQ(pumps, 0);
}

} // namespace
