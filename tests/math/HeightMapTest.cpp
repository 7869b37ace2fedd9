/*
 * Tests HeightMap, a grid of height samples centred on the origin and stretched by a per-axis
 * scale, with each cell split into two triangles along a diagonal chosen by a flag. Maps are built
 * by setting every sample and then calling setScale, which refreshes vertices, face normals and
 * bounds. A change to a diagonal flag is followed by computeFaceNormals for the cells it touches.
 * The cases cover point projection and cell lookup, derived data and copying, and logging of
 * off-grid addresses. They also cover diagonal choice, bounds above a height threshold, cell
 * ranges, the binary file form and its failures, and segment and sphere queries against the
 * triangles.
 */
#include "math/HeightMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "math/GeometryTestSupport.h"
#include "math/IntersectionTestSupport.h"
#include "math/Plane.h"
#include "string/StringTesting.h"
#include "string/XString.h"
#include "support/TestSupport.h"

namespace {

using geometry_test::near;
using geometry_test::unit;
using math::HeightMap;
using math::Point;
using math::Sphere;
using math::Triangle;
using math::Vector2D;
using math::Vector3D;
using string_testing::text;
using testing_support::CaptureStream;

const Vector3D UNIT_SCALE(1, 1, 1);

// A map whose heights come from f(row, column), with all derived data computed.
template <typename F>
HeightMap makeMap(unsigned w, unsigned h, const Vector3D& scale, F f) {
    HeightMap map(Size2D(w, h), scale);
    // i runs over the width and j over the height, and f receives them in that order; as vertex()
    // shows below, i moves along x and j along z.
    for (unsigned i = 0; i < w; ++i)
        for (unsigned j = 0; j < h; ++j) map.setHeight(static_cast<int>(i), static_cast<int>(j), f(i, j));
    // Applied last, after every height is in place: setHeight alone leaves verticesValid false,
    // and the face normals that project needs come from this call.
    map.setScale(scale);
    return map;
}

HeightMap flatMap(unsigned w, unsigned h, float height = 0.0f, const Vector3D& scale = UNIT_SCALE) {
    return makeMap(w, h, scale, [height](unsigned, unsigned) { return height; });
}

std::string littleEndian(std::uint32_t value) {
    std::string bytes;
    // Lowest byte first, as the file form stores its sizes; 3 becomes 03 00 00 00.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

bool sameGridPoints(const Triangle& a, const Point (&points)[3]) {
    // Corners are compared position by position, so the same three grid points in another order do
    // not match.
    for (int k = 0; k < 3; ++k)
        if (a.gridPoint[k] != points[k]) return false;
    return true;
}

TEST(HeightMapTest, TwoByTwoMapHasOneCell) {
    const HeightMap map = flatMap(2, 2);
    float height = 9;
    Triangle triangle;
    // Scale 1 on a 2 x 2 grid puts its one cell at x and z from -1 to 0; the cell's centre
    // projects onto flat ground at height 0 whatever the query's y.
    ASSERT_TRUE(map.project(Vector3D(-0.5f, 5, -0.5f), height, triangle));
    EXPECT_EQ(height, 0.0f);
    EXPECT_EQ(triangle.faceNormal, Vector3D(0, 1, 0));

    struct Case {
        Vector3D position;
        bool found;
    } cases[] = {
        {Vector3D(0.1f, 0, 0.1f), false},   {Vector3D(-1, 0, -1), true},      {Vector3D(-1.01f, 0, -0.5f), false},
        {Vector3D(-0.5f, 0, 0.0f), false},  {Vector3D(-0.01f, 0, -0.99f), true}, {Vector3D(-0.5f, -7, -0.5f), true},
    };
    // The cases pin the cell's edges: -1 in x or z is inside, 0 is outside, and y plays no part;
    // on a miss neither the height nor the row is written.
    for (const Case& c : cases) {
        height = 9;
        EXPECT_EQ(map.project(c.position, height), c.found) << testing::PrintToString(c.position);
        EXPECT_EQ(height, c.found ? 0.0f : 9.0f) << testing::PrintToString(c.position);
        int row = 7;
        int column = 7;
        EXPECT_EQ(map.cellAt(c.position, row, column), c.found);
        EXPECT_EQ(row, c.found ? 0 : 7);
    }

    // Face normals never computed give no height (the postcard build asserts).
    HeightMap bare(Size2D(2, 2), UNIT_SCALE);
    bare.computeVertices();
    height = 9;
    EXPECT_FALSE(bare.project(Vector3D(-0.5f, 0, -0.5f), height));
    EXPECT_EQ(height, 9.0f);

    // A zero scale in x or z makes every positional query fail.
    const HeightMap flattened = flatMap(2, 2, 0, Vector3D(0, 1, 1));
    height = 9;
    EXPECT_FALSE(flattened.project(Vector3D(), height));
    EXPECT_EQ(height, 9.0f);
    Triangle scratch[4];
    EXPECT_EQ(flattened.trianglesInRadius(Vector3D(), 5, scratch, 4), 0u);
}

TEST(HeightMapTest, DiagonalFlagChoosesTheTriangle) {
    // Corner (1, 1) raised: the cell's centre lies on the (0,0)-(1,1) diagonal
    // at height 0.5, or on the (1,0)-(0,1) diagonal at height 0.
    auto raisedCorner = [](unsigned i, unsigned j) { return i == 1 && j == 1 ? 1.0f : 0.0f; };
    struct Case {
        bool flag;
        float lx;
        float lz;
        Point points[3];
        float height;
    } cases[] = {
        {false, 0.75f, 0.25f, {Point(0, 0), Point(1, 1), Point(1, 0)}, 0.25f},
        {false, 0.25f, 0.75f, {Point(0, 0), Point(0, 1), Point(1, 1)}, 0.25f},
        {false, 0.5f, 0.5f, {Point(0, 0), Point(0, 1), Point(1, 1)}, 0.5f},
        {true, 0.25f, 0.25f, {Point(1, 0), Point(0, 0), Point(0, 1)}, 0.0f},
        {true, 0.75f, 0.75f, {Point(1, 0), Point(0, 1), Point(1, 1)}, 0.5f},
        {true, 0.5f, 0.5f, {Point(1, 0), Point(0, 1), Point(1, 1)}, 0.0f},
    };
    for (const Case& c : cases) {
        HeightMap map = makeMap(2, 2, UNIT_SCALE, raisedCorner);
        map.setDiagonal(0, 0, c.flag);
        // The flag changed after makeMap, so the cell's face normals are recomputed before
        // projecting.
        map.computeFaceNormals(0, 2, 0, 2);
        // Cell (0, 0) spans -1 to 0 in x and z, so local offsets map to world lx - 1 and lz - 1.
        // For flag false at (0.75, 0.25), lx > lz picks triangle (0,0)-(1,1)-(1,0), whose heights
        // 0, 1, 0 make the height equal to lz, 0.25.
        const Vector3D position(c.lx - 1, 3, c.lz - 1);
        Triangle triangle;
        float height = -1;
        ASSERT_TRUE(map.project(position, height, triangle));
        EXPECT_TRUE(sameGridPoints(triangle, c.points)) << "flag " << c.flag << " at " << c.lx << ", " << c.lz;
        EXPECT_NEAR(height, c.height, 1e-6f) << "flag " << c.flag << " at " << c.lx << ", " << c.lz;
        // A point on the diagonal lies on the triangle's edge: off it, the
        // triangle handed out must contain the point.
        if (c.lx != c.lz && c.lx + c.lz != 1) {
            EXPECT_TRUE(triangle.contains(Vector3D(position.x, height, position.z)))
                << "flag " << c.flag << " at " << c.lx << ", " << c.lz;
        }
        // A triangle's corners are the world vertices of its grid points, in the same order.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(triangle.corner[k], map.vertex(c.points[k].x, c.points[k].y));
    }
}

TEST(HeightMapTest, ProjectionFollowsATiltedPlaneWhateverTheDiagonals) {
    // Heights i + 2j with scale (2, 0.5, 3): world y = x / 4 + z / 3 + 3.5.
    HeightMap map = makeMap(4, 5, Vector3D(2, 0.5f, 3), [](unsigned i, unsigned j) { return i + 2.0f * j; });
    intersection_test::RandomShapes random(5);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) map.setDiagonal(i, j, random.integer(0, 1) == 1);
    map.computeFaceNormals(0, 4, 0, 5);
    for (int trial = 0; trial < 200; ++trial) {
        // The map spans x from -4 to 2 and z from -7.5 to 4.5; the drawn ranges stop just short of
        // the far edges, which lie outside every cell.
        const Vector3D position(random.value(-4, 1.99f), 0, random.value(-7.5f, 4.49f));
        float height = 0;
        ASSERT_TRUE(map.project(position, height)) << testing::PrintToString(position);
        EXPECT_NEAR(height, position.x / 4 + position.z / 3 + 3.5f, 1e-4f) << testing::PrintToString(position);
    }
    // Every face lies in the same plane, so normals from different cells and triangles agree.
    EXPECT_TRUE(near(map.faceNormal(1, 1, 0), map.faceNormal(2, 3, 1)));
}

TEST(HeightMapTest, DerivedDataFromTheScale) {
    HeightMap map(Size2D(3, 4), Vector3D(2, 0.5f, 3));
    map.setScale(Vector3D(2, 0.5f, 3));
    // Cells are 2 by 3 in x and z, so the diagonals run along (2, 3) and (2, -3), each of length
    // sqrt 13. The expected normals are perpendicular to them: (-3, 2)/sqrt 13 for the first pair
    // and (3, 2)/sqrt 13 for the second, each with its negation.
    const float l = std::sqrt(13.0f);
    const Vector2D expected[4] = {Vector2D(-3 / l, 2 / l), Vector2D(3 / l, -2 / l), Vector2D(3 / l, 2 / l),
                                  Vector2D(-3 / l, -2 / l)};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(map.diagonalNormal(k).x, expected[k].x, 1e-6f) << k;
        EXPECT_NEAR(map.diagonalNormal(k).y, expected[k].y, 1e-6f) << k;
    }
    // Centred on the origin: an odd size is centred between samples.
    EXPECT_EQ(map.vertex(0, 0), Vector3D(-3, 0, -6));
    // Samples start at minus half of size times scale: x = -3*2/2 = -3 and z = -4*3/2 = -6. They
    // then step by the scale, so sample (2, 3) sits at (-3 + 2*2, 0, -6 + 3*3) = (1, 0, 3).
    EXPECT_EQ(map.vertex(math::GridAddress(2, 3)), Vector3D(1, 0, 3));
    EXPECT_TRUE(map.verticesValid());
    EXPECT_EQ(map.faceNormal(1, 2, 1), Vector3D(0, 1, 0));

