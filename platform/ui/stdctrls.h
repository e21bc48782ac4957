#pragma once
// The standard controls: edit boxes (QLineEdit), labels, check boxes, radio buttons,
// combo boxes and list boxes (both may be owner-drawn).

#include "platform/core/alignment.h"
#include "platform/graphics/colors.h"
#include "platform/ui/controls.h"

class TCustomEdit : public TWinControl {
    RL_CLASS(TCustomEdit, TWinControl)
public:
    explicit TCustomEdit(TComponent* owner);

    QString Text() const { return text_; }
    void SetText(const QString& value);

    TNotifyEvent OnChange;
    TKeyEvent OnKeyDown;
    // Every key released in the box, with 0 for a key without a number.
    TKeyEvent OnKeyUp;

    // A key pressed in the box; fires OnKeyDown.
    virtual void KeyDown(int& key, TShiftState shift);
    virtual void KeyUp(int& key, TShiftState shift);

    // The box's selected text and the clipboard, as its own keys do; each fires OnChange
    // when the text changes. Nothing before the box has a widget.
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    // Deletes the selected text.
    void ClearSelection();
    void SelectAll();

    // The widget reports the user's typing here.
    void WidgetTextChanged(const QString& text);

protected:
    ~TCustomEdit() override;
    virtual void Change();
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void InitWidget(QWidget* widget) override;

private:
    QString text_;
};

class TEdit : public TCustomEdit {
    RL_CLASS(TEdit, TCustomEdit)
public:
    explicit TEdit(TComponent* owner);

protected:
    ~TEdit() override;
};

class QAbstractItemView;
class TCanvas;
class TFont;
class TStringList;
class TStrings;
struct TRect;

// A caption over QLabel. With AutoSize (the default) the bounds follow the text.
class TLabel : public TWinControl {
    RL_CLASS(TLabel, TWinControl)
public:
    explicit TLabel(TComponent* owner);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    // Without Transparent the label fills its bounds with Color.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TFont* Font() const { return font_; }
    void SetFont(TFont* value);

    TNotifyEvent OnClick;
    // As a click on the label does: OnClick when enabled.
    virtual void Click();

    void BeforeDestruction() override;
    // Public, so a stored form can make one by its class name.
    ~TLabel() override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void InitWidget(QWidget* widget) override;

private:
    void Changed();
    void AdjustBounds();

    QString caption_;
    bool autoSize_ = true;
    TAlignment alignment_ = taLeftJustify;
    bool wordWrap_ = false;
    bool transparent_ = true;
    TColor color_ = clBtnFace;
    TFont* font_;
};

enum TCheckBoxState {
    cbUnchecked,
    cbChecked,
    cbGrayed
};
RL_ENUM_TYPE(TCheckBoxState, "cbUnchecked", "cbChecked", "cbGrayed");

// A check box over QCheckBox. Changing Checked or State fires OnClick, by the user or by
// code, as on the platform.
class TCheckBox : public TWinControl {
    RL_CLASS(TCheckBox, TWinControl)
public:
    explicit TCheckBox(TComponent* owner);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState value);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool value);

    TNotifyEvent OnClick;
    virtual void Click();

    // The widget reports the user's toggle here.
    void WidgetToggled(int qtState);
    ~TCheckBox() override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void InitWidget(QWidget* widget) override;

private:
    QString caption_;
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
};

// A radio button over QRadioButton; checking one unchecks the radio buttons beside it
// (same parent). OnClick fires when it becomes checked.
class TRadioButton : public TWinControl {
    RL_CLASS(TRadioButton, TWinControl)
public:
    explicit TRadioButton(TComponent* owner);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    bool Checked() const { return checked_; }
    void SetChecked(bool value);

    TNotifyEvent OnClick;
    virtual void Click();

    ~TRadioButton() override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void InitWidget(QWidget* widget) override;

private:
    std::vector<TRadioButton*> Siblings() const;

    QString caption_;
    bool checked_ = false;
};

enum TOwnerDrawStateFlag {
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odDefault,
    odComboBoxEdit // the closed box's own face, not a row of its list
};
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;

