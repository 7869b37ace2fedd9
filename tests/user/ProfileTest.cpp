// The player profile: its file written and read back, the keys written only
// when they hold something, the purse's limit, the sets, files that are
// refused, the sound switch, the repair of stored minigame positions, and the
// saved states of the islands, the task and the animals riding along.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Marova2/Marova2Testing.h"
#include "bang/Array.h"
#include "animal/AnimalDatabase.h"
#include "bang/Serializer.h"
#include "island/Island.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "support/TestSupport.h"
#include "user/UserTesting.h"

namespace {

using testing_support::countOf;
using user::Profile;

// A value as text with the keys of every dictionary in it sorted: equal for
// equal values whatever order their dictionaries keep.
std::string canonical(const bang::Token* value) {
    if (!value) return "none";
    if (value->type() == bang::TYPE_ARRAY) {
        std::string text = "[";
        for (unsigned i = 0; i < value->array().size(); ++i) text += " " + canonical(&value->array().get(i));
        return text + " ]";
    }
    if (value->type() != bang::TYPE_DICT) return value->toDisplayString().toUtf8();
    std::set<std::string> entries;
    for (Symbol key : value->dictionary().keyVector())
        entries.insert(String(key.text()).toUtf8() + ": " + canonical(value->dictionary().lookup(key)));
    std::string text = "(";
    for (const std::string& entry : entries) text += " " + entry;
    return text + " )";
}

class ProfileTest : public user_testing::UserFixture {
protected:
    // The profile file dictionary the script text gives, read into the profile.
    bool read(Profile& profile, const char16_t* script) { return profile.read(dictionary(script)); }
    static std::string written(Profile& profile) {
        bang::Dictionary file;
        profile.write(file);
        return bang::Token(file).toDisplayString().toUtf8();
    }
    static std::string setText(const container::Vector<Symbol>& set) {
        std::string text;
        for (Symbol symbol : set) text += String(symbol.text()).toUtf8() + " ";
        return text;
    }
    // A profile with every field away from its default and every set filled.
    void fill(Profile& profile) {
        profile.setSandDollars(1234);
        profile.addPlayTime(61.5f);
        profile.countSession();
        profile.countSession();
        profile.setSnapshotIndex(7);
        profile.giveAccessToIsland(Symbol(u"reef"));
        profile.giveKey(Symbol(u"cascade"));
        profile.giveKey(Symbol(u"boat"));
        profile.setFlag(Symbol(u"taskIconUnlocked"));
        profile.unlockItem(Symbol(u"palm"));
        profile.setLastPostcardDay(-3);
        profile.setPostcardsToday(2);
        profile.setNextShopHint(5);
        profile.setShopTutorialSeen(true);
        profile.setSoundEnabled(false);
        profile.setPostcardName(String(u"Annie"));
        profile.setGameLevel(Symbol(u"cascade"), 3);
        profile.setTreasureCollected(Symbol(u"cascade"), 4, true);
        ASSERT_TRUE(read(profile, u"( gameRevealed: [ 'cascade' ] )"));
    }
    // The story of two tasks, fresh: "plantSeeds" on "home", then
    // "growFlower" on "reef" with a meter of 100.
    void defineTasks() {
        metagame::Progression::instance()->read(dictionary(
            u"( tasks: [ ( name: 'plantSeeds' island: 'home' ) "
            u"( name: 'growFlower' island: 'reef' icons: [ ( sandDollarsRequired: 100 ) ] ) ] )"));
    }
    // Two islands, the second current; the second task current with some of
    // its meter filled, and the monkey's AI record at level 3, as if read.
    void makeWorld() {
        island::Islands& islands = island::Islands::instance();
        islands.addIsland(dictionary(u"( name: \"Home\" definition: 'home' )"));
        islands.addIsland(dictionary(u"( name: \"Reef\" definition: 'reef' )"));
        islands.setCurrent(1);
        defineTasks();
        testing_support::CaptureStream quiet;   // the task's screens do not exist
        metagame::Progression::instance()->resumeTask(
            Symbol(u"growFlower"),
            dictionary(u"( name: 'growFlower' levelCompletionIndex: 2 sandDollarsSpend: 12 state: 'fillMeter' )"));
        animal::AnimalDatabase::instance().readAI(dictionary(u"( monkey: ( level: 3 ) )"));
    }
    void forgetWorld() {
        island::Islands::instance().read(bang::Array());
        defineTasks();
        animal::AnimalDatabase::destroyInstance();
    }
};

TEST_F(ProfileTest, ASavedProfileLoadsBackTheSame) {
    defineGame(user_testing::TWO_PATH_GAME);
    Profile profile(String(u"Ann"), 3);
    EXPECT_TRUE(std::filesystem::is_directory(documents.user()));
    makeWorld();
    fill(profile);
    ASSERT_TRUE(profile.save(userPath("3.!")));
    ASSERT_TRUE(std::filesystem::exists(documents.userFile("3.!.bin")));
    EXPECT_FALSE(std::filesystem::exists(documents.userFile("3.!")));
    const std::string before = written(profile);

    forgetWorld();
    Profile again(String(u"Ann"), 3);
    ASSERT_TRUE(again.load(userPath("3.!")));
    EXPECT_EQ(written(again), before);
    EXPECT_EQ(again.sandDollars(), 1234u);
    EXPECT_EQ(again.playTime(), 61.5f);
    EXPECT_EQ(again.sessionCount(), 2u);
    EXPECT_EQ(again.snapshotIndex(), 7u);
    EXPECT_EQ(setText(again.keys()), "cascade boat ");
    EXPECT_TRUE(again.hasAccessToIsland(Symbol(u"reef")));
    EXPECT_TRUE(again.hasFlag(Symbol(u"taskIconUnlocked")));
    EXPECT_TRUE(again.isItemUnlocked(Symbol(u"palm")));
    EXPECT_EQ(setText(again.revealedGames()), "cascade ");
    EXPECT_EQ(again.lastPostcardDay(), -3);
    EXPECT_EQ(again.postcardsToday(), 2u);
    EXPECT_EQ(again.nextShopHint(), 5u);
    EXPECT_TRUE(again.isShopTutorialSeen());
    EXPECT_FALSE(again.isSoundEnabled());
    EXPECT_EQ(again.postcardName().toUtf8(), "Annie");
    EXPECT_EQ(again.gameLevel(Symbol(u"cascade")), 3u);
    EXPECT_TRUE(again.isTreasureCollected(Symbol(u"cascade"), 4));

    // The islands, the task and the AI records came back with it.
    island::Islands& islands = island::Islands::instance();
    ASSERT_EQ(islands.islandCount(), 2u);
    EXPECT_EQ(islands.island(1)->name().toUtf8(), "Reef");
    EXPECT_EQ(islands.currentIndex(), 1u);
    const metagame::Task* task = metagame::Progression::instance()->currentTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->name(), Symbol(u"growFlower"));
    EXPECT_EQ(task->state(), metagame::Task::FILL_METER);
    EXPECT_EQ(task->progress(), 12u);
    EXPECT_EQ(task->levelCompletionIndex(), 2u);
    EXPECT_EQ(metagame::Progression::instance()->findTask(Symbol(u"plantSeeds"))->state(), metagame::Task::COMPLETE);
    ASSERT_NE(animal::AnimalDatabase::instance().ai(Symbol(u"monkey")), nullptr);
    EXPECT_EQ(animal::AnimalDatabase::instance().ai(Symbol(u"monkey"))->level(), 3);
}

