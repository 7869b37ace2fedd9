// 3D billboards: their keys and tags beside the billboard's, and how the canvas
// queues them with their alignment, position and tests.

#include <gtest/gtest.h>

#include <string>

#include "billboard/Billboard3D.h"
#include "billboard/BillboardTesting.h"
#include "video/Camera.h"
#include "video/VideoTesting.h"

namespace {

using namespace billboard_testing;
using math::Vector2D;
using math::Vector3D;
using video::RenderState;

// Adds nothing to BillboardFixture, which supplies the helpers used below: `addTexture`,
// `database`, `manager`, `dictionary`, `record` and `readRecord`.
class Billboard3DTest : public BillboardFixture {};

// These are the keys that a 3D billboard writes on top of a plain billboard's. At defaults none of
// them may appear, and once every field differs from its default all of them must appear.
const char16_t* const DERIVED_KEYS[] = {u"position",  u"alphaTest",  u"alphaFunction", u"alphaReference",
                                        u"depthTest", u"depthWrite", u"alignment"};

// Checks one corner's position to within 1e-5. The index is streamed into the failure message to
// show which corner failed.
void expectCorner(const video::ColoredTexturedVertex& vertex, float x, float y, float z, unsigned index) {
    EXPECT_NEAR(vertex.x, x, 1e-5f) << index;
    EXPECT_NEAR(vertex.y, y, 1e-5f) << index;
    EXPECT_NEAR(vertex.z, z, 1e-5f) << index;
}

TEST_F(Billboard3DTest, DefaultsWriteNoKeyAndNoTagOfTheirOwn) {
    Billboard3D billboard(addTexture(u"stone", 16));
    EXPECT_EQ(billboard.alphaFunction(), RenderState::COMPARE_ALWAYS);
    EXPECT_FALSE(billboard.depthTest());
    bang::Dictionary written;
    billboard.write(written);
    for (const char16_t* key : DERIVED_KEYS) EXPECT_EQ(written.lookup(Symbol(key)), nullptr) << String(key).toUtf8();

    // A default 3D billboard must record exactly the same bytes as a 2D billboard with the same
    // texture, so its defaults add no tag of their own.
    Billboard2D flat(manager()->texture(Symbol(u"stone")));
    EXPECT_EQ(record(billboard), record(flat));
}

TEST_F(Billboard3DTest, TheKeysAreWrittenOnlyWhenTheyDifferAndReadBack) {
    addTexture(u"stone", 16);
    Billboard3D billboard;
    billboard.read(database, dictionary("( texture: 'stone' position: [ 1 2 3 ] alphaTest: 'true' "
                                        "alphaFunction: 'greater' alphaReference: 0.5 depthTest: 'true' "
                                        "depthWrite: 'true' alignment: 'faceCamera' )"));
    EXPECT_EQ(billboard.position(), Vector3D(1, 2, 3));
    EXPECT_TRUE(billboard.alphaTest());
    EXPECT_EQ(billboard.alphaFunction(), RenderState::COMPARE_GREATER);
    EXPECT_EQ(billboard.alphaReference(), 0.5f);
    EXPECT_TRUE(billboard.depthTest());
    EXPECT_TRUE(billboard.depthWrite());
    EXPECT_EQ(billboard.alignment(), Billboard3D::ALIGN_FACE_CAMERA);

    bang::Dictionary written;
    billboard.write(written);
    for (const char16_t* key : DERIVED_KEYS) EXPECT_NE(written.lookup(Symbol(key)), nullptr) << String(key).toUtf8();
    // `alignment` is written as an executable symbol, while `alphaFunction` is not.
    const bang::Token* alignment = written.lookup(Symbol(u"alignment"));
    EXPECT_EQ(alignment->symbol(), Symbol(u"faceCamera"));
    EXPECT_TRUE(alignment->isExecutable());
    EXPECT_FALSE(written.lookup(Symbol(u"alphaFunction"))->isExecutable());

    // Reading the written dictionary into a fresh billboard must give an identical record.
    Billboard3D copy;
    copy.read(database, written);
    EXPECT_EQ(record(copy), record(billboard));

    // "xy" and "always" are never written; "xz" is.
    billboard.setAlignment(Billboard3D::ALIGN_XY);
    billboard.setAlphaFunction(RenderState::COMPARE_ALWAYS);
    // Cleared here so the two checks after it are not fooled by keys left from the earlier write.
    written = bang::Dictionary();
    billboard.write(written);
    EXPECT_EQ(written.lookup(Symbol(u"alignment")), nullptr);
    EXPECT_EQ(written.lookup(Symbol(u"alphaFunction")), nullptr);
    billboard.setAlignment(Billboard3D::ALIGN_XZ);
    // Written into the same dictionary without clearing it, so only the alignment key is checked.
    billboard.write(written);
    EXPECT_EQ(written.lookup(Symbol(u"alignment"))->symbol(), Symbol(u"xz"));
}

// An unknown alignment name leaves the earlier alignment (XZ) in place, while an unknown alpha
// function name becomes NEVER.
TEST_F(Billboard3DTest, UnknownNamesKeepTheAlignmentAndGiveTheNeverFunction) {
    addTexture(u"stone", 16);
    Billboard3D billboard;
    billboard.setAlignment(Billboard3D::ALIGN_XZ);
    billboard.read(database, dictionary("( texture: 'stone' alignment: 'sideways' alphaFunction: 'sometimes' )"));
    EXPECT_EQ(billboard.alignment(), Billboard3D::ALIGN_XZ);
    EXPECT_EQ(billboard.alphaFunction(), RenderState::COMPARE_NEVER);
}

// Each case changes one field from its default. The record must then be the shared head, followed
// by that case's bytes, followed by "\xFF". Reading the record back and recording it again must
// give the same bytes.
TEST_F(Billboard3DTest, EachDerivedFieldHasItsTag) {
    Texture* stone = addTexture(u"stone", 16);
    const std::string head = std::string(1, '\0') + nameBytes("stone") + std::string(1, '\0') + floatBytes({16, 16}) +
                             "\x06" + floatBytes({0, 0, 0, 1, 1, 1, 1, 0});
    const struct {
        const char* name;
        void (*change)(Billboard3D&);
        std::string bytes;
    } cases[] = {
        {"position", [](Billboard3D& b) { b.setPosition(Vector3D(1, 2, 3)); }, "\x0A" + floatBytes({1, 2, 3})},
        {"alpha test", [](Billboard3D& b) { b.setAlphaTest(true); }, std::string("\x0B\x01", 2)},
        {"alpha function", [](Billboard3D& b) { b.setAlphaFunction(RenderState::COMPARE_GREATER); },
         std::string("\x0C\x06\x00\x00\x00", 5)},
        {"alpha reference", [](Billboard3D& b) { b.setAlphaReference(0.25f); }, "\x0D" + floatBytes({0.25f})},
        {"depth test", [](Billboard3D& b) { b.setDepthTest(true); }, std::string("\x0E\x01", 2)},
        {"depth write", [](Billboard3D& b) { b.setDepthWrite(true); }, std::string("\x0F\x01", 2)},
        {"alignment", [](Billboard3D& b) { b.setAlignment(Billboard3D::ALIGN_XZ); },
         std::string("\x10\x01\x00\x00\x00", 5)},
    };
    for (const auto& c : cases) {
        Billboard3D billboard(stone);
        c.change(billboard);
        const std::string bytes = record(billboard);
        EXPECT_EQ(bytes, head + c.bytes + "\xFF") << c.name;
        Billboard3D read;
        ASSERT_TRUE(readRecord(read, bytes)) << c.name;
        EXPECT_EQ(record(read), bytes) << c.name;
    }
}

// ---- drawing -----------------------------------------------------------------------------------------------

TEST_F(Billboard3DTest, TheCanvasQueuesItWithItsAlignmentPositionAndTests) {
    video_testing::RecordingCanvas canvas;
    Billboard3D billboard(addTexture(u"stone", 16));
    // With size 2 by 4 and XZ alignment, the corners lie at x = ±1 and z = ±2, half of each side,
    // with y = 0.
    billboard.setSize(Vector2D(2, 4));
    billboard.setAlignment(Billboard3D::ALIGN_XZ);
    billboard.render(canvas);
    const video::VertexBatch& batch = canvas.vertexBatch();
    ASSERT_EQ(batch.vertexCount(), 4u);
    // Flat in the horizontal plane, corner 0 towards -z; the batch emits the
    // corners 0, 1, 3, 2.
    expectCorner(batch.vertices().get(0), -1, 0, -2, 0);
    expectCorner(batch.vertices().get(1), -1, 0, 2, 1);
    expectCorner(batch.vertices().get(2), 1, 0, -2, 3);
    expectCorner(batch.vertices().get(3), 1, 0, 2, 2);
    // By default both depth test and alpha test are off.
    EXPECT_FALSE(batch.settings().m_depthTest);
    EXPECT_FALSE(batch.settings().m_alphaTest);

    // Its own position and tests go with it; upright in xy by default.
    billboard.setAlignment(Billboard3D::ALIGN_XY);
    billboard.setPosition(Vector3D(10, 20, 30));
    billboard.setDepthTest(true);
    billboard.setDepthWrite(true);
    billboard.setAlphaTest(true);
    billboard.setAlphaFunction(RenderState::COMPARE_GREATER);
    billboard.setAlphaReference(0.25f);
    canvas.drawBillboard3D(billboard);
    EXPECT_EQ(canvas.countLog("renderVertexBatch 4"), 1u);   // other tests: the flat one was drawn first
    // Only the new billboard is in the batch, because the flat one was drawn when the settings
    // changed.
    ASSERT_EQ(batch.vertexCount(), 4u);
    // XY alignment at (10, 20, 30): corner 0 is (10 - 1, 20 + 2, 30) = (9, 22, 30).
    expectCorner(batch.vertices().get(0), 9, 22, 30, 0);
    EXPECT_TRUE(batch.settings().m_depthTest);
    EXPECT_TRUE(batch.settings().m_depthWrite);
    // The depth function is never set on the billboard, yet the batch must carry less-or-equal.
    EXPECT_EQ(batch.settings().m_depthFunction, RenderState::COMPARE_LESS_OR_EQUAL);
    EXPECT_TRUE(batch.settings().m_alphaTest);
    EXPECT_EQ(batch.settings().m_alphaFunction, RenderState::COMPARE_GREATER);
    EXPECT_EQ(batch.settings().m_alphaReference, 0.25f);

    // Facing the camera: turned by the camera's rotation.
    video::Camera camera;
    // The camera is turned 90 degrees about the y axis, and its matrices are marked valid before
    // it is set on the canvas.
    camera.m_transform.setAxis(Vector3D(0, 1, 0));
    camera.m_transform.setAngle(90);
    camera.matrices().m_valid = true;
    canvas.setCamera(&camera);
    billboard.setPosition(Vector3D(0, 0, 0));
    billboard.setAlignment(Billboard3D::ALIGN_FACE_CAMERA);
    // The batch is emptied so that vertex 0 belongs to this draw.
    canvas.vertexBatch().reset();
    billboard.render(canvas);
    // The unturned corner 0 (-1, 2, 0) turned 90 degrees about y becomes (0, 2, 1).
    expectCorner(batch.vertices().get(0), 0, 2, 1, 0);
    // The camera is a local, so it is taken off the canvas before it goes out of scope.
    canvas.clearCamera();
}

// One billboard is drawn three times with different colours. Only the two visible draws are
// queued, giving 8 vertices, and since the settings stay the same nothing is flushed.
TEST_F(Billboard3DTest, ParticlesRecolourOneBillboardBetweenDraws) {
    video_testing::RecordingCanvas canvas;
    Billboard3D billboard(addTexture(u"spark", 16));
    billboard.setInitialColor(Color(1, 0, 0, 1));
    billboard.render(canvas);
    billboard.setInitialColor(Color(0, 0, 1, 1));
    billboard.render(canvas);
    billboard.setInitialColor(Color(0, 0, 1, 0));   // invisible: nothing queued
    billboard.render(canvas);
    const video::VertexBatch& batch = canvas.vertexBatch();
    ASSERT_EQ(batch.vertexCount(), 8u);
    // Vertex 0 comes from the red draw and vertex 4 from the blue one. Colours are packed with
    // alpha in the top byte, so opaque red is 0xFFFF0000.
    EXPECT_EQ(batch.vertices().get(0).color, 0xFFFF0000u);
    EXPECT_EQ(batch.vertices().get(4).color, 0xFF0000FFu);
    EXPECT_FALSE(batch.isUniformColor());
    EXPECT_EQ(canvas.countLog("renderVertexBatch 4"), 0u);
}

}  // namespace
