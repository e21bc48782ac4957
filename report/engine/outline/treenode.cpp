/*
 * Gives tree nodes their navigation and makes it reachable by name. The walks are built from three
 * steps, to the parent, to a child by index and to the position among siblings, and GetNext and
 * GetPrevious use them to go through the tree depth first, a parent before its children. The RTTI
 * class announces the names in GetPropList, gives their shape in GetPropDescription and GetParams,
 * and acts on them in GetPropValue, SetPropValue and CallMethod; names it does not handle go to
 * the inherited class.
 */
#include "report/engine/outline/treenode.h"

#include "platform/core/exceptions.h"

#include <array>

RL_DEFINE_CLASS(TppTreeNode) {}

TppTreeNode::TppTreeNode(TComponent* owner) : TppRelative(owner) {}

void TppTreeNode::Assign(TPersistent* source) {
    if (dynamic_cast<TppTreeNode*>(source)) return;
    inherited::Assign(source);
}

TppTreeNode* TppTreeNode::ParentNode() const {
    return dynamic_cast<TppTreeNode*>(Parent());
}

void TppTreeNode::SetParentNode(TppTreeNode* parent) {
    SetParent(parent);
}

TppTreeNode* TppTreeNode::ChildNodes(int index) const {
    // Expanding first lets the index reach children that had no node until now; a child that is no
    // tree node reads as null.
    ExpandChildren();
    return dynamic_cast<TppTreeNode*>(GetChild(index));
}

// Counts descendants without the node itself: two children, one of them with three leaves, give (1
// + 3) + (1 + 0) = 5.
int TppTreeNode::AbsoluteChildNodeCount() const {
    int count = 0;
    for (int i = 0; i < ChildNodeCount(); ++i)
        if (TppTreeNode* child = ChildNodes(i)) count += 1 + child->AbsoluteChildNodeCount();
    return count;
}

int TppTreeNode::Level() const {
    int level = 0;
    for (TppTreeNode* node = ParentNode(); node; node = node->ParentNode())
        ++level;
    return level;
}

// Follows last children down to a leaf, the node that comes last in a depth-first walk of the
// subtree. A node without children answers null, not itself.
TppTreeNode* TppTreeNode::GetLastChildDescendent() const {
    TppTreeNode* node = GetLastChild();
    while (node && node->GetLastChild())
        node = node->GetLastChild();
    return node;
}

TppTreeNode* TppTreeNode::GetNextSibling() const {
    TppTreeNode* parent = ParentNode();
    // For the last child the index is one past the end; no bound is checked here, so the answer is
    // left to GetChild.
    return parent ? parent->ChildNodes(GetPosition() + 1) : nullptr;
}

TppTreeNode* TppTreeNode::GetPreviousSibling() const {
    TppTreeNode* parent = ParentNode();
    const int position = GetPosition();
    return parent && position > 0 ? parent->ChildNodes(position - 1) : nullptr;
}

// Takes the first child, else the next sibling of the node or of its nearest ancestor that has
// one. In A(B(C), D) the walk from C finds no sibling, climbs to B and answers D. It does not stop
// at the end of a subtree, and gives null after the last node of the tree.
TppTreeNode* TppTreeNode::GetNext() const {
    if (TppTreeNode* child = GetFirstChild()) return child;
    for (const TppTreeNode* node = this; node; node = node->ParentNode())
        if (TppTreeNode* sibling = node->GetNextSibling()) return sibling;
    return nullptr;
}

// The reverse of GetNext: in A(B(C), D) the node before D is C, the last descendant of its sibling
// B, and before B comes its parent A.
TppTreeNode* TppTreeNode::GetPrevious() const {
    TppTreeNode* sibling = GetPreviousSibling();
    if (!sibling) return ParentNode();
    TppTreeNode* last = sibling->GetLastChildDescendent();
    return last ? last : sibling;
}

TppTreeNode* TppTreeNode::Add() {
    // Creating through the node's own class gives the child the same type, so a derived node gets
    // derived children. The child starts without an owner.
    auto* node = static_cast<TppTreeNode*>(ClassType()->Create(nullptr));
    node->SetParentNode(this);
    return node;
}

