#pragma once
// The pirate-scrolls microgame on a data folder of the test's own (the game
// widgets' fixture with the test minigame running: pictures, fonts, the
// recording canvas `drawing`, an 800 by 600 window): its folder
// "/config/microgame/pirateScrolls" with scripts that note what they are run
// for (the builtin "microgameNote"), no pages, and the level "level.!" that a
// test writes; skeletons that each draw one picture of their own name: the
// scroll "pirateScroll" (8 by 8 units), the riders, each with the node
// "scrolls", and the held scrolls; the font "fontBig"; the text
// "findScrolls" ("Find %d scrolls").

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/SkeletonAssets.h"
#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "framework/Framework.h"
#include "framework/PageServices.h"
#include "gui/PageManagerServices.h"
#include "microgame/MicrogameManager.h"
#include "microgame/PirateScrolls.h"
#include "microgame/PirateScrollsLevel.h"
#include "microgame/Scroll.h"
#include "microgame/Turtle.h"
#include "minigame/MinigameDrawingFixture.h"
#include "scene/ComponentServices.h"
#include "support/ScriptNotes.h"

namespace pirate_scrolls_testing {

inline std::vector<std::string>& pirateNotes() {
    static std::vector<std::string> kept;
    return kept;
}

inline std::vector<std::string> takePirateNotes() {
    std::vector<std::string> taken;
    taken.swap(pirateNotes());
    return taken;
}

constexpr auto builtin_pirateNote = &testing_support::builtin_noteText<pirateNotes>;

// A scroll item of the level's scene at (x, y, z).
inline std::string scrollItem(float x, float y, float z = 0.0f) {
    return "( type: 'skeleton' skeleton: 'pirateScroll' translation: [ " + std::to_string(x) + " " +
           std::to_string(y) + " " + std::to_string(z) + " ] )";
}

class PirateScrollsFixture : public minigame_testing::MinigameDrawingFixture {
protected:
    void SetUp() override {
        MinigameDrawingFixture::SetUp();
        animation::installSkeletonServices();
        GUI::installPageServices();
        bang::defineBuiltin(app->scriptManager().system(), u"microgameNote", builtin_pirateNote);
        writeGameFile("scripts.!",
                      "( showGameInterface: { } hideGameInterface: { }\n"
                      "  scrollCollected: { 'worldPosition' lookup toString microgameNote }\n"
                      "  photoBeginFlash: { 'photoBeginFlash' microgameNote } )\n");
        writeGameFile("pages.!", "( )");
        addFont(u"fontBig");
        ASSERT_TRUE(app->scriptManager().defineProcedureFromText(String(u"( findScrolls: \"Find %d scrolls\" )"),
                                                                 Symbol(u"defineStrings")));
        app->defineStrings();
        filePictureSkeleton(u"pirateScroll", 1.0f, 8.0f, 8.0f);
        for (const char16_t* rider : {u"monkeyRideTurtle", u"monkeyRideTurtleSwim", u"monkeyRideTurtleCelebrate"}) {
            addPicture(rider, 6.0f, 4.0f);
            const std::string name = String(rider).toUtf8();
            fileSkeleton(rider, "( root: ( name: 'body' billboardChannel: ( billboard: ( prototype: '" + name +
                                    "' ) ) children: [ ( name: 'scrolls' ) ] ) )");
        }
        for (const char16_t* held : {u"nothing", u"heldScrolls1", u"heldScrolls2", u"heldScrolls3", u"heldScrolls4"})
            filePictureSkeleton(held, 1.0f, 2.0f, 2.0f);
        takePirateNotes();
    }
    void TearDown() override {
        microgame::MicrogameManager::destroyInstance();
        framework::installPageServices(nullptr);
        game::installSkeletonServices(nullptr);
        takePirateNotes();
        MinigameDrawingFixture::TearDown();
    }

    void writeGameFile(const std::string& name, const std::string& text) {
        ASSERT_TRUE(testing_support::writeFile(dir.file("config/microgame/pirateScrolls/" + name), text));
    }
    // The level "level.!" with these scene items (and the keys besides).
    void writeLevel(const std::vector<std::string>& items, const std::string& extra = "") {
        std::string text = "( scene3D: ( items: [ ";
        for (const std::string& item : items) text += item + " ";
        writeGameFile("level.!", text + "] ) " + extra + " )");
    }
    // The microgame of the level, started and begun.
    microgame::pirateScrolls::PirateScrolls& play() {
        testing_support::CaptureStream quiet;
        microgame::manager()->start(microgame::PIRATE_SCROLLS, String(u"level.!"));
        auto* game = dynamic_cast<microgame::pirateScrolls::PirateScrolls*>(microgame::manager()->current());
        EXPECT_NE(game, nullptr);
        game->restart();
        takePirateNotes();
        return *game;
    }
    static microgame::pirateScrolls::Level& levelOf(microgame::pirateScrolls::PirateScrolls& game) {
        return *game.pirateLevel();
    }
    // A press of the first button at the window point.
    static framework::Event press(const math::Vector2D& at) {
        return framework::Event(framework::Event::MOUSE_BUTTON_DOWN,
                                math::Point(static_cast<int>(at.x + 0.5f), static_cast<int>(at.y + 0.5f)), 1);
    }
    // Updates of 1/30 s until the test holds (at most `limit` of them); whether it did.
    template <class Until>
    static bool runUntil(microgame::Microgame& game, Until until, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (until()) return true;
            game.update(1.0f / 30.0f);
        }
        return until();
    }
};

}  // namespace pirate_scrolls_testing
