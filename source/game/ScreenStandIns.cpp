#include "game/ScreenStandIns.h"

#include "framework/VideoServices.h"
#include "island/GameServices.h"
#include "math/Rectangle.h"
#include "misc/Log.h"

namespace game::standin {

bool bananaBoatRepaired() {
    const island::GameServices& services = island::gameServices();
    return services.taskIndex(Symbol(u"repairBananaBoat")) < services.currentTaskIndex();
}

math::Rectangle completionPhotoRegion(interaction::Interaction&) {
    const Size2D size = framework::videoServices().windowSize();
    return math::Rectangle(0.0f, 0.0f, static_cast<float>(size.w), static_cast<float>(size.h));
}

void taskCompleteShown(interaction::Interaction&) {}

void startMicrogame(int, const String& levelFile) {
    logReportf(u"Microgames are not part of this program yet; '%s' does not start", levelFile.text());
}

bool restartMicrogame() { return false; }

void endMicrogame() {}

void validateMicrogame(int, const String&) {}

int microgameType(Symbol) { return 0; }

void validateMinigame(framework::GameEngine*) {}

}  // namespace game::standin
