#include "game/GameBuiltins.h"

#include "bang/BuiltinRegistration.h"
#include "game/ApplicationBuiltins.h"
#include "game/GameBuiltinStandIns.h"
#include "game/IslandBuiltins.h"
#include "game/LevelBuiltins.h"
#include "game/Postcard.h"
#include "game/WidgetFactoryBuiltins.h"

namespace game {

namespace {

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
    {u"questLog", "builtin_questLog", nullptr},
    {u"levelComplete", "builtin_levelComplete", nullptr},
    {u"levelInfo", "builtin_levelInfo", nullptr},
    {u"levelSandDollarWidget", "builtin_levelSandDollarWidget", nullptr},
    {u"map", "builtin_map", nullptr},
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
    {u"taskItemDock", "builtin_taskItemDock", nullptr},
    {u"taskItemDockLabel", "builtin_taskItemDockLabel", nullptr},
    {u"taskWidget", "builtin_taskWidget", nullptr},
    {u"marova2ScrolledWindow", "builtin_marova2ScrolledWindow", builtin_marova2ScrolledWindow},
    {u"marova2TabControl", "builtin_marova2TabControl", builtin_marova2TabControl},
    {u"viewportWidget", "builtin_viewportWidget", builtin_viewportWidget},
    // the island set
    {u"islandName", "builtin_islandName", builtin_islandName},
    // island names (to come)
    {u"setIslandName", "builtin_setIslandName", nullptr},
    {u"islandNameByIndex", "builtin_islandNameByIndex", nullptr},
    {u"islandNameByDefinitionName", "builtin_islandNameByDefinitionName", nullptr},
    {u"islandDefinitionName", "builtin_islandDefinitionName", nullptr},
    // travel, keys, island access, postcard name
    {u"travelToIsland", "builtin_travelToIsland", builtin_travelToIsland},
    {u"userHasKey", "builtin_userHasKey", builtin_userHasKey},
    {u"giveKeyToUser", "builtin_giveKeyToUser", builtin_giveKeyToUser},
    {u"userHasAccessToIsland", "builtin_userHasAccessToIsland", builtin_userHasAccessToIsland},
    {u"giveUserAccessToIsland", "builtin_giveUserAccessToIsland", builtin_giveUserAccessToIsland},
    {u"userPostcardName", "builtin_userPostcardName", builtin_userPostcardName},
    {u"setUserPostcardName", "builtin_setUserPostcardName", builtin_setUserPostcardName},
    {u"islandIndexByDefinition", "builtin_islandIndexByDefinition", builtin_islandIndexByDefinition},
    // the shop, items and effects (to come)
    {u"startShopping", "builtin_startShopping", nullptr},
    {u"endShopping", "builtin_endShopping", nullptr},
    {u"setShopMode", "builtin_setShopMode", nullptr},
    {u"shopMode", "builtin_shopMode", nullptr},
    {u"sellSelectedItem", "builtin_sellSelectedItem", nullptr},
    {u"declineToSellSelectedItem", "builtin_declineToSellSelectedItem", nullptr},
    {u"listAllItemDefinitions", "builtin_listAllItemDefinitions", nullptr},
    {u"islandPositionToPan", "builtin_islandPositionToPan", nullptr},
    {u"addItem", "builtin_addItem", nullptr},
    {u"addParticleEffect", "builtin_addParticleEffect", nullptr},
    // sand dollars, sessions, sound, pause, postcards (to come)
    {u"sandDollars", "builtin_sandDollars", nullptr},
    {u"setSandDollars", "builtin_setSandDollars", nullptr},
    {u"overallSession", "builtin_overallSession", nullptr},
    {u"profileSession", "builtin_profileSession", nullptr},
    {u"isSoundEnabled", "builtin_isSoundEnabled", nullptr},
    {u"setSoundEnabled", "builtin_setSoundEnabled", nullptr},
    {u"sentFeedback", "builtin_sentFeedback", nullptr},
    {u"setSentFeedback", "builtin_setSentFeedback", nullptr},
    {u"pause", "builtin_pause", nullptr},
    {u"sendAPostcard", "builtin_sendAPostcard", builtin_sendAPostcard},
    {u"validateEmailAddress", "builtin_validateEmailAddress", nullptr},
    // minigame progress (to come)
    {u"cocoBowlRecord", "builtin_cocoBowlRecord", nullptr},
    {u"prevLevel", "builtin_prevLevel", nullptr},
    {u"nextLevel", "builtin_nextLevel", nullptr},
    {u"levelIndex", "builtin_levelIndex", nullptr},
    {u"setLevelIndex", "builtin_setLevelIndex", nullptr},
    {u"levelFilename", "builtin_levelFilename", nullptr},
    {u"isOnTreasureChallengeLevel", "builtin_isOnTreasureChallengeLevel", nullptr},
    {u"setPath", "builtin_setPath", nullptr},
    {u"pathName", "builtin_pathName", nullptr},
    {u"pathTitle", "builtin_pathTitle", nullptr},
    {u"stageLabel", "builtin_stageLabel", nullptr},
    {u"stageIndex", "builtin_stageIndex", nullptr},
    {u"subLevelIndex", "builtin_subLevelIndex", nullptr},
    // saving (to come)
    {u"saveGame", "builtin_saveGame", nullptr},
    // minigame progress (to come)
    {u"isOnFinalLevel", "builtin_isOnFinalLevel", nullptr},
    {u"setTreasureCollected", "builtin_setTreasureCollected", nullptr},
    {u"treasureCollected", "builtin_treasureCollected", nullptr},
    {u"clearCutSceneRecords", "builtin_clearCutSceneRecords", nullptr},
    // profiles (to come)
    {u"isProfileSelected", "builtin_isProfileSelected", nullptr},
    {u"selectedProfileName", "builtin_selectedProfileName", nullptr},
    {u"isProfileLoaded", "builtin_isProfileLoaded", nullptr},
    {u"addProfile", "builtin_addProfile", nullptr},
    {u"loadProfile", "builtin_loadProfile", nullptr},
    {u"removeProfile", "builtin_removeProfile", nullptr},
    {u"profileExists", "builtin_profileExists", nullptr},
    {u"listAllProfiles", "builtin_listAllProfiles", nullptr},
    // layout table, microgame
    {u"buildLayoutTable", "builtin_buildLayoutTable", builtin_buildLayoutTable},
    {u"microgameCallMethod", "builtin_microgameCallMethod", builtin_microgameCallMethod},
    // profiles (to come)
    {u"unlockAll", "builtin_unlockAll", nullptr},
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
    // minigame music (to come)
    {u"gameMusicStart", "builtin_gameMusicStart", nullptr},
    // tasks, debug options, cut scenes and the rest
    {u"earnAllTaskItems", "builtin_earnAllTaskItems", builtin_earnAllTaskItems},
    {u"resetAndStartTask", "builtin_resetAndStartTask", builtin_resetAndStartTask},
    {u"listTasks", "builtin_listTasks", builtin_listTasks},
    {u"marova2DebugOptionsReadDict", "builtin_marova2DebugOptionsReadDict", builtin_marova2DebugOptionsReadDict},
    {u"marova2DebugOptionsWriteDict", "builtin_marova2DebugOptionsWriteDict", builtin_marova2DebugOptionsWriteDict},
    {u"showAd", "builtin_showAd", builtin_showAd},
    {u"listCutScenes", "builtin_listCutScenes", builtin_listCutScenes},
};

}  // namespace

const GameBuiltin& gameBuiltin(unsigned index) { return GAME_BUILTINS[index < GAME_BUILTIN_COUNT ? index : 0]; }

bang::BuiltinFunction gameBuiltinHandler(unsigned index) {
    const GameBuiltin& row = gameBuiltin(index);
    return row.handler ? row.handler : standin::notImplementedHandler(index < GAME_BUILTIN_COUNT ? index : 0);
}

void registerGameBuiltins(bang::Dictionary& system, bool remove) {
    for (unsigned i = 0; i < GAME_BUILTIN_COUNT; ++i) {
        if (remove)
            bang::undefineBuiltin(system, GAME_BUILTINS[i].name);
        else
            bang::defineBuiltin(system, GAME_BUILTINS[i].name, gameBuiltinHandler(i));
    }
}

}  // namespace game
