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

using DialogRoom = MainWindowTest;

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

// The receipt in the program's own texts, or in the marked language.
void UseLanguage(TppReport* report, bool marked) {
    report->SetLanguage(marked ? lgCustom : lgDefault);
    ASSERT_EQ(report->Language(), marked ? lgCustom : lgDefault);
}

TEST_F(DialogRoom, PrintToFileSetupShowsEveryLabelWhole) {
    TMarkedLanguage language;
    for (bool marked : {false, true})
        for (bool fixedLength : {false, true}) {
            SCOPED_TRACE(std::string(marked ? "marked, " : "") +
                         (fixedLength ? "fixed length" : "comma delimited"));
            UseLanguage(Receipt(), marked);
            Receipt()->SetTextFileType(fixedLength ? ftFixedLength : ftComma);
            bool looked = false;
            ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
                ModalDriver setup([&](QWidget* dialog) {
                    QApplication::processEvents();
                    auto* order = dialog->findChild<QLabel*>(QStringLiteral("lblOrder"));
                    ASSERT_NE(order, nullptr);
                    EXPECT_TRUE(order->isVisible());
                    EXPECT_EQ(order->text(), marked
                                                 ? kTextOpen + QStringLiteral("Order") + kTextClose
                                                 : QStringLiteral("Order"));
                    ExpectLabelsFit(dialog);
                    looked = true;
                    dialog->close();
                });
                window->FilePrintToFileSetupClick(nullptr);
                EXPECT_TRUE(setup.Done());
            }));
            ClickOpen();
            EXPECT_TRUE(user.Done());
            EXPECT_TRUE(looked);
        }
}

TEST_F(DialogRoom, PageSetupShowsItsFiveTabsWithoutScrolling) {
    TMarkedLanguage language;
    for (bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked" : "own texts");
        UseLanguage(Receipt(), marked);
        bool looked = false;
        ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
            ModalDriver setup([&](QWidget* dialog) {
                QApplication::processEvents();
                auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("nbkPageSetup"));
                ASSERT_NE(tabs, nullptr);
                QTabBar* bar = tabs->tabBar();
                ASSERT_EQ(bar->count(), 5);
                EXPECT_EQ(bar->tabText(4), marked
                                               ? kTextOpen + QStringLiteral("Margins") + kTextClose
                                               : QStringLiteral("Margins"));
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
                looked = true;
                dialog->close();
            });
            window->FilePageSetupClick(nullptr);
            EXPECT_TRUE(setup.Done());
        }));
        ClickOpen();
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(looked);
    }
}

} // namespace
