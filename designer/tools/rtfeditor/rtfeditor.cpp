/*
 * Builds the editor window round one rich edit control and keeps the toolbar, ruler markers and
 * status bar in step with its selection. Formatting commands write to the selection's text or
 * paragraph attributes, and SelectionChange reads them back into the controls with updating_
 * raised, so that the handlers this sets off do not write to the text again. New, Open and dropped
 * files first pass KeepChanges, which may save the old text. On closing, CloseQuery turns the
 * modified flag into the modal result. The mail-merge explorer is built only at the first
 * activation.
 */
#include "designer/tools/rtfeditor/rtfeditor.h"

#include "designer/core/fontsizes.h"
#include "designer/tools/palettes/fontcontrols.h"
#include "designer/tools/rtfeditor/rtfeditorrules.h"
#include "designer/tools/rtfeditor/rtfprint.h"
#include "designer/tools/rtfeditor/rtfruler.h"
#include "designer/tools/toolimagelist.h"
#include "designer/tools/trees/bevel.h"
#include "designer/tools/trees/explorers.h"
#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/richtext/richeditattributes.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/richeditcontrol.h"
#include "platform/ui/splitter.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/treeview.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/displayformats.h"
#include "report/foundation/language.h"
#include "report/foundation/printer.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/field.h"
#include "report/model/producer/producer.h"
#include "report/model/report/customreport.h"
#include "report/ui/printerfontdialog.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QScopeGuard>
#include <QUrl>
#include <QWidget>
#include <utility>

RL_DEFINE_CLASS(TppRTFEditor) {}

namespace {

// Numbers for ppGetLanguageText, which is asked each time a text is needed, so the constants hold
// for every language.
constexpr int kRTFEditorCaption = 353;
constexpr int kBullets = 354;
constexpr int kSaveChangesClose = 355;
constexpr int kOverwrite = 356;
constexpr int kSaveChangesTo = 357;
constexpr int kRow = 358;
constexpr int kCol = 359;
constexpr int kModified = 360;
constexpr int kUntitled = 660;
constexpr int kMailMerge = 661;
constexpr int kAddField = 662;
constexpr int kDisplayFormat = 199;
// Caption and pattern pairs, parted by bars. The filter chosen in the dialog does not settle the
// format; IsPlainTextFile goes by the file's suffix.
const QString kFilter = QStringLiteral("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT");

struct TButtonText {
    const char* Name;
    int Text;
};
// Ties control names to text numbers for LanguageChanged. A name must match the one the control
// was made with, since a name that is not found is skipped silently.
const TButtonText kButtonTexts[] = {
    {"OpenButton", 361},   {"SaveButton", 362},        {"PrintButton", 22},  {"UndoButton", 364},
    {"CutButton", 365},    {"CopyButton", 366},        {"PasteButton", 367}, {"BoldButton", 160},
    {"ItalicButton", 171}, {"UnderlineButton", 179},   {"LeftAlign", 173},   {"CenterAlign", 163},
    {"RightAlign", 176},   {"BulletsButton", kBullets}};
const TButtonText kMenuTexts[] = {
    {"FileMenu", 131},      {"FileNewItem", 133},  {"FileOpenItem", 134},  {"FileSaveAsItem", 139},
    {"FilePrintItem", 136}, {"FileExitItem", 132}, {"EditMenu", 120},      {"EditUndoItem", 130},
    {"EditCutItem", 123},   {"EditCopyItem", 122}, {"EditPasteItem", 125}, {"EditFontItem", 505}};

// Only the last suffix counts: "NOTES.TXT" is plain, while "notes.txt.rtf" and a name without a
// suffix are treated as rich text.
bool IsPlainTextFile(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0;
}

// The marker may stand anywhere in the translated sentence, and each occurrence of it is replaced.
QString ReplaceFileName(int text, const QString& fileName) {
    return ppGetLanguageText(text).replace(QStringLiteral("<filename>"), fileName);
}

// Takes files dropped on the window from the desktop, with their whole paths.
class TDropFilter : public QObject {
public:
    // The window is the filter's QObject parent and deletes it; the editor is only pointed to.
    TDropFilter(TppRTFEditor* editor, QObject* window) : QObject(window), editor_(editor) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // In Qt both the enter and the move event derive from QDropEvent, so one cast serves
            // for the two.
            auto* drag = static_cast<QDropEvent*>(event);
            if (!LocalFiles(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = LocalFiles(drop->mimeData());
            if (!files.isEmpty()) {
                drop->acceptProposedAction();
                editor_->RunHandler([&] { editor_->FilesDropped(files); });
                return true;
            }
        }
        // Drags without local files, and all other events, go on to the window's normal handling.
        return QObject::eventFilter(watched, event);
    }

private:
    static QStringList LocalFiles(const QMimeData* data) {
        QStringList files;
        if (!data) return files;
        // A dragged web link is a URL too, but has no local path; with only such links the list
        // stays empty and the drag is not accepted here.
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) files.append(url.toLocalFile());
        return files;
    }

