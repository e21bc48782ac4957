// The design controls on the designer window's workspace: the stored receipt as the editor
// shows it, white text over a dark shape, and memos that paint once.

#include "controls_fixtures.h"

#include "designer/core/controls/kindcontrols.h"
#include "designer/core/designerwindow.h"
#include "designer/core/workspace/workspace.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "report/components/shapes/shape.h"
#include "report/components/text/label.h"
#include "report/components/text/memo.h"
#include "report/model/bands/basicbands.h"
#include "tests/platform/storage/storage_fixture.h"
#include "tests/support/reference_image.h"
#include "tests/support/reports/pipeline_fixtures.h"

#include <QApplication>
#include <QImage>
#include <QRegularExpression>
#include <QWidget>

namespace {

// The window made by Show belongs to the fixture, since it has no owner. TearDown frees it before
// a derived fixture frees the form with the report, so the window is gone while its report still
// exists.
class OnTheWorkspace : public ConfigDirTest {
protected:
    void Show(TppReport* shown) {
        window = NewObject<TppDesignerWindow>(nullptr);
        window->SetReport(shown);
        window->Show();
        // Runs the events that showing the window has queued, so that its controls are laid out
        // and painted before a test grabs pixels or counts paints.
        QApplication::processEvents();
    }
    void TearDown() override {
        // The pointer is still null when an assertion in SetUp fails before Show is reached,
        // because the test framework runs TearDown in that case too.
        if (window) window->Free();
        ConfigDirTest::TearDown();
    }
    QImage Shot() const { return window->Workspace()->Widget()->grab().toImage(); }
    TppDesignControl* Control(TppComponent* component) const {
        return window->ControlManager()->FindDesignControl(component);
    }

    TNoPrinters noPrinters;
    TppDesignerWindow* window = nullptr;
};

// --- the stored receipt --------------------------------------------------------------------------

class StoredReceipt : public OnTheWorkspace {
protected:
    void SetUp() override {
        OnTheWorkspace::SetUp();
        QStringList skipped;
        form = ReadStoredMainWindow(skipped);
        // Messages tolerated while the stored form is read: a missing TPanel or TButton class, or
        // an unknown property somewhere under Form1. "Class TPanel not found" passes, while "Class
        // TppLabel not found" fails the test because a report part would be lost.
        static const QRegularExpression windowOnly(
            QStringLiteral("^(Class (TPanel|TButton) not found|Error reading "
                           "Form1\\.[A-Za-z.]+: Property [A-Za-z]+ does not exist)$"));
        for (const QString& message : skipped)
            EXPECT_TRUE(windowOnly.match(message).hasMatch()) << message.toStdString();
        receipt = dynamic_cast<TppReport*>(form->FindComponent(QStringLiteral("rptReceipt")));
        // A fatal failure here leaves SetUp at once and the test body is skipped, so the tests may
        // use the receipt without a check of their own.
        ASSERT_NE(receipt, nullptr);
        // The memo "Received From" with what a receipt holds.
        auto* from =
            dynamic_cast<TppMemo*>(form->FindComponent(QStringLiteral("ppMemoReceiptFromC")));
        ASSERT_NE(from, nullptr);
        // Set before the window is shown, so the first paint already has it. The two line breaks
        // make the three lines that the ink count expects later.
        from->SetText(QStringLiteral("J and M Citizen\r\n14 Harbour Street\r\nPort Arlen 4870"));
        Show(receipt);
    }
    void TearDown() override {
        // The window goes first because the report it shows was found on this form and ends with
        // it.
        OnTheWorkspace::TearDown();
        form.reset();
    }
    TppComponent* Part(const char* name) const {
        // Gives null both for an unknown name and for something on the form that is not a report
        // component.
        return dynamic_cast<TppComponent*>(form->FindComponent(QLatin1String(name)));
    }

