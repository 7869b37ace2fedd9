#pragma once
// marova2_testing::StoryPlayer: the story's quests played by the player's
// clicks, one method per task, shared by each quest's own test and by the run
// of the whole story.
//
// A play method starts where `reachTaskHome()` leaves a player at the start of
// its task (the task's island on the home screen, the chest still to fill) and
// returns once the task is complete, before its complete screen is closed
// (`closeTheDoneTask()` follows). It buys what the chest needs from the
// island's docks; the caller makes sure the player has the sand dollars.
// A quest test adds its own checks around or inside the same steps. The
// fishing clicks (FishingClicks) come with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Marova2/FishingClicks.h"
#include "Marova2/StoryFixture.h"
#include "animal/Animal.h"
#include "animal/Behavior.h"
#include "animal/Monkey.h"
#include "animal/Tail.h"
#include "framework/Input.h"
#include "gui/Label.h"
#include "interaction/DirectorCaveFireflies.h"
#include "interaction/DirectorClearSpiders.h"
#include "interaction/DirectorHatchTurtles.h"
#include "interaction/DirectorJellyfishDance.h"
#include "interaction/DirectorRepairBananaBoat.h"
#include "interaction/DirectorRevealCrystals.h"
#include "interaction/DirectorSearchShipwreck.h"
#include "interaction/DirectorWindSong.h"
#include "interaction/Interaction.h"
#include "interaction/TreasureQuestDirector.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "item/ItemBananaBoatWrecked.h"
#include "item/ItemCannonFlower.h"
#include "item/ItemFirefly.h"
#include "item/ItemFish.h"
#include "item/ItemGull.h"
#include "item/ItemJellyfish.h"
#include "item/ItemPalacePiece.h"
#include "item/ItemPet.h"
#include "item/ItemQuestScenery.h"
#include "item/ItemRaft.h"
#include "item/ItemRocket.h"
#include "item/ItemSpider.h"
#include "metagame/Task.h"
#include "metagame/TaskChest.h"
#include "microgame/MicrogameManager.h"
#include "microgame/PirateScrolls.h"
#include "microgame/PirateScrollsLevel.h"
#include "microgame/Scroll.h"
#include "texture/Texture.h"
#include "video/Camera.h"
#include "video/VideoTesting.h"

namespace marova2_testing {

class StoryPlayer : public FishingClicks<StoryFixture> {
protected:
    // ---- settleOutsetIsland ----
    // The first fun thing bought fills the chest; the chest brings the ball,
    // a click on it has the monkey pick it up and a click on the crab has it
    // thrown: the task is done.
    ::testing::AssertionResult playSettleOutsetIsland() {
        if (!buyFromDock(FUN, 0, math::Vector2D(400.0f, 410.0f))) return ::testing::AssertionFailure() << "nothing bought";
        leaveTheShop();
        if (!secondsUntil([] { return currentScreen() == "task" && deliveredOf(u"beachBall"); }, 20.0f))
            return ::testing::AssertionFailure() << "no ball from the chest: " << currentScreen();
        play(2.0f);   // the ball lands
        item::Item* ball = deliveredOf(u"beachBall");
        animal::Animal* monkey = animalNamed(u"monkey");
        if (!ball || !monkey) return ::testing::AssertionFailure() << "no ball or no monkey";
        if (!animalFree(*monkey)) return ::testing::AssertionFailure() << "the monkey is busy: " << interactionOf(*monkey);
        clickWorld(ball->position());
        if (!secondsUntil([&] { return monkey->firstHeld() == ball && !monkey->isInInteraction(Symbol(u"pickUpItem")); },
                          20.0f))
            return ::testing::AssertionFailure() << "the ball not picked up: " << interactionOf(*monkey);
        clickWorld(animalNamed(u"crab")->nodePosition(Symbol(u"head")));
        if (!secondsUntil([] { return currentTask()->state() >= metagame::Task::COMPLETING; }, 30.0f))
            return ::testing::AssertionFailure() << "the ball never thrown: " << interactionOf(*monkey);
        return ::testing::AssertionSuccess();
    }
    // ---- end of settleOutsetIsland ----

    // ---- forgetMeNot ----
    // Where the home island's purchases are put down: on the grass at the front.
    static math::Vector2D homePutDown(bool left) { return math::Vector2D(left ? 300.0f : 500.0f, 200.0f); }
    // The shovel (25) and the ball (20) bought and put down fill the home
    // island's chests of 40 sand dollars.
    bool fillTheChestWithAShovelAndABall() {
        return fillTheChestWith(u"shovel", homePutDown(true), u"beachBall", homePutDown(false));
    }
    // The chest brings the cauldron and three forget-me-nots; each flower: a
    // click picks it up, a click on the cauldron throws it in. The brew
    // bursts into its cloud and the monkey admires it.
    ::testing::AssertionResult playForgetMeNot() {
        if (!fillTheChestWithAShovelAndABall()) return ::testing::AssertionFailure() << "the chest: " << currentScreen();
        const auto flowers = [] {
            std::vector<item::Item*> brought;
            for (item::Item* flower : itemsOf(u"forgetMeNot"))
                if (flower->isTaskDelivery()) brought.push_back(flower);
            return brought;
        };
        if (!secondsUntil([&] { return flowers().size() == 3 && itemNamed(u"cauldron"); }, 10.0f))
            return ::testing::AssertionFailure() << "no cauldron and three flowers";
        item::Item* cauldron = itemNamed(u"cauldron");
        interaction::QuestDirector* director = questDirector();
        if (!director) return ::testing::AssertionFailure() << "no quest";
        EXPECT_EQ(director->name(), Symbol(u"cookForgetMeNots"));
        EXPECT_EQ(director->state(), 0);
        EXPECT_TRUE(questDrawsAnything()) << "no instruction while the flowers lie there";
        animal::Animal* monkey = animalNamed(u"monkey");
        for (unsigned thrown = 0; thrown < 3; ++thrown) {
            if (flowers().empty()) return ::testing::AssertionFailure() << "no flower left at " << thrown;
            item::Item* flower = flowers().front();
            clickWorld(flower->position() + math::Vector3D(0.0f, 10.0f, 0.0f));
            if (!secondsUntil([&] { return monkey->firstHeld() == flower; }, 20.0f))
                return ::testing::AssertionFailure() << "flower " << thrown << " not picked up: " << interactionOf(*monkey);
            clickWorld(cauldron->position() + math::Vector3D(0.0f, 20.0f, 0.0f));
            if (!secondsUntil([&] { return monkey->firstHeld() == nullptr; }, 20.0f))
                return ::testing::AssertionFailure() << "flower " << thrown << " not thrown: " << interactionOf(*monkey);
        }
        if (!secondsUntil([&] { return director->state() == 1; }, 15.0f))
            return ::testing::AssertionFailure() << "no brew: " << director->state();
        EXPECT_NE(itemNamed(u"forgetMeNotVapor"), nullptr);
        EXPECT_FALSE(questDrawsAnything()) << "the instruction outlives the quest";
        EXPECT_TRUE(hannahAndHoratioCelebrate());
        return ::testing::AssertionSuccess();
    }
    // ---- end of forgetMeNot ----

    // ---- digCannon ----
    // The chest's shovel picked up by a click; each click on the beach digs:
    // a sand dollar, then ten, then the ship's cannon, each find's page
    // closed by its "OK"; the monkey admires the cannon. The finds' names,
    // as their pages showed them.
    std::vector<std::string> cannonFinds;
    ::testing::AssertionResult playDigCannon() {
        if (!fillTheChestWithAShovelAndABall()) return ::testing::AssertionFailure() << "the chest: " << currentScreen();
        if (!secondsUntil([] { return deliveredOf(u"shovel") != nullptr; }, 10.0f))
            return ::testing::AssertionFailure() << "no shovel from the chest";
        interaction::QuestDirector* director = questDirector();
        if (!director) return ::testing::AssertionFailure() << "no quest";
        EXPECT_EQ(director->name(), Symbol(u"digCannon"));
        EXPECT_TRUE(questDrawsAnything()) << "no instruction while the cannon lies buried";
        item::Item* brought = deliveredOf(u"shovel");
        animal::Animal* monkey = animalNamed(u"monkey");
        clickWorld(brought->position() + math::Vector3D(0.0f, 20.0f, 0.0f));
        if (!secondsUntil([&] { return monkey->firstHeld() == brought; }, 20.0f))
            return ::testing::AssertionFailure() << "the shovel not picked up: " << interactionOf(*monkey);
        // On the beach in front of the grass, a new spot each time.
        const math::Vector3D digs[] = {{-60.0f, 30.0f, 220.0f}, {40.0f, 30.0f, 230.0f}, {-130.0f, 30.0f, 200.0f}};
        cannonFinds.clear();
        for (const math::Vector3D& spot : digs) {
            EXPECT_EQ(director->state(), 0);
            if (!animalFree(*monkey)) return ::testing::AssertionFailure() << "busy: " << interactionOf(*monkey);
            clickWorld(spot);
            if (!secondsUntil([] { return currentScreen() == "itemDiscovered"; }, 30.0f))
                return ::testing::AssertionFailure() << "nothing found: " << interactionOf(*monkey);
            auto* name = dynamic_cast<GUI::Label*>(widget(u"itemDiscovered", u"itemName"));
            cannonFinds.push_back(name ? name->text().text().toUtf8() : std::string("(no label)"));
            play(3.0f);   // the find comes up under its page
            clickWidget(u"itemDiscovered", u"ok");
            if (!secondsUntil([&] { return currentScreen() == "task" && !monkey->isInInteraction(Symbol(u"dig")); },
                              30.0f))
                return ::testing::AssertionFailure() << "the find's page stays: " << currentScreen();
        }
        if (!secondsUntil([&] { return director->state() == 1; }, 10.0f))
            return ::testing::AssertionFailure() << "no cannon admired: " << director->state();
        EXPECT_TRUE(hannahAndHoratioCelebrate());
        EXPECT_FALSE(questDrawsAnything()) << "the instruction outlives the quest";
        return ::testing::AssertionSuccess();
    }
    // ---- end of digCannon ----

