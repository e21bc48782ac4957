#pragma once
// The Data Tree tool window: a "Data" tab with the data explorer (the report's pipelines and
// the fields of the selected one, dragged onto bands) and a "Layout" tab with the settings
// of the automatic field layout applied to dropped fields.

#include "designer/core/designertools.h"
#include "designer/tools/toolwindow.h"

#include <memory>
#include <vector>

class TFont;
class TPageControl;
class TPopupMenu;
class TTabSheet;
class TppAutoLayoutManager;
class TppBand;
class TppComponent;
class TppCustomReport;
class TppDataExplorer;
class TppReportListView;
class TppReportTreeView;

class TppDataTreeWindow : public TppToolWindow, public IppDesignerTool {
    RL_CLASS(TppDataTreeWindow, TppToolWindow)
public:
    explicit TppDataTreeWindow(TComponent* owner);

    TppCustomReport* Report() const { return report_; }
    void SetReport(TppCustomReport* report);
    // Empties the list, rebuilds the tree and shows the fields of its first pipeline.
    void Refresh();
    // Creates the components for the fields selected in the list, in the order they were
    // selected, on band at (x, y) (workspace pixels, y from the band's top) and arranges
    // them; list receives label, label grid, field, field grid per field, each when made.
    // Nothing is made without a report or a layout factory.
    void CreateDroppedFields(TppBand* band, int x, int y,
                             std::vector<TppComponent*>& list) override;

    // What the designer tells it: the report shown; on the Design page a docked data tree
    // reads its pipelines again (a floating one does when it shows); hidden with the
    // designer it lets go of the report. Its field list is where dropped fields come from.
    void ReportShown(TppCustomReport* report) override { SetReport(report); }
    void DesignPageEntered() override;
    void DesignerHidden() override { SetReport(nullptr); }
    bool IsDropSource(TObject* source) const override;

    TppDataExplorer* Explorer() const { return explorer_; }
    TppReportTreeView* TreeView() const;
    TppReportListView* ListView() const;
    TPageControl* PageControl() const { return pages_; }
    TTabSheet* DataSheet() const { return dataSheet_; }
    TTabSheet* LayoutSheet() const { return layoutSheet_; }
    TPopupMenu* PopupMenu() const { return menu_; }
    // None until the Data tab is first left.
    TppAutoLayoutManager* LayoutManager() const { return manager_.get(); }

    TFont* LabelFont() const { return labelFont_; }
    TFont* FieldFont() const { return fieldFont_; }
    // 1 tabular, 0 vertical.
    int LayoutType() const { return layoutType_; }
    void SetLayoutType(int value) { layoutType_ = value != 0 ? 1 : 0; }
    bool CreateLabels() const { return createLabels_; }
    void SetCreateLabels(bool value) { createLabels_ = value; }
    bool CreateFields() const { return createFields_; }
    void SetCreateFields(bool value) { createFields_ = value; }
    bool LabelGrid() const { return labelGrid_; }
    void SetLabelGrid(bool value) { labelGrid_ = value; }
    bool FieldGrid() const { return fieldGrid_; }
    void SetFieldGrid(bool value) { fieldGrid_ = value; }

    void SetLanguage(int index) override;
    void LoadSettings(TppIniStorage* storage) override;
    void SaveSettings(TppIniStorage* storage) override;
    void VisibleChanged() override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TppDataTreeWindow() override;

private:
    void PageChanging(TObject* sender, bool& allow);
    void BuildLayoutManager();
    void ApplyToManager();
    void CopyFromManager();

    TPageControl* pages_ = nullptr;
    TTabSheet* dataSheet_ = nullptr;
    TTabSheet* layoutSheet_ = nullptr;
    TppDataExplorer* explorer_ = nullptr;
    TPopupMenu* menu_ = nullptr;
    std::unique_ptr<TppAutoLayoutManager> manager_;
    TppCustomReport* report_ = nullptr;
    TFont* labelFont_;
    TFont* fieldFont_;
    int layoutType_ = 1;
    bool createLabels_ = true;
    bool createFields_ = true;
    bool labelGrid_ = false;
    bool fieldGrid_ = false;
};
