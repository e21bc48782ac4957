/*
 * Edits the two grid flags and the two grid sizes directly in the dialog's public values. The
 * check boxes write their flags on each click, while the sizes pass through one shared range check
 * that also records its outcome in valid_. OK and the edits' commit functions read that outcome to
 * decide whether the dialog may go on. As the values change while the dialog is open, a rejection
 * has to restore the copies saved at first show.
 */
#include "designer/dialogs/grid/griddialog.h"

#include "platform/core/format.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/language.h"

#include <QWidget>

RL_DEFINE_CLASS(TppGridDialog) {}

namespace {
constexpr int kGridCaption = 326;
constexpr int kDisplayGrid = 345;
constexpr int kSnapToGrid = 346;
constexpr int kXSize = 347;
constexpr int kYSize = 348;
constexpr int kXError = 349;
constexpr int kYError = 350;
constexpr int kMin = TppCustomGridDialog::MinGridSize;
constexpr int kMax = TppCustomGridDialog::MaxGridSize;
} // namespace

TppGridDialog::TppGridDialog(TComponent* owner) : TppValueDialog(owner) {
    SetCaption(QStringLiteral("Grid Options"));
    SetClientWidth(297);
    SetClientHeight(100);
    displayGrid_ = AddCheckBox(QStringLiteral("cbxDisplayGrid"), QStringLiteral("Display &grid"), 8,
                               8, 121, 0);
    snapToGrid_ = AddCheckBox(QStringLiteral("cbxSnapToGrid"), QStringLiteral("Sna&p to grid"), 8,
                              32, 121, 1);
    xLabel_ = AddLabel(QStringLiteral("lblXGridSize"), QStringLiteral("Grid Size &X"), 134, 8);
    yLabel_ = AddLabel(QStringLiteral("lblYGridSize"), QStringLiteral("Grid Size &Y"), 134, 34);
    xEdit_ = AddEdit(QStringLiteral("edtXGridSize"), 209, 7, 81, 2);
    yEdit_ = AddEdit(QStringLiteral("edtYGridSize"), 209, 31, 81, 3);
    // Only a starting text: InitialiseOnFirstShow replaces it with the real sizes.
    xEdit_->SetText(QStringLiteral("8"));
    yEdit_->SetText(QStringLiteral("8"));
    // Runs after the focused edit's value was taken, so valid_ already reflects that text;
    // resetting the modal result keeps the dialog open.
    AddOkCancel(132, 72, 211, 72, 5, 4, [this] {
        if (!valid_) SetModalResult(mrNone);
    });
    displayGrid_->OnClick =
        TNotifyEvent::FromFunction([this](TObject*) { DisplayGrid = displayGrid_->Checked(); });
    snapToGrid_->OnClick =
        TNotifyEvent::FromFunction([this](TObject*) { SnapToGrid = snapToGrid_->Checked(); });
    xLabel_->OnClick =
        TNotifyEvent::FromFunction([this](TObject*) { SetActiveControl(xEdit_->Widget()); });
    yLabel_->OnClick =
        TNotifyEvent::FromFunction([this](TObject*) { SetActiveControl(yEdit_->Widget()); });
    // Text that is no integer counts as 0, which the range refuses.
    WatchEdit(xEdit_, [this] {
        SetGridSizeX(StrToIntDef(xEdit_->Text().trimmed(), 0));
        return valid_;
    });
    WatchEdit(yEdit_, [this] {
        SetGridSizeY(StrToIntDef(yEdit_->Text().trimmed(), 0));
        return valid_;
    });
}

TppGridDialog::~TppGridDialog() = default;

// Stores and shows n if it is in range, and otherwise leaves size as it was. With n = 200, valid_
// becomes false, the old size stays and the message for errorText appears; the refused text
// remains in the edit for correction.
bool TppGridDialog::SetGridSize(int n, int& size, TEdit* edit, int errorText) {
    valid_ = n >= kMin && n <= kMax;
    if (valid_) {
        size = n;
        edit->SetText(QString::number(n));
        return true;
    }
    SetModalResult(mrNone);
    MessageDlg(ppGetLanguageText(errorText), mtError, TMsgDlgButtons{mbOK});
    // The public setters can be called before there is a window, and then there is nothing to
    // focus.
    if (HasWidget()) SetActiveControl(edit->Widget());
    return false;
}

void TppGridDialog::SetGridSizeX(int n) {
    SetGridSize(n, GridSizeX, xEdit_, kXError);
}

void TppGridDialog::SetGridSizeY(int n) {
    SetGridSize(n, GridSizeY, yEdit_, kYError);
}

void TppGridDialog::InitialiseOnFirstShow() {
    displayGrid_->SetChecked(DisplayGrid);
    snapToGrid_->SetChecked(SnapToGrid);
    // Sizes out of range are replaced before the setters see them, so opening the dialog raises no
    // error box.
    if (GridSizeX < kMin || GridSizeX > kMax) GridSizeX = DefaultGridSize;
    if (GridSizeY < kMin || GridSizeY > kMax) GridSizeY = DefaultGridSize;
    SetGridSizeX(GridSizeX);
    SetGridSizeY(GridSizeY);
    // Saved after that correction: a size that came in as 0 is DefaultGridSize after Cancel, not
    // 0.
    SaveValues();
    inherited::InitialiseOnFirstShow();
}

void TppGridDialog::SaveValues() {
    saved_[0] = DisplayGrid;
    saved_[1] = SnapToGrid;
    savedSize_[0] = GridSizeX;
    savedSize_[1] = GridSizeY;
}

void TppGridDialog::RestoreValues() {
    DisplayGrid = saved_[0];
    SnapToGrid = saved_[1];
    GridSizeX = savedSize_[0];
    GridSizeY = savedSize_[1];
}

void TppGridDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kGridCaption));
    displayGrid_->SetCaption(ppGetLanguageText(kDisplayGrid));
    snapToGrid_->SetCaption(ppGetLanguageText(kSnapToGrid));
    xLabel_->SetCaption(ppGetLanguageText(kXSize));
    yLabel_->SetCaption(ppGetLanguageText(kYSize));
    OkButton()->SetCaption(ppGetLanguageText(ppTextOK));
    CancelButton()->SetCaption(ppGetLanguageText(ppTextCancel));
}
