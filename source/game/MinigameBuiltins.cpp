/*
 * Provides script builtins that read and change the current player's progress in the game of the
 * current game engine. That engine's name keys the profile's per-game path, level, treasure and
 * cut-scene records. resolveStoredLevel looks up the profile's stored path name in the game's
 * GameData, then turns the stored level index into a stage and an index within that stage.
 * withStoredLevel, withMinigameProfile and stepMinigameLevel wrap the repeated shape of looking
 * something up and then acting on it. Every missing piece is reported through BuiltinArguments,
 * and nothing is pushed.
 */
#include "game/MinigameBuiltins.h"

#include "audio/Music.h"
#include "bang/BuiltinArguments.h"
#include "bang/Conversion.h"
#include "framework/GameEngine.h"
#include "minigame/GameData.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace game {

using bang::BuiltinArguments;
using bang::Token;

namespace {

// The current engine's name: the game whose progress these builtins show.
Symbol currentMinigameName() {
    // Built once. With no engine, every lookup below runs against this name.
    static const Symbol NULL_ENGINE(u"null");
    framework::GameEngine* engine = framework::currentGameEngine();
    return engine ? engine->name() : NULL_ENGINE;
}

// The current profile; null after reporting that none is loaded.
user::Profile* minigameProfile(BuiltinArguments& arguments) {
    user::Profile* profile = user::UserManager::currentProfile();
    if (!profile) arguments.fail(u"no player profile is loaded");
    return profile;
}

// The game data of the current engine; null after reporting that it has none.
const minigame::GameData* minigameData(BuiltinArguments& arguments) {
    const Symbol game = currentMinigameName();
    const minigame::GameData* data = minigame::GameData::find(game);
    // With no engine running, the report reads "the game null has no game data".
    if (!data) arguments.fail(u"the game " + game.toString() + u" has no game data");
    return data;
}

// Where the stored level of the current game lies.
struct StoredLevel {
    Symbol game;
    user::Profile* profile = nullptr;
    const minigame::GamePath* path = nullptr;
    unsigned level = 0;
    unsigned stage = 0;
    unsigned indexInStage = 0;
};

// Resolves the profile's stored path and level on the current game's data;
// false after reporting what is missing.
bool resolveStoredLevel(BuiltinArguments& arguments, StoredLevel& out) {
    // The profile is checked first, so a missing profile gives one report and the data is never
    // looked up.
    out.profile = minigameProfile(arguments);
    if (!out.profile) return false;
    const minigame::GameData* data = minigameData(arguments);
    if (!data) return false;
    out.game = currentMinigameName();
    const Symbol pathName = out.profile->gamePath(out.game);
    out.path = data->path(pathName);
    // fail's result is returned, so the caller sees false.
    if (!out.path) return arguments.fail(u"the game " + out.game.toString() + u" has no path " + pathName.toString());
    out.level = out.profile->gameLevel(out.game);
    out.stage = out.path->stageOfLevel(out.level);
    out.indexInStage = out.path->indexInStage(out.level);
    return true;
}

// Runs `act` with the resolved stored level of the builtin's game.
template <class Act>
void withStoredLevel(bang::Interpreter& interpreter, std::int32_t& failed, const char* handlerName, Act act) {
    BuiltinArguments arguments(interpreter, failed, handlerName);
    StoredLevel stored;
    // act runs only when the profile, the data and the path all resolve.
    if (resolveStoredLevel(arguments, stored)) act(stored, arguments);
}

// Runs `act` with the current profile and the current game's name.
template <class Act>
void withMinigameProfile(bang::Interpreter& interpreter, std::int32_t& failed, const char* handlerName, Act act) {
    BuiltinArguments arguments(interpreter, failed, handlerName);
    if (user::Profile* profile = minigameProfile(arguments)) act(*profile, currentMinigameName());
}

// Steps the running minigame's level (which ends it) when the game has data.
template <class Step>
void stepMinigameLevel(bang::Interpreter& interpreter, std::int32_t& failed, const char* handlerName, Step step) {
    BuiltinArguments arguments(interpreter, failed, handlerName);
    user::Profile* profile = minigameProfile(arguments);
    // The && skips the data lookup when the profile is missing, so only one failure is reported.
    // The data is only checked, not passed to step.
    if (profile && minigameData(arguments)) step(*profile);
}

}  // namespace

void builtin_cocoBowlRecord(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_cocoBowlRecord");
    Symbol course;
    if (!arguments.popSymbol(u"path", course)) return;
    if (const user::Profile* profile = minigameProfile(arguments))
        interpreter.push(Token(static_cast<float>(profile->cocoBowlRecord(course))));
}

void builtin_prevLevel(bang::Interpreter& interpreter, std::int32_t& failed) {
    stepMinigameLevel(interpreter, failed, "builtin_prevLevel", [](user::Profile& profile) { profile.previousLevel(); });
}

void builtin_nextLevel(bang::Interpreter& interpreter, std::int32_t& failed) {
    stepMinigameLevel(interpreter, failed, "builtin_nextLevel", [](user::Profile& profile) { profile.nextLevel(); });
}

void builtin_levelIndex(bang::Interpreter& interpreter, std::int32_t& failed) {
    withMinigameProfile(interpreter, failed, "builtin_levelIndex", [&](user::Profile& profile, Symbol game) {
        interpreter.push(Token(static_cast<float>(profile.gameLevel(game))));
    });
}