    TOwned<TPipelineForm> form;
    TppReport* receipt = nullptr;
};

TEST_F(StoredReceipt, LooksAsItsReferencePicture) {
    ExpectMatchesReference(Shot(), QStringLiteral("designer/controls/receipt.png"));
}

TEST_F(StoredReceipt, TheBoldTwelvePointLabelsAreNotCut) {
    for (const char* name : {"ppLabReceiptAccountType", "ppLabel196", "ppLabReceiptAgentName",
                             "ppLabReceiptAgentNameC"}) {
        auto* label = dynamic_cast<TppLabel*>(Part(name));
        ASSERT_NE(label, nullptr) << name;
        // The caption is measured in pixels with the label's own font on a screen canvas, the same
        // unit as the control's width, so a control narrower than its text fails.
        TScreenCanvas canvas;
        canvas.SetFont(label->Font());
        EXPECT_GE(Control(label)->Width(), canvas.TextWidth(label->Caption())) << name;
    }
}

TEST_F(StoredReceipt, BothMemosShowTheirLines) {
    // "MemoReceiptFrom1" holds three lines, each on a line of its own; the other memo's
    // placeholder is its one line.
    const QImage shot = Shot();
    TppDesignControl* filled = Control(Part("ppMemoReceiptFromC"));
    TppDesignControl* empty = Control(Part("ppMemoReceiptFrom"));
    // Counts the runs of pixel rows that hold ink. Rows reading blank, ink, ink, blank, ink give
    // 2. One pixel is left out on each side so that a frame around the control does not count as
    // text.
    auto linesOfInk = [&shot](TppDesignControl* control) {
        int lines = 0;
        bool inLine = false;
        for (int y = control->Top() + 1; y < control->Top() + control->Height() - 1; ++y) {
            const bool ink = InkIn(shot, Rect(control->Left() + 1, y,
                                              control->Left() + control->Width() - 1, y + 1)) > 0;
            // Adds one only where ink follows a row without ink, so the further rows of the same
            // text line add nothing.
            lines += ink && !inLine;
            inLine = ink;
        }
        return lines;
    };
    EXPECT_EQ(linesOfInk(filled), 3);
    EXPECT_EQ(linesOfInk(empty), 1);
}

// --- white text and painting once ----------------------------------------------------------------

class OwnReport : public OnTheWorkspace {
protected:
    // The form owns the report, the band and whatever Add makes, so freeing the form ends them
    // all. The band's height of 40000 has room for the tallest part added here, 20000.
    void SetUp() override {
        OnTheWorkspace::SetUp();
        form = NewObject<TComponent>(nullptr);
        report = NewObject<TppReport>(form);
        report->SetName(QStringLiteral("rptOwn"));
        auto* header = NewObject<TppHeaderBand>(form);
        header->SetReport(report);
        header->SetmmHeight(40000);
        band = header;
    }
    void TearDown() override {
        OnTheWorkspace::TearDown();
        form->Free();
    }
    template <class T> T* Add(const char* name, int left, int top, int width, int height) {
        auto* component = NewObject<T>(form);
        component->SetName(QString::fromLatin1(name));
        component->SetBand(band);
        component->SetBounds(left, top, width, height);
        return component;
    }

    TComponent* form = nullptr;
    TppReport* report = nullptr;
    TppBand* band = nullptr;
};

// The shape spans 0 to 60000 across and 0 to 12000 down, the label 2000 to 42000 and 2000 to 8000,
// so the label lies wholly inside the shape.
TEST_F(OwnReport, WhiteTextOnNoBackgroundShowsOverADarkShape) {
    auto* box = Add<TppShape>("ppShape1", 0, 0, 60000, 12000);
    box->Brush()->SetColor(clBlack);
    auto* label = Add<TppLabel>("ppLabel1", 2000, 2000, 40000, 6000);
    label->Font()->SetSize(14);
    label->Font()->SetColor(clWhite);
    label->SetTransparent(true);
    label->SetCaption(QStringLiteral("TOTAL"));
    Show(report);
    TppDesignControl* control = Control(label);
    EXPECT_FALSE(control->UseBitmapCache());
    const QImage shot = Shot();
    // Counts pixels of the label's area with a grey value above 200 out of 255. The shape behind
    // is black, so letters hidden by it or drawn dark would leave the count near zero.
    int white = 0;
    for (int y = control->Top(); y < control->Top() + control->Height(); ++y)
        for (int x = control->Left(); x < control->Left() + control->Width(); ++x)
            white += qGray(shot.pixel(x, y)) > 200;
    EXPECT_GT(white, 20);
}

TEST_F(OwnReport, AMemoIsPaintedOnceAndNotAgainAndAgain) {
    auto* memo = Add<TppMemo>("ppMemo1", 0, 0, 60000, 20000);
    memo->SetText(QStringLiteral("Reading its lines refreshes them."));
    Show(report);
    int paints = 0;
    // Attached after Show has handled its events, so the first paint of the window is not counted.
    Control(memo)->OnAfterPaint = TNotifyEvent::FromFunction([&paints](TObject*) { ++paints; });
    // One request, then five rounds of events. If painting the memo, which reads its lines, marked
    // the control as changed again, each round could add a paint and the count would pass 1.
    Control(memo)->Invalidate();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(Control(memo)->CacheValid());
}

} // namespace
