// The treasure chest of a challenge level and its key letters: slots filled
// from the left, the letter's flight, the lock's turn and glow, cracking and
// opening; and a challenge level played through its key tiles until the chest
// opens and the level completes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WaterWords/WaterWordsTesting.h"
#include "WaterWords/source/TreasureChest.h"

namespace {

using namespace waterwords_testing;
using math::GridAddress;
using waterWords::KeyLetter;
using waterWords::Level;
using waterWords::Tile;
using waterWords::TreasureChest;

// This is the fixed frame length for the chest tests; run() uses the same half-step slack against
// an extra frame as the swaptopus tests.
constexpr float CHEST_STEP = 0.01f;

class TreasureChestTest : public WaterWordsFixture {
protected:
    // The fixture level exists before the chest is made. The chest is placed at (610, 220) so that
    // slot positions can be checked against fixed numbers.
    void SetUp() override {
        WaterWordsFixture::SetUp();
        levelOf({"seal"});
        made = std::make_unique<TreasureChest>(engine);
        made->setPosition(610.0f, 220.0f);
    }
    void run(TreasureChest& shown, float seconds) {
        for (float t = 0.0f; t < seconds - CHEST_STEP * 0.5f; t += CHEST_STEP) shown.update(CHEST_STEP);
    }
    // Slots are shown left to right as 'x' when earned and '.' when not, for example ".x..." after
    // the first 't' of "otter".
    static std::string earned(const TreasureChest& shown) {
        std::string marks;
        for (const waterWords::KeySlot& slot : shown.keySlots()) marks.push_back(slot.earned ? 'x' : '.');
        return marks;
    }

