// The result pages, their sort order and the cursor over all occurrences.

#include "report/engine/textsearch/searchresults.h"
#include "report/foundation/errors.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// A page list whose result pages hold the given occurrence counts; page numbers 10, 20 ...
TOwned<TppTextSearchPageList> MakeList(const std::vector<int>& counts) {
    TOwned<TppTextSearchPageList> list(new TppTextSearchPageList());
    for (size_t p = 0; p < counts.size(); ++p) {
        auto* page = new TppTextSearchPage();
        page->PageNo = static_cast<int>(p + 1) * 10;
        for (int i = 0; i < counts[p]; ++i) {
            auto* o = new TppTextSearchOccurrence();
            // The id is page index * 100 + place on the page, so 102 is the third occurrence of
            // the second page. Ids stay unique while a page has at most 100 occurrences.
            o->DrawCommandIndex = static_cast<int>(p) * 100 + i;
            page->AddOccurrence(o);
        }
        list->AddPage(page);
    }
    return list;
}

// Turns null into -1, which is no valid id, so a missing occurrence shows up as a failed
// comparison and not as a crash.
int Id(TppTextSearchOccurrence* o) {
    return o ? o->DrawCommandIndex : -1;
}

TEST(TextSearchPage, SortsTopThenLeftStablyWithEightDigitKeys) {
    // The sort key is the top followed by the left, each padded with zeros to eight digits, which
    // makes comparing texts the same as comparing numbers.
    EXPECT_EQ(TppTextSearchPage::PositionToText(12345, 678), "0001234500000678");
    // A longer number keeps only its last eight digits: 123456789 becomes 23456789. Such a
    // position no longer sorts by its full value.
    EXPECT_EQ(TppTextSearchPage::PositionToText(123456789, 0), "2345678900000000");

    struct Pos {
        int top, left, id;
    };
    // Left 10 after 9 (a text compare of "9" and "10" would swap them); equal keys keep
    // the order in which they were found.
    const std::vector<Pos> found = {{200, 1, 0},  {100, 10, 1}, {100, 9, 2},
                                    {100, 10, 3}, {50, 500, 4}, {100, 10, 5}};
    TOwned<TppTextSearchPage> page(new TppTextSearchPage());
    for (const Pos& p : found) {
        auto* o = new TppTextSearchOccurrence();
        o->Top = p.top;
        o->Left = p.left;
        o->DrawCommandIndex = p.id;
        page->AddOccurrence(o);
    }
    page->SortOccurrences();
    std::vector<int> order;
    for (int i = 0; i < page->GetOccurrenceCount(); ++i)
        order.push_back(page->GetDrawCommandForIndex(i)->DrawCommandIndex);
    // Top 50 comes first (4), then top 100 with left 9 (2) and left 10 in the order found (1, 3,
    // 5), then top 200 (0).
    EXPECT_EQ(order, (std::vector<int>{4, 2, 1, 3, 5, 0}));
    // Six occurrences have the indices 0 to 5, so 6 is the first one past the end.
    EXPECT_THROW(page->GetDrawCommandForIndex(6), ESearchError);
    EXPECT_THROW(page->GetDrawCommandForIndex(-1), ESearchError);
}

TEST(TextSearchOccurrence, SavesWindowColourAsWhite) {
    TOwned<TppTextSearchOccurrence> o(new TppTextSearchOccurrence());
    // -1 marks an occurrence with no saved colour.
    EXPECT_EQ(o->SavedBackgroundColor(), -1);
    o->SaveBackgroundColor(clWindow);
    EXPECT_EQ(o->SavedBackgroundColor(), 0xFFFFFF);
    o->SaveBackgroundColor(0x123456);
    EXPECT_EQ(o->SavedBackgroundColor(), 0x123456);
}

TEST(TextSearchPageList, ResetSearchIndexAcrossPages) {
    auto list = MakeList({2, 3, 1});
    EXPECT_EQ(list->GetOccurrenceCount(), 6);
    // The index runs over all pages from 0: the pages hold 0 to 1, 2 to 4 and 5, so 4 is the third
    // occurrence on the page with index 1.
    EXPECT_EQ(Id(list->ResetSearchIndex(4)), 102);
    EXPECT_EQ(list->GetCurrentPageIndex(), 1);
    EXPECT_EQ(list->GetCurrentOccurrenceIndex(), 2);
    EXPECT_EQ(list->GetCurrentOccurrenceNo(), 4);
    EXPECT_EQ(list->GetCurrentPageNo(), 20);
    // Stepping past the last occurrence of a page moves on to the next page and starts there at 0.
    EXPECT_EQ(Id(list->NextOccurrence()), 200);
    EXPECT_EQ(list->GetCurrentPageIndex(), 2);
    EXPECT_EQ(list->GetCurrentOccurrenceIndex(), 0);

    // 6 equals the number of occurrences and is the first index too large. The message must end
    // with the rejected value.
    for (int bad : {-1, 6, 100}) {
        try {
            list->ResetSearchIndex(bad);
            ADD_FAILURE() << bad;
        } catch (const ESearchError& e) {
            EXPECT_TRUE(e.Message().endsWith(": " + QString::number(bad)))
                << e.Message().toStdString();
        }
    }
}

