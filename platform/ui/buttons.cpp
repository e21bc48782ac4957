/*
 * Two push controls shown through Qt buttons. The control's own fields hold the state; setters
 * store a value and, once a widget exists, push it there, so the widget is a view that can be
 * refilled at any time. The way back is the clicked signal, which runs Click through RunGuarded;
 * for a grouped speed button Click first settles which button is down, then calls OnClick. A group
 * has no object of its own: it is found anew among the siblings whenever it is needed.
 */
#include "platform/ui/buttons.h"

#include "platform/ui/application.h"
#include "platform/ui/forms.h"

#include <algorithm>

#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

RL_DEFINE_CLASS(TSpeedButton) {
    b.Property("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp)
        .Default(false);
    b.Property("Caption", &TSpeedButton::Caption, &TSpeedButton::SetCaption);
    b.Property("Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false);
    b.Property("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
    b.Property("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
    b.Property("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
    b.Field("OnClick", &TSpeedButton::OnClick);
}

TSpeedButton::TSpeedButton(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

QWidget* TSpeedButton::CreateWidget(QWidget* parentWidget) {
    auto* button = new QToolButton(parentWidget);
    // Without a focus policy a press leaves the keyboard focus where it was, for example in the
    // edit being typed in.
    button->setFocusPolicy(Qt::NoFocus);
    // The button is also the context of the connection, so the connection ends with the widget.
    QObject::connect(button, &QToolButton::clicked, button,
                     [this] { RunGuarded(this, [this] { Click(); }); });
    return button;
}

// Cuts one picture out of the strip: 32 pixels wide with two pictures gives 16 each, so part 1
// starts at x = 16. With one picture the whole image comes back whatever the part. A part past the
// count, or a strip narrower than the count, gives a null image.
QImage TSpeedButton::GlyphPart(const QImage& glyph, int part) const {
    if (glyph.isNull() || numGlyphs_ <= 1) return glyph;
    const int width = glyph.width() / numGlyphs_;
    if (part >= numGlyphs_ || width <= 0) return {};
    QImage piece = glyph.copy(width * part, 0, width, glyph.height());
    piece.setDevicePixelRatio(glyph.devicePixelRatio());
    return piece;
}

QImage TSpeedButton::ShownGlyph() const {
    if (!Enabled() && numGlyphs_ >= 2) return GlyphPart(glyph_, 1);
    return GlyphPart(glyph_, 0);
}

// Also runs through Changed for later changes, so it sets each property again, even to its plain
// value: the empty icon is what removes an earlier glyph.
void TSpeedButton::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    auto* button = static_cast<QToolButton*>(widget);
    button->setText(caption_);
    button->setAutoRaise(flat_);
    QIcon icon;
    if (!glyph_.isNull()) {
        // A glyph with a disabled picture of its own is drawn as given: the toolkit would
        // wash out whatever it finds only as the normal picture. A single glyph is washed
        // out by the toolkit, as the platform greys it.
        const auto add = [&](int part, QIcon::Mode mode) {
            icon.addPixmap(QPixmap::fromImage(GlyphPart(glyph_, part)), mode);
            // The 200 % picture joins the same mode with a pixel ratio of 2, so a 32 pixel picture
            // stands for the same 16 units as the normal one, and Qt picks by the screen. The icon
            // size below comes from the normal glyph alone.
            QImage high = GlyphPart(highResGlyph_, part);
            if (high.isNull()) return;
            high.setDevicePixelRatio(2);
            icon.addPixmap(QPixmap::fromImage(high), mode);
        };
        add(0, QIcon::Normal);
        if (numGlyphs_ >= 2) add(1, QIcon::Disabled);
        button->setIconSize(GlyphPart(glyph_, 0).size());
    }
    button->setIcon(icon);
    button->setToolButtonStyle(glyph_.isNull()      ? Qt::ToolButtonTextOnly
                               : caption_.isEmpty() ? Qt::ToolButtonIconOnly
                                                    : Qt::ToolButtonTextBesideIcon);
    // Qt ignores setChecked on a button that is not checkable, so this comes first. An ungrouped
    // button that is down must be checkable too, or it would not look down.
    button->setCheckable(groupIndex_ != 0 || down_);
    button->setChecked(down_);
}

void TSpeedButton::Changed() {
    if (QWidget* w = ExistingWidget()) InitWidget(w);
}

void TSpeedButton::StateChanged() {
    inherited::StateChanged();
    Changed();
}

// The pointers are borrowed and the button itself is left out. Group 0 means no group, so such
// buttons never affect each other. Without a parent control the form's controls are searched.
std::vector<TSpeedButton*> TSpeedButton::GroupMates() const {
    std::vector<TSpeedButton*> mates;
    if (groupIndex_ == 0) return mates;
    std::vector<TControl*> siblings;
    if (TWinControl* parent = Parent()) {
        for (int i = 0; i < parent->ControlCount(); ++i)
            siblings.push_back(parent->Controls(i));
    } else if (TForm* form = ParentForm()) {
        siblings = form->FormControls();
    }
    for (TControl* c : siblings)
        if (auto* b = dynamic_cast<TSpeedButton*>(c);
            b && b != this && b->groupIndex_ == groupIndex_)
            mates.push_back(b);
    return mates;
}

void TSpeedButton::Click() {
    if (!Enabled()) return;
    if (groupIndex_ != 0) {
        // Pressing the down button of a group without AllowAllUp ends in SetDown(true), which
        // returns at once as nothing changes. Qt has unchecked the widget by then, so only the
        // Changed call below checks it again.
        if (down_ && allowAllUp_)
            SetDown(false);
        else
            SetDown(true);
        Changed(); // the widget toggled itself; the group's rules decide
    }
    if (OnClick) OnClick(this);
}

void TSpeedButton::SetCaption(const QString& value) {
    caption_ = value;
    Changed();
}

void TSpeedButton::SetFlat(bool value) {
    flat_ = value;
    Changed();
}

void TSpeedButton::SetGlyph(const QImage& value) {
    glyph_ = value;
    Changed();
}

void TSpeedButton::SetHighResGlyph(const QImage& value) {
    highResGlyph_ = value;
    Changed();
}

void TSpeedButton::SetNumGlyphs(int value) {
    // A count of 0 becomes 1 and a count of 9 becomes 4.
    numGlyphs_ = std::clamp(value, 1, 4);
    Changed();
}

void TSpeedButton::SetGroupIndex(int value) {
    groupIndex_ = value;
    Changed();
}

void TSpeedButton::SetAllowAllUp(bool value) {
    allowAllUp_ = value;
    // The mates' fields are written directly: calling their setter would come back to this button
    // and never end.
    for (TSpeedButton* mate : GroupMates())
        mate->allowAllUp_ = value;
}

void TSpeedButton::SetDown(bool value) {
    if (value == down_) return;
    // A group keeps one button down unless it allows all up.
    if (!value && groupIndex_ != 0 && !allowAllUp_ && !IsLoading()) return;
    down_ = value;
    if (value)
        for (TSpeedButton* mate : GroupMates())
            if (mate->down_) {
                // Set directly, since SetDown(false) would be refused in a group that must keep
                // one button down.
                mate->down_ = false;
                mate->Changed();
            }
    Changed();
}

// The picture count is not copied: the strip is cut by this button's own NumGlyphs, which has to
// suit the source's glyph.
void TSpeedButton::AssignLook(const TSpeedButton* source) {
    glyph_ = source->glyph_;
    highResGlyph_ = source->highResGlyph_;
    Changed();
}

// ---------------------------------------------------------------------------------------
// TButton

RL_DEFINE_CLASS(TButton) {
    b.Property("Caption", &TButton::Caption, &TButton::SetCaption);
    b.Property("Default", &TButton::Default, &TButton::SetDefault).Default(false);
    b.Field("OnClick", &TButton::OnClick);
}

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 75, 25);
}

TButton::~TButton() = default;

QWidget* TButton::CreateWidget(QWidget* parentWidget) {
    auto* button = new QPushButton(parentWidget);
    // In a dialog Qt would otherwise let a focused button become the default one; here default_
    // alone decides.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button,
                     [this] { RunGuarded(this, [this] { Click(); }); });
    return button;
}

void TButton::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    static_cast<QPushButton*>(widget)->setText(caption_);
    static_cast<QPushButton*>(widget)->setDefault(default_);
}

void TButton::SetDefault(bool value) {
    default_ = value;
    if (QWidget* w = ExistingWidget()) static_cast<QPushButton*>(w)->setDefault(value);
}

void TButton::Click() {
    if (Enabled() && OnClick) OnClick(this);
}

void TButton::SetCaption(const QString& value) {
    caption_ = value;
    if (QWidget* w = ExistingWidget()) InitWidget(w);
}
