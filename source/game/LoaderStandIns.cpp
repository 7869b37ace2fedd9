#include "game/LoaderStandIns.h"

#include "misc/Log.h"

namespace game::standin {

namespace {

UserManager* s_userManager = nullptr;

void notBuilt(const char16_t* what) { logReportf(u"%s are not part of this program yet; none are defined", what); }

}  // namespace

void definePlantVisuals() { notBuilt(u"Plant visuals"); }
void defineProgression() { notBuilt(u"Progression tasks"); }

UserManager& UserManager::instance() {
    if (!s_userManager) s_userManager = new UserManager();
    return *s_userManager;
}

void UserManager::destroyInstance() {
    delete s_userManager;
    s_userManager = nullptr;
}

void UserManager::load() { notBuilt(u"Player profiles"); }

void UserManager::save() {
    ++m_saves;
    logReport(u"Player profiles are not part of this program yet; nothing is saved");
}

}  // namespace game::standin
