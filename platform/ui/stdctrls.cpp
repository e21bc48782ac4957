#include "platform/ui/stdctrls.h"

#include "platform/ui/application.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Passes keys to the control first; a key it uses up goes no further.
class TEditWidget : public QLineEdit {
public:
    TEditWidget(TCustomEdit* edit, QWidget* parent) : QLineEdit(parent), edit_(edit) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        int key = VirtualKeyOf(event->key());
        if (key != 0) {
            const TShiftState shift = ShiftStateOf(*event);
            RunGuarded(edit_, [&] { edit_->KeyDown(key, shift); });
            if (key == 0) {
                event->accept();
                return;
            }
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    TCustomEdit* edit_;
};

} // namespace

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

void TCustomEdit::KeyDown(int& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

QWidget* TCustomEdit::CreateWidget(QWidget* parentWidget) {
    auto* edit = new TEditWidget(this, parentWidget);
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
