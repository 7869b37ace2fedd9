#pragma once
// interaction::DirectorSnorkelLocket: the quest "snorkelLocket": diving until
// the locket is found. The first two dives bring sand dollars, every later
// one the locket while none lies on the island; it is won once the locket is
// there. The camera stays where the dive ended.

#include "interaction/TreasureQuestDirector.h"

namespace interaction {

class DirectorSnorkelLocket final : public TreasureQuestDirector {
public:
    explicit DirectorSnorkelLocket(InteractionManager& manager);
    Symbol chooseSnorkelTreasure() override { return chooseFind(); }
    void snorkelTreasureFound() override { countFind(); }
    bool recentresAfterSnorkel() override { return false; }

    static Director* make(InteractionManager& manager);
};

}  // namespace interaction