// The keys go into the file's dictionary in the order of the file format (the
// dictionary's order follows the order of insertion where keys share a
// bucket), every one present.
TEST_F(ProfileTest, TheFileHoldsTheKeysInTheirOrder) {
    Profile profile(String(u"Ann"), 3);
    makeWorld();
    fill(profile);
    bang::Dictionary written;
    profile.write(written);
    const char16_t* const order[] = {
        u"version",      u"name",          u"postcardName",      u"islands",       u"islandIndex",
        u"animalAI",     u"totalTime",     u"task",              u"snapshotIndex", u"sandDollars",
        u"session",      u"accessibleIslands", u"gameData",      u"keys",          u"flags",
        u"unlockedItems", u"gameRevealed", u"lastPostcardDay",   u"numPostcardsToday", u"nextShopHint",
        u"shopTutorialSeen", u"sound"};
    bang::Dictionary inOrder;
    for (const char16_t* key : order) {
        ASSERT_NE(written.lookup(Symbol(key)), nullptr) << String(key).toUtf8();
        inOrder.insert(Symbol(key), bang::Token(0.0f));
    }
    EXPECT_EQ(bang::Token(written.keys()).toString().toUtf8(), bang::Token(inOrder.keys()).toString().toUtf8());

    ASSERT_TRUE(profile.save(userPath("3.!")));
    const bang::Dictionary saved = documents.saved("3.!.bin");
    EXPECT_EQ(saved.keyVector().size(), std::size(order));
    // The values' forms: version 0, booleans as the symbols true and false,
    // sets as literal symbols.
    EXPECT_EQ(saved.lookup(Symbol(u"version"))->number(), 0.0f);
    EXPECT_EQ(saved.lookup(Symbol(u"sound"))->symbol(), Symbol(u"false"));
    EXPECT_EQ(saved.lookup(Symbol(u"shopTutorialSeen"))->symbol(), Symbol(u"true"));
    EXPECT_EQ(saved.lookup(Symbol(u"lastPostcardDay"))->number(), -3.0f);
    const bang::Token& key = saved.lookup(Symbol(u"keys"))->array().get(1);
    EXPECT_EQ(key.symbol(), Symbol(u"boat"));
    EXPECT_FALSE(key.isExecutable());
}

