// The designer's tools as the user meets them through the main window's Open: a tool window
// docked in one run comes back as wide in the next, the Report Tree's menu stays reachable
// whatever panes are hidden, the Edit toolbar's text box and the docked Report Tree's editors
// keep the Edit keys and menu for their text, what was typed in the box is kept, and Save
// never makes the folders of a name stored on another machine.

#include "app_fixtures.h"
#include "designer/core/datasettings.h"
#include "designer/core/designer.h"
#include "designer/core/designerwindow.h"
#include "designer/core/workspace/workspace.h"
#include "designer/tools/docks.h"
#include "designer/tools/inspector/inspector.h"
#include "designer/tools/toolbar.h"
#include "designer/tools/toolbars/fixedtoolbars.h"
#include "designer/tools/toolbars/toolbarlink.h"
#include "designer/tools/toolbars/toolbarmanager.h"
#include "designer/tools/trees/datatreewindow.h"
#include "designer/tools/trees/reporttreeview.h"
#include "designer/tools/trees/reporttreewindow.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/docking.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/tabs.h"
#include "platform/ui/treeview.h"
#include "report/components/barcode/barcode.h"
#include "report/components/text/label.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/report/report.h"
#include "report/model/template/customtemplate.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

class ToolWindows : public MainWindowTest {
protected:
    // Open, act in the designer it shows, then the designer is closed.
    void InDesignerOpened(std::function<void(TppDesignerWindow*)> act) {
        ModalDriver user(InDesignerClosedByUser(std::move(act)));
        ClickOpen();
        EXPECT_TRUE(user.Done());
    }
    // Act in the designer, then File > Close, which saves the designer's settings.
    ModalDriver::Step InDesignerClosedByUser(std::function<void(TppDesignerWindow*)> act) {
        return InDesigner(form, [act = std::move(act)](TppDesignerWindow* window) {
            act(window);
            window->FindMenuItem(QStringLiteral("mniFileClose"))->Click();
        });
    }
    // The program ends and starts again on the same settings and working folder.
    void Restart() {
        form->Free();
        form = NewObject<TForm1>(nullptr);
        form->Show();
        QApplication::processEvents();
    }
    // The settings file holding value for the key, as a damaged or older file may.
    void Store(const QString& section, const QString& key, const QString& value) const {
        QStringList lines = QString::fromUtf8(ReadAll(PathOf(QStringLiteral("Quorvex.ini"))))
                                .split(QLatin1Char('\n'));
        bool inSection = false;
        for (QString& line : lines) {
            if (line.trimmed().startsWith(QLatin1Char('[')))
                inSection = line.trimmed() == QLatin1Char('[') + section + QLatin1Char(']');
            else if (inSection && line.trimmed().startsWith(key + QLatin1Char('=')))
                line = key + QLatin1Char('=') + value;
        }
        QFile file(PathOf(QStringLiteral("Quorvex.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join(QLatin1Char('\n')).toUtf8());
        file.close();
        ASSERT_EQ(Stored(section, key), value);
    }
    TComponent* Part(const char* name) const { return form->FindComponent(QLatin1String(name)); }
    QString Stored(const QString& section, const QString& key) const {
        return StoredSetting(section, key);
    }
};

TppToolbarManager* Manager(TppDesignerWindow* window) {
    auto* link = dynamic_cast<TppDesignerToolbarLink*>(window->Toolbars());
    return link ? link->Manager() : nullptr;
}

TppReportTreeWindow* TreeWindow(TppDesignerWindow* window) {
    return dynamic_cast<TppReportTreeWindow*>(
        Manager(window)->FindToolWindow(QStringLiteral("ReportOutline")));
}

// The View menu's Toolbars item for a toolbar or tool window of that caption.
TMenuItem* ToolbarsItem(TppDesignerWindow* window, const QString& caption) {
    TMenuItem* root = Manager(window)->ToolbarsMenu();
    for (int i = 0; i < root->Count(); ++i)
        if (root->Items(i)->Caption() == caption) return root->Items(i);
    ADD_FAILURE() << "no Toolbars item " << caption.toStdString();
    return nullptr;
}

QAction* MenuAction(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text) return action;
    ADD_FAILURE() << "no menu entry " << text.toStdString();
    return nullptr;
}

// --- a tool window docked in an earlier run ------------------------------------------------------

// The mouse takes the floating window by its caption and lets it go over the dock.
void DragOnto(TppCustomToolWindow* window, TWinControl* dock) {
    const QPoint grab = window->Widget()->mapToGlobal(QPoint(40, 5));
    TDockDrag::Start(
        std::unique_ptr<TDragDockObject>(window->CreateDockObject({grab.x(), grab.y()})),
        {grab.x(), grab.y()});
    const QPoint drop = dock->Widget()->mapToGlobal(QPoint(2, dock->Height() / 2));
    TDockDrag::Move({drop.x(), drop.y()});
    TDockDrag::Finish({drop.x(), drop.y()});
}

TEST_F(ToolWindows, AToolWindowDockedInOneRunComesBackAsWideInTheNext) {
    int docked = 0;
    InDesignerOpened([&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = TreeWindow(window);
        auto* left =
            dynamic_cast<TppVerticalDock*>(window->FindComponent(QStringLiteral("dckDesignLeft")));
        ASSERT_NE(left, nullptr);
        ToolbarsItem(window, tree->Caption())->Click();
        ASSERT_TRUE(tree->Floating());
        tree->SetWidth(240);
        DragOnto(tree, left);
        ASSERT_EQ(tree->HostDockSite(), left);
        docked = left->Width();
        EXPECT_EQ(docked, 240);
    });
    EXPECT_EQ(Stored(QStringLiteral("ReportOutline"), QStringLiteral("DockName")),
              QStringLiteral("dckDesignLeft"));
    // Twice: what the second run saves on its way out must bring the window back as well.
    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE(run);
        Restart();
        InDesignerOpened([&](TppDesignerWindow* window) {
            TppReportTreeWindow* tree = TreeWindow(window);
            auto* left = dynamic_cast<TppVerticalDock*>(
                window->FindComponent(QStringLiteral("dckDesignLeft")));
            ASSERT_EQ(tree->HostDockSite(), left);
            EXPECT_TRUE(tree->Visible());
            EXPECT_EQ(left->Width(), docked);
            EXPECT_EQ(tree->Widget()->width(), docked);
            // Hidden and shown again from the Toolbars menu.
            TMenuItem* item = ToolbarsItem(window, tree->Caption());
            item->Click();
            EXPECT_EQ(left->Width(), 0);
            item->Click();
            EXPECT_EQ(left->Width(), docked);
        });
        EXPECT_EQ(Stored(QStringLiteral("ReportOutline"), QStringLiteral("DockName")),
                  QStringLiteral("dckDesignLeft"));
    }
}

// --- the Report Tree's panes across a restart ---------------------------------------------------

// The least height at which a pane of the Report Tree shows its title and a row of its tree.
constexpr int kUsablePane = 40;

// Docked on the left, the Report Tree comes back with its object outline at a usable height,
// and none of its panes is stored smaller than that.
TEST_F(ToolWindows, ADockedReportTreeComesBackWithItsOutlineUsable) {
    auto expectUsable = [this](TppReportTreeWindow* tree) {
        QApplication::processEvents();
        EXPECT_GE(tree->ObjectOutlinePane()->Height(), kUsablePane);
        EXPECT_GE(tree->ObjectOutline()->Widget()->height(), kUsablePane - 21);
        EXPECT_GE(tree->InspectorPane()->Height(), kUsablePane);
        EXPECT_TRUE(tree->ObjectOutline()->Widget()->isVisible());
    };
    auto expectStoredUsable = [this] {
        for (const char* key : {"ObjectOutlineHeight", "ObjectInspectorHeight"}) {
            SCOPED_TRACE(key);
            bool number = false;
            const int value =
                Stored(QStringLiteral("ReportOutline"), QLatin1String(key)).toInt(&number);
            EXPECT_TRUE(number);
            EXPECT_GE(value, kUsablePane);
        }
    };
    InDesignerOpened([&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = TreeWindow(window);
        auto* left = window->FindComponent(QStringLiteral("dckDesignLeft"));
        ToolbarsItem(window, tree->Caption())->Click();
        DragOnto(tree, dynamic_cast<TWinControl*>(left));
        ASSERT_EQ(tree->HostDockSite(), left);
        expectUsable(tree);
    });
    expectStoredUsable();
    // Then as a run that squeezed a pane left them, or a damaged file holds them.
    const struct {
        const char* Key;
        const char* Value;
    } stored[] = {{"ObjectOutlineHeight", "4"}, {"ObjectInspectorHeight", "100000"}};
    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE(run);
        for (const auto& row : stored)
            Store(QStringLiteral("ReportOutline"), QLatin1String(row.Key),
                  QLatin1String(row.Value));
        Restart();
        InDesignerOpened([&](TppDesignerWindow* window) {
            TppReportTreeWindow* tree = TreeWindow(window);
            ASSERT_NE(tree->HostDockSite(), nullptr);
            expectUsable(tree);
        });
        expectStoredUsable();
    }
}

