// A settings file of hostile numbers (the ends of an int, letters, nothing) under the program's
// own main window: Open shows the designer, its toolbars, tool windows and dialogs whole on the
// screen, each number as its window takes it, and the designer's close writes every number
// back within what its window takes. A dock name only places what that dock takes; a docked
// Report Tree comes back as it was left; a typed page limit the outline dialog cannot take is
// refused in the library's words.

#include "app_fixtures.h"
#include "designer/core/designer.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/tools/docks.h"
#include "designer/tools/palettes/fontcontrols.h"
#include "designer/tools/toolbar.h"
#include "designer/tools/toolbars/toolbarlink.h"
#include "designer/tools/toolbars/toolbarmanager.h"
#include "designer/tools/toolwindow.h"
#include "designer/tools/trees/reporttreewindow.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"
#include "platform/ui/docking.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/designerdialogs.h"
#include "report/preview/outlinesettings.h"
#include "report/ui/formplacement.h"
#include "report/ui/updown.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace hostile_settings_test {

TppToolbarManager* Manager(TppDesignerWindow* window) {
    auto* link = dynamic_cast<TppDesignerToolbarLink*>(window->Toolbars());
    return link ? link->Manager() : nullptr;
}

std::string Text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// The window in its frame, as the window system shows it.
QRect BoundsOf(TForm* form) {
    return form->Widget()->frameGeometry();
}

// What a key of the settings file may hold once the program wrote it.
enum class Holds {
    Number,
    Color
};

struct KeyRule {
    QString Section;
    QString Key;
    int Least = 0;
    int Most = 0;
    Holds Kind = Holds::Number;
};

const char* const kToolbars[] = {"Standard",       "Format",
                                 "Edit",           "Size",
                                 "Nudge",          "Draw",
                                 "Align",          "StandardComponents",
                                 "DataComponents", "AdvancedComponents"};

// Every number the designer, its tools and the three dialogs read and write, with what its
// window takes on this screen.
std::vector<KeyRule> Rules(const QRect& screen) {
    const int x0 = std::min(screen.left(), 0), x1 = screen.right() + 1;
    const int y0 = std::min(screen.top(), 0), y1 = screen.bottom() + 1;
    const int w = screen.width(), h = screen.height();
    std::vector<KeyRule> rules;
    auto add = [&rules](const QString& section, const char* key, int least, int most,
                        Holds kind = Holds::Number) {
        rules.push_back({section, QLatin1String(key), least, most, kind});
    };
    auto place = [&](const QString& section, const char* left, const char* top, int leastWidth,
                     int leastHeight, const char* width, const char* height) {
        add(section, left, x0, x1);
        add(section, top, y0, y1);
        add(section, width, leastWidth, w);
        add(section, height, leastHeight, h);
    };
    const QString position = QStringLiteral("Designer Position");
    add(position, "WindowState", 0, 2);
    place(position, "Left", "Top", 200, 150, "Width", "Height");
    add(QStringLiteral("Grid Options"), "XGridSpace", TppCustomGridDialog::MinGridSize,
        TppCustomGridDialog::MaxGridSize);
    add(QStringLiteral("Grid Options"), "YGridSpace", TppCustomGridDialog::MinGridSize,
        TppCustomGridDialog::MaxGridSize);
    add(QStringLiteral("Undo Options"), "Capacity", 0, TppUndoManager::MaxCapacity);
    for (const char* key : {"FontColor", "HighlightColor"})
        add(QStringLiteral("Format"), key, 0, 0, Holds::Color);
    for (const char* key : {"LineColor", "FillColor"})
        add(QStringLiteral("Draw"), key, 0, 0, Holds::Color);
    for (const char* name : {"ReportOutline", "DataTree"}) {
        const QString section = QLatin1String(name);
        place(section, "Left", "Top", TppCustomToolWindow::LeastSize.MinWidth,
              TppCustomToolWindow::LeastSize.MinHeight, "UnDockWidth", "UnDockHeight");
        // Floating windows: the right and bottom edges on the screen too.
        add(section, "FloatLeft", x0, x1);
        add(section, "FloatTop", y0, y1);
        add(section, "FloatRight", x0, x1);
        add(section, "FloatBottom", y0, y1);
    }
    const QString outline = QStringLiteral("ReportOutline");
    for (const char* key : {"ReportOutlineHeight", "ObjectOutlineHeight", "ObjectInspectorHeight"})
        add(outline, key, 40, h);
    add(outline, "ObjectInspectorDivider", 0, w);
    const QString layout = QStringLiteral("AutoLayout");
    add(layout, "LayoutType", 0, 1);
    for (const char* font : {"LabelFont", "FieldFont"}) {
        const QString prefix = QLatin1String(font);
        rules.push_back({layout, prefix + "Size", 1, TFont::MaxSize});
        rules.push_back({layout, prefix + "Color", 0, 0, Holds::Color});
        rules.push_back({layout, prefix + "Charset", 0, 255});
    }
    for (const char* name : kToolbars) {
        // Docked, a toolbar's place is in its dock; floating, on the screen.
        const QString section = QLatin1String(name);
        add(section, "FloatLeft", 0, x1);
        add(section, "FloatTop", 0, y1);
        add(section, "FloatRight", 0, x1 + w);
        add(section, "FloatBottom", 0, y1 + h);
        add(QStringLiteral("Toolbar") + section, "Left", 0, x1);
        add(QStringLiteral("Toolbar") + section, "Top", 0, y1);
    }
    const QString outlineDialog = QStringLiteral("OutlineSettingsDialog");
    place(outlineDialog, "FormLeft", "FormTop", 2 * TppOutlineSettingsDialog::PanelMinWidth + 8,
          200, "FormWidth", "FormHeight");
    add(outlineDialog, "PreviewWidth", TppOutlineSettingsDialog::PanelMinWidth,
        w - TppOutlineSettingsDialog::PanelMinWidth - 8);
    add(outlineDialog, "PageLimit", TppOutlineSettingsDialog::LeastPageLimit,
        TppOutlineSettingsDialog::MostPageLimit);
    place(QStringLiteral("GroupDialog"), "FormLeft", "FormTop", 100, 100, "FormWidth",
          "FormHeight");
    const QString search = QStringLiteral("TextSearchSettingsDialog");
    add(search, "FormLeft", x0, x1);
    add(search, "FormTop", y0, y1);
    add(search, "FormWidth", 235, 436);
    add(search, "FormHeight", 327, 327);
    return rules;
}

