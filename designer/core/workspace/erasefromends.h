#pragma once
// Takes one item out of a list, looking from both ends at once. A list emptied one item at a
// time from either end then costs no more than it took to fill it; a search from the front
// and an erase from a vector cost the square of its length (clearing a selection of
// thousands of components).

#include <cstddef>
#include <deque>

template <class T, class Match> bool ppEraseFromEnds(std::deque<T>& items, Match&& match) {
    for (std::size_t front = 0, back = items.size(); front < back; ++front) {
        if (match(items[front])) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(front));
            return true;
        }
        if (--back > front && match(items[back])) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(back));
            return true;
        }
    }
    return false;
}
