/*
 * Implements a colour palette with a top choice, sixteen swatches and a colour dialog, plus the
 * toolbar button that shows the current colour as a bar. A click sets color_ and clear_, then
 * Choose refreshes the floating window, hides the palette and fires OnSelect; the toolbar button
 * answers by copying the colour, redrawing its bar and firing OnColorChange. A torn-off palette
 * works through copies of its buttons, which call the same handlers and are kept in step by
 * RefreshFloatingWindow.
 */
#include "designer/tools/palettes/colorpalette.h"

#include "designer/tools/toolimagelist.h"
#include "designer/tools/toolwindow.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/graphiccontrols.h"
#include "report/foundation/language.h"

#include <QPainter>
#include <cmath>

RL_DEFINE_CLASS(TppColorPalette) {}
RL_DEFINE_CLASS(TppColorButton) {}

namespace {

// Bitmap names for the toolbar button, then language text numbers: the hint, the top choice and
// the "more" button.
struct KindTexts {
    const char* image;
    const char* mask;
    int hint;
    int top;
    int more;
};

const KindTexts kKinds[] = {
    {"PPFONTCOLOR", "PPFONTCOLORMASK", 480, 472, 473},
    {"PPLINECOLOR", "PPLINECOLORMASK", 483, 478, 479},
    {"PPFILLCOLOR", "PPFILLCOLORMASK", 482, 476, 477},
    {"PPHIGHLIGHTCOLOR", "PPHIGHLIGHTCOLORMASK", 481, 474, 475},
};

// The kind is the row number in kKinds. Other values give null, which callers turn into empty
// texts or no bar.
const KindTexts* Kind(int kind) {
    return kind >= 0 && kind < 4 ? &kKinds[kind] : nullptr;
}

// Two rows of eight in display order. The colour itself becomes the button's Tag, so reordering
// moves swatches without changing what they select.
const TColor kColors[16] = {clBlack, clGray,   clMaroon, clOlive,  clGreen, clTeal,
                            clNavy,  clPurple, clWhite,  clSilver, clRed,   clYellow,
                            clLime,  clAqua,   clBlue,   clFuchsia};

// White pixels become transparent, as a bitmap with white as its transparent colour shows.
QImage WhiteTransparent(const QImage& image) {
    // The 32-bit format makes each pixel one QRgb, which the cast of the scan line relies on.
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = 0;
    }
    return argb;
}

} // namespace

// --- palette -----------------------------------------------------------------------------------

TppColorPalette::TppColorPalette(TComponent* owner) : TppCustomPalette(owner) {
    SetBounds(0, 0, 150, 103);
    SetBevelOuter(bvRaised);
    color_ = clWindowText;
    // Creates the buttons, so it has to come before top_ is used; it also replaces the height
    // given above.
    Layout();
    top_->SetDown(true);
    SetFloatable(true);
}

TppColorPalette::~TppColorPalette() = default;