TEST_F(ProfileTest, KeysThatWouldHoldNothingAreNotWritten) {
    Profile profile(String(u"Ann"), 0);
    bang::Dictionary fresh;
    profile.write(fresh);
    for (const char16_t* key : {u"postcardName", u"accessibleIslands", u"gameData", u"keys", u"flags",
                                u"unlockedItems", u"gameRevealed"})
        EXPECT_EQ(fresh.lookup(Symbol(key)), nullptr) << String(key).toUtf8();
    EXPECT_EQ(fresh.keyVector().size(), 15u);

    // The postcard name is written when it differs, in letter case too.
    const struct {
        const char16_t* postcardName;
        bool written;
    } names[] = {{u"Ann", false}, {u"ann", true}, {u"Annie", true}};
    for (const auto& n : names) {
        profile.setPostcardName(String(n.postcardName));
        bang::Dictionary file;
        profile.write(file);
        EXPECT_EQ(file.lookup(Symbol(u"postcardName")) != nullptr, n.written) << String(n.postcardName).toUtf8();
    }

    // A file without them leaves the sets empty and the postcard name the name.
    Profile reader(String(u"Bob"), 1);
    ASSERT_TRUE(read(reader, u"( name: \"Bob\" sandDollars: 3 )"));
    EXPECT_EQ(reader.postcardName().toUtf8(), "Bob");
    EXPECT_TRUE(reader.keys().isEmpty());
    EXPECT_TRUE(reader.accessibleIslands().isEmpty());
    EXPECT_TRUE(reader.subDictionary(Symbol(u"cascade")).isEmpty());
}

