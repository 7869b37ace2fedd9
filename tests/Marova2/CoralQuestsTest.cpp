// The story's quests on the coral castle, in process on data/, each from a
// profile saved at its task: the sunken palace raised again by the pearls of
// its six pieces. The player fills the task's chest with purchases in the
// island's shop, the chest brings the quest's things, and the quest is
// played by the player's clicks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marova2/StoryPlays.h"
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

class CoralQuestsTest : public StoryPlayer {
protected:
    static std::string currentDefinition() {
        return island::Islands::instance().currentIsland()->definition()->name().toString().toUtf8();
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
    ASSERT_TRUE(playRepairPalace());
    EXPECT_EQ(questDirector()->state(), 1);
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
