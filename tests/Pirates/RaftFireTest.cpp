#include <algorithm>
#include <memory>

#include "Pirates/source/Piece.h"
#include "Pirates/source/PieceLayout.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/RaftFire.h"
#include "Pirates/source/RaftWreckage.h"
#include "Pirates/source/TileFloor.h"
#include "PiratesTesting.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "texture/Texture.h"
#include "video/VideoTesting.h"

namespace {

using pirates_testing::PiratesTest;
using pirates_testing::STEP;

// A level whose grid is `columns` by `rows` build cells, and a raft of the
// test's own (the level's starts as the default raft) covering every cell.
class RaftTest : public PiratesTest {
protected:
    void makeRaft(unsigned columns, unsigned rows) {
        engine = &startEngine();
        std::u16string grid = u"( definition: ( grid: [ ";
        for (unsigned r = 0; r < rows; ++r) {
            grid += u"[ ";
            for (unsigned c = 0; c < columns; ++c) grid += u"1 ";
            grid += u"] ";
        }
        level = &readLevel(*engine, (grid + u"] ) )").c_str());
        ownRaft = std::make_unique<pirates::Raft>();
        raft = ownRaft.get();
        for (std::uint32_t x = 0; x < columns; ++x)
            for (std::uint32_t y = 0; y < rows; ++y) raft->addTile(math::GridAddress(x, y));
        scriptNotesBefore = pirates_testing::scriptNotes().size();
    }
    void light(std::uint32_t x, std::uint32_t y, std::int32_t generation = 0) {
        raft->tile(x, y)->setFire(new pirates::RaftFire(generation));
    }
    // Updates until the test holds (at most `limit` updates); the number of updates.
    template <class Test>
    int updatesUntil(Test test, int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            raft->updateTiles(STEP);
            raft->updateLooseFires(STEP);
            if (test()) return i;
        }
        return -1;
    }
    // The generation of the fire on each tile, column by column: '.' no fire,
    // '#' no tile, 's' a strong tile without fire.
    std::string fires() const {
        std::string text;
        for (std::uint32_t y = 0; y < raft->gridSize().y; ++y) {
            if (y) text += '/';
            for (std::uint32_t x = 0; x < raft->gridSize().x; ++x) {
                const pirates::TileFloor* tile = raft->tile(x, y);
                if (!tile)
                    text += '#';
                else if (tile->isBurning())
                    text += static_cast<char>('0' + tile->fire()->generation());
                else
                    text += tile->isBreakable() ? '.' : 's';
            }
        }
        return text;
    }

    pirates::Pirates* engine = nullptr;
    pirates::Level* level = nullptr;
    pirates::Raft* raft = nullptr;
    std::unique_ptr<pirates::Raft> ownRaft;
    std::size_t scriptNotesBefore = 0;
};

TEST_F(RaftTest, GridAddressing) {
    makeRaft(4, 3);
    EXPECT_EQ(raft->gridSize(), math::GridAddress(4, 3));
    EXPECT_FLOAT_EQ(pirates::Raft::tileSize(), 10.0f);
    EXPECT_FLOAT_EQ(pirates::Raft::deckHeight(), 14.0f);
    // Cell centres raised so that the tiles' tops lie at deck height.
    EXPECT_EQ(raft->cellPosition(0, 0), math::Vector3D(-15, 11.5f, 10));
    EXPECT_EQ(raft->cellPosition(3, 2), math::Vector3D(15, 11.5f, -10));
    struct Case {
        math::GridAddress from;
        unsigned direction;
        bool inside;
        math::GridAddress to;
    };
    const Case cases[] = {
        {{1, 1}, 0, true, {1, 0}}, {{1, 1}, 1, true, {2, 1}}, {{1, 1}, 2, true, {1, 2}}, {{1, 1}, 3, true, {0, 1}},
        {{0, 0}, 0, false, {}},    {{0, 0}, 3, false, {}},    {{3, 2}, 1, false, {}},    {{3, 2}, 2, false, {}},
        {{1, 1}, 4, false, {}},
    };
    for (const Case& c : cases) {
        math::GridAddress out(9, 9);
        EXPECT_EQ(raft->neighbour(c.from, c.direction, out), c.inside) << c.from.x << "," << c.from.y << " " << c.direction;
        EXPECT_EQ(out, c.inside ? c.to : math::GridAddress(9, 9));
    }
    EXPECT_EQ(raft->tile(4, 0), nullptr);
    EXPECT_EQ(raft->tile(0, 3), nullptr);
    EXPECT_FALSE(raft->hasTile(0xFFFFFFFFu, 0));
}

