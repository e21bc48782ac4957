/*
 * Works the main window and its designer with mouse, keys and menus as a user would, and reads the
 * outcome back from widgets, properties and stored files. Where an action opens a modal window,
 * one order holds: the ModalDriver with its steps is built first, then the action runs, and the
 * steps answer the window before the action returns. A driver built after the action would come
 * too late. Done() is then checked, so a dialog that did not come up fails the test.
 */
#include "app_fixtures.h"

#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/designer.h"
#include "designer/core/designerwindow.h"
#include "designer/core/workspace/workspace.h"
#include "designer/tools/inspector/inspector.h"
#include "designer/tools/inspector/inspectoritem.h"
#include "designer/tools/toolbars/toolbarlink.h"
#include "designer/tools/toolbars/toolbarmanager.h"
#include "designer/tools/trees/datatreewindow.h"
#include "designer/tools/trees/reporttreeview.h"
#include "designer/tools/trees/reporttreewindow.h"
#include "platform/core/component.h"
#include "platform/core/streams.h"
#include "platform/streaming/filer.h"
#include "platform/streaming/textform.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/tabs.h"
#include "platform/ui/treeview.h"
#include "report/foundation/language.h"
#include "report/foundation/librarytexts.h"
#include "report/model/components/component.h"
#include "report/model/report/report.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

void MainWindowTest::SetUp() {
    ConfigDirTest::SetUp();
    ASSERT_TRUE(work_.isValid());
    previousDir_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work_.path()));
    form = NewObject<TForm1>(nullptr);
    form->Show();
    QApplication::processEvents();
}

void MainWindowTest::TearDown() {
    // SetUp may have stopped at an assertion before the form was made.
    if (form) form->Free();
    QDir::setCurrent(previousDir_);
    ConfigDirTest::TearDown();
}

QString MainWindowTest::TemplateFile() const {
    return work_.path() + QStringLiteral("/Vantorin.rtm");
}

QString MainWindowTest::SavedTemplateText() const {
    return TemplateText(ReadAll(TemplateFile()));
}

// Writes a signature, the receipt's record and a list end, with the form as root, which has to be
// set before the component is written. The inner block flushes and ends the writer before the
// bytes are taken; otherwise those still in its buffer could be missing.
QByteArray MainWindowTest::LayoutBytes() const {
    TMemoryStream stream;
    {
        TWriter writer(stream);
        writer.SetRoot(form);
        writer.WriteSignature();
        writer.WriteComponent(Receipt());
        writer.WriteListEnd();
        writer.FlushBuffer();
    }
    return stream.Bytes();
}

// The click returns once the designer has closed again, so the driver has to be set up before this
// call, as in MoveOriginalInDesigner.
void MainWindowTest::ClickOpen() {
    QTest::mouseClick(form->Button1()->Widget(), Qt::LeftButton);
}

void MainWindowTest::ClickSave() {
    QTest::mouseClick(form->Button2()->Widget(), Qt::LeftButton);
}

// The parameter holds the bytes the template must still have after Cancel. They are compared
// inside EXPECT_TRUE so that a failure does not print two binary files.
void MainWindowTest::CloseAskedAndCancelled(const QByteArray& file) {
    QString question;
    ModalDriver close({Answer(mbCancel, &question)});
    form->Widget()->close();
    EXPECT_TRUE(close.Done());
    EXPECT_EQ(question, "Save changes to .\\Vantorin.rtm ?");
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(ReadAll(TemplateFile()) == file);
}

TppDesignerWindow* MainWindowTest::DesignerWindow() const {
    return form->ppDesigner1()->Window();
}

TppReport* MainWindowTest::Receipt() const {
    return form->rptReceipt();
}

bool IsMessageBox(QWidget* window) {
    return qobject_cast<QMessageBox*>(window) != nullptr;
}

ModalDriver::Step Answer(TMsgDlgBtn button, QString* text) {
    return [button, text](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr) << "no message box up";
        // Read before the click, which closes the box. The caller's string has to live until the
        // step has run.
        if (text) *text = box->text();
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text() == ButtonCaption(button)) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << ButtonCaption(button).toStdString();
        // Without the wanted button the box is still closed; left open, it would keep the modal
        // loop running and the test would hang.
        box->reject();
    };
}

