// The minigame level base: its pages and their defaults on normal and
// challenge levels, what it reads of the level dictionary, the surface below
// a point, the pan of its sounds, its layers of effects and its backdrop page;
// the camera, backdrop, scene and object markers the levels read alike.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Marova2/Marova2Testing.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "framework/VideoServices.h"
#include "gui/PageManager.h"
#include "game/GameTesting.h"
#include "minigame/MinigameTesting.h"
#include "minigame/Object.h"
#include "sceneItems/Scene3D.h"
#include "video/Camera.h"
#include "video/Effect3D.h"
#include "video/Effect3DList.h"
#include "video/RendererServices.h"
#include "video/SizedWindow.h"
#include "video/Window.h"

namespace minigame_level_testing {

using minigame_testing::TestEngine;
using minigame_testing::TestLevel;

// A particle system that is done once told so.
class FinishingSystem : public video::RenderableObject {
public:
    // The constructor and destructor keep a count of live systems, so TearDown can check that
    // every effect deleted its own.
    FinishingSystem() { ++alive(); }
    ~FinishingSystem() override { --alive(); }
    void update(float) override {}
    void render(video::Canvas&) override {}
    // The effect leaves its layer in the update where this reports done.
    bool isDone() const override { return done; }
    // A function-local static counter shared by every instance.
    static int& alive() {
        static int count = 0;
        return count;
    }
    bool done = false;
};

// This is installed as the particle factory. Each create returns a new FinishingSystem, which the
// alive count shows is deleted with its effect.
class FinishingParticles : public video::Effect3DParticles {
public:
    video::RenderableObject* create(Symbol) override { return new FinishingSystem(); }
    void setEmitting(video::RenderableObject&, bool) override {}
};

class MinigameLevelTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The renderer, an 800 by 600 window and the particle factory are installed before the
        // engine and level are made.
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        video_testing::SizedWindow::install(800, 600);
        video::installEffect3DParticles(std::make_unique<FinishingParticles>());
        engine = std::make_unique<TestEngine>(Symbol(u"pirates"));
        // The level is owned by the engine and kept here only as a pointer.
        level = &engine->giveLevel();
        // Level 1 is the last of its stage of two: a challenge level.
        defineGame(u"( name: 'pirates' paths: [ ( name: 'main' stages: [ ( levels: [ ( file: \"a\" ) ( file: \"b\" ) ] ) ] ) ] )");
        player = newPlayer();
    }
    void TearDown() override {
        // The engine goes first, taking its level and the level's effects with it, before the live
        // count is checked.
        engine.reset();
        EXPECT_EQ(FinishingSystem::alive(), 0) << "every effect goes with its layer";
        video::installEffect3DParticles(nullptr);
        video::Window::destroyInstance();
        minigame_testing::takeMinigameNotes();
        GameFixture::TearDown();
    }
    // Level 1, the last of a stage of two, is the challenge level. Level 0 is not.
    void onChallengeLevel(bool challenge) { player->setGameLevel(Symbol(u"pirates"), challenge ? 1 : 0); }
    // The "effects" layer, which the level is expected to have from the start.
    video::Effect3DList& effects() { return *level->layers().list(Symbol(u"effects")); }

    std::unique_ptr<TestEngine> engine;
    TestLevel* level = nullptr;
    user::Profile* player = nullptr;
};

TEST_F(MinigameLevelTest, PagesAreTheLevelsOwnOrTheDefaultsOfNormalAndChallengeLevels) {
    struct Case {
        const char16_t* key;
        const char16_t* normal;
        const char16_t* challenge;
    };
    // "intro" and any unknown key have no default page.
    const Case defaults[] = {
        {u"complete", u"levelComplete", u"challengeComplete"},
        {u"failed", u"levelFailed", u"challengeFailed"},
        {u"help", u"levelHelp", u"challengeHelp"},
        {u"intro", u"", u""},
        {u"other", u"", u""},
    };
    for (const bool challenge : {false, true}) {
        onChallengeLevel(challenge);
        for (const Case& c : defaults) {
            const Symbol expected(challenge ? c.challenge : c.normal);
            EXPECT_EQ(level->defaultPage(Symbol(c.key)), expected) << String(c.key).toUtf8();
            EXPECT_EQ(level->page(Symbol(c.key)), expected) << String(c.key).toUtf8();
        }
    }
    // The level's own names win; the rest keep their defaults.
    level->read(dictionary(u"( pages: ( complete: 'stormWon' intro: 'stormIntro' failed: 3 ) )"));
    EXPECT_EQ(level->page(Symbol(u"complete")), Symbol(u"stormWon"));
    EXPECT_EQ(level->page(Symbol(u"intro")), Symbol(u"stormIntro"));
    EXPECT_EQ(level->page(Symbol(u"help")), Symbol(u"challengeHelp"));
    testing_support::CaptureStream log;
    // The number is rejected with a log line naming "failed", and the challenge default is used.
    EXPECT_EQ(level->page(Symbol(u"failed")), Symbol(u"challengeFailed"));
    EXPECT_NE(log.text().find("failed"), std::string::npos);
}

