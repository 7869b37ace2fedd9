#pragma once
// minigame::WeightedTable<Key>: chooses one of several keys at random, each
// with a probability proportional to its weight. Keys are small values (a
// number, a Symbol, a pointer) compared with ==. The entries keep their ranges
// tiled from 0 to the total weight in entry order; removing an entry moves the
// last one into its place. Header-only: it needs nothing but the shared
// run-time generator.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "math/Random.h"

namespace minigame {

template <typename Key>
class WeightedTable {
public:
    struct Entry {
        Key key;
        float weight;
        float rangeStart;
        float rangeEnd;
    };

    // Grows the weight of the first entry of the key (a negative weight
    // shrinks it, and an entry left at 0 or less goes), or appends a new one.
    void addWeight(const Key& key, float weight) {
        bool found = false;
        for (Entry& entry : m_entries) {
            if (entry.key == key) {
                entry.weight += weight;
                found = true;
                break;
            }
        }
        if (!found) m_entries.push_back(Entry{key, weight, 0.0f, 0.0f});
        recompute();
    }

    // The first entry of the key takes the weight (an entry is appended for a
    // key the table lacks); then the table recomputes, so a weight of 0 or
    // less removes the key.
    void setWeight(const Key& key, float weight) {
        bool found = false;
        for (Entry& entry : m_entries) {
            if (entry.key == key) {
                entry.weight = weight;
                found = true;
                break;
            }
        }
        if (!found) m_entries.push_back(Entry{key, weight, 0.0f, 0.0f});
        recompute();
    }

    // addWeight for each pair, in the order of the keys (then of the weights)
    // whatever order they came in: data read from a script dictionary, whose
    // order follows memory addresses, then deals the same keys for the same
    // seed in every run. Keys need <.
    void addWeightsInKeyOrder(std::vector<std::pair<Key, float>> weights) {
        std::sort(weights.begin(), weights.end());
        for (const auto& [key, weight] : weights) addWeight(key, weight);
    }

    // Drops entries of no weight (the entry moved into a gap is examined
    // next) and tiles the ranges of the others.
    void recompute() {
        float total = 0.0f;
        std::size_t i = 0;
        while (i < m_entries.size()) {
            Entry& entry = m_entries[i];
            if (entry.weight <= 0.0f) {
                removeAt(i);
                continue;
            }
            entry.rangeStart = total;
            entry.rangeEnd = total + entry.weight;
            total = entry.rangeEnd;
            ++i;
        }
    }

    // A key drawn by weight from the shared generator. An empty table answers
    // none: the key's empty value (Key{}: 0, null, the Symbol without text)
    // without a draw.
    const Key& choose() const {
        if (m_entries.empty()) return none().key;
        return find(math::randomFloat(0.0f, m_entries.back().rangeEnd)).key;
    }

    // The entry whose range holds x (both ends inside); a value outside every
    // range gives the entry the search stops at. An empty table answers none:
    // an entry of the empty key, no weight and an empty range.
    const Entry& find(float x) const {
        if (m_entries.empty()) return none();
        std::ptrdiff_t low = 0;
        std::ptrdiff_t high = static_cast<std::ptrdiff_t>(m_entries.size()) - 1;
        std::ptrdiff_t middle = 0;
        while (low <= high) {
            middle = low + (high - low) / 2;
            const Entry& entry = m_entries[static_cast<std::size_t>(middle)];
            if (entry.rangeStart > x)
                high = middle - 1;
            else if (x > entry.rangeEnd)
                low = middle + 1;
            else
                return entry;
        }
        return m_entries[static_cast<std::size_t>(middle)];
    }

    // Removes entry i, moving the last entry into its place.
    Entry removeAt(std::size_t i) {
        Entry removed = m_entries[i];
        m_entries[i] = m_entries.back();
        m_entries.pop_back();
        return removed;
    }

    void reserve(std::size_t count) { m_entries.reserve(count); }
    void clear() { m_entries.clear(); }
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    const Entry& operator[](std::size_t i) const { return m_entries[i]; }
    float totalWeight() const { return m_entries.empty() ? 0.0f : m_entries.back().rangeEnd; }

private:
    static const Entry& none() {
        static const Entry empty{Key{}, 0.0f, 0.0f, 0.0f};
        return empty;
    }

    std::vector<Entry> m_entries;
};

}  // namespace minigame