    TppRTFEditor* editor_;
};

} // namespace

// Works in three steps: make the controls, set their texts, then read the selection for the first
// time. LanguageChanged and SelectionChange use the buttons, menu items, markers and status
// panels, so they must stay after the code that builds them.
TppRTFEditor::TppRTFEditor(TComponent* owner) : TppForm(owner) {
    // The controls' own changes while they are made are not the user's.
    updating_ = true;
    SetCaption(ppGetLanguageText(kRTFEditorCaption));
    SetClientWidth(677);
    SetClientHeight(537);
    SetPosition(poScreenCenter);
    Font()->SetName(QStringLiteral("MS Sans Serif"));
    Font()->SetSize(8);

    statusBar_ = NewObject<TStatusBar>(this);
    statusBar_->SetName(QStringLiteral("StatusBar"));
    statusBar_->SetParentForm(this);
    statusBar_->SetAlign(alBottom);
    // UpdateStatus fills these by index: 0 takes the row and column, 1 the modified text.
    for (int width : {120, 60, 50})
        statusBar_->Panels().Add().Width = width;

    basePanel_ = NewObject<TPanel>(this);
    basePanel_->SetName(QStringLiteral("BasePanel"));
    basePanel_->SetParentForm(this);
    basePanel_->SetAlign(alClient);
    basePanel_->SetBevelInner(bvLowered);
    basePanel_->SetBevelOuter(bvNone);

    BuildMailMergePane();
    editorPanel_ = NewObject<TPanel>(this);
    editorPanel_->SetName(QStringLiteral("EditorPanel"));
    editorPanel_->SetParent(basePanel_);
    editorPanel_->SetAlign(alClient);
    editorPanel_->SetBevelOuter(bvNone);
    BuildToolbar();
    BuildRuler();

    richEdit_ = NewObject<TRichEditControl>(this);
    richEdit_->SetName(QStringLiteral("RichEdit"));
    richEdit_->SetParent(editorPanel_);
    richEdit_->SetAlign(alClient);
    richEdit_->SetWantTabs(true);
    richEdit_->SetTabOrder(1);
    richEdit_->Font()->SetName(QStringLiteral("Arial"));
    richEdit_->Font()->SetSize(12);
    richEdit_->SetScrollBars(ssBoth);
    richEdit_->OnChange = TNotifyEvent(this, &TppRTFEditor::RichEditChange);
    richEdit_->OnSelectionChange = TNotifyEvent(this, &TppRTFEditor::SelectionChange);

    BuildMenu();

    // Qt can tell the program's directory only while an application object exists; without one the
    // current directory is used.
    const QString programDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    openDialog_ = NewObject<TOpenDialog>(this);
    saveDialog_ = NewObject<TSaveDialog>(this);
    for (TOpenDialog* dialog :
         {static_cast<TOpenDialog*>(openDialog_), static_cast<TOpenDialog*>(saveDialog_)}) {
        dialog->SetDefaultExt(QStringLiteral("RTF"));
        dialog->SetFilter(kFilter);
        dialog->SetInitialDir(programDir);
    }
    // Given to the open dialog alone, since a save may name a new file. FileSaveAs asks about
    // overwriting by itself.
    openDialog_->SetOptions(TOpenOptions{ofHideReadOnly, ofFileMustExist});

    fileName_ = ppGetLanguageText(kUntitled);
    UpdateCaption();
    statusFormat_ = ppGetLanguageText(kRow) + QStringLiteral(": %1   ") + ppGetLanguageText(kCol) +
                    QStringLiteral(": %2");
    LanguageChanged();
    updating_ = false;
    // Called after updating_ is lowered, because SelectionChange raises and lowers the flag on its
    // own.
    SelectionChange();
}