// --- places the user gave the windows -----------------------------------------------------------

// The user drags the window by its frame to a point of the screen: the window system moves it,
// and the program hears of it from the window system alone.
void DragWindowTo(QWidget* window, QPoint frame) {
    ASSERT_NE(window->windowHandle(), nullptr);
    window->windowHandle()->setFramePosition(frame);
    for (int i = 0; i < 200 && window->pos() != frame; ++i)
        QTest::qWait(5);
    ASSERT_EQ(window->pos(), frame) << "the window system did not move the window";
}

// The dialog's button of that caption (without its "&") pressed.
void PressCaptioned(QWidget* dialog, const QString& caption) {
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->text().remove(QLatin1Char('&')) == caption && button->isVisible()) {
            button->click();
            return;
        }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

QString Bounds(QWidget* window) {
    const QRect r = window->frameGeometry();
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// On a profile that never showed them, each tool window first floats where it was made (its
// own bounds, beside the designer), not in the screen's corner over the designer's menus.
TEST_F(ToolWindows, EachToolWindowFirstFloatsWhereItWasMade) {
    InDesignerOpened([&](TppDesignerWindow* window) {
        for (const char* name : {"ReportOutline", "DataTree"}) {
            SCOPED_TRACE(name);
            TppCustomToolWindow* tool = Manager(window)->FindToolWindow(QLatin1String(name));
            ASSERT_NE(tool, nullptr);
            ToolbarsItem(window, tool->Caption())->Click();
            QApplication::processEvents();
            ASSERT_TRUE(tool->Visible());
            ASSERT_TRUE(tool->Floating());
            EXPECT_EQ(Bounds(tool->Widget()), QStringLiteral("3,107 180x305"));
        }
        // The object outline has the room above the inspector that the title bars leave it.
        TppReportTreeWindow* tree = TreeWindow(window);
        EXPECT_GE(tree->ObjectOutline()->Widget()->height(), 100);
        EXPECT_GE(tree->InspectorPane()->Widget()->height(), 100);
    });
}

// A maximised designer is saved as such and comes back maximised, with the bounds of a first
// start, centred on the screen, as the ones it is made normal to.
TEST_F(ToolWindows, AMaximisedDesignerComesBackMaximised) {
    QRect normal;
    InDesignerOpened([&](TppDesignerWindow* window) {
        normal = window->Widget()->geometry();
        // The window system maximises it, as the user's click on its frame asks.
        window->Widget()->windowHandle()->showMaximized();
        QTRY_VERIFY(window->Widget()->isMaximized());
        EXPECT_EQ(window->WindowState(), wsMaximized);
    });
    EXPECT_EQ(Stored(QStringLiteral("Designer Position"), QStringLiteral("WindowState")),
              QStringLiteral("2"));
    Restart();
    InDesignerOpened([&](TppDesignerWindow* window) {
        QWidget* w = window->Widget();
        EXPECT_TRUE(w->isMaximized());
        EXPECT_EQ(window->WindowState(), wsMaximized);
        QTRY_COMPARE(w->frameGeometry(), w->screen()->availableGeometry());
        EXPECT_EQ(w->normalGeometry(), normal);
    });
    EXPECT_EQ(Stored(QStringLiteral("Designer Position"), QStringLiteral("WindowState")),
              QStringLiteral("2"));
}

// The designer's data settings are kept in the settings file's "DataAccess" section: written
// with the designer's other settings when it closes, read again when it opens after a
// restart (over what the main window's stored form gave them).
TEST_F(ToolWindows, TheDesignersDataSettingsAreKeptInTheSettingsFile) {
    auto dataSettings = [this] {
        auto* designer = dynamic_cast<TppDesigner*>(Part("ppDesigner1"));
        EXPECT_NE(designer, nullptr);
        return designer ? designer->DataSettings() : nullptr;
    };
    InDesignerOpened([&](TppDesignerWindow*) {
        TppDataSettings* data = dataSettings();
        ASSERT_NE(data, nullptr);
        data->SetSessionType(QStringLiteral("ADOSession"));
        data->SetDatabaseName(QStringLiteral("Ledger"));
        data->SetDatabaseType(dtMySQL);
        data->SetSQLType(sqSQL2);
        data->SetAllowEditSQL(false);
        data->SetUseDataDictionary(true);
    });
    const QString section = QStringLiteral("DataAccess");
    const struct {
        const char* Key;
        QString Value;
    } stored[] = {
        {"DatabaseName", QStringLiteral("Ledger")}, {"SessionType", QStringLiteral("ADOSession")},
        {"DatabaseType", QString::number(dtMySQL)}, {"CollationType", QString::number(ctANSI)},
        {"SQLType", QString::number(sqSQL2)},       {"AllowEditSQL", QStringLiteral("0")},
        {"IsCaseSensitive", QStringLiteral("0")},   {"UseDataDictionary", QStringLiteral("1")}};
    for (const auto& row : stored)
        EXPECT_EQ(Stored(section, QLatin1String(row.Key)), row.Value) << row.Key;
    EXPECT_EQ(Stored(section, QStringLiteral("DataDictionary")), QStringLiteral("(none)"));

    Restart();
    InDesignerOpened([&](TppDesignerWindow*) {
        TppDataSettings* data = dataSettings();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->DatabaseName(), QStringLiteral("Ledger"));
        EXPECT_EQ(data->SessionType(), QStringLiteral("ADOSession"));
        EXPECT_EQ(data->DatabaseType(), dtMySQL);
        EXPECT_EQ(data->CollationType(), ctANSI);
        EXPECT_EQ(data->SQLType(), sqSQL2);
        EXPECT_FALSE(data->AllowEditSQL());
        EXPECT_FALSE(data->IsCaseSensitive());
        EXPECT_TRUE(data->UseDataDictionary());
    });
}

