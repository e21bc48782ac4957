// The Object Inspector of the Report Tree, on the program's own receipt, edited as a user
// does: a value of the label's font or border changed in its sub-row is one undo task whose
// undo gives back the font, the border and the box as they were; a format typed into a
// variable's DisplayFormat row is taken.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/tools/inspector/inspector.h"
#include "designer/tools/inspector/inspectoritem.h"
#include "designer/tools/trees/reporttreewindow.h"
#include "report/components/data/variable.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/report/report.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <ostream>

namespace inspectoredits_test {

// The inspector of the Report Tree, shown.
TppJvInspector* ShownInspector(TppDesignerWindow* window) {
    TppReportTreeWindow* tree = ShowReportTree(window);
    return tree ? dynamic_cast<TppJvInspector*>(tree->InspectorControl()) : nullptr;
}

// The value cell of the row at path ("Font.Size"), its row made visible.
QModelIndex ValueCell(TppJvInspector* inspector, const QString& path) {
    TppInspectorItem* item = inspector->FindItem(path);
    if (!item) return {};
    QTreeView* view = inspector->View();
    const QModelIndex index = inspector->ValueIndex(item);
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        view->expand(up.siblingAtColumn(0));
    view->scrollTo(index);
    return index;
}

// The row's value typed into its editor (or chosen from its list) and Enter pressed; a check
// box row is clicked instead.
void EditRow(TppJvInspector* inspector, const QString& path, const QString& typed) {
    const QModelIndex index = ValueCell(inspector, path);
    ASSERT_TRUE(index.isValid()) << "no row " << path.toStdString();
    QTreeView* view = inspector->View();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(index.siblingAtColumn(0)).center());
    if (index.flags() & Qt::ItemIsUserCheckable) {
        const QRect cell = view->visualRect(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() + 10, cell.center().y()));
        QApplication::processEvents();
        return;
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && !combo->isEditable()) {
        const int at = combo->findText(typed);
        ASSERT_GE(at, 0) << typed.toStdString();
        combo->setCurrentIndex(at);
        Q_EMIT combo->activated(at);
    } else {
        auto* line = qobject_cast<QLineEdit*>(focus);
        if (auto* editable = qobject_cast<QComboBox*>(focus)) line = editable->lineEdit();
        ASSERT_NE(line, nullptr) << "no editor on " << path.toStdString();
        line->selectAll();
        QTest::keyClicks(line, typed);
        QTest::keyClick(line, Qt::Key_Return);
    }
    QApplication::processEvents();
}

class InspectorEdits : public MainWindowTest {
protected:
    // What the label's font and border are.
    QString Look(TComponent* label) const {
        QStringList values;
        for (const char* path :
             {"Font.Name", "Font.Size", "Font.Style", "Font.Color", "Border.Visible",
              "Border.Weight", "Border.Color", "Border.Style", "Border.BorderPositions"})
            values << QLatin1String(path) + QLatin1Char('=') + PropText(label, QLatin1String(path));
        return values.join(QLatin1Char(' '));
    }
    static void Edit(TppDesignerWindow* window, bool undo) {
        TppUndoManager* undoes = window->UndoManager();
        ChooseFromMenu(window, {QStringLiteral("Edit"),
                                undo ? QStringLiteral("Undo:%1").arg(undoes->GetUndoCount())
                                     : QStringLiteral("Redo:%1").arg(undoes->GetRedoCount())});
    }
    // A variable placed from the palette on the header, which the inspector shows.
    static TppVariable* PlaceVariable(TppDesignerWindow* window, TppJvInspector* inspector) {
        auto* variable =
            dynamic_cast<TppVariable*>(PlaceFromPalette(window, "TppVariable", QPoint(40, 300)));
        QApplication::processEvents();
        EXPECT_TRUE(variable && inspector->InspectedObject() == variable);
        return variable;
    }
    static void Pick(TppDesignerWindow* window, TComponent* component) {
        const QPoint at = ControlCenter(window, component);
        DragOnWorkspace(window, at, at);
        ASSERT_EQ(window->Selection(), std::vector<TComponent*>{component});
    }
};

struct SubRowCase {
    const char* Path;
    const char* Typed; // empty: a check box clicked
};

void PrintTo(const SubRowCase& c, std::ostream* os) {
    *os << c.Path;
}

class InspectorSubRow : public InspectorEdits, public ::testing::WithParamInterface<SubRowCase> {};

