// particlec, the particle-system compiler: the text definitions of a data
// folder in, the particle-system cache out; the cache read back gives the
// definitions the text gives, emitter by emitter, with every spout, mover,
// number and key-frame channel, and billboards resolved against the folder's
// textures and prototypes.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "billboard/BillboardTesting.h"
#include "file/BufferBinary.h"
#include "particleSystem/Emitter.h"
#include "particleSystem/EmitterBillboard.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "support/TestSupport.h"

namespace {

using namespace billboard_testing;

const char* const DEFINITIONS = R"(% The particle systems of the test's data folder.
[
    ( name: 'fire'
      emitters: [
        ( billboard: ( prototype: 'spark' initialScale: [ 2 2 ] alignment: 'faceCamera' depthTest: 'true' )
          spout: ( type: 'sphere' radiusMin: 1 radiusMax: 3 scale: [ 1 2 1 ] )
          mover: ( type: 'angular' rotation: 90 expansion: 2 acceleration: [ 0 -9.5 0 ] )
          lifespan: 4 particleLifespan: 1.5 align: 'toVelocity' angleVariance: 5 angleIncrement: 15
          scaleVariance: [ 0.125 0.25 ] velocityScalar: 3 initialVelocity: [ 1 2 3 ] randomInitialVelocity: 0.5
          maxParticles: 50 initialParticles: 4 chargeThreshold: 0.05 particlesPerCharge: 2
          initialColor: [ 1 1 0 1 ] initialScale: [ 1 1 ] initialRotation: 10
          pointSpritesEnabled: 'true' pointSpriteAttenuation: [ 1 0.5 0 ] pointSpritesIn2D: 'true'
          channels: ( colorA: ( frames: [ ( time: 0 value: 1 ) ( time: 2 value: 0 ) ] )
                      rotation: ( loop: 'true' frames: [ ( time: 0 value: 0 ) ( time: 1 value: 360 ) ] )
                      scaleX: ( frames: [ ( time: 0 value: 1 ) ( time: 1 value: 3 tween: 'easeIn' ) ] ) ) )
        ( billboard: ( texture: 'puff' size: [ 4 6 ] flip: "H" centered: 'false' center: [ 1 2 ] )
          spout: ( type: 'box' extents: [ 2 0 2 ] centered: 'false' )
          mover: ( type: 'linear' drag: 0.875 acceleration: [ 0 1 0 ] ) )
        ( spout: ( type: 'circle' radiusMax: 2 scale: [ 1 0.5 ] ) )
      ] )
    ( name: 'smoke' emitters: [ ( billboard: ( prototype: 'spark' ) spout: ( type: 'point' ) ) ] )
    ( name: 'nothing' )
]
)";

class ParticleCacheToolTest : public BillboardFixture {
protected:
    void SetUp() override {
        BillboardFixture::SetUp();
        // The data folder: a texture "puff" of a picture and a prototype "spark"
        // on it, in the lists the game loads, held by this process's managers too.
        writePicture("media/puff.png", plain(32, 32, 250, 200, 100));
        TextureSimple* puff = addFileTexture(u"puff", "media/puff.png", 32, Texture::SOURCE_PNG_NO_ALPHA);
        billboards()->addBillboard(Symbol(u"spark"),
                                   dictionary("( texture: 'puff' size: [ 8 8 ] initialColor: [ 1 0.5 0 1 ] "
                                              "blend: 'additive' )"));
        writeList("textures", [&](std::FILE* file) { return puff->serialize(file); });
        writeList("billboards", [&](std::FILE* file) {
            return Symbol(u"spark").serialize(file) &&
                   billboards()->billboard(Symbol(u"spark"))->serialize(database, file);
        });
        testing_support::writeFile(definitions, DEFINITIONS);
    }

    void writeList(const std::string& list, const std::function<bool(std::FILE*)>& write) {
        const std::string path = dir.file("config/" + list + ".bin");
        testing_support::writeFile(path, "");
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(write(file));
        std::fclose(file);
    }

