#pragma once
// An ordered list whose members are looked up by a key (a pointer; a null key marks a
// hole). Members that leave from the middle leave a hole that the next access by index
// closes, all holes in one go, so freeing a report's objects one by one from lists of
// hundreds of members costs linear time instead of renumbering the list each time.
// Lists shorter than IndexFrom are searched rather than indexed.

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

template <class T, class KeyOf, size_t IndexFrom> class TppHoledList {
public:
    using Key = decltype(KeyOf{}(std::declval<const T&>()));

    size_t size() const {
        Compact();
        return items_.size();
    }
    bool empty() const { return items_.size() == holes_; }
    const T& operator[](size_t index) const {
        Compact();
        return items_[index];
    }
    T& operator[](size_t index) {
        Compact();
        return items_[index];
    }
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
        places_.clear();
        holes_ = 0;
    }

    void push_back(T item) {
        const Key key = KeyOf{}(item);
        items_.push_back(std::move(item));
        if (!places_.empty())
            places_.emplace(key, items_.size() - 1);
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
        if (places_.empty()) {
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
            return true;
        }
        places_.erase(key);
        if (places_.empty()) {
            items_.clear();
            holes_ = 0;
        } else if (at + 1 < items_.size()) {
            items_[at] = T{};
            ++holes_;
        } else {
            items_.pop_back();
            while (!items_.empty() && !KeyOf{}(items_.back())) {
                items_.pop_back();
                --holes_;
            }
        }
        return true;
    }

private:
    static constexpr size_t npos = static_cast<size_t>(-1);

    size_t Find(const Key& key) const {
        if (!key) return npos;
        if (!places_.empty()) {
            auto it = places_.find(key);
            return it == places_.end() ? npos : it->second;
        }
        // Members usually go in the reverse order they came.
        for (size_t i = items_.size(); i-- > 0;)
            if (KeyOf{}(items_[i]) == key) return i;
        return npos;
    }
    void Index() const {
        places_.clear();
        for (size_t i = 0; i < items_.size(); ++i)
            places_.emplace(KeyOf{}(items_[i]), i);
    }
    void Compact() const {
        if (holes_ == 0) return;
        std::erase_if(items_, [](const T& item) { return !KeyOf{}(item); });
        holes_ = 0;
        Index();
    }

    mutable std::vector<T> items_;
    mutable std::unordered_map<Key, size_t> places_;
    mutable size_t holes_ = 0;
};
