// Light shafts under the water: their fading, their drift and their turnover.

#include "Pirates/source/LightShafts.h"
#include "PiratesTesting.h"
#include "video/VideoTesting.h"

namespace {

using pirates_testing::PiratesTest;

// The alpha of every vertex drawn since the last call.
std::vector<unsigned> drawnAlphas(video_testing::RecordingCanvas& canvas) {
    canvas.flushBatch();
    std::vector<unsigned> alphas;
    for (const video_testing::RecordedBatch& batch : canvas.batches)
        for (const video_testing::RecordedVertex& vertex : batch.vertices) alphas.push_back(vertex.alpha());
    canvas.batches.clear();
    return alphas;
}

TEST_F(PiratesTest, AShaftFadesInAndOutOverItsFourSecondsAndDrifts) {
    addTexture(u"crepescule");
    pirates::LightShaft shaft(pirates::LightShaft::LIFETIME);
    const math::Vector3D foot = shaft.quad().vertex(0);
    // 10 wide at its foot, 25 at its top, 150 higher.
    EXPECT_NEAR((shaft.quad().vertex(3) - shaft.quad().vertex(0)).length(), 10.0f, 1e-3f);
    EXPECT_NEAR((shaft.quad().vertex(2) - shaft.quad().vertex(1)).length(), 25.0f, 1e-3f);
    EXPECT_FLOAT_EQ(shaft.quad().vertex(1).y - foot.y, 150.0f);
    EXPECT_FALSE(shaft.quad().renderSettings().m_depthTest);
    EXPECT_EQ(shaft.quad().renderSettings().m_blend, video::RenderState::BLEND_ADDITIVE);
    video_testing::RecordingCanvas canvas;
    for (float alpha : {0.25f, 0.5f, 0.25f}) {
        shaft.update(1.0f);
        EXPECT_FLOAT_EQ(shaft.alpha(), alpha);
        EXPECT_FALSE(shaft.isFinished());
        shaft.render(canvas);
        const std::vector<unsigned> alphas = drawnAlphas(canvas);
        ASSERT_FALSE(alphas.empty());
        for (unsigned drawn : alphas) EXPECT_NEAR(drawn, alpha * 255.0f, 1.0f);
    }
    EXPECT_NEAR((shaft.quad().vertex(0) - foot - math::scaled(shaft.drift(), 3.0f)).length(), 0.0f, 1e-3f);
    shaft.update(1.0f);
    EXPECT_TRUE(shaft.isFinished());
    shaft.render(canvas);
    EXPECT_TRUE(drawnAlphas(canvas).empty());
}

TEST_F(PiratesTest, ShaftsComeOneAnUpdateAtMostAndGoAfterTheirLife) {
    addTexture(u"crepescule");
    pirates::LightShafts shafts;
    shafts.update(0.033f);
    ASSERT_EQ(shafts.shaftCount(), 1u);
    EXPECT_GE(shafts.spawnCountdown(), 0.1f - 0.033f - 1e-4f);
    EXPECT_LE(shafts.spawnCountdown(), 1.0f - 0.033f + 1e-4f);
    // A long step brings one shaft, however much time it covers.
    shafts.update(3.0f);
    EXPECT_EQ(shafts.shaftCount(), 2u);
    // Past four seconds the first is gone.
    shafts.update(1.0f);
    for (unsigned i = 0; i < shafts.shaftCount(); ++i) EXPECT_LT(shafts.shaft(i).age(), 4.0f);
    video_testing::RecordingCanvas canvas;
    shafts.render(canvas);
    EXPECT_FALSE(drawnAlphas(canvas).empty());
}

}  // namespace
