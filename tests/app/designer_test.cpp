// The receipt in the designer that Open shows: edited with the mouse, undone, and shown
// for a person to look at.

#include "app_fixtures.h"
#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/controls/kindcontrols.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/workspace.h"
#include "report/foundation/units.h"
#include "report/model/components/component.h"
#include "report/model/report/report.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>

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

        window->EditUndoClick(nullptr);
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
