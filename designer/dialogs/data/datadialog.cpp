/*
 * Shows one or two lists of pipeline names and turns the names picked there back into pipeline
 * pointers. LoadFromComponent builds the name list from the report and fills the boxes, a click
 * only records a name in its TChoice, and OK has Resolve look the names up and write the pointers.
 * Loading must come before OK, since Resolve finds names through the pipeline list that loading
 * creates. A rejection puts back the pointers saved at the end of loading.
 */
#include "designer/dialogs/data/datadialog.h"

#include "platform/ui/buttons.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/language.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/pipelinelist.h"

#include <QListWidget>

RL_DEFINE_CLASS(TppDataDialog) {}

namespace {
constexpr int kDataCaption = 141;
constexpr int kMasterDataPipeline = 395;
constexpr int kDetailDataPipeline = 396;
} // namespace

TppDataDialog::TppDataDialog(TComponent* owner) : TppValueDialog(owner) {
    SetCaption(QStringLiteral("Data"));
    SetClientWidth(189);
    SetClientHeight(190);
    // Read once and kept: Fill inserts this very string and Resolve compares against it, so both
    // must use the same text.
    none_ = ppGetLanguageText(ppTextNone);
    auto makeList = [this](const QString& name, int top, int width, int tabOrder) {
        auto* list = NewObject<TListBox>(this);
        list->SetName(name);
        list->SetParentForm(this);
        list->SetSorted(true);
        list->SetBounds(6, top, width, 55);
        list->SetTabOrder(tabOrder);
        return list;
    };
    master_.Label = AddLabel(QStringLiteral("lblMaster"), QStringLiteral("Data Pipeline"), 6, 3);
    master_.List = makeList(QStringLiteral("lbxMasterData"), 17, 173, 2);
    // Points at the dialog's own member, so Resolve can write either choice without knowing which
    // one it handles.
    master_.Value = &DataPipeline;
    detail_.Label =
        AddLabel(QStringLiteral("lblDetail"), QStringLiteral("Detail Data Pipeline"), 6, 78);
    detail_.List = makeList(QStringLiteral("lbxDetailData"), 93, 174, 3);
    detail_.Value = &DetailDataPipeline;
    AddOkCancel(27, 161, 112, 161, 0, 1, [this] { Resolve(); });
    for (TChoice* choice : {&master_, &detail_}) {
        choice->List->OnClick =
            TNotifyEvent::FromFunction([this, choice](TObject*) { Choose(*choice); });
        choice->List->OnDblClick = TNotifyEvent::FromFunction([this, choice](TObject*) {
            Choose(*choice);
            Resolve();
        });
    }
}

TppDataDialog::~TppDataDialog() = default;

void TppDataDialog::BeforeDestruction() {
    delete pipelines_;
    pipelines_ = nullptr;
    inherited::BeforeDestruction();
}

// With no item selected the index is below 0 and the earlier name stays.
void TppDataDialog::Choose(TChoice& choice) {
    const int index = choice.List->ItemIndex();
    if (index >= 0) choice.Name = choice.List->Items()->Get(index);
}

void TppDataDialog::Fill(TChoice& choice, TComponent* pipeline) {
    TStrings* items = choice.List->Items();
    // An earlier call left sorting off, so it is turned on again before the names are added.
    choice.List->SetSorted(true);
    items->BeginUpdate();
    items->Clear();
    for (int i = 0; i < pipelines_->Count(); ++i)
        items->Add(pipelines_->Get(i));
    items->EndUpdate();
    // "<None>" heads the list whatever the sorting.
    choice.List->SetSorted(false);
    items->Insert(0, none_);
    auto* dataPipeline = dynamic_cast<TppDataPipeline*>(pipeline);
    // An empty name means nothing was chosen, and Resolve then leaves the pointer alone.
    choice.Name = dataPipeline ? dataPipeline->GetUserName() : QString();
    int selected = -1;
    // Starts at 1 to pass over the "<None>" item, ignores case and stops at the first match. With
    // an empty name nothing matches and item 0 is shown.
    for (int i = 1; i < items->Count() && selected < 0; ++i)
        if (!choice.Name.isEmpty() && items->Get(i).compare(choice.Name, Qt::CaseInsensitive) == 0)
            selected = i;
    // A pipeline the list does not show stays chosen: "<None>" is only shown, and OK keeps
    // the pipeline unless the user clicks an item.
    choice.List->SetItemIndex(selected < 0 ? 0 : selected);
}

void TppDataDialog::LoadFromComponent() {
    if (!Report()) return;
    if (!pipelines_) pipelines_ = new TppDataPipelineList(Report());
    // Done on each load, so that a list kept from an earlier load follows the current report.
    pipelines_->SetRoot(Report());
    pipelines_->Refresh();
    Fill(master_, DataPipeline);
    if (DetailDataPipeline) {
        Fill(detail_, DetailDataPipeline);
    } else {
        detail_.Name = none_;
        detail_.Label->SetVisible(false);
        detail_.List->SetVisible(false);
        // The buttons move up into the hidden list's place: 17 + 55 + 13 = 85 instead of 161.
        const int top = master_.List->Top() + master_.List->Height() + 13;
        OkButton()->SetTop(top);
        CancelButton()->SetTop(top);
        // The stored form's height counts its frame; the client keeps the full layout's
        // margin below the buttons.
        SetClientHeight(top + OkButton()->Height() + 6);
    }
    SaveValues();
    // The first label's wording depends on whether there is a detail pipeline, so the captions are
    // set after the values are known.
    LanguageChanged();
}

void TppDataDialog::Resolve() {
    for (TChoice* choice : {&master_, &detail_}) {
        if (choice->Name.isEmpty()) continue; // nothing chosen: the value stays
        if (choice->Name == none_) {
            *choice->Value = nullptr;
        } else if (pipelines_) {
            // A name the list no longer finds leaves the pointer as it was instead of clearing it.
            if (TppDataPipeline* found = pipelines_->FindByUserName(choice->Name))
                *choice->Value = found;
        }
    }
}

// The connections need the lists' Qt widgets, so they are made here and not in the constructor.
// The window is their context object, and they end with it.
void TppDataDialog::WindowCreated() {
    inherited::WindowCreated();
    // The list tells a change of the selection; a click on the item already selected (the
    // "<None>" shown for a pipeline the list lacks) chooses it as well.
    for (TChoice* choice : {&master_, &detail_})
        QObject::connect(static_cast<QListWidget*>(choice->List->Widget()),
                         &QListWidget::itemClicked, Widget(),
                         Guarded([this, choice] { Choose(*choice); }));
}

void TppDataDialog::SaveValues() {
    saved_[0] = DataPipeline;
    saved_[1] = DetailDataPipeline;
}

void TppDataDialog::RestoreValues() {
    DataPipeline = saved_[0];
    DetailDataPipeline = saved_[1];
}

void TppDataDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kDataCaption));
    master_.Label->SetCaption(
        ppGetLanguageText(DetailDataPipeline ? kMasterDataPipeline : ppTextDataPipeline));
    detail_.Label->SetCaption(ppGetLanguageText(kDetailDataPipeline));
    OkButton()->SetCaption(ppGetLanguageText(ppTextOK));
    CancelButton()->SetCaption(ppGetLanguageText(ppTextCancel));
}