// Each clone takes what its class's Assign copies; with recurse the children are then cloned under
// it in order. Without recurse the clone gets no children, and a null newParent leaves it
// unattached.
TppTreeNode* TppTreeNode::CloneNode(TppTreeNode* newParent, bool recurse) {
    auto* node = static_cast<TppTreeNode*>(ClassType()->Create(nullptr));
    node->Assign(this);
    node->SetParentNode(newParent);
    if (recurse)
        for (int i = 0; i < ChildNodeCount(); ++i)
            if (TppTreeNode* child = ChildNodes(i)) child->CloneNode(node, true);
    return node;
}

// --- TraTppTreeNodeRTTI -------------------------------------------------------------------------

namespace {

using N = TppTreeNode;

const std::array<const char*, 5> kProps = {"AbsoluteChildNodeCount", "ChildNodeCount", "ChildNodes",
                                           "Level", "ParentNode"};

// Methods without parameters that answer a node.
struct TWalk {
    const char* Name;
    TppTreeNode* (N::*Walk)() const;
};
const std::array<TWalk, 7> kWalks = {{{"GetFirstChild", &N::GetFirstChild},
                                      {"GetLastChild", &N::GetLastChild},
                                      {"GetLastChildDescendent", &N::GetLastChildDescendent},
                                      {"GetNext", &N::GetNext},
                                      {"GetNextSibling", &N::GetNextSibling},
                                      {"GetPrevious", &N::GetPrevious},
                                      {"GetPreviousSibling", &N::GetPreviousSibling}}};

const TWalk* FindWalk(const QString& name) {
    for (const TWalk& walk : kWalks)
        if (raSameName(name, walk.Name)) return &walk;
    return nullptr;
}

// ChildNodes is not among these: it takes an index and is described apart, so CallMethod tests for
// it as well.
bool IsMethod(const QString& name) {
    return FindWalk(name) || raSameName(name, "Add") || raSameName(name, "Assign") ||
           raSameName(name, "CloneNode");
}

// The count includes the slot for the result where there is one, so a walk without arguments still
// needs 1.
void NeedParams(TraParamList* params, const QString& name, int count) {
    if (!params || params->Count() < count)
        throw EInvalidOperation(
            QStringLiteral("TraTppTreeNodeRTTI.CallMethod: %1 needs %2 parameters.")
                .arg(name)
                .arg(count));
}

TraValue ParamValue(TraParamList* params, int index) {
    TraValue value;
    params->ReadParamValue(index, value);
    return value;
}

// Answers null both for a null object and for a value of another type, so the caller cannot tell
// the two apart.
TObject* ObjectParam(TraParamList* params, int index) {
    const TraValue value = ParamValue(params, index);
    const auto* object = std::get_if<TObject*>(&value);
    return object ? *object : nullptr;
}

} // namespace

RL_DEFINE_CLASS(TraTppTreeNodeRTTI) {}

TClass TraTppTreeNodeRTTI::DescribedClass() const {
    return TppTreeNode::StaticClass();
}

void TraTppTreeNodeRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    for (const char* name : kProps)
        list->AddPropName(QLatin1String(name));
    for (const char* name : {"Add", "Assign", "CloneNode"})
        list->AddMethodName(QLatin1String(name));
    for (const TWalk& walk : kWalks)
        list->AddMethodName(QLatin1String(walk.Name));
}

bool TraTppTreeNodeRTTI::GetPropDescription(TClass cls, const QString& name,
                                            TraPropDescription& desc) const {
    if (raSameName(name, "AbsoluteChildNodeCount") || raSameName(name, "ChildNodeCount") ||
        raSameName(name, "Level")) {
        for (const char* n : kProps)
            if (raSameName(name, n)) InitPropRec(desc, QLatin1String(n), daInteger, true);
    } else if (raSameName(name, "ParentNode")) {
        InitClassPropRec(desc, QStringLiteral("ParentNode"), TppTreeNode::StaticClass(), false);
    } else if (raSameName(name, "ChildNodes")) {
        InitMethodRec(desc, QStringLiteral("ChildNodes"));
    } else if (IsMethod(name)) {
        const TWalk* walk = FindWalk(name);
        InitMethodParams(desc, walk ? QLatin1String(walk->Name) : name, true);
    } else {
        return inherited::GetPropDescription(cls, name, desc);
    }
    return true;
}