    // ---- catchMoby ----
    // The deep water off the shoal's left end.
    static math::Vector3D mobySea() { return math::Vector3D(-330.0f, 0.0f, 200.0f); }
    // At the task, on the shoal: the big pole (45) and the small one (20)
    // bought in the shoal's shop fill the chest; back on the island the
    // chest brings the quest's pole and hat. Whether both lie there.
    bool fillTheChestWithTwoPoles() {
        if (!fillTheChestWith(u"fishingPoleBig", math::Vector2D(360.0f, 200.0f), u"fishingPoleSmall",
                              math::Vector2D(460.0f, 200.0f)))
            return false;
        stillOthers();
        return secondsUntil([] { return deliveredOf(u"fishingPoleBig") && deliveredOf(u"fishingHat"); }, 10.0f)
            .has_value();
    }
    // One catch at the player's clicks: a click on the sea sets the monkey
    // fishing (it walks to the beach first), the next casts, and a click
    // once a fish is on the line reels it in; its page's OK closes it. The
    // kind caught (in brackets when the fishing went wrong).
    std::string catchOne(animal::Animal& monkey) {
        if (!cast(monkey, mobySea())) return "(no cast: " + interactionOf(monkey) + ")";
        if (!hook(monkey)) return "(no bite)";
        item::ItemFish* landed = reelIn(monkey, mobySea());
        const std::string caught =
            landed ? landed->definitionName().toNonNullString().toUtf8() : std::string("(nothing landed)");
        clickWidget(u"itemDiscovered", u"ok");
        return caught;
    }
    // The hat put on and the quest's big pole taken by clicks, then catches
    // until the quest ends (the monkey admires Moby): the kinds caught.
    std::vector<std::string> mobyCatches;
    ::testing::AssertionResult playCatchMoby() {
        if (!fillTheChestWithTwoPoles()) return ::testing::AssertionFailure() << "the chest: " << currentScreen();
        auto* director = dynamic_cast<interaction::QuestDirector*>(island().interactionManager().director());
        if (!director) return ::testing::AssertionFailure() << "no quest";
        EXPECT_EQ(director->name(), Symbol(u"catchMoby"));
        EXPECT_TRUE(questDrawsAnything()) << "no instruction while Moby swims free";
        animal::Animal* monkey = animalNamed(u"monkey");
        if (!monkeyTakes(*deliveredOf(u"fishingHat"))) return ::testing::AssertionFailure() << "no hat: " << interactionOf(*monkey);
        EXPECT_TRUE(monkey->hasWornNamed(Symbol(u"fishingHat")));
        item::Item* pole = deliveredOf(u"fishingPoleBig");
        if (!monkeyTakes(*pole)) return ::testing::AssertionFailure() << "no pole: " << interactionOf(*monkey);
        EXPECT_EQ(monkey->firstHeld(), pole);
        mobyCatches.clear();
        while (director->state() == 0) {
            if (mobyCatches.size() >= 6) return ::testing::AssertionFailure() << "no Moby in six catches";
            mobyCatches.push_back(catchOne(*monkey));
            if (mobyCatches.back()[0] == '(') return ::testing::AssertionFailure() << mobyCatches.back();
            if (!secondsUntil([&] { return currentScreen() == "task" || director->state() != 0; }, 5.0f))
                return ::testing::AssertionFailure() << currentScreen();
            secondsUntil([&] { return director->state() != 0; }, mobyCatches.back() == "fishMoby" ? 10.0f : 0.0f);
        }
        EXPECT_TRUE(hannahAndHoratioCelebrate());
        EXPECT_FALSE(questDrawsAnything()) << "the instruction outlives the quest";
        EXPECT_TRUE(secondsUntil([&] { return interactionOf(*monkey) == "admireMoby"; }, 5.0f)) << interactionOf(*monkey);
        return ::testing::AssertionSuccess();
    }
    // ---- end of catchMoby ----

    // ---- snorkelLocket ----
    // A snorkel (30) and a ball bought in the shoal's shop fill the chest of
    // 40 sand dollars; the chest brings the snorkel and the flippers, which
    // the monkey puts on at a click each; three dives where the player
    // clicks the deep water off the shoal's left end: ten sand dollars, a
    // hundred, then the locket, which the monkey admires. The finds' names.
    std::vector<std::string> locketFinds;
    ::testing::AssertionResult playSnorkelLocket() {
        if (!fillTheChestWith(u"snorkel", math::Vector2D(300.0f, 200.0f), u"beachBall", math::Vector2D(500.0f, 200.0f)))
            return ::testing::AssertionFailure() << "the chest: " << currentScreen();
        const char16_t* const gear[] = {u"snorkel", u"flipperLeft", u"flipperRight"};
        if (!secondsUntil([&] { return deliveredOf(gear[0]) && deliveredOf(gear[1]) && deliveredOf(gear[2]); }, 10.0f))
            return ::testing::AssertionFailure() << "no gear from the chest";
        auto* director = dynamic_cast<interaction::TreasureQuestDirector*>(island().interactionManager().director());
        if (!director) return ::testing::AssertionFailure() << "no quest";
        EXPECT_EQ(director->name(), Symbol(u"snorkelLocket"));
        EXPECT_EQ(director->state(), 0);
        EXPECT_TRUE(questDrawsAnything()) << "no instruction while the locket is lost";
        animal::Animal* monkey = animalNamed(u"monkey");
        for (const char16_t* name : gear) {
            item::Item* piece = deliveredOf(name);
            if (!animalFree(*monkey)) return ::testing::AssertionFailure() << "busy: " << interactionOf(*monkey);
            clickWorld(piece->position() + math::Vector3D(0.0f, 3.0f, 0.0f));
            if (!secondsUntil([&] { return monkey->hasWornNamed(Symbol(name)); }, 20.0f))
                return ::testing::AssertionFailure() << String(name).toUtf8() << " not put on: " << interactionOf(*monkey);
        }
        const math::Vector3D dives[] = {{-340.0f, 0.0f, 150.0f}, {-350.0f, 0.0f, 110.0f}, {-330.0f, 0.0f, 190.0f}};
        locketFinds.clear();
        for (unsigned dive = 0; dive < 3; ++dive) {
            EXPECT_EQ(director->state(), 0);
            const math::Vector2D shown = project(dives[dive]);
            EXPECT_TRUE(shown.x > 0.0f && shown.x < 800.0f && shown.y > 0.0f && shown.y < 600.0f) << "in the window";
            EXPECT_GE(island().definition()->waterDepth(dives[dive]), 40.0f);
            clickWorld(dives[dive]);
            EXPECT_EQ(interactionOf(*monkey), "snorkel");
            if (!secondsUntil([] { return currentScreen() == "itemDiscovered"; }, 40.0f))
                return ::testing::AssertionFailure() << "dive " << dive << ": " << interactionOf(*monkey);
            auto* name = dynamic_cast<GUI::Label*>(widget(u"itemDiscovered", u"itemName"));
            locketFinds.push_back(name ? name->text().text().toUtf8() : std::string("(no label)"));
            play(1.0f);
            clickWidget(u"itemDiscovered", u"ok");
            if (!secondsUntil([] { return currentScreen() == "task"; }, 10.0f))
                return ::testing::AssertionFailure() << "the find's page stays: " << currentScreen();
            EXPECT_EQ(director->findCount(), static_cast<std::int32_t>(dive + 1));
        }
        EXPECT_NE(itemNamed(u"locket"), nullptr);
        if (!secondsUntil([&] { return director->state() == 1; }, 10.0f))
            return ::testing::AssertionFailure() << "no locket admired: " << director->state();
        EXPECT_TRUE(hannahAndHoratioCelebrate());
        EXPECT_FALSE(questDrawsAnything()) << "the instruction outlives the quest";
        EXPECT_TRUE(secondsUntil([&] { return interactionOf(*monkey) == "admireLocket"; }, 5.0f)) << interactionOf(*monkey);
        return ::testing::AssertionSuccess();
    }
    // ---- end of snorkelLocket ----

