/*
 * Builds three palettes from fixed tables, one speed button per row, and the toolbar buttons that
 * open them. A button's Tag is its row number and the only link between the picture and its value:
 * clicks turn the tag into a value, and setters search the tags to find the button to press. A
 * click updates the palette's value before the inherited handling runs, and the toolbar button
 * then copies that value. Each toolbar button also seeds a new palette with its own copy, so the
 * choice outlives the palette.
 */
#include "designer/tools/palettes/choicepalettes.h"

#include "designer/tools/toolimagelist.h"
#include "platform/ui/buttons.h"
#include "report/foundation/language.h"

#include <array>

RL_DEFINE_CLASS(TppAnchorsPalette) {}
RL_DEFINE_CLASS(TppLineStylePalette) {}
RL_DEFINE_CLASS(TppLineThicknessPalette) {}
// In VCL-style streaming a property equal to its default need not be stored, so each Default here
// and below has to match the initialiser of its field.
RL_DEFINE_CLASS(TppAnchorsButton) {
    b.Property("Anchors", &TppAnchorsButton::Anchors, &TppAnchorsButton::SetAnchors)
        .Default(TppAnchors{atLeft, atTop});
}
RL_DEFINE_CLASS(TppLineStyleButton) {
    b.Property("LineStyle", &TppLineStyleButton::LineStyle, &TppLineStyleButton::SetLineStyle)
        .Default(psSolid);
}
RL_DEFINE_CLASS(TppLineThicknessButton) {
    b.Property("LineThickness", &TppLineThicknessButton::LineThickness,
               &TppLineThicknessButton::SetLineThickness);
    b.Property("LineStyle", &TppLineThicknessButton::LineStyle,
               &TppLineThicknessButton::SetLineStyle)
        .Default(lsSingle);
    b.Property("DoubleLines", &TppLineThicknessButton::DoubleLines,
               &TppLineThicknessButton::SetDoubleLines)
        .Default(false);
}

namespace {

// A row pairs the name of a button's bitmap with the anchors that the button stands for.
struct AnchorChoice {
    const char* glyph;
    TppAnchors anchors;
};

// Rows run left to right and top to bottom as the buttons do, so index 4, the centre, is the empty
// set. Sets outside the table, such as left with right, have no button.
const std::array<AnchorChoice, 9> kAnchors = {{
    {"PPANCHORLEFTTOP", {atLeft, atTop}},
    {"PPANCHORTOP", {atTop}},
    {"PPANCHORRIGHTTOP", {atTop, atRight}},
    {"PPANCHORLEFT", {atLeft}},
    {"PPANCHORNONE", {}},
    {"PPANCHORRIGHT", {atRight}},
    {"PPANCHORLEFTBOTTOM", {atLeft, atBottom}},
    {"PPANCHORBOTTOM", {atBottom}},
    {"PPANCHORRIGHTBOTTOM", {atRight, atBottom}},
}};

struct StyleChoice {
    const char* glyph;
    TPenStyle style;
};

// Table order is the order of the buttons from top to bottom.
const std::array<StyleChoice, 5> kStyles = {{
    {"PPSTYLESOLID", psSolid},
    {"PPSTYLEDOT", psDot},
    {"PPSTYLEDASH", psDash},
    {"PPSTYLEDASHDOT", psDashDot},
    {"PPSTYLEDASHDOTDOT", psDashDotDot},
}};

struct ThicknessChoice {
    const char* glyph;
    float points;
    TppLineStyleType style;
};

// The thicknesses are exact binary fractions, so ShowPressed can compare them with ==. A value
// like 0.1 would need care: the caller's float must be the very same. 3, 4.5 and 6 points occur
// twice, and only the style tells those rows apart.
const std::array<ThicknessChoice, 13> kThicknesses = {{
    {"PPLINE18", 0.125f, lsSingle},
    {"PPLINE14", 0.25f, lsSingle},
    {"PPLINE12", 0.5f, lsSingle},
    {"PPLINE34", 0.75f, lsSingle},
    {"PPLINE1", 1.0f, lsSingle},
    {"PPLINE112", 1.5f, lsSingle},
    {"PPLINE214", 2.25f, lsSingle},
    {"PPLINE3", 3.0f, lsSingle},
    {"PPLINE412", 4.5f, lsSingle},
    {"PPLINE6", 6.0f, lsSingle},
    {"PPDOUBLELINE3", 3.0f, lsDouble},
    {"PPDOUBLELINE412", 4.5f, lsDouble},
    {"PPDOUBLELINE6", 6.0f, lsDouble},
}};

// Index of the first lsDouble row. The double rows must stay together at the end, because enabling
// tests only for a tag at or above this number.
constexpr int kFirstDouble = 10;

void SetGlyphByName(TSpeedButton* button, const char* name) {
    // A missing bitmap leaves the glyph empty.
    button->SetGlyph(ppLoadBitmap(QString::fromLatin1(name)));
    button->SetHighResGlyph(ppLoadBitmapHighRes(QString::fromLatin1(name)));
}

// Gives -1 for a null sender or one that is no component. The tag itself is not checked, so
// callers test the range before using it.
int IndexOf(TObject* sender) {
    auto* component = dynamic_cast<TComponent*>(sender);
    return component ? static_cast<int>(component->Tag()) : -1;
}

} // namespace