    map.setHeight(2, 3, 4);
    // setHeight stores the sample and marks the vertices stale; the vertex keeps its old y until
    // updateVertex runs.
    EXPECT_FALSE(map.verticesValid());
    EXPECT_EQ(map.vertex(2, 3), Vector3D(1, 0, 3));
    map.updateVertex(2, 3);
    EXPECT_TRUE(map.verticesValid());
    // The stored height 4 times the y scale 0.5 gives world y 2, and updateVertex also lifts the
    // top of the bounds to 2.
    EXPECT_EQ(map.vertex(2, 3), Vector3D(1, 2, 3));
    EXPECT_FLOAT_EQ(map.bounds().center.y + map.bounds().extents.y, 2.0f);

    // A copy takes everything, and diagonal normals that fit its scale.
    HeightMap copy(UNIT_SCALE);
    // Assigning over a map of another size and scale replaces size, heights, vertices, scale,
    // diagonal normals and bounds.
    copy = map;
    EXPECT_EQ(copy.resolution().w, 3u);
    EXPECT_EQ(copy.height(2, 3), 4.0f);
    EXPECT_EQ(copy.vertex(2, 3), Vector3D(1, 2, 3));
    EXPECT_EQ(copy.scale(), Vector3D(2, 0.5f, 3));
    EXPECT_EQ(copy.diagonalNormal(0), map.diagonalNormal(0));
    EXPECT_EQ(copy.bounds().extents, map.bounds().extents);
}

