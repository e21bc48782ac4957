/*
 * Runs the colour and file dialogs, either through Qt or through a process-wide handler that takes
 * the place of the Qt dialog. A file choice has to pass FileChoiceHolds, which may show messages
 * and questions: the Qt dialog checks when OK is pressed, while Accept makes the same check for
 * names handed in by code. Take then stores the names, the filter and the accepted state that
 * Execute reports.
 */
#include "platform/ui/commondialogs.h"

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/formtypes.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>
#include <utility>

RL_DEFINE_CLASS(TColorDialog) {}
RL_DEFINE_CLASS(TOpenDialog) {}
RL_DEFINE_CLASS(TSaveDialog) {}

namespace {

TColorDialog::THandler& ColorHandler() {
    // Local statics are built at first use, so a handler can be set even while other globals are
    // still being initialised.
    static TColorDialog::THandler handler;
    return handler;
}

TOpenDialog::THandler& FileHandler() {
    static TOpenDialog::THandler handler;
    return handler;
}

QWidget* ActiveWindow() {
    // A modal window comes first, so the new dialog belongs to the window that currently blocks
    // the others. The result may be null; the dialog then has no parent.
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                             : QApplication::activeWindow();
}

// The standard dialog, whose OK takes a choice only once the options hold for it.
class TFileChooser : public QFileDialog {
public:
    TFileChooser(QWidget* parent, const QString& caption, const QString& folder,
                 std::function<bool(const QStringList&)> holds)
        : QFileDialog(parent, caption, folder), holds_(std::move(holds)) {}

    void accept() override {
        const QStringList files = selectedFiles();
        // A folder chosen is opened by the dialog itself.
        if (files.size() == 1 && QFileInfo(files.first()).isDir()) return QFileDialog::accept();
        // Returning without the base call keeps the dialog open, so the user can choose again.
        if (!files.isEmpty() && !holds_(files)) return;
        QFileDialog::accept();
    }

private:
    std::function<bool(const QStringList&)> holds_;
};

TFileChoiceTexts& ChoiceTexts() {
    static TFileChoiceTexts texts;
    return texts;
}

QString ChoiceText(TFileChoiceText what, const QString& file) {
    // Texts that were set replace all the English ones below, and receive the same full file name.
    if (ChoiceTexts()) return ChoiceTexts()(what, file);
    switch (what) {
    case TFileChoiceText::FolderMissing:
        return file + QStringLiteral("\nThe folder does not exist.\nCheck the path and try again.");
    case TFileChoiceText::FileMissing:
        return file +
               QStringLiteral("\nThe file does not exist.\nCheck the file name and try again.");
    case TFileChoiceText::CreateFile:
        return file + QStringLiteral("\nThe file does not exist.\nDo you want to create it?");
    case TFileChoiceText::ReadOnly:
        return file + QStringLiteral("\nThe file is read-only.\nChoose another name.");
    case TFileChoiceText::Replace:
        return file + QStringLiteral(" already exists.\nDo you want to replace it?");
    }
    return file;
}

// The result is always false, so a check can show its message and fail in one return statement.
bool Refused(const QString& text) {
    MessageDlg(text, mtWarning, TMsgDlgButtons{mbOK});
    return false;
}

bool Agreed(const QString& text, TMsgDlgType type) {
    // Anything but Yes, such as closing the message, counts as a refusal.
    return MessageDlg(text, type, TMsgDlgButtons{mbYes, mbNo}) == mrYes;
}

} // namespace

void SetFileChoiceTexts(TFileChoiceTexts texts) {
    ChoiceTexts() = std::move(texts);
}

// Tests in a fixed order and stops at the first failure, so one file brings up at most one
// message: folder, existence, read-only, replace.
bool FileChoiceHolds(const QString& file, TOpenOptions options, bool saveDialog) {
    const QFileInfo info(file);
    const QString name = QDir::toNativeSeparators(info.absoluteFilePath());
    const bool folderExists = info.absoluteDir().exists();
    // ofFileMustExist also asks for the folder, so a wrong path is reported as a missing folder
    // and not as a missing file.
    if ((options.Contains(ofPathMustExist) || options.Contains(ofFileMustExist)) && !folderExists)
        return Refused(ChoiceText(TFileChoiceText::FolderMissing, name));
    // A new file ends here, as there is nothing to be read-only or replaced. ofFileMustExist wins
    // over ofCreatePrompt: the file is refused without an offer to create it.
    if (!info.exists()) {
        if (options.Contains(ofFileMustExist))
            return Refused(ChoiceText(TFileChoiceText::FileMissing, name));
        if (options.Contains(ofCreatePrompt) &&
            !Agreed(ChoiceText(TFileChoiceText::CreateFile, name), mtConfirmation))
            return false;
        return true;
    }
    if (info.isDir()) return true;
    if (options.Contains(ofNoReadOnlyReturn) && !info.isWritable())
        return Refused(ChoiceText(TFileChoiceText::ReadOnly, name));
    if (saveDialog && options.Contains(ofOverwritePrompt) &&
        !Agreed(ChoiceText(TFileChoiceText::Replace, name), mtWarning))
        return false;
    return true;
}

