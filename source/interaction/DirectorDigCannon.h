#pragma once
// interaction::DirectorDigCannon: the quest "digCannon": digging until the
// ship's cannon turns up. The first two digs bring sand dollars, every later one the
// cannon while none lies on the island; it is won once the cannon is there.

#include "interaction/TreasureQuestDirector.h"

namespace interaction {

class DirectorDigCannon final : public TreasureQuestDirector {
public:
    explicit DirectorDigCannon(InteractionManager& manager);
    Symbol chooseDigTreasure() override { return chooseFind(); }
    void digTreasureFound() override { countFind(); }

    static Director* make(InteractionManager& manager);
};

}  // namespace interaction
