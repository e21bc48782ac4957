#pragma once
// An ordered list whose members are looked up by a key (a pointer; a null key marks a
// hole). Members that leave from the middle leave a hole that the next access by index
// closes, all holes in one go, so freeing objects one by one from lists of thousands of
// members costs linear time instead of renumbering the list each time. Lists shorter than
// IndexFrom are searched rather than indexed, and carry no index at all: most lists are
// short, and an object may hold several. A KeyOf with a static Probed(count) hears how many
// members each lookup compared.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

template <class T, class KeyOf, size_t IndexFrom> class THoledList {
public:
    using Key = decltype(KeyOf{}(std::declval<const T&>()));

    size_t size() const {
        Compact();
        return items_.size();
    }
    bool empty() const { return items_.size() == Holes(); }
    const T& operator[](size_t index) const {
        Compact();
        return items_[index];
    }
    T& operator[](size_t index) {
        Compact();
        return items_[index];
    }
    // The last member (the list never ends in a hole).
    const T& back() const { return items_.back(); }
    auto begin() const {
        Compact();
        return items_.cbegin();
    }
    auto end() const {
        Compact();
        return items_.cend();
    }
    auto begin() {
        Compact();
        return items_.begin();
    }
    auto end() {
        Compact();
        return items_.end();
    }
    const std::vector<T>& Items() const {
        Compact();
        return items_;
    }
    void reserve(size_t count) { items_.reserve(count); }
    void clear() {
        items_.clear();
        index_.reset();
    }

    void push_back(T item) {
        const Key key = KeyOf{}(item);
        items_.push_back(std::move(item));
        if (index_)
            index_->places.emplace(key, items_.size() - 1);
        else if (items_.size() >= IndexFrom)
            Index();
    }
    bool Contains(const Key& key) const { return Find(key) != npos; }
    // The member's index; -1 when absent.
    std::ptrdiff_t IndexOf(const Key& key) const {
        Compact();
        const size_t at = Find(key);
        return at == npos ? -1 : static_cast<std::ptrdiff_t>(at);
    }
    bool Erase(const Key& key) {
        const size_t at = Find(key);
        if (at == npos) return false;
        if (!index_) {
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
            return true;
        }
        index_->places.erase(key);
        if (index_->places.empty()) {
            clear();
        } else if (at + 1 < items_.size()) {
            items_[at] = T{};
            // More holes than members: closed now, so that a list that members keep
            // joining at the end and leaving elsewhere does not grow without bound.
            if (++index_->holes > index_->places.size()) Compact();
        } else {
            items_.pop_back();
            while (!items_.empty() && !KeyOf{}(items_.back())) {
                items_.pop_back();
                --index_->holes;
            }
        }
        return true;
    }

private:
    static constexpr size_t npos = static_cast<size_t>(-1);

    struct Places {
        std::unordered_map<Key, size_t> places;
        size_t holes = 0;
    };

    size_t Holes() const { return index_ ? index_->holes : 0; }
    static void Probed([[maybe_unused]] size_t count) {
        if constexpr (requires { KeyOf::Probed(count); }) KeyOf::Probed(count);
    }
    size_t Find(const Key& key) const {
        if (!key) return npos;
        if (index_) {
            Probed(1);
            auto it = index_->places.find(key);
            return it == index_->places.end() ? npos : it->second;
        }
        // Members usually go in the reverse order they came.
        for (size_t i = items_.size(); i-- > 0;)
            if (KeyOf{}(items_[i]) == key) {
                Probed(items_.size() - i);
                return i;
            }
        Probed(items_.size());
        return npos;
    }
    void Index() const {
        if (!index_) index_ = std::make_unique<Places>();
        index_->places.clear();
        index_->holes = 0;
        for (size_t i = 0; i < items_.size(); ++i)
            index_->places.emplace(KeyOf{}(items_[i]), i);
    }
    void Compact() const {
        if (Holes() == 0) return;
        std::erase_if(items_, [](const T& item) { return !KeyOf{}(item); });
        Index();
    }

    mutable std::vector<T> items_;
    mutable std::unique_ptr<Places> index_;
};
