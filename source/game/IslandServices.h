#pragma once
// game::IslandServices: the game's answers to what the island code asks of the
// application and the metagame (island/GameServices.h): the pause flag, the
// run mode and the item-bounds switch from the application object, the
// accessible islands and the sand dollars from the current profile. The
// progression's, the task chest's and the shop's questions keep the
// interface's own answers until those are built.

#include "island/GameServices.h"

namespace game {

class IslandServices : public island::GameServices {
public:
    bool isPaused() const override;
    bool isScreenSaver() const override;
    bool showItemBounds() const override;
    // 0 while no profile is current.
    std::uint32_t accessibleIslandCount() const override;
    // 0 while no profile is current.
    std::int32_t sandDollars() const override;
};

// Installs them for the island code (at start-up).
void installIslandServices();

}  // namespace game
