// Climb structures: their definitions read from script text, the tile column
// and the decorations one frame draws, and the shadow.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoneStacker/StoneStackerTesting.h"
#include "StoneStacker/source/ClimbStructure.h"
#include "StoneStacker/source/ClimbStructureDefinition.h"
#include "video/Billboard2D.h"

namespace {

using namespace stonestacker_testing;
using stoneStacker::ClimbStructure;
using stoneStacker::ClimbStructureDefinition;

class ClimbStructureTest : public StackerTest {
protected:
    // The camera at z 600 is attached to the canvas, so columns and decorations are measured
    // against its window.
    void SetUp() override {
        StackerTest::SetUp();
        camera.setPosition(Vector3D(0, 0, 600));
        canvas.setCamera(&camera);
    }
    using StackerTest::define;
    // Each call parses one script into a new definition. The unique_ptr keeps it alive while the
    // structures built from *made are used.
    std::unique_ptr<ClimbStructureDefinition> define(const std::string& script) {
        auto made = std::make_unique<ClimbStructureDefinition>();
        made->read(dictionary(script));
        return made;
    }
    // A tile `height` high whose anchor is its bottom.
    static std::string tile(int height) {
        // Every tile is 40 wide; only its height varies.
        return "( billboard: ( size: [ 40 " + std::to_string(height) + " ] centered: 'false' center: [ 0 0 ] ) )";
    }
};

TEST_F(ClimbStructureTest, TheColumnRepeatsItsTilesUpwardUntilItLeavesTheWindow) {
    testing_support::CaptureStream quiet;
    const auto three = define("( tiles: [ " + tile(100) + " " + tile(100) + " " + tile(100) + " ] )");
    // The base is at y -240 with three 100-high tiles. drawn records the tile index each drawn
    // tile used, cycling 0, 1, 2. climbed also counts the first tile placed wholly above the
    // window, which ends the loop, so climbed is one more than drawn.
    ClimbStructure structure(*three);
    structure.setPosition(Vector3D(0, -240, 0));
    const ClimbStructure::Column column = structure.renderColumn(canvas);
    ASSERT_GE(column.drawn.size(), 4u);
    for (std::size_t i = 0; i < column.drawn.size(); ++i) EXPECT_EQ(column.drawn[i], i % 3);
    EXPECT_LT(column.climbed, 10u) << "it stops above the window";
    EXPECT_EQ(column.drawn.size() + 1, column.climbed) << "the tile above the window ends it";

    // Tiles below the window are skipped but raise the column.
    structure.setPosition(Vector3D(0, -1240, 0));
    // At y -1240 the lowest tiles fall below the window, and more than five are counted without
    // being drawn. The first drawn index continues the cycle: with 7 skipped, climbed - drawn = 8
    // and the first drawn index is 7 % 3 = 1.
    const ClimbStructure::Column low = structure.renderColumn(canvas);
    EXPECT_GT(low.climbed - low.drawn.size(), 5u);
    EXPECT_EQ(low.drawn.front(), (low.climbed - low.drawn.size() - 1) % 3);
}

TEST_F(ClimbStructureTest, ATileTakesItsHeightsFromItsBillboardUnlessTheKeysSayOtherwise) {
    testing_support::CaptureStream quiet;
    // Without keys both heights come from the billboard. A key overrides only its own side, and a
    // tile with no billboard gets 0 for the side not given.
    const auto derived = define("( tiles: [ ( billboard: ( size: [ 64 64 ] center: [ 32 32 ] initialScale: [ 2 2 ] ) ) "
                                "( billboard: ( size: [ 64 64 ] center: [ 32 32 ] initialScale: [ 2 2 ] ) "
                                "heightBelow: 5 ) ( heightAbove: 7 ) ] )");
    ASSERT_EQ(derived->tiles().size(), 3u);
    EXPECT_FLOAT_EQ(derived->tiles()[0]->heightBelow, 64.0f);
    EXPECT_FLOAT_EQ(derived->tiles()[0]->heightAbove, 64.0f);
    EXPECT_FLOAT_EQ(derived->tiles()[1]->heightBelow, 5.0f);
    EXPECT_FLOAT_EQ(derived->tiles()[1]->heightAbove, 64.0f);
    EXPECT_FLOAT_EQ(derived->tiles()[2]->heightBelow, 0.0f);
    EXPECT_FLOAT_EQ(derived->tiles()[2]->heightAbove, 7.0f);
}

TEST_F(ClimbStructureTest, TheColumnAndTheDecorationsStopAfterAThousandAndNeedTilesAndRisingSpacings) {
    testing_support::CaptureStream quiet;
    addPictureSkeleton(u"shell", 10, 10);
    const auto flat = define("( tiles: [ ( heightBelow: 0 heightAbove: 0 ) ] decorationsBack: [ 'shell' ] "
                             "decorationSpacingBack: [ 0 0 ] decorationsFront: [ 'shell' ] "
                             "decorationSpacingFront: [ -5 0 ] )");
    ClimbStructure structure(*flat);
    // Zero-height tiles never rise, so the column stops at its cap of 1000 tiles.
    EXPECT_EQ(structure.renderColumn(canvas).climbed, 1000u);
    // Spacings [0 0] and [-5 0] never rise either, so no decoration is placed.
    EXPECT_TRUE(structure.renderDecorations(canvas, flat->decorationsBack(), 1, flat->decorationSpacingBack()).empty());
    EXPECT_TRUE(structure.renderDecorations(canvas, flat->decorationsFront(), 1, flat->decorationSpacingFront()).empty());
    const auto bare = define("( name: 'bare' )");
    ClimbStructure none(*bare);
    // With no tiles the column is empty, and render3D then draws nothing.
    EXPECT_EQ(none.renderColumn(canvas).climbed, 0u) << "no tiles, no column";
    none.render3D(canvas, Symbol::empty());
    EXPECT_TRUE(canvas.drawnBatches().empty());
}

TEST_F(ClimbStructureTest, DecorationsStandAtTheirSpacingsAndKeepTheirLayoutFromFrameToFrame) {
    testing_support::CaptureStream quiet;
    addPictureSkeleton(u"shell", 10, 10);
    addPictureSkeleton(u"weed", 10, 10);
    const auto even = define("( decorationsBack: [ 'shell' ] )");
    ClimbStructure structure(*even);
    structure.setPosition(Vector3D(0, -240, 0));
    // The third argument is the seed, here 5. The default spacing puts one decoration every 100
    // units: 100, 200, 300 and so on.
    const std::vector<float> heights =
        structure.renderDecorations(canvas, even->decorationsBack(), 5, even->decorationSpacingBack());
    ASSERT_GE(heights.size(), 3u);
    for (std::size_t i = 0; i < heights.size(); ++i) EXPECT_FLOAT_EQ(heights[i], 100.0f * static_cast<float>(i + 1));

    const auto scattered = define("( decorationsBack: [ 'shell' 'weed' ] decorationSpacingBack: [ 30 90 ] )");
    ClimbStructure first(*scattered);
    ClimbStructure second(*scattered);
    const auto layout = [&](ClimbStructure& s) {
        return s.renderDecorations(canvas, scattered->decorationsBack(), s.backSeed(), scattered->decorationSpacingBack());
    };
    // Passing the same backSeed gives the same layout on every call. The two structures get
    // different seeds and therefore different layouts.
    EXPECT_EQ(layout(first), layout(first)) << "the same every frame";
    EXPECT_NE(first.backSeed(), second.backSeed());
    EXPECT_NE(layout(first), layout(second)) << "two structures, two layouts";
}

TEST_F(ClimbStructureTest, TheShadowLiesOnTheFloorOnlyWithAShadowBillboard) {
    testing_support::CaptureStream quiet;
    // The level supplies the climb structure and the tableau floor point used by the shadow pass.
    readLevel("( cameraPosition: [ 0 0 600 ] climbStructure: 'ladder' tableauSections: [ ( floorPoint: [ 0 -170 0 ] ) ] )");
    addPicture(u"climbShadow", 50, 20);
    const auto without = define("( tiles: [ " + tile(100) + " ] )");
    ClimbStructure plain(*without);
    canvas.batches.clear();
    // Without a shadow billboard the shadow pass draws nothing.
    plain.render3D(canvas, Symbol(u"shadow"));
    EXPECT_TRUE(canvas.drawnBatches().empty());
    const auto with = define("( shadow: ( prototype: 'climbShadow' ) shadowPosition: [ 0 10 0 ] )");
    ASSERT_NE(with->shadow(), nullptr);
    ClimbStructure shaded(*with);
    // With one, the shadow pass draws exactly one batch and any other pass draws none.
    shaded.render3D(canvas, Symbol(u"shadow"));
    EXPECT_EQ(canvas.drawnBatches().size(), 1u);
    canvas.batches.clear();
    shaded.render3D(canvas, Symbol(u"other"));
    EXPECT_TRUE(canvas.drawnBatches().empty());
}

TEST_F(ClimbStructureTest, OnlyTheSymbolFalseClearsDiscardBehindAndStrayValuesAreReportedAndSkipped) {
    struct Case {
        const char* value;
        bool behind;
    };
    // Only the symbol 'false' clears discardBehind; the symbols 'true' and 'no' and the number 0
    // all leave it set.
    for (const Case& c : {Case{"'false'", false}, Case{"'true'", true}, Case{"'no'", true}, Case{"0", true}}) {
        testing_support::CaptureStream quiet;
        EXPECT_EQ(define(std::string("( discardBehind: ") + c.value + " )")->discardBehind(), c.behind) << c.value;
    }
    testing_support::CaptureStream reported;
    // Only the valid tile and the 'shell' decoration are kept. The number and symbol elements are
    // reported with their index and type and then skipped. A symbol buildOffset leaves the offset
    // at zero.
    const auto stray = define("( name: 'stray' tiles: [ " + tile(50) + " 7 'x' ] decorationsBack: [ 'shell' 3 ] "
                              "buildOffset: 'left' base: 4 )");
    EXPECT_EQ(stray->tiles().size(), 1u);
    ASSERT_EQ(stray->decorationsBack().size(), 1u);
    EXPECT_EQ(stray->buildOffset(), Vector3D(0, 0, 0));
    EXPECT_EQ(stray->base(), Symbol()) << "a number is no skeleton name";
    const std::string text = reported.text();
    EXPECT_NE(text.find("element 1 of 'tiles' is type 'number'"), std::string::npos) << text;
    EXPECT_NE(text.find("element 2 of 'tiles' is type 'symbol'"), std::string::npos) << text;
    EXPECT_NE(text.find("element 1 of 'decorationsBack' is type 'number'"), std::string::npos) << text;
}

TEST_F(ClimbStructureTest, ALevelWithoutAKnownStructureSaysSoOnceAndHasNone) {
    // Once with no climbStructure key and once with an unknown name. Neither yields a structure,
    // and rereading the level does not repeat the message.
    for (const std::string& key : {std::string(""), std::string("climbStructure: 'rope'")}) {
        testing_support::CaptureStream reported;
        readLevel("( cameraPosition: [ 0 0 600 ] buildPosition: [ 10 20 0 ] " + key + " )");
        EXPECT_EQ(level().climbStructure(), nullptr);
        level().read(dictionary("( cameraPosition: [ 0 0 600 ] )"));
        const std::string text = reported.text();
        const std::size_t first = text.find("climb structure");
        ASSERT_NE(first, std::string::npos) << key;
        EXPECT_EQ(text.find("climb structure", first + 1), std::string::npos) << "once\n" << text;
    }
    testing_support::CaptureStream quiet;
    // Once the script defines ladder and the engine loads it, the structure sits at buildPosition
    // plus buildOffset: (10,20,0) + (5,0,0) = (15,20,0).
    define(u"defineClimbStructures", u"[ ( name: 'ladder' buildOffset: [ 5 0 0 ] ) ]");
    engine->defineClimbStructures();
    readLevel("( cameraPosition: [ 0 0 600 ] buildPosition: [ 10 20 0 ] climbStructure: 'ladder' )");
    ASSERT_NE(level().climbStructure(), nullptr);
    EXPECT_EQ(level().climbStructure()->position(), Vector3D(15, 20, 0));
}

}  // namespace
