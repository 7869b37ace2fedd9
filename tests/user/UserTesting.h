#pragma once
// What the profile, record and user-manager tests share: the application
// object, a documents folder of the test's own, values written as script
// text, two island definitions ("home", "reef") with a "createDefaultIslands"
// that adds one island of each, and minigame data defined from script text.
// The game data, the island set, the kept task and AI states, the master
// volume and the calendar are taken back after every test.

#include <gtest/gtest.h>

#include <string>

#include "Marova2/Marova2Testing.h"
#include "audio/Player.h"
#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/ScriptManager.h"
#include "island/Islands.h"
#include "minigame/GameData.h"
#include "platform/Clock.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace user_testing {

// The island of the dictionary on the stack joins the set (the game's own
// builtin for this is still to come).
inline void builtin_addTestIsland(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_addTestIsland");
    bang::Token island;
    if (!arguments.pop(island, u"island", bang::TYPE_DICT)) return;
    island::Islands::instance().addIsland(island.dictionary());
}

// A game of two paths: "main" of stages of 3 and 2 levels, leading to
// "bonus" (locked, 1 stage of 2 levels, its own successor).
inline const char16_t* const TWO_PATH_GAME =
    u"( name: 'cascade' music: 'tune' paths: [ "
    u"( name: 'main' title: \"Main\" nextPath: 'bonus' stages: [ "
    u"  ( label: \"One\" levels: [ ( file: \"m0\" ) ( file: \"m1\" ) ( file: \"m2\" type: 'challenge' ) ] ) "
    u"  ( label: \"Two\" levels: [ ( file: \"m3\" ) ( file: \"m4\" ) ] ) ] ) "
    u"( name: 'bonus' locked: 'true' stages: [ ( levels: [ ( file: \"b0\" ) ( file: \"b1\" ) ] ) ] ) ] )";

class UserFixture : public marova2_testing::Marova2Fixture {
protected:
    void SetUp() override {
        Marova2Fixture::SetUp();
        bang::defineBuiltin(app->scriptManager().system(), u"addTestIsland", builtin_addTestIsland);
        define(u"defineIslands", u"[ ( name: 'home' ) ( name: 'reef' ) ]");
        define(u"createDefaultIslands",
               u"( name: \"Home\" definition: 'home' ) addTestIsland ( name: \"Reef\" definition: 'reef' ) addTestIsland");
        testing_support::CaptureStream quiet;
        island::Islands::instance().defineIslands();
    }
    void TearDown() override {
        minigame::clearGameData();
        audio::Player::destroyInstance();
        platform::setCalendarSource({});
        Marova2Fixture::TearDown();
    }

    // The global procedure of the name in the framework's scripts.
    void define(const char16_t* name, const char16_t* script) {
        ASSERT_TRUE(app->scriptManager().defineProcedureFromText(String(script), Symbol(name))) << "bad test script";
    }
    // The value that a script text leaves, e.g. u"( name: 'main' )".
    bang::Token value(const char16_t* script) {
        static const Symbol procedure(u"userTestValue");
        define(procedure.text(), script);
        return app->scriptManager().runProcedure(procedure);
    }
    bang::Dictionary dictionary(const char16_t* script) {
        const bang::Token made = value(script);
        EXPECT_EQ(made.type(), bang::TYPE_DICT) << "bad test script";
        return made.type() == bang::TYPE_DICT ? made.dictionary() : bang::Dictionary();
    }
    minigame::GameData* defineGame(const char16_t* script) { return minigame::GameData::define(dictionary(script)); }

    // A player file of the test's documents folder written as script text
    // (the form a player may write by hand).
    void writeUserFile(const std::string& name, const std::string& text) {
        ASSERT_TRUE(testing_support::writeFile(documents.userFile(name), text));
    }
    // A file in token form ("3.!.bin"): the dictionary of the script text as
    // the one element of an executable array.
    void writeSavedFile(const std::string& name, const char16_t* script) {
        bang::Array file;
        file.append(bang::Token(dictionary(script)));
        std::filesystem::create_directories(documents.user());
        bang::Serializer writer(string::fromUtf8(documents.userFile(name)));
        ASSERT_TRUE(writer.serialize(bang::Token(file, true)));
    }
    String userPath(const std::string& name) const { return string::fromUtf8(documents.userFile(name)); }

    marova2_testing::ScopedDocuments documents;
};

}  // namespace user_testing
