#pragma once
// What the scene-item tests share: the asset database on a data folder of the
// test's own with textures and billboards made on the spot, an 800 by 600
// window object without a device, and a recording canvas that keeps what it is
// asked to draw: each sprite batch (its texture and vertices) and each strip
// or shape of the vertex renderer.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "billboard/BillboardTesting.h"
#include "framework/Shell.h"
#include "video/SizedWindow.h"
#include "video/VertexRenderer.h"
#include "video/VideoTesting.h"

namespace sceneitems_testing {

using namespace billboard_testing;

// The alpha byte of a packed colour.
inline std::uint32_t alphaOf(std::uint32_t argb) { return argb >> 24; }
inline std::uint32_t redOf(std::uint32_t argb) { return (argb >> 16) & 0xFF; }

class DrawingCanvas : public video_testing::RecordingCanvas {
public:
    struct Batch {
        Texture* texture;
        bool depthTest;
        bool depthWrite;
        std::vector<video::ColoredTexturedVertex> vertices;
    };

    void renderVertexBatch(video::VertexBatch& batch) override {
        batches.push_back({batch.settings().m_texture, batch.settings().m_depthTest, batch.settings().m_depthWrite,
                           std::vector<video::ColoredTexturedVertex>(batch.vertices().begin(),
                                                                     batch.vertices().end())});
        RecordingCanvas::renderVertexBatch(batch);
    }
    video::VertexRenderer& vertexRenderer() override { return m_renderer; }
    void renderVertexRenderer(video::VertexRenderer&) override {
        const auto& colored = m_renderer.coloredVertices();
        strips.push_back(std::vector<video::ColoredTexturedVertex>(colored.begin(), colored.end()));
    }

    // Draws what the batch still holds and answers every batch drawn so far.
    const std::vector<Batch>& drawnBatches() {
        flushBatch();
        return batches;
    }

    std::vector<Batch> batches;
    std::vector<std::vector<video::ColoredTexturedVertex>> strips;

private:
    video::DirectXVertexRenderer m_renderer{this};
};

// The picture the quad from `first` of a batch shows: its texture's name, or
// "animalPartBox" for an animal's box part, which shows the white middle of
// the disc picture "animalPartDisc" (the same pixels as the box picture).
inline std::string quadPicture(const DrawingCanvas::Batch& batch, std::size_t first) {
    const std::string name = batch.texture ? batch.texture->name().toString().toUtf8() : "";
    if (name != "animalPartDisc") return name;
    for (std::size_t k = first; k < first + 4 && k < batch.vertices.size(); ++k) {
        const video::ColoredTexturedVertex& corner = batch.vertices[k];
        if (corner.u < 0.25f || corner.u > 0.75f || corner.v < 0.25f || corner.v > 0.75f) return name;
    }
    return "animalPartBox";
}

// The smallest rectangle around some vertices.
struct Extent {
    float left, right, bottom, top;
};

inline Extent extentOf(const std::vector<video::ColoredTexturedVertex>& vertices) {
    Extent e{vertices.at(0).x, vertices.at(0).x, vertices.at(0).y, vertices.at(0).y};
    for (const video::ColoredTexturedVertex& v : vertices) {
        e.left = std::min(e.left, v.x);
        e.right = std::max(e.right, v.x);
        e.bottom = std::min(e.bottom, v.y);
        e.top = std::max(e.top, v.y);
    }
    return e;
}

class SceneItemsTest : public BillboardFixture {
public:
    void SetUp() override {
        BillboardFixture::SetUp();
        ASSERT_EQ(db(), database) << "the fixture's database is the current one";
        framework::Shell::setInstance(new video_testing::TestShell());
        video_testing::SizedWindow::install(800, 600);
    }
    void TearDown() override {
        video::Window::destroyInstance();
        framework::Shell::destroyInstance();
        BillboardFixture::TearDown();
    }

    // A 2D billboard of the name on a texture of its own, of the size, centred.
    Billboard2D* addPicture(const char16_t* name, float width, float height) {
        Texture* texture = addTexture(name, 16);
        auto* picture = new Billboard2D(texture);
        picture->setSize(math::Vector2D(width, height));
        billboards()->add(Symbol(name), picture);
        return picture;
    }
    Texture* texture(const char16_t* name) { return manager()->texture(Symbol(name)); }

    DrawingCanvas canvas;
};

}  // namespace sceneitems_testing
