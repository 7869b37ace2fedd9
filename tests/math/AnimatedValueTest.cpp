/*
 * Tests the animated float, 2D vector and colour values, each a plain value driven at a given time
 * by frame lists. A shared list drives every component, and a component's own list overrides it.
 * Duration and looping are taken across all the lists, and emptiness depends on both the plain
 * value and the lists. Copies and assignments must hold lists of their own. The binary form is
 * checked byte for byte, read back over a value whose parts reset to their defaults, and refused
 * for input that is cut short and for lists with no binary form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "math/AnimatedColor.h"
#include "math/AnimatedFloat.h"
#include "math/AnimatedVector2D.h"
#include "math/Frame.h"
#include "math/FrameList.h"
#include "math/KeyFrameTestSupport.h"
#include "math/MathTestSupport.h"

namespace {

using animation::AnimatedColor;
using animation::AnimatedFloat;
using animation::AnimatedVector2D;
using key_frame_test::addingList;
using key_frame_test::fixedList;
using math_test::Bytes;
using math_test::written;

// Makes a frame list with no frames and only the looping flag set, for the cases where looping
// alone changes duration, emptiness or the binary form.
math::FrameList* emptyList(bool loop) {
    auto* list = new math::FrameList();
    list->setLooping(loop);
    return list;
}

TEST(AnimatedValueTest, ValuesAtATime) {
    AnimatedFloat plain(4);
    EXPECT_EQ(plain.value(0), 4);
    EXPECT_EQ(plain.value(100), 4);

    // A shared list drives each component from its own base; a component's own
    // list replaces it for that component.
    AnimatedVector2D vector(math::Vector2D(2, 3));
    // The adding list adds its amount to each component's base: at time 1, (2, 3) + 1 = (3, 4),
    // and at 0.5 half of that.
    vector.setFrames(addingList(1));
    EXPECT_EQ(vector.value(1), math::Vector2D(3, 4));
    EXPECT_EQ(vector.value(0.5f), math::Vector2D(2.5f, 3.5f));
    // Once y has a fixed list, y reads 7 while x still comes from the shared list; an x list then
    // overrides x too.
    vector.setFramesY(fixedList({{0, 7}}));
    EXPECT_EQ(vector.value(1), math::Vector2D(3, 7));
    vector.setFramesX(fixedList({{0, -2}}));
    EXPECT_EQ(vector.value(1), math::Vector2D(-2, 7));

    AnimatedColor color(Color(0.5f, 0.25f, 0.75f, 1));
    // Alpha runs from 1 to 0 over 1 s, so at 0.25 it is 0.75. The red list then adds 0.5 to red's
    // 0.5, giving 1 at time 1.
    color.setFramesA(fixedList({{0, 1}, {1, 0}}));
    EXPECT_EQ(color.value(0.25f), Color(0.5f, 0.25f, 0.75f, 0.75f));
    color.setFramesR(addingList(0.5f));
    EXPECT_EQ(color.value(1), Color(1, 0.25f, 0.75f, 0));
}

TEST(AnimatedValueTest, DurationAndLooping) {
    AnimatedFloat plain(3);
    EXPECT_EQ(plain.duration(), 0);
    EXPECT_FALSE(plain.isLooping());
    AnimatedFloat negative;
    negative.setFrames(fixedList({{-3, 1}, {-1, 2}}));
    EXPECT_EQ(negative.duration(), 0);   // never below 0

    AnimatedVector2D vector;
    vector.setFramesX(fixedList({{0, 0}, {2, 1}}));
    vector.setFramesY(fixedList({{0, 0}, {5, 1}}));
    // Duration is the longest of the lists, 5 from y.
    EXPECT_EQ(vector.duration(), 5);
    EXPECT_FALSE(vector.isLooping());
    vector.setFrames(emptyList(true));   // the shared list loops, even without frames
    EXPECT_TRUE(vector.isLooping());
    // The empty looping list adds no length, so the duration stays 5.
    EXPECT_EQ(vector.duration(), 5);

    AnimatedColor color;
    color.setFramesG(fixedList({{0, 0}, {4, 1}}, true));
    color.setFramesA(fixedList({{0, 0}, {1, 1}}));
    // The looping green list makes the whole colour loop, and the duration is max(4, 1) = 4.
    EXPECT_EQ(color.duration(), 4);
    EXPECT_TRUE(color.isLooping());
}

TEST(AnimatedValueTest, CopiesOwnTheirLists) {
    AnimatedVector2D source(math::Vector2D(2, 3));
    source.setFrames(addingList(1));
    source.setFramesY(fixedList({{0, 7}, {1, 8}}, true));
    AnimatedVector2D copy;
    copy.setFramesX(fixedList({{0, -1}}));   // replaced: the source has no x list
    // Assignment replaces everything with the source's parts, including the x list the copy had.
    // Each list is a new one rather than the source's pointer.
    copy = source;
    EXPECT_EQ(copy.plainValue(), math::Vector2D(2, 3));
    EXPECT_EQ(copy.framesX(), nullptr);
    ASSERT_NE(copy.frames(), nullptr);
    ASSERT_NE(copy.framesY(), nullptr);
    EXPECT_NE(copy.frames(), source.frames());
    EXPECT_TRUE(copy.framesY()->isLooping());
    for (float t : {0.0f, 0.5f, 1.0f}) EXPECT_EQ(copy.value(t), source.value(t)) << t;

    // Changing the copy's lists leaves the source's alone.
    copy.frames()->remove(1);
    copy.setFramesY(nullptr);
    // After a frame is removed from the copy's shared list, the source still has 2 frames and its
    // value at 1 is still (2 + 1, 8).
    EXPECT_EQ(source.frames()->count(), 2u);
    EXPECT_EQ(source.value(1), math::Vector2D(3, 8));
    const AnimatedVector2D& same = copy;
    copy = same;   // itself: nothing changes
    EXPECT_EQ(copy.frames()->count(), 1u);

    // An oscillator keeps its parameters through a copy.
    math::FrameList* wobbling = fixedList({{0, 0}});
    auto* wobble = new math::OscillatorFrame();
    wobble->setTime(1);
    wobble->magnitude = 3;
    wobble->frequency = 6;
    wobbling->add(wobble);
    wobbling->add(new math::FinalFrame());
    wobbling->frame(2)->setTime(2);
    AnimatedFloat rotation(1);
    rotation.setFrames(wobbling);
    const AnimatedFloat rotationCopy(rotation);
    // At 1.25 the oscillator is 0.25 s past its start time of 1, so the copy must give exactly
    // 3·sin(0.25·6), matching the original.
    EXPECT_FLOAT_EQ(rotationCopy.value(1.25f), 3 * std::sin(0.25f * 6));
    EXPECT_FLOAT_EQ(rotationCopy.value(1.25f), rotation.value(1.25f));

    AnimatedColor tint(Color(1, 0, 0, 1));
    tint.setFramesA(fixedList({{0, 1}, {1, 0}}));
    AnimatedColor tintCopy;
    tintCopy = tint;
    // Clearing the source's alpha list afterwards leaves the copy's alpha halfway down at 0.5,
    // while the source falls back to its plain alpha of 1.
    tint.setFramesA(nullptr);
    EXPECT_EQ(tintCopy.value(0.5f), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(tint.value(0.5f), Color(1, 0, 0, 1));
}

TEST(AnimatedValueTest, EmptyValues) {
    AnimatedFloat noList;
    EXPECT_TRUE(noList.isEmpty());
    AnimatedFloat looping;
    looping.setFrames(emptyList(true));
    EXPECT_TRUE(looping.isEmpty());
    AnimatedFloat notLooping;
    notLooping.setFrames(emptyList(false));   // a list that does not loop counts even without frames
    EXPECT_FALSE(notLooping.isEmpty());
    // A value built with a plain value of its own, as in each constructor call with an argument
    // here, is not empty.
    EXPECT_FALSE(AnimatedFloat(0.5f).isEmpty());

    EXPECT_TRUE(AnimatedVector2D().isEmpty());
    EXPECT_FALSE(AnimatedVector2D(math::Vector2D(1, 1)).isEmpty());
    EXPECT_TRUE(AnimatedColor().isEmpty());
    EXPECT_FALSE(AnimatedColor(Color(1, 1, 1, 0.5f)).isEmpty());
}

TEST(AnimatedValueTest, BinaryForms) {
    AnimatedFloat notLooping;
    notLooping.setFrames(emptyList(false));
    AnimatedFloat looping(2);
    looping.setFrames(emptyList(true));
    AnimatedVector2D scale(math::Vector2D(1, 1));
    AnimatedVector2D lists;
    lists.setFramesY(fixedList({{0, 3}}));
    lists.setFrames(fixedList({{0, 2}}, true));
    AnimatedColor white;
    AnimatedColor tinted(Color(1, 0, 1, 1));
    tinted.setFramesB(fixedList({{0, 1}}));
    tinted.setFramesA(emptyList(true));

    // Each case writes one value with serialize and compares the hex dump of its bytes with the
    // expected string.
    const struct {
        const char* name;
        std::function<bool(std::FILE*)> write;
        const char* bytes;
    } cases[] = {
        {"float: a list without frames", [&](std::FILE* f) { return notLooping.serialize(f); }, "02 00 00 00"},
        {"float: an empty loop is not stored", [&](std::FILE* f) { return looping.serialize(f); }, "01 00 00 00 40"},
        {"vector: value only", [&](std::FILE* f) { return scale.serialize(f); }, "01 00 00 80 3F 00 00 80 3F"},
        {"vector: both, then y", [&](std::FILE* f) { return lists.serialize(f); },
         "0A 01 01 00 00 00 00 00 01 00 00 00 40 00 01 00 00 00 00 00 01 00 00 40 40"},
        {"colour: white", [&](std::FILE* f) { return white.serialize(f); }, "00"},
        {"colour: value and blue", [&](std::FILE* f) { return tinted.serialize(f); },
         "09 00 00 80 3F 00 00 00 00 00 00 80 3F 00 00 80 3F 00 01 00 00 00 00 00 01 00 00 80 3F"},
    };
    for (const auto& c : cases) EXPECT_EQ(written(c.write), c.bytes) << c.name;
}

TEST(AnimatedValueTest, BinaryRoundTripsStartFromTheDefaults) {
    testing_support::TempDir dir;
    AnimatedVector2D lists(math::Vector2D(0.5f, 2));
    lists.setFramesX(fixedList({{0, 1}, {2, 3}}));
    const std::string raw =
        testing_support::writtenBytes([&](std::FILE* f) { return lists.serialize(f); }, dir.file("v.bin"));
    Bytes bytes(raw);
    // The target starts with a different plain value and a shared list. Reading must drop the
    // shared list and leave y without a list, since the written value had only an x list.
    AnimatedVector2D back(math::Vector2D(9, 9));
    back.setFrames(fixedList({{0, 4}}));
    ASSERT_TRUE(back.deserialize(bytes.buffer));
    EXPECT_EQ(back.plainValue(), math::Vector2D(0.5f, 2));
    EXPECT_EQ(back.frames(), nullptr);
    ASSERT_NE(back.framesX(), nullptr);
    EXPECT_EQ(back.framesY(), nullptr);
    EXPECT_EQ(back.value(1), lists.value(1));

    // A flag byte alone: every part keeps its default, whatever the value held before.
    Bytes zero(std::string(1, '\0'));
    ASSERT_TRUE(back.deserialize(zero.buffer));
    EXPECT_TRUE(back.isEmpty());
    AnimatedColor color(Color(0, 0, 0, 0));
    Bytes colourFlag(std::string(1, '\0'));
    ASSERT_TRUE(color.deserialize(colourFlag.buffer));
    // The colour's plain value returns to the default Color() rather than keeping (0, 0, 0, 0).
    EXPECT_EQ(color.plainValue(), Color());

    AnimatedFloat rotation;
    rotation.setPlainValue(30);
    rotation.setFrames(fixedList({{0, 1}}));
    const std::string floatRaw =
        testing_support::writtenBytes([&](std::FILE* f) { return rotation.serialize(f); }, dir.file("f.bin"));
    Bytes floatBytes(floatRaw);
    AnimatedFloat floatBack;
    // A fresh float reads back both its plain value of 30 and its fixed list, whose value at 5 is
    // 1.
    ASSERT_TRUE(floatBack.deserialize(floatBytes.buffer));
    EXPECT_EQ(floatBack.plainValue(), 30);
    EXPECT_EQ(floatBack.value(5), 1);
}

TEST(AnimatedValueTest, CutShortAndUnwritableForms) {
    // Flags announce a colour and a red list, but the bytes end inside the list.
    Bytes cut(std::string("\x03\x00\x00\x80\x3F\x00\x00\x80\x3F\x00\x00\x80\x3F\x00\x00\x80\x3F\x00\x02", 19));
    AnimatedColor color;
    // deserialize must report failure on the cut bytes.
    EXPECT_FALSE(color.deserialize(cut.buffer));

    AnimatedFloat withValueFrames;
    withValueFrames.setFrames(addingList(1));
    // A value driven by an adding list has no binary form.
    EXPECT_FALSE(withValueFrames.hasBinaryForm());
    // The lambda negates the result, so the helper sees success exactly when serialize refuses,
    // and the expected output is no bytes at all.
    const std::string bytes = written([&](std::FILE* f) { return !withValueFrames.serialize(f); });
    EXPECT_EQ(bytes, "");
}

}  // namespace