TEST_F(ProfileTest, ThePurseHoldsAtMost999999) {
    const struct {
        std::uint32_t given;
        std::uint32_t kept;
    } purses[] = {{0, 0}, {999998, 999998}, {999999, 999999}, {1000000, 999999}, {4294967295u, 999999}};
    Profile profile(String(u"Ann"), 0);
    for (const auto& p : purses) {
        profile.setSandDollars(p.given);
        EXPECT_EQ(profile.sandDollars(), p.kept) << p.given;
    }
    // The file's count goes through the same limit; a negative one wraps to a large one.
    ASSERT_TRUE(read(profile, u"( sandDollars: 2000000 )"));
    EXPECT_EQ(profile.sandDollars(), 999999u);
    ASSERT_TRUE(read(profile, u"( sandDollars: 12 )"));
    EXPECT_EQ(profile.sandDollars(), 12u);
    ASSERT_TRUE(read(profile, u"( sandDollars: -5 )"));
    EXPECT_EQ(profile.sandDollars(), 999999u);
}

TEST_F(ProfileTest, SetsHoldEachSymbolOnceInTheOrderGiven) {
    Profile profile(String(u"Ann"), 0);
    for (const char16_t* key : {u"raft", u"cascade", u"raft", u"shell"}) profile.giveKey(Symbol(key));
    EXPECT_EQ(setText(profile.keys()), "raft cascade shell ");
    EXPECT_FALSE(profile.hasKey(Symbol(u"boat")));

    // A file's set replaces the old one; repeats and other values are dropped.
    testing_support::CaptureStream log;
    ASSERT_TRUE(read(profile, u"( keys: [ 'b' 'a' 'b' 4 \"c\" 'c' ] flags: [ 'x' ] )"));
    EXPECT_EQ(setText(profile.keys()), "b a c ");
    EXPECT_EQ(setText(profile.flags()), "x ");
    EXPECT_NE(log.text().find("user::Profile::read: 2 elements of \"keys\" are not symbols; skipped"),
              std::string::npos);
}

TEST_F(ProfileTest, AFileOfAnotherVersionIsIgnored) {
    Profile profile(String(u"Ann"), 0);
    profile.setSandDollars(5);
    testing_support::CaptureStream log;
    EXPECT_FALSE(read(profile, u"( version: 1 sandDollars: 50 keys: [ 'raft' ] )"));
    EXPECT_NE(log.text().find("Ignoring user profile file.  Our SAVED_GAME_VERSION is 0, file version is 1"),
              std::string::npos);
    EXPECT_EQ(profile.sandDollars(), 5u);
    EXPECT_TRUE(profile.keys().isEmpty());
    // Version 0 and no version are read.
    EXPECT_TRUE(read(profile, u"( version: 0 sandDollars: 6 )"));
    EXPECT_TRUE(read(profile, u"( sandDollars: 7 )"));
    EXPECT_EQ(profile.sandDollars(), 7u);
}

TEST_F(ProfileTest, FilesThatCannotBeUsedAreRefused) {
    const struct {
        const char* name;
        const char* file;   // "" for none
        const char* text;
        bool loads;
        const char* warning;   // "" for none
    } files[] = {
        {"missing", "", "", false, ""},
        {"another name", "3.!", "( name: \"Bob\" sandDollars: 9 )", false,
         "A file already exists for this profile's fileIndex, but with a different name: "},
        {"the name in other case", "3.!", "( name: \"ANN\" sandDollars: 9 )", false,
         "A file already exists for this profile's fileIndex, but with a different name: "},
        {"no dictionary", "3.!", "1 2", false, "Invalid user profile file: "},
        {"two dictionaries", "3.!", "( ) ( )", false, "Invalid user profile file: "},
        {"empty", "3.!", "", false, "Invalid user profile file: "},
        {"damaged token form", "3.!.bin", "!\x01\x02\x07 not a token file", false, "Invalid user profile file: "},
        {"written by hand", "3.!", "( name: \"Ann\" sandDollars: 9 )", true, ""},
        {"without a name", "3.!", "( sandDollars: 9 )", true, ""},
    };
    for (const auto& f : files) {
        if (*f.file) writeUserFile(f.file, f.text);
        Profile profile(String(u"Ann"), 3);
        testing_support::CaptureStream log;
        EXPECT_EQ(profile.load(userPath("3.!")), f.loads) << f.name;
        const std::string text = log.text();
        if (*f.warning) {
            EXPECT_EQ(countOf(text, f.warning + documents.userFile("3.!")), 1u) << f.name << "\n" << text;
            EXPECT_NE(text.find("user::Profile::load()"), std::string::npos) << f.name;
        } else if (!f.loads) {
            EXPECT_EQ(text, "") << f.name;
        }
        EXPECT_EQ(profile.sandDollars(), f.loads ? 9u : 0u) << f.name;
        if (*f.file) std::filesystem::remove(documents.userFile(f.file));
    }
}

