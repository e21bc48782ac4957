/*
 * Builds the controls of a settings page and keeps a sample picture in step with them. The
 * controls themselves hold the settings: getters read them and setters write them, with no second
 * copy here. A click on a radio button goes through UpdateControls, which enables the parts that
 * apply and then calls UpdatePicture; the other controls call UpdatePicture directly, which copies
 * the settings to the sample, draws it and reports through OnChange. The sample belongs to this
 * object and the controls to the window, so this object must be destroyed while the window's
 * controls still exist.
 */
#include "designer/tools/trees/autolayoutmanager.h"

#include "designer/tools/palettes/fontcontrols.h"
#include "designer/tools/trees/autolayoutbitmap.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/graphiccontrols.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/language.h"

#include <QScopedValueRollback>
#include <QWidget>
#include <algorithm>

namespace {

// The owner frees the control and the parent shows it, so callers may keep plain pointers.
template <class T>
T* Make(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
    T* control = NewObject<T>(owner);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

void CaptionFont(TFont* font) {
    font->SetName(QStringLiteral("MS Sans Serif"));
    font->SetSize(8);
}

TLabel* MakeLabel(TComponent* owner, TWinControl* parent, int left, int top) {
    // No size is given, since the automatic size follows from the caption set later.
    auto* label = Make<TLabel>(owner, parent, left, top, 0, 0);
    label->SetAutoSize(true);
    TOwned<TFont> font(NewObject<TFont>());
    CaptionFont(font.get());
    label->SetFont(font.get());
    return label;
}

// A caption that sits on a frame line, as a group's title: the line stops at its text.
TLabel* MakeTitle(TComponent* owner, TWinControl* parent, int left, int top) {
    TLabel* label = MakeLabel(owner, parent, left, top);
    // The opaque face colour is what hides the frame line behind the text.
    label->SetColor(clBtnFace);
    label->SetTransparent(false);
    return label;
}

// A right-justified caption laid out at left with its English text: other texts end where
// that one ends, beside the font button, clear of the grid box on its left.
TLabel* MakeFontCaption(TComponent* owner, TWinControl* parent, int left, int top) {
    TLabel* label = MakeLabel(owner, parent, left, top);
    // Set before the alignment, so that the English text's width fixes the right edge which later
    // captions keep.
    label->SetCaption(QStringLiteral("Font"));
    label->SetAlignment(taRightJustify);
    return label;
}

constexpr int kRadioWidth = 55;
constexpr int kGridBoxWidth = 50;

// As wide as laid out, or as its caption needs where the screen's font is wider.
void FitCaption(TWinControl* control, int width) {
    // Starts from the laid out width and not from the current one, so a control widened for a long
    // caption shrinks again when a shorter one follows. Before the window handle exists there is
    // no widget to measure, and the laid out width is used.
    if (control->HandleAllocated()) width = std::max(width, control->Widget()->sizeHint().width());
    control->SetWidth(width);
}

} // namespace

TppAutoLayoutManager::TppAutoLayoutManager(TComponent* window, TWinControl* sheet)
    : sample_(NewObject<TppAutoLayoutBitmap>()) {
    frame_ = Make<TBevel>(window, sheet, 0, 5, 167, 113);
    frame_->SetShape(bsFrame);
    createCaption_ = MakeTitle(window, sheet, 10, 0);
    styleCaption_ = MakeTitle(window, sheet, 84, 0);
    // The separators lie under the Labels and Fields buttons, which title their parts.
    for (int top : {51, 85})
        Make<TBevel>(window, sheet, 2, top, 163, 5)->SetShape(bsTopLine);
    all_ = Make<TRadioButton>(window, sheet, 10, 18, kRadioWidth, 17);
    // The tops 44 and 78 with a height of 17 place these two buttons across the separators at y 51
    // and 85.
    labels_ = Make<TRadioButton>(window, sheet, 10, 44, kRadioWidth, 17);
    fields_ = Make<TRadioButton>(window, sheet, 10, 78, kRadioWidth, 17);
    style_ = Make<TComboBox>(window, sheet, 82, 17, 81, 21);
    style_->SetStyle(csDropDownList);
    labelGrid_ = Make<TCheckBox>(window, sheet, 49, 59, kGridBoxWidth, 17);
    fieldGrid_ = Make<TCheckBox>(window, sheet, 49, 95, kGridBoxWidth, 17);
    labelFontCaption_ = MakeFontCaption(window, sheet, 112, 60);
    fieldFontCaption_ = MakeFontCaption(window, sheet, 112, 96);
    labelFont_ = Make<TppFontButton>(window, sheet, 139, 57, 23, 22);
    fieldFont_ = Make<TppFontButton>(window, sheet, 139, 92, 23, 22);
    pictureFrame_ = Make<TBevel>(window, sheet, 1, 124, 167, 150);
    pictureFrame_->SetShape(bsBox);
    picture_ = Make<TImage>(window, sheet, 4, 127, 161, 144);

    // Checked before the handlers are attached, so that it cannot start a redraw while the style
    // list is still empty.
    all_->SetChecked(true);
    // What is created decides which other controls apply, so these go through UpdateControls; the
    // grids, fonts and style below only change the picture.
    for (TRadioButton* radio : {all_, labels_, fields_})
        radio->OnClick = TNotifyEvent::FromFunction([this](TObject*) { UpdateControls(); });
    for (TCheckBox* box : {labelGrid_, fieldGrid_})
        box->OnClick = TNotifyEvent::FromFunction([this](TObject*) { UpdatePicture(); });
    for (TppFontButton* button : {labelFont_, fieldFont_})
        button->OnClick = TNotifyEvent::FromFunction([this](TObject*) { UpdatePicture(); });
    style_->OnChange = TNotifyEvent::FromFunction([this](TObject*) { UpdatePicture(); });
    // A click on the caption acts as a click on the button beside it.
    labelFontCaption_->OnClick =
        TNotifyEvent::FromFunction([this](TObject*) { labelFont_->Click(); });
    fieldFontCaption_->OnClick =
        TNotifyEvent::FromFunction([this](TObject*) { fieldFont_->Click(); });
    // Fills the style list, so it must come before the first style is selected. The first drawing
    // reports to nobody, as OnChange can only be set once the constructor is done.
    SetLanguage(0);
    style_->SetItemIndex(0);
    UpdatePicture();
}

TppAutoLayoutManager::~TppAutoLayoutManager() {
    // The controls belong to the window; only the handlers into this object go.
    for (TRadioButton* radio : {all_, labels_, fields_})
        radio->OnClick = nullptr;
    for (TCheckBox* box : {labelGrid_, fieldGrid_})
        box->OnClick = nullptr;
    for (TppFontButton* button : {labelFont_, fieldFont_})
        button->OnClick = nullptr;
    style_->OnChange = nullptr;
    labelFontCaption_->OnClick = nullptr;
    fieldFontCaption_->OnClick = nullptr;
    sample_->Free();
}

void TppAutoLayoutManager::SetLanguage(int) {
    createCaption_->SetCaption(ppGetLanguageText(633));
    styleCaption_->SetCaption(ppGetLanguageText(634));
    all_->SetCaption(ppGetLanguageText(3));
    labels_->SetCaption(ppGetLanguageText(636));
    fields_->SetCaption(ppGetLanguageText(637));
    labelGrid_->SetCaption(ppGetLanguageText(635));
    fieldGrid_->SetCaption(ppGetLanguageText(635));
    labelFontCaption_->SetCaption(ppGetLanguageText(168));
    fieldFontCaption_->SetCaption(ppGetLanguageText(168));
    // Only after the captions are set, as the width is measured from them.
    for (TRadioButton* radio : {all_, labels_, fields_})
        FitCaption(radio, kRadioWidth);
    for (TCheckBox* box : {labelGrid_, fieldGrid_})
        FitCaption(box, kGridBoxWidth);
    // Read before Clear, which drops the selection; the entries keep their order in each language,
    // so the index still means the same style.
    const int selected = style_->ItemIndex();
    // Makes UpdatePicture return at once while the list is refilled. Otherwise a change event from
    // the list could draw and report a state without a selected style, which counts as vertical.
    QScopedValueRollback guard(updating_, true);
    style_->Items()->Clear();
    style_->Items()->Add(ppGetLanguageText(624));
    style_->Items()->Add(ppGetLanguageText(626));
    style_->SetItemIndex(selected);
}

// The first radio button counts for labels and for fields, so with one of the three checked at
// least one of the two getters returns true.
bool TppAutoLayoutManager::GetCreateLabels() const {
    return all_->Checked() || labels_->Checked();
}

bool TppAutoLayoutManager::GetCreateFields() const {
    return all_->Checked() || fields_->Checked();
}

// Maps a yes or no onto three radio buttons. Switching labels off always selects fields, so the
// state of creating nothing cannot arise. Switching them on keeps the fields as they are: from
// fields only it selects all, from labels only it stays there.
void TppAutoLayoutManager::SetCreateLabels(bool value) {
    const bool fields = GetCreateFields();
    if (!value)
        fields_->SetChecked(true);
    else if (!fields)
        labels_->SetChecked(true);
    else
        all_->SetChecked(true);
}

// The mirror of SetCreateLabels. If both are called with false, the later call wins: labels off
// selects fields, then fields off selects labels.
void TppAutoLayoutManager::SetCreateFields(bool value) {
    const bool labels = GetCreateLabels();
    if (!value)
        labels_->SetChecked(true);
    else if (!labels)
        fields_->SetChecked(true);
    else
        all_->SetChecked(true);
}

bool TppAutoLayoutManager::LabelGrid() const {
    return labelGrid_->Checked();
}

void TppAutoLayoutManager::SetLabelGrid(bool value) {
    labelGrid_->SetChecked(value);
}

bool TppAutoLayoutManager::FieldGrid() const {
    return fieldGrid_->Checked();
}

void TppAutoLayoutManager::SetFieldGrid(bool value) {
    fieldGrid_->SetChecked(value);
}

// The font button holds the chosen font; the manager has none of its own.
TFont* TppAutoLayoutManager::LabelFont() const {
    return labelFont_->Font();
}

void TppAutoLayoutManager::SetLabelFont(TFont* font) {
    labelFont_->SetFont(font);
}

TFont* TppAutoLayoutManager::FieldFont() const {
    return fieldFont_->Font();
}

void TppAutoLayoutManager::SetFieldFont(TFont* font) {
    fieldFont_->SetFont(font);
}

// List index and layout type run in opposite directions: index 0 is type 1, and anything else,
// even no selection, is type 0.
int TppAutoLayoutManager::GetLayoutType() const {
    return style_->ItemIndex() == 0 ? 1 : 0;
}

void TppAutoLayoutManager::SetLayoutType(int value) {
    style_->SetItemIndex(value == 1 ? 0 : 1);
}

// The caption's state is set first and then read back for the button and the grid box, so the
// three controls of a part stay alike.
void TppAutoLayoutManager::UpdateControls() {
    labelFontCaption_->SetEnabled(GetCreateLabels());
    fieldFontCaption_->SetEnabled(GetCreateFields());
    labelFont_->SetEnabled(labelFontCaption_->Enabled());
    labelGrid_->SetEnabled(labelFontCaption_->Enabled());
    fieldFont_->SetEnabled(fieldFontCaption_->Enabled());
    fieldGrid_->SetEnabled(fieldFontCaption_->Enabled());
    UpdatePicture();
}

void TppAutoLayoutManager::UpdatePicture() {
    if (updating_) return;
    sample_->ShowLabels = GetCreateLabels();
    sample_->ShowFields = GetCreateFields();
    // A grid box keeps its check mark while disabled; this does no harm, as the sample draws a
    // grid only together with its own part.
    sample_->LabelGrid = LabelGrid();
    sample_->FieldGrid = FieldGrid();
    sample_->SetLabelFont(LabelFont());
    sample_->SetFieldFont(FieldFont());
    sample_->Tabular = style_->ItemIndex() == 0;
    sample_->DrawTo(picture_->Picture()->Bitmap());
    // Last, so that a handler finds the picture already redrawn. It runs on each call that gets
    // this far, even if no setting differs.
    if (OnChange) OnChange(this);
}