    // ---- searchShipwreck ----
    using ShipwreckQuest = interaction::DirectorSearchShipwreck;
    static ShipwreckQuest* shipwreckQuest() {
        return dynamic_cast<ShipwreckQuest*>(island().interactionManager().director());
    }
    static microgame::pirateScrolls::Level* scrollsLevel() {
        auto* game =
            dynamic_cast<microgame::pirateScrolls::PirateScrolls*>(microgame::MicrogameManager::instance()->current());
        return game ? game->pirateLevel() : nullptr;
    }
    // The shovel (25) and the ball (20) bought in the shoal's shop fill the
    // chest of 40 sand dollars; back on the shoal the chest brings the conch.
    bool fillTheChestForTheConch() {
        return fillTheChestWith(u"shovel", math::Vector2D(300.0f, 200.0f), u"beachBall", math::Vector2D(500.0f, 200.0f)) &&
               secondsUntil([] { return deliveredOf(u"conchShell") != nullptr; }, 10.0f).has_value();
    }
    // The conch clicked: the monkey picks it up and blows it; the turtle
    // swims in and waits. Whether it is waiting.
    bool callTheTurtle(animal::Animal& monkey) {
        item::Item* conch = deliveredOf(u"conchShell");
        if (!conch) return false;
        clickWorld(conch->position() + math::Vector3D(0.0f, 5.0f, 0.0f));
        if (!secondsUntil([&] { return monkey.firstHeld() == conch; }, 20.0f)) return false;
        return secondsUntil([&] { return shipwreckQuest() && shipwreckQuest()->state() == ShipwreckQuest::TURTLE_HERE; },
                            20.0f)
            .has_value();
    }
    // The turtle called by the conch and clicked: the monkey rides it off the
    // screen and the search is the pirate-scrolls microgame; two scrolls
    // found, then "Start over" puts all five back; the five found take the
    // task's photo. The director's states as they came.
    std::vector<std::int32_t> shipwreckStates;
    ::testing::AssertionResult playSearchShipwreck() {
        if (!fillTheChestForTheConch()) return ::testing::AssertionFailure() << "the chest: " << currentScreen();
        if (!shipwreckQuest()) return ::testing::AssertionFailure() << "no quest";
        shipwreckStates.assign(1, shipwreckQuest()->state());
        const auto noteState = [&] {
            if (ShipwreckQuest* now = shipwreckQuest(); now && now->state() != shipwreckStates.back())
                shipwreckStates.push_back(now->state());
        };
        animal::Animal* monkey = animalNamed(u"monkey");
        EXPECT_TRUE(questDrawsAnything()) << "no instruction while the conch lies there";
        if (!callTheTurtle(*monkey)) return ::testing::AssertionFailure() << "no turtle: " << interactionOf(*monkey);
        noteState();
        EXPECT_TRUE(questDrawsAnything()) << "no instruction while the turtle waits";
        item::Item* turtle = itemNamed(u"seaTurtle");
        if (!turtle) return ::testing::AssertionFailure() << "no sea turtle";
        if (!secondsUntil([&] { return turtle->skeletonName() == Symbol(u"itemTurtleIdle"); }, 20.0f))
            return ::testing::AssertionFailure() << "the turtle never waits";
        clickWorld(turtle->position() + math::Vector3D(0.0f, 10.0f, 0.0f));
        bool rode = false, drawnOnTheWay = false;
        if (!secondsUntil([&] {
                noteState();
                rode = rode || monkey->isInInteraction(Symbol(u"rideTurtle"));
                drawnOnTheWay = drawnOnTheWay || (shipwreckQuest()->state() != ShipwreckQuest::TURTLE_HERE &&
                                                   vertexCountOf(drawnBy(*shipwreckQuest()), u"fontGlyphs") > 0);
                return currentScreen() == "microgame";
            }, 60.0f))
            return ::testing::AssertionFailure() << "no microgame: " << interactionOf(*monkey);
        noteState();
        EXPECT_TRUE(rode);
        EXPECT_FALSE(drawnOnTheWay) << "the instruction's text stays as the monkey rides off";
        if (!scrollsLevel() || !scrollsLevel()->isQuest()) return ::testing::AssertionFailure() << "not the quest's scrolls";
        EXPECT_EQ(scrollsLevel()->scrollsRemaining(), 5u);
        const auto findAScroll = [&] {
            microgame::pirateScrolls::Level* level = scrollsLevel();
            const unsigned before = level->scrollsRemaining();
            click(level->camera().project(level->scroll(0)->position()));
            return secondsUntil([&] { return !scrollsLevel() || scrollsLevel()->scrollsRemaining() < before; }, 20.0f)
                .has_value();
        };
        if (!findAScroll() || !findAScroll()) return ::testing::AssertionFailure() << "the first scrolls not found";
        clickWidget(u"microgame", u"startOver");
        play(0.5f);
        if (!scrollsLevel()) return ::testing::AssertionFailure() << "no scrolls after starting over";
        EXPECT_EQ(scrollsLevel()->scrollsRemaining(), 5u);
        for (unsigned found = 0; found < 5; ++found)
            if (!findAScroll()) return ::testing::AssertionFailure() << "scroll " << found << " not found";
        return ::testing::AssertionSuccess();
    }
    // ---- end of searchShipwreck ----

    // ---- hatchTurtles ----
    // Where the shoal's purchases are put down for its turtle and raft tasks.
    static math::Vector2D raftShoalPutDown(bool left) { return math::Vector2D(left ? 330.0f : 470.0f, 170.0f); }
    bool fillTheShoalChest() {
        return fillTheChestWith(u"shovel", raftShoalPutDown(true), u"beachBall", raftShoalPutDown(false));
    }
    static std::vector<item::ItemGull*> gulls() {
        std::vector<item::ItemGull*> found;
        for (item::Item* gull : itemsOf(u"gull"))
            if (auto* kind = dynamic_cast<item::ItemGull*>(gull)) found.push_back(kind);
        return found;
    }
    static std::vector<item::ItemGull*> gullsCarryingTurtles() {
        std::vector<item::ItemGull*> hunters;
        for (item::ItemGull* gull : gulls())
            if (gull->carriedPet() && gull->carriedPet()->definitionName() == Symbol(u"turtle")) hunters.push_back(gull);
        return hunters;
    }
    static item::ItemGull* gullCarryingATurtle() {
        const std::vector<item::ItemGull*> hunters = gullsCarryingTurtles();
        return hunters.empty() ? nullptr : hunters.front();
    }
    // Where the gull shows on the screen: the middle of its body.
    math::Vector2D gullPoint(const item::ItemGull& gull) {
        return project(gull.position() + math::Vector3D(0.0f, 12.0f, 0.0f));
    }
    // The eggs hatch one by one and the babies make for the water's edge
    // while the gulls come for them. The first gull that comes is clicked
    // and smacked away; left alone, the gulls carry babies off, and the
    // quest waits for those while the others reach the water's edge; a
    // click on each gull that carries one drops it, and with every baby at
    // the water's edge the monkey admires them.
    ::testing::AssertionResult playHatchTurtles() {
        if (!fillTheShoalChest()) return ::testing::AssertionFailure() << "the chest: " << currentScreen();
        if (!secondsUntil([] { return itemsOf(u"turtle").size() == 6; }, 10.0f))
            return ::testing::AssertionFailure() << itemsOf(u"turtle").size() << " babies";
        auto* director = dynamic_cast<interaction::DirectorHatchTurtles*>(questDirector());
        if (!director) return ::testing::AssertionFailure() << "no quest";
        EXPECT_EQ(director->state(), 0);
        EXPECT_EQ(director->remainingTurtles(), 6);
        EXPECT_TRUE(questDrawsAnything()) << "no instruction while the babies hatch";

        if (!secondsUntil([] { return !gulls().empty() && gulls().front()->state() == item::ItemGull::GLIDING; }, 20.0f))
            return ::testing::AssertionFailure() << "no gull comes";
        item::ItemGull* first = gulls().front();
        if (!secondsUntil([&] {
                const math::Vector2D at = gullPoint(*first);
                return at.x > 60.0f && at.x < 740.0f && at.y > 60.0f && at.y < 540.0f;
            }, 20.0f))
            return ::testing::AssertionFailure() << "the gull never in view";
        click(gullPoint(*first));
        const std::vector<item::ItemGull*> stayed = gulls();
        EXPECT_NE(std::find(stayed.begin(), stayed.end(), first), stayed.end());
        EXPECT_TRUE(first->state() == item::ItemGull::SMACKED || first->state() == item::ItemGull::TAKE_OFF ||
                    first->state() == item::ItemGull::FLAPPING_AWAY)
            << first->state();

        if (!secondsUntil([] { return gullCarryingATurtle() != nullptr; }, 90.0f))
            return ::testing::AssertionFailure() << "no baby carried off: " << director->remainingTurtles();
        if (!secondsUntil([&] {
                const std::size_t carried = gullsCarryingTurtles().size();
                return carried > 0 && director->remainingTurtles() == static_cast<std::int32_t>(carried);
            }, 90.0f))
            return ::testing::AssertionFailure() << "the others never at the water: " << director->remainingTurtles();
        play(3.0f);
        EXPECT_EQ(director->state(), 0) << "the quest waits for the carried babies";
        EXPECT_EQ(currentScreen(), "task");

        item::ItemGull* hunter = gullCarryingATurtle();
        if (!hunter) return ::testing::AssertionFailure() << "the carried baby is gone";
        click(gullPoint(*hunter));
        EXPECT_EQ(hunter->carriedPet(), nullptr);
        if (!secondsUntil([&] {
                if (item::ItemGull* another = gullCarryingATurtle()) click(gullPoint(*another));
                return director->state() == 1;
            }, 60.0f))
            return ::testing::AssertionFailure() << "babies left: " << director->remainingTurtles();
        for (item::Item* turtle : itemsOf(u"turtle"))
            EXPECT_EQ(dynamic_cast<item::ItemPet*>(turtle)->state(), item::ItemPet::AT_BASE);
        frames(1);
        EXPECT_TRUE(animalNamed(u"monkey")->isInInteraction(Symbol(u"admireTurtles")))
            << interactionOf(*animalNamed(u"monkey"));
        EXPECT_TRUE(animalNamed(u"crab")->isInInteraction(Symbol(u"celebrate"))) << interactionOf(*animalNamed(u"crab"));
        EXPECT_TRUE(hannahAndHoratioCelebrate());
        EXPECT_FALSE(questDrawsAnything()) << "the instruction outlives the quest";
        return ::testing::AssertionSuccess();
    }
    // ---- end of hatchTurtles ----

