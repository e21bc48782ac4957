/*
 * Keeps the settings of a bar code component and works out its size on the page. Most setters
 * follow one path: leave on an unchanged value, refuse a value the type does not allow, announce
 * the change, store it, then call UpdateBounds. With AutoSize on, UpdateBounds fills a private
 * draw command through PaintDrawCommand and FillDrawCommand, lets it measure the symbol and turns
 * its pixels into thousandths of a millimetre. Reading or loading passes through the same setters,
 * but measures nothing and shows no message. The type has to be set before the settings that are
 * checked against it.
 */
#include "report/components/barcode/custombarcode.h"

#include "platform/core/format.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/streaming/filer.h"
#include "platform/ui/dialogs.h"
#include "report/components/barcode/barcodeencoder.h"
#include "report/components/barcode/drawbarcode.h"
#include "report/components/textmeasurer.h"
#include "report/foundation/borders.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/printer.h"
#include "report/foundation/units.h"
#include "report/foundation/valuerange.h"
#include "report/model/devices/device.h"

#include <QScopeGuard>

// Properties are bound to their setters, so a setter may run while the component is only partly
// read. That is why many of them ask IsReadingOrLoading before they check, measure or change a
// related setting.
RL_DEFINE_CLASS(TppCustomBarCode) {
    using B = TppCustomBarCode;
    b.Abstract();
    // The type comes first: the settings read after it are checked against it.
    b.Property("BarCodeType", &B::BarCodeType, &B::SetBarCodeType).NoDefault();
    b.Property("AddOnCode", &B::AddOnCode, &B::SetAddOnCode);
    // The defaults given here repeat what a new component starts with, such as AutoEncode false
    // and AutoSizeFont true. A changed initialiser in the header or constructor needs the same
    // change here.
    b.Property("AutoEncode", &B::AutoEncode, &B::SetAutoEncode).Default(false);
    b.Property("AutoSizeFont", &B::AutoSizeFont, &B::SetAutoSizeFont).Default(true);
    b.Property("BarColor", &B::BarColor, &B::SetBarColor, TypeInfoTColor()).NoDefault();
    // Streamed as "mmBarWidth" and "mmWideBarRatio".
    b.Property("BarWidth", &B::GetBarWidth, &B::SetBarWidth).Stored(false).Range(&B::BarWidthRange);
    b.Property("WideBarRatio", &B::GetWideBarRatio, &B::SetWideBarRatio)
        .Stored(false)
        .Range(B::WideBarRatioRange().Least, B::WideBarRatioRange().Most);
    b.Property("BearerBars", &B::BearerBars, &B::SetBearerBars).Default(false);
    b.Property("CalcCheckDigit", &B::CalcCheckDigit, &B::SetCalcCheckDigit).Default(true);
    b.Property("Orientation", &B::Orientation, &B::SetOrientation).Default(orLeftToRight);
    b.Property("PrintHumanReadable", &B::PrintHumanReadable, &B::SetPrintHumanReadable)
        .Default(true);
    b.Property("Alignment", &B::Alignment, &B::SetAlignment).Default(taLeftJustify);
    b.Property("AutoSize", &B::AutoSize, &B::SetAutoSize).Default(true);
    b.Property("Color", &B::Color, &B::SetColor, TypeInfoTColor()).Default(clWhite);
    b.Property("Anchors", &B::Anchors, &B::SetAnchors).Default(TppAnchors{atLeft, atTop});
    b.Property("Border", &B::Border, &B::SetBorder);
    b.Property("Font", &B::Font, &B::SetFont);
    b.Property("Transparent", &B::Transparent, &B::SetTransparent).Default(false);
    b.Property("Visible", &B::Visible, &B::SetVisible).Default(true);
    b.Property("ReprintOnOverFlow", &B::ReprintOnOverFlow, &B::SetReprintOnOverFlow).Default(false);
    b.Field("OnDrawCommandClick", &B::OnDrawCommandClick);
    b.Field("OnDrawCommandCreate", &B::OnDrawCommandCreate);
    b.Property("Left", &B::GetLeft, &B::SetLeft).Stored(false);
    b.Property("Top", &B::GetTop, &B::SetTop).Stored(false);
    b.Property("Width", &B::GetWidth, &B::SetWidth).Stored(false);
    b.Property("Height", &B::GetHeight, &B::SetHeight).Stored(false);
}

