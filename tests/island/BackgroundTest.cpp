// Island backdrops: a named skeleton under the lighting, the glow-worm cave's
// two pictures blended by the glow, the outset island's caustics, the colour
// under a point and the bounds, and descriptions that name no backdrop.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "animation/SkeletonManager.h"
#include "bang/Dictionary.h"
#include "island/Background.h"
#include "island/Lighting.h"
#include "island/LiveIslandTesting.h"

namespace {

using namespace island_testing;

// What one batch drew: its width and height, the alphas and reds of its
// vertices (0 to 255). The batch's vertices are in the world already.
struct Drawn {
    // Extent of the batch's vertices, right minus left and top minus bottom. A batch with no
    // vertices keeps the ±1e9 starting values and gives -2e9.
    float width = 0;
    float height = 0;
    // Holds one entry per vertex, in vertex order, so a quad gives four. That is why the tests
    // compare against std::vector<int>(4, n).
    std::vector<int> alphas;
    std::vector<int> reds;
};

// Summarises each recorded batch in draw order. It takes the min and max of x and y over the
// batch's vertices and unpacks each vertex's packed colour into an alpha byte and a red byte.
std::vector<Drawn> drawnBy(DrawingRecorder& canvas) {
    std::vector<Drawn> result;
    for (const DrawingRecorder::Batch& batch : canvas.drawn()) {
        Drawn drawn;
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const video::ColoredTexturedVertex& vertex : batch.vertices) {
            const math::Vector3D at(vertex.x, vertex.y, vertex.z);
            left = std::min(left, at.x);
            right = std::max(right, at.x);
            bottom = std::min(bottom, at.y);
            top = std::max(top, at.y);
            // Alpha is read from the top byte of the packed colour and red from the next byte. A
            // colour component of 0.5 shows up here as 127.
            drawn.alphas.push_back(static_cast<int>(vertex.color >> 24 & 0xFF));
            drawn.reds.push_back(static_cast<int>(vertex.color >> 16 & 0xFF));
        }
        drawn.width = right - left;
        drawn.height = top - bottom;
        result.push_back(drawn);
    }
    return result;
}

class BackgroundTest : public LiveIslandFixture {
protected:
    // Adds two flat-colour textures that the test skeletons are built from. Their RGB values come
    // back from colorAt: under a dark picture, red is 40/255.
    void SetUp() override {
        LiveIslandFixture::SetUp();
        addColorTexture(u"dark", 40, 40, 40);
        addColorTexture(u"bright", 200, 160, 100);
    }
    // Reads the script into a dictionary and hands it to the factory. The type key picks which
    // backdrop comes back.
    std::unique_ptr<island::Background> parse(const char16_t* script) {
        return island::Background::parseBackground(value(script).dictionary());
    }
    // The cave at the stage: the progression's current task is past the
    // stage's tasks.
    void caveStage(std::uint32_t stage) {
        // Sets the current index to stage+1, so tasks 1 to stage lie behind the current one. For
        // example, stage 2 gives index 3: caveFireflies and caveCrystals are passed and
        // startWaterfall is current.
        services->tasks = {u"arrive", u"caveFireflies", u"caveCrystals", u"startWaterfall", u"leave"};
        services->currentIndex = stage + 1;
        ASSERT_EQ(island::LightingGlowwormCave::stage(), static_cast<int>(stage));
    }

    // A default constant lighting, for tests where the lighting's colour is not under test.
    island::LightingConstant white;
};

TEST_F(BackgroundTest, ASkeletonBackdropDrawsItsSkeletonUnderTheLighting) {
    addPictureSkeleton(u"beach", 400, 200, u"dark");
    const auto backdrop = parse(u"( type: 'skeleton' skeleton: 'beach' )");
    EXPECT_EQ(backdrop->typeName(), Symbol(u"skeleton"));
    // The bounds run from -200,-100 with size 400x200, so the picture is centred on the origin.
    const math::Rectangle bounds = backdrop->bounds();
    EXPECT_FLOAT_EQ(bounds.m_x, -200);
    EXPECT_FLOAT_EQ(bounds.m_y, -100);
    EXPECT_FLOAT_EQ(bounds.m_w, 400);
    EXPECT_FLOAT_EQ(bounds.m_h, 200);

    DrawingRecorder canvas;
    // The picture is multiplied by the background colour (0.5, 1, 1, 0.5). Red and alpha each
    // become 0.5 × 255 = 127.5, which is stored as 127.
    backdrop->render(canvas, 0.0f, island::LightingConstant(Color(0.5f, 1, 1, 0.5f)));
    const std::vector<Drawn> drawn = drawnBy(canvas);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0].width, 400);
    EXPECT_EQ(drawn[0].reds, std::vector<int>(4, 127)) << "multiplied by the lighting's background colour";
    EXPECT_EQ(drawn[0].alphas, std::vector<int>(4, 127));
    // Render must pop every colour it pushes, leaving the colour stack empty.
    EXPECT_EQ(canvas.colorStackSize(), 0u);

    // (10,10) lies inside the 400x200 picture, so the sample is the dark texture: red 40/255.
    const Color under = backdrop->colorAt(0.0f, math::Vector2D(10, 10));
    EXPECT_NEAR(under.m_r, 40 / 255.0f, 1e-3);
    // x = 300 is past the picture's right edge at 200.
    EXPECT_EQ(backdrop->colorAt(0.0f, math::Vector2D(300, 0)), Color()) << "nothing there: white";

    bang::Dictionary written;
    backdrop->write(written);
    EXPECT_EQ(written.lookup(Symbol(u"type"))->symbol(), Symbol(u"skeleton"));
    EXPECT_EQ(written.lookup(Symbol(u"skeleton"))->symbol(), Symbol(u"beach"));
}

