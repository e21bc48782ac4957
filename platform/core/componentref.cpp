/*
 * Holds a pointer that clears itself: SetTarget links this object to the target, and Notification
 * drops the pointer when the target's removal is announced.
 */
#include "platform/core/componentref.h"

RL_DEFINE_CLASS(TComponentRefLink) {}

TComponentRefLink::TComponentRefLink() : TComponent(nullptr) {}

TComponentRefLink::~TComponentRefLink() = default;

void TComponentRefLink::SetTarget(TComponent* target) {
    if (target_ == target) return;
    // Unlinked before the switch, while target_ still names the old component.
    if (target_) RemoveFreeNotification(target_);
    target_ = target;
    if (target_) FreeNotification(target_);
}

void TComponentRefLink::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == target_) target_ = nullptr;
}