// Makes a step that fetches the designer's window when it runs, not when it is made. An assertion
// that fails inside act leaves act alone, so the window is still closed and the blocked Open click
// returns. An empty act just opens and closes the designer.
ModalDriver::Step InDesigner(TForm1* form, std::function<void(TppDesignerWindow*)> act) {
    return [form, act = std::move(act)](QWidget*) {
        TppDesignerWindow* window = form->ppDesigner1()->Window();
        ASSERT_NE(window, nullptr);
        if (act) act(window);
        window->Close();
    };
}

void ChooseFromMenu(TppDesignerWindow* window, const QString& top, const QString& entry) {
    ChooseFromMenu(window, QStringList{top, entry});
}

void FromMenu(TppDesignerWindow* window, const char* top, const char* entry,
              std::vector<ModalDriver::Step> steps) {
    FromMenu(window, QStringList{QLatin1String(top), QLatin1String(entry)}, std::move(steps));
}

void DragOnWorkspace(TppDesignerWindow* window, QPoint from, QPoint to) {
    QWidget* ws = window->Workspace()->Widget();
    // childAt gives null over blank workspace, and the press then goes to the workspace itself.
    // Press and release use the pressed widget's coordinates, the moves those of the workspace.
    QWidget* child = ws->childAt(from);
    QWidget* pressed = child ? child : ws;
    QTest::mousePress(pressed, Qt::LeftButton, Qt::NoModifier, pressed->mapFrom(ws, from));
    // Multiplying before dividing makes the fourth move land exactly on the end point. A drag by
    // (40, 20) passes (10, 5), (20, 10) and (30, 15) from its start.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(ws, from + (to - from) * step / 4);
    QTest::mouseRelease(pressed, Qt::LeftButton, Qt::NoModifier, pressed->mapFrom(ws, to));
}

void PressKey(TppDesignerWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* widget = window->Widget();
    widget->activateWindow();
    // Qt reports a focus widget only for the active window, so the window must be active before
    // the focus is read. The key goes to the window itself when the focus lies outside it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && widget->isAncestorOf(focus) ? focus : widget, key, modifiers);
}

void ClickOnWorkspace(TppDesignerWindow* window, QPoint point) {
    QWidget* ws = window->Workspace()->Widget();
    ASSERT_EQ(ws->childAt(point), nullptr) << "a control lies there";
    QTest::mouseClick(ws, Qt::LeftButton, Qt::NoModifier, point);
}

// Picks the kind on the palette and clicks a blank spot. The new component is recognised as the
// one thing selected afterwards; another count is a failure and gives null, as does a selected
// object that is no TppComponent.
TppComponent* PlaceFromPalette(TppDesignerWindow* window, const char* kind, QPoint point) {
    window->SetComponentButton(QLatin1String(kind));
    ClickOnWorkspace(window, point);
    if (window->Selection().size() != 1) {
        ADD_FAILURE() << kind << ": " << window->Selection().size() << " selected";
        return nullptr;
    }
    return dynamic_cast<TppComponent*>(window->Selection().front());
}

// Finds the button by its object name, not its caption. The message is read before the click can
// close the dialog, and stays as it was when there is no lblMessage label.
ModalDriver::Step PressInDialog(const char* buttonName, QString* message) {
    return [buttonName, message](QWidget* window) {
        if (message)
            if (auto* label = window->findChild<QLabel*>(QStringLiteral("lblMessage")))
                *message = label->text();
        auto* button = window->findChild<QPushButton*>(QLatin1String(buttonName));
        ASSERT_NE(button, nullptr)
            << "no button " << buttonName << " in " << window->windowTitle().toStdString();
        button->click();
    };
}

