#include "game/GameScreens.h"

#include "game/IslandScreens.h"
#include "game/MenuScreens.h"
#include "game/MinigameScreens.h"
#include "game/PlainScreens.h"
#include "game/ScreensaverTravelScreen.h"
#include "game/TestScreen.h"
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

struct GameScreen {
    const char16_t* name;
    screen::ScreenFactory factory;
};

const GameScreen GAME_SCREENS[GAME_SCREEN_COUNT] = {
    {u"blank", makeScreen<screen::BlankScreen>},
    {u"camera", makeScreen<screen::CameraScreen>},
    {u"cutSceneEditor", makeScreen<screen::CutSceneEditorScreen>},
    {u"cutScene", makeScreen<screen::CutSceneScreen>},
    {u"gameMap", makeScreen<screen::GameMapScreen>},
    {u"game", makeScreen<screen::GameScreen>},
    {u"home", makeScreen<screen::HomeScreen>},
    {u"itemDiscovered", makeScreen<screen::ItemDiscoveredScreen>},
    {u"levelComplete", makeScreen<screen::LevelCompleteScreen>},
    {u"map", makeScreen<screen::MapScreen>},
    {u"messageCompose", makeScreen<screen::MessageComposeScreen>},
    {u"microgame", makeScreen<screen::MicrogameScreen>},
    {u"questLog", makeScreen<screen::QuestLogScreen>},
    {u"screensaverNoProfile", makeScreen<screen::ScreensaverNoProfileScreen>},
    {u"screensaverTravel", makeScreen<screen::ScreensaverTravelScreen>},
    {u"shop", makeScreen<screen::ShopScreen>},
    {u"snapshotDirect", makeScreen<screen::SnapshotDirectScreen>},
    {u"taskComplete", makeScreen<screen::TaskCompleteScreen>},
    {u"task", makeScreen<screen::TaskScreen>},
    {u"taskStart", makeScreen<screen::TaskStartScreen>},
    {u"test", makeScreen<screen::TestScreen>},
    {u"title", makeScreen<screen::TitleScreen>},
};

}  // namespace

const char16_t* gameScreenName(unsigned index) { return GAME_SCREENS[index < GAME_SCREEN_COUNT ? index : 0].name; }

void registerScreenFactories() {
    screen::ScreenManager* screens = screen::ScreenManager::instance();
    for (const GameScreen& entry : GAME_SCREENS) screens->registerFactory(Symbol(entry.name), entry.factory);
}

}  // namespace game
