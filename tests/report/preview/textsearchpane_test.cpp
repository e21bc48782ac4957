// The text search pane in the print preview window, on a report of records whose words
// repeat every five records: typing and Enter or Find, stepping through the occurrences,
// the options menu, the status bar read back, research after paging, a far page number,
// Cancel during a search, and a close asked for while the search runs.

#include "preview_fixture.h"

#include "tests/support/search/search_report.h"

#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/stdctrls.h"
#include "report/components/text/label.h"
#include "report/engine/textsearch/highlighters.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/settings.h"
#include "report/model/data/datapipeline.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"
#include "report/preview/previewplugin.h"
#include "report/preview/search/textsearchcustomengine.h"
#include "report/preview/search/textsearchpreview.h"
#include "report/preview/viewer.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The words of record n (from 1) are kWords[(n - 1) % 5].
const char* const kWords[] = {"total Total", "subtotal x", "TOTAL-due", "none here",
                              "(total) total"};

// The highest record number a page shows.
int LastRecordOn(TppPage* page) {
    int last = 0;
    for (int i = 0; page && i < page->GetDrawCommandCount(); ++i)
        if (auto* text = dynamic_cast<TppDrawText*>(page->GetDrawCommand(i))) {
            bool number = false;
            const int n = text->Text().toInt(&number);
            if (number) last = std::max(last, n);
        }
    return last;
}

int CountInRecords(int from, int to, const QString& word, bool wholeWord, bool caseSensitive) {
    int count = 0;
    for (int n = from; n <= to; ++n)
        count +=
            SearchOracleCount(QLatin1String(kWords[(n - 1) % 5]), word, wholeWord, caseSensitive);
    return count;
}

// Counts the engine's status events (one per result page and occurrence found).
class TEventCounter : public TppCommunicator {
    RL_CLASS(TEventCounter, TppCommunicator)
public:
    explicit TEventCounter(TComponent* owner = nullptr) : TppCommunicator(owner) {
        EventMask().set(ppevSearchPageFound);
    }
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override {
        inherited::EventNotify(sender, eventID, params);
        if (eventID == ppevSearchPageFound) ++count;
    }
    int count = 0;
};

class SearchPane : public PreviewReportTest {
protected:
    void SetUp() override {
        PreviewReportTest::SetUp();
        report->OutlineSettings()->SetEnabled(false);
        report->TextSearchSettings()->SetEnabled(true);
        report->TextSearchSettings()->SetVisible(true);
        report->TextSearchSettings()->SetDefaultString(QString());
        TppLabel* words = AddLabel(detail, "Words", QString(), 40000, 0);
        words->OnGetText = TppGetTextEvent::FromFunction([this](TObject*, QString& text) {
            const int n = report->DataPipeline()->GetFieldAsString(QStringLiteral("No")).toInt();
            text = QLatin1String(kWords[(n - 1) % 5]);
        });
    }

