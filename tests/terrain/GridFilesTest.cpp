// Terrains read from the files of their world's folder: height fields, square
// flags, the layers' colours and coastlines, saving them back, reading again,
// and damaged or missing files.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "math/MathTestSupport.h"
#include "terrain/Layer.h"
#include "terrain/SurfLine.h"
#include "terrain/TerrainFilesTesting.h"

namespace {

using math::Vector3D;
using math_test::countLines;
using math_test::logOf;
using terrain::Layer;
using terrain_testing::clippedVertex;
using terrain_testing::TerrainFolder;

// Point (c, r) of a grid in the local frame (its height left at 0).
Vector3D gridPoint(const terrain::Grid& grid, float c, float r) {
    // Grid points are centred on the local origin, so point c lies (c - columns / 2) scale steps
    // from it; for 3 columns at scale x 2, c = 0 gives x = -3 and c = 1.5 gives x = 0.
    const Vector3D& scale = grid.heightMap().scale();
    return Vector3D((c - float(grid.columns()) / 2) * scale.x, 0, (r - float(grid.rows()) / 2) * scale.z);
}

// Each channel is compared on its own with the float tolerance of the test framework, so a failure
// names the channel that differs.
void expectColor(const Color& actual, const Color& expected) {
    EXPECT_FLOAT_EQ(actual.m_r, expected.m_r);
    EXPECT_FLOAT_EQ(actual.m_g, expected.m_g);
    EXPECT_FLOAT_EQ(actual.m_b, expected.m_b);
    EXPECT_FLOAT_EQ(actual.m_a, expected.m_a);
}

// ---- height fields --------------------------------------------------------------------------------------

TEST(TerrainFilesTest, AHeightPictureAloneGivesGreenOver255TimesTheHeightScale) {
    TerrainFolder folder;
    // Red and blue are ignored; green grows along both axes.
    auto green = [](std::uint32_t x, std::uint32_t y) { return 10 + 40 * x + 80 * y; };
    // Pixels are packed red, green, blue, alpha from the high byte down, so green(x, y) goes into
    // the second byte; its largest value, 10 + 40 * 2 + 80 * 2 = 250, still fits in that byte.
    folder.writePicture("reefHeight.png", 3, 3,
                        [&](std::uint32_t x, std::uint32_t y) { return 0xFF0007FFu | (green(x, y) << 16); });
    // The height map keeps green / 255 unscaled, and the ground height multiplies it by the y
    // scale 4; green(1, 1) = 130, for example, is stored as about 0.51 and stands about 2.04 high.
    const terrain::Grid& grid = folder.read(u"(name: 'reef' scale: [ 2 4 3 ])");
    ASSERT_EQ(grid.columns(), 3u);
    ASSERT_EQ(grid.rows(), 3u);
    for (std::uint32_t c = 0; c < 3; ++c)
        for (std::uint32_t r = 0; r < 3; ++r) EXPECT_FLOAT_EQ(grid.heightMap().height(int(c), int(r)), green(c, r) / 255.0f);
    for (std::uint32_t c = 0; c < 2; ++c)
        for (std::uint32_t r = 0; r < 2; ++r) {
            // Heights taken from a picture leave every square unflipped.
            EXPECT_FALSE(grid.diagonal(c, r));
            // Only the corners of the 2 x 2 squares are checked, where the ground height equals
            // the stored height times the y scale.
            EXPECT_NEAR(grid.localHeightAt(gridPoint(grid, float(c), float(r))), green(c, r) / 255.0f * 4, 1e-5f);
        }
    // Off the grid: 0 and white.
    EXPECT_EQ(grid.localHeightAt(Vector3D(100, 0, 0)), 0.0f);
    expectColor(grid.localColorAt(Vector3D(100, 0, 0)), Color(1, 1, 1, 1));
}

TEST(TerrainFilesTest, TheHeightFileWinsOverThePicture) {
    TerrainFolder folder;
    // The 4 x 5 flat field decides the size and heights, although a 3 x 3 white picture is also
    // present.
    folder.writeFlat("reefHeight.dat", 4, 5, 0.25f);
    folder.writePicture("reefHeight.png", 3, 3, [](std::uint32_t, std::uint32_t) { return 0xFFFFFFFFu; });
    const terrain::Grid& grid = folder.read(u"(name: 'reef')");
    EXPECT_EQ(grid.columns(), 4u);
    EXPECT_EQ(grid.rows(), 5u);
    // No scale is given in the script, so the stored 0.25 is also the ground height inside the
    // square.
    EXPECT_FLOAT_EQ(grid.localHeightAt(gridPoint(grid, 1.5f, 1.5f)), 0.25f);
}

TEST(TerrainFilesTest, AMixedCaseFileNameIsFound) {
    TerrainFolder folder;
    // The terrain name 'reef' and the layer name 'sand' match these files although their letters
    // are in a different case.
    folder.writeFlat("REEFheight.DAT", 3, 4, 0.5f);
    folder.writePicture("reefcolorsand.PNG", 3, 4, [](std::uint32_t, std::uint32_t) { return 0x336699FFu; });
    terrain::Grid& grid = folder.read(u"(name: 'reef' layers: [ (name: 'sand') ])");
    EXPECT_EQ(grid.rows(), 4u);
    ASSERT_EQ(grid.layerCount(), 1u);
    // Point (2, 3) is the last point of the 3 x 4 picture; its alpha byte 0xFF becomes 1.
    expectColor(grid.layer(0)->colorAt(2, 3), Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1));
}