TppRTFEditor::~TppRTFEditor() = default;

void TppRTFEditor::BeforeDestruction() {
    // The handlers are unhooked while the editor is still whole, so that changes the controls
    // report as they are torn down do not call into it. The explorer may be null here, as it is
    // built only on first activation.
    if (richEdit_) {
        richEdit_->OnChange = nullptr;
        richEdit_->OnSelectionChange = nullptr;
    }
    if (explorer_ && explorer_->ListView()) {
        explorer_->ListView()->OnChanging = nullptr;
        explorer_->ListView()->OnChange = nullptr;
        explorer_->ListView()->OnDblClick = nullptr;
    }
    field_ = nullptr;
    // Null when the report's own printer served throughout, which delete allows. That other
    // printer belongs to the report and is left alone.
    delete ownPrinter_;
    ownPrinter_ = nullptr;
    TppForm::BeforeDestruction();
}

// These are the control's own strings, so loading or editing them changes the text on show. The
// pointer is good only as long as the editor lives.
TStrings* TppRTFEditor::GetLines() {
    return richEdit_->Lines();
}

void TppRTFEditor::LanguageChanged() {
    SetCaption(ppGetLanguageText(kRTFEditorCaption) + QStringLiteral(": ") +
               QFileInfo(fileName_).fileName());
    for (const TButtonText& b : kButtonTexts)
        if (TToolButton* button = Button(QString::fromLatin1(b.Name)))
            button->SetHint(ppGetLanguageText(b.Text));
    for (const TButtonText& m : kMenuTexts)
        if (TMenuItem* item = MenuItem(QString::fromLatin1(m.Name)))
            item->SetCaption(ppGetLanguageText(m.Text));
    fontCombo_->SetHint(ppGetLanguageText(168));
    fontSize_->SetHint(ppGetLanguageText(169));
    cbxMailMerge_->SetCaption(ppGetLanguageText(kMailMerge));
    btnAddField_->SetCaption(ppGetLanguageText(kAddField));
    lblDisplayFormat_->SetCaption(ppGetLanguageText(kDisplayFormat));
    // The words are fixed here, while %1 and %2 remain for UpdateStatus to fill whenever the caret
    // moves.
    statusFormat_ = ppGetLanguageText(kRow) + QStringLiteral(": %1   ") + ppGetLanguageText(kCol) +
                    QStringLiteral(": %2");
    UpdateStatus();
}

// --- showing ---------------------------------------------------------------------------------

void TppRTFEditor::WindowCreated() {
    QWidget* window = Widget();
    // Qt delivers no drag events to a widget that does not accept drops, so the filter depends on
    // this line.
    window->setAcceptDrops(true);
    window->installEventFilter(new TDropFilter(this, window));
    // The window is the connection's context object, so Qt ends the connection when the window is
    // destroyed.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        QObject::connect(clipboard, &QClipboard::dataChanged, window,
                         Guarded([this] { UpdatePasteCommands(); }));
}

void TppRTFEditor::DoShow() {
    // Hooked once the box's widget is the one shown.
    SetExitHandler(fontSize_->Widget(), [this](QWidget*, QWidget*) { TakeFontSize(); });
    UpdateStatus();
    richEdit_->SetFocus();
    UpdatePasteCommands();
    // Text put into Lines before the window opened is the starting point, not an edit.
    // RichEditChange then refreshes the status bar, so the modified text goes too.
    richEdit_->SetModified(false);
    RichEditChange(nullptr);
    TppForm::DoShow();
}

void TppRTFEditor::DoActivate() {
    TppForm::DoActivate();
    if (paneBuilt_) return;
    // Set before the work, so that another activation arriving while the pane is being built does
    // not build it twice. The window grows by 200 to make room: a width still at 677 becomes 877.
    paneBuilt_ = true;
    SetClientWidth(ClientWidth() + 200);
    cbxMailMerge_->SetLeft(7);
    mailMergePane_->SetVisible(true);
    mailMergeSplitter_->SetVisible(true);
    BuildMailMergeExplorer();
    SetMailMergeState(MailMerge);
}

