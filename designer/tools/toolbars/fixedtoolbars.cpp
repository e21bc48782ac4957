/*
 * Fills the designer's fixed toolbars with their buttons, boxes and palettes, and keeps hints,
 * shown values and saved colours up to date. The controls are made in CreateButtons, which the
 * base class runs when a toolbar first gets a parent; methods that may be called earlier therefore
 * test a pointer first. The size, nudge and align toolbars are tables of commands handed to
 * TppCommandToolbar, which reports a click as the command's index. The format and draw toolbars
 * pass their colours through ReadColor and WriteColor. Hints are numbers of language texts, looked
 * up again when the language changes.
 */
#include "designer/tools/toolbars/fixedtoolbars.h"

#include "designer/tools/palettes/borderpalette.h"
#include "designer/tools/palettes/choicepalettes.h"
#include "designer/tools/palettes/colorpalette.h"
#include "designer/tools/palettes/fontcontrols.h"
#include "designer/tools/toolimagelist.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/inistorage.h"
#include "report/foundation/language.h"

RL_DEFINE_CLASS(TppStandardToolbar) {}
RL_DEFINE_CLASS(TppCustomFormatToolbar) {}
RL_DEFINE_CLASS(TppFormatToolbar) {}
RL_DEFINE_CLASS(TppEditToolbar) {}
RL_DEFINE_CLASS(TppCommandToolbar) {}
RL_DEFINE_CLASS(TppSizeToolbar) {}
RL_DEFINE_CLASS(TppNudgeToolbar) {}
RL_DEFINE_CLASS(TppAlignToolbar) {}
RL_DEFINE_CLASS(TppDrawToolbar) {}

// Each new button goes to the right of those already there, so the order of the calls is the order
// on the toolbar.
TppToolbarButton* ppAddToolbarButton(TppToolbar* toolbar, const QString& image, int hintText,
                                     TToolButtonStyle style) {
    auto* button = NewObject<TppToolbarButton>(toolbar);
    button->SetStyle(style);
    button->SetImageIndex(ppToolImageList()->AddImage(image));
    button->SetHint(ppGetLanguageText(hintText));
    ppAddControlToToolbar(toolbar, button);
    return button;
}

void ppAddToolbarSeparator(TppToolbar* toolbar) {
    auto* separator = NewObject<TppToolbarSeparator>(toolbar);
    // The width is set before the separator is added, because the next control is placed from its
    // right edge: a separator at 70 puts the next control at 79.
    separator->SetWidth(8);
    ppAddControlToToolbar(toolbar, separator);
}

namespace {

// Makes a palette button of the given class with its palette disabled at first. A hintText of 0 or
// less leaves the button's hint alone.
template <class T> T* AddPaletteButton(TppToolbar* toolbar, int hintText) {
    auto* button = NewObject<T>(toolbar);
    if (hintText > 0) button->SetHint(ppGetLanguageText(hintText));
    button->SetPaletteEnabled(false);
    ppAddControlToToolbar(toolbar, button);
    return button;
}

// Sets no hint here: the toolbars hand the language index to a colour button, which has a
// SetLanguage of its own.
TppColorButton* AddColorButton(TppToolbar* toolbar, int kind) {
    auto* button = NewObject<TppColorButton>(toolbar);
    button->SetColorKind(kind);
    button->SetPaletteEnabled(false);
    ppAddControlToToolbar(toolbar, button);
    return button;
}

// Colours are kept as integers; system colours have the high byte set.
void ReadColor(TppIniStorage* storage, const QString& section, const char* colorKey,
               const char* clearKey, TColor defColor, bool defClear, TppColorButton* button) {
    const TColor color = ppReadColorSetting(storage, section, QLatin1String(colorKey), defColor);
    const bool clear = storage->ReadBool(section, QLatin1String(clearKey), defClear);
    button->SetColor(color, clear);
}

// The colour is written even while the button is set to clear, so it is not lost. The cast turns
// system colours into negative numbers: 0xFF000008 is stored as -16777208.
void WriteColor(TppIniStorage* storage, const QString& section, const char* colorKey,
                const char* clearKey, TppColorButton* button) {
    storage->WriteInteger(section, QLatin1String(colorKey), static_cast<int>(button->Color()));
    storage->WriteBool(section, QLatin1String(clearKey), button->Clear());
}

// The default for font and line colours; its high byte makes it a system colour.
constexpr TColor kWindowText = static_cast<TColor>(0xFF000008);

} // namespace

// --- standard ------------------------------------------------------------------------------------

