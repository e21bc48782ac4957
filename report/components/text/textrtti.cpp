/*
 * Describes, reads and writes the properties of text and memo components by name. Each class's
 * names sit in a table whose rows hold name, type, read-only flag, getter and, where there is one,
 * a setter. The description, read and write methods try their own table and pass a name it does
 * not settle to the inherited method, so a data-aware memo goes through its own table, then the
 * memo's, then the stretchable base. Events have no row and are matched by name ahead of the
 * tables. The tables are shared; the object to work on arrives with each read or write.
 */
#include "report/components/text/textrtti.h"

#include "platform/core/lists.h"
#include "platform/graphics/colors.h"
#include "report/components/text/customtext.h"
#include "report/components/text/dbmemo.h"
#include "report/foundation/eventids.h"
#include "report/foundation/units.h"
#include "report/model/components/rttitable_p.h"

#include <cmath>

// The bodies are empty because these three register no properties of their own: the names they
// serve belong to the components they describe.
RL_DEFINE_CLASS(TraTppCustomTextRTTI) {}
RL_DEFINE_CLASS(TraTppCustomMemoRTTI) {}
RL_DEFINE_CLASS(TraTppDBMemoRTTI) {}

namespace {

using T = TppCustomText;
using M = TppCustomMemo;
using DBMemo = TppDBMemo;

TraValue Bool(bool value) {
    return TraValue(value);
}

// A colour leaves as a plain integer and ColorSetter turns the integer back into a TColor, so the
// two must keep the same form.
TraValue ColorValue(TColor color) {
    return raInt(static_cast<int>(color));
}

// A colour travels whole, as an integer, under its type's name.
template <class C>
bool DescribeWithColor(const TraRTTI& rtti, const TraTable<C>& table, const QString& name,
                       TraPropDescription& desc) {
    if (!raDescribe(rtti, table, name, desc)) return false;
    // Done after raDescribe has filled desc, so the type name is added to a finished record.
    if (raSameName(name, "Color")) desc.EnumTypeName = QStringLiteral("TColor");
    return true;
}

template <class C> auto ColorSetter() {
    return raSetter<C, std::int32_t>([](C* c, std::int32_t v) { c->SetColor(TColor(v)); });
}

// Built once, on the first call, and shared from then on; the lambdas capture nothing, so the
// object comes in as their argument. A row without a setter, such as RotatedOriginLeft or
// Description, gives this table no way to write it. The read-only flag and the setter are
// independent, as the AutoSize row shows.
const TraTable<T>& TextTable() {
    static const TraTable<T> table = {
        {"RotatedOriginLeft", daInteger, true, [](T* t) { return raInt(t->RotatedOriginLeft()); }},
        {"RotatedOriginTop", daInteger, true, [](T* t) { return raInt(t->RotatedOriginTop()); }},
        // Described read-only, yet a write is carried out.
        {"AutoSize", daBoolean, true, [](T* t) { return Bool(t->AutoSize()); },
         raSetter<T, bool>([](T* t, bool v) { t->SetAutoSize(v); })},
        {"CharWrap", daBoolean, false, [](T* t) { return Bool(t->CharWrap()); },
         raSetter<T, bool>([](T* t, bool v) { t->SetCharWrap(v); })},
        {"Color", daInteger, false, [](T* t) { return ColorValue(t->Color()); }, ColorSetter<T>()},
        {"Description", daString, true, [](T* t) { return TraValue(t->GetDescription()); }},
        {"SaveOrder", daInteger, false, [](T* t) { return raInt(t->GetSaveOrder()); },
         raSetter<T, std::int32_t>(
             [](T* t, std::int32_t v) { t->SetSaveOrder(static_cast<std::int16_t>(v)); })},
        {"Save", daBoolean, false, [](T* t) { return Bool(t->Save()); },
         raSetter<T, bool>([](T* t, bool v) { t->SetSave(v); })},
        {"SaveLength", daInteger, false, [](T* t) { return raInt(t->SaveLength()); },
         raSetter<T, std::int32_t>([](T* t, std::int32_t v) { t->SetSaveLength(v); })},
        {"Text", daString, false, [](T* t) { return TraValue(t->GetText()); },
         raSetter<T, QString>([](T* t, const QString& v) { t->SetText(v); })},
        {"Transparent", daBoolean, false, [](T* t) { return Bool(t->Transparent()); },
         raSetter<T, bool>([](T* t, bool v) { t->SetTransparent(v); })},
    };
    return table;
}

// OnFormat carries -1 instead of a ppev constant. GetPropDescription compares these ids with
// ppevGetText, so an event added here that has parameters needs that test widened.
const TraEventName kTextEvents[] = {
    {"OnGetText", ppevGetText},
    {"OnFormat", -1},
};

// A string list property of a memo written through its setter.
template <void (M::*Set)(TStrings*)> bool SetList(M* m, const TraValue& v) {
    // A null object or one of another class fails the cast; the memo's setter is then not called
    // and the caller gets false.
    auto* list = dynamic_cast<TStrings*>(raObject(v));
    if (!list) return false;
    (m->*Set)(list);
    return true;
}

// CharWrap and Color have rows here as well as in the text table because the memo accessor does
// not descend from the text one. mmLeading and spLeading have no setter, so the leading is written
// through Leading.
const TraTable<M>& MemoTable() {
    static const TraTable<M> table = {
        {"CharWrap", daBoolean, false, [](M* m) { return Bool(m->CharWrap()); },
         raSetter<M, bool>([](M* m, bool v) { m->SetCharWrap(v); })},
        {"Color", daInteger, false, [](M* m) { return ColorValue(m->Color()); }, ColorSetter<M>()},
        {"Leading", daSingle, false, [](M* m) { return TraValue(m->GetLeading()); },
         raSetter<M, float>([](M* m, float v) { m->SetLeading(v); })},
        {"Lines", daClass, false, [](M* m) { return raObj(m->GetLines()); }, &SetList<&M::SetLines>,
         &TStrings::StaticClass},
        {"mmLeading", daInteger, true, [](M* m) { return raInt(m->mmLeading()); }},
        {"PrintLines", daClass, true, [](M* m) { return raObj(m->GetPrintLines()); }, nullptr,
         &TStrings::StaticClass},
        {"spLeading", daInteger, true,
         [](M* m) {
             // Converted to screen pixels first and rounded after. nearbyint follows the current
             // rounding mode, which by default sends halves to the even number: 2.5 gives 2 and
             // 3.5 gives 4.
             return raInt(static_cast<int>(std::nearbyint(
                 ppMMThousandthsToUnits(m->mmLeading(), utScreenPixels, 0, nullptr))));
         }},
        {"TabStopPositions", daClass, false, [](M* m) { return raObj(m->GetTabStopPositions()); },
         &SetList<&M::SetTabStopPositions>, &TStrings::StaticClass},
    };
    return table;
}

const TraTable<DBMemo>& DBMemoTable() {
    static const TraTable<DBMemo> table = {
        {"AutoDisplay", daBoolean, false, [](DBMemo* d) { return Bool(d->AutoDisplay()); },
         raSetter<DBMemo, bool>([](DBMemo* d, bool v) { d->SetAutoDisplay(v); })},
    };
    return table;
}

} // namespace

