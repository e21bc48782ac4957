/*
 * Gives an inspector row its behaviour: the flags that shape it, the text it shows, and the route
 * typed text takes back to the property. Typed text is parsed by kind in SetDisplayValue, which
 * two subclasses override for floats and colours, and then goes to SetValue, where numbers are
 * range-checked and the change is announced if it belongs to a held object. Text that does not
 * parse raises an exception before anything is written. The second half keeps a registry of item
 * classes behind one mutex; it scores the registrations against a property and builds the winner,
 * or the base item when none matches.
 */
#include "designer/tools/inspector/inspectoritem.h"

#include "platform/core/classcast.h"
#include "platform/core/component.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/core/persistent.h"
#include "platform/graphics/colors.h"
#include "report/foundation/communicator.h"
#include "report/foundation/errors.h"
#include "report/foundation/language.h"
#include "report/foundation/valuerange.h"

#include <QScopeGuard>

#include <cfloat>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

constexpr int kNotANumber = 59;       // "is not a valid number."
constexpr int kInvalidNumber = 332;   // "Invalid Number."
constexpr int kInvalidProperty = 333; // "Invalid property value."

// A null class counts as no component, so callers may pass an unresolved class.
bool IsComponentClass(TClass cls) {
    return cls && cls->InheritsFrom(TComponent::StaticClass());
}

// Typed text that is no number, said with the text as typed.
[[noreturn]] void RaiseNotANumber(const QString& text) {
    const QString typed = text.trimmed();
    throw EConvertError(typed.isEmpty()
                            ? ppGetLanguageText(kInvalidNumber)
                            : typed + QLatin1Char(' ') + ppGetLanguageText(kNotANumber));
}

// Enumerations, characters and sets also travel as 64-bit integers in a TPropValue, so the
// property's kind, not the value's type, decides whether a range applies.
bool IsNumber(const TPropInfo* prop) {
    const TTypeKind kind = prop->Kind();
    return kind == tkInteger || kind == tkInt64 || kind == tkFloat;
}

} // namespace

// The path starts as the bare property name; a row for a held object's property needs SetPath to
// get the full one, such as Font.Size, before its changes are announced.
TppInspectorItem::TppInspectorItem(TObject* inspected, TObject* instance, const TPropInfo* prop)
    : inspected_(inspected), instance_(instance), prop_(prop), path_(prop->Name) {
    const TTypeInfo* type = prop->PropType;
    // Type records are compared by address: Boolean is an enumeration too, but gets a check box in
    // place of a list.
    if (type->Kind == tkEnumeration)
        flags_ |= type == TypeInfoBoolean() ? iifCheckBox : iifValueList;
    if (type->Kind == tkClass) {
        // An object's text cannot be typed in place. Persistent objects are opened as sub-rows
        // instead, while a component is a reference to something with properties of its own and
        // gets none.
        flags_ |= iifReadOnly;
        const TClass cls = type->ClassType();
        if (cls && cls->InheritsFrom(TPersistent::StaticClass()) && !IsComponentClass(cls))
            flags_ |= iifSubProperties;
    }
    if (prop->IsReadOnly()) flags_ |= iifReadOnly;
}

TPropValue TppInspectorItem::Value() const {
    return GetPropValue(instance_, prop_);
}

void TppInspectorItem::RaiseInvalidValue() {
    throw EConvertError(ppGetLanguageText(kInvalidProperty));
}

// The path goes along so that the refusal can name the row, for example Font.Size rather than just
// Size.
void TppInspectorItem::CheckRange(double value) const {
    QString refusal;
    if (!ppPropertyTakes(instance_, *prop_, value, &refusal, path_))
        throw EInvalidPropertyError(refusal);
}

