// Shapes read from their data form, index strips, the procedural grid and
// strip, and the shape manager.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bang/BuiltinRegistration.h"
#include "bang/Interpreter.h"
#include "billboard/BillboardTesting.h"
#include "framework/AssetLists.h"
#include "shape/IndexStrip.h"
#include "shape/ProceduralShapes.h"
#include "shape/Shape.h"
#include "shape/ShapeAssets.h"
#include "shape/ShapeManager.h"

namespace {

using billboard_testing::BillboardFixture;
using math::Vector2D;
using math::Vector3D;
using shape::IndexStrip;
using shape::Shape;

// Copies a strip's indices into a vector so whole strips can be compared with one EXPECT_EQ.
std::vector<unsigned> stripIndicesOf(const IndexStrip& strip) {
    std::vector<unsigned> indices;
    for (std::uint32_t i = 0; i < strip.count(); ++i) indices.push_back(strip.get(i));
    return indices;
}

class ShapeTest : public BillboardFixture {
protected:
    // The shape manager of the fixture's asset database, which the manager and script tests fill.
    shape::ShapeManager* shapes() { return database->shapeManager(); }
};

TEST_F(ShapeTest, AStripReadsItsCornersAsLow16BitsOfWholeNumbers) {
    struct Case {
        const char* corners;
        std::vector<unsigned> indices;
    };
    for (const Case& c : {Case{"[ 0 1 2.9 ]", {0, 1, 2}}, Case{"[ ]", {}}, Case{"[ 65537 65536 ]", {1, 0}},
                          Case{"[ -1 -2.5 ]", {65535, 65534}},
                          // Beyond 32 bits the value stops at the largest integer.
                          Case{"[ 99999999999 -99999999999 ]", {65535, 0}}}) {
        IndexStrip strip;
        // Allocating five first shows that read resizes the strip: "[ ]" gives zero entries, not
        // five.
        strip.allocate(5);
        strip.read(dictionary(std::string("( corners: ") + c.corners + " )"));
        EXPECT_EQ(stripIndicesOf(strip), c.indices) << c.corners;
    }

    // NaN gives 0; an element that is no number gives 0 with one log line.
    bang::Dictionary odd;
    bang::Array corners;
    corners.append(bang::Token(std::nanf("")));
    corners.append(bang::Token(Symbol(u"three")));
    corners.append(bang::Token(7.0f));
    odd.insert(Symbol(u"corners"), bang::Token(corners));
    IndexStrip strip;
    testing_support::CaptureStream log;
    strip.read(odd);
    EXPECT_EQ(stripIndicesOf(strip), (std::vector<unsigned>{0, 0, 7}));
    // The log names the position of the bad element, here 1.
    EXPECT_EQ(texture_testing::countOf(log.text(), "corner 1"), 1u);

    // Without "corners" the strip keeps what it holds.
    strip.read(dictionary("( other: [ 1 ] )"));
    EXPECT_EQ(stripIndicesOf(strip), (std::vector<unsigned>{0, 0, 7}));
}

// One dictionary sets every key the shape reads; the texture is looked up by name through the
// fixture's texture manager.
TEST_F(ShapeTest, ReadingTakesEveryKey) {
    addTexture(u"sand", 16);
    Shape shape;
    shape.read(database, dictionary(
                             "( name: 'ring' vertexPositions: [ [ 1 2 3 ] [ 4 5 6 ] [ 7 8 9 ] ] "
                             "vertexColors: [ [ 1 0 0 1 ] [ 0 1 0 0.5 ] ] uvs: [ [ 0.25 0.75 ] ] "
                             "strips: [ ( corners: [ 0 1 2 ] ) ( corners: [ 2 1 ] ) ] fans: [ ( corners: [ 2 0 1 ] ) ] "
                             "texture: 'sand' position: [ 10 20 ] scale: [ 2 3 ] rotation: 45 color: [ 1 1 1 0.5 ] "
                             "blend: 'additive' textureStyle: 'addColor' )"));
    EXPECT_EQ(shape.name(), Symbol(u"ring"));
    ASSERT_EQ(shape.vertexCount(), 3u);
    EXPECT_EQ(shape.vertex(2), Vector3D(7, 8, 9));
    EXPECT_EQ(shape.color(1), Color(0, 1, 0, 0.5f));
    EXPECT_EQ(shape.color(2), Color(1, 1, 1, 1));   // no entry: opaque white
    EXPECT_EQ(shape.texCoord(0), Vector2D(0.25f, 0.75f));
    EXPECT_EQ(shape.texCoord(1), Vector2D(0, 0));
    ASSERT_EQ(shape.stripCount(), 2u);
    EXPECT_EQ(stripIndicesOf(shape.strip(1)), (std::vector<unsigned>{2, 1}));
    ASSERT_EQ(shape.fanCount(), 1u);
    EXPECT_EQ(stripIndicesOf(shape.fan(0)), (std::vector<unsigned>{2, 0, 1}));
    EXPECT_EQ(shape.texture(), manager()->texture(Symbol(u"sand")));
    EXPECT_EQ(shape.position(), Vector2D(10, 20));
    EXPECT_EQ(shape.scale(), Vector2D(2, 3));
    EXPECT_EQ(shape.rotation(), 45.0f);
    EXPECT_EQ(shape.color(), Color(1, 1, 1, 0.5f));
    EXPECT_EQ(shape.blendStyle(), video::RenderState::BLEND_ADDITIVE);
    EXPECT_EQ(shape.textureStyle(), video::RenderState::TEXTURE_STYLE_ADD_COLOR);

    // New strips replace the old; an entry that is no dictionary gives an empty strip.
    shape.read(database, dictionary("( strips: [ ( corners: [ 1 2 0 ] ) 5 ] )"));
    ASSERT_EQ(shape.stripCount(), 2u);
    EXPECT_EQ(stripIndicesOf(shape.strip(0)), (std::vector<unsigned>{1, 2, 0}));
    EXPECT_EQ(shape.strip(1).count(), 0u);
    EXPECT_EQ(shape.fanCount(), 1u);   // untouched
    EXPECT_EQ(shape.vertexCount(), 3u);
}

// The vertex count comes from vertexPositions (two entries), and a short entry still takes its
// slot, zeroed. Of the four colours only the first two reach vertices 0 and 1. The 'x' uv leaves
// vertex 0 at zero while [ 0.5 0.5 ] still lands on vertex 1.
TEST_F(ShapeTest, EntriesBeyondTheVerticesOrOfTheWrongFormAreLoggedAndSkipped) {
    Shape shape;
    testing_support::CaptureStream log;
    shape.read(database, dictionary("( vertexPositions: [ [ 1 1 1 ] [ 2 2 ] ] "
                                    "vertexColors: [ [ 0 0 0 1 ] [ 1 1 1 1 ] [ 0 0 1 1 ] [ 0 1 0 1 ] ] "
                                    "uvs: [ 'x' [ 0.5 0.5 ] [ 1 1 ] ] )"));
    const std::string text = log.text();
    ASSERT_EQ(shape.vertexCount(), 2u);
    EXPECT_EQ(shape.vertex(1), Vector3D(0, 0, 0));   // [ 2 2 ] is short
    EXPECT_EQ(shape.color(1), Color(1, 1, 1, 1));
    EXPECT_EQ(shape.color(0), Color(0, 0, 0, 1));
    EXPECT_EQ(shape.texCoord(0), Vector2D(0, 0));
    EXPECT_EQ(shape.texCoord(1), Vector2D(0.5f, 0.5f));
    EXPECT_TRUE(texture_testing::contains(text, "'vertexPositions': 1 entries skipped")) << text;
    EXPECT_TRUE(texture_testing::contains(text, "'vertexColors' has 4 entries for 2 vertices")) << text;
    EXPECT_TRUE(texture_testing::contains(text, "'uvs': 1 entries skipped")) << text;

    // Colours on a shape without vertices change nothing.
    Shape empty;
    // With no vertices there is nothing for the colours to land on, and the vertex count stays 0.
    empty.read(database, dictionary("( vertexColors: [ [ 0 0 0 1 ] ] )"));
    EXPECT_EQ(empty.vertexCount(), 0u);
}

TEST_F(ShapeTest, BoundsCoverTheVerticesInXAndY) {
    Shape shape;
    // With no vertices the bounds are the empty rectangle at the origin.
    EXPECT_EQ(shape.bounds(), math::Rectangle(0, 0, 0, 0));
    shape.allocate(2);
    shape.vertex(0) = Vector3D(1, 2, 0);
    shape.vertex(1) = Vector3D(-3, 5, 9);
    // x runs from -3 to 1 (width 4) and y from 2 to 5 (height 3); the z of 9 plays no part.
    EXPECT_EQ(shape.bounds(), math::Rectangle(-3, 2, 4, 3));

    // Scrolling adds to the coordinates: vertex 1 starts at (0, 0), and two steps of (0.5, -0.25)
    // give (1, -0.5).
    shape.scrollTexCoords(Vector2D(0.5f, -0.25f));
    shape.scrollTexCoords(Vector2D(0.5f, -0.25f));
    EXPECT_EQ(shape.texCoord(1), Vector2D(1, -0.5f));
}

// The 3 x 3 grid is laid out row by row from -1 to 1 in x and y, with the centre, index 4, at the
// origin. The v coordinate runs opposite to y, so vertex 0 at (-1, -1) gets (0, 1). There is one
// strip per pair of neighbouring rows, interleaving row r with row r + 1: 0 3 1 4 2 5.
TEST(ProceduralShapes, AGridOf3By3) {
    std::unique_ptr<Shape> grid(shape::makeGridShape(3, 3));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->vertexCount(), 9u);
    EXPECT_EQ(grid->vertex(4), Vector3D(0, 0, 0));
    EXPECT_EQ(grid->texCoord(4), Vector2D(0.5f, 0.5f));
    EXPECT_EQ(grid->vertex(0), Vector3D(-1, -1, 0));
    EXPECT_EQ(grid->texCoord(0), Vector2D(0, 1));
    EXPECT_EQ(grid->vertex(5), Vector3D(1, 0, 0));
    EXPECT_EQ(grid->texCoord(8), Vector2D(1, 0));
    ASSERT_EQ(grid->stripCount(), 2u);
    EXPECT_EQ(stripIndicesOf(grid->strip(0)), (std::vector<unsigned>{0, 3, 1, 4, 2, 5}));
    EXPECT_EQ(stripIndicesOf(grid->strip(1)), (std::vector<unsigned>{3, 6, 4, 7, 5, 8}));
}

