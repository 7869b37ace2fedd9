// The page manager and page sets: page files, the update order, removal,
// widget paths, reloading, and the pages that screens and game engines reach
// through the framework's page services.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/GameEngine.h"
#include "framework/PageServices.h"
#include "gui/Button.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/PageManagerServices.h"
#include "gui/PageSet.h"
#include "gui/WidgetTable.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"
#include "support/TestSupport.h"
#include "video/Layer.h"
#include "video/LayerManager.h"

namespace {

using gui_testing::notes;
using testing_support::CaptureStream;
using testing_support::TempDir;
using testing_support::writeFile;

using Log = std::vector<std::string>;

// A page in the "menu" layer that appends "<name> update" to the shared log on each update and
// "<name> deleted" when it is destroyed, so one log shows the order in which the manager updates
// and deletes pages. The log is held by reference, so it must outlive every page made with it.
class RecordingPage : public GUI::Page {
public:
    RecordingPage(Log& log, const char16_t* name) : m_log(log) {
        setName(Symbol(name));
        setLayer(Symbol(u"menu"));
    }
    ~RecordingPage() override { m_log.push_back(name().toString().toUtf8() + " deleted"); }
    // The entry is written before the base update runs, so it is logged even when that update
    // changes the page's state.
    void update(float seconds) override {
        m_log.push_back(name().toString().toUtf8() + " update");
        GUI::Page::update(seconds);
    }

private:
    Log& m_log;
};

// Turns symbol names into UTF-8 strings, so that EXPECT_EQ can compare them with a vector of
// string literals and print readable differences.
std::vector<std::string> texts(const container::Vector<Symbol>& names) {
    std::vector<std::string> result;
    for (Symbol name : names) result.push_back(name.toString().toUtf8());
    return result;
}

// Same for a script array; every element is read with symbol(), so the array is expected to hold
// only symbols.
std::vector<std::string> texts(const bang::Array& names) {
    std::vector<std::string> result;
    for (unsigned i = 0; i < names.size(); ++i) result.push_back(names.get(i).symbol().toString().toUtf8());
    return result;
}

class PageManagerTest : public gui_testing::GuiFixture {
protected:
    GUI::PageManager* manager() { return GUI::PageManager::instance(); }
    video::Layer* menuLayer() { return video::LayerManager::instance().layer(Symbol(u"menu")); }
    // indexOf gives a negative value for an item the layer does not hold, hence the test against
    // zero.
    bool inLayer(GUI::Page* page) { return menuLayer()->renderItems().indexOf(page) >= 0; }

    // A page file in the test's folder.
    String pageFile(const char* name, const std::string& text) {
        // A failed write is recorded but not fatal; the path is still returned, so the load that
        // follows reports the missing file itself.
        const std::string path = dir.file(name);
        EXPECT_TRUE(writeFile(path, text));
        return string::fromUtf8(path);
    }

