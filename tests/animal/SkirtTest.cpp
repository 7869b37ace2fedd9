// The monkey's skirt: four columns spread over the billboard "hannahSkirt",
// the upper edge fixed, the hem swaying with noise, drawn through one strip
// that every skirt shares.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "animal/AnimalTesting.h"
#include "animal/Skirt.h"
#include "shape/Shape.h"
#include "texture/TextureManager.h"

namespace skirt_testing {

using namespace animal_testing;
using math::Vector2D;
using math::Vector3D;

class SkirtTest : public AnimalFixture {
protected:
    void SetUp() override {
        AnimalFixture::SetUp();
        // A 64 by 64 texture; the skirt's picture is its texels 8 to 56 across
        // and 16 to 48 down, drawn 90 by 40 around (100, 50).
        auto pixels = std::make_unique<surface::Surface>(texture_testing::plain(64, 64, 90, 160, 60));
        database->textureManager()->add(new TextureSimple(database, Symbol(u"skirtCloth"), std::move(pixels)));
        database->billboard2DManager()->addBillboard(
            Symbol(u"hannahSkirt"),
            dictionary(u"( texture: 'skirtCloth' size: [ 90 40 ] subRect: [ 8 56 16 48 ] position: [ 100 50 ] )"));
    }

    // Draws the skirt and answers how many vertices reached the device.
    std::string drawn(animal::Skirt& skirt) {
        DrawingRecorder canvas;
        skirt.render(canvas);
        std::string runs;
        for (const std::string& line : canvas.log)
            if (line.rfind("renderVertexRenderer", 0) == 0) runs += line;
        return runs;
    }
};

TEST_F(SkirtTest, FourColumnsSpanTheBillboardAndItsTextureAndOnlyTheHemSways) {
    animal::Skirt skirt;
    shape::Shape& strip = animal::Skirt::sharedStrip();
    float widest = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        ASSERT_EQ(drawn(skirt), "renderVertexRenderer 8") << "frame " << frame;
        ASSERT_EQ(strip.vertexCount(), 8u);
        for (unsigned c = 0; c < 4; ++c) {
            SCOPED_TRACE("frame " + std::to_string(frame) + ", column " + std::to_string(c));
            // The rectangle is (55, 30) to (145, 70); u from 8/64 to 56/64, v from 16/64 down to 48/64.
            const float x = 55.0f + 30.0f * c;
            const float u = 0.125f + 0.25f * c;
            expectNear(strip.vertex(2 * c), Vector3D(x, 70, 0));
            expectNear(strip.texCoord(2 * c), Vector2D(u, 0.25f));
            const Vector3D hem = strip.vertex(2 * c + 1);
            EXPECT_NEAR(hem.y, 30.0f, 1e-4f);
            EXPECT_EQ(hem.z, 0.0f);
            EXPECT_LE(std::fabs(hem.x - x), 20.0f);
            widest = std::max(widest, std::fabs(hem.x - x));
            expectNear(strip.texCoord(2 * c + 1), Vector2D(u, 0.75f));
        }
        skirt.update(0.05f);
    }
    EXPECT_NEAR(skirt.time(), 15.0f, 1e-3f);
    // It does sway.
    EXPECT_GT(widest, 5.0f);
}

TEST_F(SkirtTest, EverySkirtDrawsThroughTheOneStripAndLeavesNoTextureInIt) {
    animal::Skirt first;
    animal::Skirt second;
    second.update(2.0f);
    shape::Shape& strip = animal::Skirt::sharedStrip();
    EXPECT_EQ(drawn(first), "renderVertexRenderer 8");
    const Vector3D firstHem = strip.vertex(1);
    EXPECT_EQ(drawn(second), "renderVertexRenderer 8");
    EXPECT_EQ(&animal::Skirt::sharedStrip(), &strip);
    // The second skirt's hem is elsewhere in its sway, over the same columns.
    EXPECT_NE(strip.vertex(1).x, firstHem.x);
    EXPECT_EQ(strip.vertex(0), Vector3D(55, 70, 0));
    // The texture belongs to the database's manager, which goes with the test.
    EXPECT_EQ(strip.texture(), nullptr);
}

}  // namespace skirt_testing