TEST(HeightMapTest, AddressesOffTheGridAreLoggedAndIgnored) {
    HeightMap map = flatMap(3, 3, 1);
    CaptureStream capture;
    // Off-grid reads return 0 and log. A 3 x 3 map has samples 0 to 2 and cells 0 to 1 in each
    // direction, so cell (2, 0) is already off the grid.
    EXPECT_EQ(map.height(3, 0), 0.0f);
    EXPECT_EQ(map.height(0, -1), 0.0f);
    map.setHeight(-1, 2, 5);
    map.setDiagonal(2, 0, true);
    EXPECT_FALSE(map.diagonal(0, 2));
    EXPECT_EQ(map.vertex(math::GridAddress(0xFFFFFFFFu, 0)), Vector3D());
    const std::string log = capture.text();
    EXPECT_NE(log.find("math::HeightMap::height: sample (3, 0) is outside the 3 x 3 grid"), std::string::npos) << log;
    EXPECT_NE(log.find("math::HeightMap::setDiagonal: cell (2, 0)"), std::string::npos) << log;
    // The ignored writes change nothing: samples keep height 1 and the vertices stay valid.
    EXPECT_EQ(map.height(2, 2), 1.0f);
    EXPECT_TRUE(map.verticesValid());
}

TEST(HeightMapTest, FaceNormalsAndDiagonalChoice) {
    // Height i along x: every face leans back along -x.
    HeightMap slope = makeMap(3, 3, UNIT_SCALE, [](unsigned i, unsigned) { return static_cast<float>(i); });
    // Heights rise 1 per unit of x, so every face tilts 45 degrees towards -x, with normal (-1, 1,
    // 0)/sqrt 2, whichever way its cell is split.
    const Vector3D lean(-1 / std::sqrt(2.0f), 1 / std::sqrt(2.0f), 0);
    for (bool flag : {false, true}) {
        slope.setDiagonal(1, 0, flag);
        slope.computeFaceNormals(1, 3, 0, 2);
        EXPECT_TRUE(near(slope.faceNormal(1, 0, 0), lean)) << flag;
        EXPECT_TRUE(near(slope.faceNormal(1, 0, 1), lean)) << flag;
    }

    // Flat ground: all vertex normals agree, a tie, every flag true.
    HeightMap flat = flatMap(4, 4);
    flat.chooseDiagonals();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_TRUE(flat.diagonal(i, j)) << i << ", " << j;

    // A ridge along the (0,0)-(1,1) diagonals keeps that diagonal in the
    // middle cell; a ridge across it takes the other one.
    HeightMap ridge = makeMap(4, 4, UNIT_SCALE, [](unsigned i, unsigned j) {
        return -std::fabs(static_cast<float>(i) - static_cast<float>(j));
    });
    ridge.chooseDiagonals();
    // Flag false is the (0,0)-(1,1) split, as the triangles in DiagonalFlagChoosesTheTriangle
    // show. Cell (1, 1) has corners (1, 1) and (2, 2) on the ridge i = j, so this split folds
    // along the ridge.
    EXPECT_FALSE(ridge.diagonal(1, 1));
    HeightMap crossRidge = makeMap(4, 4, UNIT_SCALE, [](unsigned i, unsigned j) {
        return -std::fabs(static_cast<float>(i + j) - 3.0f);
    });
    crossRidge.chooseDiagonals();
    // Here the ridge i + j = 3 passes through corners (2, 1) and (1, 2) of cell (1, 1), so flag
    // true, the (1,0)-(0,1) split, follows it.
    EXPECT_TRUE(crossRidge.diagonal(1, 1));
}