TEST(TerrainFilesTest, HeightAtATranslatedTerrainAddsItsHeight) {
    TerrainFolder folder;
    folder.writeHeights("reefHeight.dat", 3, 3, [](std::uint32_t c, std::uint32_t r) { return float(c + 2 * r); });
    terrain::Grid& grid = folder.read(u"(name: 'reef')");
    grid.transform().setTranslation(Vector3D(10, 5, -20));
    // A point on the grid at local (-0.25, -0.75): the world point less the translation.
    const Vector3D local(-0.25f, 0, -0.75f);
    // The world y of 99 plays no part: heightAt takes the translation off x and z, finds the local
    // height and adds the translation's y of 5.
    EXPECT_FLOAT_EQ(grid.heightAt(local + Vector3D(10, 99, -20)), grid.localHeightAt(local) + 5);
    // Local (-0.25, -0.75) is grid point (1.25, 0.75) of the 3 x 3 grid, whose heights c + 2r are
    // positive there.
    EXPECT_GT(grid.localHeightAt(local), 0.0f);
    // Off the grid: the terrain's own height.
    EXPECT_FLOAT_EQ(grid.heightAt(Vector3D(0, 0, 0)), 5.0f);
    expectColor(grid.colorAt(Vector3D(0, 0, 0)), Color(1, 1, 1, 1));
}

// ---- square flags -------------------------------------------------------------------------------------

TEST(TerrainFilesTest, SquareFlagsComeColumnByColumnAndAreZeroWithoutTheirFile) {
    TerrainFolder folder;
    // 4 x 3 points: 3 x 2 squares; square (c, r) is byte c * 2 + r.
    folder.writeFlat("reefHeight.dat", 4, 3);
    folder.writeFlat("bareHeight.dat", 4, 3);
    // Square (c, r) is byte c * 2 + r, so byte 3 with value 1 sets bit 0 of square (1, 1), and
    // byte 5 with value 4 sets bit 2 of square (2, 1).
    folder.writeBytes("reefFlags.dat", std::string("\x00\x00\x00\x01\x00\x04", 6));
    const terrain::Grid& reef = folder.read(u"(name: 'reef')");
    // There is no bareFlags.dat, so every flag of this terrain reads as zero.
    const terrain::Grid& bare = folder.read(u"(name: 'bare')");
    for (unsigned bit = 0; bit < 8; ++bit)
        for (std::uint32_t c = 0; c < 3; ++c)
            for (std::uint32_t r = 0; r < 2; ++r) {
                const bool set = (bit == 2 && c == 2 && r == 1) || (bit == 0 && c == 1 && r == 1);
                EXPECT_EQ(reef.testSquareFlag(bit, c, r), set) << bit << " " << c << " " << r;
                EXPECT_FALSE(bare.testSquareFlag(bit, c, r));
            }
}

TEST(TerrainFilesTest, AShortFlagsFileLeavesTheOtherSquaresZero) {
    TerrainFolder folder;
    folder.writeFlat("reefHeight.dat", 3, 3);
    // One byte is given for the four squares of a 3 x 3 grid: it sets all eight bits of square (0,
    // 0) and the rest stay zero.
    folder.writeBytes("reefFlags.dat", std::string("\xFF", 1));
    const std::string log = logOf([&] { folder.read(u"(name: 'reef')"); });
    // The read happens inside the log capture, so the grid is taken as the folder's last one.
    const terrain::Grid& grid = *folder.grids.back();
    EXPECT_TRUE(grid.testSquareFlag(7, 0, 0));
    EXPECT_FALSE(grid.testSquareFlag(0, 0, 1));
    EXPECT_FALSE(grid.testSquareFlag(0, 1, 1));
    // The short file is reported on exactly one line.
    EXPECT_EQ(countLines(log), 1) << log;
}