// Sizes the text buttons by the form's font. At 96 pixels per inch, 8 points round to 11 pixels
// and give the base height 23; 12 points give 16 pixels and a height of 33. The swatches keep
// their 18 pixels whatever the font.
void TppColorPalette::Layout() {
    TFont* font = Font();
    if (ParentForm())
        font = ParentForm()->Font();
    else if (auto* form = dynamic_cast<TForm*>(Owner()))
        font = form->Font();
    const int pixels =
        static_cast<int>(std::lround(font->Size() * Screen()->PixelsPerInch() / 72.0));
    const double scale = pixels == 11 ? 1.0 : pixels / 11.0;
    const int h = static_cast<int>(std::lround(scale * 23));

    top_ = AddSpeedButton(3, 2, 144, h);
    top_->SetGroupIndex(1);
    top_->SetAllowAllUp(true);
    top_->OnClick = TNotifyEvent(this, &TppColorPalette::TopChoiceClick);
    const int topBottom = 2 + h;
    for (int i = 0; i < 16; ++i) {
        // With a top button 23 high, swatch 10 is column 2, row 1, at (39, 47).
        TSpeedButton* b = AddSpeedButton(3 + (i % 8) * 18, topBottom + 4 + (i / 8) * 18, 18, 18);
        b->SetGroupIndex(1);
        b->SetAllowAllUp(true);
        b->SetTag(static_cast<std::intptr_t>(kColors[i]));
        b->SetNumGlyphs(2);
        b->SetGlyph(ColorGlyph(kColors[i]));
        b->SetHighResGlyph(ColorGlyph(kColors[i], 2));
        b->OnClick = TNotifyEvent(this, &TppColorPalette::ColorChoiceClick);
        colors_[i] = b;
    }
    bevel_ = NewObject<TBevel>(this);
    bevel_->SetBounds(3, topBottom + 43, Width() - 6, 3);
    bevel_->SetShape(bsTopLine);
    bevel_->SetParent(this);
    more_ = AddSpeedButton(3, topBottom + 47, 142, h);
    more_->OnClick = TNotifyEvent(this, &TppColorPalette::MoreClick);
    SetHeight(more_->Top() + more_->Height() + 3);
    // Fills in the captions and the top picture, so it needs both top_ and more_ to exist.
    SetLanguage(language_);
}

