#pragma once
// The tool bar and its buttons. A tool bar lays out the controls it holds from left to
// right in the order of their Left, buttons ButtonWidth by ButtonHeight, separators 8
// pixels wide, and sizes itself to them. A button shows the picture ImageIndex of the tool
// bar's Images; a check button stays pressed (grouped ones release their neighbours); a
// drop-down button has an arrow part that opens its DropdownMenu.

#include "platform/ui/controls.h"

class TImageList;
class TPopupMenu;
class TToolBar;

enum TToolButtonStyle {
    tbsButton,
    tbsCheck,
    tbsDropDown,
    tbsSeparator,
    tbsDivider
};
RL_ENUM_TYPE(TToolButtonStyle, "tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator",
             "tbsDivider");

class TToolButton : public TWinControl {
    RL_CLASS(TToolButton, TWinControl)
public:
    explicit TToolButton(TComponent* owner);

    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle value);
    // Pressed (check buttons, and any button held down by code).
    bool Down() const { return down_; }
    void SetDown(bool value);
    // Check buttons side by side that are all Grouped form a group: one of them is down.
    bool Grouped() const { return grouped_; }
    void SetGrouped(bool value) { grouped_ = value; }
    // A group may have none down, and a down button of it comes up when clicked.
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool value) { allowAllUp_ = value; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    // Not owned; opened by the arrow of a drop-down button.
    TPopupMenu* DropdownMenu() const { return dropdownMenu_; }
    void SetDropdownMenu(TPopupMenu* value);
    // The arrow of a drop-down button shown pressed.
    bool ArrowDown() const { return arrowDown_; }
    void SetArrowDown(bool value);
    // The button's tool bar (its parent), or none.
    TToolBar* ToolBar() const;
    bool IsSeparator() const { return style_ == tbsSeparator || style_ == tbsDivider; }

    TNotifyEvent OnClick;
    // A click: a check button changes Down (by its group's rules), then OnClick.
    virtual void Click();
    // A press on the arrow of a drop-down button: opens the drop-down menu below it.
    virtual void ClickArrow();
    // The mouse came onto the button or left it.
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}

    void Notification(TComponent* component, TOperation operation) override;
    // The widget's picture again from the image list.
    void UpdateImage();
    ~TToolButton() override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void InitWidget(QWidget* widget) override;
    void ParentChanged() override;

private:
    std::vector<TToolButton*> Group() const;

    TToolButtonStyle style_ = tbsButton;
    bool down_ = false;
    bool grouped_ = false;
    bool allowAllUp_ = false;
    bool arrowDown_ = false;
    int imageIndex_ = -1;
    QString caption_;
    TPopupMenu* dropdownMenu_ = nullptr;
};

class TToolBar : public TWinControl {
    RL_CLASS(TToolBar, TWinControl)
public:
    explicit TToolBar(TComponent* owner);

    // Not owned; the buttons' pictures.
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* value);
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int value);
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int value);
    bool Flat() const { return flat_; }
    void SetFlat(bool value);
    bool Wrapable() const { return wrapable_; }
    void SetWrapable(bool value) { wrapable_ = value; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    // The tool bar takes the width of its controls.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);

    // The buttons among its controls, in their order on the bar.
    int ButtonCount() const;
    TToolButton* Buttons(int index) const;
    // Lays the controls out again (the order of their Left) and sizes the bar.
    void ArrangeControls();
    // Changes between the two are laid out once, at the end.
    void DisableAlign() { ++alignLock_; }
    void EnableAlign();
    // The right edge of the controls after the last layout.
    int ControlsWidth() const { return controlsWidth_; }

    QString DockCaption() const override { return caption_; }
    void Notification(TComponent* component, TOperation operation) override;
    ~TToolBar() override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void ControlsAligned() override;
    bool AlignsAllControls() const override { return true; }
    // After the controls were laid out; the bar then takes their width unless this says no.
    virtual bool KeepsOwnWidth() const { return !autoSize_; }

private:
    TImageList* images_ = nullptr;
    int buttonWidth_ = 23;
    int buttonHeight_ = 22;
    bool flat_ = true;
    bool wrapable_ = true;
    bool autoSize_ = true;
    QString caption_;
    int alignLock_ = 0;
    bool arranging_ = false;
    int controlsWidth_ = 0;
};
