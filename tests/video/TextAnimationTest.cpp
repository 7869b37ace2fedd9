/*
 * Checks text animation by driving TextAnimation, AnimationDefinition, AnimationState and
 * NamedDictionaryTable directly and comparing them with numbers worked out by hand. A
 * TextAnimation's wave gives each character an offset from its x, and update advances its time.
 * Its optional definition is evaluated per character at the animation time less that character's
 * delay. Settings come from script dictionaries built by scriptDictionary, and a copy must own its
 * own definition. A NamedDictionaryTable keeps one dictionary per name and builds TextAnimations
 * from those dictionaries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "math/KeyFrameTestSupport.h"
#include "support/TestSupport.h"
#include "video/AnimationDefinition.h"
#include "video/AnimationState.h"
#include "video/NamedDictionaryTable.h"
#include "video/TextAnimation.h"
#include "video/VideoTesting.h"

namespace {

using animation::AnimationDefinition;
using animation::AnimationState;
using key_frame_test::scriptDictionary;
using text::TextAnimation;

// Rotation runs at 100 degrees per second from 0 (two fixed frames, linear).
const char16_t* const SPINNING =
    u"(channels: (rotation: (frames: [(time: 0 value: 0) (time: 10 value: 1000)])))";

// ---- the wave --------------------------------------------------------------------------------------

TEST(TextAnimationTest, StartsWithTheDefaults) {
    // A new wave advances its time but holds the wave still and has no definition; with these
    // values characterOffset(x) is sin(x).
    TextAnimation wave;
    EXPECT_TRUE(wave.animate);
    EXPECT_EQ(wave.animation(), nullptr);
    EXPECT_EQ(wave.animationTime, 0.0f);
    EXPECT_EQ(wave.characterDelay, 0.0f);
    EXPECT_EQ(wave.frequency, 1.0f);
    EXPECT_EQ(wave.magnitude, 1.0f);
    EXPECT_EQ(wave.offset, 0.0f);
    EXPECT_EQ(wave.slope, 0.0f);
    EXPECT_EQ(wave.waveSpeed, 1.0f);
    EXPECT_FALSE(wave.animateWave);
}

// The cases fit slope·x + magnitude·sin(frequency·x + offset + shift), where shift is
// animationTime·waveSpeed only when animateWave is set. The last case gives 0.5·2 + 2·sin(3·2 +
// 0.25) = 1 + 2·sin(6.25).
TEST(TextAnimationTest, CharacterOffsetsFollowTheWave) {
    struct Case {
        const char* what;
        float slope, frequency, offset, magnitude, waveSpeed, time;
        bool moving;
        float x, expected;
    };
    const Case cases[] = {
        {"defaults: sin(x)", 0, 1, 0, 1, 1, 0, false, 0.5f, std::sin(0.5f)},
        {"defaults at 0", 0, 1, 0, 1, 1, 0, false, 0.0f, 0.0f},
        {"time alone does not move a still wave", 0, 1, 0, 1, 2, 0.5f, false, 0.5f, std::sin(0.5f)},
        {"moving: shifted by time x speed = 1 radian", 0, 1, 0, 1, 2, 0.5f, true, 0.5f, std::sin(1.5f)},
        {"every term", 0.5f, 3, 0.25f, 2, 1, 0, false, 2.0f, 1.0f + std::sin(6.25f) * 2.0f},
    };
    for (const Case& c : cases) {
        TextAnimation wave;
        wave.slope = c.slope;
        wave.frequency = c.frequency;
        wave.offset = c.offset;
        wave.magnitude = c.magnitude;
        wave.waveSpeed = c.waveSpeed;
        wave.animationTime = c.time;
        wave.animateWave = c.moving;
        EXPECT_NEAR(wave.characterOffset(c.x), c.expected, 1e-5f) << c.what;
    }
}

TEST(TextAnimationTest, UpdateAdvancesTheTimeOnlyWhileAnimating) {
    TextAnimation wave;
    wave.update(0.25f);
    wave.update(0.5f);
    // Each update adds its step, 0.25 + 0.5 = 0.75; once animate is off a further step is ignored.
    EXPECT_FLOAT_EQ(wave.animationTime, 0.75f);
    wave.animate = false;
    wave.update(1.0f);
    EXPECT_FLOAT_EQ(wave.animationTime, 0.75f);
}

TEST(TextAnimationTest, EachCharacterPlaysTheDefinitionDelayedButNeverBeforeTheStart) {
    TextAnimation wave;
    // The definition is read from the dictionary nested under animation, with a delay of 0.1 s per
    // character.
    wave.read(scriptDictionary((String(u"(characterDelay: 0.1 animationTime: 0.25 animation: ") + SPINNING + u")").text()));
    ASSERT_NE(wave.animation(), nullptr);
    struct Case {
        unsigned index;
        float rotation;   // 100 x the character's time
    };
    // A character plays the definition at animationTime − index·characterDelay, clamped at zero:
    // 0.25, 0.15 and 0.05 s, then −0.05 and −3.75 both become 0 for indexes 3 and 40.
    for (const Case& c : {Case{0, 25.0f}, Case{1, 15.0f}, Case{2, 5.0f}, Case{3, 0.0f}, Case{40, 0.0f}}) {
        AnimationState state;
        // Starting at −1 shows that evaluateCharacter writes the rotation rather than leaving it.
        state.rotation = -1.0f;
        wave.evaluateCharacter(state, c.index);
        EXPECT_NEAR(state.rotation, c.rotation, 1e-3f) << c.index;
    }
    // Without a definition the state is left as it is.
    TextAnimation plain;
    AnimationState state;
    state.rotation = 7.0f;
    plain.evaluateCharacter(state, 0);
    EXPECT_EQ(state.rotation, 7.0f);
}

// ---- reading and copying ------------------------------------------------------------------------------

TEST(TextAnimationTest, ReadingSetsThePresentKeysAndKeepsTheOthers) {
    TextAnimation wave;
    wave.magnitude = 4.0f;
    // Booleans are given as quoted symbols such as 'false'; magnitude is absent, so its 4 must
    // survive.
    wave.read(scriptDictionary(
        u"(animate: 'false' animationTime: 1 characterDelay: 0.5 frequency: 2 offset: 3 slope: 0.25 waveSpeed: 6 "
        u"animateWave: 'true')"));
    EXPECT_FALSE(wave.animate);
    EXPECT_EQ(wave.animationTime, 1.0f);
    EXPECT_EQ(wave.characterDelay, 0.5f);
    EXPECT_EQ(wave.frequency, 2.0f);
    EXPECT_EQ(wave.magnitude, 4.0f);   // absent: kept
    EXPECT_EQ(wave.offset, 3.0f);
    EXPECT_EQ(wave.slope, 0.25f);
    EXPECT_EQ(wave.waveSpeed, 6.0f);
    EXPECT_TRUE(wave.animateWave);
    EXPECT_EQ(wave.animation(), nullptr);

    // A value of the wrong type is treated as absent.
    testing_support::CaptureStream err;
    wave.read(scriptDictionary(u"(frequency: \"fast\" animation: 3)"));
    // frequency keeps the 2 read above, and the number under animation makes no definition.
    EXPECT_EQ(wave.frequency, 2.0f);
    EXPECT_EQ(wave.animation(), nullptr);
}

TEST(TextAnimationTest, ReadingAnAnimationTwiceKeepsOnlyTheSecond) {
    TextAnimation wave;
    wave.read(scriptDictionary(u"(animation: (initialRotation: 10))"));
    // The second read replaces the first definition, so the initialRotation constant every
    // character sees is 20.
    wave.read(scriptDictionary(u"(animation: (initialRotation: 20))"));
    ASSERT_NE(wave.animation(), nullptr);
    AnimationState state;
    wave.evaluateCharacter(state, 0);
    EXPECT_EQ(state.rotation, 20.0f);
    // Replacing and deleting free the old definitions (the sanitizer sees leaks).
    wave.setAnimation(new AnimationDefinition());
    wave.deleteAnimation();
    EXPECT_EQ(wave.animation(), nullptr);
}

TEST(TextAnimationTest, CopyingTakesEveryFieldAndAnIndependentDefinition) {
    auto original = std::make_unique<TextAnimation>();
    original->read(scriptDictionary(
        (String(u"(animate: 'false' characterDelay: 0.1 animationTime: 2 frequency: 3 magnitude: 4 offset: 5 slope: 6 "
                u"waveSpeed: 7 animateWave: 'true' animation: ") +
         SPINNING + u")")
            .text()));
    TextAnimation copy;
    // copyFrom copies every setting and clones the definition, so the copy keeps working after the
    // original is destroyed.
    copy.copyFrom(*original);
    EXPECT_FALSE(copy.animate);
    EXPECT_EQ(copy.characterDelay, 0.1f);
    EXPECT_EQ(copy.animationTime, 2.0f);
    EXPECT_EQ(copy.frequency, 3.0f);
    EXPECT_EQ(copy.magnitude, 4.0f);
    EXPECT_EQ(copy.offset, 5.0f);
    EXPECT_EQ(copy.slope, 6.0f);
    EXPECT_EQ(copy.waveSpeed, 7.0f);
    EXPECT_TRUE(copy.animateWave);
    ASSERT_NE(copy.animation(), nullptr);
    EXPECT_NE(copy.animation(), original->animation());

    original.reset();
    AnimationState state;
    copy.evaluateCharacter(state, 5);   // 2 - 0.5 = 1.5 s
    // 1.5 s at 100 degrees per second gives 150.
    EXPECT_NEAR(state.rotation, 150.0f, 1e-3f);

    // Copying an animation without a definition drops the copy's.
    TextAnimation plain;
    copy.copyFrom(plain);
    EXPECT_EQ(copy.animation(), nullptr);
    // Copying from itself changes nothing: animate is still the true taken from plain just before.
    copy.copyFrom(copy);
    EXPECT_TRUE(copy.animate);
}

// ---- the animation definition -------------------------------------------------------------------------

TEST(AnimationDefinitionTest, AnEmptyDefinitionIsNeutralAtEveryTime) {
    AnimationDefinition definition;
    definition.read(bang::Dictionary());
    for (float time : {0.0f, 1.0f, 100.0f}) {
        AnimationState state;
        state.rotation = 5.0f;
        // Whatever the state held before, an empty definition evaluates to a default
        // AnimationState at every time, and writing it adds no keys.
        definition.evaluate(time, state);
        EXPECT_TRUE(state.equals(AnimationState())) << time;
    }
    bang::Dictionary written;
    definition.write(written);
    EXPECT_TRUE(written.isEmpty());
}

TEST(AnimationDefinitionTest, ReadingResetsTheScaleButKeepsTheOtherConstants) {
    AnimationDefinition definition;
    definition.read(scriptDictionary(
        u"(initialColor: [1 0 0 0.5] initialScale: [2 2] initialTranslation: [3 4] initialRotation: 90)"));
    // An empty second read resets only the scale to (1, 1); colour, translation and rotation keep
    // the first read's values.
    definition.read(bang::Dictionary());
    AnimationState state;
    definition.evaluate(0.0f, state);
    EXPECT_EQ(state.color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(state.scale, math::Vector2D(1, 1));
    EXPECT_EQ(state.translation, math::Vector2D(3, 4));
    EXPECT_EQ(state.rotation, 90.0f);
}

TEST(AnimationDefinitionTest, ScaleComponentsFollowTheirOwnChannelBeforeTheSharedOne) {
    AnimationDefinition definition;
    definition.read(scriptDictionary(
        u"(channels: (scale: (frames: [(time: 0 value: 0) (time: 1 value: 10)]) "
        u"scaleX: (frames: [(time: 0 value: 0) (time: 1 value: 100)]) unknown: (frames: [])))"));
    AnimationState state;
    // Channels are linear between their frames, so at 0.5 s scaleX gives 50 and scale gives 5.
    definition.evaluate(0.5f, state);
    EXPECT_NEAR(state.scale.x, 50.0f, 1e-4f);
    // Only x has its own channel, so y falls back to the shared scale; a channel of an unknown
    // name is not kept.
    EXPECT_NEAR(state.scale.y, 5.0f, 1e-4f);
    EXPECT_EQ(definition.channel(Symbol(u"unknown")), nullptr);
}

TEST(AnimationDefinitionTest, WritingGivesOnlyWhatDiffersAndCopiesMatch) {
    AnimationDefinition turned;
    turned.read(scriptDictionary(u"(initialRotation: 90)"));
    bang::Dictionary written;
    // Only values that differ from the defaults are written, so a lone rotation gives one key.
    turned.write(written);
    EXPECT_EQ(written.keyVector().size(), 1u);
    EXPECT_NE(written.lookup(Symbol(u"initialRotation")), nullptr);

    AnimationDefinition spinning;
    spinning.read(scriptDictionary(SPINNING));
    // A self copy leaves spinning evaluable, as the check at 2.5 s below shows.
    spinning.copyFrom(spinning);   // itself: nothing changes
    auto copy = std::make_unique<AnimationDefinition>();
    copy->copyFrom(spinning);
    AnimationState a, b;
    spinning.evaluate(2.5f, a);
    copy->evaluate(2.5f, b);
    EXPECT_TRUE(a.equals(b));
    EXPECT_NEAR(b.rotation, 250.0f, 1e-3f);
    // The copy's rotation channel is a separate object, and both give 2.5 · 100 = 250 degrees.
    EXPECT_NE(copy->channel(Symbol(u"rotation")), spinning.channel(Symbol(u"rotation")));
}

TEST(AnimationDefinitionTest, AStatePushesItselfOntoTheCanvasAndPopsAgain) {
    video_testing::RecordingCanvas canvas;
    AnimationState state;
    state.color = Color(1, 0, 0, 1);
    state.translation = math::Vector2D(3, 4);
    // apply pushes one colour and one world matrix translated by (3, 4), moving the origin to (3,
    // 4, 0); unapply pops both, leaving an empty colour stack and a matrix that keeps the origin
    // in place.
    state.apply(canvas);
    EXPECT_EQ(canvas.colorStackSize(), 1u);
    EXPECT_EQ(canvas.topMatrix(video::Canvas::WORLD).transformPoint(math::Vector3D()), math::Vector3D(3, 4, 0));
    state.unapply(canvas);
    EXPECT_EQ(canvas.colorStackSize(), 0u);
    EXPECT_EQ(canvas.topMatrix(video::Canvas::WORLD).transformPoint(math::Vector3D()), math::Vector3D());
}

// ---- the named-dictionary table ------------------------------------------------------------------------

TEST(NamedDictionaryTableTest, HoldsOneDictionaryPerNameAndAnEmptyOneForUnknownNames) {
    NamedDictionaryTable table;
    bang::Dictionary first = scriptDictionary(u"(frequency: 2)");
    bang::Dictionary second = scriptDictionary(u"(frequency: 3)");
    table.insert(Symbol(u"wave"), first);
    // A second insert under the same name replaces the first, so the count stays 1.
    table.insert(Symbol(u"wave"), second);
    EXPECT_EQ(table.count(), 1u);
    EXPECT_EQ(table.lookup(Symbol(u"wave")), second);   // the same body, shared
    // An unknown name gives an empty dictionary rather than a failure.
    EXPECT_TRUE(table.lookup(Symbol(u"missing")).isEmpty());

    // Many names: the table grows and still finds every one.
    for (int i = 0; i < 200; ++i) {
        bang::Dictionary entry;
        // Each entry stores its own index, so a lookup that lands on the wrong entry fails the
        // check below.
        entry.insert(Symbol(u"index"), bang::Token(static_cast<float>(i)));
        table.insert(Symbol(string::fromUtf8("name" + std::to_string(i)).text()), entry);
    }
    // 200 new names plus wave.
    EXPECT_EQ(table.count(), 201u);
    for (int i = 0; i < 200; ++i) {
        const bang::Dictionary entry = table.lookup(Symbol(string::fromUtf8("name" + std::to_string(i)).text()));
        const bang::Token* index = entry.lookup(Symbol(u"index"));
        ASSERT_NE(index, nullptr) << i;
        EXPECT_EQ(index->number(), static_cast<float>(i));
    }
}

TEST(NamedDictionaryTableTest, FillsFromADictionaryAndMakesTextAnimationsByName) {
    NamedDictionaryTable table;
    testing_support::CaptureStream err;
    // Only dictionary values become entries; odd's number is skipped and its name appears on the
    // error stream.
    table.fill(scriptDictionary(u"(bouncy: (magnitude: 5 animateWave: 'true') calm: (magnitude: 0.5) odd: 7)"));
    EXPECT_EQ(table.count(), 2u);   // the number is skipped with a log line
    EXPECT_NE(err.text().find("odd"), std::string::npos);

    // createTextAnimation returns a new TextAnimation for the caller to own, read from the named
    // dictionary, so keys it lacks keep their defaults such as frequency 1.
    std::unique_ptr<TextAnimation> bouncy(table.createTextAnimation(Symbol(u"bouncy")));
    EXPECT_EQ(bouncy->magnitude, 5.0f);
    EXPECT_TRUE(bouncy->animateWave);
    EXPECT_EQ(bouncy->frequency, 1.0f);
    std::unique_ptr<TextAnimation> unknown(table.createTextAnimation(Symbol(u"unknown")));
    // An unknown name reads the empty dictionary, giving a default animation.
    EXPECT_EQ(unknown->magnitude, 1.0f);
}

}  // namespace
