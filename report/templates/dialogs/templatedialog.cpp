/*
 * Lets the user pick or type the name of a template stored in a data pipeline, for opening or
 * saving according to SaveMode. Showing the dialog builds the widgets once, and activating it
 * reads the names from the pipeline into names_ and the list. List clicks go through the edit
 * field, whose changes keep name_ current. On OK, CloseQuery asks NameAccepted whether the dialog
 * may close.
 */
#include "report/templates/dialogs/templatedialog.h"

#include "platform/core/lists.h"
#include "platform/ui/dialogs.h"
#include "report/foundation/language.h"
#include "report/model/data/datapipeline.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

RL_DEFINE_CLASS(TppTemplateDialog) {}

namespace {
// Ids passed to ppGetLanguageText; they have to match the entries of the language texts.
constexpr int kName = 39;
constexpr int kRecordNotFound = 45;
constexpr int kOpenButton = 134;
constexpr int kSaveButton = 138;
constexpr int kReplaceExisting = 494;
constexpr int kAlreadyExists = 523;
} // namespace

// The name list exists from the start, so names can be set and read before there are widgets.
// BeforeDestruction frees it, as it has no owner.
TppTemplateDialog::TppTemplateDialog(TComponent* owner)
    : TppForm(owner), names_(NewObject<TStringList>()) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(419);
    SetClientHeight(265);
}

void TppTemplateDialog::BeforeDestruction() {
    FreeAndNil(names_);
    inherited::BeforeDestruction();
}

