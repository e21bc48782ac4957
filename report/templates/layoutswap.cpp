#include "report/templates/layoutswap_p.h"

#include "platform/core/component.h"
#include "report/foundation/eventids.h"
#include "report/foundation/relative.h"

#include <utility>
#include <vector>

namespace {

// A layout going back where it came from keeps its user names as they were, even those
// that another report of the same owner shares (a window holding two copies of a layout):
// only objects new to an owner get a user name of their own there.
enum class TMove {
    Away,
    Back
};

void MoveTo(TComponent* component, TComponent* owner, TMove move) {
    if (auto* communicator = dynamic_cast<TppCommunicator*>(component);
        communicator && move == TMove::Away) {
        communicator->ChangeOwner(owner);
        return;
    }
    if (component->Owner()) component->Owner()->RemoveComponent(component);
    if (owner) owner->InsertComponent(component);
}

// Every object of the layout below node (as the stream carries it: group bands and
// sub-reports' child reports included) that from owns moves to to.
void MoveLayout(TComponent* node, TComponent* from, TComponent* to, TMove move) {
    if (from == to) return;
    std::vector<TComponent*> children;
    node->GetChildren([&children](TComponent* child) { children.push_back(child); }, from);
    for (TComponent* child : children) {
        if (child->Owner() == from) MoveTo(child, to, move);
        MoveLayout(child, from, to, move);
    }
}

} // namespace

class TppLayoutSwap::TWatcher : public TComponent {
public:
    explicit TWatcher(TppLayoutSwap& swap) : TComponent(nullptr), swap_(swap) {}
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == opRemove) swap_.Forget(component);
    }

private:
    TppLayoutSwap& swap_;
};

TppLayoutSwap::TppLayoutSwap() = default;

TppLayoutSwap::~TppLayoutSwap() {
    DiscardRead();
    FreeAndNil(backup_);
}

void TppLayoutSwap::Forget(TComponent* component) {
    if (read_ == component) read_ = nullptr;
    std::erase(strays_, component);
}

void TppLayoutSwap::Begin(TppRelative* live) {
    parent_ = live->Parent();
    position_ = live->GetPosition();
    backup_ = dynamic_cast<TppRelative*>(live->ClassType()->Create(nullptr));
    backup_->IncludeDesignState(pppcTemplateLoading);
    try {
        backup_->AssignRelatives(live);
        // Only the contents move: the back-up stands nowhere in the tree.
        backup_->SetParent(nullptr);
        MoveLayout(backup_, live->Owner(), nullptr, TMove::Away);
    } catch (...) {
        TakeBack(live);
        FreeAndNil(backup_);
        throw;
    }
}

void TppLayoutSwap::Read(TComponent* component, TClass cls) {
    if (!watcher_) watcher_.reset(NewObject<TWatcher>(*this));
    watcher_->FreeNotification(component);
    auto* object = dynamic_cast<TppRelative*>(component);
    if (!object || !component->InheritsFrom(cls)) {
        strays_.push_back(component);
        return;
    }
    if (read_) strays_.push_back(read_);
    read_ = object;
    read_->IncludeDesignState(pppcTemplateLoading);
}

void TppLayoutSwap::DiscardRead() {
    std::vector<TComponent*> read = std::exchange(strays_, {});
    if (read_) read.push_back(std::exchange(read_, nullptr));
    for (TComponent* component : read)
        component->Free();
}

void TppLayoutSwap::TakeBack(TppRelative* live) {
    // Home first, so that the hand-over finds them owned as they were and renames nothing.
    MoveLayout(backup_, nullptr, live->Owner(), TMove::Back);
    live->AssignRelatives(backup_);
    KeepPlace(live);
    MoveLayout(live, nullptr, live->Owner(), TMove::Back);
}

void TppLayoutSwap::KeepPlace(TppRelative* live) {
    if (live->Parent() == parent_) return;
    live->SetParent(parent_);
    if (parent_) live->SetPosition(position_);
}

std::exception_ptr TppLayoutSwap::Finish(TppRelative* live, bool success) {
    std::exception_ptr failure;
    bool taken = false;
    if (success && read_) {
        try {
            live->AssignRelatives(read_);
            KeepPlace(live);
            taken = true;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // What was read goes first, so that the old contents find their names free.
    DiscardRead();
    if (!taken) TakeBack(live);
    FreeAndNil(backup_);
    return failure;
}
