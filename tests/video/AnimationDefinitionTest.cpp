// Animation definitions beyond their dictionary form: the animation record,
// the constants and lists by name and number, copies, definition tables, and
// the animation state's components and dictionary form.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "file/Serialization.h"
#include "math/AnimatedVector2D.h"
#include "math/Frame.h"
#include "math/FrameList.h"
#include "math/KeyFrameTestSupport.h"
#include "math/MathTestSupport.h"
#include "video/AnimationDefinition.h"
#include "video/AnimationDefinitionTable.h"
#include "video/AnimationState.h"

namespace {

using animation::AnimationDefinition;
using animation::AnimationState;
using key_frame_test::fixedList;
using key_frame_test::scriptDictionary;
using math_test::Bytes;
using math_test::logOf;
using math_test::written;

// Every channel driven by fixed frames: colour, both scale lists, translation
// and rotation.
const char16_t* const BUSY =
    u"(initialColor: [1 0.5 0.25 1] initialScale: [2 3] initialTranslation: [-4 5] initialRotation: 45 "
    u"channels: ("
    u" colorA: (frames: [(time: 0 value: 1) (time: 2 value: 0)])"
    u" scale: (loop: 'true' frames: [(time: 0 value: 1) (time: 1 tween: 'easeIn' value: 2) (time: 3 value: 1)])"
    u" scaleY: (frames: [(time: 0 value: 4)])"
    u" translationX: (frames: [(time: 0.5 tween: 'immediate' value: 7) (time: 1.5 value: 8)])"
    u" rotation: (frames: [(time: 0 value: 0) (time: 4 value: 360)])))";

// Returns the hex text of the record that serialize writes, so it can be compared with byte
// strings such as "02 01 00 00 80 3F" or with math_test::hex of a raw record.
std::string definitionRecord(const AnimationDefinition& definition) {
    return written([&](std::FILE* f) { return definition.serialize(f); });
}

// The record's raw bytes, to read back.
std::string rawRecordOf(const std::function<bool(std::FILE*)>& write) {
    // Writes the record to a file in a temporary directory and returns the raw bytes, which Bytes
    // then wraps as a buffer for deserialize.
    testing_support::TempDir dir;
    return testing_support::writtenBytes(write, dir.file("record.bin"));
}

// Each time gets fresh states, so nothing left over from an earlier evaluation can make the two
// definitions look alike.
void expectSameAt(const AnimationDefinition& a, const AnimationDefinition& b, std::initializer_list<float> times) {
    for (float t : times) {
        // Two states per time, one for each definition.
        AnimationState sa, sb;
        a.evaluate(t, sa);
        b.evaluate(t, sb);
        EXPECT_TRUE(sa.equals(sb)) << "at " << t;
    }
}

TEST(AnimationDefinitionTest, ADefaultDefinitionIsStoredWithItsScaleAlone) {
    AnimationDefinition definition;
    EXPECT_FALSE(definition.isEmpty());
    // Each 00 00 80 3F is 1.0f as a little-endian IEEE float, so the default record carries the
    // scale (1, 1) after its lead byte.
    EXPECT_EQ(definitionRecord(definition), "02 01 00 00 80 3F 00 00 80 3F");

    // A rotation alone: the scale, then the rotation.
    AnimationDefinition turned;
    turned.read(scriptDictionary(u"(initialRotation: 90)"));
    // The lead byte goes from 02 to 0A once a rotation is stored, and 00 00 B4 42 is 90.0f
    // appended after the scale.
    EXPECT_EQ(definitionRecord(turned), "0A 01 00 00 80 3F 00 00 80 3F 01 00 00 B4 42");

    // Scale (0, 0) without lists is empty, and so is the whole definition.
    AnimationDefinition flat;
    flat.read(scriptDictionary(u"(initialScale: [0 0])"));
    EXPECT_TRUE(flat.isEmpty());
    // The whole record is a single zero lead byte with no values after it.
    EXPECT_EQ(definitionRecord(flat), "00");
}

TEST(AnimationDefinitionTest, RecordsRoundTripByteForByte) {
    AnimationDefinition busy;
    busy.read(scriptDictionary(BUSY));
    AnimationDefinition flat;
    flat.read(scriptDictionary(u"(initialScale: [0 0] initialColor: [0 0 0 1])"));
    for (const AnimationDefinition* original : {&busy, &flat}) {
        const std::string raw = rawRecordOf([&](std::FILE* f) { return original->serialize(f); });
        Bytes bytes(raw);
        AnimationDefinition back;
        // Before back is filled from the record, it gets a rotation and a colorR list, so the test
        // shows that deserialize replaces every earlier value rather than merging into them.
        back.read(scriptDictionary(u"(initialRotation: 12 channels: (colorR: (frames: [(time: 0 value: 0)])))"));
        ASSERT_TRUE(back.deserialize(bytes.buffer));
        // The buffer must be used up exactly, neither short nor long of the record.
        EXPECT_TRUE(bytes.buffer.atEnd());
        EXPECT_EQ(definitionRecord(back), math_test::hex(raw));
        EXPECT_EQ(back.channel(Symbol(u"colorR")), nullptr);   // what was there before is gone
        expectSameAt(*original, back, {0.0f, 0.25f, 0.75f, 1.5f, 2.5f, 3.5f, 10.0f});
    }
    // The scale left out of a record stays (0, 0).
    AnimationState state;
    // A record of one zero byte is accepted, but the scale then stays (0, 0) instead of the
    // default (1, 1).
    Bytes empty(std::string(1, '\0'));
    AnimationDefinition back;
    ASSERT_TRUE(back.deserialize(empty.buffer));
    back.evaluate(0, state);
    EXPECT_EQ(state.scale, math::Vector2D(0, 0));
}

TEST(AnimationDefinitionTest, ABadRecordIsRefusedAndAnUnstorableListWritesNothing) {
    AnimationDefinition busy;
    busy.read(scriptDictionary(BUSY));
    const std::string raw = rawRecordOf([&](std::FILE* f) { return busy.serialize(f); });
    // The record is cut to nothing, to one byte, to seven bytes, to half its length and to one
    // byte short; each cut must be refused with something logged.
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{7}, raw.size() / 2, raw.size() - 1}) {
        Bytes cut(raw.substr(0, length));
        AnimationDefinition back;
        std::string log = logOf([&] { EXPECT_FALSE(back.deserialize(cut.buffer)) << length; });
        EXPECT_NE(log, "") << length;
    }

    AnimationDefinition adding;
    // A list from addingList has no binary form, so the definition must refuse to serialize, log
    // one line and leave the file empty.
    adding.setChannel(Symbol(u"translationY"), key_frame_test::addingList(3));
    EXPECT_FALSE(adding.hasBinaryForm());
    std::string log;
    const std::string bytes = written([&](std::FILE* f) {
        bool ok = true;
        log = logOf([&] { ok = adding.serialize(f); });
        return !ok;
    });
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(math_test::countLines(log), 1) << log;
}

