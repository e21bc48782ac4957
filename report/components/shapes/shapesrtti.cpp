/*
 * Lets the properties of lines and shapes be described, read and written by name. Three static
 * tables hold the rows for the graphic base, the shape and the line, each row with a getter and,
 * where writing is allowed, a setter that goes through the component's own Set method. A lookup
 * tries the table of its own class first and then the inherited class, so a name climbs from line
 * or shape to the graphic table and on to the general component. Because writes use the Set
 * methods, they are announced like any other edit.
 */
#include "report/components/shapes/shapesrtti.h"

#include "platform/graphics/graphics.h"
#include "report/components/shapes/line.h"
#include "report/components/shapes/shape.h"
#include "report/model/components/rttitable_p.h"

RL_DEFINE_CLASS(TraTppCustomGraphicRTTI) {}
RL_DEFINE_CLASS(TraTppShapeRTTI) {}
RL_DEFINE_CLASS(TraTppLineRTTI) {}

namespace {

using G = TppCustomGraphic;
using ShapeComponent = TppShape;
using L = TppLine;

// The member function is a template argument so that a plain function pointer can stand in the
// table. Null or an object of another class is refused before the component is touched. The call
// is virtual, so a descendant's override of SetBrush or SetPen runs; the base versions copy the
// tool, and the caller keeps its own.
template <class Tool, void (G::*Set)(Tool*)> bool SetTool(G* g, const TraValue& v) {
    auto* tool = dynamic_cast<Tool*>(raObject(v));
    if (!tool) return false;
    (g->*Set)(tool);
    return true;
}

// Built on the first call and shared from then on. These rows serve lines and shapes alike, so
// Brush can be reached by name on a line too, although TppLine does not register it as a property.
const TraTable<G>& GraphicTable() {
    static const TraTable<G> table = {
        {"Brush", daClass, false, [](G* g) { return raObj(g->Brush()); },
         &SetTool<TBrush, &G::SetBrush>, &TBrush::StaticClass},
        {"Pen", daClass, false, [](G* g) { return raObj(g->Pen()); }, &SetTool<TPen, &G::SetPen>,
         &TPen::StaticClass},
    };
    return table;
}

// The shape type crosses this interface as a byte and is turned back into the enumeration in the
// setter; the type name in the row identifies the enumeration.
const TraTable<ShapeComponent>& ShapeTable() {
    static const TraTable<ShapeComponent> table = {
        {"Shape", daEnumerated, false, [](ShapeComponent* s) { return raEnum(s->Shape()); },
         raSetter<ShapeComponent, std::uint8_t>(
             [](ShapeComponent* s, std::uint8_t v) { s->SetShape(TShapeType(v)); }),
         nullptr, "TShapeType"},
    };
    return table;
}

// Style here is the line's single or double style; the style of the pen belongs to the pen object,
// reached through the inherited Pen row.
const TraTable<L>& LineTable() {
    static const TraTable<L> table = {
        {"Position", daEnumerated, false, [](L* l) { return raEnum(l->Position()); },
         raSetter<L, std::uint8_t>(
             [](L* l, std::uint8_t v) { l->SetPosition(TppLinePositionType(v)); }),
         nullptr, "TppLinePositionType"},
        // The old name of Position, read only.
        {"LinePosition", daEnumerated, false, [](L* l) { return raEnum(l->Position()); }, nullptr,
         nullptr, "TppLinePositionType"},
        {"Style", daEnumerated, false, [](L* l) { return raEnum(l->Style()); },
         raSetter<L, std::uint8_t>([](L* l, std::uint8_t v) { l->SetStyle(TppLineStyleType(v)); }),
         nullptr, "TppLineStyleType"},
    };
    return table;
}

} // namespace

// --- graphic ------------------------------------------------------------------------------------

TClass TraTppCustomGraphicRTTI::DescribedClass() const {
    return TppCustomGraphic::StaticClass();
}

bool TraTppCustomGraphicRTTI::GetPropDescription(TClass cls, const QString& name,
                                                 TraPropDescription& desc) const {
    // The answer comes from the name alone for this table; cls matters only to the inherited
    // lookup.
    if (raDescribe(*this, GraphicTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTppCustomGraphicRTTI::GetPropValue(TObject* obj, const QString& name,
                                           TraValue& value) const {
    // The cast gives null for an object that is not a graphic. When the table yields no value, the
    // inherited class gets the same name and object.
    if (raRead(GraphicTable(), dynamic_cast<G*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppCustomGraphicRTTI::SetPropValue(TObject* obj, const QString& name,
                                           const TraValue& value) const {
    // Two results are needed: handled tells that this table dealt with the name, done whether the
    // write succeeded. A handled write that fails answers False at once and is not tried again in
    // the inherited class.
    bool handled = false;
    const bool done = raWriteThrough(GraphicTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}

// --- shape --------------------------------------------------------------------------------------

TClass TraTppShapeRTTI::DescribedClass() const {
    return TppShape::StaticClass();
}

bool TraTppShapeRTTI::GetPropDescription(TClass cls, const QString& name,
                                         TraPropDescription& desc) const {
    // Shape is looked for here, Brush and Pen one class up in the graphic table, and other names
    // beyond that.
    if (raDescribe(*this, ShapeTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTppShapeRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    if (raRead(ShapeTable(), dynamic_cast<ShapeComponent*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppShapeRTTI::SetPropValue(TObject* obj, const QString& name, const TraValue& value) const {
    // As for the graphic class, a failed write to a name of this table ends here.
    bool handled = false;
    const bool done = raWriteThrough(ShapeTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}

// --- line ---------------------------------------------------------------------------------------

TClass TraTppLineRTTI::DescribedClass() const {
    return TppLine::StaticClass();
}

bool TraTppLineRTTI::GetPropDescription(TClass cls, const QString& name,
                                        TraPropDescription& desc) const {
    // This table comes first, so a name it shares with an inherited one would mean the line's
    // property.
    if (raDescribe(*this, LineTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTppLineRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    // Position and LinePosition both read the same field, so the two names cannot disagree.
    if (raRead(LineTable(), dynamic_cast<L*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppLineRTTI::SetPropValue(TObject* obj, const QString& name, const TraValue& value) const {
    bool handled = false;
    // LinePosition has no setter in its row, so it cannot change the line; a write to the position
    // has to use the name Position.
    const bool done = raWriteThrough(LineTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}
