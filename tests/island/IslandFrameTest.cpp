// The live island's states and frame: what entering each state does, the
// director it chooses, the update's steps in order, the soundscape and the
// music, pausing, the screen-saver travel, the drawing passes and who takes
// the input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "framework/InputEvent.h"
#include "gui/Page.h"
#include "interaction/Director.h"
#include "island/Area.h"
#include "island/LiveIslandTesting.h"
#include "item/AttachLine.h"

namespace {

using namespace island_testing;
using Log = std::vector<std::string>;
using math::Vector3D;

// A logged object that tells, when it is drawn on a drawing recorder, how
// many batches had reached the device before.
class CountingObject : public LoggedObject {
public:
    using LoggedObject::LoggedObject;
    // Logs as a LoggedObject does, then appends the number of batches the recorder had received.
    // This shows whether the backdrop reached the device before this object was drawn.
    void render3D(video::Canvas& canvas, Symbol layer) override {
        LoggedObject::render3D(canvas, layer);
        // On any other canvas nothing is appended.
        if (auto* recorder = dynamic_cast<DrawingRecorder*>(&canvas))
            g_islandLog.back() += " after " + std::to_string(recorder->drawn().size());
    }
};

// Native procedure for the item script manager. Its log line shows where the item processes run
// within an update.
void logItemStep(bang::Interpreter&, std::int32_t&) { g_islandLog.push_back("item step"); }

// The fixture makes a home island with the soundscape 'surf'. Its helpers add logged objects,
// enter a state afresh and point the current task at home.
class IslandFrameTest : public LiveIslandFixture {
protected:
    void SetUp() override {
        LiveIslandFixture::SetUp();
        home = makeHome(u"soundscape: 'surf' ");
        ASSERT_NE(home, nullptr);
    }
    // Creates a T under the given name, places it and inserts it into home. The pointer is
    // returned so tests can change or inspect the object afterwards.
    template <class T = LoggedObject>
    T* add(const std::string& name, const Vector3D& at) {
        auto* object = new T(name);
        object->setPosition(at);
        home->insertObject(object);
        return object;
    }
    // The state, entered from state 0 with the log cleared.
    void enter(std::uint32_t state) {
        // Passing through INACTIVE makes each entry real, because setting the current state again
        // does nothing. Clearing the log in between leaves only the entry's own lines.
        home->setState(island::Island::INACTIVE);
        g_islandLog.clear();
        home->setState(state);
    }
    Symbol directorName() { return home->interactionManager().director()->name(); }
    // Points the current task at home, in the given task state, with taskDirector as its director.
    // Tests then vary the state, flag and island to see when that director is chosen.
    void taskOnHome(std::int32_t taskState) {
        services->task.exists = true;
        services->task.island = Symbol(u"home");
        services->task.state = taskState;
        services->task.director = Symbol(u"taskDirector");
    }

