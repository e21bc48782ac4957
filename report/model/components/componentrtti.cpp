/*
 * Makes properties and events of printables, components and stretchables reachable by name, so a
 * caller can describe, read or write them without compiling against the class that holds them.
 * Each of the three levels has its own table, whose rows pair a property name with its type, a
 * getter and, where writing is possible, a setter. A request searches the table of its own level
 * first and goes on to the inherited class when the name is not settled there. The tables are
 * built on first use and shared as constants afterwards. Events are kept in a separate list that
 * serves descriptions only.
 */
#include "report/model/components/componentrtti.h"

#include "platform/graphics/graphics.h"
#include "report/foundation/eventids.h"
#include "report/model/bands/band.h"
#include "report/model/components/rttitable_p.h"
#include "report/model/components/stretchable.h"
#include "report/model/data/datapipeline.h"
#include "report/model/groups/group.h"

RL_DEFINE_CLASS(TraTppPrintableRTTI) {}
RL_DEFINE_CLASS(TraTppComponentRTTI) {}
RL_DEFINE_CLASS(TraTppStretchableRTTI) {}

namespace {

using P = TppPrintable;
using C = TppComponent;
using Stretchable = TppStretchable;

// The bool parameter fixes the stored type: whatever a getter returns is converted to bool before
// the TraValue is built, which keeps the value in line with the daBoolean of its row.
TraValue ComponentBool(bool value) {
    return TraValue(value);
}

// Binds raSetter to TppPrintable so the rows below name only the value type. T has to be spelled
// out because it cannot be deduced from a lambda, and it must suit the lambda's second parameter.
// The other two tables call raSetter directly with their own class.
template <class T, class F> auto Setter(F f) {
    return raSetter<P, T>(f);
}

// A row reads: name, type, read-only flag, getter, setter, class of an object value, type name of
// an enumeration. Trailing entries may be left out, but a row that needs a later one fills the gap
// with nullptr, as Alignment does to reach its enumeration name. Position and size appear in three
// forms: Left and spLeft can be written, while mmLeft can only be read here.
const TraTable<P>& PrintableTable() {
    // Being local to the function, the table is built on the first call, once even with several
    // threads, and so does not depend on the order in which other files initialise their globals.
    static const TraTable<P> table = {
        {"Alignment", daEnumerated, false, [](P* p) { return raEnum(p->Alignment()); },
         Setter<std::uint8_t>([](P* p, std::uint8_t v) { p->SetAlignment(TAlignment(v)); }),
         nullptr, "TAlignment"},
        {"AutoSize", daBoolean, false, [](P* p) { return ComponentBool(p->AutoSize()); },
         Setter<bool>([](P* p, bool v) { p->SetAutoSize(v); })},
        {"Caption", daString, false, [](P* p) { return TraValue(p->GetCaption()); },
         Setter<QString>([](P* p, const QString& v) { p->SetCaption(v); })},
        {"DataField", daString, false, [](P* p) { return TraValue(p->DataField()); },
         Setter<QString>([](P* p, const QString& v) { p->SetDataField(v); })},
        {"DataPipeline", daClass, false, [](P* p) { return raObj(p->GetDataPipeline()); },
         [](P* p, const TraValue& v) {
             // The cast yields null both for an empty value and for an object of another class, so
             // either one reaches the setter as "no pipeline" and the row still answers true.
             p->SetDataPipeline(dynamic_cast<TppDataPipeline*>(raObject(v)));
             return true;
         },
         &TppDataPipeline::StaticClass},
        {"DefaultPropHint", daString, true, [](P* p) { return TraValue(p->GetDefaultPropHint()); }},
        {"DefaultPropName", daString, true, [](P* p) { return TraValue(p->DefaultPropName()); }},
        {"DefaultPropEditType", daEnumerated, true,
         [](P* p) { return raEnum(p->DefaultPropEditType()); }, nullptr, nullptr,
         "TppPropEditType"},
        {"Description", daString, true, [](P* p) { return TraValue(p->GetDescription()); }},
        {"DrawComponent", daBoolean, true, [](P* p) { return ComponentBool(p->DrawComponent()); }},
        {"Font", daClass, false, [](P* p) { return raObj(p->Font()); },
         [](P* p, const TraValue& v) {
             auto* font = dynamic_cast<TFont*>(raObject(v));
             // Unlike the pipeline, a font cannot be set to nothing: an empty value or an object
             // that is not a TFont ends here with false, and SetFont is not called.
             if (!font) return false;
             p->SetFont(font);
             return true;
         },
         &TFont::StaticClass},
        {"GenerationComplete", daBoolean, true,
         [](P* p) { return ComponentBool(p->GenerationComplete()); }},
        {"Height", daSingle, false, [](P* p) { return TraValue(p->GetHeight()); },
         Setter<float>([](P* p, float v) { p->SetHeight(v); })},
        {"Left", daSingle, false, [](P* p) { return TraValue(p->GetLeft()); },
         Setter<float>([](P* p, float v) { p->SetLeft(v); })},
        {"Top", daSingle, false, [](P* p) { return TraValue(p->GetTop()); },
         Setter<float>([](P* p, float v) { p->SetTop(v); })},
        {"Width", daSingle, false, [](P* p) { return TraValue(p->GetWidth()); },
         Setter<float>([](P* p, float v) { p->SetWidth(v); })},
        {"LookupPipeline", daBoolean, true,
         [](P* p) { return ComponentBool(p->LookupPipeline()); }},
        {"mmLeft", daInteger, true, [](P* p) { return raInt(p->mmLeft()); }},
        {"mmHeight", daInteger, true, [](P* p) { return raInt(p->mmHeight()); }},
        {"mmTop", daInteger, true, [](P* p) { return raInt(p->mmTop()); }},
        {"mmWidth", daInteger, true, [](P* p) { return raInt(p->mmWidth()); }},
        {"OutOfSpace", daBoolean, true, [](P* p) { return ComponentBool(p->OutOfSpace()); }},
        {"OverFlow", daBoolean, true, [](P* p) { return ComponentBool(p->OverFlow()); }},
        {"ParentHeight", daBoolean, false, [](P* p) { return ComponentBool(p->ParentHeight()); },
         Setter<bool>([](P* p, bool v) { p->SetParentHeight(v); })},
        {"ParentWidth", daBoolean, false, [](P* p) { return ComponentBool(p->ParentWidth()); },
         Setter<bool>([](P* p, bool v) { p->SetParentWidth(v); })},
        {"ReprintOnOverFlow", daBoolean, false,
         [](P* p) { return ComponentBool(p->ReprintOnOverFlow()); },
         Setter<bool>([](P* p, bool v) { p->SetReprintOnOverFlow(v); })},
        {"StretchWithParent", daBoolean, false,
         [](P* p) { return ComponentBool(p->StretchWithParent()); },
         Setter<bool>([](P* p, bool v) { p->SetStretchWithParent(v); })},
        {"ResetOnCompute", daBoolean, true,
         [](P* p) { return ComponentBool(p->ResetOnCompute()); }},
        {"ShiftWithParent", daBoolean, false,
         [](P* p) { return ComponentBool(p->GetShiftWithParent()); },
         Setter<bool>([](P* p, bool v) { p->SetShiftWithParent(v); })},
        {"SpaceUsed", daInteger, true, [](P* p) { return raInt(p->SpaceUsed()); }},
        {"spLeft", daInteger, false, [](P* p) { return raInt(p->GetSpLeft()); },
         Setter<std::int32_t>([](P* p, std::int32_t v) { p->SetSpLeft(v); })},
        {"spHeight", daInteger, false, [](P* p) { return raInt(p->GetSpHeight()); },
         Setter<std::int32_t>([](P* p, std::int32_t v) { p->SetSpHeight(v); })},
        {"spTop", daInteger, false, [](P* p) { return raInt(p->GetSpTop()); },
         Setter<std::int32_t>([](P* p, std::int32_t v) { p->SetSpTop(v); })},
        {"spWidth", daInteger, false, [](P* p) { return raInt(p->GetSpWidth()); },
         Setter<std::int32_t>([](P* p, std::int32_t v) { p->SetSpWidth(v); })},
        {"Text", daString, false, [](P* p) { return TraValue(p->GetText()); },
         Setter<QString>([](P* p, const QString& v) { p->SetText(v); })},
        {"Units", daEnumerated, false, [](P* p) { return raEnum(p->Units()); },
         Setter<std::uint8_t>([](P* p, std::uint8_t v) { p->SetUnits(TppUnitType(v)); }), nullptr,
         "TppUnitType"},
        {"Visible", daBoolean, false, [](P* p) { return ComponentBool(p->Visible()); },
         Setter<bool>([](P* p, bool v) { p->SetVisible(v); })},
        {"WordWrap", daBoolean, false, [](P* p) { return ComponentBool(p->WordWrap()); },
         Setter<bool>([](P* p, bool v) { p->SetWordWrap(v); })},
        {"ZOrder", daInteger, true, [](P* p) { return raInt(p->ZOrder()); }},
    };
    return table;
}

// These names have no row in PrintableTable. They are found by GetPropDescription, while reading
// or writing one as a property value is left to the inherited class.
const TraEventName kPrintableEvents[] = {
    {"OnPrint", ppevPrint},
    {"OnDrawCommandCreate", ppevDrawCommandCreate},
    {"OnDrawCommandClick", ppevDrawCommandClick},
};

// The anchor names and the exact set each stands for.
struct TAnchorName {
    // Plain Latin-1 text, since GetPropList wraps it in QLatin1String.
    const char* Name;
    // The whole set, compared for equality and not for membership. With left and top anchored,
    // AnchorLeftTop reads true while AnchorLeft and AnchorTop read false.
    TppAnchors Anchors;
};
// Nothing, left or right combined with nothing, top or bottom gives 3 x 3 = 9 sets, all listed
// here. Pairs of opposite edges are absent because SetAnchors refuses them, so a set it accepts
// matches exactly one name. Both ComponentTable and GetPropList walk this array, so an entry added
// here appears in both.
const TAnchorName kAnchorNames[] = {
    {"AnchorNone", TppAnchors{}},
    {"AnchorLeft", TppAnchors{atLeft}},
    {"AnchorTop", TppAnchors{atTop}},
    {"AnchorRight", TppAnchors{atRight}},
    {"AnchorBottom", TppAnchors{atBottom}},
    {"AnchorLeftTop", TppAnchors{atLeft, atTop}},
    {"AnchorRightTop", TppAnchors{atRight, atTop}},
    {"AnchorLeftBottom", TppAnchors{atLeft, atBottom}},
    {"AnchorRightBottom", TppAnchors{atRight, atBottom}},
};

const TraTable<C>& ComponentTable() {
    // The lambda is called on the spot and only once. It lets the table be filled in two steps,
    // fixed rows and then anchor rows, and still end up const.
    static const TraTable<C> table = [] {
        TraTable<C> t = {
            {"Band", daClass, false, [](C* c) { return raObj(c->Band()); },
             [](C* c, const TraValue& v) {
                 // An empty value or an object that is not a TppBand arrives as null, which asks
                 // for no band. The row answers true in either case.
                 c->SetBand(dynamic_cast<TppBand*>(raObject(v)));
                 return true;
             },
             &TppBand::StaticClass},
            {"BandType", daEnumerated, true, [](C* c) { return raEnum(c->BandType()); }, nullptr,
             nullptr, "TppBandType"},
            {"Index", daInteger, true, [](C* c) { return raInt(c->GetIndex()); }},
            {"NextSibling", daClass, true, [](C* c) { return raObj(c->GetNextSibling()); }, nullptr,
             &TppComponent::StaticClass},
            {"ParentIndex", daInteger, true, [](C* c) { return raInt(c->GetParentIndex()); }},
            {"GroupNo", daInteger, true, [](C* c) { return raInt(c->GroupNo()); }},
            {"Parent", daClass, true, [](C* c) { return raObj(c->GetParent()); }, nullptr,
             &TComponent::StaticClass},
            {"ParentDataPipeline", daBoolean, false,
             [](C* c) { return TraValue(c->ParentDataPipeline()); },
             raSetter<C, bool>([](C* c, bool v) { c->SetParentDataPipeline(v); })},
            {"Region", daClass, false, [](C* c) { return raObj(c->Region()); },
             [](C* c, const TraValue& v) {
                 // True means that the setter was called, not that the region changed. SetRegion
                 // refuses some components without effect, such as the component itself or a
                 // region it holds, so a caller that needs to know must read Region back.
                 c->SetRegion(dynamic_cast<TppComponent*>(raObject(v)));
                 return true;
             },
             &TppComponent::StaticClass},
            // Described read-only, yet a write is carried out.
            {"ResetGroup", daClass, true, [](C* c) { return raObj(c->ResetGroup()); },
             [](C* c, const TraValue& v) {
                 c->SetResetGroup(dynamic_cast<TppGroup*>(raObject(v)));
                 return true;
             },
             &TppGroup::StaticClass},
        };
        for (const TAnchorName& a : kAnchorNames) {
            // A local copy that the lambdas capture by value. They live on in the static table
            // after this iteration has ended, so a captured reference to the local would dangle.
            const TppAnchors anchors = a.Anchors;
            // Any Boolean written sets exactly that set.
            t.push_back({a.Name, daBoolean, false,
                         [anchors](C* c) { return TraValue(c->Anchors() == anchors); },
                         [anchors](C* c, const TraValue& v) {
                             // A value that fails this test leaves the anchors untouched and the
                             // write reports false.
                             if (!raBool(v)) return false;
                             // The set replaces the present anchors and is not added to them:
                             // writing AnchorRight to a component anchored left and top leaves it
                             // anchored right only.
                             c->SetAnchors(anchors);
                             return true;
                         }});
        }
        return t;
    }();
    return table;
}

// Only KeepTogether, ShiftRelativeTo and Stretch have a setter. The remaining rows show layout
// state and can just be read. Note the near twins: KeepTogether is the writable setting,
// KeptTogether a read-only value.
const TraTable<Stretchable>& StretchableTable() {
    static const TraTable<Stretchable> table = {
        {"CurrentPosition", daInteger, true,
         [](Stretchable* s) { return raInt(s->CurrentPosition()); }},
        {"mmBottomOffset", daInteger, true,
         [](Stretchable* s) { return raInt(s->mmBottomOffset()); }},
        {"mmOverFlowOffset", daInteger, true,
         [](Stretchable* s) { return raInt(s->mmOverFlowOffset()); }},
        {"mmStopPosition", daInteger, true,
         [](Stretchable* s) { return raInt(s->mmStopPosition()); }},
        {"KeepTogether", daBoolean, false,
         [](Stretchable* s) { return TraValue(s->KeepTogether()); },
         raSetter<Stretchable, bool>([](Stretchable* s, bool v) { s->SetKeepTogether(v); })},
        {"KeptTogether", daBoolean, true,
         [](Stretchable* s) { return TraValue(s->KeptTogether()); }},
        {"PageBottom", daInteger, true, [](Stretchable* s) { return raInt(s->PageBottom()); }},
        {"PartialAdjustment", daInteger, true,
         [](Stretchable* s) { return raInt(s->PartialAdjustment()); }},
        {"PartialGeneration", daBoolean, true,
         [](Stretchable* s) { return TraValue(s->PartialGeneration()); }},
        {"ShifterCount", daInteger, true, [](Stretchable* s) { return raInt(s->ShifterCount()); }},
        {"ShiftRelativeTo", daClass, false,
         [](Stretchable* s) { return raObj(s->GetShiftRelativeTo()); },
         [](Stretchable* s, const TraValue& v) {
             // As with the other object rows, a value that is not a stretchable becomes null and
             // is passed on as such, with true as the answer.
             s->SetShiftRelativeTo(dynamic_cast<TppStretchable*>(raObject(v)));
             return true;
         },
         &TppStretchable::StaticClass},
        {"Stretch", daBoolean, false, [](Stretchable* s) { return TraValue(s->Stretch()); },
         raSetter<Stretchable, bool>([](Stretchable* s, bool v) { s->SetStretch(v); })},
    };
    return table;
}

} // namespace

