// A found item presented on the screen "itemDiscovered": the view zooms in on
// the item, the screen's "configure" script hears what to show and where, its
// message the view to come back to, and the screen becomes current. Screens run
// their scripts in the application's script manager, so these tests run with
// an application object.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bang/Array.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "framework/FrameworkTesting.h"
#include "island/LiveIslandTesting.h"

namespace {

using namespace island_testing;
using Log = std::vector<std::string>;
using math::Vector2D;

// The dictionary last handed to recordConfiguration. TearDown resets it so one test never sees
// another's value.
bang::Dictionary g_configured;

// A native procedure for scripts: it pops one argument and keeps it only when it is a dictionary,
// otherwise leaving g_configured as it was. The second parameter is not used.
void recordConfiguration(bang::Interpreter& interpreter, std::int32_t&) {
    bang::Token arguments;
    interpreter.pop(arguments);
    if (arguments.type() == bang::TYPE_DICT) g_configured = arguments.dictionary();
}

class IslandPresentationTest : public framework_testing::FrameworkFixture {
protected:
    // Builds the running game: a script database in a temp directory, an 800 by 600 window, fake
    // game services and the logging default director. The island definitions are read from a
    // script, and the profile naming 'home' then makes that island current. Last, a "shell" item
    // kind with the display name "Sea shell" is added.
    void SetUp() override {
        FrameworkFixture::SetUp();
        g_islandLog.clear();
        db()->setPath(string::fromUtf8(dir.path()));
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        video_testing::SizedWindow::install(800, 600);
        island::installGameServices(std::make_unique<FakeGameServices>());
        interaction::registerDirector(Symbol(u"default"), &LoggingDirector::makeDefault);
        bang::ScriptManager& scripts = app->scriptManager();
        // Registered under this name so the screen's configure script can call it.
        scripts.system().insert(Symbol(u"recordConfiguration"), bang::Token(&recordConfiguration));
        ASSERT_TRUE(scripts.defineProcedureFromText(
            String(u"[ ( name: 'home' cameraPosition: [ 0 0 500 ] cameraPitch: 0 cameraFOVX: 60 "
                   u"lighting: ( type: 'constant' ) background: ( type: 'glowwormCave' ) ) ]"),
            Symbol(u"defineIslands")));
        // The island definitions must exist before the profile is read, because the profile refers
        // to the definition 'home'.
        island::Islands::instance().defineIslands();
        ASSERT_TRUE(scripts.defineProcedureFromText(String(u"[ ( definition: 'home' ) ]"), Symbol(u"profile")));
        island::Islands::instance().read(scripts.runProcedure(Symbol(u"profile")).array());
        home = island::Islands::instance().currentIsland();
        ASSERT_NE(home, nullptr);

        auto* shell = new SphereItemKind(u"shell", 0.0f, 0.0f);
        ASSERT_TRUE(scripts.defineProcedureFromText(String(u"( name: 'shell' displayName: \"Sea shell\" )"),
                                                    Symbol(u"shell")));
        shell->read(scripts.runProcedure(Symbol(u"shell")).dictionary());
        item::ItemDatabase::instance().insertDefinition(shell);
    }
    // Destroys the singletons and uninstalls the services set up for the test, then clears the
    // shared globals for the next test.
    void TearDown() override {
        island::Islands::destroyInstance();
        item::ItemDatabase::destroyInstance();
        screen::ScreenManager::destroyInstance();
        GUI::PageManager::destroyInstance();
        interaction::unregisterDirector(Symbol(u"default"));
        island::installGameServices(nullptr);
        removeFixedCamera();
        framework::installVideoServices(nullptr);
        g_configured = bang::Dictionary();
        g_islandLog.clear();
        FrameworkFixture::TearDown();
    }

    // The screen "itemDiscovered" with its "configure" script, and "home",
    // which is current.
    LoggingScreen& addScreens() {
        addScreen(u"home");
        LoggingScreen& found = addScreen(u"itemDiscovered");
        bang::ScriptManager& scripts = app->scriptManager();
        EXPECT_TRUE(scripts.defineProcedureFromText(String(u"( scripts: ( configure: { recordConfiguration } ) )"),
                                                    Symbol(u"screenDefinition")));
        found.readDefinition(scripts.runProcedure(Symbol(u"screenDefinition")).dictionary());
        screen::ScreenManager::instance()->switchTo(Symbol(u"home"));
        return found;
    }

