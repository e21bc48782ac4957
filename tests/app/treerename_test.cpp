// Renaming a component in the Report Tree of the designer that Open shows, on the program's
// own receipt: the rename's notifications rebuild the node being edited, whatever the name
// typed and however the edit is committed, and nothing touches the node after that.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "designer/tools/trees/reporttreeview.h"
#include "designer/tools/trees/reporttreewindow.h"
#include "platform/ui/application.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/treeview.h"
#include "report/model/components/component.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace {

enum class Commit {
    Enter,
    ClickAway
};

struct RenameCase {
    const char* Name;
    const char* Typed;
    Commit How;
    const char* UserName; // of "Received From" afterwards
    const char* Message;  // the box the user reads; empty: none
};

void PrintTo(const RenameCase& c, std::ostream* os) {
    *os << c.Name;
}

class ReportTreeRename : public MainWindowTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(ReportTreeRename, LeavesTheNodeNamingTheLabelAsItIsNow) {
    const RenameCase& c = GetParam();
    QString message;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = ShowReportTree(window);
        ASSERT_NE(tree, nullptr);
        TComponent* label = form->FindComponent(QStringLiteral("ppLabel206"));
        ASSERT_NE(label, nullptr);
        QLineEdit* editor = EditTreeNode(tree, label);
        ASSERT_NE(editor, nullptr);
        // The refusal's box, said once the editor has closed.
        ModalDriver box(Application()->Title(), {Answer(mbOK, &message)});
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(c.Typed));
        if (c.How == Commit::Enter)
            QTest::keyClick(editor, Qt::Key_Return);
        else
            tree->InspectorPane()->Widget()->setFocus(); // a click elsewhere in the tree window
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        EXPECT_EQ(dynamic_cast<TppCommunicator*>(label)->GetUserName(),
                  QString::fromUtf8(c.UserName));
        TTreeNode* node = nullptr;
        ASSERT_TRUE(tree->ObjectOutline()->FindNode(label, node));
        EXPECT_EQ(node->Text(), QString::fromUtf8(c.UserName));
        EXPECT_FALSE(tree->ObjectOutline()->IsEditing());
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(message, QString::fromUtf8(c.Message));
}

INSTANTIATE_TEST_SUITE_P(
    TypedAndCommitted, ReportTreeRename,
    ::testing::Values(
        RenameCase{"ClashByEnter", "Label207", Commit::Enter, "Label206",
                   "Label207 is not a unique identifier."},
        RenameCase{"ClashByClickAway", "Label207", Commit::ClickAway, "Label206",
                   "Label207 is not a unique identifier."},
        RenameCase{"InvalidByEnter", "1abc", Commit::Enter, "Label206",
                   "1abc is not a valid identifier."},
        RenameCase{"SameByEnter", "Label206", Commit::Enter, "Label206", ""},
        RenameCase{"SameByClickAway", "Label206", Commit::ClickAway, "Label206", ""},
        RenameCase{"NewByEnter", "LabReceivedFrom", Commit::Enter, "LabReceivedFrom", ""},
        RenameCase{"NewByClickAway", "LabReceivedFrom", Commit::ClickAway, "LabReceivedFrom", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
