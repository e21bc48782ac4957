// What the user reads in the designer of the program's own main window: a dialog that
// refuses OK says why every time; a preview that cannot be made says why in the designer's
// language.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "designer/core/workspace/workspace.h"
#include "platform/ui/forms.h"
#include "platform/ui/tabs.h"
#include "report/foundation/language.h"
#include "report/model/report/report.h"
#include "tests/support/marked_language.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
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
                ModalDriver warnings(IsMessageBox, {Answer(mbOK, &first), Answer(mbOK, &second)});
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

// A language module whose question before closing (text 357) holds a placeholder more
// than the program's own: the module's text is refused as it is read, the main window asks
// with the program's own, and "No" closes it.
TEST_F(DesignerMessages, AModuleTextWithAPlaceholderTooManyDoesNotKeepTheWindowOpen) {
    QTemporaryDir modules;
    ASSERT_TRUE(modules.isValid());
    for (const char* name : {"qxIDE.cst", "qxPrint.cst"}) {
        QFile file(modules.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("357\tSave <filename> as <name>?\n17\tOkay\n");
    }
    const bool hadFolder = qEnvironmentVariableIsSet("RL_LANGUAGE_DIR");
    const QByteArray folder = qgetenv("RL_LANGUAGE_DIR");
    qputenv("RL_LANGUAGE_DIR", modules.path().toUtf8());
    const auto restore = qScopeGuard([&] {
        if (hadFolder)
            qputenv("RL_LANGUAGE_DIR", folder);
        else
            qunsetenv("RL_LANGUAGE_DIR");
        ppResourceManager()->SetLanguage(lgDefault);
    });
    ASSERT_TRUE(ppResourceManager()->SetLanguage(lgCustom));
    ASSERT_EQ(ppGetLanguageText(17), QStringLiteral("Okay")) << "the module is not in force";

    Receipt()->SetModified(true);
    QString question;
    ModalDriver close({Answer(mbNo, &question)});
    form->Widget()->close();
    EXPECT_TRUE(close.Done());
    EXPECT_EQ(question, QStringLiteral("Save changes to .\\Vantorin.rtm ?"));
    EXPECT_FALSE(form->Visible());
}

// The receipt turned to landscape has a header taller than the page: the Preview tab says
// that the report cannot be made and why, every word a library text of the language chosen
// (here one in which every library text stands between two marks).
TEST_F(DesignerMessages, APreviewThatCannotBeMadeSaysWhyInTheDesignersLanguage) {
    TMarkedLanguage language;
    Receipt()->SetLanguage(lgCustom);
    ASSERT_EQ(Receipt()->Language(), lgCustom);
    QStringList said;
    bool previewed = false;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        ChooseFromMenu(window, kTextOpen + QStringLiteral("Report") + kTextClose,
                       kTextOpen + QStringLiteral("Landscape") + kTextClose);
        // Each message box that comes up is read and answered with OK.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            said << box->text();
            box->buttons().first()->click();
        });
        answer.start();
        window->PageControl()->SelectPage(window->PreviewSheet());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !said.isEmpty(); }));
        QTest::qWait(300);
        previewed = true;
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
    ASSERT_TRUE(previewed);
    ASSERT_FALSE(said.isEmpty()) << "the preview said nothing";
    // Every word of what was said lies between marks.
    static const QRegularExpression marked(QStringLiteral("\u27e6[^\u27e6\u27e7]*\u27e7"));
    for (QString text : said) {
        SCOPED_TRACE(text.toStdString());
        QString rest = text;
        while (rest.contains(marked))
            rest.replace(marked, QString());
        EXPECT_TRUE(rest.trimmed().isEmpty()) << "outside the marks: " << rest.toStdString();
    }
    EXPECT_TRUE(said.join(QLatin1Char(' ')).contains(QStringLiteral("does not fit on a page.")));
    Receipt()->SetLanguage(lgDefault);
}

} // namespace
