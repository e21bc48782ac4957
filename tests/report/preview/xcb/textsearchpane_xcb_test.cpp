// The text search pane of the print preview window on a real X server. The same report is
// printed to the private print server's PDF queue first; pdftotext's text of each page,
// counted by a whole-word matcher of this test, gives the counts the pane must show. The
// pane is driven with QTest (typing, clicks, the options menu opened with the right
// button) and once with xdotool through the server, whose screenshot shows the highlight.

#include "preview_fixture.h"

#include "tests/support/search/search_report.h"

#include "platform/graphics/colors.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/stdctrls.h"
#include "report/components/text/label.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "report/model/data/datapipeline.h"
#include "report/model/draw/drawtext.h"
#include "report/model/report/report.h"
#include "report/preview/scrollbox.h"
#include "report/preview/search/textsearchcustomengine.h"
#include "report/preview/search/textsearchpreview.h"
#include "report/preview/viewer.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The label shows one of these per record. In five records "total" occurs 2+1+1+0+2 = 6 times when
// case is ignored and 1+1+0+0+2 = 4 times when it counts. "subtotal" matches only as part of a
// word, so Whole Word lowers the count again, and a pane that ignores an option shows a wrong
// number.
const char* const kWords[] = {"total Total", "subtotal x", "TOTAL-due", "none here",
                              "(total) total"};

// Blocks until xdotool has ended. A program that cannot be started gives a negative result, so
// that fails here too. The assertion leaves only this function: the calling test goes on.
void Xdo(const QStringList& args) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0)
        << args.join(' ').toStdString();
}

// In screen coordinates, which is what xdotool's mousemove takes.
QPoint Centre(QWidget* widget) {
    return widget->mapToGlobal(widget->rect().center());
}

// Grabs from the root window, so the image is what the server really shows. The wait lets pending
// painting run first. geometry() leaves out the window frame, so pixel (0, 0) of the image is the
// top-left corner of the window's own area, and positions mapped to the window can be used as
// pixel positions.
QImage Screenshot(QWidget* window) {
    QTest::qWait(200);
    const QRect r = window->geometry();
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, r.x(), r.y(), r.width(), r.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// PrintedPages gives the expected text, ShowOnScreen then opens the preview of the same records,
// and Type, Press and ChooseOption work the pane, whose answer is read back with Status. Pane and
// the helpers built on it need the preview to be shown first.
class SearchPaneOnTheServer : public PreviewReportTest {
protected:
    void SetUp() override {
        // The base goes first: the report and its detail band are used right after it.
        PreviewReportTest::SetUp();
        report->OutlineSettings()->SetEnabled(false);
        report->TextSearchSettings()->SetEnabled(true);
        report->TextSearchSettings()->SetVisible(true);
        report->TextSearchSettings()->SetDefaultString(QString());
        report->PrinterSetup()->SetDocumentName(QStringLiteral("SearchPane"));
        TppLabel* words = AddLabel(detail, "Words", QString(), 40000, 0);
        // Record 1 gets the first text, record 6 the first again, and record 90 the last, as 89 %
        // 5 = 4. The field No has to start at 1, because 0 would give the index -1.
        words->OnGetText = TppGetTextEvent::FromFunction([this](TObject*, QString& text) {
            const int n = report->DataPipeline()->GetFieldAsString(QStringLiteral("No")).toInt();
            text = QLatin1String(kWords[(n - 1) % 5]);
        });
    }

    // The report printed to the PDF queue: pdftotext's text of each page.
    QStringList PrintedPages(int records) {
        UseRecords(records);
        // The queue has to be set up for the report before Print; the PDF can only be waited for
        // afterwards.
        queue.Receive(report);
        report->Print();
        const QStringList pages = PdfPageTexts(queue.WaitForPdf());
        // Back from the printer to the screen, as the same report is shown in the preview next.
        report->SetDeviceType(QStringLiteral("Screen"));
        return pages;
    }

    void ShowOnScreen(int records) {
        ASSERT_TRUE(Show(records));
        QWidget* w = window->Widget();
        // The window is activated only once it is exposed, so that keyboard input can reach it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        QTest::qWait(100);
    }

    // Null when the controller's search preview is of another class, so the tests assert it before
    // use.
    TppTextSearchPreview* Pane() const {
        return dynamic_cast<TppTextSearchPreview*>(Controller()->SearchPreview());
    }
    QString Status(int panel) const {
        TStatusBar* bar = window->StatusBar();
        // A panel that is not there reads as an empty text, which fails the comparison instead of
        // reading past the last panel.
        return panel < bar->Panels().Count() ? bar->Panels().Items(panel).Text : QString();
    }
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(Pane()->SearchEdit()->Widget()); }
    // Replaces what the edit held: the click gives it the focus, and the selected old text is
    // deleted before the new one is typed key by key.
    void Type(const QString& text) {
        QLineEdit* edit = Edit();
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    void Press(TWinControl* button) {
        QTest::mouseClick(button->Widget(), Qt::LeftButton);
        QTest::qWait(20);
    }
    // Opens the options menu with the right button on the pane and clicks the item.
    void ChooseOption(const QString& caption) {
        QWidget* panel = Controller()->SearchPanel()->Widget();
        const QPoint at(panel->width() - 4, panel->height() - 4);
        // The event is sent straight to the panel and handled before sendEvent returns, so the
        // menu must be open by then without blocking; only after that can an item be clicked.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, panel->mapToGlobal(at));
        QCoreApplication::sendEvent(panel, &event);
        QMenu* menu = Pane()->OptionsMenu()->PopupWidget();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        // Captions are compared without their mnemonic marks, so "&Whole Word" would match "Whole
        // Word". text() returns a copy, and the action keeps its mark.
        for (QAction* action : menu->actions())
            if (action->text().remove(QLatin1Char('&')) == caption) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                QTest::qWait(50);
                return;
            }
        FAIL() << "no menu item " << caption.toStdString();
    }

    TMarginsQueue queue;
};

