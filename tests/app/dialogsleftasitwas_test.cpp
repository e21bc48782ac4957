// The dialogs of the designer's File and Report menus closed with Cancel after changes, or
// with OK on nothing changed, and a recent report whose file is gone, on the program's
// receipt: the layout stays as it was byte for byte, no undo task is left, and the main
// window then closes without asking about changes. Page Setup's Cancel after it deleted the
// components beyond a narrower page gives them back, and the child report keeps its page.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "report/components/subreport/subreport.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/report/childreport.h"
#include "report/model/report/report.h"
#include "tests/designer/dialogs/dialog_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace dialogsleftasitwas_test {

// The edit on show, its text replaced by typing, then the focus moved on to next (which takes
// the value as leaving the edit does).
void TypeIn(TForm* form, QWidget* dialog, const char* name, const QString& text, const char* next) {
    if (TypeOnShow(form, dialog, name, text)) form->SetActiveControl(Child(dialog, next));
}

using DialogSteps = std::function<void(TppDesignerWindow*, QWidget*)>;

// The dialog made active first, so that leaving an edit is a focus change it hears of.
ModalDriver::Step Active(TppDesignerWindow* window, DialogSteps steps) {
    return [window, steps](QWidget* dialog) {
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        steps(window, dialog);
    };
}

class LeftAsItWas : public MainWindowTest {
protected:
    // The main window closed as the user closes it: no question comes up, and it goes.
    void ClosesWithoutAQuestion() {
        QString question;
        ModalDriver asked({Answer(mbCancel, &question)});
        form->Widget()->close();
        EXPECT_FALSE(asked.Ran()) << question.toStdString();
        EXPECT_FALSE(form->Visible());
    }
};

struct LeftCase {
    const char* Name;
    QStringList Menu;
    DialogSteps Steps;
};

void PrintTo(const LeftCase& c, std::ostream* os) {
    *os << c.Name;
}

class EachDialog : public LeftAsItWas, public ::testing::WithParamInterface<LeftCase> {};

TEST_P(EachDialog, ChangesNothingAndLeavesNothingToAskAbout) {
    const LeftCase& c = GetParam();
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        const QByteArray before = LayoutBytes();
        ASSERT_FALSE(Receipt()->Modified());
        FromMenu(window, c.Menu, {Active(window, c.Steps)});
        EXPECT_TRUE(LayoutBytes() == before) << StreamDifferences(before, LayoutBytes());
        EXPECT_EQ(window->UndoManager()->GetUndoCount(), 0);
        EXPECT_EQ(window->UndoManager()->GetRedoCount(), 0);
        EXPECT_FALSE(Receipt()->Modified());
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    ClosesWithoutAQuestion();
}

void Press(TppDesignerWindow*, QWidget* dialog, const char* button) {
    Click(dialog, button);
}

DialogSteps Pressed(const char* button) {
    return [button](TppDesignerWindow* window, QWidget* dialog) { Press(window, dialog, button); };
}

// Steps on the dialog, then the button.
DialogSteps Then(DialogSteps steps, const char* button) {
    return [steps, button](TppDesignerWindow* window, QWidget* dialog) {
        steps(window, dialog);
        Click(dialog, button);
    };
}

void PageSetupEdits(TppDesignerWindow* window, QWidget* dialog) {
    TForm* form = DialogForm(window, dialog);
    ASSERT_NE(form, nullptr);
    TypeIn(form, dialog, "edtDocumentName", QStringLiteral("Receipts"), "edtCopies");
    TypeIn(form, dialog, "edtCopies", QStringLiteral("4"), "edtDocumentName");
    TypeIn(form, dialog, "edtPaperWidth", QStringLiteral("8"), "edtPaperHeight");
    ClickRadio(dialog, "rdbLandscape");
    TypeIn(form, dialog, "edtColumns", QStringLiteral("2"), "edtRowSpacing");
    TypeIn(form, dialog, "edtRowSpacing", QStringLiteral("0.2"), "edtColumns");
    TypeIn(form, dialog, "edtMarginTop", QStringLiteral("0.5"), "edtMarginBottom");
}

