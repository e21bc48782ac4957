#include "designer/tools/rtfeditor/rtfeditor.h"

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

RL_DEFINE_CLASS(TppRTFEditor) {}

namespace {

constexpr int kCaption = 353;
constexpr int kBullets = 354;
constexpr int kSaveChangesClose = 355;
constexpr int kOverwrite = 356;
constexpr int kSaveChangesTo = 357;
constexpr int kRow = 358;
constexpr int kCol = 359;
constexpr int kModified = 360;
constexpr QChar kFormatSeparator = QChar(1);
const QString kUntitled = QStringLiteral("Untitled");
const QString kFilter = QStringLiteral("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT");

struct TButtonText {
    const char* Name;
    int Text;
};
const TButtonText kButtonTexts[] = {
    {"OpenButton", 361},   {"SaveButton", 362},        {"PrintButton", 22},  {"UndoButton", 364},
    {"CutButton", 365},    {"CopyButton", 366},        {"PasteButton", 367}, {"BoldButton", 160},
    {"ItalicButton", 171}, {"UnderlineButton", 179},   {"LeftAlign", 173},   {"CenterAlign", 163},
    {"RightAlign", 176},   {"BulletsButton", kBullets}};
const TButtonText kMenuTexts[] = {
    {"FileMenu", 131},      {"FileNewItem", 133},  {"FileOpenItem", 134},  {"FileSaveAsItem", 139},
    {"FilePrintItem", 136}, {"FileExitItem", 132}, {"EditMenu", 120},      {"EditUndoItem", 130},
    {"EditCutItem", 123},   {"EditCopyItem", 122}, {"EditPasteItem", 125}, {"EditFontItem", 505}};

bool IsPlainTextFile(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0;
}

QString ReplaceFileName(int text, const QString& fileName) {
    return ppGetLanguageText(text).replace(QStringLiteral("<filename>"), fileName);
}

// Takes files dropped on the window from the desktop, with their whole paths.
class TDropFilter : public QObject {
public:
    TDropFilter(TppRTFEditor* editor, QObject* window) : QObject(window), editor_(editor) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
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
        return QObject::eventFilter(watched, event);
    }

private:
    static QStringList LocalFiles(const QMimeData* data) {
        QStringList files;
        if (!data) return files;
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) files.append(url.toLocalFile());
        return files;
    }

    TppRTFEditor* editor_;
};

} // namespace

TppRTFEditor::TppRTFEditor(TComponent* owner) : TppForm(owner) {
    // The controls' own changes while they are made are not the user's.
    updating_ = true;
    SetCaption(ppGetLanguageText(kCaption));
    SetClientWidth(677);
    SetClientHeight(537);
    SetPosition(poScreenCenter);
    Font()->SetName(QStringLiteral("MS Sans Serif"));
    Font()->SetSize(8);

    statusBar_ = NewObject<TStatusBar>(this);
    statusBar_->SetName(QStringLiteral("StatusBar"));
    statusBar_->SetParentForm(this);
    statusBar_->SetAlign(alBottom);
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

    fileName_ = kUntitled;
    UpdateCaption();
    statusFormat_ = ppGetLanguageText(kRow) + QStringLiteral(": %1   ") + ppGetLanguageText(kCol) +
                    QStringLiteral(": %2");
    LanguageChanged();
    updating_ = false;
    SelectionChange();
}

TppRTFEditor::~TppRTFEditor() = default;

void TppRTFEditor::BeforeDestruction() {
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
    delete ownPrinter_;
    ownPrinter_ = nullptr;
    TppForm::BeforeDestruction();
}

TStrings* TppRTFEditor::GetLines() {
    return richEdit_->Lines();
}

// --- building ----------------------------------------------------------------------------

TToolButton* TppRTFEditor::AddButton(const QString& name, const QString& image, int left,
                                     void (TppRTFEditor::*handler)()) {
    auto* button = NewObject<TToolButton>(this);
    button->SetName(name);
    button->SetParent(toolBar_);
    button->SetLeft(left);
    if (!image.isEmpty()) button->SetImageIndex(ppToolImageList()->AddImage(image));
    if (handler)
        button->OnClick =
            TNotifyEvent::FromFunction([this, handler](TObject*) { (this->*handler)(); });
    return button;
}

