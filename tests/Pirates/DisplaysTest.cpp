// What the raft can fire, on the screen: the reticle at the cursor, the
// ammunition tabs at the right and the barrels along the bottom.

#include <algorithm>
#include <string>
#include <vector>

#include "Pirates/source/AmmoMeter.h"
#include "Pirates/source/AmmoPile.h"
#include "Pirates/source/BarrelMeter.h"
#include "Pirates/source/Block.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/Reticle.h"
#include "Pirates/source/TileFloor.h"
#include "PiratesBattleTesting.h"
#include "texture/Texture.h"
#include "video/VertexBatch.h"
#include "video/VideoTesting.h"

namespace {

using pirates_testing::BattleTest;
using pirates_testing::STEP;

// One quad the canvas saw: its texture, the centre and size of its corners,
// and the colour of its first corner.
struct SeenQuad {
    std::string texture;
    math::Vector2D center;
    math::Vector2D size;
    std::uint32_t color = 0;
};

// Captures each vertex batch as quads, taking every group of four vertices as one quad and
// recording its bounding box, then passes the batch on to the recording canvas.
class QuadCanvas : public video_testing::RecordingCanvas {
public:
    void renderVertexBatch(video::VertexBatch& batch) override {
        const Texture* texture = batch.settings().m_texture;
        // A batch without a texture is recorded under an empty name.
        const std::string name = texture ? texture->name().toNonNullString().toUtf8() : std::string();
        // The condition first + 3 < count skips a trailing group of fewer than four vertices.
        for (unsigned first = 0; first + 3 < batch.vertexCount(); first += 4) {
            float left = 1e30f, right = -1e30f, bottom = 1e30f, top = -1e30f;
            for (unsigned i = first; i < first + 4; ++i) {
                const video::ColoredTexturedVertex& v = batch.vertices().get(i);
                left = std::min(left, v.x);
                right = std::max(right, v.x);
                bottom = std::min(bottom, v.y);
                top = std::max(top, v.y);
            }
            seen.push_back({name, math::Vector2D((left + right) / 2, (bottom + top) / 2),
                            math::Vector2D(right - left, top - bottom), batch.vertices().get(first).color});
        }
        RecordingCanvas::renderVertexBatch(batch);
    }
    std::vector<SeenQuad> of(const std::string& texture) {
        // Quads still waiting in the current batch are flushed first, so they are recorded before
        // the search.
        flushBatch();
        std::vector<SeenQuad> found;
        for (const SeenQuad& quad : seen)
            if (quad.texture == texture) found.push_back(quad);
        return found;
    }
    std::vector<SeenQuad> seen;
};

// Only the width is compared as the quad's side; the height is not checked.
void expectAt(const SeenQuad& quad, float x, float y, float side, const char* what) {
    EXPECT_NEAR(quad.center.x, x, 0.01f) << what;
    EXPECT_NEAR(quad.center.y, y, 0.01f) << what;
    EXPECT_NEAR(quad.size.x, side, 0.01f) << what;
}

class DisplaysTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Every picture is 20×20, so a drawn width of 16 means a scale of 0.8 and 10 means 0.5.
        for (const char16_t* picture : {u"ammoTab", u"coconutIcon", u"bananaIcon", u"noisyIcon", u"barrelSmall",
                                        u"barrelSmallStroke"})
            addPicture(picture, 20.0f, 20.0f);
        addPictureSkeleton(u"reticle", 20.0f, 20.0f);
        addPictureSkeleton(u"reticleDim", 20.0f, 20.0f);
    }
    void pile(const char16_t* kind, std::uint32_t count) { raft->addAmmoPile(new pirates::AmmoPile(&ammo(kind), count)); }
};

// ---- the ammunition tabs ----------------------------------------------------------------------------------

TEST_F(DisplaysTest, OnePileIsOneCurrentTabWithItsCount) {
    battle();
    ammo(u"coconut").icon = Symbol(u"coconutIcon");
    pile(u"coconut", 7);
    pirates::AmmoMeter& meter = level->ammoMeter();
    meter.rebuild();
    ASSERT_EQ(meter.tabCount(), 1u);
    EXPECT_TRUE(meter.tab(0)->isCurrent());
    // A single pile makes the current tab, which is placed at (750, 120).
    EXPECT_EQ(meter.tab(0)->position(), math::Vector2D(750, 120));
    EXPECT_EQ(meter.tab(0)->count(), 7);

    QuadCanvas canvas;
    meter.render(canvas);
    const std::vector<SeenQuad> tabs = canvas.of("ammoTab");
    ASSERT_EQ(tabs.size(), 1u);
    expectAt(tabs[0], 750, 120, 20, "tab");
    const std::vector<SeenQuad> icons = canvas.of("coconutIcon");
    ASSERT_EQ(icons.size(), 1u);
    // The icon sits 30 to the left of and 4 above the tab's centre at full scale.
    expectAt(icons[0], 720, 124, 20, "icon");
    // The count: one glyph, 10 wide, its text at (775, 125).
    const std::vector<SeenQuad> glyphs = canvas.of("fontBigGlyphs");
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_NEAR(glyphs[0].size.x, 10.0f, 0.01f);
    EXPECT_NEAR(glyphs[0].center.x, 775.0f, 0.01f);
}

