#pragma once
// TppAutoSearchNotebook builds the auto-search dialog's content from the criteria groups:
// one scroll box of panels, or with two or more groups a page control with one tab per
// group, ordered by the groups' tab order. It validates the panels and marks the tabs of
// the failing ones. Its controls belong to the dialog and go with the notebook.

#include "platform/core/object.h"

#include <functional>
#include <vector>

class TImageList;
class TPageControl;
class TPopupMenu;
class TScrollBox;
class TTabSheet;
class TWinControl;
class TppAutoSearchField;
class TppAutoSearchGroup;
class TppAutoSearchGroups;
class TppAutoSearchPanel;
class TppForm;

class TppAutoSearchNotebook {
public:
    // The class of a criterion's panel may be replaced (by a descendant of
    // TppAutoSearchPanel); the panel made is handed over once it has its controls.
    using PanelClassHandler = std::function<void(TppAutoSearchField*, TClass& panelClass)>;
    using PanelCreatedHandler = std::function<void(TppAutoSearchField*, TppAutoSearchPanel*)>;

    TppAutoSearchNotebook(TppForm* ownerForm, TppAutoSearchGroups* groups);
    ~TppAutoSearchNotebook();
    TppAutoSearchNotebook(const TppAutoSearchNotebook&) = delete;
    TppAutoSearchNotebook& operator=(const TppAutoSearchNotebook&) = delete;

    bool TabReorder = false;
    PanelClassHandler OnGetPanelClass;
    PanelCreatedHandler OnPanelCreated;

    void Build();
    // Every panel of every group (no early stop); whether all passed.
    bool Validate();
    void FocusFirst();
    void MoveTabLeft();
    void MoveTabRight();
    // The panels and the tab menu take the texts of the library again; then Measure.
    void LanguageChanged();
    void Measure();
    // The scroll boxes' areas follow their sizes: panels as wide as the box (at least as
    // wide as they need) and below each other.
    void Fit();

    // The page control or the single scroll box.
    TWinControl* Control() const;
    TPageControl* PageControl() const { return pageControl_; }
    int ContentWidth() const { return contentWidth_; }
    int ContentHeight() const { return contentHeight_; }
    bool HasMandatory() const { return hasMandatory_; }
    const std::vector<TppAutoSearchPanel*>& Panels() const { return panels_; }
    TppAutoSearchPanel* PanelOf(const TppAutoSearchField* criterion) const;
    // The scroll box a panel lies on.
    TScrollBox* BoxOf(const TppAutoSearchPanel* panel) const;
    // The group a tab stands for (the sheet's Tag).
    TppAutoSearchGroup* TabGroup(int index) const;
    int FindTab(const TppAutoSearchGroup* group) const;
    TPopupMenu* TabMenu() const { return tabMenu_; }
    // Error image 0 of the tabs.
    TImageList* TabImages() const { return tabImages_; }

private:
    void CreatePages();
    void CreatePageControl();
    void AddTabs();
    void AddPanels(TppAutoSearchGroup* group);
    TppAutoSearchPanel* CreatePanel(TppAutoSearchField* criterion);
    void PlacePanel(TppAutoSearchPanel* panel, TScrollBox* box);
    TScrollBox* NewScrollBox(TWinControl* parent);
    void MarkTab(TppAutoSearchPanel* panel, bool passed, bool& groupFailed);
    void MoveTab(int from, int to);
    TTabSheet* SheetOf(const TScrollBox* box) const;

    TppForm* owner_;
    TppAutoSearchGroups* groups_;
    TPageControl* pageControl_ = nullptr;
    TScrollBox* scrollBox_ = nullptr;
    TPopupMenu* tabMenu_ = nullptr;
    TImageList* tabImages_ = nullptr;
    std::vector<TScrollBox*> boxes_;
    std::vector<TppAutoSearchPanel*> panels_;
    std::vector<TScrollBox*> panelBoxes_;
    int contentWidth_ = 0;
    int contentHeight_ = 0;
    bool hasMandatory_ = false;
};