QMenu* RightClickOnWorkspace(TppDesignerWindow* window, QPoint point) {
    QWidget* ws = window->Workspace()->Widget();
    QWidget* child = ws->childAt(point);
    QWidget* pressed = child ? child : ws;
    QTest::mousePress(pressed, Qt::RightButton, Qt::NoModifier, pressed->mapFrom(ws, point));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // An open popup takes the mouse, so the release goes to the menu at the same screen point,
    // converted through global coordinates. With no popup the pressed widget gets it, and the null
    // returned tells the caller that no menu came up.
    if (menu)
        QTest::mouseRelease(menu, Qt::RightButton, Qt::NoModifier,
                            menu->mapFromGlobal(pressed->mapToGlobal(pressed->mapFrom(ws, point))));
    else
        QTest::mouseRelease(pressed, Qt::RightButton, Qt::NoModifier, pressed->mapFrom(ws, point));
    return menu;
}

namespace {
// The entry of an open right-click menu chosen with the keyboard, as a user does, while the
// dialog it opens is driven.
void ChoosePopupEntry(QMenu* menu, const char* entry, ModalDriver& dialog) {
    QAction* chosen = nullptr;
    QStringList entries;
    for (QAction* a : menu->actions()) {
        entries << a->text();
        // Just the ampersand is removed here, so an entry such as "Open..." has to be named with
        // its dots, unlike in ChooseFromMenu.
        if (a->text().remove(QLatin1Char('&')) == QLatin1String(entry)) chosen = a;
    }
    ASSERT_NE(chosen, nullptr) << "no entry " << entry << ": "
                               << entries.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(chosen->isEnabled()) << entry;
    menu->setActiveAction(chosen);
    // Return on the active entry opens the dialog and comes back after it has closed. The driver
    // therefore has to exist before this function is called, and can be checked right after.
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(dialog.Done()) << entry;
    QApplication::processEvents();
}
} // namespace

void FromPopupMenu(TppDesignerWindow* window, QPoint point, const char* entry, const char* title,
                   std::vector<ModalDriver::Step> steps) {
    QMenu* menu = RightClickOnWorkspace(window, point);
    ASSERT_NE(menu, nullptr) << "no menu opened";
    ModalDriver dialog(QLatin1String(title), std::move(steps));
    ChoosePopupEntry(menu, entry, dialog);
}

void FromPopup(TppDesignerWindow* window, TComponent* component, const char* entry,
               std::vector<ModalDriver::Step> steps) {
    ASSERT_NE(component, nullptr);
    QMenu* menu = RightClickOnWorkspace(window, ControlCenter(window, component));
    ASSERT_NE(menu, nullptr) << "no menu opened on " << component->Name().toStdString();
    ModalDriver dialog(std::move(steps));
    ChoosePopupEntry(menu, entry, dialog);
}

// The centre in the coordinates the mouse helpers take: left 10 and width 21 give x = 20, as the
// half is cut to 10. A component without a design control is a failure and gives (0, 0).
QPoint ControlCenter(TppDesignerWindow* window, TComponent* component) {
    TppDesignControl* control =
        window->ControlManager()->FindDesignControl(dynamic_cast<TppComponent*>(component));
    if (!control) {
        ADD_FAILURE() << "no design control for " << component->Name().toStdString();
        return {};
    }
    return {control->Left() + control->Width() / 2, control->Top() + control->Height() / 2};
}

void MoveOriginalInDesigner(MainWindowTest& test) {
    TForm1* form = test.form;
    ModalDriver user(InDesigner(form, [form](TppDesignerWindow* window) {
        // Looked up now: Open may have loaded the layout afresh.
        TComponent* original = form->FindComponent(QStringLiteral("ppLabel210"));
        ASSERT_NE(original, nullptr);
        const QPoint from = ControlCenter(window, original);
        DragOnWorkspace(window, from, from + QPoint(40, 20));
    }));
    test.ClickOpen();
    ASSERT_TRUE(user.Done());
}

