// The print preview window on a real X server: xdotool clicks the tool buttons, types into
// the zoom field, turns the wheel and presses Escape through the server; the window's
// pixels are taken from the server's screen and compared with reference pictures.

#include "preview_fixture.h"

#include "platform/ui/buttons.h"
#include "report/foundation/settings.h"
#include "report/model/report/report.h"
#include "report/preview/scrollbox.h"
#include "report/preview/viewer.h"
#include "tests/support/reference_image.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

void Xdo(const QStringList& args) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0)
        << args.join(' ').toStdString();
}

// Moves the mouse to the middle of the widget and clicks button (1 left, 4 and 5 the wheel).
void Click(QWidget* widget, int button = 1) {
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    Xdo({"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
         QString::number(button)});
}

void MouseAway() {
    Xdo({"mousemove", "1270", "1015"});
}

// What the server shows where the window is.
QImage Screenshot(QWidget* window) {
    QTest::qWait(150);
    const QRect r = window->geometry();
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, r.x(), r.y(), r.width(), r.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

class PreviewWindow : public PreviewReportTest {
protected:
    void ShowOnScreen(int records) {
        // The pictures show the pages and the tool bar, not the outline or the search pane
        // beside them.
        report->OutlineSettings()->SetEnabled(false);
        report->TextSearchSettings()->SetEnabled(false);
        ASSERT_TRUE(Show(records));
        QWidget* w = window->Widget();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        QTest::qWait(100);
    }
};

TEST_F(PreviewWindow, ButtonsFieldsAndWheelWorkThroughTheServer) {
    ShowOnScreen(60);
    TppPreview* p = Controller();
    QWidget* w = window->Widget();
    MouseAway();
    ExpectMatchesReference(Screenshot(w), QStringLiteral("preview/window-page1.png"));

    Click(p->ToolButton(8)->Widget()); // Next
    ASSERT_TRUE(SpinUntil([this] { return Viewer()->AbsolutePageNo() == 2; }));
    MouseAway();
    ExpectMatchesReference(Screenshot(w), QStringLiteral("preview/window-page2.png"));

    // An emptied zoom field and Enter: 100 %.
    Click(p->ZoomField()->Widget());
    Xdo({"key", "ctrl+a", "BackSpace", "Return"});
    ASSERT_TRUE(SpinUntil([this] { return Viewer()->ZoomSetting() == zsPercentage; }));
    EXPECT_EQ(Viewer()->CalculatedZoom(), 100);
    EXPECT_EQ(p->ZoomField()->Digits(), QStringLiteral("100"));

    // One notch of the wheel: 24 pixels.
    TppScrollBox* box = Viewer()->ScrollBox();
    box->ScrollTo(0, 100);
    Click(box->Widget(), 5);
    ASSERT_TRUE(SpinUntil([box] { return box->VertPosition() != 100; }, 2000));
    EXPECT_EQ(box->VertPosition(), 124);
    Click(box->Widget(), 4);
    ASSERT_TRUE(SpinUntil([box] { return box->VertPosition() != 124; }, 2000));
    EXPECT_EQ(box->VertPosition(), 100);

    // Idle: Cancel/Close closes.
    EXPECT_EQ(p->CancelButton()->Caption(), QStringLiteral("Close"));
    Click(p->CancelButton()->Widget());
    EXPECT_TRUE(SpinUntil([this] { return report->PreviewForm() == nullptr; }));
    window = nullptr;
}

TEST_F(PreviewWindow, CancelWhileGeneratingKeepsTheWindowAndEscapeClosesIt) {
    ShowOnScreen(2000);
    TppPreview* p = Controller();
    // A real click on Cancel while Last Page generates: the report stops, the window stays.
    AtRecord(recordsPrinted + 50, [&] { Click(p->CancelButton()->Widget()); });
    Click(p->ToolButton(9)->Widget());
    ASSERT_TRUE(SpinUntil([&] { return p->PreviewCancelled() && !p->Busy(); }));
    EXPECT_LT(recordsPrinted, 2000);
    EXPECT_TRUE(window->Visible());
    EXPECT_FALSE(p->ToolButton(9)->Enabled());
    Click(p->CancelButton()->Widget()); // now Close
    ASSERT_TRUE(SpinUntil([this] { return report->PreviewForm() == nullptr; }));

    // Escape while the report generates again: the window goes, once the generation ended.
    report->Print();
    auto* again = dynamic_cast<TppPrintPreview*>(report->PreviewForm());
    ASSERT_TRUE(again);
    window = again;
    p = Controller();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(again->Widget()));
    // No focus given by hand: the window gives the keyboard to the pages when it shows.
    again->Widget()->activateWindow();
    QTest::qWait(100);
    const int before = recordsPrinted;
    AtRecord(before + 50, [&] { Xdo({"key", "Escape"}); });
    Click(p->ToolButton(9)->Widget());
    EXPECT_TRUE(SpinUntil([this] { return report->PreviewForm() == nullptr; }));
    window = nullptr;
    EXPECT_LT(recordsPrinted - before, 2000);
    EXPECT_FALSE(report->Printing());
}

} // namespace