TEST(HeightMapTest, BoundsAroundCellsReachingTheThreshold) {
    HeightMap map = makeMap(3, 3, UNIT_SCALE, [](unsigned i, unsigned j) { return i == 2 && j == 2 ? 2.0f : 0.0f; });
    // The whole map at threshold 0: x and z from -1.5 to 0.5.
    EXPECT_TRUE(near(map.bounds().center, Vector3D(-0.5f, 1, -0.5f)));
    EXPECT_TRUE(near(map.bounds().extents, Vector3D(1, 1, 1)));

    // Filled with 9s so that each call is seen to overwrite the whole box.
    math::Box box(Vector3D(9, 9, 9), Vector3D(9, 9, 9));
    // At threshold 1 only cell (1, 1), which holds the raised corner, counts: it spans x and z
    // from -0.5 to 0.5 and heights 0 to 2.
    map.computeBounds(0, 0, 3, 3, 1, box);
    EXPECT_TRUE(near(box.center, Vector3D(0, 1, 0)));
    EXPECT_TRUE(near(box.extents, Vector3D(0.5f, 1, 0.5f)));
    map.computeBounds(0, 0, 3, 3, 3, box);
    // No sample reaches 3, so the box is set to a zero centre and zero extents rather than left as
    // it was.
    EXPECT_EQ(box.center, Vector3D());
    EXPECT_EQ(box.extents, Vector3D());
    // Rows and columns outside the given block do not count.
    map.computeBounds(0, 0, 2, 3, 1, box);
    EXPECT_EQ(box.extents, Vector3D());
}

