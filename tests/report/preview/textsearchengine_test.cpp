// The engine over generated pages without a viewer: one result page per page number, status
// events, the cursor and reset; and the engine registry.

#include "platform/core/streams.h"
#include "platform/graphics/canvas.h"
#include "report/components/richtext/drawrichtext.h"
#include "report/engine/textsearch/searchresults.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "report/preview/search/textsearchengine.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Counts the engine's status events.
class Listener : public TppCommunicator {
public:
    Listener() : TppCommunicator(nullptr) { EventMask().set(ppevSearchPageFound); }
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override {
        TppCommunicator::EventNotify(sender, eventID, params);
        if (eventID == ppevSearchPageFound) ++events;
    }
    int events = 0;
};

// The page has no owner, so the caller must free it. The texts become draw commands in list order,
// the first at top 5000 and the next at 10000, and so on. An empty list gives a page without
// commands.
TppPage* MakePage(int no, const QStringList& texts, bool last = false) {
    auto* page = NewObject<TppPage>(nullptr);
    page->SetAbsolutePageNo(no);
    page->SetLastPage(last);
    int top = 0;
    for (const QString& t : texts) {
        auto* text = NewObject<TppDrawText>(nullptr);
        text->SetText(t);
        text->SetTop(top += 5000);
        text->SetPage(page);
    }
    return page;
}

// Members are destroyed in reverse order, so their order here matters: the canvas draws on the
// image and the engine's scanner keeps a plain pointer to the canvas, so each must be declared
// before its user. The pages hold one, no and three matches for "total".
struct Fixture {
    QImage image{100, 100, QImage::Format_RGB32};
    TOwned<TCanvas> canvas{new TCanvas(&image, 96, 96)};
    TOwned<TppTextSearchEngine> engine;
    TOwned<Listener> listener{new Listener()};
    std::vector<TOwned<TppPage>> pages;

    explicit Fixture(TppTextSearchEngine* e) : engine(e) {
        // No viewer is bound in these tests, so the scanner gets its canvas by hand before the
        // first page is searched.
        engine->Scanner().Canvas = canvas.get();
        engine->AddEventSubscriber(listener.get());
        pages.emplace_back(MakePage(1, {"total one", "no"}));
        pages.emplace_back(MakePage(2, {"nothing"}));
        pages.emplace_back(MakePage(3, {"total", "total and total"}, true));
    }
    // Counts the pages that answered true, not the occurrences: "total" gives 2 here although it
    // occurs four times.
    int SearchAll(const QString& text) {
        int matched = 0;
        for (auto& p : pages)
            matched += engine->SearchPage(p.get(), text) ? 1 : 0;
        return matched;
    }
};

TEST(TextSearchEngine, SearchesEachPageOnceAndWalksItsOccurrences) {
    Fixture f(NewObject<TppTextSearchEngine>(nullptr));
    EXPECT_EQ(f.SearchAll(QStringLiteral("total")), 2);
    // Page 2 has no match and so gets no result page.
    EXPECT_EQ(f.engine->PageList()->GetPageCount(), 2);
    EXPECT_EQ(f.engine->GetOccurrenceCount(), 4);
    EXPECT_TRUE(f.engine->AllPagesSearched());
    EXPECT_EQ(f.engine->HighestPageSearched(), 3);
    // More events than the two result pages means that the occurrences are reported too.
    EXPECT_GT(f.listener->events, 2);

    // A page searched before answers true without a second result page.
    const int events = f.listener->events;
    EXPECT_TRUE(f.engine->SearchPage(f.pages[0].get(), QStringLiteral("total")));
    EXPECT_EQ(f.engine->PageList()->GetPageCount(), 2);
    EXPECT_EQ(f.listener->events, events);

    ASSERT_TRUE(f.engine->FirstOccurrence());
    EXPECT_EQ(f.engine->GetCurrentPageNo(), 1);
    // Page 1 holds a single occurrence, so the next step crosses to page 3 and passes over page 2.
    ASSERT_TRUE(f.engine->NextOccurrence());
    EXPECT_EQ(f.engine->GetCurrentPageNo(), 3);
    EXPECT_EQ(f.engine->GetCurrentOccurrenceNo(), 1);
    EXPECT_TRUE(f.engine->LastOccurrence());
    EXPECT_EQ(f.engine->GetCurrentOccurrenceNo(), 3);
    EXPECT_FALSE(f.engine->NextOccurrence());
    // The number is zero-based and runs across all result pages: 0 lies on page 1, and 1 to 3 on
    // page 3. So 2 is the first match in "total and total".
    EXPECT_EQ(f.engine->SetCurrentOccurrenceNo(2), 1);
    EXPECT_EQ(f.engine->CurrentOccurrence()->LineNumber, 1);
    // The argument is a page number, not an index into the result pages: index 1 would be page 3
    // and leave the cursor on occurrence 1 instead of 0.
    EXPECT_NE(f.engine->GotoOccurrencePage(1), nullptr);
    EXPECT_EQ(f.engine->GetCurrentOccurrenceNo(), 0);

    EXPECT_THROW(f.engine->SearchPage(nullptr, QStringLiteral("total")), ESearchEngineError);

    f.engine->Reset();
    EXPECT_EQ(f.engine->GetOccurrenceCount(), 0);
    EXPECT_FALSE(f.engine->AllPagesSearched());
    // With no results left, the cursor moves answer false and do not throw.
    EXPECT_FALSE(f.engine->LastOccurrence());
    EXPECT_FALSE(f.engine->FirstOccurrence());
}