void TppRTFEditor::BuildToolbar() {
    toolBar_ = NewObject<TToolBar>(this);
    toolBar_->SetName(QStringLiteral("ToolBar"));
    toolBar_->SetParent(editorPanel_);
    toolBar_->SetAlign(alTop);
    toolBar_->SetAutoSize(false);
    toolBar_->SetFlat(true);
    toolBar_->SetImages(ppToolImageList());
    toolBar_->DisableAlign();
    int left = 0;
    auto next = [&left](int width) { return left += width, left - width; };
    auto separator = [&](const QString& name, TToolButtonStyle style) {
        TToolButton* button = AddButton(name, QString(), next(8), nullptr);
        button->SetStyle(style);
        return button;
    };
    AddButton(QStringLiteral("OpenButton"), QStringLiteral("PPOPEN"), next(23),
              &TppRTFEditor::FileOpen);
    AddButton(QStringLiteral("SaveButton"), QStringLiteral("PPSAVE"), next(23),
              &TppRTFEditor::FileSaveAsCommand);
    AddButton(QStringLiteral("PrintButton"), QStringLiteral("PPPRINT"), next(23),
              &TppRTFEditor::FilePrint);
    separator(QStringLiteral("Divider1"), tbsDivider);
    TToolButton* undo =
        AddButton(QStringLiteral("UndoButton"), QString(), next(23), &TppRTFEditor::EditUndo);
    undo->SetCaption(QStringLiteral("\u21B6"));
    undo->SetEnabled(false);
    AddButton(QStringLiteral("CutButton"), QStringLiteral("PPCUT"), next(23),
              &TppRTFEditor::EditCut);
    AddButton(QStringLiteral("CopyButton"), QStringLiteral("PPCOPY"), next(23),
              &TppRTFEditor::EditCopy);
    AddButton(QStringLiteral("PasteButton"), QStringLiteral("PPPASTE"), next(23),
              &TppRTFEditor::EditPaste);
    TToolButton* first = separator(QStringLiteral("Separator1"), tbsSeparator);

    fontCombo_ = NewObject<TppFontComboBox>(this);
    fontCombo_->SetName(QStringLiteral("FontName"));
    fontCombo_->SetParent(toolBar_);
    fontCombo_->SetBounds(first->Left() + 1, 0, 150, 22);
    next(151);
    fontCombo_->OnChange = TNotifyEvent(this, &TppRTFEditor::FontNameChange);
    fontCombo_->OnGetPrinter =
        TppGetPrinterEvent::FromFunction([this](TObject*, TObject*& printer) {
            auto* producer = dynamic_cast<TppProducer*>(Report());
            printer = producer ? producer->GetPrinter() : nullptr;
        });
    separator(QStringLiteral("Separator2"), tbsSeparator);

    fontSize_ = NewObject<TEdit>(this);
    fontSize_->SetName(QStringLiteral("FontSize"));
    fontSize_->SetParent(toolBar_);
    fontSize_->SetBounds(next(40), 0, 40, 22);
    fontSize_->OnChange = TNotifyEvent(this, &TppRTFEditor::FontSizeChange);
    fontSize_->OnKeyDown = TKeyEvent(this, &TppRTFEditor::FontSizeKeyDown);
    fontSizeUpDown_ = NewObject<TUpDown>(this);
    fontSizeUpDown_->SetName(QStringLiteral("UpDown1"));
    fontSizeUpDown_->SetParent(toolBar_);
    fontSizeUpDown_->SetBounds(next(16), 0, 16, 22);
    fontSizeUpDown_->SetMin(1);
    fontSizeUpDown_->SetMax(1638);
    fontSizeUpDown_->SetAssociate(fontSize_);

    const struct {
        const char* Name;
        const char* Image;
        int Style;
    } styles[] = {{"BoldButton", "PPBOLD", fsBold},
                  {"ItalicButton", "PPITALIC", fsItalic},
                  {"UnderlineButton", "PPUNDERLINE", fsUnderline}};
    for (const auto& s : styles) {
        TToolButton* button =
            AddButton(QString::fromLatin1(s.Name), QString::fromLatin1(s.Image), next(23), nullptr);
        button->SetStyle(tbsCheck);
        const int style = s.Style;
        button->OnClick = TNotifyEvent::FromFunction(
            [this, button, style](TObject*) { StyleButtonClick(button, style); });
    }
    separator(QStringLiteral("Divider2"), tbsDivider);
    const struct {
        const char* Name;
        const char* Image;
        int Tag;
    } aligns[] = {{"LeftAlign", "PPALIGNLEFT", taLeftJustify},
                  {"CenterAlign", "PPALIGNCENTER", taCenter},
                  {"RightAlign", "PPALIGNRIGHT", taRightJustify}};
    for (const auto& a : aligns) {
        TToolButton* button =
            AddButton(QString::fromLatin1(a.Name), QString::fromLatin1(a.Image), next(23), nullptr);
        button->SetStyle(tbsCheck);
        button->SetGrouped(true);
        button->SetTag(a.Tag);
        button->OnClick =
            TNotifyEvent::FromFunction([this, button](TObject*) { AlignButtonClick(button); });
    }
    separator(QStringLiteral("Divider3"), tbsDivider);
    TToolButton* bullets = AddButton(QStringLiteral("BulletsButton"), QString(), next(23), nullptr);
    bullets->SetCaption(QStringLiteral("\u2022"));
    bullets->SetStyle(tbsCheck);
    bullets->OnClick = TNotifyEvent::FromFunction([this](TObject*) { BulletsClick(); });
    toolBar_->EnableAlign();
}

