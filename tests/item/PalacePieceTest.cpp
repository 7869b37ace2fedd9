// Palace pieces: ruined, repairing and repaired with their attach lines, the
// saved state, the pearl the symbol asks for, the glow, and the two tables.

#include <algorithm>
#include <memory>

#include "QuestItemTesting.h"
#include "item/AttachLine.h"
#include "item/ItemPalacePiece.h"

namespace {

using item::ItemPalacePiece;
using math::Vector3D;

// This is the length of the 'pagodaRepairing' animation, and the tests step updates by it to reach
// that animation's end.
constexpr float REPAIR_SECONDS = 1.0f;

class PalacePieceTest : public quest_item_testing::QuestItemFixture {
protected:
    // The type and the four skeletons, each with a duration in seconds, are set up before any
    // piece kind is read.
    void SetUp() override {
        QuestItemFixture::SetUp();
        registerType(u"palacePiece", &item::ItemPalacePieceDefinition::make);
        skeletonLasting(u"pagodaRuined", 1.0f);
        skeletonLasting(u"pagodaRepairing", REPAIR_SECONDS);
        skeletonLasting(u"pagodaWhole", 1.0f);
        // The kind read below has the icon 'heart', and a later test expects it to report this
        // skeleton as its glow.
        skeletonLasting(u"glowHeart", 1.0f);
    }
    // Read once per test: reading a kind again replaces (deletes) the one before.
    item::ItemDefinition& pagodaKind() {
        // The pointer is cached so that every call within one test returns the same kind.
        if (!pagoda) pagoda = &readPagodaKind();
        return *pagoda;
    }
    item::ItemDefinition* pagoda = nullptr;
    item::ItemDefinition& readPagodaKind() {
        // The piece has a fixed position, one skeleton for each state and exactly two attach
        // lines, which linesEnabled relies on.
        return kind(u"pagodaFar", u"palacePiece",
                    u"icon: 'heart' fixedPosition: [ 10 20 -30 ] skeleton: 'pagodaWhole' "
                    u"skeletonRuined: 'pagodaRuined' skeletonRepairing: 'pagodaRepairing' "
                    u"attachLines: [ ( name: 'steps' points: [ [ 0 0 0 ] [ 10 0 0 ] ] ) "
                    u"               ( name: 'roof' points: [ [ 0 5 0 ] [ 10 5 0 ] ] ) ]");
    }
    std::unique_ptr<ItemPalacePiece> newPiece() {
        // The item is owned only by the returned pointer and is never inserted into the island.
        return std::unique_ptr<ItemPalacePiece>(static_cast<ItemPalacePiece*>(pagodaKind().createItem()));
    }
    // Returns true only if there are exactly two lines and each one matches, so false does not
    // mean that every line has the opposite state.
    static bool linesEnabled(const ItemPalacePiece& piece, bool enabled) {
        for (unsigned i = 0; i < piece.attachLineCount(); ++i)
            if (piece.attachLine(i)->isEnabled() != enabled) return false;
        return piece.attachLineCount() == 2;
    }
};

TEST_F(PalacePieceTest, ANewPieceIsRuinedWithItsLinesClosedUntilRepaired) {
    auto piece = newPiece();
    EXPECT_EQ(piece->state(), ItemPalacePiece::RUINED);
    EXPECT_EQ(piece->skeletonName(), Symbol(u"pagodaRuined"));
    EXPECT_TRUE(linesEnabled(*piece, false));
    piece->repair();
    EXPECT_EQ(piece->skeletonName(), Symbol(u"pagodaRepairing"));
    EXPECT_TRUE(linesEnabled(*piece, false)) << "not while repairing";
    // Updating by exactly the animation's length does not finish it; only the extra 0.01 s that
    // follows moves the piece to REPAIRED.
    piece->update(REPAIR_SECONDS);
    EXPECT_EQ(piece->state(), ItemPalacePiece::REPAIRING) << "the animation has not played past its end";
    piece->update(0.01f);
    EXPECT_EQ(piece->state(), ItemPalacePiece::REPAIRED);
    EXPECT_EQ(piece->skeletonName(), Symbol(u"pagodaWhole"));
    EXPECT_TRUE(linesEnabled(*piece, true));
    // Ruining brings back the ruined skeleton but leaves the lines enabled.
    piece->ruin();
    EXPECT_EQ(piece->skeletonName(), Symbol(u"pagodaRuined"));
    EXPECT_TRUE(linesEnabled(*piece, true)) << "ruining again keeps the lines as they were";
}

TEST_F(PalacePieceTest, RepairingRunsTheRepairScriptWhereThePieceStands) {
    addProcedures("( repairPalacePiece: { 'repairPalacePiece' recordCall } )");
    // The position passed in is ignored in favour of the kind's fixedPosition.
    ItemPalacePiece& piece = addItem<ItemPalacePiece>(pagodaKind(), Vector3D());
    EXPECT_EQ(piece.position(), Vector3D(10, 20, -30)) << "it stands at its fixed position";
    // Calls recorded while the item was being added are dropped, so only those made by repair are
    // counted.
    island_testing::g_recordedCalls.clear();
    piece.repair();
    // A second repair while already repairing does not run the script again, so it runs only once.
    piece.repair();
    const auto names = island_testing::recordedNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "repairPalacePiece"), 1);
}

