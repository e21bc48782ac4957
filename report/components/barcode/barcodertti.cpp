/*
 * Gives access by name to the published properties of a bar code. One table pairs each name and
 * type with a getter and a setter, and describing, reading and writing all look there first. What
 * the table does not answer goes on to the inherited class, so a new property needs only a table
 * entry.
 */
#include "report/components/barcode/barcodertti.h"

#include "report/components/barcode/barcode.h"
#include "report/model/components/rttitable_p.h"

RL_DEFINE_CLASS(TraTppBarCodeRTTI) {}

namespace {

using B = TppBarCode;

template <class T, class F> auto Setter(F f) {
    return raSetter<B, T>(f);
}

// The pointers are typed on the base class because that is the type &B::AutoEncode has for an
// inherited member; an accessor declared in TppBarCode itself would not convert.
TraTableEntry<B> Boolean(const char* name, bool (TppCustomBarCode::*get)() const,
                         void (TppCustomBarCode::*set)(bool)) {
    return {name, daBoolean, false, [get](B* b) { return TraValue((b->*get)()); },
            Setter<bool>([set](B* b, bool v) { (b->*set)(v); })};
}

// An ordinal beyond the type's last value is refused.
std::function<bool(B*, const TraValue&)> Ordinal(int last, void (*set)(B*, int)) {
    // The check comes before the setter's cast, so no number past the last value becomes an
    // enumeration value. An enumerator added after bcMSI is refused until the bound in the table
    // moves with it.
    return [last, set](B* b, const TraValue& v) {
        const std::uint8_t* ordinal = raOrdinal(v);
        if (!ordinal || *ordinal > last) return false;
        set(b, *ordinal);
        return true;
    };
}

const TraTable<B>& BarCodeTable() {
    // Built once, on the first call, and shared by all bar codes; the entries hold no object and
    // get theirs with each call.
    static const TraTable<B> table = {
        {"AddOnCode", daString, false, [](B* b) { return TraValue(b->AddOnCode()); },
         Setter<QString>([](B* b, const QString& v) { b->SetAddOnCode(v); })},
        {"Data", daString, false, [](B* b) { return TraValue(b->Data()); },
         Setter<QString>([](B* b, const QString& v) { b->SetData(v); })},
        Boolean("AutoEncode", &B::AutoEncode, &B::SetAutoEncode),
        Boolean("AutoSizeFont", &B::AutoSizeFont, &B::SetAutoSizeFont),
        Boolean("BearerBars", &B::BearerBars, &B::SetBearerBars),
        Boolean("CalcCheckDigit", &B::CalcCheckDigit, &B::SetCalcCheckDigit),
        Boolean("PrintHumanReadable", &B::PrintHumanReadable, &B::SetPrintHumanReadable),
        {"BarCodeType", daEnumerated, false, [](B* b) { return raEnum(b->BarCodeType()); },
         Ordinal(bcMSI, [](B* b, int v) { b->SetBarCodeType(TppBarCodeType(v)); }), nullptr,
         "TppBarCodeType"},
        // A colour travels whole, as an integer, under its type's name.
        {"BarColor", daInteger, false, [](B* b) { return raInt(b->BarColor()); },
         Setter<std::int32_t>([](B* b, std::int32_t v) { b->SetBarColor(TColor(v)); })},
        {"Orientation", daEnumerated, false, [](B* b) { return raEnum(b->Orientation()); },
         Ordinal(orBottomToTop, [](B* b, int v) { b->SetOrientation(TppBarCodeOrientation(v)); }),
         nullptr, "TppBarCodeOrientation"},
        {"BarWidth", daSingle, false, [](B* b) { return TraValue(b->GetBarWidth()); },
         Setter<float>([](B* b, float v) { b->SetBarWidth(v); })},
        {"WideBarRatio", daSingle, false, [](B* b) { return TraValue(b->GetWideBarRatio()); },
         Setter<float>([](B* b, float v) { b->SetWideBarRatio(v); })},
    };
    return table;
}

} // namespace

TClass TraTppBarCodeRTTI::DescribedClass() const {
    return TppBarCode::StaticClass();
}

bool TraTppBarCodeRTTI::GetPropDescription(TClass cls, const QString& name,
                                           TraPropDescription& desc) const {
    if (raDescribe(*this, BarCodeTable(), name, desc)) {
        // The table entry for BarColor carries no type name, so it is filled in here, once the
        // description has succeeded.
        if (raSameName(name, "BarColor")) desc.EnumTypeName = QStringLiteral("TColor");
        return true;
    }
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTppBarCodeRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    // The cast gives null for an object that is not a bar code.
    if (raRead(BarCodeTable(), dynamic_cast<B*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppBarCodeRTTI::SetPropValue(TObject* obj, const QString& name,
                                     const TraValue& value) const {
    // What decides on the inherited call is handled, not done: a write that was handled but failed
    // is reported as a failure and not tried again further up.
    bool handled = false;
    const bool done = raWriteThrough(BarCodeTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}
