// The dialogs of the workspace's right-click menus in the designer that Open shows, on the
// program's own receipt: each is chosen with the keyboard as a user chooses it (the menu
// hides, then its item runs the dialog's own event loop), answered with OK, Cancel or Escape,
// as many times as the user likes; the menu it was chosen from outlives the dialog, the next
// right-click opens a menu on its object, and nothing reaches the error box.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "designer/core/workspace/workspace.h"
#include "platform/core/exceptions.h"
#include "platform/ui/application.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"
#include "tests/designer/dialogs/dialog_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Where a right-click lands: on a component's control, or on an empty spot of its band.
struct PopupTarget {
    const char* Component;
    bool EmptySpotOfItsBand;
};

struct PopupDialogCase {
    const char* Name;
    PopupTarget Target;
    const char* Entry;  // the menu entry that opens the dialog, without its "&"
    const char* Dialog; // the dialog's title
};

enum class DialogAnswer {
    OK,
    Cancel,
    Escape
};

// The user's answer to the dialog up now: a click on its button, or the key.
void AnswerDialog(QWidget* dialog, DialogAnswer answer) {
    if (answer == DialogAnswer::Escape) {
        PressEscape(dialog);
        return;
    }
    const QString caption =
        answer == DialogAnswer::OK ? QStringLiteral("OK") : QStringLiteral("Cancel");
    if (QPushButton* button = CaptionedButton(dialog, caption))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        ADD_FAILURE() << "no " << caption.toStdString() << " in "
                      << dialog->windowTitle().toStdString();
}

void PrintTo(const PopupDialogCase& c, std::ostream* os) {
    *os << c.Name;
}

// The lines of a binary template's text form that differ from another's.
QStringList TemplateTextLines(const QByteArray& bytes) {
    return TemplateText(bytes).split(QLatin1Char('\n'));
}

std::string ChangedLines(const QByteArray& before, const QByteArray& after) {
    const QStringList a = TemplateTextLines(before), b = TemplateTextLines(after);
    std::string changes;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? a[i] : QString(), y = i < b.size() ? b[i] : QString();
        if (x != y)
            changes += (x.trimmed() + QStringLiteral(" -> ") + y.trimmed()).toStdString() + "\n";
    }
    return changes;
}

QPoint TargetPoint(TppDesignerWindow* window, TComponent* component, bool emptySpot) {
    const QPoint center = ControlCenter(window, component);
    if (!emptySpot) return center;
    // Above the component, in the band, where no control lies.
    QWidget* ws = window->Workspace()->Widget();
    for (int dy = 4; dy < 200; dy += 2) {
        const QPoint p(center.x() + 300, center.y() - dy);
        if (p.y() > 0 && !ws->childAt(p)) return p;
    }
    ADD_FAILURE() << "no empty spot near " << component->Name().toStdString();
    return center;
}

class PopupMenuDialogs : public MainWindowTest,
                         public ::testing::WithParamInterface<PopupDialogCase> {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Application()->OnException = TExceptionEvent::FromFunction(
            [this](TObject*, const Exception& e) { errors.push_back(e.Message().toStdString()); });
    }
    void TearDown() override {
        Application()->OnException = nullptr;
        MainWindowTest::TearDown();
    }
    std::vector<std::string> errors;
};

