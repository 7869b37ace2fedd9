// Land masses: heights read from PNG and JPEG pictures made by encoders of
// their own (Python's zlib for PNG, cjpeg for JPEG), the grid's place in the
// world, the transform, re-reading and a picture that cannot be loaded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "island/IslandTesting.h"
#include "island/LandMass.h"
#include "math/HeightMap.h"
#include "physics/PhysicsTestSupport.h"
#include "platform/Process.h"

namespace {

using namespace island_testing;
using math::Vector3D;

// Each test gets its own directory: the helpers write pictures there and read land masses from
// script text the way an island description gives them.
class LandMassTest : public IslandFixture {
protected:
    // The green channel is given as an expression over the pixel's x and y, such as "255" or "2 *
    // x". The ASSERT inside a void helper only ends the helper, so the caller goes on even when
    // writing fails.
    void png(const std::string& name, int w, int h, const std::string& green) {
        ASSERT_TRUE(writeHeightPng(dir.file(name), w, h, green));
    }
    // A uniform grey JPEG; false when cjpeg is missing.
    bool jpeg(const std::string& name, int w, int h, int grey) {
        // Builds a binary PGM: the "P5" header with width, height and a maximum of 255, then w × h
        // bytes of the same grey. The product is taken in size_t so large sizes do not overflow
        // int.
        std::string pgm = "P5\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
        pgm.append(static_cast<std::size_t>(w) * h, static_cast<char>(grey));
        EXPECT_TRUE(testing_support::writeFile(dir.file("source.pgm"), pgm));
        std::string output;
        int status = -1;
        // cjpeg writes the JPEG to its standard output, which `output` captures. A command that
        // cannot start, or that exits non-zero, makes the caller drop its JPEG cases.
        if (!platform::runCommand("cjpeg", {"cjpeg", "-quality", "95", dir.file("source.pgm")}, output, status) ||
            status != 0)
            return false;
        EXPECT_TRUE(testing_support::writeFile(dir.file(name), output));
        return true;
    }
    // Wraps the keys in "( … )" so they parse as one dictionary. If parsing fails, the ASSERT
    // returns before `land.read`, and the land keeps what it had.
    void read(island::LandMass& land, const std::string& body) {
        const std::u16string script = u"( " + std::u16string(string::fromUtf8(body).text()) + u" )";
        const bang::Token t = value(script.c_str());
        ASSERT_EQ(t.type(), bang::TYPE_DICT);
        land.read(t.dictionary());
    }
    // Probes from y = 1000, above any ground here. The value -999 comes back only together with a
    // failed expectation.
    static float heightAt(const island::LandMass& land, float x, float z) {
        float h = -999;
        EXPECT_TRUE(land.heightAt(Vector3D(x, 1000, z), h)) << x << ", " << z;
        return h;
    }
};

// With scale y 50, green 255 gives a height of 50 and green 0 gives 0. The three probes lie on the
// 100 × 80 grid, which at scale 10 spans x -500..490 and z -400..390.
TEST_F(LandMassTest, GreenGivesTheLocalHeightOnPngAndJpeg) {
    png("full.png", 100, 80, "255");
    png("none.png", 100, 80, "0");
    const bool haveJpeg = jpeg("full.jpg", 100, 80, 255) && jpeg("none.jpg", 100, 80, 0);
    struct Case {
        const char* file;
        float height;
        float tolerance;
    };
    std::vector<Case> cases = {{"full.png", 50, 0}, {"none.png", 0, 0}};
    // JPEG is lossy, so a green that is off by up to 2 levels is allowed: 50 × 2 / 255 ≈ 0.39 in
    // height.
    if (haveJpeg) cases.insert(cases.end(), {{"full.jpg", 50, 50 * 2 / 255.0f}, {"none.jpg", 0, 50 * 2 / 255.0f}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        island::LandMass land;
        read(land, std::string("scale: [ 10 50 10 ] heightSurface: \"") + c.file + "\"");
        ASSERT_NE(land.heightMap(), nullptr);
        for (const Vector3D& p : {Vector3D(0, 0, 0), Vector3D(-500, 0, -400), Vector3D(123, 0, 77)})
            EXPECT_NEAR(heightAt(land, p.x, p.z), c.height, c.tolerance);
    }
    // The skip comes after the PNG cases, so those cases have still been checked.
    if (!haveJpeg) GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
}

// With scale y 51, each green level is 51 / 255 = 1/5 of a unit. Column 99 has green 198, so its
// height is 39.6. The grid starts at (-500, -400) and ends at its last vertex (490, 390), not at
// 500.
TEST_F(LandMassTest, TheGridIsCentredAndEndsAtItsLastVertex) {
    // Height 2x in columns and 3y in rows: the picture's top row is the far edge.
    png("ramp.png", 100, 80, "2 * x");
    png("rows.png", 100, 80, "3 * y");
    island::LandMass columns;
    read(columns, "scale: [ 10 51 10 ] heightSurface: \"ramp.png\" diagonals: \"none\"");
    ASSERT_NE(columns.heightMap(), nullptr);
    EXPECT_EQ(columns.diagonals(), String(u"none"));
    EXPECT_EQ(columns.heightMap()->resolution().w, 100u);
    EXPECT_EQ(columns.heightMap()->resolution().h, 80u);
    EXPECT_EQ(columns.heightMap()->vertex(0, 0), Vector3D(-500, 0, -400));
    const Vector3D last = columns.heightMap()->vertex(99, 79);
    EXPECT_EQ(last.x, 490);
    EXPECT_NEAR(last.y, 198 / 5.0f, 1e-4);
    EXPECT_EQ(last.z, 390);
    EXPECT_NEAR(heightAt(columns, -500, -400), 0, 1e-4);
    // x = 489.9 lies 98.99 columns from -500, and the height is interpolated linearly: 2 × 98.99 /
    // 5 ≈ 39.6.
    EXPECT_NEAR(heightAt(columns, 489.9f, 389.9f), (2 * 98.99f) / 5.0f, 1e-3);
    EXPECT_NEAR(heightAt(columns, 5, 0), (2 * 50.5f) / 5.0f, 1e-3) << "halfway between columns 50 and 51";

    island::LandMass rows;
    read(rows, "scale: [ 10 51 10 ] heightSurface: \"rows.png\"");
    // Row 0 lies at z = -400. At z = 389.9 the row is 78.99, so the height is 3 × 78.99 / 5.
    EXPECT_NEAR(heightAt(rows, 0, -400), 0, 1e-4);
    EXPECT_NEAR(heightAt(rows, 0, 389.9f), 3 * 78.99f / 5.0f, 1e-3);

    float h = 0;
    // Each of these points is one unit past an edge of the grid, so none of them has ground.
    for (const Vector3D& beyond : {Vector3D(-501, 0, 0), Vector3D(491, 0, 0), Vector3D(0, 0, -401),
                                   Vector3D(0, 0, 391)})
        EXPECT_FALSE(columns.heightAt(beyond, h)) << beyond.x << ", " << beyond.z;
    Vector3D hit;
    // A vertical segment at x = 600 misses the grid. One at x = 5 hits it at the height of column
    // 50.5.
    EXPECT_FALSE(columns.intersect(Vector3D(600, 100, 0), Vector3D(600, -100, 0), Vector3D(0, -1, 0), hit));
    ASSERT_TRUE(columns.intersect(Vector3D(5, 100, 0), Vector3D(5, -100, 0), Vector3D(0, -1, 0), hit));
    EXPECT_NEAR(hit.y, (2 * 50.5f) / 5.0f, 1e-3);
}

TEST_F(LandMassTest, TheTransformMovesHeightsAndHits) {
    png("ramp.png", 100, 80, "2 * x");
    island::LandMass land;
    read(land, "scale: [ 10 51 10 ] heightSurface: \"ramp.png\" "
               "transform: ( translation: [ 1000 20 -300 ] axis: [ 0 1 0 ] angle: 90 )");
    ASSERT_NE(land.heightMap(), nullptr);
    float h = 0;
    // The grid is moved to (1000, 20, -300) and turned 90° about y, so the world origin no longer
    // lies on it.
    EXPECT_FALSE(land.heightAt(Vector3D(0, 0, 0), h)) << "the untransformed grid is not there";
    for (const Vector3D& local : {Vector3D(-300, 0, 100), Vector3D(250, 0, -200), Vector3D(475, 0, 372)}) {
        float localHeight = 0;
        // For each local point: find the local height, map the point to the world, then check that
        // the world height and a vertical hit both land on the mapped point.
        ASSERT_TRUE(land.heightMap()->project(local, localHeight));
        const Vector3D world = land.transform().toWorld(Vector3D(local.x, localHeight, local.z));
        EXPECT_NEAR(heightAt(land, world.x, world.z), world.y, 1e-3);
        Vector3D hit;
        ASSERT_TRUE(land.intersect(world + Vector3D(0, 100, 0), world - Vector3D(0, 100, 0), Vector3D(0, -1, 0), hit))
            << local.x << ", " << local.z;
        EXPECT_NEAR(hit.x, world.x, 1e-2);
        EXPECT_NEAR(hit.y, world.y, 1e-2);
        EXPECT_NEAR(hit.z, world.z, 1e-2);
    }
}

TEST_F(LandMassTest, RereadingReplacesTheMapAndAMissingPictureLeavesNoGround) {
    png("big.png", 100, 80, "255");
    png("small.png", 20, 20, "51");
    island::LandMass land;
    read(land, "scale: [ 10 50 10 ] heightSurface: \"big.png\"");
    // A second read that has only heightSurface keeps the scale 50 read before. Green 51 then
    // gives 51 / 255 × 50 = 10.
    read(land, "heightSurface: \"small.png\"");
    ASSERT_NE(land.heightMap(), nullptr);
    EXPECT_EQ(land.heightMap()->resolution().w, 20u);
    EXPECT_EQ(land.heightMap()->resolution().h, 20u);
    EXPECT_NEAR(heightAt(land, 0, 0), 10, 1e-4) << "the scale read before stays";
    float h = 0;
    // The 20 × 20 grid spans x -100..90, so x = 300 lies off it.
    EXPECT_FALSE(land.heightAt(Vector3D(300, 0, 0), h));

    // A picture that cannot be loaded clears the map. After that, heights, hits and pushOut find
    // no ground, and the atom at y = -5 stays where it is.
    read(land, "heightSurface: \"missing.png\"");
    EXPECT_EQ(land.heightMap(), nullptr);
    EXPECT_FALSE(land.heightAt(Vector3D(0, 0, 0), h));
    Vector3D hit;
    EXPECT_FALSE(land.intersect(Vector3D(0, 100, 0), Vector3D(0, -100, 0), Vector3D(0, -1, 0), hit));
    physics::Structure3D structure;
    // All mask bits are set on the structure.
    structure.responseMask = ~0u;
    physics_test::addAtom(structure, Vector3D(0, -5, 0));
    land.pushOut(structure);
    EXPECT_EQ(structure.atom(0)->position, Vector3D(0, -5, 0));
}

// The ground lies at 50 + 5 = 55. The atom of radius 1 at y = 40 is lifted to 56, and the atom at
// y = 80, above the ground, is left alone.
TEST_F(LandMassTest, PushOutLiftsFreeAtomsOutOfTheGround) {
    png("flat.png", 10, 10, "255");
    island::LandMass land;
    read(land, "scale: [ 10 50 10 ] heightSurface: \"flat.png\" transform: ( translation: [ 0 5 0 ] )");
    physics::Structure3D structure;
    structure.responseMask = ~0u;
    physics_test::addAtom(structure, Vector3D(3, 40, 2)).radius = 1;
    physics_test::addAtom(structure, Vector3D(-3, 80, 2)).radius = 1;
    land.pushOut(structure);
    EXPECT_NEAR(structure.atom(0)->position.y, 56, 1e-3);
    EXPECT_NEAR(structure.atom(1)->position.y, 80, 1e-3);
}

}  // namespace
