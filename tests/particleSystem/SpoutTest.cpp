/*
 * Checks the spouts that place a newborn particle around its system: point, circle, sphere and
 * box. The offsets helper seeds the run-time random generator, emits n particles from a Place at
 * SYSTEM and returns each birth point minus that position. Each shape is therefore checked as
 * offsets from the system, and runs with the same seed repeat exactly. Further tests cover the
 * dictionary written back from script text, with default values left out. They also cover each
 * type's binary record and its round trip, and damaged records that yield no spout and at least
 * one log line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "math/KeyFrameTestSupport.h"
#include "particleSystem/Particle.h"
#include "particleSystem/ParticleTestSupport.h"
#include "particleSystem/Spout.h"
#include "platform/RuntimeRandom.h"

namespace {

using key_frame_test::scriptDictionary;
using particle_test::bytes;
using particle_test::Bytes;
using particle_test::Place;
using particle_test::written;

// A position away from the origin, so an offset that ignored the system's position would show up
// as a failure.
const math::Vector3D SYSTEM(10, 20, 30);

// The birth offsets of n particles from the system's position, on a fixed seed.
std::vector<math::Vector3D> offsets(const Spout& spout, unsigned n, std::uint32_t seed = 7) {
    // Seeding on every call is what makes two calls with the same spout and seed return equal
    // vectors.
    platform::seedRuntimeRandom(seed);
    const Place system(SYSTEM);
    std::vector<math::Vector3D> result;
    for (unsigned i = 0; i < n; ++i) {
        Particle particle;
        // The particle starts at the system's position, so the returned difference is only what
        // emit added.
        particle.position = system.position();
        spout.emit(system, particle);
        result.push_back(particle.position - SYSTEM);
    }
    return result;
}

// Downcasts a spout made from script text. The release happens only when the cast succeeded:
// ownership then passes to the returned pointer, and a spout of the wrong class is deleted by its
// unique_ptr while null is returned.
template <class T>
std::unique_ptr<T> spoutFrom(const char16_t* text) {
    std::unique_ptr<Spout> spout(Spout::create(scriptDictionary(text)));
    auto* typed = dynamic_cast<T*>(spout.get());
    EXPECT_NE(typed, nullptr) << "wrong spout class";
    if (typed) spout.release();
    return std::unique_ptr<T>(typed);
}

TEST(SpoutTest, PointAndZeroRadiiLeaveTheParticleAtTheSystem) {
    SpoutCircle circle;
    // radiusMin is above the default radiusMax, and the test still expects a zero offset.
    circle.radiusMin = 5;   // radiusMax 0: a point
    SpoutSphere sphere;
    sphere.radiusMin = 5;
    const SpoutPoint point;
    const SpoutBox box;   // extents (0, 0, 0)
    const Spout* spouts[] = {&point, &circle, &sphere, &box};
    for (const Spout* spout : spouts)
        for (const math::Vector3D& d : offsets(*spout, 20))
            EXPECT_EQ(d, math::Vector3D()) << spout->typeName().toString().toUtf8();
}

TEST(SpoutTest, CircleRingsInTheSystemPlane) {
    SpoutCircle ring;
    ring.radiusMin = 2;
    ring.radiusMax = 2;
    // Quadrant index is 0 or 1 by the sign of x, plus 0 or 2 by the sign of y; for example x = -1,
    // y = 1 gives 1. Each quadrant needs more than 60 of the 400 draws, where an even spread would
    // give 100.
    int quadrants[4] = {0, 0, 0, 0};
    for (const math::Vector3D& d : offsets(ring, 400)) {
        EXPECT_NEAR(std::hypot(d.x, d.y), 2.0, 1e-4);
        EXPECT_EQ(d.z, 0);
        ++quadrants[(d.x >= 0 ? 0 : 1) + (d.y >= 0 ? 0 : 2)];
    }
    for (int count : quadrants) EXPECT_GT(count, 60);

    // Stretching x by 2 and y by 0.5 turns the ring into an ellipse, and dividing back recovers
    // radius 2: (4, 0) gives 4 / 2 = 2, and (0, 1) gives 1 / 0.5 = 2.
    ring.scale = math::Vector2D(2, 0.5f);   // an ellipse
    for (const math::Vector3D& d : offsets(ring, 100)) EXPECT_NEAR(std::hypot(d.x / 2, d.y / 0.5), 2.0, 1e-4);

    SpoutCircle band;
    band.radiusMin = 1;
    band.radiusMax = 3;
    // Both start outside the 1 to 3 band, so the first sample sets them.
    float nearest = 10, farthest = 0;
    for (const math::Vector3D& d : offsets(band, 400)) {
        const float r = std::hypot(d.x, d.y);
        nearest = std::min(nearest, r);
        farthest = std::max(farthest, r);
    }
    // Within 1e-4 of the band and within 0.1 of each end, so draws must reach both the inner and
    // the outer radius.
    EXPECT_GE(nearest, 1 - 1e-4f);
    EXPECT_LT(nearest, 1.1f);
    EXPECT_LE(farthest, 3 + 1e-4f);
    EXPECT_GT(farthest, 2.9f);
}

TEST(SpoutTest, SphereShells) {
    SpoutSphere shell;
    shell.radiusMin = 1.5f;
    shell.radiusMax = 1.5f;
    bool below = false, above = false;
    for (const math::Vector3D& d : offsets(shell, 300)) {
        EXPECT_NEAR(d.length(), 1.5, 1e-4);
        // Seeing z below -1 and above 1 shows the shell leaves the x-y plane, unlike the circle.
        below = below || d.z < -1;
        above = above || d.z > 1;
    }
    EXPECT_TRUE(below && above);

    // A zero z scale flattens the shell, so points lie in the plane and no farther out than 1.5.
    shell.scale = math::Vector3D(1, 1, 0);   // flattened onto the x-y plane
    for (const math::Vector3D& d : offsets(shell, 50)) {
        EXPECT_EQ(d.z, 0);
        EXPECT_LE(std::hypot(d.x, d.y), 1.5 + 1e-4);
    }
}

TEST(SpoutTest, BoxSpreads) {
    // With extent 1 on x, a box that is not centred spans 0 to 2 and a centred one spans -1 to 1.
    // A negative extent mirrors the uncentred span to -2 to 0 but leaves the centred one at -1 to
    // 1.
    const struct {
        const char* name;
        math::Vector3D extents;
        bool centered;
        float low;
        float high;
    } cases[] = {
        {"not centred", math::Vector3D(1, 0, 0), false, 0, 2},
        {"centred", math::Vector3D(1, 0, 0), true, -1, 1},
        {"negative, not centred", math::Vector3D(-1, 0, 0), false, -2, 0},
        {"negative, centred", math::Vector3D(-1, 0, 0), true, -1, 1},
    };
    for (const auto& c : cases) {
        SpoutBox box;
        box.extents = c.extents;
        box.centered = c.centered;
        // Both start beyond every expected range, so the first sample sets them.
        float low = 10, high = -10;
        for (const math::Vector3D& d : offsets(box, 300)) {
            EXPECT_GE(d.x, c.low) << c.name;
            EXPECT_LE(d.x, c.high) << c.name;
            EXPECT_EQ(d.y, 0) << c.name;
            EXPECT_EQ(d.z, 0) << c.name;
            low = std::min(low, d.x);
            high = std::max(high, d.x);
        }
        // The draws must come within 0.1 of both ends, not only stay inside them.
        EXPECT_LT(low, c.low + 0.1f) << c.name;
        EXPECT_GT(high, c.high - 0.1f) << c.name;
    }
}

TEST(SpoutTest, BirthPointsFollowTheRunTimeGenerator) {
    SpoutBox box;
    box.extents = math::Vector3D(1, 2, 3);
    SpoutCircle circle;
    circle.radiusMax = 4;
    SpoutSphere sphere;
    sphere.radiusMax = 4;
    const Spout* spouts[] = {&box, &circle, &sphere};
    for (const Spout* spout : spouts) {
        // Seed 11 twice must give the same five points; seed 12 must differ.
        const auto first = offsets(*spout, 5, 11);
        EXPECT_EQ(offsets(*spout, 5, 11), first) << spout->typeName().toString().toUtf8();
        EXPECT_NE(offsets(*spout, 5, 12), first) << spout->typeName().toString().toUtf8();
    }
}

// The written text lists keys in alphabetical order and leaves out values equal to the defaults. A
// circle with scale [1 1] keeps only radiusMax and type, and a box with zero extents that is
// centred keeps only type.
TEST(SpoutTest, DictionaryForms) {
    const struct {
        const char16_t* source;
        const char* written;   // the written dictionary's display text
    } cases[] = {
        {u"(type: 'point')", "(type: 'point')"},
        {u"(type: 'circle' radiusMin: 1 radiusMax: 2 scale: [1 0.5])",
         "(radiusMax: 2 radiusMin: 1 scale: [1 0.5] type: 'circle')"},
        {u"(type: 'circle' radiusMax: 2 scale: [1 1])", "(radiusMax: 2 type: 'circle')"},
        {u"(type: 'sphere' radiusMin: 3 scale: [1 2 1])", "(radiusMin: 3 scale: [1 2 1] type: 'sphere')"},
        {u"(type: 'box' extents: [0 0 0] centered: 'true')", "(type: 'box')"},
        {u"(type: 'box' extents: [1 2 3] centered: 'false')", "(centered: 'false' extents: [1 2 3] type: 'box')"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Spout> spout(Spout::create(scriptDictionary(c.source)));
        ASSERT_NE(spout, nullptr) << String(c.source).toUtf8();
        bang::Dictionary out;
        spout->write(out);
        EXPECT_EQ(bang::Token(out).toDisplayString().toUtf8(), c.written);
    }
    // An unknown type name and a missing type key both give null.
    EXPECT_EQ(Spout::create(scriptDictionary(u"(type: 'cone')")), nullptr);
    EXPECT_EQ(Spout::create(scriptDictionary(u"(radiusMax: 2)")), nullptr);

    auto box = spoutFrom<SpoutBox>(u"(type: 'box' centered: 0)");   // anything but the symbol false is true
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->centered);
}

TEST(SpoutTest, BinaryRecords) {
    auto circle = std::make_unique<SpoutCircle>();
    circle->radiusMax = 2;
    circle->scale = math::Vector2D(1, 0.5f);
    auto sphere = std::make_unique<SpoutSphere>();
    sphere->radiusMin = 1;
    sphere->radiusMax = 2;
    sphere->scale = math::Vector3D(1, 1, 2);
    auto box = std::make_unique<SpoutBox>();
    box->extents = math::Vector3D(0, 1, 0);
    box->centered = false;
    const struct {
        const Spout* spout;
        const char* bytes;
    } cases[] = {
        {new SpoutPoint(), "00"},
        {new SpoutCircle(), "01 00"},
        {circle.get(), "01 06 00 00 00 40 00 00 80 3F 00 00 00 3F"},
        {sphere.get(), "02 07 00 00 80 3F 00 00 00 40 00 00 80 3F 00 00 80 3F 00 00 00 40"},
        {new SpoutBox(), "03 00"},
        {box.get(), "03 03 00 00 00 00 00 00 80 3F 00 00 00 00 00"},
    };
    for (const auto& c : cases) {
        const std::string hex = written([&](std::FILE* f) { return c.spout->serialize(f); });
        EXPECT_EQ(hex, c.bytes) << c.spout->typeName().toString().toUtf8();
        Bytes record(bytes(hex));
        std::unique_ptr<Spout> back(Spout::deserializeNew(record.buffer));
        ASSERT_NE(back, nullptr);
        // atEnd shows the reader took exactly the record's bytes, no fewer.
        EXPECT_TRUE(record.buffer.atEnd());
        EXPECT_EQ(back->typeName(), c.spout->typeName());
        EXPECT_EQ(written([&](std::FILE* f) { return back->serialize(f); }), c.bytes);
    }
    // Only entries 0, 1 and 4 were made with new in the table; the others belong to unique_ptrs.
    delete cases[0].spout;
    delete cases[1].spout;
    delete cases[4].spout;
}

TEST(SpoutTest, DamagedRecordsMakeNoSpout) {
    // Each record is empty, cut short or otherwise unreadable; every one must yield null and at
    // least one log line.
    const char* records[] = {"", "04", "FF 00", "01", "01 01 00 00", "02 04 00 00 80", "03 02"};
    for (const char* hex : records) {
        Bytes record(bytes(hex));
        std::string log;
        // A non-null sentinel, so the check below proves deserializeNew returned null rather than
        // the variable never being set.
        Spout* spout = reinterpret_cast<Spout*>(1);
        log = particle_test::logOf([&] { spout = Spout::deserializeNew(record.buffer); });
        EXPECT_EQ(spout, nullptr) << hex;
        EXPECT_GE(particle_test::countLines(log), 1) << hex;
    }
}

}  // namespace
