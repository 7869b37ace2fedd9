// How the raft is drawn: its floor's three meshes made of runs of tiles, the
// outline the builder shows, and the floor in the raft's world transform.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Pirates/source/Piece.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/TileFloor.h"
#include "PiratesBattleTesting.h"
#include "mesh/IndexList.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "texture/Texture.h"
#include "video/VideoTesting.h"

namespace {

using pirates_testing::BattleTest;

// One quad of a floor mesh: its four corners and texture coordinates, and
// whether it draws strong tiles (part 1).
struct FloorQuad {
    math::Vector3D at[4];
    math::Vector2D uv[4];
    std::uint32_t color = 0;
    bool strong = false;
};

std::vector<FloorQuad> quadsOf(const mesh::Mesh& drawn) {
    std::vector<FloorQuad> quads;
    const mesh::MeshDefinition& data = *drawn.definition();
    for (unsigned p = 0; p < data.partCount(); ++p)
        for (unsigned l = 0; l < data.part(p)->indexListCount(); ++l) {
            const mesh::IndexList& list = *data.part(p)->indexList(l);
            EXPECT_EQ(list.kind(), mesh::IndexList::STRIP);
            EXPECT_EQ(list.count(), 4u);
            FloorQuad quad;
            quad.strong = p == 1;
            for (unsigned k = 0; k < 4; ++k) {
                quad.at[k] = data.position(list.get(k));
                quad.uv[k] = data.texCoord(list.get(k));
            }
            quad.color = data.color(list.get(0));
            quads.push_back(quad);
        }
    return quads;
}

class RaftDrawingTest : public BattleTest {
protected:
    // A level of the size, all build cells, and a raft of its own holding
    // the tiles given (the default raft set aside).
    pirates::Raft& raftOf(unsigned columns, unsigned rows, std::initializer_list<math::GridAddress> tiles) {
        battle(columns, rows);
        own = std::make_unique<pirates::Raft>();
        for (const math::GridAddress& at : tiles) own->addTile(at);
        own->rebuildFloor();
        return *own;
    }
    std::unique_ptr<pirates::Raft> own;
};

TEST_F(RaftDrawingTest, AColumnOfSixTilesIsOneDeckQuadAndOneFront) {
    pirates::Raft& column = raftOf(1, 6, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}});
    const std::vector<FloorQuad> deck = quadsOf(column.topMesh());
    ASSERT_EQ(deck.size(), 1u);
    EXPECT_FALSE(deck[0].strong);
    // From the front edge of row 0 (z 30) to the back edge of row 5 (z -30), at deck height.
    EXPECT_EQ(deck[0].at[0], math::Vector3D(-5, 14, 30));
    EXPECT_EQ(deck[0].at[1], math::Vector3D(-5, 14, -30));
    EXPECT_EQ(deck[0].at[2], math::Vector3D(5, 14, 30));
    EXPECT_EQ(deck[0].at[3], math::Vector3D(5, 14, -30));
    EXPECT_EQ(deck[0].uv[1], math::Vector2D(0, 6));
    EXPECT_EQ(deck[0].uv[3], math::Vector2D(1, 6));
    EXPECT_EQ(deck[0].color, 0xFFFFFFFFu);
    // The deck winds the other way round from the fronts: no floor mesh is
    // culled, so the deck shows from above.
    for (const mesh::Mesh* floor : {&column.topMesh(), &column.endMesh(), &column.sideMesh()})
        EXPECT_FALSE(floor->m_cull);

    // Only row 0 shows a front, one tile wide and 5 high, darker.
    const std::vector<FloorQuad> fronts = quadsOf(column.endMesh());
    ASSERT_EQ(fronts.size(), 1u);
    EXPECT_EQ(fronts[0].at[0], math::Vector3D(-5, 14, 30));
    EXPECT_EQ(fronts[0].at[1], math::Vector3D(-5, 9, 30));
    EXPECT_EQ(fronts[0].at[2], math::Vector3D(5, 14, 30));
    EXPECT_EQ(fronts[0].at[3], math::Vector3D(5, 9, 30));
    EXPECT_EQ(fronts[0].uv[3], math::Vector2D(1, 1));
    EXPECT_EQ(fronts[0].color, 0xFF808080u);
    // On the centre line neither side faces it.
    EXPECT_TRUE(quadsOf(column.sideMesh()).empty());

    // Wholly right of the centre line its left side shows, as one quad.
    pirates::Raft& right = raftOf(3, 6, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}});
    const std::vector<FloorQuad> sides = quadsOf(right.sideMesh());
    ASSERT_EQ(sides.size(), 1u);
    EXPECT_EQ(sides[0].at[0], math::Vector3D(5, 14, 30));
    EXPECT_EQ(sides[0].at[3], math::Vector3D(5, 9, -30));
    EXPECT_EQ(sides[0].uv[2], math::Vector2D(6, 0));
}