TEST(TextSearchPageList, EndsGiveNilAndKeepTheLastPageIndex) {
    auto list = MakeList({2, 3, 1});
    EXPECT_EQ(Id(list->FirstOccurrence()), 0);
    EXPECT_EQ(list->GetCurrentOccurrenceNo(), 0);
    EXPECT_EQ(list->PriorOccurrence(), nullptr);
    // Stepping back from the first occurrence leaves the page index on the last page, not on page
    // 0 where the cursor stood.
    EXPECT_EQ(list->GetCurrentPageIndex(), 2);

    EXPECT_EQ(Id(list->LastOccurrence()), 200);
    EXPECT_EQ(list->NextOccurrence(), nullptr);
    EXPECT_EQ(list->GetCurrentPageIndex(), 2);

    // Reset drops the pages as well as the cursor, so the calls below run on an empty list.
    list->Reset();
    EXPECT_EQ(list->GetCurrentOccurrenceNo(), -1);
    EXPECT_EQ(list->GetCurrentPageNo(), -1);
    EXPECT_EQ(list->GetCurrentDrawCommandIndex(), -1);
    EXPECT_EQ(list->GetPageCount(), 0);
    // On an empty list only the move to the last occurrence is an error; first and next answer
    // with null.
    EXPECT_THROW(list->LastOccurrence(), ESearchError);
    EXPECT_EQ(list->FirstOccurrence(), nullptr);
    EXPECT_EQ(list->NextOccurrence(), nullptr);
}

TEST(TextSearchPageList, GotoAndFindPage) {
    auto list = MakeList({2, 3, 1});
    // The argument is a page number and the result an index: page 30 is the third entry.
    EXPECT_EQ(list->FindPage(30), 2);
    EXPECT_EQ(list->GetCurrentPageIndex(), 2);
    EXPECT_EQ(list->GetCurrentPage(), nullptr); // FindPage moves only the index
    EXPECT_EQ(list->FindPage(99), -1);

    // Unlike FindPage, this also places the cursor, on the first occurrence of the page found.
    EXPECT_EQ(list->GotoPage(20)->PageNo, 20);
    EXPECT_EQ(list->GetCurrentDrawCommandIndex(), 100);
    // Moves off the first occurrence, so that the rewind below can be seen.
    list->NextOccurrence();
    // A page number not in the list rewinds to the first occurrence of the cursor's page.
    EXPECT_EQ(list->GotoPage(25)->PageNo, 20);
    EXPECT_EQ(list->GetCurrentOccurrenceIndex(), 0);
}

// Walks of random moves against a flat list of all occurrences in order.
TEST(TextSearchPageList, RandomWalksAgreeWithAFlatList) {
    // The fixed seed gives the same walks on each run, so a failing round and step can be
    // repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        std::vector<int> counts(1 + rng() % 5);
        std::vector<int> flat;
        for (size_t p = 0; p < counts.size(); ++p) {
            // Each page gets one to four occurrences; empty pages do not occur in these walks.
            counts[p] = 1 + static_cast<int>(rng() % 4);
            for (int i = 0; i < counts[p]; ++i)
                flat.push_back(static_cast<int>(p) * 100 + i);
        }
        auto list = MakeList(counts);
        const int total = static_cast<int>(flat.size());
        // The place in the flat list where the cursor should be; each move changes both together.
        int at = 0;
        list->FirstOccurrence();
        for (int step = 0; step < 40; ++step) {
            switch (rng() % 4) {
            case 0:
                // Steps over either end are left out, because they give null and take the cursor
                // off the occurrences, and the flat index has no counterpart for that.
                if (at + 1 < total) {
                    EXPECT_EQ(Id(list->NextOccurrence()), flat[++at]);
                }
                break;
            case 1:
                if (at > 0) {
                    EXPECT_EQ(Id(list->PriorOccurrence()), flat[--at]);
                }
                break;
            case 2:
                at = static_cast<int>(rng() % static_cast<unsigned>(total));
                EXPECT_EQ(Id(list->ResetSearchIndex(at)), flat[at]);
                break;
            default:
                at = total - 1;
                EXPECT_EQ(Id(list->LastOccurrence()), flat[at]);
            }
            // ASSERT ends the test at the first disagreement, since later steps would start from
            // the wrong place and only add noise.
            ASSERT_EQ(list->GetCurrentOccurrenceNo(), at) << "round " << round << " step " << step;
            ASSERT_EQ(Id(list->GetCurrentOccurrence()), flat[at]);
        }
    }
}

} // namespace
