#pragma once
// Tabbed controls: the page control (sheets, one shown at a time, chosen by their tabs
// across the top or the bottom) and the tab set (a row of tabs along the bottom that only
// reports the choice).

#include "platform/ui/controls.h"

#include <vector>

class TImageList;
class TPageControl;
class TStringList;

// Where a page control's tabs run: along its top or its bottom edge.
enum TTabPosition {
    tpTop,
    tpBottom
};
RL_ENUM_TYPE(TTabPosition, "tpTop", "tpBottom");

using TTabChangingEvent = TEvent<void(TObject* Sender, bool& AllowChange)>;
using TTabChangeEvent = TEvent<void(TObject* Sender, int NewTab, bool& AllowChange)>;

class TTabSheet : public TWinControl {
    RL_CLASS(TTabSheet, TWinControl)
public:
    explicit TTabSheet(TComponent* owner);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool value);
    // The picture of the page control's Images shown on the tab; -1 for none.
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);
    TPageControl* PageControl() const { return pageControl_; }
    // Leaves the old page control and becomes the last page of the new one.
    void SetPageControl(TPageControl* value);
    // The place among the pages; -1 without a page control.
    int PageIndex() const;
    void SetPageIndex(int value);

    void BeforeDestruction() override;

protected:
    ~TTabSheet() override;

private:
    friend class TPageControl; // forgets itself in its pages as it goes
    QString caption_;
    bool tabVisible_ = true;
    int imageIndex_ = -1;
    TPageControl* pageControl_ = nullptr;
};

class TPageControl : public TWinControl {
    RL_CLASS(TPageControl, TWinControl)
public:
    explicit TPageControl(TComponent* owner);

    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const { return activePage_; }
    // Shows the page without asking anyone (as code sets it).
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    // The user's choice of a page: OnChanging may refuse it; then the page is shown and
    // OnChange runs. False when it was refused or is the active page already.
    bool SelectPage(TTabSheet* page);
    // The next (or previous) page whose tab is visible, chosen as the user would.
    bool SelectNextPage(bool forward);

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;

    // The pictures the tabs show (TTabSheet::ImageIndex); not owned, forgotten when freed.
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* value);
    // A right click on the tab bar at a point of the control: on a tab, that tab's page is
    // chosen (as a left click chooses it), then the popup menu opens (PopupMenu).
    void TabContextClick(int x, int y);

    TTabPosition TabPosition() const { return tabPosition_; }
    void SetTabPosition(TTabPosition value);

    // The area the pages take, beside the tabs.
    TControlRect ClientRect() const override;
    int TabHeight() const;

    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TPageControl() override;
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void InitWidget(QWidget* widget) override;
    void BoundsChanged() override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void MovePage(TTabSheet* page, int index);
    void PlacePages();
    void UpdateTabs();

    std::vector<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
    TImageList* images_ = nullptr;
    TTabPosition tabPosition_ = tpTop;
    bool updatingTabs_ = false;
};

class TTabSet : public TWinControl {
    RL_CLASS(TTabSet, TWinControl)
public:
    explicit TTabSet(TComponent* owner);

    // The tabs' captions, each with the object it stands for.
    TStringList* Tabs() const { return tabs_; }
    int TabIndex() const { return tabIndex_; }
    // Asks OnChange first (as a click does); -1 selects no tab.
    void SetTabIndex(int value);
    int StartMargin() const { return startMargin_; }
    void SetStartMargin(int value) { startMargin_ = value; }

    TTabChangeEvent OnChange;

    void BeforeDestruction() override;

protected:
    ~TTabSet() override;
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void InitWidget(QWidget* widget) override;

private:
    void TabsChanged();
    void UpdateTabs();

    TStringList* tabs_;
    int tabIndex_ = -1;
    int startMargin_ = 5;
    bool updatingTabs_ = false;
};
