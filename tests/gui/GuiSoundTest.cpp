// The sounds of page states and buttons, played from the default database on
// the silent device.

#include <gtest/gtest.h>

#include <string>

#include "audio/AudioTesting.h"
#include "audio/Library.h"
#include "audio/Player.h"
#include "bang/Database.h"
#include "bang/KorveldDatabase.h"
#include "gui/Button.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"

namespace {

// Each test gets a temporary folder with four one-channel 8000 Hz 16-bit WAV files, and the
// default database registers a sound buffer for each under its bare name, so page and button keys
// such as 'ding' can name them.
class GuiSoundTest : public gui_testing::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        database = Database::defaultDatabase()->asKorveldDatabase();
        ASSERT_NE(database, nullptr);
        // Set before the buffers are added, since each buffer names its file only as "name.wav",
        // with no folder.
        database->setPath(string::fromUtf8(dir.path()));
        player = audio::Player::instance();
        player->initialize();
        for (const char* name : {"whoosh", "ding", "click", "over"}) {
            testing_support::writeFile(dir.file(std::string(name) + ".wav"),
                                       audio_testing::wavFile(1, 8000, 16, audio_testing::samples16(8000, 1)));
            database->soundLibrary()->add(new audio::SoundBuffer(database, Symbol(string::fromUtf8(name).text()),
                                                                 string::fromUtf8(std::string(name) + ".wav")));
        }
    }
    // This reverses SetUp: playback stops before the library's buffers are released and the player
    // destroyed, and the fixture's own teardown comes last.
    void TearDown() override {
        player->stopAll();
        database->soundLibrary()->release();
        audio::Player::destroyInstance();
        GuiFixture::TearDown();
    }

    // Looks the sound up by the symbol it was registered under in SetUp.
    bool playing(const char16_t* name) { return player->isSoundPlaying(Symbol(name)); }

    testing_support::TempDir dir;
    KorveldDatabase* database = nullptr;
    audio::Player* player = nullptr;
};

TEST_F(GuiSoundTest, EachStateOfAPagePlaysItsSound) {
    GUI::Page* page = addPage(u"menu");
    page->read(gui_testing::dictionary(u"( states: ( enter: ( sound: 'whoosh' ) active: ( sound: 'ding' ) ) )"));
    EXPECT_FALSE(playing(u"whoosh"));
    page->open();
    // One open passes through both enter and active, so both sounds are still playing when it
    // returns.
    EXPECT_TRUE(playing(u"whoosh"));
    EXPECT_TRUE(playing(u"ding"));
    EXPECT_FALSE(playing(u"click"));
}

TEST_F(GuiSoundTest, AButtonPlaysItsSoundsWithItsScripts) {
    GUI::Page* page = addPage(u"menu");
    auto* button = gui_testing::boxWidget<GUI::Button>(u"ok", 100, 40);
    button->read(gui_testing::dictionary(u"( soundMouseOver: 'over' soundClick: 'click' )"));
    page->addChild(button);
    page->open();
    button->mouseOver();
    EXPECT_TRUE(playing(u"over"));
    EXPECT_FALSE(playing(u"click"));
    // The click sound plays on activation, not on hover.
    button->activate();
    EXPECT_TRUE(playing(u"click"));
}

}  // namespace