// Follows a dotted path through object properties and gives the last one as text. For "Font.Color"
// the loop moves from the object to its Font, and Color is then read there. An unknown name or a
// null object on the way gives "<no Font.Color>", so a comparison fails with a readable text
// instead of a crash.
QString PropText(TObject* object, const QString& path) {
    const QStringList parts = path.split(QLatin1Char('.'));
    TObject* target = object;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const TPropInfo* prop = target ? GetPropInfo(target, parts[i]) : nullptr;
        if (!prop) return QStringLiteral("<no %1>").arg(path);
        target = GetObjectProp(target, prop);
    }
    const TPropInfo* prop = target ? GetPropInfo(target, parts.back()) : nullptr;
    if (!prop) return QStringLiteral("<no %1>").arg(path);
    switch (prop->Kind()) {
    case tkInteger:
    case tkInt64:
    case tkChar:
    case tkWChar:
        return QString::number(GetOrdProp(target, prop));
    case tkEnumeration:
        return GetEnumProp(target, prop);
    case tkSet:
        return SetToString(prop->PropType, static_cast<std::uint32_t>(GetOrdProp(target, prop)));
    case tkFloat:
        return QString::number(GetFloatProp(target, prop));
    // A reference to a component shows as its name; null and objects that are no components both
    // show as empty.
    case tkClass: {
        auto* component = dynamic_cast<TComponent*>(GetObjectProp(target, prop));
        return component ? component->Name() : QString();
    }
    case tkMethod:
        return GetMethodProp(target, prop).Name;
    default:
        return GetStrProp(target, prop);
    }
}

// Scans the file line by line. A bracketed line switches the section on or off, so the same key in
// another section is passed over. The first "key=" in the section wins, whatever its case; an
// empty value gives an empty text, a missing one "(none)".
QString MainWindowTest::StoredSetting(const QString& section, const QString& key) const {
    const QStringList lines =
        QString::fromUtf8(ReadAll(PathOf(QStringLiteral("Quorvex.ini")))).split(QLatin1Char('\n'));
    bool inSection = false;
    for (const QString& line : lines) {
        const QString text = line.trimmed();
        if (text.startsWith(QLatin1Char('[')))
            inSection = text.compare(QLatin1Char('[') + section + QLatin1Char(']'),
                                     Qt::CaseInsensitive) == 0;
        else if (inSection && text.startsWith(key + QLatin1Char('='), Qt::CaseInsensitive))
            return text.mid(key.size() + 1);
    }
    return QStringLiteral("(none)");
}

QString TemplateText(const QByteArray& bytes) {
    TMemoryStream binary;
    binary.Write(bytes.constData(), bytes.size());
    // Writing leaves the position at the end, and the converter reads from where the stream
    // stands.
    binary.SetPosition(0);
    TMemoryStream text;
    ObjectBinaryToText(binary, text);
    return QString::fromLatin1(text.Bytes());
}

// Looks among the components owned by the designer's window, then among the application's, for the
// form whose widget is this dialog.
TForm* DialogForm(TppDesignerWindow* window, QWidget* dialog) {
    for (TComponent* owner :
         {static_cast<TComponent*>(window), static_cast<TComponent*>(Application())})
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (auto* form = dynamic_cast<TForm*>(owner->Components(i));
                form && form->HasWidget() && form->Widget() == dialog)
                return form;
    ADD_FAILURE() << "no dialog of the designer is up";
    return nullptr;
}

