// The sound and music builtins on the silent device: what the device holds for
// each sound played, the queue, the volumes, the pan of a screen position, the
// soundscapes and the music sets.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "audio/AudioTesting.h"
#include "BindingsTesting.h"
#include "platform/AudioDevice.h"
#include "bang/KorveldDatabase.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace {

using audio::Player;
using audio::Sound;
using bindings_testing::reported;
using bindings_testing::typeCheck;

// Each test gets a temporary directory with two wav files, 'splash' and 'bell', entered in the
// database's sound library, a freshly initialized player singleton and an 800 by 600 window. The
// pan test reads screen positions against that window.
class SoundBuiltins : public bindings_testing::BindingsFixture {
protected:
    void SetUp() override {
        BindingsFixture::SetUp();
        database = db();
        // The buffers below are given bare file names, so the database path is set to the
        // temporary directory where those files are written.
        database->setPath(audio_testing::text(dir.path()));
        for (const char* name : {"splash", "bell"}) {
            const std::string file = std::string(name) + ".wav";
            testing_support::writeFile(dir.file(file),
                                       audio_testing::wavFile(1, 8000, 16, audio_testing::samples16(8000, 1)));
            // Each buffer is made with new and handed to the library; TearDown calls release() on
            // the library once every sound is stopped.
            database->soundLibrary()->add(
                new audio::SoundBuffer(database, Symbol(audio_testing::text(name).text()), audio_testing::text(file)));
        }
        player = Player::instance();
        player->initialize();
        // With this width the pan of a screen position runs from -1 at x 0, through 0 at x 400, to
        // 1 at x 800.
        standInWindow(800, 600);
    }
    void TearDown() override {
        // The soundscape and music singletons are destroyed before the player, and all sounds are
        // stopped before the library releases the buffers they play.
        audio::SoundscapeManager::destroyInstance();
        audio::MusicManager::destroyInstance();
        player->stopAll();
        database->soundLibrary()->release();
        Player::destroyInstance();
        BindingsFixture::TearDown();
    }

    // What the device holds for the only sound that plays.
    platform::AudioSourceState onlySound() {
        EXPECT_EQ(player->soundCount(), 1u);
        // On a wrong count this returns an empty state instead of reading soundAt(0), so the test
        // fails without touching a sound that may not exist.
        if (player->soundCount() != 1) return {};
        // The sound effects group is the one that setSoundEffectsVolume scales in the gain cases.
        EXPECT_EQ(player->soundAt(0)->group(), Sound::GROUP_SOUND_EFFECTS);
        return platform::audioSourceState(player->soundAt(0)->source());
    }

    float number(const char16_t* script) {
        const bang::Array result = values(script);
        EXPECT_EQ(result.size(), 1u);
        // When the script leaves other than one value, -1e9 is returned; no case expects it, so
        // the comparison fails as well.
        return result.size() == 1 ? result.get(0).number() : -1e9f;
    }

    // Writes three soundscapes and two music sets. Only beach holds a sound: a splash that starts
    // at once. 'Cove' is capitalised so that the listing test can show the sort order.
    void loadSoundscapesAndMusic() {
        testing_support::writeFile(
            dir.file("soundscapes.!"),
            "[ ( name: 'beach' sounds: [ ( sound: 'splash' immediateStart: 'true' intervalStart: 100 "
            "intervalEnd: 100 ) ] ) ( name: 'Cove' ) ( name: 'woods' ) ]");
        testing_support::writeFile(dir.file("music.!"),
                                   "[ ( name: 'day' elements: [ ( sound: 'bell' infinite: 'true' ) ] )"
                                   "  ( name: 'night' elements: [ ( sound: 'splash' infinite: 'true' ) ] ) ]");
        // instance() makes the managers here, and TearDown destroys them.
        audio::SoundscapeManager::instance()->load(audio_testing::text(dir.file("soundscapes.!")));
        audio::MusicManager::instance()->load(audio_testing::text(dir.file("music.!")));
    }

    testing_support::TempDir dir;
    KorveldDatabase* database = nullptr;
    Player* player = nullptr;
};

