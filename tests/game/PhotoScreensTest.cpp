// The camera and task screens on the OpenGL device of an offscreen window:
// when the photographs are taken, what they hold (the texture "snapshot", the
// camera's snapshot as the postcard reads it, the quest-log photo file that
// pngcheck and identify accept), and where the task screens put the island
// and the task.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameTesting.h"
#include "PhotoTesting.h"
#include "bang/KorveldDatabase.h"
#include "game/PhotoScreens.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "platform/Process.h"
#include "support/TestSupport.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"

namespace photo_screens_test {

namespace fs = std::filesystem;
using photo_testing::surfacePixel;
using testing_support::CaptureStream;
using video_testing::near;

class PhotoScreensTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        // Each test must begin with no snapshot held, because the postcard-front test below
        // expects white only when no photograph has been taken yet.
        GameFixture::SetUp();
        screen::CameraScreen::forgetSnapshot();
    }
    static island::Island* island() { return island::Islands::instance().currentIsland(); }
    static TextureManager& textures() { return *db()->textureManager(); }
    // How many textures of that name the texture manager holds.
    static unsigned texturesNamed(const char16_t* name) {
        container::Vector<Symbol> names;
        textures().names(names, String());
        unsigned count = 0;
        // A count of exactly 1 after a second photograph shows the camera refilled the existing
        // "snapshot" texture instead of adding another.
        for (unsigned i = 0; i < names.size(); ++i) count += names.get(i) == Symbol(name) ? 1 : 0;
        return count;
    }
    // The current profile begins the story's one task, named "raft".
    void beginTask(const char16_t* definition) {
        CaptureStream quiet;
        // The definition is wrapped as the story's only task, for example "( tasks: [ ( name:
        // 'raft' island: 'home' ) ] )". startTask then asks for "raft", so every definition passed
        // in must be named 'raft'.
        const std::u16string story = u"( tasks: [ " + std::u16string(definition) + u" ] )";
        metagame::Progression::instance()->read(dictionary(story.c_str()));
        metagame::Progression::instance()->startTask(Symbol(u"raft"));
    }
};

TEST_F(PhotoScreensTest, TheCameraPhotographsAfterATenthAndKeepsOneSnapshotTexture) {
    newPlayer();
    addScreens({u"camera", u"snapshotDirect", u"blank"});
    photo_testing::FrameSpyCanvas* canvas = photo_testing::openFrameSpyCanvas();
    ASSERT_NE(canvas, nullptr);
    // Held by unique_ptr so that it can be reset before the second photograph, taking its red
    // blocks off the layer and leaving the green ones to be seen.
    auto red = std::make_unique<photo_testing::ColourLayer>(u"red");
    red->add({0, 0, 800, 600}, Color(1.0f, 0.0f, 0.0f, 1.0f));

    switchTo(u"blank");
    // The camera screen is entered from TASK_PLAY to show that switching to it puts the island
    // back into PLAY.
    island()->setState(island::Island::TASK_PLAY);
    switchTo(u"camera");
    EXPECT_EQ(island()->state(), island::Island::PLAY);
    // Only 0.1 seconds have passed, so the camera is still waiting and no frame has been shown.
    // The next 0.01 takes it past a tenth, and it shows one frame and moves on to snapshotDirect.
    screens().update(0.1f);
    EXPECT_EQ(current(), "camera");
    EXPECT_TRUE(canvas->shownFrames.empty());
    screens().update(0.01f);
    EXPECT_EQ(current(), "snapshotDirect");
    EXPECT_EQ(canvas->shownFrames.size(), 1u);
    ASSERT_EQ(texturesNamed(u"snapshot"), 1u);

    // A second photograph: the same one texture, now holding the new picture.
    red.reset();
    photo_testing::ColourLayer green(u"green");
    green.add({0, 0, 800, 600}, Color(0.0f, 1.0f, 0.0f, 1.0f));
    switchTo(u"camera");
    // A single step of 0.2 seconds passes the wait at once.
    screens().update(0.2f);
    EXPECT_EQ(current(), "snapshotDirect");
    EXPECT_EQ(texturesNamed(u"snapshot"), 1u);
    TextureSimple* texture = textures().texture(Symbol(u"snapshot"))->simpleTexture();
    ASSERT_NE(texture, nullptr);
    const surface::Surface* pixels = texture->pixelBuffer();
    ASSERT_NE(pixels, nullptr);
    // The 800 by 600 window is held in a 512-wide pixel buffer, so (500, 380) lies near the far
    // corner of the picture.
    EXPECT_EQ(pixels->width(), 512u);
    EXPECT_TRUE(near(surfacePixel(*pixels, 10, 10), photo_testing::GREEN));
    EXPECT_TRUE(near(surfacePixel(*pixels, 500, 380), photo_testing::GREEN));

    // What the postcard's front reads.
    surface::Surface front;
    // copySnapshot fills a caller's surface, here 512 by 384 in RGB888, which is the form the
    // postcard's front reads.
    screen::CameraScreen::copySnapshot(front);
    EXPECT_EQ(front.width(), 512u);
    EXPECT_EQ(front.height(), 384u);
    EXPECT_EQ(front.format(), surface::RGB888);
    EXPECT_TRUE(near(surfacePixel(front, 0, 0), photo_testing::GREEN));
    EXPECT_TRUE(near(surfacePixel(front, 511, 383), photo_testing::GREEN));
}

