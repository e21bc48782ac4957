// Settings of the receipt changed from the designer's Report menu, the rulers' menu and the
// Report menu's dialogs: each is one undo task whose undo gives the old value back, and the
// layout as it was; the user's earlier edits stay undoable behind them. Outline Settings'
// Cancel leaves the outline as it was, also after the dialog's preview ran without it.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "designer/core/ruler.h"
#include "designer/core/undo/undomanager.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"
#include "report/preview/outlinesettings.h"
#include "tests/designer/dialogs/dialog_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace settingsundo_test {

using Act = std::function<void(TppDesignerWindow*)>;

Act Menu(QStringList path) {
    return [path](TppDesignerWindow* window) { ChooseFromMenu(window, path); };
}

// The entry of a ruler's own menu, by its text without "&".
void ChooseOnRuler(TppRuler* ruler, const QString& entry) {
    ASSERT_NE(ruler, nullptr);
    TPopupMenu* menu = ruler->PopupMenu();
    if (menu->OnPopup) menu->OnPopup(menu);
    for (int i = 0; i < menu->Items()->Count(); ++i) {
        TMenuItem* item = menu->Items()->Items(i);
        if (QString(item->Caption()).remove(QLatin1Char('&')) != entry) continue;
        item->Click();
        return;
    }
    ADD_FAILURE() << "no ruler entry " << entry.toStdString();
}

// The control of that name on the designer's dialog that is up as window.
QWidget* ControlOn(TppDesignerWindow* window, QWidget* dialog, const char* name) {
    for (int i = 0; i < window->ComponentCount(); ++i) {
        auto* form = dynamic_cast<TForm*>(window->Components(i));
        if (!form || !form->HasWidget() || form->Widget() != dialog) continue;
        auto* control = dynamic_cast<TWinControl*>(form->FindComponent(QLatin1String(name)));
        EXPECT_NE(control, nullptr) << name;
        return control ? control->Widget() : nullptr;
    }
    ADD_FAILURE() << "no dialog of the designer is up";
    return nullptr;
}

// A check box or button of the dialog clicked as a user does.
void ClickOn(TppDesignerWindow* window, QWidget* dialog, const char* name) {
    QWidget* control = ControlOn(window, dialog, name);
    if (!control) return;
    QPoint at = control->rect().center();
    if (qobject_cast<QCheckBox*>(control)) at = QPoint(6, control->height() / 2);
    QTest::mouseClick(control, Qt::LeftButton, {}, at);
}

class SettingsUndo : public MainWindowTest {
protected:
    // The settings a row may change, as the report holds them.
    QString Settings() const {
        QStringList values;
        for (const char* path :
             {"Units", "PassSetting", "CachePages", "PrinterSetup.Orientation",
              "PrinterSetup.PaperWidth", "OutlineSettings.Enabled", "OutlineSettings.Visible",
              "OutlineSettings.CreatePageNodes", "TextSearchSettings.CaseSensitive",
              "TextSearchSettings.WholeWord"})
            values << QLatin1String(path) + QLatin1Char('=') +
                          PropText(Receipt(), QLatin1String(path));
        values << QStringLiteral("Title=%1").arg(Receipt()->GetBand(ppbtTitle, 0) != nullptr);
        // A group's break type read back by undo is another matter (its re-creation).
        for (int i = 0; i < Receipt()->GroupCount(); ++i)
            for (const char* path : {"UserName", "BreakName", "NewPage", "KeepTogether"})
                values << QStringLiteral("Group%1.%2=%3")
                              .arg(i)
                              .arg(QLatin1String(path),
                                   PropText(Receipt()->Groups(i), QLatin1String(path)));
        return values.join(QLatin1Char(' '));
    }
    static int UndoCount(TppDesignerWindow* window) {
        return window->UndoManager()->GetUndoCount();
    }
    // Edit > Undo or Redo, as the Edit menu offers it with its count.
    static void Edit(TppDesignerWindow* window, bool undo) {
        TppUndoManager* undoes = window->UndoManager();
        ChooseFromMenu(window, {QStringLiteral("Edit"),
                                undo ? QStringLiteral("Undo:%1").arg(undoes->GetUndoCount())
                                     : QStringLiteral("Redo:%1").arg(undoes->GetRedoCount())});
    }
};

