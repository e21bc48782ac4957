// Designer settings that cannot be written: File > Close says so once, with the reason,
// and closes all the same; a close through the window system later says nothing more; the
// layout edited meanwhile is asked about and saved when the main window closes.

#include "app_fixtures.h"
#include "designer/core/designer.h"
#include "designer/core/designerwindow.h"
#include "report/model/components/component.h"
#include "report/model/report/report.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace settings_failure_test {

class UnwritableSettings : public MainWindowTest {};

TEST_F(UnwritableSettings, AreSaidOnceAndNeverKeepTheDesignerOpen) {
    struct Case {
        const char* What;
        std::function<QString()> Prepare; // the settings file, made unwritable
        const char* Reason;
    };
    const Case cases[] = {
        {"a folder named Quorvex.ini",
         [this] {
             EXPECT_TRUE(QDir(Dir()).mkdir(QStringLiteral("Quorvex.ini")));
             return PathOf(QStringLiteral("Quorvex.ini"));
         },
         "a folder of that name is in its place"},
        // The process file system takes no new file, also from a user who may write
        // everywhere else.
        {"a settings folder that takes no file",
         [] {
             setenv("RL_CONFIG_DIR", "/proc", 1);
             return QStringLiteral("/proc/Quorvex.ini");
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh main window each time: the designer reads its settings once made.
        form->Free();
        form = NewObject<TForm1>(nullptr);
        form->Show();
        const QString file = c.Prepare();
        int unexpected = 0;
        const ModalDriver::Step noMore = [&unexpected](QWidget* window) {
            ++unexpected;
            ADD_FAILURE() << "a window more: " << window->windowTitle().toStdString();
            window->close();
        };

        QString message;
        {
            bool said = false;
            ModalDriver user({[&](QWidget*) {
                                  TppDesignerWindow* window = DesignerWindow();
                                  TComponent* original = form->FindComponent("ppLabel210");
                                  const QPoint from = ControlCenter(window, original);
                                  DragOnWorkspace(window, from, from + QPoint(40, 20));
                                  // The box comes up inside the command.
                                  ModalDriver box(IsMessageBox, {Answer(mbOK, &message), noMore});
                                  ChooseFromMenu(window, QStringLiteral("File"),
                                                 QStringLiteral("Close"));
                                  said = box.Ran();
                              },
                              noMore});
            ClickOpen();
            EXPECT_TRUE(user.Ran());
            EXPECT_TRUE(said);
        }
        EXPECT_FALSE(DesignerWindow()->Visible());
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("The settings could not be saved. Unable to write to %1 (").arg(file)))
            << message.toStdString();
        if (c.Reason) {
            EXPECT_TRUE(message.contains(QLatin1String(c.Reason))) << message.toStdString();
        }
        EXPECT_FALSE(message.contains(QStringLiteral("cannot be read"))) << message.toStdString();

        // Once said is enough: closed through the window system, nothing more.
        {
            ModalDriver user({[this](QWidget*) { DesignerWindow()->Widget()->close(); }, noMore});
            ClickOpen();
            EXPECT_TRUE(user.Ran());
        }
        EXPECT_FALSE(DesignerWindow()->Visible());
        EXPECT_EQ(unexpected, 0);

        // The moved label is the main window's to save.
        ASSERT_TRUE(Receipt()->Modified());
        ModalDriver close({Answer(mbYes), noMore});
        form->Widget()->close();
        EXPECT_TRUE(close.Ran());
        EXPECT_FALSE(form->Visible());
        EXPECT_TRUE(ReadAll(TemplateFile()) == LayoutBytes());
        EXPECT_NE(form->FindComponent("ppLabel210")
                      ? dynamic_cast<TppComponent*>(form->FindComponent("ppLabel210"))->mmLeft()
                      : 0,
                  2381)
            << "the label was not moved";
        EXPECT_EQ(unexpected, 0);
        QFile::remove(TemplateFile());
    }
}

// The dialogs that keep their place in the settings file close on OK all the same; the
// first says why the settings were not saved, the others and the designer say nothing more.
// The boxes are counted where they are asked for.
TEST_F(UnwritableSettings, DialogsThatKeepTheirPlaceCloseAllTheSame) {
    ASSERT_TRUE(QDir(Dir()).mkdir(QStringLiteral("Quorvex.ini")));
    QStringList said;
    const TMessageHandler previous = TMessageService::SetHandler([&](const TMessageRequest& r) {
        said << r.Text;
        return static_cast<int>(mrOk);
    });
    const auto restore = qScopeGuard([&] { TMessageService::SetHandler(previous); });
    const ModalDriver::Step ok = [](QWidget* dialog) {
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->text().remove(QLatin1Char('&')) == QStringLiteral("OK") &&
                button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no OK on " << dialog->windowTitle().toStdString();
    };
    ModalDriver user(ModalDriver::Step([&](QWidget*) {
        TppDesignerWindow* window = DesignerWindow();
        for (const char* entry : {"Groups", "Outline Settings", "Find Text Settings"}) {
            SCOPED_TRACE(entry);
            FromMenu(window, {"Report", entry}, {ok});
            EXPECT_EQ(QApplication::activeModalWidget(), window->Widget());
        }
        ChooseFromMenu(window, QStringLiteral("File"), QStringLiteral("Close"));
    }));
    ClickOpen(); // returns once the designer closed
    EXPECT_TRUE(user.Done());
    EXPECT_FALSE(DesignerWindow()->Visible());
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(said.first().endsWith(QStringLiteral("(a folder of that name is in its place)")))
        << said.first().toStdString();
}

} // namespace settings_failure_test
