#include "game/IslandServices.h"

#include <memory>

#include "Marova2/Marova2.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace game {

bool IslandServices::isPaused() const {
    const Marova2* application = Marova2::instance();
    return application && application->isPaused();
}

bool IslandServices::isScreenSaver() const {
    const Marova2* application = Marova2::instance();
    return application && application->mode() == Marova2::MODE_SCREENSAVER;
}

bool IslandServices::showItemBounds() const { return Marova2::debugSwitch(Marova2::SHOW_ITEM_BOUNDS); }

std::uint32_t IslandServices::accessibleIslandCount() const {
    const user::Profile* profile = user::UserManager::currentProfile();
    return profile ? profile->accessibleIslands().size() : 0;
}

std::int32_t IslandServices::sandDollars() const {
    const user::Profile* profile = user::UserManager::currentProfile();
    return profile ? static_cast<std::int32_t>(profile->sandDollars()) : 0;
}

void installIslandServices() { island::installGameServices(std::make_unique<IslandServices>()); }

}  // namespace game
