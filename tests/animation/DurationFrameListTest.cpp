// Frame sequences: which frame is current at a time, and the state blended
// from it towards the next, with a small frame kind that carries one float.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "animation/Frame.h"
#include "animation/FrameList.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "math/KeyFrameTestSupport.h"
#include "math/MathTestSupport.h"
#include "math/Tween.h"

namespace {

using animation::FrameList;
using key_frame_test::scriptDictionary;

// A frame carrying a float, blended like the owners' fields.
class FloatFrame : public animation::Frame {
public:
    // Duration and tween go through the base class's setters. The defaults (1 and linear) are the
    // values that DictionaryFormAndReset expects a plain frame to leave out when written.
    explicit FloatFrame(float value = 0.0f, float duration = 1.0f, std::int32_t tween = math::TWEEN_LINEAR)
        : value(value) {
        setDuration(duration);
        setTween(tween);
    }
    Symbol typeName() const override { return Symbol(u"floatFrame"); }
    void read(const bang::Dictionary& dictionary) override {
        Frame::read(dictionary);
        bang::lookup(dictionary, Symbol(u"value"), bang::TYPE_NUM, value);
    }
    void reset() override {
        Frame::reset();
        value = 0.0f;
    }
    // The callers must pass FloatFrames for both out and next. blend turns the local time into a
    // tween fraction of this frame's duration. For example, with durations 4 and 1, linear, time 1
    // gives ease(0.25) = 0.25, so the value is 0 + 0.25 * 10 = 2.5.
    void evaluate(const Frame* next, float localTime, Frame& out) const override {
        auto& result = static_cast<FloatFrame&>(out);
        // The whole frame is copied first, so the last frame (next is null) yields its own state
        // unblended.
        result = *this;
        if (next) result.value = lerp(blend(localTime), value, static_cast<const FloatFrame*>(next)->value);
    }

