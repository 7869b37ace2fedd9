// The board's geometry, matching, falling and refilling, freezing and the hint's move.

#include <gtest/gtest.h>

#include <memory>

#include "Cascade/BoardTesting.h"
#include "Cascade/source/PieceKinds.h"
#include "Cascade/source/Pickup.h"

namespace {

using namespace cascade_testing;
using cascade::Board;
using cascade::Piece;

// Each test starts from a fresh fixture. In layout() and rows() the last string is row y = 0, so
// the first string is the top row, as the falling and matching tests below show.
class BoardTest : public BoardFixture {};

TEST_F(BoardTest, NeighboursFollowTheShiftedRows) {
    layout({"....", "....", "....", "...."});
    // Directions run 0 to 5, and an empty {} is the default Address, which off-board directions
    // must equal. With odd rows shifted, odd row 1 touches x and x + 1 in the rows next to it,
    // while even row 2 touches x − 1 and x.
    const struct {
        int offset;
        Address cell;
        Address expected[6];
    } cases[] = {
        {Board::ODD_ROWS_SHIFTED, {2, 1}, {{3, 2}, {3, 1}, {3, 0}, {2, 0}, {1, 1}, {2, 2}}},
        {Board::ODD_ROWS_SHIFTED, {2, 2}, {{2, 3}, {3, 2}, {2, 1}, {1, 1}, {1, 2}, {1, 3}}},
        {Board::EVEN_ROWS_SHIFTED, {2, 2}, {{3, 3}, {3, 2}, {3, 1}, {2, 1}, {1, 2}, {2, 3}}},
        // Off the board: nothing.
        {Board::ODD_ROWS_SHIFTED, {0, 0}, {{0, 1}, {1, 0}, {}, {}, {}, {}}},
        {Board::ODD_ROWS_SHIFTED, {3, 3}, {{}, {}, {}, {3, 2}, {2, 3}, {}}},
    };
    for (const auto& c : cases) {
        board.setOffset(c.offset);
        for (int d = 0; d < 6; ++d) {
            const Address n = board.neighbour(c.cell.x, c.cell.y, d);
            EXPECT_EQ(n, c.expected[d]) << "(" << c.cell.x << ", " << c.cell.y << ") direction " << d << " offset "
                                        << c.offset << ": (" << n.x << ", " << n.y << ")";
        }
    }
    // Direction 6 is out of range and gives no neighbour.
    EXPECT_TRUE(board.neighbour(1, 1, 6).isNone());
}

TEST_F(BoardTest, CellCentresAdjacencyAndTheCellsUnderAPoint) {
    board.setPosition(10.0f, 5.0f);
    layout({"....", "....", "...."});
    // From the board's position (10, 5), cells are 2 units apart in a row and rows are 1.732
    // apart. Odd row 1 is shifted 1 unit right, so (2, 1) is at x = 10 + 2·2 + 1 = 15, y = 5 +
    // 1.732.
    const math::Vector3D centre = board.cellCentre(2, 1);
    EXPECT_FLOAT_EQ(centre.x, 15.0f);
    EXPECT_NEAR(centre.y, 6.732f, 1e-5f);
    EXPECT_EQ(board.cellCentre(2, 2), math::Vector3D(14.0f, 5.0f + 2 * 1.732f, 0.0f));
    board.setOffset(Board::EVEN_ROWS_SHIFTED);
    // With even rows shifted, row 0 moves instead: (0, 0) is at 10 + 1 = 11.
    EXPECT_FLOAT_EQ(board.cellCentre(0, 0).x, 11.0f);
    board.setOffset(Board::ODD_ROWS_SHIFTED);

    const struct {
        Address a, b;
        bool adjacent;
    } pairs[] = {
        {{2, 1}, {3, 2}, true},  {{2, 1}, {2, 2}, true},  {{2, 1}, {1, 2}, false}, {{2, 2}, {1, 3}, true},
        {{2, 2}, {3, 3}, false}, {{2, 2}, {3, 2}, true},  {{2, 2}, {4, 2}, false}, {{2, 2}, {2, 0}, false},
        {{2, 2}, {2, 2}, false}, {{2, 1}, {3, 0}, true},
    };
    // A cell is not adjacent to itself, nor to cells two apart in a row or two rows away.
    for (const auto& p : pairs)
        EXPECT_EQ(board.areAdjacent(p.a, p.b), p.adjacent) << p.a.x << "," << p.a.y << " " << p.b.x << "," << p.b.y;

    // Pieces are found by where they are drawn, within 1 unit.
    EXPECT_EQ(board.pieceAt(math::Vector2D(15.5f, 6.9f)), (Address{2, 1}));
    // (15, 5) is exactly 1 unit from (14, 5) and (16, 5), the centres of (2, 0) and (3, 0), so a
    // point must be closer than 1 unit to find a piece.
    EXPECT_TRUE(board.pieceAt(math::Vector2D(15.0f, 5.0f)).isNone()) << "between two cells, 1 unit from each";
    // pieceAt looks at the piece's own position, not its cell: moved to (30, 30), the piece of (0,
    // 0) is found there.
    board.piece(0, 0).position = math::Vector3D(30.0f, 30.0f, 0.0f);
    EXPECT_EQ(board.pieceAt(math::Vector2D(30.5f, 30.0f)), (Address{0, 0}));
    EXPECT_EQ(board.cellNearest(math::Vector2D(15.2f, 6.5f)), (Address{2, 1}));
    // cellNearest does not clamp to the board: x = (−10 − 10) / 2 = −10.
    EXPECT_EQ(board.cellNearest(math::Vector2D(-10.0f, 5.0f)), (Address{-10, 0}));
}

TEST_F(BoardTest, ThreeInALineIsOneMatchReportedOnce) {
    layout({"...", "...", "000"});
    EXPECT_EQ(board.findMatches(false), 1) << "found from both ends, counted once";
    EXPECT_EQ(rows()[2], "000") << "a search without popping pops nothing";
    EXPECT_TRUE(host.scripts.empty());
    // Even a search that pops nothing lights the matched cells' highlight.
    EXPECT_FLOAT_EQ(grid.cell(1, 0).highlight, 1.0f);

    // The match script reports count as the line's length less one (3 − 1 = 2) and cascade as the
    // depth set here.
    board.setCascadeDepth(2);
    EXPECT_EQ(board.findMatches(true), 1);
    // In rows() a 'p' marks a popping piece.
    EXPECT_EQ(rows()[2], "ppp");
    EXPECT_FALSE(board.isStable());
    const auto matches = host.named("match");
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_FALSE(matches[0].runNow);
    EXPECT_FLOAT_EQ(matches[0].number(u"count"), 2.0f);
    EXPECT_FLOAT_EQ(matches[0].number(u"cascade"), 2.0f);
    EXPECT_FLOAT_EQ(matches[0].number(u"x"), 420.0f);
    EXPECT_FLOAT_EQ(matches[0].number(u"y"), 300.0f);
    Symbol colour;
    bang::lookup(matches[0].arguments, Symbol(u"colorName"), bang::TYPE_SYMBOL, colour);
    EXPECT_EQ(colour, Symbol(u"red"));
    Color value;
    bang::lookup(matches[0].arguments, Symbol(u"colorValue"), bang::TYPE_ARRAY, value);
    EXPECT_EQ(value, Color(1.0f, 0.2f, 0.2f, 1.0f));
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(board.piece(x, 0).popCause, Piece::POPPED_BY_MATCH);
        EXPECT_FLOAT_EQ(board.piece(x, 0).popDelay, 0.3f);
    }
    EXPECT_EQ(board.findMatches(true), 0) << "a line already popping is no new match";
}