// --- anchors -----------------------------------------------------------------------------------

TppAnchorsPalette::TppAnchorsPalette(TComponent* owner) : TppCustomPalette(owner) {
    SetBounds(0, 0, 69, 69);
    for (int i = 0; i < 9; ++i) {
        // Three columns of 22 pixels: index 5 is column 2, row 1, at (46, 24).
        TSpeedButton* b = AddSpeedButton(2 + (i % 3) * 22, 2 + (i / 3) * 22, 22, 22);
        b->SetGroupIndex(1);
        b->SetAllowAllUp(true);
        b->SetTag(i);
        SetGlyphByName(b, kAnchors[static_cast<size_t>(i)].glyph);
        RegisterButton(b);
    }
    // Needs the tagged and registered buttons, so it follows the loop; it presses the button for
    // the default, left and top.
    SetAnchors(anchors_);
}

TppAnchorsPalette::~TppAnchorsPalette() = default;

TppAnchors TppAnchorsPalette::ChoiceAnchors(int index) {
    // An index outside the table gives the empty set, the same value as the centre button.
    return index >= 0 && index < 9 ? kAnchors[static_cast<size_t>(index)].anchors : TppAnchors{};
}

// Lifts every button before pressing the match, so a set without a button leaves none down instead
// of the previous one. The group allows all buttons up for this reason.
void TppAnchorsPalette::SetAnchors(TppAnchors value) {
    anchors_ = value;
    for (TSpeedButton* b : ChoiceButtons())
        b->SetDown(false);
    for (TSpeedButton* b : ChoiceButtons())
        if (ChoiceAnchors(static_cast<int>(b->Tag())) == value) b->SetDown(true);
    Repaint();
}

void TppAnchorsPalette::ButtonClick(TObject* sender) {
    const int index = IndexOf(sender);
    // With all-up allowed, a click on the pressed button lifts it; SetAnchors presses it again, so
    // the current choice stays marked.
    if (index >= 0 && index < 9) SetAnchors(ChoiceAnchors(index));
    inherited::ButtonClick(sender);
}

// --- line style --------------------------------------------------------------------------------

TppLineStylePalette::TppLineStylePalette(TComponent* owner) : TppCustomPalette(owner) {
    SetBounds(0, 0, 104, 77);
    for (int i = 0; i < 5; ++i) {
        TSpeedButton* b = AddSpeedButton(3, 3 + i * 14, 98, 14);
        b->SetGroupIndex(1);
        b->SetTag(i);
        SetGlyphByName(b, kStyles[static_cast<size_t>(i)].glyph);
        RegisterButton(b);
    }
    // SetLineStyle returns early for psSolid, the initial style_, so the first button has to be
    // pressed here.
    ChoiceButtons().front()->SetDown(true);
}

TppLineStylePalette::~TppLineStylePalette() = default;

