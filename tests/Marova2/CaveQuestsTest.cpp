// The glow-worm cave's quests, in process on data/, each from a profile
// saved at its task: the fireflies woken one by one that gather under a big
// glow, the crystals the mallet breaks out of the cave's boulders, and the
// rockets whose flight wakes the waterfall. The player fills the task's chest
// with purchases in the cave's shop,
// the chest brings the quest's things, and the quest is played by the
// player's clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Marova2/StoryFixture.h"
#include "Marova2/StoryPlays.h"
#include "interaction/DirectorCaveFireflies.h"
#include "interaction/DirectorRevealCrystals.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "island/IslandDefinition.h"
#include "item/Item.h"
#include "item/ItemFirefly.h"
#include "item/ItemQuestScenery.h"
#include "metagame/TaskChest.h"
#include "texture/Texture.h"
#include "user/Profile.h"
#include "video/VideoTesting.h"

namespace marova2_testing {

namespace {

// Where the purchases are put down: on the cave's floor at the front.
const math::Vector2D PUT_DOWN_LEFT(300.0f, 200.0f);
const math::Vector2D PUT_DOWN_RIGHT(500.0f, 200.0f);

// The colours, as the recording canvas keeps them, of the chest's firefly
// glow and of the firefly's shell.
constexpr std::uint8_t CHEST_GLOW[3] = {170, 255, 110};
constexpr std::uint8_t FIREFLY_SHELL[3] = {60, 50, 40};

bool holdsColor(const std::vector<video_testing::RecordedBatch>& batches, const std::uint8_t (&rgb)[3]) {
    for (const video_testing::RecordedBatch& batch : batches)
        for (const video_testing::RecordedVertex& vertex : batch.vertices)
            if (vertex.alpha() > 0 && vertex.red() == rgb[0] && vertex.green() == rgb[1] && vertex.blue() == rgb[2])
                return true;
    return false;
}

std::size_t nonSpaceCharacters(const String& text) {
    const std::string bytes = text.toUtf8();
    return static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), [](char c) { return c != ' '; }));
}

}  // namespace

class CaveQuestsTest : public StoryPlayer {
protected:
    static std::string islandName() { return island().definition()->name().toString().toUtf8(); }

    // Two beach balls (20 each) bought in the cave's shop and put down, which
    // fill a chest of 40 sand dollars; back in the cave the chest comes up.
    // Whether it throws out the task's things (the first of them in flight
    // for a moment).
    bool fillTheChestWithTwoBalls() {
        if (!buyNamedFromDock(1, u"beachBall", PUT_DOWN_LEFT)) return false;
        if (!buyNamedFromDock(1, u"beachBall", PUT_DOWN_RIGHT)) return false;
        // The shop left as leaveTheShop does, but watched from the start: the
        // chest comes up on the way back.
        if (isPageOpen(u"shopToucanDialogTaskReady")) clickWidget(u"shopToucanDialogTaskReady", u"ok");
        clickWidget(u"shop", u"done");
        return secondsUntil(
                   [] {
                       metagame::TaskChest* chest = island().taskChest();
                       return chest && !chest->flights().empty() && chest->flights().front().time > 0.3f;
                   },
                   20.0f)
            .has_value();
    }

    // What the director alone draws in this frame.
    std::vector<video_testing::RecordedBatch> drawnBy(interaction::Director& director) {
        canvas->batches.clear();
        director.draw(*canvas);
        canvas->flushBatch();
        return canvas->batches;
    }
    static std::size_t vertexCountOf(const std::vector<video_testing::RecordedBatch>& batches, const char16_t* texture) {
        std::size_t count = 0;
        for (const video_testing::RecordedBatch& batch : batches)
            if (batch.texture && batch.texture->name() == Symbol(texture)) count += batch.vertices.size();
        return count;
    }
};