// "Vendor" (12-point bold Arial, no border) picked, one value of its font or border changed in
// the inspector: one more task; Undo gives back the font, the border and the box as they
// were, in the inspector too, and the stored layout exactly; Redo the changed ones.
TEST_P(InspectorSubRow, IsUndoneWithTheLabelsFontAndBorder) {
    const SubRowCase& c = GetParam();
    const QString path = QLatin1String(c.Path);
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TComponent* vendor = form->FindComponent(QStringLiteral("ppLabel189"));
        ASSERT_NE(vendor, nullptr);
        const QString before = Look(vendor);
        const QByteArray layout = LayoutBytes();
        TppJvInspector* inspector = ShownInspector(window);
        ASSERT_NE(inspector, nullptr);
        Pick(window, vendor);
        QApplication::processEvents();
        ASSERT_EQ(inspector->InspectedObject(), vendor);
        const int count = window->UndoManager()->GetUndoCount();
        const QString shown = inspector->FindItem(path)->DisplayValue();
        EditRow(inspector, path, QLatin1String(c.Typed));
        const QString changed = Look(vendor);
        ASSERT_NE(changed, before) << "the edit was not taken";
        EXPECT_EQ(window->UndoManager()->GetUndoCount(), count + 1);

        Edit(window, true);
        EXPECT_EQ(Look(vendor), before);
        // The box too comes back as the receipt stores it (measured with other fonts than
        // the label would measure itself with now).
        const QByteArray undone = LayoutBytes();
        EXPECT_TRUE(undone == layout) << StreamDifferences(layout, undone);
        QApplication::processEvents();
        ASSERT_NE(inspector->FindItem(path), nullptr);
        EXPECT_EQ(inspector->FindItem(path)->DisplayValue(), shown);

        Edit(window, false);
        EXPECT_EQ(Look(vendor), changed);
        Edit(window, true);
        EXPECT_EQ(Look(vendor), before);
        EXPECT_TRUE(LayoutBytes() == undone) << StreamDifferences(undone, LayoutBytes());
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

INSTANTIATE_TEST_SUITE_P(
    FontAndBorder, InspectorSubRow,
    ::testing::Values(SubRowCase{"Font.Size", "20"}, SubRowCase{"Font.Name", "Courier New"},
                      SubRowCase{"Font.Style", "[fsItalic]"}, SubRowCase{"Font.Color", "clRed"},
                      SubRowCase{"Font.Height", "-30"}, SubRowCase{"Border.Visible", ""},
                      SubRowCase{"Border.Weight", "3"}, SubRowCase{"Border.Color", "clBlue"},
                      SubRowCase{"Border.Style", "psDash"},
                      SubRowCase{"Border.BorderPositions", "[bpTop,bpBottom]"}),
    [](const auto& info) {
        return QString::fromLatin1(info.param.Path).remove(QLatin1Char('.')).toStdString();
    });

// A variable placed on the header, given dtDouble in the inspector, then a format typed into
// its DisplayFormat row and Enter: the variable takes the format, keeps a box the user can
// see, and the format comes back with Open.
TEST_F(InspectorEdits, AFormatTypedIntoDisplayFormatIsTaken) {
    const QString format = QStringLiteral("#,0.00");
    QString name;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppJvInspector* inspector = ShownInspector(window);
        ASSERT_NE(inspector, nullptr);
        TppVariable* variable = PlaceVariable(window, inspector);
        ASSERT_NE(variable, nullptr);
        name = variable->Name();
        const int height = variable->mmHeight();
        ASSERT_GT(height, 0);
        EditRow(inspector, QStringLiteral("DataType"), QStringLiteral("dtDouble"));
        ASSERT_EQ(variable->DataType(), dtDouble);
        const int count = window->UndoManager()->GetUndoCount();
        EditRow(inspector, QStringLiteral("DisplayFormat"), format);
        EXPECT_EQ(variable->DisplayFormat(), format);
        EXPECT_EQ(inspector->FindItem(QStringLiteral("DisplayFormat"))->DisplayValue(), format);
        EXPECT_EQ(window->UndoManager()->GetUndoCount(), count + 1);
        EXPECT_EQ(variable->mmHeight(), height);
        EXPECT_GT(variable->mmWidth(), 0);
        EXPECT_EQ(variable->Caption(), variable->GetUserName());
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    ClickSave();
    ModalDriver again(InDesigner(form, [&](TppDesignerWindow*) {
        auto* variable = dynamic_cast<TppVariable*>(form->FindComponent(name));
        ASSERT_NE(variable, nullptr);
        EXPECT_EQ(variable->DisplayFormat(), format);
        EXPECT_EQ(variable->DataType(), dtDouble);
        EXPECT_GT(variable->mmHeight(), 0);
    }));
    ClickOpen();
    EXPECT_TRUE(again.Done());
}

// An auto-sized variable given a height or width of 0 in the inspector (a format typed into
// the wrong row): its box follows its text still, so it never vanishes from the designer,
// the preview or the saved file.
TEST_F(InspectorEdits, AnAutoSizedTextKeepsTheBoxItsTextNeeds) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppJvInspector* inspector = ShownInspector(window);
        ASSERT_NE(inspector, nullptr);
        TppVariable* variable = PlaceVariable(window, inspector);
        ASSERT_NE(variable, nullptr);
        ASSERT_TRUE(variable->AutoSize());
        const int width = variable->mmWidth();
        const int height = variable->mmHeight();
        ASSERT_GT(height, 0);
        for (const char* row : {"Height", "Width"}) {
            SCOPED_TRACE(row);
            EditRow(inspector, QLatin1String(row), QStringLiteral("0"));
            EXPECT_EQ(variable->mmWidth(), width);
            EXPECT_EQ(variable->mmHeight(), height);
        }
        // Without AutoSize the box is the user's.
        EditRow(inspector, QStringLiteral("AutoSize"), QString());
        ASSERT_FALSE(variable->AutoSize());
        EditRow(inspector, QStringLiteral("Height"), QStringLiteral("0.5"));
        EXPECT_EQ(variable->mmHeight(), 12700);
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

} // namespace inspectoredits_test
