// One walk over every row of the Object Inspector, on one object of every kind the receipt's
// designer can show there: each kind of component placed from the palette, the bands (a
// group's too), and the report. Hostile texts are typed into every row that takes typing,
// and every check box is clicked, as a user would. Nothing may crash; a refusal changes
// nothing, leaves no undo step and says why in the library's words; an accepted value is one
// undo step, and Ctrl+Z gives back the layout byte for byte. A door that takes a value
// without a word, or refuses in words of its own, shows here whichever row it is.

#include "app_fixtures.h"
#include "designer/core/controls/bandcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/tools/inspector/inspector.h"
#include "designer/tools/inspector/inspectoritem.h"
#include "designer/tools/trees/reporttreewindow.h"
#include "report/components/layout/customregion.h"
#include "report/model/bands/band.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"
#include "tests/designer/dialogs/dialog_support.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace inspector_walk_test {

// The object the walk goes over, made or found in the designer: its name.
using Make = std::function<QString(TppDesignerWindow*, TForm1*)>;

struct Walked {
    const char* Name;
    Make Object;
};

void PrintTo(const Walked& w, std::ostream* os) {
    *os << w.Name;
}

// A component of that kind placed on the header's empty right-hand side.
Make Placed(const char* kind) {
    return [kind](TppDesignerWindow* window, TForm1* form) {
        const int top = form->rptReceipt()->GetBand(ppbtHeader, 0)->spTop();
        TComponent* placed = PlaceFromPalette(window, kind, QPoint(560, top + 8));
        return placed ? placed->Name() : QString();
    };
}

// A region placed as above with two labels dropped into it: the region, or its first child.
Make RegionWithChildren(bool child) {
    return [child](TppDesignerWindow* window, TForm1* form) {
        auto* region =
            dynamic_cast<TppCustomRegion*>(form->FindComponent(Placed("TppRegion")(window, form)));
        if (!region) return QString();
        const QPoint center = ControlCenter(window, region);
        for (int dx : {-20, 10})
            PlaceFromPalette(window, "TppLabel", center + QPoint(dx, -4));
        if (region->GetObjectCount() != 2) return QString();
        return child ? region->GetObject(0)->Name() : region->Name();
    };
}

Make Existing(const char* name) {
    return [name](TppDesignerWindow*, TForm1*) { return QString::fromLatin1(name); };
}

// A band the Report menu adds.
Make AddedBand(const char* entry, int type) {
    return [entry, type](TppDesignerWindow* window, TForm1* form) {
        ChooseFromMenu(window, {"Report", QLatin1String(entry)});
        QApplication::processEvents();
        TppBand* band = form->rptReceipt()->GetBand(type, 0);
        return band ? band->Name() : QString();
    };
}

// Report > Groups: a group breaking on a label, kept with OK; one of its bands (the Report
// Tree shows a group's bands, not the group).
Make GroupBand(bool header) {
    return [header](TppDesignerWindow* window, TForm1*) {
        FromMenu(window, "Report", "Groups", {[](QWidget* dialog) {
                     ClickRadio(dialog, "rdbCustomField");
                     ASSERT_TRUE(Choose(dialog, "cbxBreakDescriptions", QStringLiteral("Label206"),
                                        Qt::MatchContains));
                     Click(dialog, "btnAdd");
                     Click(dialog, "btnOK");
                 }});
        TppCustomReport* report = window->MainReport();
        if (report->GroupCount() != 1) return QString();
        TppGroup* group = report->Groups(0);
        TppBand* band = header ? group->HeaderBand() : group->FooterBand();
        return band ? band->Name() : QString();
    };
}

const char* const kHostile[] = {"abc", "", "1e30", "-5", "2147483648", "1e4000"};

