/*
 * Adds to a form the event hooks, warning box and screen scaling that the library's dialogs share.
 * The overrides pair the platform form's own step with an optional hook: activating, showing and
 * closing run the platform's step first, while the close query and destruction call the hook
 * first.
 */
#include "report/ui/ppform.h"

#include "platform/graphics/graphic.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

#include <QAbstractSpinBox>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>
#include <cmath>

RL_DEFINE_CLASS(TppForm) {}

TppForm::TppForm(TComponent* owner) : TForm(owner) {}

TppForm::~TppForm() = default;

void TppForm::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove) FormComponentRemoved(component);
}

void TppForm::GetCenteredPosition(int& left, int& top) const {
    // The halves are kept as fractions and cut once: on a 1920 wide screen a 401 wide form gets
    // 960 - 200.5 = 759.5, so 759.
    left = static_cast<int>(Screen()->Width() / 2.0 - Width() / 2.0);
    top = static_cast<int>(Screen()->Height() / 2.0 - Height() / 2.0);
}

void TppForm::ShowWarning(const QString& text) {
    SetModalResult(mrNone);
    MessageDlg(text, mtWarning, TMsgDlgButtons{mbOK});
}

void TppForm::ExitActiveEdit() {
    QWidget* control = ActiveControl();
    if (!control) return;
    // Just line edits and spin boxes have their exit handler called, as if the focus had left them
    // with no next control.
    if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QAbstractSpinBox*>(control)) return;
    if (TControlExitHandler handler = ExitHandler(control)) handler(control, nullptr);
}

int TppForm::ScaleToScreen(int size) const {
    // A form with no resolution of its own keeps its sizes, which also avoids dividing by zero.
    if (PixelsPerInch() == 0) return size;
    // A size of 100 designed at 96 pixels per inch becomes 150 on a screen of 144.
    return static_cast<int>(
        std::nearbyint(static_cast<double>(size) * Screen()->PixelsPerInch() / PixelsPerInch()));
}

double TppForm::ScreenScale() const {
    if (PixelsPerInch() == 0) return 1.0;
    return static_cast<double>(Screen()->PixelsPerInch()) / PixelsPerInch();
}

int TppForm::ScaleToForm(int size) const {
    if (Screen()->PixelsPerInch() == 0) return size;
    return static_cast<int>(
        std::nearbyint(static_cast<double>(size) * PixelsPerInch() / Screen()->PixelsPerInch()));
}

bool TppForm::CloseQuery() {
    if (OnCloseQueryHook) OnCloseQueryHook(this);
    return inherited::CloseQuery();
}

void TppForm::DoActivate() {
    inherited::DoActivate();
    if (OnActivateHook) OnActivateHook(this);
}

void TppForm::DoClose(TCloseAction& action) {
    inherited::DoClose(action);
    // Only a close that goes ahead.
    if (action != caNone && OnCloseHook) OnCloseHook(this);
}

void TppForm::DoShow() {
    // The report's icon, when it has one, in place of the form's own.
    if (Icon && !Icon->Empty()) Widget()->setWindowIcon(QIcon(QPixmap::fromImage(Icon->ToImage())));
    inherited::DoShow();
    if (OnShowHook) OnShowHook(this);
}

void TppForm::DoDestroy() {
    if (OnDestroyHook) OnDestroyHook(this);
    inherited::DoDestroy();
}