TEST_F(PalacePieceTest, TheSavedStateIsLeftOutWhileRuinedAndResumedWhenRead) {
    const struct {
        std::int32_t state;
        const char16_t* saved;
    } cases[] = {{ItemPalacePiece::RUINED, nullptr},
                 {ItemPalacePiece::REPAIRING, u"repairing"},
                 {ItemPalacePiece::REPAIRED, u"repaired"}};
    // A RUINED piece writes no pieceState at all, while the other two states write a symbol.
    // Reading that symbol back into a fresh piece restores the state, enables the lines only when
    // REPAIRED, and for REPAIRING restarts the repair animation.
    for (const auto& c : cases) {
        auto piece = newPiece();
        piece->setState(c.state);
        bang::Dictionary saved;
        piece->write(saved);
        const bang::Token* state = saved.lookup(Symbol(u"pieceState"));
        if (!c.saved) {
            EXPECT_EQ(state, nullptr);
            continue;
        }
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->symbol(), Symbol(c.saved));
        auto loaded = newPiece();
        loaded->read(saved);
        EXPECT_EQ(loaded->state(), c.state);
        EXPECT_EQ(linesEnabled(*loaded, true), c.state == ItemPalacePiece::REPAIRED);
        if (c.state == ItemPalacePiece::REPAIRING) {
            EXPECT_EQ(loaded->skeletonName(), Symbol(u"pagodaRepairing"));
            // The extra 0.01 s carries the update past the animation's end, as in the first test.
            loaded->update(REPAIR_SECONDS + 0.01f);
            EXPECT_EQ(loaded->state(), ItemPalacePiece::REPAIRED) << "the repair animation resumed";
        }
    }
}

TEST_F(PalacePieceTest, TheHeartAcceptsOnlyTheHeartPearl) {
    auto& pieceKind = static_cast<item::ItemPalacePieceDefinition&>(pagodaKind());
    auto piece = std::unique_ptr<ItemPalacePiece>(static_cast<ItemPalacePiece*>(pieceKind.createItem()));
    EXPECT_EQ(pieceKind.glowSkeleton(), Symbol(u"glowHeart"));
    const struct {
        const char16_t* pearl;
        bool accepted;
    } cases[] = {{u"pearlHeart", true}, {u"pearlheart", false}, {u"pearlStar", false}, {u"heart", false}};
    for (const auto& c : cases) {
        std::unique_ptr<item::Item> pearl(kind(c.pearl, u"pearl").createItem());
        EXPECT_EQ(piece->acceptsPearl(*pearl), c.accepted) << String(c.pearl).toUtf8();
    }
}

TEST_F(PalacePieceTest, TheGlowIsDrawnOnlyWhileRuined) {
    ItemPalacePiece& piece = addItem<ItemPalacePiece>(pagodaKind(), Vector3D());
    // The one piece is switched through the three states, and only RUINED draws any glow quads.
    for (std::int32_t state : {ItemPalacePiece::RUINED, ItemPalacePiece::REPAIRING, ItemPalacePiece::REPAIRED}) {
        piece.setState(state);
        island_testing::QuadRecorder canvas;
        piece.drawGlow(canvas);
        EXPECT_EQ(canvas.drawnQuads().empty(), state != ItemPalacePiece::RUINED) << state;
    }
}

// Indices 0 and 5 find their pairs. Indices 6 and -1 are out of range and fall back to the pair at
// index 0.
TEST_F(PalacePieceTest, TheTablesPairPearlsWithPiecesAndFallBackToTheFirst) {
    kind(u"pearlCircle", u"pearl");
    kind(u"bridge", u"pearl");
    kind(u"pearlYinYang", u"pearl");
    kind(u"road", u"pearl");
    const struct {
        std::int32_t index;
        const char16_t *pearl, *piece;
    } cases[] = {{0, u"pearlCircle", u"bridge"},
                 {5, u"pearlYinYang", u"road"},
                 {6, u"pearlCircle", u"bridge"},
                 {-1, u"pearlCircle", u"bridge"}};
    for (const auto& c : cases) {
        ASSERT_NE(item::palacePearlDefinition(c.index), nullptr) << c.index;
        EXPECT_EQ(item::palacePearlDefinition(c.index)->name(), Symbol(c.pearl)) << c.index;
        ASSERT_NE(item::palacePieceDefinition(c.index), nullptr) << c.index;
        EXPECT_EQ(item::palacePieceDefinition(c.index)->name(), Symbol(c.piece)) << c.index;
    }
    // The table names 'pearlHeart' at index 2, but that kind is not defined in this test, so the
    // lookup finds nothing.
    EXPECT_EQ(item::palacePearlDefinition(2), nullptr) << "\"pearlHeart\" is not defined here";
    EXPECT_EQ(item::palaceKindCount(), 6);
}

}  // namespace