// Makes a strip of two pictures for NumGlyphs 2: the box filled with the colour, then the empty
// box for the disabled state. Scale 2 gives 64 by 32 pixels, with the second box at x 32.
QImage TppColorPalette::ColorGlyph(TColor color, int scale) {
    const QImage box = scale == 2 ? ppLoadBitmapHighRes(QStringLiteral("PPPALETTECOLORBOX"))
                                  : ppLoadBitmap(QStringLiteral("PPPALETTECOLORBOX"));
    QImage glyph(32 * scale, 16 * scale, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    // Without the box bitmap the glyph stays fully transparent.
    if (box.isNull()) return glyph;
    QPainter p(&glyph);
    p.drawImage(QRect(0, 0, box.width(), box.height()), box);
    p.drawImage(QRect(16 * scale, 0, box.width(), box.height()), box);
    p.fillRect(QRect(scale, scale, 10 * scale, 10 * scale), ColorToQColor(color));
    return glyph;
}

QImage TppColorPalette::TopGlyph() const {
    const int height = top_->Height() - 2;
    // more_ stands for the enabled state of the whole palette, so it must be switched before this
    // picture is drawn.
    const bool enabled = more_->Enabled();
    const bool swatch = kind_ == ckFont;
    const QImage glyph =
        ppCaptionGlyph(top_->Width() - 2, height, clWhite, enabled ? clBlack : clGray, topCaption_,
                       [=](TCanvas* canvas) {
                           if (!swatch) return;
                           canvas->FrameRect(Rect(5, 4, height - 5, height - 5));
                           canvas->Brush()->SetColor(enabled ? clWindowText : clWhite);
                           canvas->FillRect(Rect(6, 5, height - 6, height - 6));
                       });
    // The caption was drawn on white; clearing that white lets the button's own face show through.
    return WhiteTransparent(glyph);
}

void TppColorPalette::RedrawTopGlyph() {
    // The caption is part of the picture; the button shows the picture only.
    const QImage glyph = TopGlyph();
    top_->SetGlyph(glyph);
    if (TSpeedButton* copy = WindowTopChoice()) copy->SetGlyph(glyph);
}

// Sets topCaption_ before redrawing, because the picture is built from it. An existing floating
// window gets the new texts as well, with the hint text as its title.
void TppColorPalette::SetLanguage(int index) {
    language_ = index;
    SetGripHint(ppGetLanguageText(207));
    const KindTexts* texts = Kind(kind_);
    topCaption_ = texts ? ppGetLanguageText(texts->top) : QString();
    more_->SetCaption(texts ? ppGetLanguageText(texts->more) : QStringLiteral("More Colors..."));
    RedrawTopGlyph();
    if (FloatingWindow()) {
        RefreshFloatingWindow();
        FloatingWindow()->SetCaption(texts ? ppGetLanguageText(texts->hint) : QString());
    }
}

// Drops the chosen colour: the font kind falls back to clWindowText, the others to clear. OnSelect
// fires, so a connected toolbar button takes over the reset colour too.
void TppColorPalette::SetColorKind(int kind) {
    kind_ = kind;
    clear_ = kind != ckFont;
    color_ = clWindowText;
    SetLanguage(language_);
    if (OnSelect) OnSelect(this);
}

// Does not fire OnSelect. A hidden palette needs no marking here, as VisibleChanging does it when
// the palette is next shown.
void TppColorPalette::SetColor(TColor color) {
    color_ = color;
    if (Visible()) VisibleChanging();
    RefreshFloatingWindow();
}

void TppColorPalette::SetClear(bool clear) {
    clear_ = clear;
    if (Visible()) VisibleChanging();
    RefreshFloatingWindow();
}

// Callers set color_ and clear_ first. OnSelect comes last, so its handler finds the final colour
// and a closed palette; a click in the floating window may find the palette hidden already.
void TppColorPalette::Choose() {
    RefreshFloatingWindow();
    if (Visible()) Hide();
    if (OnSelect) OnSelect(this);
}

// For the font kind the top choice is a real colour, the default text colour; for the other kinds
// it means no colour, and clWindow is only a stand-by value beside the clear flag.
void TppColorPalette::TopChoiceClick(TObject*) {
    if (kind_ == ckFont) {
        color_ = clWindowText;
        clear_ = false;
    } else {
        color_ = clWindow;
        clear_ = true;
    }
    Choose();
}

// Serves the swatches and their window copies alike, so a copy has to carry the Tag of its
// original.
void TppColorPalette::ColorChoiceClick(TObject* sender) {
    auto* button = dynamic_cast<TComponent*>(sender);
    if (!button) return;
    color_ = static_cast<TColor>(button->Tag());
    clear_ = false;
    Choose();
}

void TppColorPalette::MoreClick(TObject*) {
    TOwned<TColorDialog> dialog(NewObject<TColorDialog>(nullptr));
    // System colours such as clWindowText are resolved to plain RGB for the dialog.
    dialog->SetColor(ColorToRGB(color_));
    // Cancel leaves the colour and tells nobody: every selected component would take
    // the palette's colour otherwise.
    if (!dialog->Execute()) {
        if (Visible()) Hide();
        return;
    }
    // Stored as RGB, so picking pure red in the dialog equals clRed and presses that swatch.
    color_ = ColorToRGB(dialog->Color());
    clear_ = false;
    Choose();
}

// Marks either the palette's own buttons or the window's copies. At most one ends up pressed: the
// top choice wins, and a colour outside the sixteen leaves all of them up.
void TppColorPalette::ShowPressed(TSpeedButton* top, const std::vector<TSpeedButton*>& colors) {
    const bool topPressed =
        (kind_ != ckFont && clear_) || (kind_ == ckFont && color_ == clWindowText);
    for (TSpeedButton* b : colors)
        b->SetDown(false);
    top->SetDown(topPressed);
    if (topPressed) return;
    for (TSpeedButton* b : colors)
        if (static_cast<TColor>(b->Tag()) == color_) b->SetDown(true);
}

void TppColorPalette::VisibleChanging() {
    inherited::VisibleChanging();
    ShowPressed(top_, std::vector<TSpeedButton*>(std::begin(colors_), std::end(colors_)));
}

// The early return spares a redraw on each window refresh. more_ changes first because TopGlyph
// reads its state to pick black or gray text.
void TppColorPalette::ApplyEnabled(bool flag) {
    if (more_->Enabled() == flag) return;
    more_->SetEnabled(flag);
    RedrawTopGlyph();
    top_->SetEnabled(flag);
    for (TSpeedButton* b : colors_)
        b->SetEnabled(flag);
}

TSpeedButton* TppColorPalette::WindowTopChoice() const {
    return FloatingWindow() ? windowTop_ : nullptr;
}

TSpeedButton* TppColorPalette::WindowMoreButton() const {
    return FloatingWindow() ? windowMore_ : nullptr;
}

// Forgets copies that are being destroyed, so that later refreshes do not touch dead buttons. It
// depends on the FreeNotification call in ControlCopied.
void TppColorPalette::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == windowTop_) windowTop_ = nullptr;
    if (component == windowMore_) windowMore_ = nullptr;
    std::erase_if(windowColors_, [component](TSpeedButton* b) {
        return static_cast<TComponent*>(b) == component;
    });
}