// The common exit of the typed-text and check box edits. Checks come first, so a refused value
// reaches neither the setter nor the change announcement.
void TppInspectorItem::SetValue(const TPropValue& value) {
    if (prop_->IsReadOnly()) throw EPropertyError(QStringLiteral("Property is read-only"));
    // Every number a row writes is one its property takes, said in the library's words.
    if (IsNumber(prop_)) {
        // The variant holds a number in one of three forms, and each is widened to double for the
        // one range check.
        if (const auto* i = std::get_if<std::int64_t>(&value))
            CheckRange(static_cast<double>(*i));
        else if (const auto* d = std::get_if<double>(&value))
            CheckRange(*d);
        else if (const auto* c = std::get_if<Currency>(&value))
            CheckRange(c->ToDouble());
    }
    // A value of an object the inspected one holds (its font, its border) changes the
    // inspected object: announced by its path, so that the designer can undo it as it undoes
    // the toolbars' font and border changes.
    auto* owner = instance_ != inspected_ ? ClassCast<TppCommunicator>(inspected_) : nullptr;
    // The user name's setter announces nothing of its own (loading and renames set it too).
    auto* named = owner ? nullptr : ClassCast<TppCommunicator>(instance_);
    // Applies only to a communicator's own row, since named is null when owner is set. The name is
    // matched without regard to case, and returning here keeps the plain setter from running as
    // well.
    if (const QString* name = std::get_if<QString>(&value);
        named && name && prop_->Name.compare(QLatin1String("UserName"), Qt::CaseInsensitive) == 0) {
        named->RenameAsUser(*name);
        return;
    }
    // No owner means that the row belongs to the inspected object itself, or that the inspected
    // object is no communicator and cannot announce a change.
    if (!owner) {
        SetPropValue(instance_, prop_, value);
        return;
    }
    // PropertyChanging must run before the write, while the old value is still in place. The guard
    // then calls PropertyChanged on leaving, even when the setter throws, so the two calls stay
    // paired.
    owner->PropertyChanging(path_);
    auto done = qScopeGuard([owner] { owner->PropertyChanged(); });
    SetPropValue(instance_, prop_, value);
}

QString TppInspectorItem::DisplayValue() const {
    const TTypeInfo* type = prop_->PropType;
    switch (type->Kind) {
    case tkInteger:
    case tkInt64: {
        const std::int64_t v = GetOrdProp(instance_, prop_);
        QString ident;
        // Integer types with named constants show the name; a value without one falls through to
        // its digits.
        if (type->IntToIdent && type->IntToIdent(v, ident)) return ident;
        return IntToStr(v);
    }
    case tkChar:
    case tkWChar:
        return QString(QChar(static_cast<char16_t>(GetOrdProp(instance_, prop_))));
    case tkEnumeration:
        if (type == TypeInfoBoolean())
            return GetOrdProp(instance_, prop_) ? QStringLiteral("True") : QStringLiteral("False");
        return GetEnumProp(instance_, prop_);
    case tkSet:
        return SetToString(type, static_cast<std::uint32_t>(GetOrdProp(instance_, prop_)));
    case tkFloat:
        return FloatToStr(GetFloatProp(instance_, prop_));
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
        return GetStrProp(instance_, prop_);
    case tkVariant:
        return VarToStr(GetVariantProp(instance_, prop_));
    case tkClass: {
        // An empty reference still shows a class: the declared type's name stands in for the held
        // object's actual class, which may be a descendant.
        TObject* held = GetObjectProp(instance_, prop_);
        if (held) return QStringLiteral("(%1)").arg(held->ClassName());
        return QStringLiteral("(%1)").arg(type->TypeName());
    }
    default:
        return {};
    }
}

