// The jellyfish dance on the coral castle, in process on data/, from a
// profile saved at its task: the task opens the coral castle and the fish
// swap; the chest's five jellyfish, clicked until all swim above the
// mermaid's shimmering line, dance along their path and are admired.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Marova2/StoryPlays.h"
#include "animal/Animal.h"
#include "interaction/DirectorJellyfishDance.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/ItemJellyfish.h"
#include "metagame/Task.h"
#include "user/Profile.h"
#include "video/VideoTesting.h"

namespace marova2_testing {

namespace {

// Whether a vertex drawn with some opacity lies in the window rectangle
// (left, bottom, right, top). Both rectangles below stay left of the
// mermaid, who is drawn at x 750 and no further left than x 690.
bool visibleIn(const std::vector<video_testing::RecordedBatch>& batches, float left, float bottom, float right,
               float top) {
    for (const video_testing::RecordedBatch& batch : batches)
        for (const video_testing::RecordedVertex& vertex : batch.vertices)
            if (vertex.alpha() > 0 && vertex.x >= left && vertex.x <= right && vertex.y >= bottom && vertex.y <= top)
                return true;
    return false;
}

// The shimmering line (x 20 to 780, y 400 to 404) and the instruction
// centred at (400, 420).
bool lineShows(const std::vector<video_testing::RecordedBatch>& batches) {
    return visibleIn(batches, 20.0f, 399.5f, 640.0f, 404.5f);
}
bool instructionShows(const std::vector<video_testing::RecordedBatch>& batches) {
    return visibleIn(batches, 150.0f, 408.0f, 640.0f, 440.0f);
}

// What the test saw of the director, frame by frame.
struct DanceSeen {
    std::vector<std::int32_t> states;   // each state entered, in order
    float lineFirstShown = -1.0f;       // the time into state 0 the line first showed
    float instructionFirstShown = -1.0f;
    bool shownBeforeTwoSeconds = false;
    bool instructionOutsideRaising = false;
    bool raisedWhenTheDanceBegan = false;
    float danceSeconds = 0.0f;
    float danceLeft = 800.0f, danceRight = 0.0f;   // the window x the dancers reached
};

}  // namespace

class JellyfishDanceQuestTest : public StoryPlayer {
protected:
    static std::string currentDefinition() { return island().definition()->name().toString().toUtf8(); }

    std::vector<video_testing::RecordedBatch> drawnBy(interaction::Director& director) {
        canvas->batches.clear();
        director.draw(*canvas);
        canvas->flushBatch();
        return canvas->batches;
    }

    // Records what the director shows in this frame.
    void watch(DanceSeen& seen) {
        auto* director = dynamic_cast<interaction::DirectorJellyfishDance*>(questDirector());
        if (!director) return;
        const std::int32_t state = director->state();
        const bool entered = seen.states.empty() || seen.states.back() != state;
        if (entered) seen.states.push_back(state);
        const auto drawn = drawnBy(*director);
        const float t = director->timeInState();
        if (state == 0) {
            if (lineShows(drawn) && seen.lineFirstShown < 0.0f) seen.lineFirstShown = t;
            if (instructionShows(drawn) && seen.instructionFirstShown < 0.0f) seen.instructionFirstShown = t;
            if ((lineShows(drawn) || instructionShows(drawn)) && t <= 2.0f) seen.shownBeforeTwoSeconds = true;
        } else if (lineShows(drawn) || instructionShows(drawn)) {
            seen.instructionOutsideRaising = true;
        }
        if (state == 1) {
            if (entered)
                seen.raisedWhenTheDanceBegan = std::all_of(director->jellyfish().begin(), director->jellyfish().end(),
                                                           [](const item::ItemJellyfish* one) { return one->isRaised(); });
            seen.danceSeconds = t;
            for (const item::ItemJellyfish* one : director->jellyfish()) {
                const float x = project(one->position()).x;
                seen.danceLeft = std::min(seen.danceLeft, x);
                seen.danceRight = std::max(seen.danceRight, x);
            }
        }
    }
};

// The task opens the coral castle and gives the fish swap's key (a new
// player has neither). The chest brings five jellyfish drifting under the
// line. The line and the instruction show from 2 s into the quest on, and
// only while the jellyfish are being raised; clicks raise every jellyfish
// above the line, they dance along the path, across the screen, for as long
// as it lasts, and the monkey then admires them. "Close" clears the
// jellyfish as the next task's film begins.
TEST_F(JellyfishDanceQuestTest, ClickedJellyfishRiseAboveTheLineDanceAlongThePathAndAreAdmired) {
    newPlayer(u"Newcomer");
    ASSERT_TRUE(reachHomeIsland());
    EXPECT_FALSE(player()->hasKey(Symbol(u"fishSwap")));
    EXPECT_FALSE(player()->hasAccessToIsland(Symbol(u"coralCastle")));
    ASSERT_TRUE(startAtTask(u"jellyfishDance")) << currentTaskName();
    EXPECT_TRUE(player()->hasKey(Symbol(u"fishSwap")));
    EXPECT_TRUE(player()->hasAccessToIsland(Symbol(u"coralCastle")));
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_EQ(currentDefinition(), "coralCastle");

    DanceSeen seen;
    bool wereBelow = false;
    ASSERT_TRUE(playJellyfishDance([&] {
        watch(seen);
        // Before the first click every jellyfish drifts under the line.
        if (seen.states.size() == 1 && !wereBelow) {
            auto* director = dynamic_cast<interaction::DirectorJellyfishDance*>(questDirector());
            wereBelow = director && director->jellyfish().size() == 5u &&
                        std::none_of(director->jellyfish().begin(), director->jellyfish().end(),
                                     [](const item::ItemJellyfish* one) { return one->isRaised(); });
        }
    }));
    EXPECT_TRUE(wereBelow);
    EXPECT_EQ(seen.states, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_FALSE(seen.shownBeforeTwoSeconds);
    EXPECT_GT(seen.lineFirstShown, 2.0f);
    EXPECT_LT(seen.lineFirstShown, 2.2f);
    EXPECT_GT(seen.instructionFirstShown, 2.0f);
    EXPECT_LT(seen.instructionFirstShown, 2.2f);
    EXPECT_FALSE(seen.instructionOutsideRaising);
    EXPECT_TRUE(seen.raisedWhenTheDanceBegan);
    // The path lasts 6 s and carries the circle of dancers across the window.
    EXPECT_GT(seen.danceSeconds, 5.5f);
    EXPECT_GT(seen.danceRight - seen.danceLeft, 400.0f) << seen.danceLeft << " " << seen.danceRight;
    auto* director = dynamic_cast<interaction::DirectorJellyfishDance*>(questDirector());
    ASSERT_NE(director, nullptr);
    for (const item::ItemJellyfish* one : director->jellyfish()) EXPECT_EQ(one->state(), item::ItemJellyfish::DANCE);

    const std::string next = taskAfter(u"jellyfishDance");
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen() << " " << currentTaskName();
    EXPECT_EQ(currentTaskName(), next);
    island::Island* coral = island::Islands::instance().islandNamed(Symbol(u"coralCastle"));
    ASSERT_NE(coral, nullptr);
    std::vector<item::Item*> left;
    coral->itemsNamed(Symbol(u"jellyfish"), left);
    EXPECT_TRUE(left.empty()) << left.size() << " jellyfish outlive the dance";
}

}  // namespace marova2_testing
