// The receipt in the designer that Open shows: edited with the mouse, undone, and shown
// for a person to look at.

#include "app_fixtures.h"
#include "designer/core/controls/bandcontrol.h"
#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/controls/kindcontrols.h"
#include "designer/core/designerwindow.h"
#include "designer/core/ruler.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/workspace.h"
#include "platform/ui/extctrls.h"
#include "report/foundation/units.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/report/report.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

namespace {

int ToMM(int pixels, int axis) {
    return ppUnitsToMMThousandths(utScreenPixels, axis, nullptr, static_cast<float>(pixels));
}

class ReceiptDesigner : public MainWindowTest {
protected:
    TppComponent* Part(const char* name) const {
        return dynamic_cast<TppComponent*>(form->FindComponent(QLatin1String(name)));
    }
};

TEST_F(ReceiptDesigner, AComponentMovedByTheMouseTakesItsNewPlaceAndUndoPutsItBack) {
    TppComponent* original = Part("ppLabel210");
    TppComponent* duplicate = Part("ppLabel192");
    const int left = original->mmLeft(), top = original->mmTop();
    const int duplicateTop = duplicate->mmTop();
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppDesignControl* control = window->ControlManager()->FindDesignControl(original);
        ASSERT_NE(control, nullptr);
        // The header is the first band: its top is the workspace's.
        const int spLeft = control->Left(), spTop = control->Top();
        const QPoint from = ControlCenter(window, original);
        DragOnWorkspace(window, from, from + QPoint(40, 20));
        EXPECT_EQ(window->Selection(), (std::vector<TComponent*>{original}));
        EXPECT_EQ(original->mmLeft(), ToMM(spLeft + 40, 0));
        EXPECT_EQ(original->mmTop(), ToMM(spTop + 20, 1));
        EXPECT_EQ(original->mmWidth(), 196057);
        EXPECT_EQ(control->Left(), spLeft + 40);
        EXPECT_TRUE(Receipt()->Modified());
        ASSERT_EQ(window->UndoManager()->GetUndoCount(), 1);

        // Ctrl+Z as the user presses it, the Edit menu never opened.
        PressKey(window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(window->UndoManager()->GetUndoCount(), 0);
        EXPECT_EQ(original->mmLeft(), left);
        EXPECT_EQ(original->mmTop(), top);
        EXPECT_EQ(control->Left(), spLeft);
        // Nothing else moved.
        EXPECT_EQ(duplicate->mmTop(), duplicateTop);
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

TEST_F(ReceiptDesigner, TheDividingLineIsDrawnAlongItsTop) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppDesignControl* control = window->ControlManager()->FindDesignControl(Part("ppLine64"));
        ASSERT_NE(dynamic_cast<TppLineControl*>(control), nullptr);
        const QImage picture =
            window->Workspace()
                ->Widget()
                ->grab(QRect(control->Left(), control->Top(), control->Width(), control->Height()))
                .toImage();
        auto darkIn = [&picture](int y) {
            int dark = 0;
            // The outline's corners aside.
            for (int x = 2; x < picture.width() - 2; ++x)
                dark += qGray(picture.pixel(x, y)) < 64;
            return dark;
        };
        // Dash, dot, dot along the top row (about a sixth of it ink), nothing in the middle.
        EXPECT_GT(darkIn(0), picture.width() / 8);
        EXPECT_EQ(darkIn(picture.height() / 2), 0);
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// Where the ruler's long ticks, the inches, stand in the picture of the window: x of
// columns (horizontal) or y of rows (vertical) of the ruler holding a dark run at least
// long as the ruler's band of ticks; the numbers are shorter.
std::vector<int> InchTicks(const QImage& shot, QRect ruler, bool horizontal) {
    std::vector<int> ticks;
    const int across = horizontal ? ruler.height() : ruler.width();
    const int along = horizontal ? ruler.width() : ruler.height();
    for (int i = 0; i < along; ++i) {
        int dark = 0;
        for (int j = 0; j < across; ++j) {
            const QPoint p = horizontal ? QPoint(ruler.left() + i, ruler.top() + j)
                                        : QPoint(ruler.left() + j, ruler.top() + i);
            if (shot.rect().contains(p) && qGray(shot.pixel(p)) < 96) ++dark;
        }
        if (dark >= 11) ticks.push_back((horizontal ? ruler.left() : ruler.top()) + i);
    }
    return ticks;
}

// An inch mark on a ruler sits on the page's inch: across the top and beside the header
// band, before and after the workspace is scrolled.
TEST_F(ReceiptDesigner, TheRulersMarkThePagesInches) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        window->SetWidth(900);
        window->SetHeight(700);
        QWidget* top = window->Widget();
        QWidget* ws = window->Workspace()->Widget();
        TppBand* header = Receipt()->Bands(0);
        TppBandControl* strip = window->ControlManager()->FindBandControl(header);
        ASSERT_NE(strip, nullptr);
        ASSERT_NE(strip->Ruler(), nullptr);
        for (QPoint scroll : {QPoint(0, 0), QPoint(50, 130)}) {
            SCOPED_TRACE(scroll.x());
            window->WorkspaceBox()->ScrollTo(scroll.x(), scroll.y());
            QApplication::processEvents();
            const QImage shot = top->grab().toImage();
            const QPoint page = ws->mapTo(top, QPoint(0, 0));
            // What shows of a ruler: its panel clips it.
            auto rectOf = [top](TppRuler* ruler) {
                QWidget* w = ruler->Widget();
                QWidget* panel = w->parentWidget();
                return QRect(w->mapTo(top, QPoint(0, 0)), w->size())
                    .intersected(QRect(panel->mapTo(top, QPoint(0, 0)), panel->size()));
            };
            const std::vector<int> across =
                InchTicks(shot, rectOf(window->HorizontalRuler()), true);
            const std::vector<int> down = InchTicks(shot, rectOf(strip->Ruler()), false);
            ASSERT_GE(across.size(), 3u);
            ASSERT_GE(down.size(), 1u);
            for (int x : across)
                EXPECT_EQ((x - page.x()) % 96, 0) << "an inch mark at page x " << x - page.x();
            for (int y : down)
                EXPECT_EQ((y - page.y()) % 96, 0) << "an inch mark at page y " << y - page.y();
            // The first mark shown is the first inch of the page still in sight.
            EXPECT_EQ(across.front() - page.x(), (scroll.x() / 96 + 1) * 96);
        }
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// Not compared with anything: kept for a person to look at (CI keeps it as an artefact).
TEST_F(ReceiptDesigner, ScreenshotOfTheReceiptInTheDesigner) {
    const QString folder = QStringLiteral(RL_BUILD_DIR "/screenshots");
    const QString path = folder + QStringLiteral("/receipt-designer.png");
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage shot;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        window->SetWidth(1000);
        window->SetHeight(760);
        QWidget* widget = window->Widget();
        widget->repaint();
        shot = widget->grab().toImage();
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(path));
    std::printf("Screenshot of the designer: %s\n", qPrintable(path));
}

} // namespace