TEST_F(SoundBuiltins, EachWayOfPlayingGivesTheDeviceItsParameters) {
    struct Case {
        const char16_t* script;
        bool looping;
        float gain, pitch, x, z;
    };
    // About 0.7071, the x and z of a sound panned by 0.5.
    const float half = std::sqrt(0.5f);
    const Case cases[] = {
        {u"'splash' play", false, 1.0f, 1.0f, 0.0f, 1.0f},
        {u"'splash' ( ) playV", false, 1.0f, 1.0f, 0.0f, 1.0f},
        {u"'splash' loop", true, 1.0f, 1.0f, 0.0f, 1.0f},
        {u"'splash' ( loop: 'false' ) playV", false, 1.0f, 1.0f, 0.0f, 1.0f},
        {u"'splash' ( loop: 'yes' volume: 0.5 pan: -1 frequency: 3 ) playV", true, 0.5f, 2.0f, -1.0f, 0.0f},
        {u"'splash' ( pan: 0.5 frequency: 0.1 volume: 7 ) playV", false, 1.0f, 0.5f, half, half},
        // The group volume and the master volume multiply in, the gain is clamped.
        {u"0.5 setSoundEffectsVolume 'splash' ( volume: 0.5 ) playV", false, 0.25f, 1.0f, 0.0f, 1.0f},
        {u"1 setSoundEffectsVolume 4 setVolume 'splash' ( volume: 0.5 ) playV", false, 1.0f, 1.0f, 0.0f, 1.0f},
        {u"0.5 setVolume 'splash' ( volume: 0.5 ) playV", false, 0.25f, 1.0f, 0.0f, 1.0f},
    };
    // Volumes set by one case carry into the next. Case 7 lowers the effects volume to 0.5 and
    // case 8 sets it back to 1, along with a master volume of 4, which case 9 replaces with 0.5.
    // Reordering the cases changes the gains.
    for (const Case& c : cases) {
        // Clears the last case's sound so that onlySound sees exactly one.
        player->stopAll();
        EXPECT_EQ(run(c.script), "") << platform::toUtf8(c.script);
        const platform::AudioSourceState state = onlySound();
        EXPECT_EQ(state.looping, c.looping) << platform::toUtf8(c.script);
        // Volume 7 is clamped to a gain of 1. The gain is the sound volume times the group and
        // master volumes, then clamped: 0.5 × 0.5 = 0.25, and 0.5 × 1 × 4 = 2 gives 1.
        EXPECT_NEAR(state.gain, c.gain, 1e-5f) << platform::toUtf8(c.script);
        // The cases show frequency held between 0.5 and 2: 3 gives a pitch of 2 and 0.1 gives 0.5.
        EXPECT_NEAR(state.pitch, c.pitch, 1e-5f) << platform::toUtf8(c.script);
        EXPECT_NEAR(state.position[0], c.x, 1e-5f) << platform::toUtf8(c.script);
        EXPECT_NEAR(state.position[1], 0.0f, 1e-6f) << platform::toUtf8(c.script);
        // The positions fit x = sin(pan × 90°) and z = cos(pan × 90°): pan -1 gives (-1, 0), pan
        // 0.5 gives (0.7071, 0.7071), and no pan gives (0, 1).
        EXPECT_NEAR(state.position[2], c.z, 1e-5f) << platform::toUtf8(c.script);
    }
    EXPECT_EQ(run(u"'splash' play 'bell' play stopAllSound"), "");
    EXPECT_EQ(player->soundCount(), 0u);
}

TEST_F(SoundBuiltins, ASoundQueuedTwiceInAFramePlaysOnceWithTheFirstParameters) {
    // The second and fourth requests repeat 'splash' in the same frame and are dropped, loop
    // setting and all, which leaves splash and bell pending.
    EXPECT_EQ(run(u"'splash' ( volume: 0.5 ) queueV 'splash' queue 'bell' queue 'splash' ( loop: 'true' ) queueV"), "");
    EXPECT_EQ(player->pendingCount(), 2u);
    EXPECT_EQ(player->soundCount(), 0u);
    // Queued sounds start only when the player updates, and the order of the queue is kept: splash
    // comes first.
    player->update(0.033f);
    ASSERT_EQ(player->soundCount(), 2u);
    EXPECT_EQ(player->pendingCount(), 0u);
    const platform::AudioSourceState splash = platform::audioSourceState(player->soundAt(0)->source());
    EXPECT_EQ(player->soundAt(0)->buffer()->name(), Symbol(u"splash"));
    EXPECT_NEAR(splash.gain, 0.5f, 1e-6f);
    EXPECT_FALSE(splash.looping);
    // The next frame may queue it again.
    EXPECT_EQ(run(u"'splash' queue"), "");
    EXPECT_EQ(player->pendingCount(), 1u);
}