    // Each test gets its own folder, and writing a name again replaces that file, which the page
    // set test uses to change a file between loads.
    TempDir dir;
    Log log;
};

// The expected order C, a, b follows from comparing code units: 'C' (0x43) sorts before 'a'
// (0x61), so capitals come first whatever order the pages were added in.
TEST_F(PageManagerTest, PagesUpdateInTheOrderOfTheirNamesCapitalsFirst) {
    for (const char16_t* name : {u"b", u"a", u"C"}) manager()->addPage(new RecordingPage(log, name));
    manager()->update(0.033f);
    EXPECT_EQ(log, (Log{"C update", "a update", "b update"}));
    EXPECT_EQ(texts(manager()->pageOrder()), (std::vector<std::string>{"C", "a", "b"}));
}

// Removal hides the page from lookups and the page order at once and marks it done, but the delete
// waits for the next update; until then the layer still holds it.
TEST_F(PageManagerTest, ARemovedPageIsGoneByNameAtOnceAndDeletedBeforeTheNextUpdate) {
    for (const char16_t* name : {u"a", u"b", u"c"}) manager()->addPage(new RecordingPage(log, name));
    GUI::Page* b = manager()->page(Symbol(u"b"));
    b->open();
    manager()->removePage(b);
    EXPECT_FALSE(manager()->hasPage(Symbol(u"b")));
    EXPECT_EQ(texts(manager()->pageOrder()), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(b->isDone());
    EXPECT_TRUE(inLayer(b));   // the layer may still draw it once
    // A done page refuses events even inside its area.
    EXPECT_FALSE(b->handleEvent(gui_testing::mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 400, 300)));
    // b was the only page opened, and its removal leaves no page counted as open.
    EXPECT_EQ(manager()->openPageNames().size(), 0u);

    manager()->update(0.033f);
    // The purge runs first in the update, so "b deleted" precedes the updates of the pages that
    // remain.
    EXPECT_EQ(log, (Log{"b deleted", "a update", "c update"}));
    EXPECT_EQ(menuLayer()->renderItems().size(), 2u);
    EXPECT_EQ(menuLayer()->eventHandlers().size(), 2u);
}

// Adding a page under a name that is already taken queues the earlier page for deletion instead of
// deleting it at once; purgeRemovedPages deletes the queue without a full update.
TEST_F(PageManagerTest, APageUnderATakenNameReplacesTheEarlierOne) {
    auto* first = new RecordingPage(log, u"hud");
    auto* second = new RecordingPage(log, u"hud");
    manager()->addPage(first);
    manager()->addPage(second);
    EXPECT_EQ(manager()->page(Symbol(u"hud")), second);
    EXPECT_EQ(manager()->pendingDeletionCount(), 1u);
    manager()->purgeRemovedPages();
    EXPECT_EQ(log, Log{"hud deleted"});
    EXPECT_EQ(menuLayer()->renderItems().size(), 1u);
    EXPECT_EQ(menuLayer()->renderItems().get(0), second);
}

// The missing layer is reported when the page is added; the page still joins the update order but
// no layer's items.
TEST_F(PageManagerTest, APageWithoutItsLayerIsReportedAndStillUpdates) {
    auto* lost = new RecordingPage(log, u"lost");
    lost->setLayer(Symbol(u"nowhere"));
    CaptureStream captured;
    manager()->addPage(lost);
    EXPECT_NE(captured.text().find("names the layer 'nowhere', which does not exist"), std::string::npos);
    manager()->update(0.033f);
    EXPECT_EQ(log, Log{"lost update"});
    // Every layer is checked, so the page cannot have fallen back into some other layer.
    for (unsigned i = 0; i < video::LayerManager::instance().layerCount(); ++i)
        EXPECT_EQ(video::LayerManager::instance().layerAt(i)->renderItems().size(), 0u);
}

// The file holds one dictionary of named definitions. Only menu and hud build pages; junk builds a
// plain widget, which is reported and deleted, and lost holds a value that is not a definition,
// which is reported. Each page runs the code of the state it starts in: menu reads 'active', hud
// has no state and starts inactive.
TEST_F(PageManagerTest, APageFileAddsItsPagesWhichRunTheirFirstTransition) {
    const String path = pageFile("pages.!",
                                 "( menu: ( name: 'menu' layer: 'menu' state: 'active'"
                                 "          states: ( active: ( code: { 'menu is active' note } ) )"
                                 "          children: [ ( name: 'ok' ) testButton ] ) testPage\n"
                                 "  hud: ( name: 'hud' layer: 'background'"
                                 "         states: ( inactive: ( code: { 'hud is inactive' note } ) ) ) testPage\n"
                                 "  junk: ( name: 'junk' ) testWidget\n"
                                 "  lost: '#widget-lost#' )\n");
    CaptureStream captured;
    const bang::Array names = manager()->load(path);
    const std::string text = captured.text();
    EXPECT_NE(text.find("the page 'junk' of"), std::string::npos) << text;
    EXPECT_NE(text.find("is a widget, not a page; it is deleted"), std::string::npos) << text;
    EXPECT_NE(text.find("the page 'lost' of"), std::string::npos) << text;

    // The order of the returned names is not checked, only which pages they name.
    std::vector<std::string> loaded = texts(names);
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(loaded, (std::vector<std::string>{"hud", "menu"}));
    EXPECT_EQ(texts(manager()->pageOrder()), (std::vector<std::string>{"hud", "menu"}));
    // Both pages note their first transition during the load; only which notes appear is checked,
    // not their order.
    std::vector<std::string> noted = notes();
    std::sort(noted.begin(), noted.end());
    EXPECT_EQ(noted, (std::vector<std::string>{"'hud is inactive'", "'menu is active'"}));
    EXPECT_EQ(GUI::findPage(Symbol(u"menu"))->state(), GUI::PAGE_ACTIVE);
    EXPECT_TRUE(inLayer(GUI::findPage(Symbol(u"menu"))));
    // The test expects the widget table to be empty once loading ends.
    EXPECT_EQ(GUI::WidgetTable::instance().count(), 0u);

    // The button is found by its name through its page, and its type name comes from the
    // testButton constructor in the file.
    GUI::Widget* ok = GUI::findPageWidget(Symbol(u"menu"), Symbol(u"ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->typeName(), Symbol(u"button"));
}

// The pages are written out of order and must still join the menu layer sorted by name, A to H.
TEST_F(PageManagerTest, AFilesPagesJoinTheirLayerInTheOrderOfTheirNames) {
    // Eight pages in one layer, written in no order.
    std::string text = "(";
    const char* written[] = {"pageH", "pageC", "pageF", "pageA", "pageE", "pageB", "pageG", "pageD"};
    for (const char* name : written)
        text += std::string(" ") + name + ": ( name: '" + name + "' layer: 'menu' ) testPage";
    const String path = pageFile("pages.!", text + " )\n");
    CaptureStream quiet;
    manager()->load(path);
    const video::Layer* menu = video::LayerManager::instance().layer(Symbol(u"menu"));
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> joined;
    for (unsigned i = 0; i < menu->renderItems().size(); ++i)
        if (auto* page = dynamic_cast<GUI::Page*>(menu->renderItems().get(i))) joined.push_back(page->name().toString().toUtf8());
    EXPECT_EQ(joined, (std::vector<std::string>{"pageA", "pageB", "pageC", "pageD", "pageE", "pageF", "pageG", "pageH"}));
}

// The file's top value is an array, not a dictionary, so load returns no names, reports it, and
// adds no page.
TEST_F(PageManagerTest, AFileThatLeavesNoDictionaryAddsNothing) {
    const String path = pageFile("broken.!", "[ 1 2 ]\n");
    CaptureStream captured;
    EXPECT_EQ(manager()->load(path).size(), 0u);
    EXPECT_NE(captured.text().find("leaves no dictionary of pages"), std::string::npos);
    EXPECT_TRUE(manager()->pageOrder().isEmpty());
}

// A path names a page and then widgets. [ 'menu' 'ok' ] finds ok although it lies under panel, so
// a widget is looked up below the intermediate levels too; a path of the page name alone gives the
// page itself.
TEST_F(PageManagerTest, WidgetPathsFindPagesAndTheirWidgets) {
    GUI::Page* menu = addPage(u"menu");
    GUI::Widget* panel = gui_testing::boxWidget(u"panel", 10, 10);
    GUI::Widget* ok = gui_testing::boxWidget(u"ok", 10, 10);
    menu->addChild(panel);
    panel->addChild(ok);
    const bang::Array path = gui_testing::runScriptText(u"[ 'menu' 'ok' ]").array();
    EXPECT_EQ(GUI::widgetPathed(path), ok);
    EXPECT_EQ(GUI::widgetPathed(gui_testing::runScriptText(u"[ 'menu' 'panel' 'ok' ]").array()), ok);
    EXPECT_EQ(GUI::widgetPathed(gui_testing::runScriptText(u"[ 'menu' ]").array()), menu);

    CaptureStream captured;
    // Each failure gives null: an unknown widget name in the middle, an unknown page, a number
    // where a name belongs, and an empty path. Two of the reports are checked below.
    EXPECT_EQ(GUI::widgetPathed(gui_testing::runScriptText(u"[ 'menu' 'nothing' 'ok' ]").array()), nullptr);
    EXPECT_EQ(GUI::widgetPathed(gui_testing::runScriptText(u"[ 'nowhere' 'ok' ]").array()), nullptr);
    EXPECT_EQ(GUI::widgetPathed(gui_testing::runScriptText(u"[ 'menu' 3 ]").array()), nullptr);
    EXPECT_EQ(GUI::widgetPathed(bang::Array()), nullptr);
    EXPECT_EQ(GUI::findPage(Symbol(u"nowhere")), nullptr);
    EXPECT_EQ(GUI::findPageWidget(Symbol(u"nowhere"), Symbol(u"ok")), nullptr);
    const std::string text = captured.text();
    EXPECT_NE(text.find("widgetPathed failed to find nothing under menu"), std::string::npos) << text;
    EXPECT_NE(text.find("there is no page named 'nowhere'"), std::string::npos) << text;
}

// requiredPage returns a page it finds. For a missing page it reports "<who asked>: page '<name>'
// not found", and only once per name: the second request for toucanSays adds no line, so the
// output holds exactly one newline.
TEST_F(PageManagerTest, APageTheGameExpectsAndLacksIsReportedOnceWithWhoAsked) {
    GUI::Page* quit = addPage(u"quit");
    GUI::PageManager* manager = GUI::PageManager::instance();
    CaptureStream captured;
    EXPECT_EQ(manager->requiredPage(Symbol(u"quit"), u"the title"), quit);
    EXPECT_EQ(manager->requiredPage(Symbol(u"toucanSays"), u"the shop"), nullptr);
    EXPECT_EQ(manager->requiredPage(Symbol(u"toucanSays"), u"the shop"), nullptr);
    const std::string text = captured.text();
    EXPECT_EQ(testing_support::countOf(text, "the shop: page 'toucanSays' not found\n"), 1u) << text;
    EXPECT_EQ(testing_support::countOf(text, "\n"), 1u) << text;
}

// An empty filter matches every page. "SHOP" matches "Shop" and "shopCart", so matching ignores
// case. "shop, item" keeps only shopItems, so every comma-separated term must match, with the
// space after the comma ignored. Results follow the page order, capitals first.
TEST_F(PageManagerTest, NamesMatchingAFilterComeInPageOrder) {
    for (const char16_t* name : {u"shopItems", u"Shop", u"hud", u"shopCart"}) addPage(name);
    EXPECT_EQ(texts(manager()->pageNamesMatching(String(u""))),
              (std::vector<std::string>{"Shop", "hud", "shopCart", "shopItems"}));
    EXPECT_EQ(texts(manager()->pageNamesMatching(String(u"SHOP"))),
              (std::vector<std::string>{"Shop", "shopCart", "shopItems"}));
    EXPECT_EQ(texts(manager()->pageNamesMatching(String(u"shop, item"))), (std::vector<std::string>{"shopItems"}));
}

TEST_F(PageManagerTest, OpenModalAndHoveredPagesAreFoundByState) {
    GUI::Page* dialog = addPage(u"dialog");
    dialog->setModal(true);
    // The one-second exit keeps the closed page in its exit state, which shows that an exiting
    // modal page already counts as neither modal-open nor open.
    dialog->setStateDuration(GUI::PAGE_EXIT, 1.0f);
    EXPECT_FALSE(manager()->isModalPageOpen());
    dialog->open();
    EXPECT_TRUE(manager()->isModalPageOpen());
    EXPECT_EQ(texts(manager()->openPageNames()), std::vector<std::string>{"dialog"});
    dialog->close();
    EXPECT_FALSE(manager()->isModalPageOpen());
    EXPECT_TRUE(manager()->openPageNames().isEmpty());
}

TEST_F(PageManagerTest, OnlyShownPagesPreloadTheirWidgets) {
    // A widget that logs its page's name when preloaded, so the log shows which pages preloaded.
    class Preloading : public GUI::Widget {
    public:
        explicit Preloading(Log& log) : m_log(log) {}
        void preload() override { m_log.push_back(page()->name().toString().toUtf8()); }

    private:
        Log& m_log;
    };
    const struct {
        const char16_t* name;
        int state;
    } pages[] = {{u"active", GUI::PAGE_ACTIVE}, {u"entering", GUI::PAGE_ENTER}, {u"exiting", GUI::PAGE_EXIT},
                 {u"inactive", GUI::PAGE_INACTIVE}};
    for (const auto& p : pages) {
        GUI::Page* page = addPage(p.name);
        // One-second enter and exit times keep a page that is set to entering or exiting in that
        // state instead of letting it pass straight through.
        page->setStateDuration(GUI::PAGE_ENTER, 1.0f);
        page->setStateDuration(GUI::PAGE_EXIT, 1.0f);
        page->addChild(new Preloading(log));
        page->setState(p.state);
    }
    manager()->preloadShownPages();
    // Only the active and the entering page preload; the log follows the page order, which is
    // alphabetical here.
    EXPECT_EQ(log, (Log{"active", "entering"}));
}

TEST_F(PageManagerTest, APageSetLoadsResetsReloadsAndUnloadsItsPages) {
    const char* firstVersion =
        "( a: ( name: 'a' layer: 'menu' state: 'active' states: ( exit: ( code: { 'a exits' note } ) ) ) testPage\n"
        "  b: ( name: 'b' layer: 'menu' states: ( exit: ( code: { 'b exits' note } ) ) ) testPage )\n";
    const String path = pageFile("set.!", firstVersion);
    // The test owns the set, and deleting it unloads its pages.
    auto* set = new GUI::PageSet(path);
    set->reload();   // not loaded: nothing
    EXPECT_FALSE(manager()->hasPage(Symbol(u"a")));
    set->load();
    EXPECT_TRUE(set->isLoaded());
    ASSERT_TRUE(manager()->hasPage(Symbol(u"a")));
    ASSERT_TRUE(manager()->hasPage(Symbol(u"b")));

    notes().clear();
    // b never opened, so it runs no exit code.
    set->reset();   // closes the active page only
    EXPECT_EQ(notes(), Log{"'a exits'"});
    EXPECT_EQ(manager()->page(Symbol(u"a"))->state(), GUI::PAGE_INACTIVE);

    // The file grows a page; the reloaded set knows it.
    pageFile("set.!", std::string(firstVersion).replace(std::string(firstVersion).rfind(')'), 1,
                                                        " c: ( name: 'c' layer: 'menu' ) testPage )"));
    // The reload puts a back in the 'active' state the file gives it, although reset had closed
    // it.
    set->reload();
    // A new page from the file: active again, as the file says.
    EXPECT_EQ(manager()->page(Symbol(u"a"))->state(), GUI::PAGE_ACTIVE);
    EXPECT_TRUE(manager()->hasPage(Symbol(u"c")));
    EXPECT_EQ(set->names().size(), 3u);
    EXPECT_EQ(manager()->pendingDeletionCount(), 0u);   // the old pages went before the new load

    delete set;   // unloads
    // Deleting the set takes its pages out of the manager at once; the update after it purges
    // them, which empties the layer.
    EXPECT_TRUE(manager()->pageOrder().isEmpty());
    manager()->update(0.033f);
    EXPECT_EQ(menuLayer()->renderItems().size(), 0u);
}

TEST_F(PageManagerTest, ScreensOpenAndCloseRealPages) {
    // Connects the framework's page services to the GUI page manager; the last two lines of the
    // test undo this and the screen manager singleton.
    GUI::installPageServices();
    for (const char16_t* name : {u"a", u"b", u"c", u"d"}) addPage(name);
    for (const char16_t* name : {u"a", u"b", u"c"}) manager()->page(Symbol(name))->open();
    screen::ScreenManager* screens = screen::ScreenManager::instance();
    // The factory builds a screen of that name from its definition dictionary.
    screens->registerFactory(Symbol(u"home"), [](const bang::Dictionary& definition) -> screen::Screen* {
        auto* made = new screen::Screen(Symbol(u"home"));
        made->readDefinition(definition);
        return made;
    });
    screens->createScreen(gui_testing::dictionary(u"( name: 'home'  openPages: [ 'a' 'd' ]  allowPages: [ 'b' ] )"));
    screens->switchTo(Symbol(u"home"));
    // Switching opens a and d, leaves b open because the screen allows it, and closes c, which it
    // neither opens nor allows.
    EXPECT_EQ(texts(manager()->openPageNames()), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(manager()->page(Symbol(u"c"))->state(), GUI::PAGE_INACTIVE);
    screen::ScreenManager::destroyInstance();
    framework::installPageServices(nullptr);
}

// The smallest game engine: a name and the config path ".".
class PagesEngine : public framework::GameEngine {
public:
    PagesEngine() : GameEngine(Symbol(u"pagesEngine")) {}
    String configPath() override { return String(u"."); }
};

// addPageSet only records the file, loadPageSets loads it, and engineShutdown unloads its pages.
// The engine lives in its own block, so it is destroyed before the page services are removed.
TEST_F(PageManagerTest, AGameEnginesPageSetsAreRealPageSets) {
    GUI::installPageServices();
    const String path = pageFile("engine.!", "( hud: ( name: 'hud' layer: 'menu' ) testPage )\n");
    {
        PagesEngine engine;
        engine.addPageSet(path);
        engine.loadPageSets();
        EXPECT_TRUE(manager()->hasPage(Symbol(u"hud")));
        engine.engineShutdown();
        EXPECT_FALSE(manager()->hasPage(Symbol(u"hud")));
    }
    framework::installPageServices(nullptr);
}

}  // namespace
