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

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "Marova2/StoryFixture.h"
#include "animal/Animal.h"
#include "animal/Behavior.h"
#include "animal/Monkey.h"
#include "animal/Tail.h"
#include "framework/Input.h"
#include "interaction/DirectorRepairBananaBoat.h"
#include "interaction/DirectorWindSong.h"
#include "interaction/Interaction.h"
#include "island/Island.h"
#include "item/Item.h"
#include "item/ItemBananaBoatWrecked.h"
#include "metagame/Task.h"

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
    // ---- end of startWaterfall ----

    // ---- elderGame ----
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
        if (!buyNamedFromDock(1, u"beachBall", math::Vector2D(300.0f, 330.0f)) ||
            !buyNamedFromDock(1, u"kite", math::Vector2D(500.0f, 330.0f)))
            return ::testing::AssertionFailure() << "the chest's purchases";
        leaveTheShop();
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
