// A sub-report placed on the receipt in the program's own designer and read back (saved and
// opened again, or its creation undone and redone) before its tab was ever opened: its child
// report shows the bands of its print behaviour, and what lies in its title prints. Opening
// its tab is no change of the receipt.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "platform/ui/tabs.h"
#include "report/components/subreport/subreport.h"
#include "report/components/text/label.h"
#include "report/model/bands/band.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "report/model/report/childreport.h"
#include "report/model/report/report.h"
#include "report/preview/custompreview.h"
#include "report/preview/viewer.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace designer_subreport_test {

QStringList BandsOf(TppCustomReport* report) {
    QStringList kinds;
    for (int i = 0; i < report->BandCount(); ++i)
        kinds << report->Bands(i)->ClassName();
    return kinds;
}

// The texts drawn on the page the designer's Preview tab shows.
QStringList PreviewTexts(TppDesignerWindow* window) {
    window->PageControl()->SelectPage(window->PreviewSheet());
    EXPECT_EQ(window->PageControl()->ActivePage(), window->PreviewSheet());
    TppViewer* viewer = window->Preview() ? window->Preview()->Viewer() : nullptr;
    TppPage* page = viewer ? viewer->CurrentPage() : nullptr;
    QStringList texts;
    for (int i = 0; page && i < page->GetDrawCommandCount(); ++i)
        if (auto* text = dynamic_cast<TppDrawText*>(page->GetDrawCommand(i))) texts << text->Text();
    window->PageControl()->SelectPage(window->DesignSheet());
    return texts;
}

class ReceiptSubReport : public MainWindowTest {
protected:
    // A sub-report at the bottom of the receipt's header band, its tab not opened.
    static TppSubReport* PlaceSubReport(TppDesignerWindow* window, TppCustomReport* receipt) {
        TppBand* header = receipt->GetBand(ppbtHeader, 0);
        return dynamic_cast<TppSubReport*>(
            PlaceFromPalette(window, "TppSubReport", QPoint(40, header->spHeight() - 30)));
    }
    TppSubReport* SubReport() const {
        return dynamic_cast<TppSubReport*>(form->FindComponent(subName_));
    }
    // The designer Open shows, act run in it; closed afterwards.
    void InOpenDesigner(std::function<void(TppDesignerWindow*)> act) {
        ModalDriver user(InDesigner(form, std::move(act)));
        ClickOpen();
        EXPECT_TRUE(user.Done());
    }

    QString subName_;
};

// Read back before its tab was opened, saved and opened again or undone and redone, the child
// report of a sub-report that prints as a child gets a title, a detail and a summary band, as
// one made new does; a label in its title prints on the receipt's page.
TEST_F(ReceiptSubReport, AChildReportReadBackHasTheBandsOfItsBehaviourAndItsTitlePrints) {
    const QStringList childBands = {"TppTitleBand", "TppDetailBand", "TppSummaryBand"};
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "saved and opened again" : "its creation undone and redone");
        if (reopened) {
            // A main window of its own.
            TearDown();
            SetUp();
        }
        InOpenDesigner([&](TppDesignerWindow* window) {
            TppSubReport* sub = PlaceSubReport(window, Receipt());
            ASSERT_NE(sub, nullptr);
            subName_ = sub->Name();
            if (reopened) return;
            PressKey(window, Qt::Key_Z, Qt::ControlModifier);
            ASSERT_EQ(SubReport(), nullptr);
            PressKey(window, Qt::Key_Y, Qt::ControlModifier);
        });
        if (reopened) ClickSave();
        InOpenDesigner([&](TppDesignerWindow* window) {
            ASSERT_NE(SubReport(), nullptr);
            TppChildReport* child = SubReport()->ChildReport();
            ASSERT_NE(child, nullptr);
            ASSERT_EQ(window->ReportTabs()->Tabs()->Count(), 2);
            window->ReportTabs()->SetTabIndex(1);
            ASSERT_EQ(window->CurrentReport(), child);
            EXPECT_EQ(BandsOf(child), childBands);
            TppBand* title = child->GetBand(ppbtTitle, 0);
            ASSERT_NE(title, nullptr);
            auto* label = dynamic_cast<TppLabel*>(
                PlaceFromPalette(window, "TppLabel", QPoint(20, title->spTop() + 4)));
            ASSERT_NE(label, nullptr);
            ASSERT_EQ(label->Band(), title);
            label->SetCaption(QStringLiteral("Printed in the title"));
            window->ReportTabs()->SetTabIndex(0);

            const QStringList texts = PreviewTexts(window);
            EXPECT_TRUE(texts.contains(QStringLiteral("Sales Trust Account Receipt Number")))
                << texts.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(texts.contains(QStringLiteral("Printed in the title")))
                << texts.join(QLatin1Char('|')).toStdString();
        });
    }
}

// Opening a sub-report's tab and going back changes nothing the user made: a receipt just
// saved stays unmodified (the next Open asks nothing), a modified one stays modified.
TEST_F(ReceiptSubReport, OpeningItsTabIsNoChange) {
    InOpenDesigner([&](TppDesignerWindow* window) {
        TppSubReport* sub = PlaceSubReport(window, Receipt());
        ASSERT_NE(sub, nullptr);
        subName_ = sub->Name();
    });
    ClickSave();
    ASSERT_FALSE(Receipt()->Modified());
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "the receipt edited before" : "the receipt as saved");
        InOpenDesigner([&](TppDesignerWindow* window) {
            if (edited) {
                TComponent* original = form->FindComponent(QStringLiteral("ppLabel210"));
                const QPoint from = ControlCenter(window, original);
                DragOnWorkspace(window, from, from + QPoint(40, 0));
                ASSERT_TRUE(Receipt()->Modified());
            }
            ASSERT_EQ(window->ReportTabs()->Tabs()->Count(), 2);
            window->ReportTabs()->SetTabIndex(1);
            ASSERT_EQ(window->CurrentReport(), SubReport()->ChildReport());
            EXPECT_EQ(Receipt()->Modified(), edited);
            window->ReportTabs()->SetTabIndex(0);
            EXPECT_EQ(Receipt()->Modified(), edited);
        });
        ASSERT_EQ(Receipt()->Modified(), edited) << "the next Open would ask to save it";
    }
}

} // namespace designer_subreport_test