    island::Island* home = nullptr;
};

// Setting the current state again neither re-enters it nor resets the state clock, which keeps
// counting across the repeat.
TEST_F(IslandFrameTest, TheSameStateAgainChangesNothing) {
    add("a", Vector3D(0, 0, 0));
    home->setState(island::Island::PLAY);
    EXPECT_EQ(g_islandLog, (Log{"play mode a"}));
    home->update(1.0f);
    g_islandLog.clear();
    home->setState(island::Island::PLAY);
    EXPECT_TRUE(g_islandLog.empty()) << "entered once only";
    EXPECT_FLOAT_EQ(home->stateTime(), 1.0f);
    home->update(0.5f);
    EXPECT_FLOAT_EQ(home->stateTime(), 1.5f) << "the state clock runs on";
}

// Each state's entry lines in the order they are logged, with b before a. Every entry also
// restarts the state clock at 0.
TEST_F(IslandFrameTest, EachStateHasItsEntry) {
    add("a", Vector3D(0, 0, 0));
    add("b", Vector3D(50, 0, -50));
    const struct {
        std::uint32_t state;
        Log entry;
    } cases[] = {
        {island::Island::SHOP, {"shop mode b", "shop mode a"}},
        {island::Island::PLAY, {"play mode b", "play mode a"}},
        {island::Island::ANIMALS_REMOVED, {}},
        {island::Island::TASK_CHEST, {"chest made", "play mode b", "play mode a"}},
        {island::Island::TASK_PLAY, {"play mode b", "play mode a"}},
        {island::Island::TASK_COMPLETE, {"task state 6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        enter(c.state);
        EXPECT_EQ(g_islandLog, c.entry);
        EXPECT_EQ(home->stateTime(), 0.0f);
    }

    // Leaving the chest's state ends the chest.
    enter(island::Island::TASK_CHEST);
    g_islandLog.clear();
    home->setState(island::Island::PLAY);
    // Ending the chest is the first thing logged on leaving, before the new state's entry lines.
    EXPECT_EQ(g_islandLog.front(), "chest deleted");
    EXPECT_EQ(home->taskChest(), nullptr);

    // The shop starts from the whole view.
    home->viewController().jumpTo(math::Vector2D(500, 350), 2.0f);
    enter(island::Island::SHOP);
    // Zoom 2 and centre (500, 350) are replaced by zoom 1 and centre (400, 300).
    EXPECT_EQ(home->viewController().targetZoom(), 1.0f);
    EXPECT_EQ(home->viewController().currentCentre(), math::Vector2D(400, 300));
}

// For each state, the entry log and the animals present afterwards. Animals are taken off in SHOP
// and ANIMALS_REMOVED and put on in PLAY, TASK_CHEST and TASK_PLAY.
TEST_F(IslandFrameTest, TheAnimalsComeOnInPlayAndWithTheChestAndGoInTheShopAndWhenRemoved) {
    addAnimalKind(u"monkey");
    addAnimalKind(u"crab");
    add("a", Vector3D(0, 0, 0));
    const Log playing{"play mode a", "play mode monkey", "play mode crab"};
    const Log removed{"remove monkey", "remove crab"};
    const struct {
        std::uint32_t state;
        Log entry;
        std::vector<std::string> animals;
    } cases[] = {
        {island::Island::PLAY, playing, {"monkey", "crab"}},
        // Taken off before the objects hear of the shop.
        {island::Island::SHOP, {"remove monkey", "remove crab", "shop mode a"}, {}},
        {island::Island::TASK_CHEST, {"chest made", "play mode a", "play mode monkey", "play mode crab"},
         {"monkey", "crab"}},
        {island::Island::ANIMALS_REMOVED, removed, {}},
        {island::Island::TASK_PLAY, playing, {"monkey", "crab"}},
        {island::Island::TASK_COMPLETE, {"task state 6"}, {"monkey", "crab"}},
        // Made anew, never twice.
        {island::Island::PLAY, {"remove monkey", "remove crab", "play mode a", "play mode monkey", "play mode crab"},
         {"monkey", "crab"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        enter(c.state);
        EXPECT_EQ(g_islandLog, c.entry);
        std::vector<std::string> animals;
        // Each animal is named by its kind, and each must stand on the island's area node.
        for (animal::Animal* animal = home->firstAnimal(); animal; animal = home->nextAnimal(animal)) {
            animals.push_back(animal->definition()->name() == Symbol(u"monkey") ? "monkey" : "crab");
            EXPECT_EQ(animal->currentNode(), home->area()) << "each stands on the area";
        }
        EXPECT_EQ(animals, c.animals);
    }
}

// Only the box wholly outside the window is dropped on entering play. "edge", half inside, is
// kept, and TASK_CHEST keeps all three.
TEST_F(IslandFrameTest, PlayLeavesOutTheItemsWhollyOffScreen) {
    BoxItemKind& shell = addBoxKind(u"shell");
    home->insertObject(makeBox(shell, "near", Vector3D(0, 0, 0)));
    home->insertObject(makeBox(shell, "edge", Vector3D(295, 0, 0)));   // half in the window
    home->insertObject(makeBox(shell, "far", Vector3D(2000, 0, 0)));
    enter(island::Island::TASK_CHEST);
    EXPECT_EQ(home->itemCount(Symbol(u"shell")), 3) << "the chest's state keeps them";
    for (std::uint32_t state : {island::Island::PLAY, island::Island::TASK_PLAY}) {
        enter(state);
        EXPECT_EQ(home->itemCount(Symbol(u"shell")), 2) << state;
        // In PLAY the first line is far's removal. By TASK_PLAY far is already gone, so the first
        // line is near's play entry.
        EXPECT_EQ(g_islandLog.front(), state == island::Island::PLAY ? "remove far" : "play mode near");
        EXPECT_NE(home->firstItemNamed(Symbol(u"shell")), nullptr);
    }
}

// Without a window (0 by 0: a run that shows nothing) no item is off
// screen: entering play keeps them all.
TEST_F(IslandFrameTest, PlayWithoutAWindowKeepsEveryItem) {
    BoxItemKind& shell = addBoxKind(u"shell");
    home->insertObject(makeBox(shell, "near", Vector3D(0, 0, 0)));
    home->insertObject(makeBox(shell, "far", Vector3D(2000, 0, 0)));
    // A 0 by 0 window: nothing can lie outside it.
    video_testing::SizedWindow::install(0, 0);
    for (std::uint32_t state : {island::Island::PLAY, island::Island::TASK_PLAY}) {
        enter(state);
        EXPECT_EQ(home->itemCount(Symbol(u"shell")), 2) << state;
    }
    // With the 800 by 600 window back, entering play drops "far" again.
    video_testing::SizedWindow::install(800, 600);
    enter(island::Island::PLAY);
    EXPECT_EQ(home->itemCount(Symbol(u"shell")), 1) << "with a window the far one goes";
}

TEST_F(IslandFrameTest, AShopVisitOnAnIslandWithoutABackdropKeepsItsItems) {
    // The shop resets the view; without a backdrop the view must stay where
    // the island is, or the items near an edge count as off screen when play
    // comes back and are lost.
    home = makeHome(u"background: ( type: 'none' ) ");
    ASSERT_NE(home, nullptr);
    BoxItemKind& shell = addBoxKind(u"shell");
    BoxItem* left = nullptr;
    home->insertObject(left = makeBox(shell, "left", Vector3D(-250, 0, 0)));
    home->insertObject(makeBox(shell, "right", Vector3D(250, 0, 0)));
    home->setState(island::Island::PLAY);
    home->update(0.1f);
    // Where "left" appears on screen before the shop is entered.
    const math::Vector2D shown = home->camera().project(left->position());
    home->setState(island::Island::SHOP);
    home->update(0.1f);
    // The shop's view reset has left "left" where it was shown.
    expectNear(home->camera().project(left->position()), shown);
    home->setState(island::Island::PLAY);
    // Both items near the edges survive the return to play.
    EXPECT_EQ(home->itemCount(Symbol(u"shell")), 2);
    EXPECT_NE(home->firstItemNamed(Symbol(u"shell")), nullptr);
}

// taskDirector is chosen only when all of these hold: the island is in TASK_PLAY, the task state
// is 5, the flag is 0, and the task is on home. Each case breaks one condition.
TEST_F(IslandFrameTest, TheTaskDirectorRunsOnlyInItsTaskPlayOnItsIsland) {
    const struct {
        const char* what;
        std::uint32_t islandState;
        std::int32_t taskState;
        std::uint8_t flag;
        const char16_t* taskIsland;
        const char16_t* director;
    } cases[] = {
        {"its task play", island::Island::TASK_PLAY, 5, 0, u"home", u"taskDirector"},
        {"plain play", island::Island::PLAY, 5, 0, u"home", u"default"},
        {"the task not in play", island::Island::TASK_PLAY, 4, 0, u"home", u"default"},
        {"the flag set", island::Island::TASK_PLAY, 5, 1, u"home", u"default"},
        {"another island's task", island::Island::TASK_PLAY, 5, 0, u"reef", u"default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        taskOnHome(c.taskState);
        services->task.flag = c.flag;
        services->task.island = Symbol(c.taskIsland);
        enter(c.islandState);
        EXPECT_EQ(directorName(), Symbol(c.director));
    }
    // A default CurrentTask means no task, so even TASK_PLAY gets the default director.
    services->task = island::CurrentTask();
    enter(island::Island::TASK_PLAY);
    EXPECT_EQ(directorName(), Symbol(u"default")) << "no task";
}

TEST_F(IslandFrameTest, AnUpdateTakesItsStepsInOrder) {
    home = makeHome(u"lighting: ( type: 'constant' color: [ 0.5 0.5 0.5 1 ] )");
    add("a", Vector3D(0, 0, -100));
    // "c" asks to be removed during its own update, yet "remove c" is logged only after the
    // director's update.
    add("c", Vector3D(0, 0, 0))->removeOnUpdate = true;
    // A process left running in the item database's script manager.
    bang::ScriptManager& items = item::ItemDatabase::instance().itemManager();
    // Registered under its name so the "steps" procedure can call it. Each update logs "item step"
    // once.
    items.system().insert(Symbol(u"logItemStep"), bang::Token(&logItemStep));
    ASSERT_TRUE(items.defineProcedureFromText(String(u"logItemStep logItemStep"), Symbol(u"steps")));
    ASSERT_NE(items.spawnByName(Symbol(u"steps")), nullptr);
    // Task state 5 on home, so the update begins with the task check.
    taskOnHome(5);
    enter(island::Island::TASK_PLAY);
    g_islandLog.clear();

    home->update(0.5f);
    // The order of an update: task check, the objects' updates, the director, removal of objects
    // marked for it, the item processes, then the hint tint at the lighting's 0.5.
    EXPECT_EQ(g_islandLog, (Log{"task check", "update a", "update c", "director update 0.5", "remove c", "item step",
                                "hints tint 0.5"}));
    EXPECT_FLOAT_EQ(home->scene().time(), 0.5f);

    // Without the task in its own play there is nothing to check; the shop
    // runs in its state, after the purge.
    services->task.state = 6;
    g_islandLog.clear();
    home->update(0.25f);
    // "c" is already gone, and at task state 6 there is no task check.
    EXPECT_EQ(g_islandLog, (Log{"update a", "director update 0.25", "item step", "hints tint 0.5"}));
    enter(island::Island::SHOP);
    add("d", Vector3D(0, 0, 0))->removeOnUpdate = true;
    // "a" is marked for removal while the shop is open.
    home->firstObject()->markForRemoval();
    g_islandLog.clear();
    home->update(0.25f);
    // In the shop only the purge and the shop's update run. No object updates, so "d" never asks
    // to be removed.
    EXPECT_EQ(g_islandLog, (Log{"remove a", "shop update 0.25", "hints tint 0.5"}))
        << "nothing of the island runs in the shop";
}

// Zoom 2 halves the field of view. The cursor at (400, 100) meets the water at sea level 0 for the
// surface point and the sea floor -100 for the ground point.
TEST_F(IslandFrameTest, TheViewAndTheCursorPointsFollowEveryUpdate) {
    home = makeHome(u"cameraPosition: [ 0 100 500 ] seaLevel: 0 seaFloor: -100");
    home->viewController().jumpTo(math::Vector2D(400, 300), 2.0f);
    framework::Input::instance()->setMousePosition(math::Point(400, 100));
    home->update(0.0f);
    EXPECT_EQ(home->zoom(), 2.0f);
    // The default horizontal field of 60 divided by zoom 2 gives 30.
    EXPECT_FLOAT_EQ(home->camera().fieldOfView().x, 30.0f);
    EXPECT_NEAR(home->cursorSurfacePoint().y, 0.0f, 1e-3) << "the water above the sea floor";
    EXPECT_NEAR(home->cursorGroundPoint().y, -100.0f, 1e-3);
    expectNear(home->cursorSurfacePoint(), home->surfaceAt(math::Vector2D(400, 100)));
    expectNear(home->cursorGroundPoint(), home->groundAt(math::Vector2D(400, 100)));
}

// While the modal page is open, the update leaves the soundscapes alone: surf does not start and
// wind keeps playing. After the close, the update starts surf and fades wind out.
TEST_F(IslandFrameTest, TheSoundscapePlaysUnlessAModalPageIsOpen) {
    testing_support::writeFile(dir.file("soundscapes.!"), "[ ( name: 'surf' ) ( name: 'wind' ) ]");
    audio::SoundscapeManager& soundscapes = *audio::SoundscapeManager::instance();
    soundscapes.load(string::fromUtf8(dir.file("soundscapes.!")));
    ASSERT_EQ(soundscapes.soundscapeCount(), 2u);
    soundscapes.start(Symbol(u"wind"));

    auto* dialog = new GUI::Page();
    dialog->setName(Symbol(u"dialog"));
    dialog->setModal(true);
    dialog->setStateDuration(GUI::PAGE_EXIT, 1.0f);
    {
        // Captures what addPage writes, keeping it out of the test's output.
        testing_support::CaptureStream noLayer;
        GUI::PageManager::instance()->addPage(dialog);
    }
    dialog->open();
    home->update(0.1f);
    EXPECT_FALSE(soundscapes.find(Symbol(u"surf"))->isActive());
    EXPECT_FALSE(soundscapes.find(Symbol(u"wind"))->isFadingOut());

    dialog->close();
    home->update(0.1f);
    EXPECT_TRUE(soundscapes.find(Symbol(u"surf"))->isActive());
    EXPECT_TRUE(soundscapes.find(Symbol(u"wind"))->isFadingOut());
}

// playMusic starts the music named after the island's definition, home, and fades out whatever
// else was playing.
TEST_F(IslandFrameTest, TheIslandsMusicIsNamedAfterItsDefinition) {
    testing_support::writeFile(dir.file("music.!"),
                               "[ ( name: 'home' elements: [ ( sound: 'a' ) ] ) "
                               "( name: 'sea' elements: [ ( sound: 'b' ) ] ) ]");
    audio::MusicManager& music = *audio::MusicManager::instance();
    music.load(string::fromUtf8(dir.file("music.!")));
    ASSERT_EQ(music.musicCount(), 2u);
    music.play(Symbol(u"sea"), false, 0.0f);
    home->playMusic();
    EXPECT_TRUE(music.find(Symbol(u"home"))->isActive());
    EXPECT_TRUE(music.find(Symbol(u"sea"))->isFadingOut()) << "the other music fades out";
}

// While paused, an update changes nothing: no log lines, and the state clock, zoom and animation
// all stand still.
TEST_F(IslandFrameTest, PausedNothingChanges) {
    LoggedObject* a = add("a", Vector3D(0, 0, 0));
    home->setState(island::Island::PLAY);
    home->viewController().panTo(math::Vector2D(400, 300), 2.0f, 1.0f, true);
    g_islandLog.clear();
    services->paused = true;
    home->update(0.5f);
    EXPECT_TRUE(g_islandLog.empty());
    EXPECT_EQ(home->stateTime(), 0.0f);
    EXPECT_EQ(home->zoom(), 1.0f);
    EXPECT_EQ(a->animationTime(), 0.0f);
    services->paused = false;
    home->update(0.5f);
    // Halfway through the one-second pan from zoom 1 to 2 gives 1.5.
    EXPECT_FLOAT_EQ(home->zoom(), 1.5f);
    EXPECT_EQ(a->animationTime(), 0.5f);
}

// Travel needs the screen saver on, more than one accessible island and more than 30 seconds in
// the state. Exactly 30.0 seconds does not travel.
TEST_F(IslandFrameTest, TheScreenSaverTravelsOnAfterHalfAMinute) {
    addScreen(u"home");
    addScreen(u"screensaverTravel");
    const struct {
        bool screenSaver;
        std::uint32_t islands;
        float seconds;
        bool travels;
    } cases[] = {
        {true, 2, 30.5f, true}, {false, 2, 30.5f, false}, {true, 1, 30.5f, false},
        {true, 2, 30.0f, false}, {true, 3, 45.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenSaver) + " " + std::to_string(c.islands) + " " + numberText(c.seconds));
        screen::ScreenManager::instance()->switchTo(Symbol(u"home"));
        services->screenSaver = c.screenSaver;
        services->accessibleIslands = c.islands;
        enter(island::Island::PLAY);
        home->update(c.seconds);
        // Only travelling switches the screen away from home to screensaverTravel.
        EXPECT_EQ(screen::ScreenManager::instance()->currentName() == Symbol(u"screensaverTravel"), c.travels);
    }
}

// The backdrop is drawn first as one batch, then the ground-layer objects. After that come the
// shadow, plain and foreground passes, each ordered far to near: far at z -300 before near at 0.
TEST_F(IslandFrameTest, DrawingGoesBackdropGroundThenThePassesFarToNear) {
    addColorTexture(u"dark", 40, 40, 40);
    addPictureSkeleton(u"dusk", 800, 600, u"dark");
    home = makeHome(u"background: ( type: 'skeleton' skeleton: 'dusk' )");
    CountingObject* ground = add<CountingObject>("ground", Vector3D(0, 0, 100));
    ground->groundLayer = true;
    add<CountingObject>("far", Vector3D(0, 0, -300));
    add<CountingObject>("near", Vector3D(0, 0, 0));
    home->setState(island::Island::PLAY);
    g_islandLog.clear();

    DrawingRecorder canvas;
    home->render(canvas);
    EXPECT_EQ(g_islandLog, (Log{"draw ground '' after 1", "draw far 'shadow' after 1", "draw near 'shadow' after 1",
                                "draw far '' after 1", "draw near '' after 1", "draw far 'foreground' after 1",
                                "draw near 'foreground' after 1"}));
    // Once drawing ends, the canvas's view camera is back to none.
    EXPECT_EQ(canvas.viewCamera(), nullptr) << "the island's camera is the view camera only while objects draw";

    // The backdrop is centred in the window and follows the pan and zoom.
    const auto& batches = canvas.drawn();
    ASSERT_FALSE(batches.empty());
    // The lowest corner of the backdrop's batch. At the default view it sits at the window's
    // origin.
    float left = 1e9f, bottom = 1e9f;
    for (const auto& vertex : batches[0].vertices) {
        left = std::min(left, vertex.x);
        bottom = std::min(bottom, vertex.y);
    }
    EXPECT_NEAR(left, 0, 1e-3);
    EXPECT_NEAR(bottom, 0, 1e-3);
}

TEST_F(IslandFrameTest, AnimalsAreNotDrawnInTheShopNorOnAnAttachLine) {
    add("item", Vector3D(0, 0, -50));
    auto drawnNames = [&] {
        g_islandLog.clear();
        DrawingRecorder canvas;
        home->render(canvas);
        std::string names;
        for (const std::string& line : g_islandLog)
            if (line.find(" ''") != std::string::npos) names += line.substr(5, line.find(' ', 5) - 5) + " ";
        return names;
    };
    home->setState(island::Island::PLAY);
    TestAnimal* monkey = add<TestAnimal>("monkey", Vector3D(0, 0, 0));
    EXPECT_EQ(monkey->currentNode(), home->area()) << "an animal starts on the area";
    // "item" at z -50 is drawn before "monkey" at 0, far to near.
    EXPECT_EQ(drawnNames(), "item monkey ");

    BoxItemKind& tree = addBoxKind(u"tree", math::Rectangle(-10, -10, 20, 20),
                                   value(u"( attachLines: [ ( points: [ [ -20 50 0 ] [ 20 60 0 ] ] ) ] )").dictionary());
    BoxItem* palm = makeBox(tree, "palm", Vector3D(100, 0, -60));
    home->insertObject(palm);
    ASSERT_EQ(palm->attachLineCount(), 1u);
    item::AttachLine* branch = palm->attachLine(0);
    // On the branch the monkey is drawn by the palm, so the island's plain pass names only palm (z
    // -60) and then item (z -50).
    branch->addOccupant(monkey);
    EXPECT_EQ(drawnNames(), "palm item ") << "on the branch the tree draws it";
    // Back on the area, the island draws the monkey itself again.
    home->area()->addOccupant(monkey);
    EXPECT_EQ(drawnNames(), "palm item monkey ");

    home->setState(island::Island::SHOP);
    EXPECT_EQ(drawnNames(), "palm item ") << "the shop takes the animals off";
    add<TestAnimal>("crab", Vector3D(0, 0, 10));
    // An animal added while the shop is open is not drawn either.
    EXPECT_EQ(drawnNames(), "palm item ") << "nor does it draw one put on in the shop";
}

// After the objects, SHOP draws the shop and TASK_CHEST the chest. TASK_PLAY draws the director
// only while the task screen is current, and PLAY draws nothing extra.
TEST_F(IslandFrameTest, AfterTheObjectsTheShopTheChestOrTheDirectorDraw) {
    addScreen(u"task");
    addScreen(u"home");
    const struct {
        std::uint32_t state;
        const char16_t* screen;
        const char* drawn;
    } cases[] = {
        {island::Island::SHOP, u"home", "shop draw"},
        {island::Island::TASK_CHEST, u"home", "chest draw"},
        {island::Island::TASK_PLAY, u"task", "director draw"},
        {island::Island::TASK_PLAY, u"home", ""},
        {island::Island::PLAY, u"task", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        screen::ScreenManager::instance()->switchTo(Symbol(c.screen));
        enter(c.state);
        g_islandLog.clear();
        DrawingRecorder canvas;
        home->render(canvas);
        EXPECT_EQ(g_islandLog, c.drawn[0] ? Log{c.drawn} : Log{});
    }
}

// The shop consumes both clicks and keys. In the two play states the director takes mouse events
// but not the key, and every other state consumes nothing.
TEST_F(IslandFrameTest, InputGoesToTheShopOrTheDirectorByState) {
    const framework::Event click(framework::Event::MOUSE_BUTTON_DOWN, math::Point(10, 10), framework::MOUSE_BUTTON_LEFT);
    const framework::Event motion(framework::Event::MOUSE_MOTION, math::Point(10, 10), 0);
    framework::Event key(framework::Event::KEY_DOWN, math::Point(10, 10), 0);
    key.setKey(97);
    const struct {
        std::uint32_t state;
        const framework::Event* event;
        bool consumed;
        const char* log;
    } cases[] = {
        {island::Island::SHOP, &click, true, "shop event"},
        {island::Island::SHOP, &key, true, "shop event"},
        {island::Island::PLAY, &click, true, "director input 1"},
        {island::Island::TASK_PLAY, &motion, true, "director input 0"},
        {island::Island::PLAY, &key, false, ""},
        {island::Island::INACTIVE, &click, false, ""},
        {island::Island::ANIMALS_REMOVED, &click, false, ""},
        {island::Island::TASK_CHEST, &click, false, ""},
        {island::Island::TASK_COMPLETE, &click, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        enter(c.state);
        g_islandLog.clear();
        // The return value says whether the event was consumed, and the log shows who took it.
        EXPECT_EQ(home->handleEvent(*c.event), c.consumed);
        EXPECT_EQ(g_islandLog, c.log[0] ? Log{c.log} : Log{});
    }
}

}  // namespace