// The order here is the index CallMethod uses: CloneNode has aNewParent at 0, aRecurse at 1 and
// Result at 2. Assign has no Result.
std::unique_ptr<TraParamList> TraTppTreeNodeRTTI::GetParams(const QString& name) const {
    auto list = std::make_unique<TraParamList>();
    const TClass node = TppTreeNode::StaticClass();
    if (raSameName(name, "ChildNodes")) {
        list->AppendParam(QStringLiteral("Index"), daInteger);
        list->AppendParam(QStringLiteral("Result"), daClass, false, false, {}, node);
    } else if (raSameName(name, "Assign")) {
        list->AppendParam(QStringLiteral("Source"), daClass, false, false, {},
                          TPersistent::StaticClass());
    } else if (raSameName(name, "CloneNode")) {
        list->AppendParam(QStringLiteral("aNewParent"), daClass, false, false, {}, node);
        list->AppendParam(QStringLiteral("aRecurse"), daBoolean);
        list->AppendParam(QStringLiteral("Result"), daClass, false, false, {}, node);
    } else if (raSameName(name, "Add") || FindWalk(name)) {
        list->AppendParam(QStringLiteral("Result"), daClass, false, false, {}, node);
    } else {
        return inherited::GetParams(name);
    }
    return list;
}

bool TraTppTreeNodeRTTI::CallMethod(TObject* obj, const QString& name, TraParamList* params) const {
    auto* node = dynamic_cast<N*>(obj);
    if (!node || !(IsMethod(name) || raSameName(name, "ChildNodes")))
        return inherited::CallMethod(obj, name, params);
    if (const TWalk* walk = FindWalk(name)) {
        NeedParams(params, name, 1);
        params->WriteParamValue(0, static_cast<TObject*>((node->*walk->Walk)()));
    } else if (raSameName(name, "Add")) {
        NeedParams(params, name, 1);
        params->WriteParamValue(0, static_cast<TObject*>(node->Add()));
    } else if (raSameName(name, "Assign")) {
        NeedParams(params, name, 1);
        node->Assign(dynamic_cast<TPersistent*>(ObjectParam(params, 0)));
    } else if (raSameName(name, "CloneNode")) {
        NeedParams(params, name, 3);
        const TraValue recurse = ParamValue(params, 1);
        // A value that is no bool counts as false, so the clone is then made without children.
        const bool* deep = std::get_if<bool>(&recurse);
        TppTreeNode* clone =
            node->CloneNode(dynamic_cast<TppTreeNode*>(ObjectParam(params, 0)), deep && *deep);
        params->WriteParamValue(2, static_cast<TObject*>(clone));
    } else {
        NeedParams(params, name, 2);
        const TraValue index = ParamValue(params, 0);
        // An index of another type answers null instead of raising an error.
        const auto* i = std::get_if<std::int32_t>(&index);
        params->WriteParamValue(1, static_cast<TObject*>(i ? node->ChildNodes(*i) : nullptr));
    }
    return true;
}

bool TraTppTreeNodeRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    auto* node = dynamic_cast<N*>(obj);
    if (!node) return inherited::GetPropValue(obj, name, value);
    if (raSameName(name, "AbsoluteChildNodeCount"))
        value = static_cast<std::int32_t>(node->AbsoluteChildNodeCount());
    else if (raSameName(name, "ChildNodeCount"))
        value = static_cast<std::int32_t>(node->ChildNodeCount());
    else if (raSameName(name, "Level"))
        value = static_cast<std::int32_t>(node->Level());
    else if (raSameName(name, "ParentNode"))
        value = static_cast<TObject*>(node->ParentNode());
    else
        return inherited::GetPropValue(obj, name, value);
    return true;
}

bool TraTppTreeNodeRTTI::SetPropValue(TObject* obj, const QString& name,
                                      const TraValue& value) const {
    auto* node = dynamic_cast<N*>(obj);
    if (!node || !raSameName(name, "ParentNode")) return inherited::SetPropValue(obj, name, value);
    const auto* object = std::get_if<TObject*>(&value);
    if (!object) return false;
    auto* parent = dynamic_cast<TppTreeNode*>(*object);
    // Null is a valid parent and detaches the node; an object that is no tree node is refused, and
    // the old parent stays.
    if (*object && !parent) return false;
    node->SetParentNode(parent);
    return true;
}