ModalDriver::Step ChooseFile(const QString& path) {
    return [path](QWidget* window) {
        // The standard dialog, or the template's Open and Save dialogs that hold one.
        auto* chooser = qobject_cast<QFileDialog*>(window);
        if (!chooser) chooser = window->findChild<QFileDialog*>(QStringLiteral("fileChooser"));
        ASSERT_NE(chooser, nullptr) << window->windowTitle().toStdString();
        // While the name line has the focus, QFileDialog::selectFile leaves its text alone, and
        // accept would then take the old name.
        if (auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->clearFocus();
        chooser->selectFile(path);
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(chooser)->accept();
    };
}

void ChooseFromMenu(TppDesignerWindow* window, const QStringList& path) {
    // Strips what a user does not read as the name: "&Open...\tCtrl+O" becomes "Open". Paths are
    // therefore given without dots or ampersands.
    auto plain = [](QString text) {
        return text.section(QLatin1Char('\t'), 0, 0)
            .remove(QLatin1Char('&'))
            .remove(QStringLiteral("..."))
            .trimmed();
    };
    QMenuBar* bar = window->MenuBar();
    ASSERT_NE(bar, nullptr);
    QList<QAction*> actions = bar->actions();
    for (qsizetype level = 0; level < path.size(); ++level) {
        QAction* found = nullptr;
        QStringList entries;
        for (QAction* action : actions) {
            entries << action->text();
            if (plain(action->text()) == path[level]) found = action;
        }
        ASSERT_NE(found, nullptr) << "no entry " << path[level].toStdString() << " in "
                                  << path.mid(0, level).join(QLatin1Char('>')).toStdString() << ": "
                                  << entries.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(found->isEnabled()) << path[level].toStdString();
        if (QMenu* menu = found->menu(); menu && level + 1 < path.size()) {
            ASSERT_TRUE(menu->isEnabled()) << path[level].toStdString();
            // The menu is never really shown, so its signal is sent by hand; entries filled in or
            // enabled at that moment would otherwise be out of date. The actions are read after it
            // for that reason.
            Q_EMIT menu->aboutToShow();
            actions = menu->actions();
            continue;
        }
        // Reached by an entry without a submenu or by the last name of the path. Names left over
        // mean that the path goes deeper than the menu does.
        ASSERT_EQ(level + 1, path.size()) << path[level].toStdString() << " has no submenu";
        found->trigger();
        return;
    }
}

void FromMenu(TppDesignerWindow* window, const QStringList& path,
              std::vector<ModalDriver::Step> steps) {
    ModalDriver dialog(std::move(steps));
    ChooseFromMenu(window, path);
    EXPECT_TRUE(dialog.Done()) << path.join(QLatin1Char('>')).toStdString();
}

namespace {
QStringList TextLines(const QByteArray& bytes) {
    try {
        // Bytes that cannot be converted become one line of text, so the comparison still gives a
        // result to print.
        return TemplateText(bytes).split(QLatin1Char('\n'));
    } catch (...) {
        return {QStringLiteral("<not a component stream>")};
    }
}
} // namespace

// Compares by line number and puts the latest "object" line of the first stream before a
// difference, as in "object A: TLabel: Left = 1 -> Left = 2". Past the end of the shorter text
// value() gives an empty string, so extra lines show up too. An inserted line shifts the rest,
// which then differ as well.
QStringList DifferingLines(const QByteArray& first, const QByteArray& second) {
    const QStringList a = TextLines(first);
    const QStringList b = TextLines(second);
    QStringList out;
    QString object;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = a.value(i).trimmed();
        const QString y = b.value(i).trimmed();
        if (x.startsWith(QStringLiteral("object "))) object = x;
        if (x != y) out << object + QStringLiteral(": ") + x + QStringLiteral(" -> ") + y;
    }
    return out;
}

std::string StreamDifferences(const QByteArray& first, const QByteArray& second) {
    // The first 20 differences are enough for a failure message; equal texts give an empty string.
    return DifferingLines(first, second).mid(0, 20).join(QLatin1Char('\n')).toStdString();
}

// Finds the window through the toolbar manager and, when it is hidden, clicks the menu entry with
// the same caption. A visible tree is not clicked. Null comes back without a test failure, so
// callers have to check it.
TppReportTreeWindow* ShowReportTree(TppDesignerWindow* window) {
    auto* link = dynamic_cast<TppDesignerToolbarLink*>(window->Toolbars());
    TppToolbarManager* manager = link ? link->Manager() : nullptr;
    auto* tree = manager ? dynamic_cast<TppReportTreeWindow*>(
                               manager->FindToolWindow(QStringLiteral("ReportOutline")))
                         : nullptr;
    if (!tree) return nullptr;
    TMenuItem* root = manager->ToolbarsMenu();
    for (int i = 0; i < root->Count(); ++i)
        if (root->Items(i)->Caption() == tree->Caption() && !tree->Visible())
            root->Items(i)->Click();
    QApplication::processEvents();
    return tree;
}

