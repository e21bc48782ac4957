#pragma once
// The designer's dialogs as the designer, its popup menus and its tools see them: one
// abstract class per dialog, holding the data that goes in and comes back out, and no
// widget. A dialog's module registers its form for the class at start-up
// (ppRegisterDialogForm); a class without a registered form means the feature is not
// offered. Every opener follows the same steps:
//     auto* dialog = ppCreateDialog<TppCustomGridDialog>(owner); // nullptr: not offered
//     dialog->SetLanguageIndex(report->Language()); dialog->SetReport(report);
//     dialog->SnapToGrid = ...;                                   // fields and setters
//     if (dialog->ShowModal() == mrOk) ... read them back ...
//     dialog->FreeForm();
// Fields are plain public data. Strings and lists belong to the dialog; object references
// do not. A form reads the fields when it is first shown and writes them when OK closes it.

#include "platform/core/events.h"
#include "platform/core/object.h"
#include "report/foundation/classtraits.h"
#include "report/foundation/dialogforms.h"

#include <QString>

class TStrings;
class TStringList;

// The rich text editor: the caller loads the text into GetLines before showing and saves
// it from there after OK.
class TppCustomRTFEditor : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomRTFEditor)
public:
    // The edited rich text's MailMerge setting.
    bool MailMerge = false;

    virtual TStrings* GetLines() = 0;
};

class TppCustomPageSettingDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomPageSettingDialog)
public:
    TppCustomPageSettingDialog();
    ~TppCustomPageSettingDialog() override;

    // A TppPageSettingType value.
    int PageSetting = 0;
    // Receives the parsed page numbers.
    TStringList* PageList() const { return pageList_; }
    QString PageListText;

private:
    TStringList* pageList_;
};

// Works on the report given with SetReport.
class TppCustomPageSetupDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomPageSetupDialog)
};

class TppCustomPrintToFileSetupDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomPrintToFileSetupDialog)
public:
    // The report whose file output settings are edited; not owned.
    TComponent* FileReport() const { return fileReport_; }
    // Stores the report (also none), then LoadFromReport.
    void SetReportAndRefresh(TComponent* report);
    // The form loads the report's settings into its controls.
    virtual void LoadFromReport() {}

private:
    TComponent* fileReport_ = nullptr;
};

class TppCustomDataDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomDataDialog)
public:
    // The detail band's pipeline and the report's; either may be none. Not owned.
    TComponent* DetailDataPipeline = nullptr;
    TComponent* DataPipeline = nullptr;

    // The form fills its pipeline lists.
    virtual void LoadFromComponent() = 0;
};

// Translates an entry of the group field list into a group's break name and pipeline.
using TppGetGroupFieldEvent = TEvent<void(TObject* Sender, const QString& Description,
                                          TComponent*& DataPipeline, QString& BreakName)>;

class TppCustomGroupDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomGroupDialog)
public:
    TppGetGroupFieldEvent OnGetGroupField;
    // Fires OnGetGroupField when assigned; the values stay as they are otherwise.
    void DoGetGroupField(const QString& description, TComponent*& dataPipeline, QString& breakName);

    // The group field list supplied by the caller.
    virtual TStrings* GetGroups() = 0;
    // Copies such a list in.
    virtual void SetGroups(TStrings* list) = 0;
};

class TppCustomFormatDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomFormatDialog)
public:
    virtual QString GetDisplayFormat() = 0;
    virtual TStrings* GetDisplayFormats() = 0;
    virtual void SetDisplayFormat(const QString& format) = 0;
    virtual void SetDisplayFormats(TStrings* formats) = 0;
};

class TppCustomGridDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomGridDialog)
public:
    bool SnapToGrid = false;
    bool DisplayGrid = false;
    // Pixels.
    int GridSizeX = 0;
    int GridSizeY = 0;
    // What the dialog takes; any other spacing, from the dialog or the settings, reads as
    // the default.
    static constexpr int MinGridSize = 2;
    static constexpr int MaxGridSize = 128;
    static constexpr int DefaultGridSize = 8;
};

class TppCustomPositionDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomPositionDialog)
public:
    int Angle = 0;
    // Not owned.
    TComponent* Component = nullptr;
    // In the report's units.
    float BottomOffset = 0;
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    float OverFlowOffset = 0;
    // Lets the owner (the popup menu that opened the dialog) store the current values.
    TNotifyEvent OnValues;
    bool ParentHeight = false;
    bool ParentWidth = false;
    float StopPosition = 0;
    // A TppUnitType value.
    int Units = 0;

    // Fires OnValues when assigned, then ShowValues.
    void LoadValues();
    // The form shows the values in its edits.
    virtual void ShowValues() = 0;
};

class TppCustomBandPositionDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomBandPositionDialog)
public:
    // Not owned.
    TComponent* Band = nullptr;
    // In the report's units.
    float Height = 0;
    float BottomOffset = 0;
    int PrintCount = 0;
    float PrintPosition = 0;
    // Sender is the dialog.
    TNotifyEvent OnApply;
    // A TppUnitType value.
    int Units = 0;

    // Fires OnApply when assigned.
    void DoApply();
    // The form shows the values in its edits.
    virtual void ShowValues() = 0;
};

class TppCustomMemoDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomMemoDialog)
public:
    virtual void SetLines(TStrings* lines) = 0;
    virtual TStrings* GetLines() = 0;
};

class TppCustomDBTextDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomDBTextDialog)
public:
    // Index into the reset group list, -1 for none.
    int ResetGroup = -1;

    virtual void SetResetGroups(TStrings* groups) = 0;
    virtual TStrings* GetResetGroups() = 0;
};

class TppCustomDBCalcDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomDBCalcDialog)
public:
    // A TppDBCalcType value.
    int CalcType = 0;
    // Index into the reset group list, -1 for none.
    int ResetGroup = -1;

    virtual void SetResetGroups(TStrings* groups) = 0;
    virtual TStrings* GetResetGroups() = 0;
};

class TppCustomCalcTimingDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomCalcTimingDialog)
public:
    TppCustomCalcTimingDialog();
    ~TppCustomCalcTimingDialog() override;

    // A TppVarEventType value, -1 for none; the object is not owned.
    int CalcType = -1;
    TComponent* CalcComponent = nullptr;
    int ResetType = -1;
    TComponent* ResetComponent = nullptr;

    TStringList* DataPipelineList() const { return dataPipelineList_; }
    TStringList* GroupList() const { return groupList_; }
    // Copy the lines and their objects in.
    void SetDataPipelineList(TStrings* list);
    void SetGroupList(TStrings* list);

private:
    TStringList* dataPipelineList_;
    TStringList* groupList_;
};

class TppCustomShiftDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomShiftDialog)
public:
    // The selected component's user name.
    QString SelectedComponent;

    virtual void SetSelectionList(TStrings* list) = 0;
    virtual TStrings* GetSelectionList() = 0;
};

class TppCustomDrillDownDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomDrillDownDialog)
public:
    // The selected component's user name.
    QString SelectedComponent;

    virtual void SetSelectionList(TStrings* list) = 0;
    virtual TStrings* GetSelectionList() = 0;
};

class TppCustomBarCodeDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomBarCodeDialog)
public:
    // The bar code configured (not owned): the ranges its properties declare bound the typed
    // values. None: the bar code's own bounds in Units.
    TComponent* Component = nullptr;
    QString AddOnCode;
    bool AutoEncode = false;
    float BarWidth = 0;
    bool BearerBars = false;
    bool CalcCheckDigit = false;
    int Orientation = 0;
    int BarCodeType = 0;
    // A TppUnitType value.
    int Units = 0;
    float WideBarRatio = 0;
    // Sender is the dialog.
    TNotifyEvent OnApply;

    // Fires OnApply when assigned.
    void DoApply();
};

// The New dialog's two pages list classes: wizard classes and template classes.
class TppCustomNewDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomNewDialog)
public:
    // The class of the selected item of the active page; none when nothing is selected.
    virtual TClass GetSelectedItem() = 0;
    virtual const TppClassEntries& GetWizards() = 0;
    virtual const TppClassEntries& GetTemplates() = 0;
    virtual void SetWizards(const TppClassEntries& list) = 0;
    virtual void SetTemplates(const TppClassEntries& list) = 0;
};

class TppCustomCalcOrderDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomCalcOrderDialog)
public:
    virtual void SelectObject(TComponent* object) = 0;
    virtual TComponent* GetSelectedObject() = 0;
};

class TppCustomOutlineSettingsDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomOutlineSettingsDialog)
};

class TppCustomTextSearchSettingsDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomTextSearchSettingsDialog)
};

// No form registers for it: the designer leaves its menu item out.
class TppCustomCalcDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomCalcDialog)
};
