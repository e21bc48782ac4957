/*
 * Holds named, typed report parameters and the list that owns them, and exposes that list to
 * callers that reach its members by name. A parameter keeps its value as a variant already
 * converted to its data type, so setting either one goes through the same conversion routine. The
 * list always works with one spare parameter outside its children; in insert mode a lookup of an
 * unknown name hands out that spare, and it joins the list once it gets a real value. The by-name
 * class describes each member's parameters in one method and reads them by position in another, so
 * those two must change together.
 */
#include "report/foundation/parameters.h"

#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "report/foundation/errors.h"

namespace {
// The result has exactly the requested type, whatever type came in. The eight cases are the types
// GetVarTypeForDataType gives for supported data types; its varUnknown for the others ends in the
// exception here.
Variant ConvertTo(const Variant& v, TVarType type) {
    switch (type) {
    case varBoolean:
        return Variant(v.AsBoolean());
    case varDate:
        return Variant::FromDate(v.AsDate());
    case varInteger:
        return Variant(v.AsInteger());
    case varSingle:
        return Variant(static_cast<float>(v.AsDouble()));
    case varDouble:
        return Variant(v.AsDouble());
    case varCurrency:
        return Variant(v.AsCurrency());
    case varString:
        return Variant::FromString(v.AsString(), varString);
    case varInt64:
        return Variant(v.AsInt64());
    default:
        throw EVariantTypeCastError(
            QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                .arg(Variant::TypeName(v.VarType()), Variant::TypeName(type)));
    }
}

// SetDataType treats the three string kinds alike, since a value may have been stored as any of
// them.
bool IsStringVariant(const Variant& v) {
    return v.VarType() == varString || v.VarType() == varUString || v.VarType() == varOleStr;
}
} // namespace

// SetValue converts to the data type in force at that moment, so DataType has to be set before
// Value when both are being read in.
RL_DEFINE_CLASS(TppParameter) {
    b.Property("DataType", &TppParameter::DataType, &TppParameter::SetDataType).NoDefault();
    b.Property("Value", &TppParameter::Value, &TppParameter::SetValue);
    b.Property("PickList", &TppParameter::PickList, &TppParameter::SetPickList);
}

RL_DEFINE_CLASS(TppParameterList) {}
RL_DEFINE_CLASS(TraTppParameterListRTTI) {}

// These eight types must match the cases of GetVarTypeForDataType and ConvertTo. A type added only
// here would pass this test and then fail in conversion.
bool TppParameterDataTypeInfo::IsSupported(TppDataType dataType) {
    switch (dataType) {
    case dtBoolean:
    case dtDateTime:
    case dtInteger:
    case dtSingle:
    case dtDouble:
    case dtCurrency:
    case dtString:
    case dtLargeInt:
        return true;
    default:
        return false;
    }
}

// --- TppParameter -----------------------------------------------------------------------------

TppParameter::TppParameter(TComponent* owner)
    : TppRelative(owner), value_(Variant::FromString(QString(), varString)) {}

void TppParameter::BeforeDestruction() {
    FreeAndNil(pickList_);
    inherited::BeforeDestruction();
}

// Called by SetValue after the new value is stored, so a handler sees the finished state. The list
// relies on this to learn that its spare was used.
void TppParameter::DoOnChange() {
    if (onChange_) onChange_(this);
}

// Several variant types share one data type, so the mapping doesn't round-trip: varByte gives
// dtInteger, and GetVarTypeForDataType turns that into varInteger.
TppDataType TppParameter::GetDataTypeForVarType(TVarType varType) const {
    switch (static_cast<int>(varType)) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
        return dtInteger;
    case varSingle:
        return dtSingle;
    case varDouble:
        return dtDouble;
    case varCurrency:
        return dtCurrency;
    case varDate:
        return dtDateTime;
    case varOleStr:
    case 72: // the platform's string argument type
    case varString:
        return dtString;
    case varBoolean:
        return dtBoolean;
    case varInt64:
        return dtLargeInt;
    default:
        return dtNotKnown;
    }
}