TEST_F(SearchPaneOnTheServer, CountsAgreeWithThePdfTextPageByPage) {
    if (queue.Name().isEmpty()) GTEST_SKIP() << "no print server";
    const QStringList pdf = PrintedPages(90);
    // Fatal, because pages are taken by index below and the last page is expected to be number 4.
    ASSERT_EQ(pdf.size(), 4);
    ShowOnScreen(90);
    TppTextSearchPreview* pane = Pane();
    ASSERT_TRUE(pane);

    // The expected count over all printed pages; single pages are counted where the pane has only
    // searched that far.
    const auto total = [&](const char* word, bool wholeWord, bool caseSensitive) {
        int n = 0;
        for (const QString& page : pdf)
            n += SearchOracleCount(page, QLatin1String(word), wholeWord, caseSensitive);
        return n;
    };

    // Typed and found; then through the occurrences with the buttons.
    Type(QStringLiteral("total"));
    Press(pane->FindButton());
    const int onPage1 = SearchOracleCount(pdf[0], QStringLiteral("total"), false, false);
    const int all = total("total", false, false);
    // Find stops at the first page with a match, so only that page's count is known and
    // "...more..." stands for the pages not searched yet.
    EXPECT_EQ(Status(1), QStringLiteral("Found 1 of %1...more...").arg(onPage1));
    Press(pane->NextButton());
    EXPECT_EQ(Status(1), QStringLiteral("Found 2 of %1...more...").arg(onPage1));
    Press(pane->LastButton());
    // Going to the last occurrence searches the remaining pages. From here the total is known and
    // stays in the text, even back on page 1. Both %1 take the same number.
    EXPECT_EQ(Status(1), QStringLiteral("Found %1 of %1").arg(all));
    EXPECT_EQ(Viewer()->AbsolutePageNo(), 4);
    Press(pane->PriorButton());
    EXPECT_EQ(Status(1), QStringLiteral("Found %1 of %2").arg(all - 1).arg(all));
    Press(pane->FirstButton());
    EXPECT_EQ(Status(1), QStringLiteral("Found 1 of %1").arg(all));
    EXPECT_EQ(Viewer()->AbsolutePageNo(), 1);

    // Case sensitive, then whole word too: the totals.
    ChooseOption(QStringLiteral("Case Sensitive"));
    Press(pane->FindButton());
    Press(pane->LastButton());
    EXPECT_EQ(
        Status(1),
        QStringLiteral("Found %1 of %1          Case Sensitive").arg(total("total", false, true)));
    ChooseOption(QStringLiteral("Whole Word"));
    Press(pane->FindButton());
    Press(pane->LastButton());
    EXPECT_EQ(Status(1),
              QStringLiteral("Found %1 of %1          Case Sensitive          Whole Word")
                  .arg(total("total", true, true)));
    // Choosing the item again switches it off; Whole Word stays on for the part below.
    ChooseOption(QStringLiteral("Case Sensitive"));

    // Show All: each page shown adds the page's own count.
    ChooseOption(QStringLiteral("Show All"));
    Type(QStringLiteral("Total"));
    Press(pane->FindButton());
    // With every occurrence highlighted at once there is no current one to move on from.
    EXPECT_FALSE(pane->NextButton()->Enabled());
    int found = 0;
    for (int page = 0; page < pdf.size(); ++page) {
        SCOPED_TRACE(page + 1);
        if (page > 0) Press(Controller()->ToolButton(8));
        ASSERT_EQ(Viewer()->AbsolutePageNo(), page + 1);
        const int here = SearchOracleCount(pdf[page], QStringLiteral("Total"), true, false);
        // The pane's number grows with the pages visited: with 20 and 18 on the first two pages it
        // would show 20, then 38. The highlights belong to the shown page alone, so they are
        // compared with its own count.
        found += here;
        const QString more = page + 1 < pdf.size() ? QStringLiteral("...more...") : QString();
        EXPECT_EQ(Status(1), QStringLiteral("Found %1%2          Show All          Whole Word")
                                 .arg(found)
                                 .arg(more));
        EXPECT_EQ(pane->Engine()->HighlightCount(), here);
    }
}