TPenStyle TppLineStylePalette::ChoiceStyle(int index) {
    return index >= 0 && index < 5 ? kStyles[static_cast<size_t>(index)].style : psSolid;
}

// No loop lifts the old button: this group does not allow all buttons up, and pressing one button
// releases the others.
void TppLineStylePalette::SetLineStyle(TPenStyle value) {
    if (value == style_) return;
    style_ = value;
    for (TSpeedButton* b : ChoiceButtons())
        if (ChoiceStyle(static_cast<int>(b->Tag())) == value) b->SetDown(true);
}

void TppLineStylePalette::ButtonClick(TObject* sender) {
    const int index = IndexOf(sender);
    if (index >= 0 && index < 5) SetLineStyle(ChoiceStyle(index));
    inherited::ButtonClick(sender);
}

// --- line thickness ----------------------------------------------------------------------------

TppLineThicknessPalette::TppLineThicknessPalette(TComponent* owner) : TppCustomPalette(owner) {
    SetBounds(0, 0, 134, 215);
    for (int i = 0; i < 13; ++i) {
        // Rows are 16 pixels high, so the first double line, index 10, sits at y 163.
        TSpeedButton* b = AddSpeedButton(3, 3 + i * 16, 128, 16);
        b->SetGroupIndex(1);
        b->SetAllowAllUp(true);
        b->SetTag(i);
        SetGlyphByName(b, kThicknesses[static_cast<size_t>(i)].glyph);
        RegisterButton(b);
    }
    ShowPressed();
}

TppLineThicknessPalette::~TppLineThicknessPalette() = default;

// An index outside the table gives 0, a thickness that no row has.
float TppLineThicknessPalette::ChoiceThickness(int index) {
    return index >= 0 && index < 13 ? kThicknesses[static_cast<size_t>(index)].points : 0.0f;
}

TppLineStyleType TppLineThicknessPalette::ChoiceStyle(int index) {
    return index >= 0 && index < 13 ? kThicknesses[static_cast<size_t>(index)].style : lsSingle;
}

// Thickness and style must both match: 3 points presses index 7 when single and index 10 when
// double, while 1 point double presses nothing.
void TppLineThicknessPalette::ShowPressed() {
    for (TSpeedButton* b : ChoiceButtons())
        b->SetDown(false);
    for (TSpeedButton* b : ChoiceButtons()) {
        const int i = static_cast<int>(b->Tag());
        if (ChoiceThickness(i) == thickness_ && ChoiceStyle(i) == style_) b->SetDown(true);
    }
}

void TppLineThicknessPalette::SetLineThickness(float value) {
    thickness_ = value;
    ShowPressed();
}

void TppLineThicknessPalette::SetLineStyle(TppLineStyleType value) {
    style_ = value;
    ShowPressed();
}

// Changes only whether the double rows can be clicked; the chosen thickness and style stay. The
// palette's own flag is included so that a disabled palette does not get three live buttons.
void TppLineThicknessPalette::SetDoubleLines(bool value) {
    doubleLines_ = value;
    for (TSpeedButton* b : ChoiceButtons())
        if (b->Tag() >= kFirstDouble) b->SetEnabled(value && PaletteEnabled());
}

void TppLineThicknessPalette::ApplyEnabled(bool flag) {
    inherited::ApplyEnabled(flag);
    // Showing the palette enables it again: the double lines stay off when the button
    // has none.
    for (TSpeedButton* b : ChoiceButtons())
        if (b->Tag() >= kFirstDouble) b->SetEnabled(flag && doubleLines_);
}

void TppLineThicknessPalette::ButtonClick(TObject* sender) {
    const int index = IndexOf(sender);
    if (index >= 0 && index < 13) {
        // Both fields are set before the one ShowPressed call; using the two setters would first
        // mark a mix of the old and the new choice.
        thickness_ = ChoiceThickness(index);
        style_ = ChoiceStyle(index);
        ShowPressed();
    }
    inherited::ButtonClick(sender);
}

// --- buttons -----------------------------------------------------------------------------------

TppAnchorsButton::TppAnchorsButton(TComponent* owner) : TppCustomPaletteButton(owner) {
    SetImageIndex(ppToolImageList()->AddImage(QStringLiteral("PPANCHORS")));
}

