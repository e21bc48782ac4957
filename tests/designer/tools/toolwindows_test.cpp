// Tool windows, docks and the shared image list.

#include "designer/tools/docks.h"
#include "designer/tools/toolbar.h"
#include "designer/tools/toolimagelist.h"
#include "designer/tools/toolwindow.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/colors.h"
#include "platform/ui/application.h"
#include "platform/ui/splitter.h"
#include "report/foundation/inistorage.h"
#include "report/foundation/language.h"

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Checks the image list, a tool window's stored place, the docks and the caption painting of the
// vertical dock tree. The dock tests share a form with four docks from the fixture, and their
// windows come from Window(). A drag is played by hand: a TDragDockObject goes to DockOver, which
// answers through the accept flag and the object's DockRect, and then to DockDrop. ManualDock and
// ManualFloat reach the same states without a drag object. The results are read from the dock's
// width, its splitter and the window's border style.
TEST(ToolImageList, AddsEveryNameAgainAndFallsBackToTheNoBitmapPicture) {
    TOwned<TppToolImageList> list(NewObject<TppToolImageList>(nullptr));
    const int first = list->AddImage(QStringLiteral("PPANCHORS"));
    const int second = list->AddImage(QStringLiteral("PPANCHORS"));
    // An unknown name still takes an index and is listed under its own name. Only its picture is
    // replaced, which is why it is compared with PPNOBITMAP added by name.
    const int missing = list->AddImage(QStringLiteral("NOSUCHBITMAP"));
    const int fallback = list->AddImage(QStringLiteral("PPNOBITMAP"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(list->Count(), 4);
    EXPECT_EQ(list->ImageNames(),
              QStringList({"PPANCHORS", "PPANCHORS", "NOSUCHBITMAP", "PPNOBITMAP"}));
    EXPECT_EQ(list->Image(first), list->Image(second));
    EXPECT_EQ(list->Image(missing), list->Image(fallback));
    EXPECT_NE(list->Image(missing), list->Image(first));
    // The 200 % drawing goes along, for the fallback too.
    EXPECT_EQ(list->HighResImage(first).width(), 32);
    EXPECT_EQ(list->HighResImage(missing).width(), 32);
}

TEST(ToolImageList, AMaskMakesItsWhitePixelsTransparent) {
    TOwned<TppToolImageList> list(NewObject<TppToolImageList>(nullptr));
    const int index =
        list->AddImageWithMask(QStringLiteral("PPFONTCOLOR"), QStringLiteral("PPFONTCOLORMASK"));
    // The mask is loaded on its own as well, so the expected transparent pixels come from the
    // bitmap and not from a list of coordinates.
    const QImage mask = ppLoadBitmap(QStringLiteral("PPFONTCOLORMASK"));
    ASSERT_FALSE(mask.isNull());
    const QImage image = list->Image(index);
    int transparent = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (qGray(mask.pixel(x, y)) >= 128) {
                EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
                ++transparent;
            }
    // Without this count a mask with no light pixel would pass, since the loop would then have
    // compared nothing.
    EXPECT_GT(transparent, 0);
}

TEST(ToolWindow, KeepsItsPlaceAndUndockedSizeInItsSection) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tools.ini"));
    TOwned<TppToolWindow> window(NewObject<TppToolWindow>(nullptr));
    // The name ties a window to its stored values: the second window finds them because it bears
    // the same name, while DataTree below finds none.
    window->SetName(QStringLiteral("ReportOutline"));
    EXPECT_EQ(window->BorderStyle(), bsSizeToolWin);
    EXPECT_EQ(window->FormStyle(), fsStayOnTop);
    window->SetLeft(40);
    window->SetTop(50);
    window->SetUndockWidth(210);
    window->SetUndockHeight(330);
    {
        // The inner block destroys this storage before the same file is opened again for loading,
        // so the values read back have gone through the file.
        TOwned<TppIniStorage> storage(NewObject<TppIniFile>(path));
        window->SaveSettings(storage.get());
        // Saving without a storage has to be accepted and must leave the values just saved as they
        // are.
        window->SaveSettings(nullptr);
    }
    TOwned<TppToolWindow> again(NewObject<TppToolWindow>(nullptr));
    again->SetName(QStringLiteral("ReportOutline"));
    TOwned<TppIniStorage> storage(NewObject<TppIniFile>(path));
    again->LoadSettings(storage.get());
    EXPECT_EQ(again->Left(), 40);
    EXPECT_EQ(again->Top(), 50);
    EXPECT_EQ(again->UndockWidth(), 210);
    EXPECT_EQ(again->UndockHeight(), 330);
    // A window never saved keeps what it has.
    TOwned<TppToolWindow> other(NewObject<TppToolWindow>(nullptr));
    other->SetName(QStringLiteral("DataTree"));
    other->LoadSettings(storage.get());
    // Nothing is stored for DataTree, so 191 and 173 are the values the window had before
    // LoadSettings.
    EXPECT_EQ(other->Left(), 191);
    EXPECT_EQ(other->UndockWidth(), 173);
}

// A form with the four docks the designer makes, in its order and alignment.
class DockFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The docks and windows get this form as their owner and are kept as plain pointers; only
        // the form itself is held by TOwned.
        form_.reset(NewObject<TForm>(nullptr));
        form_->SetClientWidth(700);
        form_->SetClientHeight(500);
        top_ = Dock<TppHorizontalDock>(alTop);
        bottom_ = Dock<TppHorizontalDock>(alBottom);
        left_ = Dock<TppVerticalDock>(alLeft);
        right_ = Dock<TppVerticalDock>(alRight);
        form_->Show();
    }
    template <class T> T* Dock(TAlign align) {
        auto* dock = NewObject<T>(form_.get());
        dock->SetParentForm(form_.get());
        dock->SetAlign(align);
        return dock;
    }
    // The width is a parameter because a vertical dock takes it over: a window of 180 gives a dock
    // of 180. The height of 300 differs from the dock's, which shows whose height a docking
    // rectangle uses.
    TppToolWindow* Window(int width) {
        auto* window = NewObject<TppToolWindow>(form_.get());
        window->SetCaption(QStringLiteral("Report Tree"));
        window->SetWidth(width);
        window->SetHeight(300);
        window->Show();
        return window;
    }

    TOwned<TForm> form_;
    TppHorizontalDock* top_ = nullptr;
    TppHorizontalDock* bottom_ = nullptr;
    TppVerticalDock* left_ = nullptr;
    TppVerticalDock* right_ = nullptr;
};

