// The canvas's drawing of meshes on the recording fake device.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh/IndexList.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "support/TestSupport.h"
#include "terrain/GeometryDrawingTesting.h"

namespace {

using mesh::IndexList;
using mesh::MeshDefinition;
using Lines = std::vector<std::string>;

// Allocates exactly as many indices as given and fills them in order. It returns the raw pointer,
// which callers pass straight to a part.
IndexList* indexList(std::int32_t kind, std::initializer_list<std::uint16_t> indices) {
    auto* list = new IndexList(kind);
    list->allocate(static_cast<std::uint32_t>(indices.size()));
    std::uint32_t at = 0;
    for (const std::uint16_t index : indices) list->set(at++, index);
    return list;
}

class MeshDrawingTest : public geometry_testing::GeometryDrawingTest {
protected:
    // A definition of three vertices with one part of one list of the kind.
    static std::unique_ptr<MeshDefinition> triangle(std::int32_t kind, bool is2D, std::int32_t listKind = 0) {
        // Three vertices, one part with id 0, and one index list 0, 1, 2 of the given kind.
        auto definition = std::make_unique<MeshDefinition>(Symbol(u"triangle"), kind, is2D, true);
        definition->allocate(3);
        auto* part = new mesh::Part(0);
        part->addIndexList(indexList(listKind, {0, 1, 2}));
        definition->addPart(part);
        return definition;
    }
};

TEST_F(MeshDrawingTest, TwoDimensionalPositionsAreDrawnAtZZero) {
    auto definition = triangle(MeshDefinition::KIND_PLAIN, true);
    definition->position2D(0) = math::Vector2D(1, 2);
    definition->position2D(1) = math::Vector2D(3, 4);
    definition->position2D(2) = math::Vector2D(5, 6);
    definition->texCoord(2) = math::Vector2D(0.5f, 1);
    mesh::Mesh mesh(definition.get());
    canvas->renderMesh(mesh);

    EXPECT_EQ(callsNamed({"createVertexBuffer"}).size(), 1u);
    // With two-dimensional positions, the first draw creates one vertex buffer and draws from it.
    EXPECT_EQ(callsNamed({"drawIndexedPrimitiveVB"}), Lines{"drawIndexedPrimitiveVB 4 0 3 3"});
    ASSERT_NE(definition->vertexBuffer(), nullptr);
    EXPECT_EQ(definition->vertexBuffer()->format(), video::FORMAT_TEXTURED);
    const auto* vertices = static_cast<const video::TexturedVertex*>(definition->vertexBuffer()->lock());
    ASSERT_NE(vertices, nullptr);
    for (int i = 0; i < 3; ++i) {
        // The 2D positions (1, 2), (3, 4) and (5, 6) become x and y, with z set to 0.
        EXPECT_FLOAT_EQ(vertices[i].x, 1.0f + 2 * i);
        EXPECT_FLOAT_EQ(vertices[i].y, 2.0f + 2 * i);
        EXPECT_FLOAT_EQ(vertices[i].z, 0.0f);
    }
    EXPECT_FLOAT_EQ(vertices[2].u, 0.5f);
    // Unlit: the kind has no normals.
    EXPECT_FALSE(canvas->renderState().lighting());

    // The buffer is filled once.
    fake->calls.clear();
    // A second draw reuses the filled buffer, so no new buffer is created.
    canvas->renderMesh(mesh);
    EXPECT_EQ(fake->countCalls("createVertexBuffer"), 0u);
    EXPECT_EQ(fake->countCalls("drawIndexedPrimitiveVB"), 1u);
}

TEST_F(MeshDrawingTest, EachListIsDrawnAsItsKindOfPrimitive) {
    struct Case {
        std::int32_t kind;
        const char* call;
    };
    // The first number recorded is the primitive kind: LIST gives 4, STRIP 5 and FAN 6. The
    // unknown kind 7 is drawn as a strip.
    for (const Case& c : {Case{IndexList::LIST, "drawIndexedPrimitiveVB 4 0 3 3"},
                          Case{IndexList::STRIP, "drawIndexedPrimitiveVB 5 0 3 3"},
                          Case{IndexList::FAN, "drawIndexedPrimitiveVB 6 0 3 3"},
                          Case{7, "drawIndexedPrimitiveVB 5 0 3 3"}}) {
        auto definition = triangle(MeshDefinition::KIND_NORMALS, false, c.kind);
        mesh::Mesh mesh(definition.get());
        fake->calls.clear();
        canvas->renderMesh(mesh);
        EXPECT_EQ(callsNamed({"drawIndexedPrimitiveVB"}), Lines{c.call}) << c.kind;
        EXPECT_TRUE(canvas->renderState().lighting());
    }
}

TEST_F(MeshDrawingTest, AMeshWithoutVerticesPartsOrDefinitionDrawsNothing) {
    MeshDefinition empty(Symbol(u"empty"), MeshDefinition::KIND_PLAIN, false, false);
    empty.addPart(new mesh::Part(0));
    auto noParts = std::make_unique<MeshDefinition>(Symbol(u"noParts"), MeshDefinition::KIND_PLAIN, false, false);
    noParts->allocate(3);
    // These cover a part with no vertices, vertices with no parts, and no definition at all. None
    // of them may reach the device, not even with state calls.
    for (MeshDefinition* definition : {&empty, noParts.get(), static_cast<MeshDefinition*>(nullptr)}) {
        mesh::Mesh mesh(definition);
        canvas->renderMesh(mesh);
    }
    EXPECT_TRUE(fake->calls.empty());
}

TEST_F(MeshDrawingTest, APartWithoutListsIsSkippedWithItsTextureAndMaterial) {
    auto definition = triangle(MeshDefinition::KIND_PLAIN, false);
    definition->addPart(new mesh::Part(1));
    mesh::Mesh mesh(definition.get());
    canvas->renderMesh(mesh);
    // The empty part with id 1 adds no second setMaterial, so its texture and material are skipped
    // along with it.
    EXPECT_EQ(fake->countCalls("setMaterial"), 1u);
    EXPECT_EQ(fake->countCalls("drawIndexedPrimitiveVB"), 1u);
}

// A list pointing past the vertices would make the device read beyond them:
// it is left out (one log line until the list or the vertices change), with
// or without a buffer.
TEST_F(MeshDrawingTest, AListPointingPastTheVerticesIsLeftOutAndReportedOnce) {
    // Both the buffered path and the path that hands vertices over must catch the bad list.
    for (const bool buffered : {true, false}) {
        SCOPED_TRACE(buffered ? "buffered" : "handed over");
        auto definition = triangle(MeshDefinition::KIND_PLAIN, false);
        definition->setUseVertexBuffer(buffered);
        // Index 3 is one past the three vertices 0, 1 and 2.
        IndexList* beyond = indexList(IndexList::LIST, {0, 1, 3});
        definition->part(0)->addIndexList(beyond);
        mesh::Mesh mesh(definition.get());
        const std::string draw = buffered ? "drawIndexedPrimitiveVB" : "drawIndexedPrimitive";
        {
            testing_support::CaptureStream log;
            canvas->renderMesh(mesh);
            canvas->renderMesh(mesh);
            // Each of the two draws renders only the good list, so the count is 2 and not 4.
            EXPECT_EQ(fake->countCalls(draw), 2u) << "the good list, twice";
            const std::string text = log.text();
            EXPECT_NE(text.find("past its 3 vertices"), std::string::npos) << text;
            // find and rfind agree only when the message appears exactly once.
            EXPECT_EQ(text.find("past its 3 vertices"), text.rfind("past its 3 vertices")) << "once";
        }
        fake->calls.clear();
        // With index 2, the list is valid again, so one draw gives two calls: the good list and
        // the mended one.
        beyond->set(2, 2);
        canvas->renderMesh(mesh);
        EXPECT_EQ(fake->countCalls(draw), 2u) << "mended, it is drawn";
        fake->calls.clear();
        beyond->set(2, 5);
        // Index 5 needs six vertices. Invalidating makes both paths see the new count.
        definition->allocate(6);
        definition->invalidateVertexBuffer();
        canvas->renderMesh(mesh);
        EXPECT_EQ(fake->countCalls(draw), 2u) << "within the new vertices";
        fake->calls.clear();
    }
}

TEST_F(MeshDrawingTest, WithoutABufferTheTintedVerticesAreHandedOver) {
    auto definition = triangle(MeshDefinition::KIND_COLORS, false);
    definition->setUseVertexBuffer(false);
    // The colours are packed ARGB: alpha 0x80 with full white.
    definition->color(1) = 0x80FFFFFFu;
    canvas->pushColor();
    canvas->multiplyColor(Color(1, 0, 0, 1));
    mesh::Mesh mesh(definition.get());
    canvas->renderMesh(mesh);
    canvas->popColor();
    // Without a buffer, the device is handed the vertices on every draw, so no buffer is created.
    EXPECT_EQ(callsNamed({"drawIndexedPrimitive"}), Lines{"drawIndexedPrimitive 4 142 3 3"});
    EXPECT_EQ(fake->countCalls("createVertexBuffer"), 0u);
    // The vertex colours times the canvas's red.
    EXPECT_EQ(definition->tintedColor(0), 0xFFFF0000u);
    // Multiplying by red keeps alpha and red and zeroes green and blue. The tinted colours stay
    // stored after popColor.
    EXPECT_EQ(definition->tintedColor(1), 0x80FF0000u);
}

TEST_F(MeshDrawingTest, ATransparentDefinitionIsAlwaysBlended) {
    auto definition = triangle(MeshDefinition::KIND_PLAIN, false);
    mesh::Mesh mesh(definition.get());
    canvas->renderMesh(mesh);
    EXPECT_FALSE(canvas->renderState().blend());
    definition->setTransparent(true);
    canvas->renderMesh(mesh);
    // Setting the transparent flag alone turns blending on for the next draw.
    EXPECT_TRUE(canvas->renderState().blend());
}

TEST_F(MeshDrawingTest, AColouredKindStartsOpaqueWhiteAndDrawsUnlit) {
    auto definition = triangle(MeshDefinition::KIND_COLORS, false);
    // Growing to four vertices gives the new one opaque white too.
    definition->allocate(4);
    EXPECT_FALSE(definition->hasNormals());
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(definition->color(i), 0xFFFFFFFFu) << i;
    canvas->renderState().setLighting(true);
    mesh::Mesh mesh(definition.get());
    canvas->renderMesh(mesh);
    // Lighting is turned off even though it was on before the draw, because this kind has no
    // normals.
    EXPECT_FALSE(canvas->renderState().lighting());
    const video::ColoredTexturedVertex* vertices = coloredVertices(definition->vertexBuffer());
    ASSERT_NE(vertices, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(vertices[i].color, 0xFFFFFFFFu) << i;
}

TEST_F(MeshDrawingTest, ABufferedPositionChangeShowsOnlyAfterInvalidating) {
    auto definition = triangle(MeshDefinition::KIND_COLORS, false);
    definition->position(1) = math::Vector3D(1, 2, 3);
    mesh::Mesh mesh(definition.get());
    canvas->renderMesh(mesh);

    definition->position(1) = math::Vector3D(7, 8, 9);
    canvas->renderMesh(mesh);
    // Without invalidating, the buffer still holds the old x of 1.
    EXPECT_FLOAT_EQ(coloredVertices(definition->vertexBuffer())[1].x, 1.0f);

    definition->invalidateVertexBuffer();
    canvas->renderMesh(mesh);
    const video::ColoredTexturedVertex* vertices = coloredVertices(definition->vertexBuffer());
    // After invalidateVertexBuffer, the next draw refills the buffer from the definition.
    EXPECT_FLOAT_EQ(vertices[1].x, 7.0f);
    EXPECT_FLOAT_EQ(vertices[1].z, 9.0f);
}

TEST_F(MeshDrawingTest, BuffersDroppedByTheDeviceAreMadeAndFilledAgain) {
    auto definition = triangle(MeshDefinition::KIND_COLORS, false);
    definition->position(2) = math::Vector3D(4, 5, 6);
    mesh::Mesh mesh(definition.get());
    canvas->renderMesh(mesh);
    video::VertexBuffer* record = definition->vertexBuffer();

    // Releasing all device buffers keeps the definition's buffer record but drops its device side.
    video::VertexBufferRegistry::releaseAll();
    EXPECT_FALSE(record->hasDeviceBuffer());
    fake->calls.clear();
    canvas->renderMesh(mesh);
    EXPECT_EQ(definition->vertexBuffer(), record);   // the same record, a new device buffer
    EXPECT_EQ(fake->countCalls("createVertexBuffer"), 1u);
    EXPECT_EQ(fake->countCalls("drawIndexedPrimitiveVB"), 1u);
    // The new device buffer is refilled from the definition, so vertex 2 again has y = 5.
    EXPECT_FLOAT_EQ(coloredVertices(record)[2].y, 5.0f);
}

}  // namespace
