#pragma once
// TppSelectionList: the designer's selected components in the order they were selected, with
// a set beside the list so that asking whether a component is selected costs the same with
// five thousand selected as with one. It reads as the vector it replaces; every change goes
// through it, so the set cannot fall behind the list.

#include <algorithm>
#include <unordered_set>
#include <vector>

class TComponent;

class TppSelectionList {
public:
    using Items = std::vector<TComponent*>;
    using const_iterator = Items::const_iterator;

    operator const Items&() const { return items_; }
    const Items& items() const { return items_; }

    bool contains(const TComponent* component) const { return members_.count(component) != 0; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    TComponent* front() const { return items_.front(); }
    TComponent* back() const { return items_.back(); }
    TComponent* operator[](size_t index) const { return items_[index]; }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    // False when the component was selected already.
    bool push_back(TComponent* component) {
        if (!members_.insert(component).second) return false;
        items_.push_back(component);
        return true;
    }
    // False when the component was not selected.
    bool remove(const TComponent* component) {
        if (members_.erase(component) == 0) return false;
        items_.erase(std::find(items_.begin(), items_.end(), component));
        return true;
    }
    void clear() {
        items_.clear();
        members_.clear();
    }

private:
    Items items_;
    std::unordered_set<const TComponent*> members_;
};
