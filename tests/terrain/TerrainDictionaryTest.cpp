// The script form of terrains, layers, decorations and surf lines: what is
// written, and that what is written reads back the same.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "billboard/Billboard3D.h"
#include "math/KeyFrameTestSupport.h"
#include "math/MathTestSupport.h"
#include "terrain/Decoration.h"
#include "terrain/Layer.h"
#include "terrain/SurfLine.h"
#include "terrain/TerrainFilesTesting.h"

namespace {

using key_frame_test::displayed;
using key_frame_test::writtenText;
using math_test::countLines;
using math_test::logOf;
using terrain_testing::scriptDictionary;
using terrain_testing::TerrainFolder;

TEST(TerrainDictionaryTest, AGridWritesWaterLevelLayersAndScaleAlwaysAndTheRestWhenSet) {
    TerrainFolder folder;
    folder.writeFlat("reefHeight.dat", 3, 3);
    const terrain::Grid& bare = folder.read(u"(name: 'reef')");
    // A grid read with nothing else set still writes its water level, an empty list of layers and
    // a unit scale; displayed puts the text into the form it is written in.
    EXPECT_EQ(writtenText(bare), displayed(u"(class: 'terrain' name: 'reef' waterLevel: 0 layers: [ ] scale: [ 1 1 1 ])"));

    // Colour data lets the layer be read without a warning.
    folder.writeColors("reefColorSand.dat", std::vector<Color>(9, Color(1, 1, 1, 1)));
    const char16_t* const full =
        u"(class: 'terrain' name: 'reef' waterLevel: 0.5 scale: [ 2 0.5 2 ] shadowTexture: 'shade'"
        u" layers: [ (name: 'sand' minHeight: 2) ]"
        u" decorations: [ (cutoffRadius: 50 step: 5 noiseScale: 1 takeGroundColor: 'false') ]"
        u" surfLine: (loop: [ (inner: [ [ 1 0 1 ] ] outer: [ [ 0 0 0 ] ]) ]))";
    terrain::Grid* grid = nullptr;
    // The shadow texture 'shade' has no picture, so a placeholder texture is made, reported, and
    // is still not null.
    logOf([&] { grid = &folder.read(full); });   // the placeholder texture is reported
    EXPECT_FLOAT_EQ(grid->heightMap().scale().x, 2.0f);
    EXPECT_FLOAT_EQ(grid->localHeightAt(math::Vector3D(0, 0, 0)), 0.5f);
    ASSERT_NE(grid->shadowTexture(), nullptr);
    // Every value given in the script is written back, in the same order.
    EXPECT_EQ(writtenText(*grid), displayed(full));
}

TEST(TerrainDictionaryTest, ALayerWritesWhatDiffersFromItsDefaults) {
    terrain::Grid grid(nullptr);
    grid.resize(2, 2, math::Vector3D(1, 1, 1));
    terrain::Layer named(grid);
    named.read(nullptr, scriptDictionary(u"(name: 'sand')"));
    EXPECT_EQ(writtenText(named), displayed(u"(name: 'sand')"));
    terrain::Layer unnamed(grid);
    // An unnamed layer with every value at its default writes an empty dictionary.
    EXPECT_EQ(writtenText(unnamed), "()");

    const char16_t* const full =
        u"(name: 'rock' renderPass: (color: [ 1 1 1 0.5 ] cull: 'false')"
        u" heightGradient: (frames: [ (position: 0.5 color: [ 1 0 0 1 ]) ])"
        u" minHeight: 2 maxHeight: 3 minAngle: 4 maxAngle: 5)";
    terrain::Layer layer(grid);
    layer.read(nullptr, scriptDictionary(full));
    EXPECT_FLOAT_EQ(layer.renderPass().m_color.m_a, 0.5f);
    EXPECT_EQ(layer.heightGradient().numKeys(), 1u);
    // Each value differs from its default, so all of them are written back.
    EXPECT_EQ(writtenText(layer), displayed(full));
}

TEST(TerrainDictionaryTest, ADecorationWritesItsSpacingAlwaysAndItsHeightWhenFixed) {
    terrain::Grid grid(nullptr);
    terrain::Decoration plain(grid);
    // A new decoration writes its spacing and its ground-colour setting, even at their defaults.
    EXPECT_EQ(writtenText(plain), displayed(u"(cutoffRadius: 100 step: 10 noiseScale: 1 takeGroundColor: 'true')"));

    const char16_t* const full =
        u"(billboard: (size: [ 2 3 ] initialColor: [ 1 0.5 0.5 1 ]) cutoffRadius: 40 step: 4 noiseScale: 0.5"
        u" fixedHeight: -1 hasFixedHeight: 'true' takeGroundColor: 'false')";
    terrain::Decoration decoration(grid);
    // A billboard with no picture is reported while it is read.
    logOf([&] { decoration.read(nullptr, scriptDictionary(full)); });   // a billboard without a picture
    ASSERT_NE(decoration.billboard(), nullptr);
    EXPECT_FLOAT_EQ(decoration.billboard()->size().y, 3.0f);
    EXPECT_TRUE(decoration.m_hasFixedHeight);
    EXPECT_FALSE(decoration.m_takeGroundColor);
    // The billboard writes its whole form; what is written reads back the same.
    bang::Dictionary written;
    decoration.write(written);
    terrain::Decoration again(grid);
    logOf([&] { again.read(nullptr, written); });
    // Reading the written dictionary gives a decoration that writes the same text again.
    EXPECT_EQ(writtenText(again), writtenText(decoration));
    EXPECT_FLOAT_EQ(again.billboard()->initialColor().m_g, 0.5f);
    // Without the billboard, the rest of the written dictionary shows the decoration's own values,
    // with the fixed height included because hasFixedHeight is true.
    written.remove(Symbol(u"billboard"));
    EXPECT_EQ(bang::Token(written).toDisplayString().toUtf8(),
              displayed(u"(cutoffRadius: 40 step: 4 noiseScale: 0.5 fixedHeight: -1 hasFixedHeight: 'true'"
                        u" takeGroundColor: 'false')"));

    // A later billboard replaces the first.
    logOf([&] { decoration.read(nullptr, scriptDictionary(u"(billboard: (size: [ 5 5 ]))")); });
    // The size from the second read replaces the first billboard's.
    EXPECT_FLOAT_EQ(decoration.billboard()->size().y, 5.0f);
}

TEST(TerrainDictionaryTest, ASurfLineWritesItsPassAndLoopsWhenItHasThem) {
    terrain::SurfLine empty;
    empty.read(nullptr, scriptDictionary(u"( )"));
    EXPECT_EQ(empty.loopCount(), 0u);
    // A surf line read from an empty dictionary has no loops and writes nothing.
    EXPECT_EQ(writtenText(empty), "()");

    const char16_t* const full =
        u"(renderPass: (color: [ 1 1 1 0.5 ])"
        u" loop: [ (inner: [ [ 1 0 1 ] [ 9 0 1 ] [ 9 0 9 ] ] outer: [ [ 0 0 0 ] [ 10 0 0 ] [ 10 0 10 ] ]) ( ) ])";
    terrain::SurfLine surf;
    surf.read(nullptr, scriptDictionary(full));
    ASSERT_EQ(surf.loopCount(), 2u);
    const terrain::SurfLoop& loop = *surf.loop(0);
    ASSERT_EQ(loop.lengths().size(), 3u);
    // Each length is the step from one outer point to the next, the last one closing back to the
    // first: (10, 0, 0) to (10, 0, 10) is 10, and (10, 0, 10) back to (0, 0, 0) is the square root
    // of 200.
    EXPECT_FLOAT_EQ(loop.lengths()[1], 10.0f);
    EXPECT_FLOAT_EQ(loop.lengths()[2], std::sqrt(200.0f));
    EXPECT_EQ(writtenText(surf), displayed(full));

    // "loop" replaces the loops.
    surf.read(nullptr, scriptDictionary(u"(loop: [ ( ) ])"));
    EXPECT_EQ(surf.loopCount(), 1u);
}

TEST(TerrainDictionaryTest, ALoopReadAgainKeepsTheLineItIsNotGivenAndMeasuresAgain) {
    terrain::SurfLoop loop;
    loop.read(scriptDictionary(u"(outer: [ [ 0 0 0 ] [ 0 0 4 ] ] inner: [ [ 1 0 1 ] [ 1 0 3 ] ])"));
    ASSERT_EQ(loop.lengths().size(), 2u);
    // The two outer points are 4 apart, so both lengths, there and back, are 4.
    EXPECT_FLOAT_EQ(loop.lengths()[0], 4.0f);

    // Only "inner": the outer line stays, the lengths are those of the outer line.
    loop.read(scriptDictionary(u"(inner: [ [ 2 0 2 ] [ 2 0 2 ] ])"));
    EXPECT_EQ(loop.outer().size(), 2u);
    EXPECT_FLOAT_EQ(loop.inner()[0].x, 2.0f);
    // The lengths are those of the outer line that was kept, so they do not change.
    EXPECT_FLOAT_EQ(loop.lengths()[1], 4.0f);

    // A line that is no list of points is left as it was, with one report.
    std::string log = logOf([&] { loop.read(scriptDictionary(u"(outer: [ [ 0 0 0 ] [ 1 'x' 2 ] ])")); });
    EXPECT_EQ(countLines(log), 1) << log;
    // The bad line leaves the outer line as it was, its second point still at z = 4.
    EXPECT_FLOAT_EQ(loop.outer()[1].z, 4.0f);

    // Lines of different lengths: drawn with the shorter one, said once.
    log = logOf([&] { loop.read(scriptDictionary(u"(inner: [ [ 1 0 1 ] ])")); });
    EXPECT_EQ(countLines(log), 1) << log;
    // One inner point against two outer points leaves one point to draw.
    EXPECT_EQ(loop.pointCount(), 1u);
}

TEST(TerrainDictionaryTest, EntriesThatAreNoDictionariesAreSkipped) {
    TerrainFolder folder;
    folder.writeFlat("reefHeight.dat", 3, 3);
    terrain::Grid* grid = nullptr;
    // The decoration entry 7 and the layers value 3 are not dictionaries; each gives one report,
    // and the empty decoration is still read.
    const std::string log = logOf([&] { grid = &folder.read(u"(name: 'reef' decorations: [ 7 ( ) ] layers: 3)"); });
    EXPECT_EQ(countLines(log), 2) << log;
    EXPECT_EQ(grid->decorationCount(), 1u);
    EXPECT_EQ(grid->layerCount(), 0u);
}

}  // namespace
