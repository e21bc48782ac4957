/*
 * Holds the controls of each toolbar as raw pointers and hands them out through plain accessors,
 * so that outside code can attach handlers and push the selection's state into them. The pointers
 * start null, so a caller either waits until the controls have been created or tests for null.
 * Size, Nudge and Align share a base that reports clicks through one event with an index, while
 * the other toolbars expose their controls one by one. Format and Draw also take part in loading
 * and saving settings.
 */
#pragma once
// The designer's seven fixed toolbars: Standard, Format, Edit, Size, Nudge, Draw and Align.
// Each builds its controls on first parenting and exposes them; what a click does to the
// report is wired by the designer's toolbar link.

#include "designer/tools/toolbar.h"
#include "platform/core/events.h"
#include "platform/graphics/graphics.h"

#include <vector>

class TComboBox;
class TEdit;
class TFont;
class TPanel;
class TControl;
class TppAnchorsButton;
class TppBorderButton;
class TppColorButton;
class TppFontButton;
class TppFontComboBox;
class TppLineStyleButton;
class TppLineThicknessButton;

using TppToolbarCommandEvent = TEvent<void(TObject* Sender, int Command)>;

// Adds a button to the toolbar: image by bitmap name, hint by library text.
TppToolbarButton* ppAddToolbarButton(TppToolbar* toolbar, const QString& image, int hintText,
                                     TToolButtonStyle style = tbsButton);
void ppAddToolbarSeparator(TppToolbar* toolbar);

// Keeps its buttons in one array whose order is fixed by the accessors, from 0 for New to 8 for
// Paste. A button stored in another slot would be returned by the wrong accessor, and the toolbar
// link would then give it another button's handler.
class TppStandardToolbar : public TppToolbar {
    RL_CLASS(TppStandardToolbar, TppToolbar)
public:
    explicit TppStandardToolbar(TComponent* owner);

    TppToolbarButton* NewButton() const { return buttons_[0]; }
    TppToolbarButton* OpenButton() const { return buttons_[1]; }
    TppToolbarButton* SaveButton() const { return buttons_[2]; }
    TppToolbarButton* PageSetupButton() const { return buttons_[3]; }
    TppToolbarButton* PrintButton() const { return buttons_[4]; }
    TppToolbarButton* PreviewButton() const { return buttons_[5]; }
    TppToolbarButton* CutButton() const { return buttons_[6]; }
    TppToolbarButton* CopyButton() const { return buttons_[7]; }
    TppToolbarButton* PasteButton() const { return buttons_[8]; }

    void CreateButtons() override;
    void SetLanguage(int index) override;

protected:
    // Protected, so outside code can neither delete a toolbar directly nor declare one as a local
    // variable.
    ~TppStandardToolbar() override;

private:
    TppToolbarButton* buttons_[9] = {};
};

// Carries the font, alignment and colour controls; TppFormatToolbar adds anchors, border and
// stacking order on top.
class TppCustomFormatToolbar : public TppToolbar {
    RL_CLASS(TppCustomFormatToolbar, TppToolbar)
public:
    explicit TppCustomFormatToolbar(TComponent* owner);

    TppFontComboBox* FontComboBox() const { return fontBox_; }
    TComboBox* FontSizeBox() const { return sizeBox_; }
    TppToolbarButton* BoldButton() const { return bold_; }
    TppToolbarButton* ItalicButton() const { return italic_; }
    TppToolbarButton* UnderlineButton() const { return underline_; }
    // 0 left, 1 center, 2 right, 3 justify.
    TppToolbarButton* AlignButton(int index) const { return align_[index]; }
    TppColorButton* FontColorButton() const { return fontColor_; }
    TppColorButton* HighlightColorButton() const { return highlight_; }
    // The optional font buttons; never made here.
    TppFontButton* FontNameButton() const { return fontNameButton_; }
    TppFontButton* FontSizeButton() const { return fontSizeButton_; }

    // The toolbar link calls this with its showing_ flag set, so that a click event raised by
    // filling the font name or size box is not applied to the selection as a user's choice.
    void ShowFont(TFont* font);
    // 0 left, 1 right, 2 center, 3 justify.
    void ShowAlignment(int alignment);
    // The clear flag travels beside the colour, because having no background cannot be told from
    // the colour value alone.
    void ShowHighlightColor(TColor color, bool clear);

    void CreateButtons() override;
    void SetLanguage(int index) override;
    // Section "Format": the two colour buttons and the default font's name and size.
    void LoadSettings(TppIniStorage* storage) override;
    void SaveSettings(TppIniStorage* storage) override;

protected:
    ~TppCustomFormatToolbar() override;

private:
    TppFontComboBox* fontBox_ = nullptr;
    TComboBox* sizeBox_ = nullptr;
    TppToolbarButton* bold_ = nullptr;
    TppToolbarButton* italic_ = nullptr;
    TppToolbarButton* underline_ = nullptr;
    // Indexed by button position, which is not the value ShowAlignment takes: center is slot 1 but
    // value 2, and right is slot 2 but value 1. AlignButton indexes without a check, so callers
    // must pass 0 to 3.
    TppToolbarButton* align_[4] = {};
    TppColorButton* fontColor_ = nullptr;
    TppColorButton* highlight_ = nullptr;
    TppFontButton* fontNameButton_ = nullptr;
    TppFontButton* fontSizeButton_ = nullptr;
};