// The settings file: every key of the rules holding value, the toolbars docked as they are
// made (no DockName) or floating (an empty one), every window shown.
QByteArray HostileFile(const std::vector<KeyRule>& rules, const QString& value, bool floating) {
    QMap<QString, QStringList> sections;
    for (const KeyRule& rule : rules)
        sections[rule.Section] << rule.Key + QLatin1Char('=') + value;
    for (const char* name : kToolbars) {
        if (floating) sections[QLatin1String(name)] << QStringLiteral("DockName=");
        sections[QLatin1String(name)] << QStringLiteral("Visible=") + value;
    }
    for (const char* name : {"ReportOutline", "DataTree"})
        sections[QLatin1String(name)] << QStringLiteral("Visible=1");
    QString text;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        text += QLatin1Char('[') + it.key() + QStringLiteral("]\n") +
                it.value().join(QLatin1Char('\n')) + QLatin1Char('\n');
    return text.toUtf8();
}

class HostileSettings : public MainWindowTest {
protected:
    // The value of a key of the settings file as the file holds it; none when absent.
    std::optional<QString> Stored(const QString& section, const QString& key) const {
        const QString value = StoredSetting(section, key);
        if (value == QLatin1String("(none)")) return std::nullopt;
        return value;
    }
    void Store(const QByteArray& text) const {
        WriteAll(PathOf(QStringLiteral("Quorvex.ini")), text);
    }
    // Open, act in the designer, then File > Close, which writes the designer's settings.
    void InDesignerOpened(std::function<void(TppDesignerWindow*)> act) {
        ModalDriver user(InDesigner(form, [act = std::move(act)](TppDesignerWindow* window) {
            act(window);
            window->FindMenuItem(QStringLiteral("mniFileClose"))->Click();
        }));
        ClickOpen();
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(form->ppDesigner1()->Window()->Visible(), false) << "the designer closed";
    }
    void Restart() {
        form->Free();
        form = NewObject<TForm1>(nullptr);
        form->Show();
        QApplication::processEvents();
    }
};

// The window of a Report menu entry, measured and cancelled.
struct DialogCase {
    const char* Entry;
    QSize Least;
};

