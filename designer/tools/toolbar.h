#pragma once
// The designer's toolbars: they build their controls on first parenting, float as soon as
// a drag of a docked one starts, and keep at most one button dropped down (hovering another
// button moves the drop-down there, as in a menu bar; leaving them closes it after a
// second).

#include "platform/ui/docking.h"
#include "platform/ui/toolbar.h"

class TppDropDownPanel;
class TppIniStorage;
class TppToolbarButton;
class TTimer;

class TppToolbar : public TToolBar {
    RL_CLASS(TppToolbar, TToolBar)
public:
    explicit TppToolbar(TComponent* owner);

    int LanguageIndex() const { return languageIndex_; }
    int Row() const { return row_; }
    void SetRow(int value) { row_ = value; }
    bool Built() const { return built_; }
    // The button dropped down now, or none.
    TppToolbarButton* DroppedButton() const { return droppedButton_; }
    TTimer* CloseTimer() const { return closeTimer_; }

    TNotifyEvent OnFloat;

    virtual void CreateButtons() {}
    virtual void SetLanguage(int index) { languageIndex_ = index; }
    virtual void DoFloat();
    // "Left" and "Top" in the section "Toolbar" + name (the floating window's when it
    // floats); nothing without storage.
    virtual void LoadSettings(TppIniStorage* storage);
    virtual void SaveSettings(TppIniStorage* storage);

    // From its buttons.
    void ButtonDropped(TppToolbarButton* button);
    void ButtonClosed(TppToolbarButton* button);
    void ButtonMouseEntered(TppToolbarButton* button);
    void ButtonMouseLeft(TppToolbarButton* button);

    TDragDockObject* CreateDockObject(const TPoint& grab) override;
    void DockChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    ~TppToolbar() override;
    void ParentChanged() override;
    void BoundsChanged() override;
    bool KeepsOwnWidth() const override { return fixedWidth_; }

private:
    void CloseTimerFired(TObject* sender);
    void FirstParent();

    bool built_ = false;
    int languageIndex_ = 0;
    int row_ = 0;
    bool fixedWidth_ = false;
    TppToolbarButton* droppedButton_ = nullptr;
    int droppedAtLeft_ = 0;
    int droppedAtTop_ = 0;
    TTimer* closeTimer_;
};

// A drag of a toolbar: a docked one floats at once under the cursor, and the floating
// window then follows the mouse instead of a drag frame.
class TppToolbarDragDockObject : public TDragDockObject {
public:
    TppToolbarDragDockObject(TppToolbar* toolbar, TPoint grab);

    void Drop() override;
    void DrawDragDockImage() override;
    void EraseDragDockImage() override;

private:
    bool FloatsNow() const;

    TppToolbar* toolbar_;
    TPoint last_;
};

// Where a drop-down panel goes beside its button, by the side of the dock its toolbar is in.
enum TppDropDownSide {
    ddsBelow,
    ddsAbove,
    ddsRight,
    ddsLeft
};

// The panel's top-left corner (screen pixels) for a button at buttonRect (screen pixels)
// on a screen whose usable area is screen: beside the button on side, above instead when
// it would come within 10 pixels of the bottom, left instead near the right edge, then
// pulled inside the screen.
TPoint ppDropDownPanelPosition(TppDropDownSide side, const TRect& buttonRect, int panelWidth,
                               int panelHeight, const TRect& screen);

class TppToolbarButton : public TToolButton {
    RL_CLASS(TppToolbarButton, TToolButton)
public:
    explicit TppToolbarButton(TComponent* owner);

    TppDropDownPanel* DropDownPanel() { return GetDropDownPanel(); }
    void SetDropDownPanel(TppDropDownPanel* panel);
    bool DroppedDown() const { return droppedDown_; }
    void SetDroppedDown(bool value);
    // The side its panel drops to now.
    TppDropDownSide DropDownSide() const;

    virtual void DropDown();
    virtual void CloseUp();
    virtual TppDropDownPanel* GetDropDownPanel() { return panel_; }

    void Click() override;
    void ClickArrow() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

    // The panel as set, without making one.
    TppDropDownPanel* StoredPanel() const { return panel_; }

protected:
    ~TppToolbarButton() override;
    TppToolbar* Toolbar() const;

private:
    void ShowPanel();
    void PanelShown(TObject* sender);
    void PanelHidden(TObject* sender);
    void PanelMouseEntered(TObject* sender);
    void PanelMouseLeft(TObject* sender);

    TppDropDownPanel* panel_ = nullptr;
    bool droppedDown_ = false;
    TPoint mouseDownAt_{-1, -1};
};

class TppToolbarSeparator : public TToolButton {
    RL_CLASS(TppToolbarSeparator, TToolButton)
public:
    explicit TppToolbarSeparator(TComponent* owner);

protected:
    ~TppToolbarSeparator() override;
};

// Puts control one pixel right of the right edge of the toolbar's visible controls and
// parents it to the toolbar.
void ppAddControlToToolbar(TToolBar* toolbar, TControl* control);
