/*
 * Keeps a small spin control over the right end of an edit box and paints two arrows on top of the
 * inherited drawing. SetEdit attaches and places the control; Notification drops the pointer if
 * the edit is removed first. The canvas lives from the constructor to BeforeDestruction and has a
 * paint device only during PaintAfter.
 */
#include "report/ui/updown.h"

#include "platform/graphics/canvas.h"
#include "platform/ui/stdctrls.h"

RL_DEFINE_CLASS(TppUpDown) {}

TppUpDown::TppUpDown(TComponent* owner) : TUpDown(owner), canvas_(NewObject<TCanvas>()) {
    SetMin(-100);
}

TppUpDown::~TppUpDown() = default;

void TppUpDown::BeforeDestruction() {
    // Detaching first takes this control off the edit's notification list before teardown goes on.
    SetEdit(nullptr);
    canvas_->Free();
    canvas_ = nullptr;
    inherited::BeforeDestruction();
}

TppUpDown* TppUpDown::CreateForEdit(TCustomEdit* edit) {
    auto* upDown = NewObject<TppUpDown>(edit ? edit->Owner() : nullptr);
    if (edit) {
        if (edit->Parent())
            upDown->SetParent(edit->Parent());
        else if (edit->ParentForm())
            upDown->SetParentForm(edit->ParentForm());
    }
    upDown->SetEdit(edit);
    return upDown;
}

void TppUpDown::SetEdit(TCustomEdit* edit) {
    if (edit_ != edit) {
        if (edit_) edit_->RemoveFreeNotification(this);
        edit_ = edit;
        if (edit_) edit_->FreeNotification(this);
    }
    // Passing the same edit again skips the registration but still places the control anew.
    if (!edit_) return;
    // For an edit at left 10 and 100 wide, a control 15 wide gets left 93, so it ends 2 pixels
    // short of the edit's right side.
    SetBounds(edit_->Left() + edit_->Width() - Width() - 2, edit_->Top() + 2, Width(),
              edit_->Height() - 4);
}

void TppUpDown::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == edit_) edit_ = nullptr;
}

void TppUpDown::PaintAfter(QPaintDevice* device) {
    inherited::PaintAfter(device);
    if (!canvas_ || Height() < 6) return;
    canvas_->SetDevice(device);
    canvas_->Pen()->SetColor(clBlack);
    canvas_->Pen()->SetWidth(1);
    const int middle = Width() / 2;
    // Each line one pixel wider at both ends than the one before; tips outward.
    for (int line = 0; line < 3; ++line) {
        // At height 17 the upper arrow takes rows 2 to 4, the lower one rows 14 back to 12.
        const int upper = 2 + line;
        canvas_->MoveTo(middle - line, upper);
        canvas_->LineTo(middle + line + 1, upper);
        const int lower = Height() - 3 - line;
        canvas_->MoveTo(middle - line, lower);
        canvas_->LineTo(middle + line + 1, lower);
    }
    canvas_->ReleaseHandle();
    canvas_->SetDevice(nullptr);
}