TVarType TppParameter::GetVarTypeForDataType(TppDataType dataType) const {
    switch (dataType) {
    case dtBoolean:
        return varBoolean;
    case dtDateTime:
        return varDate;
    case dtInteger:
        return varInteger;
    case dtSingle:
        return varSingle;
    case dtDouble:
        return varDouble;
    case dtCurrency:
        return varCurrency;
    case dtString:
        return varString;
    case dtLargeInt:
        return varInt64;
    default:
        return varUnknown;
    }
}

// Null or empty input only raises the null flag: the previous value stays stored, no conversion
// runs and no change is reported. A spare parameter given null therefore doesn't join its list.
void TppParameter::SetValue(const Variant& value) {
    if (value.IsEmpty() || value.IsNull()) {
        null_ = true;
        return;
    }
    // The conversion finishes before any field changes, so when it throws, the old value and null
    // flag are kept.
    value_ = ConvertTo(value, GetVarTypeForDataType(dataType_));
    null_ = false;
    DoOnChange();
}

// Changing the type carries the stored value over to the new type. It neither reports a change nor
// touches the null flag.
void TppParameter::SetDataType(TppDataType value) {
    if (!TppParameterDataTypeInfo::IsSupported(value))
        throw EParameterError(
            QStringLiteral("TppParameter.SetDataType: %1 data type is not supported")
                .arg(TypeInfoOf<TppDataType>()->EnumName(value)));
    TComponentState state = ComponentState();
    // During loading only the type is recorded; the value that is read afterwards is converted by
    // SetValue.
    if (value != dataType_ && !state.Contains(csLoading) && !state.Contains(csReading)) {
        TVarType target = GetVarTypeForDataType(value);
        // An empty string has no number or date to convert, so it becomes the target type's zero:
        // "" changed to dtInteger gives 0.
        if (dataType_ == dtString && IsStringVariant(value_) && value_.AsString().isEmpty()) {
            value_ = ConvertTo(Variant(0), target);
        } else {
            bool zero = false;
            // The reverse of the case above: a zero becomes an empty string rather than "0", while
            // 5 becomes "5". A value that can't be read as a number counts as not zero and is
            // converted normally.
            if (value == dtString && !IsStringVariant(value_)) {
                try {
                    zero = value_.AsDouble() == 0;
                } catch (const Exception&) {
                    zero = false;
                }
            }
            value_ = zero ? Variant::FromString(QString(), varString) : ConvertTo(value_, target);
        }
    }
    // Set last, so a failed conversion leaves the old type together with the old value.
    dataType_ = value;
}

// Created on first use, even by a mere read, so callers never get null. The parameter owns the
// list and frees it in BeforeDestruction.
TStrings* TppParameter::PickList() const {
    if (!pickList_) pickList_ = NewObject<TStringList>();
    return pickList_;
}

// Copies the strings and doesn't take ownership of the argument; null empties the list.
void TppParameter::SetPickList(TStrings* value) {
    TStrings* list = PickList();
    if (value == list) return;
    if (value)
        list->Assign(value);
    else
        list->Clear();
}

void TppParameter::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TppParameter*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    SetName(src->Name());
    // Written directly rather than through SetDataType, which would first convert the old value,
    // and could fail on it, although SetValue is about to replace it.
    dataType_ = src->dataType_;
    null_ = src->null_;
    SetValue(src->value_);
    // The fields are tested instead of calling PickList(), so copying a parameter without a pick
    // list creates none on either side.
    if (src->pickList_)
        PickList()->Assign(src->pickList_);
    else if (pickList_)
        pickList_->Clear();
}

// --- TppParameterList -------------------------------------------------------------------------

TppParameterList::TppParameterList(TComponent* owner) : TppRelative(owner) {}

void TppParameterList::AfterConstruction() {
    inherited::AfterConstruction();
    NewSpare();
}

// The spare has neither owner nor parent, so nothing else would free it. Its handler is removed
// first so that it can't call back into a list being destroyed.
void TppParameterList::BeforeDestruction() {
    if (spare_) {
        spare_->SetOnChange(nullptr);
        FreeAndNil(spare_);
    }
    inherited::BeforeDestruction();
}