    // ---- buildRaft ----
    // The monkey brings the crab a barrel at a time: a click picks one up, a
    // click by the crab takes it to the raft's spot, where the crab knocks
    // it onto the raft; the bamboo goes last. The monkey and the crab admire
    // the raft once its fourth part has landed (Hannah and Horatio go on
    // with what they do).
    ::testing::AssertionResult playBuildRaft() {
        if (!fillTheShoalChest()) return ::testing::AssertionFailure() << "the chest: " << currentScreen();
        if (!secondsUntil([] { return itemsOf(u"barrel").size() == 3 && itemsOf(u"bamboo").size() == 1; }, 10.0f))
            return ::testing::AssertionFailure() << "no barrels and bamboo";
        interaction::QuestDirector* director = questDirector();
        if (!director) return ::testing::AssertionFailure() << "no quest";
        EXPECT_EQ(director->name(), Symbol(u"buildRaft"));
        EXPECT_TRUE(questDrawsAnything()) << "no instruction while the parts lie there";
        auto* raft = dynamic_cast<item::ItemRaft*>(itemNamed(u"raft"));
        animal::Animal* monkey = animalNamed(u"monkey");
        animal::Animal* crab = animalNamed(u"crab");
        if (!raft || !monkey || !crab) return ::testing::AssertionFailure() << "no raft, monkey or crab";

        const char16_t* const parts[] = {u"barrel", u"barrel", u"barrel", u"bamboo"};
        for (unsigned stage = 0; stage < 4; ++stage) {
            SCOPED_TRACE(stage);
            EXPECT_EQ(director->state(), 0);
            std::vector<item::Item*> left = itemsOf(parts[stage]);
            if (left.empty()) return ::testing::AssertionFailure() << "no part for stage " << stage;
            item::Item* part = left.front();
            if (!animalFree(*monkey)) return ::testing::AssertionFailure() << "busy: " << interactionOf(*monkey);
            clickWorld(part->position() + math::Vector3D(0.0f, 15.0f, 0.0f));
            if (!secondsUntil([&] { return monkey->firstHeld() == part; }, 20.0f))
                return ::testing::AssertionFailure() << "part " << stage << " not picked up: " << interactionOf(*monkey);
            click(project(crab->position()) + math::Vector2D(0.0f, 10.0f));
            if (!secondsUntil([&] { return raft->stage() == static_cast<std::int32_t>(stage) + 1; }, 40.0f))
                return ::testing::AssertionFailure()
                       << "part " << stage << " not on the raft: " << interactionOf(*monkey) << " / " << interactionOf(*crab);
            // The part is off: the crab's knock plays on to its end.
            EXPECT_TRUE(crab->isInInteraction(Symbol(u"addItemToRaft"))) << interactionOf(*crab);
            if (stage < 3 && !secondsUntil([&] { return !raft->isAnyComponentFlying(); }, 5.0f))
                return ::testing::AssertionFailure() << "part " << stage << " never lands";
        }
        // The bamboo is still in the air: the admiring waits for it to land.
        EXPECT_TRUE(raft->isAnyComponentFlying());
        EXPECT_EQ(director->state(), 0);
        if (!secondsUntil([&] { return director->state() == 1; }, 5.0f))
            return ::testing::AssertionFailure() << "no raft admired";
        EXPECT_FALSE(raft->isAnyComponentFlying());
        EXPECT_EQ(raft->componentCount(), 4u);
        EXPECT_FALSE(questDrawsAnything()) << "the instruction outlives the quest";
        return ::testing::AssertionSuccess();
    }
    // ---- end of buildRaft ----

    // ---- clearSpiders ----
    // Where the danger island's purchases are put down: on its flat top,
    // either side of the door. A beach ball (20) and a kite (25) fill its
    // chests of 40.
    bool fillTheDangerChest() {
        return fillTheChestWith(u"beachBall", math::Vector2D(300.0f, 330.0f), u"kite", math::Vector2D(500.0f, 330.0f));
    }
    // The chest brings the cannon flower; fired at either limit of its head
    // the monkey passes through two threads, up through the nearer and down
    // through the farther, and the spiders fall and vanish: right, then
    // left, a shot at a time. The quest waits for the last flight to land
    // before the monkey admires the door. Whether the last spider fell
    // while the monkey was still in flight.
    bool spidersAllDownInFlight = false;
    ::testing::AssertionResult playClearSpiders() {
        if (!fillTheDangerChest()) return ::testing::AssertionFailure() << "the chest: " << currentScreen();
        if (!secondsUntil([] { return deliveredOf(u"cannonFlowerMedium") != nullptr; }, 10.0f))
            return ::testing::AssertionFailure() << "no cannon flower";
        auto* flower = dynamic_cast<item::ItemCannonFlower*>(deliveredOf(u"cannonFlowerMedium"));
        if (!flower) return ::testing::AssertionFailure() << "the flower is no cannon flower";
        play(2.0f);   // the flower lands from the chest
        auto* director = dynamic_cast<interaction::DirectorClearSpiders*>(questDirector());
        if (!director) return ::testing::AssertionFailure() << "no quest";
        EXPECT_EQ(director->state(), 0);
        EXPECT_TRUE(questDrawsAnything()) << "no instruction while the spiders hang";
        std::vector<item::ItemSpider*> spiders;
        for (const char16_t* name : {u"spider0", u"spider1", u"spider2", u"spider3"}) {
            auto* spider = dynamic_cast<item::ItemSpider*>(itemNamed(name));
            if (!spider) return ::testing::AssertionFailure() << "no " << String(name).toUtf8();
            EXPECT_TRUE(spider->isDangling()) << String(name).toUtf8();
            spiders.push_back(spider);
        }
        animal::Animal* monkey = animalNamed(u"monkey");
        const struct {
            float side;
            unsigned nearer, farther;
        } sides[] = {{1.0f, 2, 3}, {-1.0f, 0, 1}};
        spidersAllDownInFlight = false;
        for (const auto& aim : sides) {
            for (unsigned shot = 0; spiders[aim.nearer]->isDangling() || spiders[aim.farther]->isDangling(); ++shot) {
                if (shot >= 6) return ::testing::AssertionFailure() << "the threads are never hit, side " << aim.side;
                if (!animalFree(*monkey)) return ::testing::AssertionFailure() << "busy: " << interactionOf(*monkey);
                click(project(flower->headPoint()));
                if (!secondsUntil([&] { return flower->state() == item::ItemCannonFlower::ATTACHED; }, 30.0f))
                    return ::testing::AssertionFailure() << "the monkey never in the flower: " << interactionOf(*monkey);
                const math::Vector2D aimed = project(flower->headPoint()) + math::Vector2D(aim.side * 300.0f, 20.0f);
                moveMouse(aimed);
                click(aimed);
                if (!secondsUntil([&] { return monkey->isInInteraction(Symbol(u"launch")); }, 1.0f))
                    return ::testing::AssertionFailure() << "no launch: " << interactionOf(*monkey);
                // While the monkey flies, the quest goes on even once the last spider fell.
                while (monkey->isInInteraction(Symbol(u"launch"))) {
                    EXPECT_EQ(director->state(), 0);
                    spidersAllDownInFlight = spidersAllDownInFlight || director->hangingSpiders() == 0;
                    frames(1);
                }
            }
        }
        if (!secondsUntil([&] { return director->state() == 1; }, 5.0f))
            return ::testing::AssertionFailure() << "no door admired";
        EXPECT_TRUE(monkey->isInInteraction(Symbol(u"admireDoor"))) << interactionOf(*monkey);
        EXPECT_TRUE(hannahAndHoratioCelebrate());
        EXPECT_FALSE(questDrawsAnything()) << "the instruction outlives the quest";
        return ::testing::AssertionSuccess();
    }
    // ---- end of clearSpiders ----

    // ---- jellyfishDance ----
    // The chest filled with two beach balls put down on the coral castle's sea
    // bed; once its five jellyfish drift in the sea, each drifting one still
    // below the mermaid's line (or only just above it) is clicked, so that it
    // pulses upward, until the dance begins; the dance plays out and the
    // monkey admires the jellyfish. `eachFrame` runs after every frame the
    // play waits on, from the jellyfish's arrival on.
    ::testing::AssertionResult playJellyfishDance() { return playJellyfishDance(std::function<void()>()); }
    ::testing::AssertionResult playJellyfishDance(const std::function<void()>& eachFrame) {
        // Clicked while below this window height: a pulse from there carries
        // a jellyfish well above the line before it sinks back.
        constexpr float CLICK_BELOW = item::ItemJellyfish::raiseLineY + 60.0f;
        const auto watch = [&](const std::function<bool()>& condition) {
            return [&eachFrame, condition] {
                if (eachFrame) eachFrame();
                return condition();
            };
        };
        if (!fillTheChestWith(u"beachBall", math::Vector2D(300.0f, 200.0f), u"beachBall", math::Vector2D(500.0f, 200.0f)))
            return ::testing::AssertionFailure() << "the chest never filled: " << currentScreen();
        const auto director = [] { return dynamic_cast<interaction::DirectorJellyfishDance*>(questDirector()); };
        if (!secondsUntil([&] { return director() && director()->jellyfish().size() == 5u; }, 20.0f))
            return ::testing::AssertionFailure() << "the chest brought no five jellyfish";
        for (const float start = elapsed; director() && director()->state() == 0;) {
            const float waited = elapsed - start;
            if (waited > 120.0f) {
                auto failure = ::testing::AssertionFailure() << "the jellyfish were never all raised:";
                for (item::ItemJellyfish* one : director()->jellyfish())
                    failure << " (" << project(one->position()).x << ", " << project(one->position()).y << " state "
                            << one->state() << ")";
                return failure;
            }
            bool clicked = false;
            for (item::ItemJellyfish* one : director()->jellyfish()) {
                if (one->state() != item::ItemJellyfish::WANDER) continue;
                const math::Vector2D at = project(one->position() + math::Vector3D(0.0f, 4.0f, 0.0f));
                if (at.y >= CLICK_BELOW) continue;
                click(at);
                clicked = true;
                if (eachFrame) eachFrame();
                break;
            }
            if (!clicked) {
                frames(1);
                if (eachFrame) eachFrame();
            }
        }
        if (!director() || director()->state() != 1)
            return ::testing::AssertionFailure() << "the dance never began";
        if (!secondsUntil(watch([&] { return !director() || director()->state() != 1; }), 30.0f))
            return ::testing::AssertionFailure() << "the dance never ended";
        animal::Animal* monkey = animalNamed(u"monkey");
        if (!monkey || !secondsUntil(watch([&] { return monkey->isInInteraction(Symbol(u"admireJellyfish")); }), 10.0f))
            return ::testing::AssertionFailure() << "the monkey never admired the jellyfish";
        return ::testing::AssertionSuccess();
    }
    // ---- end of jellyfishDance ----

