#pragma once
// What the tests of a minigame on its own test data share: the application
// with a player, page services and message boxes that answer "OK", a data
// folder of the test's own holding a copy of the game's test data
// (tests/fixtures/<folder>) as the asset database's folder, with the
// skeletons and pictures a test adds, the run-time generator seeded, and the
// notes the data's procedures leave through the game's two builtins: one
// noting a name (or any value, as text), one any value as it is shown.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "animation/Skeleton.h"
#include "bang/BuiltinRegistration.h"
#include "bang/KorveldDatabase.h"
#include "framework/GameEngine.h"
#include "framework/PageServices.h"
#include "gui/PageManagerServices.h"
#include "math/Random.h"
#include "support/AssetStubs.h"
#include "support/ScriptNotes.h"
#include "support/TestSupport.h"
#include "user/UserTesting.h"

namespace minigame_testing {

// The step of every test that runs time.
constexpr float STEP = 0.033f;

// What the data's procedures noted, in order.
inline std::vector<std::string>& scriptNotes() {
    static std::vector<std::string> notes;
    return notes;
}

// How often the data's procedure of the name ran.
inline unsigned noteCount(const std::string& name) { return testing_support::countOfNote(scriptNotes(), name); }

class GameFolderFixture : public user_testing::UserFixture {
protected:
    // The game's test data folder, and the names of its builtins that note a
    // name and record a value.
    GameFolderFixture(const char* folder, const char16_t* noteBuiltin, const char16_t* recordBuiltin)
        : folder(folder), noteBuiltin(noteBuiltin), recordBuiltin(recordBuiltin) {}

    void SetUp() override {
        UserFixture::SetUp();
        GUI::installPageServices();
        platform::setMessageBoxSink(
            [](std::u16string_view, std::u16string_view, platform::MessageBoxButtons) { return platform::MESSAGE_BOX_OK; });
        std::filesystem::copy(testing_support::fixturePath(folder), data.file(folder),
                              std::filesystem::copy_options::recursive);
        database = db();
        ASSERT_NE(database, nullptr);
        keptPath = database->path();
        database->setPath(string::fromUtf8(data.path()));
        scriptNotes().clear();
        bang::defineBuiltin(app->scriptManager().system(), noteBuiltin,
                            testing_support::builtin_noteText<scriptNotes>);
        bang::defineBuiltin(app->scriptManager().system(), recordBuiltin,
                            testing_support::builtin_noteShown<scriptNotes>);
        math::seedRandom(1234);
    }
    // A game's own TearDown shuts its engine down first.
    void TearDown() override {
        framework::deleteCurrentGameEngine();
        if (database) database->setPath(keptPath);
        UserFixture::TearDown();
        framework::installPageServices(nullptr);
    }

    // A white 16 by 16 texture of the name, filed with the asset database.
    Texture* addTexture(const char16_t* name) { return testing_support::addWhiteTexture(database, name); }
    // A billboard of the name, `width` by `height`, on a texture of its own name.
    void addPicture(const char16_t* name, float width, float height) {
        testing_support::addWhitePicture(database, name, width, height);
    }

    // A skeleton of the name whose node `node` lasts `duration` seconds,
    // written as its file of the test's data folder (read when first asked for).
    void addSkeleton(const char16_t* name, float duration, const char* node = "root") {
        const std::string text = String(name).toUtf8();
        const std::string script = "( name: '" + text + "' root: ( name: '" + node +
                                   "' animation: ( channels: ( translationX: ( frames: [ ( time: 0 value: 0 ) "
                                   "( time: " + std::to_string(duration) + " value: 1 ) ] ) ) ) ) )";
        writeSkeleton(text, script);
    }
    // The skeleton of the name read from its script text, written as its file
    // of the test's data folder.
    void writeSkeleton(const std::string& name, const std::string& script) {
        animation::Skeleton made;
        made.read(database, dictionary(string::fromUtf8(script).text()));
        const std::string path = data.file("config/skeletons/" + name + ".bin");
        testing_support::writeFile(path, "");
        testing_support::writtenBytes([&](std::FILE* file) { return made.serialize(database, file); }, path);
    }

    // The game data of the game: one path "main" of one stage of `levels`
    // levels, each the file given; the player (a new one when none is
    // loaded) on level `level` of it.
    void playPath(const char16_t* game, unsigned levels, std::uint32_t level, const char16_t* file) {
        std::u16string entries;
        for (unsigned i = 0; i < levels; ++i) entries += u"( file: \"" + std::u16string(file) + u"\" ) ";
        defineGame((u"( name: '" + std::u16string(game) + u"' paths: [ ( name: 'main' stages: [ ( levels: [ " +
                    entries + u"] ) ] ) ] )")
                       .c_str());
        if (!user::UserManager::currentProfile()) newPlayer();
        user::Profile* profile = user::UserManager::currentProfile();
        profile->setGamePath(Symbol(game), Symbol(u"main"));
        profile->setGameLevel(Symbol(game), level);
    }

    testing_support::TempDir data;
    KorveldDatabase* database = nullptr;
    String keptPath;

private:
    std::string folder;
    const char16_t* noteBuiltin;
    const char16_t* recordBuiltin;
};

}  // namespace minigame_testing
