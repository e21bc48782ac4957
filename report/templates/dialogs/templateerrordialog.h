#pragma once
// TppTemplateErrorDialog: asks what to do about an error found while a template is read
// (registered for TppCustomTemplateErrorDialog): Ignore (this error), Cancel (the load)
// or Ignore All (every further error of this load). The controls are named for tests:
// lblMessage, btnIgnore, btnCancel, btnIgnoreAll.

#include "report/foundation/dialogforms.h"
#include "report/ui/ppform.h"

#include <QPointer>

class QLabel;
class QPushButton;

class TppTemplateErrorDialog : public TppForm, public TppCustomTemplateErrorDialog {
    RL_CLASS(TppTemplateErrorDialog, TppForm)
public:
    explicit TppTemplateErrorDialog(TComponent* owner);

    QString GetMessage() override { return message_; }
    void SetMessage(const QString& text) override;
    void LanguageChanged() override;

protected:
    void DoShow() override;

private:
    void Build();

    QString message_;
    QPointer<QLabel> messageLabel_;
    QPointer<QPushButton> ignore_;
    QPointer<QPushButton> cancel_;
    QPointer<QPushButton> ignoreAll_;
};
