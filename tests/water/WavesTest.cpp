// Open water: its script form, the heights of its waves and ripples, and the
// grid laid out through the camera (on the canvas of the recording fake
// device, whose window gives the camera its size).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Token.h"
#include "math/KeyFrameTestSupport.h"
#include "math/MathTestSupport.h"
#include "terrain/GeometryDrawingTesting.h"
#include "texture/TextureSimple.h"
#include "video/Camera.h"
#include "video/RenderSettings.h"
#include "water/Ripple.h"
#include "water/Wave.h"
#include "water/Waves.h"

namespace {

using key_frame_test::displayed;
using key_frame_test::scriptDictionary;
using key_frame_test::writtenText;
using math::Vector3D;
using math_test::countLines;
using math_test::logOf;

// ---- script form --------------------------------------------------------------------------------------

TEST(WavesTest, AWaterReadFromItsResolutionAloneWritesResolutionAndBounds) {
    water::Waves waves;
    // The database is null and only the resolution is given; every other member keeps its default.
    waves.read(nullptr, scriptDictionary(u"(resolution: [ 8 6 ])"));
    EXPECT_EQ(waves.resolution().w, 8u);
    EXPECT_EQ(waves.resolution().h, 6u);
    // Written text always carries screenBounds, as a zero rectangle when it was never read; other
    // keys left at their defaults are omitted.
    EXPECT_EQ(writtenText(waves), displayed(u"(resolution: [ 8 6 ] screenBounds: [ 0 0 0 0 ])"));
}

TEST(WavesTest, EveryKeyReadsBackAsItWasWritten) {
    const char16_t* const full =
        u"(resolution: [ 4 3 ] screenBounds: [ 10 20 300 200 ] material: (diffuse: [ 1 0 0 1 ])"
        u" waterLevel: 2 heightScale: 0.5 textureScale: [ 0.1 0.2 ]"
        u" waves: [ (wavelength: 2 amplitude: 0.5 speed: 3 direction: [ 0 1 ])"
        u" (direction: [ 0 0 ] positional: 'true' position: [ 4 5 ]) ]"
        u" renderPasses: [ (color: [ 1 1 1 0.5 ]) ( ) ]"
        u" opacityNear: 0.25 opacityFar: 0.75 fresnelTransparency: 'false')";
    water::Waves waves;
    // Every key here has a value that is not its default, so the exact round trip below also fixes
    // the order in which keys are written.
    waves.read(nullptr, scriptDictionary(full));
    EXPECT_EQ(waves.screenBounds().m_w, 300.0f);
    EXPECT_EQ(waves.m_material.m_diffuse.m_g, 0.0f);
    EXPECT_EQ(waves.waveCount(), 2u);
    EXPECT_EQ(waves.renderPassCount(), 2u);
    EXPECT_FALSE(waves.m_fresnelTransparency);
    EXPECT_EQ(writtenText(waves), displayed(full));

    // Waves are added to those there are; render passes replace theirs.
    waves.read(nullptr, scriptDictionary(u"(waves: [ ( ) ] renderPasses: [ ( ) ])"));
    EXPECT_EQ(waves.waveCount(), 3u);
    EXPECT_EQ(waves.renderPassCount(), 1u);
}

TEST(WavesTest, AWaveDirectionIsNormalisedWhenRead) {
    const struct {
        const char16_t* text;
        math::Vector2D direction;
        bool positional;
    } cases[] = {
        {u"(direction: [ 3 4 ])", {0.6f, 0.8f}, false},
        {u"(direction: [ 0 0 ] positional: 'true')", {0, 0}, true},
        {u"(direction: [ 0 -2 ] positional: 'false')", {0, -1}, false},
    };
    for (const auto& test : cases) {
        water::Wave wave;
        // The direction is scaled to unit length: (3, 4) has length 5 and gives (0.6, 0.8), and
        // (0, -2) gives (0, -1). A zero direction, as a positional wave uses, stays zero.
        wave.read(scriptDictionary(test.text));
        EXPECT_FLOAT_EQ(wave.m_direction.x, test.direction.x);
        EXPECT_FLOAT_EQ(wave.m_direction.y, test.direction.y);
        EXPECT_EQ(wave.m_positional, test.positional);
    }
}

TEST(WavesTest, AResolutionBeyondTheLimitIsRefused) {
    water::Waves waves;
    waves.read(nullptr, scriptDictionary(u"(resolution: [ 4 4 ])"));
    // The oversized resolution writes exactly one log line and is refused, so the earlier 4 × 4
    // remains.
    const std::string log = logOf([&] { waves.read(nullptr, scriptDictionary(u"(resolution: [ 100000 100000 ])")); });
    EXPECT_EQ(countLines(log), 1) << log;
    EXPECT_EQ(waves.resolution().w, 4u);
}

// ---- heights ----------------------------------------------------------------------------------------

TEST(WavesTest, TheHeightIsTheLevelPlusTheWavesAndRipplesScaled) {
    water::Waves waves;
    waves.read(nullptr, scriptDictionary(u"(waterLevel: 1 heightScale: 2"
                                          u" waves: [ (wavelength: 0.5 amplitude: 0.25 speed: 2 direction: [ 3 4 ])"
                                          u" (wavelength: 1 amplitude: 0.1 speed: 1 positional: 'true' position: [ 1 1 ])"
                                          u" ])"));
    // Time advances to 0.5 before the height is read, so each wave's speed enters the phase as 0.5
    // × speed.
    waves.update(0.5f);
    const float x = 2;
    const float z = -1;
    // For the plane wave the phase is the point's distance along the direction times the
    // wavelength value, plus time × speed. At (2, -1): 0.6 × 2 + 0.8 × (−1) = 0.4, then × 0.5 =
    // 0.2, then + 0.5 × 2 = 1.2, giving sin(1.2) × 0.25.
    const float plane = std::sin((0.6f * x + 0.8f * z) * 0.5f + 0.5f * 2) * 0.25f;
    // The positional wave uses the distance from (1, 1) to (2, -1), which is √5, times wavelength
    // 1 plus 0.5 × 1.
    const float circle = std::sin(std::sqrt(1.0f + 4.0f) * 1 + 0.5f) * 0.1f;
    // The point's y of 7 does not enter: the height is (level + waves) × heightScale.
    EXPECT_NEAR(waves.heightAt(Vector3D(x, 7, z)), (1 + plane + circle) * 2, 1e-5f);

    // A ripple counts inside its radius until it has ended.
    auto* ripple = new water::Ripple();
    ripple->read(scriptDictionary(u"(wavelength: 2 amplitude: 1 speed: 4 position: [ 2 -1 ])"));
    ripple->m_radius = 1;
    ripple->m_lifespan = 2;
    ripple->m_age = 0.5f;
    // The ripple is handed over as a raw pointer and this test never deletes it.
    waves.addRipple(ripple);
    // The point lies 0.5 from the ripple's centre, inside radius 1. Distance × wavelength 2 = 1
    // and age × speed 4 = 2, so the phase is 3. The amplitude 1 fades by 1 − age / lifespan =
    // 0.75.
    const float inside = std::sin(0.5f * 2 + 0.5f * 4) * (1 - 0.5f / 2);
    EXPECT_NEAR(waves.heightAt(Vector3D(2.5f, 0, -1)), (1 + waves.wave(0)->heightAt(2.5f, -1, 0.5f) +
                                                         waves.wave(1)->heightAt(2.5f, -1, 0.5f) + inside) * 2,
                1e-5f);
    // (4, -1) is 2 from the centre, beyond radius 1, so the ripple adds nothing there.
    EXPECT_FLOAT_EQ(ripple->heightAt(4, -1), 0.0f);
}

TEST(WavesTest, BeforeTheFirstLayOutUpdateOnlyMovesTheTime) {
    water::Waves waves;
    waves.read(nullptr, scriptDictionary(u"(resolution: [ 2 2 ] waterLevel: 3 renderPasses: [ ( ) ])"));
    // With no layout yet, update moves only the clock and each render pass's time. The grid keeps
    // y = 0 even though waterLevel is 3.
    waves.update(0.25f);
    EXPECT_FLOAT_EQ(waves.time(), 0.25f);
    EXPECT_FLOAT_EQ(waves.renderPass(0)->m_time, 0.25f);
    EXPECT_FLOAT_EQ(waves.position(1, 1).y, 0.0f);
}

TEST(WavesTest, ARestartTakesTheWaveTrainsBackToTheirStartAndEndsTheRipples) {
    water::Waves waves;
    waves.read(nullptr, scriptDictionary(u"(waterLevel: 1 waves: [ (wavelength: 0.5 amplitude: 0.25 speed: 2"
                                          u" direction: [ 1 0 ]) ])"));
    const float atStart = waves.heightAt(Vector3D(0.3f, 0, 0));
    waves.update(0.4f);
    auto* ripple = new water::Ripple();
    ripple->read(scriptDictionary(u"(wavelength: 2 amplitude: 1 speed: 4)"));
    ripple->m_radius = 5;
    ripple->m_lifespan = 10;
    waves.addRipple(ripple);
    // This guard proves the update and the ripple changed the height; without it the final
    // equality would show nothing.
    ASSERT_NE(waves.heightAt(Vector3D(0.3f, 0, 0)), atStart);
    // restart returns time to 0 and removes every ripple but keeps the wave trains, so the height
    // at the point matches its value at time 0 again.
    waves.restart();
    EXPECT_FLOAT_EQ(waves.time(), 0.0f);
    EXPECT_EQ(waves.rippleCount(), 0u);
    EXPECT_EQ(waves.waveCount(), 1u) << "the trains stay";
    EXPECT_FLOAT_EQ(waves.heightAt(Vector3D(0.3f, 0, 0)), atStart);
}

// ---- the grid laid out through the camera --------------------------------------------------------------

class WavesLayOutTest : public geometry_testing::GeometryDrawingTest {
protected:
    void SetUp() override {
        // The base fixture runs first so that the canvas exists before it is given this camera.
        GeometryDrawingTest::SetUp();
        camera.setPosition(Vector3D(0, 10, 0));   // looking along -z
        canvas->setCamera(&camera);
    }
    void TearDown() override {
        // The camera is detached before the base TearDown, so the canvas holds no pointer to this
        // fixture's camera once the test ends.
        canvas->setCamera(nullptr);
        GeometryDrawingTest::TearDown();
    }
    void draw(water::Waves& waves) { canvas->renderWaves(waves); }
    // The distance of a point from the eye along the view.
    float depth(const Vector3D& point) const { return (point - camera.position()).dot(camera.forward()); }