    TppTextSearchPreview* Pane() const {
        return dynamic_cast<TppTextSearchPreview*>(Controller()->SearchPreview());
    }
    QString Status(int panel) const {
        TStatusBar* bar = window->StatusBar();
        return panel < bar->Panels().Count() ? bar->Panels().Items(panel).Text : QString();
    }
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(Pane()->SearchEdit()->Widget()); }
    // Types the text into the edit and presses Enter, as a user does.
    void Find(const QString& text) {
        QLineEdit* edit = Edit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void Choose(TppTextSearchPreview::TOption option) { Pane()->OptionItem(option)->Click(); }
    // Enabled: First, Prior, Next, Last, Done.
    QString Buttons() const {
        TppTextSearchPreview* p = Pane();
        QString s;
        for (TControl* c :
             std::initializer_list<TControl*>{p->FirstButton(), p->PriorButton(), p->NextButton(),
                                              p->LastButton(), p->DoneButton()})
            s += c->Enabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
};

TEST_F(SearchPane, SitsOnTheLeftWithItsControlsInThreeRows) {
    ASSERT_TRUE(Show(60));
    TppTextSearchPreview* p = Pane();
    ASSERT_TRUE(p);
    EXPECT_EQ(Controller()->SearchPanel()->Parent(), Controller()->LeftPane());
    EXPECT_TRUE(Controller()->SearchPanel()->Visible());
    EXPECT_TRUE(Controller()->LeftPane()->Visible());
    EXPECT_TRUE(Controller()->ToolButton(2)->Visible());

    EXPECT_EQ(p->SearchEdit()->Left(), 5);
    EXPECT_EQ(p->SearchEdit()->Top(), 5);
    EXPECT_EQ(p->SearchEdit()->Width(), 115);
    const int row = p->SearchEdit()->Top() + p->SearchEdit()->Height() + 2;
    const int lefts[] = {5, 35, 68, 98};
    int i = 0;
    for (TSpeedButton* b : {p->FirstButton(), p->PriorButton(), p->NextButton(), p->LastButton()}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b->Left(), lefts[i++]);
        EXPECT_EQ(b->Top(), row);
        EXPECT_FALSE(b->Enabled());
        EXPECT_EQ(b->NumGlyphs(), 2);
    }
    EXPECT_EQ(p->FindButton()->Caption(), QStringLiteral("Find Text"));
    EXPECT_EQ(p->FindButton()->Left(), 5);
    EXPECT_EQ(p->FindButton()->Top(), p->LastButton()->Top() + p->LastButton()->Height() + 2);
    EXPECT_GE(p->FindButton()->Width(), 55);
    EXPECT_EQ(p->DoneButton()->Caption(), QStringLiteral("Done"));
    EXPECT_EQ(p->DoneButton()->Left(), p->FindButton()->Left() + p->FindButton()->Width() + 6);
    EXPECT_GE(p->DoneButton()->Width(), p->FindButton()->Width());
    EXPECT_FALSE(p->DoneButton()->Enabled());
    EXPECT_EQ(p->PreferredWidth(), p->DoneButton()->Left() + p->DoneButton()->Width() + 5);
    EXPECT_EQ(Controller()->LeftPane()->Width(), p->PreferredWidth());

    const QStringList captions = {"Show All",
                                  "Case Sensitive",
                                  "Whole Word",
                                  "-",
                                  "Start Search on First Page",
                                  "Start Search on Current Page"};
    ASSERT_EQ(p->OptionsMenu()->Items()->Count(), captions.size());
    for (int k = 0; k < captions.size(); ++k)
        EXPECT_EQ(p->OptionsMenu()->Items()->Items(k)->Caption(), captions[k]);
    EXPECT_TRUE(p->OptionItem(TppTextSearchPreview::opFirstPage)->Checked());
    EXPECT_FALSE(p->OptionItem(TppTextSearchPreview::opCurrentPage)->Checked());

    // The text search button is down while the pane shows; it hides and shows the pane.
    TSpeedButton* toggle = Controller()->ToolButton(2);
    EXPECT_TRUE(toggle->Down());
    EXPECT_EQ(toggle->Hint(), QStringLiteral("Hide the Find Text Toolbar"));
    toggle->Click();
    EXPECT_FALSE(toggle->Down());
    EXPECT_EQ(toggle->Hint(), QStringLiteral("Show the Find Text Toolbar"));
    EXPECT_FALSE(Controller()->SearchPanel()->Visible());
    EXPECT_FALSE(Controller()->LeftPane()->Visible());
    toggle->Click();
    EXPECT_TRUE(toggle->Down());
    EXPECT_TRUE(Controller()->LeftPane()->Visible());
}