void TppRTFEditor::BuildRuler() {
    auto* ruler = NewObject<TppRulerPanel>(this);
    ruler_ = ruler;
    ruler_->SetName(QStringLiteral("Ruler"));
    ruler_->SetParent(editorPanel_);
    ruler_->SetAlign(alTop);
    ruler_->SetHeight(26);
    ruler_->SetTop(40);
    const TppRulerMarkerKind kinds[] = {TppRulerMarkerKind::FirstIndent,
                                        TppRulerMarkerKind::LeftIndent,
                                        TppRulerMarkerKind::RightIndent};
    const char* names[] = {"FirstInd", "LeftInd", "RightInd"};
    for (int i = 0; i < 3; ++i) {
        markers_[i] = NewObject<TppRulerMarker>(this, kinds[i]);
        markers_[i]->SetName(QString::fromLatin1(names[i]));
        markers_[i]->SetParent(ruler_);
        markers_[i]->OnReleased = [this](TppRulerMarker* marker) {
            RunHandler([&] { MarkerReleased(marker); });
        };
    }
}

void TppRTFEditor::BuildMailMergePane() {
    mailMergePane_ = NewObject<TPanel>(this);
    mailMergePane_->SetName(QStringLiteral("MailMergePanel"));
    mailMergePane_->SetParent(basePanel_);
    mailMergePane_->SetAlign(alRight);
    mailMergePane_->SetWidth(197);
    mailMergePane_->SetBevelOuter(bvNone);
    mailMergePane_->SetVisible(false);
    mailMergeSplitter_ = NewObject<TSplitter>(this);
    mailMergeSplitter_->SetName(QStringLiteral("MailMergeSplitter"));
    mailMergeSplitter_->SetParent(basePanel_);
    mailMergeSplitter_->SetAlign(alRight);
    mailMergeSplitter_->SetWidth(3);
    mailMergeSplitter_->SetVisible(false);
    mailMergeSplitter_->OnMoved =
        TNotifyEvent::FromFunction([this](TObject*) { PositionAddField(); });

    mailMergeTitle_ = NewObject<TPanel>(this);
    mailMergeTitle_->SetName(QStringLiteral("MailMergeTitle"));
    mailMergeTitle_->SetParent(mailMergePane_);
    mailMergeTitle_->SetAlign(alTop);
    mailMergeTitle_->SetHeight(24);
    cbxMailMerge_ = NewObject<TCheckBox>(this);
    cbxMailMerge_->SetName(QStringLiteral("cbxMailMerge"));
    cbxMailMerge_->SetParent(mailMergeTitle_);
    cbxMailMerge_->SetCaption(QStringLiteral("Mail Merge"));
    cbxMailMerge_->SetBounds(20, 4, 150, 17);
    cbxMailMerge_->OnClick = TNotifyEvent::FromFunction(
        [this](TObject*) { SetMailMergeState(cbxMailMerge_->Checked()); });

    buttonPanel_ = NewObject<TPanel>(this);
    buttonPanel_->SetName(QStringLiteral("AddFieldPanel"));
    buttonPanel_->SetParent(mailMergePane_);
    buttonPanel_->SetAlign(alBottom);
    buttonPanel_->SetHeight(34);
    buttonPanel_->SetBevelOuter(bvNone);
    btnAddField_ = NewObject<TButton>(this);
    btnAddField_->SetName(QStringLiteral("btnAddField"));
    btnAddField_->SetParent(buttonPanel_);
    btnAddField_->SetCaption(QStringLiteral("Add Field"));
    btnAddField_->SetBounds(61, 5, 75, 25);
    btnAddField_->SetEnabled(false);
    btnAddField_->OnClick = TNotifyEvent::FromFunction([this](TObject*) { AddField(); });

    formatPanel_ = NewObject<TPanel>(this);
    formatPanel_->SetName(QStringLiteral("DisplayFormatPanel"));
    formatPanel_->SetParent(mailMergePane_);
    formatPanel_->SetAlign(alBottom);
    formatPanel_->SetHeight(171);
    formatPanel_->SetBevelOuter(bvNone);
    auto* formatTitle = NewObject<TPanel>(this);
    formatTitle->SetName(QStringLiteral("DisplayFormatTitle"));
    formatTitle->SetParent(formatPanel_);
    formatTitle->SetAlign(alTop);
    formatTitle->SetHeight(20);
    lblDisplayFormat_ = NewObject<TLabel>(this);
    lblDisplayFormat_->SetName(QStringLiteral("lblDisplayFormat"));
    lblDisplayFormat_->SetParent(formatTitle);
    lblDisplayFormat_->SetCaption(QStringLiteral("Display Format"));
    lblDisplayFormat_->SetBounds(6, 3, 100, 14);
    edtDisplayFormat_ = NewObject<TEdit>(this);
    edtDisplayFormat_->SetName(QStringLiteral("edtDisplayFormat"));
    edtDisplayFormat_->SetParent(formatPanel_);
    edtDisplayFormat_->SetAlign(alTop);
    edtDisplayFormat_->SetHeight(21);
    lbxDisplayFormats_ = NewObject<TListBox>(this);
    lbxDisplayFormats_->SetName(QStringLiteral("lbxDisplayFormats"));
    lbxDisplayFormats_->SetParent(formatPanel_);
    lbxDisplayFormats_->SetAlign(alClient);
    lbxDisplayFormats_->SetStyle(lbOwnerDrawFixed);
    lbxDisplayFormats_->SetItemHeight(16);
    lbxDisplayFormats_->OnDrawItem =
        TDrawItemEvent::FromFunction([this](TWinControl*, int index, TRect rect, TOwnerDrawState) {
            TCanvas* canvas = lbxDisplayFormats_->Canvas();
            const QString item = lbxDisplayFormats_->Items()->Get(index);
            const qsizetype split = item.indexOf(kFormatSeparator);
            const QString sample = split < 0 ? item : item.left(split);
            const QString format = split < 0 ? QString() : item.mid(split + 1);
            canvas->FillRect(rect);
            const int y = rect.Top + (rect.Bottom - rect.Top - canvas->TextHeight(item)) / 2;
            canvas->TextOut(rect.Left + 2, y, sample);
            canvas->TextOut(rect.Left + 110, y, format);
        });
    lbxDisplayFormats_->OnClick = TNotifyEvent(this, &TppRTFEditor::DisplayFormatClick);

    formatSplitter_ = NewObject<TSplitter>(this);
    formatSplitter_->SetName(QStringLiteral("DisplayFormatSplitter"));
    formatSplitter_->SetParent(mailMergePane_);
    formatSplitter_->SetAlign(alBottom);
    formatSplitter_->SetHeight(3);

    explorerArea_ = NewObject<TPanel>(this);
    explorerArea_->SetName(QStringLiteral("ExplorerPanel"));
    explorerArea_->SetParent(mailMergePane_);
    explorerArea_->SetAlign(alClient);
    explorerArea_->SetBevelOuter(bvNone);
}

