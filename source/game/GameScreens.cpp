/*
 * Pairs each game screen's name with an instance of one factory template, keeps those pairs in a
 * constant table, and registers them all with the screen manager singleton. gameScreenName reads
 * the names back by the same index. Each factory makes its screen with new and has it read the
 * definition dictionary before returning it.
 */
#include "game/GameScreens.h"

#include "game/IslandScreens.h"
#include "game/MenuScreens.h"
#include "game/MinigameScreens.h"
#include "game/PhotoScreens.h"
#include "game/PlainScreens.h"
#include "game/ScreensaverTravelScreen.h"
#include "game/TestScreen.h"
#include "screen/ScreenManager.h"

namespace game {

namespace {

// A screen of the class made by its default constructor, which then reads its
// definition.
template <class ScreenClass>
screen::Screen* makeGameScreen(const bang::Dictionary& definition) {
    // Construction and reading are split, so each screen class needs only a default constructor
    // and a readDefinition method.
    auto* made = new ScreenClass();
    made->readDefinition(definition);
    return made;
}

struct GameScreenFactory {
    const char16_t* name;
    screen::ScreenFactory factory;
};

// The array is sized by GAME_SCREEN_COUNT, so adding a row without raising the count fails to
// compile. Row order is both the index gameScreenName uses and the registration order.
const GameScreenFactory GAME_SCREENS[GAME_SCREEN_COUNT] = {
    {u"blank", makeGameScreen<screen::BlankScreen>},
    {u"camera", makeGameScreen<screen::CameraScreen>},
    {u"cutSceneEditor", makeGameScreen<screen::CutSceneEditorScreen>},
    {u"cutScene", makeGameScreen<screen::CutSceneScreen>},
    {u"gameMap", makeGameScreen<screen::GameMapScreen>},
    {u"game", makeGameScreen<screen::GameScreen>},
    {u"home", makeGameScreen<screen::HomeScreen>},
    {u"itemDiscovered", makeGameScreen<screen::ItemDiscoveredScreen>},
    {u"levelComplete", makeGameScreen<screen::LevelCompleteScreen>},
    {u"map", makeGameScreen<screen::MapScreen>},
    {u"messageCompose", makeGameScreen<screen::MessageComposeScreen>},
    {u"microgame", makeGameScreen<screen::MicrogameScreen>},
    {u"questLog", makeGameScreen<screen::QuestLogScreen>},
    {u"screensaverNoProfile", makeGameScreen<screen::ScreensaverNoProfileScreen>},
    {u"screensaverTravel", makeGameScreen<screen::ScreensaverTravelScreen>},
    {u"shop", makeGameScreen<screen::ShopScreen>},
    {u"snapshotDirect", makeGameScreen<screen::SnapshotDirectScreen>},
    {u"taskComplete", makeGameScreen<screen::TaskCompleteScreen>},
    {u"task", makeGameScreen<screen::TaskScreen>},
    {u"taskStart", makeGameScreen<screen::TaskStartScreen>},
    {u"test", makeGameScreen<screen::TestScreen>},
    {u"title", makeGameScreen<screen::TitleScreen>},
};

}  // namespace

// An index past the end gives row 0, so gameScreenName(22) returns "blank".
const char16_t* gameScreenName(unsigned index) { return GAME_SCREENS[index < GAME_SCREEN_COUNT ? index : 0].name; }

void registerScreenFactories() {
    screen::ScreenManager* screens = screen::ScreenManager::instance();
    // A Symbol is built from each name here, at registration.
    for (const GameScreenFactory& entry : GAME_SCREENS) screens->registerFactory(Symbol(entry.name), entry.factory);
}

}  // namespace game