TEST_F(HostileSettings, EveryWindowComesUpWholeAndEveryNumberIsWrittenBackWithinBounds) {
    const QList<QRect> screens = ppScreenAreas();
    ASSERT_FALSE(screens.isEmpty());
    const QRect screen = screens.front();
    const std::vector<KeyRule> rules = Rules(screen);
    const DialogCase dialogs[] = {
        {"Outline Settings", {2 * TppOutlineSettingsDialog::PanelMinWidth + 8 - 233 - 2, 200}},
        {"Groups", {100, 100}},
        {"Find Text Settings", {235, 327}},
    };
    for (const char* value : {"2147483647", "-2147483648", "abc", ""}) {
        for (bool floating : {false, true}) {
            SCOPED_TRACE(std::string("value \"") + value +
                         (floating ? "\", floating" : "\", docked"));
            Restart();
            Store(HostileFile(rules, QLatin1String(value), floating));
            InDesignerOpened([&](TppDesignerWindow* window) {
                QApplication::processEvents();
                EXPECT_TRUE(screen.contains(BoundsOf(window))) << Text(BoundsOf(window));
                EXPECT_EQ(window->UndoManager()->GetCapacity(), 50);
                TppToolbarManager* manager = Manager(window);
                ASSERT_NE(manager, nullptr);
                auto* top = dynamic_cast<TppHorizontalDock*>(
                    window->FindComponent(QStringLiteral("dckDesignTop")));
                ASSERT_NE(top, nullptr);
                int docked = 0;
                for (const QString& name : manager->ToolbarNames()) {
                    SCOPED_TRACE(name.toStdString());
                    TppToolbar* toolbar = manager->FindToolbar(name);
                    if (!toolbar->Visible()) continue;
                    if (TFloatingWindow* floater = toolbar->FloatingWindow()) {
                        EXPECT_TRUE(screen.contains(BoundsOf(floater))) << Text(BoundsOf(floater));
                        continue;
                    }
                    ASSERT_EQ(toolbar->HostDockSite(), top);
                    ++docked;
                    // In a row of the dock, within the screen's width (a window held to its
                    // least width may show only the first of them).
                    EXPECT_GE(toolbar->Left(), 0);
                    EXPECT_LT(toolbar->Left(), screen.width());
                    EXPECT_LT(toolbar->Top(), top->Height());
                    EXPECT_GT(toolbar->ControlCount(), 0);
                }
                // The component palette is always offered; the dock is no higher than its rows.
                TppToolbar* palette = manager->PaletteToolbars().front();
                EXPECT_TRUE(palette->Visible());
                EXPECT_LE(top->Height(), std::max(docked, 1) * top->RowSize());
                for (TppCustomToolWindow* tool : manager->ToolWindows()) {
                    SCOPED_TRACE(tool->Name().toStdString());
                    ASSERT_TRUE(tool->Visible());
                    ASSERT_TRUE(tool->Floating());
                    EXPECT_TRUE(screen.contains(BoundsOf(tool))) << Text(BoundsOf(tool));
                    EXPECT_GE(tool->Width(), TppCustomToolWindow::LeastSize.MinWidth);
                    EXPECT_GE(tool->Height(), TppCustomToolWindow::LeastSize.MinHeight);
                }
                for (const DialogCase& c : dialogs) {
                    SCOPED_TRACE(c.Entry);
                    bool shown = false;
                    FromMenu(window, "Report", c.Entry, {[&](QWidget* dialog) {
                                 shown = dialog->isVisible();
                                 const QRect r = dialog->frameGeometry();
                                 EXPECT_TRUE(screen.contains(r)) << Text(r);
                                 EXPECT_GE(r.width(), c.Least.width()) << Text(r);
                                 EXPECT_GE(r.height(), c.Least.height()) << Text(r);
                                 if (auto* pages = dialog->findChild<QLineEdit*>("edtPages")) {
                                     EXPECT_EQ(pages->text(), QStringLiteral("5"));
                                 }
                                 // Cancel in reach, inside the dialog.
                                 for (auto* button : dialog->findChildren<QPushButton*>())
                                     if (button->text().remove(QLatin1Char('&')) ==
                                         QStringLiteral("Cancel")) {
                                         EXPECT_TRUE(dialog->rect().contains(
                                             button->mapTo(dialog, button->rect().center())));
                                         button->click();
                                     }
                             }});
                    EXPECT_TRUE(shown);
                }
            });
            // Every key of the rules is one the program writes.
            for (const KeyRule& rule : rules) {
                const std::optional<QString> stored = Stored(rule.Section, rule.Key);
                ASSERT_TRUE(stored.has_value()) << (rule.Section + "." + rule.Key).toStdString();
                SCOPED_TRACE(
                    (rule.Section + QLatin1Char('.') + rule.Key + QLatin1Char('=') + *stored)
                        .toStdString());
                bool number = false;
                const int n = stored->toInt(&number);
                ASSERT_TRUE(number);
                if (rule.Kind == Holds::Color) {
                    EXPECT_TRUE(ppIsChoosableColor(n));
                } else {
                    EXPECT_GE(n, rule.Least);
                    EXPECT_LE(n, rule.Most);
                }
            }
        }
    }
}