TEST(HeightMapTest, CellRangeClampsToTheGrid) {
    const HeightMap map = flatMap(4, 4);
    struct Case {
        Vector3D position;
        float radius;
        int firstRow, endRow, firstColumn, endColumn;
    } cases[] = {
        {Vector3D(0.2f, 0, -0.3f), 1, 1, 3, 0, 3},
        {Vector3D(-1.9f, 0, 0), 0.5f, 0, 1, 1, 3},
        {Vector3D(1.9f, 0, 0), 0.5f, 3, 3, 1, 3},
        {Vector3D(0, 0, 0), 100, 0, 3, 0, 3},
        {Vector3D(0, 0, 0), 0, 0, 0, 0, 0},
        {Vector3D(0, 0, 0), -1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Filled with 9s so that every output is seen to be written, the empty cases included.
        int out[4] = {9, 9, 9, 9};
        // Position and radius are turned into grid units from the map's start at -2. The first
        // case covers x 1.2 to 3.2 and z 0.7 to 2.7, so rows start at 1 and columns at 0, and both
        // end at 3 once clamped to the 3 cells. Ends are exclusive, a range past the grid
        // collapses to 3..3, and a radius of 0 or less gives 0..0.
        map.cellRange(c.position, c.radius, out[0], out[1], out[2], out[3]);
        EXPECT_EQ(out[0], c.firstRow) << testing::PrintToString(c.position) << " r " << c.radius;
        EXPECT_EQ(out[1], c.endRow) << testing::PrintToString(c.position) << " r " << c.radius;
        EXPECT_EQ(out[2], c.firstColumn) << testing::PrintToString(c.position) << " r " << c.radius;
        EXPECT_EQ(out[3], c.endColumn) << testing::PrintToString(c.position) << " r " << c.radius;
    }

    Triangle triangles[32];
    // The same range holds 2 x 3 cells with two triangles each, 12 in all, the first from cell row
    // 1, column 0.
    EXPECT_EQ(map.trianglesInRadius(Vector3D(0.2f, 0, -0.3f), 1, triangles, 32), 12u);
    EXPECT_EQ(triangles[0].gridPoint[0], Point(1, 0));
    EXPECT_EQ(triangles[1].gridPoint[1], Point(1, 1));
    // The capacity caps the count, and a zero radius finds nothing.
    EXPECT_EQ(map.trianglesInRadius(Vector3D(0.2f, 0, -0.3f), 1, triangles, 5), 5u);
    EXPECT_EQ(map.trianglesInRadius(Vector3D(0.2f, 0, -0.3f), 0, triangles, 32), 0u);
}

// ---- file form ------------------------------------------------------------------------

TEST(HeightMapTest, SavesAndLoadsTheFileForm) {
    HeightMap map(Size2D(3, 2), UNIT_SCALE);
    const float heights[3][2] = {{0.5f, -1}, {2, 3.25f}, {100, -0.125f}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) map.setHeight(i, j, heights[i][j]);
    map.setDiagonal(0, 0, true);

    testing_support::TempDir dir;
    const std::string path = dir.file("ground.hmp");
    ASSERT_TRUE(map.save(text(path)));
    const std::string bytes = testing_support::readFile(path);
    // 35 bytes: a leading 1, width and height as 4-byte integers, then 6 floats in the order of
    // heights[i][j] with j varying fastest, then one flag byte for each of the 2 x 1 cells.
    ASSERT_EQ(bytes.size(), 35u);
    EXPECT_EQ(bytes.substr(0, 9), std::string("\x01", 1) + littleEndian(3) + littleEndian(2));
    EXPECT_EQ(bytes.substr(9, 24), geometry_test::floatBytes({0.5f, -1, 2, 3.25f, 100, -0.125f}));
    EXPECT_EQ(bytes.substr(33), std::string("\x01\x00", 2));

    // Load keeps the receiving map's own scale and leaves the vertices to be computed, as the
    // checks below show.
    HeightMap loaded(Vector3D(2, 1, 2));
    ASSERT_TRUE(loaded.load(text(path)));
    EXPECT_EQ(loaded.resolution().w, 3u);
    EXPECT_EQ(loaded.resolution().h, 2u);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_EQ(loaded.height(i, j), heights[i][j]) << i << ", " << j;
    EXPECT_TRUE(loaded.diagonal(0, 0));
    EXPECT_FALSE(loaded.diagonal(1, 0));
    EXPECT_EQ(loaded.scale(), Vector3D(2, 1, 2));
    EXPECT_FALSE(loaded.verticesValid());

    // Any non-zero flag byte reads as true.
    std::string other = bytes;
    // Byte 34 is the flag of cell (1, 0), the second cell byte.
    other[34] = '\x07';
    ASSERT_TRUE(testing_support::writeFile(path, other));
    ASSERT_TRUE(loaded.load(text(path)));
    EXPECT_TRUE(loaded.diagonal(1, 0));
}

TEST(HeightMapTest, BadFilesFailAndLeaveTheMapUnchanged) {
    // A valid 3 x 2 header needs 26 more bytes: 6 floats and 2 flag bytes. The cases miss that
    // length by one byte either way, give a zero dimension, or claim sizes the file cannot hold.
    const std::string header32 = std::string("\x01", 1) + littleEndian(3) + littleEndian(2);
    const std::string body32(26, '\0');
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated header", std::string("\x01\x03\x00\x00\x00", 5)},
        {"zero width", std::string("\x01", 1) + littleEndian(0) + littleEndian(2)},
        {"zero height", std::string("\x01", 1) + littleEndian(2) + littleEndian(0) + std::string(8, '\0')},
        {"one byte short", header32 + body32.substr(1)},
        {"one byte over", header32 + body32 + std::string(1, '\0')},
        {"sizes far beyond the file", std::string("\x01", 1) + littleEndian(0xFFFFFFFFu) + littleEndian(0xFFFFFFFFu) + body32},
        // 9 + 4 (2^30 + 1) is 13 in 32-bit arithmetic.
        {"a size whose file length overflows 32 bits", std::string("\x01", 1) + littleEndian(0x40000001u) +
                                                             littleEndian(1) + std::string(4, '\0')},
    };
    testing_support::TempDir dir;
    // Each bad file logs under load's name and must leave the earlier 2 x 3 map intact, heights
    // and derived data included.
    for (const Case& c : cases) {
        const std::string path = dir.file("bad.hmp");
        ASSERT_TRUE(testing_support::writeFile(path, c.bytes));
        HeightMap map = flatMap(2, 3, 4);
        CaptureStream capture;
        EXPECT_FALSE(map.load(text(path))) << c.what;
        const std::string log = capture.text();
        EXPECT_NE(log.find("math::HeightMap::load"), std::string::npos) << c.what << ": " << log;
        EXPECT_EQ(map.resolution().w, 2u) << c.what;
        EXPECT_EQ(map.resolution().h, 3u) << c.what;
        EXPECT_EQ(map.height(1, 2), 4.0f) << c.what;
        EXPECT_TRUE(map.verticesValid()) << c.what;
    }

    HeightMap map = flatMap(2, 2, 4);
    CaptureStream capture;
    EXPECT_FALSE(map.load(text(dir.file("missing.hmp"))));
    EXPECT_NE(capture.text().find("math::HeightMap::load: cannot read"), std::string::npos);
    EXPECT_EQ(map.height(1, 1), 4.0f);
}