// Every number of the dialog visited and left with the text it showed: none is taken again
// (the columns set again would make the column width the printable width).
void PageSetupNumbersLeftAsShown(TppDesignerWindow* window, QWidget* dialog) {
    TForm* form = DialogForm(window, dialog);
    ASSERT_NE(form, nullptr);
    for (const char* name :
         {"edtCopies", "edtPaperWidth", "edtPaperHeight", "edtColumns", "edtRowSpacing",
          "edtMarginTop", "edtMarginBottom", "edtMarginLeft", "edtMarginRight"})
        TypeIn(form, dialog, name, TextOf(dialog, name), "edtDocumentName");
    // OK takes the focused edit's value too.
    TypeOnShow(form, dialog, "edtColumns", TextOf(dialog, "edtColumns"));
}

// The entry at index of the dialog's list chosen as a user does.
void ChooseEntry(QWidget* dialog, const char* name, int index) {
    auto* list = Child<QComboBox>(dialog, name);
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
}

void PrintToFileEdits(TppDesignerWindow*, QWidget* dialog) {
    Click(dialog, "btnSelectAll");
    ChooseEntry(dialog, "cbxTextFileType", 2);
}

void GroupAdded(TppDesignerWindow*, QWidget* dialog) {
    ClickRadio(dialog, "rdbCustomField");
    ChooseEntry(dialog, "cbxBreakDescriptions", 1);
    Click(dialog, "btnAdd");
}

// The dialog's controls of those component names clicked as a user does (a check box on its
// box).
DialogSteps Clicked(std::vector<const char*> names) {
    return [names](TppDesignerWindow* window, QWidget* dialog) {
        TForm* form = DialogForm(window, dialog);
        ASSERT_NE(form, nullptr);
        for (const char* name : names) {
            auto* control = dynamic_cast<TWinControl*>(form->FindComponent(QLatin1String(name)));
            ASSERT_NE(control, nullptr) << name;
            QWidget* widget = control->Widget();
            QPoint at = widget->rect().center();
            if (qobject_cast<QCheckBox*>(widget)) at = QPoint(6, widget->height() / 2);
            QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        }
    };
}

// The template's file dialog up now, its file chooser cancelled.
void FileDialogCancelled(TppDesignerWindow*, QWidget* dialog) {
    auto* chooser = dialog->findChild<QFileDialog*>(QStringLiteral("fileChooser"));
    ASSERT_NE(chooser, nullptr) << dialog->windowTitle().toStdString();
    chooser->reject();
}

INSTANTIATE_TEST_SUITE_P(
    FileAndReportMenus, EachDialog,
    ::testing::Values(
        LeftCase{"PageSetupCancel", {"File", "Page Setup"}, Then(PageSetupEdits, "btnCancel")},
        LeftCase{"PageSetupOK", {"File", "Page Setup"}, Pressed("btnOK")},
        LeftCase{"PageSetupNumbersLeftAsShownOK",
                 {"File", "Page Setup"},
                 Then(PageSetupNumbersLeftAsShown, "btnOK")},
        LeftCase{"PrintToFileSetupCancel",
                 {"File", "Print to File Setup"},
                 Then(PrintToFileEdits, "btnCancel")},
        LeftCase{"PrintToFileSetupOK", {"File", "Print to File Setup"}, Pressed("btnOK")},
        LeftCase{"NewCancel", {"File", "New"}, Pressed("btnCancel")},
        LeftCase{"OpenCancel", {"File", "Open"}, FileDialogCancelled},
        LeftCase{"SaveAsCancel", {"File", "Save As"}, FileDialogCancelled},
        LeftCase{"DataCancel", {"Report", "Data"}, Pressed("btnCancel")},
        LeftCase{"DataOK", {"Report", "Data"}, Pressed("btnOK")},
        LeftCase{"GroupsCancel", {"Report", "Groups"}, Then(GroupAdded, "btnCancel")},
        LeftCase{"GroupsOK", {"Report", "Groups"}, Pressed("btnOK")},
        LeftCase{"OutlineSettingsCancel",
                 {"Report", "Outline Settings"},
                 Clicked({"cbxEnabled", "cbxCreatePageNodes", "btnCancel"})},
        LeftCase{"OutlineSettingsOK", {"Report", "Outline Settings"}, Clicked({"btnOK"})},
        LeftCase{"FindTextSettingsCancel",
                 {"Report", "Find Text Settings"},
                 Clicked({"cbxCaseSensitive", "cbxWholeWord", "btnCancel"})},
        LeftCase{"FindTextSettingsOK", {"Report", "Find Text Settings"}, Clicked({"btnOK"})}),
    [](const auto& info) { return std::string(info.param.Name); });

