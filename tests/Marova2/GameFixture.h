#pragma once
// marova2_testing::GameFixture: the game in process on the project's data
// folder, registered and loaded as the program does it, for tests of what a
// player reaches. Nothing is drawn unless a test asks; a second of play costs
// a fraction of a second of CPU, so a test can play a task to its end.
//
// Using it:
//
//   class HomeIslandTest : public marova2_testing::GameFixture {};
//   TEST_F(HomeIslandTest, TheMonkeyWalksWhereThePlayerClicks) {
//       newPlayer(u"Tester");                 // the name page's own procedure
//       ASSERT_TRUE(reachHomeIsland());       // past the intro film and the quest log
//       animal::Animal* monkey = animalNamed(u"monkey");
//       const math::Vector3D there(0.0f, 30.0f, 120.0f);
//       clickWorld(there);                    // a click where the camera shows the point
//       const auto took = secondsUntil([&] { return !monkey->isInInteraction(Symbol(u"moveToPosition")); }, 20.0f);
//       ASSERT_TRUE(took);
//   }
//
// - Set-up: what the program's start registers (Marova2/ProgramParts.h), the
//   recording canvas and an 800 by 600 window, the game's builtins, then the script
//   libraries and every loader step on data/ (the title screen is then the
//   screen). The player's files go to a folder of the test's own
//   (`documents`), the registry to stores of its own; the random numbers
//   start from a fixed seed, so a run draws the same numbers every time.
// - Time: `frames(n)` updates the game n times with the program's fixed step
//   of 0.033 s, `play(seconds)` as many frames as make the time, and
//   `secondsUntil(condition, limit)` plays until the condition holds (the
//   game time that took) or the limit passes (nothing). `elapsed` counts the
//   game time played.
// - Input goes through `framework::Input` as the player's does: `click(point)`
//   moves the mouse to a window point (pixels from the lower left, y up),
//   presses and lets go, a frame after each; `clickWidget(page, name)`
//   clicks the middle of a widget; `project(point)` is the window point where
//   the current island's camera shows a world point and `clickWorld(point)`
//   clicks there.
// - The log: everything written from the start of the load (`log()`). After
//   every test the fixture fails the test when the log reports a warning, a
//   placeholder, a name not found or a failed script
//   (testing_support::problemLines). `expectCleanLog()` checks at any moment;
//   a test that provokes a report on purpose drops what was written so far
//   with `forgetLog()` once it has looked at it. A failed test shows the
//   log's last lines.
// - What there is: `island()` (the current one), `animalNamed`, `itemNamed`,
//   `currentScreen()`, `player()`; `runScript(text)` runs script text in the
//   framework's script manager. The island's animals go when it enters the
//   shop and come anew when it is played again: look them up again after.
// - The shop: `buyFromDock(tab, entry, point)` (`buyNamedFromDock(tab, item,
//   point)`) goes there from the home island, picks the dock's item
//   (scrolling a long dock) and puts it down at the window point.
// - Drawing: `draw()` renders one frame on `canvas`, which records the
//   vertices of each draw call (`canvas->batches`, cleared by `draw`).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Marova2/Marova2Testing.h"
#include "Marova2/ProgramParts.h"
#include "animal/Animal.h"
#include "bang/Database.h"
#include "bang/ScriptManager.h"
#include "framework/AssetLists.h"
#include "framework/Input.h"
#include "framework/PageServices.h"
#include "framework/TextServices.h"
#include "game/GameBuiltins.h"
#include "game/GameEngines.h"
#include "gui/TabControl.h"
#include "gui/Widget.h"
#include "gui/game/ItemDock.h"
#include "interaction/Director.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionManager.h"
#include "island/GameServices.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemFish.h"
#include "item/ItemTypes.h"
#include "particleSystem/DropText.h"
#include "physics/DebugMeshes.h"
#include "scene/ComponentServices.h"
#include "scene/ObjectFactory.h"
#include "scene/SceneKeys.h"
#include "screen/ScreenManager.h"
#include "shop/ShopInventory.h"
#include "support/LogProblems.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/Effect3D.h"
#include "video/SizedWindow.h"

namespace marova2_testing {

// The shop's docks, as `buyFromDock` numbers them.
constexpr unsigned FOOD = 0;
constexpr unsigned FUN = 1;
constexpr unsigned COMFORT = 2;

class GameFixture : public Marova2Fixture {
protected:
    // The program's step with the frame-rate cap, and the seed of every run.
    static constexpr float FRAME_SECONDS = 0.033f;
    static constexpr const char* RANDOM_SEED = "20261213";

