#pragma once
// The main window made from its stored form, in a scratch current directory (where Open
// and Save find "Vantorin.rtm") with a scratch settings folder. Message boxes are the
// standard ones, answered as a user would through ModalDriver.

#include "app/form1.h"
#include "platform/ui/dialogs.h"
#include "tests/platform/storage/storage_fixture.h"
#include "tests/support/modal_driver.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

class QLineEdit;
class QMenu;
class QModelIndex;
class QWidget;
class TComponent;
class TForm;
class TObject;
class TppAutoLayoutManager;
class TppComponent;
class TppDesignerWindow;
class TppJvInspector;
class TppReport;
class TppReportTreeWindow;

class MainWindowTest : public ConfigDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // "Vantorin.rtm" in the scratch current directory.
    QString TemplateFile() const;
    // The receipt as a binary template, written without touching its modified mark.
    QByteArray LayoutBytes() const;
    // "Vantorin.rtm" as Save wrote it, in the text form of the component stream.
    QString SavedTemplateText() const;
    // A press of the button's widget: errors reach the standard error box.
    void ClickOpen();
    void ClickSave();
    // Closes the main window, which asks about saving; Cancel there keeps the window open
    // and the template file as file holds it.
    void CloseAskedAndCancelled(const QByteArray& file);
    // The value of a key of the designer's settings file as the file holds it (sections and
    // keys without regard to case); "(none)" when it holds none.
    QString StoredSetting(const QString& section, const QString& key) const;
    // The designer's window, once Open made it.
    TppDesignerWindow* DesignerWindow() const;
    TppReport* Receipt() const;

    TForm1* form = nullptr;

private:
    friend void MoveOriginalInDesigner(MainWindowTest& test);
    QTemporaryDir work_;
    QString previousDir_;
};

// A step that presses the button of the message box up now, after noting its text.
ModalDriver::Step Answer(TMsgDlgBtn button, QString* text = nullptr);
// Whether the window is a message box: for a driver that answers the boxes a step on another
// modal window brings up.
bool IsMessageBox(QWidget* window);
// A step that closes the designer window up now; act runs on it first.
ModalDriver::Step InDesigner(TForm1* form, std::function<void(TppDesignerWindow*)> act);

// The mouse on the designer's workspace: a press at from (workspace pixels), a few steps on
// the way, a release at to; the widget under the press point takes press and release, as a
// band strip or design control does.
void DragOnWorkspace(TppDesignerWindow* window, QPoint from, QPoint to);
// A key pressed as a user does, into the designer window made active, at the control that
// has the focus: the window's short cuts answer it as they do on the screen.
void PressKey(TppDesignerWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers);
// A click on the workspace itself at point (workspace pixels).
void ClickOnWorkspace(TppDesignerWindow* window, QPoint point);
// The component of the palette's button clicked onto the workspace at point (workspace
// pixels), the only selection then; none after a failure noted.
TppComponent* PlaceFromPalette(TppDesignerWindow* window, const char* kind, QPoint point);
// A step that presses the button of that object name in the dialog up now, after noting
// the text of its label "lblMessage".
ModalDriver::Step PressInDialog(const char* buttonName, QString* message = nullptr);

// A right-click on the workspace at point, as the window system gives it: the menu opens on
// the press and takes the release. The menu that opened.
QMenu* RightClickOnWorkspace(TppDesignerWindow* window, QPoint point);
// The dialog of that title an entry of the right-click menu at point opens (by the entry's
// text without "&"), chosen with the keyboard and driven by steps; every step ran.
void FromPopupMenu(TppDesignerWindow* window, QPoint point, const char* entry, const char* title,
                   std::vector<ModalDriver::Step> steps);

// The middle of the component's design control on the workspace.
QPoint ControlCenter(TppDesignerWindow* window, TComponent* component);
// Moves "Original" (ppLabel210) 40 pixels right and 20 down with the mouse, in the designer
// Open shows; the designer is closed afterwards.
void MoveOriginalInDesigner(MainWindowTest& test);