TEST(TextSearchEngine, EmptyTextFindsNothingAndAnEngineWithoutViewerCannotSearchOrCancel) {
    Fixture f(NewObject<TppTextSearchEngine>(nullptr));
    EXPECT_EQ(f.SearchAll(QString()), 0);
    EXPECT_EQ(f.engine->GetOccurrenceCount(), 0);

    EXPECT_THROW(f.engine->Search(QStringLiteral("total")), ESearchEngineError);
    // The refused search must leave this count at its resting value of 1.
    EXPECT_EQ(f.engine->ViewerActiveCount(), 1);
    EXPECT_THROW(f.engine->CancelSearch(), ESearchEngineError);
    EXPECT_THROW(f.engine->NavigateForward(QStringLiteral("total"), true), ESearchEngineError);
    // The cancel took effect although it could not stop a job: nothing more is searched.
    EXPECT_TRUE(f.engine->Cancelled());
    // Without the cancel this would be 2, as in the test above.
    EXPECT_EQ(f.SearchAll(QStringLiteral("total")), 0);
}

// Page 9 with one rich text command, "a total here".
TppPage* RichTextPage() {
    TppPage* page = MakePage(9, {});
    auto* rich = NewObject<TppDrawRichText>(nullptr);
    rich->RichTextStream()->WriteByteArray("{\\rtf1 a total here}");
    rich->SetStartCharPos(0);
    // The positions count characters of the plain text, not of the RTF source: "a total here" has
    // 12.
    rich->SetEndCharPos(12);
    rich->SetPage(page);
    return page;
}

TEST(TextSearchEngine, OnlyTheFullSearchLooksIntoRichText) {
    // The loop variable is also the expected answer: the plain engine must miss the word that the
    // rich text engine finds.
    for (bool full : {false, true}) {
        Fixture f(full ? NewObject<TppTextSearchRichTextEngine>(nullptr)
                       : NewObject<TppTextSearchEngine>(nullptr));
        TOwned<TppPage> page(RichTextPage());
        EXPECT_EQ(f.engine->SearchPage(page.get(), QStringLiteral("total")), full);
    }
}

TEST(TextSearchEngineRegistry, OnlyFullSearchIsRegistered) {
    const auto* full = TppTextSearchEngineRegistry::FindEngineClass(QStringLiteral("Full Search"));
    ASSERT_TRUE(full);
    TOwned<TppTextSearchCustomEngine> engine(full->create());
    EXPECT_EQ(engine->GetDescription(), "Full Search");
    EXPECT_NE(dynamic_cast<TppTextSearchRichTextEngine*>(engine.get()), nullptr);
    // The plain engine can be created directly, as above, but the registry does not offer it.
    EXPECT_EQ(TppTextSearchEngineRegistry::FindEngineClass(QStringLiteral("Standard Search")),
              nullptr);
    // Names are looked up case-sensitively.
    EXPECT_EQ(TppTextSearchEngineRegistry::FindEngineClass(QStringLiteral("full search")), nullptr);
}

} // namespace

// A highlight that cannot be made names the engine's step that failed and, for a highlighter's
// own error, wraps it: the rich text highlighter's as well as the text highlighter's.
TEST(TextSearchEngine, HighlightErrorsNameTheStepAndWrapTheHighlightersMessage) {
    struct Case {
        const char* why;
        // Changes the searched page (or gives another in its place) before the highlight.
        TppPage* (*damage)(TppPage* searched);
        const char* message;
    };
    const Case cases[] = {
        {"rich text that no longer holds the match",
         [](TppPage* searched) {
             // The cast holds because RichTextPage puts its only command at index 0. The search
             // recorded a match at characters 2 to 6, while the new text "tot" has only three.
             auto* rich = static_cast<TppDrawRichText*>(searched->GetDrawCommand(0));
             rich->RichTextStream()->Clear();
             rich->RichTextStream()->WriteByteArray("{\\rtf1 tot}");
             return searched;
         },
         "TppTextSearchCustomEngine.CreateHighlightDrawCommand: Could not create highlight draw "
         "command for TppDrawRichText.\r\nTppTextSearchRichTextHighlighter.ApplyRichColours: "},
        {"a page with fewer draw commands than the results",
         [](TppPage*) { return MakePage(9, {}); },
         "TppTextSearchEngine.CreateSingleHighlight: The draw command info list is out of sync "
         "with the current viewer's page."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Fixture f(NewObject<TppTextSearchRichTextEngine>(nullptr));
        TOwned<TppPage> page(RichTextPage());
        ASSERT_TRUE(f.engine->SearchPage(page.get(), QStringLiteral("total")));
        ASSERT_TRUE(f.engine->FirstOccurrence());
        // The results still describe the page that was searched. The replacement page has the same
        // number 9, so it differs from them only in its missing command.
        TppPage* shown = c.damage(page.get());
        // Owns only a replacement page; the searched page already has an owner and would otherwise
        // be freed twice.
        TOwned<TppPage> other(shown == page.get() ? nullptr : shown);
        QString message;
        try {
            f.engine->HighlightCurrentDrawCommand(shown);
        } catch (const ESearchEngineError& e) {
            message = e.Message();
        }
        // If nothing was thrown the message is still empty, so this check fails then too. Only the
        // start is compared, which leaves the highlighter's own wording open.
        EXPECT_TRUE(message.startsWith(QLatin1String(c.message))) << message.toStdString();
    }
}
