/*
 * Edits a bar code's settings in the dialog's own value fields and hands them over through
 * DoApply. Combos and check boxes write their field on a click, edits pass through a Commit method
 * that may refuse the text, and arrows go through the Step methods. TypeChanged decides which
 * controls the chosen type can use and, after a choice in the combo, sets that type's defaults.
 * InitialiseOnFirstShow fills the controls from the fields, so the owner has to set those before
 * the first show.
 */
#include "designer/dialogs/barcode/barcodedialog.h"

#include "platform/core/lists.h"
#include "platform/ui/buttons.h"
#include "platform/ui/stdctrls.h"
#include "report/components/barcode/custombarcode.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printer.h"
#include "report/foundation/units.h"
#include "report/ui/updown.h"

#include <algorithm>

RL_DEFINE_CLASS(TppBarCodeDialog) {}

namespace {

constexpr int kBarCodeCaption = 444;
constexpr int kType = 445;
constexpr int kOrientation = 217;
constexpr int kBarWidth = 446;
constexpr int kWideBarRatio = 447;
constexpr int kAddOnCode = 448;
constexpr int kBearerBars = 449;
constexpr int kCalcCheckDigit = 450;
constexpr int kAutoEncode = 692;
constexpr int kAddOnCodeLength = 424;
// The position in this list is the value stored in Orientation, so the order matters and not just
// the texts.
constexpr int kOrientations[] = {115, 116, 312, 375};
// The labels' designed width; longer captions push the other controls right.
constexpr int kLabelWidth = 72;
constexpr int kBarCodeClientWidth = 287;

// The combo's index is stored as BarCodeType and compared with the bc constants, so the names have
// to stand in the order of that enumeration.
const char* const kTypeNames[] = {"UPC-A",    "UPC-E",   "EAN-13",  "EAN-8", "Interleaved 2 of 5",
                                  "Code 128", "Code 39", "PostNet", "FIM",   "Codabar",
                                  "MSI"};

// The UPC and EAN types, whose symbols can carry a supplement of two or five digits.
bool HasAddOn(int type) {
    return type == bcUPC_A || type == bcUPC_E || type == bcEAN_13 || type == bcEAN_8;
}

} // namespace

