// The lane base: what is on the lane, its surface, the pins it counts, racks
// and clears, its reading and its factory, and the blocks its alley is built
// of.

#include <gtest/gtest.h>

#include "CocoBowl/source/ChunkDefinition.h"
#include "CocoBowl/source/LaneBlock.h"
#include "CocoBowl/source/LaneFactory.h"
#include "CocoBowlTesting.h"
#include "mesh/IndexList.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "physics/Box.h"

namespace cocoBowl_testing {

class LaneTest : public CocoBowlFixture {
protected:
    void SetUp() override {
        CocoBowlFixture::SetUp();
        // Each test here starts from the default level and its plain lane.
        makeLevel();
    }
};

TEST_F(LaneTest, TheEdgesTheFarEndAndTheSurfaceAreOnTheLane) {
    const float w = lane().width() / 2.0f, length = lane().length();
    EXPECT_FLOAT_EQ(lane().width(), 105.0f);
    EXPECT_NEAR(length, 885.47f, 1e-2f);
    struct Case {
        math::Vector3D at;
        bool off;
    };
    // The lane's bounds are inclusive: x = ±52.5, z = -length and y = 0 are all on it. Going 0.01
    // past an edge, 0.1 past the far end or 0.01 below the surface is off. Ahead of the foul line,
    // z = 50 is on at x = 0 but not at x = 500.
    const Case cases[] = {
        {{w, 0.0f, -10.0f}, false},      {{-w, 0.0f, -10.0f}, false},     {{0.0f, 0.0f, -length}, false},
        {{w + 0.01f, 5.0f, -10.0f}, true}, {{-w - 0.01f, 5.0f, -10.0f}, true}, {{0.0f, 5.0f, -length - 0.1f}, true},
        {{0.0f, -0.01f, -10.0f}, true},  {{0.0f, 0.0f, 50.0f}, false},     {{500.0f, 5.0f, 50.0f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lane().isOffLane(c.at), c.off) << c.at.x << " " << c.at.y << " " << c.at.z;
        // The nines show whether projectOntoSurface wrote the point: it returns true just for
        // on-lane points and puts them at y = 0.
        math::Vector3D under(9.0f, 9.0f, 9.0f);
        EXPECT_EQ(lane().projectOntoSurface(c.at, under), !c.off);
        if (!c.off) {
            EXPECT_FLOAT_EQ(under.y, 0.0f);
        }
    }
    // The plain lane has a floor and gives no sand-dollar bonus.
    EXPECT_TRUE(lane().hasSolidFloor());
    EXPECT_EQ(lane().sandDollarBonus(), 0);
}

TEST_F(LaneTest, TheSpinActsFromAQuarterOfTheLaneWhileTheCoconutIsOnIt) {
    // With a length of 885.47 the spin starts at z = -221.37, and half a unit short of that,
    // nearer the foul line, it is still off.
    const float begin = -0.25f * lane().length();
    ball().placeAt(math::Vector3D(0.0f, 12.0f, begin + 0.5f));
    EXPECT_FALSE(lane().isSpinActive());
    ball().placeAt(math::Vector3D(0.0f, 12.0f, begin));
    EXPECT_TRUE(lane().isSpinActive());
    // Past the start but at x = 80, beyond the half width of 52.5, the coconut is off the lane and
    // no spin acts.
    ball().placeAt(math::Vector3D(80.0f, 12.0f, begin - 10.0f));
    EXPECT_FALSE(lane().isSpinActive());
}

TEST_F(LaneTest, PinsDownAreFallingOrOutOfPlayAndFallenOnesLeaveBeforeTheNextRoll) {
    EXPECT_EQ(lane().numPinsDown(), 0);
    // Down are pins that are falling or out of play: here pin 3, inactive though standing, and pin
    // 4, falling. The wobbling pin 5 and pin 6, moved but standing, are not down.
    pin(3).setActive(false);
    EXPECT_EQ(pin(3).state(), cocoBowl::Pin::STANDING);
    EXPECT_EQ(lane().numPinsDown(), 1) << "an inactive standing pin counts";
    pin(4).setState(cocoBowl::Pin::FALLING);
    pin(4).atom(0)->placeAt(math::Vector3D(300.0f, 0.0f, 0.0f));
    pin(5).setState(cocoBowl::Pin::WOBBLING);
    pin(6).atom(0)->placeAt(math::Vector3D(3.0f, 10.0f, -870.0f));
    EXPECT_EQ(lane().numPinsDown(), 2);
    // Removing fallen pins takes the falling pin 4 out of play, leaves the wobbling pin 5, and
    // puts the moved pin 6 back on its spot, anchored. The count stays 2 because pin 4 is now out
    // of play instead of falling.
    lane().removeFallenPins();
    EXPECT_FALSE(pin(4).isActive());
    EXPECT_TRUE(pin(5).isActive());
    EXPECT_EQ(lane().numPinsDown(), 2);
    EXPECT_FLOAT_EQ(pin(6).position().x, pin(6).spot().x) << "back on its spot";
    EXPECT_FLOAT_EQ(pin(6).position().z, pin(6).spot().z);
    EXPECT_TRUE(pin(6).isAnchored());
    // A fresh rack brings them all back.
    lane().resetForFrame();
    EXPECT_EQ(lane().numPinsDown(), 0);
    // The rack also sets every pin back to standing.
    EXPECT_EQ(pin(5).state(), cocoBowl::Pin::STANDING);
}

TEST_F(LaneTest, ReadingReplacesTheChunkDefinitionsOnlyWhenGiven) {
    EXPECT_EQ(lane().chunkDefinitionCount(), 1u);
    // A read without chunkDefinitions keeps the old list, while other keys, here the width,
    // change.
    lane().read(dictionary(u"( dimensions: [ 200 10 1000 ] )"));
    EXPECT_EQ(lane().chunkDefinitionCount(), 1u);
    EXPECT_FLOAT_EQ(lane().width(), 200.0f);
    testing_support::CaptureStream quiet;
    // A given list replaces the old one whole, empty entries included, and each missing texture
    // stays null.
    lane().read(dictionary(u"( chunkDefinitions: [ ( textureTop: 'a' ) ( textureSide: 'b' ) ( ) ] )"));
    ASSERT_EQ(lane().chunkDefinitionCount(), 3u);
    EXPECT_NE(lane().chunkDefinition(0)->top(), nullptr);
    EXPECT_EQ(lane().chunkDefinition(0)->side(), nullptr);
    EXPECT_EQ(lane().chunkDefinition(2)->front(), nullptr);
    // An index past the end gives null.
    EXPECT_EQ(lane().chunkDefinition(3), nullptr);
}

TEST_F(LaneTest, AWordTheFactoryLacksGivesThePlainLaneWithOneWarning) {
    // An unknown type and a lane with no type both fall back to the plain lane with one warning.
    // With no chunk definitions it builds no block, only the floor plane.
    for (const char16_t* script : {u"( lane: ( type: 'moon' ) )", u"( lane: ( ) )"}) {
        makeLevel(script);
        EXPECT_EQ(warned("WARNING\n"), 1u) << warnings;
        EXPECT_EQ(lane().typeName(), Symbol(u"plain"));
        EXPECT_EQ(lane().blockCount(), 0u) << "no chunk definition, no block";
        EXPECT_EQ(lane().geometryCount(), 1u) << "the floor plane";
    }
    // The plain lane's floor: one block of chunk definition 0, its top at y = 0.
    makeLevel();
    ASSERT_EQ(lane().blockCount(), 1u);
    // The block's centre sits half its height below zero, so its top is the surface.
    EXPECT_FLOAT_EQ(lane().block(0).position().y + lane().block(0).halfExtents().y, 0.0f);
    EXPECT_EQ(lane().block(0).faceMask(), cocoBowl::LaneBlock::FACE_TOP);
    // A level without a lane plays on it too.
    makeLevel(u"( cameraPosition: [ 0 120 250 ] )");
    EXPECT_EQ(warned("WARNING\n"), 1u) << warnings;
    EXPECT_NE(warnings.find("gives no lane"), std::string::npos);
    ASSERT_NE(level().lane(), nullptr);
    EXPECT_EQ(lane().typeName(), Symbol(u"plain"));
}

TEST_F(LaneTest, TheLanesShapesLeaveTheWorldWithIt) {
    const unsigned before = level().world().geometryCount();
    EXPECT_EQ(before, 2u) << "the floor plane and the block's box";
    // Clearing the lane's objects takes both shapes out of the world and drops its blocks.
    lane().clearObjects();
    EXPECT_EQ(level().world().geometryCount(), 0u);
    EXPECT_EQ(lane().blockCount(), 0u);
}

TEST_F(LaneTest, ARackPlacesNoMorePickupsThanItHasRoomFor) {
    // The per-frame pickup list gives 3 in the first frame and 60 in the second.
    makeLevel(u"( lane: ( type: 'plain' ) numPickups: [ 3 60 ] )");
    EXPECT_EQ(level().numPickups(0), 3u);
    EXPECT_EQ(level().numPickups(1), 60u);
    // The strike ends frame 1, so the reset racks frame 2, which asks for more than its 50 places
    // and logs the shortfall.
    level().scoreSheet().addRoll(10);
    testing_support::CaptureStream log;
    lane().resetForFrame();
    EXPECT_NE(log.text().find("60 pickups asked for in one frame; 50 are placed"), std::string::npos) << log.text();
}

// ---- blocks --------------------------------------------------------------------------------------------

class LaneBlockTest : public LaneTest {};

TEST_F(LaneBlockTest, EachFaceIsAQuadOfItsTextureRepeatedAlongItsAxes) {
    physics::StructureWorld world;
    testing_support::CaptureStream quiet;   // the textures are placeholders
    cocoBowl::ChunkDefinition definition(dictionary(u"( textureFront: 'f' textureTop: 't' textureSide: 's' )"));
    // The corners lie at ±1, ±2 and ±3 from the third vector. Each face's texture repeats as the
    // fourth vector gives for its axes: 4 along x, 5 along y, 6 along z.
    cocoBowl::LaneBlock block(world, &definition, math::Vector3D(1.0f, 2.0f, 3.0f), math::Vector3D(4.0f, 5.0f, 6.0f));
    // The block adds its one box to the world it is given.
    EXPECT_EQ(world.geometryCount(), 1u);
    mesh::MeshDefinition& mesh = block.meshData();
    ASSERT_EQ(mesh.partCount(), 6u);
    ASSERT_EQ(mesh.vertexCount(), 24u);
    EXPECT_TRUE(mesh.isTransparent());
    struct Corner {
        float x, y, z, u, v;
    };
    // +x, -x, top, bottom, +z, -z: each face's four corners.
    const Corner expected[6][4] = {
        {{1, 2, 3, 0, 0}, {1, -2, 3, 0, 5}, {1, 2, -3, 6, 0}, {1, -2, -3, 6, 5}},
        {{-1, 2, -3, 0, 0}, {-1, -2, -3, 0, 5}, {-1, 2, 3, 6, 0}, {-1, -2, 3, 6, 5}},
        {{-1, 2, -3, 0, 0}, {-1, 2, 3, 0, 6}, {1, 2, -3, 4, 0}, {1, 2, 3, 4, 6}},
        {{-1, -2, 3, 0, 0}, {-1, -2, -3, 0, 6}, {1, -2, 3, 4, 0}, {1, -2, -3, 4, 6}},
        {{-1, 2, 3, 0, 0}, {-1, -2, 3, 0, 5}, {1, 2, 3, 4, 0}, {1, -2, 3, 4, 5}},
        {{1, 2, -3, 0, 0}, {1, -2, -3, 0, 5}, {-1, 2, -3, 4, 0}, {-1, -2, -3, 4, 5}},
    };
    // The x faces use the side texture, the top and bottom use the top texture, and the z faces
    // use the front texture.
    Texture* const textures[6] = {definition.side(), definition.side(), definition.top(),
                                  definition.top(),  definition.front(), definition.front()};
    for (unsigned face = 0; face < 6; ++face) {
        const mesh::Part& part = *mesh.part(face);
        EXPECT_EQ(part.texture(), textures[face]) << face;
        ASSERT_EQ(part.indexListCount(), 1u);
        // Each face is one strip of four indices, its corners in the table's order: two along one
        // edge, then the two along the opposite edge.
        const mesh::IndexList& strip = *part.indexList(0);
        EXPECT_EQ(strip.kind(), mesh::IndexList::STRIP);
        ASSERT_EQ(strip.count(), 4u);
        for (unsigned k = 0; k < 4; ++k) {
            const std::uint16_t i = strip.get(k);
            const Corner& c = expected[face][k];
            EXPECT_EQ(mesh.position(i).x, c.x) << face << " " << k;
            EXPECT_EQ(mesh.position(i).y, c.y) << face << " " << k;
            EXPECT_EQ(mesh.position(i).z, c.z) << face << " " << k;
            EXPECT_EQ(mesh.texCoord(i).x, c.u) << face << " " << k;
            EXPECT_EQ(mesh.texCoord(i).y, c.v) << face << " " << k;
        }
    }
}

TEST_F(LaneBlockTest, TheMaskChoosesTheFacesAndTheBoxFollowsTheBlock) {
    physics::StructureWorld world;
    {
        // A block with no chunk definition still builds its mesh, with textureless parts.
        cocoBowl::LaneBlock block(world, nullptr, math::Vector3D(10.0f, 5.0f, 20.0f), math::Vector3D(1.0f, 1.0f, 1.0f));
        // Only the masked faces become parts, two here.
        block.setFaceMask(cocoBowl::LaneBlock::FACE_TOP | cocoBowl::LaneBlock::FACE_POSITIVE_Z);
        EXPECT_EQ(block.meshData().partCount(), 2u);
        EXPECT_EQ(block.meshData().part(0)->texture(), nullptr);
        block.setPosition(math::Vector3D(0.0f, -5.0f, -20.0f));
        EXPECT_FLOAT_EQ(block.box().transform.translation.z, -20.0f);
        // An atom dropped onto it rests on its top.
        const math::Vector3D rested = block.box().pushOut(math::Sphere(math::Vector3D(0.0f, 3.0f, -20.0f), 5.0f),
                                                          math::Vector3D(0.0f, 3.0f, -20.0f));
        // The box's half height is 5 and its centre is now at y = -5, so its top is at 0 and a
        // sphere of radius 5 comes to rest with its centre at y = 5.
        EXPECT_NEAR(rested.y, 5.0f, 1e-4f);
    }
    EXPECT_EQ(world.geometryCount(), 0u) << "the box leaves with the block";
}

}  // namespace cocoBowl_testing