TMenuItem* TppRTFEditor::AddMenuItem(TMenuItem* parent, const QString& name, int shortCut,
                                     void (TppRTFEditor::*handler)()) {
    auto* item = NewObject<TMenuItem>(this);
    item->SetName(name);
    item->SetCaption(name.isEmpty() ? QStringLiteral("-") : name);
    item->SetShortCut(shortCut);
    if (handler)
        item->OnClick =
            TNotifyEvent::FromFunction([this, handler](TObject*) { (this->*handler)(); });
    parent->Add(item);
    return item;
}

void TppRTFEditor::BuildMenu() {
    menu_ = NewObject<TMainMenu>(this);
    menu_->SetName(QStringLiteral("MainMenu"));
    TMenuItem* file = AddMenuItem(menu_->Items(), QStringLiteral("FileMenu"), 0, nullptr);
    AddMenuItem(file, QStringLiteral("FileNewItem"), ShortCutOf(Qt::CTRL | Qt::Key_N),
                &TppRTFEditor::FileNew);
    AddMenuItem(file, QStringLiteral("FileOpenItem"), ShortCutOf(Qt::CTRL | Qt::Key_O),
                &TppRTFEditor::FileOpen);
    AddMenuItem(file, QStringLiteral("FileSaveAsItem"), 0, &TppRTFEditor::FileSaveAsCommand);
    AddMenuItem(file, QString(), 0, nullptr);
    AddMenuItem(file, QStringLiteral("FilePrintItem"), ShortCutOf(Qt::CTRL | Qt::Key_P),
                &TppRTFEditor::FilePrint);
    AddMenuItem(file, QString(), 0, nullptr);
    AddMenuItem(file, QStringLiteral("FileExitItem"), ShortCutOf(Qt::ALT | Qt::Key_X),
                &TppRTFEditor::FileExit);
    TMenuItem* edit = AddMenuItem(menu_->Items(), QStringLiteral("EditMenu"), 0, nullptr);
    AddMenuItem(edit, QStringLiteral("EditUndoItem"), ShortCutOf(Qt::CTRL | Qt::Key_Z),
                &TppRTFEditor::EditUndo);
    AddMenuItem(edit, QString(), 0, nullptr);
    AddMenuItem(edit, QStringLiteral("EditCutItem"), ShortCutOf(Qt::CTRL | Qt::Key_X),
                &TppRTFEditor::EditCut);
    AddMenuItem(edit, QStringLiteral("EditCopyItem"), ShortCutOf(Qt::CTRL | Qt::Key_C),
                &TppRTFEditor::EditCopy);
    AddMenuItem(edit, QStringLiteral("EditPasteItem"), ShortCutOf(Qt::CTRL | Qt::Key_V),
                &TppRTFEditor::EditPaste);
    AddMenuItem(edit, QString(), 0, nullptr);
    AddMenuItem(edit, QStringLiteral("EditFontItem"), 0, &TppRTFEditor::EditFont);
    SetMenu(menu_);
}