TEST_F(RaftTest, AddedTilesAreAnchorsOnTheCentreSquare) {
    makeRaft(4, 4);
    // Centre (2, 2): the square of columns 1 and 2, rows 1 and 2.
    for (std::uint32_t x = 0; x < 4; ++x)
        for (std::uint32_t y = 0; y < 4; ++y) {
            const pirates::TileFloor* tile = raft->tile(x, y);
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->isAnchor(), (x == 1 || x == 2) && (y == 1 || y == 2)) << x << "," << y;
            EXPECT_TRUE(tile->isPlaced());
            EXPECT_EQ(tile->address(), math::GridAddress(x, y));
            EXPECT_EQ(tile->parent(), raft);
        }
    // A cell outside the grid gets no tile, with a warning; a cell that has
    // one gets a new one in its place.
    testing_support::CaptureStream log;
    raft->addTile(math::GridAddress(4, 0));
    raft->addTile(math::GridAddress(0, 0xFFFFFFFFu));
    EXPECT_EQ(testing_support::countOf(log.text(), "lies outside the raft's grid"), 2u);
    raft->tile(0, 0)->setHighlighted(true);
    raft->addTile(math::GridAddress(0, 0));
    EXPECT_FALSE(raft->tile(0, 0)->isHighlighted());
}

TEST_F(RaftTest, RemovedTilesLeaveTheirCell) {
    makeRaft(3, 3);
    std::unique_ptr<pirates::TileFloor> taken(raft->removeTile(1, 1));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->parent(), nullptr);
    EXPECT_FALSE(raft->hasTile(1, 1));
    EXPECT_EQ(raft->removeTile(1, 1), nullptr);
    EXPECT_EQ(raft->removeTile(3, 0), nullptr);
    raft->computeBounds();
    EXPECT_EQ(raft->bounds().extents, math::Vector3D(15, 5, 15));
    EXPECT_EQ(raft->bounds().center, math::Vector3D(0, 11.5f, 0));
    EXPECT_FLOAT_EQ(raft->boundingSphere().radius, raft->bounds().extents.length());
}

TEST_F(RaftTest, AFireIgnitesBurnsSpreadsBreaksItsTileAndDiesDown) {
    makeRaft(3, 3);
    light(1, 1);
    pirates::RaftFire* fire = raft->tile(1, 1)->fire();
    // Igniting until more than half a second has passed: 16 steps of 0.033.
    EXPECT_EQ(updatesUntil([&] { return fire->state() == pirates::RaftFire::STATE_BURNING; }), 16);
    EXPECT_EQ(fires(), ".../.0./...");
    // Burning half a second (16 steps), then it spreads to the four
    // neighbours, breaks its tile and dies down off it.
    EXPECT_EQ(updatesUntil([&] { return !raft->hasTile(1, 1); }), 16);
    EXPECT_EQ(fires(), ".1./1#1/.1.");
    ASSERT_EQ(raft->looseFireCount(), 1u);
    EXPECT_EQ(raft->looseFire(0), fire);
    EXPECT_EQ(fire->state(), pirates::RaftFire::STATE_DYING);
    EXPECT_EQ(pirates_testing::noteCount("tileBroken"), 1u);
    EXPECT_EQ(pirates_testing::noteCount("tileFloorBreak"), 1u);
    // Dying half a second: gone after 16 steps (updated 15 more times since the break).
    EXPECT_EQ(updatesUntil([&] { return raft->looseFireCount() == 0 || raft->looseFire(0) != fire; }), 15);
    // Its drawn size grew in and shrank out.
    pirates::RaftFire igniting(0);
    igniting.update(0.25f);
    EXPECT_NEAR(igniting.sizeFactor(), 0.5f, 1e-5f);
    igniting.update(0.26f);
    EXPECT_FLOAT_EQ(igniting.sizeFactor(), 1.0f);
    igniting.setState(pirates::RaftFire::STATE_DYING);
    igniting.update(0.5f);
    EXPECT_NEAR(igniting.sizeFactor(), 0.0f, 1e-5f);
    EXPECT_TRUE(igniting.isBurntOut());
}

