/*
 * Keeps the one installed GameServices in a function-local owner, and gameServices hands out
 * either it or a static base-class instance. A caller therefore always gets an object, and the
 * base version of startMicrogame only warns and fails.
 */
#include "island/GameServices.h"

#include "error/ErrorReport.h"

namespace island {

namespace {

std::unique_ptr<GameServices>& installedGameServices() {
    static std::unique_ptr<GameServices> services;
    return services;
}

}  // namespace

bool GameServices::startMicrogame(const String& fileName, std::int32_t mode) {
    (void)mode;
    error::warning(u"source/island/GameServices.cpp", __LINE__, "island::GameServices::startMicrogame",
                   String(u"No microgame manager to start ") + fileName, false);
    return false;
}

GameServices& gameServices() {
    // The fallback object lives for the whole process.
    static GameServices fallback;
    GameServices* services = installedGameServices().get();
    return services ? *services : fallback;
}

void installGameServices(std::unique_ptr<GameServices> services) { installedGameServices() = std::move(services); }

}  // namespace island