// Expects spare_ to be free for overwriting: a spare still held there would be lost.
void TppParameterList::NewSpare() {
    spare_ = NewObject<TppParameter>(nullptr);
    spare_->SetOnChange(TNotifyEvent(this, &TppParameterList::SpareChanged));
}

// Runs inside the spare's own SetValue, so the caller's pointer stays good and now refers to a
// listed parameter. The handler is removed because later changes of a listed parameter must not
// come back here.
void TppParameterList::SpareChanged(TObject* sender) {
    if (sender != spare_) return;
    TppParameter* joined = spare_;
    joined->SetOnChange(nullptr);
    // Until NewSpare runs the list has no spare; the spare_ test in GetItemForName covers that
    // gap.
    spare_ = nullptr;
    joined->SetParent(this);
    NewSpare();
}

// Ignores case, so "Total" finds "total". Only children are searched, so a spare that has been
// named but not given a value isn't found.
TppParameter* TppParameterList::Find(const QString& name) const {
    for (int i = 0; i < GetChildCount(); ++i) {
        auto* p = dynamic_cast<TppParameter*>(GetChild(i));
        if (p && p->Name().compare(name, Qt::CaseInsensitive) == 0) return p;
    }
    return nullptr;
}

// Outside insert mode an unknown name throws; callers that only want to test for a name should use
// InList.
TppParameter* TppParameterList::GetItemForName(const QString& name) {
    if (TppParameter* p = Find(name)) return p;
    if (insertMode_ && spare_) {
        // The same object serves each unknown name until it gets a value: asking for "A" and then
        // "B" without setting a value gives one parameter, now named "B". Don't keep the pointer
        // across lookups before setting a value.
        spare_->SetName(name);
        return spare_;
    }
    throw EParameterError(
        QStringLiteral("TppParameterList.GetItemForName: No parameter named, %1, exists")
            .arg(name));
}

// In insert mode, reading an unknown name returns the spare's value and renames the spare, but
// adds nothing to the list.
Variant TppParameterList::Values(const QString& name) {
    TppParameter* p = GetItemForName(name);
    return p ? p->Value() : Variant::FromString(QString(), varString);
}

// Names are unique without regard to case: adding "total" when "Total" exists throws. The holder
// frees the new parameter if naming or joining fails.
TppParameter* TppParameterList::Add(const QString& name) {
    if (InList(name))
        throw EParameterError(
            QStringLiteral("TppParameterList.Add: a Parameter named, %1, already exists.")
                .arg(name));
    TOwned<TppParameter> p(NewObject<TppParameter>(nullptr));
    // Named before it joins, so an invalid name leaves no nameless parameter behind.
    p->SetName(name);
    p->SetParent(this);
    return p.release();
}

TppParameter* TppParameterList::Add(const QString& name, TppDataType dataType,
                                    const Variant& value) {
    // The type goes first because SetValue converts to it. A null value leaves what SetDataType
    // produced and marks the parameter null.
    TppParameter* p = Add(name);
    p->SetDataType(dataType);
    p->SetValue(value);
    return p;
}

bool TppParameterList::InList(const QString& name) const {
    return Find(name) != nullptr;
}

// An unknown name does nothing. A found parameter is destroyed, so pointers to it held elsewhere
// become invalid.
void TppParameterList::Remove(const QString& name) {
    if (TppParameter* p = Find(name)) p->Free();
}

// Gives null when the child at that index is not a TppParameter; callers such as Assign have to
// test for it.
TppParameter* TppParameterList::ItemsByIndex(int index) const {
    return dynamic_cast<TppParameter*>(GetChild(index));
}

// Replaces the contents with new copies, so the two lists share no parameter objects; a null
// source just empties this one.
void TppParameterList::Assign(TPersistent* source) {
    if (!source) {
        Clear();
        return;
    }
    auto* src = dynamic_cast<TppParameterList*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    Clear();
    for (int i = 0; i < src->Count(); ++i) {
        TppParameter* from = src->ItemsByIndex(i);
        if (!from) continue;
        TOwned<TppParameter> p(NewObject<TppParameter>(Owner()));
        // Filled before it joins, so a parameter that fails to copy is freed by its holder and
        // never appears in the list half set.
        p->Assign(from);
        p->SetParent(this);
        p.release();
    }
}