TEST(AnimationDefinitionTest, ListsByNumber) {
    // The channel number i matches names[i]; translation takes 0 and 1, rotation 2, scale 3 and 4,
    // and colour 5 to 8.
    const char16_t* const names[] = {u"translationX", u"translationY", u"rotation", u"scaleX", u"scaleY",
                                     u"colorR",       u"colorG",       u"colorB",   u"colorA"};
    AnimationDefinition definition;
    for (int i = 0; i < 9; ++i) {
        // Each list holds the constant i, so evaluating reads back the channel's own number:
        // translation (0, 1), rotation 2, scale (3, 4), colour (5, 6, 7, 8).
        math::FrameList* list = fixedList({{0, static_cast<float>(i)}});
        definition.setChannelAt(i, list);
        EXPECT_EQ(definition.channel(Symbol(names[i])), list) << i;
        EXPECT_EQ(definition.channelAt(i), list) << i;
    }
    EXPECT_EQ(definition.channel(Symbol(u"scale")), nullptr);   // "scale" has no number
    // The numbers -1, 9 and 100 all fall outside 0 to 8.
    for (int i : {-1, 9, 100}) {
        EXPECT_EQ(definition.channelAt(i), nullptr) << i;
        definition.setChannelAt(i, fixedList({{0, 1}}));   // deleted, nothing set
    }
    AnimationState state;
    definition.evaluate(1, state);
    EXPECT_EQ(state.translation, math::Vector2D(0, 1));
    EXPECT_EQ(state.rotation, 2);
    EXPECT_EQ(state.scale, math::Vector2D(3, 4));
    EXPECT_EQ(state.color, Color(5, 6, 7, 8));
}