    void SetUp() override {
        // What the program's start registers, but the device canvas's drawing.
        marova2::registerProgramParts();
        canvas = new video_testing::RecordingCanvas();
        video::Canvas::setInstance(canvas);
        m_log.emplace();
        Marova2Fixture::SetUp();
        video_testing::SizedWindow::install(800, 600);
        game::registerGameBuiltins(app->scriptManager().system(), false);
        Database::defaultDatabase()->setPath(string::fromUtf8(testing_support::sourcePath("data")));
        app->loadScriptLibraries();
        app->setState(Marova2::STATE_LOADING);
        for (unsigned update = 0; app->state() == Marova2::STATE_LOADING && update < 100; ++update)
            app->update(FRAME_SECONDS);
        ASSERT_EQ(app->state(), Marova2::STATE_RUNNING) << log();
    }
    void TearDown() override {
        expectCleanLog();
        if (HasFailure() && m_log) std::printf("The game's log, its last lines:\n%s\n", lastLines(log(), 60).c_str());
        island::Islands::destroyInstance();
        Marova2Fixture::TearDown();
        m_log.reset();
        unregisterTheGame();
    }

    // ---- the player -------------------------------------------------------------------------------

    // A new player of the name, made as the name page's "Start" makes one:
    // the profile is made and loaded, and its story begins.
    void newPlayer(const std::u16string& name) {
        runScript(u"[ 'newProfile' 'typedName' ] ( text: \"" + name + u"\" ) readDictPathed startNewProfile");
    }
    // From a new player's start to the home island: the intro film plays,
    // the quest log's "Close" is clicked once it shows, and the island's
    // instructions are closed. Whether the home screen is the screen.
    bool reachHomeIsland(float limit = 30.0f) {
        GUI::Widget* close = widget(u"questLog", u"close");
        if (!close) return false;
        if (!secondsUntil([&] { return currentScreen() == "questLog" && close->isVisible(); }, limit)) return false;
        play(0.5f);   // the book opens
        clickWidget(u"questLog", u"close");
        if (!secondsUntil([&] { return currentScreen() == "home"; }, limit)) return false;
        if (isPageOpen(u"playInstructions")) clickWidget(u"playInstructions", u"ok");
        return currentScreen() == "home";
    }

    // In the shop (the home island's "Shop" button and the toucan's first
    // words closed when they show): the dock of the tab (0 food, 1 fun, 2
    // comfort), scrolled until the entry shows, the item of its entry picked
    // up and put down at the window point. Whether the player's sand dollars
    // paid for it. By name: the dock's first entry of the item.
    bool buyFromDock(unsigned tab, unsigned entry, const math::Vector2D& at) {
        GUI::ItemDock* dock = openDock(tab);
        return dock && entry < dock->count() && buyEntry(*dock, entry, at);
    }
    bool buyNamedFromDock(unsigned tab, const char16_t* item, const math::Vector2D& at) {
        GUI::ItemDock* dock = openDock(tab);
        if (!dock || !dock->dockList()) return false;
        for (unsigned entry = 0; entry < dock->count() && entry < dock->dockList()->entryCount(); ++entry)
            if (dock->dockList()->entry(entry).item == Symbol(item)) return buyEntry(*dock, entry, at);
        return false;
    }

    // Back from the shop to the island: the shop's "Done" (the toucan's word
    // on a task that is ready closed first), until the island is played
    // again: the home screen, or the task's when the purchases filled its
    // chest.
    void leaveTheShop() {
        if (isPageOpen(u"shopToucanDialogTaskReady")) clickWidget(u"shopToucanDialogTaskReady", u"ok");
        clickWidget(u"shop", u"done");
        EXPECT_TRUE(secondsUntil([] { return currentScreen() == "home" || currentScreen() == "task"; }, 15.0f))
            << currentScreen();
    }

    // ---- time -------------------------------------------------------------------------------------

    void frames(unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            app->update(FRAME_SECONDS);
            elapsed += FRAME_SECONDS;
        }
    }
    void play(float seconds) { frames(static_cast<unsigned>(seconds / FRAME_SECONDS + 0.5f)); }
    // Plays frame by frame until the condition holds (asked before the first
    // frame too): the game time that took; nothing when the limit passed.
    std::optional<float> secondsUntil(const std::function<bool()>& condition, float limit) {
        float took = 0.0f;
        while (!condition()) {
            if (took > limit) return std::nullopt;
            frames(1);
            took += FRAME_SECONDS;
        }
        return took;
    }

    // ---- input ------------------------------------------------------------------------------------