void TppColorPalette::ControlCopied(TControl* original, TControl* copy) {
    inherited::ControlCopied(original, copy);
    auto* button = dynamic_cast<TSpeedButton*>(copy);
    // Copies of other controls, such as the bevel, need no handler.
    if (!button) return;
    button->FreeNotification(this);
    if (original == top_) {
        windowTop_ = button;
        button->OnClick = TNotifyEvent(this, &TppColorPalette::TopChoiceClick);
    } else if (original == more_) {
        windowMore_ = button;
        button->OnClick = TNotifyEvent(this, &TppColorPalette::MoreClick);
    } else {
        // Any speed button other than top_ and more_ is taken for a swatch, so a new kind of
        // button needs its own branch before this one.
        windowColors_.push_back(button);
        button->OnClick = TNotifyEvent(this, &TppColorPalette::ColorChoiceClick);
    }
}

void TppColorPalette::CreateFloatingWindow() {
    if (FloatingWindow()) return;
    // ControlCopied appends to windowColors_, so the list is emptied before a new window is built.
    windowTop_ = windowMore_ = nullptr;
    windowColors_.clear();
    inherited::CreateFloatingWindow();
    SetLanguage(language_);
}

void TppColorPalette::TearOff() {
    inherited::TearOff();
    // Has to follow the inherited call, since the refresh does nothing until the window is
    // visible.
    RefreshFloatingWindow();
}

void TppColorPalette::RefreshFloatingWindow() {
    TppToolPaletteWindow* window = FloatingWindow();
    if (!window || !window->Visible() || !windowTop_ || !windowMore_) return;
    // The palette itself may be closed, its buttons still in the state it was last shown
    // in: the window follows the flag, as they will when it drops down again.
    const bool enabled = PaletteEnabled();
    // Brings the palette's own buttons up to date first, because the window takes its caption and
    // top picture from them at the end.
    ApplyEnabled(enabled);
    ShowPressed(windowTop_, windowColors_);
    windowTop_->SetEnabled(enabled);
    windowMore_->SetEnabled(enabled);
    for (TSpeedButton* b : windowColors_)
        b->SetEnabled(enabled);
    windowMore_->SetCaption(more_->Caption());
    windowTop_->SetGlyph(top_->Glyph());
}

// --- button ------------------------------------------------------------------------------------

TppColorButton::TppColorButton(TComponent* owner) : TppCustomPaletteButton(owner) {
    SetStyle(tbsDropDown);
    SetColorKind(ckFont);
}

TppColorButton::~TppColorButton() = default;

// The image index is set before DrawColorBar, which paints into that image. An unknown kind keeps
// the old image and gets no bar.
void TppColorButton::SetColorKind(int kind) {
    kind_ = kind;
    if (const KindTexts* texts = Kind(kind))
        SetImageIndex(ppToolImageList()->AddImageWithMask(QString::fromLatin1(texts->image),
                                                          QString::fromLatin1(texts->mask)));
    if (auto* palette = dynamic_cast<TppColorPalette*>(Palette())) palette->SetColorKind(kind);
    SetLanguage(language_);
    DrawColorBar();
}

void TppColorButton::SetLanguage(int index) {
    language_ = index;
    const KindTexts* texts = Kind(kind_);
    SetHint(texts ? ppGetLanguageText(texts->hint) : QString());
    if (auto* palette = dynamic_cast<TppColorPalette*>(Palette())) palette->SetLanguage(index);
}