TEST(AnimationDefinitionTest, ConstantsByName) {
    AnimationDefinition definition;
    // The nine component names map to single constants; "scale", "color" and "wobble" read 0, and
    // setting one of them leaves it at 0.
    definition.read(scriptDictionary(
        u"(initialColor: [0.1 0.2 0.3 0.4] initialScale: [2 3] initialTranslation: [4 5] initialRotation: 6)"));
    const struct {
        const char16_t* name;
        float value;
        bool known;
    } cases[] = {{u"colorR", 0.1f, true},     {u"colorG", 0.2f, true},      {u"colorB", 0.3f, true},
                 {u"colorA", 0.4f, true},     {u"scaleX", 2, true},         {u"scaleY", 3, true},
                 {u"translationX", 4, true},  {u"translationY", 5, true},   {u"rotation", 6, true},
                 {u"scale", 0, false},        {u"color", 0, false},         {u"wobble", 0, false}};
    for (const auto& c : cases) {
        const Symbol name(c.name);
        EXPECT_EQ(definition.initialValue(name), c.value) << String(name.text()).toUtf8();
        AnimationDefinition changed;
        // Each case starts from a copy, so every change is made against the original constants.
        changed.copyFrom(definition);
        changed.setInitialValue(name, 42);
        EXPECT_EQ(changed.initialValue(name), c.known ? 42 : 0) << String(name.text()).toUtf8();
        // Only that component changed.
        AnimationState expected;
        definition.evaluate(0, expected);
        // The expected state is the original one with only this component set to 42; an unknown
        // name leaves it unchanged.
        expected.setValue(name, 42);
        AnimationState state;
        changed.evaluate(0, state);
        EXPECT_TRUE(state.equals(expected)) << String(name.text()).toUtf8();
    }
}

TEST(AnimationDefinitionTest, DurationLoopingAndReset) {
    AnimationDefinition definition;
    EXPECT_EQ(definition.duration(), 0);
    EXPECT_FALSE(definition.isLooping());
    definition.read(scriptDictionary(BUSY));
    // The duration is the latest frame time over all lists: colorA ends at 2, scale at 3,
    // translationX at 1.5 and rotation at 4.
    EXPECT_EQ(definition.duration(), 4);   // the rotation's
    EXPECT_TRUE(definition.isLooping());   // the scale's shared list loops

    definition.reset();
    EXPECT_EQ(definition.duration(), 0);
    EXPECT_FALSE(definition.isLooping());
    for (int i = 0; i < 9; ++i) EXPECT_EQ(definition.channelAt(i), nullptr) << i;
    EXPECT_EQ(definition.channel(Symbol(u"scale")), nullptr);
    AnimationState state;
    // A stray rotation shows that evaluating after reset writes every field back to its default,
    // not only the fields that lists drive.
    state.rotation = 3;
    definition.evaluate(1, state);
    EXPECT_TRUE(state.equals(AnimationState()));
    bang::Dictionary form;
    definition.write(form);
    EXPECT_TRUE(form.isEmpty());
}

TEST(AnimationDefinitionTest, CopiesKeepEveryKindOfFrameAndTheSharedTranslationList) {
    AnimationDefinition wobbling;
    wobbling.read(scriptDictionary(
        u"(channels: (rotation: (frames: [(time: 0 value: 10)"
        u" (type: 'oscillatorFrame' time: 1 magnitude: 5 frequency: 3) (type: 'finalFrame' time: 2)])))"));
    auto copy = std::make_unique<AnimationDefinition>();
    copy->copyFrom(wobbling);
    AnimationState state;
    copy->evaluate(1.5f, state);
    // The oscillator frame starts at time 1, so at 1.5 it has run 0.5 and adds 5 times sin(0.5 ×
    // 3) to the constant 10 carried in from the first frame.
    EXPECT_FLOAT_EQ(state.rotation, 10 + 5 * std::sin(0.5f * 3));
    expectSameAt(wobbling, *copy, {0.5f, 1.25f, 1.75f});

    // The translation's shared list has no channel name; a record can hold it.
    animation::AnimatedVector2D sliding;
    sliding.setFrames(fixedList({{0, 0}, {1, 10}}));
    // The record is built by hand: a lead byte of 4, then the AnimatedVector2D's own record of a
    // list that runs from 0 to 10 over one second.
    const std::string raw =
        rawRecordOf([&](std::FILE* f) { return file::serializeUChar(4, f) && sliding.serialize(f); });
    Bytes bytes(raw);
    AnimationDefinition slide;
    ASSERT_TRUE(slide.deserialize(bytes.buffer));
    copy->copyFrom(slide);
    copy->evaluate(0.5f, state);
    // Both components come from the one shared list, so halfway through it gives (5, 5).
    EXPECT_EQ(state.translation, math::Vector2D(5, 5));
    EXPECT_EQ(copy->channel(Symbol(u"rotation")), nullptr);   // the old lists are gone
    EXPECT_EQ(definitionRecord(*copy), math_test::hex(raw));
}

