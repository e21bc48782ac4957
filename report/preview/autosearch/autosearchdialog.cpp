#include "report/preview/autosearch/autosearchdialog.h"

#include "report/engine/autosearch/autosearchfield.h"
#include "report/engine/autosearch/autosearchgroups.h"
#include "report/foundation/language.h"
#include "report/model/report/autosearch.h"
#include "report/preview/autosearch/autosearchpanels.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

RL_DEFINE_CLASS(TppAutoSearchDialog) {}

namespace {

enum : int {
    kSearch = 65,
    kMandatoryNote = 66,
};

constexpr int kBottomHeight = 42;

QPushButton* NewRowButton(QWidget* parent, const char* name, const QString& text, int left) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, 12, 75, 23);
    return button;
}

} // namespace

TppAutoSearchDialog::TppAutoSearchDialog(TComponent* owner) : TppForm(owner) {
    SetLeft(8);
    SetTop(8);
    SetClientWidth(532);
    SetClientHeight(500);
    SetCaption(QStringLiteral("Search"));
    SetPosition(poScreenCenter);
    SetBorderStyle(bsDialog);
    groups_ = NewObject<TppAutoSearchGroups>(this);
}

TppAutoSearchDialog::~TppAutoSearchDialog() = default;

void TppAutoSearchDialog::BeforeDestruction() {
    // The criteria forget their panels before the panels go with the window.
    notebook_.reset();
    inherited::BeforeDestruction();
}

TList* TppAutoSearchDialog::GetAutoSearchGroups() {
    groupList_.Clear();
    for (int g = 0; g < groups_->GroupCount(); ++g)
        groupList_.Add(groups_->GetGroup(g));
    return &groupList_;
}

void TppAutoSearchDialog::SetAutoSearchGroups(TList* groups) {
    copies_.clear();
    groups_->FreeGroups();
    if (!groups) return;
    for (int g = 0; g < groups->Count(); ++g) {
        auto* source = static_cast<TppAutoSearchGroup*>(groups->Items(g));
        if (!source) continue;
        auto* group = NewObject<TppAutoSearchGroup>(groups_);
        group->AssignGroup(source);
        group->SetParent(groups_);
    }
}

void TppAutoSearchDialog::AddAutoSearchFields() {
    copies_.clear();
    TList fields;
    if (auto* provider = dynamic_cast<IppAutoSearchProvider*>(AutoSearchReport)) {
        for (int i = 0; i < provider->AutoSearchFieldCount(); ++i) {
            auto* source = dynamic_cast<TppAutoSearchField*>(provider->AutoSearchFields(i));
            if (!source) continue;
            auto* copy = NewObject<TppAutoSearchField>(nullptr);
            copy->Assign(source);
            copy->AssignLinks(source);
            fields.Add(copy);
            copies_.push_back(copy);
        }
    }
    groups_->AddAutoSearchFields(fields);
    // Each copy lives in its group, which frees it.
    for (int g = 0; g < groups_->GroupCount(); ++g) {
        TppAutoSearchGroup* group = groups_->GetGroup(g);
        for (int i = 0; i < group->FieldCount(); ++i)
            group->GetField(i)->SetParent(group);
    }
}

void TppAutoSearchDialog::Build() {
    if (bottom_) return;
    QWidget* window = Widget();
    bottom_ = new QWidget(window);
    bottom_->setObjectName(QStringLiteral("pnlBottom"));
    mandatoryShape_ = new TppBullet(bottom_, Qt::black);
    mandatoryShape_->setObjectName(QStringLiteral("shpMandatory"));
    mandatoryShape_->move(12, 15);
    mandatoryLabel_ = new QLabel(bottom_);
    mandatoryLabel_->setObjectName(QStringLiteral("lblMandatory"));
    mandatoryLabel_->move(21, 15);
    buttons_ = new QWidget(bottom_);
    buttons_->setObjectName(QStringLiteral("pnlButtons"));
    ok_ = NewRowButton(buttons_, "btnOK", QStringLiteral("OK"), 5);
    ok_->setDefault(true);
    cancel_ = NewRowButton(buttons_, "btnCancel", QStringLiteral("Cancel"), 87);
    QObject::connect(ok_, &QPushButton::clicked, window, Guarded([this] { OkClick(); }));
    QObject::connect(cancel_, &QPushButton::clicked, window,
                     Guarded([this] { SetModalResult(mrCancel); }));
    LanguageChanged();
    Arrange();
}

void TppAutoSearchDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kSearch));
    if (!bottom_) return;
    mandatoryLabel_->setText(ppGetLanguageText(kMandatoryNote));
    mandatoryLabel_->adjustSize();
    ok_->setText(ppGetLanguageText(ppTextOK));
    cancel_->setText(ppGetLanguageText(ppTextCancel));
}

void TppAutoSearchDialog::CreateSearchPanels() {
    Build();
    if (!notebook_) {
        notebook_ = std::make_unique<TppAutoSearchNotebook>(Widget(), groups_);
        TComponent* report = AutoSearchReport ? AutoSearchReport : Report();
        notebook_->TabReorder = report && report->IsDesigning();
        notebook_->OnGetPanelClass = [this](TppAutoSearchField* c, TppSearchPanelMaker& m) {
            GetPanelClass(c, m);
        };
        notebook_->OnPanelCreated = [this](TppAutoSearchField* c, TppAutoSearchPanel* p) {
            PanelCreated(c, p);
        };
        notebook_->Build();
        mandatoryShape_->setVisible(notebook_->HasMandatory());
        mandatoryLabel_->setVisible(notebook_->HasMandatory());
    }
    // Only as tall as the panels need, and between 438 and 1000 pixels wide.
    const int content = notebook_->ContentHeight();
    if (content < ClientHeight() - kBottomHeight) SetClientHeight(kBottomHeight + content);
    SetClientWidth(1000);
    if (notebook_->ContentWidth() < 1000) SetClientWidth(std::max(notebook_->ContentWidth(), 438));
    Arrange();
}

void TppAutoSearchDialog::Arrange() {
    if (!bottom_) return;
    const int width = ClientWidth();
    const int height = ClientHeight();
    bottom_->setGeometry(0, height - kBottomHeight, width, kBottomHeight);
    buttons_->setGeometry(width - 172, 0, 172, kBottomHeight);
    if (notebook_ && notebook_->Control())
        notebook_->Control()->setGeometry(0, 0, width, height - kBottomHeight);
}

void TppAutoSearchDialog::DoResize() {
    Arrange();
    inherited::DoResize();
}

void TppAutoSearchDialog::DoActivate() {
    inherited::DoActivate();
    // Only the first time: coming back to the window keeps the user's place.
    if (notebook_ && !focused_) notebook_->FocusFirst();
    focused_ = true;
}

void TppAutoSearchDialog::GetPanelClass(TppAutoSearchField*, TppSearchPanelMaker&) {}

void TppAutoSearchDialog::PanelCreated(TppAutoSearchField*, TppAutoSearchPanel*) {}

void TppAutoSearchDialog::OkClick() {
    ExitActiveEdit();
    if (notebook_ && !notebook_->Validate()) {
        QApplication::beep();
        SetModalResult(mrNone);
        return;
    }
    WriteBack();
    SetModalResult(mrOk);
}

void TppAutoSearchDialog::WriteBack() {
    auto* provider = dynamic_cast<IppAutoSearchProvider*>(AutoSearchReport);
    if (!provider) return;
    std::vector<TppAutoSearchField*> originals;
    for (int i = 0; i < provider->AutoSearchFieldCount(); ++i)
        if (auto* field = dynamic_cast<TppAutoSearchField*>(provider->AutoSearchFields(i)))
            originals.push_back(field);
    // Criteria added or removed meanwhile: the copies no longer say which is which.
    if (originals.size() != copies_.size()) return;
    for (size_t i = 0; i < copies_.size(); ++i)
        originals[i]->UpdateValues(copies_[i]);
}