TEST_F(DockFixture, EachDockAcceptsOnlyItsKindOfClient) {
    TppToolWindow* window = Window(180);
    auto* palette = NewObject<TppToolPaletteWindow>(form_.get());
    auto* toolbar = NewObject<TppToolbar>(form_.get());
    struct Row {
        TWinControl* dock;
        TComponent* client;
        bool accepted;
    };
    const Row rows[] = {{left_, window, true},  {left_, palette, false}, {left_, toolbar, false},
                        {top_, toolbar, true},  {top_, window, false},   {bottom_, toolbar, true},
                        {right_, window, true}, {right_, palette, false}};
    for (const Row& row : rows) {
        TDragDockObject source(row.client, {0, 0});
        // Starts as false for each row, so an accepted client proves that the dock set the flag
        // itself.
        bool accept = false;
        row.dock->DockOver(&source, 1, 1, dsDragMove, accept);
        EXPECT_EQ(accept, row.accepted)
            << row.dock->ClassName().toStdString() << " " << row.client->ClassName().toStdString();
    }
}

TEST_F(DockFixture, AnEmptyDockShowsTheWindowAlongItsWholeHeight) {
    TppToolWindow* window = Window(180);
    for (TppVerticalDock* dock : {left_, right_}) {
        TDragDockObject source(window, {0, 0});
        bool accept = false;
        dock->DockOver(&source, 0, 0, dsDragMove, accept);
        ASSERT_TRUE(accept);
        // DockRect is in screen coordinates, so the dock's corner has to be mapped before the two
        // can be compared.
        const QPoint origin = dock->Widget()->mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(source.DockRect.Width(), 180);
        EXPECT_EQ(source.DockRect.Height(), dock->Height());
        EXPECT_EQ(source.DockRect.Top, origin.y());
        // On the left the rectangle starts at the dock's left edge and reaches 180 pixels to the
        // right; on the right it ends at the dock's right edge and reaches 180 to the left. Both
        // therefore open towards the middle of the form.
        if (dock == left_)
            EXPECT_EQ(source.DockRect.Left, origin.x());
        else
            EXPECT_EQ(source.DockRect.Right, origin.x() + dock->Width());
    }
}