TEST_F(ProfileTest, TheSoundSwitchSetsTheMasterVolumeWhenTheFileHasIt) {
    const struct {
        const char16_t* file;
        bool on;
        float volume;
    } cases[] = {{u"( sound: 'false' )", false, 0.0f}, {u"( sound: 'true' )", true, 1.0f}, {u"( )", true, 0.5f}};
    for (const auto& c : cases) {
        audio::Player::instance()->setMasterVolume(0.5f);
        Profile profile(String(u"Ann"), 0);
        ASSERT_TRUE(read(profile, c.file));
        EXPECT_EQ(profile.isSoundEnabled(), c.on) << String(c.file).toUtf8();
        EXPECT_EQ(audio::Player::instance()->masterVolume(), c.volume) << String(c.file).toUtf8();
    }
    // The setter alone leaves the volume.
    Profile profile(String(u"Ann"), 0);
    profile.setSoundEnabled(false);
    EXPECT_EQ(audio::Player::instance()->masterVolume(), 0.5f);
}

// Each minigame's stored path and level are checked against its data: an
// unknown path becomes the first path, a level past the path's end 0, each
// with one warning; a game without data or levels is left as it is.
TEST_F(ProfileTest, StoredMinigamePositionsAreRepaired) {
    defineGame(user_testing::TWO_PATH_GAME);
    defineGame(u"( name: 'pirates' paths: [ ( name: 'main' ) ] )");
    defineGame(u"( name: 'fishSwap' )");
    defineGame(u"( name: 'waterWords' paths: [ ( name: 'deep' stages: [ ( levels: [ ( ) ( ) ] ) ] ) ] )");
    Profile profile(String(u"Ann"), 0);
    testing_support::CaptureStream log;
    ASSERT_TRUE(read(profile,
                     u"( gameData: ( cascade: ( path: 'bonus' level: 2 ) pirates: ( level: 5 ) "
                     u"fishSwap: ( path: 'x' level: 3 ) cocoBowl: ( path: 'y' level: 9 ) "
                     u"waterWords: ( level: 1 ) ) )"));
    const std::string text = log.text();
    EXPECT_EQ(countOf(text, "Warning - Stored level index invalid: "), 1u) << text;
    EXPECT_EQ(countOf(text, "Warning - Stored level index invalid: cascade"), 1u) << text;
    EXPECT_EQ(countOf(text, "Warning - Stored path invalid: "), 1u) << text;
    EXPECT_EQ(countOf(text, "Warning - Stored path invalid: main"), 1u) << text;
    EXPECT_NE(text.find("user::Profile::read()"), std::string::npos);

    EXPECT_EQ(profile.gamePath(Symbol(u"cascade")), Symbol(u"bonus"));
    EXPECT_EQ(profile.gameLevel(Symbol(u"cascade")), 0u);
    // "main" is no path of the word game: its first path, the level kept.
    EXPECT_EQ(profile.gamePath(Symbol(u"waterWords")), Symbol(u"deep"));
    EXPECT_EQ(profile.gameLevel(Symbol(u"waterWords")), 1u);
    // No levels, no paths, no data: as stored.
    EXPECT_EQ(profile.gameLevel(Symbol(u"pirates")), 5u);
    EXPECT_EQ(profile.gamePath(Symbol(u"fishSwap")), Symbol(u"x"));
    EXPECT_EQ(profile.gamePath(Symbol(u"cocoBowl")), Symbol(u"y"));
    EXPECT_EQ(profile.gameLevel(Symbol(u"cocoBowl")), 9u);

    // Once repaired, reading again warns no more.
    bang::Dictionary file;
    profile.write(file);
    testing_support::CaptureStream again;
    ASSERT_TRUE(profile.read(file));
    EXPECT_EQ(again.text().find("Warning - Stored"), std::string::npos);
}