TppAutoLayoutManager* ShowLayoutTab(TppDesignerWindow* window) {
    auto* link = dynamic_cast<TppDesignerToolbarLink*>(window->Toolbars());
    auto* tree = link ? dynamic_cast<TppDataTreeWindow*>(
                            link->Manager()->FindToolWindow(QStringLiteral("DataTree")))
                      : nullptr;
    if (!tree) {
        ADD_FAILURE() << "no Data Tree";
        return nullptr;
    }
    tree->Show();
    TPageControl* pages = nullptr;
    for (TControl* control : tree->FormControls())
        if (auto* p = dynamic_cast<TPageControl*>(control)) pages = p;
    // Pages count from 0, so this is the second tab. The layout manager is handed out after the
    // page has been selected and pending events have run.
    if (!pages || !pages->SelectPage(pages->Pages(1))) {
        ADD_FAILURE() << "no Layout tab";
        return nullptr;
    }
    QApplication::processEvents();
    return tree->LayoutManager();
}

QLineEdit* EditTreeNode(TppReportTreeWindow* tree, TComponent* object) {
    if (!tree || !object) {
        ADD_FAILURE() << "no tree or no object";
        return nullptr;
    }
    tree->SelectObject(object);
    TTreeNode* node = nullptr;
    // node is set by FindNode and used only when the object was found. EditText then opens the
    // editor, which is looked up below as a line edit inside the tree's widget.
    if (!tree->ObjectOutline()->FindNode(object, node) || !node->EditText()) {
        ADD_FAILURE() << "no node to edit for " << object->Name().toStdString();
        return nullptr;
    }
    auto* outline = qobject_cast<QTreeWidget*>(tree->ObjectOutline()->Widget());
    auto* editor = outline ? outline->findChild<QLineEdit*>() : nullptr;
    EXPECT_NE(editor, nullptr) << "no editor on " << object->Name().toStdString();
    return editor;
}

QWidget* TypeOnShow(TForm* form, QWidget* dialog, const char* name, const QString& text) {
    QWidget* edit = dialog->findChild<QWidget*>(QLatin1String(name));
    if (!form || !edit) {
        ADD_FAILURE() << "no " << name;
        return nullptr;
    }
    // A page of a QTabWidget sits in an inner stack, and the stack's parent is the tab widget. The
    // walk goes up to the top, so an edit inside nested tabs has each page around it brought
    // forward; on a hidden page it could not take the focus.
    for (QWidget* page = edit; page; page = page->parentWidget()) {
        QWidget* stack = page->parentWidget();
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(page) >= 0) tabs->setCurrentWidget(page);
    }
    form->SetActiveControl(edit);
    auto* line = qobject_cast<QLineEdit*>(edit);
    // A combo box that is not editable has no line, which is reported below as taking no typing.
    if (auto* combo = qobject_cast<QComboBox*>(edit)) line = combo->lineEdit();
    if (!line) {
        ADD_FAILURE() << name << " takes no typing";
        return edit;
    }
    line->selectAll();
    // Delete removes the selected old text first, so that an empty new text leaves the field
    // empty.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    return edit;
}

TppJvInspector* InspectorOf(TppDesignerWindow* window) {
    TppReportTreeWindow* tree = ShowReportTree(window);
    return tree ? dynamic_cast<TppJvInspector*>(tree->InspectorControl()) : nullptr;
}

namespace {

// Lists a row before its children and goes down to any depth: "Font" is followed by "Font.Color".
// These are the paths that FindItem is given in ClickRow.
void AddRowPaths(const QStandardItem* parent, const QString& prefix, QStringList& paths) {
    for (int i = 0; i < parent->rowCount(); ++i) {
        const QString path = prefix + parent->child(i, 0)->text();
        paths << path;
        AddRowPaths(parent->child(i, 0), path + QLatin1Char('.'), paths);
    }
}

// Answers what an edit brings up: a message box with OK, any other window by closing it.
ModalDriver::Step AnswerAnything(RowTyping& typing) {
    // The step holds a reference, so typing has to outlive the driver. Texts of several boxes are
    // joined with line breaks.
    return [&typing](QWidget* window) {
        if (IsMessageBox(window)) {
            QString said;
            Answer(mbOK, &said)(window);
            typing.Said += (typing.Said.isEmpty() ? QString() : QStringLiteral("\n")) + said;
            return;
        }
        typing.Dialog = window->windowTitle();
        window->close();
    };
}

} // namespace