TEST_F(BoardTest, LongLinesOfThePlayersMoveLeaveASpecialPiece) {
    const struct {
        const char* name;
        std::string row;
        int depth;
        bool table;
        int expectedKind;          // of the left end; -1: it pops
        std::vector<bool> asked;   // the tables asked for, big or not
    } cases[] = {
        {"five, the player's move", "00000", 0, true, 2, {true}},
        {"four, the player's move", "0000.", 0, true, 1, {false}},
        {"five in a cascade", "00000", 1, true, -1, {}},
        {"four in a cascade", "0000.", 2, true, -1, {}},
        {"five without pickups", "00000", 0, false, -1, {}},
        {"three", "000..", 0, true, -1, {}},
    };
    // Each case starts with a new host, so its pickup asks and scripts are its own. pickupAsks
    // records, for each ask, whether a big pickup was asked for: only a five in the player's move
    // (depth 0) asks for a big one, and a four asks for a small one.
    for (const auto& c : cases) {
        host = RecordingHost();
        host.pickupTable = c.table;
        layout({".....", c.row});
        board.setCascadeDepth(c.depth);
        // Seven turns have passed since the last pickup; making a special piece resets the count
        // to 0.
        board.setTurnsSincePickup(7);
        EXPECT_EQ(board.findMatches(true), 1) << c.name;
        ASSERT_EQ(host.named("match").size(), 1u) << c.name;
        // The line's length is the index of its first '.', or the whole row: 5 for "00000", 4 for
        // "0000.".
        const int length = static_cast<int>(c.row.find('.') == std::string::npos ? c.row.size() : c.row.find('.'));
        EXPECT_FLOAT_EQ(host.named("match")[0].number(u"count"), static_cast<float>(length - 1)) << c.name;
        EXPECT_EQ(host.pickupAsks, c.asked) << c.name;
        const Piece& end = board.piece(0, 0);
        if (c.expectedKind < 0) {
            EXPECT_EQ(end.state, Piece::POPPING) << c.name;
            continue;
        }
        EXPECT_EQ(end.state, Piece::RESTING) << c.name;
        EXPECT_EQ(end.pickupKind, c.expectedKind) << c.name;
        EXPECT_EQ(end.target, board.cellCentre(0, 0)) << c.name;
        // length − 1 is the middle of centres 0, 2, 4, …: for five, (0 + 8) / 2 = 4; for four, (0
        // + 6) / 2 = 3.
        EXPECT_FLOAT_EQ(end.position.x, static_cast<float>(length - 1)) << c.name << ": from the middle of the line";
        EXPECT_EQ(board.turnsSincePickup(), 0) << c.name;
        EXPECT_EQ(board.piece(1, 0).state, Piece::POPPING) << c.name;
    }
}