    testing_support::TempDir dir;
    island::Island* home = nullptr;
};

TEST_F(IslandPresentationTest, TheScreenHearsWhatToShowAndTheViewToComeBackTo) {
    LoggingScreen& found = addScreens();
    // Each round resets the view to centre (450,300) at zoom 1.5, returns to "home" and clears the
    // logs, so both rounds start alike.
    for (bool keepView : {false, true}) {
        SCOPED_TRACE(keepView);
        home->viewController().jumpTo(Vector2D(450, 300), 1.5f);
        home->update(0.0f);
        screen::ScreenManager::instance()->switchTo(Symbol(u"home"));
        found.messages.clear();
        g_islandLog.clear();

        // Presents the item at the world origin with screen offset (10,20). The log must show the
        // configure message before the screen is entered.
        home->presentDiscovery(math::Vector3D(0, 0, 0), Vector2D(10, 20), String(u"You found it!"), Symbol(u"shell"),
                               keepView);
        EXPECT_EQ(g_islandLog, (Log{"message configure", "enter itemDiscovered"}));
        EXPECT_EQ(screen::ScreenManager::instance()->currentName(), Symbol(u"itemDiscovered"));

        // The script: what to show, and where the item will be once the view
        // has zoomed in on it (the point moved by the offset, at zoom 2).
        ASSERT_NE(g_configured.lookup(Symbol(u"text")), nullptr);
        EXPECT_EQ(g_configured.lookup(Symbol(u"text"))->string(), String(u"You found it!"));
        EXPECT_EQ(g_configured.lookup(Symbol(u"itemName"))->string(), String(u"Sea shell"));
        Vector2D cutout;
        ASSERT_TRUE(cutout.fromArray(*g_configured.lookup(Symbol(u"cutoutPosition"))));
        // The camera at (0,0,500) with pitch 0 puts the origin at the screen centre (400,300).
        // Zooming to 2 about (410,320) moves it to 400+2·(400−410)=380 and 300+2·(300−320)=260.
        expectNear(cutout, Vector2D(380, 260), 0.05f);
        EXPECT_EQ(g_configured.lookup(Symbol(u"exitFocus")), nullptr);

        // The message: the view to come back to.
        ASSERT_EQ(found.messages.size(), 1u);
        const bang::Dictionary& exit = found.messages[0];
        Vector2D focus;
        ASSERT_TRUE(focus.fromArray(*exit.lookup(Symbol(u"exitFocus"))));
        // Without keepView the message carries the view the player had, (450,300) at 1.5. With it,
        // the message carries (400,300) at zoom 1.
        EXPECT_EQ(focus, keepView ? Vector2D(400, 300) : Vector2D(450, 300));
        EXPECT_EQ(exit.lookup(Symbol(u"exitZoom"))->number(), keepView ? 1.0f : 1.5f);
        EXPECT_EQ(exit.lookup(Symbol(u"text")), nullptr);

        // The view centre is the screen centre moved by the offset: (400+10, 300+20).
        EXPECT_EQ(home->viewController().targetZoom(), 2.0f);
        expectNear(home->viewController().targetCentre(), Vector2D(410, 320), 0.05f);
        EXPECT_FALSE(home->viewController().flag());
    }
}

// No screens are added and "pearl" has no kind, yet the view still zooms to 2. Nothing is logged
// since there is no screen to message or enter.
TEST_F(IslandPresentationTest, WithoutTheScreenTheViewStillZoomsIn) {
    home->presentDiscovery(math::Vector3D(0, 0, 0), Vector2D(0, 0), String(u"?"), Symbol(u"pearl"), false);
    EXPECT_EQ(home->viewController().targetZoom(), 2.0f);
    EXPECT_TRUE(g_islandLog.empty());
}

}  // namespace