// --- by-name access -----------------------------------------------------------------------------

TClass TraTppParameterListRTTI::DescribedClass() const {
    return TppParameterList::StaticClass();
}

// Names the inherited call already supplied are skipped, so none is listed twice.
void TraTppParameterListRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (!list) return;
    for (const char* n : {"Assign", "EqualTo", "AddName", "Add", "Clear", "InList", "Remove"})
        if (list->IndexOf(QLatin1String(n)) < 0) list->AddMethodName(QLatin1String(n));
    for (const char* n : {"Count", "InsertMode", "Items", "ItemsByIndex", "Values"})
        if (list->IndexOf(QLatin1String(n)) < 0) list->AddPropName(QLatin1String(n));
}

// The order of the entries is the calling convention: arguments first, then Result in the last
// place. For Add that is name 0, data type 1, value 2, result 3, the indexes CallMethod uses. An
// empty name stands for Values, the default member.
std::unique_ptr<TraParamList> TraTppParameterListRTTI::GetParams(const QString& name) const {
    auto list = std::make_unique<TraParamList>();
    TClass param = TppParameter::StaticClass();
    TClass paramList = TppParameterList::StaticClass();
    if (name.isEmpty() || raSameName(name, "Values")) {
        list->AppendParam("Name", daString);
        list->AppendParam("Result", daVariant);
    } else if (raSameName(name, "Items")) {
        list->AppendParam("Name", daString);
        list->AppendParam("Result", daClass, false, false, {}, param);
    } else if (raSameName(name, "ItemsByIndex")) {
        list->AppendParam("Index", daInteger);
        list->AppendParam("Result", daClass, false, false, {}, param);
    } else if (raSameName(name, "Assign")) {
        list->AppendParam("Source", daObjectInPlace, false, false, {}, paramList);
    } else if (raSameName(name, "EqualTo")) {
        list->AppendParam("Source", daObjectInPlace, false, false, {}, paramList);
        list->AppendParam("Result", daBoolean);
    } else if (raSameName(name, "AddName")) {
        list->AppendParam("Name", daString);
        list->AppendParam("Result", daClass, false, false, {}, param);
    } else if (raSameName(name, "Add")) {
        list->AppendParam("Name", daString);
        list->AppendParam("DataType", daEnumerated, false, false, "TppDataType");
        list->AppendParam("Value", daVariant);
        list->AppendParam("Result", daClass, false, false, {}, param);
    } else if (raSameName(name, "InList")) {
        list->AppendParam("Name", daString);
        list->AppendParam("Result", daBoolean);
    } else if (raSameName(name, "Remove")) {
        list->AppendParam("Name", daString);
    } else {
        return inherited::GetParams(name);
    }
    return list;
}

bool TraTppParameterListRTTI::GetPropDescription(TClass cls, const QString& name,
                                                 TraPropDescription& desc) const {
    // The last argument marks Count read-only, in line with SetPropValue, which refuses to write
    // it; InsertMode is writable.
    if (raSameName(name, "Count")) {
        InitPropRec(desc, QStringLiteral("Count"), daInteger, true);
    } else if (raSameName(name, "InsertMode")) {
        InitPropRec(desc, QStringLiteral("InsertMode"), daBoolean, false);
    } else if (name.isEmpty() || raSameName(name, "Values")) {
        InitMethodRec(desc, QStringLiteral("Values"));
    } else if (raSameName(name, "Items")) {
        InitMethodRec(desc, QStringLiteral("Items"));
    } else if (raSameName(name, "ItemsByIndex")) {
        InitMethodRec(desc, QStringLiteral("ItemsByIndex"));
    } else if (raSameName(name, "Clear")) {
        InitMethodParams(desc, QStringLiteral("Clear"), false);
    } else {
        for (const char* n : {"Assign", "EqualTo", "AddName", "Add", "InList", "Remove"}) {
            if (raSameName(name, n)) {
                InitMethodParams(desc, QLatin1String(n), true);
                return true;
            }
        }
        return inherited::GetPropDescription(cls, name, desc);
    }
    return true;
}