// Report > Groups, with steps on its dialog.
Act Groups(std::function<void(QWidget*)> steps) {
    return [steps](TppDesignerWindow* window) { FromMenu(window, {"Report", "Groups"}, {steps}); };
}

// The group dialog: a group added on the custom field of that row.
void AddGroupOn(QWidget* dialog, int field) {
    ClickRadio(dialog, "rdbCustomField");
    auto* fields = Child<QComboBox>(dialog, "cbxBreakDescriptions");
    ASSERT_NE(fields, nullptr);
    fields->setCurrentIndex(field);
    Q_EMIT fields->activated(field);
    Click(dialog, "btnAdd");
}

// The group dialog: the first group picked in the list.
void PickFirstGroup(QWidget* dialog) {
    auto* list = Child<QListWidget>(dialog, "lstGroups");
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 0);
    list->setCurrentRow(0);
}

struct SettingCase {
    const char* Name;
    Act Change;
    // Before the values are taken: what the change starts from.
    Act Prepare = nullptr;
    // The saved layout is compared too (a group read back by undo is left to its own tests).
    bool WholeLayout = true;
};

void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << c.Name;
}

class EachSetting : public SettingsUndo, public ::testing::WithParamInterface<SettingCase> {};

// The setting changed once: one more task; Undo gives back the settings and the layout as
// they were, Redo the changed ones.
TEST_P(EachSetting, IsOneTaskWhoseUndoGivesTheOldValueBack) {
    const SettingCase& c = GetParam();
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        if (c.Prepare) c.Prepare(window);
        const QString before = Settings();
        const QByteArray layout = LayoutBytes();
        const int count = UndoCount(window);
        c.Change(window);
        const QString changed = Settings();
        ASSERT_NE(changed, before) << "nothing changed";
        EXPECT_EQ(UndoCount(window), count + 1);

        Edit(window, true);
        EXPECT_EQ(Settings(), before);
        if (c.WholeLayout) {
            EXPECT_TRUE(LayoutBytes() == layout) << StreamDifferences(layout, LayoutBytes());
        }
        EXPECT_EQ(UndoCount(window), count);

        Edit(window, false);
        EXPECT_EQ(Settings(), changed);
        Edit(window, true);
        EXPECT_EQ(Settings(), before);
        if (c.WholeLayout) {
            EXPECT_TRUE(LayoutBytes() == layout) << StreamDifferences(layout, LayoutBytes());
        }
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

INSTANTIATE_TEST_SUITE_P(
    ReportMenuAndRulers, EachSetting,
    ::testing::Values(
        SettingCase{"UnitsMillimeters", Menu({"Report", "Units", "Millimeters"})},
        SettingCase{"UnitsPrinterPixels", Menu({"Report", "Units", "Printer Pixels"})},
        SettingCase{"UnitsOnTheRuler",
                    [](TppDesignerWindow* window) {
                        ChooseOnRuler(window->HorizontalRuler(), QStringLiteral("Screen Pixels"));
                    }},
        SettingCase{"Landscape", Menu({"Report", "Landscape"})},
        SettingCase{"PortraitFromLandscape", Menu({"Report", "Portrait"}),
                    Menu({"Report", "Landscape"})},
        SettingCase{"TwoPassFromOnePass", Menu({"Report", "Pass Setting", "Two Pass"}),
                    Menu({"Report", "Pass Setting", "One Pass"})},
        SettingCase{"OnePass", Menu({"Report", "Pass Setting", "One Pass"})},
        SettingCase{"CachePages", Menu({"Report", "Cache Pages"})},
        SettingCase{"Title", Menu({"Report", "Title"})},
        SettingCase{"OutlineSettings",
                    [](TppDesignerWindow* window) {
                        FromMenu(window, {"Report", "Outline Settings"},
                                 {[window](QWidget* dialog) {
                                     ClickOn(window, dialog, "cbxEnabled");
                                     ClickOn(window, dialog, "btnOK");
                                 }});
                    }},
        SettingCase{"GroupAdded", Groups([](QWidget* dialog) {
                        AddGroupOn(dialog, 1);
                        Click(dialog, "btnOK");
                    })},
        SettingCase{"GroupDeleted", Groups([](QWidget* dialog) {
                        PickFirstGroup(dialog);
                        Click(dialog, "btnDelete");
                        Click(dialog, "btnOK");
                    }),
                    Groups([](QWidget* dialog) {
                        AddGroupOn(dialog, 1);
                        Click(dialog, "btnOK");
                    }),
                    false},
        SettingCase{"GroupOptionsChanged", Groups([](QWidget* dialog) {
                        PickFirstGroup(dialog);
                        Click(dialog, "cbxNewPage");
                        Click(dialog, "btnOK");
                    }),
                    Groups([](QWidget* dialog) {
                        AddGroupOn(dialog, 2);
                        Click(dialog, "btnOK");
                    })},
        SettingCase{"FindTextSettings",
                    [](TppDesignerWindow* window) {
                        FromMenu(window, {"Report", "Find Text Settings"},
                                 {[window](QWidget* dialog) {
                                     ClickOn(window, dialog, "cbxCaseSensitive");
                                     ClickOn(window, dialog, "cbxWholeWord");
                                     ClickOn(window, dialog, "btnOK");
                                 }});
                    }}),
    [](const auto& info) { return std::string(info.param.Name); });

// A label moved with the keys, then the units, the orientation and the ruler's units changed:
// four tasks, and four undoes give back the receipt as it was, the moved label included.
TEST_F(SettingsUndo, EarlierEditsStayBehindTheSettings) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        const QByteArray layout = LayoutBytes();
        TComponent* vendor = form->FindComponent(QStringLiteral("ppLabel192"));
        ASSERT_NE(vendor, nullptr);
        const QPoint at = ControlCenter(window, vendor);
        DragOnWorkspace(window, at, at);
        ASSERT_EQ(window->Selection(), std::vector<TComponent*>{vendor});
        PressKey(window, Qt::Key_Right, Qt::ControlModifier);
        ASSERT_FALSE(LayoutBytes() == layout) << "the label did not move";
        ASSERT_EQ(UndoCount(window), 1);
        ChooseFromMenu(window, {"Report", "Units", "Millimeters"});
        ChooseFromMenu(window, {"Report", "Landscape"});
        ChooseOnRuler(window->HorizontalRuler(), QStringLiteral("Thousandths of MM"));
        EXPECT_EQ(UndoCount(window), 4);
        for (int i = 0; i < 4; ++i)
            Edit(window, true);
        EXPECT_EQ(UndoCount(window), 0);
        EXPECT_TRUE(LayoutBytes() == layout) << StreamDifferences(layout, LayoutBytes());
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// Landscape, a label placed beyond the portrait page's width, then Portrait, whose question
// about the components beyond the page is answered OK: the label goes, in the same task as
// the orientation; Undo brings back both, Redo takes both away again.
TEST_F(SettingsUndo, ComponentsLostToANarrowerPageComeBackWithTheOrientation) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        ChooseFromMenu(window, {"Report", "Landscape"});
        QApplication::processEvents();
        TppComponent* far = PlaceFromPalette(window, "TppLabel", QPoint(900, 20));
        ASSERT_NE(far, nullptr);
        const QString name = far->Name();
        const QByteArray layout = LayoutBytes();
        const int count = UndoCount(window);
        QString question;
        // The question is a warning box of its own.
        ModalDriver box(QStringLiteral("Warning"), {Answer(mbOK, &question)});
        ChooseFromMenu(window, {"Report", "Portrait"});
        EXPECT_TRUE(box.Done());
        EXPECT_FALSE(question.isEmpty());
        ASSERT_EQ(form->FindComponent(name), nullptr) << "the label beyond the page stayed";
        EXPECT_EQ(PropText(Receipt(), "PrinterSetup.Orientation"), "poPortrait");
        EXPECT_EQ(UndoCount(window), count + 1);

        Edit(window, true);
        EXPECT_NE(form->FindComponent(name), nullptr);
        EXPECT_EQ(PropText(Receipt(), "PrinterSetup.Orientation"), "poLandscape");
        EXPECT_TRUE(LayoutBytes() == layout) << StreamDifferences(layout, LayoutBytes());
        Edit(window, false);
        EXPECT_EQ(form->FindComponent(name), nullptr);
        EXPECT_EQ(PropText(Receipt(), "PrinterSetup.Orientation"), "poPortrait");
        Edit(window, true);
        EXPECT_TRUE(LayoutBytes() == layout) << StreamDifferences(layout, LayoutBytes());
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// A dialog closed with Cancel, or with OK and nothing changed, records nothing.
TEST_F(SettingsUndo, ADialogLeftAsItWasRecordsNothing) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        const QString before = Settings();
        FromMenu(window, {"Report", "Outline Settings"}, {[window](QWidget* dialog) {
                     ClickOn(window, dialog, "cbxEnabled");
                     ClickOn(window, dialog, "btnCancel");
                 }});
        FromMenu(window, {"Report", "Find Text Settings"},
                 {[window](QWidget* dialog) { ClickOn(window, dialog, "btnOK"); }});
        FromMenu(window, {"Report", "Outline Settings"},
                 {[window](QWidget* dialog) { ClickOn(window, dialog, "btnOK"); }});
        EXPECT_EQ(Settings(), before);
        EXPECT_EQ(UndoCount(window), 0);
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// The designer's outline settings dialog while it is up.
TppOutlineSettingsDialog* OutlineDialogOf(TppDesignerWindow* window) {
    for (int i = 0; i < window->ComponentCount(); ++i)
        if (auto* dialog = dynamic_cast<TppOutlineSettingsDialog*>(window->Components(i)))
            return dialog;
    return nullptr;
}

// Report > Outline Settings..., Preview, Enabled unchecked and the preview run without the
// outline, Cancel: the outline is enabled and shown as before, in the report and in the
// saved file.
TEST_F(SettingsUndo, OutlineSettingsCancelAfterThePreviewLeavesTheOutlineOn) {
    auto outline = [&] {
        QStringList values;
        for (const char* path : {"OutlineSettings.Enabled", "OutlineSettings.Visible",
                                 "OutlineSettings.CreatePageNodes", "OutlineSettings.CreateNode"})
            values << QLatin1String(path) + QLatin1Char('=') +
                          PropText(Receipt(), QLatin1String(path));
        return values.join(QLatin1Char(' '));
    };
    const QString before = outline();
    ASSERT_EQ(before, "OutlineSettings.Enabled=True OutlineSettings.Visible=True "
                      "OutlineSettings.CreatePageNodes=True OutlineSettings.CreateNode=True");
    ClickSave();
    const QByteArray saved = ReadAll(TemplateFile());
    ASSERT_FALSE(saved.isEmpty());
    int runs = 0;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        FromMenu(window, {"Report", "Outline Settings"}, {[&](QWidget* dialog) {
                     TppOutlineSettingsDialog* settings = OutlineDialogOf(window);
                     ASSERT_NE(settings, nullptr);
                     settings->PreviewButton()->Click();
                     ASSERT_NE(settings->PreviewThread(), nullptr) << "no preview";
                     auto ran = [settings](int done) {
                         return QTest::qWaitFor(
                             [&] { return settings->PreviewThread()->Runs() > done; }, 20000);
                     };
                     ASSERT_TRUE(ran(0));
                     runs = settings->PreviewThread()->Runs();
                     ClickOn(window, dialog, "cbxEnabled");
                     ASSERT_TRUE(ran(runs)) << "the preview did not run without the outline";
                     runs = settings->PreviewThread()->Runs();
                     ClickOn(window, dialog, "btnCancel");
                 }});
        EXPECT_EQ(UndoCount(window), 0);
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_GE(runs, 2);
    EXPECT_EQ(outline(), before);
    ClickSave();
    EXPECT_TRUE(ReadAll(TemplateFile()) == saved) << "the saved file differs";
}

} // namespace settingsundo_test
