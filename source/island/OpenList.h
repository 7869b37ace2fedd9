#pragma once
// The open list of the island's path searches: the entries waiting to be
// expanded (path nodes or grid cells, each with its `total`), ordered by total
// ascending, entries of equal total in the order they came in.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace island::open_list {

// The index of the entry: a bisection to the first entry of its total, then a
// scan over the entries of that total; -1 when the list does not hold it.
template <class Entry>
std::ptrdiff_t find(const std::vector<Entry*>& list, const Entry* entry) {
    const float total = entry->total;
    auto at = std::lower_bound(list.begin(), list.end(), total,
                               [](const Entry* e, float value) { return e->total < value; });
    for (; at != list.end() && (*at)->total == total; ++at)
        if (*at == entry) return at - list.begin();
    return -1;
}

// The entry at the index, whose total has changed, swapped towards the front
// while the entry before it has a larger total, then towards the back while
// the entry after it has a smaller one.
template <class Entry>
void move(std::vector<Entry*>& list, std::size_t index) {
    while (index > 0 && list[index - 1]->total > list[index]->total) {
        std::swap(list[index - 1], list[index]);
        --index;
    }
    while (index + 1 < list.size() && list[index + 1]->total < list[index]->total) {
        std::swap(list[index + 1], list[index]);
        ++index;
    }
}

// The entry before the first entry of a larger total, or at the end.
template <class Entry>
void insert(std::vector<Entry*>& list, Entry* entry) {
    const float total = entry->total;
    auto at = std::upper_bound(list.begin(), list.end(), total,
                               [](float value, const Entry* e) { return value < e->total; });
    list.insert(at, entry);
}

// The entry (new or moved) in its place: moved when the list held it, else
// inserted.
template <class Entry>
void place(std::vector<Entry*>& list, Entry* entry, std::ptrdiff_t index) {
    if (index >= 0)
        move(list, static_cast<std::size_t>(index));
    else
        insert(list, entry);
}

// The first entry, taken out.
template <class Entry>
Entry* takeFirst(std::vector<Entry*>& list) {
    Entry* first = list.front();
    list.erase(list.begin());
    return first;
}

}  // namespace island::open_list
