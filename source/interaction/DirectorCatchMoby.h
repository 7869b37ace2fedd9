#pragma once
// interaction::DirectorCatchMoby: the quest "catchMoby": fishing until Moby
// bites. The first two fish landed are small ones; with the big pole and the
// fishing hat on, the next is Moby. It is won once Moby lies landed or thrown
// back.

#include "interaction/TreasureQuestDirector.h"

namespace interaction {

class DirectorCatchMoby final : public TreasureQuestDirector {
public:
    explicit DirectorCatchMoby(InteractionManager& manager);
    // Without the big pole or the fishing hat, the base choice of fish.
    Symbol chooseFishCatch(bool bigPole) override;
    void fishCaught() override { countFind(); }

    static Director* make(InteractionManager& manager);

protected:
    // Moby must be landed or thrown back.
    bool questObjectWins(item::Item& questObject) const override;
};

}  // namespace interaction