    // ---- repairPalace ----
    // The palace's pieces and the pearl each takes.
    struct PalacePair {
        const char16_t* piece;
        const char16_t* pearl;
    };
    static constexpr PalacePair PALACE[] = {{u"bridge", u"pearlCircle"},  {u"gazebo", u"pearlCrescent"},
                                            {u"pagodaFar", u"pearlHeart"}, {u"pagodaMid", u"pearlNote"},
                                            {u"pagoda", u"pearlStar"},     {u"road", u"pearlYinYang"}};
    static item::ItemPalacePiece* pieceNamed(const char16_t* name) {
        return dynamic_cast<item::ItemPalacePiece*>(itemNamed(name));
    }
    // Two beach balls (20 each) bought from the fun dock and put down on
    // the sea bed at the front fill a chest of 40 sand dollars.
    bool fillTheChestWithTwoBalls() {
        return fillTheChestWith(u"beachBall", math::Vector2D(300.0f, 200.0f), u"beachBall", math::Vector2D(500.0f, 200.0f));
    }
    // A click on the pearl; whether the monkey then holds it.
    bool pickUpPearl(animal::Animal& monkey, item::Item& pearl) {
        if (!animalFree(monkey)) return false;
        clickWorld(pearl.position() + math::Vector3D(0.0f, 6.0f, 0.0f));
        return secondsUntil([&] { return monkey.firstHeld() == &pearl; }, 20.0f).has_value();
    }
    // A click beside the piece, within the reach of a press on it; whether
    // the monkey then went there and is done.
    bool clickBesidePiece(animal::Animal& monkey, item::ItemPalacePiece& piece) {
        click(project(piece.position()) + math::Vector2D(24.0f, 24.0f));
        if (!secondsUntil([&] { return monkey.isInInteraction(Symbol(u"placePearl")); }, 1.0f)) return false;
        return secondsUntil([&] { return !monkey.isInInteraction(Symbol(u"placePearl")); }, 20.0f).has_value();
    }
    // The chest brings the six pearls. A press 50 pixels off every piece
    // takes the circle's pearl to none; taken to the gazebo (the crescent's
    // piece) it stays in the monkey's hand and the piece in rubble; each
    // pearl taken to its own piece is used up and the piece rises. With the
    // sixth piece standing the animals admire the palace.
    ::testing::AssertionResult playRepairPalace() {
        if (!fillTheChestWithTwoBalls()) return ::testing::AssertionFailure() << "the chest: " << currentScreen();
        if (!secondsUntil([] {
                for (const PalacePair& pair : PALACE)
                    if (itemsOf(pair.pearl).size() != 1) return false;
                return true;
            }, 15.0f))
            return ::testing::AssertionFailure() << "not the six pearls";
        play(2.0f);   // the pearls land from the chest
        interaction::QuestDirector* director = questDirector();
        if (!director) return ::testing::AssertionFailure() << "no quest";
        EXPECT_EQ(director->name(), Symbol(u"repairPalace"));
        EXPECT_EQ(director->state(), 0);
        EXPECT_TRUE(questDrawsAnything()) << "no glow or instruction while the palace lies in ruins";
        animal::Animal* monkey = animalNamed(u"monkey");

        item::Item* circle = itemNamed(u"pearlCircle");
        if (!pickUpPearl(*monkey, *circle)) return ::testing::AssertionFailure() << "busy: " << interactionOf(*monkey);
        const math::Vector2D off = project(pieceNamed(u"gazebo")->position()) + math::Vector2D(0.0f, -50.0f);
        for (const PalacePair& pair : PALACE) {
            const math::Vector2D apart = project(pieceNamed(pair.piece)->position()) - off;
            EXPECT_GT(apart.x * apart.x + apart.y * apart.y, 45.0f * 45.0f) << String(pair.piece).toUtf8();
        }
        click(off);
        EXPECT_FALSE(secondsUntil([&] { return monkey->isInInteraction(Symbol(u"placePearl")); }, 1.0f))
            << interactionOf(*monkey);
        if (monkey->firstHeld() != circle && !pickUpPearl(*monkey, *circle))
            return ::testing::AssertionFailure() << "the circle's pearl lost: " << interactionOf(*monkey);
        if (!clickBesidePiece(*monkey, *pieceNamed(u"gazebo")))
            return ::testing::AssertionFailure() << "not to the gazebo: " << interactionOf(*monkey);
        EXPECT_EQ(monkey->firstHeld(), circle) << "a wrong pearl stays in the hand";
        EXPECT_EQ(pieceNamed(u"gazebo")->state(), item::ItemPalacePiece::RUINED);

        for (const PalacePair& pair : PALACE) {
            SCOPED_TRACE(String(pair.piece).toUtf8());
            // Held, a pearl is no longer one of the island's items.
            item::Item* held = monkey->firstHeld();
            item::Item* pearl = held && held->definitionName() == Symbol(pair.pearl) ? held : itemNamed(pair.pearl);
            if (!pearl) return ::testing::AssertionFailure() << "no " << String(pair.pearl).toUtf8();
            if (pearl != held && !pickUpPearl(*monkey, *pearl))
                return ::testing::AssertionFailure() << "not picked up: " << interactionOf(*monkey);
            item::ItemPalacePiece* piece = pieceNamed(pair.piece);
            if (!clickBesidePiece(*monkey, *piece))
                return ::testing::AssertionFailure() << "not to " << String(pair.piece).toUtf8() << ": " << interactionOf(*monkey);
            EXPECT_EQ(monkey->firstHeld(), nullptr);
            EXPECT_TRUE(itemsOf(pair.pearl).empty()) << "the pearl is used up";
            EXPECT_NE(piece->state(), item::ItemPalacePiece::RUINED);
            if (!secondsUntil([&] { return piece->state() == item::ItemPalacePiece::REPAIRED; }, 5.0f))
                return ::testing::AssertionFailure() << String(pair.piece).toUtf8() << " never stands";
        }
        if (!secondsUntil([&] { return director->state() == 1; }, 5.0f))
            return ::testing::AssertionFailure() << "no palace admired";
        EXPECT_TRUE(monkey->isInInteraction(Symbol(u"admirePalace"))) << interactionOf(*monkey);
        EXPECT_TRUE(hannahAndHoratioCelebrate(u"admirePalace")) << "every animal admires the palace";
        EXPECT_FALSE(questDrawsAnything()) << "the glows or the instruction outlive the quest";
        return ::testing::AssertionSuccess();
    }
    // ---- end of repairPalace ----

    // ---- growPurpleAndOrangeFlower ----
    // Two beach balls bought in the coral castle's shop and put down on the
    // sea bed fill the chest, which brings the orange and the purple flower's
    // seeds and a watering can; the flowers grow under the sea by themselves,
    // breed the gem flower and the monkey admires it. `watch`, when given, is
    // called before every frame from the chest's delivery to the complete
    // screen.
    ::testing::AssertionResult playGrowPurpleAndOrangeFlower(const std::function<void()>& watch = nullptr) {
        if (!fillTheChestWithTwoBalls()) return ::testing::AssertionFailure() << "the chest does not deliver: " << currentScreen();
        // The parents grow in some 4 s, pollinate 2 s later, and the pollen's
        // seed lands 4 s after that; the gem flower grows in some 8 s.
        const bool done = secondsUntil(
                              [&] {
                                  if (watch) watch();
                                  return currentScreen() == "taskComplete";
                              },
                              60.0f)
                              .has_value();
        if (!done) {
            interaction::QuestDirector* director = questDirector();
            return ::testing::AssertionFailure() << "the task is not complete: " << currentScreen() << ", the quest's state "
                                                 << (director ? director->state() : -1);
        }
        return ::testing::AssertionSuccess();
    }
    // ---- end of growPurpleAndOrangeFlower ----