// No photograph is taken here, and SetUp has forgotten any earlier one, so the picture comes out
// white at full size.
TEST_F(PhotoScreensTest, BeforeAnySnapshotThePostcardsPictureIsWhite) {
    surface::Surface front;
    screen::CameraScreen::copySnapshot(front);
    ASSERT_EQ(front.width(), 512u);
    ASSERT_EQ(front.height(), 384u);
    EXPECT_TRUE(near(surfacePixel(front, 0, 0), photo_testing::WHITE));
    EXPECT_TRUE(near(surfacePixel(front, 511, 383), photo_testing::WHITE));
}

// A completion interaction that frames a part of the window and notes that
// its photograph was taken (an admiring interaction finishes there).
class PhotographedInteraction : public interaction::Interaction {
public:
    struct NoParticipants : interaction::InteractionArgs {
        void assignParticipants(interaction::Interaction&) override {}
    };
    // m_shown refers to the test's local flag, which taskCompleteShown sets.
    explicit PhotographedInteraction(bool& shown) : interaction::Interaction(new NoParticipants, false), m_shown(shown) {}
    Symbol name() const override { return Symbol(u"admireRaft"); }
    math::Rectangle boundingRectangle() override { return math::Rectangle(100, 50, 300, 200); }
    // Finishing here is why findRunning no longer finds "admireRaft" once the task-complete screen
    // has run.
    void taskCompleteShown() override {
        m_shown = true;
        finish();
    }

private:
    bool& m_shown;
};

TEST_F(PhotoScreensTest, TaskCompleteTellsTheRunningCompletionInteractionItsPhotoWasTaken) {
    newPlayer();
    addScreens({u"taskComplete", u"blank"});
    // The questLog screen has an empty complete script. It is the screen that taskComplete moves
    // to.
    addScreen(u"( name: 'questLog' scripts: ( complete: { } ) )");
    beginTask(u"( name: 'raft' island: 'home' completionInteraction: 'admireRaft' )");
    photo_testing::FrameSpyCanvas* canvas = photo_testing::openFrameSpyCanvas();
    ASSERT_NE(canvas, nullptr);
    bool shown = false;
    island()->interactionManager().add(new PhotographedInteraction(shown));
    // The manager is updated with no time passing, after the interaction is added and before the
    // task-complete screen looks for "admireRaft". The test expects no "not found" warning.
    island()->interactionManager().update(0.0f);
    switchTo(u"taskComplete");
    CaptureStream seen;
    screens().update(0.5f);
    EXPECT_TRUE(shown);
    EXPECT_EQ(seen.text().find("Completion interaction not found"), std::string::npos) << seen.text();
    EXPECT_EQ(island()->interactionManager().findRunning(Symbol(u"admireRaft")), nullptr);
    EXPECT_EQ(current(), "questLog");
}

