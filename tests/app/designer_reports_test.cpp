// The designer window that Open shows, on real reports of the library rather than stand-ins:
// a report that gets a component of every kind from the palette's buttons, and a report
// with a sub-report, whose child report has a tab of its own.

#include "app_fixtures.h"
#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/designer.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/workspace.h"
#include "platform/core/lists.h"
#include "platform/ui/tabs.h"
#include "report/components/subreport/subreport.h"
#include "report/components/text/label.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/draw/drawcommand.h"
#include "report/model/pages/page.h"
#include "report/model/report/childreport.h"
#include "report/model/report/report.h"
#include "report/preview/custompreview.h"
#include "report/preview/viewer.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <climits>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Every kind of component a layout can hold, but the system variable: a new one has no
// text yet and so no size, and the workspace cannot show it until its kind's design
// control draws its value.
const char* const kKinds[] = {
    "TppLabel",     "TppMemo",   "TppRichText",  "TppImage",      "TppShape",     "TppLine",
    "TppBarCode",   "TppDBText", "TppDBMemo",    "TppDBRichText", "TppDBCalc",    "TppDBImage",
    "TppDBBarCode", "TppRegion", "TppSubReport", "TppVariable",   "TppPageBreak",
};

class DesignerOnReports : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        report = NewObject<TppReport>(form);
        report->SetName(QStringLiteral("rptAll"));
        // The designer Open shows designs this report; Open finds no file to load.
        form->ppDesigner1()->SetReport(report);
    }

    // The report's components on band, in band order.
    static std::vector<TppComponent*> On(TppBand* band) {
        std::vector<TppComponent*> all;
        for (int i = 0; i < band->GetObjectCount(); ++i)
            all.push_back(band->GetObjects(i));
        return all;
    }

    TppReport* report = nullptr;
};

TEST_F(DesignerOnReports, EveryKindIsPlacedMovedAndUndoneWithTheKeys) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        ASSERT_EQ(window->MainReport(), report);
        TppBand* header = report->Bands(0);
        header->SetspHeight(380);
        const QPoint at(40, 24);
        for (const char* kind : kKinds) {
            SCOPED_TRACE(kind);
            const int tasks = window->UndoManager()->GetUndoCount();
            TppComponent* component = PlaceFromPalette(window, kind, at);
            ASSERT_NE(component, nullptr);
            EXPECT_EQ(component->ClassName(), QLatin1String(kind));
            EXPECT_EQ(On(header), std::vector<TppComponent*>{component});
            TppDesignControl* control = window->ControlManager()->FindDesignControl(component);
            ASSERT_NE(control, nullptr);
            // A sub-report printing as a child spans its band: its left edge stays put.
            const bool leftLocked = (control->BoundsLocks() & ppblLeft) != 0;
            const QPoint placed(leftLocked ? 0 : at.x(), at.y());
            EXPECT_EQ(control->Left(), placed.x());
            EXPECT_EQ(component->GetSpLeft(), placed.x());
            EXPECT_EQ(component->GetSpTop(), placed.y());
            const int tabs = window->ReportTabs()->Tabs()->Count();
            EXPECT_EQ(tabs, std::string(kind) == "TppSubReport" ? 2 : 1);

            // Moved with the mouse, then both steps taken back with Ctrl+Z.
            const int width = component->mmWidth();
            const QPoint from = ControlCenter(window, component);
            DragOnWorkspace(window, from, from + QPoint(24, 16));
            EXPECT_EQ(control->Left(), component->GetSpLeft());
            EXPECT_EQ(component->GetSpLeft() > placed.x(), !leftLocked);
            EXPECT_GT(component->GetSpTop(), placed.y());
            EXPECT_EQ(component->mmWidth(), width);
            EXPECT_EQ(window->UndoManager()->GetUndoCount(), tasks + 2);
            PressKey(window, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(component->GetSpLeft(), placed.x());
            EXPECT_EQ(component->GetSpTop(), placed.y());
            PressKey(window, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(On(header).empty());
            EXPECT_TRUE(window->Selection().empty());
            EXPECT_EQ(window->ReportTabs()->Tabs()->Count(), 1);
            // And Ctrl+Y brings it back once more.
            PressKey(window, Qt::Key_Y, Qt::ControlModifier);
            ASSERT_EQ(On(header).size(), 1u);
            EXPECT_EQ(On(header).front()->ClassName(), QLatin1String(kind));
            PressKey(window, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(On(header).empty());
        }
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// The draw commands of the page the previewer shows, by class name, and their tops.
std::vector<std::pair<QString, int>> ShownCommands(TppViewer* viewer) {
    std::vector<std::pair<QString, int>> shown;
    if (TppPage* page = viewer->CurrentPage())
        for (int i = 0; i < page->GetDrawCommandCount(); ++i)
            shown.emplace_back(page->GetDrawCommand(i)->ClassName(),
                               page->GetDrawCommand(i)->Top());
    return shown;
}

int TopOf(const std::vector<std::pair<QString, int>>& shown, const char* cls) {
    for (const auto& [name, top] : shown)
        if (name == QLatin1String(cls)) return top;
    return INT_MIN;
}

// A page break, a bar code placed above it but after it in the band's order, and a label
// below it: the Preview tab shows the bar code on the second page with the rest of the
// band, at the band's top there, not above the paper.
TEST_F(DesignerOnReports, ThePreviewShowsAComponentCarriedOverAPageBreakOnTheNextPage) {
    std::vector<std::pair<QString, int>> first, second;
    int pages = 0;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppBand* header = report->Bands(0);
        header->SetspHeight(380);
        // In this order: a label above the break, the break, the bar code, a label below.
        TppComponent* placed[] = {PlaceFromPalette(window, "TppLabel", QPoint(40, 200)),
                                  PlaceFromPalette(window, "TppPageBreak", QPoint(40, 40)),
                                  PlaceFromPalette(window, "TppBarCode", QPoint(40, 8)),
                                  PlaceFromPalette(window, "TppLabel", QPoint(40, 120))};
        TppBand* detail = report->GetBand(ppbtDetail, 0);
        ASSERT_NE(detail, nullptr);
        detail->SetmmHeight(200000);
        header->SetmmHeight(0);
        const int tops[] = {20000, 150000, 120000, 160000};
        for (int i = 0; i < 4; ++i) {
            ASSERT_NE(placed[i], nullptr);
            placed[i]->SetBand(detail);
            placed[i]->SetmmTop(tops[i]);
        }
        static_cast<TppLabel*>(placed[0])->SetCaption(QStringLiteral("Above"));
        static_cast<TppLabel*>(placed[3])->SetCaption(QStringLiteral("Below"));
        ASSERT_GT(detail->IndexOfObject(placed[2]), detail->IndexOfObject(placed[1]));

        // The Preview tab, clicked.
        auto* tabs = window->PageControl()->Widget()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        int preview = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).remove(QLatin1Char('&')) == QLatin1String("Preview")) preview = i;
        ASSERT_GE(preview, 0);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(preview).center());
        ASSERT_EQ(window->PageControl()->ActivePage(), window->PreviewSheet());
        TppViewer* viewer = window->Preview() ? window->Preview()->Viewer() : nullptr;
        ASSERT_NE(viewer, nullptr);
        first = ShownCommands(viewer);
        viewer->LastPage();
        pages = viewer->AbsolutePageNo();
        second = ShownCommands(viewer);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(TopOf(first, "TppDrawBarCode"), INT_MIN) << "the bar code is on the first page";
    EXPECT_NE(TopOf(first, "TppDrawText"), INT_MIN) << "nothing above the break printed";
    const int barCode = TopOf(second, "TppDrawBarCode");
    const int label = TopOf(second, "TppDrawText");
    ASSERT_NE(barCode, INT_MIN);
    ASSERT_NE(label, INT_MIN);
    // The band goes on at the break: the label 10 mm below it, the bar code at the top.
    EXPECT_EQ(barCode, label - 10000);
    EXPECT_GE(barCode, 0);
}