struct DialogPlaceCase {
    const char* Entry;   // of the Report menu
    const char* Section; // of the settings file
};

void PrintTo(const DialogPlaceCase& c, std::ostream* os) {
    *os << c.Entry;
}

class DialogPlaces : public ToolWindows, public ::testing::WithParamInterface<DialogPlaceCase> {};

// The dialog dragged elsewhere and cancelled opens where it was left, also after a restart.
TEST_P(DialogPlaces, ADialogOpensWhereItWasDraggedToAlsoAfterCancel) {
    const DialogPlaceCase& c = GetParam();
    const QPoint to(209, 231);
    auto placeOf = [&](TppDesignerWindow* window, bool drag) {
        QPoint at;
        FromMenu(window, "Report", c.Entry, {[&](QWidget* dialog) {
                     at = dialog->pos();
                     if (drag) DragWindowTo(dialog, to);
                     PressCaptioned(dialog, QStringLiteral("Cancel"));
                 }});
        return at;
    };
    InDesignerOpened([&](TppDesignerWindow* window) {
        ASSERT_NE(placeOf(window, true), to);
        EXPECT_EQ(placeOf(window, false), to) << "opened again in the same run";
    });
    EXPECT_EQ(Stored(QLatin1String(c.Section), QStringLiteral("FormLeft")), QStringLiteral("209"));
    EXPECT_EQ(Stored(QLatin1String(c.Section), QStringLiteral("FormTop")), QStringLiteral("231"));
    Restart();
    InDesignerOpened([&](TppDesignerWindow* window) {
        EXPECT_EQ(placeOf(window, false), to) << "opened after a restart";
    });
}

INSTANTIATE_TEST_SUITE_P(ReportMenu, DialogPlaces,
                         ::testing::Values(DialogPlaceCase{"Find Text Settings",
                                                           "TextSearchSettingsDialog"},
                                           DialogPlaceCase{"Groups", "GroupDialog"}),
                         [](const auto& info) { return std::string(info.param.Section); });

// The floating Report Tree dragged elsewhere stays there when the Preview page comes and goes,
// is saved there and floats there again after a restart.
TEST_F(ToolWindows, AFloatingToolWindowStaysWhereItWasDragged) {
    const QPoint to(420, 150);
    InDesignerOpened([&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = TreeWindow(window);
        ToolbarsItem(window, tree->Caption())->Click();
        ASSERT_TRUE(tree->Floating());
        DragWindowTo(tree->Widget(), to);
        window->PageControl()->SelectPage(window->PreviewSheet());
        QApplication::processEvents();
        ASSERT_FALSE(tree->Widget()->isVisible()) << "hidden while the preview shows";
        window->PageControl()->SelectPage(window->DesignSheet());
        QApplication::processEvents();
        ASSERT_TRUE(tree->Widget()->isVisible());
        EXPECT_EQ(tree->Widget()->pos(), to) << "after the Preview page";
    });
    EXPECT_EQ(Stored(QStringLiteral("ReportOutline"), QStringLiteral("FloatLeft")),
              QStringLiteral("420"));
    EXPECT_EQ(Stored(QStringLiteral("ReportOutline"), QStringLiteral("FloatTop")),
              QStringLiteral("150"));
    Restart();
    InDesignerOpened([&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = TreeWindow(window);
        ASSERT_TRUE(tree->Visible());
        ASSERT_TRUE(tree->Floating());
        EXPECT_EQ(tree->Widget()->pos(), to) << "after a restart";
    });
}

// --- a toolbar left floating --------------------------------------------------------------------

