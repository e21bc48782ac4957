#pragma once
// TppRTFEditor (registered for TppCustomRTFEditor): the window that edits a rich text
// component's text, with a formatting toolbar, a ruler with indent markers, files, printing,
// the clipboard and, on the right, the mail-merge pane that inserts data fields as tags.
// Controls are named for tests (OpenButton, FontSize, cbxMailMerge, edtDisplayFormat,
// lbxDisplayFormats, btnAddField, ...).

#include "platform/graphics/colors.h"
#include "platform/ui/inputtypes.h"
#include "platform/ui/listview.h"
#include "report/foundation/designerdialogs.h"
#include "report/ui/ppform.h"

#include <QStringList>
#include <optional>

class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TListBox;
class TMainMenu;
class TMenuItem;
class TOpenDialog;
class TPanel;
class TRichEditControl;
class TSaveDialog;
class TSplitter;
class TStatusBar;
class TToolBar;
class TToolButton;
class TUpDown;
class TppDataExplorer;
class TppField;
class TppFontComboBox;
class TppPrinter;
class TppRulerMarker;

class TppRTFEditor : public TppForm, public TppCustomRTFEditor {
    RL_CLASS(TppRTFEditor, TppForm)
public:
    explicit TppRTFEditor(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppRTFEditor() override;

    TStrings* GetLines() override;
    void LanguageChanged() override;
    void BeforeDestruction() override;

    TRichEditControl* RichEdit() const { return richEdit_; }
    TToolBar* ToolBar() const { return toolBar_; }
    TStatusBar* StatusBar() const { return statusBar_; }
    TEdit* FontSize() const { return fontSize_; }
    TppFontComboBox* FontComboBox() const { return fontCombo_; }
    TPanel* Ruler() const { return ruler_; }
    TppRulerMarker* FirstIndentMarker() const { return markers_[0]; }
    TppRulerMarker* LeftIndentMarker() const { return markers_[1]; }
    TppRulerMarker* RightIndentMarker() const { return markers_[2]; }
    TPanel* MailMergePane() const { return mailMergePane_; }
    TCheckBox* MailMergeCheck() const { return cbxMailMerge_; }
    TppDataExplorer* Explorer() const { return explorer_; }
    TEdit* DisplayFormatEdit() const { return edtDisplayFormat_; }
    TListBox* DisplayFormatList() const { return lbxDisplayFormats_; }
    TButton* AddFieldButton() const { return btnAddField_; }
    TToolButton* Button(const QString& name) const;
    TMenuItem* MenuItem(const QString& name) const;
    QString FileName() const { return fileName_; }
    // The field last selected in the mail-merge list; not owned.
    TppField* RememberedField() const { return field_; }

    // The commands, as the toolbar and menu run them.
    void FileNew();
    void FileOpen();
    // True when the text was saved.
    bool FileSaveAs();
    void FilePrint();
    void FileExit();
    void EditUndo();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void EditFont();
    // Files dropped from the desktop, as full local paths: the first one is opened.
    void FilesDropped(const QStringList& paths);
    // Inserts the tag of the field selected in the list (Add Field).
    void AddField();
    // Inserts the tag of the remembered field (a double-click on the list).
    void InsertRememberedField();
    void SetMailMergeState(bool value);
    // Brings the toolbar, ruler and status in line with the selection.
    void SelectionChange(TObject* sender = nullptr);
    // A released ruler marker applies its indent.
    void MarkerReleased(TppRulerMarker* marker);
    // The paste commands follow what the clipboard holds.
    void UpdatePasteCommands();
    // Asks "Save changes?" for modified text: Yes closes with OK, No without, Cancel stays.
    bool CloseQuery() override;

protected:
    void WindowCreated() override;
    void DoShow() override;
    void DoActivate() override;
    void DoResize() override;

private:
    void BuildToolbar();
    void BuildRuler();
    void BuildMailMergePane();
    void BuildMenu();
    void BuildMailMergeExplorer();
    TToolButton* AddButton(const QString& name, const QString& image, int left,
                           void (TppRTFEditor::*handler)());
    TMenuItem* AddMenuItem(TMenuItem* parent, const QString& name, int shortCut,
                           void (TppRTFEditor::*handler)());
    void FileSaveAsCommand();
    void RichEditChange(TObject* sender);
    void UpdateStatus();
    void UpdateCaption();
    // Asks to keep changes; false abandons the command.
    bool KeepChanges();
    void OpenFile(const QString& path);
    void StyleButtonClick(TToolButton* button, int style);
    void AlignButtonClick(TToolButton* button);
    void BulletsClick();
    void FontSizeChange(TObject* sender);
    void FontSizeKeyDown(TObject* sender, int& key, TShiftState shift);
    // Return in the size box or leaving it: refused text puts the size before typing back.
    void TakeFontSize();
    void FontNameChange(TObject* sender);
    void ListChanging(TObject* sender, TListItem* item, TItemChange change, bool& allow);
    void ListChange(TObject* sender, TListItem* item, TItemChange change);
    // An item of the list chosen while mail merge is on: its field is remembered.
    void FieldChosen(TListItem* item);
    void FieldSelected(TppField* field);
    // The text colour of the mail-merge controls: black with mail merge on, else grey.
    TColor MailMergeTextColor() const { return MailMerge ? clBlack : clGrayText; }
    void DisplayFormatClick(TObject* sender);
    void InsertTag(TppField* field, const QString& alias);
    void PositionAddField();
    TppPrinter* EditorPrinter();

    TStatusBar* statusBar_ = nullptr;
    TPanel* basePanel_ = nullptr;
    TPanel* editorPanel_ = nullptr;
    TToolBar* toolBar_ = nullptr;
    TEdit* fontSize_ = nullptr;
    TUpDown* fontSizeUpDown_ = nullptr;
    TppFontComboBox* fontCombo_ = nullptr;
    TPanel* ruler_ = nullptr;
    TppRulerMarker* markers_[3] = {nullptr, nullptr, nullptr};
    TRichEditControl* richEdit_ = nullptr;
    TSplitter* mailMergeSplitter_ = nullptr;
    TPanel* mailMergePane_ = nullptr;
    TPanel* mailMergeTitle_ = nullptr;
    TCheckBox* cbxMailMerge_ = nullptr;
    TPanel* explorerArea_ = nullptr;
    TSplitter* formatSplitter_ = nullptr;
    TPanel* formatPanel_ = nullptr;
    TLabel* lblDisplayFormat_ = nullptr;
    TEdit* edtDisplayFormat_ = nullptr;
    TListBox* lbxDisplayFormats_ = nullptr;
    TPanel* buttonPanel_ = nullptr;
    TButton* btnAddField_ = nullptr;
    TMainMenu* menu_ = nullptr;
    TOpenDialog* openDialog_ = nullptr;
    TSaveDialog* saveDialog_ = nullptr;
    TppDataExplorer* explorer_ = nullptr;
    TppPrinter* ownPrinter_ = nullptr;
    QString fileName_;
    QString statusFormat_;
    bool updating_ = false;
    // The selection's size before the sizes typed since the box last showed it.
    std::optional<int> sizeBeforeTyping_;
    bool paneBuilt_ = false;
    bool listItemWasSelected_ = false;
    TppField* field_ = nullptr;
};
