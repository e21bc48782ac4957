/*
 * Supplies the behaviour that the abstract designer dialogs share whatever form implements them.
 * Values travel through public fields and setters, while the two classes that hold string lists
 * create them in the constructor and free them in the destructor. Events are raised with
 * FormComponent() as sender, and an unassigned event is skipped, so an opener may leave it unset.
 */
#include "report/foundation/designerdialogs.h"

#include "platform/core/component.h"
#include "platform/core/lists.h"

RL_DEFINE_FORM_CLASS(TppCustomRTFEditor, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomPageSettingDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomPageSetupDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomPrintToFileSetupDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomDataDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomGroupDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomFormatDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomGridDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomPositionDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomBandPositionDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomMemoDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomDBTextDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomDBCalcDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomCalcTimingDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomShiftDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomDrillDownDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomBarCodeDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomNewDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomCalcOrderDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomOutlineSettingsDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomTextSearchSettingsDialog, TppCustomForm::StaticClass())
RL_DEFINE_FORM_CLASS(TppCustomCalcDialog, TppCustomForm::StaticClass())

TppCustomPageSettingDialog::TppCustomPageSettingDialog() : pageList_(NewObject<TStringList>()) {}

// The pointer from PageList() dies with the dialog, so callers must read the page numbers before
// they free the form.
TppCustomPageSettingDialog::~TppCustomPageSettingDialog() {
    pageList_->Free();
}

// The report is stored first because LoadFromReport takes no argument and has to find it through
// FileReport(). A null report goes the same way, so an override must cope with none.
void TppCustomPrintToFileSetupDialog::SetReportAndRefresh(TComponent* report) {
    fileReport_ = report;
    LoadFromReport();
}

void TppCustomGroupDialog::DoGetGroupField(const QString& description, TComponent*& dataPipeline,
                                           QString& breakName) {
    if (OnGetGroupField) OnGetGroupField(FormComponent(), description, dataPipeline, breakName);
}

// The order matters: a handler that sets Left to 2.5 sees 2.5 reach ShowValues, whereas the
// reverse order would show the old value.
void TppCustomPositionDialog::LoadValues() {
    if (OnValues) OnValues(FormComponent());
    ShowValues();
}

void TppCustomBandPositionDialog::DoApply() {
    if (OnApply) OnApply(FormComponent());
}

TppCustomCalcTimingDialog::TppCustomCalcTimingDialog()
    : dataPipelineList_(NewObject<TStringList>()), groupList_(NewObject<TStringList>()) {}

TppCustomCalcTimingDialog::~TppCustomCalcTimingDialog() {
    groupList_->Free();
    dataPipelineList_->Free();
}

// A null list empties the dialog's own list instead of keeping the previous lines. The list object
// itself stays, so pointers from DataPipelineList() remain valid.
void TppCustomCalcTimingDialog::SetDataPipelineList(TStrings* list) {
    if (list)
        dataPipelineList_->Assign(*list);
    else
        dataPipelineList_->Clear();
}

void TppCustomCalcTimingDialog::SetGroupList(TStrings* list) {
    if (list)
        groupList_->Assign(*list);
    else
        groupList_->Clear();
}

void TppCustomBarCodeDialog::DoApply() {
    if (OnApply) OnApply(FormComponent());
}