// The islands come from the file; without any, the default islands are made.
// The task resumes from its saved state (a task without a name: the first
// task starts, with a log line), the animals' records are read.
TEST_F(ProfileTest, TheWorldRidesInTheFile) {
    Profile profile(String(u"Ann"), 0);
    defineTasks();
    ASSERT_TRUE(read(profile,
                     u"( islands: [ ( name: \"Home\" definition: 'home' ) ( name: \"Reef\" definition: 'reef' ) ] "
                     u"islandIndex: 1 task: ( name: 'growFlower' sandDollarsSpend: 4 ) animalAI: ( crab: ( level: 2 ) ) )"));
    island::Islands& islands = island::Islands::instance();
    ASSERT_EQ(islands.islandCount(), 2u);
    EXPECT_EQ(islands.currentIndex(), 1u);
    bang::Dictionary file;
    profile.write(file);
    const bang::Dictionary task = file.lookup(Symbol(u"task"))->dictionary();
    EXPECT_EQ(task.lookup(Symbol(u"name"))->symbol(), Symbol(u"growFlower"));
    EXPECT_EQ(task.lookup(Symbol(u"sandDollarsSpend"))->number(), 4.0f);
    EXPECT_EQ(task.lookup(Symbol(u"state"))->symbol(), Symbol(u"pending"));
    const bang::Dictionary animalAI = file.lookup(Symbol(u"animalAI"))->dictionary();
    EXPECT_EQ(animalAI.lookup(Symbol(u"crab"))->dictionary().lookup(Symbol(u"level"))->number(), 2.0f);
    EXPECT_NE(animalAI.lookup(Symbol(u"monkey")), nullptr);

    testing_support::CaptureStream unnamed;
    ASSERT_TRUE(read(profile, u"( task: ( sandDollarsSpend: 4 ) )"));
    EXPECT_NE(unnamed.text().find("there is no task named \"\""), std::string::npos) << unnamed.text();
    EXPECT_EQ(metagame::Progression::instance()->currentTask()->name(), Symbol(u"plantSeeds"));
    EXPECT_EQ(file.lookup(Symbol(u"islands"))->array().size(), 2u);
    EXPECT_EQ(file.lookup(Symbol(u"islandIndex"))->number(), 1.0f);

    forgetWorld();
    testing_support::CaptureStream log;
    ASSERT_TRUE(read(profile, u"( islands: [ ] )"));
    EXPECT_NE(log.text().find("No saved island were found in profile"), std::string::npos);
    ASSERT_EQ(islands.islandCount(), 2u);
    EXPECT_EQ(islands.island(0)->name().toUtf8(), "Home");
}