TEST_F(BoardTest, CrossingLinesAreTwoMatches) {
    layout({"..0..", ".0...", "000.."});
    // A row of three and a diagonal line of three are two matches, each with its own match script,
    // and all their pieces pop.
    EXPECT_EQ(board.findMatches(true), 2);
    EXPECT_EQ(host.named("match").size(), 2u);
    EXPECT_EQ(rows(), (std::vector<std::string>{"..p..", ".p...", "ppp.."}));
}

TEST_F(BoardTest, FrozenAndEncasedPiecesNeitherMatchNorMove) {
    const struct {
        const char* name;
        int freezeLevel;
        bool encased;
        bool matches;
    } cases[] = {
        {"fully frozen", 4, false, false},
        {"partly frozen", 3, false, true},
        {"encased", 0, true, false},
    };
    // Freeze level 4 is full freeze; only at that level, or when encased, can the middle piece not
    // move, and then the line of three no longer matches.
    for (const auto& c : cases) {
        layout({"...", "000"});
        Piece& middle = board.piece(1, 0);
        middle.setFreezeLevel(c.freezeLevel);
        middle.encased = c.encased;
        EXPECT_EQ(middle.canMove(), c.matches) << c.name;
        EXPECT_EQ(board.findMatches(false), c.matches ? 1 : 0) << c.name;
    }
    layout({"...", "000"});
    board.piece(1, 0).setFreezeLevel(9);
    EXPECT_EQ(board.piece(1, 0).freezeLevel, 4) << "never above \"fullFreeze\"";
}

TEST_F(BoardTest, APieceThatFallsIsUnfrozenUnlessFullyFrozen) {
    // Level 2 is thawed by the fall and reported by one unfreezePiece script; level 4 keeps the
    // piece in place.
    for (int level : {2, 4}) {
        host = RecordingHost();
        layout({"1.", ".."});
        board.piece(0, 1).setFreezeLevel(level);
        board.fall();
        if (level == 4) {
            EXPECT_EQ(rows(), (std::vector<std::string>{"1.", ".."})) << "a fully frozen piece stays";
            continue;
        }
        EXPECT_EQ(rows(), (std::vector<std::string>{"..", "1."}));
        const Piece& fallen = board.piece(0, 0);
        EXPECT_EQ(fallen.freezeLevel, 0);
        ASSERT_EQ(host.named("unfreezePiece").size(), 1u);
        EXPECT_FLOAT_EQ(host.named("unfreezePiece")[0].number(u"frozen"), 2.0f);
        EXPECT_FLOAT_EQ(host.named("unfreezePiece")[0].number(u"fullFreeze"), 4.0f);
        EXPECT_EQ(fallen.position, board.cellCentre(0, 1)) << "it slides from where it was";
        EXPECT_EQ(fallen.target, board.cellCentre(0, 0));
        EXPECT_FALSE(board.isStable());
    }
}