namespace {

// The result is in thousandths of a millimetre, the unit of the stored sizes: 0.1 inch gives 2540.
// Inches need no device resolution, hence the null printer.
int InchesToMM(float inches) {
    return ppUnitsToMMThousandths(utInches, ppAxisHorizontal, nullptr, inches);
}

// The inverse of InchesToMM: 76200 gives 3.
float MMToInches(int thousandths) {
    return ppMMThousandthsToUnits(thousandths, utInches, ppAxisHorizontal, nullptr);
}

// Runs work on the command with its messages dropped when quiet.
template <class F> void Quietly(TppDrawBarCode* command, bool quiet, F work) {
    // The earlier state is put back by the guard even if work throws. Calls can nest: a command
    // that was already busy stays busy when quiet is false.
    const bool busy = command->Busy();
    const auto restore = qScopeGuard([&] { command->SetBusy(busy); });
    command->SetBusy(busy || quiet);
    work();
}

} // namespace

TppCustomBarCode::TppCustomBarCode(TComponent* owner) : TppCustomComponent(owner) {
    // Before AutoSize is on, so that the font's changes measure nothing yet. The bars start
    // black, and the text with them.
    Font()->SetColor(barColor_);
    Font()->SetName(QStringLiteral("Courier New"));
    StoreAutoSize(true);
    // The starting size is 1.53 by about 0.51 inch. It stays until a measurement succeeds or
    // something else sets the bounds.
    StoreBounds(mmLeft(), mmTop(), 38862, 12911);
    // FillDrawCommand casts the command it is given to this class; one of another class would get
    // the inherited settings only.
    SetDrawCommandClass(TppDrawBarCode::StaticClass());
}

void TppCustomBarCode::BeforeDestruction() {
    inherited::BeforeDestruction();
    // The sizer is created without an owner, so the component has to free it itself.
    FreeAndNil(sizer_);
}

// The sample has to pass the check for its type, because SetBarCodeType marks it as good without
// validating it. For UPC-A that means 11 digits when the check digit is calculated, and the same
// digits with the check digit 5 appended when it is not. The EAN samples carry their check digit
// under either setting.
QString TppCustomBarCode::SampleData(TppBarCodeType type, bool calcCheckDigit, bool dataAware) {
    switch (type) {
    case bcUPC_A:
        return calcCheckDigit ? QStringLiteral("01234567890") : QStringLiteral("012345678905");
    case bcUPC_E:
        return calcCheckDigit ? QStringLiteral("012345") : QStringLiteral("0123456");
    case bcEAN_13:
        return QStringLiteral("0012345678905");
    case bcEAN_8:
        return QStringLiteral("20123451");
    case bcInt2of5:
        return calcCheckDigit ? QStringLiteral("0123456789") : QStringLiteral("01234567");
    case bcCode128:
        // Start C, the pairs 12 and 34, Code B, then text.
        return QChar(210) + QStringLiteral("1234") + QChar(205) + QStringLiteral(" abcd");
    case bcCode39:
        return dataAware ? QStringLiteral("DBBarCode") : QStringLiteral("BarCode");
    case bcPostnet:
        return QStringLiteral("012345678");
    case bcFIM:
        return QStringLiteral("A");
    case bcCodabar:
        return QStringLiteral("A01234B");
    case bcMSI:
        return QStringLiteral("0139725");
    }
    return {};
}

// Each width is the inch value times 25400, cut to whole thousandths of a millimetre: 0.013 inch
// is 330.2 and becomes 330.
int TppCustomBarCode::DefaultBarWidth(TppBarCodeType type) {
    switch (type) {
    case bcInt2of5:
        return 381; // 0.015 inch
    case bcPostnet:
        return 508; // 0.02 inch
    case bcFIM:
        return 787; // 0.031 inch
    case bcUPC_A:
    case bcUPC_E:
    case bcEAN_13:
    case bcEAN_8:
        return 330; // 0.013 inch
    default:
        return 254; // 0.01 inch
    }
}

