/*
 * Asks the user a question in a modal box and turns the button pressed into a modal result.
 * MessageDlg and ShowMessage fill a TMessageRequest and pass it to TMessageService::Show, which
 * copies the current handler under a lock and runs it on the main thread. With no handler set,
 * DefaultHandler builds a QMessageBox. The state shared between calls is that handler and its
 * mutex.
 */
#include "platform/ui/dialogs.h"

#include "platform/core/threads.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/ui/thread.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <mutex>

namespace {

// Built on first use, so a call made during another file's static initialisation still finds it
// ready. It guards CurrentHandler(), which takes no lock itself.
std::mutex& HandlerLock() {
    static std::mutex lock;
    return lock;
}

// An empty function stands for the standard box. Hold HandlerLock() while using the returned
// reference.
TMessageHandler& CurrentHandler() {
    static TMessageHandler handler;
    return handler;
}

// The order in which buttons are added, whatever the order in the request. It also ranks the
// default: with both mbYes and mbOK asked for, mbYes comes first and wins.
constexpr TMsgDlgBtn kButtonOrder[] = {mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                       mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};

// A box wide enough for its whole caption in the window manager's title bar: the caption in
// a bold title font and room for a window icon and three buttons beside it. Qt's own guess
// (the caption and 50 pixels) cuts a short caption under openbox.
void FitCaption(QMessageBox& box) {
    QFont font = box.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // A title bar button is taken as a square a little taller than the font. With a font height of
    // 17 it is 25, so a caption 120 wide asks for 120 + 4 * 25 + 24 = 244 pixels.
    const int button = metrics.height() + 8;
    const int width = metrics.horizontalAdvance(box.windowTitle()) + 4 * button + 24;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    // A new last row of no height across all columns: its minimum width stretches the box without
    // moving what is there. The layout takes ownership of the spacer.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

QString ButtonCaption(TMsgDlgBtn button) {
    switch (button) {
    case mbYes:
        return QStringLiteral("&Yes");
    case mbNo:
        return QStringLiteral("&No");
    case mbOK:
        return QStringLiteral("OK");
    case mbCancel:
        return QStringLiteral("Cancel");
    case mbAbort:
        return QStringLiteral("&Abort");
    case mbRetry:
        return QStringLiteral("&Retry");
    case mbIgnore:
        return QStringLiteral("&Ignore");
    case mbAll:
        return QStringLiteral("&All");
    case mbNoToAll:
        // The mnemonic is O because N belongs to "&No", which stands in the same box in
        // mbYesAllNoAllCancel.
        return QStringLiteral("N&o to All");
    case mbYesToAll:
        return QStringLiteral("Yes to &All");
    case mbHelp:
        return QStringLiteral("&Help");
    }
    return QString();
}

int ButtonModalResult(TMsgDlgBtn button) {
    switch (button) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbOK:
        return mrOk;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    case mbNoToAll:
        return mrNoToAll;
    case mbYesToAll:
        return mrYesToAll;
    // Help answers nothing, so it shares mrNone with values outside the enum.
    case mbHelp:
        break;
    }
    return mrNone;
}

// Both moves happen under one lock, so a concurrent Show copies either the old handler or the new
// one.
TMessageHandler TMessageService::SetHandler(TMessageHandler handler) {
    std::lock_guard guard(HandlerLock());
    TMessageHandler old = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return old;
}

int TMessageService::Show(const TMessageRequest& request) {
    TMessageHandler handler;
    {
        // The handler is copied and the lock released before the call. A box may stay open for
        // long, and a handler that itself called Show or SetHandler would deadlock on this
        // non-recursive mutex.
        std::lock_guard guard(HandlerLock());
        handler = CurrentHandler();
    }
    if (!handler) handler = &TMessageService::DefaultHandler;
    if (IsMainThread()) return handler(request);
    int result = mrNone;
    // The lambda writes to a local by reference, so this depends on Synchronize returning after
    // the lambda has run.
    TThread::Synchronize([&] { result = handler(request); });
    return result;
}

int TMessageService::DefaultHandler(const TMessageRequest& request) {
    // Without a window system there is nobody to ask: the box counts as cancelled.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return mrCancel;
    QMessageBox box;
    box.setWindowTitle(request.Caption);
    box.setText(request.Text);
    switch (request.Type) {
    case mtWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    case mtError:
        box.setIcon(QMessageBox::Critical);
        break;
    case mtInformation:
        box.setIcon(QMessageBox::Information);
        break;
    case mtConfirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case mtCustom:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    QPushButton* defaultButton = nullptr;
    QPushButton* escapeButton = nullptr;
    QPushButton* first = nullptr;
    // The buttons carry no standard Qt role that would tell them apart, so each is stored with its
    // modal result and looked up after exec().
    std::vector<std::pair<QPushButton*, int>> results;
    for (TMsgDlgBtn b : kButtonOrder) {
        if (!request.Buttons.Contains(b) || b == mbHelp) continue; // help is not available
        QPushButton* button = box.addButton(ButtonCaption(b), QMessageBox::ActionRole);
        results.emplace_back(button, ButtonModalResult(b));
        if (!first) first = button;
        // Abort, Retry and Ignore set no default here, so the first one added, Abort, becomes the
        // default below.
        if (!defaultButton && (b == mbOK || b == mbYes)) defaultButton = button;
        if (b == mbCancel) escapeButton = button;
    }
    // An empty set, or one holding just mbHelp, would leave a box without buttons, so it gets OK.
    if (!first) {
        first = box.addButton(ButtonCaption(mbOK), QMessageBox::ActionRole);
        results.emplace_back(first, mrOk);
    }
    // Without Cancel, Escape means No, or OK when that is the single button. For sets such as
    // Abort and Ignore nothing is chosen here and QMessageBox applies its own rule.
    if (!escapeButton)
        for (auto [button, mr] : results)
            if (mr == mrNo || (mr == mrOk && results.size() == 1)) escapeButton = button;
    box.setDefaultButton(defaultButton ? defaultButton : first);
    if (escapeButton) box.setEscapeButton(escapeButton);
    FitCaption(box);
    // Neither minimised (a box the program waits on would be out of sight) nor maximised.
    ppDeclareWithoutSizeButtons(&box, true);
    box.exec();
    for (auto [button, mr] : results)
        if (box.clickedButton() == button) return mr;
    // No listed button was clicked, which counts as cancelled.
    return mrCancel;
}

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    TMessageRequest request;
    switch (type) {
    case mtWarning:
        request.Caption = QStringLiteral("Warning");
        break;
    case mtError:
        request.Caption = QStringLiteral("Error");
        break;
    case mtInformation:
        request.Caption = QStringLiteral("Information");
        break;
    case mtConfirmation:
        request.Caption = QStringLiteral("Confirm");
        break;
    case mtCustom:
        request.Caption = Application()->Title();
        break;
    }
    request.Text = text;
    request.Type = type;
    request.Buttons = buttons;
    // Carried along for a replaced handler; DefaultHandler does not read it.
    request.HelpContext = helpContext;
    return TMessageService::Show(request);
}

void ShowMessage(const QString& text) {
    TMessageRequest request;
    request.Caption = Application()->Title();
    request.Text = text;
    // With mtCustom the standard box shows no icon.
    request.Type = mtCustom;
    request.Buttons = TMsgDlgButtons{mbOK};
    TMessageService::Show(request);
}

// Marked abstract because Execute is pure virtual and a concrete dialog has to supply it.
RL_DEFINE_CLASS(TCommonDialog) {
    b.Abstract();
}