// The mouse takes the docked toolbar by its left end and lets it go at a screen point over
// the workspace: the toolbar floats under the cursor and its window follows it.
void DragToolbarTo(TppToolbar* toolbar, QPoint drop) {
    const QPoint grab = toolbar->Widget()->mapToGlobal(QPoint(2, toolbar->Height() / 2));
    TDockDrag::Start(
        std::unique_ptr<TDragDockObject>(toolbar->CreateDockObject({grab.x(), grab.y()})),
        {grab.x(), grab.y()});
    TDockDrag::Move({(grab.x() + drop.x()) / 2, (grab.y() + drop.y()) / 2});
    TDockDrag::Move({drop.x(), drop.y()});
    TDockDrag::Finish({drop.x(), drop.y()});
}

std::vector<TppToolbarButton*> ButtonsOf(TppToolbar* toolbar) {
    std::vector<TppToolbarButton*> buttons;
    for (int i = 0; i < toolbar->ControlCount(); ++i)
        if (auto* button = dynamic_cast<TppToolbarButton*>(toolbar->Controls(i)))
            buttons.push_back(button);
    return buttons;
}

// Each of the toolbar's ten buttons shows inside its floating window, with its hint.
void ExpectButtonsShown(TppToolbar* toolbar) {
    TFloatingWindow* floating = toolbar->FloatingWindow();
    ASSERT_NE(floating, nullptr);
    QWidget* frame = floating->Widget();
    ASSERT_TRUE(frame->isVisible());
    const std::vector<TppToolbarButton*> buttons = ButtonsOf(toolbar);
    ASSERT_EQ(buttons.size(), 10u);
    for (TppToolbarButton* button : buttons) {
        SCOPED_TRACE(button->Hint().toStdString());
        EXPECT_FALSE(button->Hint().isEmpty());
        QWidget* w = button->Widget();
        EXPECT_TRUE(w->isVisible());
        const QRect inWindow(w->mapTo(frame, QPoint(0, 0)), w->size());
        EXPECT_TRUE(frame->rect().contains(inWindow))
            << "the button lies at " << inWindow.x() << "," << inWindow.y() << " of a window "
            << frame->width() << "x" << frame->height();
    }
}

// View > Toolbars > Align or Space, dragged off its dock onto the workspace: after a restart
// it floats where it was left, with its buttons.
TEST_F(ToolWindows, AToolbarLeftFloatingComesBackWithItsButtons) {
    QPoint place;
    InDesignerOpened([&](TppDesignerWindow* window) {
        TppToolbar* align = Manager(window)->FindToolbar(QStringLiteral("Align"));
        ASSERT_NE(align, nullptr);
        ToolbarsItem(window, align->Caption())->Click();
        QApplication::processEvents();
        ASSERT_TRUE(align->Visible());
        ASSERT_FALSE(align->Floating());
        DragToolbarTo(align, window->Workspace()->Widget()->mapToGlobal(QPoint(200, 120)));
        QApplication::processEvents();
        ASSERT_TRUE(align->Floating());
        place = align->FloatingWindow()->Widget()->pos();
        ExpectButtonsShown(align);
    });
    EXPECT_EQ(Stored(QStringLiteral("Align"), QStringLiteral("DockName")), QString());
    // Twice: what the second run saves on its way out must bring the toolbar back as well.
    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE(run);
        Restart();
        InDesignerOpened([&](TppDesignerWindow* window) {
            TppToolbar* align = Manager(window)->FindToolbar(QStringLiteral("Align"));
            ASSERT_TRUE(align->Visible());
            ASSERT_TRUE(align->Floating());
            EXPECT_EQ(align->FloatingWindow()->Widget()->pos(), place);
            ExpectButtonsShown(align);
        });
    }
}

// --- the Report Tree's menu ----------------------------------------------------------------------

// A right-click as the window system reports it, on the widget under the point (a point of
// widget).
void RightClick(QWidget* widget, QPoint point) {
    QWidget* under = widget->childAt(point);
    QWidget* target = under ? under : widget;
    const QPoint local = target->mapFrom(widget, point);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
    QApplication::sendEvent(target, &event);
}

TEST_F(ToolWindows, TheReportTreesMenuOpensWhereverTheWindowIsRightClicked) {
    // The first run hides the object outline with the menu of its right-click; the report
    // outline is hidden from the start, so the inspector alone stays.
    InDesignerOpened([&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = TreeWindow(window);
        ToolbarsItem(window, tree->Caption())->Click();
        auto* outline = qobject_cast<QAbstractScrollArea*>(tree->ObjectOutline()->Widget());
        ASSERT_NE(outline, nullptr);
        QTest::mousePress(outline->viewport(), Qt::RightButton, {}, QPoint(20, 20));
        QMenu* menu = tree->PopupMenu()->PopupWidget();
        ASSERT_NE(menu, nullptr);
        MenuAction(menu, tree->MenuItem(1)->Caption())->trigger();
        menu->close();
        // The button let go, as the user does: a press left down outlives the test.
        QTest::mouseRelease(outline->viewport(), Qt::RightButton, {}, QPoint(20, 20));
        EXPECT_FALSE(tree->ObjectOutlinePane()->Visible());
        EXPECT_FALSE(tree->ReportOutlinePane()->Visible());
    });
    ASSERT_EQ(Stored(QStringLiteral("ReportOutline"), QStringLiteral("ObjectOutlineVisible")),
              QStringLiteral("0"));
    Restart();
    InDesignerOpened([&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = TreeWindow(window);
        ASSERT_TRUE(tree->Visible());
        ASSERT_TRUE(tree->InspectorPane()->Visible());
        ASSERT_FALSE(tree->ObjectOutlinePane()->Visible());
        QWidget* pane = tree->InspectorPane()->Widget();
        // On the inspector's rows and on its title bar alike.
        for (QPoint at : {QPoint(pane->width() / 2, pane->height() / 2), QPoint(30, 8)}) {
            SCOPED_TRACE(at.y());
            RightClick(pane, at);
            QMenu* menu = tree->PopupMenu()->PopupWidget();
            ASSERT_NE(menu, nullptr) << "no menu opened";
            EXPECT_TRUE(menu->isVisible());
            menu->close();
            QApplication::processEvents();
        }
        RightClick(pane, QPoint(30, 8));
        QMenu* menu = tree->PopupMenu()->PopupWidget();
        ASSERT_NE(menu, nullptr);
        QAction* objectOutline = MenuAction(menu, tree->MenuItem(1)->Caption());
        ASSERT_NE(objectOutline, nullptr);
        EXPECT_TRUE(objectOutline->isEnabled());
        // Hiding the inspector, the last pane, is not offered.
        EXPECT_FALSE(MenuAction(menu, tree->MenuItem(2)->Caption())->isEnabled());
        objectOutline->trigger();
        menu->close();
        EXPECT_TRUE(tree->ObjectOutlinePane()->Visible());
    });
    EXPECT_EQ(Stored(QStringLiteral("ReportOutline"), QStringLiteral("ObjectOutlineVisible")),
              QStringLiteral("1"));
}