// Pair i stands at x = i / 2, with its even vertex at y = 1 and its odd vertex at y = 0, so vertex
// 2 is (0.5, 1) and vertex 5 is (1, 0). One strip runs through all six in order.
TEST(ProceduralShapes, AStripOfThreePairs) {
    std::unique_ptr<Shape> strip(shape::makeStripShape(3));
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->vertexCount(), 6u);
    EXPECT_EQ(strip->vertex(2), Vector3D(0.5f, 1, 0));
    EXPECT_EQ(strip->texCoord(3), Vector2D(0.5f, 0));
    EXPECT_EQ(strip->vertex(5), Vector3D(1, 0, 0));
    ASSERT_EQ(strip->stripCount(), 1u);
    EXPECT_EQ(stripIndicesOf(strip->strip(0)), (std::vector<unsigned>{0, 1, 2, 3, 4, 5}));
}

// Each refusal logs "refused" once, five in all. A 300 x 300 grid needs 90000 vertices and 40000
// pairs need 80000, both past 16-bit indices. A 256 x 256 grid has 65536 vertices, so its last
// index, 65535, still fits: it is the last of the 512 entries in strip 254, the last of 255
// strips.
TEST(ProceduralShapes, CountsThatDivideByZeroOrOverflowTheIndicesAreRefused) {
    testing_support::CaptureStream log;
    EXPECT_EQ(shape::makeGridShape(1, 5), nullptr);
    EXPECT_EQ(shape::makeGridShape(5, 0), nullptr);
    EXPECT_EQ(shape::makeGridShape(300, 300), nullptr);
    EXPECT_EQ(shape::makeStripShape(1), nullptr);
    EXPECT_EQ(shape::makeStripShape(40000), nullptr);
    EXPECT_EQ(texture_testing::countOf(log.text(), "refused"), 5u);
    std::unique_ptr<Shape> largest(shape::makeGridShape(256, 256));
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(largest->strip(254).get(511), 65535u);
}