TEST_F(RaftDrawingTest, TheCaptainsStrongTilesBreakTheRunsIntoTheirOwnPart) {
    battle();
    const std::vector<FloorQuad> deck = quadsOf(raft->topMesh());
    unsigned strong = 0;
    for (const FloorQuad& quad : deck) strong += quad.strong ? 1 : 0;
    // Columns 3, 4, 7 and 8 are one run each; 5 and 6 three (two of them breakable).
    EXPECT_EQ(deck.size(), 10u);
    EXPECT_EQ(strong, 2u);
    for (const FloorQuad& quad : deck)
        if (quad.strong) {
            EXPECT_EQ(quad.uv[3], math::Vector2D(1, 2));
        }
    // The fronts: row 3 whole, one run of six.
    const std::vector<FloorQuad> fronts = quadsOf(raft->endMesh());
    ASSERT_EQ(fronts.size(), 1u);
    EXPECT_EQ(fronts[0].uv[3], math::Vector2D(6, 1));
    EXPECT_EQ(raft->topMesh().definition()->part(1)->texture()->name(), Symbol(u"raftFloorStrong"));
    EXPECT_EQ(raft->topMesh().definition()->part(0)->texture()->name(), Symbol(u"raftFloor"));
    EXPECT_EQ(raft->endMesh().definition()->part(0)->texture()->name(), Symbol(u"raftFloorEnd"));
    EXPECT_EQ(raft->topMesh().definition()->name(), Symbol(u"raftFloorTop"));
    EXPECT_FALSE(raft->topMesh().m_depthWrite);
    EXPECT_FALSE(raft->endMesh().m_depthWrite);
    EXPECT_FALSE(raft->sideMesh().m_depthWrite);
}

TEST_F(RaftDrawingTest, FrontsShowInRowZeroAndWhereNothingLiesInFront) {
    // Row 0 whole; row 2 only where row 1 is empty.
    pirates::Raft& stepped = raftOf(4, 3, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}, {2, 2}, {3, 2}});
    const std::vector<FloorQuad> fronts = quadsOf(stepped.endMesh());
    ASSERT_EQ(fronts.size(), 2u);
    EXPECT_EQ(fronts[0].uv[3], math::Vector2D(4, 1));
    EXPECT_EQ(fronts[1].uv[3], math::Vector2D(2, 1));
    EXPECT_FLOAT_EQ(fronts[1].at[0].x, 0.0f);
}

TEST_F(RaftDrawingTest, ARaftSymmetricAboutTheCentreLineShowsItsSidesTowardsIt) {
    // Columns 2 and 9 of twelve (x -25 and 25) with gaps beside them.
    pirates::Raft& split = raftOf(12, 2, {{2, 0}, {2, 1}, {9, 0}, {9, 1}, {0, 0}, {11, 1}});
    unsigned left = 0;
    unsigned right = 0;
    for (const FloorQuad& quad : quadsOf(split.sideMesh())) {
        const bool faceOnTheRight = quad.at[0].x > 0.0f;
        // A face on the right half faces -x (its tile lies right of it), on the left +x.
        const float tileCentre = faceOnTheRight ? quad.at[0].x + 5.0f : quad.at[0].x - 5.0f;
        EXPECT_GT(std::fabs(tileCentre), 5.0f);
        (faceOnTheRight ? left : right) += 1;
    }
    EXPECT_EQ(left, 2u);
    EXPECT_EQ(right, 2u);
}

