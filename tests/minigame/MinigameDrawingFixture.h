#pragma once
// The test minigame (minigame/MinigameTesting.h) running with a level, on
// the game widgets' fixture (the asset database of the test's own folder, the
// fonts "font" and "fontSmall", pictures, the recording canvas `drawing`, an
// 800 by 600 window): for the minigame objects and tutorials, which draw
// skeletons and pictures and run the engine's scripts. The engine's scripts
// know the framework's builtins and "testGameNote"; the player "Ann" is
// current.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "framework/GameEngine.h"
#include "gui/game/GameWidgetTesting.h"
#include "minigame/MinigameTesting.h"
#include "support/TestSupport.h"
#include "user/UserManager.h"

namespace minigame_testing {

class MinigameDrawingFixture : public game_widget_testing::GameWidgetFixture {
protected:
    void SetUp() override {
        GameWidgetFixture::SetUp();
        ASSERT_TRUE(app->scriptManager().defineProcedureFromText(String(u"[ ]"), Symbol(u"createDefaultIslands")));
        {
            testing_support::CaptureStream quiet;
            user::UserManager::instance().addProfile(String(u"Ann"));
            user::UserManager::instance().loadProfile(String(u"Ann"));
        }
        player = user::UserManager::currentProfile();
        ASSERT_NE(player, nullptr);
        engine = makeEngine();
        framework::setCurrentGameEngine(engine);
        engine->registerBuiltins(app->scriptManager().system(), false);
        engine->scriptManager().mergeSystem(app->scriptManager().system());
        engine->giveLevel();
        takeMinigameNotes();
    }
    void TearDown() override {
        engine->registerBuiltins(app->scriptManager().system(), true);
        framework::deleteCurrentGameEngine();
        takeMinigameNotes();
        GameWidgetFixture::TearDown();
    }
    // The engine the fixture runs; a test fixture may make a minigame of its own.
    virtual TestEngine* makeEngine() { return new TestEngine(); }

    // A skeleton filed in the data folder, read from its dictionary form.
    animation::Skeleton* fileSkeleton(const char16_t* name, const std::string& source) {
        animation::Skeleton made;
        made.read(database, gui_testing::dictionary(string::fromUtf8(source).text()));
        made.setName(Symbol(name));
        const std::string path = dir.file("config/skeletons/" + String(name).toUtf8() + ".bin");
        testing_support::writeFile(path, "");   // makes the folders
        const std::string bytes =
            testing_support::writtenBytes([&](std::FILE* file) { return made.serialize(database, file); }, path);
        EXPECT_FALSE(bytes.empty()) << source;
        return database->skeletonManager()->skeleton(Symbol(name));
    }
    // A skeleton of `seconds` that draws the picture of the name (a texture
    // of that name, `width` by `height`, centred) on its root, `offset` to the
    // right of its origin.
    animation::Skeleton* filePictureSkeleton(const char16_t* name, float seconds, float width = 20.0f,
                                             float height = 10.0f, float offset = 0.0f) {
        addPicture(name, width, height);
        const std::string picture = String(name).toUtf8();
        return fileSkeleton(name, "( root: ( name: 'body' animation: ( initialTranslation: [ " +
                                      std::to_string(offset) + " 0 ] channels: ( rotation: ( frames: [ ( time: 0 ) "
                                      "( time: " + std::to_string(seconds) + " ) ] ) ) ) billboardChannel: ( "
                                      "billboard: ( prototype: '" + picture + "' ) ) ) )");
    }

    user::Profile* player = nullptr;
    TestEngine* engine = nullptr;
};

}  // namespace minigame_testing
