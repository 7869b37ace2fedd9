// A ship's own picture: drawn at its place, as wide as its definition says
// when the skeleton's pictures hang below a root that draws nothing (the
// width is the skeleton's bounds hint), and every node its own picture when
// the ship has cannons but names no crew nodes.

#include <algorithm>
#include <memory>
#include <string>

#include "Pirates/source/Ship.h"
#include "Pirates/source/ShipDefinition.h"
#include "ShipTesting.h"
#include "animation/Skeleton.h"
#include "video/VideoTesting.h"

namespace {

using pirates_testing::ShipTest;

TEST_F(ShipTest, AShipsPictureIsItsOwnAtItsPlaceAndAsWideAsItsDefinition) {
    battle();
    // The hull, 40 by 10, on a node below a root without a picture; the
    // skeleton made with the bounds hint of its extent.
    addPicture(u"piratesTestHull", 40.0f, 10.0f);
    {
        animation::Skeleton made;
        made.read(database, dictionary(u"( name: 'piratesTestHullShip' boundsHint: [ -20 0 40 30 ] root: ( name: 'root' "
                                       u"children: [ ( name: 'hull' billboardChannel: ( billboard: ( prototype: "
                                       u"'piratesTestHull' ) ) ) ] ) )"));
        const std::string path = data.file("config/skeletons/piratesTestHullShip.bin");
        testing_support::writeFile(path, "");
        testing_support::writtenBytes([&](std::FILE* file) { return made.serialize(database, file); }, path);
    }
    // Cannons without crew nodes (and no node of the skeleton names its cannon).
    const pirates::ShipDefinition& definition =
        define(u"( name: 'piratesTestHullShip' referenceSkeleton: 'piratesTestHullShip' width: 20 initialHealth: 3 "
               u"behaviors: ( default: ( steps: [ ( skeleton: 'piratesTestHullShip' ) ] ) ) "
               u"cannonData: ( cannonNodes: [ 'gun' ] ) )");
    pirates::Ship& ship = shipOf(definition, math::Vector3D(30.0f, 0.0f, -100.0f));
    EXPECT_FLOAT_EQ(ship.artScale(), 0.5f);

    video_testing::RecordingCanvas canvas;
    ship.render3D(canvas, Symbol::empty());
    canvas.flushBatch();
    ASSERT_EQ(canvas.batches.size(), 1u);
    ASSERT_EQ(canvas.batches[0].vertices.size(), 4u);
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const auto& corner : canvas.batches[0].vertices) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    // Half the picture's width, around the ship's place, standing on the water.
    EXPECT_NEAR(right - left, 20.0f, 1e-3f);
    EXPECT_NEAR((left + right) / 2.0f, 30.0f, 1e-3f);
    EXPECT_GT(top - bottom, 0.0f);
    EXPECT_GE(bottom, -5.0f);
}

}  // namespace
