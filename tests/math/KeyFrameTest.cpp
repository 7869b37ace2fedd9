/*
 * Tests for the tween curves and for FrameList, which turns a list of timed frames into a value
 * for a base and a time. The tests build lists with the shared helpers fixedList and addingList,
 * capture log output with logOf, and render serialized bytes as hex text with written. Several
 * tests depend on how each fixed frame's target is derived from the frame after it. Insert,
 * remove, clone, read and deserialize are all expected to keep those targets in step. Dictionary
 * and binary round trips are checked by evaluating both lists at the same times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "math/Frame.h"
#include "math/FrameList.h"
#include "math/KeyFrameTestSupport.h"
#include "math/MathTestSupport.h"
#include "math/Tween.h"

namespace {

using key_frame_test::addingList;
using key_frame_test::FixedRow;
using key_frame_test::fixedList;
using key_frame_test::scriptDictionary;
using math::FrameList;
using math_test::Bytes;
using math_test::logOf;
using math_test::written;

// Kept in double so the expected curve values are computed in double and cast to float only once,
// as EXPECT_FLOAT_EQ compares floats.
const double PI = 3.141592653589793;

// Each name must parse to its tween and each tween must name back to the same symbol. An unknown
// name parses to linear, and the unknown number 9 is named as linear.
TEST(TweenTest, NamesAndNumbers) {
    const struct {
        const char16_t* name;
        math::Tween tween;
    } cases[] = {{u"immediate", math::TWEEN_IMMEDIATE},
                 {u"linear", math::TWEEN_LINEAR},
                 {u"easeInOut", math::TWEEN_EASE_IN_OUT},
                 {u"easeIn", math::TWEEN_EASE_IN},
                 {u"easeOut", math::TWEEN_EASE_OUT}};
    for (const auto& c : cases) {
        EXPECT_EQ(math::parseTween(Symbol(c.name)), c.tween);
        EXPECT_EQ(math::tweenName(c.tween), Symbol(c.name));
    }
    EXPECT_EQ(math::parseTween(Symbol(u"bouncy")), math::TWEEN_LINEAR);
    EXPECT_EQ(math::tweenName(9), Symbol(u"linear"));
}

// Worked values at t = 0.25. Linear gives 2 + (6 − 2) × 0.25 = 3. Ease in and ease out use a
// quarter wave, so their angle is π × 0.25 / 2 = π/8. An immediate tween keeps the start value 2
// even halfway.
TEST(TweenTest, CurvesBetweenTwoValues) {
    EXPECT_FLOAT_EQ(math::tweenInterpolate(math::TWEEN_LINEAR, 2, 6, 0.25f), 3.0f);
    EXPECT_FLOAT_EQ(math::tweenInterpolate(math::TWEEN_EASE_IN_OUT, 0, 10, 0.25f),
                    static_cast<float>(10 * (1 - std::cos(PI * 0.25)) / 2));
    EXPECT_FLOAT_EQ(math::tweenInterpolate(math::TWEEN_EASE_IN, 0, 10, 0.25f),
                    static_cast<float>(10 * (1 - std::cos(PI / 8))));
    EXPECT_FLOAT_EQ(math::tweenInterpolate(math::TWEEN_EASE_OUT, 0, 10, 0.25f),
                    static_cast<float>(10 * std::sin(PI / 8)));
    EXPECT_FLOAT_EQ(math::tweenInterpolate(math::TWEEN_IMMEDIATE, 2, 6, 0.5f), 2.0f);
}

// Evaluating lists: (list, base, time) -> value.
TEST(FrameListTest, Evaluate) {
    // A list with no frames, looping or not, returns the base unchanged for any time, including
    // negative times.
    FrameList empty;
    FrameList emptyLoop;
    emptyLoop.setLooping(true);
    std::unique_ptr<FrameList> lateFixed(fixedList({{1, 7}}));
    std::unique_ptr<FrameList> ramp(fixedList({{0, 0}, {1, 10}}));
    std::unique_ptr<FrameList> easeIn(fixedList({{0, 0, math::TWEEN_EASE_IN}, {1, 10}}));
    std::unique_ptr<FrameList> adding(addingList(5));
    // Looping list with a duration of 2. Time 2 is not wrapped and gives 20. Time 2.5 wraps to 0.5
    // and gives 5. Time −0.5 wraps to 1.5 and gives 15.
    std::unique_ptr<FrameList> looping(fixedList({{0, 0}, {2, 20}}, true));
    // Two frames at the same time: the earlier is passed at fraction 1.
    std::unique_ptr<FrameList> step(fixedList({{0, 0}, {1, 10}, {1, 20}, {2, 20}}));
    // A lone relative frame with the default tween leaves base 1 unchanged. With an immediate
    // tween, its value 5 is added to give 6.
    FrameList singleRelative;
    singleRelative.add(new math::ValueFrame());
    singleRelative.frame(0)->setValue(5);
    FrameList singleImmediate;
    singleImmediate.add(new math::ValueFrame());
    singleImmediate.frame(0)->setValue(5);
    singleImmediate.frame(0)->setTween(math::TWEEN_IMMEDIATE);

    const struct {
        const char* name;
        const FrameList* list;
        float base;
        float time;
        float expected;
    } cases[] = {
        {"empty", &empty, 3, 5, 3},
        {"empty loop", &emptyLoop, 3, -1, 3},
        {"before the first frame", lateFixed.get(), 3, 0.5f, 3},
        {"single fixed frame", lateFixed.get(), 3, 1, 7},
        {"single fixed frame later", lateFixed.get(), 3, 50, 7},
        {"single relative frame", &singleRelative, 1, 4, 1},
        {"single immediate frame", &singleImmediate, 1, 4, 6},
        {"linear ramp", ramp.get(), 0, 0.25f, 2.5f},
        {"linear ramp at the end", ramp.get(), 0, 1, 10},
        {"linear ramp after the end", ramp.get(), 0, 3, 10},
        {"ease in", easeIn.get(), 0, 0.25f, static_cast<float>(10 * (1 - std::cos(PI / 8)))},
        {"adding at the start", adding.get(), 1, 0, 1},
        {"adding halfway", adding.get(), 1, 0.5f, 3.5f},
        {"adding at the end", adding.get(), 1, 1, 6},
        {"adding after the end", adding.get(), 1, 9, 6},
        {"loop at its duration", looping.get(), 0, 2, 20},
        {"loop wraps", looping.get(), 0, 2.5f, 5},
        {"loop wraps negative times", looping.get(), 0, -0.5f, 15},
        {"same times", step.get(), 0, 1, 20},
        {"same times just before", step.get(), 0, 0.5f, 5},
    };
    // The message is the case name, so a failure names the case that failed.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.list->evaluate(c.base, c.time), c.expected) << c.name;
}

// The first frame is FixedFrame(time 0, tween 1, value 4), and its target depends on the kind of
// the next frame. A fixed frame or an absolute value frame gives that frame's value. A relative
// linear frame keeps 4, while a relative immediate frame adds its 3. An oscillator adds magnitude
// × sin(offset). A final frame keeps 4.
TEST(FrameListTest, FixedFrameTweensTowardsWhereTheNextFrameStarts) {
    auto absolute = [] {
        auto* frame = new math::ValueFrame();
        frame->setValue(7);
        frame->setRelative(false);
        return static_cast<math::Frame*>(frame);
    };
    auto relative = [](std::int32_t tween) {
        auto* frame = new math::ValueFrame();
        frame->setValue(3);
        frame->setTween(tween);
        return static_cast<math::Frame*>(frame);
    };
    auto oscillator = [] {
        auto* frame = new math::OscillatorFrame();
        frame->magnitude = 2;
        frame->offset = 0.5f;
        return static_cast<math::Frame*>(frame);
    };
    const struct {
        const char* name;
        math::Frame* next;
        float target;
    } cases[] = {
        {"fixed", new math::FixedFrame(1, 1, 9), 9},
        {"absolute value", absolute(), 7},
        {"relative value", relative(math::TWEEN_LINEAR), 4},
        {"relative immediate value", relative(math::TWEEN_IMMEDIATE), 7},
        {"oscillator", oscillator(), static_cast<float>(4 + 2 * std::sin(0.5f))},
        {"final", new math::FinalFrame(), 4},
    };
    for (const auto& c : cases) {
        FrameList list;
        // The list is given raw pointers from new, and the test deletes none of the frames it
        // adds.
        auto* first = new math::FixedFrame(0, 1, 4);
        list.add(first);
        list.add(c.next);
        EXPECT_FLOAT_EQ(first->target(), c.target) << c.name;
    }
}

// The targets of the fixed frames of a list, in order.
std::vector<float> targets(const FrameList& list) {
    // The dynamic_cast skips every frame that is not a FixedFrame, so oscillator and value frames
    // add no entry.
    std::vector<float> result;
    for (unsigned i = 0; i < list.count(); ++i)
        if (auto* fixed = dynamic_cast<const math::FixedFrame*>(list.frame(i))) result.push_back(fixed->target());
    return result;
}

// Starts with fixed frames at times 0, 1 and 2 (values 0, 10, 20) plus an oscillator at time 3.
// The fixed frame at 2 therefore targets 20 + 4 × sin(0.5).
TEST(FrameListTest, CloneInsertAndRemoveKeepFixedFramesLinked) {
    std::unique_ptr<FrameList> list(fixedList({{0, 0}, {1, 10}, {2, 20}}, true));
    auto* wobble = new math::OscillatorFrame();
    wobble->setTime(3);
    wobble->magnitude = 4;
    wobble->frequency = 2;
    wobble->offset = 0.5f;
    list->add(wobble);

    std::unique_ptr<FrameList> copy(list->clone());
    ASSERT_EQ(copy->count(), 4u);
    EXPECT_TRUE(copy->isLooping());
    // A clone must hold new frame objects, not shared pointers, while keeping the oscillator's
    // parameters and every fixed target.
    for (unsigned i = 0; i < 4; ++i) EXPECT_NE(copy->frame(i), list->frame(i)) << i;
    auto* copiedWobble = static_cast<math::OscillatorFrame*>(copy->frame(3));
    EXPECT_EQ(copiedWobble->magnitude, 4);
    EXPECT_EQ(copiedWobble->frequency, 2);
    EXPECT_EQ(copiedWobble->offset, 0.5f);
    EXPECT_EQ(targets(*copy), targets(*list));
    for (float t : {0.5f, 1.5f, 2.5f, 3.0f, 4.5f}) EXPECT_FLOAT_EQ(copy->evaluate(1, t), list->evaluate(1, t)) << t;

    // Inserting between 10 and 20 relinks 10 towards the new frame, and the new
    // frame towards 20.
    copy->insert(new math::FixedFrame(1.5f, math::TWEEN_LINEAR, 50), 2);
    EXPECT_EQ(targets(*copy), (std::vector<float>{10, 50, 20, static_cast<float>(20 + 4 * std::sin(0.5f))}));
    // The frame at time 1 now runs from 10 towards 50, so at 1.25 the value is 10 + 40 × 0.5 = 30.
    EXPECT_FLOAT_EQ(copy->evaluate(0, 1.25f), 30);
    // The original keeps its own frames.
    EXPECT_EQ(list->count(), 4u);
    EXPECT_EQ(targets(*list), (std::vector<float>{10, 20, static_cast<float>(20 + 4 * std::sin(0.5f))}));

    // An index past the end appends; the frame before it is linked to it.
    copy->insert(new math::FixedFrame(9, math::TWEEN_LINEAR, -1), 99);
    ASSERT_EQ(copy->count(), 6u);
    // Insert at index 99 lands at index 5 after the earlier insert grew the list to five frames.
    EXPECT_EQ(copy->frame(5)->time(), 9);

    // Removing the frame at 1.5 links 10 to 20 again.
    copy->remove(2);
    EXPECT_EQ(targets(*copy)[1], 20);
    // With the frame at 1.5 gone, the frame at 1 again targets 20, so at 1.5 the value is 10 + 10
    // × 0.5 = 15.
    EXPECT_FLOAT_EQ(copy->evaluate(0, 1.5f), 15);
    // Removing at an index past the end writes exactly one log line and leaves the count at 5.
    EXPECT_EQ(math_test::countLines(logOf([&] { copy->remove(17); })), 1);
    EXPECT_EQ(copy->count(), 5u);

    // A list with no frames clones to an empty list with its loop flag.
    FrameList empty;
    std::unique_ptr<FrameList> emptyCopy(empty.clone());
    EXPECT_EQ(emptyCopy->count(), 0u);
    EXPECT_FALSE(emptyCopy->isLooping());
}

// frameAt returns the frame in force at a time, chosen by the rules these cases pin down. Of two
// frames at one time, the later wins. A time before the first frame still gives the first frame,
// and an empty list gives null.
TEST(FrameListTest, FrameAtFindsTheFrameInForce) {
    std::unique_ptr<FrameList> plain(fixedList({{0, 0}, {1, 10}, {1, 15}, {2, 20}}));
    std::unique_ptr<FrameList> looping(fixedList({{0, 0}, {1, 10}, {2, 20}}, true));
    std::unique_ptr<FrameList> late(fixedList({{1, 0}, {2, 10}}));
    FrameList empty;
    const struct {
        const char* name;
        const FrameList* list;
        float time;
        int index;   // -1: none
    } cases[] = {
        {"start", plain.get(), 0, 0},
        {"inside the first span", plain.get(), 0.5f, 0},
        {"frames at one time: the later", plain.get(), 1, 2},
        {"the last frame", plain.get(), 2, 3},
        {"after the end", plain.get(), 7, 3},
        {"before the first frame", late.get(), 0.5f, 0},
        {"loop: the duration stays", looping.get(), 2, 2},
        {"loop: wrapped", looping.get(), 2.5f, 0},
        {"loop: wrapped twice", looping.get(), 5.5f, 1},
        {"loop: far away, on a multiple of the duration", looping.get(), 1e9f, 2},
        {"no frames", &empty, 1, -1},
    };
    for (const auto& c : cases) {
        const math::Frame* found = c.list->frameAt(c.time);
        if (c.index < 0) {
            EXPECT_EQ(found, nullptr) << c.name;
        } else {
            EXPECT_EQ(found, c.list->frame(static_cast<unsigned>(c.index))) << c.name;
        }
    }
}

// The oscillator's expected factors 0.75 and 0.5 equal 1 − 0.5 × t. In both expectations the
// sine's argument is only the offset 0.5.
TEST(FrameListTest, OscillatorAndParabolaFrames) {
    math::OscillatorFrame oscillator;
    oscillator.frequency = 1;
    oscillator.frequencyDecay = 4;   // the phase stops once f * 4 passes 1
    oscillator.offset = 0.5f;
    oscillator.magnitudeDecay = 0.5f;
    EXPECT_FLOAT_EQ(oscillator.apply(10, 0.5f), 10 + 0.75f * std::sin(0.5f));
    EXPECT_FLOAT_EQ(oscillator.apply(10, 1), 10 + 0.5f * std::sin(0.5f));

    math::ParabolaFrame parabola;
    parabola.a = 2;
    parabola.b = 3;
    parabola.c = 1;
    // The expected values match base + a × (b × t)^exponent + c. Here b × t = 1.5, squared under
    // the default exponent gives 2.25, so the value is 1 + 2 × 2.25 + 1.
    EXPECT_FLOAT_EQ(parabola.apply(1, 0.5f), 1 + 2 * 2.25f + 1);
    parabola.exponent = -1;
    EXPECT_FLOAT_EQ(parabola.apply(1, 0.5f), 1 + 2 / 1.5f + 1);
    parabola.exponent = 0;
    EXPECT_FLOAT_EQ(parabola.apply(1, 0), 1 + 2 + 1);   // 0^0 is 1
}

// A frame with no type is read as a fixed frame. Mode 'absolute' clears the relative flag, which
// is otherwise set. The duration is the time of the last frame, 5.
TEST(FrameListTest, DictionaryRoundTripKeepsKindsTimesTweensValuesAndModes) {
    const bang::Dictionary source = scriptDictionary(
        u"(loop: 'true' frames: ["
        u" (time: 0 value: 2)"
        u" (type: 'valueFrame' time: 1 tween: 'easeIn' value: 3 mode: 'absolute')"
        u" (type: 'valueFrame' time: 2 value: -1)"
        u" (type: 'oscillatorFrame' time: 3 magnitude: 4)"
        u" (type: 'parabolaFrame' time: 4 exponent: 3)"
        u" (type: 'finalFrame' time: 5)"
        u"])");
    FrameList list;
    list.read(source);
    ASSERT_EQ(list.count(), 6u);
    EXPECT_TRUE(list.isLooping());
    EXPECT_FLOAT_EQ(list.duration(), 5);
    EXPECT_EQ(static_cast<math::OscillatorFrame*>(list.frame(3))->magnitude, 4);
    EXPECT_EQ(static_cast<math::ParabolaFrame*>(list.frame(4))->exponent, 3);

    bang::Dictionary written;
    list.write(written);
    FrameList again;
    EXPECT_EQ(logOf([&] { again.read(written); }), "");   // every written frame is a frame dictionary
    ASSERT_EQ(again.count(), 6u);
    EXPECT_TRUE(again.isLooping());
    const char16_t* kinds[] = {u"fixedFrame",      u"valueFrame",    u"valueFrame",
                               u"oscillatorFrame", u"parabolaFrame", u"finalFrame"};
    for (unsigned i = 0; i < 6; ++i) {
        EXPECT_EQ(again.frame(i)->typeName(), Symbol(kinds[i])) << i;
        EXPECT_EQ(again.frame(i)->time(), static_cast<float>(i)) << i;
    }
    EXPECT_EQ(again.frame(1)->tween(), math::TWEEN_EASE_IN);
    EXPECT_FALSE(static_cast<math::ValueFrame*>(again.frame(1))->isRelative());
    EXPECT_TRUE(static_cast<math::ValueFrame*>(again.frame(2))->isRelative());
    EXPECT_EQ(static_cast<math::ValueFrame*>(again.frame(2))->value(), -1);
    EXPECT_EQ(static_cast<math::FixedFrame*>(again.frame(0))->value(), 2);
    // Oscillator and parabola parameters are read but not written.
    EXPECT_EQ(static_cast<math::OscillatorFrame*>(again.frame(3))->magnitude, 1);
    EXPECT_EQ(static_cast<math::ParabolaFrame*>(again.frame(4))->exponent, 2);
    // The evaluations still match after the round trip, although oscillator and parabola
    // parameters fall back to 1 and 2. This is because the times 0.5 to 2.5 lie before the
    // oscillator frame at time 3.
    for (float t : {0.5f, 1.5f, 2.5f}) EXPECT_FLOAT_EQ(again.evaluate(1, t), list.evaluate(1, t)) << t;
}

// A dictionary without the frames key changes only the loop flag. With the key, the list is
// replaced. The entry 7 and the unknown type wobbleFrame are each skipped with one log line, which
// leaves only the frame at time 2.
TEST(FrameListTest, ReadingSkipsBadFramesAndKeepsFramesWithoutTheKey) {
    FrameList list;
    list.add(new math::FixedFrame(0, 1, 5));
    list.read(scriptDictionary(u"(loop: 'true')"));
    EXPECT_EQ(list.count(), 1u);
    EXPECT_TRUE(list.isLooping());

    const std::string log = logOf([&] {
        list.read(scriptDictionary(u"(frames: [ 7 (type: 'wobbleFrame' time: 1) (time: 2 value: 3) ])"));
    });
    ASSERT_EQ(list.count(), 1u);
    EXPECT_EQ(list.frame(0)->time(), 2);
    EXPECT_NE(log.find("wobbleFrame"), std::string::npos) << log;
    EXPECT_EQ(math_test::countLines(log), 2) << log;
}

TEST(FrameListTest, BinaryFormOfFixedFrames) {
    std::unique_ptr<FrameList> list(
        fixedList({{0, 1}, {0.5f, 2, math::TWEEN_EASE_OUT}, {1, -1, math::TWEEN_IMMEDIATE}}, true));
    const std::string bytes = written([&](std::FILE* f) { return list->serialize(f); });
    EXPECT_EQ(bytes,
              "01 03 00 "
              "00 00 00 00 01 00 00 80 3F "
              "00 00 00 3F 04 00 00 00 40 "
              "00 00 80 3F 00 00 00 80 BF");   // 1 + 2 + 3 x 9 = 30 bytes

    testing_support::TempDir dir;
    // The same bytes also go through a real file in a temporary directory. Deserializing them must
    // consume the buffer exactly and give the same values.
    const std::string raw = testing_support::writtenBytes([&](std::FILE* f) { return list->serialize(f); },
                                                          dir.file("list.bin"));
    Bytes buffer(raw);
    FrameList back;
    ASSERT_TRUE(back.deserialize(buffer.buffer));
    EXPECT_TRUE(buffer.buffer.atEnd());
    ASSERT_EQ(back.count(), 3u);
    EXPECT_TRUE(back.isLooping());
    EXPECT_EQ(back.frame(1)->tween(), math::TWEEN_EASE_OUT);
    for (float t : {0.1f, 0.6f, 0.99f, 1.0f}) EXPECT_FLOAT_EQ(back.evaluate(0, t), list->evaluate(0, t)) << t;

    // The first 20 bytes are 3 + 9 + 8, which ends partway through the third frame's record, so
    // deserialize must report failure.
    Bytes cut(raw.substr(0, 20));
    FrameList partial;
    EXPECT_FALSE(partial.deserialize(cut.buffer));
}

// A list holding non-fixed frames has no binary form. Serializing it must write no bytes, return
// false and log one line.
TEST(FrameListTest, OnlyFixedFramesHaveABinaryForm) {
    std::unique_ptr<FrameList> list(addingList(1));
    EXPECT_FALSE(list->hasBinaryForm());
    std::string log;
    const std::string bytes = written([&](std::FILE* f) {
        bool ok = true;
        log = logOf([&] { ok = list->serialize(f); });
        return !ok;
    });
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(math_test::countLines(log), 1) << log;
}

}  // namespace
