/*
 * Edits a band's position values in the fields inherited from TppCustomBandPositionDialog, with
 * bandsPerRecord_ kept beside them. One table describes the rows, and a row's index picks its
 * controls, its value and its range. Typed text enters through Commit and arrow clicks through
 * StepRow, while ShowValue writes a value back to its edit. ShowValues has to run with Band and
 * Units set, since it reads the band, fits the rows to it and takes the first snapshot for
 * RestoreValues.
 */
#include "designer/dialogs/bandposition/bandpositiondialog.h"

#include "platform/ui/buttons.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/language.h"
#include "report/model/bands/band.h"
#include "report/ui/updown.h"

#include <algorithm>

RL_DEFINE_CLASS(TppBandPositionDialog) {}

namespace {

// Entries stand in the order of TRow, because the same index is used for this table and for rows_.
// Name serves both for naming the controls and as the property name looked up in Range; Text is
// the caption's number in the language texts.
struct TBandPositionRow {
    const char* Name;
    const char* Caption;
    int Text;
    int Top;
    // The orders jump from 2 to 6 because OK, Cancel and Apply take 3, 4 and 5.
    int TabOrder;
};

const TBandPositionRow kBandPositionRows[] = {
    {"Height", "Height", 184, 4, 0},
    {"BottomOffset", "Bottom Offset", 397, 30, 1},
    {"PrintPosition", "Print Position", 398, 56, 2},
    {"PrintCount", "Print Count", 267, 82, 6},
    {"BandsPerRecord", "Bands Per Record", 1133, 108, 7},
};

constexpr int kBandPositionCaption = 384;
constexpr int kBandPositionEditHeight = 21;
constexpr int kBandPositionClientWidth = 277;
constexpr int kBandPositionClientHeight = 137;

// Null both without a band and when the band's class has no such property, so callers need one
// test for either case.
const TPropInfo* Published(TComponent* band, const char* property) {
    return band ? band->ClassType()->FindProperty(QLatin1String(property)) : nullptr;
}

} // namespace

TppBandPositionDialog::TppBandPositionDialog(TComponent* owner) : TppValueDialog(owner) {
    SetCaption(QStringLiteral("Position"));
    SetClientWidth(kBandPositionClientWidth);
    SetClientHeight(kBandPositionClientHeight);
    for (int row = 0; row < rwCount; ++row) {
        const TBandPositionRow& info = kBandPositionRows[row];
        // The row number is captured by value, as the callbacks run long after the loop variable
        // is gone.
        rows_[static_cast<size_t>(row)] = AddValueRow(
            QLatin1String(info.Name), QLatin1String(info.Caption), 3, 102, info.Top, 70,
            info.TabOrder, [this, row](int direction) { StepRow(row, direction); },
            [this, row] { return Commit(row); });
    }
    AddOkCancel(193, 16, 193, 44, 3, 4, [this] { Apply(); });
    // A value still being typed is taken first; when it is refused, nothing is applied.
    apply_ = AddButton(QStringLiteral("btnApply"), QStringLiteral("Apply"), 193, 79, 5, [this] {
        if (TakeFocusedValue()) Apply();
    });
    // The width the edits were laid out for; LanguageChanged moves the controls by the difference
    // from it.
    for (const TppValueRow& r : rows_)
        labelWidth_ = std::max(labelWidth_, r.Label->Width());
}

TppBandPositionDialog::~TppBandPositionDialog() = default;

void TppBandPositionDialog::ShowValue(int row) {
    QString text;
    switch (row) {
    case rwHeight:
        text = ppValueText(TppCustomBandPositionDialog::Height);
        break;
    case rwBottomOffset:
        text = ppValueText(BottomOffset);
        break;
    case rwPrintPosition:
        text = ppValueText(PrintPosition);
        break;
    case rwPrintCount:
        text = QString::number(PrintCount);
        break;
    default:
        text = QString::number(bandsPerRecord_);
        break;
    }
    rows_[static_cast<size_t>(row)].Edit->SetText(text);
}

// Returns false with the stored value unchanged when the text is refused. Counts are corrected
// instead of refused if they are too low, while lengths outside their range are refused.
bool TppBandPositionDialog::Commit(int row) {
    const QString text = rows_[static_cast<size_t>(row)].Edit->Text();
    if (row == rwPrintCount || row == rwBandsPerRecord) {
        int value = 0;
        if (!ppParseInteger(text, value)) {
            InvalidValue();
            return false;
        }
        const int least = row == rwPrintCount ? 0 : 1;
        const int kept = std::max(value, least);
        (row == rwPrintCount ? PrintCount : bandsPerRecord_) = kept;
        // A typed print count of -3 becomes 0, and 0 bands per record becomes 1. The edit is
        // rewritten only then, so it shows the number actually kept.
        if (kept != value) ShowValue(row);
        return true;
    }
    float value = 0;
    if (!ppParseValue(text, value)) {
        InvalidValue();
        return false;
    }
    // A length the band does not take is refused, saying what it takes, and the value before
    // shows again.
    if (!HoldsWithin(rows_[static_cast<size_t>(row)], value, Range(row))) {
        ShowValue(row);
        return false;
    }
    if (row == rwHeight)
        TppCustomBandPositionDialog::Height = value;
    else if (row == rwBottomOffset)
        BottomOffset = value;
    else
        PrintPosition = value;
    return true;
}

