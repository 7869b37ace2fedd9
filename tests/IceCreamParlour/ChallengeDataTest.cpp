// The scoop-stacking challenge on our own data folder (data/IceCreamParlour
// and the game's skeletons): its objects and level load without complaint,
// and the level (goal 3, birds off) is won by three catches made with mouse
// events only: the cursor over the stack's top, a click, the cursor aside.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ChallengeTesting.h"
#include "animation/SkeletonManager.h"
#include "minigame/Object.h"

namespace parlour_testing {

using namespace iceCreamParlour;

// Fixture for the challenge on the real data. It swaps the fixture's IceCreamParlour folder for
// the source one and adds the source skeletons. It defines a game whose one stage has three
// levels, the third typed 'challenge', and stands on the challenge level. It then begins the game,
// keeping the engine, the challenge level and everything logged while the game began. A failed
// assert here ends SetUp, and the test body does not run.
class ChallengeDataTest : public ParlourFixture {
protected:
    void SetUp() override {
        ParlourFixture::SetUp();
        // Our folder in place of the test data, without caches of older script files.
        std::filesystem::remove_all(data.file("IceCreamParlour"));
        std::filesystem::copy(testing_support::sourcePath("data/IceCreamParlour"), data.file("IceCreamParlour"),
                              std::filesystem::copy_options::recursive);
        // Only the copy is cleaned, so the source tree keeps its own .bin files.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data.file("IceCreamParlour")))
            if (entry.path().extension() == ".bin") std::filesystem::remove(entry.path());
        // copy needs the parent directory to exist; create_directories does nothing if it is
        // already there.
        std::filesystem::create_directories(data.file("config"));
        // overwrite_existing lets these skeletons replace any the fixture's data already has under
        // config/skeletons.
        std::filesystem::copy(testing_support::sourcePath("data/config/skeletons"), data.file("config/skeletons"),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        {
            // Skeleton loading output is swallowed here, so it stays out of the log that the
            // complaint test scans.
            testing_support::CaptureStream quiet;
            db()->skeletonManager()->load();
        }
        defineGame(u"( name: 'iceCreamParlour' paths: [ ( name: 'main' title: \"Main\" stages: [ "
                   u"( levels: [ ( file: \"level0.!\" ) ( file: \"level1.!\" ) "
                   u"( file: \"level2.!\" type: 'challenge' ) ] ) ] ) ] )");
        standOn(CHALLENGE_LEVEL);
        // The cursor gets a known spot before the game begins, because the level reads the cursor
        // position from Input when it updates.
        framework::Input::instance()->setMousePosition(math::Point(400, 300));
        // Everything printed while the game begins and the engine's begin runs is kept in log for
        // the complaint test.
        testing_support::CaptureStream errors;
        app->beginGame(Symbol(u"iceCreamParlour"));
        engine = currentEngine();
        ASSERT_NE(engine, nullptr);
        engine->begin();
        log = errors.text();
        level = engine->challengeLevel();
        ASSERT_NE(level, nullptr) << log;
    }
    // The Input singleton is destroyed after the fixture's own teardown, so a cursor set by one
    // test is not seen by the next.
    void TearDown() override {
        ParlourFixture::TearDown();
        framework::Input::destroyInstance();
    }
    // Each frame advances the engine by the fixed STEP, so frame counts convert to seconds as
    // count times STEP.
    void frames(unsigned count) {
        for (unsigned i = 0; i < count; ++i) engine->update(STEP);
    }
    // Rounds a projected screen x to the nearest pixel, keeping y at 300. It both stores the
    // position in Input, which the level reads on update, and sends a motion event to the engine.
    void mouseTo(float x) {
        const int column = static_cast<int>(std::lround(x));
        framework::Input::instance()->setMousePosition(math::Point(column, 300));
        engine->handleEvent(framework::Event(framework::Event::MOUSE_MOTION, math::Point(column, 300), 0));
    }
    // Clicks at the current cursor column, sending the press before the release with the left
    // button set on both events.
    void click() {
        const math::Point at(static_cast<int>(framework::Input::instance()->cursorPosition().x), 300);
        framework::Event down(framework::Event::MOUSE_BUTTON_DOWN, at, framework::MOUSE_BUTTON_LEFT);
        down.setButton(framework::MOUSE_BUTTON_LEFT);
        framework::Event up(framework::Event::MOUSE_BUTTON_UP, at, 0);
        up.setButton(framework::MOUSE_BUTTON_LEFT);
        engine->handleEvent(down);
        engine->handleEvent(up);
    }

    IceCreamParlour* engine = nullptr;
    ChallengeLevel* level = nullptr;
    // Text captured while the game began, empty when nothing was printed.
    std::string log;
};

// Each listed complaint string must be absent from the begin log. Each listed definition must
// exist with a positive scale.
TEST_F(ChallengeDataTest, TheObjectsAndTheLevelLoadWithoutComplaint) {
    // (The pictures are not in this data folder: the game's own runs check them; the skeletons are.)
    for (const char* complaint : {"WARNING", "no object definition", "failed to find", "Skeleton", "no procedure",
                                  "is type", "Error"})
        EXPECT_EQ(log.find(complaint), std::string::npos) << complaint << " in:\n" << log;
    for (const char16_t* name : {u"challengeScoop", u"challengeCone", u"challengeHoratio", u"challengeScooper",
                                 u"challengeCherry", u"toucan", u"sandDollarBalloon"}) {
        const minigame::ObjectDefinition* definition = engine->objectDefinition(Symbol(name));
        ASSERT_NE(definition, nullptr) << String(name).toUtf8();
        EXPECT_GT(definition->scale(), 0.0f);
    }
    // The scooper's definition names its own controller.
    EXPECT_EQ(engine->objectDefinition(Symbol(u"challengeScooper"))->controller(), Symbol(u"challengeScooper"));
    EXPECT_EQ(engine->objectDefinition(Symbol(u"toucan"))->collisionSpheres().size(), 2u) << "body and beak";
    // The goal of 3 and birds off come from the data folder's level file.
    EXPECT_EQ(level->scoopGoal(), 3u);
    EXPECT_FALSE(level->includeBirds());
}

TEST_F(ChallengeDataTest, ThreeCatchesMadeWithTheMouseWinTheLevel) {
    // Two frames first, since the scooper is loaded only at an update.
    frames(2);
    for (unsigned catches = 1; catches <= 3; ++catches) {
        // Over the top, wait for the hand to fill and the toss to be over.
        mouseTo(level->camera()->project(level->stack().topPosition()).x);
        unsigned waited = 0;
        while ((!level->scooper().isLoaded() || level->scooper().behaviorName() == Symbol(u"toss")) && waited < 100) {
            frames(1);
            ++waited;
        }
        // Aims again because the stack sways while waiting, then gives the scooper one frame to
        // move under the cursor before the click.
        mouseTo(level->camera()->project(level->stack().topPosition()).x);
        frames(1);
        click();
        // Exactly one scoop in flight means this click tossed.
        ASSERT_EQ(level->scoopCount(), 1u) << "catch " << catches;
        // Aside, so that the scooper does not catch it back.
        mouseTo(level->camera()->project(level->stack().topPosition()).x + 250.0f);
        unsigned flying = 0;
        // Waits up to 300 frames until the scoop has either landed or been dropped, leaving no
        // scoop in flight.
        while (level->scoopCount() > 0 && flying < 300) {
            frames(1);
            ++flying;
        }
        EXPECT_EQ(level->stack().scoopCount(), catches) << "after " << flying << " frames";
    }
    // Reaching the goal of 3 has started the cherry.
    EXPECT_NE(level->cherry().state(), Cherry::IDLE);
    unsigned finishing = 0;
    {
        // Output while the level finishes is swallowed. The loop stops at 200 frames so a level
        // that never ends still fails below.
        testing_support::CaptureStream quiet;
        while (engine->state() == IceCreamParlour::STATE_PLAY && finishing < 200) {
            frames(1);
            ++finishing;
        }
    }
    EXPECT_EQ(engine->state(), IceCreamParlour::STATE_COMPLETE) << "after " << finishing << " frames";
    // For example, 90 frames at a STEP of 1/30 give 3.0 seconds, within the 0.2 allowed.
    EXPECT_NEAR(finishing * STEP, 3.0f, 0.2f) << "the cherry's two seconds and the second after";
}

}  // namespace parlour_testing

namespace parlour_testing {

// The meter's pictures are textures of the game's list, each with its file.
TEST(ParlourChallengeDataFiles, TheMetersPicturesAreListedTexturesWithTheirFiles) {
    // For each name, finds its entry in the texture list. The file is the text between the quote
    // that ends that entry's prefix and the next quote, and it must be a real file under data/.
    const std::string list = testing_support::readFile(testing_support::sourcePath("data/config/textures.!"));
    for (const std::string name : {"healthDotOn", "challengeMeterMarker"}) {
        const std::size_t entry = list.find("( name: '" + name + "' file: \"");
        ASSERT_NE(entry, std::string::npos) << name;
        const std::size_t start = list.find('"', entry) + 1;
        const std::string file = list.substr(start, list.find('"', start) - start);
        EXPECT_TRUE(std::filesystem::is_regular_file(testing_support::sourcePath("data/" + file))) << file;
    }
    // The toss's sound only has to be listed by name.
    const std::string sounds = testing_support::readFile(testing_support::sourcePath("data/config/sounds.!"));
    EXPECT_NE(sounds.find("( name: 'swishHigh'"), std::string::npos) << "the toss's sound";
}

}  // namespace parlour_testing
