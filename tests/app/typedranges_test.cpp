// Values typed as a user types them into the designer that Open shows, on the program's own
// receipt: a text the value's property does not take (beyond the range it declares, no
// number, nothing) is refused in the library's words, the dialog stays open, and the layout
// is the one before, byte for byte, also as Save writes it. The Format toolbar's font box
// lists each installed family once, by its own name, and refuses a name no font has.

#include "app_fixtures.h"
#include "designer/core/controls/bandcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/workspace.h"
#include "designer/tools/palettes/fontcontrols.h"
#include "designer/tools/toolbars/fixedtoolbars.h"
#include "designer/tools/toolbars/toolbarlink.h"
#include "designer/tools/toolbars/toolbarmanager.h"
#include "designer/tools/trees/autolayoutmanager.h"
#include "report/foundation/valuerange.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/report/report.h"
#include "tests/platform/ui/ui_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace typed_ranges_test {

// A text typed into the edit and Return pressed (which presses OK, the default button).
struct Typed {
    const char* Text;
    // What the user is told; none: taken, and the dialog closes over the value before.
    const char* Refusal;
};

struct DialogCase {
    const char* Name;
    // A component of the receipt, a band of it (right-clicked beside its components), or a
    // class placed from the palette.
    const char* Target;
    const char* Entry;
    const char* Edit;
    std::vector<Typed> Texts;
    // OK over the values the dialog was filled with writes them back as they were. Not so
    // for a bar code: the dialog unchecks the check digit of a type that has none.
    bool OkKeepsTheLayout = true;
};

void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.Name;
}

class TypedRanges : public MainWindowTest, public ::testing::WithParamInterface<DialogCase> {};

// The right-click menu's dialog on the target; the layout as it stood before it opened.
QByteArray OpenOn(TppDesignerWindow* window, TForm1* form, const DialogCase& c,
                  const std::function<QByteArray()>& layout, ModalDriver::Step step) {
    TComponent* target = form->FindComponent(QLatin1String(c.Target));
    if (auto* band = dynamic_cast<TppBand*>(target)) {
        TppBandControl* strip = window->ControlManager()->FindBandControl(band);
        EXPECT_NE(strip, nullptr);
        if (!strip) return {};
        const QByteArray before = layout();
        FromPopupMenu(
            window, QPoint(strip->Left() + strip->Width() / 2, strip->Top() + strip->Height() / 2),
            c.Entry, "Position", {step});
        return before;
    }
    if (!target) target = PlaceFromPalette(window, c.Target, QPoint(300, 40));
    const QByteArray before = layout();
    FromPopup(window, target, c.Entry, {step});
    return before;
}

TEST_P(TypedRanges, AreRefusedInTheLibrarysWordsAndLeaveTheLayoutAsItWas) {
    const DialogCase& c = GetParam();
    QByteArray before, after;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        before = OpenOn(
            window, form, c, [this] { return LayoutBytes(); },
            [&](QWidget* dialog) {
                dialog->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
                auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(c.Edit));
                ASSERT_NE(edit, nullptr);
                const QString shown = edit->text();
                bool closed = false;
                for (const Typed& t : c.Texts) {
                    SCOPED_TRACE(t.Text);
                    ASSERT_FALSE(closed) << "typed after the dialog closed";
                    AnsweringMessages answers;
                    edit->setFocus(Qt::MouseFocusReason);
                    edit->selectAll();
                    QTest::keyClick(edit, Qt::Key_Delete);
                    QTest::keyClicks(edit, QLatin1String(t.Text));
                    QTest::keyClick(edit, Qt::Key_Return);
                    QApplication::processEvents();
                    if (t.Refusal) {
                        EXPECT_EQ(answers.Texts(), QStringList{QLatin1String(t.Refusal)});
                        EXPECT_TRUE(dialog->isVisible()) << "closed on a value refused";
                    } else {
                        // Taken: OK closes the dialog.
                        EXPECT_TRUE(answers.requests.empty())
                            << answers.Texts().join('|').toStdString();
                        closed = true;
                    }
                }
                if (closed) return;
                if (!c.OkKeepsTheLayout) {
                    QTest::keyClick(edit, Qt::Key_Escape);
                    return;
                }
                // The value the dialog kept is the one it showed: given again, OK takes it.
                AnsweringMessages answers;
                edit->setFocus(Qt::MouseFocusReason);
                edit->selectAll();
                QTest::keyClicks(edit, shown);
                QTest::keyClick(edit, Qt::Key_Return);
                EXPECT_TRUE(answers.requests.empty()) << answers.Texts().join('|').toStdString();
            });
        after = LayoutBytes();
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    ASSERT_FALSE(before.isEmpty());
    EXPECT_TRUE(after == before) << StreamDifferences(before, after);
    // Save names the file it writes in the template; nothing else differs.
    ClickSave();
    for (const QString& line : DifferingLines(before, ReadAll(TemplateFile())))
        EXPECT_TRUE(line.contains(QLatin1String("Template.FileName = "))) << line.toStdString();
}

