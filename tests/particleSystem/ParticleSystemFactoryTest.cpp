/*
 * Tests the particle-system definitions and the factory that holds them by name. Records are
 * written as spaced hex text, turned into bytes by particle_test::bytes and read through Bytes
 * buffers, then written again with written and compared text for text. Definitions are also read
 * from script dictionaries and from the fixture list script; each rejected element shows up as a
 * log line captured by logOf. The factory tests cover placeholders for unknown names, whole-cache
 * replacement, partial loads of damaged caches, name filtering, and adding and removing.
 * BoxRecorder collects message boxes so the text of each report can be checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "file/BufferBinary.h"
#include "framework/Framework.h"
#include "math/KeyFrameTestSupport.h"
#include "math/Random.h"
#include "particleSystem/Emitter.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "particleSystem/ParticleTestSupport.h"
#include "particleSystem/Spout.h"
#include "platform/MessageBox.h"
#include "texture/TextureTesting.h"

namespace {

using key_frame_test::scriptDictionary;
using particle_test::bytes;
using particle_test::Bytes;
using particle_test::countLines;
using particle_test::logOf;
using particle_test::sparkBillboard;
using particle_test::written;
using texture_testing::BoxRecorder;

// The definition record of `name` with the emitter records given, as hex.
std::string definitionRecord(const char* nameHex, unsigned count, const std::string& emitters) {
    // Two hex digits plus the terminator; counts from 0 to 255 print as "00" to "FF", which covers
    // every count these tests pass.
    char countHex[4];
    std::snprintf(countHex, sizeof(countHex), "%02X", count);
    // A definition with no emitters ends at its count byte, so no trailing space is added;
    // definitionRecord(SMOKE, 0, "") is SMOKE followed by " 00".
    return std::string(nameHex) + " " + countHex + (emitters.empty() ? "" : " " + emitters);
}

// The emitter record used wherever any well-formed emitter will do; its bytes are taken as they
// stand and are only checked to round-trip.
const std::string DEFAULT_EMITTER = sparkBillboard() + " 00 0F 01 00 00 80 3F 00 00 80 3F FF";
const char* const SPARKS = "01 73 70 61 72 6B 73 00";   // "sparks"
const char* const SMOKE = "01 73 6D 6F 6B 65 00";       // "smoke"

// ---- definitions --------------------------------------------------------------------

TEST(ParticleSystemDefinitionTest, RecordsRoundTripByteForByte) {
    // A second emitter with a circle spout, so the two-emitter record mixes spout kinds and the
    // checks below can tell them apart by index.
    const std::string circleEmitter =
        sparkBillboard() + " 01 02 00 00 00 40 0B 03 00 00 00 0F 01 00 00 80 3F 00 00 80 3F FF";
    const std::string records[] = {
        definitionRecord(SPARKS, 2, DEFAULT_EMITTER + " " + circleEmitter),
        definitionRecord(SMOKE, 0, ""),
        definitionRecord("00", 1, DEFAULT_EMITTER),   // the empty name
    };
    // Each record must be read up to its last byte and no further, and it must serialize back to
    // identical hex, including the empty name and zero emitters.
    for (const std::string& record : records) {
        Bytes buffer(bytes(record));
        ParticleSystemDefinition definition;
        ASSERT_TRUE(definition.deserialize(nullptr, buffer.buffer)) << record;
        EXPECT_TRUE(buffer.buffer.atEnd());
        EXPECT_EQ(written([&](std::FILE* f) { return definition.serialize(nullptr, f); }), record);
    }
    Bytes two(bytes(records[0]));
    ParticleSystemDefinition sparks;
    ASSERT_TRUE(sparks.deserialize(nullptr, two.buffer));
    EXPECT_EQ(sparks.name(), Symbol(u"sparks"));
    ASSERT_EQ(sparks.emitterCount(), 2u);
    EXPECT_EQ(sparks.emitter(1)->maxParticles(), 3);
    EXPECT_EQ(sparks.emitter(1)->spout()->typeName(), Symbol(u"circle"));
}

TEST(ParticleSystemDefinitionTest, MoreEmittersThanTheCountByteHoldsAreRefused) {
    Bytes one(bytes(definitionRecord(SPARKS, 1, DEFAULT_EMITTER)));
    ParticleSystemDefinition definition;
    ASSERT_TRUE(definition.deserialize(nullptr, one.buffer));
    // 255 emitters fit the byte.
    std::string more;
    // The record already brought one emitter, so 254 more make 255, the largest count one byte
    // holds.
    for (unsigned i = 1; i < 255; ++i) more += bytes(DEFAULT_EMITTER);
    Bytes again(more);
    for (unsigned i = 1; i < 255; ++i) {
        auto* emitter = new EmitterDefinition();
        ASSERT_TRUE(emitter->deserialize(nullptr, again.buffer));
        definition.addEmitter(emitter);
    }
    const std::string full = written([&](std::FILE* f) { return definition.serialize(nullptr, f); });
    // SPARKS is eight bytes, 23 characters of hex, so the first 26 characters are the name
    // followed by " FF", the count of 255.
    EXPECT_EQ(full.substr(0, 26), std::string(SPARKS) + " FF");

    // The 256th would wrap the count to 0: refused with a report, nothing written.
    Bytes last(bytes(DEFAULT_EMITTER));
    // addEmitter accepts the 256th emitter; only serialize refuses it.
    auto* emitter = new EmitterDefinition();
    ASSERT_TRUE(emitter->deserialize(nullptr, last.buffer));
    definition.addEmitter(emitter);
    BoxRecorder boxes;
    std::string report;
    // ok is inverted so that a refusal is the expected result; refused must then be empty because
    // nothing was written, and the BoxRecorder above collects any box raised meanwhile.
    const std::string refused = written([&](std::FILE* f) {
        bool ok = true;
        report = logOf([&] { ok = definition.serialize(nullptr, f); });
        return !ok;
    });
    EXPECT_EQ(refused, "");
    EXPECT_NE(report.find("WARNING"), std::string::npos) << report;
    EXPECT_NE(report.find("ParticleSystem sparks has 256 emitters"), std::string::npos) << report;
}

TEST(ParticleSystemDefinitionTest, DictionaryForm) {
    ParticleSystemDefinition definition;
    // A default-constructed definition has the empty name.
    EXPECT_EQ(definition.name(), Symbol::empty());
    std::string log = logOf([&] {
        // The list holds two good emitters, the number 4, and an emitter whose spout type is
        // 'jet'; the number and the jet emitter are both left out, which leaves 2 emitters and 3
        // log lines.
        definition.read(nullptr, scriptDictionary(u"(name: 'glow' emitters: [ (spout: (type: 'point')) 4 "
                                                  u"(spout: (type: 'sphere' radiusMax: 1)) (spout: (type: 'jet')) ])"));
    });
    EXPECT_EQ(definition.name(), Symbol(u"glow"));
    ASSERT_EQ(definition.emitterCount(), 2u);
    EXPECT_EQ(definition.emitter(1)->spout()->typeName(), Symbol(u"sphere"));
    EXPECT_EQ(countLines(log), 3) << log;   // the number, the rejected spout type and the left-out emitter

    bang::Dictionary out;
    definition.write(out);
    // Keys come out in alphabetical order, and each emitter writes billboard: () even though none
    // was given.
    EXPECT_EQ(bang::Token(out).toDisplayString().toUtf8(),
              "(emitters: [(billboard: () spout: (type: 'point')) (billboard: () spout: (radiusMax: 1 type: "
              "'sphere'))] name: 'glow')");

    // Without "emitters" the old emitters stay; an empty definition writes only its name.
    definition.read(nullptr, scriptDictionary(u"(name: 'glow2')"));
    // Reading a dictionary without emitters took the new name but kept both emitters.
    EXPECT_EQ(definition.emitterCount(), 2u);
    ParticleSystemDefinition empty(Symbol(u"nothing"));
    bang::Dictionary emptyOut;
    empty.write(emptyOut);
    EXPECT_EQ(bang::Token(emptyOut).toDisplayString().toUtf8(), "(name: 'nothing')");
}

// ---- the factory --------------------------------------------------------------------

class ParticleSystemFactoryTest : public ::testing::Test {
protected:
    // scripts is declared before factory so it is built first; factory takes the address of its
    // database when it is constructed.
    bang::FrameworkStartUp scripts{false};
    ParticleSystemFactory factory{&scripts.database()};

    bool load(const std::string& hex) {
        Bytes cache(bytes(hex));
        return factory.deserialize(cache.buffer);
    }
};

TEST_F(ParticleSystemFactoryTest, MissingNamesGetAPlaceholderReportedOnce) {
    BoxRecorder boxes;
    ParticleSystemDefinition* first = nullptr;
    // The first lookup of an unknown name builds an empty placeholder under that name and raises
    // one message box and one log line.
    const std::string log = logOf([&] { first = factory.particleSystemDefinition(Symbol(u"smoke")); });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), Symbol(u"smoke"));
    EXPECT_EQ(first->emitterCount(), 0u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0], "Error: ParticleSystem smoke not found in database framework.  Using placeholder.");
    EXPECT_NE(log.find("ParticleSystem smoke not found"), std::string::npos) << log;

    // The second lookup returns the same placeholder with no new box, and the placeholder now
    // counts as existing.
    EXPECT_EQ(factory.particleSystemDefinition(Symbol(u"smoke")), first);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(factory.exists(Symbol(u"smoke")));
}

TEST_F(ParticleSystemFactoryTest, LoadingTheCacheReplacesEverything) {
    // Zero bytes load as zero definitions and still count as success.
    EXPECT_TRUE(load(""));   // an empty cache is no error
    EXPECT_EQ(factory.count(), 0u);

    {
        // The recorder lives only for this block and catches the box raised by the fog
        // placeholder.
        BoxRecorder boxes;
        logOf([&] { factory.particleSystemDefinition(Symbol(u"fog")); });
    }
    ASSERT_TRUE(load(definitionRecord(SPARKS, 1, DEFAULT_EMITTER) + " " + definitionRecord(SMOKE, 0, "")));
    // Loading dropped the fog placeholder along with everything else held before.
    EXPECT_FALSE(factory.exists(Symbol(u"fog")));
    EXPECT_EQ(factory.count(), 2u);
    EXPECT_EQ(factory.particleSystemDefinition(Symbol(u"sparks"))->emitterCount(), 1u);
    EXPECT_EQ(factory.particleSystemDefinition(Symbol(u"smoke"))->emitterCount(), 0u);

    // A name twice: the later record replaces the earlier.
    ASSERT_TRUE(load(definitionRecord(SMOKE, 1, DEFAULT_EMITTER) + " " + definitionRecord(SMOKE, 0, "")));
    // SMOKE twice leaves one entry, the later record with zero emitters.
    EXPECT_EQ(factory.count(), 1u);
    EXPECT_EQ(factory.particleSystemDefinition(Symbol(u"smoke"))->emitterCount(), 0u);
}

TEST_F(ParticleSystemFactoryTest, DamagedCachesKeepTheRecordsBeforeTheDamage) {
    const std::string good = definitionRecord(SPARKS, 1, DEFAULT_EMITTER);
    // kept is the number of complete records before the damage that remain in the factory after
    // the failed load.
    const struct {
        const char* name;
        std::string hex;
        unsigned kept;
    } cases[] = {
        {"cut inside an emitter", good + " " + definitionRecord(SMOKE, 1, sparkBillboard() + " 00 0F 01"), 1},
        {"more emitters than the file holds", good + " " + definitionRecord(SMOKE, 200, DEFAULT_EMITTER), 1},
        {"an unknown spout kind", definitionRecord(SMOKE, 1, sparkBillboard() + " 09 FF") + " " + good, 0},
        {"a name cut short", good + " 01 73 6D", 1},
        {"a name of width 7", "07 41 00 00", 0},
    };
    // Reading stops at the first bad record; in the unknown-spout case the good record after it is
    // never reached, so kept is 0. Each failure names ParticleSystemFactory::deserialize in the
    // log.
    for (const auto& c : cases) {
        bool ok = true;
        const std::string log = logOf([&] { ok = load(c.hex); });
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(factory.count(), c.kept) << c.name;
        EXPECT_NE(log.find("ParticleSystemFactory::deserialize"), std::string::npos) << c.name << log;
    }

    // Damaged bytes anywhere in a cache never crash the reader.
    const std::string cache = bytes(good + " " + definitionRecord(SMOKE, 2, DEFAULT_EMITTER + " " + DEFAULT_EMITTER));
    // The fixed seed of 5 makes the 300 damaged caches the same on every run.
    math::Random random(5);
    particle_test::ScratchBuffer scratch;
    logOf([&] {
        for (int round = 0; round < 300; ++round) {
            std::string damaged = cache;
            // Between one and four random bytes are overwritten, then the cache is cut to a random
            // length from 0 to its full size; the load's result is ignored, because only finishing
            // without a crash is checked.
            for (int hits = random.nextInt(1, 4); hits > 0; --hits)
                damaged[random.nextInt(0, static_cast<int>(damaged.size()) - 1)] =
                    static_cast<char>(random.nextInt(0, 255));
            damaged.resize(random.nextInt(0, static_cast<int>(damaged.size())));
            factory.deserialize(scratch.load(damaged));
        }
    });
}

TEST_F(ParticleSystemFactoryTest, NamesAddAndRemove) {
    // The four names mix upper and lower case so that the ordering and the case-blind filter below
    // can both be seen.
    for (const char16_t* name : {u"rainbowSparks", u"smokeBig", u"smokeSmall", u"Sparkle"})
        factory.add(new ParticleSystemDefinition(Symbol(name)));
    auto text = [this](const char16_t* filter) {
        container::Vector<Symbol> result;
        factory.names(result, String(filter));
        std::string joined;
        for (Symbol name : result) joined += (joined.empty() ? "" : " ") + name.toString().toUtf8();
        return joined;
    };
    // Sparkle sorts before rainbowSparks, so the order goes by character code with upper case
    // first, while matching below ignores case.
    EXPECT_EQ(text(u""), "Sparkle rainbowSparks smokeBig smokeSmall");
    EXPECT_EQ(text(u"spark"), "Sparkle rainbowSparks");
    // Comma-separated terms must all match: smokeBig holds both smoke and big, while smokeSmall
    // lacks big.
    EXPECT_EQ(text(u"smoke, BIG"), "smokeBig");
    EXPECT_EQ(text(u"fire"), "");

    ParticleSystemDefinition* replacement = new ParticleSystemDefinition(Symbol(u"smokeBig"));
    // Adding a name already held replaces the old definition, so the count stays at 4.
    factory.add(replacement);
    EXPECT_EQ(factory.particleSystemDefinition(Symbol(u"smokeBig")), replacement);
    EXPECT_EQ(factory.count(), 4u);
    factory.remove(Symbol(u"smokeBig"));
    // Removing a name that was never added does nothing.
    factory.remove(Symbol(u"neverThere"));
    EXPECT_FALSE(factory.exists(Symbol(u"smokeBig")));
    EXPECT_EQ(factory.count(), 3u);
}

// The definitions from the asset list's script source, run by the framework's script manager.
class FactoryTestApplication : public Framework {
public:
    String applicationName() override { return String(u"ParticleSystemFactoryTest"); }
};

TEST(ParticleSystemFactoryScriptTest, LoadDefinitionsRunsTheListScript) {
    // loadDefinitions runs the list script through the framework's script manager, so a framework
    // instance must exist before the factory and outlive it; the inner block destroys the factory
    // first.
    Framework::setInstance(new FactoryTestApplication());
    {
        // No database is given; the definitions come from the script alone.
        ParticleSystemFactory factory(nullptr);
        factory.add(new ParticleSystemDefinition(Symbol(u"stale")));
        const std::string path = testing_support::fixturePath("particleSystem/particleSystems.!");
        const std::string log = logOf([&] { factory.loadDefinitions(String(string::fromUtf8(path))); });
        // Loading replaced the stale definition added beforehand.
        EXPECT_FALSE(factory.exists(Symbol(u"stale")));
        EXPECT_EQ(factory.count(), 3u) << log;
        ParticleSystemDefinition* smoke = factory.particleSystemDefinition(Symbol(u"smoke"));
        ASSERT_EQ(smoke->emitterCount(), 2u) << log;   // the unknown spout and the number are left out
        EXPECT_EQ(smoke->emitter(1)->spout()->typeName(), Symbol(u"box"));
        EXPECT_NE(smoke->emitter(1)->mover(), nullptr);
        ParticleSystemDefinition* sparks = factory.particleSystemDefinition(Symbol(u"sparks"));
        ASSERT_EQ(sparks->emitterCount(), 1u);
        EXPECT_EQ(sparks->emitter(0)->particlesPerCharge(), 5u);
        EXPECT_EQ(factory.particleSystemDefinition(Symbol(u"empty"))->emitterCount(), 0u);
        // Both rejections are reported in the log, one naming fountain and one naming element 3.
        EXPECT_NE(log.find("fountain"), std::string::npos) << log;
        EXPECT_NE(log.find("element 3"), std::string::npos) << log;
    }
    Framework::destroyInstance();
}

}  // namespace
