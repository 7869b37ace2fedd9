// The banana boat's repair on the danger island, in process on data/, from a
// profile saved at its task: the monkey paints the wreck with its tail under
// the player's mouse while the crew works on the hull, the screen fades to
// black and back in on the repaired boat, and the task's film follows.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "Marova2/StoryPlays.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/Item.h"

namespace marova2_testing {

class BananaBoatQuestTest : public StoryPlayer {};

TEST_F(BananaBoatQuestTest, TheTailPaintsTheWreckWhileTheCrewWorksAndTheScreenFadesInOnTheRepairedBoat) {
    ASSERT_TRUE(startAtTask(u"repairBananaBoat")) << currentTaskName();
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_EQ(island().definition()->name(), Symbol(u"dangerIsland"));
    ASSERT_TRUE(playRepairBananaBoat());
    const BananaBoatSeen& seen = bananaBoatSeen;

    // The mouse steers the tail's tip into the paint, one splash for the dip,
    // and a still mouse over the hull lays no paint.
    EXPECT_GE(seen.tipFromMouse, 0.0f);
    EXPECT_LT(seen.tipFromMouse, 12.0f);
    EXPECT_GE(seen.splashes, 1u);
    EXPECT_EQ(seen.paintedWhileStill, 0.0f);
    EXPECT_TRUE(seen.crewAtWork) << "the crab, hannah and horatio never worked together";
    EXPECT_TRUE(seen.sawnFromLine) << "hannah never sawed from the wreck's line with her saw";

    // Sweeping the mouse every frame sprays paint, never twice within 0.1 s.
    ASSERT_GE(seen.sprays.size(), 10u);
    for (std::size_t i = 1; i < seen.sprays.size(); ++i)
        EXPECT_GE(seen.sprays[i] - seen.sprays[i - 1], 0.1f - 1e-4f) << "spray " << i;

    using Director = interaction::DirectorRepairBananaBoat;
    // (The quest's completion idles everybody as the task's complete screen
    // moves on and the island's director gives way: no frame shows it.)
    EXPECT_EQ(seen.states, (std::vector<std::int32_t>{Director::PAINTING, Director::FADING_OUT, Director::BLACK,
                                                           Director::FADING_IN, Director::CELEBRATING}));
    EXPECT_EQ(seen.instructedIn, (std::set<std::int32_t>{Director::PAINTING}));
    // Black over the window rises to opaque and falls away again.
    ASSERT_FALSE(seen.blackAlphas.empty());
    const auto opaque = std::find(seen.blackAlphas.begin(), seen.blackAlphas.end(), 255);
    ASSERT_NE(opaque, seen.blackAlphas.end());
    EXPECT_TRUE(std::is_sorted(seen.blackAlphas.begin(), opaque));
    EXPECT_LT(seen.blackAlphas.back(), 40);
    EXPECT_TRUE(seen.boatShownAtFadeIn);

    ASSERT_TRUE(closeTheDoneTask()) << currentScreen() << " " << currentTaskName();
    // The quest's things are cleared with it.
    island::Island* danger = island::Islands::instance().islandNamed(Symbol(u"dangerIsland"));
    ASSERT_NE(danger, nullptr);
    for (const char16_t* gone : {u"paint", u"hammer", u"saw", u"sail", u"shipsWheel", u"bananaBoatWrecked"}) {
        std::vector<item::Item*> left;
        danger->itemsNamed(Symbol(gone), left);
        EXPECT_TRUE(left.empty()) << String(gone).toUtf8();
    }
}

}  // namespace marova2_testing
