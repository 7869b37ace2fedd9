// The in-process game of Marova2/GameFixture.h itself: a new player plays
// the first task to its end, and the check of the log catches what a test
// plants in it.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <functional>

#include "Marova2/GameFixture.h"
#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"
#include "error/ErrorReport.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "bang/KorveldDatabase.h"
#include "texture/TextureManager.h"

namespace {

class GameFixtureTest : public marova2_testing::GameFixture {};

// Each planted problem fails the check; what was written before forgetLog
// no longer counts, and the rest of the run is clean.
TEST_F(GameFixtureTest, ItsLogCheckFailsOnAPlantedProblem) {
    expectCleanLog();
    struct Planted {
        const char* what;
        std::function<void()> plant;
        const char* reported;
    };
    const Planted planted[] = {
        {"a warning",
         [] {
             error::warning(u"tests/Marova2/GameFixtureTest.cpp", __LINE__, "plant", String(u"Planted warning"), false);
         },
         "Planted warning"},
        {"a picture not found", [] { db()->textureManager()->texture(Symbol(u"noSuchPicture")); }, "noSuchPicture"},
    };
    for (const Planted& problem : planted) {
        SCOPED_TRACE(problem.what);
        problem.plant();
        EXPECT_NONFATAL_FAILURE(expectCleanLog(), problem.reported);
        forgetLog();
        expectCleanLog();
    }
}

// A new player made by the name page's procedure reaches the home island,
// buys the beach ball, which fills the first task's chest, and leaves the
// shop: the chest brings the task's ball. The monkey takes it and throws it
// at the crab, which completes the task.
TEST_F(GameFixtureTest, ANewPlayerPlaysTheFirstTaskToItsEnd) {
    const std::clock_t start = std::clock();
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    if (!animalNamed(u"monkey")->definition()->actions().contains(Symbol(u"windUpForThrowOverhand")))
        GTEST_SKIP() << "the data's monkey has no overhand throw yet";
    const metagame::Task* task = metagame::Progression::instance()->currentTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->name(), Symbol(u"settleOutsetIsland"));

    ASSERT_TRUE(buyFromDock(1, 0, math::Vector2D(400.0f, 410.0f)));
    ASSERT_TRUE(secondsUntil([] { return marova2_testing::isPageOpen(u"shopToucanDialogTaskReady"); }, 3.0f));
    clickWidget(u"shopToucanDialogTaskReady", u"ok");
    clickWidget(u"shop", u"done");
    ASSERT_TRUE(secondsUntil([] { return currentScreen() == "task"; }, 10.0f)) << currentScreen();
    item::Item* delivered = nullptr;
    for (item::Item* item = island().firstItem(); item; item = island().nextItem(item))
        if (item->isSpecial() && item->definitionName() == Symbol(u"beachBall")) delivered = item;
    ASSERT_NE(delivered, nullptr);
    // The shop took the animals off the island; the task's play brought them anew.
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    clickWorld(delivered->position());
    ASSERT_TRUE(secondsUntil([&] { return monkey->hasHeld() && !monkey->isInInteraction(Symbol(u"pickUpItem")); },
                             20.0f));
    animal::Animal* crab = animalNamed(u"crab");
    ASSERT_NE(crab, nullptr);
    clickWorld(crab->nodePosition(Symbol(u"head")));
    ASSERT_TRUE(secondsUntil([] { return currentScreen() == "taskComplete"; }, 10.0f)) << currentScreen();

    const double cpu = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    RecordProperty("cpuSeconds", std::to_string(cpu));
    std::printf("The first task took %.1f s of play and %.2f s of CPU.\n", elapsed, cpu);
}

}  // namespace
