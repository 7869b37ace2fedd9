// The quest log: the book's states by time, the browse and complete modes,
// browsing the tasks with the page's buttons, and the task photos.

#include <gtest/gtest.h>

#include <string>

#include "audio/AudioTesting.h"
#include "audio/Library.h"
#include "audio/Player.h"
#include "audio/Sound.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "gui/Button.h"
#include "gui/GuiTesting.h"
#include "gui/game/GameWidgetTesting.h"
#include "gui/game/PageMethodTesting.h"
#include "gui/game/QuestLog.h"
#include "gui/game/QuestLogPhoto.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "support/ChildProcess.h"
#include "surface/Surface.h"
#include "user/Profile.h"
#include "user/UserFiles.h"

namespace quest_log_testing {

using gui_testing::dictionary;
using metagame::Task;

using CountedMethod = page_method_testing::CountingPageMethod;

class QuestLogTest : public game_widget_testing::GameWidgetFixture {
protected:
    void SetUp() override {
        GameWidgetFixture::SetUp();
        // The skeletons' durations in seconds.
        for (const auto& [name, seconds] : {std::pair{u"questLogZoomIn", 2}, {u"questLogInsideOpen", 1},
                                            {u"questLogInsideClose", 1}, {u"questLogZoomOut", 1}})
            defineTimedSkeleton(name, seconds);
        // The log draws this texture in place of a done task's photo when none is found.
        addTexture(u"photoNotFound");
        // The island setup calls these procedures: one gives the definitions 'home' and 'reef',
        // and createDefaultIslands adds nothing.
        ASSERT_TRUE(Framework::instance()->scriptManager().defineProcedureFromText(
            String(u"[ ( name: 'home' ) ( name: 'reef' ) ]"), Symbol(u"defineIslands")));
        ASSERT_TRUE(Framework::instance()->scriptManager().defineProcedureFromText(String(u"[ ]"),
                                                                                   Symbol(u"createDefaultIslands")));
        testing_support::CaptureStream quiet;
        island::Islands& islands = island::Islands::instance();
        islands.defineIslands();
        islands.addIsland(dictionary(u"( name: \"Home\" definition: 'home' )"));
        islands.setCurrent(0);
        // A loaded profile supplies the file index that photoPath uses.
        user::UserManager::instance().addProfile(String(u"Ann"));
        user::UserManager::instance().loadProfile(String(u"Ann"));
        // Three tasks on the island; the second is current, just introduced.
        metagame::Progression& progression = *metagame::Progression::instance();
        progression.read(dictionary(
            u"( tasks: [ ( name: 'first' island: 'home' title: \"One\" instructions: \"Do one\" ) "
            u"( name: 'second' island: 'home' title: \"Two\" instructions: \"Do two\" "
            u"  icons: [ ( sandDollarsRequired: 40 ) ] ) "
            u"( name: 'third' island: 'home' title: \"Three\" ) ] )"));
        // Resuming the second task makes it the current one; the photo test treats the first as
        // done.
        progression.resumeTask(Symbol(u"second"), dictionary(u"( state: 'introOverlay' )"));

        page = addPage(u"questLog");
        // The two counting methods are named children of the page, and their counts show how often
        // the log calls each by name.
        for (CountedMethod** method : {&shows, &hides}) {
            *method = new CountedMethod();
            page->addChild(*method);
        }
        shows->setName(Symbol(u"showBrowseInterface"));
        hides->setName(Symbol(u"hideBrowseInterface"));
        log = new GUI::QuestLog();
        prev = gui_testing::boxWidget<GUI::Button>(u"prevPage", 20, 20);
        next = gui_testing::boxWidget<GUI::Button>(u"nextPage", 20, 20);
        log->addChild(prev);
        log->addChild(next);
        page->addChild(log);
        // The page is registered before it opens.
        page->registerWithPage();
        page->open();
    }
    void TearDown() override {
        // The progression and the audio player are singletons, so they are reset here for the next
        // test.
        metagame::Progression::instance()->clear();
        audio::Player::destroyInstance();
        GameWidgetFixture::TearDown();
    }
    void defineTimedSkeleton(const char16_t* name, int seconds) {
        // A single non-looping channel going from 0 at time 0 to 1 at `seconds`, so the skeleton
        // lasts that many seconds.
        const std::u16string source =
            u"( root: ( name: 'root' animation: ( channels: ( translationX: ( loop: 'false' frames: [ "
            u"( time: 0 value: 0 ) ( time: " + std::u16string(String(string::fromUInt(seconds)).text()) +
            u" value: 1 ) ] ) ) ) ) )";
        // Swallows any output while the skeleton is read.
        testing_support::CaptureStream log;
        database->skeletonManager()->skeleton(Symbol(name))->read(database, dictionary(source.c_str()));
    }
    // Drives the log through its keys, as a script would: state, mode and actions.
    void act(const char16_t* keys) { log->read(dictionary(keys)); }
    std::string state() const {
        static const char* const NAMES[] = {"taskIntro", "zoomIn", "zoomInWait", "zoomOut", "opening",
                                            "open",      "closing", "closed",    "none"};
        // The names follow the order of the state numbers, with anything above 8 shown as "none";
        // for example, state 5 is "open".
        return NAMES[std::min(log->state(), 8)];
    }
    static Task& task(const char16_t* name) { return *metagame::Progression::instance()->findTask(Symbol(name)); }
    // A 256 by 192 picture of one colour written by ImageMagick as the task's photo.
    void writePhoto(std::uint32_t taskIndex, const char* colour) {
        user::makeUserFolder();
        // The path depends on the loaded profile's file index and the task's index.
        const std::string path = String(GUI::QuestLog::photoPath(user::UserManager::currentProfile()->fileIndex(),
                                                                 taskIndex))
                                     .toUtf8();
        // Needs ImageMagick's convert on the path; a nonzero exit, or no exit within the limit,
        // fails the test.
        testing_support::ChildProcess convert({"convert", "-size", "256x192", std::string("xc:") + colour, path});
        ASSERT_EQ(convert.wait(20000), 0) << "ImageMagick's convert";
    }
    // The quads of the texture drawn by the open log.
    std::vector<game_widget_testing::Piece> drawnOf(const std::string& texture) {
        drawnBy(*log);
        return drawing.quadsOf(texture);
    }