    // Runs the compiler; its exit status.
    int compile(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{"particlec"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::string output;
        int status = -1;
        EXPECT_TRUE(platform::runCommand(testing_support::binaryPath("bin/particlec"), argv, output, status));
        return status;
    }

    // The emitter as its dictionary form gives it, the billboard as its whole
    // state (an emitter without one as an empty billboard).
    static std::string describe(const EmitterDefinition& emitter) {
        bang::Dictionary fields;
        emitter.write(fields);
        fields.remove(Symbol(u"billboard"));
        bang::Dictionary billboard;
        EmitterBillboard empty;
        const EmitterBillboard& shown = emitter.billboard() ? *emitter.billboard() : empty;
        shown.Billboard3D::write(billboard);
        return bang::Token(fields).toDisplayString().toUtf8() + " billboard " +
               bang::Token(billboard).toDisplayString().toUtf8();
    }

    const std::string definitions = dir.file("config/particleSystems.!");
    const std::string cache = dir.file("config/particleSystems.bin");
};

TEST_F(ParticleCacheToolTest, TheCacheReadsBackAsTheTextDefinitions) {
    ASSERT_EQ(compile({definitions, cache}), 0);   // the data folder is the one above config/

    ParticleSystemFactory fromText(database);
    ASSERT_TRUE(fromText.readDefinitions(text(definitions)));
    ParticleSystemFactory fromCache(database);
    file::BufferBinary bytes;
    ASSERT_TRUE(bytes.open(text(cache)));
    ASSERT_TRUE(fromCache.deserialize(bytes));

    container::Vector<Symbol> names;
    fromText.names(names, String(u""));
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(fromCache.count(), 3u);
    for (Symbol name : names) {
        ASSERT_TRUE(fromCache.exists(name)) << name.toString().toUtf8();
        const ParticleSystemDefinition* text = fromText.particleSystemDefinition(name);
        const ParticleSystemDefinition* binary = fromCache.particleSystemDefinition(name);
        ASSERT_EQ(binary->emitterCount(), text->emitterCount()) << name.toString().toUtf8();
        for (unsigned i = 0; i < text->emitterCount(); ++i)
            EXPECT_EQ(describe(*binary->emitter(i)), describe(*text->emitter(i)))
                << name.toString().toUtf8() << " emitter " << i;
    }

    // The billboards were resolved against the folder's prototype and texture:
    // the prototype's colour and blending, the texture's picture.
    const ParticleSystemDefinition* fire = fromCache.particleSystemDefinition(Symbol(u"fire"));
    const EmitterBillboard& flame = *fire->emitter(0)->billboard();
    EXPECT_EQ(flame.initialColor(), Color(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(flame.blendStyle(), video::RenderState::BLEND_ADDITIVE);
    EXPECT_EQ(flame.initialScale(), math::Vector2D(2.0f, 2.0f));
    EXPECT_EQ(flame.texture(), manager()->texture(Symbol(u"puff")));
    EXPECT_EQ(fire->emitter(1)->billboard()->texture(), manager()->texture(Symbol(u"puff")));
    EXPECT_EQ(fire->emitter(1)->billboard()->size(), math::Vector2D(4.0f, 6.0f));
    // An unchanged billboard on its prototype costs its name and the end tag.
    const EmitterBillboard& puff = *fromCache.particleSystemDefinition(Symbol(u"smoke"))->emitter(0)->billboard();
    const std::string expected = "\x01\x01spark" + std::string(1, '\0') + "\xFF";
    EXPECT_EQ(std::string(puff.record().data(), puff.record().data() + puff.record().size()), expected);
}

TEST_F(ParticleCacheToolTest, DefinitionsThatLeaveNoArrayKeepTheOldCache) {
    testing_support::writeFile(cache, "old");
    testing_support::writeFile(definitions, "( name: 'fire' )\n");
    testing_support::CaptureStream errors(testing_support::CaptureStream::Error);
    EXPECT_EQ(compile({definitions, cache, dir.path()}), 1);
    EXPECT_NE(errors.text().find("could not compile " + definitions), std::string::npos) << errors.text();
    EXPECT_EQ(testing_support::readFile(cache), "old");
    EXPECT_EQ(compile({definitions}), 2);   // no cache named
}

}  // namespace