    // ---- caveFireflies ----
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
    static bool holdsColour(const std::vector<video_testing::RecordedBatch>& batches, const std::uint8_t (&rgb)[3]) {
        for (const video_testing::RecordedBatch& batch : batches)
            for (const video_testing::RecordedVertex& vertex : batch.vertices)
                if (vertex.alpha() > 0 && vertex.red() == rgb[0] && vertex.green() == rgb[1] && vertex.blue() == rgb[2])
                    return true;
        return false;
    }
    // The letters of the text that a glyph each is drawn for.
    static std::size_t nonSpaceCharacters(const String& text) {
        const std::string bytes = text.toUtf8();
        return static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), [](char c) { return c != ' '; }));
    }
    // Two beach balls bought in the cave's shop fill its chests; leaving the
    // shop is watched from the start: the chest comes up on the way back.
    // Whether it throws out the task's things (the first of them in flight
    // for a moment).
    bool fillTheCaveChest() {
        if (!buyUntilTheChestIsFull(u"beachBall", math::Vector2D(300.0f, 200.0f), u"beachBall", math::Vector2D(500.0f, 200.0f)))
            return false;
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
    // The chest's fireflies fly out as glows (in flight a firefly is its
    // chest glow, never its resting body) and come to rest on the cave's
    // floor; each click wakes one and the instruction counts down to the
    // last one's text (one glyph drawn for each letter); the woken swarm
    // gathers for 8 s, the big glow only over its last part; the four
    // animals admire it.
    ::testing::AssertionResult playCaveFireflies() {
        if (!fillTheCaveChest()) return ::testing::AssertionFailure() << "the chest: " << currentScreen();
        constexpr std::uint8_t chestGlow[3] = {170, 255, 110};
        constexpr std::uint8_t fireflyShell[3] = {60, 50, 40};
        canvas->batches.clear();
        island().taskChest()->render(*canvas);
        canvas->flushBatch();
        EXPECT_TRUE(holdsColour(canvas->batches, chestGlow));
        EXPECT_FALSE(holdsColour(canvas->batches, fireflyShell));
        if (!secondsUntil([] { return currentScreen() == "task" && itemsOf(u"fireflyGreen").size() == 5; }, 20.0f))
            return ::testing::AssertionFailure() << "no five fireflies: " << currentScreen();
        auto* director = dynamic_cast<interaction::DirectorCaveFireflies*>(island().interactionManager().director());
        if (!director) return ::testing::AssertionFailure() << "no quest";
        if (!secondsUntil([&] { return currentScreen() == "task" && director->lazyCount() == 5; }, 10.0f))
            return ::testing::AssertionFailure() << "not five resting: " << director->lazyCount();
        EXPECT_EQ(director->state(), 0);

        const String countFormat = interaction::QuestDirector::settingText(Symbol(u"clickFireflies"));
        const String lastText = interaction::QuestDirector::settingText(Symbol(u"clickLastFirefly"));
        const std::size_t glyphVertices = vertexCountOf(drawnBy(*director), u"fontGlyphs");
        const std::size_t countLetters = nonSpaceCharacters(interaction::QuestDirector::countText(countFormat, 5));
        if (lastText.numChars() == 0 || glyphVertices == 0 || countLetters == 0 || glyphVertices % countLetters != 0)
            return ::testing::AssertionFailure() << "the count's instruction: " << glyphVertices << " " << countLetters;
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
            if (!sleeper) return ::testing::AssertionFailure() << "no resting firefly at " << resting;
            click(project(sleeper->position() + math::Vector3D(0.0f, 5.0f, 0.0f)));
            // The last one wakes straight into the gathering swarm.
            EXPECT_EQ(sleeper->state(), resting > 1 ? item::ItemFirefly::FOLLOWING_MOUSE : item::ItemFirefly::CONTROLLED);
            EXPECT_EQ(director->lazyCount(), resting - 1);
            play(0.5f);
        }

        if (!secondsUntil([&] { return director->state() == 1; }, 1.0f))
            return ::testing::AssertionFailure() << "no gathering";
        for (item::ItemFirefly* firefly : director->fireflies())
            EXPECT_EQ(firefly->state(), item::ItemFirefly::CONTROLLED);
        EXPECT_EQ(vertexCountOf(drawnBy(*director), u"fontGlyphs"), 0u);
        play(1.0f);
        EXPECT_EQ(vertexCountOf(drawnBy(*director), u"animalPartDisc"), 0u) << "no big glow yet";
        if (!secondsUntil([&] { return director->timeInState() > interaction::DirectorCaveFireflies::GATHER_SECONDS - 0.5f; },
                          10.0f))
            return ::testing::AssertionFailure() << "the gathering never ends";
        EXPECT_EQ(director->state(), 1);
        EXPECT_GT(vertexCountOf(drawnBy(*director), u"animalPartDisc"), 0u) << "the big glow";
        const float gathered = director->timeInState();
        if (!secondsUntil([&] { return director->state() == 2; }, 1.0f))
            return ::testing::AssertionFailure() << "no fireflies admired";
        EXPECT_GE(gathered, interaction::DirectorCaveFireflies::GATHER_SECONDS - 0.5f);
        for (const char16_t* name : {u"monkey", u"crab", u"hannah", u"horatio"}) {
            animal::Animal* animal = animalNamed(name);
            EXPECT_TRUE(animal && interactionOf(*animal) == "admireFireflies")
                << String(name).toUtf8() << " " << (animal ? interactionOf(*animal) : std::string("missing"));
        }
        EXPECT_EQ(vertexCountOf(drawnBy(*director), u"fontGlyphs"), 0u);
        return ::testing::AssertionSuccess();
    }
    // ---- end of caveFireflies ----

    // ---- caveCrystals ----
    // The mallet comes out of the chest; picked up, each click on a boulder
    // swings it: the first blow cracks the boulder, the second breaks it
    // open on its crystal. The instruction counts the boulders left down to
    // the last one's text; with all four open the animals admire the
    // crystals.
    static constexpr const char16_t* CRYSTAL_BOULDERS[] = {u"crystalBoulderMedium", u"crystalBoulderLeft",
                                                           u"crystalBoulderRight", u"crystalBoulderLarge"};
    ::testing::AssertionResult playCaveCrystals() {
        if (!fillTheCaveChest()) return ::testing::AssertionFailure() << "the chest: " << currentScreen();
        if (!secondsUntil([] { return currentScreen() == "task" && deliveredOf(u"mallet"); }, 20.0f))
            return ::testing::AssertionFailure() << "no mallet: " << currentScreen();
        auto* director = dynamic_cast<interaction::DirectorRevealCrystals*>(island().interactionManager().director());
        if (!director) return ::testing::AssertionFailure() << "no quest";
        EXPECT_EQ(director->state(), 0);
        EXPECT_EQ(director->unbrokenBoulders(), 4);
        const String countFormat = interaction::QuestDirector::settingText(Symbol(u"breakBoulders"));
        const String lastText = interaction::QuestDirector::settingText(Symbol(u"breakLastBoulder"));
        const std::size_t glyphVertices = vertexCountOf(drawnBy(*director), u"fontGlyphs");
        const std::size_t countLetters = nonSpaceCharacters(interaction::QuestDirector::countText(countFormat, 4));
        if (glyphVertices == 0 || countLetters == 0 || glyphVertices % countLetters != 0)
            return ::testing::AssertionFailure() << "the count's instruction: " << glyphVertices << " " << countLetters;
        const std::size_t perGlyph = glyphVertices / countLetters;

        animal::Animal* monkey = animalNamed(u"monkey");
        item::Item* mallet = deliveredOf(u"mallet");
        clickWorld(mallet->position() + math::Vector3D(0.0f, 10.0f, 0.0f));
        if (!secondsUntil([&] { return monkey->firstHeld() == mallet; }, 20.0f))
            return ::testing::AssertionFailure() << "the mallet not picked up: " << interactionOf(*monkey);
        std::int32_t left = 4;
        for (const char16_t* name : CRYSTAL_BOULDERS) {
            SCOPED_TRACE(String(name).toUtf8());
            auto* boulder = dynamic_cast<item::ItemCrystalBoulder*>(itemNamed(name));
            if (!boulder) return ::testing::AssertionFailure() << "no " << String(name).toUtf8();
            EXPECT_EQ(director->unbrokenBoulders(), left);
            EXPECT_EQ(vertexCountOf(drawnBy(*director), u"fontGlyphs"),
                      perGlyph * nonSpaceCharacters(left == 1 ? lastText : interaction::QuestDirector::countText(countFormat, left)));
            for (const std::int32_t after : {item::ItemCrystalBoulder::CRACKED, item::ItemCrystalBoulder::CRYSTAL_REVEALING}) {
                if (!animalFree(*monkey)) return ::testing::AssertionFailure() << "busy: " << interactionOf(*monkey);
                clickWorld(boulder->position() + math::Vector3D(0.0f, 10.0f, 0.0f));
                if (!secondsUntil([&] { return boulder->state() >= after; }, 20.0f))
                    return ::testing::AssertionFailure() << "no blow: " << boulder->state() << " " << interactionOf(*monkey);
                EXPECT_EQ(boulder->state(), after);
            }
            --left;
            if (left > 0) {
                EXPECT_EQ(director->state(), 0);
            }
        }
        if (!secondsUntil([&] { return director->state() == 1; }, 5.0f))
            return ::testing::AssertionFailure() << "no crystals admired";
        EXPECT_EQ(vertexCountOf(drawnBy(*director), u"fontGlyphs"), 0u);
        EXPECT_EQ(interactionOf(*monkey), "admireCrystals");
        EXPECT_TRUE(hannahAndHoratioCelebrate());
        return ::testing::AssertionSuccess();
    }
    // ---- end of caveCrystals ----

    // ---- startWaterfall ----
    // What the waterfall's play saw: the launcher's rocket kinds after each
    // swap, how many rockets were seen flying, and the director's states in
    // the order they came, each with whether its instruction was ever drawn
    // while it lasted.
    struct StartWaterfallSeen {
        std::vector<std::vector<std::string>> orders;
        std::size_t rocketsFlown = 0;
        std::vector<std::pair<std::int32_t, bool>> states;
    };

    // The chest filled with two beach balls from the cave's shop; the
    // launcher's rockets sorted by swapping neighbours, pass after pass, each
    // pair picked by two clicks; the five rockets fly and the animals admire
    // the waterfall until the task's complete screen shows.
    ::testing::AssertionResult playStartWaterfall(StartWaterfallSeen* seen = nullptr) {
        StartWaterfallSeen own;
        StartWaterfallSeen& saw = seen ? *seen : own;
        if (!fillTheChestWith(u"beachBall", math::Vector2D(300.0f, 200.0f), u"beachBall", math::Vector2D(500.0f, 200.0f)))
            return ::testing::AssertionFailure() << "the chest: " << currentScreen();
        item::ItemRocketLauncher* launcher = nullptr;
        if (!secondsUntil(
                [&] {
                    launcher = currentScreen() == "task" ? dynamic_cast<item::ItemRocketLauncher*>(
                                                               island().firstItemNamed(Symbol(u"rocketLauncher")))
                                                         : nullptr;
                    return launcher && questDirector() && questDirector()->name() == Symbol(u"startWaterfall");
                },
                30.0f))
            return ::testing::AssertionFailure() << "no launcher in play: " << currentScreen();
        interaction::QuestDirector& director = *questDirector();
        std::set<std::int32_t> flown;
        // Every frame of a wait: the director's state and instruction, the rockets in flight.
        const auto watch = [&] {
            const bool drawn = waterfallInstructionDrawn(director);
            if (saw.states.empty() || saw.states.back().first != director.state())
                saw.states.emplace_back(director.state(), drawn);
            else
                saw.states.back().second = saw.states.back().second || drawn;
            for (std::int32_t slot = 0; slot < item::ItemRocketLauncher::SLOT_COUNT; ++slot)
                for (item::Item* found : itemsOf(item::ItemRocketLauncher::rocketName(slot).text()))
                    if (auto* rocket = dynamic_cast<item::ItemRocket*>(found);
                        rocket && rocket->state() >= item::ItemRocket::FLYING)
                        flown.insert(rocket->guid());
            saw.rocketsFlown = flown.size();
        };
        const auto rank = [&](std::int32_t slot) {
            const item::ItemRocket* rocket = launcher->rocket(slot);
            for (std::int32_t place = 0; rocket && place < item::ItemRocketLauncher::SLOT_COUNT; ++place)
                if (rocket->definitionName() == item::ItemRocketLauncher::rocketName(place)) return place;
            return item::ItemRocketLauncher::SLOT_COUNT;
        };
        // A click on the rocket where it shows once the view has come to rest.
        const auto clickRocket = [&](std::int32_t slot) {
            math::Vector2D shown(-1.0f, -1.0f);
            secondsUntil(
                [&] {
                    watch();
                    const math::Vector2D now = project(launcher->rocket(slot)->nodePosition(Symbol(u"rocket")));
                    const bool still = std::abs(now.x - shown.x) < 0.25f && std::abs(now.y - shown.y) < 0.25f;
                    shown = now;
                    return still;
                },
                5.0f);
            click(shown);
            watch();
        };
        watch();
        for (std::int32_t pass = 0; pass < item::ItemRocketLauncher::SLOT_COUNT; ++pass) {
            for (std::int32_t left = 0; left + 1 < item::ItemRocketLauncher::SLOT_COUNT; ++left) {
                if (launcher->state() != item::ItemRocketLauncher::ARRANGING || rank(left) < rank(left + 1)) continue;
                clickRocket(left);
                if (launcher->firstSelection() != left)
                    return ::testing::AssertionFailure() << "the click on rocket " << left << " selected none";
                clickRocket(left + 1);
                if (!secondsUntil(
                        [&] {
                            watch();
                            return launcher->swapCount() == 0 && launcher->firstSelection() < 0 &&
                                   launcher->secondSelection() < 0;
                        },
                        30.0f))
                    return ::testing::AssertionFailure() << "the swap of rockets " << left << " and " << left + 1
                                                         << " never ended: " << interactionOf(*animalNamed(u"monkey"));
                std::vector<std::string> order;
                for (std::int32_t slot = 0; slot < launcher->rocketCount(); ++slot)
                    order.push_back(launcher->rocket(slot) ? launcher->rocket(slot)->definitionName().toString().toUtf8()
                                                           : std::string());
                saw.orders.push_back(order);
            }
        }
        if (!secondsUntil(
                [&] {
                    watch();
                    return currentScreen() == "taskComplete";
                },
                40.0f))
            return ::testing::AssertionFailure() << "no complete screen: " << currentScreen() << ", launcher state "
                                                 << launcher->state() << ", director state " << director.state();
        return ::testing::AssertionSuccess();
    }

    // Whether the director draws its instruction's letters in this frame.
    bool waterfallInstructionDrawn(interaction::Director& director) {
        canvas->batches.clear();
        director.draw(*canvas);
        canvas->flushBatch();
        for (const video_testing::RecordedBatch& batch : canvas->batches)
            if (batch.texture && batch.texture->name() == Symbol(u"fontGlyphs") && !batch.vertices.empty()) return true;
        return false;
    }
    // ---- end of startWaterfall ----

    // ---- elderGame ----
    // The chest brings the elders' torch; once it has landed every animal
    // waits, and the task completes at once: the seconds that took.
    float elderGameCompletedAfter = -1.0f;
    ::testing::AssertionResult playElderGame() {
        if (!fillTheDangerChest()) return ::testing::AssertionFailure() << "the chest: " << currentScreen();
        const auto torchLanded = [] {
            for (item::Item* torch : itemsOf(u"tikiTorch"))
                if (torch->isTaskDelivery()) return island().state() == island::Island::TASK_PLAY;
            return false;
        };
        if (!secondsUntil(torchLanded, 15.0f)) return ::testing::AssertionFailure() << "no torch: " << island().state();
        EXPECT_EQ(island().interactionManager().director()->name(), Symbol(u"taskSkip"));
        const std::optional<float> completed = secondsUntil([] { return currentScreen() == "taskComplete"; }, 10.0f);
        if (!completed) return ::testing::AssertionFailure() << "never complete: " << currentScreen();
        elderGameCompletedAfter = *completed;
        for (const char16_t* name : {u"monkey", u"crab", u"hannah", u"horatio"}) {
            animal::Animal* animal = animalNamed(name);
            EXPECT_TRUE(animal && animal->isInInteraction(Symbol(u"taskSkip")))
                << String(name).toUtf8() << " " << (animal ? interactionOf(*animal) : std::string("missing"));
        }
        return ::testing::AssertionSuccess();
    }
    // ---- end of elderGame ----

    // ---- repairBananaBoat ----
    // What the play of the banana boat's repair saw, frame by frame.
    struct BananaBoatSeen {
        std::vector<std::int32_t> states;   // the director's states, each as it began
        std::set<std::int32_t> instructedIn, uninstructedIn;   // the states drawn with and without the instruction
        std::vector<float> sprays;          // the game seconds at which the paint spray ran
        std::vector<int> blackAlphas;       // the black over the window, each frame of states 1 to 3 (0 to 255)
        float tipFromMouse = -1.0f;         // window pixels from the mouse to the tail's tip at the dip
        unsigned splashes = 0;              // dips of the tail in the paint
        float paintedWhileStill = -1.0f;    // paint laid while the mouse held still over the hull
        bool crewAtWork = false;            // the crab hammering, hannah sawing and horatio working at once
        bool sawnFromLine = false;          // hannah sawing with the saw in hand, standing on the wreck's line
        bool boatShownAtFadeIn = false;     // the repaired boat there and the wreck gone as the fade-in began
    };
    BananaBoatSeen bananaBoatSeen;

    // The chest filled with a beach ball and a kite from the fun dock, put down
    // either side of the great door; the monkey takes the paint and is sent to
    // the wreck; the player dips its tail in the paint and sweeps the mouse
    // over each area of the hull in turn, watching the crew take their tools
    // first; then the fade, the boat repaired, and the admire to the end.
    ::testing::AssertionResult playRepairBananaBoat() {
        bananaBoatSeen = BananaBoatSeen();
        if (!fillTheChestWith(u"beachBall", math::Vector2D(300.0f, 330.0f), u"kite", math::Vector2D(500.0f, 330.0f)))
            return ::testing::AssertionFailure() << "the chest: " << currentScreen();
        const auto delivered = [] {
            for (item::Item* tool : itemsOf(u"paint"))
                if (tool->isTaskDelivery()) return island().state() == island::Island::TASK_PLAY;
            return false;
        };
        if (!secondsUntil(delivered, 20.0f)) return ::testing::AssertionFailure() << "no paint from the chest";
        auto* director = dynamic_cast<interaction::DirectorRepairBananaBoat*>(questDirector());
        auto* monkey = dynamic_cast<animal::Monkey*>(animalNamed(u"monkey"));
        if (!director || !monkey) return ::testing::AssertionFailure() << "no quest or no monkey";
        const auto watching = [&](const std::function<bool()>& done) {
            return [&, done] {
                watchBananaBoat(*director);
                return done();
            };
        };
        play(1.5f);   // the chest's things land

        clickWorld(itemsOf(u"paint").front()->position() + math::Vector3D(0.0f, 8.0f, 0.0f));
        if (!secondsUntil(watching([&] { return monkey->hasHeldNamed(Symbol(u"paint")); }), 20.0f))
            return ::testing::AssertionFailure() << "the monkey never took the paint: " << interactionOf(*monkey);
        item::ItemBananaBoatWrecked* wreck = director->wreck();
        const std::optional<math::Vector2D> onHull = bananaBoatPaintPoint(*wreck, project(wreck->position()), 400.0f);
        if (!onHull) return ::testing::AssertionFailure() << "no hull on the screen";
        click(*onHull);
        const auto painting = [&] { return monkey->hasBehaviors() && monkey->isFrontBehavior(animal::PAINT_BOAT); };
        if (!secondsUntil(watching(painting), 20.0f))
            return ::testing::AssertionFailure() << "the monkey never paints: " << interactionOf(*monkey);

        // The crew takes its tools while the monkey stands ready.
        animal::Animal* crab = animalNamed(u"crab");
        animal::Animal* hannah = animalNamed(u"hannah");
        animal::Animal* horatio = animalNamed(u"horatio");
        if (!crab || !hannah || !horatio) return ::testing::AssertionFailure() << "the crew is missing";
        const auto crewAtWork = [&] {
            return crab->hasHeldNamed(Symbol(u"hammer")) && crab->isInInteraction(Symbol(u"hammerBoat")) &&
                   hannah->hasHeldNamed(Symbol(u"saw")) && hannah->isInInteraction(Symbol(u"sawBoat")) &&
                   horatio->isInInteraction(Symbol(u"fixBoat"));
        };
        bananaBoatSeen.crewAtWork = secondsUntil(watching(crewAtWork), 40.0f).has_value();
        const auto sawingFromLine = [&] {
            const item::AttachLine* line = director->wreck()->attachLineNamed(Symbol(u"hannahSaw"));
            return line && hannah->currentNode() == line && hannah->hasHeldNamed(Symbol(u"saw")) &&
                   hannah->isInInteraction(Symbol(u"sawBoat")) && hannah->isFrontBehavior(animal::SIMPLE_SKELETON);
        };
        bananaBoatSeen.sawnFromLine = secondsUntil(watching(sawingFromLine), 20.0f).has_value();

        // The tail's tip steered into the paint: the mouse moved on by what the
        // tip still lacks, as a player's hand corrects.
        const math::Vector2D pot = project(monkey->nodePosition(Symbol(u"paint")));
        math::Vector2D aim = pot;
        for (int step = 0; monkey->tail().painted() == 0.0f; ++step) {
            if (step > 30)
                return ::testing::AssertionFailure() << "the tail never reaches the paint at " << pot.x << "," << pot.y
                                                     << ", only " << project(monkey->tail().tipPosition()).x << ","
                                                     << project(monkey->tail().tipPosition()).y;
            moveMouse(aim);
            watchBananaBoat(*director);
            frames(1);
            watchBananaBoat(*director);
            const math::Vector2D lacking = pot - project(monkey->tail().tipPosition());
            aim += math::Vector2D(lacking.x * 0.5f, lacking.y * 0.5f);
        }
        const math::Vector2D mouse = framework::Input::instance()->cursorPosition();
        bananaBoatSeen.tipFromMouse = (project(monkey->tail().tipPosition()) - mouse).length();

        for (std::int32_t area = 0; area < item::ItemBananaBoatWrecked::PAINT_AREA_COUNT; ++area) {
            if (!secondsUntil(watching([&] { return painting() && director->paintArea() == area; }), 20.0f))
                return ::testing::AssertionFailure() << "the monkey never paints area " << area;
            play(0.5f);   // settled at its spot
            const math::Vector2D root = project(monkey->tail().position());
            const std::optional<math::Vector2D> spot = bananaBoatPaintPoint(*wreck, root, 50.0f);
            if (!spot) return ::testing::AssertionFailure() << "area " << area << " lies out of the tail's reach";
            moveMouse(*spot);
            const auto tipOnHull = [&] { return wreck->hitsPaintArea(project(monkey->tail().tipPosition())); };
            if (!secondsUntil(watching(tipOnHull), 2.0f))
                return ::testing::AssertionFailure() << "the tail's tip never comes over area " << area;
            if (area == 0) {
                // A still mouse lays no paint.
                const float before = wreck->paintLayer(0).progress();
                for (int still = 0; still < 15; ++still) {
                    frames(1);
                    watchBananaBoat(*director);
                }
                bananaBoatSeen.paintedWhileStill = wreck->paintLayer(0).progress() - before;
            }
            // Sweeping to and fro a few pixels at a time.
            for (int sweep = 0; director->state() == interaction::DirectorRepairBananaBoat::PAINTING &&
                                wreck->currentPaintArea() == area && !wreck->isPainted();
                 ++sweep) {
                if (sweep > 300) return ::testing::AssertionFailure() << "area " << area << " never fills";
                moveMouse(*spot + math::Vector2D(static_cast<float>(sweep % 4) * 2.0f, 0.0f));
                watchBananaBoat(*director);
            }
        }
        const auto admiring = [&] { return director->state() >= interaction::DirectorRepairBananaBoat::CELEBRATING; };
        if (!secondsUntil(watching(admiring), 10.0f)) return ::testing::AssertionFailure() << "no repaired boat";
        if (!secondsUntil(watching([] { return currentScreen() == "taskComplete"; }), 30.0f))
            return ::testing::AssertionFailure() << "the task never completes: " << interactionOf(*monkey);
        watchBananaBoat(*director);
        return ::testing::AssertionSuccess();
    }