// The check on templates_ makes later calls harmless. The fields must be filled before ShowNames
// and LanguageChanged at the end, which skip the widgets while templates_ is null.
void TppTemplateDialog::Build() {
    if (templates_) return;
    QWidget* window = Widget();
    auto* layout = new QGridLayout(window);
    templates_ = new QTreeWidget;
    templates_->setObjectName(QStringLiteral("lbxTemplates"));
    templates_->setColumnCount(1);
    templates_->setRootIsDecorated(false);
    templates_->setSortingEnabled(true);
    templates_->sortByColumn(0, Qt::AscendingOrder);
    templates_->setMinimumSize(406, 167);
    nameLabel_ = new QLabel;
    nameLabel_->setObjectName(QStringLiteral("lblTemplateName"));
    nameEdit_ = new QLineEdit;
    nameEdit_->setObjectName(QStringLiteral("edtTemplateName"));
    nameLabel_->setBuddy(nameEdit_);
    ok_ = new QPushButton;
    ok_->setObjectName(QStringLiteral("btnOK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton;
    cancel_->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(templates_, 0, 0, 1, 4);
    layout->addWidget(nameLabel_, 1, 0);
    layout->addWidget(nameEdit_, 1, 1, 1, 3);
    layout->addWidget(ok_, 2, 2);
    layout->addWidget(cancel_, 2, 3);

    QObject::connect(templates_, &QTreeWidget::itemClicked, window,
                     [this](QTreeWidgetItem* item) { nameEdit_->setText(item->text(0)); });
    // A double click sets the name first and then ends the dialog as OK does, so the name still
    // passes through NameAccepted.
    QObject::connect(templates_, &QTreeWidget::itemDoubleClicked, window,
                     [this](QTreeWidgetItem* item) {
                         nameEdit_->setText(item->text(0));
                         SetModalResult(mrOk);
                     });
    QObject::connect(ok_, &QPushButton::clicked, window, [this] { SetModalResult(mrOk); });
    QObject::connect(cancel_, &QPushButton::clicked, window, [this] { SetModalResult(mrCancel); });
    QObject::connect(nameEdit_, &QLineEdit::textChanged, window,
                     [this](const QString& text) { name_ = text; });
    nameEdit_->setText(name_);
    ShowNames();
    LanguageChanged();
}

// Gives null when no pipeline is set or when it is of another type; callers have to check.
TppDataPipeline* TppTemplateDialog::Pipeline() const {
    return dynamic_cast<TppDataPipeline*>(DataPipeline());
}

QString TppTemplateDialog::GetTemplateName() {
    return name_;
}

void TppTemplateDialog::SetTemplateName(const QString& name) {
    name_ = name;
    if (nameEdit_) nameEdit_->setText(name);
}

TStrings* TppTemplateDialog::GetTemplateNames() {
    return names_;
}

void TppTemplateDialog::SetTemplateNames(TStrings* names) {
    names_->Assign(names);
    ShowNames();
}

// The tree sorts its items itself, so the order on screen can differ from the order in names_.
// Before Build there is no tree, and Build calls this again.
void TppTemplateDialog::ShowNames() {
    if (!templates_) return;
    templates_->clear();
    for (int i = 0; i < names_->Count(); ++i)
        templates_->addTopLevelItem(new QTreeWidgetItem(QStringList{names_->Get(i)}));
}

// Empties names_ first, so names set earlier are replaced, and without a pipeline or field name
// the list ends up empty. A closed pipeline is opened and left open, and the loop leaves it at its
// end.
void TppTemplateDialog::FillList() {
    names_->Clear();
    if (TppDataPipeline* pipeline = Pipeline(); pipeline && !NameFieldName.isEmpty()) {
        if (!pipeline->GetActive()) pipeline->Open();
        pipeline->First();
        while (!pipeline->GetEOF()) {
            names_->Add(pipeline->GetFieldAsString(NameFieldName));
            pipeline->Next();
        }
    }
    ShowNames();
}

void TppTemplateDialog::LanguageChanged() {
    const QString name = ppGetLanguageText(kName);
    // When saving, the name stands between two texts: with "Save" and "As", the name Invoice gives
    // "Save Invoice As". DoShow calls this at each showing, so the caption picks up the current
    // name and mode.
    if (SaveMode)
        SetCaption(ppGetLanguageText(ppTextSave) + QLatin1Char(' ') + name_ + QLatin1Char(' ') +
                   ppGetLanguageText(ppTextAs));
    else
        SetCaption(ppGetLanguageText(ppTextOpen));
    if (!templates_) return;
    templates_->setHeaderLabels(QStringList{name});
    nameLabel_->setText(name);
    ok_->setText(ppGetLanguageText(SaveMode ? kSaveButton : kOpenButton));
    cancel_->setText(ppGetLanguageText(ppTextCancel));
}

void TppTemplateDialog::DoShow() {
    Build();
    LanguageChanged();
    inherited::DoShow();
}

void TppTemplateDialog::DoActivate() {
    inherited::DoActivate();
    if (!templates_) return;
    FillList();
    nameEdit_->selectAll();
    nameEdit_->setFocus();
}

// An empty name is refused, with a warning when opening and silently when saving. The search
// ignores case, so "invoice" finds "Invoice". Opening needs a match; saving needs either no match
// or the user's consent to replace. Without a pipeline nothing is found, so opening is refused and
// saving goes ahead.
bool TppTemplateDialog::NameAccepted() {
    const QString name = name_;
    const QString notFound = ppGetLanguageText(kRecordNotFound) + QLatin1Char(' ') + name;
    if (name.isEmpty()) {
        if (!SaveMode) ShowWarning(notFound);
        return false;
    }
    TppDataPipeline* pipeline = Pipeline();
    if (pipeline && !pipeline->GetActive()) pipeline->Open();
    const bool found = pipeline && pipeline->Locate(NameFieldName, Variant(name),
                                                    TLocateOptions{loCaseInsensitive});
    if (!SaveMode) {
        if (!found) ShowWarning(notFound);
        return found;
    }
    return !found || ppConfirmReplace(name);
}

// The text's <name> mark is replaced by the given name. Anything but Yes counts as a refusal.
bool ppConfirmReplace(const QString& name) {
    const QString question =
        ppGetLanguageText(kAlreadyExists).replace(QStringLiteral("<name>"), name) +
        QStringLiteral("\n\n") + ppGetLanguageText(kReplaceExisting);
    return MessageDlg(question, mtWarning, TMsgDlgButtons{mbYes, mbNo}) == mrYes;
}

// The name is checked for OK alone, so Cancel gets past an empty or unknown name. Returning false
// keeps the dialog open for another try.
bool TppTemplateDialog::CloseQuery() {
    if (ModalResult() == mrOk && !NameAccepted()) return false;
    return inherited::CloseQuery();
}