// The data folder lost an island definition and an item kind: the profile
// loads without them (one log line each), saves them back as they were, and
// once the data has them again every island and item returns, each saved
// record the same to the byte.
TEST_F(ProfileTest, WhatTheDataLostReturnsWithIt) {
    // The islands "home", "reef" and (with everything) "lagoon"; the item
    // kinds "shell" and (with everything) "kraken".
    const auto defineData = [this](bool everything, bool nothing = false) {
        forgetWorld();
        define(u"defineIslands", nothing      ? u"5"
                                 : everything ? u"[ ( name: 'home' ) ( name: 'reef' ) ( name: 'lagoon' ) ]"
                                              : u"[ ( name: 'home' ) ( name: 'reef' ) ]");
        define(u"defineItems", nothing      ? u"5"
                               : everything ? u"[ ( name: 'shell' ) ( name: 'kraken' ) ]"
                                            : u"[ ( name: 'shell' ) ]");
        island::Islands::instance().defineIslands();
        item::ItemDatabase::destroyInstance();
        item::ItemDatabase::instance().defineItems();
    };
    // A saved record in its token form.
    const auto bytes = [this](const bang::Token& record) {
        const String path = userPath("record");
        EXPECT_TRUE(bang::Serializer(path).serialize(record));
        return testing_support::readFile(path.toUtf8());
    };
    // Each island record of the saved file in its token form, the index of
    // the current island last.
    const auto savedIslands = [this, &bytes](const std::string& file) {
        const bang::Dictionary saved = documents.saved(file);
        const bang::Array islands = saved.lookup(Symbol(u"islands"))->array();
        std::vector<std::string> records;
        for (unsigned i = 0; i < islands.size(); ++i) records.push_back(bytes(islands.get(i)));
        records.push_back(std::to_string(saved.lookup(Symbol(u"islandIndex"))->number()));
        return records;
    };
    testing_support::CaptureStream quiet;   // the islands have no backdrop
    defineData(true);
    {
        Profile first(String(u"Ann"), 3);
        ASSERT_TRUE(read(first, u"( islands: [ ( name: \"Home\" definition: 'home' objects: [ "
                                u"( type: 'item' definition: 'kraken' translation: [ 4 5 -60 ] vars: ( arms: 8 ) ) "
                                u"( type: 'item' definition: 'shell' translation: [ 1 2 -30 ] ) ] ) "
                                u"( name: \"Lagoon\" definition: 'lagoon' objects: [ "
                                u"( type: 'item' definition: 'kraken' translation: [ 7 8 -9 ] ) ] ) "
                                u"( name: \"Reef\" definition: 'reef' ) ] islandIndex: 2 "
                                u"task: ( name: 'growFlower' ) )"));
        ASSERT_TRUE(first.save(userPath("3.!")));
    }
    const std::vector<std::string> before = savedIslands("3.!.bin");
    ASSERT_EQ(before.size(), 4u);
    const bang::Dictionary original = documents.saved("3.!.bin");

    defineData(false);
    {
        testing_support::CaptureStream log;
        Profile lost(String(u"Ann"), 3);
        ASSERT_TRUE(lost.load(userPath("3.!")));
        EXPECT_EQ(testing_support::countOf(log.text(), "it is kept as saved"), 2u) << log.text();
        EXPECT_EQ(log.text().find("No saved island"), std::string::npos) << "no default islands beside them";
        island::Islands& islands = island::Islands::instance();
        ASSERT_EQ(islands.islandCount(), 2u);
        EXPECT_EQ(islands.currentIsland()->name().toUtf8(), "Reef");
        ASSERT_NE(islands.island(0)->firstItem(), nullptr);
        EXPECT_EQ(islands.island(0)->firstItem(), islands.island(0)->lastItem()) << "only the shell is made";
        ASSERT_TRUE(lost.save(userPath("3.!")));
    }
    // The lost island in its place, the lost item among the island's objects
    // (after those that were made), each as it was (a dictionary read and
    // written again may list its keys in another order).
    const bang::Array kept = documents.saved("3.!.bin").lookup(Symbol(u"islands"))->array();
    const bang::Array was = original.lookup(Symbol(u"islands"))->array();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(canonical(&kept.get(1)), canonical(&was.get(1)));
    EXPECT_EQ(canonical(&kept.get(2)), canonical(&was.get(2)));
    const auto objects = [](const bang::Token& island) {
        const bang::Array array = island.dictionary().lookup(Symbol(u"objects"))->array();
        std::multiset<std::string> texts;
        for (unsigned i = 0; i < array.size(); ++i) texts.insert(canonical(&array.get(i)));
        return texts;
    };
    EXPECT_EQ(objects(kept.get(0)), objects(was.get(0)));
    EXPECT_EQ(objects(kept.get(0)).size(), 2u);
    EXPECT_EQ(documents.saved("3.!.bin").lookup(Symbol(u"islandIndex"))->number(), 2.0f);

    defineData(true);
    {
        testing_support::CaptureStream log;
        Profile found(String(u"Ann"), 3);
        ASSERT_TRUE(found.load(userPath("3.!")));
        EXPECT_EQ(log.text().find("kept as saved"), std::string::npos) << log.text();
        island::Islands& islands = island::Islands::instance();
        ASSERT_EQ(islands.islandCount(), 3u);
        EXPECT_EQ(islands.keptIslandCount(), 0u);
        EXPECT_EQ(islands.currentIsland()->name().toUtf8(), "Reef");
        EXPECT_EQ(islands.island(0)->itemCount(Symbol(u"kraken")), 1);
        EXPECT_EQ(islands.island(1)->itemCount(Symbol(u"kraken")), 1);
        ASSERT_TRUE(found.save(userPath("3.!")));
    }
    EXPECT_EQ(savedIslands("3.!.bin"), before);

    // Data that defines no island and no item at all keeps every record as
    // it was, in its order, and makes no default islands in their place.
    defineData(false, true);
    {
        testing_support::CaptureStream log;
        Profile none(String(u"Ann"), 3);
        ASSERT_TRUE(none.load(userPath("3.!")));
        EXPECT_EQ(testing_support::countOf(log.text(), "it is kept as saved"), 3u) << log.text();
        EXPECT_EQ(island::Islands::instance().islandCount(), 0u);
        ASSERT_TRUE(none.save(userPath("3.!")));
    }
    const bang::Dictionary unchanged = documents.saved("3.!.bin");
    EXPECT_EQ(canonical(unchanged.lookup(Symbol(u"islands"))), canonical(original.lookup(Symbol(u"islands"))));
    EXPECT_EQ(unchanged.lookup(Symbol(u"islandIndex"))->number(), 2.0f);
}