    // A click as the player makes it: the mouse moves there, presses and lets go.
    void click(const math::Vector2D& at) {
        const math::Point point(static_cast<int>(at.x + 0.5f), static_cast<int>(at.y + 0.5f));
        framework::Input* input = framework::Input::instance();
        input->mouseMoved(point, math::Point(0, 0));
        frames(1);
        input->mouseButtonDown(point, 1);
        frames(1);
        input->mouseButtonUp(point, 1);
        frames(1);
    }
    // Only the mouse's move there, and a frame.
    void moveMouse(const math::Vector2D& at) {
        framework::Input::instance()->mouseMoved(math::Point(static_cast<int>(at.x + 0.5f), static_cast<int>(at.y + 0.5f)),
                                                 math::Point(0, 0));
        frames(1);
    }
    static GUI::Widget* widget(const char16_t* page, const char16_t* name) {
        return GUI::findPageWidget(Symbol(page), Symbol(name));
    }
    // The window point of the widget's middle (of a point of its own).
    static math::Vector2D pointOf(const GUI::Widget& widget, const math::Vector2D& local = math::Vector2D(0.0f, 0.0f)) {
        return widget.toScreen(local);
    }
    void clickWidget(const char16_t* page, const char16_t* name) {
        GUI::Widget* found = widget(page, name);
        ASSERT_NE(found, nullptr) << String(page).toUtf8() << " " << String(name).toUtf8();
        click(pointOf(*found));
    }
    // Where the current island's camera shows the world point.
    math::Vector2D project(const math::Vector3D& point) { return island().camera().project(point); }
    void clickWorld(const math::Vector3D& point) { click(project(point)); }

    // ---- what there is ----------------------------------------------------------------------------

    static island::Island& island() {
        island::Island* current = island::Islands::instance().currentIsland();
        EXPECT_NE(current, nullptr) << "no island";
        if (!current) std::abort();
        return *current;
    }
    static animal::Animal* animalNamed(const char16_t* name) { return island().animalNamed(Symbol(name)); }
    static item::Item* itemNamed(const char16_t* name) { return island().firstItemNamed(Symbol(name)); }
    static std::string currentScreen() { return screen::ScreenManager::instance()->currentName().toString().toUtf8(); }
    static user::Profile* player() { return user::UserManager::currentProfile(); }

    // ---- the animals' own choices -----------------------------------------------------------------

    // What the animal does now ends, as when a quest's director takes it
    // over, so that it chooses anew at the next frame.
    static void interrupt(animal::Animal& animal) {
        if (interaction::Interaction* doing = animal.currentInteraction()) doing->abort();
    }
    // The animal waits where it stands until a player's command or another
    // request moves it: a case about another animal or about a click does
    // not depend on what this one would have chosen (nor on the random
    // numbers its choices draw).
    static void holdStill(animal::Animal& animal) {
        interaction::InteractionArgsAnimal args(&animal);
        island().interactionManager().director()->requestInteraction(Symbol(u"taskSkip"), args,
                                                                     interaction::INTERRUPT_DIRECTOR);
    }
    // The name of what the animal does now; empty when nothing.
    static std::string interactionOf(const animal::Animal& animal) {
        const interaction::Interaction* doing = animal.currentInteraction();
        return doing ? doing->name().toNonNullString().toUtf8() : std::string();
    }

    // Runs the script text in the framework's script manager to its end: what it left.
    bang::Token runScript(const std::u16string& text) {
        static const Symbol procedure(u"gameFixtureScript");
        EXPECT_TRUE(app->scriptManager().defineProcedureFromText(String(text.c_str()), procedure)) << "bad script";
        return app->scriptManager().runProcedure(procedure);
    }

    // One frame drawn on the recording canvas, whose batches it holds after.
    void draw() {
        canvas->batches.clear();
        canvas->log.clear();
        app->render();
    }

    // ---- the log ----------------------------------------------------------------------------------

    std::string log() const { return m_forgotten.empty() ? m_log->sofar() : m_log->sofar().substr(m_forgotten.size()); }
    // What the log reports as wrong, one entry each.
    std::vector<std::string> logProblems() const { return testing_support::problemLines(log()); }
    void expectCleanLog() const {
        if (!m_log) return;
        const std::vector<std::string> problems = logProblems();
        EXPECT_TRUE(problems.empty()) << testing_support::joinedProblems(problems);
    }
    // What was written so far no longer counts.
    void forgetLog() { m_forgotten = m_log->sofar(); }

    // ---- a task started at once, as the tester page starts it ----------------------------------