namespace {

struct StandardButton {
    const char* Image;
    int Hint;
};
// An entry's position is both its place on the toolbar and its index in buttons_. CreateButtons
// puts separators before entries 3 and 6, so inserting an entry earlier also shifts the groups.
const StandardButton kStandard[9] = {{"PPNEW", 156},       {"PPOPEN", 361}, {"PPSAVE", 362},
                                     {"PPPAGESETUP", 218}, {"PPPRINT", 22}, {"PPPRINTPREVIEW", 23},
                                     {"PPCUT", 365},       {"PPCOPY", 366}, {"PPPASTE", 367}};

} // namespace

TppStandardToolbar::TppStandardToolbar(TComponent* owner) : TppToolbar(owner) {}
TppStandardToolbar::~TppStandardToolbar() = default;

void TppStandardToolbar::CreateButtons() {
    for (int i = 0; i < 9; ++i) {
        if (i == 3 || i == 6) ppAddToolbarSeparator(this);
        buttons_[i] =
            ppAddToolbarButton(this, QLatin1String(kStandard[i].Image), kStandard[i].Hint);
    }
}

void TppStandardToolbar::SetLanguage(int index) {
    inherited::SetLanguage(index);
    for (int i = 0; i < 9; ++i)
        if (buttons_[i]) buttons_[i]->SetHint(ppGetLanguageText(kStandard[i].Hint));
}

// --- format --------------------------------------------------------------------------------------

namespace {

// Hints and images run in parallel, in the order of the buttons: left, centre, right, justify.
// That is not the order of the alignment values, which ShowAlignment translates.
const int kAlignHints[4] = {173, 229, 176, 1125};
const char* const kAlignImages[4] = {"PPALIGNLEFT", "PPALIGNCENTER", "PPALIGNRIGHT",
                                     "PPFULLJUSTIFY"};

} // namespace

TppCustomFormatToolbar::TppCustomFormatToolbar(TComponent* owner) : TppToolbar(owner) {}
TppCustomFormatToolbar::~TppCustomFormatToolbar() = default;

void TppCustomFormatToolbar::CreateButtons() {
    fontBox_ = NewObject<TppFontComboBox>(this);
    fontBox_->SetWidth(148);
    fontBox_->SetHint(ppGetLanguageText(168));
    ppAddControlToToolbar(this, fontBox_);
    fontBox_->SetFontName(QStringLiteral("Arial"));
    sizeBox_ = NewObject<TComboBox>(this);
    sizeBox_->SetWidth(51);
    // This style lets the user type a size that is not in the list, and ShowFont can show one,
    // such as 13.
    sizeBox_->SetStyle(csDropDown);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        sizeBox_->Items()->Add(QString::number(size));
    sizeBox_->SetHint(ppGetLanguageText(169));
    ppAddControlToToolbar(this, sizeBox_);
    sizeBox_->SetText(QStringLiteral("10"));
    ppAddToolbarSeparator(this);
    bold_ = ppAddToolbarButton(this, QStringLiteral("PPBOLD"), 160, tbsCheck);
    italic_ = ppAddToolbarButton(this, QStringLiteral("PPITALIC"), 171, tbsCheck);
    underline_ = ppAddToolbarButton(this, QStringLiteral("PPUNDERLINE"), 179, tbsCheck);
    // Each of the three styles can be switched off by itself.
    for (TppToolbarButton* b : {bold_, italic_, underline_})
        b->SetAllowAllUp(true);
    ppAddToolbarSeparator(this);
    for (int i = 0; i < 4; ++i) {
        align_[i] =
            ppAddToolbarButton(this, QLatin1String(kAlignImages[i]), kAlignHints[i], tbsCheck);
        // As a group, at most one alignment button is down; with all up allowed, ShowAlignment can
        // also show none.
        align_[i]->SetGrouped(true);
        align_[i]->SetAllowAllUp(true);
    }
    // Justify starts out disabled, and ShowAlignment changes only whether it is down, not whether
    // it can be used.
    align_[3]->SetEnabled(false);
    ppAddToolbarSeparator(this);
    fontColor_ = AddColorButton(this, ckFont);
    highlight_ = AddColorButton(this, ckHighlight);
}

void TppCustomFormatToolbar::SetLanguage(int index) {
    inherited::SetLanguage(index);
    // fontBox_ is the first control made, and stands for all of those that CreateButtons makes.
    if (!fontBox_) return;
    fontBox_->SetHint(ppGetLanguageText(168));
    sizeBox_->SetHint(ppGetLanguageText(169));
    bold_->SetHint(ppGetLanguageText(160));
    italic_->SetHint(ppGetLanguageText(171));
    underline_->SetHint(ppGetLanguageText(179));
    for (int i = 0; i < 4; ++i)
        align_[i]->SetHint(ppGetLanguageText(kAlignHints[i]));
    fontColor_->SetLanguage(index);
    highlight_->SetLanguage(index);
    // CreateButtons does not make these two, so each is tested for itself.
    if (fontNameButton_) fontNameButton_->SetHint(ppGetLanguageText(168));
    if (fontSizeButton_) fontSizeButton_->SetHint(ppGetLanguageText(169));
}

