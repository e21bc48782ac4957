#pragma once
// TppReportWizard: the default report wizard. Its six-page dialog lets the user pick a data
// pipeline, the fields, up to three group fields, a layout, an orientation, a style and a
// title; on Finish the wizard asks its owner for an empty report and builds into it. All
// state lives here; the dialog's handlers only forward. The fields' list places are kept
// by the wizard, never written into the pipeline's fields.

#include "designer/wizards/wizardbuild.h"
#include "report/foundation/wizards.h"

#include <vector>

class TStringList;
class TppField;
class TppReportWizardDialog;

class TppReportWizard : public TppCustomReportWizard {
    RL_CLASS(TppReportWizard, TppCustomReportWizard)
public:
    static constexpr int kMaxGroups = 3;
    enum TPage {
        pgFields,
        pgGroups,
        pgSimpleLayouts,
        pgGroupLayouts,
        pgStyles,
        pgFinish
    };

    explicit TppReportWizard(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppReportWizard() override;

    // True when the user finished and the owner supplied a report, which then is built.
    bool Execute() override;
    TComponent* GetReport() override { return report_; }
    QString GetReportName() override { return title_; }
    // Reloads the fields of the data name; the chosen fields and groups start empty.
    void SetReportName(const QString& value) override;

    // Execute's steps before and after the modal run, for callers that show it themselves:
    // Prepare makes and fills the dialog; Finish builds when confirmed (as Execute does)
    // and frees the dialog.
    void Prepare();
    bool Finish(int modalResult);
    TppReportWizardDialog* Dialog() const { return dialog_; }

    bool AdjustFieldWidths = true;
    // "<None>" first, then the owner's data names.
    TStringList* DataNameList() const { return dataNames_; }
    // The fields of the current data name, each entry's object its field.
    TStringList* FieldList() const { return fieldList_; }
    // In the order the user chose them.
    const std::vector<TppField*>& SelectedFieldList() const { return chosen_; }
    // The lists as the dialog shows them.
    const std::vector<TppField*>& AvailableFields() const { return available_; }
    const std::vector<TppField*>& SelectedFields() const { return selected_; }
    const std::vector<TppField*>& AvailableGroupFields() const { return groupAvailable_; }
    // In priority order.
    const std::vector<TppField*>& GroupFields() const { return groups_; }
    // -1 when the field is in no such list.
    int SelectOrder(const TppField* field) const;
    int GroupOrder(const TppField* field) const;

    int LayoutType() const { return layoutType_; }
    void SetLayoutType(int value);
    // The simple layout (vertical or tabular) chosen on the simple layouts page.
    int SimpleLayoutType() const { return simpleLayout_; }
    int Orientation() const { return orientation_; }
    void SetOrientation(int value);
    int StyleType() const { return styleType_; }
    void SetStyleType(int value);
    int PageIndex() const { return page_; }

    // The user's moves. Indexes are places in the source list; out-of-range ones are
    // ignored. The whole selected (or group) list is renumbered after every move.
    void SelectFields(std::vector<int> indexes);
    void DeselectFields(std::vector<int> indexes);
    void SelectAllFields();
    void DeselectAllFields();
    // Moves the entry at index one place (delta -1 or 1) inside the selected list.
    void MoveField(int index, int delta);
    // At most up to three group fields, whichever way the move was asked for.
    void SelectGroupFields(std::vector<int> indexes);
    void DeselectGroupFields(std::vector<int> indexes);
    void MoveGroup(int index, int delta);
    // Next (+1) and Back (-1) with the page-skip rules; false when refused.
    bool ChangePage(int step);
    // The title the finish page offers: the data name and " Report".
    QString DefaultTitle() const;
    // What Finish stores: the title typed and whether to preview.
    void Confirm(const QString& title, bool preview);

    // The choices the build gets.
    TppWizardChoices Choices() const;

    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

    static void RegisterTraits();
    static void UnRegisterTraits();

private:
    enum TMove {
        mvSelect,
        mvDeselect
    };
    void MoveFieldEntries(TMove move, std::vector<int> indexes);
    void MoveGroupEntries(TMove move, std::vector<int> indexes);
    void RenumberFields();
    void RenumberGroups();
    void RefillGroupLists();
    void GroupsChanged();
    void SetReport(TComponent* report);

    TppReportWizardDialog* dialog_ = nullptr;
    TStringList* fieldList_;
    TStringList* dataNames_;
    std::vector<TppField*> chosen_;
    std::vector<TppField*> available_;
    std::vector<TppField*> selected_;
    std::vector<TppField*> groupAvailable_;
    std::vector<TppField*> groups_;
    TppWizardFieldOrders orders_;
    int layoutType_ = rlTabular;
    int simpleLayout_ = rlTabular;
    int orientation_ = 0;
    int styleType_ = rsCorporate;
    int page_ = pgFields;
    QString title_;
    // The title the finish page last offered; a different text was typed by the user.
    QString offeredTitle_;
    TComponent* report_ = nullptr;
};