// The real preview driven through the server: a click into the edit, the word typed, Enter.
// The highlight covers the word on the screen.
TEST_F(SearchPaneOnTheServer, TypedThroughTheServerTheWordIsHighlightedOnScreen) {
    ShowOnScreen(60);
    TppTextSearchPreview* pane = Pane();
    ASSERT_TRUE(pane);
    Controller()->RunPreviewAction(5); // 100 %
    const QPoint edit = Centre(Edit());
    Xdo({"mousemove", QString::number(edit.x()), QString::number(edit.y()), "click", "1"});
    Xdo({"type", "--delay", "30", "due"});
    Xdo({"key", "Return"});
    // xdotool's input arrives through the server some time later, so events are processed until
    // the status shows the result.
    ASSERT_TRUE(SpinUntil([&] { return Status(1).startsWith(QStringLiteral("Found 1 of")); }))
        << Status(1).toStdString();
    Xdo({"mousemove", "1270", "1015"});
    // "due" comes back every five records, but without Show All only the current occurrence is
    // highlighted.
    ASSERT_EQ(pane->Engine()->HighlightCount(), 1);
    auto* highlight = dynamic_cast<TppDrawText*>(pane->Engine()->GetHighlight(0));
    ASSERT_TRUE(highlight);
    EXPECT_EQ(highlight->Text(), QStringLiteral("due"));

    const QImage shot = Screenshot(window->Widget());
    QDir().mkpath(QStringLiteral(RL_SCREENSHOTS));
    shot.save(QStringLiteral(RL_SCREENSHOTS "/search-pane-highlight.png"));

    // Where the device drew the highlight, on the screen: its colour covers most of it.
    const TRect r = highlight->GetDrawRect();
    // The paint box shows the device's bitmap from its top-left corner.
    TppPaintBox* paintBox = Viewer()->PaintBox();
    QWidget* client = Viewer()->ScrollBox()->ClientWidget();
    // The highlight's place in the bitmap plus the paint box's place in the scrolled area gives a
    // point of the client widget: a box at 10 and a highlight at 50 give 60. mapTo then turns it
    // into a point of the window, and so of the screenshot.
    const QPoint topLeft =
        client->mapTo(window->Widget(), QPoint(paintBox->Left() + r.Left, paintBox->Top() + r.Top));
    const QRect box(topLeft, QSize(r.Right - r.Left, r.Bottom - r.Top));
    ASSERT_GT(box.width(), 5);
    ASSERT_GT(box.height(), 5);
    const QColor colour = ColorToQColor(highlight->Color());
    // A pixel counts when its three channel differences add up to less than 60: 10 off in each
    // gives 30 and counts, 20 off in each gives 60 and does not. The letters inside the box have
    // other colours, so only more than half is asked for: over 180 pixels of a 30 by 12 box.
    int inColour = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                60)
                ++inColour;
        }
    EXPECT_GT(inColour, box.width() * box.height() / 2)
        << "highlight at " << box.x() << "," << box.y();
}

} // namespace