TEST_F(RaftTest, FireSpreadsForItsGenerations) {
    struct Case {
        std::uint32_t maxGeneration;
        const char* afterFirst;
        unsigned broken;   // tiles broken before the fires are out
    };
    const Case cases[] = {
        {0, "#....", 1},
        {1, "#1...", 2},
        {2, "#1...", 3},
        {3, "#1...", 4},
    };
    for (const Case& c : cases) {
        makeRaft(5, 1);
        // Every tile an anchor: nothing breaks off, only the fire takes tiles.
        for (std::uint32_t x = 0; x < 5; ++x) raft->tile(x, 0)->setAnchor(true);
        pirates::tunables().maxFireGeneration = c.maxGeneration;
        light(0, 0);
        updatesUntil([&] { return !raft->hasTile(0, 0); });
        EXPECT_EQ(fires(), c.afterFirst) << c.maxGeneration;
        updatesUntil([&] { return false; }, 150);
        unsigned broken = 0;
        for (std::uint32_t x = 0; x < 5; ++x) broken += raft->hasTile(x, 0) ? 0 : 1;
        EXPECT_EQ(broken, c.broken) << c.maxGeneration;
        EXPECT_EQ(raft->looseFireCount(), 0u);
        engine->engineShutdown();
        framework::deleteCurrentGameEngine();
    }
}

TEST_F(RaftTest, WithoutSpreadAllDirectionsOnlyTheFirstNeighbourCatches) {
    struct Case {
        const char* prepare;   // per neighbour in the order y - 1, x + 1, y + 1, x - 1: 'o' open, 's' strong, 'f' burning, 'x' no tile
        const char* after;
    };
    // The fire at (1, 1) of a 3 by 3 raft; rows separated by '/'.
    const Case cases[] = {
        {"oooo", ".1./.#./..."},
        {"xooo", ".#./.#1/..."},
        {"sooo", ".s./.#1/..."},
        {"ssoo", ".s./.#s/.1."},
        {"ssso", ".s./1#s/.s."},
        {"ssss", ".s./s#s/.s."},
    };
    const math::GridAddress around[] = {{1, 0}, {2, 1}, {1, 2}, {0, 1}};
    for (const Case& c : cases) {
        makeRaft(3, 3);
        pirates::tunables().fireSpreadAllDirections = false;
        pirates::tunables().maxFireGeneration = 2;
        for (int i = 0; i < 4; ++i) {
            const math::GridAddress& cell = around[i];
            if (c.prepare[i] == 'x') delete raft->removeTile(cell.x, cell.y);
            if (c.prepare[i] == 's') raft->tile(cell.x, cell.y)->setBreakable(false);
        }
        light(1, 1);
        updatesUntil([&] { return !raft->hasTile(1, 1); });
        EXPECT_EQ(fires(), c.after) << c.prepare;
        engine->engineShutdown();
        framework::deleteCurrentGameEngine();
    }
}

