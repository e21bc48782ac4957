/*
 * Gives a toolbar button a drop-down palette that exists only around its use. The button creates
 * the palette when the panel is first asked for, and a timer started on closing frees it later
 * unless it is dropped down or in use. A click on a registered choice runs through the palette's
 * OnPaletteClick to the button, which fires its own event. Free notifications on both sides clear
 * the pointers when a choice or the palette is destroyed elsewhere.
 */
#include "designer/tools/palettes/palette.h"

#include "designer/tools/toolwindow.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/buttons.h"
#include "platform/ui/forms.h"
#include "platform/ui/timers.h"
#include "platform/ui/widgetuse.h"

#include <QLoggingCategory>

// QT_LOGGING_RULES="rl.palette.debug=true" shows when a palette is kept or freed.
namespace {
Q_LOGGING_CATEGORY(lcPaletteTimer, "rl.palette", QtWarningMsg)
} // namespace

RL_DEFINE_CLASS(TppCustomPalette) {}
RL_DEFINE_CLASS(TppCustomPaletteButton) {
    b.Property("PaletteEnabled", &TppCustomPaletteButton::PaletteEnabled,
               &TppCustomPaletteButton::SetPaletteEnabled)
        .Default(true);
    b.Field("OnPaletteButtonClick", &TppCustomPaletteButton::OnPaletteButtonClick);
}

QImage ppCaptionGlyph(int width, int height, TColor background, TColor textColor,
                      const QString& caption, const std::function<void(TCanvas*)>& draw) {
    TOwned<TBitmap> bitmap(NewObject<TBitmap>());
    bitmap->SetSize(width, height);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(background);
    canvas->FillRect(Rect(0, 0, width, height));
    canvas->Brush()->SetColor(clGray);
    canvas->FrameRect(Rect(2, 2, width - 3, height - 2));
    // The caller's drawing comes after the frame and before the caption, so the caption lies on
    // top. Brush and font are set again afterwards, whatever the callback left in them.
    if (draw) draw(canvas);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetName(QStringLiteral("MS Sans Serif"));
    canvas->Font()->SetSize(8);
    canvas->Font()->SetColor(textColor);
    // Centred by halving the free space: a 60 pixel caption in a width of 100 starts at 20. A
    // caption wider than the picture starts at a negative position and loses both ends.
    canvas->TextOut((width - canvas->TextWidth(caption)) / 2,
                    (height - canvas->TextHeight(caption)) / 2, caption);
    return bitmap->Image();
}

// --- palette -----------------------------------------------------------------------------------

TppCustomPalette::TppCustomPalette(TComponent* owner) : TppDropDownPanel(owner) {}

TppCustomPalette::~TppCustomPalette() = default;

// Puts the button under the palette's control: it is enabled with the others and its OnClick is
// replaced, so a handler set earlier is lost. The free notification lets Notification drop it from
// the list.
void TppCustomPalette::RegisterButton(TSpeedButton* button) {
    buttons_.push_back(button);
    button->FreeNotification(this);
    button->OnClick = TNotifyEvent(this, &TppCustomPalette::ChoiceClicked);
}

// The palette owns the new button and is its parent, but the button is not registered: that takes
// a separate RegisterButton call.
TSpeedButton* TppCustomPalette::AddSpeedButton(int left, int top, int width, int height) {
    auto* button = NewObject<TSpeedButton>(this);
    button->SetBounds(left, top, width, height);
    button->SetFlat(true);
    button->SetParent(this);
    return button;
}

void TppCustomPalette::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove)
        std::erase_if(buttons_, [component](TSpeedButton* b) {
            // Only addresses are compared, because the button is already being destroyed.
            return static_cast<TComponent*>(b) == component;
        });
}

void TppCustomPalette::ChoiceClicked(TObject* sender) {
    ButtonClick(sender);
}

bool TppCustomPalette::InUse() {
    // Asks for the widget only if it already exists, so that the check does not create one. The
    // torn-off window counts as well.
    if (HandleAllocated() && ppWidgetInUse(Widget())) return true;
    TppToolPaletteWindow* window = FloatingWindow();
    return window && window->HasWidget() && ppWidgetInUse(window->Widget());
}