    // Each test may move or rotate this camera; the layout below reads it at every draw.
    video::Camera camera;
};

TEST_F(WavesLayOutTest, AStillWaterLiesAtItsLevelTimesTheHeightScale) {
    water::Waves waves;
    waves.read(nullptr, scriptDictionary(u"(resolution: [ 5 6 ] screenBounds: [ 0 0 800 600 ] waterLevel: 1"
                                          u" heightScale: 2 renderPasses: [ ( ) ])"));
    draw(waves);
    // Drawing is what lays the grid out; isProjected reports that it happened.
    ASSERT_TRUE(waves.isProjected());
    for (std::uint32_t i = 0; i < 5; ++i)
        for (std::uint32_t j = 0; j < 6; ++j) EXPECT_FLOAT_EQ(waves.position(i, j).y, 2.0f) << i << " " << j;
    EXPECT_FLOAT_EQ(waves.heightAt(Vector3D(123, 4, -56)), 2.0f);
}

TEST_F(WavesLayOutTest, RowsBelowTheHorizonLieOnTheWaterAndTheOthersOnTheFarPlane) {
    water::Waves waves;
    waves.read(nullptr, scriptDictionary(u"(resolution: [ 5 6 ] screenBounds: [ 0 0 800 600 ]"
                                          u" fresnelTransparency: 'false' textureScale: [ 0.5 0.25 ])"));
    // Each grid row is cast from a screen row. With Fresnel off, a row that meets the water has
    // opacity 1 and a texture coordinate equal to its x and z scaled by textureScale (0.5, 0.25).
    draw(waves);
    // The horizon lies below the middle of the screen: every row but the
    // last (at the horizon) meets the water in front of the far plane.
    for (std::uint32_t i = 0; i < 5; ++i) {
        for (std::uint32_t j = 0; j + 1 < 6; ++j) {
            EXPECT_FLOAT_EQ(waves.opacity(i, j), 1.0f) << i << " " << j;
            EXPECT_FLOAT_EQ(waves.position(i, j).y, 0.0f);
            EXPECT_LT(depth(waves.position(i, j)), camera.clipFar());
            EXPECT_FLOAT_EQ(waves.texCoord(i, j).x, waves.position(i, j).x * 0.5f);
            EXPECT_FLOAT_EQ(waves.texCoord(i, j).y, waves.position(i, j).z * 0.25f);
        }
        // The last row sits on the horizon, so it meets no water and gets opacity 0.
        EXPECT_FLOAT_EQ(waves.opacity(i, 5), 0.0f);
    }
    // Nearer rows lie nearer.
    EXPECT_GT(waves.position(2, 0).z, waves.position(2, 3).z);

    // A band of the screen above the horizon: no row meets the water.
    water::Waves sky;
    sky.read(nullptr, scriptDictionary(u"(resolution: [ 3 4 ] screenBounds: [ 0 400 800 200 ])"));
    // This band only covers rows that never meet the water. All of them get opacity 0 and are
    // placed on the far plane, within 0.01 of clipFar.
    draw(sky);
    for (std::uint32_t i = 0; i < 3; ++i)
        for (std::uint32_t j = 0; j < 4; ++j) {
            EXPECT_FLOAT_EQ(sky.opacity(i, j), 0.0f);
            EXPECT_NEAR(depth(sky.position(i, j)), camera.clipFar(), 1e-2f) << i << " " << j;
        }
}

TEST_F(WavesLayOutTest, LookingStraightDownTheFresnelOpacityVanishesAtTheCentre) {
    // A −90° turn about x points the camera straight down, as the assert checks.
    camera.setRotation(Vector3D(1, 0, 0), -90);
    ASSERT_NEAR(camera.forward().y, -1.0f, 1e-5f);
    // Straight down the horizon point is the one under the eye, at the
    // centre of the screen: the rows end there, the one before just below it.
    const struct {
        const char16_t* text;
        float centre;
    } cases[] = {
        {u"(resolution: [ 3 21 ] screenBounds: [ 0 0 800 600 ] opacityNear: 0.5 opacityFar: 0.5)", 0.0f},
        {u"(resolution: [ 3 21 ] screenBounds: [ 0 0 800 600 ] fresnelTransparency: 'false')", 1.0f},
    };
    for (const auto& test : cases) {
        water::Waves waves;
        waves.read(nullptr, scriptDictionary(test.text));
        draw(waves);
        // Row 19 looks almost straight down. With Fresnel on, its opacity comes out near 0 even
        // when opacityNear and opacityFar are both 0.5; with Fresnel off it is 1.
        EXPECT_NEAR(waves.opacity(1, 19), test.centre, 1e-3f);
        EXPECT_FLOAT_EQ(waves.opacity(1, 20), 0.0f);
    }
}

TEST_F(WavesLayOutTest, AnUnchangedCameraKeepsTheGridAndOnlyTheHeightsMove) {
    water::Waves waves;
    waves.read(nullptr, scriptDictionary(u"(resolution: [ 4 4 ] screenBounds: [ 0 0 800 600 ]"
                                          u" waves: [ (wavelength: 0.3 amplitude: 0.5 speed: 2 direction: [ 1 0 ]) ])"));
    draw(waves);
    const Vector3D before = waves.position(1, 1);
    const math::Vector2D texture = waves.texCoord(1, 1);
    // The laid-out height at a grid point is heightAt of its x and z.
    EXPECT_FLOAT_EQ(before.y, waves.heightAt(before));

    waves.update(0.4f);
    // The camera has not changed, so this draw keeps x, z and the texture coordinates and only
    // recomputes y for the new time.
    draw(waves);
    const Vector3D after = waves.position(1, 1);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.z, before.z);
    EXPECT_EQ(waves.texCoord(1, 1), texture);
    EXPECT_NE(after.y, before.y);
    EXPECT_FLOAT_EQ(after.y, waves.heightAt(after));