    float value;
};

// Frames with the given durations, carrying the values 0, 10, 20, ...
void fill(FrameList& list, std::initializer_list<float> durations) {
    // Each frame's value is 10 more than the last one's, so frame i carries 10 * i.
    float value = 0.0f;
    for (float duration : durations) {
        list.add(new FloatFrame(value, duration));
        value += 10.0f;
    }
}

float blendedAt(FrameList& list, float time) {
    list.setTime(time);
    // The -99 is never a frame's value, so any result other than a frame's state shows that
    // evaluate did not write out.
    FloatFrame out(-99.0f);
    list.evaluate(out);
    return out.value;
}

// With durations 1, 2 and 3, the frames start at 0, 1 and 3, and the total is 6. Past the end
// without looping, the last frame stays current and its local time keeps counting (10 gives 7).
// With looping, 17.5 wraps to 5.5, which is frame 2 at 2.5. Negative times are not wrapped in
// either mode.
TEST(DurationFrameListTest, SetTimeFindsTheCurrentFrame) {
    const struct {
        bool loop;
        float time;
        unsigned index;
        float localTime;
    } cases[] = {
        {false, 0.5f, 0, 0.5f}, {false, 1, 1, 0},     {false, 2.999f, 1, 1.999f}, {false, 3, 2, 0},
        {false, 10, 2, 7},      {false, -1, 0, -1},   {true, 6, 0, 0},            {true, 7, 1, 0},
        {true, 6.5f, 0, 0.5f},  {true, -1, 0, -1},    {true, 17.5f, 2, 2.5f},
    };
    for (const auto& c : cases) {
        FrameList list;
        fill(list, {1, 2, 3});
        list.setLooping(c.loop);
        EXPECT_EQ(list.totalDuration(), 6);
        list.setTime(c.time);
        EXPECT_EQ(list.currentIndex(), c.index) << c.loop << " " << c.time;
        EXPECT_NEAR(list.localTime(), c.localTime, 1e-5f) << c.loop << " " << c.time;
        EXPECT_EQ(list.currentFrame(), list.frame(c.index));
    }

    // A frame without duration that is not the last is never current.
    FrameList zero;
    // Frames 1 and 2 both start at time 1; the zero-length frame is skipped, so time 1 lands on
    // frame 2 at local time 0.
    fill(zero, {1, 0, 2});
    zero.setTime(1);
    EXPECT_EQ(zero.currentIndex(), 2u);
    EXPECT_EQ(zero.localTime(), 0);
}

TEST(DurationFrameListTest, BlendsTowardsTheNextFrameAlongTheTween) {
    FrameList list;
    // Frame 0 lasts 2, so time 1 is half of it: ease-in at 0.5 is 1 - cos(pi / 4), scaled by the
    // step 0 to 10.
    list.add(new FloatFrame(0, 2, math::TWEEN_EASE_IN));
    list.add(new FloatFrame(10, 1, math::TWEEN_IMMEDIATE));
    list.add(new FloatFrame(30, 1));
    // 10 (1 - cos(pi / 4)), from Python's math module.
    EXPECT_NEAR(blendedAt(list, 1), 2.9289321881345245, 1e-5);
    EXPECT_EQ(blendedAt(list, 0), 0);
    // Immediate holds the frame's own state until the next frame is current.
    for (float t : {2.0f, 2.5f, 2.999f}) EXPECT_EQ(blendedAt(list, t), 10) << t;
    EXPECT_EQ(blendedAt(list, 3), 30);
    // The last frame has no next: its own state, however long after.
    EXPECT_EQ(blendedAt(list, 50), 30);

    FrameList linear;
    fill(linear, {4, 1});
    EXPECT_EQ(blendedAt(linear, 1), 2.5f);
}

TEST(DurationFrameListTest, EasingCurves) {
    const double PI = 3.141592653589793;
    const struct {
        std::int32_t tween;
        float expected;
    } cases[] = {
        {math::TWEEN_IMMEDIATE, 0},
        {math::TWEEN_LINEAR, 0.25f},
        {math::TWEEN_EASE_IN_OUT, static_cast<float>((1 - std::cos(PI * 0.25)) / 2)},
        {math::TWEEN_EASE_IN, static_cast<float>(1 - std::cos(PI * 0.125))},
        {math::TWEEN_EASE_OUT, static_cast<float>(std::sin(PI * 0.125))},
        {17, 0.25f},
    };
    // Each case checks the fraction at a quarter of the way through. The value 17 is none of the
    // listed tweens, and the test expects it to ease like linear.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(FloatFrame(0, 1, c.tween).ease(0.25f), c.expected) << c.tween;

    // lerp gives a + t(b - a): (0, 4) towards (4, 0) at 0.25 is (1, 3).
    EXPECT_EQ(animation::Frame::lerp(0.25f, math::Vector2D(0, 4), math::Vector2D(4, 0)), math::Vector2D(1, 3));
    EXPECT_EQ(animation::Frame::lerpVector3D(0.5f, math::Vector3D(0, 2, 4), math::Vector3D(2, 2, 0)),
              math::Vector3D(1, 2, 2));
    EXPECT_EQ(animation::Frame::lerp(0.5f, Color(0, 0, 0, 1), Color(1, 0.5f, 0, 0)), Color(0.5f, 0.25f, 0, 0.5f));
}

TEST(DurationFrameListTest, EditingTheSequence) {
    FrameList list;
    fill(list, {1, 2, 3});
    list.setLooping(true);
    EXPECT_EQ(list.startTimeOf(0), 0);
    EXPECT_EQ(list.startTimeOf(2), 3);
    // An index past the end answers the total duration.
    EXPECT_EQ(list.startTimeOf(9), 6);

    // Inserting after frame 1 puts the new frame at index 2 and adds its 4 to the total.
    list.setTime(1.5f);   // frame 1 (value 10)
    list.insertAfterCurrent(new FloatFrame(15, 4));
    EXPECT_EQ(list.totalDuration(), 10);
    EXPECT_EQ(static_cast<FloatFrame*>(list.frame(2))->value, 15);

    // Removing the current frame finds the frame at the stored time again.
    list.removeCurrent();
    EXPECT_EQ(list.count(), 3u);
    EXPECT_EQ(list.totalDuration(), 8);
    EXPECT_EQ(list.currentIndex(), 1u);
    EXPECT_EQ(static_cast<FloatFrame*>(list.currentFrame())->value, 15);
    EXPECT_EQ(list.localTime(), 0.5f);

    list.removeAt(0);
    EXPECT_EQ(list.totalDuration(), 7);
    // Index 5 is out of range: the call logs one line and removes nothing.
    EXPECT_EQ(math_test::countLines(math_test::logOf([&] { list.removeAt(5); })), 1);
    EXPECT_EQ(list.count(), 2u);

    // The two frames now cover 0 to 4 and 4 to 7, so 6.5 lands in the last one.
    list.setTime(6.5f);   // the last frame is current: inserting appends
    list.insertAfterCurrent(new FloatFrame(40, 1));
    EXPECT_EQ(static_cast<FloatFrame*>(list.frame(2))->value, 40);

    FrameList one;
    fill(one, {2});
    one.removeCurrent();   // needs two frames
    EXPECT_EQ(one.count(), 1u);

    // Clearing keeps the loop flag.
    list.clear();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.totalDuration(), 0);
    EXPECT_EQ(list.currentIndex(), 0u);
    EXPECT_EQ(list.time(), 0);
    EXPECT_TRUE(list.isLooping());
    list.setTime(3);
    EXPECT_TRUE(list.isLooping());
}