TEST_F(DisplaysTest, ThreePilesWaitSmallerAndFurtherRightTheLastCurrent) {
    battle();
    shipSetAt();
    ammo(u"banana").icon = Symbol(u"bananaIcon");
    pile(u"banana", 4);
    pile(u"coconut", 2);
    pile(u"noisy", 12);
    pirates::AmmoMeter& meter = level->ammoMeter();
    meter.rebuild();
    ASSERT_EQ(meter.tabCount(), 3u);
    QuadCanvas canvas;
    meter.render(canvas);
    const std::vector<SeenQuad> tabs = canvas.of("ammoTab");
    ASSERT_EQ(tabs.size(), 3u);
    // The waiting tabs are drawn at 0.8 scale (16 wide) and further right at x 790. The current
    // tab is full size at x 750.
    expectAt(tabs[0], 790, 110, 16, "first");
    expectAt(tabs[1], 790, 155, 16, "second");
    expectAt(tabs[2], 750, 210, 20, "current");
    // The banana's icon is moved with its tab and drawn at 0.8: (790 - 24, 110 + 3.2).
    const std::vector<SeenQuad> icons = canvas.of("bananaIcon");
    ASSERT_EQ(icons.size(), 1u);
    expectAt(icons[0], 766, 113.2f, 16, "icon");
    // Only the current tab shows its count: "12".
    EXPECT_EQ(canvas.of("fontBigGlyphs").size(), 2u);

    // The current pile used up: the next update drops its tab, the one
    // before is current; a tab keeps the kind it was made with.
    raft->fire();
    // Firing takes one from the current noisy pile, so its tab shows 11 after the update.
    level->update(STEP);
    EXPECT_EQ(meter.tabCount(), 3u);
    EXPECT_EQ(meter.tab(2)->count(), 11);
    // Loading leaves two piles, so the third tab is dropped. Tab 0 still has the banana kind it
    // was made with but shows the first pile's count of 3.
    raft->load(dictionary(u"( ammo: [ ( type: 'noisy' count: 3 ) ( type: 'banana' count: 1 ) ] )"));
    level->update(STEP);
    ASSERT_EQ(meter.tabCount(), 2u);
    EXPECT_EQ(meter.tab(0)->definition(), &ammo(u"banana"));
    EXPECT_EQ(meter.tab(0)->count(), 3);
    EXPECT_FALSE(meter.tab(0)->isCurrent());
    EXPECT_TRUE(meter.tab(1)->isCurrent());
    // The now-current second tab moves to the current column at x 750.
    EXPECT_EQ(meter.tab(1)->position(), math::Vector2D(750, 165));
    // The building phase has no tabs.
    level->setPhase(pirates::Level::PHASE_BUILD);
    EXPECT_EQ(meter.tabCount(), 0u);
}

TEST_F(DisplaysTest, WithoutTheBigFontTheTabShowsNoCountAndSaysSoOnce) {
    battle();
    pile(u"coconut", 7);
    level->ammoMeter().rebuild();
    // With the font gone, the tab's count cannot be drawn. Rendering twice checks that the
    // complaint is logged only once.
    database->fontFactory()->removeFont(Symbol(u"fontBig"));
    testing_support::CaptureStream log;
    QuadCanvas canvas;
    level->ammoMeter().render(canvas);
    level->ammoMeter().render(canvas);
    EXPECT_EQ(canvas.of("ammoTab").size(), 2u);
    EXPECT_TRUE(canvas.of("fontBigGlyphs").empty());
    EXPECT_EQ(testing_support::countOf(log.text(), "fontBig"), 1u) << log.text();
}

// ---- the reticle ---------------------------------------------------------------------------------------------

