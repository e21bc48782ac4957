#pragma once
// TppAutoSearchNotebook builds the auto-search dialog's content from the criteria groups:
// one scroll box of panels, or with two or more groups a page control with one tab per
// group, ordered by the groups' tab order. It validates the panels and marks the tabs of
// the failing ones.

#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <functional>
#include <vector>

class QMenu;
class QWidget;
class TppAutoSearchField;
class TppAutoSearchGroup;
class TppAutoSearchGroups;
class TppAutoSearchPanel;

// Makes a panel on a parent.
using TppSearchPanelMaker = TppAutoSearchPanel* (*)(QWidget* parent);

class TppAutoSearchNotebook {
public:
    using PanelClassHandler = std::function<void(TppAutoSearchField*, TppSearchPanelMaker&)>;
    using PanelCreatedHandler = std::function<void(TppAutoSearchField*, TppAutoSearchPanel*)>;

    TppAutoSearchNotebook(QWidget* ownerForm, TppAutoSearchGroups* groups);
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

    // The page control or the single scroll box.
    QWidget* Control() const;
    QTabWidget* PageControl() const { return pageControl_; }
    int ContentWidth() const { return contentWidth_; }
    int ContentHeight() const { return contentHeight_; }
    bool HasMandatory() const { return hasMandatory_; }
    const std::vector<TppAutoSearchPanel*>& Panels() const { return panels_; }
    TppAutoSearchPanel* PanelOf(const TppAutoSearchField* criterion) const;
    // The group a tab stands for.
    TppAutoSearchGroup* TabGroup(int index) const;
    int FindTab(const TppAutoSearchGroup* group) const;
    QMenu* TabMenu() const { return tabMenu_; }

private:
    void CreatePages();
    void CreatePageControl();
    void AddTabs();
    void AddPanels(TppAutoSearchGroup* group);
    TppAutoSearchPanel* CreatePanel(TppAutoSearchField* criterion, QScrollArea* box);
    void Measure();
    void MarkTab(TppAutoSearchPanel* panel, bool passed, bool& groupFailed);
    void MoveTab(int from, int to);
    QScrollArea* BoxOf(const TppAutoSearchPanel* panel) const;

    QWidget* owner_;
    TppAutoSearchGroups* groups_;
    QPointer<QTabWidget> pageControl_;
    QPointer<QScrollArea> scrollBox_;
    QMenu* tabMenu_ = nullptr;
    std::vector<TppAutoSearchGroup*> tabGroups_;
    std::vector<TppAutoSearchPanel*> panels_;
    std::vector<QScrollArea*> panelBoxes_;
    int contentWidth_ = 0;
    int contentHeight_ = 0;
    bool hasMandatory_ = false;
};
