/*
 * Implements a calculated text that shows either a system value picked by CalcType or a custom
 * value held in one of several typed members. GetValue picks the source, GetRawText turns it into
 * text, and customType_ tells both which member and which formatting apply. For a custom
 * calculation Compute raises OnCalc during printing, and the handler fills the member that matches
 * customType_. The cache methods save and restore the Boolean, date, integer and double members
 * together with the draw flag.
 */
#include "report/components/data/calc.h"

#include "platform/core/datetime.h"
#include "platform/core/lists.h"
#include "platform/core/variant.h"
#include "platform/graphics/graphics.h"
#include "platform/streaming/filer.h"
#include "report/components/data/systemvariable.h"
#include "report/foundation/borders.h"
#include "report/foundation/displayformats.h"
#include "report/foundation/language.h"
#include "report/foundation/utils.h"
#include "report/model/cache/cacheable.h"
#include "report/model/draw/drawtext.h"

RL_DEFINE_CLASS(TppCalc) {
    using T = TppCalc;
    // The defaults given here for CalcType and the others have to agree with what a new object
    // holds, since a property equal to its default is normally left out of a stored layout.
    b.Property("Alignment", &T::Alignment, &T::SetAlignment).Default(taLeftJustify);
    b.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
    b.Property("CalcType", &T::CalcType, &T::SetCalcType).Default(ctDate);
    b.Property("Color", &T::Color, &T::SetColor, TypeInfoTColor());
    b.Property("CustomType", &T::CustomType, &T::SetCustomType).NoDefault();
    b.Property("DisplayFormat", &T::DisplayFormat, &T::SetDisplayFormat);
    b.Property("Font", &T::Font, &T::SetFont);
    b.Field("OnCalc", &T::OnCalc);
    b.Field("OnDrawCommandClick", &T::OnDrawCommandClick);
    b.Field("OnDrawCommandCreate", &T::OnDrawCommandCreate);
    b.Field("OnFormat", &T::OnFormat);
    b.Property("Transparent", &T::Transparent, &T::SetTransparent);
    b.Property("Visible", &T::Visible, &T::SetVisible);
    b.Property("WordWrap", &T::WordWrap, &T::SetWordWrap);
    // Stored(false) keeps the four position properties out of written layouts, while they can
    // still be read.
    b.Property("Left", &T::GetLeft, &T::SetLeft).Stored(false);
    b.Property("Top", &T::GetTop, &T::SetTop).Stored(false);
    b.Property("Width", &T::GetWidth, &T::SetWidth).Stored(false);
    b.Property("Height", &T::GetHeight, &T::SetHeight).Stored(false);
}

namespace {
// Record offsets.
constexpr int kCalcDrawComponent = 0;
// Each value has its own slot: the Booleans take offsets 0 and 1, the date 8 to 15, the integer
// starts at 16 and the last double ends at 31. Writing and reading share these constants, and the
// record size set in the constructor has to cover them.
constexpr int kCalcBoolean = 1;
constexpr int kCalcDateTime = 8;
constexpr int kCalcInteger = 16;
constexpr int kCalcDouble = 24;
} // namespace

// A custom calculation has no matching system variable, so it is answered here as a string before
// the conversion is tried.
TppDataType ppCalcTypeToDataType(TppCalcType calcType) {
    return calcType == ctCustom ? dtString
                                : ppSystemVariableDataType(ppCalcTypeToVarType(calcType));
}

// Searches the table for an exact, case-sensitive match. "ftWord" gives dtInteger and true; an
// unlisted name gives false and leaves dataType as it was, which lets DefineProperties ignore the
// result.
bool ppOldFieldTypeToDataType(const QString& ident, TppDataType& dataType) {
    static const struct {
        const char* Ident;
        TppDataType Type;
    } kTypes[] = {
        {"ftString", dtString},   {"ftSmallint", dtInteger},  {"ftInteger", dtInteger},
        {"ftWord", dtInteger},    {"ftBytes", dtInteger},     {"ftFloat", dtDouble},
        {"ftCurrency", dtDouble}, {"ftBoolean", dtBoolean},   {"ftDate", dtDate},
        {"ftTime", dtTime},       {"ftDateTime", dtDateTime},
    };
    for (const auto& t : kTypes)
        if (ident == QLatin1String(t.Ident)) {
            dataType = t.Type;
            return true;
        }
    return false;
}

TppCalc::TppCalc(TComponent* owner) : TppCustomText(owner) {
    SetCacheRecordSize(ppCacheRecordSize::Calc);
    SetDrawCommandClass(TppDrawCalc::StaticClass());
    SetDefaultPropName(QStringLiteral("CalcType"));
    SetDefaultPropEditType(peEnumerated);
    dateTimeValue_ = Now();
}

// Printing from within the designer does not count as designing, so real values appear there
// instead of placeholders.
bool TppCalc::IsDesigning() const {
    return InDesignState(pppcDesigning) && !GetPrinting();
}

void TppCalc::SetCalcType(TppCalcType value) {
    calcType_ = value;
    // While a layout is read the type is left alone, because CustomType may come from the layout
    // itself.
    if (IsReadingOrLoading()) return;
    // Outside loading the type follows the kind, so a switch to ctCustom starts as dtString until
    // SetCustomType changes it.
    customType_ = ppCalcTypeToDataType(value);
    if (!IsDesigning()) return;
    SetCaption(GetText());
    PropertyChanged();
}