// A recent report whose file is gone: its "File not found" box, and nothing else.
TEST_F(LeftAsItWas, ARecentReportWhoseFileIsGone) {
    const QString gone = Dir() + QStringLiteral("/gone/Missing.rtm");
    WriteAll(PathOf(QStringLiteral("Quorvex.ini")),
             ("[Last Reports Accessed]\nMax=5\nR0=" + gone + ",1,0\n").toUtf8());
    QString error;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        const QByteArray before = LayoutBytes();
        ASSERT_FALSE(Receipt()->Modified());
        ModalDriver box(IsMessageBox, {Answer(mbOK, &error)});
        ChooseFromMenu(window, {QStringLiteral("File"), QStringLiteral("1 ") + gone});
        EXPECT_TRUE(box.Done());
        EXPECT_TRUE(LayoutBytes() == before) << StreamDifferences(before, LayoutBytes());
        EXPECT_FALSE(Receipt()->Modified());
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_TRUE(error.contains(QStringLiteral("File not found"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Missing.rtm"))) << error.toStdString();
    ClosesWithoutAQuestion();
}

// A shape near the header's right edge and a sub-report; Page Setup's left margin of 3 in,
// the question about the components beyond the narrower page answered OK, then Cancel: the
// shape is back, the child report keeps its margin, and nothing is left to undo or to save.
TEST_F(LeftAsItWas, PageSetupCancelAfterTheWidthWarning) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        const int top = Receipt()->GetBand(ppbtHeader, 0)->spTop();
        TppComponent* shape = PlaceFromPalette(window, "TppShape", QPoint(700, top + 8));
        ASSERT_NE(shape, nullptr);
        const QString shapeName = shape->Name();
        auto* sub = dynamic_cast<TppSubReport*>(
            PlaceFromPalette(window, "TppSubReport", QPoint(40, top + 12)));
        ASSERT_NE(sub, nullptr);
        TppCustomReport* child = sub->ChildReport();
        ASSERT_NE(child, nullptr);
        // Saved: the layout as the file holds it, not marked changed.
        ChooseFromMenu(window, {"File", "Save"});
        ASSERT_FALSE(Receipt()->Modified());
        const QByteArray before = LayoutBytes();
        const int count = window->UndoManager()->GetUndoCount();
        const int childMargin = child->PrinterSetup()->PageDef()->mmMarginLeft();
        FromMenu(window, {"File", "Page Setup"},
                 {Active(window, [&](TppDesignerWindow* w, QWidget* dialog) {
                     TForm* dialogForm = DialogForm(w, dialog);
                     ASSERT_NE(dialogForm, nullptr);
                     QString question;
                     ModalDriver box(QStringLiteral("Warning"), {Answer(mbOK, &question)});
                     TypeIn(dialogForm, dialog, "edtMarginLeft", QStringLiteral("3"),
                            "edtMarginRight");
                     EXPECT_TRUE(box.Done());
                     EXPECT_EQ(question, "Controls beyond the new page width will be deleted.");
                     EXPECT_EQ(form->FindComponent(shapeName), nullptr) << "the shape stayed";
                     EXPECT_EQ(child->PrinterSetup()->PageDef()->mmMarginLeft(), 76200);
                     Click(dialog, "btnCancel");
                 })});
        EXPECT_NE(form->FindComponent(shapeName), nullptr) << "the shape is gone";
        EXPECT_EQ(child->PrinterSetup()->PageDef()->mmMarginLeft(), childMargin);
        EXPECT_TRUE(LayoutBytes() == before) << StreamDifferences(before, LayoutBytes());
        EXPECT_EQ(window->UndoManager()->GetUndoCount(), count);
        EXPECT_EQ(window->UndoManager()->GetRedoCount(), 0);
        EXPECT_FALSE(Receipt()->Modified());
    }));
    // Saved first: the designer's Save then writes "Vantorin.rtm".
    ClickSave();
    ClickOpen();
    ASSERT_TRUE(user.Done());
    ClosesWithoutAQuestion();
}

} // namespace dialogsleftasitwas_test
