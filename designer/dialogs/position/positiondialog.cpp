/*
 * Runs eight edit rows from one table, with the row number tying together a table entry, its
 * controls and its stored value. ShowValues sets the rows up for the current Component and keeps a
 * copy of the values for RestoreValues. Typed text goes through Commit, which checks it against
 * Range before storing it; an arrow goes through StepRow, which changes the stored value and shows
 * it again. The angle is an int and takes its own branch in these methods.
 */
#include "designer/dialogs/position/positiondialog.h"

#include "platform/ui/buttons.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/language.h"
#include "report/foundation/units.h"
#include "report/model/components/printable.h"
#include "report/ui/updown.h"

#include <algorithm>
#include <cmath>

RL_DEFINE_CLASS(TppPositionDialog) {}

namespace {

// Name serves twice, in the controls' names and as the property looked up on the component, so it
// must keep the property's spelling. Caption stands until LanguageChanged puts in the text
// numbered Text.
struct TPositionRow {
    const char* Name;
    const char* Caption;
    int Text;
    int Top;
};

// Indexed by TRow, so the entries must stay in the enum's order.
const TPositionRow kPositionRows[] = {
    {"Left", "Left", 181, 4},
    {"Top", "Top", 182, 30},
    {"Width", "Width", 183, 56},
    {"Height", "Height", 184, 82},
    {"Angle", "Angle", 667, 108},
    {"BottomOffset", "Bottom Offset", 397, 133},
    {"OverFlowOffset", "Overflow Offset", 419, 159},
    {"StopPosition", "Stop Position", 507, 185},
};

constexpr int kPositionCaption = 384;
constexpr int kPositionEditHeight = 21;
constexpr int kPositionClientHeight = 215;
constexpr int kMaxAngle = 359;

// A null component publishes nothing: ShowValues then disables Height, hides the angle and the
// three offsets, and the client height comes to 215 - 4 * 21 = 131.
bool Publishes(TComponent* component, const char* property) {
    return component && component->ClassType()->FindProperty(QLatin1String(property));
}

} // namespace

TppPositionDialog::TppPositionDialog(TComponent* owner) : TppValueDialog(owner) {
    SetCaption(QStringLiteral("Position"));
    SetClientWidth(260);
    SetClientHeight(kPositionClientHeight);
    for (int row = 0; row < rwCount; ++row) {
        const TPositionRow& info = kPositionRows[row];
        TppValueRow& r = rows_[static_cast<size_t>(row)];
        r = AddValueRow(
            QLatin1String(info.Name), QLatin1String(info.Caption), 3, 84, info.Top, 70, row,
            [this, row](int direction) { StepRow(row, direction); },
            [this, row] { return Commit(row); });
        r.Edit->SetText(QStringLiteral("0"));
    }
    AddOkCancel(176, 18, 176, 46, 8, 9, [this] { LoadValues(); });
    apply_ = AddButton(QStringLiteral("btnApply"), QStringLiteral("&Apply"), 176, 81, 10, [this] {
        // LoadValues is skipped when TakeFocusedValue returns false.
        if (TakeFocusedValue()) LoadValues();
    });
}

TppPositionDialog::~TppPositionDialog() = default;

// The qualified names pick the edited values of TppCustomPositionDialog, not members of the form
// with the same names. The angle, an int, gives null, so a caller that may pass rwAngle must test
// before dereferencing.
float* TppPositionDialog::Value(int row) {
    switch (row) {
    case rwLeft:
        return &(this->TppCustomPositionDialog::Left);
    case rwTop:
        return &(this->TppCustomPositionDialog::Top);
    case rwWidth:
        return &(this->TppCustomPositionDialog::Width);
    case rwHeight:
        return &(this->TppCustomPositionDialog::Height);
    case rwBottomOffset:
        return &(this->TppCustomPositionDialog::BottomOffset);
    case rwOverFlowOffset:
        return &(this->TppCustomPositionDialog::OverFlowOffset);
    case rwStopPosition:
        return &(this->TppCustomPositionDialog::StopPosition);
    default:
        return nullptr;
    }
}

void TppPositionDialog::ShowValue(int row) {
    TEdit* edit = rows_[static_cast<size_t>(row)].Edit;
    edit->SetText(row == rwAngle ? QString::number(Angle) : ppValueText(*Value(row)));
}

