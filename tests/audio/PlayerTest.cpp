/*
 * Tests the sound player and checks its effect through the platform's per-source state (buffer,
 * looping, gain, pitch, position). Sounds are started at once with playSound, or queued with
 * queueSound and started on the next update in queue order. Stopped and finished sounds stay held,
 * still found by id, until the next player update sweeps them. Gain is derived from master, group
 * and sound volume; pan and pitch are mapped onto the source. Shutdown, re-initialization and a
 * process without any audio device are covered too.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "AudioTesting.h"
#include "platform/AudioDevice.h"

namespace {

using audio::Player;
using audio::Sound;
using audio_testing::AudioFixture;
using audio_testing::samples16;
using audio_testing::wavFile;

class PlayerTest : public AudioFixture {
protected:
    // Records a failure when the id is not held, then still queries source 0 so the test can go
    // on.
    platform::AudioSourceState sourceOf(std::uint32_t id) {
        Sound* sound = player->findSound(id);
        EXPECT_NE(sound, nullptr);
        return platform::audioSourceState(sound ? sound->source() : 0);
    }

    // Polls (real time: the silent device plays at its own pace) until the
    // sound has stopped; false after two seconds.
    bool waitUntilStopped(std::uint32_t id) {
        // 200 polls with 10 ms sleeps give the two-second limit.
        for (int i = 0; i < 200; ++i) {
            Sound* sound = player->findSound(id);
            if (!sound || !sound->isPlaying()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

// Sound ids are counted for the whole process, so earlier tests in the same process would have
// used low ids already.
TEST_F(PlayerTest, TheFirstSoundOfTheProcessHasIdOne) {
    addSecondLongSound(u"splash");
    // Ids count for the whole process: a process of its own starts at 1.
    EXPECT_EXIT(
        {
            const std::uint32_t first = player->playSound(database, Symbol(u"splash"), Sound::GROUP_SOUND_EFFECTS);
            const std::uint32_t second = player->playSound(database, Symbol(u"splash"), Sound::GROUP_SOUND_EFFECTS);
            std::_Exit(first == 1 && second == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PlayerTest, IdsGrowByOneAndNameTheirSounds) {
    audio::SoundBuffer* splash = addSecondLongSound(u"splash");
    // The long form takes looping, volume, pan, pitch and then the group, as QueuingASoundTwice
    // and the pan and pitch tests show.
    const std::uint32_t a = player->playSound(database, Symbol(u"splash"), Sound::GROUP_SOUND_EFFECTS);
    const std::uint32_t b = player->playSound(database, Symbol(u"splash"), true, 0.5f, 0.0f, 1.0f, Sound::GROUP_MUSIC);
    EXPECT_NE(a, 0u);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(player->soundCount(), 2u);
    EXPECT_EQ(player->findSound(b)->group(), Sound::GROUP_MUSIC);

    const platform::AudioSourceState state = sourceOf(b);
    EXPECT_EQ(state.buffer, splash->buffer());
    EXPECT_NE(state.buffer, 0u);
    EXPECT_TRUE(state.looping);
    EXPECT_FALSE(sourceOf(a).looping);
    EXPECT_TRUE(player->isSoundPlaying(Symbol(u"splash")));
    // The buffer counts as in use while sounds on it are held.
    EXPECT_TRUE(player->isBufferInUse(splash));
}

// Neither playing nor queueing an unknown name leaves anything held or pending; the play call
// returns id 0.
TEST_F(PlayerTest, AnUnknownNamePlaysAndQueuesNothing) {
    testing_support::CaptureStream log;
    EXPECT_EQ(player->playSound(database, Symbol(u"nothing"), Sound::GROUP_SOUND_EFFECTS), 0u);
    player->queueSound(database, Symbol(u"nothing"), Sound::GROUP_SOUND_EFFECTS);
    EXPECT_EQ(player->soundCount(), 0u);
    EXPECT_EQ(player->pendingCount(), 0u);
    EXPECT_NE(log.text().find("Sound not found: nothing"), std::string::npos);
}

TEST_F(PlayerTest, BeforeInitializeAndAfterShutDownNothingPlays) {
    addSecondLongSound(u"splash");
    const std::uint32_t id = player->playSound(database, Symbol(u"splash"), true, 1, 0, 1, Sound::GROUP_SOUND_EFFECTS);
    player->queueSound(database, Symbol(u"splash"), Sound::GROUP_SOUND_EFFECTS);
    // Shutting down drops both the held sounds and the queue.
    EXPECT_TRUE(player->shutDown());
    EXPECT_FALSE(player->isInitialized());
    EXPECT_EQ(player->soundCount(), 0u);
    EXPECT_EQ(player->pendingCount(), 0u);

    EXPECT_EQ(player->playSound(database, Symbol(u"splash"), Sound::GROUP_SOUND_EFFECTS), 0u);
    player->queueSound(database, Symbol(u"splash"), Sound::GROUP_SOUND_EFFECTS);
    EXPECT_EQ(player->pendingCount(), 0u);
    // Every call that takes an id or a name fails or returns 0 while the player is down, and
    // updating does nothing.
    EXPECT_FALSE(player->stopSound(id));
    EXPECT_FALSE(player->setSoundVolume(id, 1.0f));
    EXPECT_FALSE(player->isSoundPlaying(Symbol(u"splash")));
    player->update(0.033f);
    EXPECT_EQ(player->soundCount(), 0u);

    // A shut-down player can be initialized again and plays as before.
    EXPECT_TRUE(player->initialize());
    EXPECT_NE(player->playSound(database, Symbol(u"splash"), Sound::GROUP_SOUND_EFFECTS), 0u);
}

// The second queueing of 'splash' is dropped, so the sound starts with its first looping, volume,
// pan, pitch and group.
TEST_F(PlayerTest, QueuingASoundTwiceStartsItOnceWithTheFirstParameters) {
    addSecondLongSound(u"splash");
    addSecondLongSound(u"bell");
    player->queueSound(database, Symbol(u"splash"), false, 0.3f, -1.0f, 0.75f, Sound::GROUP_MUSIC);
    player->queueSound(database, Symbol(u"splash"), true, 0.9f, 1.0f, 1.5f, Sound::GROUP_SOUND_EFFECTS);
    player->queueSound(database, Symbol(u"bell"), Sound::GROUP_SOUND_EFFECTS);
    EXPECT_EQ(player->pendingCount(), 2u);
    EXPECT_EQ(player->soundCount(), 0u);
    // Queued sounds count as playing.
    EXPECT_TRUE(player->isSoundPlaying(Symbol(u"splash")));

    player->update(0.033f);
    EXPECT_EQ(player->pendingCount(), 0u);
    // The update moves every pending sound into the held list, giving them consecutive ids.
    ASSERT_EQ(player->soundCount(), 2u);
    // Started in queue order.
    Sound* splash = player->soundAt(0);
    EXPECT_EQ(splash->buffer()->name(), Symbol(u"splash"));
    EXPECT_EQ(player->soundAt(1)->buffer()->name(), Symbol(u"bell"));
    EXPECT_EQ(player->soundAt(1)->id(), splash->id() + 1);
    EXPECT_FLOAT_EQ(splash->volume(), 0.3f);
    EXPECT_EQ(splash->group(), Sound::GROUP_MUSIC);
    const platform::AudioSourceState state = platform::audioSourceState(splash->source());
    EXPECT_FALSE(state.looping);
    EXPECT_FLOAT_EQ(state.pitch, 0.75f);
    // Pan -1 puts the source fully to one side, at x = -1.
    EXPECT_NEAR(state.position[0], -1.0f, 1e-6f);
}

TEST_F(PlayerTest, GainIsTheClampedProductOfGroupMasterAndSoundVolume) {
    addSecondLongSound(u"splash");
    struct Case {
        float master;
        float group;
        float volume;
        float storedVolume;
        float gain;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 0.8f, 0.8f, 0.8f},
        {2.0f, 1.0f, 0.8f, 0.8f, 1.0f},    // the product is clamped, not the master volume
        {0.5f, 1.0f, 0.8f, 0.8f, 0.4f},
        {1.0f, 0.5f, 0.5f, 0.5f, 0.25f},
        {1.0f, 1.0f, 1.5f, 1.0f, 1.0f},    // the sound's volume is clamped
        {1.0f, 1.0f, -0.5f, 0.0f, 0.0f},
        {-1.0f, 1.0f, 0.5f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " " << c.group << " " << c.volume);
        player->setMasterVolume(c.master);
        player->setGroupVolume(Sound::GROUP_MUSIC, c.group);
        const std::uint32_t id =
            player->playSound(database, Symbol(u"splash"), false, c.volume, 0.0f, 1.0f, Sound::GROUP_MUSIC);
        EXPECT_FLOAT_EQ(player->findSound(id)->volume(), c.storedVolume);
        EXPECT_NEAR(sourceOf(id).gain, c.gain, 1e-6f);
        // Stopping everything between cases lets each case start its own fresh sound.
        player->stopAll();
    }
    // The last case set the master volume to -1; it is kept unclamped even though gains never go
    // below 0.
    EXPECT_FLOAT_EQ(player->masterVolume(), -1.0f);   // stored as given
}

TEST_F(PlayerTest, VolumeChangesReachTheSoundsTheyConcern) {
    addSecondLongSound(u"splash");
    const std::uint32_t effect = player->playSound(database, Symbol(u"splash"), false, 0.8f, 0, 1, Sound::GROUP_SOUND_EFFECTS);
    const std::uint32_t music = player->playSound(database, Symbol(u"splash"), false, 0.8f, 0, 1, Sound::GROUP_MUSIC);

    player->setGroupVolume(Sound::GROUP_MUSIC, 1.5f);   // stored as 1.0, its present value
    EXPECT_FLOAT_EQ(player->groupVolume(Sound::GROUP_MUSIC), 1.0f);
    player->setGroupVolume(Sound::GROUP_MUSIC, 0.5f);
    // Only the music group changed: 0.5 × 0.8 = 0.4, while the effect keeps 1 × 0.8.
    EXPECT_NEAR(sourceOf(music).gain, 0.4f, 1e-6f);
    EXPECT_NEAR(sourceOf(effect).gain, 0.8f, 1e-6f);

    EXPECT_TRUE(player->setSoundVolume(effect, 0.25f));
    EXPECT_NEAR(sourceOf(effect).gain, 0.25f, 1e-6f);

    // Setting a volume to the value it has touches no source.
    platform::setAudioSourceGain(player->findSound(music)->source(), 0.123f);
    player->setGroupVolume(Sound::GROUP_MUSIC, 0.5f);
    player->setMasterVolume(1.0f);
    EXPECT_NEAR(sourceOf(music).gain, 0.123f, 1e-6f);

    player->setMasterVolume(0.5f);
    // With master 0.5, music is 0.5 × 0.5 × 0.8 = 0.2 and the effect 0.5 × 1 × 0.25 = 0.125.
    EXPECT_NEAR(sourceOf(music).gain, 0.2f, 1e-6f);
    EXPECT_NEAR(sourceOf(effect).gain, 0.125f, 1e-6f);

    // The first group created gets id 2 and starts at volume 1.
    EXPECT_EQ(player->createGroup(), 2);
    EXPECT_FLOAT_EQ(player->groupVolume(2), 1.0f);
}

TEST_F(PlayerTest, PanGivesADirectionAndPitchIsClamped) {
    addSecondLongSound(u"splash");
    struct Case {
        float pan;
        float x;
        float z;
    };
    // The expected positions fit x = sin(pan × 90°) and z = cos(pan × 90°) with y = 0; pan is not
    // clamped, so 2 turns the source to face backwards.
    const Case pans[] = {{0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f}, {-0.5f, -0.70710678f, 0.70710678f}, {2.0f, 0.0f, -1.0f}};
    for (const Case& c : pans) {
        SCOPED_TRACE(c.pan);
        const std::uint32_t id = player->playSound(database, Symbol(u"splash"), false, 1, c.pan, 1, 0);
        const platform::AudioSourceState state = sourceOf(id);
        EXPECT_NEAR(state.position[0], c.x, 1e-5f);
        EXPECT_NEAR(state.position[1], 0.0f, 1e-6f);
        EXPECT_NEAR(state.position[2], c.z, 1e-5f);
    }
    // Pitch is clamped to [0.5, 2]; values inside that range pass unchanged.
    const float pitches[][2] = {{3.0f, 2.0f}, {0.1f, 0.5f}, {1.25f, 1.25f}, {2.0f, 2.0f}, {0.5f, 0.5f}};
    for (const auto& p : pitches) {
        SCOPED_TRACE(p[0]);
        const std::uint32_t id = player->playSound(database, Symbol(u"splash"), false, 1, 0, p[0], 0);
        EXPECT_FLOAT_EQ(sourceOf(id).pitch, p[1]);
    }
}

TEST_F(PlayerTest, AShortSoundIsSweptAfterItEnds) {
    addSound(u"click", "click.wav", wavFile(1, 8000, 16, samples16(40, 1)));   // 5 ms
    addSecondLongSound(u"loop");
    const std::uint32_t click = player->playSound(database, Symbol(u"click"), Sound::GROUP_SOUND_EFFECTS);
    const std::uint32_t loop = player->playSound(database, Symbol(u"loop"), true, 1, 0, 1, Sound::GROUP_SOUND_EFFECTS);
    // Waits in real time because only the device decides when the 5 ms click has finished.
    ASSERT_TRUE(waitUntilStopped(click));

    EXPECT_TRUE(player->setSoundVolume(click, 0.5f));   // held until the sweep
    // This update sweeps the ended click; the looping sound stays.
    player->update(0.033f);
    EXPECT_EQ(player->findSound(click), nullptr);
    EXPECT_FALSE(player->setSoundVolume(click, 0.5f));
    EXPECT_FALSE(player->stopSound(click));
    EXPECT_TRUE(player->setSoundVolume(loop, 0.5f));
    EXPECT_TRUE(player->isSoundPlaying(Symbol(u"loop")));
    EXPECT_FALSE(player->isSoundPlaying(Symbol(u"click")));
}

TEST_F(PlayerTest, TheSweepExaminesTheSoundMovedIntoAGap) {
    addSecondLongSound(u"splash");
    const std::uint32_t a = player->playSound(database, Symbol(u"splash"), true, 1, 0, 1, 0);
    const std::uint32_t b = player->playSound(database, Symbol(u"splash"), true, 1, 0, 1, 0);
    const std::uint32_t c = player->playSound(database, Symbol(u"splash"), true, 1, 0, 1, 0);
    // The middle and the last stop: the last moves into the middle's place and
    // goes in the same sweep.
    EXPECT_TRUE(player->stopSound(b));
    EXPECT_TRUE(player->stopSound(c));
    EXPECT_TRUE(player->findSound(b) != nullptr);   // removed at the next update only
    player->update(0.033f);
    EXPECT_EQ(player->soundCount(), 1u);
    EXPECT_NE(player->findSound(a), nullptr);

    // The list is now [a, d, e]; stopping d makes the sweep move e into d's place, and e, still
    // playing, must survive.
    const std::uint32_t d = player->playSound(database, Symbol(u"splash"), true, 1, 0, 1, 0);
    const std::uint32_t e = player->playSound(database, Symbol(u"splash"), true, 1, 0, 1, 0);
    EXPECT_TRUE(player->stopSound(d));
    player->update(0.033f);
    EXPECT_EQ(player->soundCount(), 2u);
    EXPECT_NE(player->findSound(a), nullptr);
    EXPECT_NE(player->findSound(e), nullptr);
}

TEST_F(PlayerTest, StopAllEndsEverySoundAndTheQueue) {
    addSecondLongSound(u"splash");
    addSecondLongSound(u"bell");
    const std::uint32_t id = player->playSound(database, Symbol(u"splash"), true, 1, 0, 1, 0);
    const std::uint32_t source = player->findSound(id)->source();
    player->queueSound(database, Symbol(u"bell"), 0);
    // Unlike stopSound, stopAll clears the held list and the queue immediately, without waiting
    // for an update.
    player->stopAll();
    EXPECT_EQ(player->soundCount(), 0u);
    EXPECT_EQ(player->pendingCount(), 0u);
    EXPECT_FALSE(platform::isAudioSourcePlaying(source));
    player->update(0.033f);
    EXPECT_EQ(player->soundCount(), 0u);
}

// Without a device the player still counts as started; its sounds come and go
// and nothing is heard.
TEST(PlayerWithoutDeviceTest, TheGameRunsSilent) {
    // The child process points the driver list at a name that does not exist, builds its own
    // database in a temporary directory with a 0.1 s WAV, and exits with 0 only if initialize
    // still succeeds, the play returns an id, the volume change succeeds, one update sweeps the
    // sound and the sound's buffer is no longer loaded. The last argument of EXPECT_EXIT is a
    // pattern that the child's standard error output must match.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            testing_support::TempDir dir;
            bang::FrameworkStartUp startUp(false);
            startUp.database().setPath(audio_testing::text(dir.path()));
            testing_support::writeFile(dir.file("a.wav"), wavFile(1, 8000, 16, samples16(800, 1)));
            startUp.database().soundLibrary()->add(
                new audio::SoundBuffer(&startUp.database(), Symbol(u"a"), String(u"a.wav")));
            Player* silent = Player::instance();
            const bool started = silent->initialize();
            const std::uint32_t id = silent->playSound(&startUp.database(), Symbol(u"a"), true, 1, 0, 1, 0);
            const bool held = silent->setSoundVolume(id, 0.5f);
            silent->update(0.033f);
            const bool swept = silent->soundCount() == 0;
            const bool unloaded = !startUp.database().soundLibrary()->find(Symbol(u"a"))->isLoaded();
            Player::destroyInstance();
            std::_Exit(started && id != 0 && held && swept && unloaded ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "the game runs silent");
}

}  // namespace