// --- the Edit toolbar's text box -----------------------------------------------------------------

TEdit* ShownTextBox(TppDesignerWindow* window) {
    ToolbarsItem(window, QStringLiteral("Edit"))->Click();
    auto* edit =
        dynamic_cast<TppEditToolbar*>(Manager(window)->FindToolbar(QStringLiteral("Edit")));
    return edit ? edit->TextBox() : nullptr;
}

// A click on the component's design control, as the user selects it.
void ClickOn(TppDesignerWindow* window, TComponent* component) {
    const QPoint at = ControlCenter(window, component);
    DragOnWorkspace(window, at, at);
}

void ClickInto(TEdit* box) {
    QTest::mouseClick(box->Widget(), Qt::LeftButton, {}, QPoint(4, 4));
    QApplication::processEvents();
}

void Keys(const std::vector<QKeyCombination>& keys) {
    for (QKeyCombination key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
}

struct BoxKeysCase {
    const char* Name;
    std::vector<QKeyCombination> Keys;
    const char* Text;      // the box's text after them; "#" for the clipboard's text
    const char* Selected;  // the box's selected text after them
    const char* Clipboard; // the clipboard's text after them; null: as before
};

void PrintTo(const BoxKeysCase& c, std::ostream* os) {
    *os << c.Name;
}

class EditKeysInTheTextBox : public ToolWindows,
                             public ::testing::WithParamInterface<BoxKeysCase> {};

// "Original" selected and copied (the clipboard holds report components, so Paste is on),
// then the text box clicked: the Edit keys act on the box's text, and every component
// stays where it was, selected as before.
TEST_P(EditKeysInTheTextBox, ActOnTheTextNotOnTheComponents) {
    const BoxKeysCase& c = GetParam();
    InDesignerOpened([&](TppDesignerWindow* window) {
        TComponent* original = Part("ppLabel210");
        auto* header = dynamic_cast<TppComponent*>(original)->Band();
        const int count = header->GetObjectCount();
        ClickOn(window, original);
        window->EditCopyClick(nullptr);
        const QString copied = Clipboard()->AsText();
        TEdit* box = ShownTextBox(window);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->Text(), QStringLiteral("Original"));
        ClickInto(box);
        ASSERT_EQ(QApplication::focusWidget(), box->Widget());
        Keys(c.Keys);
        EXPECT_EQ(box->Text(), c.Text[0] == '#' ? copied : QString::fromUtf8(c.Text));
        EXPECT_EQ(qobject_cast<QLineEdit*>(box->Widget())->selectedText(),
                  QString::fromUtf8(c.Selected));
        EXPECT_EQ(Clipboard()->AsText(), c.Clipboard ? QString::fromUtf8(c.Clipboard) : copied);
        EXPECT_EQ(Part("ppLabel210"), original) << "the label was cut or deleted";
        EXPECT_EQ(header->GetObjectCount(), count) << "components were added or removed";
        EXPECT_EQ(window->Selection(), std::vector<TComponent*>{original});
    });
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditKeysInTheTextBox,
    ::testing::Values(
        BoxKeysCase{"SelectAll", {Qt::CTRL | Qt::Key_A}, "Original", "Original", nullptr},
        BoxKeysCase{"Copy",
                    {Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_C},
                    "Original",
                    "Original",
                    "Original"},
        BoxKeysCase{"Cut", {Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_X}, "", "", "Original"},
        BoxKeysCase{"Paste", {Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_V}, "#", "", nullptr},
        BoxKeysCase{
            "CtrlDelete", {Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_Delete}, "", "", nullptr},
        BoxKeysCase{"Delete", {Qt::Key_Home, Qt::Key_Delete}, "riginal", "", nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- the editors of the docked Report Tree ------------------------------------------------------

// Every component of the receipt, band by band.
int ComponentCount(TppReport* report) {
    int count = 0;
    for (int b = 0; b < report->BandCount(); ++b)
        count += report->Bands(b)->GetObjectCount();
    return count;
}

// The Report Tree from the View menu, dragged onto the left edge of the Design page.
TppReportTreeWindow* DockedTree(TppDesignerWindow* window) {
    TppReportTreeWindow* tree = TreeWindow(window);
    auto* left =
        dynamic_cast<TppVerticalDock*>(window->FindComponent(QStringLiteral("dckDesignLeft")));
    if (!left) return nullptr;
    ToolbarsItem(window, tree->Caption())->Click();
    DragOnto(tree, left);
    QApplication::processEvents();
    return tree->HostDockSite() == left ? tree : nullptr;
}

// The inspector's value cell of the row clicked, as the user opens its editor.
QLineEdit* OpenInspectorEditor(TppReportTreeWindow* tree, const char* property) {
    auto* inspector = dynamic_cast<TppJvInspector*>(tree->InspectorControl());
    TppInspectorItem* item = inspector ? inspector->FindItem(QLatin1String(property)) : nullptr;
    if (!item) return nullptr;
    QTreeView* view = inspector->View();
    const QModelIndex index = inspector->ValueIndex(item);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(index.siblingAtColumn(0)).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QApplication::processEvents();
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

// The object outline's node of the component, which the selection made current, renamed
// with F2 (the menu's Rename does the same; its window would take the activation here).
QLineEdit* OpenRenameBox(TppReportTreeWindow* tree, TComponent* component) {
    TTreeNode* node = nullptr;
    tree->ObjectOutline()->FindNode(component, node);
    auto* outline = qobject_cast<QTreeWidget*>(tree->ObjectOutline()->Widget());
    if (!node || !outline) return nullptr;
    QTreeWidgetItem* item = outline->currentItem();
    if (!item || item->text(0) != node->Text()) return nullptr;
    outline->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(outline, Qt::Key_F2);
    QApplication::processEvents();
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

// The Edit menu of the designer's menu bar opened, and the item chosen. The menu's entries
// are made as it is about to show; its window is left out: without a window manager it
// would take the activation, and the focus, from the designer, which a menu never does on
// a desktop (the X drive opens it there).
void ChooseFromEditMenu(TppDesignerWindow* window, const char* name) {
    QMenuBar* bar = window->MenuBar();
    ASSERT_NE(bar, nullptr);
    const QString edit = window->FindMenuItem(QStringLiteral("mniEdit"))->Caption();
    QMenu* menu = nullptr;
    for (QAction* action : bar->actions())
        if (action->text() == edit) menu = action->menu();
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();
    // An entry's text shows its short cut after a tab.
    const QString caption = window->FindMenuItem(QLatin1String(name))->Caption();
    QAction* item = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().section(QLatin1Char('\t'), 0, 0) == caption) item = action;
    ASSERT_NE(item, nullptr) << "no Edit menu entry " << caption.toStdString();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
}

// What is done in the editor, by its keys or by the Edit menu.
enum class EditorCommand {
    SelectAll,
    Cut,    // after Select All
    Delete, // the cursor at the start, nothing selected
};

struct DesignerEditorCase {
    const char* Name;
    std::function<QLineEdit*(TppReportTreeWindow*, TComponent*)> Open;
    bool ByMenu;
    EditorCommand Command;
    bool Floating = false; // the Report Tree in a window of its own, else docked on the left
};

void PrintTo(const DesignerEditorCase& c, std::ostream* os) {
    *os << c.Name;
}

class EditCommandsInTheDesignersEditors : public ToolWindows,
                                          public ::testing::WithParamInterface<DesignerEditorCase> {
};

// A key pressed in the editor, as the user types it: into the window it lies in, made active.
void PressInEditor(QLineEdit* editor, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    editor->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor->window()));
    ASSERT_EQ(QApplication::focusWidget(), editor) << "the editor lost the focus";
    QTest::keyClick(editor, key, modifiers);
    QApplication::processEvents();
}

// "Original" selected and copied (the clipboard holds report components), then an editor of
// the Report Tree, docked or floating, opened on it with its cursor at the end: Select All
// selects the editor's text and Cut cuts it; Delete (Ctrl+Del) with the cursor at the start
// deletes nothing: by the keys and by the Edit menu alike, no component is selected, cut,
// deleted or added, and Escape leaves the label as it was.
TEST_P(EditCommandsInTheDesignersEditors, ActOnTheTextNotOnTheComponents) {
    const DesignerEditorCase& c = GetParam();
    InDesignerOpened([&](TppDesignerWindow* window) {
        TComponent* original = Part("ppLabel210");
        const int count = ComponentCount(Receipt());
        const QString caption = dynamic_cast<TppLabel*>(original)->Caption();
        const QString name = dynamic_cast<TppComponent*>(original)->GetUserName();
        TppReportTreeWindow* tree = nullptr;
        if (c.Floating) {
            tree = TreeWindow(window);
            ToolbarsItem(window, tree->Caption())->Click();
            QApplication::processEvents();
            ASSERT_TRUE(tree->Floating());
        } else {
            tree = DockedTree(window);
            ASSERT_NE(tree, nullptr) << "the Report Tree did not dock";
        }
        ClickOn(window, original);
        window->EditCopyClick(nullptr);
        const TClipboardFormat components = RegisterClipboardFormat(QStringLiteral("CF_PPDATA"));
        ASSERT_TRUE(Clipboard()->HasFormat(components));
        QWidget* editorWindow = c.Floating ? tree->Widget() : window->Widget();
        editorWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editorWindow));
        QLineEdit* editor = c.Open(tree, original);
        ASSERT_NE(editor, nullptr) << "no editor has the focus";
        ASSERT_EQ(editor->window(), editorWindow);
        const QString text = editor->text();
        ASSERT_FALSE(text.isEmpty());
        QTest::keyClick(editor, Qt::Key_End);
        ASSERT_FALSE(editor->hasSelectedText());

        auto command = [&](const char* item, Qt::Key key) {
            if (c.ByMenu)
                ChooseFromEditMenu(window, item);
            else
                PressInEditor(editor, key, Qt::ControlModifier);
            ASSERT_EQ(QApplication::focusWidget(), editor) << "the editor closed";
        };
        switch (c.Command) {
        case EditorCommand::SelectAll:
            command("mniEditSelectAll", Qt::Key_A);
            EXPECT_EQ(editor->selectedText(), text);
            EXPECT_EQ(editor->text(), text);
            EXPECT_TRUE(Clipboard()->HasFormat(components));
            break;
        case EditorCommand::Cut:
            command("mniEditSelectAll", Qt::Key_A);
            command("mniEditCut", Qt::Key_X);
            EXPECT_EQ(editor->text(), QString());
            EXPECT_EQ(Clipboard()->AsText(), text);
            EXPECT_FALSE(Clipboard()->HasFormat(components)) << "components were copied";
            break;
        case EditorCommand::Delete:
            QTest::keyClick(editor, Qt::Key_Home);
            command("mniEditDelete", Qt::Key_Delete);
            EXPECT_EQ(editor->text(), text);
            EXPECT_TRUE(Clipboard()->HasFormat(components));
            break;
        }
        ASSERT_EQ(Part("ppLabel210"), original) << "the label was deleted";
        EXPECT_EQ(window->Selection(), std::vector<TComponent*>{original});
        EXPECT_EQ(ComponentCount(Receipt()), count) << "components were cut, deleted or added";

        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_EQ(Part("ppLabel210"), original);
        EXPECT_EQ(dynamic_cast<TppLabel*>(original)->Caption(), caption);
        EXPECT_EQ(dynamic_cast<TppComponent*>(original)->GetUserName(), name);
        EXPECT_EQ(ComponentCount(Receipt()), count);
    });
}