TEST_P(PopupMenuDialogs, SurviveOKCancelAndEscapeAsOftenAsTheUserLikes) {
    const PopupDialogCase& c = GetParam();
    // The layout as it was: saved as Save writes it, file name and all.
    ClickSave();
    const QByteArray before = ReadAll(TemplateFile());
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TComponent* component = form->FindComponent(QLatin1String(c.Target.Component));
        ASSERT_NE(component, nullptr);
        const QPoint point = TargetPoint(window, component, c.Target.EmptySpotOfItsBand);
        for (DialogAnswer answer :
             {DialogAnswer::OK, DialogAnswer::Cancel, DialogAnswer::Escape, DialogAnswer::OK}) {
            SCOPED_TRACE(static_cast<int>(answer));
            QMenu* menu = RightClickOnWorkspace(window, point);
            ASSERT_NE(menu, nullptr) << "no menu opened";
            QAction* entry = nullptr;
            for (QAction* a : menu->actions())
                if (a->text().remove(QLatin1Char('&')) == QLatin1String(c.Entry)) entry = a;
            ASSERT_NE(entry, nullptr) << "no entry " << c.Entry;
            ASSERT_TRUE(entry->isEnabled());
            QPointer<QMenu> shown(menu);
            bool menuDuringDialog = false;
            ModalDriver inDialog(QLatin1String(c.Dialog), {[&](QWidget* dialog) {
                                     menuDuringDialog = !shown.isNull();
                                     AnswerDialog(dialog, answer);
                                 }});
            menu->setActiveAction(entry);
            QTest::keyClick(menu, Qt::Key_Return);
            ASSERT_TRUE(inDialog.Done()) << "no dialog came up";
            EXPECT_TRUE(menuDuringDialog);
            EXPECT_FALSE(shown.isNull()) << "the menu went while its item still ran";
            QApplication::processEvents();
        }
        // Afterwards every right-click opens the menu of what it lands on.
        for (const PopupTarget& next :
             {PopupTarget{"ppLabel206", false}, PopupTarget{"ppLabel206", true},
              PopupTarget{"ppMemoReceiptFromC", false}}) {
            SCOPED_TRACE(std::string(next.Component) + (next.EmptySpotOfItsBand ? " band" : ""));
            TComponent* on = form->FindComponent(QLatin1String(next.Component));
            QMenu* menu =
                RightClickOnWorkspace(window, TargetPoint(window, on, next.EmptySpotOfItsBand));
            ASSERT_NE(menu, nullptr) << "no menu opened";
            EXPECT_EQ(menu->actions().at(0)->text(), next.EmptySpotOfItsBand
                                                         ? QStringLiteral("DynamicHeight")
                                                         : QStringLiteral("Bring to Front"));
            menu->hide();
            QApplication::processEvents();
        }
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(errors, std::vector<std::string>());
    ClickSave();
    EXPECT_EQ(ChangedLines(before, ReadAll(TemplateFile())), "")
        << "the dialogs changed the layout";
}

// Every node's text of every tree in the dialog, depth first.
QStringList TreeTexts(QWidget* dialog) {
    QStringList texts;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        texts << item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (QTreeWidget* tree : dialog->findChildren<QTreeWidget*>())
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i));
    return texts;
}

using BandNodes = MainWindowTest;

// A group made in the designer, saved and opened again: the Calc Order dialog's band tree
// names its header and footer as it did before the layout was read from the file.
TEST_F(BandNodes, TheCalcOrderTreeNamesGroupBandsReadFromTheFile) {
    auto calcOrderNodes = [this](QStringList& nodes) {
        return InDesigner(form, [this, &nodes](TppDesignerWindow* window) {
            TComponent* label = form->FindComponent(QStringLiteral("ppLabel206"));
            ASSERT_NE(label, nullptr);
            FromPopupMenu(window, TargetPoint(window, label, true), "Calc Order...", "Calc Order",
                          {[&nodes](QWidget* dialog) {
                              nodes = TreeTexts(dialog);
                              Click(dialog, "btnCancel");
                          }});
        });
    };
    QStringList made;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        FromMenu(window, "Report", "Groups", {[](QWidget* dialog) {
                     ClickRadio(dialog, "rdbCustomField");
                     auto* fields = Child<QComboBox>(dialog, "cbxBreakDescriptions");
                     ASSERT_GT(fields->count(), 0);
                     fields->setCurrentIndex(0);
                     Q_EMIT fields->activated(0);
                     Click(dialog, "btnAdd");
                     Click(dialog, "btnOK");
                 }});
        ASSERT_EQ(Receipt()->GroupCount(), 1);
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    ModalDriver inSession(calcOrderNodes(made));
    ClickOpen();
    ASSERT_TRUE(inSession.Done());
    const TppGroup* group = Receipt()->Groups(0);
    const QStringList bands = {group->HeaderBand()->GetUserName(),
                               group->FooterBand()->GetUserName()};
    EXPECT_EQ(bands, QStringList({"GroupHeaderBand1", "GroupFooterBand1"}));
    for (const QString& band : bands)
        EXPECT_TRUE(made.contains(band)) << made.join(QLatin1Char('|')).toStdString();

    ClickSave();
    QStringList read;
    ModalDriver afterOpen(calcOrderNodes(read));
    ClickOpen();
    ASSERT_TRUE(afterOpen.Done());
    EXPECT_EQ(read, made);
}

INSTANTIATE_TEST_SUITE_P(
    OnTheReceipt, PopupMenuDialogs,
    ::testing::Values(
        PopupDialogCase{"LabelPosition", {"ppLabel206", false}, "Position...", "Position"},
        PopupDialogCase{"BandPosition", {"ppLabel206", true}, "Position...", "Position"},
        PopupDialogCase{"BandCalcOrder", {"ppLabel206", true}, "Calc Order...", "Calc Order"},
        PopupDialogCase{"MemoLines", {"ppMemoReceiptFromC", false}, "Lines...", "Memo Editor"},
        PopupDialogCase{
            "MemoShift", {"ppMemoReceiptFromC", false}, "ShiftRelativeTo...", "Shift Relative To"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