TEST_F(MinigameLevelTest, ReadKeepsWhatAnAbsentKeyLeavesAndSharesThePages) {
    const bang::Dictionary first = dictionary(u"( levelCompleteCharacter: 'gecko' soundscape: 'surf' pages: ( help: 'h' ) )");
    // This keeps a handle on the "pages" dictionary that was read.
    bang::Dictionary pages = first.lookup(Symbol(u"pages"))->dictionary();
    level->read(first);
    // A second read that has only "clicks" leaves the character and soundscape of the first.
    level->read(dictionary(u"( clicks: 4 )"));
    EXPECT_EQ(level->levelCompleteCharacter(), Symbol(u"gecko"));
    EXPECT_EQ(level->soundscape(), Symbol(u"surf"));
    EXPECT_EQ(level->clicksToWin, 4u);
    pages.insert(Symbol(u"intro"), bang::Token(Symbol(u"late")));
    // A key added through the kept handle shows up in the level's pages, so the dictionary is
    // shared rather than copied.
    EXPECT_EQ(level->page(Symbol(u"intro")), Symbol(u"late"));
}

TEST_F(MinigameLevelTest, TheSurfaceIsThePlaneOfHeightZero) {
    math::Vector3D found(9.0f, 9.0f, 9.0f);
    EXPECT_TRUE(level->findSurfaceBelow(math::Vector3D(1.0f, 0.0f, 2.0f), found));
    EXPECT_EQ(found, math::Vector3D(1.0f, 0.0f, 2.0f));
    // A point above the plane is dropped straight down to y = 0.
    EXPECT_TRUE(level->findSurfaceBelow(math::Vector3D(3.0f, 5.0f, -4.0f), found));
    EXPECT_EQ(found, math::Vector3D(3.0f, 0.0f, -4.0f));
    // A point just below the plane finds nothing and leaves the result untouched.
    EXPECT_FALSE(level->findSurfaceBelow(math::Vector3D(1.0f, -0.01f, 2.0f), found));
    EXPECT_EQ(found, math::Vector3D(3.0f, 0.0f, -4.0f));
}

TEST_F(MinigameLevelTest, SoundsArePannedByWhereTheyAreOnTheScreen) {
    // Without a camera the pan is 0.
    EXPECT_EQ(level->soundPan(math::Vector3D(300.0f, 0.0f, -10.0f)), 0.0f);   // no camera
    auto camera = std::make_unique<video::Camera>();
    camera->setProjection(video::Camera::ORTHOGRAPHIC);
    camera->setOrthoSize(math::Vector2D(800.0f, 600.0f));
    level->seenThrough = std::move(camera);
    const struct {
        float x;
        float pan;
    } cases[] = {{-400.0f, -1.0f}, {0.0f, 0.0f}, {400.0f, 1.0f}, {800.0f, 2.0f}};
    for (const auto& c : cases) EXPECT_NEAR(level->soundPan(math::Vector3D(c.x, 0.0f, -10.0f)), c.pan, 1e-4f) << c.x;
    // Through the audio player (which knows no such sound here).
    testing_support::CaptureStream quiet;
    // Both calls must work through the audio player even though the sound is unknown; their output
    // is captured.
    level->playSound(Symbol(u"splash"), math::Vector3D(-400.0f, 0.0f, -10.0f), 1.0f, 1.0f);
    level->queueSound(Symbol(u"splash"), math::Vector3D(400.0f, 0.0f, -10.0f), 1.0f, 1.0f);
}