// ---- layers' files -----------------------------------------------------------------------------------

TEST(TerrainFilesTest, ALayerTakesItsColourFileBeforeItsPictureAndBothCoastlines) {
    TerrainFolder folder;
    folder.writeFlat("reefHeight.dat", 3, 2);
    // The picture: pixel (x, y) has red 10 x, green 20 y, blue 30, alpha 255.
    folder.writePicture("reefColorSand.png", 3, 2,
                        [](std::uint32_t x, std::uint32_t y) { return (10 * x) << 24 | (20 * y) << 16 | 30 << 8 | 255; });
    // Coastline files are named after the terrain, then CoastAbove or CoastBelow, then the layer
    // name.
    folder.writeCoast("reefCoastAboveSand.dat", {clippedVertex(0, 0, 0), clippedVertex(1, 0, 0), clippedVertex(0, 0, 1)});
    folder.writeCoast("reefCoastBelowSand.dat", std::vector<terrain::ClippedVertex>(6, clippedVertex(2, -1, 2)));
    const char16_t* const text = u"(name: 'reef' layers: [ (name: 'sand') ])";
    terrain::Grid& fromPicture = folder.read(text);
    ASSERT_EQ(fromPicture.layerCount(), 1u);
    Layer& sand = *fromPicture.layer(0);
    // Pixel (2, 1) has red 10 * 2, green 20 * 1, blue 30 and alpha 255.
    expectColor(sand.colorAt(2, 1), Color(20 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1));
    EXPECT_EQ(sand.coastline(Layer::ABOVE_WATER).vertexCount(), 3u);
    EXPECT_EQ(sand.coastline(Layer::BELOW_WATER).vertexCount(), 6u);
    EXPECT_FLOAT_EQ(sand.coastline(Layer::BELOW_WATER).vertices()[5].y, -1.0f);

    // Grid point (c, r) is record c + r x 3.
    std::vector<Color> colors(6, Color(0.5f, 0.5f, 0.5f, 0.5f));
    colors[2 + 1 * 3] = Color(0.1f, 0.2f, 0.3f, 0.4f);
    folder.writeColors("reefColorSand.dat", colors);
    // The picture is still in the folder, but reefColorSand.dat is now taken in its place.
    const terrain::Grid& fromFile = folder.read(text);
    expectColor(fromFile.layer(0)->colorAt(2, 1), Color(0.1f, 0.2f, 0.3f, 0.4f));
    expectColor(fromFile.layer(0)->colorAt(0, 1), Color(0.5f, 0.5f, 0.5f, 0.5f));
    // The first layer's colour is the ground's.
    expectColor(fromFile.localColorAt(gridPoint(fromFile, 0.5f, 0.5f)), Color(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST(TerrainFilesTest, AColourPictureCoversOnlyTheGridPointsItShares) {
    TerrainFolder folder;
    folder.writeFlat("reefHeight.dat", 3, 3);
    // Only red varies, 40 x + 10 y; green and blue are 0 and alpha is 255.
    auto red = [](std::uint32_t x, std::uint32_t y) { return (40 * x + 10 * y) << 24 | 255; };
    folder.writePicture("reefColorLarge.png", 5, 4, red);
    folder.writePicture("reefColorSmall.png", 2, 2, red);
    const terrain::Grid& grid = folder.read(u"(name: 'reef' layers: [ (name: 'large') (name: 'small') ])");
    ASSERT_EQ(grid.layerCount(), 2u);
    // The 5 x 4 picture is larger than the grid; its pixel (2, 2) gives red 40 * 2 + 10 * 2 = 100.
    expectColor(grid.layer(0)->colorAt(2, 2), Color(100 / 255.0f, 0, 0, 1));
    expectColor(grid.layer(1)->colorAt(1, 1), Color(50 / 255.0f, 0, 0, 1));
    // Point (2, 1) lies outside the 2 x 2 picture, so it stays white.
    expectColor(grid.layer(1)->colorAt(2, 1), Color(1, 1, 1, 1));
}

TEST(TerrainFilesTest, ACoastlineFileOf100BytesHoldsTwoVertices) {
    TerrainFolder folder;
    folder.writeFlat("reefHeight.dat", 3, 3);
    // A vertex record is nine floats, 36 bytes: 100 bytes hold two whole records (72 bytes), and
    // the last 28 bytes make no vertex.
    std::string bytes(100, '\0');
    const float first[9] = {1, 2, 3, 0.25f, 0.75f, 0.1f, 0.2f, 0.3f, 0.4f};
    bytes.replace(0, sizeof(first), reinterpret_cast<const char*>(first), sizeof(first));
    folder.writeBytes("reefCoastAbove.dat", bytes);
    terrain::Grid* grid = nullptr;
    // A layer without a name reads files without a layer suffix, reefCoastAbove.dat here; its
    // missing colour data is reported.
    logOf([&] { grid = &folder.read(u"(name: 'reef' layers: [ ( ) ])"); });   // no colour data
    const terrain::Coastline& coast = grid->layer(0)->coastline(Layer::ABOVE_WATER);
    ASSERT_EQ(coast.vertexCount(), 2u);
    // The record order is x, y, z, u, v and then red, green, blue and alpha: z is the third float,
    // v the fifth and alpha the ninth.
    EXPECT_FLOAT_EQ(coast.vertices()[0].z, 3.0f);
    EXPECT_FLOAT_EQ(coast.vertices()[0].v, 0.75f);
    EXPECT_FLOAT_EQ(coast.vertices()[0].a, 0.4f);
    // The second record is all zero bytes.
    EXPECT_FLOAT_EQ(coast.vertices()[1].a, 0.0f);
}

// ---- saving and reading again -------------------------------------------------------------------------

TEST(TerrainFilesTest, SavedFilesReadBackAsTheyWereSaved) {
    TerrainFolder folder;
    folder.writeFlat("reefHeight.dat", 3, 4);
    const char16_t* const text = u"(name: 'reef' layers: [ (name: 'sand') ])";
    terrain::Grid* edited = nullptr;
    logOf([&] { edited = &folder.read(text); });   // no colour data yet
    edited->heightMap().setHeight(1, 2, 2.5f);
    edited->setDiagonal(1, 0, true);
    edited->setSquareFlag(5, 1, 2, true);
    Layer& sand = *edited->layer(0);
    sand.setColor(2, 3, Color(0.1f, 0.2f, 0.3f, 0.4f));
    sand.coastline(Layer::BELOW_WATER).addTriangle(clippedVertex(1, 2, 3), clippedVertex(4, 5, 6), clippedVertex(7, 8, 9, 0));
    ASSERT_TRUE(edited->save());
    // 2 x 3 squares, square (1, 2) at byte 1 x 3 + 2.
    EXPECT_EQ(folder.bytesOf("reefFlags.dat"), std::string("\0\0\0\0\0\x20", 6));
    // 12 grid points of 16 bytes each, four floats per colour.
    EXPECT_EQ(folder.bytesOf("reefColorSand.dat").size(), 12u * 16);
    // The empty above-water coastline is still saved, as an empty file.
    EXPECT_EQ(folder.bytesOf("reefCoastAboveSand.dat").size(), 0u);
    // The three vertices of the added triangle, 36 bytes each.
    EXPECT_EQ(folder.bytesOf("reefCoastBelowSand.dat").size(), 3u * 36);

    const terrain::Grid& loaded = folder.read(text);
    EXPECT_FLOAT_EQ(loaded.heightMap().height(1, 2), 2.5f);
    EXPECT_TRUE(loaded.diagonal(1, 0));
    EXPECT_FALSE(loaded.diagonal(0, 0));
    EXPECT_TRUE(loaded.testSquareFlag(5, 1, 2));
    EXPECT_FALSE(loaded.testSquareFlag(5, 1, 1));
    expectColor(loaded.layer(0)->colorAt(2, 3), Color(0.1f, 0.2f, 0.3f, 0.4f));
    const terrain::Coastline& below = loaded.layer(0)->coastline(Layer::BELOW_WATER);
    ASSERT_EQ(below.vertexCount(), 3u);
    EXPECT_FLOAT_EQ(below.vertices()[2].x, 7.0f);
    EXPECT_FLOAT_EQ(below.vertices()[2].a, 0.0f);
    // The test expects a triangle made of three copies of the alpha-0 vertex to be invisible, and
    // the saved triangle not to be.
    EXPECT_TRUE(terrain::Coastline::isInvisibleTriangle(below.vertices()[2], below.vertices()[2], below.vertices()[2]));
    EXPECT_FALSE(terrain::Coastline::isInvisibleTriangle(below.vertices()[0], below.vertices()[1], below.vertices()[2]));
}

TEST(TerrainFilesTest, ASecondReadReplacesTheFirst) {
    TerrainFolder folder;
    folder.writeFlat("reefHeight.dat", 3, 3);
    const char16_t* const text =
        u"(name: 'reef' layers: [ (name: 'sand') ] decorations: [ ( ) ] surfLine: (loop: [ ( ) ]))";
    terrain::Grid* grid = nullptr;
    logOf([&] { grid = &folder.read(text); });
    // Connecting adds the terrain's geometry to the world's physics; a second read must not add
    // another.
    grid->connect();
    ASSERT_EQ(folder.world.physics().geometryCount(), 1u);
    // Building the smoothed map now makes the test check that a second read rebuilds it at the new
    // size.
    grid->smoothedHeightMap();

    folder.writeFlat("reefHeight.dat", 5, 4, 2.0f);
    // The same grid reads the same script again over new 5 x 4 height data of height 2.
    logOf([&] { grid->read(&folder.database, terrain_testing::scriptDictionary(text)); });
    EXPECT_EQ(grid->columns(), 5u);
    EXPECT_EQ(grid->rows(), 4u);
    EXPECT_FLOAT_EQ(grid->localHeightAt(Vector3D(0, 0, 0)), 2.0f);
    ASSERT_EQ(grid->layerCount(), 1u);
    // The layer is resized along with the grid.
    EXPECT_EQ(grid->layer(0)->columns(), 5u);
    EXPECT_EQ(grid->decorationCount(), 1u);
    ASSERT_NE(grid->surfLine(), nullptr);
    // The surf line's loop is replaced, not added to.
    EXPECT_EQ(grid->surfLine()->loopCount(), 1u);
    EXPECT_EQ(grid->smoothedHeightMap().resolution().w, 5u);
    EXPECT_EQ(folder.world.physics().geometryCount(), 1u);
    EXPECT_TRUE(grid->needsRebuild());
}

// ---- damaged and missing files ------------------------------------------------------------------------

TEST(TerrainFilesTest, AHeightFieldThatCannotBeReadLeavesAnEmptyTerrainAfterOneReport) {
    // Each case gives the files in the folder, the columns it should read and whether exactly one
    // line should be logged.
    const struct {
        const char* name;
        std::function<void(TerrainFolder&)> files;
        std::uint32_t columns;
        bool oneLine;   // the picture loader's warnings come with a call stack
    } cases[] = {
        {"no file", [](TerrainFolder&) {}, 0, true},
        {"cut short",
         [](TerrainFolder& f) { f.writeBytes("reefHeight.dat", std::string("\x01\x03\0\0\0\x03\0\0\0", 9)); }, 0,
         true},
        {"cut short, with a picture",
         [](TerrainFolder& f) {
             // The height file is cut off, so the 4 x 2 white picture is read in its place.
             f.writeBytes("reefHeight.dat", std::string("\x01\x03", 2));
             f.writePicture("reefHeight.png", 4, 2, [](std::uint32_t, std::uint32_t) { return 0xFFFFFFFFu; });
         },
         4, true},
        {"one column", [](TerrainFolder& f) { f.writeFlat("reefHeight.dat", 1, 5); }, 0, true},
        {"a damaged picture", [](TerrainFolder& f) { f.writeBytes("reefHeight.png", "not a picture"); }, 0, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TerrainFolder folder;
        test.files(folder);
        terrain::Grid* grid = nullptr;
        // Decorations are read whatever happens to the heights.
        const std::string log = logOf([&] { grid = &folder.read(u"(name: 'reef' decorations: [ ( ) ])"); });
        EXPECT_GE(countLines(log), 1) << log;
        if (test.oneLine) {
            EXPECT_EQ(countLines(log), 1) << log;
        }
        EXPECT_EQ(grid->columns(), test.columns);
        EXPECT_EQ(grid->decorationCount(), 1u);
        grid->transform().setTranslation(Vector3D(0, 3, 0));
        // The empty grid gives only its translation height 3; the white picture adds a height of
        // 255 / 255 = 1, making 4.
        EXPECT_FLOAT_EQ(grid->heightAt(Vector3D(0.5f, 0, -0.5f)), test.columns ? 4.0f : 3.0f);
        // Classifying squares must also get through an empty grid.
        grid->classifySquares();
    }
}

TEST(TerrainFilesTest, AColourFileCutShortLeavesTheLayerWhiteAfterOneReport) {
    TerrainFolder folder;
    folder.writeFlat("reefHeight.dat", 2, 2);
    // Three colours for the four points of a 2 x 2 grid: the file is one record short.
    folder.writeColors("reefColorSand.dat", std::vector<Color>(3, Color(0, 0, 0, 0)));
    terrain::Grid* grid = nullptr;
    const std::string log = logOf([&] { grid = &folder.read(u"(name: 'reef' layers: [ (name: 'sand') ])"); });
    EXPECT_EQ(countLines(log), 1) << log;
    // The report names the file that is short.
    EXPECT_NE(log.find("reefColorSand.dat"), std::string::npos) << log;
    for (std::uint32_t c = 0; c < 2; ++c)
        for (std::uint32_t r = 0; r < 2; ++r) expectColor(grid->layer(0)->colorAt(c, r), Color(1, 1, 1, 1));
}

TEST(TerrainFilesTest, ALayerWithoutColourDataIsWhiteWithAWarning) {
    TerrainFolder folder;
    folder.writeFlat("reefHeight.dat", 2, 2);
    terrain::Grid* grid = nullptr;
    const std::string log = logOf([&] { grid = &folder.read(u"(name: 'reef' layers: [ (name: 'sand') ])"); });
    EXPECT_NE(log.find("WARNING"), std::string::npos) << log;
    EXPECT_NE(log.find("No color data found for terrain layer"), std::string::npos) << log;
    expectColor(grid->layer(0)->colorAt(1, 1), Color(1, 1, 1, 1));
}

TEST(TerrainFilesTest, WhatSixteenBitIndicesCannotReachIsRefusedWhenRead) {
    TerrainFolder folder;
    // 300 x 300 points is more than a layer can draw: no layers, one report.
    folder.writeFlat("wideHeight.dat", 300, 300);
    terrain::Grid* wide = nullptr;
    std::string log = logOf([&] { wide = &folder.read(u"(name: 'wide' layers: [ (name: 'a') (name: 'b') ])"); });
    EXPECT_EQ(countLines(log), 1) << log;
    EXPECT_EQ(wide->layerCount(), 0u);
    // The heights are still read; only the layers are dropped.
    EXPECT_EQ(wide->columns(), 300u);

    // A coastline of 65,536 vertices is refused; one of 65,535 is taken.
    folder.writeFlat("reefHeight.dat", 2, 2);
    // A colour file is given so that the only report is the coastline's.
    folder.writeColors("reefColor.dat", std::vector<Color>(4, Color(1, 1, 1, 1)));
    // 65,536 records of 36 bytes each: one past the largest count taken.
    folder.writeBytes("reefCoastAbove.dat", std::string(65536u * 36, '\0'));
    folder.writeBytes("reefCoastBelow.dat", std::string(65535u * 36, '\0'));
    terrain::Grid* reef = nullptr;
    log = logOf([&] { reef = &folder.read(u"(name: 'reef' layers: [ ( ) ])"); });
    EXPECT_EQ(countLines(log), 1) << log;
    EXPECT_EQ(reef->layer(0)->coastline(Layer::ABOVE_WATER).vertexCount(), 0u);
    EXPECT_EQ(reef->layer(0)->coastline(Layer::BELOW_WATER).vertexCount(), 65535u);
}

TEST(TerrainFilesTest, ATerrainOutsideAnyWorldHasNoFiles) {
    // The terrain belongs to no world and is read with no database.
    terrain::Grid grid(nullptr);
    const std::string log =
        logOf([&] { grid.read(nullptr, terrain_testing::scriptDictionary(u"(name: 'reef' waterLevel: 2)")); });
    EXPECT_EQ(countLines(log), 1) << log;
    EXPECT_EQ(grid.columns(), 0u);
    // Values from the script are still taken without any files.
    EXPECT_FLOAT_EQ(grid.waterLevel(), 2.0f);
    // Without a folder a file path comes out empty.
    EXPECT_EQ(grid.filePath(String(u"Height.dat")).numChars(), 0u);
    // Saving fails, and what it logs is captured.
    logOf([&] { EXPECT_FALSE(grid.save()); });
}

}  // namespace