// --- printable ----------------------------------------------------------------------------------

TClass TraTppPrintableRTTI::DescribedClass() const {
    return TppPrintable::StaticClass();
}

// The event list is asked first, then the table, then the inherited class, and the first match
// ends the search. The class argument is not examined here, only handed on.
bool TraTppPrintableRTTI::GetPropDescription(TClass cls, const QString& name,
                                             TraPropDescription& desc) const {
    if (const TraEventName* e = raFindByName(kPrintableEvents, name)) {
        // The last argument is false for OnPrint and true for the two draw command events, the
        // same two that GetParams builds a list for. An event added to kPrintableEvents gets true
        // unless this comparison is changed too.
        InitEventRec(desc, QLatin1String(e->Name), e->EventID, e->EventID != ppevPrint);
        return true;
    }
    if (raDescribe(*this, PrintableTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

// Both draw command events share one signature, a single object parameter. The list is made anew
// for each call and belongs to the caller.
std::unique_ptr<TraParamList> TraTppPrintableRTTI::GetParams(const QString& name) const {
    if (!raSameName(name, "OnDrawCommandCreate") && !raSameName(name, "OnDrawCommandClick"))
        return inherited::GetParams(name);
    auto list = std::make_unique<TraParamList>();
    // The parameter is declared with the class TObject, so the description promises nothing more
    // specific about the object.
    list->AppendParam(QStringLiteral("aDrawCommand"), daClass, false, false, {},
                      TObject::StaticClass());
    return list;
}

// The cast turns an object that is not a printable into null for raRead. The inherited class still
// receives the original pointer if the table does not answer.
bool TraTppPrintableRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    if (raRead(PrintableTable(), dynamic_cast<P*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppPrintableRTTI::SetPropValue(TObject* obj, const QString& name,
                                       const TraValue& value) const {
    // Two answers are needed: handled tells whether the request was settled at this level, done
    // whether the write succeeded. With done alone, a refused write could not be told from an
    // unknown name and would be tried again further up.
    bool handled = false;
    const bool done = raWriteThrough(PrintableTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}

// --- component ----------------------------------------------------------------------------------

TClass TraTppComponentRTTI::DescribedClass() const {
    return TppComponent::StaticClass();
}

// Adds Band and the anchor names to what the inherited class lists. Other rows of ComponentTable,
// such as Region or ParentIndex, are not added here although they can be described and read by
// name.
void TraTppComponentRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    // Checked only after the inherited call, which therefore runs even when there is no list.
    if (!list) return;
    list->AddPropName(QStringLiteral("Band"));
    for (const TAnchorName& a : kAnchorNames)
        list->AddPropName(QLatin1String(a.Name));
}

// A name found in ComponentTable hides one of the same name in the inherited class. The same order
// holds for reading and writing below.
bool TraTppComponentRTTI::GetPropDescription(TClass cls, const QString& name,
                                             TraPropDescription& desc) const {
    if (raDescribe(*this, ComponentTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTppComponentRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    if (raRead(ComponentTable(), dynamic_cast<C*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppComponentRTTI::SetPropValue(TObject* obj, const QString& name,
                                       const TraValue& value) const {
    bool handled = false;
    // The object is passed uncast, unlike in GetPropValue, and once handled is set the result is
    // final even when it is false.
    const bool done = raWriteThrough(ComponentTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}

// --- stretchable --------------------------------------------------------------------------------

TClass TraTppStretchableRTTI::DescribedClass() const {
    return TppStretchable::StaticClass();
}

// Only the names of StretchableTable are settled here. Anything else, such as a general property
// like Visible, is passed to the inherited class.
bool TraTppStretchableRTTI::GetPropDescription(TClass cls, const QString& name,
                                               TraPropDescription& desc) const {
    if (raDescribe(*this, StretchableTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTppStretchableRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    // An object of another class reaches raRead as null, while the fallback below gets the pointer
    // as it came in.
    if (raRead(StretchableTable(), dynamic_cast<Stretchable*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppStretchableRTTI::SetPropValue(TObject* obj, const QString& name,
                                         const TraValue& value) const {
    // Starts as false so that the inherited class gets its turn unless raWriteThrough claims the
    // name.
    bool handled = false;
    const bool done = raWriteThrough(StretchableTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}