TEST(AnimationDefinitionTest, DefinitionTablesOwnADefinitionPerKey) {
    std::unique_ptr<animation::AnimationDefinitionTable> table;
    const std::string log = logOf([&] {
        // Only values that are dictionaries become definitions; "odd: 3" is skipped, and the log
        // names it.
        table = AnimationDefinition::readDefinitionTable(
            scriptDictionary(u"(spin: (initialRotation: 30) fade: (initialColor: [1 1 1 0.5]) odd: 3)"));
    });
    EXPECT_EQ(table->count(), 2u);
    EXPECT_NE(log.find("odd"), std::string::npos) << log;
    ASSERT_NE(table->find(Symbol(u"spin")), nullptr);
    EXPECT_EQ(table->find(Symbol(u"spin"))->initialValue(Symbol(u"rotation")), 30);
    ASSERT_NE(table->find(Symbol(u"fade")), nullptr);
    EXPECT_EQ(table->find(Symbol(u"fade"))->initialValue(Symbol(u"colorA")), 0.5f);
    EXPECT_EQ(table->find(Symbol(u"odd")), nullptr);
    EXPECT_EQ(table->find(Symbol(u"missing")), nullptr);

    // Storing under a name again replaces (and deletes) the old definition.
    table->insert(Symbol(u"spin"), new AnimationDefinition());
    EXPECT_EQ(table->count(), 2u);
    EXPECT_EQ(table->find(Symbol(u"spin"))->initialValue(Symbol(u"rotation")), 0);
}

TEST(AnimationStateTest, ComponentsAndDictionaryForm) {
    AnimationState state;
    const struct {
        const char16_t* name;
        float value;
    } components[] = {{u"colorR", 0.5f}, {u"colorG", 0.25f},     {u"colorB", 0.75f},
                      {u"colorA", 0.0f}, {u"scaleX", 2},         {u"scaleY", -1},
                      {u"translationX", 3}, {u"translationY", 4}, {u"rotation", 90}};
    for (const auto& c : components) state.setValue(Symbol(c.name), c.value);
    // A name that is not a component neither sets a field nor reads back anything but 0.
    state.setValue(Symbol(u"scale"), 7);   // not a component
    EXPECT_EQ(state.color, Color(0.5f, 0.25f, 0.75f, 0));
    EXPECT_EQ(state.scale, math::Vector2D(2, -1));
    EXPECT_EQ(state.translation, math::Vector2D(3, 4));
    EXPECT_EQ(state.rotation, 90);
    for (const auto& c : components) EXPECT_EQ(state.value(Symbol(c.name)), c.value) << String(c.name).toUtf8();
    EXPECT_EQ(state.value(Symbol(u"scale")), 0);

    bang::Dictionary form;
    state.write(form);
    // One key for each group (colour, scale, translation, rotation), since every group differs
    // from its default.
    EXPECT_EQ(form.keyVector().size(), 4u);
    AnimationState back;
    back.read(form);
    EXPECT_TRUE(back.equals(state));

    // Only what differs is written; absent keys keep the fields.
    AnimationState turned;
    turned.rotation = 45;
    bang::Dictionary turnedForm;
    turned.write(turnedForm);
    EXPECT_EQ(turnedForm.keyVector().size(), 1u);
    EXPECT_NE(turnedForm.lookup(Symbol(u"rotation")), nullptr);
    // back still has the scale (2, -1) from the first read, and the form holds only the rotation.
    back.read(turnedForm);
    EXPECT_EQ(back.rotation, 45);
    EXPECT_EQ(back.scale, math::Vector2D(2, -1));

    back.reset();
    EXPECT_TRUE(back.equals(AnimationState()));
    bang::Dictionary neutral;
    // A state reset to its defaults differs in nothing, so writing it adds no keys.
    back.write(neutral);
    EXPECT_TRUE(neutral.isEmpty());
}

}  // namespace
