#include "game/GameScreens.h"

#include "game/BlankScreen.h"
#include "screen/ScreenManager.h"

namespace game {

namespace {

// A screen of the class made by its default constructor, which then reads its
// definition.
template <class ScreenClass>
screen::Screen* makeScreen(const bang::Dictionary& definition) {
    auto* made = new ScreenClass();
    made->readDefinition(definition);
    return made;
}

}  // namespace

void registerScreenFactories() {
    screen::ScreenManager* screens = screen::ScreenManager::instance();
    screens->registerFactory(Symbol(u"blank"), makeScreen<screen::BlankScreen>);
}

}  // namespace game
