// Memos on generated pages: the lines of each page and where the next page continues, pages
// generated again from the page-state cache, keeping together, memos that do not stretch,
// a first line that can never fit, and leading and tab stops in the report's units.

#include "component_fixtures.h"

#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "report/components/text/memo.h"
#include "report/foundation/errors.h"
#include "report/foundation/rtti.h"
#include "report/foundation/units.h"
#include "report/model/draw/drawtext.h"

#include <gtest/gtest.h>

namespace {

// Arial 10 on the screen: 15 pixels a line.
const int kLine = ppUnitsToMMThousandths(utScreenPixels, 1, nullptr, 15);

QString NumberedMemoText(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Line %1").arg(i, 2, 10, QLatin1Char('0'));
    return lines.join(QStringLiteral("\r\n"));
}

class Memo : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 20000, phDynamic);
    }

    TppMemo* AddMemo(const char* name, const QString& text, int top = 0, int height = 20000) {
        auto* memo = Add<TppMemo>(detail, name, 0, top, 80000, height);
        memo->Font()->SetName(QStringLiteral("Arial"));
        memo->Font()->SetSize(10);
        memo->SetText(text);
        memo->SetStretch(true);
        return memo;
    }

    // The lines the memo printed on each page, one list per page.
    std::vector<QStringList> PrintedPages(TppMemo* memo) {
        std::vector<QStringList> pages;
        Generate();
        for (int page = 1; page <= pageCount; ++page) {
            auto* text = CommandOf<TppDrawText>(Generate(page), memo);
            pages.push_back(
                text ? text->WrappedText()->Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                     : QStringList());
        }
        return pages;
    }

    TtsBand* detail = nullptr;
};

TEST_F(Memo, ContinuesOnTheNextPageFromTheFirstLineNotYetPrinted) {
    // Room for ten lines and a little on each page.
    Engine()->pageBottom = 10000 + 10 * kLine + 100;
    TppMemo* memo = AddMemo("Notes", NumberedMemoText(25));

    const std::vector<QStringList> pages = PrintedPages(memo);

    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].first(), "Line 01");
    EXPECT_EQ(pages[0].last(), "Line 10");
    EXPECT_EQ(pages[1].first(), "Line 11");
    EXPECT_EQ(pages[1].last(), "Line 20");
    EXPECT_EQ(pages[2], QStringList({"Line 21", "Line 22", "Line 23", "Line 24", "Line 25"}));

    // Page 1 again: ten lines of "Line nn" and a line break each have been placed.
    auto* text = CommandOf<TppDrawText>(Generate(1), memo);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(memo->ContinuationPosition(), 10 * 9);
    EXPECT_TRUE(memo->OverFlow());
    EXPECT_EQ(text->Height(), 10 * kLine);
    EXPECT_TRUE(text->IsMemo());
    EXPECT_TRUE(text->WordWrap());
    EXPECT_EQ(text->DataType(), dtMemo);
    // The last page uses the room of its lines only.
    EXPECT_EQ(CommandOf<TppDrawText>(Generate(3), memo)->Height(), 5 * kLine);
    EXPECT_FALSE(memo->OverFlow());
    EXPECT_EQ(memo->ContinuationPosition(), 0);
}

TEST_F(Memo, AWrappedParagraphSplitsBetweenWordsWithNothingLostOrRepeated) {
    Engine()->pageBottom = 10000 + 4 * kLine + 100;
    QStringList words;
    for (int i = 1; i <= 60; ++i)
        words << QStringLiteral("word%1").arg(i);
    TppMemo* memo = AddMemo("Notes", words.join(QLatin1Char(' ')));

    const std::vector<QStringList> pages = PrintedPages(memo);

    ASSERT_GE(pages.size(), 2u);
    QStringList printed;
    for (const QStringList& page : pages) {
        EXPECT_LE(page.size(), 4);
        for (const QString& line : page) {
            EXPECT_FALSE(line.startsWith(QLatin1Char(' '))) << line.toStdString();
            printed += line.split(QLatin1Char(' '));
        }
    }
    EXPECT_EQ(printed, words);
}

TEST_F(Memo, APageGeneratedAgainFromTheCacheStartsWhereItDidBefore) {
    Engine()->pageBottom = 10000 + 10 * kLine + 100;
    TppMemo* memo = AddMemo("Notes", NumberedMemoText(25));
    const std::vector<QStringList> pages = PrintedPages(memo);
    ASSERT_EQ(pages.size(), 3u);
    // Generated out of order: each page restores the continuation of the page before.
    for (int page : {2, 1, 3, 2}) {
        auto* text = CommandOf<TppDrawText>(Generate(page), memo);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->WrappedText()->Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
                  pages[static_cast<size_t>(page - 1)])
            << page;
    }
}

