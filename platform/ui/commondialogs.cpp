#include "platform/ui/commondialogs.h"

#include "platform/ui/application.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

RL_DEFINE_CLASS(TColorDialog) {}
RL_DEFINE_CLASS(TOpenDialog) {}
RL_DEFINE_CLASS(TSaveDialog) {}

namespace {

TColorDialog::THandler& ColorHandler() {
    static TColorDialog::THandler handler;
    return handler;
}

TOpenDialog::THandler& FileHandler() {
    static TOpenDialog::THandler handler;
    return handler;
}

QWidget* ActiveWindow() {
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                             : QApplication::activeWindow();
}

} // namespace

// --- colour dialog ---------------------------------------------------------------------------

TColorDialog::TColorDialog(TComponent* owner) : TCommonDialog(owner) {}

TColorDialog::~TColorDialog() = default;

TColorDialog::THandler TColorDialog::SetHandler(THandler handler) {
    THandler before = std::move(ColorHandler());
    ColorHandler() = std::move(handler);
    return before;
}

bool TColorDialog::Execute() {
    if (ColorHandler()) return ColorHandler()(*this);
    const QColor chosen = QColorDialog::getColor(ColorToQColor(color_), ActiveWindow());
    if (!chosen.isValid()) return false;
    color_ = RGB(chosen.red(), chosen.green(), chosen.blue());
    return true;
}

// --- file dialogs ----------------------------------------------------------------------------

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner) {}

TOpenDialog::~TOpenDialog() = default;

TSaveDialog::TSaveDialog(TComponent* owner) : TOpenDialog(owner) {
    SetOptions(TOpenOptions{ofHideReadOnly, ofOverwritePrompt});
}

TSaveDialog::~TSaveDialog() = default;

TOpenDialog::THandler TOpenDialog::SetHandler(THandler handler) {
    THandler before = std::move(FileHandler());
    FileHandler() = std::move(handler);
    return before;
}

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
        if (open > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        result << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return result;
}

void TOpenDialog::Accept(const QStringList& files, int filterIndex) {
    files_.clear();
    for (QString file : files) {
        if (!defaultExt_.isEmpty() && QFileInfo(file).suffix().isEmpty())
            file += QLatin1Char('.') + defaultExt_;
        files_ << file;
    }
    fileName_ = files_.isEmpty() ? QString() : files_.first();
    if (filterIndex > 0) filterIndex_ = filterIndex;
}

bool TOpenDialog::Execute() {
    if (FileHandler()) return FileHandler()(*this);
    QFileDialog dialog(ActiveWindow(), title_, initialDir_);
    dialog.setAcceptMode(IsSaveDialog() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (IsSaveDialog())
        dialog.setFileMode(QFileDialog::AnyFile);
    else
        dialog.setFileMode(options_.Contains(ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                                                                 : QFileDialog::ExistingFile);
    if (!options_.Contains(ofOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = NameFilters();
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = std::clamp(filterIndex_, 1, static_cast<int>(filters.size())) - 1;
        dialog.selectNameFilter(filters[index]);
    }
    if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
    if (!defaultExt_.isEmpty()) dialog.setDefaultSuffix(defaultExt_);
    if (dialog.exec() != QDialog::Accepted) return false;
    Accept(dialog.selectedFiles(),
           static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return !files_.isEmpty();
}