TEST_F(BoardTest, OnlyAMatchNextToItFreesAnEncasedPiece) {
    // Pops of cause 1 are not matches. Only match pops in the row below free the encased piece
    // above it, and only then is unfreezePiece sent.
    for (int cause : {Piece::POPPED_BY_MATCH, 1}) {
        host = RecordingHost();
        layout({"1..", "000"});
        board.piece(0, 1).encased = true;
        for (int x = 0; x < 3; ++x) board.piece(x, 0).pop(cause, 0.3f, host);
        board.update(0.033f);
        EXPECT_EQ(board.piece(0, 1).encased, cause != Piece::POPPED_BY_MATCH) << "cause " << cause;
        EXPECT_EQ(host.named("unfreezePiece").size(), cause == Piece::POPPED_BY_MATCH ? 1u : 0u);
    }
}

TEST_F(BoardTest, AnIceBlockSquareStopsTheSourceBelowIt) {
    layout({"..", "..", ".."});
    // (0, 2), a hole with a freeze slot, sits above the source (0, 1), which then gets nothing;
    // the source (1, 1) beside it refills as usual.
    grid.cell(0, 2).flags = cascade::CELL_HOLE | cascade::CELL_FREEZE_SLOT;
    grid.cell(0, 1).flags = cascade::CELL_SOURCE;
    grid.cell(1, 1).flags = cascade::CELL_SOURCE;
    board.refill();
    EXPECT_EQ(board.piece(0, 1).state, Piece::EMPTY);
    const Piece& refilled = board.piece(1, 1);
    EXPECT_EQ(refilled.state, Piece::RESTING);
    EXPECT_EQ(refilled.pickupKind, 0);
    EXPECT_EQ(refilled.target, board.cellCentre(1, 1));
    EXPECT_EQ(refilled.position, board.cellCentre(1, 2)) << "it enters from the cell above";
    // A refilled piece without a pickup has an ordinary colour below 5.
    EXPECT_LT(refilled.colour, 5);

    // Nothing while the level refills nothing.
    layout({"..", "..", ".."});
    grid.cell(1, 1).flags = cascade::CELL_SOURCE;
    host.refills = false;
    board.refill();
    EXPECT_EQ(board.piece(1, 1).state, Piece::EMPTY);
}

TEST_F(BoardTest, ABoardOfOneRowNeverFallsAndFillsFromAboveIt) {
    layout({"..."});
    sourcesOnTop();
    // fallingSteps is a count kept by the class; fall() on a single row must leave it unchanged.
    const int steps = Board::fallingSteps();
    board.fall();
    EXPECT_EQ(Board::fallingSteps(), steps);
    board.refill();
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(board.piece(x, 0).state, Piece::RESTING);
        // With no row above them, the pieces enter from y = 1, the cell just above the board.
        EXPECT_EQ(board.piece(x, 0).position, board.cellCentre(x, 1));
    }
}

TEST_F(BoardTest, RefilledPiecesCarryPickupsAndSandDollarsByChance) {
    const struct {
        const char* name;
        bool table;
        int most;
        int turns;
        bool gold;
        int expectedKind;
        bool sandDollar;
    } cases[] = {
        {"a pickup", true, 5, 4, false, 1, false},
        {"too soon after the last", true, 5, 3, false, 0, false},
        {"enough on the board", true, 0, 4, false, 0, false},
        {"no table", false, 5, 4, false, 0, false},
        {"a sand dollar", false, 5, 4, true, 0, true},
    };
    // With frequency 1, the pickup case always gets kind 1. Three turns since the last pickup is
    // too soon where 4 is not, a mostPickups of 0 or no table gives none, and gold without a table
    // gives a sand dollar.
    for (const auto& c : cases) {
        host = RecordingHost();
        host.frequency = 1.0f;
        host.pickupTable = c.table;
        host.mostPickups = c.most;
        host.gold = c.gold;
        layout({"."});
        sourcesOnTop();
        board.setTurnsSincePickup(c.turns);
        board.refill();
        const Piece& piece = board.piece(0, 0);
        EXPECT_EQ(piece.pickupKind, c.expectedKind) << c.name;
        EXPECT_EQ(piece.colour == cascade::SAND_DOLLAR, c.sandDollar) << c.name;
        // The turn count is reset only when a pickup was placed.
        EXPECT_EQ(board.turnsSincePickup(), c.expectedKind ? 0 : c.turns) << c.name;
    }
}