// Copies a font's name, size, styles and colour into the controls. Alignment and highlight are not
// part of the font and have their own methods. The font colour is always shown as not clear.
void TppCustomFormatToolbar::ShowFont(TFont* font) {
    if (!font || !fontBox_) return;
    fontBox_->SetFontName(font->Name());
    sizeBox_->SetText(QString::number(font->Size()));
    const TFontStyles styles = font->Style();
    bold_->SetDown(styles.Contains(fsBold));
    italic_->SetDown(styles.Contains(fsItalic));
    underline_->SetDown(styles.Contains(fsUnderline));
    fontColor_->SetSelectedColor(font->Color(), false);
}

void TppCustomFormatToolbar::ShowAlignment(int alignment) {
    if (!fontBox_) return;
    // Left, Right, Center, Justify in the order of the alignment values.
    const int button[4] = {0, 2, 1, 3};
    // Value 1, right, gives button 2, the third one. A value outside 0 to 3 fails the range test
    // before the array is read, and all four buttons come up.
    for (int i = 0; i < 4; ++i)
        align_[i]->SetDown(alignment >= 0 && alignment <= 3 && button[alignment] == i);
}

void TppCustomFormatToolbar::ShowHighlightColor(TColor color, bool clear) {
    if (highlight_) highlight_->SetSelectedColor(color, clear);
}

void TppCustomFormatToolbar::LoadSettings(TppIniStorage* storage) {
    inherited::LoadSettings(storage);
    // The inherited method returns only from itself when there is no storage, so the test is
    // needed again here.
    if (!storage || !fontBox_) return;
    // The section name is fixed, unlike the toolbar's place, which is stored under the toolbar's
    // own name; toolbars of this class therefore share these settings.
    const QString section = QStringLiteral("Format");
    ReadColor(storage, section, "FontColor", "FontIsClear", kWindowText, false, fontColor_);
    ReadColor(storage, section, "HighlightColor", "HighlightIsClear", clWhite, true, highlight_);
    fontBox_->SetFontName(
        storage->ReadString(section, QStringLiteral("DefaultFontName"), QStringLiteral("Arial")));
    // The size must lie between 1 and TFont::MaxSize; 10 is the fallback.
    sizeBox_->SetText(QString::number(ppReadBoundedInteger(
        storage, section, QStringLiteral("DefaultFontSize"), 1, TFont::MaxSize, 10)));
}

// Writes the two colours only. The default font name and size that LoadSettings reads are left as
// they are in the storage, so the font shown last does not become the default.
void TppCustomFormatToolbar::SaveSettings(TppIniStorage* storage) {
    inherited::SaveSettings(storage);
    if (!storage || !fontBox_) return;
    const QString section = QStringLiteral("Format");
    WriteColor(storage, section, "FontColor", "FontIsClear", fontColor_);
    WriteColor(storage, section, "HighlightColor", "HighlightIsClear", highlight_);
}

TppFormatToolbar::TppFormatToolbar(TComponent* owner) : TppCustomFormatToolbar(owner) {}
TppFormatToolbar::~TppFormatToolbar() = default;

void TppFormatToolbar::CreateButtons() {
    // The inherited controls must come first: the new ones are placed to the right of them.
    inherited::CreateButtons();
    ppAddToolbarSeparator(this);
    anchors_ = AddPaletteButton<TppAnchorsButton>(this, 1152);
    anchors_->SetImageIndex(ppToolImageList()->AddImage(QStringLiteral("PPANCHORS")));
    border_ = AddPaletteButton<TppBorderButton>(this, 1153);
    border_->SetImageIndex(ppToolImageList()->AddImage(QStringLiteral("PPBORDER")));
    ppAddToolbarSeparator(this);
    front_ = ppAddToolbarButton(this, QStringLiteral("PPBRINGTOFRONT"), 161);
    back_ = ppAddToolbarButton(this, QStringLiteral("PPSENDTOBACK"), 177);
}

void TppFormatToolbar::SetLanguage(int index) {
    inherited::SetLanguage(index);
    if (!anchors_) return;
    anchors_->SetHint(ppGetLanguageText(1152));
    border_->SetHint(ppGetLanguageText(1153));
    front_->SetHint(ppGetLanguageText(161));
    back_->SetHint(ppGetLanguageText(177));
}