private:
    // A window point on the wreck's current paint area within the distance of
    // the point, the nearest found on a grid of 4 pixels.
    static std::optional<math::Vector2D> bananaBoatPaintPoint(item::ItemBananaBoatWrecked& wreck,
                                                              const math::Vector2D& near, float distance) {
        std::optional<math::Vector2D> best;
        for (float y = near.y - distance; y <= near.y + distance; y += 4.0f)
            for (float x = near.x - distance; x <= near.x + distance; x += 4.0f) {
                const math::Vector2D point(x, y);
                const float from = (point - near).length();
                if (from > distance || (best && from >= (*best - near).length())) continue;
                if (wreck.hitsPaintArea(point)) best = point;
            }
        return best;
    }
    // One frame's look at the quest.
    void watchBananaBoat(interaction::DirectorRepairBananaBoat& director) {
        BananaBoatSeen& seen = bananaBoatSeen;
        const std::int32_t state = director.state();
        if (seen.states.empty() || seen.states.back() != state) {
            seen.states.push_back(state);
            if (state == interaction::DirectorRepairBananaBoat::FADING_IN)
                seen.boatShownAtFadeIn = !itemsOf(u"bananaBoat").empty() && itemsOf(u"bananaBoatWrecked").empty();
        }
        if (director.sprayCooldown() > m_lastSprayCooldown) seen.sprays.push_back(elapsed);
        m_lastSprayCooldown = director.sprayCooldown();
        if (director.splashShown() && !m_lastSplashShown) ++seen.splashes;
        m_lastSplashShown = director.splashShown();
        canvas->batches.clear();
        director.draw(*canvas);
        canvas->flushBatch();
        bool instructed = false;
        int black = 0;
        for (const auto& batch : canvas->batches) {
            instructed = instructed || batch.texture != nullptr;
            for (const auto& vertex : batch.vertices)
                if (!batch.texture && vertex.red() == 0 && vertex.green() == 0 && vertex.blue() == 0)
                    black = std::max(black, static_cast<int>(vertex.alpha()));
        }
        (instructed ? seen.instructedIn : seen.uninstructedIn).insert(state);
        if (state >= interaction::DirectorRepairBananaBoat::FADING_OUT &&
            state <= interaction::DirectorRepairBananaBoat::FADING_IN)
            seen.blackAlphas.push_back(black);
    }
    float m_lastSprayCooldown = 0.0f;
    bool m_lastSplashShown = false;