// Owner drawing: Rect is the item's rectangle on the control's Canvas, which is valid
// for the duration of the call.
using TDrawItemEvent =
    TEvent<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = TEvent<void(TWinControl* Control, int Index, int& Height)>;

// What the combo box and the list box share: the lines with their objects (the control
// follows every change of them), sorting, and owner drawing of rows.
class TCustomListControl : public TWinControl {
    RL_CLASS(TCustomListControl, TWinControl)
public:
    explicit TCustomListControl(TComponent* owner);

    TStrings* Items() const;
    void SetItems(TStrings* value);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int value);

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    // The surface of DrawItem.
    TCanvas* Canvas() const { return canvas_; }
    // An owner-drawn row: OnDrawItem, else the text on the row's colours.
    virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
    virtual void MeasureItem(int index, int& height);

    void BeforeDestruction() override;

protected:
    ~TCustomListControl() override;
    TStringList* ItemList() const { return items_; }
    // The lines changed (not while they are being updated).
    virtual void ItemsChanged() {}
    // Rows of view drawn by DrawItem (variable: as high as MeasureItem says) or as plain
    // text.
    void ApplyOwnerDraw(QAbstractItemView* view, bool ownerDrawn, bool variable);

private:
    TStringList* items_;
    TCanvas* canvas_;
    bool sorted_ = false;
    int itemHeight_ = 16;
};

enum TComboBoxStyle {
    csDropDown,
    csSimple,
    csDropDownList,
    csOwnerDrawFixed,   // a list of owner-drawn rows, ItemHeight high
    csOwnerDrawVariable // rows as high as OnMeasureItem says
};
RL_ENUM_TYPE(TComboBoxStyle, "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
             "csOwnerDrawVariable");

// A combo box over QComboBox. Items keep their objects; the box follows every change of
// them. Only csDropDown and csSimple let the user type.
class TComboBox : public TCustomListControl {
    RL_CLASS(TComboBox, TCustomListControl)
public:
    explicit TComboBox(TComponent* owner);

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle value);
    // -1 for none; setting it takes the item's text.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int value);
    QString Text() const { return text_; }
    // Selects the item of that text (without regard to case) when there is one.
    void SetText(const QString& value);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int value);
    bool DroppedDown() const;
    void SetDroppedDown(bool value);

    TNotifyEvent OnChange;   // the text changed by the user (typing or choosing)
    TNotifyEvent OnClick;    // the user chose an item
    TNotifyEvent OnDropDown; // before the list opens
    TNotifyEvent OnCloseUp;
    TKeyEvent OnKeyDown;

    virtual void DropDown();
    virtual void CloseUp();
    virtual void Change();
    virtual void Click();
    virtual void KeyDown(int& key, TShiftState shift);

    // From the widget.
    void WidgetTextEdited(const QString& text);
    void WidgetActivated(int index);
    ~TComboBox() override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void InitWidget(QWidget* widget) override;
    void ItemsChanged() override;

private:
    void FillWidget();
    bool OwnerDrawn() const { return style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable; }

    TComboBoxStyle style_ = csDropDown;
    int itemIndex_ = -1;
    QString text_;
    int dropDownCount_ = 8;
    bool filling_ = false;
};

enum TListBoxStyle {
    lbStandard,
    lbOwnerDrawFixed,
    lbOwnerDrawVariable
};
RL_ENUM_TYPE(TListBoxStyle, "lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable");

// A list box over QListWidget, owner-drawn on request.
class TListBox : public TCustomListControl {
    RL_CLASS(TListBox, TCustomListControl)
public:
    explicit TListBox(TComponent* owner);

    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle value);
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int value);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool value);
    bool Selected(int index) const;
    void SetSelected(int index, bool value);
    int SelCount() const;

    TNotifyEvent OnClick; // the user changed the selection
    TNotifyEvent OnDblClick;

    virtual void Click();
    virtual void DblClick();

    // From the widget.
    void WidgetSelectionChanged();
    ~TListBox() override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void InitWidget(QWidget* widget) override;
    void ItemsChanged() override;

private:
    void FillWidget();

    TListBoxStyle style_ = lbStandard;
    std::vector<bool> selected_;
    int itemIndex_ = -1;
    bool multiSelect_ = false;
    bool filling_ = false;
};