void TppCalc::SetCustomType(TppDataType value) {
    // For a system kind the type follows from CalcType, so a call outside loading is ignored
    // without an error.
    if (IsReadingOrLoading() || calcType_ == ctCustom) customType_ = value;
}

void TppCalc::SetDisplayFormat(const QString& value) {
    inherited::SetDisplayFormat(value);
    if (IsDesigning()) SetCaption(GetText());
}

// Assigned text becomes the custom value: the type switches to dtString so that GetValue returns
// this string and not, say, an earlier integer. System kinds ignore the call.
void TppCalc::SetText(const QString& value) {
    if (calcType_ != ctCustom) return;
    stringValue_ = value;
    customType_ = dtString;
    inherited::SetText(value);
}

Variant TppCalc::GetValue() {
    if (calcType_ != ctCustom) return ppSystemVariableValue(ppCalcTypeToVarType(calcType_), this);
    // The designer has no computed value to show, so a fixed word stands in for it, whatever
    // customType_ says.
    if (IsDesigning()) return Variant(QStringLiteral("Custom"));
    switch (customType_) {
    case dtBoolean:
        return Variant(booleanValue_);
    case dtDate:
    case dtTime:
    case dtDateTime:
        return Variant::FromDate(dateTimeValue_);
    case dtInteger:
        return Variant(integerValue_);
    case dtDouble:
        return Variant(doubleValue_);
    case dtString:
        return Variant(stringValue_);
    default:
        return Variant(QString());
    }
}

QString TppCalc::GetRawText() {
    // With a handler assigned, the text is first built with an empty format. The handler then gets
    // the real DisplayFormat along with the value and can replace that text.
    const QString format = OnFormat ? QString() : DisplayFormat();
    const Variant value = GetValue();
    // Some values are already text and must bypass ppFormatValue. In the designer a custom
    // dtInteger calculation yields the word "Custom", which cannot be formatted as a number.
    const bool asText = calcType_ == ctCustom
                            ? IsDesigning()
                            : ppSystemVariableIsText(ppCalcTypeToVarType(calcType_));
    QString text = asText ? value.AsString() : ppFormatValue(format, customType_, value);
    if (OnFormat) OnFormat(this, DisplayFormat(), customType_, value, text);
    return text;
}

void TppCalc::Reset() {
    inherited::Reset();
    booleanValue_ = false;
    integerValue_ = 0;
    doubleValue_ = 0;
    stringValue_.clear();
    // The date starts again from the current moment, as in the constructor, and not from zero like
    // the numbers.
    dateTimeValue_ = Now();
}

void TppCalc::Compute() {
    if (calcType_ != ctCustom || !GetPrinting()) return;
    if (ResetOnCompute()) {
        Reset();
        // Once reset, the next computation goes on from this one's value.
        SetResetOnCompute(false);
    }
    if (OnCalc) OnCalc(this);
}

QString TppCalc::GetDescription() {
    // Library texts from 303 on follow the order of the calculation kinds: a kind with value 2
    // uses text 305. GetDefaultPropEnumNames relies on the same order, and "Custom" has no library
    // text.
    return Name() + QStringLiteral(": ") +
           (calcType_ == ctCustom ? QStringLiteral("Custom") : ppGetLanguageText(303 + calcType_));
}

QString TppCalc::GetDefaultPropHint() {
    return QStringLiteral("Calc Types");
}

void TppCalc::GetDefaultPropEnumNames(TStrings* list) {
    if (!list) return;
    list->Clear();
    for (int id = 303; id <= 311; ++id)
        list->Add(ppGetLanguageText(id));
    list->Add(QStringLiteral("Custom"));
}

void TppCalc::ConvertVersion(int version) {
    inherited::ConvertVersion(version);
    // A version such as 2999 has its type derived from CalcType again; from 3000 on, the type that
    // was read stays.
    if (version < 3000) customType_ = ppCalcTypeToDataType(calcType_);
}

void TppCalc::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    // Reads the older property name "DataType" into customType_. There is no write procedure, so
    // the name is not written again.
    filer->DefineProperty(
        QStringLiteral("DataType"),
        [this](TReader& reader) { ppOldFieldTypeToDataType(reader.ReadIdent(), customType_); },
        nullptr, false);
}

void TppCalc::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    // The inherited call fills the common part; the kind and type are added when the command
    // really is a TppDrawCalc.
    if (auto* calc = dynamic_cast<TppDrawCalc*>(command)) {
        calc->SetCalcType(calcType_);
        calc->SetDataType(customType_);
    }
}

void TppCalc::WriteCacheFields(TppCacheRecord& record) const {
    record.SetBoolean(kCalcDrawComponent, DrawComponent());
    record.SetBoolean(kCalcBoolean, booleanValue_);
    record.SetDouble(kCalcDateTime, dateTimeValue_);
    record.SetInteger(kCalcInteger, integerValue_);
    record.SetDouble(kCalcDouble, doubleValue_);
}

void TppCalc::ReadCacheFields(const TppCacheRecord& record) {
    SetDrawComponent(record.GetBoolean(kCalcDrawComponent));
    booleanValue_ = record.GetBoolean(kCalcBoolean);
    dateTimeValue_ = record.GetDouble(kCalcDateTime);
    integerValue_ = record.GetInteger(kCalcInteger);
    doubleValue_ = record.GetDouble(kCalcDouble);
}