TEST_F(ProfileTest, AUserFolderThatCannotBeMadeEndsTheProgram) {
    ASSERT_TRUE(testing_support::writeFile(documents.user(), "a file where the folder belongs"));
    EXPECT_EXIT(Profile(String(u"Ann"), 0), ::testing::ExitedWithCode(255),
                "file::Directory::createDirectory\\( userPath \\)");
}

TEST_F(ProfileTest, RecordsAreSharedWithTheProfile) {
    Profile profile(String(u"Ann"), 0);
    bang::Dictionary raft = profile.subDictionary(Symbol(u"rafts"));
    EXPECT_TRUE(raft.isEmpty());
    raft.insert(Symbol(u"mast"), bang::Token(2.0f));
    // Not stored yet: a new dictionary stands for a missing record.
    EXPECT_TRUE(profile.subDictionary(Symbol(u"rafts")).isEmpty());
    profile.storeSubDictionary(Symbol(u"rafts"), raft);
    bang::Dictionary stored = profile.subDictionary(Symbol(u"rafts"));
    EXPECT_EQ(stored, raft);
    stored.insert(Symbol(u"sail"), bang::Token(1.0f));
    bang::Dictionary file;
    profile.write(file);
    EXPECT_EQ(file.lookup(Symbol(u"gameData"))->toDisplayString().toUtf8(), "(rafts: (mast: 2 sail: 1))");
}

}  // namespace