TEST_F(BoardTest, FindMoveNamesThePieceToMove) {
    layout({"0010"});
    for (int seed = 0; seed < 4; ++seed) {
        // The only move is swapping (3, 0) with the 1 at (2, 0), giving "0001", so every seed must
        // name (3, 0).
        math::seedRandom(static_cast<std::uint32_t>(seed));
        EXPECT_EQ(board.findMove(), (Address{3, 0})) << "seed " << seed;
    }
    layout({"012", "345"});
    // All six colours differ, so no swap can line up three.
    EXPECT_TRUE(board.findMove().isNone());
    // A special or fully frozen partner moves nowhere.
    layout({"0010"});
    board.piece(3, 0).setPickupKind(3);
    EXPECT_TRUE(board.findMove().isNone());
    layout({"0010"});
    board.piece(3, 0).setFreezeLevel(4);
    EXPECT_TRUE(board.findMove().isNone());
    // No cells at all.
    layout({});
    EXPECT_TRUE(board.findMove().isNone());
}

TEST_F(BoardTest, WouldMatchLooksAlongEveryAxis) {
    layout({"..0..", ".....", "00.1."});
    // The arguments are a colour and a cell, as the message for (0, 1, 1) shows. Colour 0 at (2,
    // 0) completes the row with (0, 0) and (1, 0), while colour 1 there has only (3, 0) beside it.
    EXPECT_TRUE(board.wouldMatch(0, 2, 0));
    EXPECT_FALSE(board.wouldMatch(1, 2, 0));
    EXPECT_TRUE(board.wouldMatch(0, 1, 1)) << "between (2, 2) and (1, 0) along the up-right axis";
    EXPECT_FALSE(board.wouldMatch(0, 4, 1));
}

TEST_F(BoardTest, FreezeSlotsGainALevelEachTurnUpToFullFreeze) {
    layout({"11"});
    grid.cell(0, 0).flags = cascade::CELL_FREEZE_SLOT;
    board.piece(0, 0).setFreezeLevel(2);
    // Only a freeze slot cell gains a level per freezeStep; (1, 0) is no slot and stays at 0.
    board.freezeStep();
    EXPECT_EQ(board.piece(0, 0).freezeLevel, 3);
    EXPECT_EQ(board.piece(1, 0).freezeLevel, 0);
    board.freezeStep();
    board.freezeStep();
    EXPECT_EQ(board.piece(0, 0).freezeLevel, 4);
    const auto freezes = host.named("freezePiece");
    // The steps 2 → 3 and 3 → 4 send freezePiece; the third step, already at 4, sends nothing.
    ASSERT_EQ(freezes.size(), 2u);
    EXPECT_FLOAT_EQ(freezes[1].number(u"frozen"), 4.0f);
}