// The fireflies' task: it opens the cave and gives the bubble-chain game's
// key; the chest's fireflies fly
// out as glows and come to rest on the cave's floor; each click wakes one
// and the instruction counts down to the last one's text; the woken swarm
// gathers for 8 s, the big glow fading in over its last seconds; the four
// animals admire it, the task completes, and "Close" lets the fireflies go.
TEST_F(CaveQuestsTest, ClickedFirefliesWakeOneByOneAndGatherUnderTheBigGlowThatTheAnimalsAdmire) {
    ASSERT_TRUE(startAtTask(u"caveFireflies")) << currentTaskName();
    EXPECT_TRUE(player()->hasKey(Symbol(u"pufferPopper")));
    EXPECT_FALSE(player()->isGameRevealed(Symbol(u"pufferPopper")));
    EXPECT_TRUE(player()->hasAccessToIsland(Symbol(u"glowwormCave")));
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    EXPECT_EQ(islandName(), "glowwormCave");
    ASSERT_TRUE(fillTheChestWithTwoBalls()) << currentScreen();

    // In flight, a firefly is its chest glow, never its resting body.
    canvas->batches.clear();
    island().taskChest()->render(*canvas);
    canvas->flushBatch();
    EXPECT_TRUE(holdsColor(canvas->batches, CHEST_GLOW));
    EXPECT_FALSE(holdsColor(canvas->batches, FIREFLY_SHELL));
    ASSERT_TRUE(secondsUntil([] { return currentScreen() == "task"; }, 20.0f)) << currentScreen();

    ASSERT_TRUE(secondsUntil([] { return itemsOf(u"fireflyGreen").size() == 5; }, 10.0f));
    auto* director = dynamic_cast<interaction::DirectorCaveFireflies*>(island().interactionManager().director());
    ASSERT_NE(director, nullptr);
    ASSERT_TRUE(secondsUntil([&] { return currentScreen() == "task" && director->lazyCount() == 5; }, 10.0f))
        << currentScreen() << " " << director->lazyCount();
    EXPECT_EQ(director->state(), 0);

    // The instruction counts the resting fireflies; one glyph is drawn for
    // each of its letters, so the last one's text shows by its length.
    const String countFormat = interaction::QuestDirector::settingText(Symbol(u"clickFireflies"));
    const String lastText = interaction::QuestDirector::settingText(Symbol(u"clickLastFirefly"));
    ASSERT_GT(countFormat.numChars(), 0u);
    ASSERT_GT(lastText.numChars(), 0u);
    const std::size_t glyphVertices = vertexCountOf(drawnBy(*director), u"fontGlyphs");
    const std::size_t countLetters = nonSpaceCharacters(interaction::QuestDirector::countText(countFormat, 5));
    ASSERT_GT(glyphVertices, 0u);
    ASSERT_EQ(glyphVertices % countLetters, 0u) << glyphVertices << " " << countLetters;
    const std::size_t perGlyph = glyphVertices / countLetters;

    for (std::int32_t resting = 5; resting > 0; --resting) {
        SCOPED_TRACE(resting);
        EXPECT_EQ(director->lazyCount(), resting);
        if (resting == 1) {
            EXPECT_EQ(vertexCountOf(drawnBy(*director), u"fontGlyphs"), perGlyph * nonSpaceCharacters(lastText));
        }
        item::ItemFirefly* sleeper = nullptr;
        for (item::ItemFirefly* firefly : director->fireflies())
            if (firefly->state() == item::ItemFirefly::LAZY) sleeper = firefly;
        ASSERT_NE(sleeper, nullptr);
        click(project(sleeper->position() + math::Vector3D(0.0f, 5.0f, 0.0f)));
        // The last one wakes straight into the gathering swarm.
        EXPECT_EQ(sleeper->state(), resting > 1 ? item::ItemFirefly::FOLLOWING_MOUSE : item::ItemFirefly::CONTROLLED);
        EXPECT_EQ(director->lazyCount(), resting - 1);
        play(0.5f);
    }

    // The swarm gathers for 8 s; the big glow shows only over its last part.
    ASSERT_TRUE(secondsUntil([&] { return director->state() == 1; }, 1.0f));
    for (item::ItemFirefly* firefly : director->fireflies())
        EXPECT_EQ(firefly->state(), item::ItemFirefly::CONTROLLED);
    EXPECT_EQ(vertexCountOf(drawnBy(*director), u"fontGlyphs"), 0u);
    play(1.0f);
    EXPECT_EQ(vertexCountOf(drawnBy(*director), u"animalPartDisc"), 0u) << "no big glow yet";
    ASSERT_TRUE(secondsUntil([&] { return director->timeInState() > interaction::DirectorCaveFireflies::GATHER_SECONDS - 0.5f; },
                             10.0f));
    EXPECT_EQ(director->state(), 1);
    EXPECT_GT(vertexCountOf(drawnBy(*director), u"animalPartDisc"), 0u) << "the big glow";
    const float gathered = director->timeInState();
    ASSERT_TRUE(secondsUntil([&] { return director->state() == 2; }, 1.0f));
    EXPECT_GE(gathered, interaction::DirectorCaveFireflies::GATHER_SECONDS - 0.5f);

    // The animals admire the ring; the task completes; "Close" sends the
    // fireflies off as ordinary ones, which fade away by themselves.
    for (const char16_t* name : {u"monkey", u"crab", u"hannah", u"horatio"}) {
        animal::Animal* animal = animalNamed(name);
        ASSERT_NE(animal, nullptr) << String(name).toUtf8();
        EXPECT_EQ(interactionOf(*animal), "admireFireflies") << String(name).toUtf8();
    }
    EXPECT_EQ(vertexCountOf(drawnBy(*director), u"fontGlyphs"), 0u);
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen();
    EXPECT_EQ(currentTaskName(), taskAfter(u"caveFireflies"));
    EXPECT_EQ(islandName(), "glowwormCave");
    const std::vector<item::Item*> released = itemsOf(u"fireflyGreen");
    EXPECT_EQ(released.size(), 5u);
    for (item::Item* firefly : released) {
        auto* flying = dynamic_cast<item::ItemFirefly*>(firefly);
        ASSERT_NE(flying, nullptr);
        EXPECT_EQ(flying->state(), item::ItemFirefly::FLYING);
        EXPECT_FALSE(flying->isSpecial());
    }
    // Past the next task's film the cave plays on, and they are gone in a minute.
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    EXPECT_TRUE(secondsUntil([] { return itemsOf(u"fireflyGreen").empty(); }, 65.0f)) << itemsOf(u"fireflyGreen").size();
}