TEST_F(RaftTest, NeighboursThatAreStrongOrBurningDoNotCatch) {
    makeRaft(3, 3);
    for (const math::GridAddress& cell : {math::GridAddress(1, 0), math::GridAddress(0, 1), math::GridAddress(1, 2)})
        raft->tile(cell.x, cell.y)->setBreakable(false);
    light(1, 1);
    light(2, 1);
    updatesUntil([&] { return !raft->hasTile(1, 1); });
    // (1, 1) lit nothing: had it lit (2, 1) again, that fire would have
    // started over instead of spreading in the same update.
    EXPECT_EQ(fires(), ".s1/s##/.s1");
    EXPECT_EQ(raft->looseFireCount(), 2u);
}

TEST_F(RaftTest, AFireAtTheGridsCornerSpreadsOnlyInside) {
    makeRaft(2, 2);
    light(0, 0);
    updatesUntil([&] { return !raft->hasTile(0, 0); });
    EXPECT_EQ(fires(), "#1/1.");
    light(1, 1, 5);
    EXPECT_EQ(updatesUntil([&] { return !raft->hasTile(1, 1) && !raft->hasTile(0, 1) && !raft->hasTile(1, 0); }), 32);
}

TEST_F(RaftTest, StrongTilesNeverBreak) {
    makeRaft(2, 1);
    pirates::TileFloor* strong = raft->tile(0, 0);
    strong->setBreakable(false);
    strong->hitByAmmo(nullptr);
    strong->hitByBlast(nullptr);
    strong->burnOut();
    EXPECT_FALSE(strong->isBroken());
    pirates::TileFloor* normal = raft->tile(1, 0);
    normal->hitByBlast(nullptr);
    EXPECT_TRUE(normal->isBroken());
    EXPECT_FLOAT_EQ(normal->stateTime(), 0.0f);
    // A second hit on a broken floor tile repeats only the floor's script.
    normal->hitByAmmo(nullptr);
    EXPECT_EQ(pirates_testing::noteCount("tileBroken"), 1u);
    EXPECT_EQ(pirates_testing::noteCount("tileFloorBreak"), 2u);
    raft->updateTiles(STEP);
    EXPECT_FALSE(raft->hasTile(1, 0));
    EXPECT_TRUE(raft->hasTile(0, 0));
}

TEST_F(RaftTest, TilesInTheTrayAreDrawnLargerAndPlacedPlanksStaggered) {
    makeRaft(4, 1);
    level->setPhase(pirates::Level::PHASE_BUILD);
    // The horizontal extent of what a tile draws (its picture lies flat).
    const auto extent = [](pirates::TileFloor& tile, float& left, float& right) {
        video_testing::RecordingCanvas canvas;
        tile.render3D(canvas, Symbol::empty());
        canvas.flushBatch();
        left = 1e9f;
        right = -1e9f;
        unsigned corners = 0;
        for (const auto& batch : canvas.batches)
            for (const auto& corner : batch.vertices) {
                left = std::min(left, corner.x);
                right = std::max(right, corner.x);
                ++corners;
            }
        return corners;
    };
    float left = 0, right = 0;
    pirates::PieceLayout one;
    one.read(dictionary(u"( shapes: [ ( grid: [ [ 1 ] ] ) ] )"));
    pirates::Piece piece(&one, 0);
    piece.setWorldPosition(math::Vector3D(100, 0, 0));
    ASSERT_EQ(extent(*piece.tile(0), left, right), 4u);
    EXPECT_NEAR(right - left, 11.1f, 1e-4f);
    EXPECT_NEAR((left + right) / 2, 100.0f, 1e-4f);

    // Placed: 10 across, moved 0.25 one way or the other by the column's parity.
    float centres[4];
    for (std::uint32_t x = 0; x < 4; ++x) {
        ASSERT_EQ(extent(*raft->tile(x, 0), left, right), 4u);
        EXPECT_NEAR(right - left, 10.0f, 1e-4f);
        centres[x] = (left + right) / 2 - raft->tile(x, 0)->worldPosition().x;
    }
    // The grid's centre column is 2: columns 0 and 2 go one way, 1 and 3 the other.
    EXPECT_NEAR(centres[0], -0.25f, 1e-4f);
    EXPECT_NEAR(centres[1], 0.25f, 1e-4f);
    EXPECT_NEAR(centres[2], -0.25f, 1e-4f);
    EXPECT_NEAR(centres[1] - centres[2], 0.5f, 1e-4f);

    // A highlighted tile is drawn twice, the second time additively.
    raft->tile(0, 0)->setHighlighted(true);
    EXPECT_EQ(extent(*raft->tile(0, 0), left, right), 8u);
    // Other passes draw nothing.
    video_testing::RecordingCanvas shadow;
    raft->tile(0, 0)->render3D(shadow, Symbol(u"shadow"));
    shadow.flushBatch();
    EXPECT_TRUE(shadow.batches.empty());
}

