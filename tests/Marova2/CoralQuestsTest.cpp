// The story's quests on the coral castle, in process on data/, each from a
// profile saved at its task: the sunken palace raised again by the pearls of
// its six pieces. The player fills the task's chest with purchases in the
// island's shop, the chest brings the quest's things, and the quest is
// played by the player's clicks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marova2/StoryFixture.h"
#include "animal/Animal.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "interaction/QuestDirector.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemPalacePiece.h"
#include "metagame/Task.h"
#include "user/Profile.h"

namespace marova2_testing {

namespace {

// Where the purchases are put down: on the sea bed at the front.
const math::Vector2D SEA_BED_LEFT(300.0f, 200.0f);
const math::Vector2D SEA_BED_RIGHT(500.0f, 200.0f);

// The palace's pieces and the pearl each takes.
const struct PalacePair {
    const char16_t* piece;
    const char16_t* pearl;
} PALACE[] = {{u"bridge", u"pearlCircle"}, {u"gazebo", u"pearlCrescent"}, {u"pagodaFar", u"pearlHeart"},
              {u"pagodaMid", u"pearlNote"}, {u"pagoda", u"pearlStar"},     {u"road", u"pearlYinYang"}};

}  // namespace

class CoralQuestsTest : public StoryFixture {
protected:
    static std::string currentDefinition() {
        return island::Islands::instance().currentIsland()->definition()->name().toString().toUtf8();
    }
    static item::ItemPalacePiece* pieceNamed(const char16_t* name) {
        return dynamic_cast<item::ItemPalacePiece*>(itemNamed(name));
    }
    // Whether the director draws anything (the pieces' glows, its instruction)
    // on the recording canvas.
    bool directorDraws() {
        canvas->batches.clear();
        questDirector()->draw(*canvas);
        canvas->flushBatch();
        return !canvas->batches.empty();
    }
    // Two beach balls (20 each) bought from the fun dock and put down fill a
    // chest of 40 sand dollars; back on the island the chest brings the
    // task's things. Whether the task is then being played.
    bool fillTheChestWithTwoBalls() {
        if (!buyNamedFromDock(1, u"beachBall", SEA_BED_LEFT)) return false;
        if (!buyNamedFromDock(1, u"beachBall", SEA_BED_RIGHT)) return false;
        leaveTheShop();
        return secondsUntil([] { return currentScreen() == "task"; }, 20.0f).has_value();
    }
    // The monkey free for the player's next click.
    bool monkeyFree(animal::Animal& monkey) {
        return secondsUntil([&] {
                   interaction::Interaction* doing = monkey.currentInteraction();
                   return !doing || doing->interruptibleAtLevel2();
               }, 20.0f).has_value();
    }
    // A click on the pearl; whether the monkey then holds it.
    bool pickUp(animal::Animal& monkey, item::Item& pearl) {
        if (!monkeyFree(monkey)) return false;
        clickWorld(pearl.position() + math::Vector3D(0.0f, 6.0f, 0.0f));
        return secondsUntil([&] { return monkey.firstHeld() == &pearl; }, 20.0f).has_value();
    }
    // A click beside the piece, within the reach of a press on it; whether the
    // monkey then went there and is done.
    bool clickBeside(animal::Animal& monkey, item::ItemPalacePiece& piece) {
        click(project(piece.position()) + math::Vector2D(24.0f, 24.0f));
        if (!secondsUntil([&] { return monkey.isInInteraction(Symbol(u"placePearl")); }, 1.0f)) return false;
        return secondsUntil([&] { return !monkey.isInInteraction(Symbol(u"placePearl")); }, 20.0f).has_value();
    }
};

// The coral castle's first quest opens it; the chest brings the six pearls.
// A pearl taken to a piece of another symbol stays in the monkey's hand and
// the piece stays in rubble; taken to its own piece (a click beside it does)
// it is used up and the piece rises, glowing no more. With the sixth piece
// standing the animals admire the palace, the instruction is gone, and
// "Close" leaves the palace standing as the next task's film begins.
TEST_F(CoralQuestsTest, EachPearlPlacedOnThePieceOfItsSymbolRaisesThePalaceThatTheAnimalsAdmire) {
    ASSERT_TRUE(startAtTask(u"repairPalace")) << currentTaskName();
    EXPECT_TRUE(player()->hasAccessToIsland(Symbol(u"coralCastle")));
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_EQ(currentDefinition(), "coralCastle");
    for (const PalacePair& pair : PALACE) {
        item::ItemPalacePiece* piece = pieceNamed(pair.piece);
        ASSERT_NE(piece, nullptr) << String(pair.piece).toUtf8();
        EXPECT_EQ(piece->state(), item::ItemPalacePiece::RUINED) << String(pair.piece).toUtf8();
        // Each piece stands in view, its own press reach apart from the others.
        const math::Vector2D at = project(piece->position());
        EXPECT_TRUE(at.x > 40.0f && at.x < 760.0f && at.y > 40.0f && at.y < 560.0f) << String(pair.piece).toUtf8();
        for (const PalacePair& other : PALACE) {
            if (&other == &pair) continue;
            const math::Vector2D apart = project(pieceNamed(other.piece)->position()) - at;
            EXPECT_GT(apart.x * apart.x + apart.y * apart.y, 80.0f * 80.0f)
                << String(pair.piece).toUtf8() << " " << String(other.piece).toUtf8();
        }
    }
    ASSERT_TRUE(fillTheChestWithTwoBalls()) << currentScreen();
    ASSERT_TRUE(secondsUntil([] {
        for (const PalacePair& pair : PALACE)
            if (itemsOf(pair.pearl).size() != 1) return false;
        return true;
    }, 15.0f));
    play(2.0f);   // the pearls land from the chest
    interaction::QuestDirector* director = questDirector();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->name(), Symbol(u"repairPalace"));
    EXPECT_EQ(director->state(), 0);
    EXPECT_TRUE(directorDraws()) << "no glow or instruction while the palace lies in ruins";
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);

    // A press 50 pixels off every piece takes the pearl to none of them.
    item::Item* circle = itemNamed(u"pearlCircle");
    ASSERT_TRUE(pickUp(*monkey, *circle)) << interactionOf(*monkey);
    const math::Vector2D off = project(pieceNamed(u"gazebo")->position()) + math::Vector2D(0.0f, -50.0f);
    for (const PalacePair& pair : PALACE) {
        const math::Vector2D apart = project(pieceNamed(pair.piece)->position()) - off;
        ASSERT_GT(apart.x * apart.x + apart.y * apart.y, 45.0f * 45.0f) << String(pair.piece).toUtf8();
    }
    click(off);
    EXPECT_FALSE(secondsUntil([&] { return monkey->isInInteraction(Symbol(u"placePearl")); }, 1.0f))
        << interactionOf(*monkey);
    if (monkey->firstHeld() != circle) {
        ASSERT_TRUE(pickUp(*monkey, *circle)) << interactionOf(*monkey);
    }

    // The circle's pearl taken to the gazebo (the crescent's piece) stays.
    ASSERT_TRUE(clickBeside(*monkey, *pieceNamed(u"gazebo"))) << interactionOf(*monkey);
    EXPECT_EQ(monkey->firstHeld(), circle);
    EXPECT_EQ(pieceNamed(u"gazebo")->state(), item::ItemPalacePiece::RUINED);

    for (const PalacePair& pair : PALACE) {
        SCOPED_TRACE(String(pair.piece).toUtf8());
        // Held, the circle's pearl is no longer one of the island's items.
        item::Item* held = monkey->firstHeld();
        item::Item* pearl = held && held->definitionName() == Symbol(pair.pearl) ? held : itemNamed(pair.pearl);
        ASSERT_NE(pearl, nullptr);
        if (pearl != held) {
            ASSERT_TRUE(pickUp(*monkey, *pearl)) << interactionOf(*monkey);
        }
        item::ItemPalacePiece* piece = pieceNamed(pair.piece);
        ASSERT_TRUE(clickBeside(*monkey, *piece)) << interactionOf(*monkey);
        EXPECT_EQ(monkey->firstHeld(), nullptr);
        EXPECT_TRUE(itemsOf(pair.pearl).empty()) << "the pearl is used up";
        EXPECT_NE(piece->state(), item::ItemPalacePiece::RUINED);
        ASSERT_TRUE(secondsUntil([&] { return piece->state() == item::ItemPalacePiece::REPAIRED; }, 5.0f));
    }

    ASSERT_TRUE(secondsUntil([&] { return director->state() == 1; }, 5.0f));
    EXPECT_TRUE(monkey->isInInteraction(Symbol(u"admirePalace"))) << interactionOf(*monkey);
    EXPECT_FALSE(directorDraws()) << "the glows or the instruction outlive the quest";
    const std::string next = taskAfter(u"repairPalace");
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen() << " " << currentTaskName();
    EXPECT_EQ(currentTaskName(), next);
    island::Island* coral = island::Islands::instance().islandNamed(Symbol(u"coralCastle"));
    ASSERT_NE(coral, nullptr);
    for (const PalacePair& pair : PALACE) {
        auto* piece = dynamic_cast<item::ItemPalacePiece*>(coral->firstItemNamed(Symbol(pair.piece)));
        ASSERT_NE(piece, nullptr) << String(pair.piece).toUtf8();
        EXPECT_EQ(piece->state(), item::ItemPalacePiece::REPAIRED) << String(pair.piece).toUtf8();
    }
}

}  // namespace marova2_testing