// With no frames, the index is NONE and the local time is the raw time. evaluate leaves out
// untouched, and removing does nothing.
TEST(DurationFrameListTest, AnEmptySequenceShowsNothing) {
    FrameList list;
    list.setLooping(true);
    list.setTime(2.5f);
    EXPECT_EQ(list.currentIndex(), FrameList::NONE);
    EXPECT_EQ(list.localTime(), 2.5f);
    EXPECT_EQ(list.currentFrame(), nullptr);
    FloatFrame out(7);
    list.evaluate(out);
    EXPECT_EQ(out.value, 7);
    list.removeCurrent();
    // Frames added later are reached once the time is set again.
    list.insertAfterCurrent(new FloatFrame(3));
    EXPECT_EQ(list.currentFrame(), nullptr);
    list.setTime(0.5f);
    EXPECT_EQ(list.currentIndex(), 0u);
    EXPECT_EQ(blendedAt(list, 0.5f), 3);
}

TEST(DurationFrameTest, DictionaryFormAndReset) {
    FloatFrame frame;
    EXPECT_EQ(frame.duration(), 1);
    EXPECT_EQ(frame.tween(), math::TWEEN_LINEAR);
    frame.read(scriptDictionary(u"(duration: 2.5 tween: 'easeOut' value: 4)"));
    EXPECT_EQ(frame.duration(), 2.5f);
    EXPECT_EQ(frame.tween(), math::TWEEN_EASE_OUT);
    EXPECT_EQ(frame.value, 4);
    // A dictionary that lacks duration and tween leaves them as they were.
    frame.read(scriptDictionary(u"(value: 5)"));   // absent keys keep the fields
    EXPECT_EQ(frame.duration(), 2.5f);

    bang::Dictionary form;
    frame.write(form);
    // Only duration and tween are written; value is not, since FloatFrame adds nothing to write.
    EXPECT_EQ(form.keyVector().size(), 2u);
    FloatFrame back;
    back.read(form);
    EXPECT_EQ(back.duration(), 2.5f);
    EXPECT_EQ(back.tween(), math::TWEEN_EASE_OUT);

    // reset restores the duration and, through the override, zeroes value, but the tween is kept.
    frame.reset();
    EXPECT_EQ(frame.duration(), 1);
    EXPECT_EQ(frame.tween(), math::TWEEN_EASE_OUT);   // the tween stays
    EXPECT_EQ(frame.value, 0);
    FloatFrame plain;
    bang::Dictionary plainForm;
    plain.write(plainForm);
    EXPECT_TRUE(plainForm.isEmpty());
}

}  // namespace