void TppRTFEditor::DoResize() {
    TppForm::DoResize();
    // The right indent marker is placed from the ruler's right edge, so a new width calls for new
    // marker positions.
    SelectionChange();
}

bool TppRTFEditor::CloseQuery() {
    if (!TppForm::CloseQuery()) return false;
    if (!richEdit_->Modified()) {
        // Unchanged text leaves nothing for the caller to take over, so an OK is turned into
        // Cancel. Other results stay as they are.
        if (ModalResult() == mrOk) SetModalResult(mrCancel);
        return true;
    }
    switch (MessageDlg(ppGetLanguageText(kSaveChangesClose), mtConfirmation, mbYesNoCancel)) {
    case mrYes:
        // Yes writes no file; mrOk tells the caller to take the text from the editor.
        SetModalResult(mrOk);
        return true;
    case mrNo:
        SetModalResult(mrCancel);
        return true;
    default:
        SetModalResult(mrNone);
        return false;
    }
}

// --- status and toolbar ----------------------------------------------------------------------

void TppRTFEditor::UpdateCaption() {
    SetCaption(ppGetLanguageText(kRTFEditorCaption) + QStringLiteral(": ") +
               QFileInfo(fileName_).fileName());
}

void TppRTFEditor::UpdateStatus() {
    TCustomRichEdit* edit = richEdit_->Edit();
    const int start = edit->SelStart();
    const int line = edit->LineFromChar(start);
    const int column = start - edit->LineIndex(line);
    statusBar_->Panels().SetText(0, statusFormat_.arg(line + 1, 3).arg(column + 1, 3));
    statusBar_->Panels().SetText(1,
                                 richEdit_->Modified() ? ppGetLanguageText(kModified) : QString());
    const bool selected = edit->SelLength() > 0;
    for (const char* name : {"CutButton", "CopyButton"})
        Button(QString::fromLatin1(name))->SetEnabled(selected);
    MenuItem(QStringLiteral("EditCutItem"))->SetEnabled(selected);
    MenuItem(QStringLiteral("EditCopyItem"))->SetEnabled(selected);
    const bool canUndo = richEdit_->CanUndo();
    Button(QStringLiteral("UndoButton"))->SetEnabled(canUndo);
    MenuItem(QStringLiteral("EditUndoItem"))->SetEnabled(canUndo);
    // Looked up at every update, so the command becomes available once a print dialog has been
    // registered.
    const bool canPrint = ppFindDialogForm(TppCustomPrintDialog::StaticClass()) != nullptr;
    Button(QStringLiteral("PrintButton"))->SetEnabled(canPrint);
    MenuItem(QStringLiteral("FilePrintItem"))->SetEnabled(canPrint);
}

void TppRTFEditor::UpdatePasteCommands() {
    // Kept apart from UpdateStatus because the clipboard can change through other programs, with
    // no change in the text or selection.
    const bool canPaste = richEdit_->CanPaste();
    Button(QStringLiteral("PasteButton"))->SetEnabled(canPaste);
    MenuItem(QStringLiteral("EditPasteItem"))->SetEnabled(canPaste);
}

void TppRTFEditor::RichEditChange(TObject*) {
    UpdateStatus();
}

