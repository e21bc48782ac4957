#include "report/foundation/reglist.h"

#include <algorithm>

RL_DEFINE_CLASS(TppRegListSubscriber) {}

void TppRegListSubscriber::RegListChanged() {
    if (OnChange) OnChange(this);
}

RL_DEFINE_CLASS(TppRegList) {}

TppRegList::~TppRegList() = default;

int TppRegList::AddObject(const QString& s, TObject* obj) {
    int index = inherited::AddObject(s, obj);
    NotifySubscribers();
    return index;
}

void TppRegList::Delete(int index) {
    inherited::Delete(index);
    NotifySubscribers();
}

void TppRegList::Subscribe(TppRegListSubscriber* subscriber) {
    if (!subscriber) return;
    if (!subscribers_) subscribers_ = std::make_unique<std::vector<TppRegListSubscriber*>>();
    subscribers_->push_back(subscriber);
}

void TppRegList::UnSubscribe(TppRegListSubscriber* subscriber) {
    if (!subscribers_) return;
    auto it = std::find(subscribers_->begin(), subscribers_->end(), subscriber);
    if (it != subscribers_->end()) subscribers_->erase(it);
    if (subscribers_->empty()) subscribers_.reset();
}

void TppRegList::NotifySubscribers() {
    if (!subscribers_) return;
    // A subscriber may leave while it is told; later ones still present are told once.
    const std::vector<TppRegListSubscriber*> snapshot = *subscribers_;
    for (TppRegListSubscriber* s : snapshot) {
        if (!subscribers_) break;
        if (std::find(subscribers_->begin(), subscribers_->end(), s) == subscribers_->end())
            continue;
        s->RegListChanged();
    }
}