TEST_F(DisplaysTest, TheReticleShrinksWithTheDistanceAndDimsWhileTheRaftReloads) {
    const float distances[] = {0.0f, 100.0f, 250.0f, 400.0f, -50.0f};
    const float scales[] = {1.0f, 0.8f, 0.5f, 0.5f, 1.0f};
    // The scale is 1 at distance 0, 0.8 at 100 and 0.5 at 250. It stays at 0.5 beyond 250, and a
    // negative distance gives 1.
    for (unsigned i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(pirates::Reticle::scaleAt(distances[i]), scales[i]);

    battle();
    mouseAt(300.0f, 200.0f);
    pirates::Reticle& reticle = raft->reticle();
    reticle.setDistance(100.0f);
    QuadCanvas canvas;
    raft->renderReticle(canvas);
    std::vector<SeenQuad> drawn = canvas.of("reticle");
    ASSERT_EQ(drawn.size(), 1u);
    // At distance 100 the scale is 0.8, so 20 × 0.8 = 16 wide, drawn at the mouse position.
    expectAt(drawn[0], 300, 200, 16, "ready");

    // Dimmed: the other skeleton, its clock restarted.
    reticle.update(1.0f);
    reticle.setState(pirates::Reticle::STATE_DIMMED);
    // Switching state restarts the clock from the 1 second already run. Setting the same state
    // again after 0.5 seconds keeps the clock at 0.5.
    EXPECT_FLOAT_EQ(reticle.stateTime(), 0.0f);
    reticle.update(0.5f);
    reticle.setState(pirates::Reticle::STATE_DIMMED);
    EXPECT_FLOAT_EQ(reticle.stateTime(), 0.5f);
    reticle.setDistance(400.0f);
    QuadCanvas dim;
    raft->renderReticle(dim);
    drawn = dim.of("reticleDim");
    ASSERT_EQ(drawn.size(), 1u);
    // At distance 400 the scale is 0.5, so the dimmed skeleton is drawn 10 wide.
    expectAt(drawn[0], 300, 200, 10, "dimmed");
    EXPECT_TRUE(dim.of("reticle").empty());

    // An ammunition the engine lacks draws nothing, said once.
    reticle.setAmmoType(Symbol(u"kraken"));
    testing_support::CaptureStream log;
    QuadCanvas none;
    raft->renderReticle(none);
    raft->renderReticle(none);
    EXPECT_TRUE(none.of("reticle").empty() && none.of("reticleDim").empty());
    EXPECT_EQ(testing_support::countOf(log.text(), "kraken"), 1u) << log.text();
}

// ---- the barrels -------------------------------------------------------------------------------------------------

TEST_F(DisplaysTest, LostBarrelsPopAtTheirSlotsAndTheOutlineTurnsWithTheCount) {
    const std::int32_t counts[] = {0, 3, 4, 6, 7, 12};
    // Packed ARGB outline colours: counts 0–3 give red, 4–6 yellow, and 7 or more green.
    const std::uint32_t colors[] = {0xFFFF0000u, 0xFFFF0000u, 0xFFFFFF00u, 0xFFFFFF00u, 0xFF00FF00u, 0xFF00FF00u};
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(pirates::BarrelMeter::strokeColor(counts[i]).toPackedARGB(), colors[i]) << counts[i];

    battle();
    shipSetAt();
    pirates::BarrelMeter& meter = level->barrelMeter();
    level->update(STEP);
    // The meter learns the raft's barrel count only on an update, which is 8 here.
    EXPECT_EQ(meter.count(), 8);
    auto loseBarrel = [&] {
        // The tile at the first block's lowest address is removed and deleted, since removeTile
        // hands it back to the caller.
        const math::GridAddress at = raft->block(0)->minAddress();
        delete raft->removeTile(at.x, at.y);
    };
    loseBarrel();
    meter.update(STEP);
    ASSERT_EQ(meter.count(), 7);
    QuadCanvas green;
    meter.render(green);
    ASSERT_EQ(green.of("barrelSmall").size(), 7u);
    // The seventh slot is at x 410; slots are 30 apart, as the pop positions below show.
    expectAt(green.of("barrelSmall")[6], 410, 30, 20, "seventh");
    EXPECT_EQ(green.of("barrelSmallStroke")[0].color, 0xFF00FF00u);

    loseBarrel();
    loseBarrel();
    // takeNotes empties the notes, so only the pops from the next update are compared.
    takeNotes();
    meter.update(STEP);
    EXPECT_EQ(meter.count(), 5);
    // Going from 7 to 5 pops the barrels at the sixth and seventh slots, 380 then 410. Each pop
    // notes its screen position before the event name.
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"(screenPosition: [380 30])", "meterBarrelPopped",
                                                     "(screenPosition: [410 30])", "meterBarrelPopped"}));
    QuadCanvas yellow;
    meter.render(yellow);
    EXPECT_EQ(yellow.of("barrelSmallStroke").size(), 5u);
    EXPECT_EQ(yellow.of("barrelSmallStroke")[4].color, 0xFFFFFF00u);
    // More barrels again only show more slots.
    meter.reset();
    meter.update(STEP);
    EXPECT_TRUE(takeNotes().empty());
}

}  // namespace
