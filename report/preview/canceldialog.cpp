/*
 * Shows two small centred windows made of Qt widgets inside the framework's forms: one with the
 * progress of a print job and a Cancel button, one that says a report is empty. The constructors
 * set size and caption while there are no widgets yet; DoShow calls Build, which makes the widgets
 * once and then applies the texts. LanguageChanged and PrintProgressChanged can therefore run
 * before or after Build and pass over what is not there. In the first window the button, Escape
 * and the close request all lead to CancelClick.
 */
#include "report/preview/canceldialog.h"

#include "platform/graphics/canvas.h"
#include "report/foundation/language.h"
#include "report/preview/dialogwidgets.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <algorithm>
#include <vector>

RL_DEFINE_CLASS(TppCancelDialog) {}
RL_DEFINE_CLASS(TppNoDataDialog) {}

namespace {

constexpr int kPrinting = 24;
constexpr int kNoDataFound = 1034;
constexpr int kNoDataForReport = 1035;

// A read-only memo without a border, its text centred.
QPlainTextEdit* NewMessage(QWidget* parent, int left, int top, int width, int height) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QStringLiteral("memMessage"));
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setGeometry(left, top, width, height);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->viewport()->setAutoFillBackground(false);
    memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    return memo;
}

// The alignment belongs to the text blocks, which setPlainText makes anew, so it is merged in
// after each change of text. A null memo, as before Build, is passed over.
void ShowCentred(QPlainTextEdit* memo, const QString& text) {
    if (!memo) return;
    memo->setPlainText(text);
    QTextCursor cursor(memo->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(format);
}

// Presses a button when one of the keys reaches the window (from wherever the focus is).
class TKeyPress : public QObject {
public:
    // The window is the filter's parent and deletes it, so the caller keeps no pointer to it.
    TKeyPress(QWidget* window, QPushButton* button, std::initializer_list<int> keys)
        : QObject(window), button_(button), keys_(keys) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // With a disabled or deleted button the key goes on to the window's usual handling.
        // Returning true further down swallows a key that pressed the button, so that nothing else
        // acts on it.
        if (event->type() != QEvent::KeyPress || !button_ || !button_->isEnabled()) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) return false;
        button_->click();
        return true;
    }

private:
    QPointer<QPushButton> button_;
    std::vector<int> keys_;
};

} // namespace

// --- cancel dialog -----------------------------------------------------------------------------

TppCancelDialog::TppCancelDialog(TComponent* owner) : TppCustomCancelForm(owner) {
    SetBorderStyle(bsDialog);
    SetBorderIcons({});
    SetPosition(poScreenCenter);
    SetClientWidth(270);
    SetClientHeight(133);
    SetPrintProgress(QString());
    LanguageChanged();
}

TppCancelDialog::~TppCancelDialog() = default;

QPlainTextEdit* TppCancelDialog::Message() const {
    return message_;
}

QPushButton* TppCancelDialog::CancelButton() const {
    return cancel_;
}

void TppCancelDialog::Build() {
    if (cancel_) return;
    QWidget* window = Widget();
    window->setCursor(Qt::WaitCursor);
    message_ = NewMessage(window, 42, 14, 187, 75);
    // The memo's viewport has a cursor of its own, which would otherwise hide the window's wait
    // cursor.
    message_->viewport()->setCursor(Qt::WaitCursor);
    cancel_ = ppNewButton(window, "btnCancel", 98, 98);
    QObject::connect(cancel_, &QPushButton::clicked, window, [this] { CancelClick(); });
    new TKeyPress(window, cancel_, {Qt::Key_Escape});
    // The constructor asked for the texts before there was a button or a memo, so both are filled
    // now.
    LanguageChanged();
    PrintProgressChanged();
}

void TppCancelDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kPrinting));
    if (!cancel_) return;
    const QString text = ppGetLanguageText(ppTextCancel);
    cancel_->setText(text);
    // As wide as its text needs, and centred below the message.
    TOwned<TScreenCanvas> canvas(NewObject<TScreenCanvas>());
    // With the client width of 270 and a text 40 pixels wide, the button becomes 70 wide and
    // starts at (270 - 70) / 2 = 100.
    const int width = canvas->TextWidth(text) + 30;
    cancel_->setGeometry((ClientWidth() - width) / 2, cancel_->y(), width, cancel_->height());
}

void TppCancelDialog::PrintProgressChanged() {
    ShowCentred(message_, PrintProgress());
}

void TppCancelDialog::CancelClick() {
    // The callback runs first, while the form is still open; the modal result and Close end it
    // afterwards.
    FireCallback();
    SetModalResult(mrCancel);
    Close();
}

void TppCancelDialog::WindowCloseRequested() {
    if (AllowPrintCancel) CancelClick();
}

void TppCancelDialog::WindowEscape() {
    if (AllowPrintCancel) CancelClick();
}

void TppCancelDialog::DoShow() {
    // Build must come first, as before it there is no button to enable. AllowPrintCancel is read
    // at each showing and again in DoActivate, so a change made after Build still reaches the
    // button.
    Build();
    if (cancel_) cancel_->setEnabled(AllowPrintCancel);
    inherited::DoShow();
}

void TppCancelDialog::DoActivate() {
    if (cancel_) cancel_->setEnabled(AllowPrintCancel);
    inherited::DoActivate();
}

// --- no-data dialog ----------------------------------------------------------------------------

TppNoDataDialog::TppNoDataDialog(TComponent* owner) : TppCustomNoDataForm(owner) {
    SetBorderStyle(bsDialog);
    SetBorderIcons({});
    SetPosition(poScreenCenter);
    SetClientWidth(270);
    SetClientHeight(93);
    LanguageChanged();
}

TppNoDataDialog::~TppNoDataDialog() = default;

QPlainTextEdit* TppNoDataDialog::Message() const {
    return message_;
}

QPushButton* TppNoDataDialog::OKButton() const {
    return ok_;
}

void TppNoDataDialog::Build() {
    if (ok_) return;
    QWidget* window = Widget();
    message_ = NewMessage(window, 42, 14, 187, 41);
    ok_ = ppNewButton(window, "btnOK", 97, 63);
    ok_->setDefault(true);
    QObject::connect(ok_, &QPushButton::clicked, window, [this] { SetModalResult(mrOk); });
    new TKeyPress(window, ok_, {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter});
    LanguageChanged();
}

void TppNoDataDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kNoDataFound));
    ShowCentred(message_, ppGetLanguageText(kNoDataForReport));
    if (ok_) ok_->setText(ppGetLanguageText(ppTextOK));
}

void TppNoDataDialog::WindowCloseRequested() {
    // A modal result ends a modal run; a form shown otherwise is left to the inherited handling.
    if (Modal())
        SetModalResult(mrOk);
    else
        inherited::WindowCloseRequested();
}

void TppNoDataDialog::DoShow() {
    Build();
    inherited::DoShow();
}