// Each case parses the text fully before calling SetValue, so text that fails to parse leaves the
// property untouched.
void TppInspectorItem::SetDisplayValue(const QString& text) {
    const TTypeInfo* type = prop_->PropType;
    switch (type->Kind) {
    case tkInteger:
    case tkInt64: {
        std::int64_t v = 0;
        if (!(type->IdentToInt && type->IdentToInt(text.trimmed(), v)) &&
            !TryStrToInt64(text.trimmed(), v)) {
            // A number that is no whole one in the range is refused with the range.
            double number = 0;
            // With 12.5 typed, both integer conversions fail but the float one succeeds.
            // CheckRange then throws if 12.5 lies outside the range; if it does not, the next line
            // still refuses it as no whole number.
            if (TryStrToFloat(text.trimmed(), number, FormatSettings())) CheckRange(number);
            RaiseNotANumber(text);
        }
        SetValue(v);
        return;
    }
    case tkChar:
    case tkWChar:
        // The text is not trimmed here, so a single space is a valid character. Empty text and
        // anything longer than one UTF-16 unit are refused.
        if (text.size() != 1) RaiseInvalidValue();
        SetValue(static_cast<std::int64_t>(text.at(0).unicode()));
        return;
    case tkEnumeration: {
        // A negative result marks a name the enumeration does not have.
        const std::int64_t v = type->EnumValue(text.trimmed());
        if (v < 0) RaiseInvalidValue();
        SetValue(v);
        return;
    }
    case tkSet: {
        std::uint32_t bits = 0;
        try {
            bits = StringToSet(type, text);
        } catch (const EPropertyConvertError&) {
            // Translates the set parser's exception into the EConvertError that SetDisplayValue
            // promises its callers.
            RaiseInvalidValue();
        }
        SetValue(static_cast<std::int64_t>(bits));
        return;
    }
    case tkFloat: {
        double v = 0;
        if (!TryStrToFloat(text.trimmed(), v, FormatSettings())) RaiseNotANumber(text);
        SetValue(v);
        return;
    }
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
        SetValue(text);
        return;
    case tkVariant:
        SetValue(Variant(text));
        return;
    default:
        throw EPropertyError(QStringLiteral("Property is read-only"));
    }
}

// Other kinds leave the list as it was; an item class with its own choices overrides this.
void TppInspectorItem::GetValueList(TStrings* list) const {
    const TTypeInfo* type = prop_->PropType;
    if (type->Kind == tkEnumeration)
        for (const QString& name : type->EnumNames)
            list->Add(name);
}

bool TppInspectorItem::Checked() const {
    return GetOrdProp(instance_, prop_) != 0;
}

void TppInspectorItem::SetChecked(bool value) {
    // Setting the state already shown writes nothing, so it causes no change announcement.
    if (Checked() == value) return;
    SetValue(static_cast<std::int64_t>(value ? 1 : 0));
}

QString TppJvInspectorFloatItem::DisplayValue() const {
    const TTypeInfo* type = Prop()->PropType;
    if (type->FloatType == ftCurr) {
        // Currency is read as Currency and not through the double that GetFloatProp returns.
        const Currency v = rl_detail::PropValueToCurrency(Value());
        return CurrToStrF(v, ffCurrency, 2);
    }
    const double v = GetFloatProp(Instance(), Prop());
    // Seven digits are what a single holds; an eighth shows its binary tail (41.803001).
    if (type->FloatType == ftSingle) return FloatToStrF(v, ffGeneral, 7, 0);
    return FloatToStrF(v, ffGeneral, 15, 0);
}

void TppJvInspectorFloatItem::SetDisplayValue(const QString& text) {
    double v = 0;
    if (!TryStrToFloat(text.trimmed(), v, FormatSettings())) RaiseNotANumber(text);
    // A number beyond the range its property declares is refused with the range first.
    CheckRange(v);
    // A Single takes only what fits it; a larger value would be stored as infinity.
    if (Prop()->PropType->FloatType == ftSingle && std::fabs(v) > FLT_MAX) RaiseNotANumber(text);
    if (Prop()->PropType->FloatType == ftCurr) {
        Currency c;
        try {
            // A double can be far larger than Currency holds; the conversion's exception is turned
            // into the same message as unreadable text.
            c = Currency::FromDouble(v);
        } catch (const Exception&) {
            RaiseNotANumber(text);
        }
        SetValue(c);
        return;
    }
    SetValue(v);
}

QString TppInspectorColorItem::DisplayValue() const {
    return ColorToString(static_cast<TColor>(GetOrdProp(Instance(), Prop())));
}