void TppCustomPalette::ButtonClick(TObject* sender) {
    if (OnPaletteClick) OnPaletteClick(sender);
    // Tested after the event, whose handler may already have hidden the palette.
    if (Visible()) Hide();
}

void TppCustomPalette::ApplyEnabled(bool flag) {
    for (TSpeedButton* button : buttons_)
        button->SetEnabled(flag);
}

void TppCustomPalette::SetPaletteEnabled(bool flag) {
    if (enabled_ == flag) return;
    enabled_ = flag;
    // While the palette is hidden only the flag is kept for its own buttons; the torn-off window
    // is refreshed either way.
    if (Visible()) ApplyEnabled(flag);
    RefreshFloatingWindow();
}

void TppCustomPalette::SetVisible(bool value) {
    // The hook runs only on the change from hidden to shown, and before it, so an override can
    // bring the choices up to date unseen.
    if (value && !Visible()) VisibleChanging();
    inherited::SetVisible(value);
}

// --- palette button ----------------------------------------------------------------------------

TppCustomPaletteButton::TppCustomPaletteButton(TComponent* owner)
    : TppToolbarButton(owner), freeTimer_(NewObject<TTimer>(this)) {
    freeTimer_->SetEnabled(false);
    freeTimer_->SetInterval(5000);
    freeTimer_->SetOnTimer(TNotifyEvent(this, &TppCustomPaletteButton::FreeTimerFired));
}

TppCustomPaletteButton::~TppCustomPaletteButton() = default;

void TppCustomPaletteButton::SetPaletteEnabled(bool value) {
    paletteEnabled_ = value;
    if (palette_) palette_->SetPaletteEnabled(value);
}

TppDropDownPanel* TppCustomPaletteButton::GetDropDownPanel() {
    // Stopped first, so the palette cannot be freed while it is about to drop down.
    freeTimer_->SetEnabled(false);
    if (!IsDesigning() && !palette_) {
        palette_ = CreatePalette();
        if (palette_) {
            palette_->FreeNotification(this);
            palette_->Hide();
            if (auto* form = dynamic_cast<TForm*>(Owner())) palette_->SetParentForm(form);
            // Passes on a state that was set while there was no palette.
            palette_->SetPaletteEnabled(paletteEnabled_);
            palette_->OnPaletteClick = TNotifyEvent(this, &TppCustomPaletteButton::PaletteClicked);
            SetDropDownPanel(palette_);
        }
    }
    return palette_;
}

void TppCustomPaletteButton::CloseUp() {
    inherited::CloseUp();
    // Starts the five second wait; dropping down again within it keeps the same palette.
    freeTimer_->SetEnabled(true);
}

void TppCustomPaletteButton::FreeTimerFired(TObject*) {
    // Freed under its own colour dialog, the palette would be written to once the dialog
    // returns: it waits, as it does while dropped down.
    if (DroppedDown() || (palette_ && palette_->InUse())) {
        qCDebug(lcPaletteTimer, "free timer: palette kept, %s",
                DroppedDown() ? "dropped down" : "in use");
        // The timer stays enabled, so the check repeats at the next interval until the palette can
        // go.
        return;
    }
    freeTimer_->SetEnabled(false);
    qCDebug(lcPaletteTimer, "free timer: palette freed");
    FreePalette();
}

// Lets go of the palette without freeing it, and withdraws the notification so that its later end
// no longer concerns this button.
void TppCustomPaletteButton::ForgetPalette() {
    if (!palette_) return;
    palette_->RemoveFreeNotification(this);
    palette_ = nullptr;
}

void TppCustomPaletteButton::FreePalette() {
    // Held locally because ForgetPalette clears the member. The panel link and the notification
    // are undone before the palette is freed, so the button never refers to a dead one.
    TppCustomPalette* palette = palette_;
    SetDropDownPanel(nullptr);
    ForgetPalette();
    if (palette) palette->Free();
}

void TppCustomPaletteButton::PaletteClicked(TObject* sender) {
    PaletteButtonClick(sender);
}

void TppCustomPaletteButton::PaletteButtonClick(TObject*) {
    // The sender passed on is this button, not the choice that was clicked.
    if (OnPaletteButtonClick) OnPaletteButtonClick(this);
}

void TppCustomPaletteButton::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == palette_) palette_ = nullptr;
}