// The toolbar link looks for exactly this class under the name Format; a toolbar of only the base
// class would fail its cast and stay unwired.
class TppFormatToolbar : public TppCustomFormatToolbar {
    RL_CLASS(TppFormatToolbar, TppCustomFormatToolbar)
public:
    explicit TppFormatToolbar(TComponent* owner);

    TppAnchorsButton* AnchorsButton() const { return anchors_; }
    TppBorderButton* BorderButton() const { return border_; }
    TppToolbarButton* BringToFrontButton() const { return front_; }
    TppToolbarButton* SendToBackButton() const { return back_; }

    void CreateButtons() override;
    void SetLanguage(int index) override;

protected:
    ~TppFormatToolbar() override;

private:
    TppAnchorsButton* anchors_ = nullptr;
    TppBorderButton* border_ = nullptr;
    TppToolbarButton* front_ = nullptr;
    TppToolbarButton* back_ = nullptr;
};

// Offers one editor at a time for the default property of the selected component. The toolbar link
// picks which: the text box for captions and plain values, the field combo box for enumerated
// values and pipelines, and both combo boxes for a data field.
class TppEditToolbar : public TppToolbar {
    RL_CLASS(TppEditToolbar, TppToolbar)
public:
    explicit TppEditToolbar(TComponent* owner);

    TComboBox* PipelineComboBox() const { return pipelines_; }
    TEdit* TextBox() const { return text_; }
    TComboBox* FieldComboBox() const { return fields_; }
    TPanel* EditPanel() const { return panel_; }
    // The text box, the field combo box, the pipeline combo box (with the field combo box)
    // or none.
    void ShowEditor(TControl* control);
    // Null while no editor is shown, which is also the state before the first ShowEditor call.
    TControl* ShownEditor() const { return shown_; }

    void CreateButtons() override;

protected:
    ~TppEditToolbar() override;

private:
    TComboBox* pipelines_ = nullptr;
    TPanel* panel_ = nullptr;
    TEdit* text_ = nullptr;
    TComboBox* fields_ = nullptr;
    TControl* shown_ = nullptr;
    bool shownOnce_ = false;
};

// A toolbar of command buttons, each with its command index as Tag.
class TppCommandToolbar : public TppToolbar {
    RL_CLASS(TppCommandToolbar, TppToolbar)
public:
    explicit TppCommandToolbar(TComponent* owner);

    int LastCommand() const { return lastCommand_; }
    TppToolbarButton* CommandButton(int index) const;
    int CommandCount() const { return static_cast<int>(commands_.size()); }

    // One event serves the whole toolbar, and the handler tells the buttons apart by Command. The
    // toolbar link passes that number straight to AlignSelection, SizeSelection or NudgeSelection,
    // so a button's index has to agree with the numbering used there.
    TppToolbarCommandEvent OnCommand;

    void SetLanguage(int index) override;

protected:
    ~TppCommandToolbar() override;
    struct Command {
        const char* Image;
        int Hint;
        bool SeparatorBefore;
    };
    void AddCommands(const std::vector<Command>& commands);

private:
    void ButtonClicked(TObject* sender);

    std::vector<TppToolbarButton*> commands_;
    // Kept as library text numbers rather than strings, since a number stays the same whatever the
    // language.
    std::vector<int> hints_;
    // Starts at -1, which cannot be mistaken for the first command, index 0.
    int lastCommand_ = -1;
};

// Declares nothing beyond its own button creation, as do Nudge and Align; clicks leave through the
// inherited OnCommand.
class TppSizeToolbar : public TppCommandToolbar {
    RL_CLASS(TppSizeToolbar, TppCommandToolbar)
public:
    explicit TppSizeToolbar(TComponent* owner);
    void CreateButtons() override;

protected:
    ~TppSizeToolbar() override;
};

class TppNudgeToolbar : public TppCommandToolbar {
    RL_CLASS(TppNudgeToolbar, TppCommandToolbar)
public:
    explicit TppNudgeToolbar(TComponent* owner);
    void CreateButtons() override;

protected:
    ~TppNudgeToolbar() override;
};

class TppAlignToolbar : public TppCommandToolbar {
    RL_CLASS(TppAlignToolbar, TppCommandToolbar)
public:
    explicit TppAlignToolbar(TComponent* owner);
    void CreateButtons() override;

protected:
    ~TppAlignToolbar() override;
};

class TppDrawToolbar : public TppToolbar {
    RL_CLASS(TppDrawToolbar, TppToolbar)
public:
    explicit TppDrawToolbar(TComponent* owner);

    TppColorButton* FillColorButton() const { return fill_; }
    TppColorButton* LineColorButton() const { return line_; }
    // This button carries a line style as well as a thickness, and the toolbar link applies both
    // together. The style can therefore be set from here or from the separate style button.
    TppLineThicknessButton* LineThicknessButton() const { return thickness_; }
    TppLineStyleButton* LineStyleButton() const { return style_; }

    void CreateButtons() override;
    void SetLanguage(int index) override;
    // Section "Draw": the two colour buttons.
    void LoadSettings(TppIniStorage* storage) override;
    void SaveSettings(TppIniStorage* storage) override;

protected:
    ~TppDrawToolbar() override;

private:
    TppColorButton* fill_ = nullptr;
    TppColorButton* line_ = nullptr;
    TppLineThicknessButton* thickness_ = nullptr;
    TppLineStyleButton* style_ = nullptr;
};
