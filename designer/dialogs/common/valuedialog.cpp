/*
 * Gives value dialogs their controls, their number parsing and range checks, and one way of
 * closing. The helpers build edits, arrows and whole rows, and a commit function can be attached
 * to an edit; it waits in pending_ until WindowCreated has a widget for values_ to watch. OK first
 * has the focused value taken and then runs the dialog's accept function, while a rejection resets
 * the watching and calls RestoreValues. Derived dialogs supply the commit, step and restore
 * behaviour.
 */
#include "designer/dialogs/common/valuedialog.h"

#include "platform/core/format.h"
#include "platform/ui/buttons.h"
#include "platform/ui/inputtypes.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/language.h"
#include "report/foundation/units.h"
#include "report/foundation/valuerange.h"
#include "report/ui/updown.h"

#include <QPushButton>
#include <QWidget>
#include <cmath>
#include <limits>

RL_DEFINE_CLASS(TppValueDialog) {}

namespace {
constexpr int kInvalidValue = 377;
} // namespace

// One arrow click moves a value by this much in the given unit: 0.1 inch, 50 printer pixels, or
// 1000 thousandths of a millimetre, which is one millimetre. Other units step by 1.
float ppUnitStep(int units) {
    switch (units) {
    case utInches:
        return 0.1f;
    case utPrinterPixels:
        return 50;
    case utMMThousandths:
        return 1000;
    default:
        return 1;
    }
}

// Seven significant digits hide the float's rounding: 0.1f widens to about 0.100000001 and shows
// as 0.1.
QString ppValueText(double value) {
    return FloatToStrF(value, ffGeneral, 7, 0);
}

bool ppParseValue(const QString& text, float& value) {
    double number = 0;
    // Infinity and NaN are refused, and so is a number too big for a float, such as 1e39, before
    // the cast could overflow; value is left untouched on any refusal.
    if (!TryStrToFloat(text.trimmed(), number) || !std::isfinite(number) ||
        std::fabs(number) > std::numeric_limits<float>::max())
        return false;
    value = static_cast<float>(number);
    return true;
}

bool ppParseInteger(const QString& text, int& value) {
    return TryStrToInt(text.trimmed(), value);
}

float ppLongestLength(int units, TObject* printer) {
    const auto unit = static_cast<TppUnitType>(units);
    // Printer pixels along the vertical, as the dialogs' values are.
    return ppMMThousandthsToUnits(ppMaxMMLength, unit, ppAxisVertical,
                                  unit == utPrinterPixels ? printer : nullptr);
}

TValueRange ppDeclaredRange(const TObject* obj, const char* property, double lowest,
                            double highest) {
    // The caller's limits stand when the object is null, the property is unknown or it declares no
    // range function; otherwise that function receives them and may change them.
    TValueRange range{lowest, highest};
    if (const TPropInfo* prop =
            obj ? obj->ClassType()->FindProperty(QLatin1String(property)) : nullptr)
        if (prop->RangeFn) prop->Range(obj, range);
    return range;
}

TppValueDialog::TppValueDialog(TComponent* owner) : TppForm(owner) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
}

TppValueDialog::~TppValueDialog() = default;

TLabel* TppValueDialog::AddLabel(const QString& name, const QString& caption, int left, int top) {
    auto* label = NewObject<TLabel>(this);
    label->SetName(name);
    label->SetParentForm(this);
    label->SetCaption(caption);
    label->SetLeft(left);
    label->SetTop(top);
    return label;
}

TEdit* TppValueDialog::AddEdit(const QString& name, int left, int top, int width, int tabOrder) {
    auto* edit = NewObject<TEdit>(this);
    edit->SetName(name);
    edit->SetParentForm(this);
    edit->SetBounds(left, top, width, 21);
    edit->SetTabOrder(tabOrder);
    return edit;
}

TCheckBox* TppValueDialog::AddCheckBox(const QString& name, const QString& caption, int left,
                                       int top, int width, int tabOrder) {
    auto* box = NewObject<TCheckBox>(this);
    box->SetName(name);
    box->SetParentForm(this);
    box->SetCaption(caption);
    box->SetBounds(left, top, width, 17);
    box->SetTabOrder(tabOrder);
    return box;
}

TButton* TppValueDialog::AddButton(const QString& name, const QString& caption, int left, int top,
                                   int tabOrder, std::function<void()> click) {
    auto* button = NewObject<TButton>(this);
    button->SetName(name);
    button->SetParentForm(this);
    button->SetCaption(caption);
    button->SetBounds(left, top, 75, 23);
    button->SetTabOrder(tabOrder);
    button->OnClick =
        TNotifyEvent::FromFunction([click = std::move(click)](TObject*) { click(); }, this);
    return button;
}

void TppValueDialog::AddOkCancel(int okLeft, int okTop, int cancelLeft, int cancelTop, int okTab,
                                 int cancelTab, std::function<void()> accept, bool okDefault) {
    ok_ = AddButton(QStringLiteral("btnOK"), ppGetLanguageText(ppTextOK), okLeft, okTop, okTab,
                    [this, accept = std::move(accept)] { OkClick(accept); });
    ok_->SetDefault(okDefault);
    cancel_ = AddButton(QStringLiteral("btnCancel"), ppGetLanguageText(ppTextCancel), cancelLeft,
                        cancelTop, cancelTab, [this] { SetModalResult(mrCancel); });
}