TEST_F(MinigameLevelTest, AnEffectLeavesItsLayerInTheUpdateItsSystemFinishes) {
    level->addEffect(Symbol(u"spark"), math::Vector3D(1.0f, 2.0f, 3.0f), 0.5f, Symbol(u"effects"));
    ASSERT_EQ(effects().count(), 1u);
    video::Effect3D& effect = *effects().at(0);
    EXPECT_EQ(effect.position(), math::Vector3D(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(effect.scale(), 0.5f);
    // A negative lifespan means the effect has no lifespan of its own.
    EXPECT_LT(effect.lifespan(), 0.0f);
    // Ten seconds without the system being done still leave the effect in place.
    level->updateLayers(10.0f);
    EXPECT_EQ(effects().count(), 1u);   // no lifespan: it lasts while its system runs
    // Once the system is done, the next update removes the effect and deletes its system.
    static_cast<FinishingSystem*>(effect.system())->done = true;
    level->updateLayers(0.01f);
    EXPECT_EQ(effects().count(), 0u);
    EXPECT_EQ(FinishingSystem::alive(), 0);

    // A layer the level never added: one warning, the effect deleted.
    testing_support::CaptureStream log;
    // A layer the level never added gives exactly one warning, and the new effect is deleted at
    // once.
    level->addEffect(Symbol(u"spark"), math::Vector3D(), 1.0f, Symbol(u"sky"));
    EXPECT_EQ(testing_support::countOf(log.text(), "WARNING"), 1u);
    EXPECT_EQ(testing_support::countOf(log.text(), "the level has no layer 'sky'"), 1u);
    EXPECT_EQ(FinishingSystem::alive(), 0);

    level->addEffect(Symbol(u"spark"), math::Vector3D(), 1.0f, Symbol(u"effects"));
    // clearLayers empties each layer but keeps the layer itself.
    level->clearLayers();
    EXPECT_EQ(effects().count(), 0u);
    EXPECT_EQ(level->layers().count(), 1u);
}

TEST_F(MinigameLevelTest, TheBackdropPageOpensReplacesClosesAndAMissingNameIsOneLine) {
    marova2_testing::addPage(u"reef");
    marova2_testing::addPage(u"lagoon");
    // This moves the page manager on a frame, then names which of the two pages are open.
    const auto open = [] {
        GUI::PageManager::instance()->update(1.0f);
        std::string names;
        for (const char16_t* name : {u"reef", u"lagoon"})
            if (marova2_testing::isPageOpen(name)) names += (names.empty() ? "" : " ") + String(name).toUtf8();
        return names;
    };
    struct Step {
        const char16_t* show;   // null: the level goes (its page closes)
        std::string open;       // the pages open after the step
        std::size_t lines;      // lines naming the reader
    };
    // The steps: "reef" shown twice stays open, "lagoon" replaces it, "nowhere" opens nothing and
    // writes one line, the empty name opens nothing silently, then "lagoon" again, and finally the
    // level goes.
    const Step steps[] = {
        {u"reef", "reef", 0},
        {u"reef", "reef", 0},
        {u"lagoon", "lagoon", 0},
        {u"nowhere", "", 1},
        {u"", "", 0},
        {u"lagoon", "lagoon", 0},
        {nullptr, "", 0},
    };
    Symbol shown;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.show ? String(step.show).toUtf8() : "the level goes");
        testing_support::CaptureStream log;
        if (step.show) {
            // The reader name passed here is what the missing-name line is counted by.
            minigame::replaceBackdrop(shown, Symbol(step.show), u"test::Level::read");
            minigame::restartBackdrop(shown);   // the level's begin
        } else {
            // When the level goes, its backdrop page is closed.
            minigame::closeBackdrop(shown);
        }
        const std::string opened = open();
        const std::string lines = log.text();
        EXPECT_EQ(opened, step.open);
        EXPECT_EQ(testing_support::countOf(lines, "test::Level::read"), step.lines) << lines;
        // The missing name once (no second line from the page look-up).
        EXPECT_EQ(testing_support::countOf(lines, "nowhere"), step.lines) << lines;
        if (step.show) {
            // Even a name without a page is kept as the shown one.
            EXPECT_EQ(shown, Symbol(step.show));
        }
    }
    // Neither an unknown name nor an empty one has a page.
    EXPECT_EQ(minigame::backdropPage(Symbol(u"nowhere")), nullptr);
    EXPECT_EQ(minigame::backdropPage(Symbol(u"")), nullptr);
}

// The dictionary a script text leaves.
bang::Dictionary levelFile(const char16_t* source) {
    // A standalone script manager runs the text to completion, and the token left is the level's
    // dictionary.
    bang::ScriptManager manager(nullptr, Symbol(u"level"));
    const bang::Token made =
        manager.runToCompletion(manager.spawnUnnamed(bang::Parser::translate(String(source), String(u"level.!"))));
    EXPECT_EQ(made.type(), bang::TYPE_DICT) << String(source).toUtf8();
    // A result that is not a dictionary is reported above and replaced by an empty one.
    return made.type() == bang::TYPE_DICT ? made.dictionary() : bang::Dictionary();
}

