// A sub-report placed on the receipt in the program's own designer and read back (saved and
// opened again, or its creation undone and redone) before its tab was ever opened: its child
// report shows the bands of its print behaviour, and what lies in its title prints. Opening
// its tab is no change of the receipt.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/tools/inspector/inspector.h"
#include "designer/tools/inspector/inspectoritem.h"
#include "designer/tools/trees/reporttreewindow.h"
#include "platform/core/lists.h"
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
#include "tests/support/test_pipeline.h"

#include <QApplication>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace designer_subreport_test {

QStringList BandsOf(TppCustomReport* report) {
    QStringList kinds;
    for (int i = 0; i < report->BandCount(); ++i)
        kinds << report->Bands(i)->ClassName();
    return kinds;
}

// Each band as "class name": a band made again under another name differs.
QStringList NamedBandsOf(TppCustomReport* report) {
    QStringList bands;
    for (int i = 0; i < report->BandCount(); ++i)
        bands << report->Bands(i)->ClassName() + QLatin1Char(' ') + report->Bands(i)->Name();
    return bands;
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

// Placed, its child report has the bands of its print behaviour at once, before any preview
// or its tab. Child, Fixed and Section from its menu give a child that still holds just the
// bands its behaviour gave it, untouched, the bands of the new one (a section prints with
// its own page header and footer), in the same undo step; undone and redone, they give back
// exactly those bands, under the same names. A child the user has edited keeps its bands.
// The placing undone and redone, and the receipt saved and opened again, give back the same
// bands under the same names.
TEST_F(ReceiptSubReport, ItsChildHasItsBandsFromThePlacingOn) {
    const QStringList childBands = {"TppTitleBand", "TppDetailBand", "TppSummaryBand"};
    const QStringList sectionBands = {"TppHeaderBand", "TppDetailBand", "TppFooterBand"};
    QStringList placed;
    InOpenDesigner([&](TppDesignerWindow* window) {
        TppSubReport* sub = PlaceSubReport(window, Receipt());
        ASSERT_NE(sub, nullptr);
        subName_ = sub->Name();
        ASSERT_NE(sub->ChildReport(), nullptr);
        ASSERT_EQ(window->CurrentReport(), Receipt()) << "its tab was opened";
        EXPECT_EQ(BandsOf(sub->ChildReport()), childBands);
        placed = NamedBandsOf(sub->ChildReport());

        struct Step {
            const char* Entry;
            TppPrintBehaviorType Behavior;
            TppBandTypeSet Set;
            QStringList Bands;
        };
        for (const Step& step :
             {Step{"Section", pbSection, 273, sectionBands},
              Step{"Fixed", pbFixed, 273, sectionBands}, Step{"Child", pbChild, 146, childBands}}) {
            SCOPED_TRACE(step.Entry);
            const TppPrintBehaviorType before = SubReport()->GetPrintBehavior();
            const TppBandTypeSet setBefore = SubReport()->ChildReport()->DefaultBandSet();
            const QStringList bandsBefore = NamedBandsOf(SubReport()->ChildReport());
            const int undoable = window->UndoManager()->GetUndoCount();
            QStringList chosen;
            for (const char* stage : {"chosen", "undone", "redone"}) {
                SCOPED_TRACE(stage);
                if (stage[0] == 'c')
                    FromPopup(window, SubReport(), step.Entry, {});
                else
                    PressKey(window, stage[0] == 'u' ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
                const bool undone = stage[0] == 'u';
                ASSERT_NE(SubReport(), nullptr);
                EXPECT_EQ(window->UndoManager()->GetUndoCount(), undoable + (undone ? 0 : 1));
                EXPECT_EQ(SubReport()->GetPrintBehavior(), undone ? before : step.Behavior);
                EXPECT_EQ(SubReport()->ChildReport()->DefaultBandSet(),
                          undone ? setBefore : step.Set);
                if (undone) {
                    EXPECT_EQ(NamedBandsOf(SubReport()->ChildReport()), bandsBefore);
                } else {
                    EXPECT_EQ(BandsOf(SubReport()->ChildReport()), step.Bands);
                    if (chosen.isEmpty())
                        chosen = NamedBandsOf(SubReport()->ChildReport());
                    else
                        EXPECT_EQ(NamedBandsOf(SubReport()->ChildReport()), chosen);
                }
            }
        }

        // What the steps left: the child's bands again, under new names.
        placed = NamedBandsOf(SubReport()->ChildReport());
        EXPECT_EQ(BandsOf(SubReport()->ChildReport()), childBands);

        TppUndoManager* undo = window->UndoManager();
        while (SubReport() && undo->GetUndoCount() > 0)
            PressKey(window, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(SubReport(), nullptr);
        while (undo->GetRedoCount() > 0)
            PressKey(window, Qt::Key_Y, Qt::ControlModifier);
        ASSERT_NE(SubReport(), nullptr);
        EXPECT_EQ(NamedBandsOf(SubReport()->ChildReport()), placed) << "placing redone";
        EXPECT_EQ(window->CurrentReport(), Receipt());
    });
    ClickSave();
    // A main window of its own reads the file.
    TearDown();
    SetUp();
    InOpenDesigner([&](TppDesignerWindow* window) {
        ASSERT_NE(SubReport(), nullptr);
        EXPECT_EQ(NamedBandsOf(SubReport()->ChildReport()), placed) << "read from the file";
        EXPECT_EQ(window->CurrentReport(), Receipt());
    });
}

// A child the user has edited (a label in its detail band) keeps its bands whatever its
// sub-report prints as.
TEST_F(ReceiptSubReport, AnEditedChildKeepsItsBands) {
    InOpenDesigner([&](TppDesignerWindow* window) {
        TppSubReport* sub = PlaceSubReport(window, Receipt());
        ASSERT_NE(sub, nullptr);
        subName_ = sub->Name();
        window->ReportTabs()->SetTabIndex(1);
        TppBand* detail = SubReport()->ChildReport()->GetBand(ppbtDetail, 0);
        ASSERT_NE(PlaceFromPalette(window, "TppLabel", QPoint(20, detail->spTop() + 4)), nullptr);
        window->ReportTabs()->SetTabIndex(0);
        const QStringList edited = NamedBandsOf(SubReport()->ChildReport());
        FromPopup(window, SubReport(), "Section", {});
        EXPECT_EQ(SubReport()->GetPrintBehavior(), pbSection);
        EXPECT_EQ(NamedBandsOf(SubReport()->ChildReport()), edited);
        PressKey(window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(SubReport()->GetPrintBehavior(), pbChild);
        EXPECT_EQ(NamedBandsOf(SubReport()->ChildReport()), edited);
    });
}

// A child report read from a file holds exactly the bands stored with it, none included:
// reading gives it no band of its own.
TEST_F(ReceiptSubReport, AChildReadFromAFileKeepsExactlyItsStoredBands) {
    struct Case {
        const char* Name;
        std::vector<int> Kept;
    };
    for (const Case& c : {Case{"no band", {}}, Case{"only a detail band", {ppbtDetail}}}) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        QStringList stored;
        InOpenDesigner([&](TppDesignerWindow* window) {
            TppSubReport* sub = PlaceSubReport(window, Receipt());
            ASSERT_NE(sub, nullptr);
            subName_ = sub->Name();
            for (const int type : {ppbtTitle, ppbtDetail, ppbtSummary})
                if (std::find(c.Kept.begin(), c.Kept.end(), type) == c.Kept.end())
                    if (TppBand* band = sub->ChildReport()->GetBand(type, 0)) band->Free();
            stored = NamedBandsOf(sub->ChildReport());
        });
        ClickSave();
        TearDown();
        SetUp();
        InOpenDesigner([&](TppDesignerWindow*) {
            ASSERT_NE(SubReport(), nullptr);
            EXPECT_EQ(NamedBandsOf(SubReport()->ChildReport()), stored);
        });
    }
}

// The inspector shows a sub-report's data pipeline in its Data category, placed where the
// category's first property (DataPipeline) puts it, and offers the pipelines of the main
// window; the pipeline chosen there is its child report's too, goes with Undo, and is
// stored by name only.
TEST_F(ReceiptSubReport, ItsInspectorOffersItsDataPipelineUnderData) {
    auto* pipeline = NewObject<TppTestPipeline>(form);
    pipeline->SetName(QStringLiteral("plOrders"));
    pipeline->SetUserName(QStringLiteral("plOrders"));
    InOpenDesigner([&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = ShowReportTree(window);
        ASSERT_NE(tree, nullptr);
        auto* inspector = dynamic_cast<TppJvInspector*>(tree->InspectorControl());
        ASSERT_NE(inspector, nullptr);
        TppSubReport* sub = PlaceSubReport(window, Receipt());
        ASSERT_NE(sub, nullptr);
        subName_ = sub->Name();
        QApplication::processEvents();
        ASSERT_EQ(inspector->InspectedObject(), sub);
        const QStringList categories = {"Layout - Dynamic", "Data",     "Generation", "Layout",
                                        "User Interface",   "Identity", "Appearance"};
        EXPECT_EQ(inspector->Categories(), categories);
        const int data = static_cast<int>(inspector->Categories().indexOf("Data"));
        ASSERT_GE(data, 0);
        EXPECT_EQ(inspector->PropertyNames(data), QStringList({"DataPipeline", "TraverseAllData"}));

        TppInspectorItem* row = inspector->FindItem(QStringLiteral("DataPipeline"));
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->HasFlag(iifValueList));
        EXPECT_FALSE(row->HasFlag(iifSubProperties));
        TOwned<TStringList> offered(NewObject<TStringList>());
        row->GetValueList(offered.get());
        ASSERT_EQ(offered->Count(), 1);
        EXPECT_EQ(offered->Strings(0), QStringLiteral("plOrders"));

        inspector->WriteText(row, QStringLiteral("plOrders"));
        for (const char* stage : {"chosen", "undone", "redone"}) {
            SCOPED_TRACE(stage);
            if (stage[0] != 'c')
                PressKey(window, stage[0] == 'u' ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
            QApplication::processEvents();
            TppDataPipeline* now = stage[0] == 'u' ? nullptr : pipeline;
            EXPECT_EQ(sub->GetDataPipeline(), now);
            EXPECT_EQ(sub->ChildReport()->DataPipeline(), now);
            row = inspector->FindItem(QStringLiteral("DataPipeline"));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->DisplayValue(), now ? QStringLiteral("plOrders") : QString());
        }
    });
    ClickSave();
    // The sub-report's own lines in the saved text, up to its first nested object.
    const QStringList lines = SavedTemplateText().split(QLatin1Char('\n'));
    QStringList own;
    bool in = false;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("object "))) {
            if (in) break;
            in = trimmed.startsWith(QLatin1String("object ") + subName_ + QLatin1Char(':'));
            continue;
        }
        if (in) own << trimmed;
    }
    ASSERT_FALSE(own.isEmpty()) << SavedTemplateText().toStdString();
    EXPECT_TRUE(own.contains(QStringLiteral("DataPipelineName = 'plOrders'")))
        << own.join(QLatin1Char('|')).toStdString();
    for (const QString& line : own)
        EXPECT_FALSE(line.startsWith(QLatin1String("DataPipeline ="))) << line.toStdString();
}

} // namespace designer_subreport_test