// Enter, then each occurrence button: the status bar, the page on view and the buttons
// follow. 60 records on three pages.
TEST_F(SearchPane, StepsThroughTheOccurrencesWithTheStatusBarReadBack) {
    ASSERT_TRUE(Show(60));
    const int perPage = LastRecordOn(Viewer()->CurrentPage());
    ASSERT_EQ(perPage, 25);
    const int onFirstPage = CountInRecords(1, perPage, "total", false, false);
    const int total = CountInRecords(1, 60, "total", false, false);
    ASSERT_EQ(total, 72);
    Find(QStringLiteral("total"));
    EXPECT_EQ(Status(1), QStringLiteral("Found 1 of %1...more...").arg(onFirstPage));
    EXPECT_EQ(Viewer()->AbsolutePageNo(), 1);
    EXPECT_EQ(Buttons(), QStringLiteral("00111"));
    EXPECT_EQ(Pane()->DoneButton()->Caption(), QStringLiteral("Done"));

    // The page count is known once the last page was generated.
    const struct {
        TSpeedButton* (TppTextSearchPreview::*button)() const;
        QString status;
        int page;
        const char* buttons;
        const char* pageStatus;
    } steps[] = {
        {&TppTextSearchPreview::NextButton,
         QStringLiteral("Found 2 of %1...more...").arg(onFirstPage), 1, "11111", "Page 1"},
        {&TppTextSearchPreview::LastButton, "Found 72 of 72", 3, "11001", "Page 3 of 3"},
        {&TppTextSearchPreview::PriorButton, "Found 71 of 72", 3, "11111", "Page 3 of 3"},
        {&TppTextSearchPreview::FirstButton, "Found 1 of 72", 1, "00111", "Page 1 of 3"},
        {&TppTextSearchPreview::NextButton, "Found 2 of 72", 1, "11111", "Page 1 of 3"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.status.toStdString());
        (Pane()->*s.button)()->Click();
        EXPECT_EQ(Status(1), s.status);
        EXPECT_EQ(Viewer()->AbsolutePageNo(), s.page);
        EXPECT_EQ(Buttons(), QLatin1String(s.buttons));
        EXPECT_EQ(Status(0), QLatin1String(s.pageStatus));
    }
    // The occurrence on view is highlighted on the page.
    EXPECT_GT(Pane()->Engine()->HighlightCount(), 0);

    // Done clears the search and the highlights.
    Pane()->DoneButton()->Click();
    EXPECT_EQ(Status(1), QString());
    EXPECT_EQ(Buttons(), QStringLiteral("00000"));
    EXPECT_EQ(Pane()->Engine()->HighlightCount(), 0);
    EXPECT_FALSE(Pane()->Searching());
}

// The totals after Last with each set of options, against the count made here.
TEST_F(SearchPane, OptionsOfTheMenuChangeWhatIsFound) {
    ASSERT_TRUE(Show(60));
    const struct {
        bool wholeWord, caseSensitive;
        const char* word;
    } cases[] = {{false, false, "total"},
                 {true, false, "total"},
                 {false, true, "total"},
                 {true, true, "total"},
                 {true, false, "due"}};
    bool wholeWord = false;
    bool caseSensitive = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(c.word)
                         .arg(c.wholeWord)
                         .arg(c.caseSensitive)
                         .toStdString());
        if (c.wholeWord != wholeWord) Choose(TppTextSearchPreview::opWholeWord);
        if (c.caseSensitive != caseSensitive) Choose(TppTextSearchPreview::opCaseSensitive);
        wholeWord = c.wholeWord;
        caseSensitive = c.caseSensitive;
        Find(QLatin1String(c.word));
        Pane()->LastButton()->Click();
        const int expected = CountInRecords(1, 60, QLatin1String(c.word), wholeWord, caseSensitive);
        QString status = QStringLiteral("Found %1 of %1").arg(expected);
        if (caseSensitive) status += QStringLiteral("          Case Sensitive");
        if (wholeWord) status += QStringLiteral("          Whole Word");
        EXPECT_EQ(Status(1), status);
    }

    // Show All: the occurrence buttons stay off and the status gives the count alone.
    Choose(TppTextSearchPreview::opShowAll);
    Find(QStringLiteral("due"));
    EXPECT_EQ(Buttons(), QStringLiteral("00001"));
    const int endOfPage1 = LastRecordOn(Viewer()->CurrentPage());
    EXPECT_EQ(Status(1), QStringLiteral("Found %1...more...          Show All          Whole Word")
                             .arg(CountInRecords(1, endOfPage1, "due", true, false)));
    // Each page shown is searched and highlighted whole.
    Controller()->RunPreviewAction(8);
    ASSERT_EQ(Viewer()->AbsolutePageNo(), 2);
    const int endOfPage2 = LastRecordOn(Viewer()->CurrentPage());
    EXPECT_TRUE(Status(1).startsWith(
        QStringLiteral("Found %1").arg(CountInRecords(1, endOfPage2, "due", true, false))))
        << Status(1).toStdString();
    EXPECT_EQ(Pane()->Engine()->HighlightCount(),
              CountInRecords(endOfPage1 + 1, endOfPage2, "due", true, false));

    // The two start items always have opposite checks.
    Choose(TppTextSearchPreview::opCurrentPage);
    EXPECT_TRUE(Pane()->OptionItem(TppTextSearchPreview::opCurrentPage)->Checked());
    EXPECT_FALSE(Pane()->OptionItem(TppTextSearchPreview::opFirstPage)->Checked());
    Choose(TppTextSearchPreview::opCurrentPage);
    EXPECT_FALSE(Pane()->OptionItem(TppTextSearchPreview::opCurrentPage)->Checked());
    EXPECT_TRUE(Pane()->OptionItem(TppTextSearchPreview::opFirstPage)->Checked());
}