    // The task of that name begun afresh, its film and quest log passed (the
    // log's "Close" clicked once it shows): whether the home screen is the
    // screen.
    bool reachHomeAtTask(const char16_t* task) {
        runScript(u"'" + std::u16string(task) + u"' resetAndStartTask");
        for (float waited = 0.0f; currentScreen() != "home" && waited < 60.0f; waited += FRAME_SECONDS) {
            GUI::Widget* close = widget(u"questLog", u"close");
            if (currentScreen() == "questLog" && close && close->isVisible()) {
                play(0.5f);
                clickWidget(u"questLog", u"close");
            }
            frames(1);
        }
        return currentScreen() == "home";
    }

    // ---- end of a task started at once -------------------------------------------------------

    // ---- sailing between islands -------------------------------------------------------------
    // Sailed from the map to the island of that definition, as its button
    // sails: whether that island is then playing on the home screen.
    bool travelToIsland(const char16_t* definition) {
        runScript(u"'map' screenSwitch");
        if (!secondsUntil([] { return currentScreen() == "map"; }, 10.0f)) return false;
        std::u16string sail(u"'");
        sail.append(definition).append(u"' travelToIsland");
        runScript(sail);
        return secondsUntil([&] {
                   return currentScreen() == "home" && island().definition()->name() == Symbol(definition) &&
                          island().state() == island::Island::PLAY;
               }, 10.0f)
            .has_value();
    }
    // ---- end of sailing between islands ------------------------------------------------------

    ScopedDocuments documents;
    video_testing::RecordingCanvas* canvas = nullptr;
    float elapsed = 0.0f;

private:
    GUI::ItemDock* openDock(unsigned tab) {
        if (currentScreen() != "shop") {
            clickWidget(u"homeInterface", u"shopButton");
            if (!secondsUntil([] { return currentScreen() == "shop"; }, 5.0f)) return nullptr;
            play(1.0f);   // the toucan flies in
        }
        if (isPageOpen(u"shopToucanDialogIntro")) clickWidget(u"shopToucanDialogIntro", u"ok");
        auto* tabs = dynamic_cast<GUI::TabControl*>(widget(u"shopItemDock", u"tabControl"));
        if (!tabs || !tabs->box() || tab >= 3) return nullptr;
        click(tabs->box()->toScreen(tabs->box()->tabPosition(tab)));
        return dynamic_cast<GUI::ItemDock*>(widget(u"shopItemDock", DOCKS[tab]));
    }
    bool buyEntry(GUI::ItemDock& dock, unsigned entry, const math::Vector2D& at) {
        // A long dock scrolls while the mouse rests near the window's edge.
        const auto shown = [&] { return dock.toScreen(dock.itemPosition(entry)); };
        if (shown().x < 60.0f || shown().x > 740.0f) {
            moveMouse(math::Vector2D(shown().x > 740.0f ? 795.0f : 5.0f, 60.0f));
            secondsUntil([&] { return shown().x >= 60.0f && shown().x <= 740.0f; }, 10.0f);
        }
        const std::uint32_t before = player() ? player()->sandDollars() : 0;
        click(shown());
        moveMouse(at);
        click(at);
        play(0.5f);
        return player() && player()->sandDollars() < before;
    }
    static std::string lastLines(const std::string& text, unsigned count) {
        std::size_t at = text.size();
        for (unsigned i = 0; i <= count && at != std::string::npos && at > 0; ++i) at = text.rfind('\n', at - 1);
        return at == std::string::npos ? text : text.substr(at + 1);
    }
    // Everything the program's start registered goes again.
    static void unregisterTheGame() {
        game::clearGameEngines();
        interaction::clearDirectors();
        interaction::InteractionQueryRegistry::instance().clear();
        item::installFishPaymentHook(nullptr);
        item::clearItemTypes();
        island::installGameServices(nullptr);
        game::installSkeletonServices(nullptr);
        framework::registerAssetListLoader(u"skeletons", nullptr);
        game::installParticleSystemServices(nullptr);
        video::installEffect3DParticles(nullptr);
        physics::installDebugMeshMaker(nullptr);
        game::installMeshServices(nullptr);
        game::ObjectFactory::unregisterClass(scene::keys::terrainClass());
        for (const char16_t* list : {u"textures", u"billboards", u"particleSystems", u"drops", u"obstacles", u"worlds",
                                     u"fonts", u"shapes", u"skeletons"})
            framework::registerAssetManager(list, nullptr);
        installDropTextMaker(nullptr);
        framework::installTextServices(nullptr);
        framework::installPageServices(nullptr);
    }
    static constexpr const char16_t* DOCKS[] = {u"dockFood", u"dockFun", u"dockComfort"};

    testing_support::ScopedEnvironment m_seed{"MAROVA2_RANDOM_SEED", RANDOM_SEED};
    std::optional<testing_support::CaptureStream> m_log;
    std::string m_forgotten;
};

}  // namespace marova2_testing
