#pragma once
// The vectors of quest items that the firefly and jellyfish quests keep from
// one frame to the next: filled from the current island by definition name
// and kind, and trimmed before every use to the items the island still holds
// and has not marked for removal (an item that dies or is cleared leaves no
// stale pointer behind).

#include <algorithm>
#include <vector>

#include "island/Island.h"
#include "item/Item.h"
#include "misc/Symbol.h"

namespace interaction {

// The island's items of the definition name that are of the kind, in island
// order (none without an island).
template <class Kind>
void collectQuestItems(const island::Island* island, Symbol definitionName, std::vector<Kind*>& items) {
    items.clear();
    if (!island) return;
    std::vector<item::Item*> named;
    island->itemsNamed(definitionName, named);
    for (item::Item* candidate : named)
        if (auto* kind = dynamic_cast<Kind*>(candidate)) items.push_back(kind);
}

// Drops every item that is no longer one of the island's live items of the
// definition name; only the island's own (live) items are looked at.
template <class Kind>
void keepLiveQuestItems(const island::Island* island, Symbol definitionName, std::vector<Kind*>& items) {
    if (items.empty()) return;
    std::vector<item::Item*> live;
    if (island) island->itemsNamed(definitionName, live);
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&live](Kind* kept) {
                                   for (item::Item* item : live)
                                       if (dynamic_cast<Kind*>(item) == kept) return false;
                                   return true;
                               }),
                items.end());
}

}  // namespace interaction