TEST_F(MinigameLevelTest, TheCameraBackdropSceneAndObjectMarkersAreReadAlikeAndAValueOfAnotherTypeChangesNothing) {
    marova2_testing::addPage(u"reef");
    struct Case {
        const char16_t* file;
        bool moved;                       // what readLevelCamera gives
        math::Vector3D position;          // the camera's after the read
        float pitch;                      // the level's pitch after the read
        bool scene;                       // what readLevelScene gives
        bool markersRead;                 // what readObjectMarkers gives
        std::vector<std::string> markers; // their names after the read
        std::size_t lines;                // lines naming the reader
        bool notANumberPitch = false;     // the file's "cameraPitch" is not a number (no script form)
        const char* backdrop = "old";     // the backdrop shown after the read
    };
    // The camera's starting position, which a failed read must leave unchanged.
    const math::Vector3D home(0.0f, 10.0f, 100.0f);
    // Each case is a level file checked against all four readers. Wrongly typed values each write
    // a line and change nothing, while an empty "objects" list clears the markers.
    const Case cases[] = {
        {u"( )", false, home, 20.0f, false, false, {"old"}, 0},
        {u"( cameraPosition: [ 1 2 3 ] cameraPitch: 30 scene3D: ( ) objects: [ ( name: 'crab' ) ( name: 'rock' ) ] )",
         true, math::Vector3D(1, 2, 3), 30.0f, true, true, {"crab", "rock"}, 0},
        {u"( cameraPitch: -45 objects: [ ] background: 'reef' )", false, home, -45.0f, false, true, {}, 0, false,
         "reef"},
        {u"( background: 'nowhere' )", false, home, 20.0f, false, false, {"old"}, 1, false, "nowhere"},
        {u"( objects: [ 5 ( name: 'crab' ) 'rock' ] )", false, home, 20.0f, false, true, {"crab"}, 2},
        {u"( cameraPosition: 'high' cameraPitch: \"steep\" scene3D: 4 objects: ( ) background: 7 )", false, home,
         20.0f, false, false, {"old"}, 5},
        {u"( cameraPosition: [ 1 2 ] )", false, home, 20.0f, false, false, {"old"}, 1, true},
    };
    const char16_t* const reader = u"test::Level::read";
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.file).toUtf8());
        video::Camera camera;
        camera.setPosition(home);
        float pitch = 20.0f;
        // The camera starts pitched by 20 about the negative x axis, which is the pitch a failed
        // read keeps.
        camera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), pitch);
        video::Scene3D scene;
        std::vector<std::unique_ptr<minigame::ObjectMarker>> markers;
        // The single "old" marker shows whether a read replaced the list.
        markers.push_back(std::make_unique<minigame::ObjectMarker>());
        markers.back()->setName(Symbol(u"old"));
        bang::Dictionary file = levelFile(c.file);
        if (c.notANumberPitch) file.insert(Symbol(u"cameraPitch"), bang::Token(std::nanf("")));

        testing_support::CaptureStream log;
        EXPECT_EQ(minigame::readLevelCamera(file, camera, pitch, reader), c.moved);
        EXPECT_EQ(minigame::readLevelScene(file, Symbol(u"scene3D"), scene, reader), c.scene);
        EXPECT_EQ(minigame::readObjectMarkers(file, markers, reader), c.markersRead);
        Symbol shown(u"old");
        // The backdrop reader returns true only where the shown page changed from "old", even to a
        // name with no page.
        EXPECT_EQ(minigame::readLevelBackdrop(file, shown, reader), std::string(c.backdrop) != "old");
        const std::string lines = log.text();

        EXPECT_EQ(camera.position(), c.position);
        EXPECT_FLOAT_EQ(pitch, c.pitch);
        // The camera turned by the pitch read, or as it was.
        video::Camera expected;
        expected.setPosition(c.position);
        expected.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), c.pitch);
        // Projecting one point with both cameras checks that the camera's turn matches the pitch
        // read.
        const math::Vector2D seen = camera.project(math::Vector3D(5, 0, 0));
        const math::Vector2D meant = expected.project(math::Vector3D(5, 0, 0));
        EXPECT_NEAR(seen.x, meant.x, 0.01f);
        EXPECT_NEAR(seen.y, meant.y, 0.01f);
        std::vector<std::string> names;
        for (const std::unique_ptr<minigame::ObjectMarker>& marker : markers)
            names.push_back(marker->name().toNonNullString().toUtf8());
        EXPECT_EQ(names, c.markers);
        EXPECT_EQ(shown.toNonNullString().toUtf8(), c.backdrop);
        // The backdrop is closed so the next case starts with no page open.
        minigame::closeBackdrop(shown);
        EXPECT_EQ(testing_support::countOf(lines, "test::Level::read"), c.lines) << lines;
        // Where the markers were read despite errors, the number 5 at element 0 is reported
        // exactly once.
        if (c.markersRead && c.lines > 0) {
            EXPECT_EQ(testing_support::countOf(lines, "element 0 of 'objects' is type 'number', should be type "
                                                      "'dictionary'"),
                      1u)
                << lines;
        }
    }
}

}  // namespace minigame_level_testing
