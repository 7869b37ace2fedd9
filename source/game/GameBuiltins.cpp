#include "game/GameBuiltins.h"

#include "bang/BuiltinRegistration.h"
#include "game/ApplicationBuiltins.h"
#include "game/IslandBuiltins.h"
#include "game/LevelBuiltins.h"
#include "game/MinigameBuiltins.h"
#include "game/Postcard.h"
#include "game/ProfileBuiltins.h"
#include "game/ShopBuiltins.h"
#include "game/WidgetFactoryBuiltins.h"

namespace game {

namespace {

// The array is sized by GAME_BUILTIN_COUNT, so adding a row without raising the count fails to
// compile; this list fills all 124 rows, from frameworkMode at 0 to gameHasLevels at 123. The
// topic comments are only labels, and some repeat (the island set, minigame progress, profiles),
// because position, not grouping, fixes each index. Inserting a row shifts every later index,
// which changes what gameBuiltin(index) returns and the order of definition. Each handlerName
// repeats its handler's name as a string, so renaming a handler means editing both fields of its
// row.
const GameBuiltin GAME_BUILTINS[GAME_BUILTIN_COUNT] = {
    // the application and its run mode
    {u"frameworkMode", "builtin_frameworkMode", builtin_frameworkMode},
    {u"isBetaBuild", "builtin_isBetaBuild", builtin_isBetaBuild},
    {u"isNUVShopBuild", "builtin_isNUVShopBuild", builtin_isNUVShopBuild},
    {u"enableScreensaver", "builtin_enableScreensaver", builtin_enableScreensaver},
    {u"isScreensaverEnabled", "builtin_isScreensaverEnabled", builtin_isScreensaverEnabled},
    {u"beginScreensaver", "builtin_beginScreensaver", builtin_beginScreensaver},
    {u"showFramerate", "builtin_showFramerate", builtin_showFramerate},
    {u"isFramerateShown", "builtin_isFramerateShown", builtin_isFramerateShown},
    {u"setExitURL", "builtin_setExitURL", builtin_setExitURL},
    {u"defineGameData", "builtin_defineGameData", builtin_defineGameData},
    {u"registerGameEngine", "builtin_registerGameEngine", builtin_registerGameEngine},
    // the island set
    {u"island", "builtin_island", builtin_island},
    {u"islandIndex", "builtin_islandIndex", builtin_islandIndex},
    // widget factories (the others' classes are still to come)
    {u"dialogWidget", "builtin_dialogWidget", builtin_dialogWidget},
    {u"flashWidget", "builtin_flashWidget", builtin_flashWidget},
    {u"gameButton", "builtin_gameButton", builtin_gameButton},
    {u"homeIslandButton", "builtin_homeIslandButton", builtin_homeIslandButton},
    {u"islandWidget", "builtin_islandWidget", builtin_islandWidget},
    {u"microgameWidget", "builtin_microgameWidget", builtin_microgameWidget},
    {u"cutSceneWidget", "builtin_cutSceneWidget", builtin_cutSceneWidget},
    {u"itemDock", "builtin_itemDock", builtin_itemDock},
    {u"itemDockLabel", "builtin_itemDockLabel", builtin_itemDockLabel},
    {u"questLog", "builtin_questLog", builtin_questLog},
    {u"levelComplete", "builtin_levelComplete", builtin_levelComplete},
    {u"levelInfo", "builtin_levelInfo", builtin_levelInfo},
    {u"levelSandDollarWidget", "builtin_levelSandDollarWidget", builtin_levelSandDollarWidget},
    {u"map", "builtin_map", builtin_map},
    {u"waterDistortionWidget", "builtin_waterDistortionWidget", builtin_waterDistortionWidget},
    {u"worldMap", "builtin_worldMap", builtin_worldMap},
    {u"packedImage", "builtin_packedImage", builtin_packedImage},
    {u"porthole", "builtin_porthole", builtin_porthole},
    {u"profileList", "builtin_profileList", builtin_profileList},
    {u"sandDollarDisplay", "builtin_sandDollarDisplay", builtin_sandDollarDisplay},
    {u"scrimWidget", "builtin_scrimWidget", builtin_scrimWidget},
    {u"schoolWidget", "builtin_schoolWidget", builtin_schoolWidget},
    {u"skyStrip", "builtin_skyStrip", builtin_skyStrip},
    {u"snapshotWidget", "builtin_snapshotWidget", builtin_snapshotWidget},
    {u"taskItemDock", "builtin_taskItemDock", builtin_taskItemDock},
    {u"taskItemDockLabel", "builtin_taskItemDockLabel", builtin_taskItemDockLabel},
    {u"taskWidget", "builtin_taskWidget", builtin_taskWidget},
    {u"marova2ScrolledWindow", "builtin_marova2ScrolledWindow", builtin_marova2ScrolledWindow},
    {u"marova2TabControl", "builtin_marova2TabControl", builtin_marova2TabControl},
    {u"viewportWidget", "builtin_viewportWidget", builtin_viewportWidget},
    // the island set
    {u"islandName", "builtin_islandName", builtin_islandName},
    // island names
    {u"setIslandName", "builtin_setIslandName", builtin_setIslandName},
    {u"islandNameByIndex", "builtin_islandNameByIndex", builtin_islandNameByIndex},
    {u"islandNameByDefinitionName", "builtin_islandNameByDefinitionName", builtin_islandNameByDefinitionName},
    {u"islandDefinitionName", "builtin_islandDefinitionName", builtin_islandDefinitionName},
    // travel, keys, island access, postcard name
    {u"travelToIsland", "builtin_travelToIsland", builtin_travelToIsland},
    {u"userHasKey", "builtin_userHasKey", builtin_userHasKey},
    {u"giveKeyToUser", "builtin_giveKeyToUser", builtin_giveKeyToUser},
    {u"userHasAccessToIsland", "builtin_userHasAccessToIsland", builtin_userHasAccessToIsland},
    {u"giveUserAccessToIsland", "builtin_giveUserAccessToIsland", builtin_giveUserAccessToIsland},
    {u"userPostcardName", "builtin_userPostcardName", builtin_userPostcardName},
    {u"setUserPostcardName", "builtin_setUserPostcardName", builtin_setUserPostcardName},
    {u"islandIndexByDefinition", "builtin_islandIndexByDefinition", builtin_islandIndexByDefinition},
    // the shop, items and effects
    {u"startShopping", "builtin_startShopping", builtin_startShopping},
    {u"endShopping", "builtin_endShopping", builtin_endShopping},
    {u"setShopMode", "builtin_setShopMode", builtin_setShopMode},
    {u"shopMode", "builtin_shopMode", builtin_shopMode},
    {u"sellSelectedItem", "builtin_sellSelectedItem", builtin_sellSelectedItem},
    {u"declineToSellSelectedItem", "builtin_declineToSellSelectedItem", builtin_declineToSellSelectedItem},
    {u"listAllItemDefinitions", "builtin_listAllItemDefinitions", builtin_listAllItemDefinitions},
    {u"islandPositionToPan", "builtin_islandPositionToPan", builtin_islandPositionToPan},
    {u"addItem", "builtin_addItem", builtin_addItem},
    {u"addParticleEffect", "builtin_addParticleEffect", builtin_addParticleEffect},
    // sand dollars, sessions, sound, pause, postcards
    {u"sandDollars", "builtin_sandDollars", builtin_sandDollars},
    {u"setSandDollars", "builtin_setSandDollars", builtin_setSandDollars},
    {u"overallSession", "builtin_overallSession", builtin_overallSession},
    {u"profileSession", "builtin_profileSession", builtin_profileSession},
    {u"isSoundEnabled", "builtin_isSoundEnabled", builtin_isSoundEnabled},
    {u"setSoundEnabled", "builtin_setSoundEnabled", builtin_setSoundEnabled},
    {u"sentFeedback", "builtin_sentFeedback", builtin_sentFeedback},
    {u"setSentFeedback", "builtin_setSentFeedback", builtin_setSentFeedback},
    {u"pause", "builtin_pause", builtin_pause},
    {u"sendAPostcard", "builtin_sendAPostcard", builtin_sendAPostcard},
    {u"validateEmailAddress", "builtin_validateEmailAddress", builtin_validateEmailAddress},
    // minigame progress
    {u"cocoBowlRecord", "builtin_cocoBowlRecord", builtin_cocoBowlRecord},
    {u"prevLevel", "builtin_prevLevel", builtin_prevLevel},
    {u"nextLevel", "builtin_nextLevel", builtin_nextLevel},
    {u"levelIndex", "builtin_levelIndex", builtin_levelIndex},
    {u"setLevelIndex", "builtin_setLevelIndex", builtin_setLevelIndex},
    {u"levelFilename", "builtin_levelFilename", builtin_levelFilename},
    {u"isOnTreasureChallengeLevel", "builtin_isOnTreasureChallengeLevel", builtin_isOnTreasureChallengeLevel},
    {u"setPath", "builtin_setPath", builtin_setPath},
    {u"pathName", "builtin_pathName", builtin_pathName},
    {u"pathTitle", "builtin_pathTitle", builtin_pathTitle},
    {u"stageLabel", "builtin_stageLabel", builtin_stageLabel},
    {u"stageIndex", "builtin_stageIndex", builtin_stageIndex},
    {u"subLevelIndex", "builtin_subLevelIndex", builtin_subLevelIndex},
    // saving
    {u"saveGame", "builtin_saveGame", builtin_saveGame},
    // minigame progress
    {u"isOnFinalLevel", "builtin_isOnFinalLevel", builtin_isOnFinalLevel},
    {u"setTreasureCollected", "builtin_setTreasureCollected", builtin_setTreasureCollected},
    {u"treasureCollected", "builtin_treasureCollected", builtin_treasureCollected},
    {u"clearCutSceneRecords", "builtin_clearCutSceneRecords", builtin_clearCutSceneRecords},
    // profiles
    {u"isProfileSelected", "builtin_isProfileSelected", builtin_isProfileSelected},
    {u"selectedProfileName", "builtin_selectedProfileName", builtin_selectedProfileName},
    {u"isProfileLoaded", "builtin_isProfileLoaded", builtin_isProfileLoaded},
    {u"addProfile", "builtin_addProfile", builtin_addProfile},
    {u"loadProfile", "builtin_loadProfile", builtin_loadProfile},
    {u"removeProfile", "builtin_removeProfile", builtin_removeProfile},
    {u"profileExists", "builtin_profileExists", builtin_profileExists},
    {u"listAllProfiles", "builtin_listAllProfiles", builtin_listAllProfiles},
    // layout table, microgame
    {u"buildLayoutTable", "builtin_buildLayoutTable", builtin_buildLayoutTable},
    {u"microgameCallMethod", "builtin_microgameCallMethod", builtin_microgameCallMethod},
    // profiles
    {u"unlockAll", "builtin_unlockAll", builtin_unlockAll},
    // background pages, levels, effects
    {u"hideBackgroundPages", "builtin_hideBackgroundPages", builtin_hideBackgroundPages},
    {u"listBackgroundPages", "builtin_listBackgroundPages", builtin_listBackgroundPages},
    {u"earnSandDollars", "builtin_earnSandDollars", builtin_earnSandDollars},
    {u"sandDollarsEarned", "builtin_sandDollarsEarned", builtin_sandDollarsEarned},
    {u"addEffect", "builtin_addEffect", builtin_addEffect},
    {u"levelPlaySound", "builtin_levelPlaySound", builtin_levelPlaySound},
    {u"levelQueueSound", "builtin_levelQueueSound", builtin_levelQueueSound},
    {u"levelPage", "builtin_levelPage", builtin_levelPage},
    {u"levelDefaultPage", "builtin_levelDefaultPage", builtin_levelDefaultPage},
    // minigame music
    {u"gameMusicStart", "builtin_gameMusicStart", builtin_gameMusicStart},
    // tasks, debug options, cut scenes and the rest
    {u"earnAllTaskItems", "builtin_earnAllTaskItems", builtin_earnAllTaskItems},
    {u"resetAndStartTask", "builtin_resetAndStartTask", builtin_resetAndStartTask},
    {u"listTasks", "builtin_listTasks", builtin_listTasks},
    {u"marova2DebugOptionsReadDict", "builtin_marova2DebugOptionsReadDict", builtin_marova2DebugOptionsReadDict},
    {u"marova2DebugOptionsWriteDict", "builtin_marova2DebugOptionsWriteDict", builtin_marova2DebugOptionsWriteDict},
    {u"showAd", "builtin_showAd", builtin_showAd},
    {u"listCutScenes", "builtin_listCutScenes", builtin_listCutScenes},
    // the way into a minigame
    {u"gameHasLevels", "builtin_gameHasLevels", builtin_gameHasLevels},
};

}  // namespace

// Out-of-range indexes are clamped rather than rejected: gameBuiltin(124) or any larger index
// returns row 0, frameworkMode. So callers never read past the array, but a stray index reports as
// frameworkMode. The returned reference points into the static table and stays valid for the whole
// run.
const GameBuiltin& gameBuiltin(unsigned index) { return GAME_BUILTINS[index < GAME_BUILTIN_COUNT ? index : 0]; }

// Reads through gameBuiltin, so it shares the clamp: an index past the end yields row 0's handler,
// builtin_frameworkMode. registerGameBuiltins binds names through this function, so what it
// returns is the function a name holds after registration.
bang::BuiltinFunction gameBuiltinHandler(unsigned index) {
    return gameBuiltin(index).handler;
}

// Binding and removal walk the same rows in the same order, so a call with remove true unbinds
// exactly the names a call with remove false bound, touching only the table's names. The
// dictionary is changed in place and the table itself is never altered, so the function can run
// any number of times.
void registerGameBuiltins(bang::Dictionary& system, bool remove) {
    // The loop indexes GAME_BUILTINS directly, and i stays below GAME_BUILTIN_COUNT, so
    // gameBuiltin's clamp never applies here; with 124 rows, i runs from 0 to 123.
    for (unsigned i = 0; i < GAME_BUILTIN_COUNT; ++i) {
        // The flag is tested on every row, so both branches share one loop. Removal uses only the
        // name, while binding reads the handler through gameBuiltinHandler(i), which gives the
        // same function as GAME_BUILTINS[i].handler for any i in range.
        if (remove)
            bang::undefineBuiltin(system, GAME_BUILTINS[i].name);
        else
            bang::defineBuiltin(system, GAME_BUILTINS[i].name, gameBuiltinHandler(i));
    }
}

}  // namespace game
