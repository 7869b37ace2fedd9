#pragma once
// What the tests of the game's screens and builtins share: the profile
// fixture (the application object, a documents folder, the island definitions
// "home" and "reef" whose default islands a new profile gets) with every game
// screen's factory and every game builtin registered in the framework's
// script manager; screens made from definitions, pages, a player, minigame
// engines that note their life, and scripts run with their reports collected.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bang/ScriptManager.h"
#include "bang/ScriptTesting.h"
#include "framework/GameEngine.h"
#include "game/GameBuiltins.h"
#include "game/GameEngines.h"
#include "game/GameScreens.h"
#include "game/PlainScreens.h"
#include "framework/PageServices.h"
#include "gui/PageManagerServices.h"
#include "gui/WidgetTable.h"
#include "platform/MessageBox.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"
#include "user/UserTesting.h"

namespace game_testing {

// What the stub engines did, in order ("make pirates", "shutdown pirates", ...).
inline std::vector<std::string>& engineLog() {
    static std::vector<std::string> log;
    return log;
}

// A minigame engine that notes its life in engineLog.
class StubEngine : public framework::GameEngine {
public:
    explicit StubEngine(Symbol name) : GameEngine(name) { note("make"); }
    ~StubEngine() override { note("delete"); }
    void engineInit() override { note("init"); }
    void engineShutdown() override { note("shutdown"); }
    String configPath() override { return String(u"."); }

private:
    void note(const char* what) { engineLog().push_back(std::string(what) + " " + name().toString().toUtf8()); }
};

// The eight minigames.
inline const char16_t* const MINIGAMES[] = {u"cascade",  u"cocoBowl",     u"iceCreamParlour", u"fishSwap",
                                            u"pirates",  u"pufferPopper", u"stoneStacker",    u"waterWords"};

// What a script left: its operand stack (display text, bottom first) and what
// its error reports printed.
struct Outcome {
    std::string stack;
    std::string report;
};

// The report of the unnamed process of the framework's script manager.
inline std::string reported(const std::string& message) { return bang_test::report("framework", "", message); }

class GameFixture : public user_testing::UserFixture {
protected:
    void SetUp() override {
        UserFixture::SetUp();
        engineLog().clear();
        // The screens reach the pages through these, as in the program.
        GUI::installPageServices();
        game::registerScreenFactories();
        game::registerGameBuiltins(app->scriptManager().system(), false);
        // A script without its token form asks for one in a message box.
        platform::setMessageBoxSink(
            [](std::u16string_view, std::u16string_view, platform::MessageBoxButtons) { return platform::MESSAGE_BOX_OK; });
    }
    void TearDown() override {
        for (const char16_t* name : MINIGAMES) game::unregisterGameEngine(Symbol(name));
        for (Symbol id : madeWidgets) delete GUI::WidgetTable::instance().remove(id);
        UserFixture::TearDown();
        framework::installPageServices(nullptr);
    }

    static screen::ScreenManager& screens() { return *screen::ScreenManager::instance(); }
    // The screen the definition's factory makes, added to the screen manager.
    screen::Screen* addScreen(const char16_t* definition) {
        const bang::Dictionary made = dictionary(definition);
        screens().createScreen(made);
        return screens().screen(made.lookup(Symbol(u"name"))->symbol());
    }
    // Each of the names as a screen of its own class without pages.
    void addScreens(std::initializer_list<const char16_t*> names) {
        for (const char16_t* name : names) addScreen((u"( name: '" + std::u16string(name) + u"' )").c_str());
    }
    static void switchTo(const char16_t* name) { screens().switchTo(Symbol(name)); }
    // The content check: the screen "test" checks the content in its first
    // update and then goes to the screen "home" (a blank one here). What it
    // wrote on standard error.
    std::string runContentCheck() {
        addScreens({u"test"});
        auto* home = new screen::BlankScreen();
        home->readDefinition(dictionary(u"( name: 'home' )"));
        screens().addScreen(home);
        switchTo(u"test");
        testing_support::CaptureStream errors;
        screens().update(0.033f);
        return errors.text();
    }
    static std::string current() { return screens().currentName().toString().toUtf8(); }

    // The engines of the eight minigames are stub engines.
    static void stubEngines() {
        game::registerGameEngine(Symbol(u"cascade"), [] { return makeStub(u"cascade"); });
        game::registerGameEngine(Symbol(u"cocoBowl"), [] { return makeStub(u"cocoBowl"); });
        game::registerGameEngine(Symbol(u"iceCreamParlour"), [] { return makeStub(u"iceCreamParlour"); });
        game::registerGameEngine(Symbol(u"fishSwap"), [] { return makeStub(u"fishSwap"); });
        game::registerGameEngine(Symbol(u"pirates"), [] { return makeStub(u"pirates"); });
        game::registerGameEngine(Symbol(u"pufferPopper"), [] { return makeStub(u"pufferPopper"); });
        game::registerGameEngine(Symbol(u"stoneStacker"), [] { return makeStub(u"stoneStacker"); });
        game::registerGameEngine(Symbol(u"waterWords"), [] { return makeStub(u"waterWords"); });
    }

    // Runs the script in a new process of the framework's script manager.
    // Widgets it leaves ids of are deleted after the test.
    Outcome run(const char16_t* script) {
        bang::ScriptManager& manager = app->scriptManager();
        bang::Interpreter* process = manager.spawnUnnamed(bang_test::code(script));
        Outcome outcome;
        {
            bang_test::ErrorOutput errors;
            process->runToCompletion();
            outcome.report = errors.text();
        }
        outcome.stack = bang_test::stackText(*process);
        const bang::Array& operands = process->operands();
        for (unsigned i = 0; i < operands.size(); ++i)
            if (operands.get(i).type() == bang::TYPE_SYMBOL && GUI::WidgetTable::instance().contains(operands.get(i).symbol()))
                madeWidgets.push_back(operands.get(i).symbol());
        process->halt();
        manager.removeHalted();
        return outcome;
    }

    std::vector<Symbol> madeWidgets;

private:
    static framework::GameEngine* makeStub(const char16_t* name) { return new StubEngine(Symbol(name)); }
};

}  // namespace game_testing