QStringList RowPaths(TppJvInspector* inspector) {
    QStringList paths;
    QStandardItemModel* model = inspector->Model();
    for (int i = 0; i < model->rowCount(); ++i)
        AddRowPaths(model->item(i, 0), QString(), paths);
    return paths;
}

QModelIndex ClickRow(TppJvInspector* inspector, const QString& path) {
    QApplication::processEvents();
    TppInspectorItem* item = inspector->FindItem(path);
    if (!item) {
        ADD_FAILURE() << "no row " << path.toStdString();
        return {};
    }
    QTreeView* view = inspector->View();
    view->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(view->window())) {
        ADD_FAILURE() << "the inspector's window is not active";
        return {};
    }
    const QModelIndex index = inspector->ValueIndex(item);
    // A row under a collapsed parent has no rectangle to click, so its ancestors are opened first;
    // the tree keeps that state on column 0. The click goes to the name column, while the value's
    // index is returned.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        view->expand(up.siblingAtColumn(0));
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(index.siblingAtColumn(0)).center());
    return index;
}

// The first click, in ClickRow, selects the row and the second, on the value, opens its editor.
// The editor is recognised as the focused widget inside the view; null means that none opened.
QWidget* OpenRowEditor(TppJvInspector* inspector, const QString& path) {
    const QModelIndex index = ClickRow(inspector, path);
    if (!index.isValid()) return nullptr;
    QTreeView* view = inspector->View();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    return focus && view->isAncestorOf(focus) ? focus : nullptr;
}

RowTyping TypeIntoRow(TppJvInspector* inspector, const QString& path, const QString& text) {
    RowTyping typing;
    QWidget* focus = OpenRowEditor(inspector, path);
    auto* combo = qobject_cast<QComboBox*>(focus);
    auto* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(focus);
    // A read-only line counts as none. With a combo box the keys then go to the box itself and
    // pick from its list; with neither, typing comes back with Edited still false.
    if (line && line->isReadOnly()) line = nullptr;
    if (!line && !combo) return typing;
    typing.Edited = true;
    // Windows that come up over the one modal now (the designer).
    ModalDriver answers(
        [under = QApplication::activeModalWidget()](QWidget* window) { return window != under; },
        {AnswerAnything(typing), AnswerAnything(typing), AnswerAnything(typing)});
    // The keys go where the focus is: an editable list passes them to its line.
    if (line) line->selectAll();
    if (line && text.isEmpty())
        QTest::keyClick(focus, Qt::Key_Delete);
    else
        QTest::keyClicks(focus, text);
    QTest::keyClick(focus, Qt::Key_Return);
    // Several rounds, because an event handled in one can post others for the next.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // An editor that Return left open is left, as a click elsewhere leaves it.
    QTreeView* view = inspector->View();
    // An editor still sitting on the current cell means that Return did not close it. This is
    // noted for the test, and moving the focus to the view then ends the edit.
    if (view->indexWidget(view->currentIndex())) {
        typing.OpenAfterReturn = true;
        view->setFocus(Qt::MouseFocusReason);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    return typing;
}

// Tells whether a message is one of the library's texts. The patterns are built once, on the first
// call. A text such as "Cannot find <name>" is escaped, its placeholder becomes ".*", and the
// whole is anchored with an optional full stop, so "Cannot find abc." matches. A placeholder may
// also span several lines.
bool InLibraryWords(const QString& message) {
    static const QList<QRegularExpression> words = [] {
        QList<QRegularExpression> all;
        for (const TppLibraryText& t : ppLibraryTexts()) {
            QString pattern = QRegularExpression::escape(QString::fromUtf16(t.Text));
            // Placeholders stand for anything.
            pattern.replace(QRegularExpression(QStringLiteral("\\\\<[^>]*\\\\>")),
                            QStringLiteral(".*"));
            all << QRegularExpression(QStringLiteral("^%1\\.?$").arg(pattern),
                                      QRegularExpression::DotMatchesEverythingOption);
        }
        return all;
    }();
    // A message that ends with a space and language text 59 is accepted without trying the
    // patterns.
    if (message.endsWith(QLatin1Char(' ') + ppGetLanguageText(59))) return true;
    for (const QRegularExpression& w : words)
        if (w.match(message).hasMatch()) return true;
    return false;
}
