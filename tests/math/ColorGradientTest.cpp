/*
 * Tests a colour gradient that reads its keys from a "frames" array of dictionaries, each holding
 * a position and a colour, finds a colour by blending between neighbouring keys, and writes itself
 * back in the same form. The helpers build that script data from positions and colours. The tests
 * cover evaluation at, between and outside the keys; default values for absent or mistyped
 * members, with one log line per problem; writing that leaves default values out; and copies that
 * hold their own keys.
 */
#include <gtest/gtest.h>

#include "math/ColorGradient.h"
#include "math/MathTestSupport.h"

namespace {

using math::ColorGradient;
using math_test::arrayOf;
using math_test::countLines;
using math_test::logOf;
using math_test::numbers;

const Color RED(1, 0, 0, 1);
const Color BLUE(0, 0, 1, 1);

// Builds a dictionary from pairs of a symbol name and a token, the shape of one frame.
bang::Dictionary frame(std::initializer_list<std::pair<const char16_t*, bang::Token>> entries) {
    bang::Dictionary dictionary;
    for (const auto& entry : entries) dictionary.insert(Symbol(entry.first), entry.second);
    return dictionary;
}

// Wraps the frames in the "frames" array member that read looks up.
bang::Dictionary gradientData(std::initializer_list<bang::Token> frames) {
    bang::Dictionary data;
    data.insert(Symbol(u"frames"), arrayOf(frames));
    return data;
}

// One frame with both members set, the colour given in its four-number array form.
bang::Token key(float position, const Color& color) {
    return bang::Token(frame({{u"position", bang::Token(position)}, {u"color", color.toArray()}}));
}

TEST(ColorGradientTest, EvaluatesAtAndBetweenKeys) {
    ColorGradient gradient;
    gradient.read(gradientData({key(0.2f, RED), key(0.8f, BLUE)}));
    ASSERT_EQ(gradient.numKeys(), 2u);
    EXPECT_EQ(gradient.key(1)->m_position, 0.8f);

    struct Case {
        float at;
        Color color;
    };
    // 0.35 lies a quarter of the way from 0.2 to 0.8 (0.15 / 0.6), so red is 0.75 and blue 0.25;
    // 0.5 is halfway. Past the last key the last colour holds.
    const Case cases[] = {
        {0.1f, RED},   // before the first key: blended from the first key's colour to itself
        {0.2f, RED},   {0.35f, Color(0.75f, 0, 0.25f, 1)}, {0.5f, Color(0.5f, 0, 0.5f, 1)},
        {0.8f, BLUE},  {0.9f, BLUE},
    };
    for (const Case& c : cases) {
        const Color actual = gradient.evaluate(c.at);
        // Only red and blue are compared, within a tolerance, because green is 0 in both keys.
        EXPECT_NEAR(actual.m_r, c.color.m_r, 1e-5f) << c.at;
        EXPECT_NEAR(actual.m_b, c.color.m_b, 1e-5f) << c.at;
        EXPECT_EQ(actual.m_a, 1.0f);
    }
}

TEST(ColorGradientTest, EmptySingleAndCoincidentKeys) {
    ColorGradient gradient;
    // With no keys, evaluate gives the default colour.
    EXPECT_EQ(gradient.evaluate(0.5f), Color());
    gradient.read(gradientData({key(0.7f, RED)}));
    // A single key gives its colour on both sides of its position.
    EXPECT_EQ(gradient.evaluate(0.0f), RED);
    EXPECT_EQ(gradient.evaluate(5.0f), RED);
    // Below a first key at 0 there is no span to divide by: the first colour.
    gradient.read(gradientData({key(0.0f, RED), key(1.0f, BLUE)}));
    EXPECT_EQ(gradient.evaluate(-1.0f), RED);
}

TEST(ColorGradientTest, ResultIsNotClamped) {
    ColorGradient gradient;
    gradient.read(gradientData({key(0.5f, Color(2, 0, 0, 1)), key(1.0f, Color(4, 0, 0, 1))}));
    // 0.75 is halfway from 0.5 to 1.0, so red is 2 + 0.5 * (4 - 2) = 3, outside the usual 0..1
    // range.
    EXPECT_EQ(gradient.evaluate(0.75f).m_r, 3.0f);
}

TEST(ColorGradientTest, ReadingReplacesKeysAndAbsentMembersKeepDefaults) {
    ColorGradient gradient;
    gradient.read(gradientData({key(0.2f, RED), key(0.8f, BLUE)}));
    // The second read drops the earlier keys. A frame without a position gets 0, and a frame
    // without a colour gets the default colour.
    gradient.read(gradientData({bang::Token(frame({{u"color", RED.toArray()}})),
                                bang::Token(frame({{u"position", bang::Token(0.5f)}}))}));
    ASSERT_EQ(gradient.numKeys(), 2u);
    EXPECT_EQ(gradient.key(0)->m_position, 0.0f);
    EXPECT_EQ(gradient.key(0)->m_color, RED);
    EXPECT_EQ(gradient.key(1)->m_position, 0.5f);
    EXPECT_EQ(gradient.key(1)->m_color, Color());

    // A dictionary without "frames" clears the keys.
    gradient.read(bang::Dictionary());
    EXPECT_EQ(gradient.numKeys(), 0u);
}

TEST(ColorGradientTest, MistypedDataIsSkippedWithOneLineEach) {
    ColorGradient gradient;
    gradient.read(gradientData({key(0.2f, RED)}));

    bang::Dictionary notAnArray;
    notAnArray.insert(Symbol(u"frames"), bang::Token(u"red"));
    // A "frames" member of the wrong type clears the old keys and logs a single line.
    std::string log = logOf([&] { gradient.read(notAnArray); });
    EXPECT_EQ(gradient.numKeys(), 0u);
    EXPECT_EQ(countLines(log), 1);
    EXPECT_NE(log.find("key 'frames' is type 'string', should be type 'array'"), std::string::npos) << log;

    log = logOf([&] {
        // The number frame is skipped entirely. The frame with a string position and a two-number
        // colour is kept with the default position and colour, and each bad member logs a line,
        // which gives two keys and three lines.
        gradient.read(gradientData({bang::Token(3.0f),
                                    bang::Token(frame({{u"position", bang::Token(u"high")}, {u"color", numbers({1, 0})}})),
                                    key(0.9f, BLUE)}));
    });
    EXPECT_EQ(countLines(log), 3) << log;
    EXPECT_NE(log.find("frame 0 is type 'number', should be type 'dictionary'"), std::string::npos) << log;
    EXPECT_NE(log.find("key 'position' is type 'string', should be type 'number'"), std::string::npos) << log;
    EXPECT_NE(log.find("key 'color': value is type 'array' of 2 elements, should be type 'array' of 4 numbers"),
              std::string::npos)
        << log;
    ASSERT_EQ(gradient.numKeys(), 2u);
    EXPECT_EQ(gradient.key(0)->m_position, 0.0f);
    EXPECT_EQ(gradient.key(0)->m_color, Color());
    EXPECT_EQ(gradient.key(1)->m_color, BLUE);
}

TEST(ColorGradientTest, WritingSkipsDefaults) {
    bang::Dictionary data;
    // A default gradient writes nothing, and neither does a default key.
    ColorGradient().write(data);
    EXPECT_TRUE(data.isEmpty());

    ColorGradient::Key defaults;
    bang::Dictionary keyData;
    defaults.write(keyData);
    EXPECT_TRUE(keyData.isEmpty());

    ColorGradient gradient;
    // The empty frame reads as a default key, which writes back as an empty dictionary; the second
    // frame keeps its position and colour.
    gradient.read(gradientData({bang::Token(frame({})), key(0.5f, BLUE)}));
    gradient.write(data);
    const bang::Token* frames = data.lookup(Symbol(u"frames"));
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->type(), bang::TYPE_ARRAY);
    ASSERT_EQ(frames->array().size(), 2u);
    const bang::Dictionary& first = frames->array().get(0).dictionary();
    EXPECT_TRUE(first.isEmpty());
    const bang::Dictionary& second = frames->array().get(1).dictionary();
    EXPECT_EQ(second.lookup(Symbol(u"position"))->number(), 0.5f);
    EXPECT_EQ(math_test::numbersText(*second.lookup(Symbol(u"color"))), "[0 0 1 1]");

    // What was written reads back as the same gradient.
    ColorGradient again;
    again.read(data);
    ASSERT_EQ(again.numKeys(), 2u);
    // Comparing at 0.25, between the two keys, checks that the keys read back blend the same way.
    EXPECT_EQ(again.evaluate(0.25f), gradient.evaluate(0.25f));
}

TEST(ColorGradientTest, CopiesOwnTheirKeys) {
    ColorGradient gradient;
    gradient.read(gradientData({key(0.2f, RED), key(0.8f, BLUE)}));
    ColorGradient copy(gradient);
    // Deleting the original's keys leaves the copy's keys intact, so the copy holds keys of its
    // own.
    gradient.deleteKeys();
    EXPECT_EQ(gradient.numKeys(), 0u);
    ASSERT_EQ(copy.numKeys(), 2u);
    EXPECT_EQ(copy.evaluate(0.9f), BLUE);
    // Assigning a gradient to itself must keep its keys.
    copy = copy;
    EXPECT_EQ(copy.numKeys(), 2u);
    gradient = copy;
    // After assignment the target holds different key objects with the same values.
    EXPECT_NE(gradient.key(0), copy.key(0));
    EXPECT_EQ(gradient.key(0)->m_color, RED);
}

}  // namespace
