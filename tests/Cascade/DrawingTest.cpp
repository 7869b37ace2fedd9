// How pieces and the board's backdrop are drawn: which pictures, their sizes,
// their turn by the shake, the ice layers and the borders.

#include <gtest/gtest.h>

#include "Cascade/BoardTesting.h"
#include "Cascade/DrawingTesting.h"
#include "Cascade/source/BoardBackdrop.h"
#include "Cascade/source/Piece.h"
#include "Cascade/source/PieceDrawing.h"
#include "Cascade/source/PieceKinds.h"

namespace {

using namespace cascade_testing;
using cascade::Piece;

class DrawingTest : public DrawingFixture {
protected:
    // Builds the RESTING piece that every drawing case starts from; the pickup kind defaults to 0,
    // the plain fruit.
    Piece resting(int colour, int kind = 0) {
        Piece piece;
        piece.setColour(colour);
        piece.setPickupKind(kind);
        piece.setState(Piece::RESTING);
        return piece;
    }
    // drawnQuads clears the canvas's batches, so each call returns only this piece's quads and
    // never those of an earlier draw.
    std::vector<DrawnQuad> drawn(const Piece& piece) {
        piece.render(canvas);
        return drawnQuads();
    }
};

// iceLayersOfLevel writes up to two layer indices into the array and returns how many it wrote;
// only that many entries are compared, so the -1 fill is never checked. The cases show that a
// level of 0, a level above fullFreeze (4 and 5) and a fullFreeze of 3 or 7 all give no layers.
// The same level can also map to different layers under different fullFreeze values: level 5 gives
// 6 and 7 under 5, and level 6 gives only 6 under 6.
TEST_F(DrawingTest, IceLayersByLevel) {
    const struct {
        int fullFreeze, level;
        std::vector<int> layers;
    } cases[] = {
        {4, 1, {0, 2}}, {4, 2, {1, 3}}, {4, 4, {6, 7}}, {4, 5, {}}, {5, 1, {0}},    {5, 3, {2, 3}},
        {5, 5, {6, 7}}, {6, 4, {4}},    {6, 5, {5, 7}}, {6, 6, {6}}, {3, 1, {}},    {7, 1, {}},
        {4, 0, {}},
    };
    for (const auto& c : cases) {
        int layers[2] = {-1, -1};
        const int count = cascade::iceLayersOfLevel(c.fullFreeze, c.level, layers);
        // Streaming fullFreeze and level names the failing pair.
        EXPECT_EQ(std::vector<int>(layers, layers + count), c.layers) << c.fullFreeze << " " << c.level;
    }
}

// The cases show that a plain fruit draws two fruits1 quads, a shadow and then the fruit. Colour 3
// swaps the texture for bananas, a sand dollar drops the shadow, and kind 4 draws lucite glass and
// highlight with no fruit. NO_COLOUR draws nothing.
TEST_F(DrawingTest, PiecesShowTheirPictures) {
    const struct {
        const char* name;
        int colour;
        int kind;
        std::vector<std::string> textures;
    } cases[] = {
        {"a fruit and its shadow", 0, 0, {"fruits1", "fruits1"}},
        {"bananas", 3, 0, {"bananas", "bananas"}},
        {"a sand dollar, no shadow", cascade::SAND_DOLLAR, 0, {"sandDollarGold"}},
        {"a special piece, no fruit", 2, 4, {"luciteBlack", "luciteHighlight"}},
        {"no colour", cascade::NO_COLOUR, 0, {}},
    };
    for (const auto& c : cases) {
        const std::vector<DrawnQuad> quads = drawn(resting(c.colour, c.kind));
        EXPECT_EQ(texturesOf(quads), c.textures) << c.name;
    }

    const std::vector<DrawnQuad> fruit = drawn(resting(0));
    ASSERT_EQ(fruit.size(), 2u);
    // 0.35 of 255 is 89.25, and the packed top byte that alpha() reads keeps 89. The shadow sits
    // 0.1 to the left of the fruit.
    EXPECT_EQ(fruit[0].alpha(), 89u) << "the shadow: black at 0.35";
    EXPECT_NEAR(fruit[0].centreX(), -0.1f, 1e-5f);
    // The fruit is tinted opaque white, so its texture's own colours show unchanged.
    EXPECT_EQ(fruit[1].corners[0].color, 0xFFFFFFFFu);
    // The fixture resets the engine options to their defaults, so this width follows the default
    // pieceRadius; width() is the distance from corner 0 to corner 2.
    EXPECT_NEAR(fruit[1].width(), 1.44f, 1e-4f) << "\"pieceRadius\"";
    EXPECT_NEAR(fruit[1].corners[0].u, 0.0078f, 1e-6f) << "the strawberry's corner of the atlas";
    EXPECT_NEAR(fruit[1].corners[0].v, 0.2617f, 1e-6f);

    const std::vector<DrawnQuad> special = drawn(resting(2, 4));
    // The glass is 1.3 times the fruit's size: 1.3 × 1.44 = 1.872.
    EXPECT_NEAR(special[0].width(), 1.3f * 1.44f, 1e-4f);

    Piece encased = resting(1);
    encased.encased = true;
    // The ice block is drawn last, over the shadow and the fruit.
    EXPECT_EQ(texturesOf(drawn(encased)), (std::vector<std::string>{"fruits1", "fruits1", "iceBlock"}));

    Piece empty;
    // A default-built Piece draws no quad at all.
    EXPECT_TRUE(drawn(empty).empty());

    // A popping piece shows its ring for 0.3 s; with a pirate tower it shrinks.
    Piece popping = resting(1);
    popping.setState(Piece::POPPING);
    popping.stateTime = 0.15f;
    popping.shrinkOnPop = true;
    const std::vector<DrawnQuad> pop = drawn(popping);
    ASSERT_EQ(texturesOf(pop), (std::vector<std::string>{"fruits1", "fruits1", "ringThick"}));
    // At 0.15 s, half of the 0.3 s, the shrink is 1 − 0.25 × sin(0.5 × π / 2) = 1 − 0.25 × 0.7071
    // ≈ 0.8232. The fruit is then about 1.44 × 0.8232 ≈ 1.185 wide, while the ring stays at 2.0.
    EXPECT_NEAR(pop[1].width(), 1.44f * (1.0f - 0.25f * std::sin(0.5f * 3.14159265f / 2.0f)), 1e-4f);
    EXPECT_NEAR(pop[2].width(), 2.0f, 1e-5f);
    // At exactly 0.3 s the ring is no longer drawn, so its time ends before that value.
    popping.stateTime = 0.3f;
    EXPECT_EQ(countOf(drawn(popping), "ringThick"), 0);
}

TEST_F(DrawingTest, SpecialPiecesShowTheirPickupsIcon) {
    // Each icon a picture of its own name, 100 units across: drawn between
    // the glass and its highlight, at the piece's scale times the icon's own.
    const struct {
        int kind;
        const char16_t* icon;
        float scale;
    } cases[] = {
        {cascade::PICKUP_FIRE, u"cascadePickupIconFireBeetle", 0.5f},
        {cascade::PICKUP_COLOR_BOMB, u"cascadePickupIconColorBomb", 4.0f},
        {cascade::PICKUP_AREA_BOMB, u"cascadePickupIconBumblebomb", 0.7f},
        {cascade::PICKUP_SHAKE, u"cascadePickupIconLightning", 1.3f},
        {cascade::PICKUP_BOUNCER, u"cascadePickupIconLadybug", 2.0f},
        {cascade::PICKUP_HEAT_WAVE, u"cascadePickupIconHeatWave", 1.0f},
        {cascade::PICKUP_HUMMINGBIRD, u"cascadePickupIconHummingbird", 0.7f},
        {cascade::PICKUP_FLOWER, u"cascadePickupIconFlower", 0.5f},
        {cascade::PICKUP_CANNON, u"cascadePickupIconCannon", 1.0f},
    };
    // Every icon's picture is registered before any piece is drawn; the fixture adds only the
    // board's own textures.
    for (const auto& c : cases) addPictureSkeleton(c.icon, 100.0f, 100.0f);
    for (const auto& c : cases) {
        // drawnQuads names textures in UTF-8, so the char16_t icon name is converted the same way
        // before comparing.
        const std::string icon = String(c.icon).toUtf8();
        const std::vector<DrawnQuad> quads = drawn(resting(1, c.kind));
        ASSERT_EQ(texturesOf(quads), (std::vector<std::string>{"luciteBlack", icon, "luciteHighlight"})) << icon;
        // The expected width is 100 × 0.010955 × scale; for the colour bomb that is 100 × 0.010955
        // × 4 = 4.382.
        EXPECT_NEAR(quads[1].width(), 100.0f * 0.010955f * c.scale, 1e-3f) << icon;
    }
    // The colour bomb's icon takes the colour of its piece, and a new colour.
    Piece bomb = resting(2, cascade::PICKUP_COLOR_BOMB);
    EXPECT_EQ(drawn(bomb)[1].corners[0].color, cascade::colourValue(2).toPackedARGB()) << "blue";
    bomb.setColour(0);
    EXPECT_EQ(drawn(bomb)[1].corners[0].color, cascade::colourValue(0).toPackedARGB()) << "red";
    // This guards the two checks above: if colours 0 and 2 packed alike, the recolouring would
    // pass unseen.
    EXPECT_NE(cascade::colourValue(0).toPackedARGB(), cascade::colourValue(2).toPackedARGB());
    // Set back to a plain piece, it shows its fruit again.
    bomb.setPickupKind(cascade::PICKUP_NORMAL);
    // Going back to PICKUP_NORMAL leaves no pickup object behind, so the piece draws like a plain
    // fruit.
    EXPECT_EQ(bomb.pickup(), nullptr);
    EXPECT_EQ(texturesOf(drawn(bomb)), (std::vector<std::string>{"fruits1", "fruits1"}));
}

// With the default fullFreeze of 4, each level stacks its own layer pair on the ones below: level
// 1 gives 0 and 2, level 2 gives 1 and 3, level 3 gives 4 and 5, and level 4 gives 6 and 7. Only
// level 4, full freeze, adds an iceball. Only the newest layer fades with freezeTime: 0.25 gives
// it alpha 127, and 1.0 gives 255.
TEST_F(DrawingTest, FrozenPiecesShowTheirLayersFadingIn) {
    const struct {
        int level;
        float freezeTime;
        std::vector<std::string> layers;
        bool iceball;
        std::uint32_t newestAlpha;
    } cases[] = {
        {2, 1.0f, {"icePiece0", "icePiece2", "icePiece1", "icePiece3"}, false, 255},
        {4, 1.0f,
         {"icePiece0", "icePiece2", "icePiece1", "icePiece3", "icePiece4", "icePiece5", "icePiece6", "icePiece7"},
         true, 255},
        {4, 0.25f,
         {"icePiece0", "icePiece2", "icePiece1", "icePiece3", "icePiece4", "icePiece5", "icePiece6", "icePiece7"},
         true, 127},
    };
    for (const auto& c : cases) {
        Piece frozen = resting(0);
        frozen.setFreezeLevel(c.level);
        frozen.freezeTime = c.freezeTime;
        const std::vector<DrawnQuad> quads = drawn(frozen);
        std::vector<std::string> layers;
        std::vector<std::uint32_t> alphas;
        for (const DrawnQuad& quad : quads)
            if (quad.texture.rfind("icePiece", 0) == 0) {
                layers.push_back(quad.texture);
                alphas.push_back(quad.alpha());
            }
        EXPECT_EQ(layers, c.layers) << "level " << c.level;
        EXPECT_EQ(countOf(quads, "iceball"), c.iceball ? 1 : 0) << "level " << c.level;
        EXPECT_EQ(alphas.back(), c.newestAlpha) << "level " << c.level;
        // The first layer, level 1's, is always drawn opaque here.
        EXPECT_EQ(alphas.front(), 255u) << "the levels below are whole";
        if (c.iceball) {
            // The iceball comes after every layer and shares the newest layer's alpha.
            EXPECT_EQ(quads.back().texture, "iceball");
            EXPECT_EQ(quads.back().alpha(), c.newestAlpha);
        }
    }
}

// isTurned reports a quad whose corners 0 and 1 differ in x by more than 1e-3. During a shake
// every quad must be turned except the icePiece layers and the popping ring; iceBlock and iceball
// are not in that exception, so they turn with the pictures.
TEST_F(DrawingTest, AShakeTurnsThePiecesPicturesButNotItsIceNorItsRing) {
    const struct {
        const char* name;
        int colour, kind, freeze;
        bool encased;
        bool popping;
    } cases[] = {
        {"fruit, ice block and ice", 0, 0, 2, true, false},
        {"special piece", 0, 5, 0, false, false},
        {"sand dollar", cascade::SAND_DOLLAR, 0, 0, false, false},
        {"popping fruit", 1, 0, 0, false, true},
    };
    for (const auto& c : cases) {
        Piece piece = resting(c.colour, c.kind);
        piece.setFreezeLevel(c.freeze);
        // freezeTime of 1.0 makes the ice layers fully present, so they are sure to be among the
        // checked quads.
        piece.freezeTime = 1.0f;
        piece.encased = c.encased;
        if (c.popping) piece.setState(Piece::POPPING);
        piece.shakeMagnitude = 15.0f;
        piece.shakeTime = 0.1f;
        const std::vector<DrawnQuad> quads = drawn(piece);
        ASSERT_FALSE(quads.empty()) << c.name;
        for (const DrawnQuad& quad : quads) {
            const bool still = quad.texture.rfind("icePiece", 0) == 0 || quad.texture == "ringThick";
            EXPECT_EQ(quad.isTurned(), !still) << c.name << ": " << quad.texture;
        }
        // Only the magnitude is cleared and shakeTime stays at 0.1, so a zero magnitude alone must
        // leave every quad upright.
        piece.shakeMagnitude = 0.0f;
        for (const DrawnQuad& quad : drawn(piece)) EXPECT_FALSE(quad.isTurned()) << c.name << ": " << quad.texture;
    }
}

// Members are built in declaration order, so host and grid exist before board is constructed with
// references to them.
class BackdropTest : public DrawingFixture {
protected:
    RecordingHost host;
    cascade::Grid grid;
    cascade::Board board{host, grid};
};

TEST_F(BackdropTest, BordersRunAlongHolesAndTheEdge) {
    // Three by three, a hole at (0, 1) on the left edge.
    grid.resize(3, 3);
    // The board is rebuilt to the grid's 3 by 3, since computeBorders reads both.
    board.rebuild(3, 3);
    grid.cell(0, 1).flags = cascade::CELL_HOLE;
    cascade::computeBorders(grid, board);
    // A hole gets all six flags cleared, whatever its neighbours are.
    for (bool border : grid.cell(0, 1).borders) EXPECT_FALSE(border) << "a hole has no border";
    const struct {
        int x, y;
        std::vector<bool> borders;
    } cases[] = {
        // The middle cell (1, 1) of a shifted row: only its left (4) faces the hole.
        {1, 1, {false, false, false, false, true, false}},
        // (0, 0): up-right (0) is (0, 1), the hole; down-right, down-left, left and up-left are off the board.
        {0, 0, {true, false, true, true, true, true}},
        // (0, 2): down-right (2) is (0, 1), the hole.
        {0, 2, {true, false, true, true, true, true}},
        {2, 1, {true, true, true, false, false, false}},
    };
    for (const auto& c : cases) {
        const bool* flags = grid.cell(c.x, c.y).borders;
        EXPECT_EQ(std::vector<bool>(flags, flags + 6), c.borders) << c.x << "," << c.y;
    }

    grid.cell(2, 2).highlight = 0.5f;
    grid.cell(1, 2).flags = cascade::CELL_FREEZE_SLOT;
    grid.cell(2, 0).flags = cascade::CELL_HOLE | cascade::CELL_FREEZE_SLOT;
    // The new hole at (2, 0) changes its neighbours' flags, so borders are computed again before
    // drawing.
    cascade::computeBorders(grid, board);
    cascade::drawBoardBackdrop(canvas, grid, board);
    const std::vector<DrawnQuad> quads = drawnQuads();
    // 9 cells minus the holes at (0, 1) and (2, 0) and the freeze slot at (1, 2) leaves 6. Between
    // (1, 2) and the hole that is also a freeze slot, only one freezeSlot quad is drawn.
    EXPECT_EQ(countOf(quads, "ice"), 6) << "every cell but the holes and the freeze slot";
    EXPECT_EQ(countOf(quads, "iceBlock"), 1);
    EXPECT_EQ(countOf(quads, "freezeSlot"), 1);
    ASSERT_EQ(countOf(quads, "iceHighlight"), 1);
    int borders = 0, expected = 0;
    for (const DrawnQuad& quad : quads)
        if (quad.texture.rfind("cascadeBorder", 0) == 0) {
            ++borders;
            // The 128-wide border picture scaled by 2.5 × 2 / 128 gives 5.0 units.
            EXPECT_NEAR(quad.width(), 128.0f * 2.5f * 2.0f / 128.0f, 1e-4f);
        }
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            for (bool border : grid.cell(x, y).borders) expected += border ? 1 : 0;
    // One border quad is expected for each set flag over all nine cells, holes included, whose
    // flags are all clear.
    EXPECT_EQ(borders, expected);
    for (const DrawnQuad& quad : quads) {
        if (quad.texture == "iceHighlight") {
            // A highlight of 0.5 packs to 127, since 0.5 × 255 = 127.5.
            EXPECT_EQ(quad.alpha(), 127u);
        } else if (quad.texture == "ice") {
            // Each ice quad is 2.5 across, the unit the border width above is also scaled by.
            EXPECT_NEAR(quad.width(), 2.5f, 1e-5f);
        }
    }
}

}  // namespace
