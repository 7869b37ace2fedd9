// The screen builtins with screens that record what the screen manager asks of
// them: switching (and not switching to the current screen), the current
// screen's name, messages and scripts that get the caller's own dictionary.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bang/Dictionary.h"
#include "GuiBindingsTesting.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"

namespace {

using bindings_testing::typeCheck;
using Log = std::vector<std::string>;

// Converts a symbol to UTF-8 for the log lines; the empty symbol becomes "", which is why the
// first switch logs "from " with nothing after it.
std::string text(Symbol symbol) { return symbol.toString().toUtf8(); }

// Records entering, leaving and messages; the message "mark" marks the
// argument dictionary with "seen".
class RecordingScreen : public screen::Screen {
public:
    // The screen holds a reference to the fixture's log, so the log must outlive every screen
    // added to the manager.
    RecordingScreen(const char16_t* name, Log& log) : Screen(Symbol(name)), m_log(log) {}
    void onEnter(Symbol previous) override { m_log.push_back(text(name()) + " entered from " + text(previous)); }
    void onLeave(Symbol next) override { m_log.push_back(text(name()) + " left for " + text(next)); }
    void onMessage(Symbol message, const bang::Dictionary& arguments) override {
        m_log.push_back(text(name()) + " told " + text(message));
        if (message != Symbol(u"mark")) return;
        // MessagesAndScriptsWorkOnTheCallersDictionary expects the caller to see "seen"
        // afterwards, so the test relies on this copy sharing its entries with the caller's
        // dictionary.
        bang::Dictionary shared = arguments;
        shared.insert(Symbol(u"seen"), bang::Token(Symbol(name())));
    }

private:
    Log& m_log;
};

class RecordingListener : public screen::ScreenListener {
public:
    explicit RecordingListener(Log& log) : m_log(log) {}
    void screenChanging(screen::Screen* current, Symbol next) override {
        m_log.push_back("changing " + text(current->name()) + " to " + text(next));
    }
    void screenChanged(screen::Screen* current, Symbol previous) override {
        m_log.push_back("changed to " + text(current->name()) + " from " + text(previous));
    }

private:
    Log& m_log;
};

// Three screens are set up: two recording ones, "title" and "home" (which also has scripts), and a
// plain Screen "map". Because log is declared before listener, it is built first, and
// listener{log} binds to a constructed object.
class ScreenBuiltins : public bindings_testing::BindingsFixture {
protected:
    void SetUp() override {
        BindingsFixture::SetUp();
        manager = screen::ScreenManager::instance();
        manager->addScreen(new RecordingScreen(u"title", log));
        auto* home = new RecordingScreen(u"home", log);
        // The "answer" script inserts 42 into the dictionary it is given. The "leave" script pops
        // that dictionary, switches to "title" and leaves 'left' on its own stack.
        const bang::Array definition = values(u"( scripts: ( answer: { 'answer' 42 insert }\n"
                                              "                     leave: { pop 'title' screenSwitch 'left' } ) )");
        ASSERT_EQ(definition.size(), 1u);
        home->readDefinition(definition.get(0).dictionary());
        manager->addScreen(home);
        manager->addScreen(new screen::Screen(Symbol(u"map")));   // answers no message
        manager->addListener(&listener);
    }
    void TearDown() override {
        // The listener is removed before the base teardown, while this member still exists.
        manager->removeListener(&listener);
        BindingsFixture::TearDown();
    }

