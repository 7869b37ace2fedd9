/*
 * Checks that the framework drives the audio singletons: each frame advances the music and the
 * soundscapes, unloadSounds frees only the buffers nothing plays, and end shuts the sound down.
 * SetUp installs a bare application as the framework instance and points the default database at a
 * temporary folder. It writes two one-second WAVs there, "a" and "b", registers them and
 * initializes the player. TearDown destroys the two managers, then the player, and the framework
 * last.
 */
#include <gtest/gtest.h>

#include "AudioTesting.h"
#include "bang/Database.h"
#include "framework/Framework.h"
#include "platform/AudioDevice.h"

namespace {

using audio_testing::samples16;
using audio_testing::text;
using audio_testing::wavFile;

// Only the name is overridden, so every behaviour tested here is the framework's own.
class AudioApplication : public Framework {
public:
    String applicationName() override { return String(u"FrameworkAudioTest"); }
};

// The framework drives the soundscapes and the music every frame, frees unused
// sounds when asked and shuts the sound down at its end.
class FrameworkAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = new AudioApplication();
        Framework::setInstance(app);
        database = Database::defaultDatabase()->asKorveldDatabase();
        database->setPath(text(dir.path()));
        // Each file holds 8000 mono 16-bit frames at 8000 Hz, one second and 16000 bytes of data.
        for (const char* name : {"a", "b"}) {
            testing_support::writeFile(dir.file(std::string(name) + ".wav"), wavFile(1, 8000, 16, samples16(8000, 1)));
            database->soundLibrary()->add(
                new audio::SoundBuffer(database, Symbol(text(name).text()), text(std::string(name) + ".wav")));
        }
        audio::Player::instance()->initialize();
    }
    void TearDown() override {
        audio::SoundscapeManager::destroyInstance();
        audio::MusicManager::destroyInstance();
        audio::Player::destroyInstance();
        Framework::destroyInstance();
    }

    testing_support::TempDir dir;
    AudioApplication* app = nullptr;
    KorveldDatabase* database = nullptr;
};

TEST_F(FrameworkAudioTest, TheFrameAdvancesSoundscapesAndMusic) {
    audio::SoundscapeManager::instance()->load(text(dir.file("s.!")));   // missing: nothing
    // The day music plays sound "a", which lasts exactly one second, so the two half-second frames
    // below bring its play time to 1.0.
    testing_support::writeFile(dir.file("music.!"), "[ ( name: 'day' elements: [ ( sound: 'a' infinite: 'true' ) ] ) ]");
    // With the interval fixed at 1, the beach's one sound is expected to be playing once one
    // second of frames has passed.
    testing_support::writeFile(dir.file("soundscapes.!"),
                               "[ ( name: 'beach' sounds: [ ( sound: 'b' intervalStart: 1 intervalEnd: 1 ) ] ) ]");
    audio::MusicManager::instance()->load(text(dir.file("music.!")));
    audio::SoundscapeManager::instance()->load(text(dir.file("soundscapes.!")));
    audio::MusicManager::instance()->play(Symbol(u"day"), false, 0.0f);
    audio::SoundscapeManager::instance()->start(Symbol(u"beach"));

    app->update(0.5f);
    app->update(0.5f);
    EXPECT_FLOAT_EQ(audio::MusicManager::instance()->find(Symbol(u"day"))->current()->playTime, 1.0f);
    EXPECT_TRUE(audio::SoundscapeManager::instance()->find(Symbol(u"beach"))->soundAt(0)->playing);
}

TEST_F(FrameworkAudioTest, UnloadingSoundsKeepsThePlayingOnes) {
    audio::Player* player = audio::Player::instance();
    player->playSound(database, Symbol(u"a"), true, 1, 0, 1, audio::Sound::GROUP_SOUND_EFFECTS);
    // Asking for the buffer loads "b" without playing it, so unloadSounds has an idle loaded
    // buffer to free.
    database->soundLibrary()->find(Symbol(u"b"))->buffer();
    app->unloadSounds();
    EXPECT_TRUE(database->soundLibrary()->find(Symbol(u"a"))->isLoaded());
    EXPECT_FALSE(database->soundLibrary()->find(Symbol(u"b"))->isLoaded());
}

TEST_F(FrameworkAudioTest, TheEndStopsTheSoundAndDeletesThePlayer) {
    audio::Player* player = audio::Player::instance();
    // The source is taken before end so that its state can still be asked of the platform after
    // the player is gone.
    const std::uint32_t id = player->playSound(database, Symbol(u"a"), true, 1, 0, 1, audio::Sound::GROUP_SOUND_EFFECTS);
    const std::uint32_t source = player->findSound(id)->source();
    app->end();
    EXPECT_FALSE(audio::Player::exists());
    EXPECT_FALSE(platform::isAudioDeviceOpen());
    EXPECT_EQ(database->soundLibrary()->bufferCount(), 0u);   // released
    EXPECT_FALSE(platform::isAudioSourcePlaying(source));
}

}  // namespace