class InspectorWalk : public MainWindowTest, public ::testing::WithParamInterface<Walked> {
protected:
    // The object shown in the inspector, selected in the Report Tree when it is not.
    TppJvInspector* Showing(TppDesignerWindow* window, const QString& name) {
        TComponent* object = form->FindComponent(name);
        if (!object) {
            ADD_FAILURE() << name.toStdString() << " is gone";
            return nullptr;
        }
        TppJvInspector* inspector = InspectorOf(window);
        if (!inspector) return nullptr;
        if (inspector->InspectedObject() != object) {
            ShowReportTree(window)->SelectObject(object);
            QApplication::processEvents();
        }
        if (inspector->InspectedObject() != object) {
            ADD_FAILURE() << name.toStdString() << " is not shown";
            return nullptr;
        }
        return inspector;
    }

    // What the edit did to the layout, judged; an accepted change is undone.
    void Judge(TppDesignerWindow* window, const QString& what, const QByteArray& before, int steps,
               const RowTyping& typing) {
        TppUndoManager* undo = window->UndoManager();
        const QByteArray after = LayoutBytes();
        EXPECT_TRUE(typing.Dialog.isEmpty())
            << what.toStdString() << ": brought up " << typing.Dialog.toStdString();
        EXPECT_FALSE(typing.OpenAfterReturn) << what.toStdString() << ": Return took nothing";
        if (!typing.Said.isEmpty()) {
            EXPECT_TRUE(InLibraryWords(typing.Said))
                << what.toStdString() << ": refused in other words: " << typing.Said.toStdString();
            EXPECT_TRUE(after == before) << what.toStdString() << ": refused, yet changed "
                                         << StreamDifferences(before, after);
            EXPECT_EQ(undo->GetUndoCount(), steps) << what.toStdString() << ": refused";
            if (after == before) return;
        } else if (after == before) {
            EXPECT_EQ(undo->GetUndoCount(), steps) << what.toStdString() << ": a step, no change";
            return;
        }
        EXPECT_EQ(undo->GetUndoCount(), steps + 1) << what.toStdString() << ": taken";
        PressKey(window, Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_TRUE(LayoutBytes() == before)
            << what.toStdString() << ": undone to " << StreamDifferences(before, LayoutBytes());
    }

    // A check box row clicked.
    static RowTyping Toggle(TppJvInspector* inspector, const QString& path) {
        RowTyping typing;
        TppInspectorItem* item = inspector->FindItem(path);
        if (!item) return typing;
        QTreeView* view = inspector->View();
        view->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(view->window())) return typing;
        const QModelIndex index = inspector->ValueIndex(item);
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            view->expand(up.siblingAtColumn(0));
        view->scrollTo(index);
        ModalDriver answers([under = QApplication::activeModalWidget()](
                                QWidget* window) { return window != under; },
                            {[&typing](QWidget* window) {
                                QString said;
                                if (IsMessageBox(window)) {
                                    Answer(mbOK, &said)(window);
                                    typing.Said = said;
                                } else {
                                    typing.Dialog = window->windowTitle();
                                    window->close();
                                }
                            }});
        const QRect cell = view->visualRect(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() + 10, cell.center().y()));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        typing.Edited = true;
        return typing;
    }
};

TEST_P(InspectorWalk, EveryRowRefusesInTheLibrarysWordsOrIsUndoneExactly) {
    const Walked& w = GetParam();
    int rows = 0;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        const QString name = w.Object(window, form);
        ASSERT_FALSE(name.isEmpty());
        TppJvInspector* inspector = Showing(window, name);
        ASSERT_NE(inspector, nullptr);
        const QStringList paths = RowPaths(inspector);
        for (const QString& path : paths) {
            inspector = Showing(window, name);
            ASSERT_NE(inspector, nullptr);
            TppInspectorItem* item = inspector->FindItem(path);
            if (!item) continue;
            if (item->HasFlag(iifCheckBox)) {
                if (item->HasFlag(iifReadOnly)) continue;
                ++rows;
                const QByteArray before = LayoutBytes();
                const int steps = window->UndoManager()->GetUndoCount();
                Judge(window, path + QStringLiteral(" clicked"), before, steps,
                      Toggle(inspector, path));
                continue;
            }
            if (item->HasFlag(iifReadOnly) && !item->HasFlag(iifEditButton)) continue;
            for (const char* text : kHostile) {
                inspector = Showing(window, name);
                ASSERT_NE(inspector, nullptr);
                const QByteArray before = LayoutBytes();
                const int steps = window->UndoManager()->GetUndoCount();
                const RowTyping typing = TypeIntoRow(inspector, path, QLatin1String(text));
                if (!typing.Edited) break;
                if (text == kHostile[0]) ++rows;
                Judge(window, QStringLiteral("%1 = '%2'").arg(path, QLatin1String(text)), before,
                      steps, typing);
            }
        }
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
    EXPECT_GT(rows, 0) << "no row took typing";
}

