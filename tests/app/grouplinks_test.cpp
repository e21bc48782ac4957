// A group that breaks on a variable or a data text and resets it, made, used and deleted in
// the designer Open shows, through the Groups dialog and the text's own dialog: the text
// forgets the deleted group (the variable resets as if none had been chosen), the dialog
// opened again shows no group, Save writes the layout and the saved file reads back. A
// group left in place goes with the program, whose end reads nothing freed.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "report/components/data/dbtext.h"
#include "report/components/data/variable.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"
#include "tests/designer/dialogs/dialog_support.h"

#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace {

// Where the text is placed on the workspace (in the receipt's header band).
const QPoint kPlace(300, 40);

struct GroupLinkCase {
    const char* Name;
    const char* Kind;   // the palette's class
    const char* Entry;  // the right-click entry of the text's reset dialog
    const char* Dialog; // and the dialog's title
    // Sets the reset on the only group in the text's dialog, then OK.
    void (*ResetOnTheGroup)(QWidget* dialog);
    // What the dialog opened again shows of the group, or "" for none.
    QString (*GroupShown)(QWidget* dialog);
    // The text's reset group, none once the group is gone.
    TObject* (*ResetGroupOf)(TppComponent* text);
    // The property that holds the reset group in the saved file.
    const char* Stored;
};

void PrintTo(const GroupLinkCase& c, std::ostream* os) {
    *os << c.Name;
}