// Kept for a person to look at, beside the receipt's: one of each kind, as the designer
// shows them.
TEST_F(DesignerOnReports, ScreenshotOfEveryKind) {
    const QString folder = QStringLiteral(RL_BUILD_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage shot;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        window->SetWidth(1000);
        window->SetHeight(900);
        report->Bands(0)->SetspHeight(640);
        int placed = 0;
        for (const char* kind : kKinds) {
            // Three to a row, each in a cell of its own.
            const QPoint at(8 + 250 * (placed % 3), 8 + 104 * (placed / 3));
            TppComponent* component = PlaceFromPalette(window, kind, at);
            ASSERT_NE(component, nullptr) << kind;
            ++placed;
        }
        EXPECT_EQ(On(report->Bands(0)).size(), std::size(kKinds));
        window->Widget()->repaint();
        shot = window->Widget()->grab().toImage();
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
    const QString path = folder + QStringLiteral("/every-kind-designer.png");
    ASSERT_TRUE(shot.save(path));
    std::printf("Screenshot of every kind in the designer: %s\n", qPrintable(path));
}

// A sub-report's child report has a tab of its own: its name follows the sub-report's,
// choosing it shows the child report's bands, and it goes with the sub-report.
TEST_F(DesignerOnReports, ASubReportHasATabThatFollowsIt) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TTabSet* tabs = window->ReportTabs();
        auto* sub =
            dynamic_cast<TppSubReport*>(PlaceFromPalette(window, "TppSubReport", QPoint(16, 8)));
        ASSERT_NE(sub, nullptr);
        TppChildReport* child = sub->ChildReport();
        ASSERT_NE(child, nullptr);
        ASSERT_EQ(tabs->Tabs()->Count(), 2);
        EXPECT_TRUE(tabs->Visible());
        EXPECT_EQ(tabs->Tabs()->GetObject(1), child);
        EXPECT_EQ(tabs->Tabs()->Get(1), sub->GetCaption());

        // Renamed: the tab shows the new name.
        sub->SetUserName(QStringLiteral("Orders"));
        EXPECT_EQ(tabs->Tabs()->Get(1), QStringLiteral("Orders: No Data Pipeline Assigned"));

        // The child report's tab shows its own bands, each with its strip.
        tabs->SetTabIndex(1);
        EXPECT_EQ(window->CurrentReport(), child);
        ASSERT_GT(child->BandCount(), 0);
        for (int i = 0; i < child->BandCount(); ++i)
            EXPECT_NE(window->ControlManager()->FindBandControl(child->Bands(i)), nullptr) << i;
        EXPECT_EQ(window->ControlManager()->FindDesignControl(sub), nullptr);
        tabs->SetTabIndex(0);
        EXPECT_EQ(window->CurrentReport(), report);
        EXPECT_NE(window->ControlManager()->FindDesignControl(sub), nullptr);

        // Deleted with the sub-report: one tab left, and the tab set hides.
        sub->Free();
        EXPECT_EQ(tabs->Tabs()->Count(), 1);
        EXPECT_FALSE(tabs->Visible());
        EXPECT_EQ(window->CurrentReport(), report);
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

} // namespace