TEST_F(SoundBuiltins, GroupVolumesAreClampedAndTheMasterVolumeIsNot) {
    // Group volumes are clamped to 0 to 1 (1.5 gives 1, -2 gives 0), while a master volume of 1.5
    // is kept as given.
    EXPECT_EQ(number(u"1.5 setSoundEffectsVolume soundEffectsVolume"), 1.0f);
    EXPECT_EQ(number(u"1.5 setVolume volume"), 1.5f);
    EXPECT_EQ(number(u"-2 setMusicVolume musicVolume"), 0.0f);
    EXPECT_EQ(number(u"0.25 setMusicVolume musicVolume"), 0.25f);
    EXPECT_EQ(player->groupVolume(Sound::GROUP_MUSIC), 0.25f);
    EXPECT_EQ(player->groupVolume(Sound::GROUP_SOUND_EFFECTS), 1.0f);

    // A change reaches the sounds already playing.
    EXPECT_EQ(run(u"1 setVolume 'splash' ( volume: 0.5 ) playV 0.5 setSoundEffectsVolume"), "");
    EXPECT_NEAR(onlySound().gain, 0.25f, 1e-6f);
    EXPECT_EQ(run(u"0.5 setVolume"), "");
    EXPECT_NEAR(onlySound().gain, 0.125f, 1e-6f);
}

TEST_F(SoundBuiltins, ThePanOfAScreenPositionFollowsItsXAcrossTheWindow) {
    struct Case {
        float x, pan;
    };
    // The cases fit pan = (x − 400) / 400 clamped to [-1, 1]: 600 gives 0.5, 200 gives -0.5, and
    // -50 and 1000 clamp to -1 and 1. The y of 123 plays no part.
    const Case cases[] = {{0, -1}, {-50, -1}, {400, 0}, {600, 0.5f}, {800, 1}, {1000, 1}, {200, -0.5f}};
    for (const Case& c : cases) {
        const std::u16string script =
            u"[ " + platform::fromUtf8(std::to_string(c.x)) + u" 123 ] screenPositionToPan";
        // std::to_string writes the float with six decimals, such as 400.000000, which the script
        // reads as a number.
        EXPECT_FLOAT_EQ(number(script.c_str()), c.pan) << c.x;
    }
    // Any token is taken, but it must hold two numbers.
    for (const char16_t* pushes : {u"9 ( x: 1 y: 2 )", u"9 [ 1 ]", u"9 [ 'a' 2 ]"}) {
        // A dictionary, a one-element array and an array holding a symbol are all rejected. The
        // failing argument is popped and the 9 below it is left.
        const bindings_testing::Outcome outcome = call(pushes, u"screenPositionToPan");
        EXPECT_EQ(outcome.report,
                  reported("builtin_screenPositionToPan: the position is not an array of two numbers"));
        EXPECT_EQ(outcome.stack, "9");
    }
}

TEST_F(SoundBuiltins, NamesThatAreNotHeldAreReportedAndPlayNothing) {
    loadSoundscapesAndMusic();
    // Each entry is what is pushed, the builtin, the stack left after it and the report. A name
    // that is not found is still consumed.
    expectFailures({
        {u"'thunder'", u"play", "", "builtin_play: sound not found: thunder"},
        {u"'thunder' ( )", u"queueV", "", "builtin_queueV: sound not found: thunder"},
        {u"'desert'", u"soundscapePlay", "", "builtin_soundscapePlay: soundscape not found: desert"},
        {u"'desert' 2", u"soundscapeFadeOut", "", "builtin_soundscapeFadeOut: soundscape not found: desert"},
        {u"'dusk'", u"musicStart", "", "builtin_musicStart: music not found: dusk"},
    });
    EXPECT_EQ(player->soundCount(), 0u);
    EXPECT_EQ(player->pendingCount(), 0u);

    // Without a started player sound requests do nothing at all.
    player->shutDown();
    // After shutDown nothing is looked up: 'thunder' is popped without a report, and 'splash'
    // stays below.
    const bindings_testing::Outcome silent = call(u"'splash' 'thunder'", u"play");
    EXPECT_EQ(silent.report, "");
    EXPECT_EQ(silent.stack, "'splash'");
    EXPECT_EQ(run(u"'splash' loop 'splash' queue"), "");
    EXPECT_EQ(player->soundCount() + player->pendingCount(), 0u);
}

