/*
 * Edits a list of lines as plain text, with loading from and saving to text files. Until the
 * window exists lines_ holds the text; from then on the editor does, and GetLines copies it back
 * into lines_ at each call. Loading goes through SetLines and saving through GetLines, so both
 * work on the text as shown. format_ and fileName_ outlast a load and are used by the next save.
 */
#include "designer/dialogs/properties/memodialog.h"

#include "platform/core/lists.h"
#include "platform/storage/paths.h"
#include "platform/ui/buttons.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/graphiccontrols.h"
#include "report/foundation/language.h"

#include <QFile>
#include <QPlainTextEdit>

RL_DEFINE_CLASS(TppMemoDialog) {}

namespace {
constexpr int kMemoCaption = 211;
constexpr int kLoad = 266;
constexpr int kSave = 268;
constexpr int kUnableToOpen = 67;
constexpr int kUnableToSave = 68;
constexpr const char* kDefaultExt = "TXT";
} // namespace

TppMemoDialog::TppMemoDialog(TComponent* owner)
    : TppValueDialog(owner), lines_(NewObject<TStringList>()) {
    SetCaption(QStringLiteral("Memo Editor"));
    SetClientWidth(427);
    SetClientHeight(278);
    auto* border = NewObject<TBevel>(this);
    border->SetName(QStringLiteral("bvlBorder"));
    border->SetParentForm(this);
    border->SetBounds(1, 2, 425, 242);
    load_ = AddButton(QStringLiteral("btnLoad"), QStringLiteral("&Load..."), 9, 250, 1,
                      [this] { LoadClick(); });
    save_ = AddButton(QStringLiteral("btnSave"), QStringLiteral("&Save..."), 90, 250, 2,
                      [this] { SaveClick(); });
    AddOkCancel(264, 250, 345, 250, 3, 4);
}

TppMemoDialog::~TppMemoDialog() {
    lines_->Free();
}

QString TppMemoDialog::FileFilter() {
    return QStringLiteral("Text files (*.TXT)|*.TXT|All files (*.*)|*.*");
}

// The editor needs the form's widget as parent, so it is made here and not in the constructor.
// ShowLines then fills it with lines set before the window existed.
void TppMemoDialog::WindowCreated() {
    inherited::WindowCreated();
    memo_ = new QPlainTextEdit(Widget());
    memo_->setObjectName(QStringLiteral("memMemo"));
    memo_->setGeometry(9, 9, 409, 228);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    ShowLines();
}

void TppMemoDialog::InitialiseOnFirstShow() {
    LanguageChanged();
    inherited::InitialiseOnFirstShow();
    if (memo_) SetActiveControl(memo_);
}

void TppMemoDialog::ShowLines() {
    if (!memo_) return;
    QStringList lines;
    for (int i = 0; i < lines_->Count(); ++i)
        lines << lines_->Get(i);
    memo_->setPlainText(lines.join(QLatin1Char('\n')));
}

void TppMemoDialog::SetLines(TStrings* lines) {
    lines_->Assign(lines);
    ShowLines();
}

// The returned list belongs to the dialog, is refilled by the next call and is freed with the
// dialog.
TStrings* TppMemoDialog::GetLines() {
    if (memo_) {
        lines_->Clear();
        const QString text = memo_->toPlainText();
        // Splitting an empty text would give one empty line, so an empty editor is kept as no
        // lines. A closing line break does count: "a" and a break give two lines, "a" and an empty
        // one.
        if (!text.isEmpty())
            for (const QString& line : text.split(QLatin1Char('\n')))
                lines_->Add(line);
    }
    return lines_;
}

bool TppMemoDialog::LoadFrom(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageDlg(ppFormatLanguageText(kUnableToOpen, {fileName}) + QLatin1Char('\n') +
                       file.errorString(),
                   mtError, TMsgDlgButtons{mbOK});
        return false;
    }
    // The file is read completely before anything changes, so a failed open or read leaves the
    // text, format_ and fileName_ as they were.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        MessageDlg(ppFormatLanguageText(kUnableToOpen, {fileName}) + QLatin1Char('\n') +
                       file.errorString(),
                   mtError, TMsgDlgButtons{mbOK});
        return false;
    }
    // The decoded object is kept whole because SaveTo replaces just its Lines before encoding;
    // whatever else Decode sets in it carries over to the next save.
    format_ = TppMemoText::Decode(bytes);
    fileName_ = fileName;
    TStringList lines;
    for (const QString& line : format_.Lines)
        lines.Add(line);
    SetLines(&lines);
    return true;
}

bool TppMemoDialog::SaveTo(const QString& fileName) {
    TStrings* lines = GetLines();
    format_.Lines.clear();
    for (int i = 0; i < lines->Count(); ++i)
        format_.Lines << lines->Get(i);
    // An empty string means the file was written; otherwise it is the reason shown below the
    // message. TMissingFolder::Refuse makes a missing folder a failure.
    const QString failure = WriteFileReplacing(fileName, format_.Encode(), TMissingFolder::Refuse);
    if (!failure.isEmpty()) {
        MessageDlg(ppFormatLanguageText(kUnableToSave, {fileName}) + QLatin1Char('\n') + failure,
                   mtError, TMsgDlgButtons{mbOK});
        return false;
    }
    // Set after a successful write, so a failed save does not change the name the file dialogs
    // offer next.
    fileName_ = fileName;
    return true;
}

void TppMemoDialog::LoadClick() {
    TOwned<TOpenDialog> dialog(NewObject<TOpenDialog>(this));
    dialog->SetFilter(FileFilter());
    dialog->SetDefaultExt(QLatin1String(kDefaultExt));
    dialog->SetFileName(fileName_);
    dialog->SetOptions(TOpenOptions{ofHideReadOnly, ofFileMustExist});
    // The result can be ignored, as LoadFrom reports its own failures.
    if (dialog->Execute()) LoadFrom(dialog->FileName());
}

void TppMemoDialog::SaveClick() {
    TOwned<TSaveDialog> dialog(NewObject<TSaveDialog>(this));
    dialog->SetFilter(FileFilter());
    dialog->SetDefaultExt(QLatin1String(kDefaultExt));
    // A pattern is no file name on this system: offer the last file instead.
    dialog->SetFileName(fileName_);
    dialog->SetOptions(TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofPathMustExist});
    if (dialog->Execute()) SaveTo(dialog->FileName());
}

void TppMemoDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kMemoCaption));
    load_->SetCaption(ppGetLanguageText(kLoad));
    save_->SetCaption(ppGetLanguageText(kSave));
    OkButton()->SetCaption(ppGetLanguageText(17));
    CancelButton()->SetCaption(ppGetLanguageText(5));
}
