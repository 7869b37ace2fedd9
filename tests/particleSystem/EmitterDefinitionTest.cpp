/*
 * Tests that an emitter definition reads and writes two forms, a tagged binary record and a script
 * dictionary, and that both forms give the same fields. Helpers build emitters from hex text or
 * dictionary text, write them back as hex or as a display string, and check the fields against
 * either the every-field set or the defaults. The binary tests cover round trips in the writer's
 * tag order, reading tags in any order with unknown tags skipped, short records that fail with a
 * log line, and billboard bytes kept as read. The dictionary tests cover leaving out defaults, the
 * charge-threshold floor, alignment symbols, per-component channels and rejecting unknown spout or
 * mover types.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bang/Dictionary.h"
#include "math/Frame.h"
#include "math/FrameList.h"
#include "math/KeyFrameTestSupport.h"
#include "particleSystem/Emitter.h"
#include "particleSystem/EmitterBillboard.h"
#include "particleSystem/Mover.h"
#include "particleSystem/ParticleTestSupport.h"
#include "particleSystem/Spout.h"

namespace {

using key_frame_test::scriptDictionary;
using particle_test::bytes;
using particle_test::Bytes;
using particle_test::countLines;
using particle_test::logOf;
using particle_test::sparkBillboard;
using particle_test::written;

// Every field away from its default, as a dictionary and as the emitter record
// the cache holds for it (tags in the written order 0 to 9, 11, 10, 12 to 19).
const char16_t* const EVERY_FIELD =
    u"(billboard: (prototype: 'spark') spout: (type: 'circle' radiusMax: 2) mover: (type: 'linear' drag: 0.5)"
    u" lifespan: 2 particleLifespan: 0.5 align: 'toVelocity' angleVariance: 10 angleIncrement: 45"
    u" scaleVariance: [0.5 0.25] velocityScalar: 2 initialVelocity: [0 1 0] randomInitialVelocity: 3"
    u" maxParticles: 100 initialParticles: 10 chargeThreshold: 0.1 particlesPerCharge: 5"
    u" initialColor: [1 0.5 0 1] initialScale: [2 2] initialRotation: 30"
    u" pointSpritesEnabled: 'true' pointSpriteAttenuation: [0.5 1 0] pointSpritesIn2D: 'true'"
    u" channels: (colorA: (frames: [(time: 0 value: 1) (time: 1 value: 0)])"
    u"            scale: (loop: 'true' frames: [(time: 0 value: 1.5 tween: 'easeIn')])))";

// Hex text of the record that matches EVERY_FIELD: the spark billboard, the spout, then each tag
// byte followed by its value, closed by FF. Tag 11 comes before tag 10 here, so a byte-for-byte
// round trip also proves the writer keeps that order.
std::string everyFieldRecord() {
    return sparkBillboard() +
           " 01 02 00 00 00 40"                           // spout: circle, radiusMax 2
           " 00 00 01 00 00 00 3F"                        // 0 mover: linear, drag 0.5
           " 01 00 00 00 40"                              // 1 lifespan 2
           " 02 00 00 00 3F"                              // 2 particleLifespan 0.5
           " 03 01 00 00 00"                              // 3 toVelocity
           " 04 00 00 20 41"                              // 4 angleVariance 10
           " 05 00 00 34 42"                              // 5 angleIncrement 45
           " 06 00 00 00 3F 00 00 80 3E"                  // 6 scaleVariance (0.5, 0.25)
           " 07 00 00 00 40"                              // 7 velocityScalar 2
           " 08 00 00 00 00 00 00 80 3F 00 00 00 00"      // 8 initialVelocity (0, 1, 0)
           " 09 00 00 40 40"                              // 9 randomInitialVelocity 3
           " 0B 64 00 00 00"                              // 11 maxParticles 100
           " 0A 0A 00 00 00"                              // 10 initialParticles 10
           " 0C CD CC CC 3D"                              // 12 chargeThreshold 0.1
           " 0D 05 00 00 00"                              // 13 particlesPerCharge 5
           " 0E 11 00 00 80 3F 00 00 00 3F 00 00 00 00 00 00 80 3F"   // 14 colour and its alpha list
           " 00 02 00 00 00 00 00 01 00 00 80 3F 00 00 80 3F 01 00 00 00 00"
           " 0F 03 00 00 00 40 00 00 00 40"               // 15 scale (2, 2) and a looping list for both
           " 01 01 00 00 00 00 00 03 00 00 C0 3F"
           " 10 01 00 00 F0 41"                           // 16 rotation 30
           " 11 01"                                       // 17
           " 12 00 00 00 3F 00 00 80 3F 00 00 00 00"      // 18
           " 13 01"                                       // 19
           " FF";
}

// Turns hex text into a buffer and deserializes it with no database. When success is expected, it
// also requires the whole buffer to be used, so a record with unread trailing bytes fails the
// test. On an expected failure it returns the emitter in whatever state the failed read left it.
std::unique_ptr<EmitterDefinition> fromRecord(const std::string& hex, bool expectOk = true) {
    auto emitter = std::make_unique<EmitterDefinition>();
    Bytes record(bytes(hex));
    EXPECT_EQ(emitter->deserialize(nullptr, record.buffer), expectOk) << hex;
    if (expectOk) {
        EXPECT_TRUE(record.buffer.atEnd()) << hex;
    }
    return emitter;
}

// Reads script text into a new emitter; a read that returns false fails the test, but the emitter
// is still returned.
std::unique_ptr<EmitterDefinition> fromDictionary(const char16_t* text) {
    auto emitter = std::make_unique<EmitterDefinition>();
    EXPECT_TRUE(emitter->read(nullptr, scriptDictionary(text)));
    return emitter;
}

// Serializes with no database and returns the bytes as hex text through the support helper
// `written`, so results compare directly with the hex literals in this file.
std::string recordOf(const EmitterDefinition& emitter) {
    return written([&](std::FILE* f) { return emitter.serialize(nullptr, f); });
}

// Writes the emitter into a fresh dictionary and renders it as display text, so the dictionary
// form can be compared as a string.
std::string displayOf(const EmitterDefinition& emitter) {
    bang::Dictionary out;
    emitter.write(out);
    return bang::Token(out).toDisplayString().toUtf8();
}

// The fields of EVERY_FIELD, whichever way they were read.
void expectEveryField(const EmitterDefinition& e) {
    // The assertion stops the check before the spout is dereferenced; the cast on the next lines
    // is only meaningful because the type name is checked to be circle.
    ASSERT_NE(e.spout(), nullptr);
    EXPECT_EQ(e.spout()->typeName(), Symbol(u"circle"));
    EXPECT_EQ(static_cast<SpoutCircle*>(e.spout())->radiusMax, 2);
    ASSERT_NE(e.mover(), nullptr);
    EXPECT_EQ(static_cast<MoverLinear*>(e.mover())->drag, 0.5f);
    EXPECT_EQ(e.lifespan(), 2);
    EXPECT_EQ(e.particleLifespan(), 0.5f);
    EXPECT_EQ(e.particleAlignment(), EmitterDefinition::ALIGN_TO_VELOCITY);
    EXPECT_EQ(e.angleVariance(), 10);
    EXPECT_EQ(e.angleIncrement(), 45);
    EXPECT_EQ(e.scaleVariance(), math::Vector2D(0.5f, 0.25f));
    EXPECT_EQ(e.velocityScalar(), 2);
    EXPECT_EQ(e.initialVelocity(), math::Vector3D(0, 1, 0));
    EXPECT_EQ(e.randomInitialVelocity(), 3);
    EXPECT_EQ(e.maxParticles(), 100);
    EXPECT_EQ(e.initialParticles(), 10u);
    EXPECT_EQ(e.chargeThreshold(), 0.1f);
    EXPECT_EQ(e.particlesPerCharge(), 5u);
    EXPECT_EQ(e.colorChannel().plainValue(), Color(1, 0.5f, 0, 1));
    // The colorA list runs from alpha 1 at time 0 to alpha 0 at time 1, so at age 0.25 the alpha
    // is 1 - 0.25 = 0.75, while the other components keep the initial colour.
    EXPECT_EQ(e.colorAt(0.25f), Color(1, 0.5f, 0, 0.75f));
    EXPECT_EQ(e.scaleChannel().plainValue(), math::Vector2D(2, 2));
    // The scale list loops and has one frame of value 1.5, so at age 3 both components read 1.5
    // rather than the initial (2, 2).
    EXPECT_EQ(e.scaleAt(3), math::Vector2D(1.5f, 1.5f));
    // No rotation channel is given, so every age returns the initial rotation of 30.
    EXPECT_EQ(e.rotationAt(3), 30);
    EXPECT_TRUE(e.pointSpritesEnabled());
    EXPECT_EQ(e.pointSpriteAttenuation(), math::Vector3D(0.5f, 1, 0));
    EXPECT_TRUE(e.pointSpritesIn2D());
}

// Defaults that a fresh emitter and a near-empty record must both show; lifespan and maxParticles
// both read back as -1.
void expectDefaults(const EmitterDefinition& e) {
    EXPECT_EQ(e.mover(), nullptr);
    EXPECT_EQ(e.lifespan(), -1);
    EXPECT_EQ(e.particleLifespan(), 1);
    EXPECT_EQ(e.particleAlignment(), EmitterDefinition::ALIGN_NONE);
    EXPECT_EQ(e.angleVariance(), 0);
    EXPECT_EQ(e.angleIncrement(), 0);
    EXPECT_EQ(e.scaleVariance(), math::Vector2D());
    EXPECT_EQ(e.velocityScalar(), 1);
    EXPECT_EQ(e.initialVelocity(), math::Vector3D());
    EXPECT_EQ(e.randomInitialVelocity(), 0);
    EXPECT_EQ(e.initialParticles(), 0u);
    EXPECT_EQ(e.maxParticles(), -1);
    EXPECT_EQ(e.chargeThreshold(), 0.033f);
    EXPECT_EQ(e.particlesPerCharge(), 1u);
    EXPECT_EQ(e.colorAt(5), Color());
    EXPECT_EQ(e.scaleAt(5), math::Vector2D(1, 1));
    EXPECT_EQ(e.rotationAt(5), 0);
    // The scale channel is checked through frames() being null, while colour and rotation are
    // checked with isEmpty().
    EXPECT_TRUE(e.colorChannel().isEmpty());
    EXPECT_EQ(e.scaleChannel().frames(), nullptr);
    EXPECT_TRUE(e.rotationChannel().isEmpty());
    EXPECT_FALSE(e.pointSpritesEnabled());
    EXPECT_EQ(e.pointSpriteAttenuation(), math::Vector3D(1, 0, 0));
    EXPECT_FALSE(e.pointSpritesIn2D());
}

// ---- binary record --------------------------------------------------------------

TEST(EmitterDefinitionTest, HandMadeDefaultRecordReadsAsDefaults) {
    // A constructed emitter and one read from a record holding only the billboard and a kind-0
    // spout must both match the same defaults.
    EmitterDefinition fresh;
    expectDefaults(fresh);
    auto emitter = fromRecord(sparkBillboard() + " 00 FF");
    expectDefaults(*emitter);
    ASSERT_NE(emitter->spout(), nullptr);
    // Kind 0 is the spout that the dictionary form later writes as type 'point'.
    EXPECT_EQ(emitter->spout()->kind(), 0);
    ASSERT_NE(emitter->billboard(), nullptr);
    EXPECT_EQ(emitter->billboard()->name(), Symbol(u"spark"));
    EXPECT_TRUE(emitter->billboard()->namesPrototype());
    // Written back: the usual initial scale (1, 1) is always stored.
    EXPECT_EQ(recordOf(*emitter), sparkBillboard() + " 00 0F 01 00 00 80 3F 00 00 80 3F FF");
}

TEST(EmitterDefinitionTest, EveryFieldRoundTripsByteForByteInTagOrder) {
    // Reading the full record must give every field, and writing it must reproduce every byte,
    // including tag 11 before tag 10.
    auto emitter = fromRecord(everyFieldRecord());
    expectEveryField(*emitter);
    EXPECT_EQ(recordOf(*emitter), everyFieldRecord());
}

TEST(EmitterDefinitionTest, TagsReadInAnyOrderAndUnknownTagsAreSkipped) {
    // Tag 4D has no payload and C8 is unknown; reading must still succeed and use every byte.
    const std::string shuffled = sparkBillboard() +
                                 " 00"
                                 " 4D"                                     // carries nothing
                                 " 0A 0A 00 00 00 0B 64 00 00 00"          // 10 before 11
                                 " 13 01 01 00 00 00 40 C8"                // 19, 1, an unknown tag
                                 " 10 01 00 00 F0 41 03 01 00 00 00 FF";   // 16, 3
    auto emitter = fromRecord(shuffled);
    EXPECT_EQ(emitter->initialParticles(), 10u);
    EXPECT_EQ(emitter->maxParticles(), 100);
    EXPECT_TRUE(emitter->pointSpritesIn2D());
    EXPECT_EQ(emitter->lifespan(), 2);
    EXPECT_EQ(emitter->rotationAt(0), 30);
    EXPECT_EQ(emitter->particleAlignment(), 1);
    // The output follows the writer's fixed order (1, 3, 11, 10, 15, 16, 19), not the order the
    // tags were read in. Unknown tags are dropped, and the initial scale (tag 15) is added.
    EXPECT_EQ(recordOf(*emitter), sparkBillboard() +
                                      " 00 01 00 00 00 40 03 01 00 00 00 0B 64 00 00 00 0A 0A 00 00 00"
                                      " 0F 01 00 00 80 3F 00 00 80 3F 10 01 00 00 F0 41 13 01 FF");
}

// A scale value of (0, 0) with no frames is not written at all, so reading the written record
// gives the default (1, 1). The value therefore changes across one round trip.
TEST(EmitterDefinitionTest, InitialScaleZeroWithoutFramesReadsBackAsOne) {
    // A stored scale channel is read into a fresh value: (0, 0) unless the record gives it.
    auto zero = fromRecord(sparkBillboard() + " 00 0F 00 FF");
    EXPECT_EQ(zero->scaleAt(0), math::Vector2D(0, 0));
    const std::string rewritten = recordOf(*zero);
    EXPECT_EQ(rewritten, sparkBillboard() + " 00 FF");
    EXPECT_EQ(fromRecord(rewritten)->scaleAt(0), math::Vector2D(1, 1));

    // With frames the zero value survives.
    const std::string framed = sparkBillboard() + " 00 0F 08 00 01 00 00 00 00 00 01 00 00 80 3F FF";
    auto withFrames = fromRecord(framed);
    EXPECT_EQ(withFrames->scaleChannel().plainValue(), math::Vector2D(0, 0));
    // At age 1 only the second component follows the frame list; the first keeps the plain value
    // 0.
    EXPECT_EQ(withFrames->scaleAt(1), math::Vector2D(0, 1));
    EXPECT_EQ(recordOf(*withFrames), framed);
}

// Each proper prefix of the full record, from zero bytes up to one byte short, must make
// deserialize return false and log at least one line. One scratch buffer is reused for every
// length.
TEST(EmitterDefinitionTest, DamagedRecordsFailCleanly) {
    const std::string whole = bytes(everyFieldRecord());
    particle_test::ScratchBuffer scratch;
    for (std::size_t length = 0; length < whole.size(); ++length) {
        file::BufferBinary& record = scratch.load(whole.substr(0, length));
        EmitterDefinition emitter;
        bool ok = true;
        const std::string log = logOf([&] { ok = emitter.deserialize(nullptr, record); });
        EXPECT_FALSE(ok) << length;
        EXPECT_GE(countLines(log), 1) << length;
    }
    // Each of these tails carries a kind value the reader does not know, and each must reject the
    // whole record.
    const char* unknownKinds[] = {" 07 FF", " 00 00 05 00 FF", " 04 00 FF"};
    for (const char* tail : unknownKinds) {
        Bytes record(bytes(sparkBillboard() + tail));
        EmitterDefinition emitter;
        bool ok = true;
        logOf([&] { ok = emitter.deserialize(nullptr, record.buffer); });
        EXPECT_FALSE(ok) << tail;
    }
}

// Billboards read from records are written back exactly as they were read.
TEST(EmitterDefinitionTest, BillboardRecordsAreKeptByteForByte) {
    const char* billboards[] = {
        "00 00 FF",                                          // no name
        "00 02 74 00 78 00 00 00 09 03 FF",                  // a texture name of two-byte characters, flip
        "01 01 61 00 06 00 00 00 00 00 00 80 3F 00 00 80 3F 00 00 80 3F 00 00 80 3F 00 00 00 00 00 00 00 3F "
        "00 00 00 00 0E 01 0F 01 FF",                        // texture coordinates, depth test and write
    };
    for (const char* billboard : billboards) {
        // Appends a kind-0 spout and the initial scale (1, 1) that the writer always stores, so
        // the written record should equal the input.
        const std::string record = std::string(billboard) + " 00 0F 01 00 00 80 3F 00 00 80 3F FF";
        EXPECT_EQ(recordOf(*fromRecord(record)), record);
    }
    auto texture = fromRecord(std::string(billboards[1]) + " 00 FF");
    EXPECT_FALSE(texture->billboard()->namesPrototype());
    EXPECT_EQ(texture->billboard()->recordName(), Symbol(u"tx"));
    // expectOk is false, so the end-of-buffer check is skipped for this failing record.
    fromRecord("01 03 61 00 FF 00 FF", false);   // a name width of 3
}

// A billboard given as text, with the same prototype and settings as the spark record, is written
// with that record's bytes.
TEST(EmitterDefinitionTest, EmittersReadFromTextWriteTheirBillboardsOwnRecord) {
    // The every-field emitter from text, its billboard as the spark record holds
    // it (the record's tag 40, which carries nothing, is not written again).
    std::u16string text = EVERY_FIELD;
    const std::u16string prototype = u"(prototype: 'spark')";
    // Adds to the billboard the initial colour and alignment that the spark record carries.
    text.replace(text.find(prototype), prototype.size(),
                 u"(prototype: 'spark' initialColor: [1 0.5 0 1] alignment: 'faceCamera')");
    std::unique_ptr<EmitterDefinition> fromText;
    logOf([&] { fromText = fromDictionary(text.c_str()); });   // no database holds the prototype
    EXPECT_TRUE(fromText->canSerialize());
    std::string expected = everyFieldRecord();
    // find takes the first "28 ", which must be the billboard's tag; three characters are removed:
    // the two hex digits and the space.
    expected.erase(expected.find("28 "), 3);
    std::string record;
    logOf([&] { record = recordOf(*fromText); });
    EXPECT_EQ(record, expected);

    // An emitter without a billboard is written with an empty one.
    auto bare = fromDictionary(u"(spout: (type: 'point'))");
    // The empty billboard is "00 00 FF", followed by the point spout and the stored scale (1, 1).
    EXPECT_EQ(recordOf(*bare), "00 00 FF 00 0F 01 00 00 80 3F 00 00 80 3F FF");
    auto back = fromRecord(recordOf(*bare));
    ASSERT_NE(back->billboard(), nullptr);
    // Reading that record back gives a billboard object with no texture.
    EXPECT_EQ(back->billboard()->texture(), nullptr);
}

TEST(EmitterDefinitionTest, EmittersWithoutABinaryFormAreNotWritten) {
    auto valueFrames = fromRecord(sparkBillboard() + " 00 FF");
    auto* list = new math::FrameList();
    list->add(new math::ValueFrame());
    // A ValueFrame in the rotation channel leaves the emitter with no binary form, so canSerialize
    // reports false.
    valueFrames->setChannel(Symbol(u"rotation"), list);
    EXPECT_FALSE(valueFrames->canSerialize());

    std::string log;
    const std::string hex = written([&](std::FILE* f) {
        bool ok = true;
        // Serializing must fail, write no bytes, and log exactly one line.
        log = logOf([&] { ok = valueFrames->serialize(nullptr, f); });
        return !ok;
    });
    EXPECT_EQ(hex, "");
    EXPECT_EQ(countLines(log), 1) << log;
}

// ---- dictionary form ------------------------------------------------------------

TEST(EmitterDefinitionTest, DictionaryReadsEveryFieldAsTheRecordDoes) {
    // The text form must give the same fields as the record form.
    auto emitter = fromDictionary(EVERY_FIELD);
    expectEveryField(*emitter);
    auto fromBinary = fromRecord(everyFieldRecord());
    // The curves are compared at several ages, including age 2.0, which is past the end of the
    // colour list, and ages where the looping scale list is in use.
    for (float age : {0.0f, 0.3f, 0.9f, 2.0f}) {
        EXPECT_EQ(emitter->colorAt(age), fromBinary->colorAt(age)) << age;
        EXPECT_EQ(emitter->scaleAt(age), fromBinary->scaleAt(age)) << age;
        EXPECT_EQ(emitter->rotationAt(age), fromBinary->rotationAt(age)) << age;
    }

    // Written and read again, it writes the same dictionary.
    bang::Dictionary out;
    emitter->write(out);
    EmitterDefinition again;
    ASSERT_TRUE(again.read(nullptr, out));
    expectEveryField(again);
    EXPECT_EQ(displayOf(again), displayOf(*emitter));
    // The alpha channel is written back under the key colorA.
    EXPECT_NE(displayOf(again).find("channels: (colorA: "), std::string::npos) << displayOf(again);
}

// Fields left at their defaults are not written; the billboard and spout are always written.
TEST(EmitterDefinitionTest, WritingLeavesOutDefaults) {
    EXPECT_EQ(displayOf(*fromDictionary(u"(billboard: (prototype: 'spark') spout: (type: 'point'))")),
              "(billboard: (prototype: 'spark') spout: (type: 'point'))");
    // A billboard known only from its record writes its name.
    EXPECT_EQ(displayOf(*fromRecord(sparkBillboard() + " 00 FF")),
              "(billboard: (prototype: 'spark') spout: (type: 'point'))");
    // Alignment: "none" is never written.
    auto none = fromDictionary(u"(spout: (type: 'point') align: 'none' initialScale: [1 1] chargeThreshold: 0.033)");
    EXPECT_EQ(displayOf(*none), "(billboard: () spout: (type: 'point'))");
}

// Thresholds at or below 0.0001 are raised to 0.0001, and a missing key gives 0.033.
TEST(EmitterDefinitionTest, ChargeThresholdNeverFallsToZero) {
    const struct {
        const char16_t* source;
        float threshold;
    } cases[] = {
        {u"(chargeThreshold: 0)", 0.0001f},
        {u"(chargeThreshold: -5)", 0.0001f},
        {u"(chargeThreshold: 0.00001)", 0.0001f},
        {u"(chargeThreshold: 0.5)", 0.5f},
        {u"()", 0.033f},
    };
    for (const auto& c : cases) EXPECT_EQ(fromDictionary(c.source)->chargeThreshold(), c.threshold);

    // The binary cache's threshold (tag 12) is read the same way.
    const struct {
        const char* bytes;
        float threshold;
    } records[] = {
        {"00 00 00 00", 0.0001f},   // 0
        {"00 00 80 BF", 0.0001f},   // -1
        {"00 00 C0 7F", 0.0001f},   // not a number
        {"17 B7 D1 38", 0.0001f},   // 0.0001
        {"00 00 00 3F", 0.5f},
    };
    for (const auto& r : records) {
        // Tag 0C is 12, followed by the four threshold bytes. Zero, negative and not-a-number
        // values are floored just as in the text form.
        auto emitter = fromRecord(sparkBillboard() + " 00 0C " + r.bytes + " FF");
        EXPECT_EQ(emitter->chargeThreshold(), r.threshold) << r.bytes;
    }
}

TEST(EmitterDefinitionTest, AlignmentSymbols) {
    EmitterDefinition emitter;
    // The same emitter is read three times, and each read replaces the alignment left by the one
    // before.
    emitter.read(nullptr, scriptDictionary(u"(align: 'toVelocity')"));
    EXPECT_EQ(emitter.particleAlignment(), 1);
    emitter.read(nullptr, scriptDictionary(u"(align: 'sideways')"));
    EXPECT_EQ(emitter.particleAlignment(), 1);
    emitter.read(nullptr, scriptDictionary(u"(align: 'none')"));
    EXPECT_EQ(emitter.particleAlignment(), 0);
}

TEST(EmitterDefinitionTest, ChannelsDriveTheirOwnComponents) {
    auto scaleY = fromDictionary(u"(initialScale: [2 3] channels: (scaleY: (frames: [(time: 0 value: 5)])))");
    // Only the second component follows scaleY, so the result is (2, 5): the initial X of 2 stays,
    // and Y becomes the frame value 5.
    EXPECT_EQ(scaleY->scaleAt(1), math::Vector2D(2, 5));

    auto both = fromDictionary(
        u"(initialScale: [2 3] channels: (scale: (frames: [(type: 'valueFrame' time: 0 value: 1) "
        u"(type: 'finalFrame' time: 1)]) scaleX: (frames: [(time: 0 value: 7)])))");
    // scaleX sets X to 7, and the scale list leaves Y at 4 at age 1, starting from the initial 3.
    EXPECT_EQ(both->scaleAt(1), math::Vector2D(7, 4));

    auto colours = fromDictionary(
        u"(initialColor: [0.5 0.5 0.5 1] initialRotation: 10 channels: (colorR: (frames: [(time: 0 value: 1)]) "
        u"rotation: (frames: [(type: 'valueFrame' time: 0 value: 90 tween: 'immediate')])))");
    // colorR's frame value 1 replaces the initial red of 0.5; the other components stay as given.
    EXPECT_EQ(colours->colorAt(0), Color(1, 0.5f, 0.5f, 1));
    // The rotation frame of 90 combines with the initial rotation of 10 to give 100.
    EXPECT_EQ(colours->rotationAt(0), 100);
    // channel() returns only channels that were given; an untouched component gives null.
    EXPECT_NE(colours->channel(Symbol(u"colorR")), nullptr);
    EXPECT_EQ(colours->channel(Symbol(u"colorG")), nullptr);

    // A channel name the emitter does not have is read and dropped.
    auto unknown = fromDictionary(u"(channels: (wobble: (frames: [(time: 0 value: 1)])))");
    EXPECT_EQ(unknown->channel(Symbol(u"wobble")), nullptr);
    EXPECT_EQ(displayOf(*unknown), "(billboard: () spout: (type: 'point'))");
}

// Bad values are logged, one line each, and leave their fields at the defaults, but read still
// returns true and later valid keys such as maxParticles are still applied.
TEST(EmitterDefinitionTest, BadValuesAreReportedAndLeaveTheField) {
    EmitterDefinition emitter;
    std::string log = logOf([&] {
        EXPECT_TRUE(
            emitter.read(nullptr, scriptDictionary(u"(lifespan: 'long' initialVelocity: [1] maxParticles: 4)")));
    });
    EXPECT_EQ(emitter.lifespan(), -1);
    EXPECT_EQ(emitter.initialVelocity(), math::Vector3D());
    EXPECT_EQ(emitter.maxParticles(), 4);
    EXPECT_EQ(countLines(log), 2) << log;

    // An unknown spout or mover type rejects the emitter.
    for (const char16_t* text : {u"(spout: (type: 'fountain'))", u"(spout: (type: 'point') mover: (type: 'orbit'))"}) {
        EmitterDefinition rejected;
        bool ok = true;
        log = logOf([&] { ok = rejected.read(nullptr, scriptDictionary(text)); });
        EXPECT_FALSE(ok) << String(text).toUtf8();
        EXPECT_NE(log.find("rejected"), std::string::npos) << log;
    }
}

}  // namespace