// A height that is not a finite number would make everything that touches the
// ground not a number for good: it reads as 0, with one log line for the file.
TEST(HeightMapTest, NonFiniteHeightsReadAsZero) {
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // A 2 x 2 map: 9 header bytes, 4 floats for samples (0,0), (0,1), (1,0), (1,1) in that order,
    // and one flag byte for its single cell.
    std::string bytes = std::string("\x01", 1) + littleEndian(2) + littleEndian(2) +
                        geometry_test::floatBytes({1.5f, nan, -inf, inf}) + std::string(1, '\0');
    testing_support::TempDir dir;
    const std::string path = dir.file("nan.hmp");
    ASSERT_TRUE(testing_support::writeFile(path, bytes));
    HeightMap map(UNIT_SCALE);
    CaptureStream capture;
    ASSERT_TRUE(map.load(text(path)));
    const std::string log = capture.text();
    EXPECT_EQ(map.height(0, 0), 1.5f);
    EXPECT_EQ(map.height(0, 1), 0.0f);
    EXPECT_EQ(map.height(1, 0), 0.0f);
    EXPECT_EQ(map.height(1, 1), 0.0f);
    EXPECT_NE(log.find("holds 3 heights that are not finite numbers; read as 0"), std::string::npos) << log;
    // The three bad values share one log line rather than one line each.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

    // A sphere pushed out of that ground stays a number.
    map.setScale(UNIT_SCALE);
    Triangle scratch[8];
    unsigned count = 0;
    // A unit sphere whose centre is half a unit below the ground at the origin.
    const Sphere moved = map.constrainSphere(Sphere(Vector3D(0, -0.5f, 0), 1), scratch, 8, count);
    EXPECT_TRUE(std::isfinite(moved.center.x) && std::isfinite(moved.center.y) && std::isfinite(moved.center.z));
}

