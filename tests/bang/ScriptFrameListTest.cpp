#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptFrameList.h"
#include "bang/Token.h"
#include "bang/ScriptTesting.h"
#include "math/KeyFrameTestSupport.h"
#include "math/MathTestSupport.h"

namespace {

using bang::ScriptFrame;
using bang::ScriptFrameList;
using bang_test::code;
using key_frame_test::scriptDictionary;

// A frame that notes its time when it runs.
class NotingFrame : public ScriptFrame {
public:
    NotingFrame(float at, std::vector<float>& ran) : m_ran(ran) { setTime(at); }
    void run() override { m_ran.push_back(time()); }

private:
    std::vector<float>& m_ran;
};

TEST(ScriptFrameListTest, FramesRunOverTheSpanJustPassed) {
    const struct {
        bool loop;
        std::vector<float> times;
        float from, to;
        std::vector<float> ran;
    } cases[] = {
        {false, {0, 1, 2}, 0, 0.5f, {0}},
        {false, {0, 1, 2}, 0.5f, 1, {}},
        {false, {0, 1, 2}, 1, 1.5f, {1}},
        {false, {0, 1, 2}, 1.5f, 1.5f, {}},
        {false, {0, 1, 2}, 0, 10, {0, 1, 2}},
        {false, {2, 0, 1}, 0, 10, {2, 0, 1}},   // in list order, never sorted
        {false, {}, 0, 10, {}},
        // Looping on a last frame at 3: both times wrap by 3 while above it.
        {true, {0, 1, 3}, 2.9f, 3.2f, {0, 3}},
        {true, {0, 1, 3}, 3.2f, 3.4f, {}},
        {true, {0, 1, 3}, 5.5f, 7.5f, {0, 1, 3}},
        {true, {0, 1, 3}, 2, 3, {}},   // a time equal to the length stays
        {true, {0, 1, 3}, 1e9f, 1e9f + 2048, {1}},   // far away (1 and 3): wraps without a long loop
        // A looping list whose last frame is at 0 does not wrap.
        {true, {1, 0}, 0, 5, {1, 0}},
    };
    for (const auto& c : cases) {
        std::vector<float> ran;
        ScriptFrameList list;
        list.setLooping(c.loop);
        for (float t : c.times) list.add(new NotingFrame(t, ran));
        list.fire(c.from, c.to);
        EXPECT_EQ(ran, c.ran) << c.loop << " " << c.from << ".." << c.to;
    }
}

TEST(ScriptFrameListTest, ReadingAppendsFramesOfTheKnownTypes) {
    ScriptFrameList list;
    list.read(scriptDictionary(u"(loop: 'true' frames: [(type: 'scriptFrame' time: 0.5 code: { 1 }) "
                               u"(type: 'finalScriptFrame' time: 2)])"));
    EXPECT_TRUE(list.isLooping());
    ASSERT_EQ(list.count(), 2u);
    EXPECT_EQ(list.frame(0)->typeName(), Symbol(u"scriptFrame"));
    EXPECT_EQ(list.frame(0)->time(), 0.5f);
    EXPECT_EQ(list.frame(0)->code().size(), 1u);
    EXPECT_EQ(list.frame(1)->typeName(), Symbol(u"finalScriptFrame"));

    const bang::Dictionary second =
        scriptDictionary(u"(frames: [(type: 'tween' time: 1) 7 (type: 'scriptFrame' time: 3)])");
    const std::string log = math_test::logOf([&] { list.read(second); });
    EXPECT_EQ(list.count(), 3u);   // appended; the unknown type and the number left out
    EXPECT_TRUE(list.isLooping());
    EXPECT_EQ(math_test::countLines(log), 2) << log;

    // Emptied for a fresh read: the frames go, the loop flag stays.
    list.clear();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_TRUE(list.isLooping());
    list.read(second);
    EXPECT_EQ(list.count(), 1u);
}

TEST(ScriptFrameListTest, ScriptFramesRunInTheFrameworkScriptManager) {
    bang::FrameworkStartUp startUp(false);
    bang::ScriptManager& manager = startUp.scriptManager();
    manager.globals().insert(Symbol(u"hits"), bang::Token(0.0f));
    ScriptFrameList list;
    auto* frame = new ScriptFrame();
    frame->setCode(code(u"end hits: hits 1 + def"));
    list.add(frame);
    list.add(new bang::FinalScriptFrame());
    list.frame(1)->setTime(1);
    list.fire(0, 2);
    list.fire(0, 0.5f);
    EXPECT_EQ(manager.globals().lookup(Symbol(u"hits"))->number(), 2.0f);
    EXPECT_EQ(manager.interpreterCount(), 0u);

}

TEST(ScriptFrameListTest, WritingAndReadingBackKeepsTheTimeline) {
    ScriptFrameList list;
    list.read(scriptDictionary(u"(loop: 'true' frames: ["
                               u" (type: 'scriptFrame' time: 0.5 code: { end hits: hits 2 + def })"
                               u" (type: 'scriptFrame' time: 1) (type: 'finalScriptFrame' time: 2)])"));
    bang::Dictionary form;
    list.write(form);

    ScriptFrameList back;
    EXPECT_EQ(math_test::logOf([&] { back.read(form); }), "");
    EXPECT_TRUE(back.isLooping());
    ASSERT_EQ(back.count(), 3u);
    const char16_t* types[] = {u"scriptFrame", u"scriptFrame", u"finalScriptFrame"};
    const float times[] = {0.5f, 1, 2};
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(back.frame(i)->typeName(), Symbol(types[i])) << i;
        EXPECT_EQ(back.frame(i)->time(), times[i]) << i;
    }
    EXPECT_EQ(back.frame(1)->code().size(), 0u);
    // Only a frame with code writes "code", as an executable array.
    bang::Dictionary first, second;
    list.frame(0)->write(first);
    list.frame(1)->write(second);
    ASSERT_NE(first.lookup(Symbol(u"code")), nullptr);
    EXPECT_TRUE(first.lookup(Symbol(u"code"))->isExecutable());
    EXPECT_EQ(second.lookup(Symbol(u"code")), nullptr);

    // The code read back runs: twice, once per pass through 0.5.
    bang::FrameworkStartUp startUp(false);
    bang::ScriptManager& manager = startUp.scriptManager();
    manager.globals().insert(Symbol(u"hits"), bang::Token(0.0f));
    back.fire(0, 0.75f);
    back.fire(2.25f, 2.75f);
    EXPECT_EQ(manager.globals().lookup(Symbol(u"hits"))->number(), 4.0f);

    // A list that does not loop and has no frames writes nothing.
    ScriptFrameList empty;
    bang::Dictionary nothing;
    empty.write(nothing);
    EXPECT_TRUE(nothing.isEmpty());
}

TEST(ScriptFrameListTest, WithoutTheFrameworkScriptManagerNothingRuns) {
    ScriptFrameList list;
    auto* frame = new ScriptFrame();
    frame->setCode(code(u"1"));
    list.add(frame);
    const std::string log = math_test::logOf([&] { list.fire(0, 1); });
    EXPECT_EQ(math_test::countLines(log), 1) << log;

    // A frame without code runs nothing and says nothing.
    ScriptFrameList empty;
    empty.add(new ScriptFrame());
    EXPECT_EQ(math_test::logOf([&] { empty.fire(0, 1); }), "");
}

}  // namespace