    // A moved camera lays the grid out again.
    camera.setPosition(Vector3D(3, 10, 0));
    draw(waves);
    // Moving the eye 3 along x lays the grid out again, shifted by the same 3.
    EXPECT_FLOAT_EQ(waves.position(1, 1).x, before.x + 3);
}

TEST_F(WavesLayOutTest, RipplesAgeWithTheWaterAndGoWhenTheyHaveEnded) {
    water::Waves waves;
    waves.read(nullptr, scriptDictionary(u"(resolution: [ 2 2 ] screenBounds: [ 0 0 800 600 ])"));
    for (float lifespan : {1.0f, 3.0f}) {
        auto* ripple = new water::Ripple();
        ripple->m_lifespan = lifespan;
        ripple->m_speed = 2;
        waves.addRipple(ripple);
    }
    // Ripples only age in update after the first layout, so the draw must come first.
    draw(waves);   // laid out: from now on update moves the ripples
    waves.update(0.75f);
    ASSERT_EQ(waves.rippleCount(), 2u);
    // The radius grows as speed × age: 2 × 0.75 = 1.5.
    EXPECT_FLOAT_EQ(waves.ripple(0)->m_radius, 1.5f);
    waves.update(0.5f);
    // After 0.5 more, the age is 1.25. That passes the first ripple's lifespan of 1, so it is
    // removed, while the ripple with lifespan 3 stays.
    ASSERT_EQ(waves.rippleCount(), 1u);
    EXPECT_FLOAT_EQ(waves.ripple(0)->m_lifespan, 3.0f);
    EXPECT_FLOAT_EQ(waves.ripple(0)->m_age, 1.25f);
}

TEST_F(WavesLayOutTest, PreloadingMakesThePassesDeviceTextures) {
    KorveldDatabase database(Symbol(u"wavesTest"), String(u""));
    water::Waves waves;
    // The texture 'sea' cannot be found, so a placeholder takes its place; the log line this
    // produces is captured and discarded.
    logOf([&] {   // the texture is a placeholder
        waves.read(&database, scriptDictionary(u"(renderPasses: [ (texture: 'sea') ( ) ])"));
    });
    ASSERT_NE(waves.renderPass(0)->m_texture, nullptr);
    auto* texture = waves.renderPass(0)->m_texture->simpleTexture();
    EXPECT_EQ(texture->currentDeviceTexture(), nullptr);
    // A device texture exists only after preloadTextures, not after read.
    waves.preloadTextures();
    EXPECT_NE(texture->currentDeviceTexture(), nullptr);
}

}  // namespace