// A second Find with the same text goes to the first occurrence without searching again; a
// changed option, or paging during the search, makes the next Find search again.
TEST_F(SearchPane, FindSearchesAgainOnlyWhenSomethingChanged) {
    ASSERT_TRUE(Show(60));
    Find(QStringLiteral("total"));
    TOwned<TEventCounter> counter(NewObject<TEventCounter>(nullptr));
    Pane()->Engine()->AddEventSubscriber(counter.get());
    const int onFirstPage =
        CountInRecords(1, LastRecordOn(Viewer()->CurrentPage()), "total", false, false);
    Pane()->NextButton()->Click();
    Pane()->NextButton()->Click();
    EXPECT_EQ(Status(1), QStringLiteral("Found 3 of %1...more...").arg(onFirstPage));

    Pane()->FindButton()->Click();
    EXPECT_EQ(counter->count, 0);
    EXPECT_EQ(Status(1), QStringLiteral("Found 1 of %1...more...").arg(onFirstPage));

    Choose(TppTextSearchPreview::opWholeWord);
    EXPECT_TRUE(Pane()->NeedsNewSearch());
    Pane()->FindButton()->Click();
    EXPECT_GT(counter->count, 0);
    EXPECT_FALSE(Pane()->NeedsNewSearch());

    // Next Page while the search holds its results.
    Controller()->RunPreviewAction(8);
    EXPECT_TRUE(Pane()->Research());
    counter->count = 0;
    Pane()->FindButton()->Click();
    EXPECT_GT(counter->count, 0);
    EXPECT_FALSE(Pane()->Research());
    EXPECT_EQ(Viewer()->AbsolutePageNo(), 1);
}

// A page number typed beyond the pages searched: the pages between are searched first, so
// that the count stays whole.
TEST_F(SearchPane, AFarPageNumberSearchesThePagesBetween) {
    ASSERT_TRUE(Show(200));
    Find(QStringLiteral("due"));
    ASSERT_EQ(Pane()->Engine()->HighestPageSearched(), 1);
    Controller()->GotoPage(6);
    EXPECT_EQ(Viewer()->AbsolutePageNo(), 6);
    EXPECT_GE(Pane()->Engine()->HighestPageSearched(), 6);
    EXPECT_EQ(Pane()->Engine()->GetOccurrenceCount(),
              CountInRecords(1, LastRecordOn(Viewer()->CurrentPage()), "due", false, false));
    // The cursor stays on the occurrence that was current.
    EXPECT_EQ(Pane()->Engine()->GetCurrentOccurrenceNo(), 0);
}