// Lookups and existence checks go by exact name.
TEST_F(ShapeTest, TheManagerHoldsShapesByNameAndARedefinitionKeepsTheShape) {
    Shape* first = shapes()->addShape(dictionary("( name: 'leaf' rotation: 30 vertexPositions: [ [ 1 1 1 ] ] )"));
    ASSERT_NE(first, nullptr);
    shapes()->addShape(dictionary("( name: 'leafy tree' )"));
    shapes()->addShape(dictionary("( name: 'bush' )"));
    EXPECT_EQ(shapes()->shape(Symbol(u"leaf")), first);
    EXPECT_TRUE(shapes()->exists(Symbol(u"bush")));
    EXPECT_FALSE(shapes()->exists(Symbol(u"rock")));
    EXPECT_EQ(shapes()->shape(Symbol(u"rock")), nullptr);

    container::Vector<Symbol> names;
    // Names are matched by prefix: "leaf" finds 'leaf' and 'leafy tree', in that order, but not
    // 'bush'.
    shapes()->names(names, String(u"leaf"));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names.get(0), Symbol(u"leaf"));
    EXPECT_EQ(names.get(1), Symbol(u"leafy tree"));

    // The second definition, on a fresh shape's defaults, in the same place.
    Shape* second = shapes()->addShape(dictionary("( name: 'leaf' scale: [ 2 2 ] )"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(shapes()->shape(Symbol(u"leaf")), first);
    EXPECT_EQ(first->rotation(), 0.0f);
    EXPECT_EQ(first->vertexCount(), 0u);
    EXPECT_EQ(first->scale(), Vector2D(2, 2));
    EXPECT_EQ(shapes()->shapeCount(), 3u);

    testing_support::CaptureStream log;
    // A dictionary without a name is refused with nullptr and a log line, and no shape is added.
    EXPECT_EQ(shapes()->addShape(dictionary("( rotation: 5 )")), nullptr);
    EXPECT_TRUE(texture_testing::contains(log.text(), "without a \"name\"")) << log.text();
    EXPECT_EQ(shapes()->shapeCount(), 3u);
}

// A stand-in for the game's defineShape: hands the dictionary to the current
// asset database's shape manager.
void builtin_defineTestShape(bang::Interpreter& interpreter, std::int32_t&) {
    // Pops one token; anything but a dictionary is dropped without a message.
    bang::Token definition;
    interpreter.pop(definition);
    if (definition.type() == bang::TYPE_DICT) db()->shapeManager()->addShape(definition.dictionary());
}

// Loading the shapes step runs config/shapes.! as a script. The test expects 'old', added
// beforehand, to be gone afterwards, so loading starts the manager from empty before the script
// defines each shape.
TEST_F(ShapeTest, TheShapesListIsAScriptDefiningEachShapeAfresh) {
    bang::defineBuiltin(startUp->scriptManager().system(), u"defineTestShape", builtin_defineTestShape);
    shapes()->addShape(dictionary("( name: 'old' )"));
    testing_support::writeFile(dir.file("config/shapes.!"),
                               "( name: 'sun' vertexPositions: [ [ 0 0 0 ] [ 1 0 0 ] [ 0 1 0 ] ] ) defineTestShape "
                               "( name: 'moon' ) defineTestShape");
    shape::registerShapeAssets();
    database->loadAll(framework::assetList(KorveldDatabase::STEP_SHAPES)->bit);
    framework::registerAssetManager(u"shapes", nullptr);

    EXPECT_FALSE(shapes()->exists(Symbol(u"old")));
    ASSERT_NE(shapes()->shape(Symbol(u"sun")), nullptr);
    EXPECT_EQ(shapes()->shape(Symbol(u"sun"))->vertexCount(), 3u);
    EXPECT_TRUE(shapes()->exists(Symbol(u"moon")));
}

}  // namespace
