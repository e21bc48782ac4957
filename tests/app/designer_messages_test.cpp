// What the user reads in the designer of the program's own main window: a dialog that
// refuses OK says why every time.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "designer/core/workspace/workspace.h"
#include "platform/ui/forms.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using DesignerMessages = MainWindowTest;

// The right-click menu of the component's design control, as the user opens it.
QMenu* RightClickMenu(TppDesignerWindow* window, TComponent* component) {
    QWidget* ws = window->Workspace()->Widget();
    const QPoint at = ControlCenter(window, component);
    QWidget* control = ws->childAt(at);
    QWidget* target = control ? control : ws;
    QTest::mouseClick(target, Qt::RightButton, {}, target->mapFrom(ws, at));
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* Entry(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text().remove(QLatin1Char('&')) == text) return action;
    return nullptr;
}

// "abc" typed into the Position dialog's Height, refused once as the user leaves the edit,
// then OK: the dialog stays open and says why again.
TEST_F(DesignerMessages, ThePositionDialogSaysWhyEveryOKItRefuses) {
    struct Case {
        const char* why;
        // Moves the focus out of the edit after typing, as the user did.
        void (*leave)(QWidget* dialog, QLineEdit* edit);
    } const cases[] = {
        {"Tab to the next edit",
         [](QWidget*, QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_Tab); }},
        // The click on OK moved the focus and the warning took the click itself.
        {"a click on OK that the warning took",
         [](QWidget* dialog, QLineEdit*) {
             dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))
                 ->setFocus(Qt::MouseFocusReason);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QString first, second;
        bool stayedOpen = false;
        ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
            TComponent* label = form->FindComponent(QStringLiteral("ppLabReceiptAgentName"));
            ASSERT_NE(label, nullptr);
            QMenu* menu = RightClickMenu(window, label);
            ASSERT_NE(menu, nullptr) << "no menu opened";
            QAction* position = Entry(menu, QStringLiteral("Position..."));
            ASSERT_NE(position, nullptr);
            ModalDriver dialog([&](QWidget* w) {
                w->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(w));
                auto* height = w->findChild<QLineEdit*>(QStringLiteral("edtHeight"));
                ASSERT_NE(height, nullptr);
                // The warnings come while this step runs: a driver of their own answers them.
                ModalDriver warnings({Answer(mbOK, &first), Answer(mbOK, &second)});
                height->setFocus(Qt::MouseFocusReason);
                height->selectAll();
                QTest::keyClicks(height, QStringLiteral("abc"));
                c.leave(w, height);
                QApplication::processEvents();
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnOK")),
                                  Qt::LeftButton);
                EXPECT_TRUE(warnings.Done());
                stayedOpen = w->isVisible();
                if (auto* cancel = w->findChild<QPushButton*>(QStringLiteral("btnCancel")))
                    cancel->click();
            });
            const QPointer<QMenu> open(menu);
            position->trigger();
            if (open) open->close();
            EXPECT_TRUE(dialog.Done());
        }));
        ClickOpen();
        ASSERT_TRUE(user.Done());
        EXPECT_EQ(first, QStringLiteral("Invalid Value"));
        EXPECT_EQ(second, QStringLiteral("Invalid Value"));
        EXPECT_TRUE(stayedOpen);
    }
}

} // namespace