TppAnchorsButton::~TppAnchorsButton() = default;

void TppAnchorsButton::SetAnchors(TppAnchors value) {
    anchors_ = value;
    if (auto* palette = dynamic_cast<TppAnchorsPalette*>(Palette())) palette->SetAnchors(value);
}

// The palette starts with its own default, so the button's value is passed in before it is
// returned.
TppCustomPalette* TppAnchorsButton::CreatePalette() {
    auto* palette = NewObject<TppAnchorsPalette>(Owner());
    palette->SetAnchors(anchors_);
    return palette;
}

void TppAnchorsButton::PaletteButtonClick(TObject* sender) {
    if (auto* palette = dynamic_cast<TppAnchorsPalette*>(Palette())) anchors_ = palette->Anchors();
    inherited::PaletteButtonClick(sender);
}

// The image is added to the shared tool image list and the button keeps only its index.
TppLineStyleButton::TppLineStyleButton(TComponent* owner) : TppCustomPaletteButton(owner) {
    SetImageIndex(ppToolImageList()->AddImage(QStringLiteral("PPLINESTYLE")));
}

TppLineStyleButton::~TppLineStyleButton() = default;

void TppLineStyleButton::SetLineStyle(TPenStyle value) {
    style_ = value;
    if (auto* palette = dynamic_cast<TppLineStylePalette*>(Palette())) palette->SetLineStyle(value);
}

TppCustomPalette* TppLineStyleButton::CreatePalette() {
    auto* palette = NewObject<TppLineStylePalette>(Owner());
    palette->SetLineStyle(style_);
    return palette;
}

void TppLineStyleButton::PaletteButtonClick(TObject* sender) {
    // Without a palette of this type the button keeps the style it has.
    if (auto* palette = dynamic_cast<TppLineStylePalette*>(Palette()))
        style_ = palette->LineStyle();
    inherited::PaletteButtonClick(sender);
}

TppLineThicknessButton::TppLineThicknessButton(TComponent* owner) : TppCustomPaletteButton(owner) {
    SetImageIndex(ppToolImageList()->AddImage(QStringLiteral("PPLINETHICKNESS")));
}

TppLineThicknessButton::~TppLineThicknessButton() = default;

void TppLineThicknessButton::SetLineThickness(float value) {
    // An unchanged value never reaches the palette, which would otherwise lift and press its
    // buttons again.
    if (value == thickness_) return;
    thickness_ = value;
    if (auto* palette = dynamic_cast<TppLineThicknessPalette*>(Palette()))
        palette->SetLineThickness(value);
}

void TppLineThicknessButton::SetLineStyle(TppLineStyleType value) {
    if (value == style_) return;
    style_ = value;
    if (auto* palette = dynamic_cast<TppLineThicknessPalette*>(Palette()))
        palette->SetLineStyle(value);
}

void TppLineThicknessButton::SetDoubleLines(bool value) {
    doubleLines_ = value;
    if (auto* palette = dynamic_cast<TppLineThicknessPalette*>(Palette()))
        palette->SetDoubleLines(value);
}

TppCustomPalette* TppLineThicknessButton::CreatePalette() {
    auto* palette = NewObject<TppLineThicknessPalette>(Owner());
    // Each setter refreshes the pressed button, so the mark may be off between the two calls. For
    // 3 points double, the style alone gives 0.75 double, which no button has; the thickness then
    // presses index 10.
    palette->SetLineStyle(style_);
    palette->SetLineThickness(thickness_);
    // Must be passed on, since a palette starts with the double lines allowed and the button with
    // them barred.
    palette->SetDoubleLines(doubleLines_);
    return palette;
}

void TppLineThicknessButton::PaletteButtonClick(TObject* sender) {
    if (auto* palette = dynamic_cast<TppLineThicknessPalette*>(Palette())) {
        // Thickness and style are copied together, as one click can change both.
        thickness_ = palette->LineThickness();
        style_ = palette->LineStyle();
    }
    inherited::PaletteButtonClick(sender);
}