void TppRTFEditor::SelectionChange(TObject*) {
    // Resizing can lead here from the constructor before the rich edit exists.
    if (!richEdit_) return;
    updating_ = true;
    // Lowers the flag on every way out, exceptions included; if it stayed up, the toolbar's
    // handlers would ignore the user from then on.
    const auto done = qScopeGuard([this] { updating_ = false; });
    // The remembered size belongs to the selection shown before. Kept longer, it could be put onto
    // different text by TakeFontSize.
    sizeBeforeTyping_.reset();
    TParaAttributes* paragraph = richEdit_->Paragraph();
    const TppRulerMarkers places =
        ppRulerMarkersFor(paragraph->FirstIndent(), paragraph->LeftIndent(),
                          paragraph->RightIndent(), ruler_->ClientRect().Right);
    markers_[0]->SetLeft(places.FirstIndentLeft);
    markers_[1]->SetLeft(places.LeftIndentLeft);
    markers_[2]->SetLeft(places.RightIndentLeft);
    TTextAttributes* attributes = richEdit_->SelAttributes();
    const TFontStyles style = attributes->Style();
    Button(QStringLiteral("BoldButton"))->SetDown(style.Contains(fsBold));
    Button(QStringLiteral("ItalicButton"))->SetDown(style.Contains(fsItalic));
    Button(QStringLiteral("UnderlineButton"))->SetDown(style.Contains(fsUnderline));
    Button(QStringLiteral("BulletsButton"))->SetDown(paragraph->Numbering() == nsBullet);
    fontSize_->SetText(QString::number(attributes->Size()));
    // Text in the document's own font names none: that is the edit's font. A name the
    // system lacks shows as the family that stands in for it.
    QString fontName = attributes->Name();
    if (fontName.isEmpty()) fontName = richEdit_->Font()->Name();
    fontCombo_->RefreshList();
    if (fontCombo_->Items()->IndexOf(fontName) < 0) fontName = QFontInfo(QFont(fontName)).family();
    fontCombo_->SetFontName(fontName);
    const int alignment = paragraph->Alignment();
    // Each button's Tag holds its alignment value, the same one AlignButtonClick writes, so no
    // table is needed between them.
    for (const char* name : {"LeftAlign", "RightAlign", "CenterAlign"}) {
        TToolButton* button = Button(QString::fromLatin1(name));
        if (button->Tag() == alignment) button->SetDown(true);
    }
    UpdateStatus();
}

void TppRTFEditor::MarkerReleased(TppRulerMarker* marker) {
    TParaAttributes* paragraph = richEdit_->Paragraph();
    const int width = ruler_->ClientRect().Right;
    switch (marker->Kind()) {
    case TppRulerMarkerKind::FirstIndent:
        paragraph->SetFirstIndent(ppFirstIndentFromMarker(marker->Left(), marker->DragOffset()));
        // The left indent is worked out from its marker and the first indent together, so it must
        // be set again although its marker did not move. FirstIndent is read back here, which is
        // why the line above has to come first.
        paragraph->SetLeftIndent(ppLeftIndentFromMarker(markers_[1]->Left(), marker->DragOffset(),
                                                        paragraph->FirstIndent()));
        break;
    case TppRulerMarkerKind::LeftIndent:
        paragraph->SetLeftIndent(
            ppLeftIndentFromMarker(marker->Left(), marker->DragOffset(), paragraph->FirstIndent()));
        break;
    case TppRulerMarkerKind::RightIndent:
        paragraph->SetRightIndent(
            ppRightIndentFromMarker(marker->Left(), marker->DragOffset(), width));
        break;
    }
    // Reads the indents back, so the markers stand where the paragraph's stored values put them
    // rather than where the mouse let go.
    SelectionChange();
}

// --- formatting ------------------------------------------------------------------------------

void TppRTFEditor::StyleButtonClick(TToolButton* button, int style) {
    if (updating_) return;
    // Starts from the whole style set and changes one member, so pressing Bold on italic text
    // gives bold italic instead of bold alone.
    TFontStyles styles = richEdit_->SelAttributes()->Style();
    if (button->Down())
        styles.Include(static_cast<TFontStyle>(style));
    else
        styles.Exclude(static_cast<TFontStyle>(style));
    richEdit_->SelAttributes()->SetStyle(styles);
}

void TppRTFEditor::AlignButtonClick(TToolButton* button) {
    if (updating_) return;
    richEdit_->Paragraph()->SetAlignment(static_cast<TAlignment>(button->Tag()));
}

void TppRTFEditor::BulletsClick() {
    if (updating_) return;
    richEdit_->Paragraph()->SetNumbering(Button(QStringLiteral("BulletsButton"))->Down() ? nsBullet
                                                                                         : nsNone);
}