// The crystals' task: the mallet comes out of the chest; picked up, each
// click on a boulder swings it: the first blow cracks the boulder, the
// second breaks it open on its crystal. The instruction counts the boulders
// left down to the last one's text; with all four open the animals admire
// the crystals, and "Close" takes the mallet away while the crystals stay.
TEST_F(CaveQuestsTest, TheMalletBreaksTheFourBouldersOpenOnTheirCrystals) {
    ASSERT_TRUE(startAtTask(u"caveCrystals")) << currentTaskName();
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    EXPECT_EQ(islandName(), "glowwormCave");
    ASSERT_TRUE(fillTheChestWithTwoBalls()) << currentScreen();
    ASSERT_TRUE(secondsUntil([] { return currentScreen() == "task" && itemNamed(u"mallet"); }, 20.0f)) << currentScreen();
    auto* director = dynamic_cast<interaction::DirectorRevealCrystals*>(island().interactionManager().director());
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->state(), 0);
    EXPECT_EQ(director->unbrokenBoulders(), 4);

    const String countFormat = interaction::QuestDirector::settingText(Symbol(u"breakBoulders"));
    const String lastText = interaction::QuestDirector::settingText(Symbol(u"breakLastBoulder"));
    const std::size_t glyphVertices = vertexCountOf(drawnBy(*director), u"fontGlyphs");
    const std::size_t countLetters = nonSpaceCharacters(interaction::QuestDirector::countText(countFormat, 4));
    ASSERT_GT(glyphVertices, 0u);
    ASSERT_EQ(glyphVertices % countLetters, 0u) << glyphVertices << " " << countLetters;
    const std::size_t perGlyph = glyphVertices / countLetters;

    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    item::Item* mallet = itemNamed(u"mallet");
    clickWorld(mallet->position() + math::Vector3D(0.0f, 10.0f, 0.0f));
    ASSERT_TRUE(secondsUntil([&] { return monkey->firstHeld() == mallet; }, 20.0f)) << interactionOf(*monkey);

    const char16_t* const boulders[] = {u"crystalBoulderMedium", u"crystalBoulderLeft", u"crystalBoulderRight",
                                        u"crystalBoulderLarge"};
    std::int32_t left = 4;
    for (const char16_t* name : boulders) {
        SCOPED_TRACE(String(name).toUtf8());
        auto* boulder = dynamic_cast<item::ItemCrystalBoulder*>(itemNamed(name));
        ASSERT_NE(boulder, nullptr);
        EXPECT_EQ(director->unbrokenBoulders(), left);
        if (left == 1) {
            EXPECT_EQ(vertexCountOf(drawnBy(*director), u"fontGlyphs"), perGlyph * nonSpaceCharacters(lastText));
        } else {
            EXPECT_EQ(vertexCountOf(drawnBy(*director), u"fontGlyphs"),
                      perGlyph * nonSpaceCharacters(interaction::QuestDirector::countText(countFormat, left)));
        }
        for (const std::int32_t after : {item::ItemCrystalBoulder::CRACKED, item::ItemCrystalBoulder::CRYSTAL_REVEALING}) {
            ASSERT_TRUE(secondsUntil([&] {
                interaction::Interaction* doing = monkey->currentInteraction();
                return !doing || doing->interruptibleAtLevel2();
            }, 20.0f));
            clickWorld(boulder->position() + math::Vector3D(0.0f, 10.0f, 0.0f));
            ASSERT_TRUE(secondsUntil([&] { return boulder->state() >= after; }, 20.0f))
                << boulder->state() << " " << interactionOf(*monkey);
            EXPECT_EQ(boulder->state(), after);
        }
        --left;
        if (left > 0) {
            EXPECT_EQ(director->state(), 0);
        }
    }

    // Every boulder open: the admire, then the task done; the mallet goes,
    // the crystals stay revealed.
    ASSERT_TRUE(secondsUntil([&] { return director->state() == 1; }, 5.0f));
    EXPECT_EQ(vertexCountOf(drawnBy(*director), u"fontGlyphs"), 0u);
    EXPECT_EQ(interactionOf(*monkey), "admireCrystals");
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen();
    EXPECT_EQ(currentTaskName(), taskAfter(u"caveCrystals"));
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    play(1.0f);
    island::Islands& islands = island::Islands::instance();
    const island::Island& cave = *islands.island(islands.indexOfDefinition(Symbol(u"glowwormCave")));
    std::vector<item::Item*> found;
    cave.itemsNamed(Symbol(u"mallet"), found);
    EXPECT_TRUE(found.empty());
    for (const char16_t* name : boulders) {
        cave.itemsNamed(Symbol(name), found);
        ASSERT_EQ(found.size(), 1u) << String(name).toUtf8();
        auto* boulder = dynamic_cast<item::ItemCrystalBoulder*>(found.front());
        ASSERT_NE(boulder, nullptr);
        // The last one's burst is cut short when the story moves on to
        // another island: it glows on, and ends its burst when the cave is
        // next in play.
        EXPECT_GE(boulder->state(), item::ItemCrystalBoulder::CRYSTAL_REVEALING) << String(name).toUtf8();
    }
}

