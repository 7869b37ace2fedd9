/*
 * Gives Microgame virtual defaults that do nothing and a script dispatch that acts only on
 * "levelRestart". MicrogameManager is created lazily as one shared instance held in a file-local
 * pointer.
 */
#include "game/MinigameStandIns.h"

#include "misc/Log.h"

namespace microgame {

namespace {

MicrogameManager* g_microgameManager = nullptr;

}  // namespace

Microgame::~Microgame() = default;
void Microgame::update(float) {}
void Microgame::render(video::Canvas&) {}
bool Microgame::handleEvent(const framework::Event&) { return false; }
void Microgame::restartLevel() {}

void Microgame::callMethod(Symbol method, const bang::Dictionary&, bang::Token&) {
    static const Symbol LEVEL_RESTART(u"levelRestart");
    if (method == LEVEL_RESTART) {
        restartLevel();
        return;
    }
    logReportf(u"Microgame method not handled: %s", method.text() ? method.text() : u"");
}

MicrogameManager* MicrogameManager::instance() {
    // Made on the first call. destroyInstance deletes it and clears the pointer, so a later call
    // makes a fresh manager.
    if (!g_microgameManager) g_microgameManager = new MicrogameManager();
    return g_microgameManager;
}

void MicrogameManager::destroyInstance() {
    delete g_microgameManager;
    g_microgameManager = nullptr;
}

}  // namespace microgame