// A dock name only places what that dock takes: a toolbar named into the left dock (which takes
// tool windows) stays in the top dock, a tool window named into the top dock floats; each is
// saved where it is.
TEST_F(HostileSettings, ADockNameOnlyPlacesWhatThatDockTakes) {
    Store("[Align]\nDockName=dckDesignLeft\nVisible=1\n"
          "[ReportOutline]\nDockName=dckDesignTop\nVisible=1\n");
    InDesignerOpened([&](TppDesignerWindow* window) {
        TppToolbarManager* manager = Manager(window);
        ASSERT_NE(manager, nullptr);
        TComponent* top = window->FindComponent(QStringLiteral("dckDesignTop"));
        auto* left =
            dynamic_cast<TppVerticalDock*>(window->FindComponent(QStringLiteral("dckDesignLeft")));
        ASSERT_NE(left, nullptr);
        TppToolbar* align = manager->FindToolbar(QStringLiteral("Align"));
        EXPECT_TRUE(align->Visible());
        EXPECT_EQ(align->HostDockSite(), top);
        TppCustomToolWindow* tree = manager->FindToolWindow(QStringLiteral("ReportOutline"));
        EXPECT_TRUE(tree->Visible());
        EXPECT_TRUE(tree->Floating());
        EXPECT_EQ(left->DockClientCount(), 0);
        EXPECT_EQ(left->Width(), 0);
    });
    EXPECT_EQ(Stored(QStringLiteral("Align"), QStringLiteral("DockName")),
              QStringLiteral("dckDesignTop"));
    EXPECT_EQ(Stored(QStringLiteral("ReportOutline"), QStringLiteral("DockName")), QString());
}

// Docked on the left with the inspector 309 high, the Report Tree comes back so, run after run,
// with nothing touched: its panes are fitted to the docked height, not to the floating one.
TEST_F(HostileSettings, ADockedReportTreeComesBackAsItWasLeft) {
    Store("[Designer Position]\nWindowState=0\nLeft=0\nTop=0\nWidth=790\nHeight=600\n"
          "[ReportOutline]\nDockName=dckDesignLeft\nVisible=1\nObjectInspectorHeight=309\n"
          "ObjectInspectorVisible=1\nObjectOutlineVisible=1\n");
    int outline = 0;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        if (run > 1) Restart();
        InDesignerOpened([&](TppDesignerWindow* window) {
            QApplication::processEvents();
            auto* tree = dynamic_cast<TppReportTreeWindow*>(
                Manager(window)->FindToolWindow(QStringLiteral("ReportOutline")));
            ASSERT_NE(tree, nullptr);
            ASSERT_FALSE(tree->Floating());
            EXPECT_EQ(tree->InspectorPane()->Height(), 309);
            if (run == 1) outline = tree->ObjectOutlinePane()->Height();
            EXPECT_EQ(tree->ObjectOutlinePane()->Height(), outline);
            EXPECT_GE(outline, 40);
        });
        EXPECT_EQ(Stored(QStringLiteral("ReportOutline"), QStringLiteral("ObjectInspectorHeight")),
                  QStringLiteral("309"));
    }
}

// A page limit the outline dialog cannot take is refused in the library's words when the edit
// is left and again on OK; the limit stays, and is what the dialog saves.
TEST_F(HostileSettings, ATypedPageLimitOutOfRangeIsRefusedWithTheRange) {
    for (const char* typed : {"abc", "0", "1000", ""}) {
        SCOPED_TRACE(typed);
        Restart();
        Store("[OutlineSettingsDialog]\nPageLimit=12\n");
        QStringList said;
        InDesignerOpened([&](TppDesignerWindow* window) {
            FromMenu(window, "Report", "Outline Settings", {[&](QWidget* dialog) {
                         // Active, so that leaving the edit is a focus change it hears of.
                         dialog->activateWindow();
                         ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
                         TForm* form = nullptr;
                         for (int i = 0; i < Screen()->FormCount(); ++i)
                             if (Screen()->Forms(i)->HasWidget() &&
                                 Screen()->Forms(i)->Widget() == dialog)
                                 form = Screen()->Forms(i);
                         ASSERT_NE(form, nullptr);
                         QWidget* edit = TypeOnShow(form, dialog, "edtPages", QLatin1String(typed));
                         ASSERT_NE(edit, nullptr);
                         QString text;
                         {
                             ModalDriver box(IsMessageBox, {Answer(mbOK, &text)});
                             QTest::keyClick(edit, Qt::Key_Tab);
                             EXPECT_TRUE(box.Ran());
                         }
                         said << text;
                         {
                             ModalDriver box(IsMessageBox, {Answer(mbOK, &text)});
                             dialog->findChild<QPushButton*>("btnOK")->click();
                             EXPECT_TRUE(box.Ran());
                         }
                         said << text;
                         EXPECT_TRUE(dialog->isVisible()) << "OK refused";
                         dialog->findChild<QPushButton*>("btnCancel")->click();
                     }});
        });
        const QString words = QStringLiteral("Page Limit must lie between 1 and 999.");
        EXPECT_EQ(said, (QStringList{words, words}));
        EXPECT_EQ(Stored(QStringLiteral("OutlineSettingsDialog"), QStringLiteral("PageLimit")),
                  QStringLiteral("12"));
    }
}

} // namespace hostile_settings_test
