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
// A quest test adds its own checks around or inside the same steps.

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Marova2/StoryFixture.h"
#include "animal/Animal.h"
#include "interaction/DirectorWindSong.h"
#include "interaction/Interaction.h"
#include "island/Island.h"
#include "item/Item.h"
#include "item/ItemRocket.h"
#include "metagame/Task.h"
#include "texture/Texture.h"
#include "video/VideoTesting.h"

namespace marova2_testing {

class StoryPlayer : public StoryFixture {
protected:
    // ---- settleOutsetIsland ----
    // ---- end of settleOutsetIsland ----

    // ---- forgetMeNot ----
    // ---- end of forgetMeNot ----

    // ---- digCannon ----
    // ---- end of digCannon ----

    // ---- catchMoby ----
    // ---- end of catchMoby ----

    // ---- snorkelLocket ----
    // ---- end of snorkelLocket ----

    // ---- searchShipwreck ----
    // ---- end of searchShipwreck ----

    // ---- hatchTurtles ----
    // ---- end of hatchTurtles ----

    // ---- buildRaft ----
    // ---- end of buildRaft ----

    // ---- clearSpiders ----
    // ---- end of clearSpiders ----

    // ---- jellyfishDance ----
    // ---- end of jellyfishDance ----

    // ---- repairPalace ----
    // ---- end of repairPalace ----

    // ---- growPurpleAndOrangeFlower ----
    // Two beach balls bought in the coral castle's shop and put down on the
    // sea bed fill the chest, which brings the orange and the purple flower's
    // seeds and a watering can; the flowers grow under the sea by themselves,
    // breed the gem flower and the monkey admires it. `watch`, when given, is
    // called before every frame from the chest's delivery to the complete
    // screen.
    ::testing::AssertionResult playGrowPurpleAndOrangeFlower(const std::function<void()>& watch = nullptr) {
        if (!buyNamedFromDock(FUN, u"beachBall", math::Vector2D(300.0f, 200.0f)) ||
            !buyNamedFromDock(FUN, u"beachBall", math::Vector2D(500.0f, 200.0f)))
            return ::testing::AssertionFailure() << "the balls are not bought: " << currentScreen();
        leaveTheShop();
        if (!secondsUntil([] { return currentScreen() == "task"; }, 20.0f))
            return ::testing::AssertionFailure() << "the chest does not deliver: " << currentScreen();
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
    // ---- end of caveFireflies ----

    // ---- caveCrystals ----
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
        if (!buyNamedFromDock(1, u"beachBall", math::Vector2D(300.0f, 200.0f)) ||
            !buyNamedFromDock(1, u"beachBall", math::Vector2D(500.0f, 200.0f)))
            return ::testing::AssertionFailure() << "the beach balls were not bought";
        leaveTheShop();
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
    // ---- end of elderGame ----

    // ---- repairBananaBoat ----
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