// A binary template in the text form of the component stream.
QString TemplateText(const QByteArray& bytes);

// The designer's Report Tree, shown as the View menu's Toolbars item shows it.
TppReportTreeWindow* ShowReportTree(TppDesignerWindow* window);
// The Data Tree shown with its Layout tab up: the tab's manager, none after a failure noted.
TppAutoLayoutManager* ShowLayoutTab(TppDesignerWindow* window);
// The object's node in the tree's object outline selected and opened for editing in place:
// its editor, none after a failure noted.
QLineEdit* EditTreeNode(TppReportTreeWindow* tree, TComponent* object);

// The edit of that name in the dialog (a line edit or an editable combo box) brought on
// show, its tab raised, focused and its text replaced by typing: the edit, none after a
// failure noted.
QWidget* TypeOnShow(TForm* form, QWidget* dialog, const char* name, const QString& text);

// Chooses an entry of the designer's menu bar as a user does: each menu on the path opened,
// the last entry (by its text without "&", "..." and short cut) triggered; {"Report",
// "Units", "Millimeters"} goes through a submenu.
void ChooseFromMenu(TppDesignerWindow* window, const QStringList& path);
// The dialog a menu entry opens, driven by steps; every step ran.
void FromMenu(TppDesignerWindow* window, const QStringList& path,
              std::vector<ModalDriver::Step> steps);
// The same for an entry of a top menu.
void ChooseFromMenu(TppDesignerWindow* window, const QString& top, const QString& entry);
void FromMenu(TppDesignerWindow* window, const char* top, const char* entry,
              std::vector<ModalDriver::Step> steps);

// The lines of two component streams' text forms that differ, each as "object line: first
// line -> second line".
QStringList DifferingLines(const QByteArray& first, const QByteArray& second);
// The same as a failure's message.
std::string StreamDifferences(const QByteArray& first, const QByteArray& second);

// A published property by its dotted path ("Font.Size") as text: numbers as numbers,
// enumerations and sets by name, objects by name, handlers by method name.
QString PropText(TObject* object, const QString& path);

// The dialog that the entry (its text without "&") of the right-click menu on the
// component's control opens, chosen with the keyboard and driven by steps; every step ran.
void FromPopup(TppDesignerWindow* window, TComponent* component, const char* entry,
               std::vector<ModalDriver::Step> steps);
// The form whose window is the dialog up now: the designer's, or one a right-click menu
// made for the application.
TForm* DialogForm(TppDesignerWindow* window, QWidget* dialog);
// A step that chooses path in the file dialog up now (the standard one, or the template's)
// and presses its OK.
ModalDriver::Step ChooseFile(const QString& path);

// The Object Inspector of the designer's Report Tree, the tree shown.
TppJvInspector* InspectorOf(TppDesignerWindow* window);
// The paths of the inspector's rows ("Font.Size" for a row under Font), in their order.
QStringList RowPaths(TppJvInspector* inspector);
// The row at path clicked on its name as a user does (its category rows opened), so that
// its value cell is the current one: that cell.
QModelIndex ClickRow(TppJvInspector* inspector, const QString& path);
// The row at path clicked into as a user does: the editor that then has the focus, none when
// the row opens none.
QWidget* OpenRowEditor(TppJvInspector* inspector, const QString& path);
// What a text typed into an inspector row came to.
struct RowTyping {
    bool Edited = false;          // the row had an editor that took typing
    QString Said;                 // the text of the message box that came up, if any
    QString Dialog;               // the title of another window that came up (closed), if any
    bool OpenAfterReturn = false; // Return left the editor open (the row was left then)
};
// The row at path clicked into as a user does, text typed over its value (an empty text
// clears it) and Return pressed; a list of values without typing takes the keys as it would.
// An editor still open then is left. Message boxes that come up are answered with OK.
RowTyping TypeIntoRow(TppJvInspector* inspector, const QString& path, const QString& text);
// Whether a message is one of the library's texts, its placeholders filled, or a typed text
// followed by text 59 ("is not a valid number.").
bool InLibraryWords(const QString& message);