TEST_F(RaftDrawingTest, AnEmptyRaftHasMeshesWithoutVerticesOrIndexLists) {
    pirates::Raft& empty = raftOf(12, 12, {});
    for (const mesh::Mesh* drawn : {&empty.topMesh(), &empty.endMesh(), &empty.sideMesh()}) {
        const mesh::MeshDefinition& data = *drawn->definition();
        EXPECT_EQ(data.vertexCount(), 0u);
        ASSERT_EQ(data.partCount(), 2u);
        EXPECT_EQ(data.part(0)->indexListCount(), 0u);
        EXPECT_EQ(data.part(1)->indexListCount(), 0u);
    }
    EXPECT_TRUE(empty.outline().empty());
}

TEST_F(RaftDrawingTest, TheOutlineRunsAlongTheSidesNoTileCovers) {
    pirates::Raft& one = raftOf(3, 3, {{1, 1}});
    one.buildOutline();
    const std::vector<math::Segment>& sides = one.outline();
    ASSERT_EQ(sides.size(), 4u);
    // Towards +z, +x, -z, -x, at height 0.
    EXPECT_EQ(sides[0].start, math::Vector3D(-5, 0, 5));
    EXPECT_EQ(sides[0].end, math::Vector3D(5, 0, 5));
    EXPECT_EQ(sides[1].start, math::Vector3D(5, 0, 5));
    EXPECT_EQ(sides[1].end, math::Vector3D(5, 0, -5));
    EXPECT_EQ(sides[2].start, math::Vector3D(-5, 0, -5));
    EXPECT_EQ(sides[3].end, math::Vector3D(-5, 0, -5));

    pirates::Raft& two = raftOf(3, 3, {{0, 0}, {1, 0}});
    two.buildOutline();
    EXPECT_EQ(two.outline().size(), 6u);
    // The default raft: 24 edge sides.
    battle();
    EXPECT_EQ(raft->outline().size(), 24u);

    // Drawn as stroke bands around the raft's place at height 0.
    video_testing::RecordingCanvas canvas;
    raft->renderOutline(canvas, pirates::Piece::ACCEPTED_OUTLINE_COLOR, 4.0f);
    canvas.flushBatch();
    unsigned corners = 0;
    for (const video_testing::RecordedBatch& batch : canvas.batches) corners += static_cast<unsigned>(batch.vertices.size());
    EXPECT_EQ(corners, 24u * 4u);
}

TEST_F(RaftDrawingTest, TheFloorIsDrawnSidesFrontsThenDeckWhereTheRaftFloats) {
    class MeshCanvas : public video_testing::RecordingCanvas {
    public:
        void renderMesh(mesh::Mesh& drawn) override {
            names.push_back(drawn.definition()->name().toNonNullString().toUtf8());
            where.push_back(topMatrix(video::Canvas::WORLD).transformPoint(math::Vector3D(0, 0, 0)));
        }
        std::vector<std::string> names;
        std::vector<math::Vector3D> where;
    };
    battle();
    raft->setPosition(math::Vector3D(0, 3, 0));
    MeshCanvas canvas;
    raft->renderFloor(canvas);
    EXPECT_EQ(canvas.names, (std::vector<std::string>{"raftFloorSide", "raftFloorEnd", "raftFloorTop"}));
    for (const math::Vector3D& at : canvas.where) EXPECT_EQ(at, math::Vector3D(0, 3, 0));
}

}  // namespace