// --- messages and the data check ----------------------------------------------------------------

bool TppCustomBarCode::MessagesShown() const {
    return !IsReadingOrLoading() && !GetPrinting();
}

void TppCustomBarCode::ShowValidationMessage(const QString& message) {
    if (MessagesShown()) MessageDlg(message, mtInformation, {mbOK});
}

// The verdict depends on the current type and check digit setting, so both must be up to date
// before the call. The result is the same whether or not a message is shown.
bool TppCustomBarCode::Validate(const QString& data, bool show) {
    QString message;
    const bool ok = TppBarCodeEncoder::ValidateData(barCodeType_, data, calcCheckDigit_, &message);
    if (!ok && show && !message.isEmpty()) ShowValidationMessage(message);
    return ok;
}

bool TppCustomBarCode::ValidateData(const QString& data) {
    return Validate(data, true);
}

// --- settings -----------------------------------------------------------------------------------

void TppCustomBarCode::SetBarCodeType(TppBarCodeType value) {
    if (value == barCodeType_) return;
    PropertyChanging(QStringLiteral("BarCodeType"));
    // The setters called further down each ask for a resize. Holding the update count above zero
    // turns those requests into nothing, and the guard's EndUpdate then measures once, with all
    // settings in place. The guard also covers the early return while reading.
    BeginUpdate();
    const auto done = qScopeGuard([this] {
        EndUpdate();
        PropertyChanged();
    });
    // Stored before the related setters run, since they check against it: SetAutoEncode accepts
    // true only once the type is Code 128.
    barCodeType_ = value;
    // While reading, the data and settings come from the stream and must not be replaced by the
    // sample and the type's defaults.
    if (IsReadingOrLoading()) return;
    data_ = SampleData(value, calcCheckDigit_, IsDataAware());
    codeOk_ = true;
    if (value == bcPostnet || value == bcFIM) {
        SetAutoSize(true);
        SetPrintHumanReadable(false);
    } else if (ppIsUPCOrEAN(value)) {
        autoSizeFont_ = true;
    } else if (value == bcCode128) {
        SetAutoEncode(true);
    }
    barWidth_ = DefaultBarWidth(value);
    UpdateBounds();
}

void TppCustomBarCode::SetData(const QString& value) {
    if (value == data_) return;
    // The data-aware component follows its field: no step of its own to undo.
    const bool announced = !IsDataAware();
    if (announced) PropertyChanging(QStringLiteral("Data"));
    data_ = value;
    if (IsReadingOrLoading()) return;
    // Refused data is still kept; only codeOk_ records the failure. The symbol then fails its
    // check in UpdateBounds too, and the component keeps its present size.
    codeOk_ = ValidateData(value);
    UpdateBounds();
    if (announced) PropertyChanged();
}

void TppCustomBarCode::SetAddOnCode(const QString& value) {
    if (value == addOnCode_) return;
    // An empty add-on is accepted for every type, so it can be cleared at any time. The test also
    // applies while reading, where a refusal is silent and drops the value; the type must
    // therefore have been read before.
    if (!value.isEmpty() && !ppIsUPCOrEAN(barCodeType_)) {
        ShowValidationMessage(ppGetLanguageText(423));
        return;
    }
    // The add-on has two or five characters, or none. Only the length is tested here, not whether
    // they are digits.
    if (value.size() != 0 && value.size() != 2 && value.size() != 5) {
        ShowValidationMessage(ppGetLanguageText(424));
        return;
    }
    PropertyChanging(QStringLiteral("AddOnCode"));
    addOnCode_ = value;
    UpdateBounds();
    PropertyChanged();
}

void TppCustomBarCode::SetAutoEncode(bool value) {
    if (value == autoEncode_) return;
    const bool stored = IsReadingOrLoading();
    // Only Code 128 chooses its own code sets.
    if (!stored && value && barCodeType_ != bcCode128) return;
    PropertyChanging(QStringLiteral("AutoEncode"));
    autoEncode_ = value;
    if (stored) return;
    UpdateBounds();
    PropertyChanged();
}