// The stored value changes once both the parse and the range check have passed; on false it keeps
// what it had, whatever the edit shows.
bool TppPositionDialog::Commit(int row) {
    const TppValueRow& r = rows_[static_cast<size_t>(row)];
    const QString text = r.Edit->Text();
    if (row == rwAngle) {
        int angle = 0;
        if (!ppParseInteger(text, angle)) {
            InvalidValue();
            return false;
        }
        if (!HoldsWithin(r, angle, Range(row))) return false;
        Angle = angle;
        return true;
    }
    float value = 0;
    if (!ppParseValue(text, value)) {
        InvalidValue();
        return false;
    }
    if (!HoldsWithin(r, value, Range(row))) return false;
    *Value(row) = value;
    return true;
}

TValueRange TppPositionDialog::Range(int row) const {
    if (row == rwAngle)
        return ppDeclaredRange(Component, kPositionRows[row].Name, -kMaxAngle, kMaxAngle);
    // Where the component's property declares none: what no page can hold and a negative
    // position or size (a component off its band, or one that vanishes) are refused.
    auto* printable = dynamic_cast<TppPrintable*>(Component);
    const float longest = ppLongestLength(Units, printable ? printable->GetPrinter() : nullptr);
    // Left, Top, Width and Height start at 0, the offsets at minus the longest length; the test
    // relies on those four coming first in TRow.
    return ppDeclaredRange(Component, kPositionRows[row].Name, row <= rwHeight ? 0.0f : -longest,
                           longest);
}

void TppPositionDialog::StepRow(int row, int direction) {
    if (row == rwAngle) {
        const TValueRange range = Range(row);
        // The bounds are rounded inwards so that the int stays inside a fractional range: for 0.5
        // to 90.5 the arrows stop at 1 and 90.
        Angle = static_cast<int>(
            std::clamp<double>(Angle + direction, std::ceil(range.Least), std::floor(range.Most)));
    } else {
        float& value = *Value(row);
        value += static_cast<float>(direction) * step_;
        // At 0.25 with a step of 0.5, one step down gives -0.25, which is stored as 0; an offset
        // would keep -0.25.
        if (row <= rwHeight && value < 0) value = 0;
    }
    ShowValue(row);
}

void TppPositionDialog::ShowValues() {
    step_ = ppUnitStep(Units);
    for (int row : {rwLeft, rwTop, rwWidth, rwHeight})
        ShowValue(row);
    // Clears what an earlier call hid, disabled or moved for another component before the tests
    // below apply to this one.
    for (int row = 0; row < rwCount; ++row) {
        TppValueRow& r = rows_[static_cast<size_t>(row)];
        r.SetEnabled(true);
        r.SetVisible(true);
        r.SetTop(kPositionRows[row].Top);
    }
    int height = kPositionClientHeight;
    if (ParentWidth) {
        rows_[rwLeft].SetEnabled(false);
        rows_[rwWidth].SetEnabled(false);
    }
    if (ParentHeight) {
        rows_[rwTop].SetEnabled(false);
        rows_[rwHeight].SetEnabled(false);
    }
    if (!Publishes(Component, "Height")) rows_[rwHeight].SetEnabled(false);
    if (!Publishes(Component, "Angle")) {
        rows_[rwAngle].SetVisible(false);
        height -= kPositionEditHeight;
        // Each row below takes the place of the one above it: Bottom Offset moves from 133 to 108,
        // Overflow Offset to 133 and Stop Position to 159.
        for (int row = rwBottomOffset; row <= rwStopPosition; ++row)
            rows_[static_cast<size_t>(row)].SetTop(kPositionRows[row - 1].Top);
    }
    ShowValue(rwAngle);
    for (int row : {rwBottomOffset, rwOverFlowOffset, rwStopPosition}) {
        if (!Publishes(Component, kPositionRows[row].Name)) {
            rows_[static_cast<size_t>(row)].SetVisible(false);
            height -= kPositionEditHeight;
        }
        ShowValue(row);
    }
    SetClientHeight(height);
    SaveValues();
}

// Value gives null for the angle, so its slot in saved_ stays unused and savedAngle_ holds it
// instead.
void TppPositionDialog::SaveValues() {
    for (int row = 0; row < rwCount; ++row)
        if (float* value = Value(row)) saved_[static_cast<size_t>(row)] = *value;
    savedAngle_ = Angle;
}

void TppPositionDialog::RestoreValues() {
    for (int row = 0; row < rwCount; ++row)
        if (float* value = Value(row)) *value = saved_[static_cast<size_t>(row)];
    Angle = savedAngle_;
}

void TppPositionDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kPositionCaption));
    for (int row = 0; row < rwCount; ++row)
        rows_[static_cast<size_t>(row)].Label->SetCaption(
            ppGetLanguageText(kPositionRows[row].Text));
    OkButton()->SetCaption(ppGetLanguageText(ppTextOK));
    CancelButton()->SetCaption(ppGetLanguageText(ppTextCancel));
    apply_->SetCaption(ppGetLanguageText(ppTextApply));
}
