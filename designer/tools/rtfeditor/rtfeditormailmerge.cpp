// The rich text editor's mail-merge pane: the data explorer built on first activation, the
// display formats of the selected field, and the tags inserted into the text.
#include "designer/tools/rtfeditor/rtfeditor.h"

#include "designer/tools/rtfeditor/rtfeditorrules.h"
#include "designer/tools/trees/bevel.h"
#include "designer/tools/trees/explorers.h"
#include "platform/core/lists.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/richeditcontrol.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/treeview.h"
#include "report/foundation/displayformats.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/field.h"
#include "report/model/report/customreport.h"

// Creates the explorer inside explorerArea_ and joins the form to its list. The report is assigned
// after the handlers are in place, so selections made while it fills the list reach them as well.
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

// The one place that switches mail merge on or off: it stores the setting and brings the check box
// and the pane's controls into line. It also works before the explorer exists, when only the
// explorer's part is skipped.
void TppRTFEditor::SetMailMergeState(bool value) {
    MailMerge = value;
    // Compared first because setting the box can raise its OnClick, which leads back into this
    // method.
    if (cbxMailMerge_->Checked() != value) cbxMailMerge_->SetChecked(value);
    TListItem* selected = nullptr;
    if (explorer_) {
        explorer_->ListView()->SetEnabled(value);
        explorer_->TreeView()->SetEnabled(value);
        explorer_->ListView()->SetShowColumnHeaders(value);
        explorer_->ListTitle()->SetVisible(value);
        selected = explorer_->ListView()->Selected();
    }
    formatPanel_->SetEnabled(value);
    lblDisplayFormat_->SetEnabled(value);
    edtDisplayFormat_->SetEnabled(value);
    lbxDisplayFormats_->SetEnabled(value);
    // Turned off in either case; FieldChosen below turns it on again when the selected item
    // allows.
    btnAddField_->SetEnabled(false);
    // The field the list shows selected is the one chosen from now on.
    if (value && selected) FieldChosen(selected);
}

// Notes the item's state before the change, for ListChange to compare with the state after it.
void TppRTFEditor::ListChanging(TObject*, TListItem* item, TItemChange, bool&) {
    listItemWasSelected_ = item && item->Selected();
}

void TppRTFEditor::ListChange(TObject*, TListItem* item, TItemChange change) {
    // Lets through only the step from unselected to selected. An item that was selected before and
    // still is, as when just its focus changes, is dropped here.
    if (!item || change != ctState || !item->Selected() || listItemWasSelected_) return;
    // Without mail merge the list is greyed: what it selects by itself when it is filled
    // again is no field the user chose.
    if (!MailMerge) return;
    FieldChosen(item);
}

void TppRTFEditor::FieldChosen(TListItem* item) {
    // Enabled before FieldSelected runs, since that disables it again for BLOB and graphic fields;
    // in the reverse order it would stay enabled for them.
    btnAddField_->SetEnabled(true);
    // An item whose data is not a field clears field_, so a double click then inserts nothing.
    field_ = dynamic_cast<TppField*>(item->Data());
    if (field_) FieldSelected(field_);
}

void TppRTFEditor::FieldSelected(TppField* field) {
    if (field->DataType() == dtBLOB || field->DataType() == dtGraphic)
        btnAddField_->SetEnabled(false);
    TStrings* items = lbxDisplayFormats_->Items();
    // Holds back repainting while the list is emptied and filled for the field's data type.
    items->BeginUpdate();
    items->Clear();
    ppGetDisplayFormats(field->DataType(), items);
    items->EndUpdate();
}

void TppRTFEditor::DisplayFormatClick(TObject*) {
    const int index = lbxDisplayFormats_->ItemIndex();
    if (index < 0) return;
    // Only the format goes into the edit, without the sample. InsertTag reads the edit, so a
    // format typed by hand is used in the same way.
    edtDisplayFormat_->SetText(
        ppSplitDisplayFormatItem(lbxDisplayFormats_->Items()->Get(index)).Format);
}

void TppRTFEditor::AddField() {
    if (!explorer_) return;
    TListItem* item = explorer_->ListView()->Selected();
    if (!item) return;
    // The cast may give null; InsertTag then relies on the pipeline selected in the tree.
    InsertTag(dynamic_cast<TppField*>(item->Data()), item->Caption());
}

void TppRTFEditor::InsertRememberedField() {
    // A double click does not pass through the button, so the types that disable the button are
    // turned away again here.
    if (!field_ || field_->DataType() == dtBLOB || field_->DataType() == dtGraphic) return;
    TListItem* item = explorer_ ? explorer_->ListView()->Selected() : nullptr;
    InsertTag(field_, item ? item->Caption() : field_->FieldAlias());
}

void TppRTFEditor::InsertTag(TppField* field, const QString& alias) {
    TppMergeTagField tag;
    // The pipeline selected in the tree comes first. The field's own is asked for only when the
    // selected node holds none.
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
    // Checked before the text is touched, so a refused field leaves the document as it was.
    const QString problem = ppMergeTagProblem(tag);
    if (!problem.isEmpty()) {
        MessageDlg(problem, mtError, TMsgDlgButtons{mbOK});
        return;
    }
    // Replaces the selected text, or inserts at the caret when nothing is selected.
    richEdit_->SetSelText(ppBuildMergeTag(tag));
    richEdit_->SetFocus();
}

void TppRTFEditor::PositionAddField() {
    // With a pane 240 wide and a button of 75 the left becomes 165 / 2, which is 82 in whole
    // pixels.
    btnAddField_->SetLeft((mailMergePane_->Width() - btnAddField_->Width()) / 2);
}