    screen::ScreenManager* manager = nullptr;
    Log log;
    RecordingListener listener{log};
};

TEST_F(ScreenBuiltins, SwitchingTellsTheListenersAndTheCurrentScreenIsNamed) {
    EXPECT_EQ(run(u"screen"), "");   // none yet: the empty name
    EXPECT_EQ(run(u"'title' screenSwitch 'home' screenSwitch screen"), "home");
    // The first switch has no current screen, so it logs only "changed" and "entered". After that,
    // each switch runs in order: the listener's changing call, the old screen leaving, the
    // listener's changed call, and the new screen entering.
    EXPECT_EQ(log, (Log{"changed to title from ", "title entered from ", "changing title to home", "title left for home",
                        "changed to home from title", "home entered from title"}));
    const bang::Array current = values(u"screen");
    ASSERT_EQ(current.size(), 1u);
    EXPECT_TRUE(current.get(0).isExecutable());
}

TEST_F(ScreenBuiltins, SwitchingToTheCurrentScreenDoesNothing) {
    manager->switchTo(Symbol(u"home"));
    manager->update(1.5f);
    log.clear();
    EXPECT_EQ(run(u"'home' screenSwitch screen"), "home");
    // gtest evaluates the streamed message only on failure, when the log is non-empty, so front()
    // always has an entry to show.
    EXPECT_TRUE(log.empty()) << log.front();
    // A time of 1.5 means the screen was not restarted by the repeated switch.
    EXPECT_EQ(manager->currentScreen()->time(), 1.5f);

    expectFailures({{u"'nowhere'", u"screenSwitch", "", "builtin_screenSwitch: screen not found: nowhere"}});
    EXPECT_EQ(manager->currentName(), Symbol(u"home"));
    EXPECT_TRUE(log.empty());
}

TEST_F(ScreenBuiltins, MessagesAndScriptsWorkOnTheCallersDictionary) {
    manager->switchTo(Symbol(u"title"));
    log.clear();
    // Any screen, current or not; the screen sees the caller's dictionary.
    EXPECT_EQ(run(u"'arguments' ( ) def 'home' 'mark' arguments screenCallMethod arguments 'seen' lookup"), "'home'");
    // Only "home told mark" is logged because the base Screen records nothing; the map screen is
    // not a RecordingScreen.
    EXPECT_EQ(run(u"'map' 'mark' ( ) screenCallMethod"), "");   // the base screen ignores it
    EXPECT_EQ(log, Log{"home told mark"});

    EXPECT_EQ(run(u"'arguments' ( ) def 'home' 'answer' arguments screenCallScript arguments 'answer' lookup"), "42");
    // A script the screen lacks does nothing and says nothing.
    const bindings_testing::Outcome missing = call(u"'home' 'nothing' ( )", u"screenCallScript");
    EXPECT_EQ(missing.report, "");
    EXPECT_EQ(missing.stack, "");
    // A script that switches screens has switched when the call returns; what
    // it leaves stays on its own stack.
    EXPECT_EQ(run(u"'home' 'leave' ( ) screenCallScript screen"), "title");
}

TEST_F(ScreenBuiltins, OperandsAreTestedDictionaryFirst) {
    // Operands are checked from the top down: the dictionary, then the method, then the screen.
    // The operands below the one that fails stay on the stack, and the screen lookup comes only
    // after the type checks.
    expectFailures({
        {u"'home' 'mark' 5", u"screenCallMethod", "'home' 'mark'",
         "builtin_screenCallMethod: " + typeCheck("arg", "5", "number", "dictionary")},
        {u"'home' 5 ( )", u"screenCallMethod", "'home'",
         "builtin_screenCallMethod: " + typeCheck("method", "5", "number", "symbol")},
        {u"( ) 'mark' ( )", u"screenCallMethod", "",
         "builtin_screenCallMethod: " + typeCheck("screen", "()", "dictionary", "symbol")},
        {u"'mark' ( )", u"screenCallScript", "", "builtin_screenCallScript: stack underflow"},
        {u"'home' 'answer' [ ]", u"screenCallScript", "'home' 'answer'",
         "builtin_screenCallScript: " + typeCheck("dict", "[]", "array", "dictionary")},
        {u"'nowhere' 'mark' ( )", u"screenCallMethod", "", "builtin_screenCallMethod: screen not found: nowhere"},
        {u"5", u"screenSwitch", "", "builtin_screenSwitch: " + typeCheck("name", "5", "number", "symbol")},
    });
    EXPECT_TRUE(log.empty());
}

}  // namespace
