#pragma once
// What the drawing tests share: the asset database with a texture of its own
// for every picture of the board (and a one-picture skeleton for each ice
// layer), and the quads a recording canvas was given, by texture.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Cascade/source/EngineOptions.h"
#include "sceneItems/CreatureTesting.h"

namespace cascade_testing {

// One drawn quad: its texture's name, its four corners and its colour.
struct DrawnQuad {
    std::string texture;
    video::ColoredTexturedVertex corners[4];

    std::uint32_t alpha() const { return corners[0].color >> 24; }
    // The quad's left edge is not upright.
    bool isTurned() const { return std::fabs(corners[0].x - corners[1].x) > 1e-3f; }
    float width() const { return std::hypot(corners[2].x - corners[0].x, corners[2].y - corners[0].y); }
    float centreX() const { return (corners[0].x + corners[3].x) / 2.0f; }
    float centreY() const { return (corners[0].y + corners[3].y) / 2.0f; }
};

class DrawingFixture : public creature_testing::CreatureTest {
public:
    void SetUp() override {
        creature_testing::CreatureTest::SetUp();
        cascade::engineOptions() = cascade::EngineOptions();
        for (const char16_t* name : {u"fruits1", u"bananas", u"sandDollarGold", u"luciteBlack", u"luciteHighlight",
                                     u"iceBlock", u"iceball", u"ringThick", u"ice", u"iceHighlight", u"freezeSlot"})
            addTexture(name, 16);
        for (int d = 0; d < 6; ++d) {
            const std::u16string name = u"cascadeBorder" + std::u16string(1, static_cast<char16_t>(u'0' + d));
            addPicture(name.c_str(), 128.0f, 32.0f);
        }
        for (int i = 0; i < 8; ++i) {
            const std::u16string name = u"icePiece" + std::u16string(1, static_cast<char16_t>(u'0' + i));
            addPictureSkeleton(name.c_str(), 40.0f, 40.0f);
        }
    }
    void TearDown() override {
        cascade::engineOptions() = cascade::EngineOptions();
        creature_testing::CreatureTest::TearDown();
    }

    // Every quad drawn so far, in order; the canvas starts afresh.
    std::vector<DrawnQuad> drawnQuads() {
        std::vector<DrawnQuad> quads;
        for (const auto& batch : canvas.drawnBatches()) {
            const std::string name = batch.texture ? batch.texture->name().toString().toUtf8() : "";
            for (std::size_t i = 0; i + 3 < batch.vertices.size(); i += 4) {
                DrawnQuad quad{name, {}};
                for (int k = 0; k < 4; ++k) quad.corners[k] = batch.vertices[i + static_cast<std::size_t>(k)];
                quads.push_back(quad);
            }
        }
        canvas.batches.clear();
        return quads;
    }
    // The textures of the quads, in order.
    static std::vector<std::string> texturesOf(const std::vector<DrawnQuad>& quads) {
        std::vector<std::string> names;
        for (const DrawnQuad& quad : quads) names.push_back(quad.texture);
        return names;
    }
    static int countOf(const std::vector<DrawnQuad>& quads, const std::string& texture) {
        int count = 0;
        for (const DrawnQuad& quad : quads)
            if (quad.texture == texture) ++count;
        return count;
    }
};

}  // namespace cascade_testing
