#include "platform/ui/stdctrls.h"

#include "platform/ui/application.h"

#include <QLineEdit>
#include <QSignalBlocker>

RL_DEFINE_CLASS(TCustomEdit) {}

RL_DEFINE_CLASS(TEdit) {
    b.Property("Text", &TEdit::Text, &TEdit::SetText);
    b.Field("OnChange", &TEdit::OnChange);
}

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 121, 21);
}

TCustomEdit::~TCustomEdit() = default;

void TCustomEdit::SetText(const QString& value) {
    if (text_ == value) return;
    text_ = value;
    if (auto* edit = static_cast<QLineEdit*>(ExistingWidget())) {
        const QSignalBlocker blocker(edit);
        edit->setText(value);
    }
    Change();
}

void TCustomEdit::WidgetTextChanged(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    Change();
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

QWidget* TCustomEdit::CreateWidget(QWidget* parentWidget) {
    auto* edit = new QLineEdit(parentWidget);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this](const QString& text) {
        RunGuarded(this, [&] { WidgetTextChanged(text); });
    });
    return edit;
}

void TCustomEdit::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    auto* edit = static_cast<QLineEdit*>(widget);
    const QSignalBlocker blocker(edit);
    edit->setText(text_);
}

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}

TEdit::~TEdit() = default;