void TppRTFEditor::FontSizeChange(TObject*) {
    if (updating_) return;
    // Each size a font takes is applied as it is typed; other text waits for Return or Tab.
    const std::optional<int> size = ppTypedFontSize(fontSize_->Text());
    if (!size) return;
    TTextAttributes* attributes = richEdit_->SelAttributes();
    // Only the first size applied is preceded by a saved value. If 12-point text takes 2 and then
    // 24 while "24" is typed, the saved size stays 12.
    if (!sizeBeforeTyping_) sizeBeforeTyping_ = attributes->Size();
    attributes->SetSize(*size);
}

void TppRTFEditor::FontSizeKeyDown(TObject*, int& key, TShiftState) {
    if (key != VK_RETURN) return;
    // Clears the key so that Return is not handled any further. Tab needs no case here: leaving
    // the box reaches TakeFontSize through the exit handler set in DoShow.
    key = 0;
    TakeFontSize();
}

void TppRTFEditor::TakeFontSize() {
    if (updating_) return;
    QString refusal;
    const bool taken = ppTypedFontSize(fontSize_->Text(), &refusal).has_value();
    // Emptied whether the text is taken or refused, so the next typing saves a fresh starting
    // size.
    const std::optional<int> before = std::exchange(sizeBeforeTyping_, std::nullopt);
    // Nothing to apply: FontSizeChange already set this size as it was typed.
    if (taken) return;
    TTextAttributes* attributes = richEdit_->SelAttributes();
    // Without a saved size no typed size was applied, so the selection still has its own.
    // Otherwise the saved one returns: 12-point text that took 20 before the box held refused text
    // goes back to 12.
    const int size = before.value_or(attributes->Size());
    if (attributes->Size() != size) attributes->SetSize(size);
    {
        // Without the flag, writing the box would run FontSizeChange, which would set the size
        // again and save a new starting size. The block ends before the message, so the flag is
        // down while the message is open.
        updating_ = true;
        const auto done = qScopeGuard([this] { updating_ = false; });
        fontSize_->SetText(QString::number(size));
    }
    if (!refusal.isEmpty()) MessageDlg(refusal, mtWarning, TMsgDlgButtons{mbOK});
}

void TppRTFEditor::FontNameChange(TObject*) {
    if (updating_) return;
    TFont* font = fontCombo_->GetSelectedFont();
    if (!font || font->Name().isEmpty()) return;
    richEdit_->SelAttributes()->SetName(font->Name());
    // The character set goes with the name, so the text does not keep the one that belonged to its
    // former font.
    richEdit_->SelAttributes()->SetCharset(font->Charset());
}

TppPrinter* TppRTFEditor::EditorPrinter() {
    // A missing report simply fails the cast. The report's printer is preferred; the editor's own
    // is made on first need and kept until BeforeDestruction. Callers must free neither.
    if (auto* producer = dynamic_cast<TppProducer*>(Report()))
        if (TppPrinter* printer = producer->GetPrinter()) return printer;
    if (!ownPrinter_) ownPrinter_ = new TppPrinter();
    return ownPrinter_;
}

void TppRTFEditor::EditFont() {
    auto* dialog = NewObject<TppPrinterFontDialog>(this);
    const auto freeDialog = qScopeGuard([dialog] { dialog->Free(); });
    dialog->Printer = EditorPrinter();
    TFont font;
    font.Assign(richEdit_->SelAttributes());
    dialog->SetFont(&font);
    // The dialog starts from a copy of the selection's attributes, so cancelling leaves the text
    // untouched.
    if (dialog->Execute()) richEdit_->SelAttributes()->Assign(dialog->Font());
    richEdit_->SetFocus();
    SelectionChange();
}

// --- files -----------------------------------------------------------------------------------

bool TppRTFEditor::KeepChanges() {
    // True means the caller may replace the text. Cancel, and a save that was itself called off,
    // both give false, and the command stops with the text as it was.
    if (!richEdit_->Modified()) return true;
    switch (MessageDlg(ReplaceFileName(kSaveChangesTo, fileName_), mtConfirmation, mbYesNoCancel)) {
    case mrYes:
        // Only text that was really saved may be replaced.
        return FileSaveAs();
    case mrNo:
        return true;
    default:
        return false;
    }
}

