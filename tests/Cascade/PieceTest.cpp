// One piece: its slide, its pop, its ice, and what a swap of contents keeps.

#include <gtest/gtest.h>

#include "Cascade/BoardTesting.h"
#include "Cascade/source/Piece.h"
#include "Cascade/source/PieceKinds.h"

namespace {

using namespace cascade_testing;
using cascade::Piece;

// restingAt returns by value a resting plain piece of colour 2 at the given position, with the
// given target, for the tests to change as they need.
class PieceTest : public BoardFixture {
protected:
    Piece restingAt(const math::Vector3D& position, const math::Vector3D& target) {
        Piece piece;
        piece.setColour(2);
        piece.setPickupKind(0);
        piece.setState(Piece::RESTING);
        piece.position = position;
        piece.target = target;
        return piece;
    }
};

TEST_F(PieceTest, ANewPieceIsReset) {
    Piece piece;
    EXPECT_EQ(piece.state, Piece::EMPTY);
    EXPECT_EQ(piece.pickupKind, cascade::PICKUP_NONE);
    EXPECT_EQ(piece.colour, cascade::NO_COLOUR);
    EXPECT_EQ(piece.popCause, 10);
    EXPECT_EQ(piece.pickup(), nullptr);

    Piece used = restingAt(math::Vector3D(1, 2, 0), math::Vector3D(3, 4, 0));
    used.setFreezeLevel(2);
    used.encased = true;
    used.startShake(10.0f);
    // reset clears the state, the ice and the case, but leaves the position and the shake as they
    // were.
    used.reset();
    EXPECT_EQ(used.state, Piece::EMPTY);
    EXPECT_EQ(used.freezeLevel, 0);
    EXPECT_FALSE(used.encased);
    EXPECT_EQ(used.position, math::Vector3D(1, 2, 0)) << "the place and the shake stay";
    EXPECT_FLOAT_EQ(used.shakeMagnitude, 10.0f);
}

// A resting piece moves a fixed 0.35 per update whatever the step: y goes 1 → 0.65 → 0.30, and the
// third update snaps it to its target 0 because 0.30 is within 0.35.
TEST_F(PieceTest, ARestingPieceSlidesAFixedStepPerUpdate) {
    Piece piece = restingAt(math::Vector3D(0, 1, 0), math::Vector3D(0, 0, 0));
    piece.update(0.5f, host);
    EXPECT_NEAR(piece.position.y, 0.65f, 1e-6f) << "0.35 whatever the step";
    piece.update(0.001f, host);
    EXPECT_NEAR(piece.position.y, 0.30f, 1e-6f);
    piece.update(0.001f, host);
    EXPECT_EQ(piece.position, piece.target) << "placed on the target once 0.35 or closer";

    Piece empty;
    empty.position = math::Vector3D(5, 5, 0);
    // An empty piece goes straight to its target whatever its position.
    empty.update(0.01f, host);
    EXPECT_EQ(empty.position, empty.target);
}

TEST_F(PieceTest, APopEndsAfterItsDelay) {
    Piece piece = restingAt(math::Vector3D(1, 2, 0), math::Vector3D(1, 2, 0));
    piece.setFreezeLevel(2);
    piece.encased = true;
    // The pop has a 0.3 s delay. After 0.2 + 0.1 = 0.3 s the piece still pops, and the next 0.01 s
    // takes it past the delay, empties it and clears its ice and case.
    piece.pop(3, 0.3f, host);
    EXPECT_EQ(piece.state, Piece::POPPING);
    EXPECT_FALSE(piece.shrinkOnPop);
    piece.update(0.2f, host);
    piece.update(0.1f, host);
    EXPECT_EQ(piece.state, Piece::POPPING) << "not before the delay has passed";
    piece.update(0.01f, host);
    EXPECT_EQ(piece.state, Piece::EMPTY);
    EXPECT_EQ(piece.freezeLevel, 0);
    EXPECT_FALSE(piece.encased);
    // The host records the piece's colour, 2, for the pop. Because the piece was frozen, the
    // piecePop script is followed by an unfreezePiece script.
    EXPECT_EQ(host.popped, std::vector<int>{2});
    ASSERT_EQ(host.scripts.size(), 2u);
    EXPECT_EQ(host.scripts[0].procedure, "piecePop");
    EXPECT_TRUE(host.scripts[0].runNow);
    Symbol fruit;
    bang::lookup(host.scripts[0].arguments, Symbol(u"colorName"), bang::TYPE_SYMBOL, fruit);
    EXPECT_EQ(fruit, Symbol(u"berryBlue"));
    EXPECT_FLOAT_EQ(host.scripts[0].number(u"y"), 2.0f);
    EXPECT_EQ(host.scripts[1].procedure, "unfreezePiece");

    // With a pirate tower on the host, a pop sets shrinkOnPop.
    host.pirateTower = true;
    Piece shrinking = restingAt(math::Vector3D(), math::Vector3D());
    shrinking.pop(0, 0.0f, host);
    EXPECT_TRUE(shrinking.shrinkOnPop);
}

TEST_F(PieceTest, SwappingContentsKeepsTheTargets) {
    Piece a = restingAt(math::Vector3D(0, 0, 0), math::Vector3D(0, 0, 0));
    Piece b;
    b.target = math::Vector3D(2, 0, 0);
    b.position = b.target;
    b.shrinkOnPop = true;
    a.setFreezeLevel(3);
    a.startShake(7.0f);
    // State, colour, ice, shake and position move across to b. Each piece keeps its own target and
    // its own shrinkOnPop.
    a.swapContents(b);
    EXPECT_EQ(a.state, Piece::EMPTY);
    EXPECT_EQ(b.state, Piece::RESTING);
    EXPECT_EQ(b.colour, 2);
    EXPECT_EQ(b.freezeLevel, 3);
    EXPECT_FLOAT_EQ(b.shakeMagnitude, 7.0f);
    EXPECT_EQ(b.position, math::Vector3D(0, 0, 0));
    EXPECT_EQ(b.target, math::Vector3D(2, 0, 0));
    EXPECT_TRUE(b.shrinkOnPop);
    EXPECT_FALSE(a.shrinkOnPop);
}

TEST_F(PieceTest, IceComesAndGoesByLevels) {
    Piece piece = restingAt(math::Vector3D(), math::Vector3D());
    piece.setFreezeLevel(2);
    piece.update(0.3f, host);
    piece.setFreezeLevel(2);
    EXPECT_FLOAT_EQ(piece.freezeTime, 0.3f) << "the same level keeps its time";
    piece.setFreezeLevel(3);
    EXPECT_FLOAT_EQ(piece.freezeTime, 0.0f);

    // unfreezeBy removes the given levels but stops at zero: 2 → 1, then 1 → 0 even though 5 were
    // asked. Each note's frozen value is the level before that thaw.
    piece.unfreezeBy(2, host);
    EXPECT_EQ(piece.freezeLevel, 1);
    piece.unfreezeBy(5, host);
    EXPECT_EQ(piece.freezeLevel, 0);
    const auto thaws = host.named("unfreezePiece");
    ASSERT_EQ(thaws.size(), 2u);
    EXPECT_FLOAT_EQ(thaws[0].number(u"frozen"), 2.0f);
    EXPECT_FLOAT_EQ(thaws[1].number(u"frozen"), 1.0f);

    // A shake fades by "pieceShakeDecay" per second.
    piece.startShake(3.0f);
    piece.update(0.25f, host);
    // Falling from 3 to 1.5 in 0.25 s means a decay of 6 per second. The next second takes the
    // shake to 0 and no lower, while shakeTime keeps adding: 0.25 + 1.0 = 1.25.
    EXPECT_FLOAT_EQ(piece.shakeMagnitude, 1.5f);
    piece.update(1.0f, host);
    EXPECT_FLOAT_EQ(piece.shakeMagnitude, 0.0f);
    EXPECT_FLOAT_EQ(piece.shakeTime, 1.25f);
}

}  // namespace
