// Changes made in the designer on the program's receipt that touch more than the one value
// the user sees change: Page Setup, a rename from the Report Tree or the inspector, a placed
// sub-report, a font size on an auto-sized label, a move and an Align into another band, and
// values of bands, groups and the report (whose setters announce nothing) changed from a
// right-click menu, its dialogs or the inspector. Each is one undo task; Undo gives back the
// layout as it was stored, Redo the changed one, and the file Save writes afterwards is the
// one written before the change. The sizing handles follow a band whose height the band's
// Position dialog changes.

#include "app_fixtures.h"
#include "designer/core/controls/bandcontrol.h"
#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/handles.h"
#include "designer/core/workspace/workspace.h"
#include "designer/tools/inspector/inspector.h"
#include "designer/tools/inspector/inspectoritem.h"
#include "designer/tools/toolbars/fixedtoolbars.h"
#include "designer/tools/toolbars/toolbarlink.h"
#include "designer/tools/toolbars/toolbarmanager.h"
#include "designer/tools/trees/reporttreewindow.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"
#include "tests/designer/dialogs/dialog_support.h"
#include "tests/support/test_pipeline.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>

namespace exactundo_test {

using Act = std::function<void(TppDesignerWindow*, TForm1*)>;

TppComponent* PartOf(TForm1* form, const char* name) {
    return dynamic_cast<TppComponent*>(form->FindComponent(QLatin1String(name)));
}

// A dialog's steps, given its form.
using DialogSteps = std::function<void(TForm*, QWidget*)>;

// A step that makes the dialog up now active (so that leaving an edit is a focus change it
// hears of), runs steps on it, then presses OK.
ModalDriver::Step ThenOK(TppDesignerWindow* window, DialogSteps steps) {
    return [window, steps](QWidget* dialog) {
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        TForm* form = DialogForm(window, dialog);
        ASSERT_NE(form, nullptr);
        steps(form, dialog);
        Click(dialog, "btnOK");
    };
}

// The edit on show, its text replaced by typing; the focus then moves on to next, which
// takes the value as leaving the edit does.
void TypeIn(TForm* form, QWidget* dialog, const char* name, const QString& text, const char* next) {
    if (TypeOnShow(form, dialog, name, text)) form->SetActiveControl(Child(dialog, next));
}

// File > Page Setup with steps on its dialog, then OK.
Act PageSetup(DialogSteps steps) {
    return [steps](TppDesignerWindow* window, TForm1*) {
        FromMenu(window, {"File", "Page Setup"}, {ThenOK(window, steps)});
    };
}

// The inspector of the Report Tree, shown.
TppJvInspector* ShownInspector(TppDesignerWindow* window) {
    TppReportTreeWindow* tree = ShowReportTree(window);
    return tree ? dynamic_cast<TppJvInspector*>(tree->InspectorControl()) : nullptr;
}

// A click on the component's design control makes it the only selection.
void Pick(TppDesignerWindow* window, TComponent* component) {
    ASSERT_NE(component, nullptr);
    const QPoint at = ControlCenter(window, component);
    DragOnWorkspace(window, at, at);
    ASSERT_EQ(window->Selection(), std::vector<TComponent*>{component});
}

// The row's value typed into its editor, Enter.
void TypeInRow(TppJvInspector* inspector, const char* path, const char* typed) {
    const QModelIndex index = ClickRow(inspector, QLatin1String(path));
    ASSERT_TRUE(index.isValid());
    QTreeView* view = inspector->View();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    auto* line = qobject_cast<QLineEdit*>(focus);
    auto* combo = qobject_cast<QComboBox*>(focus);
    if (combo) line = combo->lineEdit();
    if (line) line->selectAll();
    // A list of values takes no typing: its entry is chosen by its first letters.
    QWidget* editor = line ? static_cast<QWidget*>(line) : combo;
    ASSERT_NE(editor, nullptr) << "no editor on " << path;
    QTest::keyClicks(editor, QLatin1String(typed));
    if (!line) {
        ASSERT_EQ(combo->currentText(), QLatin1String(typed));
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

// The row of the label's inspector typed into and Enter pressed.
Act InspectorRow(const char* label, const char* path, const char* typed) {
    return [=](TppDesignerWindow* window, TForm1* form) {
        TppJvInspector* inspector = ShownInspector(window);
        ASSERT_NE(inspector, nullptr);
        Pick(window, PartOf(form, label));
        TypeInRow(inspector, path, typed);
    };
}

// The entry of the row's list of values chosen from its list (each letter typed would choose
// the entry it finds on the way).
Act InspectorChoice(const char* label, const char* path, const char* entry) {
    return [=](TppDesignerWindow* window, TForm1* form) {
        TppJvInspector* inspector = ShownInspector(window);
        ASSERT_NE(inspector, nullptr);
        Pick(window, PartOf(form, label));
        const QModelIndex index = ClickRow(inspector, QLatin1String(path));
        ASSERT_TRUE(index.isValid());
        QTreeView* view = inspector->View();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QApplication::processEvents();
        auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_NE(combo, nullptr) << "no list of values on " << path;
        const int at = combo->findText(QLatin1String(entry));
        ASSERT_GE(at, 0) << entry;
        combo->setCurrentIndex(at);
        Q_EMIT combo->activated(at);
        QApplication::processEvents();
    };
}

// What the Report Tree selects for the inspector: a band, a group, the report.
using TreeObject = std::function<TComponent*(TForm1*)>;

TppJvInspector* InspectorOn(TppDesignerWindow* window, TForm1* form, const TreeObject& object) {
    TppReportTreeWindow* tree = ShowReportTree(window);
    TComponent* shown = object(form);
    if (!tree || !shown) {
        ADD_FAILURE() << "no tree or nothing to show";
        return nullptr;
    }
    tree->SelectObject(shown);
    auto* inspector = dynamic_cast<TppJvInspector*>(tree->InspectorControl());
    EXPECT_TRUE(inspector && inspector->InspectedObject() == shown) << "not inspected";
    return inspector;
}

// The row of the object's inspector typed into and Enter pressed.
Act InspectorRowOn(TreeObject object, const char* path, const char* typed) {
    return [=](TppDesignerWindow* window, TForm1* form) {
        TppJvInspector* inspector = InspectorOn(window, form, object);
        ASSERT_NE(inspector, nullptr);
        TypeInRow(inspector, path, typed);
    };
}

// The check box of the object's inspector row toggled with the space bar.
Act InspectorCheckOn(TreeObject object, const char* path) {
    return [=](TppDesignerWindow* window, TForm1* form) {
        TppJvInspector* inspector = InspectorOn(window, form, object);
        ASSERT_NE(inspector, nullptr);
        const QModelIndex index = ClickRow(inspector, QLatin1String(path));
        ASSERT_TRUE(index.isValid());
        QTreeView* view = inspector->View();
        view->setCurrentIndex(index);
        QTest::keyClick(view, Qt::Key_Space);
        QApplication::processEvents();
    };
}

// The label's node in the Report Tree's object outline edited in place, Enter.
Act TreeRename(const char* label, const char* typed) {
    return [=](TppDesignerWindow* window, TForm1* form) {
        QLineEdit* editor = EditTreeNode(ShowReportTree(window), PartOf(form, label));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QLatin1String(typed));
        QTest::keyClick(editor, Qt::Key_Return);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    };
}

TppBand* BandOf(TForm1* form, int type) {
    return form->rptReceipt()->GetBand(type, 0);
}

TreeObject Band(int type) {
    return [type](TForm1* form) { return BandOf(form, type); };
}

// The band's strip right-clicked and the entry of its menu chosen (by its text without
// "&"); the dialog it opens, if any, driven by steps and OK.
Act FromBandMenu(int type, const char* entry, DialogSteps steps = nullptr) {
    return [=](TppDesignerWindow* window, TForm1* form) {
        TppBand* band = BandOf(form, type);
        ASSERT_NE(band, nullptr);
        TppBandControl* strip = window->ControlManager()->FindBandControl(band);
        ASSERT_NE(strip, nullptr);
        const QPoint at(strip->Left() + strip->Width() / 2, strip->Top() + strip->Height() / 2);
        if (steps)
            FromPopupMenu(window, at, entry, "", {ThenOK(window, steps)});
        else
            FromPopupMenu(window, at, entry, "", {});
    };
}

// The component's right-click menu, the same way.
Act FromItsMenu(const char* name, const char* entry, DialogSteps steps = nullptr) {
    return [=](TppDesignerWindow* window, TForm1* form) {
        std::vector<ModalDriver::Step> driven;
        if (steps) driven.push_back(ThenOK(window, steps));
        FromPopup(window, PartOf(form, name), entry, std::move(driven));
    };
}

// The label dragged by the mouse so that its top lands that many pixels into the title band.
Act DragIntoTitle(const char* label, int top) {
    return [=](TppDesignerWindow* window, TForm1* form) {
        TppComponent* component = PartOf(form, label);
        ASSERT_NE(component, nullptr);
        TppDesignControl* control = window->ControlManager()->FindDesignControl(component);
        ASSERT_NE(control, nullptr);
        const QPoint from = ControlCenter(window, component);
        const int titleTop = BandOf(form, ppbtTitle)->spTop();
        DragOnWorkspace(window, from, from + QPoint(0, titleTop + top - control->Top()));
    };
}

// The Align toolbar's button of that command, pressed with the components selected in
// order (the first is the reference).
void SelectInOrder(TppDesignerWindow* window, TForm1* form,
                   const std::vector<const char*>& labels) {
    Pick(window, PartOf(form, labels.front()));
    for (size_t i = 1; i < labels.size(); ++i)
        QTest::mouseClick(window->Workspace()->Widget(), Qt::LeftButton, Qt::ShiftModifier,
                          ControlCenter(window, PartOf(form, labels[i])));
    ASSERT_EQ(window->Selection().size(), labels.size());
}

Act AlignSelected(std::vector<const char*> labels, int command) {
    return [=](TppDesignerWindow* window, TForm1* form) {
        SelectInOrder(window, form, labels);
        auto* link = dynamic_cast<TppDesignerToolbarLink*>(window->Toolbars());
        ASSERT_NE(link, nullptr);
        auto* align =
            dynamic_cast<TppAlignToolbar*>(link->Manager()->FindToolbar(QStringLiteral("Align")));
        ASSERT_NE(align, nullptr);
        TppToolbarButton* button = align->CommandButton(command);
        ASSERT_NE(button, nullptr);
        button->OnClick(button);
    };
}

// The Format toolbar's alignment button (0 left, 1 center, 2 right) pressed with the
// components selected.
Act FormatAlignSelected(std::vector<const char*> labels, int index) {
    return [=](TppDesignerWindow* window, TForm1* form) {
        SelectInOrder(window, form, labels);
        auto* link = dynamic_cast<TppDesignerToolbarLink*>(window->Toolbars());
        ASSERT_NE(link, nullptr);
        auto* format = dynamic_cast<TppCustomFormatToolbar*>(
            link->Manager()->FindToolbar(QStringLiteral("Format")));
        ASSERT_NE(format, nullptr);
        TppToolbarButton* button = format->AlignButton(index);
        ASSERT_NE(button, nullptr);
        button->OnClick(button);
    };
}

// Report > Title, then a label placed in it and named so that a case can find it.
void TitleWithALabel(TppDesignerWindow* window, TForm1* form) {
    ChooseFromMenu(window, {"Report", "Title"});
    QApplication::processEvents();
    TppComponent* label =
        PlaceFromPalette(window, "TppLabel", QPoint(300, BandOf(form, ppbtTitle)->spTop() + 20));
    ASSERT_NE(label, nullptr);
    label->SetName(QStringLiteral("ppTitleLabel"));
}

// A copy of the label pasted beside it with the keys, named so that a case can find it.
Act PasteACopyOf(const char* label) {
    return [=](TppDesignerWindow* window, TForm1* form) {
        Pick(window, PartOf(form, label));
        PressKey(window, Qt::Key_C, Qt::ControlModifier);
        PressKey(window, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(window->Selection().size(), 1u);
        auto* copy = dynamic_cast<TppComponent*>(window->Selection().front());
        ASSERT_NE(copy, nullptr);
        copy->SetName(QStringLiteral("ppPastedLabel"));
    };
}

// A region placed on the header's empty right-hand side, named so that a case can find it.
void ARegion(TppDesignerWindow* window, TForm1* form) {
    TppComponent* region =
        PlaceFromPalette(window, "TppRegion", QPoint(560, BandOf(form, ppbtHeader)->spTop() + 8));
    ASSERT_NE(region, nullptr);
    region->SetName(QStringLiteral("ppRegionR"));
}

// Report > Groups: a group breaking on the label, added with a new page at each break, and
// kept with OK.
void AGroupOnLabel206(TppDesignerWindow* window, TForm1*) {
    FromMenu(window, "Report", "Groups", {[](QWidget* dialog) {
                 ClickRadio(dialog, "rdbCustomField");
                 ASSERT_TRUE(Choose(dialog, "cbxBreakDescriptions", QStringLiteral("Label206"),
                                    Qt::MatchContains));
                 Click(dialog, "btnAdd");
                 Click(dialog, "cbxNewPage");
                 Click(dialog, "btnOK");
             }});
    ASSERT_EQ(window->MainReport()->GroupCount(), 1);
    EXPECT_TRUE(window->MainReport()->Groups(0)->NewPage());
}

TComponent* TheReceipt(TForm1* form) {
    return form->rptReceipt();
}

TreeObject Part(const char* name) {
    return [name](TForm1* form) { return PartOf(form, name); };
}

// The Report menu's entry that adds a band.
Act AddBand(const char* entry) {
    return [entry](TppDesignerWindow* window, TForm1*) {
        ChooseFromMenu(window, {"Report", QLatin1String(entry)});
        QApplication::processEvents();
    };
}

// A component of that kind placed on the header's empty right-hand side, named so that a
// case can find it.
Act Placed(const char* kind, const char* name) {
    return [=](TppDesignerWindow* window, TForm1* form) {
        TppComponent* placed =
            PlaceFromPalette(window, kind, QPoint(560, BandOf(form, ppbtHeader)->spTop() + 8));
        ASSERT_NE(placed, nullptr);
        placed->SetName(QLatin1String(name));
    };
}

// A shape placed near the header's right edge and a sub-report at its left, named so that a
// case can find them.
void AShapeAndASubReport(TppDesignerWindow* window, TForm1* form) {
    const int top = BandOf(form, ppbtHeader)->spTop();
    TppComponent* shape = PlaceFromPalette(window, "TppShape", QPoint(700, top + 8));
    ASSERT_NE(shape, nullptr);
    shape->SetName(QStringLiteral("ppShapeR"));
    TppComponent* sub = PlaceFromPalette(window, "TppSubReport", QPoint(40, top + 12));
    ASSERT_NE(sub, nullptr);
    sub->SetName(QStringLiteral("ppSubReportR"));
}

// Page Setup's left margin of 3 in, whose question about the components beyond the narrower
// page is answered OK.
void LeftMarginOfThreeInches(TForm* form, QWidget* dialog) {
    QString question;
    ModalDriver box(QStringLiteral("Warning"), {Answer(mbOK, &question)});
    TypeIn(form, dialog, "edtMarginLeft", QStringLiteral("3"), "edtMarginRight");
    EXPECT_TRUE(box.Done());
    EXPECT_EQ(question, "Controls beyond the new page width will be deleted.");
}

// Pipelines of the main window, which Report > Data offers.
void Pipelines(TForm1* form) {
    for (const char* name : {"plOrders", "plBuyers"}) {
        auto* pipeline = NewObject<TppTestPipeline>(form);
        pipeline->SetName(QLatin1String(name));
        pipeline->SetUserName(QLatin1String(name));
        pipeline->AddField(QStringLiteral("Amount"));
    }
}

// Report > Data with the entry of that name clicked in the pipeline list, OK.
Act DataPipelineChosen(const char* name) {
    return [name](TppDesignerWindow* window, TForm1*) {
        FromMenu(window, {"Report", "Data"}, {ThenOK(window, [name](TForm*, QWidget* d) {
                     auto* list = Child<QListWidget>(d, "lbxMasterData");
                     ASSERT_NE(list, nullptr);
                     const auto found = list->findItems(QLatin1String(name), Qt::MatchExactly);
                     ASSERT_EQ(found.size(), 1);
                     QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                       list->visualItemRect(found.first()).center());
                 })});
    };
}

// File > Print to File Setup with steps on its dialog, then OK.
// The placed bar code configured as type, with more steps on the dialog, then OK.
Act Configured(const char* type, DialogSteps more = nullptr) {
    return [=](TppDesignerWindow* window, TForm1* form) {
        FromItsMenu("ppBarCodeR", "Configure...", [=](TForm* f, QWidget* d) {
            ASSERT_TRUE(Choose(d, "cbxBarCodeType", QLatin1String(type))) << type;
            if (more) more(f, d);
        })(window, form);
    };
}

// Acts one after the other.
Act Then(std::vector<Act> acts) {
    return [acts](TppDesignerWindow* window, TForm1* form) {
        for (const Act& act : acts)
            act(window, form);
    };
}

Act PrintToFileSetup(DialogSteps steps) {
    return [steps](TppDesignerWindow* window, TForm1*) {
        FromMenu(window, {"File", "Print to File Setup"}, {ThenOK(window, steps)});
    };
}

struct ExactCase {
    const char* Name;
    Act Change;
    // Before the layout is taken: what the change starts from.
    Act Prepare = nullptr;
    // Lines the changed layout holds (in the text form of the stream).
    std::vector<const char*> Shows = {};
    // What undo still gives back only in part, and why: the change and its one task are
    // checked, the layouts undo and redo give back are not.
    const char* WaitsFor = nullptr;
};

void PrintTo(const ExactCase& c, std::ostream* os) {
    *os << c.Name;
}

class ExactUndo : public MainWindowTest, public ::testing::WithParamInterface<ExactCase> {
protected:
    // The receipt as File > Save of the designer writes it.
    QByteArray SavedByDesigner(TppDesignerWindow* window) {
        ChooseFromMenu(window, {"File", "Save"});
        return ReadAll(TemplateFile());
    }
};

// The change: one more task. Ctrl+Z gives back the layout as it was, Ctrl+Y the changed one,
// Ctrl+Z again the old one, which Save writes as it wrote it before the change.
TEST_P(ExactUndo, GivesBackTheStoredLayout) {
    const ExactCase& c = GetParam();
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        if (c.Prepare) c.Prepare(window, form);
        const QByteArray saved = SavedByDesigner(window);
        ASSERT_FALSE(saved.isEmpty());
        const QByteArray before = LayoutBytes();
        TppUndoManager* undo = window->UndoManager();
        const int count = undo->GetUndoCount();
        c.Change(window, form);
        const QByteArray changed = LayoutBytes();
        ASSERT_FALSE(changed == before) << "nothing changed";
        const QString text = TemplateText(changed);
        for (const char* line : c.Shows)
            EXPECT_TRUE(text.contains(QLatin1String(line)))
                << "no " << line << StreamDifferences(before, changed);
        EXPECT_EQ(undo->GetUndoCount(), count + 1);
        if (c.WaitsFor) GTEST_SKIP() << c.WaitsFor;

        PressKey(window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(LayoutBytes() == before) << StreamDifferences(before, LayoutBytes());
        EXPECT_EQ(undo->GetUndoCount(), count);
        PressKey(window, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(LayoutBytes() == changed) << StreamDifferences(changed, LayoutBytes());
        PressKey(window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(LayoutBytes() == before) << StreamDifferences(before, LayoutBytes());
        EXPECT_TRUE(SavedByDesigner(window) == saved) << "the saved file differs";
    }));
    // Open reads the file Save wrote, whose name the designer's Save then keeps.
    ClickSave();
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ExactUndo,
    ::testing::Values(
        ExactCase{"PageSetupDocumentNameAndTopMargin",
                  PageSetup([](TForm* form, QWidget* d) {
                      TypeIn(form, d, "edtDocumentName", QStringLiteral("Receipts"), "edtCopies");
                      TypeIn(form, d, "edtMarginTop", QStringLiteral("0.5"), "edtMarginBottom");
                  }),
                  nullptr,
                  {"PrinterSetup.DocumentName = 'Receipts'", "PrinterSetup.mmMarginTop = 12700"}},
        ExactCase{"PageSetupLandscapeColumnsAndTraversal",
                  PageSetup([](TForm* form, QWidget* d) {
                      ClickRadio(d, "rdbLandscape");
                      TypeIn(form, d, "edtColumns", QStringLiteral("2"), "edtRowSpacing");
                      TypeIn(form, d, "edtRowSpacing", QStringLiteral("0.1"), "edtColumns");
                      auto* traversal = Child<QComboBox>(d, "cbxColumnTraversal");
                      ASSERT_NE(traversal, nullptr);
                      traversal->setCurrentIndex(1);
                      Q_EMIT traversal->activated(1);
                  }),
                  nullptr,
                  {"PrinterSetup.Orientation = poLandscape", "Columns = 2", "TppColumnHeaderBand",
                   "mmBottomOffset = 2540", "ColumnTraversal = ctLeftToRight"}},
        ExactCase{"PageSetupPaperAndMargins",
                  PageSetup([](TForm* form, QWidget* d) {
                      TypeIn(form, d, "edtPaperWidth", QStringLiteral("8"), "edtPaperHeight");
                      TypeIn(form, d, "edtMarginLeft", QStringLiteral("1"), "edtMarginRight");
                      TypeIn(form, d, "edtMarginRight", QStringLiteral("0.75"), "edtMarginBottom");
                  }),
                  nullptr,
                  {"PrinterSetup.mmPaperWidth = 203200", "PrinterSetup.mmMarginLeft = 25400",
                   "PrinterSetup.mmMarginRight = 19050"}},
        ExactCase{"PageSetupMarginThatDeletesBesideAChildReport",
                  PageSetup([](TForm* form, QWidget* d) { LeftMarginOfThreeInches(form, d); }),
                  AShapeAndASubReport,
                  {"PrinterSetup.mmMarginLeft = 76200"}},
        ExactCase{"ReportDataAnotherPipeline",
                  DataPipelineChosen("plBuyers"),
                  [](TppDesignerWindow* window, TForm1* form) {
                      Pipelines(form);
                      DataPipelineChosen("plOrders")(window, form);
                  },
                  {"DataPipelineName = 'plBuyers'"}},
        ExactCase{"ReportDataFirstPipeline",
                  DataPipelineChosen("plOrders"),
                  [](TppDesignerWindow*, TForm1* form) { Pipelines(form); },
                  {"DataPipelineName = 'plOrders'"}},
        ExactCase{"PrintToFileSetup",
                  PrintToFileSetup([](TForm*, QWidget* d) {
                      Click(d, "btnSelectAll");
                      auto* types = Child<QComboBox>(d, "cbxTextFileType");
                      ASSERT_NE(types, nullptr);
                      types->setCurrentIndex(2);
                      Q_EMIT types->activated(2);
                  }),
                  nullptr,
                  {"AllowPrintToFile = True", "TextFileType = ftFixedLength", "Save = True"}},
        ExactCase{"TreeRename",
                  TreeRename("ppLabel206", "LabReceivedFrom"),
                  nullptr,
                  {"UserName = 'LabReceivedFrom'"}},
        ExactCase{"InspectorUserName",
                  InspectorRow("ppLabel206", "UserName", "LabReceivedFrom"),
                  nullptr,
                  {"UserName = 'LabReceivedFrom'"}},
        ExactCase{"SubReportInTheHeader",
                  [](TppDesignerWindow* window, TForm1* form) {
                      ASSERT_NE(
                          PlaceFromPalette(window, "TppSubReport",
                                           QPoint(40, BandOf(form, ppbtHeader)->spTop() + 12)),
                          nullptr);
                  },
                  nullptr,
                  {"PrintHeight = phDynamic", "TppSubReport"}},
        ExactCase{"SubReportIntoARegion",
                  [](TppDesignerWindow* window, TForm1* form) {
                      TppComponent* region = PartOf(form, "ppRegionR");
                      ASSERT_NE(region, nullptr);
                      window->SetComponentButton(QStringLiteral("TppSubReport"));
                      QTest::mouseClick(window->Workspace()->Widget(), Qt::LeftButton, {},
                                        ControlCenter(window, region));
                      ASSERT_EQ(window->Selection().size(), 1u);
                      auto* sub = dynamic_cast<TppComponent*>(window->Selection().front());
                      ASSERT_NE(sub, nullptr);
                      EXPECT_EQ(sub->Region(), region);
                  },
                  ARegion,
                  {"PrintHeight = phDynamic", "TppSubReport"}},
        ExactCase{"FontSizeOfAnAutoSizedLabel",
                  InspectorRow("ppLabel206", "Font.Size", "20"),
                  nullptr,
                  {"Font.Size = 20"}},
        ExactCase{"FontSizeOfAPastedCopy",
                  InspectorRow("ppPastedLabel", "Font.Size", "20"),
                  PasteACopyOf("ppLabel206"),
                  {"Font.Size = 20"}},
        ExactCase{"FontNameOfAnAutoSizedLabel",
                  InspectorRow("ppLabel206", "Font.Name", "Courier New"),
                  nullptr,
                  {"Font.Name = 'Courier New'"}},
        ExactCase{"MoveIntoTheTitle", DragIntoTitle("ppLabReceiptVendor", 10),
                  [](TppDesignerWindow* window, TForm1*) {
                      ChooseFromMenu(window, {"Report", "Title"});
                  }},
        ExactCase{"AlignTopIntoTheTitle", AlignSelected({"ppTitleLabel", "ppLabReceiptVendor"}, 3),
                  TitleWithALabel},
        ExactCase{"AlignBottomIntoTheTitle",
                  AlignSelected({"ppTitleLabel", "ppLabel206", "ppLabReceiptVendor"}, 5),
                  TitleWithALabel},
        // Bands, groups and the report store what they are given and announce nothing;
        // so do some values of components.
        ExactCase{"HeaderDynamicFromItsMenu",
                  FromBandMenu(ppbtHeader, "DynamicHeight"),
                  nullptr,
                  {"PrintHeight = phDynamic"}},
        ExactCase{"HeaderHiddenFromItsMenu",
                  FromBandMenu(ppbtHeader, "Visible"),
                  nullptr,
                  {"Visible = False"}},
        ExactCase{"TitleNewPageFromItsMenu",
                  FromBandMenu(ppbtTitle, "NewPage"),
                  AddBand("Title"),
                  {"NewPage = True"}},
        ExactCase{"HeaderPositionAboveItsLabels",
                  FromBandMenu(ppbtHeader, "Position...",
                               [](TForm* form, QWidget* d) {
                                   TypeIn(form, d, "edtHeight", QStringLiteral("5"),
                                          "edtBottomOffset");
                                   TypeIn(form, d, "edtBottomOffset", QStringLiteral("0.25"),
                                          "edtPrintPosition");
                                   TypeIn(form, d, "edtPrintPosition", QStringLiteral("1"),
                                          "edtHeight");
                               }),
                  nullptr,
                  {"mmHeight = 127000", "mmBottomOffset = 6350", "mmPrintPosition = 25400"}},
        ExactCase{"DetailPrintCountAndBandsPerRecord",
                  FromBandMenu(ppbtDetail, "Position...",
                               [](TForm* form, QWidget* d) {
                                   TypeIn(form, d, "edtPrintCount", QStringLiteral("3"),
                                          "edtBandsPerRecord");
                                   TypeIn(form, d, "edtBandsPerRecord", QStringLiteral("2"),
                                          "edtHeight");
                               }),
                  nullptr,
                  {"PrintCount = 3", "BandsPerRecord = 2"}},
        ExactCase{"PageStylePageList",
                  FromBandMenu(ppbtPageStyle, "Page Setting...",
                               [](TForm* form, QWidget* d) {
                                   ClickRadio(d, "rdbPages");
                                   TypeIn(form, d, "edtPages", QStringLiteral("1,3"), "btnOK");
                               }),
                  AddBand("Page Style"),
                  {"PageSetting = psPageList", "ValidPages = '1,3'"}},
        ExactCase{"MemoStretchFromItsMenu",
                  FromItsMenu("ppMemoReceiptFrom", "Stretch"),
                  nullptr,
                  {"Stretch = True", "PrintHeight = phDynamic"}},
        ExactCase{"MemoPositionOffsets",
                  FromItsMenu("ppMemoReceiptFrom", "Position...",
                              [](TForm* form, QWidget* d) {
                                  TypeIn(form, d, "edtBottomOffset", QStringLiteral("0.25"),
                                         "edtOverFlowOffset");
                                  TypeIn(form, d, "edtOverFlowOffset", QStringLiteral("0.5"),
                                         "edtLeft");
                              }),
                  nullptr,
                  {"mmBottomOffset = 6350", "mmOverFlowOffset = 12700"}},
        ExactCase{"InspectorHeaderPrintHeight",
                  InspectorRowOn(Band(ppbtHeader), "PrintHeight", "phDynamic"),
                  nullptr,
                  {"PrintHeight = phDynamic"}},
        ExactCase{"InspectorHeaderHeight",
                  InspectorRowOn(Band(ppbtHeader), "Height", "5"),
                  nullptr,
                  {"mmHeight = 127000"}},
        ExactCase{"InspectorHeaderBottomOffset",
                  InspectorRowOn(Band(ppbtHeader), "BottomOffset", "0.5"),
                  nullptr,
                  {"mmBottomOffset = 12700"}},
        ExactCase{"GroupKeptTogetherFromItsBandsMenu",
                  FromBandMenu(ppbtGroupHeader, "Groups...",
                               [](TForm* form, QWidget* d) {
                                   auto* groups = Child<QListWidget>(d, "lstGroups");
                                   ASSERT_NE(groups, nullptr);
                                   groups->setCurrentRow(0);
                                   // No new page: the group may be kept together.
                                   Click(d, "cbxNewPage");
                                   auto* together = Child<QCheckBox>(d, "cbxKeepTogether");
                                   ASSERT_NE(together, nullptr);
                                   ASSERT_TRUE(together->isEnabled());
                                   // On its box: the check box is wider than its text.
                                   if (!together->isChecked())
                                       QTest::mouseClick(together, Qt::LeftButton, {},
                                                         QPoint(6, together->height() / 2));
                                   ASSERT_TRUE(together->isChecked());
                                   TypeIn(form, d, "edtNewPageThreshold", QStringLiteral("1.5"),
                                          "lstGroups");
                               }),
                  AGroupOnLabel206,
                  {"KeepTogether = True"}},
        ExactCase{"InspectorReportUnits",
                  InspectorRowOn(TheReceipt, "Units", "utMillimeters"),
                  nullptr,
                  {"Units = utMillimeters"}},
        ExactCase{"InspectorReportPageLimit",
                  InspectorRowOn(TheReceipt, "PageLimit", "5"),
                  nullptr,
                  {"PageLimit = 5"}},
        ExactCase{"InspectorMemoStretch",
                  InspectorCheckOn(Part("ppMemoReceiptFrom"), "Stretch"),
                  nullptr,
                  {"Stretch = True", "PrintHeight = phDynamic"}},
        ExactCase{"FormatCenterOnTwoLabels",
                  FormatAlignSelected({"ppLabel206", "ppLabReceiptVendor"}, 1),
                  nullptr,
                  {"TextAlignment = taCentered"}},
        // Enumerated values of components, kept by their names.
        ExactCase{"LineDoubleFromItsMenu",
                  FromItsMenu("ppLine64", "Double"),
                  nullptr,
                  {"Style = lsDouble"}},
        ExactCase{"InspectorLineStyle",
                  InspectorChoice("ppLine64", "Style", "lsDouble"),
                  nullptr,
                  {"Style = lsDouble"}},
        ExactCase{"SubReportSectionFromItsMenu",
                  FromItsMenu("ppSubReportR", "Section"),
                  Placed("TppSubReport", "ppSubReportR"),
                  {"PrintBehavior = pbSection"}},
        ExactCase{"InspectorSubReportPrintBehavior",
                  InspectorChoice("ppSubReportR", "PrintBehavior", "pbFixed"),
                  Placed("TppSubReport", "ppSubReportR"),
                  {"PrintBehavior = pbFixed"}},
        ExactCase{"InspectorShapeShape",
                  InspectorChoice("ppShapeR", "Shape", "stEllipse"),
                  Placed("TppShape", "ppShapeR"),
                  {"Shape = stEllipse"}},
        // A type brings its sample data, widths and sizes along: undo gives back the data
        // the bar code had, with no message about the states in between.
        ExactCase{"InspectorBarCodeTypeCode128",
                  InspectorChoice("ppBarCodeR", "BarCodeType", "bcCode128"),
                  Placed("TppBarCode", "ppBarCodeR"),
                  {"BarCodeType = bcCode128", "AutoEncode = True"}},
        ExactCase{"InspectorBarCodeTypeEAN13",
                  InspectorChoice("ppBarCodeR", "BarCodeType", "bcEAN_13"),
                  Placed("TppBarCode", "ppBarCodeR"),
                  {"BarCodeType = bcEAN_13"}},
        ExactCase{"InspectorBarCodeTypePostnet",
                  InspectorChoice("ppBarCodeR", "BarCodeType", "bcPostnet"),
                  Placed("TppBarCode", "ppBarCodeR"),
                  {"BarCodeType = bcPostnet", "PrintHumanReadable = False"}},
        ExactCase{"InspectorBarCodeOrientation",
                  InspectorChoice("ppBarCodeR", "Orientation", "orTopToBottom"),
                  Placed("TppBarCode", "ppBarCodeR"),
                  {"Orientation = orTopToBottom"}},
        ExactCase{"InspectorVariableDataType",
                  InspectorChoice("ppVariableR", "DataType", "dtInteger"),
                  Placed("TppVariable", "ppVariableR"),
                  {"DataType = dtInteger"}},
        // What the type before allowed comes back with it, whatever order it is read in.
        ExactCase{"ConfigureCode39AfterCode128",
                  Configured("Code 39"),
                  Then({Placed("TppBarCode", "ppBarCodeR"), Configured("Code 128")}),
                  {"BarCodeType = bcCode39"}},
        ExactCase{"ConfigureCode39AfterEAN13WithAnAddOn",
                  Configured("Code 39"),
                  Then({Placed("TppBarCode", "ppBarCodeR"),
                        Configured("EAN-13",
                                   [](TForm* form, QWidget* d) {
                                       TypeIn(form, d, "edtAddOnCode", QStringLiteral("12"),
                                              "cbxOrientation");
                                   })}),
                  {"BarCodeType = bcCode39"}},
        ExactCase{"ConfigureCode39AfterInterleavedWithBearerBars",
                  Configured("Code 39"),
                  Then({Placed("TppBarCode", "ppBarCodeR"),
                        Configured("Interleaved 2 of 5",
                                   [](TForm*, QWidget* d) { Click(d, "ckbBearerBars"); })}),
                  {"BarCodeType = bcCode39"}},
        ExactCase{"InspectorDataAwareBarCodeType",
                  InspectorChoice("ppDBBarCodeR", "BarCodeType", "bcEAN_13"),
                  Placed("TppDBBarCode", "ppDBBarCodeR"),
                  {"BarCodeType = bcEAN_13"}},
        ExactCase{"SubReportFixedAfterKeepTogether",
                  FromItsMenu("ppSubReportR", "Fixed"),
                  Then({Placed("TppSubReport", "ppSubReportR"),
                        FromItsMenu("ppSubReportR", "KeepTogether")}),
                  {"PrintBehavior = pbFixed"}},
        ExactCase{"SubReportSectionAfterParentWidthOff",
                  FromItsMenu("ppSubReportR", "Section"),
                  Then({Placed("TppSubReport", "ppSubReportR"),
                        FromItsMenu("ppSubReportR", "ParentWidth")}),
                  {"PrintBehavior = pbSection"}},
        // Values of another object that the change sets on the side.
        ExactCase{"MemoShiftRelativeToAnother",
                  FromItsMenu("ppMemoReceiptFromC", "ShiftRelativeTo...",
                              [](TForm*, QWidget* d) {
                                  ASSERT_TRUE(Choose(d, "cbxSelectionList",
                                                     QStringLiteral("MemoReceiptFrom")));
                              }),
                  nullptr,
                  {"ShiftRelativeTo = ppMemoReceiptFrom"}},
        ExactCase{"VariableLookAheadFromItsMenu",
                  FromItsMenu("ppVariableR", "LookAhead"),
                  Placed("TppVariable", "ppVariableR"),
                  {"LookAhead = True", "PassSetting = psTwoPass"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// An auto-sized label keeps the size its text gives: once it fits its text, a height or width
// typed into the inspector changes nothing and leaves nothing to undo; Shift+Right is one
// step at most, undone whole.
class AutoSizedLabel : public MainWindowTest {};

TEST_F(AutoSizedLabel, RecordsOnlyWhatChanged) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppComponent* label = PartOf(form, "ppLabel206");
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(PropText(label, QStringLiteral("AutoSize")), QStringLiteral("True"));
        // Fitted to this machine's font, as any change of its font fits it.
        InspectorRow("ppLabel206", "Font.Size", "13")(window, form);
        TppUndoManager* undo = window->UndoManager();
        const int steps = undo->GetUndoCount();
        const QByteArray before = LayoutBytes();
        for (auto [path, typed] : {std::pair{"Height", "10.6"}, std::pair{"Width", "-3"}}) {
            SCOPED_TRACE(path);
            InspectorRow("ppLabel206", path, typed)(window, form);
            EXPECT_TRUE(LayoutBytes() == before) << StreamDifferences(before, LayoutBytes());
            EXPECT_EQ(undo->GetUndoCount(), steps);
        }
        Pick(window, label);
        PressKey(window, Qt::Key_Right, Qt::ShiftModifier);
        QApplication::processEvents();
        EXPECT_LE(undo->GetUndoCount(), steps + 1);
        if (undo->GetUndoCount() == steps + 1) PressKey(window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(LayoutBytes() == before) << StreamDifferences(before, LayoutBytes());
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// File > Page Setup with values changed on every tab, then Cancel; then again with nothing
// changed, then OK: the layout as it was, nothing to undo, nothing to save.
class PageSetupLeftAsItWas : public MainWindowTest {};

TEST_F(PageSetupLeftAsItWas, RecordsNothing) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        const QByteArray before = LayoutBytes();
        FromMenu(window, {"File", "Page Setup"}, {[window](QWidget* dialog) {
                     dialog->activateWindow();
                     ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
                     TForm* form = DialogForm(window, dialog);
                     TypeIn(form, dialog, "edtDocumentName", QStringLiteral("Receipts"),
                            "edtCopies");
                     ClickRadio(dialog, "rdbLandscape");
                     TypeIn(form, dialog, "edtColumns", QStringLiteral("2"), "edtRowSpacing");
                     TypeIn(form, dialog, "edtMarginTop", QStringLiteral("0.5"), "edtMarginBottom");
                     Click(dialog, "btnCancel");
                 }});
        EXPECT_TRUE(LayoutBytes() == before) << StreamDifferences(before, LayoutBytes());
        // Else the main window's close would ask to save a layout nobody changed.
        EXPECT_FALSE(Receipt()->Modified()) << "after Cancel";
        PageSetup([](TForm*, QWidget*) {})(window, form);
        EXPECT_TRUE(LayoutBytes() == before) << StreamDifferences(before, LayoutBytes());
        EXPECT_FALSE(Receipt()->Modified()) << "after OK on nothing";
        EXPECT_EQ(window->UndoManager()->GetUndoCount(), 0);
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// File > Page Setup with only a value of the printer page changed (the copies, the
// document name), OK: the layout counts as changed, so closing the main window asks about
// saving it; Cancel there keeps the window open with the file as it was.
struct PrinterValueCase {
    const char* Name;
    const char* Edit;
    const char* Typed;
    const char* Next;
};

void PrintTo(const PrinterValueCase& c, std::ostream* os) {
    *os << c.Name;
}

class PageSetupPrinterValue : public MainWindowTest,
                              public ::testing::WithParamInterface<PrinterValueCase> {};

TEST_P(PageSetupPrinterValue, IsAChangeTheCloseAsksAbout) {
    const PrinterValueCase& c = GetParam();
    ClickSave();
    const QByteArray file = ReadAll(TemplateFile());
    const QByteArray before = LayoutBytes();
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        PageSetup([&c](TForm* form, QWidget* d) {
            TypeIn(form, d, c.Edit, QLatin1String(c.Typed), c.Next);
        })(window, form);
        EXPECT_FALSE(LayoutBytes() == before) << "nothing changed";
        EXPECT_TRUE(Receipt()->Modified());
        EXPECT_EQ(window->UndoManager()->GetUndoCount(), 1);
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_TRUE(Receipt()->Modified());
    CloseAskedAndCancelled(file);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PageSetupPrinterValue,
    ::testing::Values(PrinterValueCase{"Copies", "edtCopies", "3", "edtDocumentName"},
                      PrinterValueCase{"DocumentName", "edtDocumentName", "Receipts", "edtCopies"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The sizing handles of a selected label in the header, after the title band above it is
// made higher, or lower, in the title band's Position dialog: they sit around the label where
// it is drawn now, as they sat before.
class SelectionAfterBandHeight : public MainWindowTest {};

TEST_F(SelectionAfterBandHeight, HandlesGoAlongWithTheLabelsBelow) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        ChooseFromMenu(window, {"Report", "Title"});
        QApplication::processEvents();
        TppComponent* label = PartOf(form, "ppLabel206");
        Pick(window, label);
        TppDesignControl* control = window->ControlManager()->FindDesignControl(label);
        ASSERT_NE(control, nullptr);
        TppSizingHandles* handles = window->SizingHandles();
        ASSERT_NE(handles, nullptr);
        // Each handle's place from the control's top-left corner.
        auto offsets = [&] {
            QStringList places;
            for (int i = 0; i < 8; ++i) {
                TppSizingHandle* handle = handles->Handle(i);
                places << (handle && handle->Visible() ? QStringLiteral("%1,%2")
                                                             .arg(handle->Left() - control->Left())
                                                             .arg(handle->Top() - control->Top())
                                                       : QStringLiteral("hidden"));
            }
            return places.join(QLatin1Char(' '));
        };
        const QString around = offsets();
        ASSERT_FALSE(around.contains(QLatin1String("hidden"))) << around.toStdString();
        TppBand* title = BandOf(form, ppbtTitle);
        for (const float factor : {3.0f, 0.5f}) {
            SCOPED_TRACE(factor);
            const int top = control->Top();
            FromPopupMenu(window, QPoint(400, title->spTop() + 5), "Position...", "Position",
                          {[&](QWidget* dialog) {
                              dialog->activateWindow();
                              ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
                              auto* height = Child<QLineEdit>(dialog, "edtHeight");
                              ASSERT_NE(height, nullptr);
                              const float now = height->text().toFloat();
                              height->setFocus(Qt::MouseFocusReason);
                              height->selectAll();
                              QTest::keyClicks(height, QString::number(now * factor));
                              Click(dialog, "btnOK");
                          }});
            QApplication::processEvents();
            ASSERT_NE(control->Top(), top) << "the label did not move";
            EXPECT_EQ(offsets(), around);
        }
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// A value of an object that reports no change (the report's page limit, a band's print
// height) typed into the inspector, then Ctrl+Z and Ctrl+Y: the inspector's row shows each
// time what the object holds, and the layout counts as changed.
struct ShownCase {
    const char* Name;
    TreeObject Object;
    const char* Path;
    const char* Typed;
};

void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.Name;
}

class InspectorAfterUndo : public MainWindowTest,
                           public ::testing::WithParamInterface<ShownCase> {};

TEST_P(InspectorAfterUndo, ShowsWhatTheObjectHolds) {
    const ShownCase& c = GetParam();
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        InspectorRowOn(c.Object, c.Path, c.Typed)(window, form);
        TppJvInspector* inspector = ShownInspector(window);
        ASSERT_NE(inspector, nullptr);
        TppInspectorItem* item = inspector->FindItem(QLatin1String(c.Path));
        ASSERT_NE(item, nullptr);
        auto shown = [&] {
            QApplication::processEvents();
            return inspector->Model()->itemFromIndex(inspector->ValueIndex(item))->text();
        };
        ASSERT_EQ(shown(), QLatin1String(c.Typed));
        Receipt()->SetModified(false);
        PressKey(window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(shown(), item->DisplayValue());
        EXPECT_NE(shown(), QLatin1String(c.Typed));
        EXPECT_TRUE(Receipt()->Modified());
        PressKey(window, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(shown(), QLatin1String(c.Typed));
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, InspectorAfterUndo,
    ::testing::Values(ShownCase{"ReportPageLimit", TheReceipt, "PageLimit", "5"},
                      ShownCase{"HeaderPrintHeight", Band(ppbtHeader), "PrintHeight", "phDynamic"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A rename to a user name another component has, from the tree (which refuses it with a
// message) or from the inspector (where the name ends in a digit and is ignored): nothing
// changes and nothing is left to undo.
class RefusedRename : public MainWindowTest {};

TEST_F(RefusedRename, RecordsNothing) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        const QByteArray before = LayoutBytes();
        {
            ModalDriver box(Application()->Title(), {Answer(mbOK)});
            TreeRename("ppLabel206", "Label207")(window, form);
            EXPECT_TRUE(box.Done());
        }
        InspectorRow("ppLabel206", "UserName", "Label207")(window, form);
        EXPECT_TRUE(LayoutBytes() == before) << StreamDifferences(before, LayoutBytes());
        EXPECT_EQ(window->UndoManager()->GetUndoCount(), 0);
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

} // namespace exactundo_test
