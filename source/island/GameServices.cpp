#include "island/GameServices.h"

namespace island {

namespace {

std::unique_ptr<GameServices>& installedGameServices() {
    static std::unique_ptr<GameServices> services;
    return services;
}

}  // namespace

GameServices& gameServices() {
    static GameServices fallback;
    GameServices* services = installedGameServices().get();
    return services ? *services : fallback;
}

void installGameServices(std::unique_ptr<GameServices> services) { installedGameServices() = std::move(services); }

}  // namespace island