TEST_F(SoundBuiltins, SoundscapesStartFadeAndAreListed) {
    loadSoundscapesAndMusic();
    audio::Soundscape* beach = audio::SoundscapeManager::instance()->find(Symbol(u"beach"));
    EXPECT_EQ(run(u"'beach' soundscapePlay"), "");
    EXPECT_TRUE(beach->isActive());
    // beach's one sound has immediateStart, so playing the soundscape starts it at once.
    EXPECT_EQ(player->soundCount(), 1u) << "its immediate sound";

    EXPECT_EQ(run(u"'beach' 2 soundscapeFadeOut"), "");
    EXPECT_TRUE(beach->isFadingOut());
    beach->update(1.0f);
    // The fade is linear: one second of a two-second fade leaves a factor of 0.5.
    EXPECT_FLOAT_EQ(beach->fadeFactor(), 0.5f);
    // A fade in progress is not restarted.
    EXPECT_EQ(run(u"'beach' 10 soundscapeFadeOut"), "");
    EXPECT_FLOAT_EQ(beach->fadeFactor(), 0.5f);
    // Playing it again cancels the fade; its sound goes on.
    EXPECT_EQ(run(u"'beach' soundscapePlay"), "");
    EXPECT_FALSE(beach->isFadingOut());
    EXPECT_TRUE(beach->isActive());
    EXPECT_EQ(player->soundCount(), 1u);

    // Names are listed in byte order, so 'Cove' sorts before lowercase names. The filter "O" keeps
    // Cove and woods, which hold an o, and drops beach.
    EXPECT_EQ(run(u"\"\" listAllSoundscapes"), "[Cove beach woods]");
    EXPECT_EQ(run(u"\"O\" listAllSoundscapes"), "[Cove woods]");
}

TEST_F(SoundBuiltins, MusicStartsStopsAndMutes) {
    loadSoundscapesAndMusic();
    audio::MusicManager* music = audio::MusicManager::instance();
    audio::Music* day = music->find(Symbol(u"day"));
    audio::Music* night = music->find(Symbol(u"night"));
    EXPECT_EQ(run(u"'day' musicStart"), "");
    EXPECT_TRUE(day->isActive());
    audio::MusicElement* playing = day->current();
    // The set that plays is left as it is.
    EXPECT_EQ(run(u"'day' musicStart"), "");
    // A second start of the playing set leaves its current element in place.
    EXPECT_EQ(day->current(), playing);

    // Another set stops the first at once; one that is fading plays on unfaded.
    EXPECT_EQ(run(u"'night' musicStart"), "");
    EXPECT_FALSE(day->isActive());
    EXPECT_TRUE(night->isActive());
    // A fade begun directly on the set is cancelled by starting the same set again.
    night->fadeOut(5.0f);
    EXPECT_EQ(run(u"'night' musicStart"), "");
    EXPECT_FALSE(night->isFadingOut());
    EXPECT_TRUE(night->isActive());

    EXPECT_EQ(run(u"2 musicMute"), "");
    EXPECT_TRUE(music->isMuted());
    EXPECT_EQ(run(u"musicUnmute"), "");
    EXPECT_FALSE(music->isMuted());
    EXPECT_EQ(run(u"musicStop"), "");
    EXPECT_FALSE(night->isActive());
}

TEST_F(SoundBuiltins, ArgumentsAreCheckedTopFirst) {
    expectFailures({
        {u"", u"play", "", "builtin_play: stack underflow"},
        {u"7 \"splash\"", u"loop", "7",
         "builtin_loop: " + typeCheck("sound", "\"splash\"", "string", "symbol")},
        {u"'splash' [ 1 ]", u"playV", "'splash'",
         "builtin_playV: " + typeCheck("args", "[1]", "array", "dictionary")},
        {u"( )", u"queueV", "", "builtin_queueV: stack underflow"},
        {u"'beach' 'x'", u"soundscapeFadeOut", "'beach'",
         "builtin_soundscapeFadeOut: " + typeCheck("duration", "'x'", "symbol", "number")},
        {u"'x'", u"musicMute", "",
         "builtin_musicMute: " + typeCheck("duration", "'x'", "symbol", "number")},
        {u"'x'", u"setVolume", "",
         "builtin_setVolume: " + typeCheck("volume", "'x'", "symbol", "number")},
        {u"", u"screenPositionToPan", "", "builtin_screenPositionToPan: stack underflow"},
    });
    EXPECT_EQ(player->soundCount(), 0u);
}

}  // namespace