// Each component kind and band, as the walks below go over them.
std::vector<Walked> ComponentsAndBands() {
    return {Walked{"Label", Placed("TppLabel")},
            Walked{"Memo", Placed("TppMemo")},
            Walked{"RichText", Placed("TppRichText")},
            Walked{"SystemVariable", Placed("TppSystemVariable")},
            Walked{"Variable", Placed("TppVariable")},
            Walked{"Image", Placed("TppImage")},
            Walked{"Shape", Placed("TppShape")},
            Walked{"Line", Placed("TppLine")},
            Walked{"BarCode", Placed("TppBarCode")},
            Walked{"DBText", Placed("TppDBText")},
            Walked{"DBMemo", Placed("TppDBMemo")},
            Walked{"DBRichText", Placed("TppDBRichText")},
            Walked{"DBCalc", Placed("TppDBCalc")},
            Walked{"DBImage", Placed("TppDBImage")},
            Walked{"DBBarCode", Placed("TppDBBarCode")},
            Walked{"Region", Placed("TppRegion")},
            Walked{"RegionWithChildren", RegionWithChildren(false)},
            Walked{"ChildOfRegion", RegionWithChildren(true)},
            Walked{"SubReport", Placed("TppSubReport")},
            Walked{"PageBreak", Placed("TppPageBreak")},
            Walked{"HeaderBand", Existing("ppHeaderBand14")},
            Walked{"DetailBand", Existing("ppDetailBand17")},
            Walked{"TitleBand", AddedBand("Title", ppbtTitle)},
            Walked{"FooterBand", AddedBand("Footer", ppbtFooter)},
            Walked{"GroupHeaderBand", GroupBand(true)},
            Walked{"GroupFooterBand", GroupBand(false)}};
}

std::vector<Walked> WithReport(std::vector<Walked> walked) {
    walked.push_back(Walked{"Report", Existing("rptReceipt")});
    return walked;
}

INSTANTIATE_TEST_SUITE_P(Objects, InspectorWalk,
                         ::testing::ValuesIn(WithReport(ComponentsAndBands())),
                         [](const auto& info) { return std::string(info.param.Name); });

// The right-click menu of each component kind and of the bands. Every entry that takes no
// dialog (the toggles and choices): chosen, undone, redone and undone again, the layout
// compared byte for byte each time; an entry that changes nothing leaves no step. Every entry
// that opens a window: answered with Cancel, then with OK on what it shows, the layout as it
// was and no step.
class MenuWalk : public MainWindowTest, public ::testing::WithParamInterface<Walked> {
protected:
    // The rich text's editor and the sub-report's choice of its drill-down component open a
    // window, as the entries whose caption ends in "..." do.
    static bool OpensWindow(QString text) {
        text.remove(QLatin1Char('&'));
        return text.endsWith(QLatin1String("...")) || text == QLatin1String("Edit") ||
               text == QLatin1String("Drill Down");
    }
    // Where a right-click opens the object's menu: its control, or the band's empty strip.
    static QPoint MenuPoint(TppDesignerWindow* window, TComponent* object) {
        if (auto* band = dynamic_cast<TppBand*>(object)) {
            TppBandControl* strip = window->ControlManager()->FindBandControl(band);
            if (!strip) return {};
            return {strip->Left() + strip->Width() / 2, strip->Top() + strip->Height() / 2};
        }
        return ControlCenter(window, object);
    }
    QMenu* MenuOf(TppDesignerWindow* window, const QString& name) {
        TComponent* object = form->FindComponent(name);
        return object ? RightClickOnWorkspace(window, MenuPoint(window, object)) : nullptr;
    }
    // The enabled entries of the object's menu that open a window, or that do not.
    QStringList Entries(TppDesignerWindow* window, const QString& name, bool windows) {
        QMenu* menu = MenuOf(window, name);
        if (!menu) {
            ADD_FAILURE() << "no menu";
            return {};
        }
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isEnabled() && !a->menu() &&
                OpensWindow(a->text()) == windows)
                texts << a->text();
        menu->hide();
        QApplication::processEvents();
        return texts;
    }
    // The entry chosen from a menu opened afresh, as the keyboard chooses it; false when it is
    // not there or not enabled now.
    bool ChooseEntry(TppDesignerWindow* window, const QString& name, const QString& text) {
        QMenu* menu = MenuOf(window, name);
        if (!menu) return false;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == text) chosen = a;
        if (!chosen || !chosen->isEnabled()) {
            menu->hide();
            return false;
        }
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
        QApplication::processEvents();
        return true;
    }
};