bool TraTppParameterListRTTI::CallMethod(TObject* obj, const QString& name,
                                         TraParamList* params) const {
    auto* list = dynamic_cast<TppParameterList*>(obj);
    if (!list) return inherited::CallMethod(obj, name, params);
    // Counts the result slot too, so Values needs 2 for its one argument. It must run before any
    // read or write of params, which may be null.
    auto need = [&](int n) {
        if (!params || params->Count() < n)
            throw EInvalidOperation(
                QStringLiteral("TraTppParameterListRTTI.CallMethod: %1 needs %2 parameters.")
                    .arg(name)
                    .arg(n));
    };
    // An argument that isn't a string reads as an empty name instead of raising an error.
    auto text = [&](int i) {
        TraValue v;
        params->ReadParamValue(i, v);
        const QString* s = std::get_if<QString>(&v);
        return s ? *s : QString();
    };
    if (name.isEmpty() || raSameName(name, "Values")) {
        need(2);
        params->WriteParamValue(1, list->Values(text(0)));
    } else if (raSameName(name, "Items")) {
        need(2);
        params->WriteParamValue(1, static_cast<TObject*>(list->GetItemForName(text(0))));
    } else if (raSameName(name, "ItemsByIndex")) {
        need(2);
        TraValue v;
        params->ReadParamValue(0, v);
        // An index of another type gives a null result rather than an exception.
        const auto* index = std::get_if<std::int32_t>(&v);
        params->WriteParamValue(
            1, static_cast<TObject*>(index ? list->ItemsByIndex(*index) : nullptr));
    } else if (raSameName(name, "AddName")) {
        // Members are chosen by name alone, so the two C++ overloads of Add need separate names:
        // AddName takes just a name, Add takes name, type and value.
        need(2);
        params->WriteParamValue(1, static_cast<TObject*>(list->Add(text(0))));
    } else if (raSameName(name, "Add")) {
        need(4);
        TraValue dt;
        TraValue value;
        params->ReadParamValue(1, dt);
        params->ReadParamValue(2, value);
        const auto* ord = std::get_if<std::uint8_t>(&dt);
        const auto* var = std::get_if<Variant>(&value);
        // The ordinal is checked before the cast, so no number beyond the enumeration's dtGUID
        // becomes a TppDataType. Types in range but unsupported are rejected later by SetDataType.
        if (!ord || *ord > dtGUID)
            throw EParameterError(QStringLiteral("TppParameterList.Add: invalid data type"));
        // A value argument that holds no Variant is passed as an empty one, which SetValue records
        // as null.
        params->WriteParamValue(
            3, static_cast<TObject*>(
                   list->Add(text(0), static_cast<TppDataType>(*ord), var ? *var : Variant())));
    } else if (raSameName(name, "InList")) {
        need(2);
        params->WriteParamValue(1, list->InList(text(0)));
    } else if (raSameName(name, "Remove")) {
        need(1);
        list->Remove(text(0));
    } else if (raSameName(name, "Clear")) {
        list->Clear();
    } else {
        return inherited::CallMethod(obj, name, params);
    }
    return true;
}

bool TraTppParameterListRTTI::GetPropValue(TObject* obj, const QString& name,
                                           TraValue& value) const {
    auto* list = dynamic_cast<TppParameterList*>(obj);
    if (list && raSameName(name, "Count")) {
        // Integers travel as 32-bit values here, the same type CallMethod expects for an index.
        value = static_cast<std::int32_t>(list->Count());
        return true;
    }
    if (list && raSameName(name, "InsertMode")) {
        value = list->InsertMode();
        return true;
    }
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppParameterListRTTI::SetPropValue(TObject* obj, const QString& name,
                                           const TraValue& value) const {
    auto* list = dynamic_cast<TppParameterList*>(obj);
    if (list && raSameName(name, "Count")) return false;
    if (list && raSameName(name, "InsertMode")) {
        const bool* b = std::get_if<bool>(&value);
        // A value that isn't a boolean is refused with false and the mode stays as it was.
        if (!b) return false;
        list->SetInsertMode(*b);
        return true;
    }
    return inherited::SetPropValue(obj, name, value);
}