TEST_F(RaftTest, FloorMeshesAreTexturedOnFirstUse) {
    makeRaft(1, 1);
    mesh::Mesh* normal = pirates::TileFloor::normalMesh();
    mesh::Mesh* strong = pirates::TileFloor::strongMesh();
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(strong, nullptr);
    const mesh::MeshDefinition& normalDefinition = *normal->definition();
    EXPECT_EQ(normalDefinition.name(), Symbol(u"tileFloorNormal"));
    EXPECT_EQ(normalDefinition.part(0)->texture()->name(), Symbol(u"raftFloorEnd"));
    for (unsigned i = 1; i < normalDefinition.partCount(); ++i)
        EXPECT_EQ(normalDefinition.part(i)->texture()->name(), Symbol(u"raftFloor"));
    EXPECT_EQ(strong->definition()->part(0)->texture()->name(), Symbol(u"raftFloorStrong"));
    EXPECT_EQ(pirates::TileFloor::normalMesh(), normal);
}

TEST_F(RaftTest, WreckageUnderTheWaterSplashesOnItsFirstUpdate) {
    makeRaft(2, 1);
    struct Case {
        float height;
        bool splashesAtOnce;
    };
    for (const Case c : {Case{-30.0f, true}, Case{40.0f, false}}) {
        auto* wreckage = new pirates::RaftWreckage();
        level->addWreckage(wreckage);
        wreckage->setWorldPosition(math::Vector3D(0, c.height, 0));
        const std::size_t notes = pirates_testing::noteCount("raftWreckageSplash");
        wreckage->update(STEP);
        EXPECT_EQ(wreckage->hasSplashed(), c.splashesAtOnce) << c.height;
        EXPECT_EQ(pirates_testing::noteCount("raftWreckageSplash") - notes, c.splashesAtOnce ? 1u : 0u);
        if (c.splashesAtOnce) {
            EXPECT_NEAR(wreckage->velocity().y, -150.0f * STEP * 0.5f, 1e-4f);
        }
    }
    EXPECT_EQ(level->wreckageCount(), 2u);
}

TEST_F(RaftTest, WreckageFallsAndSinksAway) {
    makeRaft(3, 1);
    auto* wreckage = new pirates::RaftWreckage();
    for (std::uint32_t x = 0; x < 2; ++x) {
        pirates::TileFloor* tile = raft->removeTile(x, 0);
        tile->setWorldPosition(raft->worldTransform().toWorld(raft->cellPosition(x, 0)));
        wreckage->addTile(tile);
    }
    const math::Vector3D first = wreckage->tile(0)->worldPosition();
    wreckage->recentre();
    EXPECT_EQ(wreckage->tile(0)->worldPosition(), first);
    EXPECT_EQ(wreckage->worldPosition(), math::Vector3D(-5, 11.5f, 0));
    wreckage->initVelocity();
    EXPECT_GE(wreckage->velocity().y, 10.0f);
    EXPECT_LT(wreckage->velocity().y, 30.0f);
    level->addWreckage(wreckage);
    int updates = 0;
    while (level->wreckageCount() > 0 && updates < 1000) {
        level->update(STEP);
        ++updates;
    }
    EXPECT_EQ(level->wreckageCount(), 0u);
    EXPECT_LT(updates, 1000);
    EXPECT_EQ(pirates_testing::noteCount("raftWreckageSplash"), 1u);
}

}  // namespace
