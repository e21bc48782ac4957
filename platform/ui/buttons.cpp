#include "platform/ui/buttons.h"

#include "platform/ui/application.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

RL_DEFINE_CLASS(TSpeedButton) {
    b.Property("Caption", &TSpeedButton::Caption, &TSpeedButton::SetCaption);
    b.Property("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
    b.Field("OnClick", &TSpeedButton::OnClick);
}

TSpeedButton::TSpeedButton(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

QWidget* TSpeedButton::CreateWidget(QWidget* parentWidget) {
    auto* button = new QToolButton(parentWidget);
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QToolButton::clicked, button,
                     [this] { RunGuarded(this, [this] { Click(); }); });
    return button;
}

void TSpeedButton::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    auto* button = static_cast<QToolButton*>(widget);
    button->setText(caption_);
    button->setAutoRaise(flat_);
    button->setIcon(glyph_.isNull() ? QIcon() : QIcon(QPixmap::fromImage(glyph_)));
    button->setToolButtonStyle(glyph_.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
}

void TSpeedButton::Click() {
    if (Enabled() && OnClick) OnClick(this);
}

void TSpeedButton::SetCaption(const QString& value) {
    caption_ = value;
    if (QWidget* w = ExistingWidget()) InitWidget(w);
}

void TSpeedButton::SetFlat(bool value) {
    flat_ = value;
    if (QWidget* w = ExistingWidget()) InitWidget(w);
}

void TSpeedButton::SetGlyph(const QImage& value) {
    glyph_ = value;
    if (QWidget* w = ExistingWidget()) InitWidget(w);
}

// ---------------------------------------------------------------------------------------
// TButton

RL_DEFINE_CLASS(TButton) {
    b.Property("Caption", &TButton::Caption, &TButton::SetCaption);
    b.Field("OnClick", &TButton::OnClick);
}

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 75, 25);
}

TButton::~TButton() = default;

QWidget* TButton::CreateWidget(QWidget* parentWidget) {
    auto* button = new QPushButton(parentWidget);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button,
                     [this] { RunGuarded(this, [this] { Click(); }); });
    return button;
}

void TButton::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    static_cast<QPushButton*>(widget)->setText(caption_);
}

void TButton::Click() {
    if (Enabled() && OnClick) OnClick(this);
}

void TButton::SetCaption(const QString& value) {
    caption_ = value;
    if (QWidget* w = ExistingWidget()) InitWidget(w);
}
