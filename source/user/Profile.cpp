/*
 * Loads and saves one player's profile as a single dictionary, then checks each minigame's stored
 * position against its game data. load checks that the file exists and runs it. It requires
 * exactly one dictionary whose name, if present, matches this profile, and then hands that
 * dictionary to read. save builds the dictionary with write and passes it to saveDictionary. read
 * and write also reach shared singletons: the island set, the animal database, the progression's
 * current task and the audio player. Reading a profile therefore changes them too, but only after
 * the version check passes.
 */
#include "user/Profile.h"

#include "animal/AnimalDatabase.h"
#include "audio/Player.h"
#include "bang/Array.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "island/Islands.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "minigame/GameData.h"
#include "misc/Log.h"
#include "user/ProfileKeys.h"
#include "user/UserFiles.h"

namespace user {

namespace {

// Reader name given to every bang::lookup here and printed in readSet's log line.
const char16_t* const PROFILE_READER = u"user::Profile::read";

// Every warning from this file carries this path and a false flag; callers pass __LINE__ and their
// own function name.
void profileWarning(int line, const char* function, const String& message) {
    error::warning(u"source/user/Profile.cpp", line, function, message, false);
}

// A set from an array of symbols: emptied, then refilled in order; other
// elements are skipped with one log line.
void readSet(const bang::Dictionary& dictionary, Symbol key, container::Vector<Symbol>& set) {
    bang::Array array;
    // A missing key, or a value that is not an array, returns before the clear, so the set keeps
    // what it held.
    if (!bang::lookup(dictionary, key, bang::TYPE_ARRAY, array, PROFILE_READER)) return;
    set.clear();
    unsigned skipped = 0;
    for (unsigned i = 0; i < array.size(); ++i) {
        const bang::Token& element = array.get(i);
        if (element.type() != bang::TYPE_SYMBOL)
            ++skipped;
        else if (set.indexOf(element.symbol()) < 0)
            set.put(element.symbol());
    }
    if (skipped > 0)
        logReportf(u"%s: %u elements of \"%s\" are not symbols; skipped", PROFILE_READER, skipped, key.text());
}

// The set as an array of symbols, only when it is not empty.
void writeSet(bang::Dictionary& dictionary, Symbol key, const container::Vector<Symbol>& set) {
    // An emptied set writes no key, and readSet then leaves the reading profile's set as it was
    // rather than clearing it.
    if (set.isEmpty()) return;
    bang::Array array;
    for (Symbol symbol : set) array.append(bang::Token(symbol));
    dictionary.insert(key, bang::Token(array));
}

}  // namespace

const ProfileKeys& profileKeys() {
    // Never deleted, so the reference stays valid even while statics are being destroyed.
    static const auto* keys = new ProfileKeys();
    return *keys;
}

const container::Vector<Symbol>& Profile::gameNames() {
    // Built once, on the first call, by the lambda; read's repair loop and unlockAll both walk
    // this order.
    static const auto* names = [] {
        auto* made = new container::Vector<Symbol>();
        for (const char16_t* name : {u"cascade", u"cocoBowl", u"fishSwap", u"iceCreamParlour", u"pirates",
                                     u"pufferPopper", u"stoneStacker", u"waterWords"})
            made->put(Symbol(name));
        return made;
    }();
    return *names;
}

Profile::Profile(const String& name, std::uint32_t fileIndex)
    : m_name(name), m_fileIndex(fileIndex), m_postcardName(name) {
    makeUserFolder();
}

// Clamped: 1200000 becomes 999999, while 500 stays 500.
void Profile::setSandDollars(std::uint32_t count) { m_sandDollars = count >= MAX_SAND_DOLLARS ? MAX_SAND_DOLLARS : count; }

// ---- the file -------------------------------------------------------------------------------------------------

bool Profile::load(const String& path) {
    // No file at all is a quiet false, checked before any parsing or warning.
    if (!savedFileExists(path)) return false;
    container::Vector<bang::Token> operands;
    // The run must leave exactly one operand, and it must be a dictionary; two operands or one
    // array are both refused.
    if (!runSavedFile(path, operands) || operands.size() != 1 || operands.get(0).type() != bang::TYPE_DICT) {
        profileWarning(__LINE__, "user::Profile::load", u"Invalid user profile file: " + path);
        return false;
    }
    const bang::Dictionary file = operands.get(0).dictionary();
    const bang::Token* name = file.lookup(profileKeys().name);
    // The check applies only when "name" is present as a string, so a file without a name is
    // accepted. The comparison is exact.
    if (name && name->type() == bang::TYPE_STRING && name->string() != m_name) {
        profileWarning(__LINE__, "user::Profile::load",
                       u"A file already exists for this profile's fileIndex, but with a different name: " + path);
        return false;
    }
    return read(file);
}

bool Profile::save(const String& path) {
    bang::Dictionary file;
    write(file);
    return saveDictionary(path, file);
}

bool Profile::read(const bang::Dictionary& dictionary) {
    const ProfileKeys& k = profileKeys();
    std::uint32_t version = 0;
    // A failed lookup leaves version at 0. Since SAVED_GAME_VERSION is 0, a file without a numeric
    // "version" passes this test.
    bang::lookup(dictionary, k.version, bang::TYPE_NUM, version, PROFILE_READER);
    if (version != SAVED_GAME_VERSION) {
        logReportf(u"Ignoring user profile file.  Our SAVED_GAME_VERSION is %d, file version is %d\n",
                   static_cast<int>(SAVED_GAME_VERSION), static_cast<int>(version));
        return false;
    }

    island::Islands& islands = island::Islands::instance();
    bang::Array savedIslands;
    // Islands saved without their world scale were saved in the first world.
    if (bang::lookup(dictionary, k.islands, bang::TYPE_ARRAY, savedIslands, PROFILE_READER))
        islands.read(savedIslands, island::Islands::FIRST_WORLD_SCALE);
    // Saved islands that the data no longer defines are kept for the next
    // save: default islands beside them would be saved too.
    if (islands.islandCount() == 0 && islands.keptIslandCount() == 0) {
        profileWarning(__LINE__, "user::Profile::read", String(u"No saved island were found in profile"));
        // Default islands are created only when the file yielded no islands and kept none;
        // otherwise missing defaults are added.
        islands.createDefaultIslands();
    } else {
        // A profile saved before the chain had all its islands gains the
        // others, so that the tasks on them have their island.
        islands.addMissingDefaultIslands();
    }
    std::uint32_t islandIndex = 0;
    if (bang::lookup(dictionary, k.islandIndex, bang::TYPE_NUM, islandIndex, PROFILE_READER)) {
        // Kept even when no island exists, so that write can save the same index back.
        m_savedIslandIndex = islandIndex;
        // indexOfSaved maps the saved index onto the current island list; with no islands,
        // setCurrent is not called.
        if (islands.islandCount() > 0) islands.setCurrent(islands.indexOfSaved(islandIndex));
    }
    bang::Dictionary animalAI;
    if (bang::lookup(dictionary, k.animalAI, bang::TYPE_DICT, animalAI, PROFILE_READER))
        animal::AnimalDatabase::instance().readAI(animalAI);

    bang::lookup(dictionary, k.totalTime, bang::TYPE_NUM, m_playTime, PROFILE_READER);
    bang::lookup(dictionary, k.snapshotIndex, bang::TYPE_NUM, m_snapshotIndex, PROFILE_READER);
    std::uint32_t sandDollars = 0;
    // Goes through the setter so the cap applies: a stored 1200000 reads as 999999.
    if (bang::lookup(dictionary, k.sandDollars, bang::TYPE_NUM, sandDollars, PROFILE_READER))
        setSandDollars(sandDollars);
    bang::lookup(dictionary, k.session, bang::TYPE_NUM, m_sessionCount, PROFILE_READER);
    // Replaces the whole records dictionary only when "gameData" is a dictionary; otherwise the
    // old records stay.
    bang::lookup(dictionary, k.gameData, bang::TYPE_DICT, m_gameRecords, PROFILE_READER);

    readSet(dictionary, k.accessibleIslands, m_accessibleIslands);
    readSet(dictionary, k.keys, m_keys);
    readSet(dictionary, k.flags, m_flags);
    readSet(dictionary, k.unlockedItems, m_unlockedItems);
    readSet(dictionary, k.gameRevealed, m_revealedGames);

    bang::lookup(dictionary, k.lastPostcardDay, bang::TYPE_NUM, m_lastPostcardDay, PROFILE_READER);
    bang::lookup(dictionary, k.numPostcardsToday, bang::TYPE_NUM, m_postcardsToday, PROFILE_READER);
    bang::lookup(dictionary, k.nextShopHint, bang::TYPE_NUM, m_nextShopHint, PROFILE_READER);
    bang::lookup(dictionary, k.shopTutorialSeen, bang::TYPE_SYMBOL, m_shopTutorialSeen, PROFILE_READER);
    // The master volume changes only when "sound" is present: 1.0 when on, 0.0 when off.
    if (bang::lookup(dictionary, k.sound, bang::TYPE_SYMBOL, m_soundOn, PROFILE_READER))
        audio::Player::instance()->setMasterVolume(m_soundOn ? 1.0f : 0.0f);
    bang::lookup(dictionary, k.postcardName, bang::TYPE_STRING, m_postcardName, PROFILE_READER);

    bang::Dictionary task;
    if (bang::lookup(dictionary, k.task, bang::TYPE_DICT, task, PROFILE_READER)) {
        // With no name symbol in the task record, resumeTask is still called, with
        // Symbol::empty().
        Symbol name = Symbol::empty();
        bang::lookup(task, k.name, bang::TYPE_SYMBOL, name, PROFILE_READER);
        metagame::Progression::instance()->resumeTask(name, task);
    }

    // Runs last, after "gameData" has been read, because the repair reads and writes those
    // records.
    for (Symbol game : gameNames()) repairGameRecord(game);
    return true;
}

void Profile::write(bang::Dictionary& dictionary) {
    const ProfileKeys& k = profileKeys();
    island::Islands& islands = island::Islands::instance();
    dictionary.insert(k.version, profileNumber(SAVED_GAME_VERSION));
    dictionary.insert(k.name, bang::Token(m_name));
    // When the names are equal, no key is written, and on reading the postcard name stays the
    // constructor's copy of the name.
    if (m_postcardName != m_name) dictionary.insert(k.postcardName, bang::Token(m_postcardName));
    bang::Array savedIslands;
    islands.write(savedIslands);
    dictionary.insert(k.islands, bang::Token(savedIslands));
    const std::uint32_t islandIndex =
        islands.islandCount() > 0 ? islands.savedIndex(islands.currentIndex()) : m_savedIslandIndex;
    dictionary.insert(k.islandIndex, profileNumber(islandIndex));
    bang::Dictionary animalAI;
    animal::AnimalDatabase::instance().writeAI(animalAI);
    dictionary.insert(k.animalAI, bang::Token(animalAI));
    dictionary.insert(k.totalTime, bang::Token(m_playTime));
    bang::Dictionary task;
    // "task" is always written, as an empty dictionary when no task is current. read still passes
    // such a dictionary to resumeTask.
    if (const metagame::Task* current = metagame::Progression::instance()->currentTask()) current->write(task);
    dictionary.insert(k.task, bang::Token(task));
    dictionary.insert(k.snapshotIndex, profileNumber(m_snapshotIndex));
    dictionary.insert(k.sandDollars, profileNumber(m_sandDollars));
    dictionary.insert(k.session, profileNumber(m_sessionCount));
    writeSet(dictionary, k.accessibleIslands, m_accessibleIslands);
    if (!m_gameRecords.isEmpty()) {
        bang::Dictionary records;
        // The entries go into a fresh dictionary before insertion, not the live m_gameRecords
        // object itself.
        records.insertAll(m_gameRecords);
        dictionary.insert(k.gameData, bang::Token(records));
    }
    writeSet(dictionary, k.keys, m_keys);
    writeSet(dictionary, k.flags, m_flags);
    writeSet(dictionary, k.unlockedItems, m_unlockedItems);
    writeSet(dictionary, k.gameRevealed, m_revealedGames);
    // Written directly rather than through profileNumber, which takes an unsigned value, so a
    // negative day keeps its sign.
    dictionary.insert(k.lastPostcardDay, bang::Token(static_cast<float>(m_lastPostcardDay)));
    dictionary.insert(k.numPostcardsToday, profileNumber(m_postcardsToday));
    dictionary.insert(k.nextShopHint, profileNumber(m_nextShopHint));
    // Booleans are stored as symbols through fromBool, which is why read looks them up as
    // TYPE_SYMBOL.
    dictionary.insert(k.shopTutorialSeen, bang::Token::fromBool(m_shopTutorialSeen));
    dictionary.insert(k.sound, bang::Token::fromBool(m_soundOn));
}

// ---- records ------------------------------------------------------------------------------------------------------

bang::Dictionary Profile::subDictionary(Symbol key) const {
    const bang::Token* record = m_gameRecords.lookup(key);
    // A value of another type counts as no record; the empty dictionary returned is not stored
    // until storeSubDictionary is called.
    if (record && record->type() == bang::TYPE_DICT) return record->dictionary();
    return bang::Dictionary();
}

void Profile::storeSubDictionary(Symbol key, const bang::Dictionary& record) {
    m_gameRecords.insert(key, bang::Token(record));
}

void Profile::repairGameRecord(Symbol game) {
    const minigame::GameData* data = minigame::GameData::find(game);
    // A game without game data keeps its record untouched.
    if (!data) return;
    const Symbol stored = gamePath(game);
    const minigame::GamePath* path = data->path(stored);
    if (!path) {
        path = data->firstPath();
        // A game whose data has no paths at all is left as stored, without a warning.
        if (!path) return;
        profileWarning(__LINE__, "user::Profile::read", u"Warning - Stored path invalid: " + stored.toString());
        setGamePath(game, path->name());
    }
    const std::uint32_t count = path->levelCount();
    // A count of 0 skips the check. With 5 levels, a stored level of 5 becomes 0, while 4 stays.
    if (count > 0 && gameLevel(game) >= count) {
        profileWarning(__LINE__, "user::Profile::read", u"Warning - Stored level index invalid: " + game.toString());
        setGameLevel(game, 0);
    }
}

}  // namespace user