// --- edit ----------------------------------------------------------------------------------------

TppEditToolbar::TppEditToolbar(TComponent* owner) : TppToolbar(owner) {}
TppEditToolbar::~TppEditToolbar() = default;

// The edit and the field list lie on the same 200 by 22 pixels of a panel, so that one can take
// the other's place. The pipeline list stands outside the panel and starts hidden; hidden controls
// do not count when the next one is placed, so the panel also begins at 1.
void TppEditToolbar::CreateButtons() {
    pipelines_ = NewObject<TComboBox>(this);
    pipelines_->SetWidth(150);
    pipelines_->SetStyle(csDropDownList);
    pipelines_->SetDropDownCount(10);
    pipelines_->SetVisible(false);
    ppAddControlToToolbar(this, pipelines_);
    panel_ = NewObject<TPanel>(this);
    panel_->SetBevelOuter(bvNone);
    panel_->SetBounds(0, 0, 200, 22);
    ppAddControlToToolbar(this, panel_);
    text_ = NewObject<TEdit>(this);
    text_->SetBounds(0, 0, 200, 22);
    text_->SetParent(panel_);
    fields_ = NewObject<TComboBox>(this);
    fields_->SetBounds(0, 0, 200, 22);
    fields_->SetStyle(csDropDownList);
    fields_->SetDropDownCount(10);
    fields_->SetVisible(false);
    fields_->SetParent(panel_);
    // There is nothing to edit until ShowEditor is called with the text box.
    text_->SetEnabled(false);
}

// Switches the toolbar to the editor wanted: null for an empty, disabled text box, or one of its
// own three controls. Any other control changes nothing on screen. Repeated calls with the same
// control return early, so they do not clear or move anything; shownOnce_ lets the first call
// through even when it passes null.
void TppEditToolbar::ShowEditor(TControl* control) {
    if (!text_ || (shownOnce_ && control == shown_)) return;
    shownOnce_ = true;
    shown_ = control;
    if (!control) {
        text_->SetText(QString());
        text_->SetEnabled(false);
        text_->SetVisible(true);
        fields_->SetVisible(false);
        pipelines_->SetVisible(false);
        panel_->SetLeft(1);
    } else if (control == text_) {
        text_->SetEnabled(true);
        text_->SetVisible(true);
        fields_->SetVisible(false);
        pipelines_->SetVisible(false);
        panel_->SetLeft(1);
    } else if (control == fields_) {
        text_->SetVisible(false);
        fields_->SetVisible(true);
        pipelines_->SetVisible(false);
        panel_->SetLeft(1);
    } else if (control == pipelines_) {
        text_->SetVisible(false);
        // A pipeline is chosen together with a field, so both lists are shown side by side. With
        // the pipeline list at 1 and 150 wide, the panel goes to 152.
        fields_->SetVisible(true);
        pipelines_->SetVisible(true);
        pipelines_->SetLeft(1);
        panel_->SetLeft(pipelines_->Left() + pipelines_->Width() + 1);
    }
}

// --- command toolbars ----------------------------------------------------------------------------

TppCommandToolbar::TppCommandToolbar(TComponent* owner) : TppToolbar(owner) {}
TppCommandToolbar::~TppCommandToolbar() = default;

// Null for an index out of range, and for every index before the buttons are made.
TppToolbarButton* TppCommandToolbar::CommandButton(int index) const {
    return index >= 0 && index < CommandCount() ? commands_[static_cast<size_t>(index)] : nullptr;
}

void TppCommandToolbar::AddCommands(const std::vector<Command>& commands) {
    for (const Command& c : commands) {
        if (c.SeparatorBefore) ppAddToolbarSeparator(this);
        TppToolbarButton* button = ppAddToolbarButton(this, QLatin1String(c.Image), c.Hint);
        // The tag is the count before the button is stored, and so its index in commands_; setting
        // it after push_back would make it one too high. A further call goes on numbering from
        // there.
        button->SetTag(CommandCount());
        button->OnClick = TNotifyEvent(this, &TppCommandToolbar::ButtonClicked);
        commands_.push_back(button);
        // hints_ must grow in step with commands_, because SetLanguage reads both with one index.
        hints_.push_back(c.Hint);
    }
}

void TppCommandToolbar::ButtonClicked(TObject* sender) {
    auto* button = dynamic_cast<TppToolbarButton*>(sender);
    if (!button) return;
    // The command is stored before OnCommand runs, so that the handler already finds the new
    // value.
    lastCommand_ = static_cast<int>(button->Tag());
    if (OnCommand) OnCommand(button, lastCommand_);
}