TppBarCodeDialog::TppBarCodeDialog(TComponent* owner) : TppValueDialog(owner) {
    SetCaption(QStringLiteral("Configure"));
    SetClientWidth(kBarCodeClientWidth);
    SetClientHeight(208);
    typeLabel_ = AddLabel(QStringLiteral("lblBarCodeType"), QStringLiteral("Type"), 8, 12);
    orientationLabel_ =
        AddLabel(QStringLiteral("lblOrientation"), QStringLiteral("Orientation"), 8, 38);
    barWidthLabel_ = AddLabel(QStringLiteral("lblBarWidth"), QStringLiteral("Bar Width"), 8, 64);
    ratioLabel_ =
        AddLabel(QStringLiteral("lblWideBarRatio"), QStringLiteral("Wide Bar Ratio"), 8, 90);
    addOnLabel_ = AddLabel(QStringLiteral("lblAddOnCode"), QStringLiteral("Add On Code"), 8, 116);
    // Both combos are drop-down lists, so the user picks an entry and cannot type one; no text
    // needs checking.
    auto makeCombo = [this](const QString& name, int top, int tabOrder) {
        auto* combo = NewObject<TComboBox>(this);
        combo->SetName(name);
        combo->SetParentForm(this);
        combo->SetStyle(csDropDownList);
        combo->SetBounds(88, top, 113, 21);
        combo->SetTabOrder(tabOrder);
        return combo;
    };
    type_ = makeCombo(QStringLiteral("cbxBarCodeType"), 8, 0);
    for (const char* name : kTypeNames)
        type_->Items()->Add(QLatin1String(name));
    orientation_ = makeCombo(QStringLiteral("cbxOrientation"), 34, 1);
    // Filled in the current language here and refilled by LanguageChanged, which must use the same
    // order.
    for (int text : kOrientations)
        orientation_->Items()->Add(ppGetLanguageText(text));
    barWidth_ = AddEdit(QStringLiteral("edtBarWidth"), 88, 60, 113, 2);
    ratio_ = AddEdit(QStringLiteral("edtWideBarRatio"), 88, 86, 113, 3);
    addOn_ = AddEdit(QStringLiteral("edtAddOnCode"), 88, 112, 113, 4);
    AddUpDown(barWidth_, [this](int direction) { StepBarWidth(direction); });
    AddUpDown(ratio_, [this](int direction) { StepWideBarRatio(direction); });
    bearerBars_ =
        AddCheckBox(QStringLiteral("ckbBearerBars"), QStringLiteral("Bearer Bars"), 8, 140, 190, 5);
    checkDigit_ = AddCheckBox(QStringLiteral("ckbCalcCheckDigit"),
                              QStringLiteral("Calculate Check Digit"), 8, 162, 190, 6);
    autoEncode_ =
        AddCheckBox(QStringLiteral("ckbAutoEncode"), QStringLiteral("Auto Encode"), 8, 184, 190, 7);
    // The focused edit is committed before Apply, so a refused text keeps the old settings from
    // being handed over as if they were new.
    apply_ = AddButton(QStringLiteral("btnApply"), QStringLiteral("&Apply"), 207, 72, 10, [this] {
        if (TakeFocusedValue()) Apply();
    });
    AddOkCancel(207, 8, 207, 36, 8, 9, [this] { Apply(); });

    type_->OnClick = TNotifyEvent::FromFunction([this](TObject*) {
        // ItemIndex is -1 when nothing is selected; max turns that into the first type. The field
        // is set before TypeChanged, which reads the type from it.
        BarCodeType = std::max(type_->ItemIndex(), 0);
        TypeChanged(true);
    });
    orientation_->OnClick = TNotifyEvent::FromFunction(
        [this](TObject*) { Orientation = std::max(orientation_->ItemIndex(), 0); });
    bearerBars_->OnClick =
        TNotifyEvent::FromFunction([this](TObject*) { BearerBars = bearerBars_->Checked(); });
    checkDigit_->OnClick =
        TNotifyEvent::FromFunction([this](TObject*) { CalcCheckDigit = checkDigit_->Checked(); });
    autoEncode_->OnClick =
        TNotifyEvent::FromFunction([this](TObject*) { AutoEncode = autoEncode_->Checked(); });
    // These edits change their fields through the Commit methods, so a half-typed or refused text
    // does not reach BarWidth, WideBarRatio or AddOnCode.
    WatchEdit(barWidth_, [this] { return CommitBarWidth(); });
    WatchEdit(ratio_, [this] { return CommitWideBarRatio(); });
    WatchEdit(addOn_, [this] { return CommitAddOnCode(); });
}

TppBarCodeDialog::~TppBarCodeDialog() = default;

void TppBarCodeDialog::Apply() {
    DoApply();
    // What the owner has taken stays, also when the dialog is cancelled later.
    SaveValues();
}

float TppBarCodeDialog::BarWidthStep() const {
    // A thousandth of an inch or near it: the bounds lie only a tenth of an inch apart.
    switch (Units) {
    case utInches:
        return 0.001f;
    case utMillimeters:
        return 0.01f;
    case utPrinterPixels:
        return 1;
    // Ten thousandths of a millimetre are 0.01 mm, the same step as in millimetres.
    case utMMThousandths:
        return 10;
    default:
        return 0.1f;
    }
}

// The component's own limits in the dialog's units serve as the fallback for ppDeclaredRange.
// Typing and stepping both ask here, so they accept the same widths.
TValueRange TppBarCodeDialog::BarWidthRange() const {
    const TValueRange own =
        TppCustomBarCode::BarWidthRangeIn(static_cast<TppUnitType>(Units), ppGetSharedPrinter());
    return ppDeclaredRange(Component, "BarWidth", own.Least, own.Most);
}

TValueRange TppBarCodeDialog::WideBarRatioRange() const {
    const TValueRange own = TppCustomBarCode::WideBarRatioRange();
    return ppDeclaredRange(Component, "WideBarRatio", own.Least, own.Most);
}