// Search when preview: the first page drawn starts the search for the default text, which
// runs to the last page, and the first occurrence shows highlighted.
TEST_F(SearchPane, SearchWhenPreviewFindsTheDefaultTextAsThePreviewOpens) {
    report->TextSearchSettings()->SetSearchWhenPreview(true);
    report->TextSearchSettings()->SetDefaultString(QStringLiteral("due"));
    ASSERT_TRUE(Show(60));
    EXPECT_EQ(Pane()->SearchEdit()->Text(), QStringLiteral("due"));
    const int all = CountInRecords(1, 60, "due", false, false);
    EXPECT_EQ(Status(1), QStringLiteral("Found 1 of %1").arg(all));
    EXPECT_EQ(Viewer()->AbsolutePageNo(), 1);
    EXPECT_EQ(Pane()->Engine()->HighlightCount(), 1);
    Pane()->LastButton()->Click();
    EXPECT_EQ(Status(1), QStringLiteral("Found %1 of %1").arg(all));
}

TEST_F(SearchPane, AnEmptyTextFindsNothingAndReturns) {
    ASSERT_TRUE(Show(60));
    Find(QString());
    EXPECT_EQ(Pane()->Engine()->GetOccurrenceCount(), 0);
    EXPECT_EQ(Status(1), QStringLiteral("Found 0 of 0"));
    EXPECT_EQ(Buttons(), QStringLiteral("00000"));
    EXPECT_EQ(Viewer()->AbsolutePageNo(), 1);
}

// Cancel (Done while the search runs) stops the search at once; the pane works afterwards.
TEST_F(SearchPane, CancelStopsARunningSearchAndThePaneWorksAfterwards) {
    ASSERT_TRUE(Show(2000));
    QString caption;
    QString calculating;
    TCursor cursor = crDefault;
    bool running = false;
    AtRecord(recordsPrinted + 100, [&] {
        caption = Pane()->DoneButton()->Caption();
        calculating = Status(0);
        cursor = Screen()->Cursor();
        running = Controller()->Busy();
        Pane()->DoneButton()->Click();
    });
    Find(QStringLiteral("absent"));
    EXPECT_EQ(caption, QStringLiteral("Cancel"));
    EXPECT_TRUE(calculating.startsWith(QStringLiteral("Calculating page ")))
        << calculating.toStdString();
    EXPECT_EQ(cursor, crHourGlass);
    EXPECT_TRUE(running);
    EXPECT_LT(recordsPrinted, 1000);
    EXPECT_EQ(Screen()->Cursor(), crDefault);
    EXPECT_EQ(Pane()->DoneButton()->Caption(), QStringLiteral("Done"));
    EXPECT_FALSE(Pane()->SearchRunning());
    EXPECT_FALSE(Controller()->Busy());
    EXPECT_TRUE(window->Visible());

    Find(QStringLiteral("due"));
    EXPECT_EQ(Status(1), QStringLiteral("Found 1 of %1...more...")
                             .arg(CountInRecords(1, LastRecordOn(Viewer()->CurrentPage()), "due",
                                                 false, false)));
    EXPECT_EQ(Viewer()->AbsolutePageNo(), 1);
}