// An entry of a combo box chosen with the keyboard, as a user does.
void Pick(QWidget* dialog, const char* name, int index) {
    auto* box = Child<QComboBox>(dialog, name);
    ASSERT_NE(box, nullptr) << name;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

// The text form of the named object, up to its end.
QString ObjectText(const QString& saved, const QString& name) {
    const qsizetype from = saved.indexOf(QStringLiteral("object ") + name + QLatin1Char(':'));
    if (from < 0) return {};
    const qsizetype end = saved.indexOf(QStringLiteral("end\n"), from);
    return saved.mid(from, end < 0 ? -1 : end - from);
}

// The entry of an editable combo box chosen from its list.
void Choose(QWidget* dialog, const char* name, int index) {
    auto* box = Child<QComboBox>(dialog, name);
    ASSERT_NE(box, nullptr) << name;
    ASSERT_LT(index, box->count()) << name;
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

QString Shown(QWidget* dialog, const char* name) {
    auto* box = Child<QComboBox>(dialog, name);
    return box && box->currentIndex() >= 0 ? box->currentText() : QString();
}

const GroupLinkCase kCases[] = {
    {"Variable", "TppVariable", "Timing...", "Timing",
     [](QWidget* dialog) {
         Pick(dialog, "cbxResetType", veGroupEnd);
         Pick(dialog, "cbxResetComponent", 0);
         Click(dialog, "btnOK");
     },
     [](QWidget* dialog) {
         EXPECT_EQ(Child<QComboBox>(dialog, "cbxResetType")->currentIndex(), veGroupEnd);
         return Shown(dialog, "cbxResetComponent");
     },
     [](TppComponent* text) -> TObject* {
         return static_cast<TppVariable*>(text)->ResetComponent();
     },
     "ResetComponent"},
    // Calculated and reset on the group: both hold it through one subscription.
    {"VariableCalculatedOnTheGroup", "TppVariable", "Timing...", "Timing",
     [](QWidget* dialog) {
         Pick(dialog, "cbxCalcType", veGroupEnd);
         Pick(dialog, "cbxCalcComponent", 0);
         Pick(dialog, "cbxResetType", veGroupEnd);
         Pick(dialog, "cbxResetComponent", 0);
         Click(dialog, "btnOK");
     },
     [](QWidget* dialog) {
         EXPECT_EQ(Child<QComboBox>(dialog, "cbxCalcType")->currentIndex(), veGroupEnd);
         return Shown(dialog, "cbxCalcComponent") + Shown(dialog, "cbxResetComponent");
     },
     [](TppComponent* text) -> TObject* {
         auto* variable = static_cast<TppVariable*>(text);
         EXPECT_EQ(variable->CalcComponent(), variable->ResetComponent());
         return variable->ResetComponent();
     },
     "ResetComponent"},
    {"DataText", "TppDBText", "ResetGroup...", "Reset Group",
     [](QWidget* dialog) {
         Choose(dialog, "cbxResetGroup", 0);
         Click(dialog, "btnOK");
     },
     [](QWidget* dialog) { return Shown(dialog, "cbxResetGroup"); },
     [](TppComponent* text) -> TObject* { return text->ResetGroup(); }, "ResetGroup"},
    {"Calculation", "TppDBCalc", "Calculations...", "Calculations",
     [](QWidget* dialog) {
         Choose(dialog, "cbxResetGroup", 0);
         Click(dialog, "btnOK");
     },
     [](QWidget* dialog) { return Shown(dialog, "cbxResetGroup"); },
     [](TppComponent* text) -> TObject* { return text->ResetGroup(); }, "ResetGroup"},
};

class GroupLinks : public MainWindowTest, public ::testing::WithParamInterface<GroupLinkCase> {
protected:
    // Report > Groups: a group breaking on the text, added and kept with OK.
    static void GroupOn(TppDesignerWindow* window, TppComponent* text) {
        FromMenu(window, "Report", "Groups", {[text](QWidget* dialog) {
                     ClickRadio(dialog, "rdbCustomField");
                     auto* fields = Child<QComboBox>(dialog, "cbxBreakDescriptions");
                     ASSERT_NE(fields, nullptr);
                     const int at = fields->findText(text->GetUserName(), Qt::MatchContains);
                     ASSERT_GE(at, 0) << text->GetUserName().toStdString();
                     fields->setCurrentIndex(at);
                     Q_EMIT fields->activated(at);
                     Click(dialog, "btnAdd");
                     Click(dialog, "btnOK");
                 }});
    }
    // Report > Groups: the only group deleted, OK.
    static void DeleteTheGroup(TppDesignerWindow* window) {
        FromMenu(window, "Report", "Groups", {[](QWidget* dialog) {
                     auto* groups = Child<QListWidget>(dialog, "lstGroups");
                     ASSERT_EQ(groups->count(), 1);
                     groups->setCurrentRow(0);
                     Click(dialog, "btnDelete");
                     EXPECT_EQ(groups->count(), 0);
                     Click(dialog, "btnOK");
                 }});
    }

    // What the text's reset dialog, opened from its right-click menu and cancelled, shows of
    // the group.
    static QString GroupShownFor(TppDesignerWindow* window, TppComponent* component) {
        const GroupLinkCase& c = GetParam();
        QString shown = QStringLiteral("not shown");
        FromPopupMenu(window, ControlCenter(window, component), c.Entry, c.Dialog,
                      {[&](QWidget* dialog) {
                          shown = c.GroupShown(dialog);
                          Click(dialog, "btnCancel");
                      }});
        return shown;
    }

    TppComponent* text = nullptr;
    TppGroup* group = nullptr;
};

// Placed, reset by the group that breaks on it, and the group deleted; the dialog opened
// again shows no group; Save writes the layout without the group, and Open reads it back.
TEST_P(GroupLinks, DeletingTheGroupLeavesTheTextWithoutIt) {
    const GroupLinkCase& c = GetParam();
    QString afterDelete = QStringLiteral("not shown");
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        text = PlaceFromPalette(window, c.Kind, kPlace);
        ASSERT_NE(text, nullptr);
        GroupOn(window, text);
        ASSERT_EQ(Receipt()->GroupCount(), 1);
        group = Receipt()->Groups(0);
        ASSERT_EQ(group->BreakName(), text->Name());
        FromPopupMenu(window, ControlCenter(window, text), c.Entry, c.Dialog, {c.ResetOnTheGroup});
        ASSERT_EQ(c.ResetGroupOf(text), group);

        DeleteTheGroup(window);
        EXPECT_EQ(Receipt()->GroupCount(), 0);
        EXPECT_EQ(c.ResetGroupOf(text), nullptr);
        afterDelete = GroupShownFor(window, text);
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_EQ(afterDelete, QString());

    ClickSave();
    const QString saved = SavedTemplateText();
    ASSERT_FALSE(saved.isEmpty()) << "Save wrote nothing";
    EXPECT_FALSE(saved.contains(QStringLiteral(": TppGroup")));
    const QString name = text->Name();
    const QString object = ObjectText(saved, name);
    ASSERT_FALSE(object.isEmpty()) << name.toStdString();
    EXPECT_FALSE(object.contains(QLatin1String(c.Stored))) << object.toStdString();

    // Read back: the text is there, with no group.
    ModalDriver again(InDesigner(form, [&](TppDesignerWindow*) {
        auto* read = dynamic_cast<TppComponent*>(form->FindComponent(name));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(c.ResetGroupOf(read), nullptr);
        EXPECT_EQ(Receipt()->GroupCount(), 0);
    }));
    ClickOpen();
    EXPECT_TRUE(again.Done());
}

// The group left in place: Save stores it with the text's reset on it, Open reads both back,
// and the program's end, which frees the group before or after the text, reads nothing freed.
TEST_P(GroupLinks, AGroupKeptIsSavedReadBackAndFreedWithTheProgram) {
    const GroupLinkCase& c = GetParam();
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        text = PlaceFromPalette(window, c.Kind, kPlace);
        ASSERT_NE(text, nullptr);
        GroupOn(window, text);
        ASSERT_EQ(Receipt()->GroupCount(), 1);
        FromPopupMenu(window, ControlCenter(window, text), c.Entry, c.Dialog, {c.ResetOnTheGroup});
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    const QString name = text->Name();
    const QString groupName = Receipt()->Groups(0)->Name();

    ClickSave();
    const QString saved = SavedTemplateText();
    const QString object = ObjectText(saved, name);
    EXPECT_TRUE(object.contains(QStringLiteral("%1 = %2").arg(QLatin1String(c.Stored), groupName)))
        << object.toStdString();

    QString shown;
    ModalDriver again(InDesigner(form, [&](TppDesignerWindow* window) {
        auto* read = dynamic_cast<TppComponent*>(form->FindComponent(name));
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(Receipt()->GroupCount(), 1);
        EXPECT_EQ(c.ResetGroupOf(read), Receipt()->Groups(0));
        EXPECT_EQ(Receipt()->Groups(0)->BreakName(), name);
        shown = GroupShownFor(window, read);
    }));
    ClickOpen();
    ASSERT_TRUE(again.Done());
    EXPECT_FALSE(shown.isEmpty());
    // The program ends: TearDown frees the main window with the report.
}

INSTANTIATE_TEST_SUITE_P(ResettingTexts, GroupLinks, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
