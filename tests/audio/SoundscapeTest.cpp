/*
 * Tests the soundscape manager end to end: list scripts are read into soundscapes, sounds are
 * scheduled from intervals, fades and envelopes shape their volume, music lowers tracking
 * soundscapes, and reloading, clearing or a missing player are handled. The fixture seeds the
 * runtime random source, registers two one-second sounds, and takes the manager singleton. Each
 * test loads a script, starts or plays soundscapes, and then steps time with run(). It reads
 * results from the SoundscapeSound records and from the player's held sounds. Because the player
 * itself is never updated, a volume read always reflects the manager's last update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AudioTesting.h"
#include "math/Random.h"
#include "platform/AudioDevice.h"
#include "platform/RuntimeRandom.h"

namespace {

using audio::Soundscape;
using audio::SoundscapeManager;
using audio::SoundscapeSound;
using audio_testing::AudioFixture;

// The player is never updated here, so every sound stays held (and its volume
// readable) until something stops it.
class SoundscapeTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        // A fixed seed makes every random draw repeat from run to run, so values such as nextStart
        // can be checked exactly.
        platform::seedRuntimeRandom(7);
        addSecondLongSound(u"wind");
        addSecondLongSound(u"waves");
        manager = SoundscapeManager::instance();
    }

    void load(const std::string& source) { manager->load(script("soundscapes.!", source)); }

    // Precondition: the soundscape must be loaded, because find returns null for an unknown name
    // (the clear test checks this), and the result is dereferenced without a check.
    SoundscapeSound* sound(const char16_t* soundscape, unsigned index = 0) {
        return manager->find(Symbol(soundscape))->soundAt(index);
    }

    // Time advances only in whole steps: run(9.5f) makes 19 updates of 0.5 s. A duration that is
    // not a multiple of the step is rounded up, so run(0.3f) still makes one 0.5 s update. Adding
    // 0.5 to the float is exact, so the count never drifts.
    void run(float seconds, float step = 0.5f) {
        for (float t = 0.0f; t < seconds; t += step) manager->update(step);
    }

    // The player's volume of the soundscape sound; -1 when it holds none.
    float volume(const SoundscapeSound* s) {
        // The player forgets a sound once it is stopped, so -1 separates a missing sound from one
        // that is held but silent.
        audio::Sound* held = player->findSound(s->soundId);
        return held ? held->volume() : -1.0f;
    }
    bool sounding(std::uint32_t id) {
        audio::Sound* held = player->findSound(id);
        return held && held->isPlaying();
    }

    SoundscapeManager* manager = nullptr;
};

TEST_F(SoundscapeTest, TheListScriptMakesTheSoundscapes) {
    // Capture starts before the load so that the complaint about the malformed third entry is
    // recorded.
    testing_support::CaptureStream log;
    load("[ ( name: 'beach' trackMusicVolume: 'true'\n"
         "    sounds: [ ( sound: 'waves' intervalStart: 2 intervalEnd: 4 volumeMin: 0.5 panMax: 1\n"
         "                immediateStart: 'true' loop: 'true' loopDuration: 8 loopFadeOut: 'true' loopFadeOutDuration: 2 )\n"
         "              ( sound: 'wind' fadeIn: 'true' fadeInDuration: 3 frequencyMin: 0.8 frequencyMax: 1.2 ) ] )\n"
         "  ( name: 'Forest' )\n"
         "  ( name: 'forest night' sounds: [ 5 ] ) ]\n");
    // The entry 'sounds: [ 5 ]' is logged as "no dictionary" and skipped, so its soundscape still
    // exists but has no sounds.
    EXPECT_EQ(manager->soundscapeCount(), 3u);
    Soundscape* beach = manager->find(Symbol(u"beach"));
    ASSERT_NE(beach, nullptr);
    EXPECT_TRUE(beach->tracksMusicVolume());
    EXPECT_FALSE(beach->isActive());
    ASSERT_EQ(beach->soundCount(), 2u);
    const SoundscapeSound* waves = beach->soundAt(0);
    EXPECT_EQ(waves->sound, Symbol(u"waves"));
    EXPECT_FLOAT_EQ(waves->intervalStart, 2.0f);
    EXPECT_FLOAT_EQ(waves->intervalEnd, 4.0f);
    EXPECT_FLOAT_EQ(waves->volumeMin, 0.5f);
    // Unset fields take defaults: volumeMax is 1 and panMin is 0.
    EXPECT_FLOAT_EQ(waves->volumeMax, 1.0f);
    EXPECT_FLOAT_EQ(waves->panMin, 0.0f);
    EXPECT_FLOAT_EQ(waves->panMax, 1.0f);
    EXPECT_TRUE(waves->immediateStart && waves->loop && waves->loopFadeOut);
    EXPECT_FLOAT_EQ(waves->loopDuration, 8.0f);
    EXPECT_FLOAT_EQ(waves->loopFadeOutDuration, 2.0f);
    EXPECT_FLOAT_EQ(waves->nextStart, 0.0f);   // immediate
    const SoundscapeSound* wind = beach->soundAt(1);
    EXPECT_TRUE(wind->fadeIn);
    EXPECT_FALSE(wind->loop);
    EXPECT_FLOAT_EQ(wind->fadeInDuration, 3.0f);
    EXPECT_FLOAT_EQ(wind->frequencyMax, 1.2f);
    EXPECT_FLOAT_EQ(wind->nextStart, 0.0f);   // a random interval between 0 and 0
    EXPECT_FALSE(manager->find(Symbol(u"Forest"))->tracksMusicVolume());
    EXPECT_EQ(manager->find(Symbol(u"forest night"))->soundCount(), 0u);
    EXPECT_NE(log.text().find("no dictionary"), std::string::npos);

    container::Vector<Symbol> names;
    // The filter matches whatever the case: "forest" finds both "Forest" and "forest night".
    manager->names(names, String(u"forest"));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names.get(0), Symbol(u"Forest"));
    EXPECT_EQ(names.get(1), Symbol(u"forest night"));
}

TEST_F(SoundscapeTest, ASoundPlaysEveryIntervalFromItsLastPlay) {
    // One channel at 1000 Hz with 30000 samples gives a 30 s sound, which outlasts the 10 s
    // interval.
    addSound(u"surf", "surf.wav", audio_testing::wavFile(1, 1000, 16, audio_testing::samples16(30000, 1)));   // 30 s
    load("[ ( name: 'beach' sounds: [ ( sound: 'surf' intervalStart: 10 intervalEnd: 10 ) ] ) ]");
    manager->start(Symbol(u"beach"));
    // Without immediateStart, start only schedules the sound; the first play waits a whole
    // interval.
    EXPECT_EQ(player->soundCount(), 0u);
    // 19 updates reach 9.5 s, one step short of the first play at 10 s.
    run(9.5f);
    EXPECT_FALSE(sound(u"beach")->playing);
    run(0.5f);   // 10 s
    ASSERT_TRUE(sound(u"beach")->playing);
    const std::uint32_t first = sound(u"beach")->soundId;
    EXPECT_TRUE(sounding(first));

    // The sound lasts 30 s: the next play, 10 s later, stops it first.
    run(9.5f);
    EXPECT_EQ(sound(u"beach")->soundId, first);
    run(0.5f);   // 20 s
    EXPECT_NE(sound(u"beach")->soundId, first);
    EXPECT_FALSE(sounding(first));
    // The interval is measured from the last play: 20 + 10 = 30.
    EXPECT_FLOAT_EQ(sound(u"beach")->nextStart, 30.0f);
}

TEST_F(SoundscapeTest, PlayingOneFadesTheOthersOutOverThreeSeconds) {
    load("[ ( name: 'beach' sounds: [ ( sound: 'waves' immediateStart: 'true' intervalStart: 100 intervalEnd: 100 ) ] )\n"
         "  ( name: 'forest' sounds: [ ( sound: 'wind' immediateStart: 'true' intervalStart: 100 intervalEnd: 100 ) ] ) ]");
    // play starts this soundscape and fades every other active one out over 3 s.
    manager->play(Symbol(u"beach"));
    const std::uint32_t waves = sound(u"beach")->soundId;
    EXPECT_TRUE(manager->find(Symbol(u"beach"))->isActive());
    EXPECT_FALSE(manager->find(Symbol(u"forest"))->isActive());   // fading out an inactive one does nothing

    manager->play(Symbol(u"forest"));
    Soundscape* beach = manager->find(Symbol(u"beach"));
    EXPECT_TRUE(beach->isFadingOut());
    EXPECT_TRUE(manager->find(Symbol(u"forest"))->isActive());
    run(1.5f);
    // The fade is linear: after 1.5 of 3 s the volume is 1 - 1.5/3 = 0.5.
    EXPECT_FLOAT_EQ(volume(sound(u"beach")), 0.5f);
    EXPECT_FLOAT_EQ(volume(sound(u"forest")), 1.0f);
    run(1.5f);   // 3 s: silent, still fading
    EXPECT_FLOAT_EQ(volume(sound(u"beach")), 0.0f);
    EXPECT_TRUE(beach->isActive());
    // The fade stops the soundscape only on the first update past its end; at exactly 3 s it is
    // silent but still active.
    run(0.5f);   // past 3 s: stopped and reset
    EXPECT_FALSE(beach->isActive());
    EXPECT_FALSE(beach->isFadingOut());
    EXPECT_FALSE(sound(u"beach")->playing);
    EXPECT_FLOAT_EQ(sound(u"beach")->clock, 0.0f);
    EXPECT_FALSE(sounding(waves));

    // A fade-out in progress keeps its first duration; unknown names change nothing.
    manager->fadeOutAll(10.0f);
    manager->fadeOut(Symbol(u"forest"), 1.0f);
    run(5.0f);
    EXPECT_FLOAT_EQ(volume(sound(u"forest")), 0.5f);
    testing_support::CaptureStream log;
    manager->start(Symbol(u"nowhere"));
    EXPECT_NE(log.text().find("no soundscape named 'nowhere'"), std::string::npos);
    // An unknown name still fades out all the active ones, because play fades the others before it
    // looks the name up.
    manager->play(Symbol(u"nowhere"));   // fades every active one out
}

TEST_F(SoundscapeTest, StartingAFadingSoundscapeCancelsTheFade) {
    load("[ ( name: 'beach' sounds: [ ( sound: 'waves' immediateStart: 'true' intervalStart: 100 intervalEnd: 100 ) ] ) ]");
    manager->start(Symbol(u"beach"));
    const std::uint32_t id = sound(u"beach")->soundId;
    manager->fadeOut(Symbol(u"beach"), 3.0f);
    run(1.5f);
    EXPECT_FLOAT_EQ(volume(sound(u"beach")), 0.5f);
    // Starting a fading soundscape cancels the fade and keeps the current sound, so no second
    // immediate play happens.
    manager->start(Symbol(u"beach"));
    EXPECT_FALSE(manager->find(Symbol(u"beach"))->isFadingOut());
    EXPECT_EQ(sound(u"beach")->soundId, id);   // no immediate sound again
    run(0.5f);
    // Full volume returns on the next update, not at the start call itself.
    EXPECT_FLOAT_EQ(volume(sound(u"beach")), 1.0f);
}

TEST_F(SoundscapeTest, EnvelopesOfFadeInAndLoopFadeOut) {
    load("[ ( name: 'beach' sounds: [\n"
         "    ( sound: 'waves' immediateStart: 'true' intervalStart: 100 intervalEnd: 100\n"
         "      loop: 'true' loopDuration: 8 loopFadeOut: 'true' loopFadeOutDuration: 2 )\n"
         "    ( sound: 'wind' immediateStart: 'true' intervalStart: 100 intervalEnd: 100 volumeMin: 0.8 volumeMax: 0.8\n"
         "      fadeIn: 'true' fadeInDuration: 4 ) ] ) ]");
    manager->start(Symbol(u"beach"));
    SoundscapeSound* waves = sound(u"beach", 0);
    SoundscapeSound* wind = sound(u"beach", 1);
    // A looping sound is played with the source's looping flag set; loopDuration ends it.
    EXPECT_TRUE(platform::audioSourceState(player->findSound(waves->soundId)->source()).looping);
    EXPECT_FLOAT_EQ(volume(wind), 0.0f);   // starts silent

    struct Point {
        float at;
        float waves;
        float wind;
    };
    // The wind rises linearly to its volume of 0.8 over 4 s, so at 1 s it is 0.8 × 1/4 = 0.2. The
    // waves stay at 1 until loopDuration − loopFadeOutDuration = 6 s and then fall linearly,
    // reaching 0.5 at 7 s and 0 at 8 s.
    const Point points[] = {{1.0f, 1.0f, 0.2f}, {2.0f, 1.0f, 0.4f}, {4.0f, 1.0f, 0.8f},
                            {6.0f, 1.0f, 0.8f}, {7.0f, 0.5f, 0.8f}, {8.0f, 0.0f, 0.8f}};
    float now = 0.0f;
    for (const Point& p : points) {
        // Each difference is a whole number of 0.5 s steps, so the checkpoints land exactly on
        // update times.
        run(p.at - now);
        now = p.at;
        SCOPED_TRACE(now);
        EXPECT_NEAR(volume(waves), p.waves, 1e-6f);
        EXPECT_NEAR(volume(wind), p.wind, 1e-6f);
    }
    const std::uint32_t loop = waves->soundId;
    EXPECT_TRUE(waves->playing);
    run(0.5f);   // the first update past 8 s stops the loop
    EXPECT_FALSE(waves->playing);
    EXPECT_FALSE(sounding(loop));
}

TEST_F(SoundscapeTest, LoudMusicHalvesASoundscapeThatTracksIt) {
    addSecondLongSound(u"tune");
    audio::MusicManager* music = audio::MusicManager::instance();
    // The theme has one infinite element, so it keeps playing at its maximum volume until stopAll.
    music->load(script("music.!", "[ ( name: 'theme' elements: [ ( sound: 'tune' infinite: 'true' ) ] ) ]"));
    load("[ ( name: 'beach' trackMusicVolume: 'true'\n"
         "    sounds: [ ( sound: 'waves' immediateStart: 'true' intervalStart: 100 intervalEnd: 100 ) ] )\n"
         "  ( name: 'forest' sounds: [ ( sound: 'wind' immediateStart: 'true' intervalStart: 100 intervalEnd: 100 ) ] ) ]");
    manager->start(Symbol(u"beach"));
    manager->start(Symbol(u"forest"));

    run(0.5f);
    EXPECT_FLOAT_EQ(volume(sound(u"beach")), 1.0f);   // no music
    // The music's volume takes effect on the soundscape only at the next manager update.
    music->play(Symbol(u"theme"), false, 0.0f);
    EXPECT_FLOAT_EQ(music->maxVolume(), 1.0f);
    run(0.5f);
    // Only the soundscape with trackMusicVolume is halved; the forest stays at full volume.
    EXPECT_FLOAT_EQ(volume(sound(u"beach")), 0.5f);
    EXPECT_FLOAT_EQ(volume(sound(u"forest")), 1.0f);
    music->stopAll();
    run(0.5f);
    EXPECT_FLOAT_EQ(volume(sound(u"beach")), 1.0f);
}

TEST_F(SoundscapeTest, EachPlayDrawsVolumePanAndPitchInThatOrder) {
    load("[ ( name: 'beach' sounds: [ ( sound: 'waves' immediateStart: 'true' intervalStart: 3 intervalEnd: 5\n"
         "    volumeMin: 0.2 volumeMax: 0.6 panMin: -1 panMax: 1 frequencyMin: 0.5 frequencyMax: 1.5 ) ] ) ]");
    // The same seed is used twice: the draws taken here in the expected order (volume, pan, pitch,
    // then the next interval) must match the ones start makes after the second seeding.
    platform::seedRuntimeRandom(1234);
    const float expectedVolume = math::randomFloat(0.2f, 0.6f);
    const float pan = math::randomFloat(-1.0f, 1.0f);
    const float expectedPitch = math::randomFloat(0.5f, 1.5f);
    const float interval = math::randomFloat(3.0f, 5.0f);

    platform::seedRuntimeRandom(1234);
    manager->start(Symbol(u"beach"));
    SoundscapeSound* waves = sound(u"beach");
    const platform::AudioSourceState state = platform::audioSourceState(player->findSound(waves->soundId)->source());
    EXPECT_FLOAT_EQ(waves->chosenVolume, expectedVolume);
    EXPECT_FLOAT_EQ(volume(waves), expectedVolume);
    EXPECT_FLOAT_EQ(state.pitch, expectedPitch);
    // The pan is turned into an angle from −90° to 90°, and its sine sets the x position; for
    // example, pan 1 gives sin 90° = 1. 0.017453292 is π/180, which converts degrees to radians.
    EXPECT_NEAR(state.position[0], std::sin(pan * 90.0f * 0.017453292f), 1e-5f);
    EXPECT_FLOAT_EQ(waves->nextStart, interval);
}

TEST_F(SoundscapeTest, ReadingTheSoundscapesAgainStopsTheirSounds) {
    const std::string source =
        "[ ( name: 'beach' sounds: [ ( sound: 'waves' loop: 'true' immediateStart: 'true' intervalStart: 100 intervalEnd: 100 ) ] ) ]";
    load(source);
    manager->start(Symbol(u"beach"));
    const std::uint32_t loop = sound(u"beach")->soundId;
    ASSERT_TRUE(sounding(loop));
    // Reading the same script again stops the held loop and leaves the soundscape inactive.
    load(source);
    EXPECT_FALSE(sounding(loop));
    EXPECT_FALSE(manager->find(Symbol(u"beach"))->isActive());

    manager->start(Symbol(u"beach"));
    const std::uint32_t again = sound(u"beach")->soundId;
    // clear removes every soundscape and stops the sounds they held.
    manager->clear();
    EXPECT_EQ(manager->soundscapeCount(), 0u);
    EXPECT_EQ(manager->find(Symbol(u"beach")), nullptr);
    EXPECT_FALSE(sounding(again));
}

TEST_F(SoundscapeTest, WithoutAPlayerASoundIsScheduledAgain) {
    load("[ ( name: 'beach' sounds: [ ( sound: 'waves' immediateStart: 'true' intervalStart: 2 intervalEnd: 2 ) ] ) ]");
    // With the player shut down, no sound can be played. Each attempt reschedules the sound one
    // interval later instead: first at 0 + 2, then at 2 + 2 = 4.
    player->shutDown();
    manager->start(Symbol(u"beach"));
    EXPECT_FALSE(sound(u"beach")->playing);
    EXPECT_FLOAT_EQ(sound(u"beach")->nextStart, 2.0f);
    run(2.0f);
    EXPECT_FALSE(sound(u"beach")->playing);
    EXPECT_FLOAT_EQ(sound(u"beach")->nextStart, 4.0f);
}

}  // namespace