TToolButton* TppRTFEditor::Button(const QString& name) const {
    return dynamic_cast<TToolButton*>(FindComponent(name));
}

TMenuItem* TppRTFEditor::MenuItem(const QString& name) const {
    return dynamic_cast<TMenuItem*>(FindComponent(name));
}

void TppRTFEditor::LanguageChanged() {
    SetCaption(ppGetLanguageText(kCaption) + QStringLiteral(": ") +
               QFileInfo(fileName_).fileName());
    for (const TButtonText& b : kButtonTexts)
        if (TToolButton* button = Button(QString::fromLatin1(b.Name)))
            button->SetHint(ppGetLanguageText(b.Text));
    for (const TButtonText& m : kMenuTexts)
        if (TMenuItem* item = MenuItem(QString::fromLatin1(m.Name)))
            item->SetCaption(ppGetLanguageText(m.Text));
    fontCombo_->SetHint(ppGetLanguageText(168));
    fontSize_->SetHint(ppGetLanguageText(169));
    statusFormat_ = ppGetLanguageText(kRow) + QStringLiteral(": %1   ") + ppGetLanguageText(kCol) +
                    QStringLiteral(": %2");
    UpdateStatus();
}

// --- showing ---------------------------------------------------------------------------------

void TppRTFEditor::WindowCreated() {
    QWidget* window = Widget();
    window->setAcceptDrops(true);
    window->installEventFilter(new TDropFilter(this, window));
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        QObject::connect(clipboard, &QClipboard::dataChanged, window,
                         Guarded([this] { UpdatePasteCommands(); }));
}