TValueRange TppBandPositionDialog::Range(int row) const {
    // Where the band's property declares none: what a page holds, a height and a print
    // position (which would place the band above the page) not below 0.
    auto* band = dynamic_cast<TppBand*>(Band);
    // A component that is no TppBand has no printer to ask, so null is passed for it.
    const float longest = ppLongestLength(Units, band ? band->GetPrinter() : nullptr);
    return ppDeclaredRange(Band, kBandPositionRows[row].Name,
                           row == rwBottomOffset ? -longest : 0.0f, longest);
}

void TppBandPositionDialog::StepRow(int row, int direction) {
    const float step = static_cast<float>(direction) * step_;
    switch (row) {
    case rwHeight:
        TppCustomBandPositionDialog::Height += step;
        break;
    case rwBottomOffset:
        BottomOffset += step;
        break;
    case rwPrintPosition: {
        const TValueRange range = Range(row);
        // Stops at the bound instead of ignoring the step: with a range from 0 and a step of 0.1,
        // one click down from 0.05 gives 0.
        PrintPosition =
            static_cast<float>(std::clamp<double>(PrintPosition + step, range.Least, range.Most));
        break;
    }
    case rwPrintCount:
        PrintCount = std::max(PrintCount + direction, 0);
        break;
    default:
        bandsPerRecord_ = std::max(bandsPerRecord_ + direction, 1);
        break;
    }
    ShowValue(row);
}

void TppBandPositionDialog::ShowValues() {
    step_ = ppUnitStep(Units);
    // Every row is switched on again first, since an earlier call for another band may have
    // disabled or hidden some.
    for (TppValueRow& r : rows_) {
        r.SetEnabled(true);
        r.SetVisible(true);
    }
    rows_[rwPrintPosition].SetEnabled(Published(Band, "PrintPosition") != nullptr);
    rows_[rwBottomOffset].SetEnabled(Published(Band, "BottomOffset") != nullptr);
    if (!Published(Band, "PrintCount")) rows_[rwPrintCount].SetVisible(false);
    int height = kBandPositionClientHeight;
    // This value is read from the band by property name, as the inherited dialog fields do not
    // carry it.
    if (const TPropInfo* prop = Published(Band, "BandsPerRecord")) {
        bandsPerRecord_ = static_cast<int>(GetOrdProp(Band, prop));
    } else {
        rows_[rwBandsPerRecord].SetVisible(false);
        height -= kBandPositionEditHeight;
    }
    // Worked out from the constant and not from the current height, so showing the dialog
    // repeatedly does not shrink it further: 137 with the last row, 116 without.
    SetClientHeight(height);
    for (int row = 0; row < rwCount; ++row)
        ShowValue(row);
    // Taken after all values are loaded, so RestoreValues returns to what the band had.
    SaveValues();
}

void TppBandPositionDialog::Apply() {
    // Written before DoApply, so a handler of the Apply event already finds the new number in the
    // band.
    if (const TPropInfo* prop = Published(Band, "BandsPerRecord"))
        SetOrdProp(Band, prop, bandsPerRecord_);
    DoApply();
    // From here on RestoreValues brings back the applied values, not those the dialog opened with.
    SaveValues();
}

void TppBandPositionDialog::SaveValues() {
    // Filled by position: the order must match TSaved, and two swapped floats would still compile.
    saved_ = {TppCustomBandPositionDialog::Height, BottomOffset, PrintPosition, PrintCount,
              bandsPerRecord_};
}

void TppBandPositionDialog::RestoreValues() {
    TppCustomBandPositionDialog::Height = saved_.Height;
    BottomOffset = saved_.BottomOffset;
    PrintPosition = saved_.PrintPosition;
    PrintCount = saved_.PrintCount;
    bandsPerRecord_ = saved_.BandsPerRecord;
}

void TppBandPositionDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kBandPositionCaption));
    int widest = 0;
    for (int row = 0; row < rwCount; ++row) {
        TLabel* label = rows_[static_cast<size_t>(row)].Label;
        label->SetCaption(ppGetLanguageText(kBandPositionRows[row].Text));
        widest = std::max(widest, label->Width());
    }
    OkButton()->SetCaption(ppGetLanguageText(ppTextOK));
    CancelButton()->SetCaption(ppGetLanguageText(ppTextCancel));
    apply_->SetCaption(ppGetLanguageText(ppTextApply));
    // Longer captions push the edits and buttons right, so the labels stay readable.
    const int growth = widest - labelWidth_;
    if (growth == 0) return;
    labelWidth_ = widest;
    // Labels keep their place, and the arrows are left out because SetEdit below places them again
    // beside the moved edits.
    for (TControl* control : FormControls())
        if (!dynamic_cast<TLabel*>(control) && !dynamic_cast<TppUpDown*>(control))
            control->SetLeft(control->Left() + growth);
    for (const TppValueRow& r : rows_)
        r.UpDown->SetEdit(r.Edit);
    SetClientWidth(ClientWidth() + growth);
}