void TppCommandToolbar::SetLanguage(int index) {
    inherited::SetLanguage(index);
    // Needs no test for missing buttons: both lists are empty until then.
    for (size_t i = 0; i < commands_.size(); ++i)
        commands_[i]->SetHint(ppGetLanguageText(hints_[i]));
}

TppSizeToolbar::TppSizeToolbar(TComponent* owner) : TppCommandToolbar(owner) {}
TppSizeToolbar::~TppSizeToolbar() = default;

void TppSizeToolbar::CreateButtons() {
    // The order fixes the numbers OnCommand reports: 0 and 1 shrink and grow the width, 2 and 3
    // the height. Reordering the entries would change what a handler receives.
    AddCommands({{"PPSHRINKWIDTH", 112, false},
                 {"PPGROWWIDTH", 110, false},
                 {"PPSHRINKHEIGHT", 111, true},
                 {"PPGROWHEIGHT", 109, false}});
}

TppNudgeToolbar::TppNudgeToolbar(TComponent* owner) : TppCommandToolbar(owner) {}
TppNudgeToolbar::~TppNudgeToolbar() = default;

void TppNudgeToolbar::CreateButtons() {
    // Reported as 0 up, 1 down, 2 left and 3 right.
    AddCommands({{"PPNUDGEUP", 467, false},
                 {"PPNUDGEDOWN", 468, false},
                 {"PPNUDGELEFT", 469, true},
                 {"PPNUDGERIGHT", 470, false}});
}

TppAlignToolbar::TppAlignToolbar(TComponent* owner) : TppCommandToolbar(owner) {}
TppAlignToolbar::~TppAlignToolbar() = default;

void TppAlignToolbar::CreateButtons() {
    // Separators take no number: the seventh entry, spacing horizontally, is command 6 although
    // two separators stand before it.
    AddCommands({{"PPALIGNLEFTEDGES", 103, false},
                 {"PPALIGNVERTICALCENTERS", 106, false},
                 {"PPALIGNRIGHTEDGES", 104, false},
                 {"PPALIGNTOPEDGES", 105, true},
                 {"PPALIGNHORIZONTALCENTERS", 102, false},
                 {"PPALIGNBOTTOMEDGES", 101, false},
                 {"PPSPACEHORIZONTALLY", 113, true},
                 {"PPSPACEVERTICALLY", 114, false},
                 {"PPCENTERHORIZONTALLY", 107, true},
                 {"PPCENTERVERTICALLY", 108, false}});
}

// --- draw ----------------------------------------------------------------------------------------

TppDrawToolbar::TppDrawToolbar(TComponent* owner) : TppToolbar(owner) {}
TppDrawToolbar::~TppDrawToolbar() = default;

void TppDrawToolbar::CreateButtons() {
    fill_ = AddColorButton(this, ckFill);
    line_ = AddColorButton(this, ckLine);
    thickness_ = AddPaletteButton<TppLineThicknessButton>(this, 488);
    style_ = AddPaletteButton<TppLineStyleButton>(this, 489);
    // Replaces the position given when the button was added. The three buttons before it are taken
    // to be as wide as the fill button: at a width of 36, this one goes to 109.
    style_->SetLeft(3 * fill_->Width() + 1);
}

void TppDrawToolbar::SetLanguage(int index) {
    inherited::SetLanguage(index);
    // The colour buttons take the language index themselves, while the two palette buttons are
    // given the hint text.
    if (!fill_) return;
    fill_->SetLanguage(index);
    line_->SetLanguage(index);
    thickness_->SetHint(ppGetLanguageText(488));
    style_->SetHint(ppGetLanguageText(489));
}

void TppDrawToolbar::LoadSettings(TppIniStorage* storage) {
    inherited::LoadSettings(storage);
    if (!storage || !fill_) return;
    const QString section = QStringLiteral("Draw");
    // Without saved values, lines are drawn in the window text colour and the fill is clear, with
    // white kept behind it.
    ReadColor(storage, section, "LineColor", "LineIsClear", kWindowText, false, line_);
    ReadColor(storage, section, "FillColor", "FillIsClear", clWhite, true, fill_);
}

void TppDrawToolbar::SaveSettings(TppIniStorage* storage) {
    inherited::SaveSettings(storage);
    if (!storage || !fill_) return;
    const QString section = QStringLiteral("Draw");
    WriteColor(storage, section, "LineColor", "LineIsClear", line_);
    WriteColor(storage, section, "FillColor", "FillIsClear", fill_);
}