// Changes the bar only; the colour marked in the palette is a separate pair, set by
// SetSelectedColor.
void TppColorButton::SetColor(TColor color, bool clear) {
    color_ = color;
    clear_ = clear;
    DrawColorBar();
}

void TppColorButton::SetSelectedColor(TColor color, bool clear) {
    selectedColor_ = color;
    selectedClear_ = clear;
    if (auto* palette = dynamic_cast<TppColorPalette*>(Palette())) {
        // Compares first so that an unchanged colour causes no refresh of the palette or its
        // window.
        if (palette->Color() != color) palette->SetColor(color);
        if (palette->Clear() != clear) palette->SetClear(clear);
    }
}

QImage TppColorButton::BarImage() const {
    return ppToolImageList()->Image(ImageIndex());
}

// Starts from the stock bitmap each time, paints rows 12 to 15 in the colour and replaces the
// button's image in the shared list. The high-resolution picture gets the same bar at double size,
// rows 24 to 31.
void TppColorButton::DrawColorBar() {
    const KindTexts* texts = Kind(kind_);
    if (!texts || ImageIndex() < 0) return;
    // A clear colour paints the bar in the button face colour.
    const QColor bar = ColorToQColor(clear_ ? clBtnFace : color_);
    TOwned<TBitmap> image(NewObject<TBitmap>());
    TOwned<TBitmap> mask(NewObject<TBitmap>());
    QImage picture = ppLoadBitmap(QString::fromLatin1(texts->image));
    if (picture.isNull()) return;
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    {
        QPainter p(&picture);
        // Source mode overwrites the pixels, alpha included, instead of blending the bar with what
        // the bitmap has there.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRect(0, 12, 16, 4), bar);
    }
    image->SetImage(picture);
    mask->SetImage(ppLoadBitmap(QString::fromLatin1(texts->mask)));
    TppToolImageList* list = ppToolImageList();
    list->Replace(ImageIndex(), image.get(), mask->Empty() ? nullptr : mask.get());
    QImage high = ppLoadBitmapHighRes(QString::fromLatin1(texts->image));
    if (!high.isNull()) {
        high = high.convertToFormat(QImage::Format_ARGB32);
        high.setDevicePixelRatio(1); // paint in its own pixels
        QPainter p(&high);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRect(0, 24, 32, 8), bar);
        // Painting must end before the image's pixel ratio is changed and the image is handed on.
        p.end();
        high.setDevicePixelRatio(2);
        list->SetHighResImage(ImageIndex(), high);
    }
    UpdateImage();
}

TppCustomPalette* TppColorButton::CreatePalette() {
    auto* palette = NewObject<TppColorPalette>(Owner());
    // Comes before the colour because it resets it, and before OnSelect is connected because it
    // fires that event; otherwise PaletteSelected would replace the button's saved colour with the
    // reset one.
    palette->SetColorKind(kind_);
    palette->SetColor(selectedColor_);
    palette->SetClear(selectedClear_);
    palette->OnSelect = TNotifyEvent(this, &TppColorButton::PaletteSelected);
    palette->SetLanguage(language_);
    return palette;
}

// A user's choice sets both pairs, the bar and the palette mark. The bar is redrawn before
// OnColorChange, so listeners see a finished button.
void TppColorButton::PaletteSelected(TObject* sender) {
    auto* palette = dynamic_cast<TppColorPalette*>(sender);
    if (!palette) return;
    selectedColor_ = color_ = palette->Color();
    selectedClear_ = clear_ = palette->Clear();
    DrawColorBar();
    if (OnColorChange) OnColorChange(this);
}

// Keeps the palette while its floating window is on screen, as the buttons there call the
// palette's handlers.
void TppColorButton::FreePalette() {
    TppCustomPalette* palette = Palette();
    if (palette && palette->FloatingWindow() && palette->FloatingWindow()->Visible()) return;
    inherited::FreePalette();
}
