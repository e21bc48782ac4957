#include "report/foundation/relative.h"

#include "platform/streaming/filer.h"
#include "report/foundation/errors.h"

#include <algorithm>

RL_DEFINE_CLASS(TppRelative) {}

TppRelative::TppRelative(TComponent* owner) : TppCommunicator(owner) {}

TppRelative::~TppRelative() {
    // Free leaves the tree first; only a constructor that failed leaves it here.
    if (!parent_ && children_.empty()) return;
    try {
        SetParent(nullptr);
        FreeChildren();
    } catch (...) { // NOLINT(bugprone-empty-catch): a destructor must not throw
    }
}

void TppRelative::BeforeDestruction() {
    Destroying();
    SetParent(nullptr);
    FreeChildren();
    inherited::BeforeDestruction();
}

TppRelative* TppRelative::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

void TppRelative::SetParent(TppRelative* parent) {
    if (!HasParent()) return;
    // A parent chain that came back here would never end (property changes rise along it).
    for (TppRelative* p = parent; p; p = p->parent_)
        if (p == this)
            throw EDesignError(
                QStringLiteral("%1 cannot be placed inside itself or its own children")
                    .arg(Name().isEmpty() ? ClassName() : Name()));
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) parent_->AddChild(this);
}

void TppRelative::AddChild(TppRelative* child) {
    children_.push_back(child);
}

void TppRelative::InsertChild(int index, TppRelative* child) {
    index = std::clamp(index, 0, GetChildCount());
    children_.insert(children_.begin() + index, child);
}

int TppRelative::IndexOfChild(TppRelative* child) const {
    auto it = std::find(children_.begin(), children_.end(), child);
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

void TppRelative::RemoveChild(TppRelative* child) {
    // Children mostly leave from the end (freeing runs backwards): search from there.
    auto it = std::find(children_.rbegin(), children_.rend(), child);
    if (it != children_.rend()) children_.erase(std::next(it).base());
}

void TppRelative::DoGetChildren(const TGetChildProc&, TComponent*) {}

int TppRelative::GetPosition() const {
    return parent_ ? parent_->IndexOfChild(const_cast<TppRelative*>(this)) : -1;
}

void TppRelative::SetPosition(int value) {
    if (ComponentState().Contains(csReading)) {
        position_ = value;
        return;
    }
    MoveTo(value);
    PropertyChanged();
}

void TppRelative::MoveTo(int index) {
    if (!parent_) return;
    int count = parent_->GetChildCount();
    if (index < 0) index = 0;
    if (count > 0 && index > count - 1) index = count - 1;
    int current = GetPosition();
    if (current == index || current < 0) return;
    parent_->RemoveChild(this);
    parent_->InsertChild(index, this);
}

void TppRelative::SetChildType(int value) {
    if (!HasParent()) return;
    if (parent_) parent_->RemoveChild(this);
    childType_ = value;
    if (parent_) parent_->AddChild(this);
}

void TppRelative::FreeChildren() {
    freeingChildren_ = true;
    try {
        while (!children_.empty()) {
            TppRelative* child = children_.back();
            child->Free();
            // A child whose list operations are overridden may not have left the list.
            if (!children_.empty() && children_.back() == child) children_.pop_back();
        }
    } catch (...) {
        children_.clear();
        freeingChildren_ = false;
        throw;
    }
    children_.clear();
    freeingChildren_ = false;
}

TComponent* TppRelative::GetParentComponent() const {
    return parent_;
}

void TppRelative::SetParentComponent(TComponent* value) {
    if (auto* rel = dynamic_cast<TppRelative*>(value)) SetParent(rel);
}

void TppRelative::GetChildren(const TGetChildProc& proc, TComponent* root) {
    // A copy: the writer must not see a list that changes under it.
    std::vector<TppRelative*> children = children_;
    for (TppRelative* child : children)
        proc(child);
    DoGetChildren(proc, root);
}

void TppRelative::DefineProperties(TFiler* filer) {
    // Only top-level objects keep the component's own stored values.
    if (IsTopLevel()) inherited::DefineProperties(filer);
    // Older streams stored "ChildType" for every object; it is read but never written.
    if (filer && !filer->Writing() && !ClassType()->FindProperty(QStringLiteral("ChildType")))
        filer->DefineProperty(
            QStringLiteral("ChildType"),
            [this](TReader& reader) { childType_ = reader.ReadInteger(); }, nullptr, false);
}

void TppRelative::PropertyChanged() {
    inherited::PropertyChanged();
    if (parent_) parent_->PropertyChanged();
    AfterPropertyChanged();
}

void TppRelative::ChangeOwner(TComponent* newOwner) {
    TComponent* oldOwner = Owner();
    if (newOwner == oldOwner) return;
    inherited::ChangeOwner(newOwner);
    std::vector<TppRelative*> children = children_;
    for (TppRelative* child : children)
        if (child->Owner() == oldOwner) child->ChangeOwner(newOwner);
}

void TppRelative::AssignRelatives(TppRelative* other) {
    if (!other) return;
    orderedChildren_ = other->orderedChildren_;
    SetParent(other->parent_);
    FreeChildren();
    while (other->GetChildCount() > 0) {
        TppRelative* child = other->GetChild(0);
        TComponent* childOwner = child->Owner();
        child->SetParent(this);
        if (childOwner == other->Owner()) child->ChangeOwner(Owner());
        // A child that did not leave would make this loop forever.
        if (other->GetChildCount() > 0 && other->GetChild(0) == child) other->RemoveChild(child);
    }
}