TEST_F(DockFixture, TheFirstWindowWidensTheDockAndTheLastOneToGoCollapsesIt) {
    TppToolWindow* window = Window(180);
    EXPECT_EQ(left_->Width(), 0);
    TDragDockObject source(window, {0, 0});
    bool accept = false;
    // The drop uses the same drag object that DockOver has just filled in, in the order of a real
    // drag.
    left_->DockOver(&source, 0, 0, dsDragMove, accept);
    left_->DockDrop(&source, 0, 0);
    EXPECT_EQ(window->HostDockSite(), left_);
    EXPECT_EQ(window->BorderStyle(), bsNone);
    EXPECT_EQ(left_->Width(), 180);
    ASSERT_NE(left_->Splitter(), nullptr);
    EXPECT_EQ(left_->Splitter()->Width(), 2);
    EXPECT_TRUE(left_->Splitter()->Enabled());
    EXPECT_EQ(left_->Splitter()->Align(), alLeft);
    // Below the caption bar of 15 pixels.
    EXPECT_EQ(left_->DockManager()->ZoneRect(window).Top + 15, window->Widget()->geometry().top());

    window->ManualFloat(Bounds(100, 100, 180, 300));
    EXPECT_EQ(window->BorderStyle(), bsSizeToolWin);
    EXPECT_EQ(left_->Width(), 0);
    // The splitter outlives the collapse and is only disabled, so it can still be asked for here.
    EXPECT_FALSE(left_->Splitter()->Enabled());

    // Hiding the only docked window collapses the dock as well; showing it widens it again.
    window->ManualDock(left_);
    EXPECT_EQ(left_->Width(), 180);
    window->Hide();
    EXPECT_EQ(left_->Width(), 0);
    window->Show();
    EXPECT_EQ(left_->Width(), 180);
}

TEST_F(DockFixture, TheSplitterOfAFreedDockOrAFreedSplitterIsForgotten) {
    TppToolWindow* window = Window(150);
    window->ManualDock(right_);
    right_->SetExpandWidth(150);
    right_->Expand();
    ASSERT_NE(right_->Splitter(), nullptr);
    EXPECT_EQ(right_->Splitter()->Align(), alRight);
    // The splitter is freed behind the dock's back. The dock has to clear its pointer, or the
    // Collapse and Expand below would work on a freed object; Expand then makes a new splitter.
    right_->Splitter()->Free();
    EXPECT_EQ(right_->Splitter(), nullptr);
    right_->Collapse();
    right_->Expand();
    EXPECT_NE(right_->Splitter(), nullptr);
}

TEST_F(DockFixture, AWindowLetGoAfterADragGivesTheFocusBackToTheDesigner) {
    TppToolWindow* window = Window(160);
    window->Activate();
    // If the window were not active first, the form could have had the focus all along and the
    // check after the drop would prove nothing.
    ASSERT_EQ(Screen()->ActiveForm(), window);
    std::unique_ptr<TDragDockObject> drag(window->CreateDockObject({600, 400}));
    drag->MoveTo({650, 420});
    drag->Drop();
    EXPECT_TRUE(window->Floating());
    EXPECT_EQ(Screen()->ActiveForm(), form_.get());
    // Freed while dragged: the end of the drag touches nothing.
    std::unique_ptr<TDragDockObject> again(window->CreateDockObject({600, 400}));
    window->Free();
    again->Cancel();
}

TEST(VerticalDockTree, DrawsTheCaptionBarAndTheCloseCrossWhereTheyBelong) {
    TOwned<TppVerticalDock> dock(NewObject<TppVerticalDock>(nullptr));
    TOwned<TppToolWindow> window(NewObject<TppToolWindow>(nullptr));
    window->SetCaption(QStringLiteral("Data"));
    QImage image(120, 40, QImage::Format_RGB32);
    // Magenta marks what the painting leaves alone; the pixel at (60, 30), below the caption bar,
    // must still have it.
    image.fill(Qt::magenta);
    {
        // The canvas ends with its block, so the painting is finished before pixels are read from
        // the image.
        TCanvas canvas(&image);
        dock->DockManager()->PaintDockFrame(&canvas, window.get(), Rect(10, 10, 110, 40));
    }
    // These are system colours, so the expected values are resolved at run time in place of fixed
    // numbers.
    const QRgb caption = ColorToQColor(clInactiveCaption).rgb();
    const QRgb text = ColorToQColor(clInactiveCaptionText).rgb();
    const QRgb face = ColorToQColor(clBtnFace).rgb();
    // The bar from (10, 10) to (108, 24) exclusive; its frame one pixel around.
    EXPECT_EQ(image.pixel(60, 11), caption);
    EXPECT_EQ(image.pixel(60, 24), face);
    EXPECT_EQ(image.pixel(9, 9), face);
    EXPECT_EQ(image.pixel(60, 30), qRgb(255, 0, 255));
    // The cross: diagonals of (100, 13)-(108, 20), two pixels wide.
    EXPECT_EQ(image.pixel(104, 16), text);
    // This is the cross's top left corner; the pixel before it, 4 to the right and 3 down, lies
    // about where the diagonals meet.
    EXPECT_EQ(image.pixel(100, 13), text);
    // The caption is clipped 12 pixels before the bar's right end.
    EXPECT_EQ(dock->DockManager()->CloseButtonRect(Rect(10, 10, 110, 40)), Rect(100, 13, 108, 20));
}

} // namespace