void TppCustomBarCode::SetAutoSize(bool value) {
    // Postnet and FIM symbols keep AutoSize on. The refusal covers only a real change from on to
    // off, so setting false again on a component that is already off raises no message.
    if (!value && AutoSize() && (barCodeType_ == bcPostnet || barCodeType_ == bcFIM) &&
        !IsReadingOrLoading()) {
        ShowValidationMessage(ppGetLanguageText(425));
        return;
    }
    inherited::SetAutoSize(value);
}

void TppCustomBarCode::SetAutoSizeFont(bool value) {
    if (value == autoSizeFont_) return;
    // UPC and EAN symbols keep the automatic font size, which SetBarCodeType switches on for them.
    if (!value && ppIsUPCOrEAN(barCodeType_) && !IsReadingOrLoading()) {
        ShowValidationMessage(ppGetLanguageText(426));
        return;
    }
    PropertyChanging(QStringLiteral("AutoSizeFont"));
    autoSizeFont_ = value;
    UpdateBounds();
    PropertyChanged();
}

void TppCustomBarCode::SetBarColor(TColor value) {
    if (value == barColor_) return;
    PropertyChanging(QStringLiteral("BarColor"));
    // Stored before the font is touched. The font's change leads to FontChanged, which compares
    // the two colours and would call back here if they still differed. From black to red:
    // barColor_ is red first, the font follows, FontChanged finds them equal and the round ends.
    barColor_ = value;
    if (Font()->Color() != value) Font()->SetColor(value);
    InvalidateDesignControl();
    PropertyChanged();
}

void TppCustomBarCode::FontChanged() {
    // The other direction: a colour set on the font becomes the bar colour. SetBarColor then finds
    // the font already in that colour and leaves it alone.
    if (Font()->Color() != barColor_) SetBarColor(Font()->Color());
    inherited::FontChanged();
}

void TppCustomBarCode::SetFont(TFont* value) {
    // The designer sets its own font on a component it creates by a click.
    if (InDesignState(pppcCreatingByClick)) return;
    inherited::SetFont(value);
}

float TppCustomBarCode::GetBarWidth() const {
    return MMThousandthsToUnits(barWidth_, Units(), ppAxisHorizontal);
}

TValueRange TppCustomBarCode::mmBarWidthRange() {
    return {static_cast<double>(InchesToMM(0.004f)), static_cast<double>(InchesToMM(0.1f))};
}

TValueRange TppCustomBarCode::BarWidthRange() const {
    return BarWidthRangeIn(Units(), GetPrinter());
}

TValueRange TppCustomBarCode::BarWidthRangeIn(TppUnitType units, TObject* printer) {
    // The limits are fixed lengths, converted to the caller's units so that a value can be
    // compared as it was entered. Only printer pixels depend on a device, so the printer is passed
    // for that unit alone.
    return ppRangeInUnits(mmBarWidthRange(), units, ppAxisHorizontal,
                          units == utPrinterPixels ? printer : nullptr);
}

QString TppCustomBarCode::BarWidthRefusal(float value, const TValueRange& range) {
    if (range.Holds(value)) return {};
    // A value that is outside but not above the upper bound is reported against the lower one.
    const bool wide = value > range.Most;
    return ppFormatLanguageText(wide ? 428 : 427,
                                {ppRangeBoundText(wide ? range.Most : range.Least)});
}

void TppCustomBarCode::SetBarWidth(float value) {
    // Checked before the conversion, which no length beyond a page survives.
    if (!IsReadingOrLoading()) {
        const QString refusal = BarWidthRefusal(value, BarWidthRange());
        if (!refusal.isEmpty()) {
            ShowValidationMessage(refusal);
            return;
        }
    }
    const int width = UnitsToMMThousandths(Units(), ppAxisHorizontal, value);
    // Compared after the conversion: two values that round to the same thousandth of a millimetre
    // count as no change.
    if (width == barWidth_) return;
    PropertyChanging(QStringLiteral("BarWidth"));
    barWidth_ = width;
    UpdateBounds();
    PropertyChanged();
}

float TppCustomBarCode::GetWideBarRatio() const {
    return MMToInches(wideBarRatio_);
}

