#pragma once
// What the progression, task and task chest tests share, on top of the user
// tests' kit: the islands "home" (ground at height 30) and "reef", both seen
// by a fixed camera (at (0, 0, 500) looking along -z: the world origin is
// drawn at the window's centre); the game's own island services; screens
// that log their entry, the quest log with the scripts "taskIntro" and
// "complete" that log their run; item kinds; a story read from script text.
// The progression and the island services are taken back after every test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "game/IslandServices.h"
#include "island/GameServices.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"
#include "user/UserTesting.h"
#include "video/SizedWindow.h"

namespace metagame_testing {

// The screens entered and the scripts noted, in order.
inline std::vector<std::string> g_metagameLog;

// Notes the symbol on the stack in the log.
inline void builtin_testNote(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_testNote");
    bang::Token note;
    if (!arguments.pop(note, u"note", bang::TYPE_SYMBOL)) return;
    g_metagameLog.push_back("note " + String(note.symbol().text()).toUtf8());
}

class LoggingScreen : public screen::Screen {
public:
    explicit LoggingScreen(const char16_t* name) : screen::Screen(Symbol(name)) {}
    void onEnter(Symbol previous) override {
        screen::Screen::onEnter(previous);
        g_metagameLog.push_back("enter " + String(name().text()).toUtf8());
    }
};

class MetagameFixture : public user_testing::UserFixture {
protected:
    void SetUp() override {
        UserFixture::SetUp();
        g_metagameLog.clear();
        video_testing::SizedWindow::install(800, 600);
        define(u"defineIslands",
               u"[ ( name: 'home' seaFloor: 30 cameraPitch: 0 cameraFOVX: 60 cameraPosition: [ 0 0 500 ] ) "
               u"( name: 'reef' cameraPitch: 0 cameraFOVX: 60 cameraPosition: [ 0 0 500 ] ) ]");
        {
            testing_support::CaptureStream quiet;
            island::Islands::instance().defineIslands();
        }
        game::installIslandServices();
        bang::defineBuiltin(app->scriptManager().system(), u"testNote", builtin_testNote);
        for (const char16_t* name : {u"home", u"cutScene", u"taskStart", u"taskComplete", u"task", u"title"})
            screen::ScreenManager::instance()->addScreen(new LoggingScreen(name));
        auto* questLog = new LoggingScreen(u"questLog");
        questLog->readDefinition(
            dictionary(u"( scripts: ( taskIntro: { 'taskIntro' testNote } complete: { 'complete' testNote } ) )"));
        screen::ScreenManager::instance()->addScreen(questLog);
        screen::ScreenManager::instance()->switchTo(Symbol(u"title"));
        g_metagameLog.clear();
    }
    void TearDown() override {
        metagame::Progression::instance()->clear();
        island::installGameServices(nullptr);
        g_metagameLog.clear();
        UserFixture::TearDown();
        video::Window::destroyInstance();
    }

    static metagame::Progression& progression() { return *metagame::Progression::instance(); }
    // The progression's tasks from the script text of the definition's "tasks".
    void defineStory(const char16_t* tasks) {
        progression().read(dictionary((u"( tasks: " + std::u16string(tasks) + u" )").c_str()));
    }
    // Both islands, made as a new profile makes them; "home" current.
    void makeIslands() {
        testing_support::CaptureStream quiet;
        island::Islands::instance().createDefaultIslands();
        island::Islands::instance().setCurrent(0);
    }
    // A new profile "Ann", loaded: its world is set up and its first task begun.
    user::Profile& loadNewProfile() {
        testing_support::CaptureStream quiet;
        user::UserManager::instance().addProfile(String(u"Ann"));
        user::UserManager::instance().loadProfile(String(u"Ann"));
        return *user::UserManager::currentProfile();
    }
    // A kind of item filed with the item database from the keys' script text.
    void addItemKind(const char16_t* keys) {
        auto* kind = new item::ItemDefinition();
        kind->read(dictionary(keys));
        item::ItemDatabase::instance().insertDefinition(kind);
    }
    static island::Island& islandNamed(const char16_t* definition) {
        return *island::Islands::instance().islandNamed(Symbol(definition));
    }
    // The log so far as one line, then emptied.
    static std::string takeLog() {
        std::string text;
        for (const std::string& line : g_metagameLog) text += (text.empty() ? "" : ", ") + line;
        g_metagameLog.clear();
        return text;
    }
};

}  // namespace metagame_testing