TEST(HeightMapTest, SavingWithoutAFileWritesNothing) {
    testing_support::TempDir dir;
    const HeightMap map = flatMap(2, 2);
    CaptureStream capture;
    // A folder cannot be opened as a file.
    EXPECT_FALSE(map.save(text(dir.path())));
    EXPECT_NE(capture.text().find("math::HeightMap::save: cannot create"), std::string::npos);
}

// ---- segment, sphere ------------------------------------------------------------------

TEST(HeightMapTest, SegmentHitsTheFirstTriangleOnItsWay) {
    const HeightMap ground = flatMap(5, 5, 1);
    struct Case {
        const char* what;
        Vector3D start;
        Vector3D end;
        bool hits;
        Vector3D hit;
    } cases[] = {
        {"straight down", Vector3D(0.3f, 5, 0.2f), Vector3D(0.3f, -5, 0.2f), true, Vector3D(0.3f, 1, 0.2f)},
        {"straight up from below", Vector3D(0.3f, -1, 0.2f), Vector3D(0.3f, 3, 0.2f), true, Vector3D(0.3f, 1, 0.2f)},
        {"slanted, walking x", Vector3D(-2, 3, -2), Vector3D(1.5f, -1, 1), true, Vector3D(-0.25f, 1, -0.5f)},
        {"slanted, walking z", Vector3D(0.2f, 3, -2), Vector3D(0.3f, -1, 1.5f), true, Vector3D(0.25f, 1, -0.25f)},
        // From grid x 0.9 to 2.1: the whole steps reach only x 1.9, and the
        // ground is crossed at x 2.05, in the end's own cell.
        {"crossing in the end's cell", Vector3D(-1.6f, 3, 0.2f), Vector3D(-0.4f, 1 - 2 * 0.05f / 1.15f, 0.2f), true,
         Vector3D(-0.45f, 1, 0.2f)},
        {"stopping short", Vector3D(0, 5, 0), Vector3D(0, 2, 0), false, Vector3D()},
        {"off the map", Vector3D(10, 5, 10), Vector3D(10, -5, 10), false, Vector3D()},
        {"level and far reaching", Vector3D(-1e30f, 5, 0), Vector3D(1e30f, 5, 0), false, Vector3D()},
    };
    for (const Case& c : cases) {
        Vector3D hit(9, 9, 9);
        // The third argument is the segment's unit direction, and on a miss hit must keep its 9s.
        // For example, "slanted, walking x" falls from y 3 to -1, so it crosses ground height 1
        // halfway, at (-0.25, 1, -0.5).
        EXPECT_EQ(ground.intersectSegment(c.start, c.end, unit(c.end - c.start), hit), c.hits) << c.what;
        EXPECT_TRUE(near(hit, c.hits ? c.hit : Vector3D(9, 9, 9), 1e-4f)) << c.what;
    }

    // A level segment over flat ground runs into the side of a peak of
    // height 3 at x = 1: it meets the slope at x = 0.5.
    const HeightMap peak = makeMap(6, 6, UNIT_SCALE, [](unsigned i, unsigned j) { return i == 4 && j == 3 ? 3.0f : 0.0f; });
    Vector3D hit;
    // The peak sample (4, 3) lies at x = -3 + 4 = 1, z = 0. Along z = 0 the ground rises from 0 at
    // x = 0 to 3 at x = 1, so it reaches 1.5 at x = 0.5.
    ASSERT_TRUE(peak.intersectSegment(Vector3D(-2.5f, 1.5f, 0), Vector3D(2.5f, 1.5f, 0), Vector3D(1, 0, 0), hit));
    EXPECT_TRUE(near(hit, Vector3D(0.5f, 1.5f, 0), 1e-4f));
}

