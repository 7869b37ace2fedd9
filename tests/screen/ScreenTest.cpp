/*
 * Tests the screen manager through a test screen factory and a fake page service, recording what
 * screens and listeners do in one shared event list. SetUp clears that list, registers the factory
 * for three names and installs the fake pages. TearDown destroys the manager singleton and removes
 * the page service, so each test starts with no screens. Screen definitions are written as script
 * text and run to dictionaries before a screen or the manager reads them. The tests cover reading
 * definitions, the order of listener calls and of enter and leave, which pages open and close,
 * loading a screen file, saving the current screen and running screen scripts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bang/BuiltinRegistration.h"
#include "bang/Interpreter.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "framework/FrameworkTesting.h"
#include "framework/PageServices.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"
#include "string/StringTesting.h"
#include "support/TestSupport.h"

namespace {

using string_testing::utf8Text;
using testing_support::CaptureStream;
using testing_support::TempDir;
using testing_support::writeFile;

// Pages as screens see them: open or closed, and how often opened. The page
// order is the order of the names.
class FakePages : public framework::PageServices {
public:
    struct Page {
        bool open = false;
        unsigned openCount = 0;
    };

    // Lists open pages in the map's name order, skipping closed ones.
    container::Vector<Symbol> openPageNames() override {
        container::Vector<Symbol> names;
        for (const auto& [name, page] : pages)
            if (page.open) names.put(Symbol(string::fromUtf8(name).text()));
        return names;
    }
    // An unknown name fails and leaves no record. A known one is opened, counted and appended to
    // opened, even if it was already open.
    bool openPage(Symbol name) override {
        auto found = pages.find(utf8Text(name));
        if (found == pages.end()) return false;
        found->second.open = true;
        ++found->second.openCount;
        opened.push_back(utf8Text(name));
        return true;
    }
    // Closing leaves openCount and opened untouched, so they keep the history of opens.
    bool closePage(Symbol name) override {
        auto found = pages.find(utf8Text(name));
        if (found == pages.end()) return false;
        found->second.open = false;
        return true;
    }

    std::map<std::string, Page> pages;
    // Every page opened, in order.
    std::vector<std::string> opened;
};

// What screens and listeners did, in order.
std::vector<std::string> s_events;

class TestScreen : public screen::Screen {
public:
    // Starts out unnamed; readDefinition gives it its name.
    TestScreen() : Screen(Symbol(u"unnamed")) {}
    void onEnter(Symbol previous) override {
        // The enter event is logged before the base onEnter runs, so it comes ahead of anything
        // the base does.
        s_events.push_back("enter " + utf8Text(name()) + " from '" + utf8Text(previous) + "'");
        Screen::onEnter(previous);
    }
    // Leaving only logs; the base onLeave is not called.
    void onLeave(Symbol next) override { s_events.push_back("leave " + utf8Text(name()) + " for " + utf8Text(next)); }
};

// The factory handed to the manager. It reads the definition first, so the made event carries the
// name read from it.
screen::Screen* makeTestScreen(const bang::Dictionary& definition) {
    auto* made = new TestScreen();
    made->readDefinition(definition);
    s_events.push_back("made " + utf8Text(made->name()));
    return made;
}

class RecordingListener : public screen::ScreenListener {
public:
    explicit RecordingListener(std::string id) : m_id(std::move(id)) {}
    void screenChanging(screen::Screen* current, Symbol next) override {
        s_events.push_back(m_id + " changing " + utf8Text(current->name()) + " to " + utf8Text(next));
    }
    void screenChanged(screen::Screen* current, Symbol previous) override {
        s_events.push_back(m_id + " changed to " + utf8Text(current->name()) + " from '" + utf8Text(previous) + "'");
    }

private:
    std::string m_id;
};

// A definition from its script text.
bang::Dictionary definition(const char16_t* source) {
    // Runs the source to completion in a new unnamed interpreter and expects a dictionary. On
    // failure the source is printed with the check.
    Framework* framework = Framework::instance();
    bang::Interpreter* process =
        framework->scriptManager().spawnUnnamed(bang::Parser::translate(String(source), String(u"test.!")));
    const bang::Token result = framework->scriptManager().runToCompletion(process);
    EXPECT_EQ(result.type(), bang::TYPE_DICT) << std::string(String(source).toUtf8());
    return result.dictionary();
}

class ScreenTest : public framework_testing::FrameworkFixture {
protected:
    // The factory is registered for title, home and shop only, so other names such as credits have
    // none. The framework owns the page service, while pages keeps a raw pointer for the checks.
    void SetUp() override {
        FrameworkFixture::SetUp();
        s_events.clear();
        for (const char16_t* name : {u"title", u"home", u"shop"})
            manager->registerFactory(Symbol(name), makeTestScreen);
        auto installed = std::make_unique<FakePages>();
        pages = installed.get();
        framework::installPageServices(std::move(installed));
    }
    void TearDown() override {
        // Destroying the manager singleton and removing the page service let the next test start
        // with no screens, listeners or pages.
        screen::ScreenManager::destroyInstance();
        framework::installPageServices(nullptr);
        FrameworkFixture::TearDown();
    }

    void create(const char16_t* source) { manager->createScreen(definition(source)); }

    screen::ScreenManager* manager = screen::ScreenManager::instance();
    FakePages* pages = nullptr;
};

TEST_F(ScreenTest, ADefinitionGivesTheNamePagesAndScripts) {
    TestScreen screen;
    CaptureStream captured;
    // The 7 in openPages is logged as the wrong type and skipped, leaving two pages.
    screen.readDefinition(definition(u"( name: 'shop'  openPages: [ 'shopPage' 7 'itemDock' ]"
                                     u"  allowPages: [ 'fader' ]  scripts: ( hello: { 1 } ) )"));
    EXPECT_NE(captured.text().find("'openPages' is type 'number'"), std::string::npos);
    EXPECT_EQ(screen.name(), Symbol(u"shop"));
    EXPECT_TRUE(screen.openPages().containsKey(Symbol(u"shopPage")));
    EXPECT_TRUE(screen.openPages().containsKey(Symbol(u"itemDock")));
    EXPECT_EQ(screen.openPages().keys().size(), 2u);
    EXPECT_TRUE(screen.allowedPages().containsKey(Symbol(u"fader")));
    EXPECT_NE(screen.scripts().lookup(Symbol(u"hello")), nullptr);

    // Absent keys change nothing; a value of the wrong type is skipped.
    CaptureStream again;
    // The numeric name is logged and the old name stays. An allowPages given as a string instead
    // of a list also leaves its one entry.
    screen.readDefinition(definition(u"( name: 3  allowPages: 'home' )"));
    EXPECT_NE(again.text().find("key 'name' is type 'number'"), std::string::npos);
    EXPECT_EQ(screen.name(), Symbol(u"shop"));
    EXPECT_EQ(screen.allowedPages().keys().size(), 1u);
    EXPECT_NE(screen.scripts().lookup(Symbol(u"hello")), nullptr);
}

TEST_F(ScreenTest, SwitchingTellsTheListenersAndLeavesAndEnters) {
    create(u"( name: 'title' )");
    create(u"( name: 'home' )");
    RecordingListener first("first");
    RecordingListener second("second");
    manager->addListener(&first);
    manager->addListener(&second);
    s_events.clear();

    manager->switchTo(Symbol(u"title"));
    manager->switchTo(Symbol(u"home"));
    // The first switch comes from no screen, so there is no changing call and no leave. Listeners
    // hear each change in the order they were added, changing before the leave and changed before
    // the enter.
    const std::vector<std::string> expected = {
        "first changed to title from ''",
        "second changed to title from ''",
        "enter title from ''",
        "first changing title to home",
        "second changing title to home",
        "leave title for home",
        "first changed to home from 'title'",
        "second changed to home from 'title'",
        "enter home from 'title'",
    };
    EXPECT_EQ(s_events, expected);
    EXPECT_EQ(manager->currentName(), Symbol(u"home"));
    // The listeners live on this test's stack, so they are removed before it ends.
    manager->removeListener(&first);
    manager->removeListener(&second);
}

TEST_F(ScreenTest, SwitchingToTheCurrentOrAnUnknownScreenDoesNothing) {
    create(u"( name: 'title' )");
    RecordingListener listener("listener");
    EXPECT_EQ(manager->currentName(), Symbol::empty());
    manager->switchTo(Symbol(u"title"));
    manager->addListener(&listener);
    s_events.clear();

    // Switching to the current screen gives no event at all. An unknown name is logged, and the
    // current screen stays.
    manager->switchTo(Symbol(u"title"));
    CaptureStream captured;
    manager->switchTo(Symbol(u"credits"));
    EXPECT_NE(captured.text().find("no screen named 'credits'"), std::string::npos);
    EXPECT_TRUE(s_events.empty());
    EXPECT_EQ(manager->currentName(), Symbol(u"title"));

    manager->removeListener(&listener);
    create(u"( name: 'home' )");
    manager->switchTo(Symbol(u"home"));
    // After removeListener, the listener hears nothing of the next switch.
    for (const std::string& event : s_events) EXPECT_EQ(event.find("listener"), std::string::npos) << event;
}

TEST_F(ScreenTest, EnteringClosesPagesOutsideBothListsAndOpensItsOwn) {
    for (const char* name : {"a", "b", "c", "d"}) pages->pages[name] = FakePages::Page();
    // Pages a, b and c start open, so the open count of a is already 1.
    for (const char16_t* name : {u"a", u"b", u"c"}) pages->openPage(Symbol(name));
    create(u"( name: 'home'  openPages: [ 'a' 'd' ]  allowPages: [ 'b' ] )");

    CaptureStream captured;
    // home opens a and d and allows b, so only c, in neither list, is closed. a, already open, is
    // opened a second time.
    manager->switchTo(Symbol(u"home"));
    EXPECT_TRUE(pages->pages["a"].open);
    EXPECT_EQ(pages->pages["a"].openCount, 2u);   // opened again
    EXPECT_TRUE(pages->pages["b"].open);
    EXPECT_FALSE(pages->pages["c"].open);
    EXPECT_TRUE(pages->pages["d"].open);
    // The beta event of the screen goes to the log.
    EXPECT_NE(captured.text().find("Enter screen: home"), std::string::npos);
}

TEST_F(ScreenTest, EnteringOpensItsPagesInTheOrderTheDefinitionListsThem) {
    const std::vector<std::string> listed = {"h", "c", "f", "a", "e", "b", "g", "d"};
    for (const std::string& name : listed) pages->pages[name] = FakePages::Page();
    // A name given twice opens once, in its first place.
    create(u"( name: 'home'  openPages: [ 'h' 'c' 'f' 'a' 'e' 'c' 'b' 'g' 'd' ] )");
    CaptureStream quiet;
    manager->switchTo(Symbol(u"home"));
    // opened follows the definition's order, not the name order of the page map, and the second c
    // is skipped.
    EXPECT_EQ(pages->opened, listed);
}

TEST_F(ScreenTest, AScreenNamingAPageThatIsNotLoadedOpensTheOthers) {
    pages->pages["hud"] = FakePages::Page();
    create(u"( name: 'home'  openPages: [ 'missing' 'hud' ] )");
    CaptureStream captured;
    // The missing page is logged and skipped, and hud after it still opens.
    manager->switchTo(Symbol(u"home"));
    EXPECT_NE(captured.text().find("no page named 'missing'"), std::string::npos);
    EXPECT_TRUE(pages->pages["hud"].open);
}

TEST_F(ScreenTest, TheScreenFileMakesTheLastScreenFirst) {
    TempDir dir;
    const std::string path = dir.file("screens.!");
    // The file holds four screen definitions and a bare number, and one of the screens has no
    // factory.
    ASSERT_TRUE(writeFile(path,
                          "( name: 'title' )\n"
                          "( name: 'home' allowPages: [ 'hud' ] )\n"
                          "42\n"
                          "( name: 'credits' )\n"
                          "( name: 'shop' )\n"));
    create(u"( name: 'title' )");   // replaced by the file's screens
    manager->switchTo(Symbol(u"title"));
    s_events.clear();

    CaptureStream captured;
    manager->loadScreens(string::fromUtf8(path));
    const std::string log = captured.text();
    EXPECT_NE(log.find("no factory for the screen 'credits'"), std::string::npos) << log;
    EXPECT_NE(log.find("left a number where a screen definition belongs"), std::string::npos) << log;
    // The screens are made from the last entry to the first, and credits is never made. After
    // loading nothing is current, though title was current before.
    EXPECT_EQ(s_events, (std::vector<std::string>{"made shop", "made home", "made title"}));
    EXPECT_EQ(manager->currentScreen(), nullptr);
    const container::Vector<Symbol> names = manager->screenNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names.get(0), Symbol(u"home"));
    EXPECT_EQ(names.get(1), Symbol(u"shop"));
    // screenNames lists home, shop, title: by name, not in file order.
    EXPECT_EQ(names.get(2), Symbol(u"title"));
    EXPECT_TRUE(manager->screen(Symbol(u"home"))->allowedPages().containsKey(Symbol(u"hud")));
}

TEST_F(ScreenTest, ReplacingTheCurrentScreenKeepsANameCurrent) {
    create(u"( name: 'home' )");
    manager->switchTo(Symbol(u"home"));
    // Creating a screen under the current name replaces it, and current then points at the new
    // screen.
    create(u"( name: 'home'  openPages: [ 'hud' ] )");
    ASSERT_NE(manager->currentScreen(), nullptr);
    EXPECT_EQ(manager->currentScreen(), manager->screen(Symbol(u"home")));
    EXPECT_TRUE(manager->currentScreen()->openPages().containsKey(Symbol(u"hud")));
    manager->update(0.5f);   // the replacement is alive
    EXPECT_EQ(manager->currentScreen()->time(), 0.5f);
}

TEST_F(ScreenTest, TimeCountsFromTheLastEntry) {
    create(u"( name: 'title' )");
    create(u"( name: 'home' )");
    manager->update(1.0f);   // nothing current: nothing to update
    manager->switchTo(Symbol(u"title"));
    manager->update(1.0f);
    manager->update(0.5f);
    // Time adds up over each update while the screen is current: 1.0 + 0.5 = 1.5.
    EXPECT_EQ(manager->currentScreen()->time(), 1.5f);
    manager->switchTo(Symbol(u"home"));
    manager->switchTo(Symbol(u"title"));
    // Leaving title and entering it again starts its time at 0.
    EXPECT_EQ(manager->currentScreen()->time(), 0.0f);
}

TEST_F(ScreenTest, TheCurrentScreenIsWrittenAndReadBackWithoutEntering) {
    create(u"( name: 'title' )");
    create(u"( name: 'home' )");
    manager->switchTo(Symbol(u"home"));
    TempDir dir;
    const std::string path = dir.file("current.bin");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    // Only the current screen is written, and the file is read back after switching away.
    ASSERT_TRUE(manager->writeCurrent(out));
    std::fclose(out);

    manager->switchTo(Symbol(u"title"));
    s_events.clear();
    std::FILE* in = std::fopen(path.c_str(), "rb");
    EXPECT_TRUE(manager->readCurrent(in));
    std::fclose(in);
    EXPECT_EQ(manager->currentName(), Symbol(u"home"));
    // Reading makes home current without any enter, leave or listener event.
    EXPECT_TRUE(s_events.empty());
}

// The token a script handed to the builtin "record".
bang::Token s_recorded;
// The builtin pops the top of the interpreter's stack into s_recorded.
void builtin_record(bang::Interpreter& interpreter, std::int32_t&) { interpreter.pop(s_recorded); }

TEST_F(ScreenTest, AScriptRunsToItsEndOnACopyOfTheArguments) {
    bang::defineBuiltin(app->scriptManager().system(), u"record", builtin_record);
    TestScreen screen;
    screen.readDefinition(definition(u"( scripts: ( onClick: { record } ) )"));
    s_recorded = bang::Token();

    // With no such script, s_recorded stays the default token, which the check expects to have
    // TYPE_ERROR.
    screen.runScript(Symbol(u"onDrop"), bang::Dictionary());   // no such script
    EXPECT_EQ(s_recorded.type(), bang::TYPE_ERROR);

    bang::Dictionary arguments;
    arguments.insert(Symbol(u"x"), bang::Token(3.0f));
    screen.runScript(Symbol(u"onClick"), arguments);
    ASSERT_EQ(s_recorded.type(), bang::TYPE_DICT);
    EXPECT_NE(s_recorded.dictionary(), arguments);   // a copy, not the caller's
    ASSERT_NE(s_recorded.dictionary().lookup(Symbol(u"x")), nullptr);
    EXPECT_EQ(s_recorded.dictionary().lookup(Symbol(u"x"))->number(), 3.0f);
    // No interpreter named onClick remains, so the script ran to its end.
    EXPECT_EQ(app->scriptManager().findInterpreter(Symbol(u"onClick")), nullptr);   // ended
    // The token is reset so it holds no dictionary after the test.
    s_recorded = bang::Token();
}

}  // namespace