TEST_F(Memo, KeptTogetherItStartsWholeOnTheNextPage) {
    Engine()->pageBottom = 10000 + 10 * kLine + 100;
    AddBand(TtsTitleBand::StaticClass(), "Title1", 3 * kLine);
    detail->SetReport(nullptr);
    detail->SetReport(report); // after the title
    TppMemo* memo = AddMemo("Notes", NumberedMemoText(9));
    memo->SetKeepTogether(true);
    // The title's output has started the page, as the engine records it.
    Engine()->SetPageStarted(true);

    const std::vector<QStringList> pages = PrintedPages(memo);

    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].isEmpty());
    EXPECT_EQ(pages[1].size(), 9);
    EXPECT_EQ(pages[1].first(), "Line 01");
}

TEST_F(Memo, WithoutStretchingItUsesItsOwnHeightAndClipsTheText) {
    TppMemo* memo = AddMemo("Notes", NumberedMemoText(25), 0, 3 * kLine + 100);
    memo->SetStretch(false);
    auto* text = CommandOf<TppDrawText>(Generate(), memo);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(pageCount, 1);
    EXPECT_EQ(text->WrappedText()->Count(), 3);
    EXPECT_EQ(text->Height(), 3 * kLine + 100);
    EXPECT_FALSE(memo->OverFlow());
}

TEST_F(Memo, AnEmptyMemoIsCompleteAndUsesNoSpace) {
    TppMemo* memo = AddMemo("Notes", QString());
    TppPage* page = Generate();
    EXPECT_EQ(pageCount, 1);
    EXPECT_EQ(CommandOf<TppDrawText>(page, memo), nullptr);
    EXPECT_TRUE(memo->GenerationComplete());
    EXPECT_EQ(memo->SpaceUsed(), 0);
}

TEST_F(Memo, AFirstLineThatCanNeverFitEndsGenerationWithAnError) {
    Engine()->pageBottom = 50000;
    TppMemo* memo = AddMemo("Notes", NumberedMemoText(3));
    memo->Font()->SetSize(400); // a line of about 16 cm on pages of 4 cm
    try {
        Generate();
        FAIL() << "generation did not end";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Notes places nothing")))
            << e.Message().toStdString();
    }
}

TEST_F(Memo, LeadingAndTabStopsAreStoredInThousandthsAndShownInUnits) {
    TppMemo* memo = AddMemo("Notes", NumberedMemoText(2));
    memo->SetUnits(utMillimeters);
    memo->SetLeading(1);
    EXPECT_EQ(memo->mmLeading(), 1000);
    memo->SetUnits(utInches);
    EXPECT_FLOAT_EQ(memo->GetLeading(), 0.0394f);

    memo->SetUnits(utMillimeters);
    TStringList stops;
    stops.Add(QStringLiteral("12.5"));
    stops.Add(QStringLiteral("tab"));
    memo->SetTabStopPositions(&stops);
    EXPECT_EQ(memo->StoredTabStopPositions()->Text(), "12500\r\n0\r\n");
    EXPECT_EQ(memo->GetTabStopPositions()->Strings(0).toDouble(), 12.5);

    auto* text = CommandOf<TppDrawText>(Generate(), memo);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Leading(), 1000);
    EXPECT_EQ(text->TabStopPositions()->Text(), "12500\r\n0\r\n");
}

// Leading takes no room from a line and at most the longest length a layout holds, in the
// memo's units; a write by name outside that is refused with the range, and changes nothing.
TEST_F(Memo, TheLeadingTakesWhatALayoutHolds) {
    TppMemo* memo = AddMemo("Notes", NumberedMemoText(2));
    memo->SetUnits(utMillimeters);
    memo->SetLeading(2);
    EXPECT_EQ(memo->LeadingRange(), (TValueRange{0, 3276.7f}));
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(memo->ClassType());
    ASSERT_NE(rtti, nullptr);
    for (float value : {-1.0f, 3277.0f, 1e30f}) {
        try {
            rtti->SetPropValue(memo, QStringLiteral("Leading"), TraValue(value));
            ADD_FAILURE() << value << " taken";
        } catch (const EInvalidPropertyError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Leading must lie between 0 and 3276.7."));
        }
        EXPECT_EQ(memo->mmLeading(), 2000);
    }
    EXPECT_TRUE(rtti->SetPropValue(memo, QStringLiteral("Leading"), TraValue(3276.7f)));
    EXPECT_EQ(memo->mmLeading(), 3276700);
}

TEST_F(Memo, OldLayoutsStoredTheLeadingInScreenPixels) {
    TppMemo* memo = AddMemo("Notes", NumberedMemoText(2));
    memo->SetLeading(0);
    memo->IncludeState(csReading);
    memo->SetLeading(2); // as read from a layout of version 2.x
    memo->ExcludeState(csReading);
    memo->ConvertVersion(2500);
    EXPECT_EQ(memo->mmLeading(), ppUnitsToMMThousandths(utScreenPixels, 1, nullptr, 2));
}

} // namespace