void TppValueDialog::OkClick(const std::function<void()>& accept) {
    // The result is set before accept runs, so accept can still replace it to keep the dialog
    // open; a refused focused value sets it back to mrNone and accept is skipped.
    SetModalResult(mrOk);
    if (!TakeFocusedValue()) {
        SetModalResult(mrNone);
        return;
    }
    if (accept) accept();
}

bool TppValueDialog::TakeFocusedValue() {
    return values_.TakeForOk();
}

void TppValueDialog::WatchEdit(TEdit* edit, std::function<bool()> commit) {
    // Watching needs the edit's widget, so before the window exists the edit and its commit are
    // queued for WindowCreated.
    if (edit->HandleAllocated())
        values_.Watch(edit->Widget(), std::move(commit));
    else
        pending_.emplace_back(edit, std::move(commit));
}

void TppValueDialog::WatchBox(QWidget* box, std::function<bool()> commit) {
    values_.Watch(box, std::move(commit));
}

TppUpDown* TppValueDialog::AddUpDown(TEdit* edit, std::function<void(int)> step) {
    TppUpDown* upDown = TppUpDown::CreateForEdit(edit);
    // The edit must already be named with a three-letter prefix: edtBarWidth gives udnBarWidth.
    upDown->SetName(QStringLiteral("udn") + edit->Name().mid(3));
    // The arrows step the value itself; their own position stays in the middle.
    upDown->SetPosition(0);
    upDown->OnClick = TUDClickEvent::FromFunction(
        [this, edit, upDown, step = std::move(step)](TObject*, TUDBtnType button) {
            upDown->SetPosition(0);
            // The arrows step from what the edit shows: a typed value is taken first, and a
            // refused one (said again at every click) is left for the user to mend.
            if (edit->HandleAllocated()) {
                values_.Forget(edit->Widget());
                if (!values_.Commit(edit->Widget())) return;
            }
            // The callback gets only a direction, 1 for btNext and -1 for the other button; the
            // size of the step is its own affair.
            step(button == btNext ? 1 : -1);
            if (edit->HandleAllocated()) values_.Forget(edit->Widget());
        },
        this);
    return upDown;
}

void TppValueRow::SetEnabled(bool value) {
    Label->SetEnabled(value);
    Edit->SetEnabled(value);
    UpDown->SetEnabled(value);
}

void TppValueRow::SetVisible(bool value) {
    Label->SetVisible(value);
    Edit->SetVisible(value);
    UpDown->SetVisible(value);
}

// Keeps the 4 pixel offset AddValueRow uses, so an edit at 36 has its label at 40. The arrows get
// no top of their own but are given the edit again once it has moved.
void TppValueRow::SetTop(int editTop) {
    Label->SetTop(editTop + 4);
    Edit->SetTop(editTop);
    UpDown->SetEdit(Edit);
}

TppValueRow TppValueDialog::AddValueRow(const QString& name, const QString& caption, int labelLeft,
                                        int editLeft, int editTop, int editWidth, int tabOrder,
                                        std::function<void(int)> step,
                                        std::function<bool()> commit) {
    TppValueRow row;
    row.Label = AddLabel(QStringLiteral("lbl") + name, caption, labelLeft, editTop + 4);
    row.Edit = AddEdit(QStringLiteral("edt") + name, editLeft, editTop, editWidth, tabOrder);
    // The edit comes first because AddUpDown builds the arrows on it and takes their name from it.
    row.UpDown = AddUpDown(row.Edit, std::move(step));
    // The widget is looked up at click time, since none need exist while the row is being built.
    row.Label->OnClick = TNotifyEvent::FromFunction(
        [this, edit = row.Edit](TObject*) { SetActiveControl(edit->Widget()); }, this);
    WatchEdit(row.Edit, std::move(commit));
    return row;
}

void TppValueDialog::InvalidValue() {
    ShowWarning(ppGetLanguageText(kInvalidValue));
}

bool TppValueDialog::HoldsWithin(const TppValueRow& row, double value, const TValueRange& range) {
    return HoldsWithin(row.Label, value, range);
}

bool TppValueDialog::HoldsWithin(TLabel* label, double value, const TValueRange& range) {
    // A NaN or infinite value is refused before the range is asked; the warning names the field by
    // the label's caption.
    if (std::isfinite(value) && range.Holds(value)) return true;
    ShowWarning(ppOutOfRangeText(label->Caption(), range));
    return false;
}

void TppValueDialog::ModalRejected() {
    values_.Reset();
    RestoreValues();
    inherited::ModalRejected();
}

void TppValueDialog::WindowCreated() {
    inherited::WindowCreated();
    for (TControl* control : FormControls())
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            windowed->Widget()->setObjectName(windowed->Name());
    values_.SetButtons(ok_ ? qobject_cast<QPushButton*>(ok_->Widget()) : nullptr,
                       cancel_ ? qobject_cast<QPushButton*>(cancel_->Widget()) : nullptr);
    for (auto& [edit, commit] : pending_)
        values_.Watch(edit->Widget(), std::move(commit));
    // The commits were moved out of the queue, so its entries must not be used again if the window
    // is created a second time.
    pending_.clear();
}