    std::unique_ptr<TreasureChest> made;
    TreasureChest& chest() { return *made; }
};

TEST_F(TreasureChestTest, SlotsAreFilledFromTheLeftOncePerLetter) {
    for (char16_t letter : std::u16string(u"otter")) chest().addKeyLetter(letter);
    // Slots lie 20 px above the chest and span 140 px: slot 0 at x - 70 and slot 4 at x + 70, so
    // five slots sit 35 px apart.
    game_widget_testing::expectNear(chest().slotPosition(0), math::Vector2D(610.0f - 70.0f, 200.0f));
    game_widget_testing::expectNear(chest().slotPosition(4), math::Vector2D(610.0f + 70.0f, 200.0f));
    const math::Vector2D world(1.0f, 2.0f);
    const struct {
        char16_t letter;
        const char* marks;
        unsigned letters;
        unsigned scripts;
    } steps[] = {
        {u't', ".x...", 1, 1}, {u't', ".xx..", 2, 1}, {u't', ".xx..", 2, 0}, {u'q', ".xx..", 2, 0}, {u'r', ".xx.x", 3, 1},
    };
    // The first 't' earns slot 1, the leftmost unearned 't', and the second earns slot 2. A third
    // 't' and a 'q' find no open slot, so they add no letter and send no note. Then 'r' earns slot
    // 4.
    for (const auto& step : steps) {
        chest().keyLetterEarned(step.letter, world);
        EXPECT_EQ(earned(chest()), step.marks) << static_cast<char>(step.letter);
        EXPECT_EQ(chest().keyLetterCount(), step.letters);
        // The note comes only after the engine's frame runs the script started by the earning.
        engine->update(0.033f);
        EXPECT_EQ(takeNotes("keyLetterEarned").size(), step.scripts) << "it runs in the engine's frame";
    }
    // Key letter 1 is the second 't': it flies from the screen pixel of the given world point to
    // slot 2.
    const KeyLetter& second = chest().keyLetter(1);
    game_widget_testing::expectNear(second.from(), engine->view().worldToScreen(world));
    game_widget_testing::expectNear(second.to(), chest().slotPosition(2));

    // Reset empties the slots and the letters; the lock stays where it is.
    chest().reset();
    EXPECT_TRUE(chest().keySlots().empty());
    EXPECT_EQ(chest().keyLetterCount(), 0u);
    EXPECT_FLOAT_EQ(chest().lockTargetAngle(), 0.0f);
    game_widget_testing::expectNear(chest().slotPosition(0), chest().position());
    EXPECT_FLOAT_EQ(chest().lockAngle(), -180.0f);
}

TEST_F(TreasureChestTest, AKeyLetterHoldsThenFliesExactlyOneSecond) {
    const math::Vector2D from(100.0f, 100.0f), to(300.0f, 200.0f);
    // For 30 frames (0.3 s) the letter waits; the 0.015 s step after them starts its flight.
    KeyLetter letter(engine, u's', from, to);
    for (int i = 0; i < 30; ++i) letter.update(CHEST_STEP);
    EXPECT_EQ(letter.state(), KeyLetter::WAITING);
    letter.update(CHEST_STEP * 1.5f);
    ASSERT_EQ(letter.state(), KeyLetter::FLYING);
    // Half a second into the flight the letter is at (200, 150), the midpoint of from and to.
    letter.update(0.5f);
    game_widget_testing::expectNear(letter.position(), math::Vector2D(200.0f, 150.0f));
    letter.update(0.49f);
    EXPECT_EQ(letter.state(), KeyLetter::FLYING);
    // 0.99 s of flight is still flying, and 0.02 s more settles it; after that the letter no
    // longer moves.
    letter.update(0.02f);
    EXPECT_EQ(letter.state(), KeyLetter::SETTLED);
    const math::Vector2D settled = letter.position();
    letter.update(1.0f);
    game_widget_testing::expectNear(letter.position(), settled);
    // The settled letter's script gets the world point under the letter: its own pixel.
    engine->update(0.033f);
    const std::vector<Note> inserted = takeNotes("keyLetterInserted");
    ASSERT_EQ(inserted.size(), 1u);
    game_widget_testing::expectNear(inserted[0].point(u"screenPosition"), settled, 0.01f);
}

TEST_F(TreasureChestTest, TheLockTurnsAsLettersSettleAndTheChestOpensLast) {
    for (char16_t letter : std::u16string(u"seal")) chest().addKeyLetter(letter);
    // With four slots the lock target starts at -180 and rises 45 degrees per settled letter:
    // -135, -90, -45, 0.
    EXPECT_FLOAT_EQ(chest().lockTargetAngle(), -180.0f);
    const math::Vector2D world(0.0f, 0.0f);
    const float targets[] = {-135.0f, -90.0f, -45.0f, 0.0f};
    const std::u16string word(u"seal");
    for (unsigned i = 0; i < 4; ++i) {
        chest().keyLetterEarned(word[i], world);
        // Earning a letter moves the target nothing at once, so right after letter i is earned the
        // target still shows i - 1 settled letters.
        EXPECT_FLOAT_EQ(chest().lockTargetAngle(), i == 0 ? -180.0f : targets[i - 1]) << "not before it settles";
        // Settled 1.3 s after it was earned (within a frame).
        run(chest(), 1.28f);
        EXPECT_NE(chest().keyLetter(i).state(), KeyLetter::SETTLED) << i;
        run(chest(), 0.04f);
        EXPECT_EQ(chest().keyLetter(i).state(), KeyLetter::SETTLED) << i;
        EXPECT_FLOAT_EQ(chest().lockTargetAngle(), targets[i]) << i;
        // The lock catches up at 60 degrees a second, glowing meanwhile.
        run(chest(), 0.5f);
        EXPECT_GT(chest().glow(), 0.0f) << i;
        EXPECT_EQ(chest().state(), TreasureChest::LOCKED) << i;
        run(chest(), 0.3f);
        EXPECT_FLOAT_EQ(chest().lockAngle(), targets[i]) << i;
    }

    // The lock stands at 0: the chest cracks; its glow fades; it opens a second later.
    EXPECT_EQ(chest().state(), TreasureChest::CRACKING);
    run(chest(), 0.3f);
    EXPECT_FLOAT_EQ(chest().glow(), 0.0f);
    // Subtracting stateTime makes the cracking state 0.99 s old; the next 0.02 s crosses 1 s and
    // opens the chest.
    run(chest(), 0.99f - chest().stateTime());
    EXPECT_EQ(chest().state(), TreasureChest::CRACKING);
    run(chest(), 0.02f);
    EXPECT_EQ(chest().state(), TreasureChest::OPEN);
}

TEST_F(TreasureChestTest, ALockFarBehindTakesItsTimeAndTheChestWaitsForIt) {
    chest().addKeyLetter(u'a');
    chest().addKeyLetter(u'b');
    chest().keyLetterEarned(u'a', math::Vector2D(0.0f, 0.0f));
    chest().keyLetterEarned(u'b', math::Vector2D(0.0f, 0.0f));
    // Both letters are earned together, so they settle together at about 1.3 s and the target
    // jumps from -180 to 0 while the lock has barely moved.
    run(chest(), 1.35f);   // both settle together: the lock is 180 degrees behind
    ASSERT_FLOAT_EQ(chest().lockTargetAngle(), 0.0f);
    const float behind = chest().lockTargetAngle() - chest().lockAngle();
    EXPECT_GT(behind, 170.0f);
    // 90 degrees behind: 1.5 s more.
    run(chest(), (behind - 90.0f) / 60.0f);
    EXPECT_NEAR(chest().lockAngle(), -90.0f, 0.7f);
    // From -90 the lock needs 1.5 s more. After 1.45 s it is 3 degrees short, still locked and
    // glowing; the next 0.1 s reaches 0 and the chest cracks.
    run(chest(), 1.45f);
    EXPECT_EQ(chest().state(), TreasureChest::LOCKED) << "the lock is still turning";
    EXPECT_GT(chest().glow(), 0.9f);
    run(chest(), 0.1f);
    EXPECT_EQ(chest().state(), TreasureChest::CRACKING);
    EXPECT_FLOAT_EQ(chest().lockAngle(), 0.0f);
}

TEST_F(TreasureChestTest, AChallengeLevelCompletesWhenTheChestOpens) {
    standOn(2);
    // A pool of only 'z' makes every letter drawn a 'z'.
    engine->setLetterPool(String(u"z"));
    {
        testing_support::CaptureStream quiet;
        engine->begin();
    }
    Level* level = engine->level();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->isChallenge());
    ASSERT_EQ(level->treasureChest().keySlots().size(), 4u);
    // Every word of three "z" and key letters counts.
    writeWordList(configFile("words.cmp"), {u"zzz"});
    waterWords::WaterWords::unloadWordLists();
    unsigned frames = 0;
    // The 2000-frame cap keeps a stuck level from hanging the test, and the frame count is printed
    // if the level fails to complete.
    while (level->state() != Level::CHALLENGE_COMPLETE && frames < 2000) {
        engine->update(0.033f);
        ++frames;
        // Words are tried only while the level is in play, not during its transitions.
        if (level->state() != Level::PLAY) continue;
        // The player swaps nothing: a key tile with two ready neighbours spells a listed word once its letters are z.
        for (const GridAddress& address : level->grid().tileAddresses()) {
            Tile* key = level->tileAt(address);
            if (!key->isKey() || key->state() != Tile::READY) continue;
            std::vector<GridAddress> path{address};
            for (int direction = 0; direction < 6 && path.size() < 3; ++direction) {
                GridAddress next;
                if (level->neighbour(path.back(), direction, next) && level->tileAt(next) &&
                    level->tileAt(next)->state() == Tile::READY && !level->tileAt(next)->isKey() &&
                    std::find(path.begin(), path.end(), next) == path.end())
                    path.push_back(next);
            }
            if (path.size() < 3) continue;
            // The list is rewritten to exactly the three letters on the path, so the submission
            // counts whatever they are.
            writeWordList(configFile("words.cmp"),
                          {std::u16string{key->letter(), level->tileAt(path[1])->letter(), level->tileAt(path[2])->letter()}});
            waterWords::WaterWords::unloadWordLists();
            for (const GridAddress& at : path) level->selectTile(at);
            level->submitWord();
            // Only one word is submitted per frame, which leaves the following frames to play out
            // its effects.
            break;
        }
    }
    EXPECT_EQ(level->state(), Level::CHALLENGE_COMPLETE) << frames;
    EXPECT_EQ(level->treasureChest().state(), TreasureChest::OPEN);
    for (const waterWords::KeySlot& slot : level->treasureChest().keySlots()) EXPECT_TRUE(slot.earned);
    // After the level completes, the engine needs up to 200 more frames to reach its own complete
    // state.
    for (unsigned i = 0; i < 200 && engine->state() != waterWords::WaterWords::STATE_COMPLETE; ++i)
        engine->update(0.033f);
    EXPECT_EQ(engine->state(), waterWords::WaterWords::STATE_COMPLETE);
}

}  // namespace