// The waterfall's task: the chest brings the launcher with its five rockets
// out of order; each pair of neighbours the player picks changes places
// under the monkey's hands, and once they stand red, green, blue, purple,
// yellow the launcher fires all five. The instruction shows only while the
// rockets are arranged; the animals admire the waterfall; completing the
// task takes the launcher away, and the waterfall flows from the next task on.
TEST_F(CaveQuestsTest, SwappedNeighboursPutTheRocketsInOrderAndTheLauncherFiresAllFive) {
    ASSERT_TRUE(startAtTask(u"startWaterfall")) << currentTaskName();
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    EXPECT_EQ(islandName(), "glowwormCave");
    EXPECT_FALSE(item::ItemCaveWaterfall::isStarted());
    StartWaterfallSeen seen;
    ASSERT_TRUE(playStartWaterfall(&seen));

    // Every swap exchanged two neighbours and nothing else, and the last
    // left them in their order. The delivery has six pairs out of order: six swaps.
    std::vector<std::string> before = {"rocketPurple", "rocketBlue", "rocketRed", "rocketYellow", "rocketGreen"};
    for (const std::vector<std::string>& after : seen.orders) {
        ASSERT_EQ(after.size(), before.size());
        std::vector<std::size_t> moved;
        for (std::size_t slot = 0; slot < after.size(); ++slot)
            if (after[slot] != before[slot]) moved.push_back(slot);
        ASSERT_EQ(moved.size(), 2u);
        EXPECT_EQ(moved[1], moved[0] + 1);
        EXPECT_EQ(after[moved[0]], before[moved[1]]);
        EXPECT_EQ(after[moved[1]], before[moved[0]]);
        before = after;
    }
    EXPECT_EQ(seen.orders.size(), 6u);
    EXPECT_EQ(before, (std::vector<std::string>{"rocketRed", "rocketGreen", "rocketBlue", "rocketPurple", "rocketYellow"}));
    EXPECT_EQ(seen.rocketsFlown, 5u);

    // Arranging with its instruction, then the admire without it.
    ASSERT_EQ(seen.states.size(), 2u);
    EXPECT_EQ(seen.states[0], std::make_pair(0, true));
    EXPECT_EQ(seen.states[1], std::make_pair(1, false));
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    EXPECT_EQ(interactionOf(*monkey), "admireWaterfall");

    // "Close" on the quest log completes the task: the director's last
    // state, without its instruction, the launcher taken away; the next
    // task's film opens.
    interaction::QuestDirector* director = questDirector();
    ASSERT_NE(director, nullptr);
    EXPECT_FALSE(item::ItemCaveWaterfall::isStarted());
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen();
    EXPECT_EQ(currentTaskName(), taskAfter(u"startWaterfall"));
    EXPECT_TRUE(item::ItemCaveWaterfall::isStarted());
    // The story has gone on to another island; the cave keeps its director
    // as the quest left it, and no launcher.
    island::Islands& islands = island::Islands::instance();
    island::Island& cave = *islands.island(islands.indexOfDefinition(Symbol(u"glowwormCave")));
    ASSERT_EQ(cave.interactionManager().director(), director);
    EXPECT_EQ(director->state(), 2);
    EXPECT_FALSE(waterfallInstructionDrawn(*director));
    std::vector<item::Item*> found;
    cave.itemsNamed(Symbol(u"rocketLauncher"), found);
    for (item::Item* launcher : found) EXPECT_TRUE(launcher->isMarkedForRemoval());
}

}  // namespace marova2_testing