// A close asked for while the search runs (Escape, the window's close): the search is
// cancelled first and the window freed once the search has returned. Cancel/Close cancels
// the search and keeps the window.
TEST_F(SearchPane, AClosePendingDuringASearchCancelsItThenFreesTheWindow) {
    const struct {
        const char* name;
        std::function<void()> close;
        bool closes;
    } cases[] = {
        {"Escape in the search edit", [this] { QTest::keyClick(Edit(), Qt::Key_Escape); }, true},
        {"the window's close", [this] { window->Close(); }, true},
        {"Cancel/Close", [this] { Controller()->CancelButton()->Click(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Show(2000));
        const int start = recordsPrinted;
        AtRecord(recordsPrinted + 100, [&] { c.close(); });
        Find(QStringLiteral("absent"));
        EXPECT_LT(recordsPrinted - start, 1000);
        if (c.closes) {
            EXPECT_TRUE(SpinUntil([this] { return report->PreviewForm() == nullptr; }));
            window = nullptr;
            continue;
        }
        EXPECT_TRUE(window->Visible());
        EXPECT_FALSE(Controller()->Busy());
        EXPECT_FALSE(Pane()->SearchEdit()->Enabled());
        window->Close();
        EXPECT_TRUE(SpinUntil([this] { return report->PreviewForm() == nullptr; }));
        window = nullptr;
    }
}

// The window that holds the preview freed by a message handled inside the search (as the
// designer window may be): the pane cancels the search at once and the engine goes only
// once its loop has returned.
TEST_F(SearchPane, APreviewFreedUnderARunningSearchCancelsItFirst) {
    UseRecords(2000);
    TForm* tab = NewObject<TForm>(nullptr);
    tab->SetClientWidth(800);
    tab->SetClientHeight(600);
    auto* bar = NewObject<TStatusBar>(tab);
    bar->SetParentForm(tab);
    bar->SetAlign(alBottom);
    auto* host = NewObject<TPanel>(tab);
    host->SetParentForm(tab);
    host->SetAlign(alClient);
    auto* preview = static_cast<TppPreview*>(TppPreviewPlugIn::CreatePreview(host));
    preview->SetStatusBar(bar);
    preview->Viewer()->SetDesignerMode(true);
    tab->Show();
    preview->Viewer()->SetReport(report);
    preview->BeforePreview();
    preview->Viewer()->RegenerateReport();
    auto* pane = dynamic_cast<TppTextSearchPreview*>(preview->SearchPreview());
    ASSERT_TRUE(pane);
    ASSERT_EQ(preview->Viewer()->AbsolutePageNo(), 1);

    const int start = recordsPrinted;
    bool freed = false;
    AtRecord(recordsPrinted + 100, [&] {
        tab->Free();
        freed = true;
    });
    pane->SearchEdit()->SetText(QStringLiteral("absent"));
    pane->FindButton()->Click();
    ASSERT_TRUE(freed);
    EXPECT_LT(recordsPrinted - start, 1000);
    EXPECT_FALSE(report->Printing());
    EXPECT_EQ(Screen()->Cursor(), crDefault);
}

// A search error during an action shows in the error box and ends in a cancel; the text
// typed stays and the pane works once the cause is gone.
TEST_F(SearchPane, ASearchErrorIsShownAndThePaneStaysUsable) {
    ASSERT_TRUE(Show(60));
    ErrorBoxes boxes;
    TppTextSearchDrawCommandHighlightRegistry::UnRegister<TppTextSearchSelectionHighlighter>(
        TppDrawText::StaticClass());
    {
        const auto back = qScopeGuard([] {
            TppTextSearchDrawCommandHighlightRegistry::Register<TppTextSearchSelectionHighlighter>(
                TppDrawText::StaticClass());
        });
        Find(QStringLiteral("total"));
    }
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(
        QStringLiteral("TppCustomSearchPreview.HighlightPage: Cannot highlight page.\r\n")))
        << boxes.texts[0].toStdString();
    EXPECT_EQ(Pane()->SearchEdit()->Text(), QStringLiteral("total"));
    EXPECT_FALSE(Pane()->Busy());
    EXPECT_EQ(Screen()->Cursor(), crDefault);
    EXPECT_EQ(Pane()->PreviewActionCount(), 0);

    Find(QStringLiteral("total"));
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(Status(1).startsWith(QStringLiteral("Found 1 of "))) << Status(1).toStdString();
    EXPECT_EQ(Pane()->Engine()->HighlightCount(), 1);
}

TEST_F(SearchPane, StatusBarGetsASecondPanelAndRefusesASimpleOne) {
    ASSERT_TRUE(Show(60));
    TStatusBar* bar = window->StatusBar();
    bar->Panels().Clear();
    bar->Panels().Add();
    Pane()->StatusChange();
    ASSERT_EQ(bar->Panels().Count(), 2);
    EXPECT_EQ(bar->Panels().Items(0).Width, 275);
    bar->SetSimplePanel(true);
    EXPECT_THROW(Pane()->StatusChange(), ESearchError);
}

} // namespace

RL_DEFINE_CLASS(TEventCounter) {}
