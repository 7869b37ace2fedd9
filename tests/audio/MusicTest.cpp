/*
 * Tests the music manager against a player that the fixture provides: reading music definitions
 * from a list script, picking elements, element volume envelopes, fading between musics, muting,
 * screensaver mode, re-reading and running without a player. The fixture seeds the runtime random
 * generator and registers two one-second sounds named 'a' and 'b'. Tests then drive only the
 * manager through run() or update() in fixed steps, and read each element's volume back from the
 * sound the player holds for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTesting.h"
#include "platform/AudioDevice.h"
#include "platform/RuntimeRandom.h"

namespace {

using audio::Music;
using audio::MusicElement;
using audio::MusicManager;
using audio_testing::AudioFixture;

// The player is never updated here, so every sound stays held (and its volume
// readable) until something stops it.
class MusicTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        // A fixed seed makes the random picks of elements, durations and silences repeat on every
        // run, so frame counts and expected orders stay stable.
        platform::seedRuntimeRandom(11);
        addSecondLongSound(u"a");
        addSecondLongSound(u"b");
        manager = MusicManager::instance();
    }
    void TearDown() override {
        // Screensaver mode is set through a free function rather than on the manager, so it is
        // switched off here to keep a test that turns it on from leaking into the next test.
        audio::setScreensaverMode(false);
        AudioFixture::TearDown();
    }

    // Each call reads a whole list script; loading while music plays stops that music's sounds, as
    // ReadingTheMusicAgainStopsItsSounds checks.
    void load(const std::string& source) { manager->load(script("music.!", source)); }
    // Null when no music has that name, so tests that dereference the result rely on the script
    // having defined it.
    Music* music(const char16_t* name) { return manager->find(Symbol(name)); }

    // Advances in equal steps until at least the given time has passed: run(2.5f) makes five
    // updates of 0.5 s and run(1.0f) makes two. Only the manager is updated, so sounds it stops
    // stay held by the player.
    void run(float seconds, float step = 0.5f) {
        for (float t = 0.0f; t < seconds; t += step) manager->update(step);
    }

    // The player's volume of the element's sound; -1 when it holds none.
    float volume(const MusicElement* element) {
        // The element records the id of the sound it started; after that sound is swept from the
        // player the lookup fails and -1 comes back.
        audio::Sound* held = player->findSound(element->soundId);
        return held ? held->volume() : -1.0f;
    }
    bool sounding(std::uint32_t id) {
        // A sound that was stopped but not yet swept is still found, so both the lookup and
        // isPlaying must agree for this to be true.
        audio::Sound* held = player->findSound(id);
        return held && held->isPlaying();
    }

    MusicManager* manager = nullptr;
};

// Covers every element key of the script and the defaults that apply when keys are left out.
TEST_F(MusicTest, TheListScriptMakesTheMusic) {
    load("[ ( name: 'theme' silenceRange: [ 2 5 ]\n"
         "    elements: [ ( sound: 'a' durationRange: [ 30 40 ] volumeRange: [ 0.5 0.9 ] frequencyRange: [ 0.9 1.1 ]\n"
         "                  fadeIn: 'true' fadeInStart: 0.2 fadeInDuration: 2\n"
         "                  fadeOut: 'true' fadeOutEnd: 0.1 fadeOutDuration: 5 allowRepeat: 'false' )\n"
         "                ( sound: 'b' infinite: 'true' ) ] )\n"
         "  ( name: 'quiet' ) ]");
    EXPECT_EQ(manager->musicCount(), 2u);
    Music* theme = music(u"theme");
    ASSERT_NE(theme, nullptr);
    EXPECT_FLOAT_EQ(theme->silenceRange().m_first, 2.0f);
    EXPECT_FLOAT_EQ(theme->silenceRange().m_second, 5.0f);
    ASSERT_EQ(theme->elementCount(), 2u);
    const MusicElement* a = theme->elementAt(0);
    EXPECT_EQ(a->sound, Symbol(u"a"));
    EXPECT_FLOAT_EQ(a->durationRange.m_second, 40.0f);
    EXPECT_FLOAT_EQ(a->volumeRange.m_first, 0.5f);
    EXPECT_FLOAT_EQ(a->frequencyRange.m_second, 1.1f);
    EXPECT_TRUE(a->fadeIn && a->fadeOut);
    EXPECT_FALSE(a->infinite || a->allowRepeat);
    EXPECT_FLOAT_EQ(a->fadeInStart, 0.2f);
    EXPECT_FLOAT_EQ(a->fadeOutEnd, 0.1f);
    const MusicElement* b = theme->elementAt(1);
    // Element 'b' gives only its sound and infinite, so allowRepeat being true and the volume
    // range starting at 1.0 are the defaults.
    EXPECT_TRUE(b->infinite && b->allowRepeat);
    EXPECT_FLOAT_EQ(b->volumeRange.m_first, 1.0f);
    // A music without an elements key is still defined, with zero elements.
    EXPECT_EQ(music(u"quiet")->elementCount(), 0u);

    // Music without elements never plays.
    manager->play(Symbol(u"quiet"), false, 0.0f);
    EXPECT_FALSE(music(u"quiet")->isActive());
}

// Plays 2000 frames of 0.25 s, about 500 s, of elements lasting 1 to 3 s with silences of 0 to 1
// s, then checks the order in which elements came.
TEST_F(MusicTest, AnElementThatForbidsRepeatsIsNeverPlayedTwiceInARow) {
    load("[ ( name: 'theme' silenceRange: [ 0 1 ]\n"
         "    elements: [ ( sound: 'a' durationRange: [ 1 3 ] allowRepeat: 'false' ) ( sound: 'b' durationRange: [ 1 3 ] ) ] ) ]");
    Music* theme = music(u"theme");
    const MusicElement* a = theme->elementAt(0);
    const MusicElement* b = theme->elementAt(1);
    std::vector<const MusicElement*> played;
    manager->play(Symbol(u"theme"), false, 0.0f);
    for (int frame = 0; frame < 2000; ++frame) {
        const MusicElement* before = theme->current();
        manager->update(0.25f);
        // A pick is recorded only when current becomes a non-null element other than the one
        // before this update, so silences, where current is null, are never recorded.
        if (theme->current() && theme->current() != before) played.push_back(theme->current());
        player->update(0.25f);   // lets the ended elements' sounds go
    }
    ASSERT_GT(played.size(), 50u);
    int bAfterB = 0;
    for (std::size_t i = 1; i < played.size(); ++i) {
        if (played[i - 1] == a) {
            // Element 'a' forbids repeats, so whatever follows it must be 'b', the only other
            // element.
            EXPECT_EQ(played[i], b) << "at " << i;
        }
        if (played[i - 1] == b && played[i] == b) ++bAfterB;
    }
    EXPECT_GT(bAfterB, 0);   // the other one may repeat

    // With one element that forbids repeats, the music falls silent for good.
    load("[ ( name: 'once' elements: [ ( sound: 'a' durationRange: [ 2 2 ] allowRepeat: 'false' ) ] ) ]");
    manager->play(Symbol(u"once"), false, 0.0f);
    EXPECT_NE(music(u"once")->current(), nullptr);
    // Five updates of 0.5 s pass the element's fixed 2 s duration, so it ends and no element can
    // replace it.
    run(2.5f);
    EXPECT_EQ(music(u"once")->current(), nullptr);
    run(100.0f);
    EXPECT_EQ(music(u"once")->current(), nullptr);
    // The music stays active even though it can never sound again.
    EXPECT_TRUE(music(u"once")->isActive());
}

// 'out' lasts exactly 30 s and fades out over its last 5 s; 'in' loops forever at volume 0.5,
// starting at 0.2 of that and reaching it after 2 s.
TEST_F(MusicTest, ElementEnvelopes) {
    load("[ ( name: 'out' silenceRange: [ 1 1 ]\n"
         "    elements: [ ( sound: 'a' durationRange: [ 30 30 ] fadeOut: 'true' fadeOutDuration: 5 ) ] )\n"
         "  ( name: 'in' elements: [ ( sound: 'b' infinite: 'true' volumeRange: [ 0.5 0.5 ]\n"
         "                             fadeIn: 'true' fadeInStart: 0.2 fadeInDuration: 2 ) ] ) ]");
    manager->play(Symbol(u"out"), false, 0.0f);
    MusicElement* out = music(u"out")->current();
    // Started directly rather than through the manager's play, which without a fade stops the
    // other musics and would end 'out'.
    music(u"in")->start();
    MusicElement* in = music(u"in")->current();
    // Sound 'a' is one second long, so an element lasting 30 s only keeps sounding because its
    // sound loops.
    EXPECT_TRUE(platform::audioSourceState(player->findSound(out->soundId)->source()).looping);
    EXPECT_FLOAT_EQ(volume(out), 1.0f);
    EXPECT_FLOAT_EQ(volume(in), 0.1f);   // 0.2 of its chosen volume

    struct Point {
        float at;
        float out;
        float in;
    };
    // The expected values follow linear ramps: 'in' is at 0.1 + (0.5 - 0.1) × 1/2 = 0.3 at 1 s and
    // at 0.5 from 2 s on; 'out' starts fading at 30 - 5 = 25 s, so it is at 0.5 at 27.5 s and at
    // 0.0 at 30 s.
    const Point points[] = {{1.0f, 1.0f, 0.3f}, {2.0f, 1.0f, 0.5f}, {25.0f, 1.0f, 0.5f},
                            {27.5f, 0.5f, 0.5f}, {30.0f, 0.0f, 0.5f}};
    float now = 0.0f;
    for (const Point& p : points) {
        // Each point advances only the time since the previous one, giving steps of 1, 1, 23, 2.5
        // and 2.5 s.
        run(p.at - now);
        now = p.at;
        SCOPED_TRACE(now);
        EXPECT_NEAR(volume(out), p.out, 1e-5f);
        EXPECT_NEAR(volume(in), p.in, 1e-5f);
    }
    const std::uint32_t id = out->soundId;
    EXPECT_TRUE(out->playing);
    run(0.5f);   // the first update past 30 s ends it
    EXPECT_FALSE(out->playing);
    EXPECT_EQ(music(u"out")->current(), nullptr);   // a silence of 1 s follows
    // The manager stopped the element's sound; the player has not swept it yet, so it is found but
    // no longer playing.
    EXPECT_FALSE(sounding(id));

    // Without a duration range an element ends on its first update.
    load("[ ( name: 'blip' silenceRange: [ 1 1 ] elements: [ ( sound: 'a' ) ] ) ]");
    manager->play(Symbol(u"blip"), false, 0.0f);
    EXPECT_TRUE(music(u"blip")->current()->playing);
    const MusicElement* blip = music(u"blip")->current();
    // One short update of 0.033 s is enough to end an element that has no duration range.
    manager->update(0.033f);
    EXPECT_FALSE(blip->playing);
}

TEST_F(MusicTest, PlayingMusicFadesOrStopsTheOthers) {
    load("[ ( name: 'day' elements: [ ( sound: 'a' infinite: 'true' ) ] )\n"
         "  ( name: 'night' elements: [ ( sound: 'b' infinite: 'true' ) ] ) ]");
    // The arguments after the name are whether to fade and how long the fade takes.
    manager->play(Symbol(u"day"), true, 2.0f);
    MusicElement* day = music(u"day")->current();
    const std::uint32_t dayId = day->soundId;

    // The music already playing: nothing changes, whatever fade and duration say.
    manager->play(Symbol(u"day"), false, 0.0f);
    EXPECT_EQ(day->soundId, dayId);

    // Starting 'night' with a 2 s fade marks 'day', the music playing until now, as fading out.
    manager->play(Symbol(u"night"), true, 2.0f);
    EXPECT_TRUE(music(u"day")->isFadingOut());
    run(1.0f);
    // Two updates of 0.5 s cover half of the 2 s fade, so day's element is at half volume.
    EXPECT_FLOAT_EQ(volume(day), 0.5f);
    EXPECT_FLOAT_EQ(music(u"day")->fadeFactor(), 0.5f);
    EXPECT_FLOAT_EQ(manager->maxVolume(), 1.0f);   // ignores the fade

    // Playing the fading music again cancels its fade and fades the other.
    manager->play(Symbol(u"day"), true, 4.0f);
    EXPECT_FALSE(music(u"day")->isFadingOut());
    EXPECT_EQ(day->soundId, dayId);
    EXPECT_TRUE(music(u"night")->isFadingOut());
    run(0.5f);
    // With its fade cancelled, 'day' is back at full volume after one update.
    EXPECT_FLOAT_EQ(volume(day), 1.0f);
    // Together with the previous half second this makes 4.5 s, past night's 4 s fade.
    run(4.0f);   // past 4 s of fading: night stops
    EXPECT_FALSE(music(u"night")->isActive());

    // Without fading the others stop at once.
    manager->play(Symbol(u"night"), false, 0.0f);
    EXPECT_FALSE(music(u"day")->isActive());
    EXPECT_FALSE(sounding(dayId));

    testing_support::CaptureStream log;
    // An unknown name logs a message and still stops what was playing, so nothing plays and
    // maxVolume falls to 0.
    manager->play(Symbol(u"nowhere"), false, 0.0f);
    EXPECT_FALSE(music(u"night")->isActive());
    EXPECT_NE(log.text().find("no music named 'nowhere'"), std::string::npos);
    EXPECT_FLOAT_EQ(manager->maxVolume(), 0.0f);
}

TEST_F(MusicTest, MutingAndTheScreenSaverSilenceTheMusicWhileItRuns) {
    load("[ ( name: 'day' elements: [ ( sound: 'a' infinite: 'true' ) ] ) ]");
    manager->play(Symbol(u"day"), false, 0.0f);
    MusicElement* day = music(u"day")->current();

    // A negative duration mutes with no end: a full minute of updates later it is still muted.
    manager->mute(-1.0f);
    run(60.0f);
    EXPECT_TRUE(manager->isMuted());
    EXPECT_FLOAT_EQ(volume(day), 0.0f);
    EXPECT_FLOAT_EQ(manager->maxVolume(), 1.0f);   // ignores muting
    manager->unmute();
    // Unmuting restores the element's volume on the next update.
    run(0.5f);
    EXPECT_FLOAT_EQ(volume(day), 1.0f);

    // A timed mute of 3 s: silent after 2.5 s of updates and unmuted with full volume once the
    // updates add up to 3 s.
    manager->mute(3.0f);
    run(2.5f);
    EXPECT_FLOAT_EQ(volume(day), 0.0f);
    run(0.5f);   // 3 s of updates
    EXPECT_FALSE(manager->isMuted());
    EXPECT_FLOAT_EQ(volume(day), 1.0f);

    audio::setScreensaverMode(true);
    EXPECT_TRUE(audio::isScreensaverMode());
    run(0.5f);
    // Screensaver mode silences the music on the next update without stopping it.
    EXPECT_FLOAT_EQ(volume(day), 0.0f);
    EXPECT_TRUE(day->playing);   // still running and held
    manager->stopAll();
    manager->play(Symbol(u"day"), false, 0.0f);
    EXPECT_FLOAT_EQ(volume(music(u"day")->current()), 0.0f);   // starts silent too
}

// Checks that loading the script again, and re-reading a single music's definition, stop the
// sounds started under the earlier definition.
TEST_F(MusicTest, ReadingTheMusicAgainStopsItsSounds) {
    const std::string source = "[ ( name: 'day' elements: [ ( sound: 'a' infinite: 'true' ) ] ) ]";
    load(source);
    manager->play(Symbol(u"day"), false, 0.0f);
    const std::uint32_t id = music(u"day")->current()->soundId;
    ASSERT_TRUE(sounding(id));
    load(source);
    EXPECT_FALSE(sounding(id));

    // Re-reading one music's elements while it plays stops the old element.
    manager->play(Symbol(u"day"), false, 0.0f);
    Music* day = music(u"day");
    const std::uint32_t again = day->current()->soundId;
    // A definition holding only an empty elements array, read straight into the playing music.
    bang::Dictionary definition;
    bang::Array elements;
    definition.insert(Symbol(u"elements"), bang::Token(elements));
    day->read(definition);
    EXPECT_FALSE(sounding(again));
    EXPECT_EQ(day->current(), nullptr);
    EXPECT_EQ(day->elementCount(), 0u);
    // Updates still run with the music left without elements.
    run(1.0f);
}

// Both elements are infinite, so only the lack of a player can end them.
TEST_F(MusicTest, WithoutAPlayerAnElementEndsAtOnce) {
    load("[ ( name: 'day' silenceRange: [ 1 1 ] elements: [ ( sound: 'a' infinite: 'true' ) ( sound: 'b' infinite: 'true' ) ] ) ]");
    player->shutDown();
    manager->play(Symbol(u"day"), false, 0.0f);
    Music* day = music(u"day");
    ASSERT_NE(day->current(), nullptr);
    // With the player shut down the element's sound cannot start, so the element counts as
    // finished as soon as it is picked.
    EXPECT_TRUE(day->current()->isFinished());
    manager->update(0.5f);   // finished: a silence of 1 s begins
    EXPECT_EQ(day->current(), nullptr);
    // After this half-second update, 0.5 s of the 1 s silence remains; the next 0.5 s update
    // brings the next element.
    EXPECT_FLOAT_EQ(day->silenceLeft(), 0.5f);
    manager->update(0.5f);   // then another element
    EXPECT_NE(day->current(), nullptr);
}

}  // namespace