QLineEdit* InspectorCaption(TppReportTreeWindow* tree, TComponent*) {
    return OpenInspectorEditor(tree, "Caption");
}

using Cmd = EditorCommand;
INSTANTIATE_TEST_SUITE_P(
    Editors, EditCommandsInTheDesignersEditors,
    ::testing::Values(
        DesignerEditorCase{"InspectorKeysSelectAll", InspectorCaption, false, Cmd::SelectAll},
        DesignerEditorCase{"InspectorKeysCut", InspectorCaption, false, Cmd::Cut},
        DesignerEditorCase{"InspectorKeysDelete", InspectorCaption, false, Cmd::Delete},
        DesignerEditorCase{"InspectorMenuSelectAll", InspectorCaption, true, Cmd::SelectAll},
        DesignerEditorCase{"InspectorMenuCut", InspectorCaption, true, Cmd::Cut},
        DesignerEditorCase{"InspectorMenuDelete", InspectorCaption, true, Cmd::Delete},
        DesignerEditorCase{"RenameKeysSelectAll", OpenRenameBox, false, Cmd::SelectAll},
        DesignerEditorCase{"RenameKeysCut", OpenRenameBox, false, Cmd::Cut},
        DesignerEditorCase{"RenameKeysDelete", OpenRenameBox, false, Cmd::Delete},
        DesignerEditorCase{"RenameMenuSelectAll", OpenRenameBox, true, Cmd::SelectAll},
        DesignerEditorCase{"RenameMenuCut", OpenRenameBox, true, Cmd::Cut},
        DesignerEditorCase{"RenameMenuDelete", OpenRenameBox, true, Cmd::Delete},
        DesignerEditorCase{"FloatingInspectorKeysCut", InspectorCaption, false, Cmd::Cut, true},
        DesignerEditorCase{"FloatingInspectorKeysDelete", InspectorCaption, false, Cmd::Delete,
                           true},
        DesignerEditorCase{"FloatingInspectorMenuDelete", InspectorCaption, true, Cmd::Delete,
                           true},
        DesignerEditorCase{"FloatingRenameKeysSelectAll", OpenRenameBox, false, Cmd::SelectAll,
                           true},
        DesignerEditorCase{"FloatingRenameKeysDelete", OpenRenameBox, false, Cmd::Delete, true},
        DesignerEditorCase{"FloatingRenameMenuCut", OpenRenameBox, true, Cmd::Cut, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// How the user leaves the text box after typing a bar code's data, without Enter.
struct LeaveCase {
    const char* Name;
    std::function<void(TppDesignerWindow*, TComponent* other)> Leave;
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.Name;
}

class TypedBarCodeData : public ToolWindows, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TypedBarCodeData, IsKeptWhenTheBoxIsLeftWithoutEnter) {
    auto* header = dynamic_cast<TppComponent*>(Part("ppLabel210"))->Band();
    auto* code = NewObject<TppBarCode>(form);
    code->SetName(QStringLiteral("ppBarCode1"));
    code->SetBand(header);
    code->SetBounds(165000, 25000, 30000, 12000);
    code->SetData(QStringLiteral("111"));
    InDesignerOpened([&](TppDesignerWindow* window) {
        ClickOn(window, code);
        TEdit* box = ShownTextBox(window);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->Text(), QStringLiteral("111"));
        ClickInto(box);
        Keys({Qt::CTRL | Qt::Key_A});
        QTest::keyClicks(box->Widget(), QStringLiteral("4006381333931"));
        EXPECT_EQ(code->Data(), QStringLiteral("111")) << "taken before Enter or leaving";
        GetParam().Leave(window, Part("ppLabel210"));
        QApplication::processEvents();
        EXPECT_EQ(code->Data(), QStringLiteral("4006381333931"));
        EXPECT_TRUE(Receipt()->Modified());
    });
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TypedBarCodeData,
    ::testing::Values(LeaveCase{"AnotherComponentClicked",
                                [](TppDesignerWindow* window, TComponent* other) {
                                    const QPoint at = ControlCenter(window, other);
                                    DragOnWorkspace(window, at, at);
                                }},
                      LeaveCase{"EmptyWorkspaceClicked",
                                [](TppDesignerWindow* window, TComponent*) {
                                    // Right of the signature line, below the amount: nothing lies
                                    // there.
                                    ClickOnWorkspace(window, QPoint(605, 862));
                                }},
                      LeaveCase{"Tab",
                                [](TppDesignerWindow*, TComponent*) {
                                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                                }}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- Save of a name stored on another machine ----------------------------------------------------

// Answers the template's Save As dialog whenever it comes up: cancelled, or given the file
// name path.
class SaveAsAnswer {
public:
    explicit SaveAsAnswer(const QString* path) : path_(path) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* window = QApplication::activeModalWidget();
            auto* chooser =
                window ? window->findChild<QFileDialog*>(QStringLiteral("fileChooser")) : nullptr;
            if (!chooser || !chooser->isVisible()) return;
            ++asked_;
            if (!path_) {
                static_cast<QDialog*>(chooser)->reject();
                return;
            }
            if (auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->clearFocus();
            chooser->selectFile(*path_);
            static_cast<QDialog*>(chooser)->accept();
        });
        timer_.start();
    }
    int Asked() const { return asked_; }

private:
    const QString* path_;
    int asked_ = 0;
    QTimer timer_;
};

struct StoredNameCase {
    const char* Name;
    const char* Stored;     // the template's file name; null: as built into the program
    const char* MakeFolder; // made in the working folder before, or null
    bool Chosen;            // Save As answered with "chosen.rtm", else cancelled
    const char* WrittenTo;  // relative to the working folder, or null
    const char* Entries;    // what the working folder holds afterwards
};

void PrintTo(const StoredNameCase& c, std::ostream* os) {
    *os << c.Name;
}

class SaveOfAStoredName : public ToolWindows,
                          public ::testing::WithParamInterface<StoredNameCase> {};

TEST_P(SaveOfAStoredName, NeverMakesAFolderTheUserDidNotChoose) {
    const StoredNameCase& c = GetParam();
    const QString work = QDir::currentPath();
    if (c.MakeFolder) {
        ASSERT_TRUE(QDir(work).mkpath(QLatin1String(c.MakeFolder)));
    }
    if (c.Stored) Receipt()->Template()->SetFileName(QLatin1String(c.Stored));
    const QString stored = Receipt()->Template()->FileName();
    if (!c.Stored) {
        ASSERT_TRUE(stored.startsWith(QStringLiteral("C:\\"))) << stored.toStdString();
    }
    const QString chosen = work + QStringLiteral("/chosen.rtm");
    SaveAsAnswer answer(c.Chosen ? &chosen : nullptr);
    // An edit, then Ctrl+S.
    InDesignerOpened([&](TppDesignerWindow* window) {
        ClickOn(window, Part("ppLabel192"));
        PressKey(window, Qt::Key_Right, Qt::ControlModifier);
        ASSERT_TRUE(Receipt()->Modified());
        PressKey(window, Qt::Key_S, Qt::ControlModifier);
    });
    EXPECT_EQ(answer.Asked(), !c.WrittenTo || c.Chosen ? 1 : 0) << "the Save As dialog";
    EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QString::fromLatin1(c.Entries).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    QStringList files;
    for (QDirIterator it(work, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(work).relativeFilePath(it.next());
    EXPECT_EQ(files, c.WrittenTo ? QStringList{QLatin1String(c.WrittenTo)} : QStringList{});
    EXPECT_EQ(Receipt()->Modified(), !c.WrittenTo);
    if (!c.WrittenTo) {
        EXPECT_EQ(Receipt()->Template()->FileName(), stored);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveOfAStoredName,
    ::testing::Values(StoredNameCase{"BuiltInDriveLetterCancelled", nullptr, nullptr, false,
                                     nullptr, ""},
                      StoredNameCase{"BuiltInDriveLetterChosen", nullptr, nullptr, true,
                                     "chosen.rtm", "chosen.rtm"},
                      // Left by an earlier version, which made the folders of the stored name.
                      StoredNameCase{"DriveLetterFolderPresent", nullptr, "C:/Receipts/Layouts",
                                     false, nullptr, "C:"},
                      StoredNameCase{"MissingFolderCancelled", "Layouts\\receipt.rtm", nullptr,
                                     false, nullptr, ""},
                      StoredNameCase{"PresentFolderWrittenInPlace", "Layouts\\receipt.rtm",
                                     "Layouts", false, "Layouts/receipt.rtm", "Layouts"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace

namespace {

// A settings file edited by hand or damaged: each number the designer reads is held to what
// its own dialog or setter takes, and the workspace paints its grid.
class OutOfRangeSettings : public ToolWindows {};

TEST_F(OutOfRangeSettings, AreReadWithinWhatTheirDialogsTakeAndTheGridIsPainted) {
    struct Case {
        const char* Stored;
        int Spacing; // as the workspace then holds it
    };
    const Case cases[] = {{"2147483647", 8}, {"0", 8},   {"-5", 8}, {"1", 8},
                          {"129", 8},        {"abc", 8}, {"2", 2},  {"128", 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored);
        const QString v = QLatin1String(c.Stored);
        WriteAll(PathOf(QStringLiteral("Quorvex.ini")),
                 QStringLiteral("[Grid Options]\nDisplayGrid=1\nXGridSpace=%1\nYGridSpace=%1\n"
                                "[Format]\nDefaultFontSize=%1\n"
                                "[AutoLayout]\nLayoutType=%1\nLabelFontSize=%1\n"
                                "LabelFontCharset=%1\n")
                     .arg(v)
                     .toLatin1());
        Restart();
        int x = 0, y = 0, workspaceX = 0, workspaceY = 0, fontSize = 0, layoutType = -1,
            labelSize = 0, labelCharset = -1;
        QString toolbarSize;
        QImage grid;
        ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
            x = window->GridSizeX();
            y = window->GridSizeY();
            workspaceX = window->Workspace()->GridSizeX();
            workspaceY = window->Workspace()->GridSizeY();
            fontSize = window->DefaultFont()->Size();
            // Painted as the screen shows it, which draws the grid image.
            window->Workspace()->Widget()->grab();
            grid = window->Workspace()->GridImage();
            if (auto* format = dynamic_cast<TppCustomFormatToolbar*>(
                    Manager(window)->FindToolbar(QStringLiteral("Format"))))
                toolbarSize = format->FontSizeBox()->Text();
            if (auto* data = dynamic_cast<TppDataTreeWindow*>(
                    Manager(window)->FindToolWindow(QStringLiteral("DataTree")))) {
                layoutType = data->LayoutType();
                labelSize = data->LabelFont()->Size();
                labelCharset = data->LabelFont()->Charset();
            }
        }));
        ClickOpen();
        ASSERT_TRUE(user.Done());
        EXPECT_EQ(x, c.Spacing);
        EXPECT_EQ(y, c.Spacing);
        EXPECT_EQ(workspaceX, c.Spacing);
        EXPECT_EQ(workspaceY, c.Spacing);
        // Dots every spacing along the first band's top row and down its left edge, none
        // between.
        ASSERT_GT(grid.width(), c.Spacing);
        ASSERT_GT(grid.height(), c.Spacing);
        EXPECT_GT(qAlpha(grid.pixel(0, 0)), 0);
        EXPECT_GT(qAlpha(grid.pixel(c.Spacing, 0)), 0);
        EXPECT_GT(qAlpha(grid.pixel(0, c.Spacing)), 0);
        EXPECT_EQ(qAlpha(grid.pixel(1, 0)), 0);
        EXPECT_EQ(qAlpha(grid.pixel(0, 1)), 0);
        // Font sizes are taken from 1 to 1638 points, else the default; a character set
        // from 0 to 255, else the default one; the layout type is 0 or 1, else 0.
        bool number = false;
        const int stored = v.toInt(&number);
        const bool isSize = number && stored >= 1 && stored <= TFont::MaxSize;
        EXPECT_EQ(fontSize, isSize ? stored : 10);
        EXPECT_EQ(toolbarSize, QString::number(isSize ? stored : 10));
        EXPECT_EQ(labelSize, isSize ? stored : 12);
        EXPECT_EQ(labelCharset, number && stored >= 0 && stored <= 255 ? stored : DEFAULT_CHARSET);
        EXPECT_EQ(layoutType, number && (stored == 0 || stored == 1) ? stored : 0);
    }
}

} // namespace
