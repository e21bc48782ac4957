// Room in the designer's dialogs, opened from the real designer on the receipt: every label
// of Print to File Setup shows its whole text inside the window, and Page Setup shows its
// five tabs side by side, none behind the tab bar's scroll arrows. Both in the program's
// own texts and in longer ones (a language in which every text stands between two marks).

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "report/model/report/report.h"
#include "tests/support/marked_language.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Every shown label of the dialog holds its text's width, and the window holds the label.
void ExpectLabelsFit(QWidget* dialog) {
    int seen = 0;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) continue;
        SCOPED_TRACE(label->objectName().toStdString() + " \"" + label->text().toStdString() +
                     "\"");
        ++seen;
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_GE(label->contentsRect().width(), needed);
        const QRect inDialog(label->mapTo(dialog, QPoint(0, 0)), label->size());
        EXPECT_TRUE(dialog->rect().contains(inDialog))
            << "at " << inDialog.left() << ".." << inDialog.right() << " of " << dialog->width();
        // Nothing that holds it cuts it off.
        for (QWidget* holder = label->parentWidget(); holder && holder != dialog;
             holder = holder->parentWidget()) {
            const QRect inHolder(label->mapTo(holder, QPoint(0, 0)), label->size());
            EXPECT_TRUE(holder->rect().contains(inHolder)) << holder->objectName().toStdString();
        }
    }
    EXPECT_GE(seen, 5);
}

// Each dialog is looked at in the program's own texts and in the marked language.
class DialogRoom : public MainWindowTest {
protected:
    // The dialog that open brings up in the designer Open shows, looked at with the receipt
    // in the language given (marked or not), then closed; look ran to its end.
    void LookAtDialog(bool marked, void (TppDesignerWindow::*open)(TObject*),
                      const std::function<void(QWidget* dialog)>& look) {
        Receipt()->SetLanguage(marked ? lgCustom : lgDefault);
        ASSERT_EQ(Receipt()->Language(), marked ? lgCustom : lgDefault);
        bool looked = false;
        ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
            ModalDriver dialog([&](QWidget* shown) {
                QApplication::processEvents();
                look(shown);
                looked = !HasFatalFailure();
                shown->close();
            });
            (window->*open)(nullptr);
            EXPECT_TRUE(dialog.Done());
        }));
        ClickOpen();
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(looked);
    }

    TMarkedLanguage language;
};

// The text as the language shows it.
QString InLanguage(bool marked, const char* text) {
    const QString own = QLatin1String(text);
    return marked ? kTextOpen + own + kTextClose : own;
}

TEST_F(DialogRoom, PrintToFileSetupShowsEveryLabelWhole) {
    for (bool marked : {false, true})
        for (bool fixedLength : {false, true}) {
            SCOPED_TRACE(std::string(marked ? "marked, " : "") +
                         (fixedLength ? "fixed length" : "comma delimited"));
            Receipt()->SetTextFileType(fixedLength ? ftFixedLength : ftComma);
            LookAtDialog(marked, &TppDesignerWindow::FilePrintToFileSetupClick,
                         [&](QWidget* dialog) {
                             auto* order = dialog->findChild<QLabel*>(QStringLiteral("lblOrder"));
                             ASSERT_NE(order, nullptr);
                             EXPECT_TRUE(order->isVisible());
                             EXPECT_EQ(order->text(), InLanguage(marked, "Order"));
                             ExpectLabelsFit(dialog);
                         });
        }
}

TEST_F(DialogRoom, PageSetupShowsItsFiveTabsWithoutScrolling) {
    for (bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked" : "own texts");
        LookAtDialog(marked, &TppDesignerWindow::FilePageSetupClick, [&](QWidget* dialog) {
            auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("nbkPageSetup"));
            ASSERT_NE(tabs, nullptr);
            QTabBar* bar = tabs->tabBar();
            ASSERT_EQ(bar->count(), 5);
            EXPECT_EQ(bar->tabText(4), InLanguage(marked, "Margins"));
            for (int i = 0; i < bar->count(); ++i) {
                SCOPED_TRACE(bar->tabText(i).toStdString());
                const QRect tab = bar->tabRect(i);
                EXPECT_TRUE(bar->rect().contains(tab))
                    << tab.left() << ".." << tab.right() << " of " << bar->width();
                EXPECT_GE(tab.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)));
                const QRect inDialog(bar->mapTo(dialog, tab.topLeft()), tab.size());
                EXPECT_TRUE(dialog->rect().contains(inDialog));
            }
            for (QToolButton* arrow : bar->findChildren<QToolButton*>())
                EXPECT_FALSE(arrow->isVisible()) << "the tab bar scrolls";
        });
    }
}

} // namespace