TEST(HeightMapTest, SphereTouchesTheGroundOrANearTriangle) {
    const HeightMap ground = flatMap(5, 5);
    Triangle scratch[32];
    unsigned count = 99;
    // The second argument widens the reach. The sphere at y 1.5 with radius 1 clears flat ground
    // by 0.5, so it touches with 0.6 and not with 0.4.
    EXPECT_TRUE(ground.touchesSphere(Sphere(Vector3D(0, 0.9f, 0), 1), 0, scratch, 32, count));
    EXPECT_TRUE(ground.touchesSphere(Sphere(Vector3D(0.2f, 1.5f, 0.3f), 1), 0.6f, scratch, 32, count));
    EXPECT_FALSE(ground.touchesSphere(Sphere(Vector3D(0.2f, 1.5f, 0.3f), 1), 0.4f, scratch, 32, count));
    // count comes from the last call: 3 x 3 cells around the centre, two triangles each, make 18.
    EXPECT_EQ(count, 18u);

    // Beside a peak (at (-0.5, 5, -0.5)) the ground below is far, but the
    // peak is near.
    const HeightMap peak = makeMap(5, 5, UNIT_SCALE, [](unsigned i, unsigned j) { return i == 2 && j == 2 ? 5.0f : 0.0f; });
    // The peak vertex is about 0.36 from this centre, inside radius 0.6, though the ground
    // directly below is 5.2 down; at y 6.5 the gap grows to about 1.53.
    EXPECT_TRUE(peak.touchesSphere(Sphere(Vector3D(-0.2f, 5.2f, -0.5f), 0.6f), 0, scratch, 32, count));
    EXPECT_FALSE(peak.touchesSphere(Sphere(Vector3D(-0.2f, 6.5f, -0.5f), 0.6f), 0, scratch, 32, count));
}

TEST(HeightMapTest, ConstrainedSphereRestsOnTheTriangleUnderIt) {
    // Large cells of random heights; spheres well inside a triangle.
    intersection_test::RandomShapes random(31);
    HeightMap map = makeMap(6, 6, Vector3D(10, 1, 10), [&](unsigned, unsigned) { return random.value(0, 3); });
    const float r = 1;
    Triangle scratch[32];
    int pushed = 0;
    for (int trial = 0; trial < 300; ++trial) {
        Triangle triangle;
        // A random triangle among the 5 x 5 cells of this 6 x 6 grid.
        map.cellTriangle(random.integer(0, 4), random.integer(0, 4), random.integer(0, 1), triangle);
        const float b0 = random.value(0.25f, 0.5f);
        const float b1 = random.value(0.25f, 0.75f - b0);
        // Each weight is at least 0.25: b1 tops out at 0.75 - b0, which leaves b2 = 1 - b0 - b1 >=
        // 0.25, so onFace lies well inside the triangle.
        const float b2 = 1 - b0 - b1;
        Vector3D onFace;
        for (int k = 0; k < 3; ++k) {
            Vector3D corner = triangle.corner[k];
            corner *= k == 0 ? b0 : (k == 1 ? b1 : b2);
            onFace += corner;
        }
        // The centre sits depth along the face normal from that point; with depth below r the
        // sphere reaches into the face and must be pushed.
        const float depth = random.value(-0.95f, 1.5f);
        Vector3D offset = triangle.faceNormal;
        offset *= depth;
        const Sphere sphere(onFace + offset, r);
        const math::Plane face(triangle.corner[0], triangle.faceNormal);

        unsigned count = 0;
        const Sphere moved = map.constrainSphere(sphere, scratch, 32, count);
        EXPECT_GT(count, 0u);
        EXPECT_EQ(moved.radius, r);
        // At depth r or more the sphere only touches or clears the face, and its centre is kept.
        if (depth >= r) {
            EXPECT_EQ(moved.center, sphere.center) << "trial " << trial;
            continue;
        }
        ++pushed;
        Triangle under;
        ASSERT_TRUE(map.triangleAt(moved.center, under)) << "trial " << trial;
        EXPECT_EQ(under.gridPoint[0], triangle.gridPoint[0]) << "trial " << trial;
        // A push leaves the centre over the same triangle, exactly r in front of the triangle's
        // plane.
        EXPECT_NEAR(face.signedDistance(moved.center), r, 1e-4f) << "trial " << trial;
    }
    EXPECT_GT(pushed, 150);

    // Off the map the ground is at height 0.
    unsigned count = 0;
    const Sphere off = map.constrainSphere(Sphere(Vector3D(100, -3, 100), r), scratch, 32, count);
    // No triangles are gathered, and the centre is lifted to y = r = 1.
    EXPECT_EQ(off.center, Vector3D(100, 1, 100));
    EXPECT_EQ(count, 0u);
}

}  // namespace