TValueRange TppCustomBarCode::mmWideBarRatioRange() {
    // Above 0 as it reads back (to four decimals), and no larger than a sane symbol needs.
    return {static_cast<double>(InchesToMM(0.0001f)), static_cast<double>(InchesToMM(100))};
}

TValueRange TppCustomBarCode::WideBarRatioRange() {
    return ppRangeInUnits(mmWideBarRatioRange(), utInches, ppAxisHorizontal, nullptr);
}

void TppCustomBarCode::SetWideBarRatio(float value) {
    // The comparison uses the ratio as it reads back from storage. A value out of range is dropped
    // without a message, unlike a refused bar width.
    if (value == GetWideBarRatio() || !WideBarRatioRange().Holds(value)) return;
    PropertyChanging(QStringLiteral("WideBarRatio"));
    // The ratio passes through the inch conversion to become a whole number: 3 is stored as 76200,
    // 2.5 as 63500. GetWideBarRatio divides it out again, so both must use the same unit.
    wideBarRatio_ = InchesToMM(value);
    UpdateBounds();
    PropertyChanged();
}

void TppCustomBarCode::SetBearerBars(bool value) {
    if (value == bearerBars_) return;
    // Only switching on depends on the type; the bars can be switched off under any type.
    if (value && barCodeType_ != bcInt2of5) {
        ShowValidationMessage(ppGetLanguageText(429));
        return;
    }
    PropertyChanging(QStringLiteral("BearerBars"));
    bearerBars_ = value;
    UpdateBounds();
    PropertyChanged();
}

void TppCustomBarCode::SetCalcCheckDigit(bool value) {
    if (value == calcCheckDigit_) return;
    PropertyChanging(QStringLiteral("CalcCheckDigit"));
    calcCheckDigit_ = value;
    if (IsReadingOrLoading()) return;
    // The setting changes what counts as valid data, so the present data is checked again. A UPC-A
    // sample has 11 digits with the calculation on and 12 with it off.
    codeOk_ = ValidateData(data_);
    UpdateBounds();
    PropertyChanged();
}

void TppCustomBarCode::SetOrientation(TppBarCodeOrientation value) {
    if (value == orientation_) return;
    PropertyChanging(QStringLiteral("Orientation"));
    orientation_ = value;
    UpdateBounds();
    PropertyChanged();
}

void TppCustomBarCode::SetPrintHumanReadable(bool value) {
    if (value == printHumanReadable_) return;
    PropertyChanging(QStringLiteral("PrintHumanReadable"));
    printHumanReadable_ = value;
    UpdateBounds();
    PropertyChanged();
}

QString TppCustomBarCode::GetDefaultPropHint() {
    return ppGetLanguageText(694);
}

// --- size ---------------------------------------------------------------------------------------

void TppCustomBarCode::EndUpdate() {
    // The count never falls below zero, so a surplus EndUpdate cannot upset the next BeginUpdate.
    // Only the outermost call goes on to resize or repaint.
    if (updateCount_ > 0) --updateCount_;
    if (updateCount_ > 0) return;
    if (AutoSize())
        UpdateBounds();
    else
        InvalidateDesignControl();
}

void TppCustomBarCode::UpdateBounds() {
    // Measuring needs the complete settings. During a load or a group of changes it would work
    // from a half-changed component.
    if (IsReadingOrLoading() || updateCount_ > 0) return;
    if (AutoSize()) {
        if (!sizer_) sizer_ = NewObject<TppDrawBarCode>(nullptr);
        PaintDrawCommand(nullptr, sizer_);
        // Data that fails its check, or a symbol that does not fit, gives no usable size, so the
        // present bounds stay.
        if (sizer_->CodeOK() && sizer_->SymbolFits()) {
            // In the pixels of the canvas it was measured on: the printer's, or the screen's
            // when there is no printer.
            const TppBarCodeMeasures& m = sizer_->Measures();
            // Width and height use their own resolution, since a device may differ between the two
            // directions. At 300 pixels per inch, 600 pixels are 2 inches, or 50800 thousandths of
            // a millimetre.
            const int width = ppPixelsToMMThousandths(static_cast<float>(sizer_->CanvasWidth()),
                                                      m.PixelsPerInchX);
            const int height = ppPixelsToMMThousandths(static_cast<float>(sizer_->CanvasHeight()),
                                                       m.PixelsPerInchY);
            if (width != mmWidth() || height != mmHeight())
                SetBounds(mmLeft(), mmTop(), width, height);
        }
    }
    // Reached with AutoSize off as well: a changed setting alters the picture even when the size
    // stays.
    InvalidateDesignControl();
}