void TppRTFEditor::DoShow() {
    UpdateStatus();
    richEdit_->SetFocus();
    UpdatePasteCommands();
    richEdit_->SetModified(false);
    RichEditChange(nullptr);
    TppForm::DoShow();
}

void TppRTFEditor::DoActivate() {
    TppForm::DoActivate();
    if (paneBuilt_) return;
    paneBuilt_ = true;
    SetClientWidth(ClientWidth() + 200);
    cbxMailMerge_->SetLeft(7);
    mailMergePane_->SetVisible(true);
    mailMergeSplitter_->SetVisible(true);
    BuildMailMergeExplorer();
    SetMailMergeState(MailMerge);
}

void TppRTFEditor::BuildMailMergeExplorer() {
    explorer_ = NewObject<TppDataExplorer>(this, explorerArea_, true);
    TppReportListView* list = explorer_->ListView();
    list->SetMultiSelect(false);
    // The explorer keeps its own selection bookkeeping on these events; the form listens
    // beside it, from before the list is first filled.
    const TLVChangingEvent explorerChanging = list->OnChanging;
    const TLVChangeEvent explorerChange = list->OnChange;
    list->OnChanging =
        TLVChangingEvent::FromFunction([this, explorerChanging](TObject* sender, TListItem* item,
                                                                TItemChange change, bool& allow) {
            if (explorerChanging) explorerChanging(sender, item, change, allow);
            ListChanging(sender, item, change, allow);
        });
    list->OnChange = TLVChangeEvent::FromFunction(
        [this, explorerChange](TObject* sender, TListItem* item, TItemChange change) {
            if (explorerChange) explorerChange(sender, item, change);
            ListChange(sender, item, change);
        });
    list->OnDblClick = TNotifyEvent::FromFunction([this](TObject*) { InsertRememberedField(); });
    explorer_->SetReport(Report());
    mailMergeTitle_->SetTop(0);
}

void TppRTFEditor::SetMailMergeState(bool value) {
    MailMerge = value;
    if (cbxMailMerge_->Checked() != value) cbxMailMerge_->SetChecked(value);
    if (explorer_) {
        explorer_->ListView()->SetEnabled(value);
        explorer_->TreeView()->SetEnabled(value);
        explorer_->ListView()->SetShowColumnHeaders(value);
        explorer_->ListTitle()->SetVisible(value);
    }
    formatPanel_->SetEnabled(value);
    lblDisplayFormat_->SetEnabled(value);
    edtDisplayFormat_->SetEnabled(value);
    lbxDisplayFormats_->SetEnabled(value);
    btnAddField_->SetEnabled(value && field_ && explorer_ && explorer_->ListView()->Selected());
    if (value && field_) FieldSelected(field_);
}

void TppRTFEditor::DoResize() {
    TppForm::DoResize();
    SelectionChange();
}