void TppBarCodeDialog::InitialiseOnFirstShow() {
    type_->SetItemIndex(BarCodeType);
    orientation_->SetItemIndex(Orientation);
    barWidth_->SetText(ppValueText(BarWidth));
    ratio_->SetText(ppValueText(WideBarRatio));
    addOn_->SetText(AddOnCode);
    bearerBars_->SetChecked(BearerBars);
    checkDigit_->SetChecked(CalcCheckDigit);
    autoEncode_->SetChecked(AutoEncode);
    // Passing false sets what is enabled and leaves the loaded values as they are.
    TypeChanged(false);
    // The snapshot follows the loading, so RestoreValues returns to the settings the dialog was
    // opened with.
    SaveValues();
    inherited::InitialiseOnFirstShow();
}

// Works in two parts: enabling controls for the current type, which happens on each call, and
// setting values for a newly picked type, which happens when fromCombo is true.
void TppBarCodeDialog::TypeChanged(bool fromCombo) {
    const int type = BarCodeType;
    addOn_->SetEnabled(HasAddOn(type));
    addOnLabel_->SetEnabled(HasAddOn(type));
    // Code 39 and the other types outside this list show the check digit setting but do not let it
    // be changed.
    checkDigit_->SetEnabled(HasAddOn(type) || type == bcInt2of5 || type == bcMSI);
    bearerBars_->SetEnabled(type == bcInt2of5);
    autoEncode_->SetEnabled(type == bcCode128);
    // Shown as the bar code has them: an OK on nothing changed must not take a Code 39's
    // check digit away. A new type brings its own.
    if (!fromCombo) return;
    if (type != bcInt2of5) bearerBars_->SetChecked(false);
    // Depends on the order of the enumeration: types after Interleaved 2 of 5 lose check digit and
    // add-on code. A change from UPC-A to EAN-13 stays below that limit and keeps both.
    if (type > bcInt2of5) {
        checkDigit_->SetChecked(false);
        AddOnCode.clear();
        addOn_->SetText(QString());
    }
    // Has to follow the block above, which also runs for MSI and has just unticked the box.
    if (type == bcMSI) checkDigit_->SetChecked(true);
    // Default widths are held in thousandths of a millimetre, so they are converted to the units
    // shown. A width typed for the previous type is replaced.
    BarWidth = ppMMThousandthsToUnits(
        TppCustomBarCode::DefaultBarWidth(static_cast<TppBarCodeType>(type)),
        static_cast<TppUnitType>(Units), ppAxisHorizontal, ppGetSharedPrinter());
    barWidth_->SetText(ppValueText(BarWidth));
    autoEncode_->SetChecked(type == bcCode128);
}

bool TppBarCodeDialog::CommitBarWidth() {
    float value = 0;
    // The field is assigned at the very end, so either refusal leaves the previous width in force.
    if (!ppParseValue(barWidth_->Text(), value)) {
        InvalidValue();
        return false;
    }
    // Refused in the component's own words, as its setter refuses it.
    const QString refusal = TppCustomBarCode::BarWidthRefusal(value, BarWidthRange());
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        return false;
    }
    BarWidth = value;
    return true;
}

bool TppBarCodeDialog::CommitWideBarRatio() {
    float value = 0;
    if (!ppParseValue(ratio_->Text(), value)) {
        InvalidValue();
        return false;
    }
    // The label is passed along with the value and range, and a false result means the ratio was
    // refused and the old one stays.
    if (!HoldsWithin(ratioLabel_, value, WideBarRatioRange())) return false;
    WideBarRatio = value;
    return true;
}