// --- colour dialog ---------------------------------------------------------------------------

TColorDialog::TColorDialog(TComponent* owner) : TCommonDialog(owner) {}

TColorDialog::~TColorDialog() = default;

TColorDialog::THandler TColorDialog::SetHandler(THandler handler) {
    // The former handler is handed back, so a caller can set its own for a while and then restore
    // it.
    THandler before = std::move(ColorHandler());
    ColorHandler() = std::move(handler);
    return before;
}

bool TColorDialog::Execute() {
    if (ColorHandler()) return ColorHandler()(*this);
    QColorDialog dialog(ColorToQColor(color_), ActiveWindow());
    ppDeclareWithoutSizeButtons(&dialog, true);
    if (dialog.exec() != QDialog::Accepted) return false;
    // color_ changes only once a valid colour was accepted; a cancelled dialog leaves it alone.
    // Only red, green and blue are kept.
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) return false;
    color_ = RGB(chosen.red(), chosen.green(), chosen.blue());
    return true;
}

// --- file dialogs ----------------------------------------------------------------------------

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner) {}

TOpenDialog::~TOpenDialog() = default;

TSaveDialog::TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}

TSaveDialog::~TSaveDialog() = default;

TOpenDialog::THandler TOpenDialog::SetHandler(THandler handler) {
    THandler before = std::move(FileHandler());
    FileHandler() = std::move(handler);
    return before;
}

// Turns pairs of description and patterns into Qt's form: "Text (*.txt)|*.txt|All|*.*" gives "Text
// (*.txt *.TXT)" and "All (*.*)". A last part without a partner is dropped. Each pair yields one
// entry, in order, which FilterIndex relies on.
QStringList TOpenDialog::NameFilters() const {
    QStringList result;
    const QStringList parts = filter_.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // Names on this system keep their case: list each pattern in both.
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            for (const QString& form : {pattern, pattern.toLower(), pattern.toUpper()})
                if (!patterns.contains(form)) patterns << form;
        }
        QString description = parts[i];
        // A description that shows its patterns already keeps only its own words.
        const int open = description.lastIndexOf(QLatin1Char('('));
        // A description made up of nothing but the brackets is kept, as cutting it would leave no
        // words.
        if (open > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        // Both values go in with one arg call, so a "%2" inside a description is not taken for a
        // placeholder.
        result << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return result;
}

QStringList TOpenDialog::WithDefaultExt(const QStringList& files) const {
    QStringList result;
    for (QString file : files) {
        // With the extension "txt", "report" becomes "report.txt" while "report.old" stays as it
        // is.
        if (!defaultExt_.isEmpty() && QFileInfo(file).suffix().isEmpty())
            file += QLatin1Char('.') + defaultExt_;
        result << file;
    }
    return result;
}

void TOpenDialog::Take(const QStringList& files, int filterIndex) {
    files_ = WithDefaultExt(files);
    fileName_ = files_.isEmpty() ? QString() : files_.first();
    // The index counts from 1; 0 or less means unknown and keeps the former one.
    if (filterIndex > 0) filterIndex_ = filterIndex;
    accepted_ = !files_.isEmpty();
}

bool TOpenDialog::ChoicesHold(const QStringList& files) const {
    // Stops at the first file refused, so the user is not asked about the rest.
    for (const QString& file : files)
        if (!FileChoiceHolds(file, options_, IsSaveDialog())) return false;
    return true;
}

bool TOpenDialog::Accept(const QStringList& files, int filterIndex) {
    // Checked with the extension added, so that the questions concern the very names Take will
    // store. An empty list passes the check but is not accepted.
    if (!ChoicesHold(WithDefaultExt(files))) return false;
    Take(files, filterIndex);
    return accepted_;
}

bool TOpenDialog::Execute() {
    // Cleared first, so an earlier choice cannot count for this run: a handler has to return true
    // and also leave accepted_ set, as a successful Accept does.
    accepted_ = false;
    if (FileHandler()) return FileHandler()(*this) && accepted_;
    TFileChooser dialog(ActiveWindow(), title_, initialDir_,
                        [this](const QStringList& files) { return ChoicesHold(files); });
    // Our own OK checks the options (and asks before replacing a file), on every platform.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(IsSaveDialog() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Whether a file must exist is the options' to say.
    dialog.setFileMode(options_.Contains(ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                                                             : QFileDialog::AnyFile);
    const QStringList filters = NameFilters();
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1 and the list from 0. With three filters, 0 selects the first
        // and 9 the third.
        const int index = std::clamp(filterIndex_, 1, static_cast<int>(filters.size())) - 1;
        dialog.selectNameFilter(filters[index]);
    }
    if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
    // The dialog adds this to names typed without a suffix, so the check at OK already sees the
    // full name.
    if (!defaultExt_.isEmpty()) dialog.setDefaultSuffix(defaultExt_);
    ppDeclareWithoutSizeButtons(&dialog, true);
    if (dialog.exec() != QDialog::Accepted) return false;
    // A filter that is not in the list gives -1 + 1 = 0, which Take reads as no change of the
    // index.
    Take(dialog.selectedFiles(),
         static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return accepted_;
}