TEST_P(MenuWalk, EveryEntryIsUndoneAndRedoneWhole) {
    const Walked& w = GetParam();
    int entries = 0;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        const QString name = w.Object(window, form);
        ASSERT_FALSE(name.isEmpty());
        TppUndoManager* undo = window->UndoManager();
        for (const QString& text : Entries(window, name, false)) {
            SCOPED_TRACE(text.toStdString());
            const QByteArray before = LayoutBytes();
            const int steps = undo->GetUndoCount();
            {
                AnsweringMessages answers;
                if (!ChooseEntry(window, name, text)) continue;
            }
            ++entries;
            const QByteArray after = LayoutBytes();
            if (after == before) {
                EXPECT_EQ(undo->GetUndoCount(), steps) << "a step that changes nothing";
                continue;
            }
            ASSERT_EQ(undo->GetUndoCount(), steps + 1);
            PressKey(window, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(LayoutBytes() == before) << StreamDifferences(before, LayoutBytes());
            PressKey(window, Qt::Key_Y, Qt::ControlModifier);
            EXPECT_TRUE(LayoutBytes() == after) << StreamDifferences(after, LayoutBytes());
            PressKey(window, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(LayoutBytes() == before) << StreamDifferences(before, LayoutBytes());
        }
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
    EXPECT_GT(entries, 0) << "no entry was chosen";
}

// The window's button of that caption clicked; Cancel is Escape where there is none.
bool Answer(QWidget* window, const QString& caption) {
    if (QPushButton* button = CaptionedButton(window, caption)) {
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    if (caption != QLatin1String("Cancel")) return false;
    PressEscape(window);
    return true;
}

TEST_P(MenuWalk, EveryDialogLeftWithCancelOrAnUnchangedOKChangesNothing) {
    const Walked& w = GetParam();
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        const QString name = w.Object(window, form);
        ASSERT_FALSE(name.isEmpty());
        TppUndoManager* undo = window->UndoManager();
        QWidget* designer = QApplication::activeModalWidget();
        for (const QString& text : Entries(window, name, true))
            for (const QString& caption : {QStringLiteral("Cancel"), QStringLiteral("OK")}) {
                SCOPED_TRACE((text + QLatin1String(", ") + caption).toStdString());
                const QByteArray before = LayoutBytes();
                const int steps = undo->GetUndoCount();
                bool answered = false;
                // A window with no OK (a file chooser) is left with Cancel and not judged.
                ModalDriver dialog([designer](QWidget* w) { return w != designer; },
                                   {[&](QWidget* w) {
                                       answered = Answer(w, caption);
                                       if (!answered) Answer(w, QStringLiteral("Cancel"));
                                   }});
                {
                    AnsweringMessages answers;
                    if (!ChooseEntry(window, name, text)) break;
                }
                EXPECT_TRUE(dialog.Ran()) << "no window came up";
                if (!answered) continue;
                EXPECT_TRUE(LayoutBytes() == before) << StreamDifferences(before, LayoutBytes());
                EXPECT_EQ(undo->GetUndoCount(), steps);
            }
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

INSTANTIATE_TEST_SUITE_P(Objects, MenuWalk, ::testing::ValuesIn(ComponentsAndBands()),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace inspector_walk_test