TEST_F(PhotoScreensTest, TaskCompleteWarnsAndPhotographsTheWholeWindowForTheQuestLog) {
    const user::Profile* profile = newPlayer();
    addScreens({u"taskComplete", u"blank"});
    // The complete script gives the key "photoDeveloped", so the key checked below proves the
    // quest log's complete script ran.
    addScreen(u"( name: 'questLog' scripts: ( complete: { 'photoDeveloped' giveKeyToUser } ) )");
    beginTask(u"( name: 'raft' island: 'home' completionInteraction: 'admireRaft' )");
    photo_testing::FrameSpyCanvas* canvas = photo_testing::openFrameSpyCanvas();
    ASSERT_NE(canvas, nullptr);
    photo_testing::ColourLayer blue(u"blue");
    blue.add({0, 0, 800, 600}, Color(0.0f, 0.0f, 1.0f, 1.0f));

    switchTo(u"blank");
    // The view is moved off centre and zoomed to 2, so that the later return to (400, 300) at zoom
    // 1 can be seen.
    island()->viewController().setBounds(math::Rectangle(-400, -300, 1600, 1200));
    island()->viewController().jumpTo(math::Vector2D(500, 350), 2.0f);
    switchTo(u"taskComplete");
    EXPECT_EQ(island()->state(), island::Island::TASK_COMPLETE);
    // The photo is named after the profile's file index, for example index 3 gives "3_0.png".
    const std::string photo = documents.userFile(std::to_string(profile->fileIndex()) + "_0.png");
    // After 0.49 seconds nothing has been photographed. The 0.01 below brings the total to 0.5,
    // when the frame is taken and the file written.
    screens().update(0.49f);
    EXPECT_TRUE(canvas->shownFrames.empty());
    EXPECT_FALSE(fs::exists(photo));
    EXPECT_EQ(current(), "taskComplete");
    {
        CaptureStream seen;
        screens().update(0.01f);
        // No completion interaction was added in this test, so the warning names "admireRaft", yet
        // the photograph is still taken.
        EXPECT_NE(seen.text().find("Completion interaction not found: admireRaft"), std::string::npos) << seen.text();
    }
    EXPECT_EQ(canvas->shownFrames.size(), 1u);
    EXPECT_EQ(current(), "questLog");
    EXPECT_TRUE(profile->hasKey(Symbol(u"photoDeveloped")));
    // The view glides back to the window's centre at zoom 1.
    EXPECT_EQ(island()->viewController().targetCentre(), math::Vector2D(400, 300));
    EXPECT_EQ(island()->viewController().targetZoom(), 1.0f);

    std::string output;
    int status = -1;
    ASSERT_TRUE(platform::runCommand("pngcheck", {"pngcheck", photo}, output, status));
    EXPECT_EQ(status, 0) << output;
    ASSERT_TRUE(platform::runCommand("identify", {"identify", "-format", "%wx%h", photo}, output, status));
    // The file is a 256 by 256 square.
    EXPECT_EQ(output, "256x256");
    surface::Surface saved;
    ASSERT_TRUE(saved.loadFromFile(string::fromUtf8(photo)));
    // The 800 by 600 window scaled to 256 wide is 256 by 192. Blue therefore fills rows 0 to 191,
    // and row 192 onward is black.
    EXPECT_TRUE(near(surfacePixel(saved, 0, 0), photo_testing::BLUE));
    EXPECT_TRUE(near(surfacePixel(saved, 255, 191), photo_testing::BLUE));
    EXPECT_TRUE(near(surfacePixel(saved, 128, 192), {0, 0, 0}));
}

TEST_F(PhotoScreensTest, TaskStartMovesToTheTasksIslandAndTaskPlaysThere) {
    newPlayer();
    addScreens({u"taskStart", u"task", u"blank"});
    const struct {
        const char16_t* island;
        std::uint32_t index;
    } cases[] = {{u"reef", 1}, {u"nowhere", 0}};
    for (const auto& c : cases) {
        beginTask((u"( name: 'raft' island: '" + std::u16string(c.island) + u"' )").c_str());
        CaptureStream quiet;   // the test islands have no directors
        switchTo(u"blank");
        // Each case starts on the island other than the expected one, so the index check proves
        // that taskStart moved.
        island::Islands::instance().setCurrent(c.index == 0 ? 1 : 0);
        switchTo(u"taskStart");
        EXPECT_EQ(island::Islands::instance().currentIndex(), c.index) << String(c.island).toUtf8();
        // After taskStart the island waits in TASK_CHEST and the task waits for an interaction.
        // Only the task screen turns the island to TASK_PLAY.
        EXPECT_EQ(island()->state(), island::Island::TASK_CHEST);
        EXPECT_EQ(metagame::Progression::instance()->currentTask()->state(), metagame::Task::AWAITING_INTERACTION);
        switchTo(u"task");
        EXPECT_EQ(island()->state(), island::Island::TASK_PLAY);
    }
}

}  // namespace photo_screens_test