bool TppRTFEditor::CloseQuery() {
    if (!TppForm::CloseQuery()) return false;
    if (!richEdit_->Modified()) {
        if (ModalResult() == mrOk) SetModalResult(mrCancel);
        return true;
    }
    switch (MessageDlg(ppGetLanguageText(kSaveChangesClose), mtConfirmation, mbYesNoCancel)) {
    case mrYes:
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
    SetCaption(ppGetLanguageText(kCaption) + QStringLiteral(": ") +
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
    const bool canPrint = ppFindDialogForm(TppCustomPrintDialog::StaticClass()) != nullptr;
    Button(QStringLiteral("PrintButton"))->SetEnabled(canPrint);
    MenuItem(QStringLiteral("FilePrintItem"))->SetEnabled(canPrint);
}

void TppRTFEditor::UpdatePasteCommands() {
    const bool canPaste = richEdit_->CanPaste();
    Button(QStringLiteral("PasteButton"))->SetEnabled(canPaste);
    MenuItem(QStringLiteral("EditPasteItem"))->SetEnabled(canPaste);
}

void TppRTFEditor::RichEditChange(TObject*) {
    UpdateStatus();
}

void TppRTFEditor::SelectionChange(TObject*) {
    if (!richEdit_) return;
    updating_ = true;
    const auto done = qScopeGuard([this] { updating_ = false; });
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
    SelectionChange();
}

// --- formatting ------------------------------------------------------------------------------

void TppRTFEditor::StyleButtonClick(TToolButton* button, int style) {
    if (updating_) return;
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
    // A value that is not a size yet (the box cleared to type another) waits for more typing.
    ApplyFontSize(false);
}

void TppRTFEditor::FontSizeKeyDown(TObject*, int& key, TShiftState) {
    if (key != VK_RETURN) return;
    key = 0;
    ApplyFontSize(true);
}

void TppRTFEditor::ApplyFontSize(bool reportInvalid) {
    if (updating_) return;
    const std::optional<int> size = ppParseFontSize(fontSize_->Text());
    if (!size) {
        if (reportInvalid) {
            MessageDlg(QStringLiteral("Font size: type a whole number of at least 1."), mtError,
                       TMsgDlgButtons{mbOK});
            updating_ = true;
            const auto done = qScopeGuard([this] { updating_ = false; });
            fontSize_->SetText(QString::number(richEdit_->SelAttributes()->Size()));
        }
        return;
    }
    richEdit_->SelAttributes()->SetSize(*size);
}

void TppRTFEditor::FontNameChange(TObject*) {
    if (updating_) return;
    TFont* font = fontCombo_->GetSelectedFont();
    if (!font || font->Name().isEmpty()) return;
    richEdit_->SelAttributes()->SetName(font->Name());
    richEdit_->SelAttributes()->SetCharset(font->Charset());
}

TppPrinter* TppRTFEditor::EditorPrinter() {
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
    if (dialog->Execute()) richEdit_->SelAttributes()->Assign(dialog->Font());
    richEdit_->SetFocus();
    SelectionChange();
}

// --- files -----------------------------------------------------------------------------------

bool TppRTFEditor::KeepChanges() {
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
    fileName_ = kUntitled;
    UpdateCaption();
    richEdit_->Clear();
    richEdit_->SetModified(true);
    SelectionChange();
}

void TppRTFEditor::OpenFile(const QString& path) {
    richEdit_->SetPlainText(IsPlainTextFile(path));
    const auto rich = qScopeGuard([this] { richEdit_->SetPlainText(false); });
    richEdit_->Lines()->LoadFromFile(path);
    fileName_ = path;
    UpdateCaption();
    richEdit_->SetFocus();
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
    if (QFileInfo::exists(path) &&
        MessageDlg(ReplaceFileName(kOverwrite, path), mtConfirmation, mbYesNoCancel) != mrYes)
        return false;
    richEdit_->SetPlainText(IsPlainTextFile(path));
    const auto rich = qScopeGuard([this] { richEdit_->SetPlainText(false); });
    richEdit_->Lines()->SaveToFile(path);
    fileName_ = path;
    UpdateCaption();
    return true;
}

void TppRTFEditor::FileSaveAsCommand() {
    FileSaveAs();
}

void TppRTFEditor::FilePrint() {
    auto* dialog = ppCreateDialog<TppCustomPrintDialog>(this);
    if (!dialog) return;
    const auto freeDialog = qScopeGuard([dialog] { dialog->FreeForm(); });
    TppPrinter* printer = EditorPrinter();
    dialog->SetLanguageIndex(LanguageIndex());
    dialog->Printer = printer;
    dialog->InitDialog();
    if (dialog->ShowModal() != mrOk) return;
    ppPrintRichEdit(richEdit_->Edit(), dialog->Printer ? dialog->Printer : printer, fileName_);
}

void TppRTFEditor::FileExit() {
    Close();
}

void TppRTFEditor::FilesDropped(const QStringList& paths) {
    if (paths.isEmpty() || !KeepChanges()) return;
    OpenFile(paths.first());
}

// --- clipboard and undo ------------------------------------------------------------------------

void TppRTFEditor::EditUndo() {
    richEdit_->Undo();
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

// --- mail merge ------------------------------------------------------------------------------

void TppRTFEditor::ListChanging(TObject*, TListItem* item, TItemChange, bool&) {
    listItemWasSelected_ = item && item->Selected();
}

void TppRTFEditor::ListChange(TObject*, TListItem* item, TItemChange change) {
    if (!item || change != ctState || !item->Selected() || listItemWasSelected_) return;
    // A list rebuilt while mail merge is off selects by itself: the button stays off.
    btnAddField_->SetEnabled(MailMerge);
    field_ = dynamic_cast<TppField*>(item->Data());
    if (field_) FieldSelected(field_);
}

void TppRTFEditor::FieldSelected(TppField* field) {
    if (field->DataType() == dtBLOB || field->DataType() == dtGraphic)
        btnAddField_->SetEnabled(false);
    TStrings* items = lbxDisplayFormats_->Items();
    items->BeginUpdate();
    items->Clear();
    ppGetDisplayFormats(field->DataType(), items);
    items->EndUpdate();
}

void TppRTFEditor::DisplayFormatClick(TObject*) {
    const int index = lbxDisplayFormats_->ItemIndex();
    if (index < 0) return;
    const QString item = lbxDisplayFormats_->Items()->Get(index);
    const qsizetype split = item.indexOf(kFormatSeparator);
    edtDisplayFormat_->SetText(split < 0 ? QString() : item.mid(split + 1));
}

void TppRTFEditor::AddField() {
    if (!explorer_) return;
    TListItem* item = explorer_->ListView()->Selected();
    if (!item) return;
    InsertTag(dynamic_cast<TppField*>(item->Data()), item->Caption());
}

void TppRTFEditor::InsertRememberedField() {
    if (!field_ || field_->DataType() == dtBLOB || field_->DataType() == dtGraphic) return;
    TListItem* item = explorer_ ? explorer_->ListView()->Selected() : nullptr;
    InsertTag(field_, item ? item->Caption() : field_->FieldAlias());
}

void TppRTFEditor::InsertTag(TppField* field, const QString& alias) {
    TppMergeTagField tag;
    TTreeNode* node = explorer_ ? explorer_->TreeView()->Selected() : nullptr;
    if (auto* pipeline = node ? dynamic_cast<TppDataPipeline*>(node->Data()) : nullptr)
        tag.PipelineName = pipeline->Name();
    else if (TppDataPipeline* own = field ? field->GetDataPipeline() : nullptr)
        tag.PipelineName = own->Name();
    if (auto* report = dynamic_cast<TppCustomReport*>(Report()))
        if (TppDataPipeline* pipeline = report->DataPipeline())
            tag.ReportPipelineName = pipeline->Name();
    tag.Alias = alias;
    tag.DisplayFormat = edtDisplayFormat_->Text();
    const QString problem = ppMergeTagProblem(tag);
    if (!problem.isEmpty()) {
        MessageDlg(problem, mtError, TMsgDlgButtons{mbOK});
        return;
    }
    richEdit_->SetSelText(ppBuildMergeTag(tag));
    richEdit_->SetFocus();
}

void TppRTFEditor::PositionAddField() {
    btnAddField_->SetLeft((mailMergePane_->Width() - btnAddField_->Width()) / 2);
}
