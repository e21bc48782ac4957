/*
 * Shows a message with three buttons, each of which ends the modal form with its own result. The
 * widgets are built at the first show, not in the constructor, so the message and the language may
 * be set earlier: the text waits in a field, and Build picks it up and fetches the button texts
 * itself.
 */
#include "report/templates/dialogs/templateerrordialog.h"

#include "report/foundation/language.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

RL_DEFINE_CLASS(TppTemplateErrorDialog) {}

namespace {
constexpr int kIgnore = 416;
constexpr int kIgnoreAll = 417;
constexpr int kErrorReadingTemplate = 418;
} // namespace

TppTemplateErrorDialog::TppTemplateErrorDialog(TComponent* owner) : TppForm(owner) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(307);
    SetClientHeight(121);
}

void TppTemplateErrorDialog::Build() {
    // DoShow comes here at every show; the label stands for the whole set of widgets, so a later
    // show adds no second layout.
    if (messageLabel_) return;
    QWidget* window = Widget();
    auto* layout = new QVBoxLayout(window);
    auto* bevel = new QFrame;
    bevel->setFrameShape(QFrame::StyledPanel);
    bevel->setFrameShadow(QFrame::Sunken);
    auto* bevelLayout = new QVBoxLayout(bevel);
    messageLabel_ = new QLabel;
    messageLabel_->setObjectName(QStringLiteral("lblMessage"));
    messageLabel_->setWordWrap(true);
    messageLabel_->setMinimumSize(280, 66);
    messageLabel_->setText(message_);
    bevelLayout->addWidget(messageLabel_);
    layout->addWidget(bevel);

    auto* buttons = new QHBoxLayout;
    auto add = [&](const char* name, TModalResult result) {
        auto* button = new QPushButton;
        button->setObjectName(QLatin1String(name));
        buttons->addWidget(button);
        // The result is captured by value because the click comes long after Build has returned.
        QObject::connect(button, &QPushButton::clicked, window,
                         [this, result] { SetModalResult(result); });
        return button;
    };
    ignore_ = add("btnIgnore", mrIgnore);
    cancel_ = add("btnCancel", mrCancel);
    ignoreAll_ = add("btnIgnoreAll", mrAll);
    ignore_->setDefault(true);
    layout->addLayout(buttons);
    LanguageChanged();
}

void TppTemplateErrorDialog::SetMessage(const QString& text) {
    message_ = text;
    if (messageLabel_) messageLabel_->setText(text);
}

void TppTemplateErrorDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kErrorReadingTemplate));
    // Before Build there is only a caption to set. Build creates all three buttons before it calls
    // this, so one check covers them.
    if (!ignore_) return;
    ignore_->setText(ppGetLanguageText(kIgnore));
    cancel_->setText(ppGetLanguageText(ppTextCancel));
    ignoreAll_->setText(ppGetLanguageText(kIgnoreAll));
}

void TppTemplateErrorDialog::DoShow() {
    Build();
    inherited::DoShow();
}