void TppCustomBarCode::PaintDrawCommand(TClass deviceClass, TppDrawBarCode* command) {
    if (!command) return;
    // Must come before FillDrawCommand, which takes the command's bounds from this rectangle.
    SetPrintRect(TRect{0, 0, mmWidth(), mmHeight()});
    FillDrawCommand(command);
    command->SetDrawRect(TRect{0, 0, GetSpWidth(), GetSpHeight()});
    const bool screen =
        deviceClass && ppClassDescendsFrom(deviceClass, QStringLiteral("TppScreenDevice"));
    TCanvas* canvas = screen ? nullptr : ppGetPrinterCanvas(GetPrinter());
    // Declared outside the branch so that a canvas made here lives until painting is done. It
    // serves both the screen device and a printer that yields no canvas.
    TOwned<TCanvas> scratch;
    if (!canvas) {
        scratch.reset(NewObject<TScreenCanvas>());
        canvas = scratch.get();
    }
    Quietly(command, !MessagesShown(), [&] { command->PaintOnCanvas(canvas); });
}

void TppCustomBarCode::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    auto* c = dynamic_cast<TppDrawBarCode*>(command);
    // The inherited settings are already filled in at this point; a null command or one of another
    // class gets nothing more.
    if (!c) return;
    c->SetAlignment(Alignment());
    c->SetAddOnCode(addOnCode_);
    c->SetAutoEncode(autoEncode_);
    c->SetAutoSize(AutoSize());
    c->SetAutoSizeFont(autoSizeFont_);
    c->SetBarCodeType(barCodeType_);
    c->SetBarColor(barColor_);
    // The bar width goes over in thousandths of a millimetre, while the wide bar ratio below goes
    // over as the plain ratio: 254 and 3 for a new component.
    c->SetBarWidth(barWidth_);
    c->SetBearerBars(bearerBars_);
    c->SetCalcCheckDigit(calcCheckDigit_);
    c->SetColor(Color());
    // Read once, so that the text encoded and the text checked are the same. GetData is virtual
    // and may return something other than data_.
    const QString data = GetData();
    c->SetData(data);
    // The setter that brought the data has shown its message already.
    codeOk_ = Validate(data, false);
    c->SetCodeOK(codeOk_);
    c->SetFont(Font());
    c->SetOrientation(orientation_);
    c->SetPrintHumanReadable(printHumanReadable_);
    c->SetTransparent(Transparent());
    c->SetWideBarRatio(GetWideBarRatio());
    const TRect& r = PrintRect();
    // The rectangle holds edges, the command takes a position and a size. Measuring follows as the
    // last step, once the command has all its settings.
    c->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    // A page being printed shows no message; the designer does.
    Quietly(c, !MessagesShown(), [&] { c->Measure(dynamic_cast<TppPrinter*>(GetPrinter())); });
}

// --- stream -------------------------------------------------------------------------------------

void TppCustomBarCode::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    // With an ancestor of this class, a value is written only where it differs from the
    // ancestor's; without one it is written in any case.
    auto* ancestor = dynamic_cast<TppCustomBarCode*>(filer->Ancestor());
    // Streamed as the stored whole number, so the value does not depend on the units in use. The
    // range passed along is the one the setter's limits are derived from.
    ppDefineMMProperty(filer, QStringLiteral("mmBarWidth"), barWidth_,
                       !ancestor || ancestor->barWidth_ != barWidth_, mmBarWidthRange());
    ppDefineMMProperty(filer, QStringLiteral("mmWideBarRatio"), wideBarRatio_,
                       !ancestor || ancestor->wideBarRatio_ != wideBarRatio_,
                       mmWideBarRatioRange());
}