void TppRTFEditor::FileNew() {
    if (!KeepChanges()) return;
    fileName_ = ppGetLanguageText(kUntitled);
    UpdateCaption();
    richEdit_->Clear();
    // An emptied text counts as a change. Left unmodified, it would close as Cancel in CloseQuery
    // and the caller would keep the old text.
    richEdit_->SetModified(true);
    SelectionChange();
}

void TppRTFEditor::OpenFile(const QString& path) {
    richEdit_->SetPlainText(IsPlainTextFile(path));
    // Plain mode lasts for the load alone; the guard brings rich mode back even if LoadFromFile
    // throws.
    const auto rich = qScopeGuard([this] { richEdit_->SetPlainText(false); });
    richEdit_->Lines()->LoadFromFile(path);
    // Set after the load, so a file that cannot be read leaves the old name and caption in place.
    fileName_ = path;
    UpdateCaption();
    richEdit_->SetFocus();
    // The loaded text is new to the caller, so closing has to ask about it, just as after FileNew.
    richEdit_->SetModified(true);
    SelectionChange();
}

void TppRTFEditor::FileOpen() {
    if (!KeepChanges()) return;
    if (!openDialog_->Execute()) return;
    OpenFile(openDialog_->FileName());
}

bool TppRTFEditor::FileSaveAs() {
    if (!saveDialog_->Execute()) return false;
    const QString path = saveDialog_->FileName();
    // Anything but Yes, so No as well as Cancel, returns false and writes nothing. When
    // KeepChanges asked for the save, that also calls off the command that would have replaced the
    // text.
    if (QFileInfo::exists(path) &&
        MessageDlg(ReplaceFileName(kOverwrite, path), mtConfirmation, mbYesNoCancel) != mrYes)
        return false;
    // Must precede SaveToFile, as the mode decides what is written: bare text for a .txt name,
    // rich text otherwise.
    richEdit_->SetPlainText(IsPlainTextFile(path));
    const auto rich = qScopeGuard([this] { richEdit_->SetPlainText(false); });
    richEdit_->Lines()->SaveToFile(path);
    fileName_ = path;
    UpdateCaption();
    return true;
}

void TppRTFEditor::FileSaveAsCommand() {
    // Menu and toolbar handlers return nothing, so the result is dropped here; KeepChanges calls
    // FileSaveAs directly because it needs it.
    FileSaveAs();
}

void TppRTFEditor::FilePrint() {
    auto* dialog = ppCreateDialog<TppCustomPrintDialog>(this);
    // UpdateStatus disables the command when no dialog is registered, but FilePrint is public and
    // can be called directly.
    if (!dialog) return;
    const auto freeDialog = qScopeGuard([dialog] { dialog->FreeForm(); });
    TppPrinter* printer = EditorPrinter();
    dialog->SetLanguageIndex(LanguageIndex());
    dialog->Printer = printer;
    dialog->InitDialog();
    if (dialog->ShowModal() != mrOk) return;
    // The dialog may have exchanged or cleared its printer, hence the second choice. It is freed
    // only when the function returns, so its printer pointer can still be read here.
    ppPrintRichEdit(richEdit_->Edit(), dialog->Printer ? dialog->Printer : printer, fileName_);
}

void TppRTFEditor::FileExit() {
    // Goes through CloseQuery, so the question about changes is asked here as well.
    Close();
}

void TppRTFEditor::FilesDropped(const QStringList& paths) {
    // The empty list is tested first, so the user is not asked about changes when there is nothing
    // to open.
    if (paths.isEmpty() || !KeepChanges()) return;
    OpenFile(paths.first());
}

// --- clipboard and undo ------------------------------------------------------------------------

void TppRTFEditor::EditUndo() {
    richEdit_->Undo();
    // Undo can bring back formatting without moving the caret, so the toolbar and ruler are read
    // afresh.
    SelectionChange();
}

void TppRTFEditor::EditCut() {
    richEdit_->CutToClipboard();
    UpdatePasteCommands();
}

void TppRTFEditor::EditCopy() {
    richEdit_->CopyToClipboard();
    UpdatePasteCommands();
}

void TppRTFEditor::EditPaste() {
    richEdit_->PasteFromClipboard();
}