TEST_F(BoardTest, TheBoardIsNotStableWhileEmptiedCellsWaitForAFallingStep) {
    layout({"...", "000"});
    sourcesOnTop();
    board.findMatches(true);
    // Steps of 0.04 s: the pops end in the eighth update, between two falling
    // steps (the third, sixth and ninth updates).
    for (int i = 0; i < 8; ++i) board.update(0.04f);
    EXPECT_EQ(rows()[1], "...");
    EXPECT_FALSE(board.isStable()) << "the emptied cells are still to fill";
    settle(0.04f);
    EXPECT_TRUE(board.isStable());
    EXPECT_EQ(rows()[1].find('.'), std::string::npos) << "refilled and fallen";
    // host.popped gets one entry, 0, for each piece of the line.
    EXPECT_EQ(host.popped, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(host.named("piecePop").size(), 3u);

    // A cell that nothing can fill does not keep the board unstable.
    layout({"#.", "1."});
    // (1, 0) loses its flags and can never be filled; settle() must still end, reporting under
    // 400.
    grid.cell(1, 0).flags = 0;
    EXPECT_LT(settle(), 400);
}

// A pickup that counts its updates and may set off another when first updated.
class CountingPickup : public cascade::Pickup {
public:
    explicit CountingPickup(int* activations) : Pickup(0, 0, math::Vector2D()), m_activations(activations) {}
    void render(video::Canvas&) override {}
    void drawIcon(video::Canvas&, float) override {}
    void update(float step) override {
        Pickup::update(step);
        ++updates;
        if (chained && board) {
            // Moving the pickup out leaves chained empty, so it is handed over only on the first
            // update.
            board->addActivePickup(std::move(chained));
        }
    }
    bool isBusy() const override { return busy; }
    // Finished after lifetime updates: 2 unless the test sets another count.
    bool isFinished() const override { return updates >= lifetime; }
    // Counts every activation in the shared counter the test reads.
    void activate(Board& on) override {
        board = &on;
        ++*m_activations;
    }

    int updates = 0;
    int lifetime = 2;
    bool busy = false;
    Board* board = nullptr;
    std::unique_ptr<CountingPickup> chained;

private:
    int* m_activations;
};

TEST_F(BoardTest, ActivePickupsRunUntilFinishedAndHoldTheFallingWhileBusy) {
    layout({"1", "."});
    int activations = 0;
    auto first = std::make_unique<CountingPickup>(&activations);
    first->busy = true;
    first->lifetime = 3;
    first->chained = std::make_unique<CountingPickup>(&activations);
    first->chained->lifetime = 1;
    // addActivePickup activates at once, so the count is already 1 before any update.
    board.addActivePickup(std::move(first));
    EXPECT_EQ(activations, 1);

    // While the busy first pickup is active, the 1 above the gap stays. It falls in the fourth
    // update, after both pickups finished in the third.
    board.update(0.2f);
    EXPECT_EQ(activations, 2) << "the pickup it set off is activated";
    EXPECT_EQ(rows(), (std::vector<std::string>{"1", "."})) << "nothing falls while a pickup is busy";
    EXPECT_TRUE(board.hasActivePickups());
    EXPECT_FALSE(board.pickupsIdle());
    board.update(0.2f);
    board.update(0.2f);
    EXPECT_FALSE(board.hasActivePickups()) << "both finished (the second in the pass that set it off)";
    board.update(0.2f);
    EXPECT_EQ(rows(), (std::vector<std::string>{".", "1"}));

    board.addActivePickup(std::make_unique<CountingPickup>(&activations));
    // clearAll drops the active pickups and empties every cell.
    board.clearAll();
    EXPECT_FALSE(board.hasActivePickups());
    EXPECT_EQ(rows(), (std::vector<std::string>{".", "."}));
}

TEST_F(BoardTest, CountsAndQuestions) {
    layout({"12", "3."});
    EXPECT_EQ(board.countPickups(), 0);
    EXPECT_FALSE(board.hasUsablePickup());
    board.piece(0, 1).setPickupKind(4);
    board.piece(1, 0).setPickupKind(5);   // empty: not counted
    EXPECT_EQ(board.countPickups(), 1);
    EXPECT_TRUE(board.hasUsablePickup());
    // An encased piece's pickup no longer counts as usable.
    board.piece(0, 1).encased = true;
    EXPECT_FALSE(board.hasUsablePickup());
    EXPECT_TRUE(board.anyUnsettled());
    EXPECT_FALSE(board.anyMoving());
    // Moving a piece off its place makes the board report movement.
    board.piece(0, 0).position.x += 1.0f;
    EXPECT_TRUE(board.anyMoving());

    EXPECT_TRUE(board.randomRestingCell().isNone()) << "no update has listed resting pieces";
    // One update lists the resting pieces, after which every random pick is one of them.
    board.update(0.01f);
    for (int i = 0; i < 20; ++i) {
        const Address cell = board.randomRestingCell();
        EXPECT_EQ(board.piece(cell).state, Piece::RESTING);
    }
    // Ending the turn resets the cascade depth to 0.
    board.endTurn();
    EXPECT_EQ(board.cascadeDepth(), 0);
}

}  // namespace
