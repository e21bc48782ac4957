#pragma once
// Message boxes, and the base of the platform's common dialogs. Every box goes through one
// service whose handler tests replace, so no test ever waits for a user.

#include "platform/core/component.h"
#include "platform/core/typeinfo.h"

#include <QString>
#include <functional>

enum TMsgDlgType {
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation,
    mtCustom
};

enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
inline const TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

struct TMessageRequest {
    QString Caption;
    QString Text;
    TMsgDlgType Type = mtInformation;
    TMsgDlgButtons Buttons;
    int HelpContext = 0;
};

// The answer is a modal result (mrOk, mrYes, ...).
using TMessageHandler = std::function<int(const TMessageRequest&)>;

class TMessageService {
public:
    // Asks the handler; from a worker thread the question runs on the main thread.
    static int Show(const TMessageRequest& request);
    // Replaces the handler and returns the one before; an empty handler restores the
    // standard boxes.
    static TMessageHandler SetHandler(TMessageHandler handler);
    // The standard box (a modal QMessageBox).
    static int DefaultHandler(const TMessageRequest& request);
};

// Caption by type ("Warning", "Error", "Information", "Confirm", the title for mtCustom).
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
// An information box with OK, captioned with the application's title.
void ShowMessage(const QString& text);
// Platform captions of the buttons ("&Yes", "OK", "N&o to All", ...).
QString ButtonCaption(TMsgDlgBtn button);
// The modal result a button gives.
int ButtonModalResult(TMsgDlgBtn button);

// A dialog the platform shows modally when asked (font, file, printer choices).
class TCommonDialog : public TComponent {
    RL_CLASS(TCommonDialog, TComponent)
public:
    explicit TCommonDialog(TComponent* owner) : TComponent(owner) {}
    // True when the user confirmed.
    virtual bool Execute() = 0;
};