protected:
    // ---- end of repairBananaBoat ----

    // ---- windSong ----
    // The wind song on the danger island: purchases fill the chest, which
    // brings the band's four instruments; a click on the guitar has the monkey
    // take it up, and the band assembles round it; after each verse a click on
    // the monkey plays on, and after the third the finale plays until the task
    // completes. `watch` (when given) sees every frame from the chest's
    // delivery on, with `true` just before each click that plays on.
    ::testing::AssertionResult playWindSong(const std::function<void(bool)>& watch = {}) {
        if (!fillTheWindSongChest()) return ::testing::AssertionFailure() << "the chest stays unfilled: " << currentScreen();
        return playTheWindSong(watch);
    }
    // Purchases fill the chest (a beach ball and a kite, or what else the
    // island's docks still offer once earlier purchases stand there), back to
    // the island; whether the task's screen shows.
    bool fillTheWindSongChest() {
        const struct {
            unsigned dock;
            const char16_t* item;
        } PURCHASES[] = {{FUN, u"beachBall"}, {FUN, u"kite"},   {FUN, u"strawHat"}, {COMFORT, u"tikiTorch"},
                         {FOOD, u"mango"},    {FOOD, u"mango"}, {FOOD, u"mango"},   {FOOD, u"mango"},
                         {FOOD, u"mango"},    {FOOD, u"mango"}, {FOOD, u"mango"}};
        // Either side of the door, on the danger island's flat top.
        const math::Vector2D SPOTS[] = {{300.0f, 330.0f}, {500.0f, 330.0f}, {260.0f, 300.0f}, {540.0f, 300.0f},
                                        {340.0f, 360.0f}, {460.0f, 360.0f}, {240.0f, 340.0f}, {560.0f, 340.0f},
                                        {320.0f, 300.0f}, {480.0f, 300.0f}, {280.0f, 360.0f}};
        metagame::Task* task = currentTask();
        if (!task) return false;
        for (unsigned next = 0; task->progress() < task->sandDollarsRequired(); ++next) {
            if (next == std::size(PURCHASES)) return false;
            buyNamedFromDock(PURCHASES[next].dock, PURCHASES[next].item, SPOTS[next]);
        }
        leaveTheShop();
        return secondsUntil([] { return currentScreen() == "task"; }, 20.0f).has_value();
    }
    // From the chest's delivery: the guitar taken up, the band assembled and
    // `pauses` of the three pauses after the verses played on; with all three
    // the finale, until the task completes, else back at the next pause.
    // `watch` sees every frame (it must not load the profile again).
    ::testing::AssertionResult playTheWindSong(const std::function<void(bool)>& watch = {},
                                               unsigned pauses = interaction::DirectorWindSong::VERSE_COUNT) {
        const auto frame = [&] {
            frames(1);
            if (watch) watch(false);
        };
        const auto until = [&](const std::function<bool()>& condition, float limit) {
            for (float waited = 0.0f; !condition(); waited += FRAME_SECONDS) {
                if (waited > limit) return false;
                frame();
            }
            return true;
        };
        const auto delivered = [] {
            for (const char16_t* name : {u"guitar", u"maracas", u"steelDrums", u"congas"}) {
                std::vector<item::Item*> found = itemsOf(name);
                if (found.size() != 1 || !found.front()->isTaskDelivery()) return false;
            }
            return island().state() == island::Island::TASK_PLAY;
        };
        if (!until(delivered, 20.0f)) return ::testing::AssertionFailure() << "the chest brought no band";
        auto* director = dynamic_cast<interaction::DirectorWindSong*>(questDirector());
        animal::Animal* monkey = animalNamed(u"monkey");
        if (!director || !monkey) return ::testing::AssertionFailure() << "no wind song or no monkey";
        // The monkey takes up the guitar at the player's click (once it is free to).
        for (unsigned tries = 0; !monkey->hasHeldNamed(Symbol(u"guitar")); ++tries) {
            if (tries == 5) return ::testing::AssertionFailure() << "the monkey never takes up the guitar";
            const auto free = [&] {
                interaction::Interaction* doing = monkey->currentInteraction();
                return !doing || doing->interruptibleAtLevel2();
            };
            if (!until(free, 20.0f)) return ::testing::AssertionFailure() << "the monkey is busy: " << interactionOf(*monkey);
            item::Item* guitar = itemNamed(u"guitar");
            if (!guitar) return ::testing::AssertionFailure() << "the guitar is gone";
            click(project(guitar->position() + math::Vector3D(0.0f, 8.0f, 0.0f)));
            until([&] { return monkey->hasHeldNamed(Symbol(u"guitar")); }, 15.0f);
        }
        if (!until([&] { return director->state() != 0; }, 60.0f))
            return ::testing::AssertionFailure() << "the band never assembles";
        // Each verse played on by a click near the monkey.
        for (unsigned pause = 0; pause <= pauses && pause < interaction::DirectorWindSong::VERSE_COUNT; ++pause) {
            if (!until([&] { return director->state() == 2 || director->state() == 4; }, 20.0f))
                return ::testing::AssertionFailure() << "verse " << pause << " never ends: state " << director->state();
            if (pause == pauses) return ::testing::AssertionSuccess();
            if (watch) watch(true);
            click(project(monkey->position() + math::Vector3D(0.0f, 30.0f, 0.0f)));
        }
        if (!until([] { return currentScreen() == "taskComplete"; }, 20.0f))
            return ::testing::AssertionFailure() << "no task complete: state " << director->state() << " " << currentScreen();
        return ::testing::AssertionSuccess();
    }
    // ---- end of windSong ----

};

}  // namespace marova2_testing
