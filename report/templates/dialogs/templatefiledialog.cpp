#include "report/templates/dialogs/templatefiledialog.h"

#include "platform/storage/paths.h"
#include "platform/ui/commondialogs.h"
#include "report/foundation/language.h"
#include "report/templates/dialogs/templatedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVBoxLayout>

RL_DEFINE_CLASS(TppTemplateFileDialog) {}

QStringList ppFileDialogNameFilters(const QString& filter) {
    QStringList result;
    if (filter.trimmed().isEmpty()) return result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        const QString patterns =
            i + 1 < parts.size() ? parts.at(i + 1).split(QLatin1Char(';')).join(QLatin1Char(' '))
                                 : QStringLiteral("*");
        if (description.isEmpty() && patterns.trimmed().isEmpty()) continue;
        // The description usually repeats the patterns; Qt reads them from the parentheses.
        description.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)\\s*$")));
        result << QStringLiteral("%1 (%2)").arg(description, patterns.trimmed());
    }
    return result;
}

TppTemplateFileDialog::TppTemplateFileDialog(TComponent* owner) : TppForm(owner) {
    SetPosition(poScreenCenter);
    // Sizeable, yet a dialog: a close button only.
    SetBorderIcons({biSystemMenu});
    SetClientWidth(620);
    SetClientHeight(420);
}

void TppTemplateFileDialog::Build() {
    if (chooser_) return;
    QWidget* window = Widget();
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    chooser_ = new QFileDialog(window, Qt::Widget);
    // A dialog given no window type becomes a window of its own, outside the modal form
    // and so blocked from input: it is made a child widget again.
    chooser_->setWindowFlags(Qt::Widget);
    chooser_->setObjectName(QStringLiteral("fileChooser"));
    // Inside the form, and the overwrite question goes through the message service.
    chooser_->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    layout->addWidget(chooser_);
    QObject::connect(chooser_, &QDialog::accepted, window, [this] {
        FileName = chooser_->selectedFiles().value(0);
        SetModalResult(mrOk);
    });
    QObject::connect(chooser_, &QDialog::rejected, window, [this] { SetModalResult(mrCancel); });
}

TModalResult TppTemplateFileDialog::ShowModal() {
    Build();
    LanguageChanged();
    chooser_->setAcceptMode(SaveMode ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The chooser's own check of an existing file would refuse in the toolkit's words: a
    // missing file is refused on OK (CloseQuery), in the library's.
    chooser_->setFileMode(QFileDialog::AnyFile);
    chooser_->setNameFilters(ppFileDialogNameFilters(Filter));
    chooser_->setDefaultSuffix(DefaultExt);
    if (!FileName.isEmpty()) {
        const QFileInfo current(MapPathSeparators(FileName));
        if (current.absoluteDir().exists()) chooser_->setDirectory(current.absoluteDir());
        chooser_->selectFile(current.fileName());
    }
    chooser_->show();
    return TppForm::ShowModal();
}

void TppTemplateFileDialog::LanguageChanged() {
    SetCaption(SaveMode
                   ? ppGetLanguageText(ppTextSave) + QLatin1Char(' ') + ppGetLanguageText(ppTextAs)
                   : ppGetLanguageText(ppTextOpen));
}

bool TppTemplateFileDialog::CloseQuery() {
    const TOpenOptions options =
        SaveMode ? TOpenOptions{ofPathMustExist} : TOpenOptions{ofPathMustExist, ofFileMustExist};
    if (ModalResult() == mrOk &&
        (!FileChoiceHolds(FileName, options, SaveMode) ||
         (SaveMode && QFileInfo::exists(FileName) && !ppConfirmReplace(FileName)))) {
        // The chooser closed itself on its OK: it is back for another choice.
        chooser_->show();
        return false;
    }
    return TppForm::CloseQuery();
}