// --- text ---------------------------------------------------------------------------------------

TClass TraTppCustomTextRTTI::DescribedClass() const {
    return TppCustomText::StaticClass();
}

// The base adds its names first. Of the names in TextTable just the two origin positions are added
// here; the others can still be read by name.
void TraTppCustomTextRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (!list) return;
    list->AddPropName(QStringLiteral("RotatedOriginLeft"));
    list->AddPropName(QStringLiteral("RotatedOriginTop"));
}

void TraTppCustomTextRTTI::GetEventList(TObject* obj, TraPropList* list) const {
    inherited::GetEventList(obj, list);
    if (list) list->AddPropName(QStringLiteral("OnFormat"));
}

bool TraTppCustomTextRTTI::GetPropDescription(TClass cls, const QString& name,
                                              TraPropDescription& desc) const {
    // Events go first because TextTable has no row for them. The last argument comes out true for
    // OnGetText, the event GetParams builds a list for, and false for OnFormat.
    if (const TraEventName* e = raFindByName(kTextEvents, name)) {
        InitEventRec(desc, QLatin1String(e->Name), e->EventID, e->EventID == ppevGetText);
        return true;
    }
    if (DescribeWithColor(*this, TextTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

std::unique_ptr<TraParamList> TraTppCustomTextRTTI::GetParams(const QString& name) const {
    // Any other name, OnFormat included, is left to the base. The list is new for each call and
    // belongs to the caller.
    if (!raSameName(name, "OnGetText")) return inherited::GetParams(name);
    auto list = std::make_unique<TraParamList>();
    list->AppendParam(QStringLiteral("Text"), daString, true);
    return list;
}

bool TraTppCustomTextRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    // For an object that is not a TppCustomText the cast yields null, so the getters are not
    // handed a pointer of the wrong type.
    if (raRead(TextTable(), dynamic_cast<T*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppCustomTextRTTI::SetPropValue(TObject* obj, const QString& name,
                                        const TraValue& value) const {
    bool handled = false;
    // handled tells a name the table dealt with from one it does not know. Once it is true, done
    // is the answer even when false, so a write that failed here is not tried again by the base.
    const bool done = raWriteThrough(TextTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}

// --- memo ---------------------------------------------------------------------------------------

TClass TraTppCustomMemoRTTI::DescribedClass() const {
    return TppCustomMemo::StaticClass();
}

void TraTppCustomMemoRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    // Text has no row in MemoTable, so describing, reading and writing it fall to the base
    // methods.
    if (list) list->AddPropName(QStringLiteral("Text"));
}

bool TraTppCustomMemoRTTI::GetPropDescription(TClass cls, const QString& name,
                                              TraPropDescription& desc) const {
    if (DescribeWithColor(*this, MemoTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTppCustomMemoRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    if (raRead(MemoTable(), dynamic_cast<M*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppCustomMemoRTTI::SetPropValue(TObject* obj, const QString& name,
                                        const TraValue& value) const {
    bool handled = false;
    // Writes to Lines and TabStopPositions reach SetList from here.
    const bool done = raWriteThrough(MemoTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}

// --- data-aware memo ----------------------------------------------------------------------------

TClass TraTppDBMemoRTTI::DescribedClass() const {
    return TppDBMemo::StaticClass();
}

bool TraTppDBMemoRTTI::GetPropDescription(TClass cls, const QString& name,
                                          TraPropDescription& desc) const {
    // Tested by hand because the table holds no events. The true at the end goes with the
    // parameter list that GetParams returns for this name.
    if (raSameName(name, "OnGetMemo")) {
        InitEventRec(desc, QStringLiteral("OnGetMemo"), ppevGetMemo, true);
        return true;
    }
    // raDescribe is enough because this table has no colour row; Color is found one level up,
    // where DescribeWithColor adds its type name.
    if (raDescribe(*this, DBMemoTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

std::unique_ptr<TraParamList> TraTppDBMemoRTTI::GetParams(const QString& name) const {
    if (!raSameName(name, "OnGetMemo")) return inherited::GetParams(name);
    auto list = std::make_unique<TraParamList>();
    // daClass alone would leave the kind of object open, so the class is passed as well.
    list->AppendParam(QStringLiteral("Lines"), daClass, false, false, {}, TStrings::StaticClass());
    return list;
}

bool TraTppDBMemoRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    if (raRead(DBMemoTable(), dynamic_cast<DBMemo*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppDBMemoRTTI::SetPropValue(TObject* obj, const QString& name,
                                    const TraValue& value) const {
    bool handled = false;
    // AutoDisplay is settled here; a name such as Lines leaves handled false and goes on to the
    // memo's SetPropValue.
    const bool done = raWriteThrough(DBMemoTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}