void builtin_setLevelIndex(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_setLevelIndex");
    float number = 0.0f;
    if (!arguments.popNumber(u"levelIndex", number)) return;
    unsigned level = 0;
    bang::tokenToUnsigned(Token(number), level);
    // The number is popped before the profile check, so a missing profile still consumes the
    // argument.
    if (user::Profile* profile = minigameProfile(arguments)) profile->setGameLevel(currentMinigameName(), level);
}

void builtin_levelFilename(bang::Interpreter& interpreter, std::int32_t& failed) {
    withStoredLevel(interpreter, failed, "builtin_levelFilename", [&](const StoredLevel& stored, BuiltinArguments& arguments) {
        const minigame::LevelEntry* entry = stored.path->levelEntry(stored.level);
        if (!entry) {
            arguments.fail(u"the path " + stored.path->name().toString() + u" has no levels");
            return;
        }
        // The pushed name is the engine's config path, a slash and the entry's file name.
        interpreter.push(Token(framework::currentGameEngine()->configPath() + u"/" + entry->file()));
    });
}

void builtin_isOnTreasureChallengeLevel(bang::Interpreter& interpreter, std::int32_t& failed) {
    withStoredLevel(interpreter, failed, "builtin_isOnTreasureChallengeLevel", [&](const StoredLevel& stored, BuiltinArguments&) {
        interpreter.push(Token::fromBool(stored.profile->isOnChallengeLevel(stored.game)));
    });
}

void builtin_setPath(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_setPath");
    Symbol path;
    if (!arguments.popSymbol(u"pathName", path)) return;
    if (user::Profile* profile = minigameProfile(arguments)) profile->setGamePath(currentMinigameName(), path);
}

void builtin_pathName(bang::Interpreter& interpreter, std::int32_t& failed) {
    withMinigameProfile(interpreter, failed, "builtin_pathName", [&](user::Profile& profile, Symbol game) {
        interpreter.push(Token(profile.gamePath(game)));
    });
}

void builtin_pathTitle(bang::Interpreter& interpreter, std::int32_t& failed) {
    withStoredLevel(interpreter, failed, "builtin_pathTitle", [&](const StoredLevel& stored, BuiltinArguments&) {
        interpreter.push(Token(stored.path->title()));
    });
}

void builtin_stageLabel(bang::Interpreter& interpreter, std::int32_t& failed) {
    withStoredLevel(interpreter, failed, "builtin_stageLabel", [&](const StoredLevel& stored, BuiltinArguments& arguments) {
        const minigame::Stage* stage = stored.path->stage(stored.stage);
        if (!stage) {
            arguments.fail(u"the path " + stored.path->name().toString() + u" has no stages");
            return;
        }
        interpreter.push(Token(stage->label()));
    });
}

void builtin_stageIndex(bang::Interpreter& interpreter, std::int32_t& failed) {
    withStoredLevel(interpreter, failed, "builtin_stageIndex", [&](const StoredLevel& stored, BuiltinArguments&) {
        interpreter.push(Token(static_cast<float>(stored.stage)));
    });
}

void builtin_subLevelIndex(bang::Interpreter& interpreter, std::int32_t& failed) {
    withStoredLevel(interpreter, failed, "builtin_subLevelIndex", [&](const StoredLevel& stored, BuiltinArguments&) {
        interpreter.push(Token(static_cast<float>(stored.indexInStage)));
    });
}

void builtin_isOnFinalLevel(bang::Interpreter& interpreter, std::int32_t& failed) {
    withStoredLevel(interpreter, failed, "builtin_isOnFinalLevel", [&](const StoredLevel& stored, BuiltinArguments&) {
        interpreter.push(Token::fromBool(stored.profile->isOnFinalLevel(stored.game)));
    });
}

void builtin_setTreasureCollected(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_setTreasureCollected");
    Symbol collected;
    if (!arguments.popSymbol(u"collected", collected)) return;
    StoredLevel stored;
    // Any symbol other than 'false' marks the treasure as collected; for example, 'no' does. The
    // record is kept per stage of the stored level.
    if (resolveStoredLevel(arguments, stored))
        stored.profile->setTreasureCollected(stored.game, stored.stage, collected != Symbol(u"false"));
}

void builtin_treasureCollected(bang::Interpreter& interpreter, std::int32_t& failed) {
    withStoredLevel(interpreter, failed, "builtin_treasureCollected", [&](const StoredLevel& stored, BuiltinArguments&) {
        interpreter.push(Token::fromBool(stored.profile->isTreasureCollected(stored.game, stored.stage)));
    });
}

void builtin_clearCutSceneRecords(bang::Interpreter& interpreter, std::int32_t& failed) {
    withMinigameProfile(interpreter, failed, "builtin_clearCutSceneRecords",
                        [](user::Profile& profile, Symbol game) { profile.clearCutSceneRecords(game); });
}

void builtin_gameMusicStart(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_gameMusicStart");
    if (const minigame::GameData* data = minigameData(arguments))
        audio::MusicManager::instance()->play(data->music(), true, 1.0f);
}

void builtin_gameHasLevels(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_gameHasLevels");
    Symbol game;
    if (!arguments.popSymbol(u"game", game)) return;
    const user::Profile* profile = user::UserManager::currentProfile();
    const minigame::GameData* data = minigame::GameData::find(game);
    // Unlike the other builtins here, this one reports nothing. A missing profile, missing data or
    // a missing path all push false. It uses the game named in the argument, not the current
    // engine's game.
    const minigame::GamePath* path = profile && data ? data->path(profile->gamePath(game)) : nullptr;
    interpreter.push(Token::fromBool(path && path->levelCount() > 0));
}

}  // namespace game