    GUI::Page* page = nullptr;
    GUI::QuestLog* log = nullptr;
    GUI::Button* prev = nullptr;
    GUI::Button* next = nullptr;
    CountedMethod* shows = nullptr;
    CountedMethod* hides = nullptr;
};

// Each step adds to the previous ones. The intro lasts 1.5 s, zoomInWait lasts the 2 s of
// questLogZoomIn, and closed lasts 1 s before opening. Opening takes the 1 s of questLogInsideOpen
// and ends in open.
TEST_F(QuestLogTest, TheBookRunsFromTheIntroToOpenAndFromClosingToTheProgression) {
    act(u"( state: 'taskIntro' )");
    const struct {
        float step;
        const char* state;
    } opening[] = {{1.4f, "taskIntro"}, {0.1f, "zoomInWait"}, {1.9f, "zoomInWait"}, {0.1f, "closed"},
                   {0.9f, "closed"},    {0.1f, "opening"},    {1.0f, "open"},       {30.0f, "open"}};
    for (const auto& s : opening) {
        log->update(s.step);
        EXPECT_EQ(state(), s.state) << "after " << s.step;
    }
    // Setting the state it has restarts nothing.
    act(u"( state: 'open' )");
    // The state time kept running through the long last step and was not reset.
    EXPECT_FLOAT_EQ(log->stateTime(), 30.0f);
    EXPECT_EQ(log->insideSkeleton(), Symbol(u"questLogInside"));

    // The current task is not being completed: the book closes, with a soft whoosh.
    writeDataFile("softWhoosh.wav", audio_testing::wavFile(1, 8000, 16, audio_testing::samples16(8000, 1)));
    database->soundLibrary()->add(new audio::SoundBuffer(database, Symbol(u"softWhoosh"), String(u"softWhoosh.wav")));
    audio::Player* player = audio::Player::instance();
    player->initialize();
    // The current task is not completing, so close starts the closing stage and plays softWhoosh
    // once, at volume 0.9.
    act(u"( action: ( method: 'close' ) )");
    EXPECT_EQ(state(), "closing");
    EXPECT_TRUE(player->isSoundPlaying(Symbol(u"softWhoosh")));
    ASSERT_EQ(player->soundCount(), 1u);
    EXPECT_FLOAT_EQ(player->soundAt(0)->volume(), 0.9f);
    // The sound is stopped and the library released before the timing resumes.
    player->stopAll();
    database->soundLibrary()->release();

    // Closing lasts the 1 s of questLogInsideClose, then zoomOut begins; the task is still
    // untouched.
    log->update(1.0f);
    EXPECT_EQ(state(), "zoomOut");
    EXPECT_EQ(task(u"second").state(), Task::INTRO_OVERLAY);
    testing_support::CaptureStream quiet;   // the task's screens do not exist here
    // When zoomOut's 1 s ends, the progression moves the task on, while the log still reports
    // zoomOut.
    log->update(1.0f);
    EXPECT_EQ(state(), "zoomOut");
    // The progression went on: the task fills its meter now.
    EXPECT_EQ(task(u"second").state(), Task::FILL_METER);
}

TEST_F(QuestLogTest, ClosingWhileTheTaskIsBeingCompletedContinuesTheProgression) {
    act(u"( state: 'open' )");
    {
        testing_support::CaptureStream quiet;
        // The output of the state change and the close is swallowed.
        task(u"second").setState(Task::COMPLETING);
        act(u"( action: ( method: 'close' ) )");
    }
    // Closing during completion leaves the book open; instead it marks the task complete and makes
    // the third task current.
    EXPECT_EQ(state(), "open");
    EXPECT_EQ(task(u"second").state(), Task::COMPLETE);
    EXPECT_EQ(metagame::Progression::instance()->currentTask(), &task(u"third"));
}

TEST_F(QuestLogTest, TheCompleteModeBrowsesAfterTwoSecondsAndTheInterfaceIsToldEveryFrame) {
    act(u"( state: 'open' mode: 'complete' )");
    const int shown = shows->calls;
    const int hidden = hides->calls;
    // Two frames, 1.9 s in all: still complete mode, and hideBrowseInterface is called once per
    // frame.
    log->update(1.0f);
    log->update(0.9f);
    EXPECT_EQ(log->mode(), GUI::QuestLog::MODE_COMPLETE);
    EXPECT_EQ(hides->calls, hidden + 2);
    // At 2.0 s the mode turns to browse.
    log->update(0.1f);
    EXPECT_EQ(log->mode(), GUI::QuestLog::MODE_BROWSE);
    // The change, then the frame itself.
    EXPECT_EQ(shows->calls, shown + 2);
    log->update(0.1f);
    EXPECT_EQ(shows->calls, shown + 3);
}

TEST_F(QuestLogTest, TheButtonsBrowseFromTheFirstTaskToTheCurrentOne) {
    act(u"( state: 'open' mode: 'browse' action: ( method: 'loadPhotos' ) )");
    log->update(0.0f);
    // Browsing starts at the current task, the second, so "next" is disabled and "prev" enabled.
    EXPECT_EQ(log->taskIndex(), 1u);
    EXPECT_FALSE(prev->isDisabled());
    EXPECT_TRUE(next->isDisabled());
    // At the current task "next" only switches to browsing.
    act(u"( mode: 'complete' )");
    // Calling buttonClicked for "next" at the current task only switches to browse, and the index
    // stays the same.
    log->buttonClicked(next);
    EXPECT_EQ(log->mode(), GUI::QuestLog::MODE_BROWSE);
    EXPECT_EQ(log->taskIndex(), 1u);
    // Activating the disabled "next" leaves the index unchanged.
    next->activate();
    EXPECT_EQ(log->taskIndex(), 1u);

    prev->activate();
    // The buttons' disabled states are refreshed on update.
    log->update(0.0f);
    EXPECT_EQ(log->taskIndex(), 0u);
    EXPECT_TRUE(prev->isDisabled());
    EXPECT_FALSE(next->isDisabled());
    // At the first task, "prev" is disabled and pressing it does nothing.
    prev->activate();
    EXPECT_EQ(log->taskIndex(), 0u);
    // Called directly, buttonClicked moves from the first task to the second.
    log->buttonClicked(next);
    EXPECT_EQ(log->taskIndex(), 1u);
}

TEST_F(QuestLogTest, ADoneTaskShowsItsPhotoAndAnOpenOneItsInstructions) {
    EXPECT_EQ(String(GUI::QuestLog::photoPath(3, 5)).toUtf8(), String(user::userFolder()).toUtf8() + "/3_5.png");
    act(u"( state: 'open' mode: 'browse' )");
    // The first task is done; without its photo it shows "photoNotFound".
    log->loadPhotos(0);
    EXPECT_FALSE(log->hasPhoto());
    EXPECT_EQ(drawnOf("photoNotFound").size(), 1u);
    EXPECT_TRUE(drawing.quadsOf("questLogPhoto").empty());

    writePhoto(0, "#336699");
    log->loadPhotos(0);
    EXPECT_TRUE(log->hasPhoto());
    const std::vector<game_widget_testing::Piece> photo = drawnOf("questLogPhoto");
    ASSERT_EQ(photo.size(), 1u);
    // The 256 by 192 photo is centred on (15, 15).
    game_widget_testing::expectNear(photo[0].extent(), math::Rectangle(15.0f - 128.0f, 15.0f - 96.0f, 256.0f, 192.0f));
    // A texture coordinate of 0.75 means the picture fills 192 of the texture's 256 rows.
    game_widget_testing::expectNear(photo[0].texCoord(2), math::Vector2D(1.0f, 0.75f));
    Texture* texture = database->textureManager()->texture(Symbol(u"questLogPhoto"));
    const Color texel = texture->simpleTexture()->texel(10, 10);
    EXPECT_NEAR(texel.m_r, 0x33 / 255.0f, 0.01f);
    EXPECT_NEAR(texel.m_b, 0x99 / 255.0f, 0.01f);

    // The photo as the game saves it: the whole 256 by 256 surface it was
    // taken into, the picture in its first 192 rows.
    surface::Surface taken;
    // Rows 192 to 255 are transparent black, so only the first 192 rows carry the picture.
    taken.allocate(256, 256, surface::RGBA8888);
    taken.fill(0x66, 0x99, 0x33, 0xFF);
    for (std::uint32_t y = 192; y < 256; ++y)
        for (std::uint32_t x = 0; x < 256; ++x) taken.setPixel(x, y, 0, 0, 0, 0);
    // Saves the photo under the current task, which is the second.
    ASSERT_TRUE(GUI::saveQuestLogPhoto(taken));   // the current task's: the second
    log->loadPhotos(1);
    EXPECT_TRUE(log->hasPhoto());
    // Sampled in the picture's area, the texel has the saved surface's colour.
    const Color saved = texture->simpleTexture()->texel(10, 10);
    EXPECT_NEAR(saved.m_r, 0x66 / 255.0f, 0.01f);
    EXPECT_NEAR(saved.m_g, 0x99 / 255.0f, 0.01f);

    // The second task is under way: its instructions.
    writePhoto(1, "#ffffff");
    // The second task is still under way, so its photo is loaded but not drawn, and its
    // instructions are drawn instead.
    log->loadPhotos(1);
    EXPECT_TRUE(drawnOf("questLogPhoto").empty());
    std::string instructions;
    for (const game_widget_testing::Piece& glyph : drawing.all())
        if (glyph.texture == "glyphs" && (glyph.vertices.front().color >> 24) == 0xB2u)
            instructions.push_back(glyph.character());
    EXPECT_EQ(instructions, "Dotwo");
}

}  // namespace quest_log_testing