bool TppBarCodeDialog::CommitAddOnCode() {
    const QString code = addOn_->Text();
    // Compared with '0' to '9' directly, because QChar::isDigit would also accept digits of other
    // scripts. For an empty text all_of is true, so an empty edit passes and clears the code.
    const bool digits = std::all_of(code.begin(), code.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    // "12" and "12345" are taken, while "123" and "1a" are refused with the same message.
    if (!digits || (code.size() != 0 && code.size() != 2 && code.size() != 5)) {
        ShowWarning(ppGetLanguageText(kAddOnCodeLength));
        return false;
    }
    AddOnCode = code;
    return true;
}

void TppBarCodeDialog::StepBarWidth(int direction) {
    // The width the edit will show (0.005 - 0.001 is 0.0039999997 in single precision).
    float value = BarWidth + static_cast<float>(direction) * BarWidthStep();
    ppParseValue(ppValueText(value), value);
    // A step that would leave the range is dropped without a message, and the width stays where it
    // was instead of moving to the bound.
    if (!BarWidthRange().Holds(value)) return;
    BarWidth = value;
    barWidth_->SetText(ppValueText(BarWidth));
}

void TppBarCodeDialog::StepWideBarRatio(int direction) {
    // The sum is formed in long double and rounded to float once, at the end: a click up from 2.5
    // gives 2.6.
    const float value = static_cast<float>(static_cast<long double>(WideBarRatio) +
                                           static_cast<long double>(direction) * 0.1L);
    if (!WideBarRatioRange().Holds(value)) return;
    WideBarRatio = value;
    ratio_->SetText(ppValueText(WideBarRatio));
}

// Filled by position, so the order must follow the members of saved_ and that of RestoreValues is
// no guide to it.
void TppBarCodeDialog::SaveValues() {
    saved_ = {AddOnCode, AutoEncode,   BearerBars,  CalcCheckDigit,
              BarWidth,  WideBarRatio, Orientation, BarCodeType};
}

// Brings back the fields alone; the combos, edits and check boxes are not rewritten here.
void TppBarCodeDialog::RestoreValues() {
    AddOnCode = saved_.AddOnCode;
    AutoEncode = saved_.AutoEncode;
    BearerBars = saved_.BearerBars;
    CalcCheckDigit = saved_.CalcCheckDigit;
    BarWidth = saved_.BarWidth;
    WideBarRatio = saved_.WideBarRatio;
    Orientation = saved_.Orientation;
    BarCodeType = saved_.BarCodeType;
}

void TppBarCodeDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kBarCodeCaption));
    typeLabel_->SetCaption(ppGetLanguageText(kType));
    orientationLabel_->SetCaption(ppGetLanguageText(kOrientation));
    barWidthLabel_->SetCaption(ppGetLanguageText(kBarWidth));
    ratioLabel_->SetCaption(ppGetLanguageText(kWideBarRatio));
    addOnLabel_->SetCaption(ppGetLanguageText(kAddOnCode));
    // Clearing the list loses the selection, so the index is kept and set again once the
    // translated texts are in, in the same order.
    const int orientation = orientation_->ItemIndex();
    TStrings* items = orientation_->Items();
    items->BeginUpdate();
    items->Clear();
    for (int text : kOrientations)
        items->Add(ppGetLanguageText(text));
    items->EndUpdate();
    orientation_->SetItemIndex(orientation);
    bearerBars_->SetCaption(ppGetLanguageText(kBearerBars));
    checkDigit_->SetCaption(ppGetLanguageText(kCalcCheckDigit));
    autoEncode_->SetCaption(ppGetLanguageText(kAutoEncode));
    apply_->SetCaption(ppGetLanguageText(ppTextApply));
    OkButton()->SetCaption(ppGetLanguageText(ppTextOK));
    CancelButton()->SetCaption(ppGetLanguageText(ppTextCancel));
    int widest = 0;
    for (TLabel* label : {typeLabel_, orientationLabel_, barWidthLabel_, ratioLabel_, addOnLabel_})
        widest = std::max(widest, label->Width());
    const int shift = widest - kLabelWidth;
    // shift is the total distance from the designed layout, delta the part not yet applied. A
    // widest label of 90 gives shift 18, moving the combos from 88 to 106; returning to 72 gives
    // delta -18 and moves them back.
    const int delta = shift - shift_;
    if (delta == 0) return;
    shift_ = shift;
    // Labels and check boxes are not in this list, as they start at the left margin and need no
    // room made for them.
    for (TControl* control : std::initializer_list<TControl*>{
             type_, orientation_, barWidth_, ratio_, addOn_, apply_, OkButton(), CancelButton()})
        control->SetLeft(control->Left() + delta);
    // The constructor keeps no pointers to the arrows, so they are found by the edit they belong
    // to. Setting that edit again, after it has moved, brings them along.
    for (TEdit* edit : {barWidth_, ratio_})
        for (TControl* control : FormControls())
            if (auto* upDown = dynamic_cast<TppUpDown*>(control); upDown && upDown->Edit() == edit)
                upDown->SetEdit(edit);
    // Taken from the constant plus the total shift, so repeated language changes cannot add up.
    SetClientWidth(kBarCodeClientWidth + shift);
}