// The receipt is in inches: the longest page is 129.0037 inches as a print position keeps
// it, and a bar's width lies between 0.004 and 0.1 inch.
const char* const kAngle = "Angle must lie between -359 and 359.";
const char* const kPrintPosition = "Print Position must lie between 0 and 129.0037.";
const char* const kNarrow = "BarWidth must be at least 0.004";
const char* const kWide = "BarWidth can be no more than 0.1";
const char* const kRatio = "Wide Bar Ratio must lie between 0.0001 and 100.";
const char* const kInvalid = "Invalid Value";

INSTANTIATE_TEST_SUITE_P(OnTheReceipt, TypedRanges,
                         ::testing::Values(DialogCase{"LabelAngle",
                                                      "ppLabel206",
                                                      "Position...",
                                                      "edtAngle",
                                                      {{"99999", kAngle},
                                                       {"-360", kAngle},
                                                       {"1e30", kInvalid},
                                                       {"abc", kInvalid},
                                                       {"", kInvalid},
                                                       {"-0", nullptr}}},
                                           DialogCase{"BandPrintPosition",
                                                      "ppHeaderBand14",
                                                      "Position...",
                                                      "edtPrintPosition",
                                                      {{"-5", kPrintPosition},
                                                       {"99999", kPrintPosition},
                                                       {"1e30", kPrintPosition},
                                                       {"abc", kInvalid},
                                                       {"", kInvalid},
                                                       {"-0", nullptr}}},
                                           DialogCase{"BarWidth",
                                                      "TppBarCode",
                                                      "Configure...",
                                                      "edtBarWidth",
                                                      {{"1e30", kWide},
                                                       {"99999", kWide},
                                                       {"-5", kNarrow},
                                                       {"-0", kNarrow},
                                                       {"abc", kInvalid},
                                                       {"", kInvalid}},
                                                      false},
                                           DialogCase{"WideBarRatio",
                                                      "TppBarCode",
                                                      "Configure...",
                                                      "edtWideBarRatio",
                                                      {{"1e30", kRatio},
                                                       {"99999", kRatio},
                                                       {"-5", kRatio},
                                                       {"-0", kRatio},
                                                       {"abc", kInvalid},
                                                       {"", kInvalid}},
                                                      false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- font names and sizes -----------------------------------------------------------------------

TppToolbarManager* ToolsOf(TppDesignerWindow* window) {
    auto* link = dynamic_cast<TppDesignerToolbarLink*>(window->Toolbars());
    return link ? link->Manager() : nullptr;
}

class FontNames : public MainWindowTest {};

// The Format toolbar's font box on two labels of the receipt: the list holds each family once
// by its own name (the installed Nimbus fonts come from two foundries); a name no font has,
// typed, is refused with a word and changes nothing; a family typed in any case is applied
// under its own name, and saved so.
TEST_F(FontNames, TheFontBoxListsEachFamilyOnceAndRefusesANameNoFontHas) {
    QByteArray before, after;
    QStringList refused;
    int undoBefore = 0, undoAfter = 0, undoApplied = 0;
    QString shownBefore, shownAfter;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        auto* format = dynamic_cast<TppCustomFormatToolbar*>(
            ToolsOf(window)->FindToolbar(QStringLiteral("Format")));
        ASSERT_NE(format, nullptr);
        format->Show();
        TComponent* first = form->FindComponent(QStringLiteral("ppLabel206"));
        TComponent* second = form->FindComponent(QStringLiteral("ppLabel207"));
        ASSERT_TRUE(first && second);
        const QPoint at = ControlCenter(window, first);
        DragOnWorkspace(window, at, at);
        QTest::mouseClick(window->Workspace()->Widget(), Qt::LeftButton, Qt::ShiftModifier,
                          ControlCenter(window, second));
        ASSERT_EQ(window->Selection().size(), 2u);
        TppFontComboBox* fonts = format->FontComboBox();
        auto* box = qobject_cast<QComboBox*>(fonts->Widget());
        ASSERT_TRUE(box && box->lineEdit());
        fonts->DropDown();
        QSet<QString> seen;
        int nimbus = 0;
        for (int i = 0; i < box->count(); ++i) {
            const QString name = box->itemText(i);
            EXPECT_FALSE(name.contains(QLatin1Char('['))) << name.toStdString();
            EXPECT_FALSE(seen.contains(name.toLower())) << name.toStdString();
            seen.insert(name.toLower());
            if (name == QLatin1String("Nimbus Mono PS")) ++nimbus;
        }
        EXPECT_EQ(nimbus, 1) << "fonts-urw-base35 installs Nimbus Mono PS";

        before = LayoutBytes();
        undoBefore = window->UndoManager()->GetUndoCount();
        shownBefore = box->currentText();
        {
            AnsweringMessages answers;
            box->setFocus();
            box->lineEdit()->selectAll();
            QTest::keyClicks(box, QStringLiteral("Zzyzx Nonexistent"));
            QTest::keyClick(box, Qt::Key_Return);
            refused = answers.Texts();
        }
        shownAfter = box->currentText();
        after = LayoutBytes();
        undoAfter = window->UndoManager()->GetUndoCount();
        {
            AnsweringMessages answers;
            box->lineEdit()->selectAll();
            QTest::keyClicks(box, QStringLiteral("nimbus mono ps"));
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_TRUE(answers.requests.empty()) << answers.Texts().join('|').toStdString();
        }
        undoApplied = window->UndoManager()->GetUndoCount();
        EXPECT_EQ(PropText(first, QStringLiteral("Font.Name")), QStringLiteral("Nimbus Mono PS"));
        EXPECT_EQ(PropText(second, QStringLiteral("Font.Name")), QStringLiteral("Nimbus Mono PS"));
        EXPECT_EQ(box->currentText(), QStringLiteral("Nimbus Mono PS"));
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_EQ(refused,
              QStringList{QStringLiteral("There is no font named \"Zzyzx Nonexistent\".")});
    EXPECT_EQ(shownAfter, shownBefore);
    EXPECT_EQ(undoAfter, undoBefore);
    EXPECT_TRUE(after == before) << StreamDifferences(before, after);
    EXPECT_EQ(undoApplied, undoBefore + 1);
    ClickSave();
    const QString saved = SavedTemplateText();
    EXPECT_FALSE(saved.contains(QRegularExpression(QStringLiteral("Font\\.Name = '[^']*\\["))))
        << "a foundry saved with a font name";
    EXPECT_EQ(saved.count(QStringLiteral("Font.Name = 'Nimbus Mono PS'")), 2);
}

// The Data Tree's Layout tab: the label font's dialog refuses a size the font's Size does not
// take, text that is no number and a name no font has, each in the library's words, and stays
// open; Cancel leaves the button's font as it was.
TEST_F(FontNames, TheLayoutTabsFontDialogRefusesWhatAFontDoesNotTake) {
    TOwned<TFont> probe(NewObject<TFont>());
    const TPropInfo* sizeProp = probe->ClassType()->FindProperty(QStringLiteral("Size"));
    ASSERT_NE(sizeProp, nullptr);
    struct Case {
        const char* Box;
        const char* Typed;
        QString Refusal;
    };
    std::vector<Case> cases = {
        {"cbxFontSize", "abc", QStringLiteral("Invalid Value")},
        {"cbxFontSize", "", QStringLiteral("Invalid Value")},
        {"cbxFontName", "Zzyzx Nonexistent",
         QStringLiteral("There is no font named \"Zzyzx Nonexistent\".")},
    };
    // The sizes the font's Size declares it takes (none declared: any whole number).
    TValueRange sizes;
    if (sizeProp->RangeFn && sizeProp->Range(probe.get(), sizes))
        for (const char* typed : {"99999", "0", "-5", "-0", "1e30"})
            cases.push_back(
                {"cbxFontSize", typed, ppOutOfRangeText(QStringLiteral("Font Size"), sizes)});
    QString nameBefore, nameAfter;
    int sizeBefore = 0, sizeAfter = 0;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppAutoLayoutManager* layout = ShowLayoutTab(window);
        ASSERT_NE(layout, nullptr);
        TppFontButton* button = layout->LabelFontButton();
        nameBefore = button->Font()->Name();
        sizeBefore = button->Font()->Size();
        ModalDriver dialog([&](QWidget* shown) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.Box) + " <- " + c.Typed);
                auto* box = shown->findChild<QComboBox*>(QLatin1String(c.Box));
                ASSERT_TRUE(box && box->lineEdit());
                const QString kept = box->currentText();
                AnsweringMessages answers;
                box->lineEdit()->selectAll();
                QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
                QTest::keyClicks(box->lineEdit(), QLatin1String(c.Typed));
                QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("btnOK")),
                                  Qt::LeftButton);
                EXPECT_EQ(answers.Texts(), QStringList{c.Refusal});
                EXPECT_TRUE(shown->isVisible()) << "closed on a value refused";
                box->setEditText(kept);
            }
            QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("btnCancel")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(button->Widget(), Qt::LeftButton);
        EXPECT_TRUE(dialog.Done());
        nameAfter = button->Font()->Name();
        sizeAfter = button->Font()->Size();
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_EQ(nameAfter, nameBefore);
    EXPECT_EQ(sizeAfter, sizeBefore);
}

} // namespace typed_ranges_test