// With an empty skeleton name, render reports the missing name and files a placeholder under the
// empty symbol. The placeholder draws nothing, and colorAt gives white.
TEST_F(BackgroundTest, ASkeletonBackdropWithoutAName) {
    const auto backdrop = parse(u"( type: 'skeleton' )");
    DrawingRecorder canvas;
    // Reports written after this point are read back through reports.text().
    testing_support::CaptureStream reports;
    backdrop->render(canvas, 0.0f, white);
    const std::string reported = reports.text();
    EXPECT_NE(reported.find("Skeleton '' not found in database"), std::string::npos) << reported;
    EXPECT_NE(reported.find("Using placeholder."), std::string::npos);
    EXPECT_TRUE(database->skeletonManager()->exists(Symbol::empty())) << "the placeholder is filed and drawn";
    EXPECT_TRUE(canvas.drawn().empty()) << "the placeholder has nothing to show";
    EXPECT_EQ(backdrop->colorAt(0.0f, math::Vector2D(0, 0)), Color());
}

TEST_F(BackgroundTest, TheCaveBlendsItsLitPictureInByTheGlow) {
    addPictureSkeleton(u"homeGlowwormCave", 800, 600, u"dark");
    addPictureSkeleton(u"homeGlowwormCaveLit", 400, 300, u"bright");
    // The cave is given no skeleton key; its two pictures are the fixed names added just above.
    const auto cave = parse(u"( type: 'glowwormCave' )");
    EXPECT_EQ(cave->typeName(), Symbol(u"glowwormCave"));
    // The bounds follow the 800x600 unlit picture, not the smaller lit one.
    const math::Rectangle bounds = cave->bounds();
    EXPECT_EQ(bounds.m_w, 800.0f);
    EXPECT_EQ(bounds.m_h, 600.0f);

    struct Case {
        std::uint32_t stage;
        std::vector<float> widths;
        int litAlpha;
    };
    // Stage 0 draws only the unlit picture. Stage 2 draws both, with the lit one at alpha 153 =
    // 0.6 × 255, the glow used below. Stage 3 draws only the lit picture, at full alpha.
    for (const Case& c : {Case{0, {800}, 0}, Case{2, {800, 400}, 153}, Case{3, {400}, 255}}) {
        SCOPED_TRACE(c.stage);
        caveStage(c.stage);
        DrawingRecorder canvas;
        // This dim lighting would darken anything it tinted, yet every red stays at 255.
        cave->render(canvas, 0.0f, island::LightingConstant(Color(0.1f, 0.1f, 0.1f, 1)));
        const std::vector<Drawn> drawn = drawnBy(canvas);
        ASSERT_EQ(drawn.size(), c.widths.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_FLOAT_EQ(drawn[i].width, c.widths[i]);
            // The two pictures are told apart by width: 400 is the lit one.
            const bool lit = c.widths[i] == 400;
            EXPECT_EQ(drawn[i].alphas, std::vector<int>(4, lit ? c.litAlpha : 255));
            EXPECT_EQ(drawn[i].reds, std::vector<int>(4, 255)) << "the lighting does not tint the cave";
        }
    }

    // Under both pictures: unlit + lit x glow; beside the lit one: the unlit
    // with white x glow; under neither: white.
    caveStage(2);
    // At the origin both pictures cover the point. Red is 40/255 + 200/255 × 0.6 ≈ 0.627, and
    // alpha 1 + 0.6 exceeds 1, so it is clamped.
    const Color both = cave->colorAt(0.0f, math::Vector2D(0, 0));
    EXPECT_NEAR(both.m_r, (40 + 200 * 0.6f) / 255.0f, 2e-3);
    EXPECT_NEAR(both.m_b, (40 + 100 * 0.6f) / 255.0f, 2e-3);
    EXPECT_FLOAT_EQ(both.m_a, 1.0f) << "clamped";
    // x = 300 is inside the unlit picture (which reaches 400) but outside the lit one (which
    // reaches 200). The lit term is therefore white × 0.6, giving 40/255 + 0.6.
    const Color beside = cave->colorAt(0.0f, math::Vector2D(300, 0));
    EXPECT_NEAR(beside.m_r, 40 / 255.0f + 0.6f, 2e-3);
    // x = 500 is past both pictures.
    EXPECT_EQ(cave->colorAt(0.0f, math::Vector2D(500, 0)), Color());
    // Stage 0 has glow 0, so the lit term vanishes.
    caveStage(0);
    EXPECT_NEAR(cave->colorAt(0.0f, math::Vector2D(0, 0)).m_r, 40 / 255.0f, 2e-3) << "at glow 0 the lit one adds nothing";

    bang::Dictionary written;
    cave->write(written);
    EXPECT_EQ(written.lookup(Symbol(u"type"))->symbol(), Symbol(u"glowwormCave"));
}