// Takes what StringToColor understands and reports its failure as an invalid property value.
void TppInspectorColorItem::SetDisplayValue(const QString& text) {
    TColor color = 0;
    try {
        color = StringToColor(text.trimmed());
    } catch (const EConvertError&) {
        RaiseInvalidValue();
    }
    SetValue(static_cast<std::int64_t>(color));
}

namespace {

// Guards the registry. Registry, Score and Best take no lock themselves, so their callers must
// hold it.
std::mutex registryLock;

std::vector<TppInspectorItemRegistration>& Registry() {
    // Built on first use, so registering does not depend on the order in which static objects are
    // initialised.
    static std::vector<TppInspectorItemRegistration> registry;
    return registry;
}

// Counts the class itself: a root class gives 1, its direct child 2, and null 0.
int Depth(TClass cls) {
    int depth = 0;
    for (; cls; cls = cls->ClassParent())
        ++depth;
    return depth;
}

// 0 when the registration does not serve the property; higher is more specific.
int Score(const TppInspectorItemRegistration& r, TObject* instance, const TPropInfo* prop) {
    // Starting at 1 lets a registration without criteria serve as a catch-all. Each criterion that
    // is set must match or the score is 0. The weights keep a stronger criterion ahead of the
    // weaker ones together: kind alone gives 2, a property class at depth 3 gives 1 + 10 + 3 = 14,
    // an exact type 1001, and a name with an instance class 110001.
    int score = 1;
    if (!r.PropName.isEmpty()) {
        if (r.PropName.compare(prop->Name, Qt::CaseInsensitive) != 0) return 0;
        score += 100000;
    }
    if (r.InstanceClass) {
        if (!instance || !instance->InheritsFrom(r.InstanceClass)) return 0;
        score += 10000;
    }
    if (r.Type) {
        if (r.Type != prop->PropType) return 0;
        score += 1000;
    }
    if (r.PropClass) {
        const TClass cls = prop->Kind() == tkClass ? prop->PropType->ClassType() : nullptr;
        if (!cls || !cls->InheritsFrom(r.PropClass)) return 0;
        // Adding the depth makes the nearest ancestor win when several registered classes fit the
        // property.
        score += 10 + Depth(r.PropClass);
    }
    if (r.Kind >= 0) {
        if (r.Kind != prop->Kind()) return 0;
        score += 1;
    }
    return score;
}

// The result points into the registry's vector, so it is valid only while the lock is held; a
// later registration may move the elements.
const TppInspectorItemRegistration* Best(TObject* instance, const TPropInfo* prop) {
    const TppInspectorItemRegistration* best = nullptr;
    int bestScore = 0;
    for (const TppInspectorItemRegistration& r : Registry()) {
        // Later registrations of the same weight replace earlier ones.
        const int score = Score(r, instance, prop);
        if (score > 0 && score >= bestScore) {
            best = &r;
            bestScore = score;
        }
    }
    return best;
}

} // namespace

void ppRegisterInspectorItem(TppInspectorItemRegistration registration) {
    std::scoped_lock lock(registryLock);
    Registry().push_back(std::move(registration));
}

void ppClearInspectorItems() {
    std::scoped_lock lock(registryLock);
    Registry().clear();
}

TppInspectorItem* ppCreateInspectorItem(TObject* inspected, TObject* instance,
                                        const TPropInfo* prop) {
    TppInspectorItemFactory create;
    {
        std::scoped_lock lock(registryLock);
        // The factory is copied out so that it runs after the lock is released. The mutex is not
        // recursive, and a factory that used the registry under it would deadlock.
        if (const TppInspectorItemRegistration* r = Best(instance, prop)) create = r->Create;
    }
    if (create) return create(inspected, instance, prop);
    return new TppInspectorItem(inspected, instance, prop);
}

QString ppInspectorItemClassName(TObject* instance, const TPropInfo* prop) {
    // The name is copied into the return value before the lock is released, so the caller keeps no
    // reference into the registry.
    std::scoped_lock lock(registryLock);
    const TppInspectorItemRegistration* r = Best(instance, prop);
    return r ? r->ItemClassName : QString();
}
