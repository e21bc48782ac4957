#pragma once
// The printing side's two small forms: TppCancelDialog shows a print job's progress and
// lets the user cancel it (registered for TppCustomCancelDialog); TppNoDataDialog tells
// that a report found no data (registered for TppCustomNoDataDialog). The controls are
// named for tests: memMessage, btnCancel, btnOK.

#include "report/ui/cancelform.h"

#include <QPointer>

class QPlainTextEdit;
class QPushButton;

class TppCancelDialog : public TppCustomCancelForm {
    RL_CLASS(TppCancelDialog, TppCustomCancelForm)
public:
    explicit TppCancelDialog(TComponent* owner);

    void LanguageChanged() override;
    void PrintProgressChanged() override;
    // The Cancel button: the report cancels its job, the form closes.
    void CancelClick();
    // The window manager's close button and Escape are Cancel: nothing while the report
    // allows no cancelling, else the job is cancelled (not just its progress hidden).
    void WindowCloseRequested() override;
    void WindowEscape() override;

    QPlainTextEdit* Message() const;
    QPushButton* CancelButton() const;

    // Public, as the class registry's virtual constructor needs.
    ~TppCancelDialog() override;

protected:
    void DoShow() override;
    void DoActivate() override;

private:
    void Build();

    QPointer<QPlainTextEdit> message_;
    QPointer<QPushButton> cancel_;
};

class TppNoDataDialog : public TppCustomNoDataForm {
    RL_CLASS(TppNoDataDialog, TppCustomNoDataForm)
public:
    explicit TppNoDataDialog(TComponent* owner);

    void LanguageChanged() override;
    // The window manager's close button is OK, the only answer the dialog has.
    void WindowCloseRequested() override;

    QPlainTextEdit* Message() const;
    QPushButton* OKButton() const;

    ~TppNoDataDialog() override;

protected:
    void DoShow() override;

private:
    void Build();

    QPointer<QPlainTextEdit> message_;
    QPointer<QPushButton> ok_;
};