TEST_F(BackgroundTest, TheOutsetIslandPlaysCausticsOverItsPicture) {
    addPictureSkeleton(u"homeOutsetIslandBackground", 800, 400, u"dark");
    const auto outset = parse(u"( type: 'outsetIsland' )");
    EXPECT_EQ(outset->typeName(), Symbol(u"outsetIsland"));
    EXPECT_FLOAT_EQ(outset->bounds().m_w, 800);

    DrawingRecorder canvas;
    testing_support::CaptureStream reports;  // the caustic pictures are placeholders here
    // The second argument is a time, as it is for colorAt. The lighting's alpha of 0.5 brings the
    // picture's alpha down to 127.
    outset->render(canvas, 0.5f, island::LightingConstant(Color(1, 1, 1, 0.5f)));
    reports.text();
    const std::vector<Drawn> drawn = drawnBy(canvas);
    // Expects the picture plus at least one caustic batch; the number of caustic batches is not
    // fixed.
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_FLOAT_EQ(drawn[0].width, 800) << "the picture first";
    EXPECT_EQ(drawn[0].alphas, std::vector<int>(4, 127));
    // Then the caustics, reaching the picture's width to either side of the
    // centre and half its height deep (turned up into the screen), their
    // middle line at 0.3 x 0.8 x the lighting's 0.5.
    float width = 0, height = 0;
    int strongest = 0;
    // Over every caustic batch, keeps the widest and the tallest extent and the strongest vertex
    // alpha.
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        width = std::max(width, drawn[i].width);
        height = std::max(height, drawn[i].height);
        for (int alpha : drawn[i].alphas) strongest = std::max(strongest, alpha);
    }
    // 1600 is 800 to each side of the centre, and 200 is half of the picture's height of 400.
    EXPECT_NEAR(width, 1600, 1e-2);
    EXPECT_NEAR(height, 200, 1e-2);
    // 0.3 × 0.8 × 0.5 × 255 ≈ 30.6, which the cast truncates to 30.
    EXPECT_EQ(strongest, static_cast<int>(0.3f * 0.8f * 0.5f * 255));
    EXPECT_EQ(canvas.colorStackSize(), 0u);
}

// Four descriptions name no backdrop: no keys, an unknown type, a skeleton without a type, and a
// type given as an array. Each one warns from parseBackground and yields a backdrop with zero size
// that draws nothing and reports white.
TEST_F(BackgroundTest, ADescriptionThatNamesNoBackdropGivesAnEmptyOne) {
    addPictureSkeleton(u"beach", 400, 200, u"dark");
    for (const char16_t* script : {u"( )", u"( type: 'painting' skeleton: 'beach' )", u"( skeleton: 'beach' )",
                                   u"( type: [ 'skeleton' ] )"}) {
        SCOPED_TRACE(String(script).toUtf8());
        testing_support::CaptureStream warnings;
        const auto backdrop = parse(script);
        const std::string reported = warnings.text();
        EXPECT_NE(reported.find("island::Background::parseBackground"), std::string::npos) << reported;
        EXPECT_NE(reported.find("empty one"), std::string::npos) << reported;
        const math::Rectangle bounds = backdrop->bounds();
        EXPECT_EQ(bounds.m_w, 0.0f);
        EXPECT_EQ(bounds.m_h, 0.0f);
        DrawingRecorder canvas;
        backdrop->render(canvas, 0.0f, white);
        EXPECT_TRUE(canvas.drawn().empty());
        EXPECT_EQ(backdrop->colorAt(0.0f, math::Vector2D(0, 0)), Color());
    }
}

// The empty backdrop writes type 'none', which parseBackground reads back without the warning the
// descriptions above produce.
TEST_F(BackgroundTest, TheEmptyBackdropReadsBackFromWhatItWritesWithoutAWarning) {
    bang::Dictionary written;
    island::BackgroundEmpty().write(written);
    testing_support::CaptureStream warnings;
    const auto backdrop = island::Background::parseBackground(written);
    EXPECT_EQ(warnings.text(), "");
    EXPECT_EQ(backdrop->typeName(), Symbol(u"none"));
    DrawingRecorder canvas;
    backdrop->render(canvas, 0.0f, white);
    EXPECT_TRUE(canvas.drawn().empty());
}

}  // namespace
