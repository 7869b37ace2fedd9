#pragma once
// The game in process on the project's data folder, as it loads it, for the
// runs of a minigame along the road every minigame takes: the application
// with its renderer's services on a recording canvas, an 800 by 600 window
// without a device, the engine builtins, the asset managers, the fonts, the
// game's screens, pages and builtins; the script libraries loaded and the
// loading state run to its end (what it logged kept in loadLog). Frames,
// clicks as the player makes them, and the widgets and screens a run looks at.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Marova2/Marova2Testing.h"
#include "bang/Database.h"
#include "bang/ScriptManager.h"
#include "bindings/EngineBuiltins.h"
#include "framework/Input.h"
#include "game/GameBuiltins.h"
#include "game/GameScreens.h"
#include "gui/Button.h"
#include "gui/PageManager.h"
#include "gui/PageManagerServices.h"
#include "gui/Widget.h"
#include "gui/game/Map.h"
#include "island/Islands.h"
#include "screen/ScreenManager.h"
#include "text/FontFactory.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/RendererAssets.h"
#include "video/RendererServices.h"
#include "video/SizedWindow.h"

namespace minigame_testing {

class RoadFixture : public marova2_testing::Marova2Fixture {
protected:
    void SetUp() override {
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        canvas = makeCanvas();
        video::Canvas::setInstance(canvas);
        bindings::installEngineBuiltins();
        video::registerAssetManagers();
        text::registerFontAssets();
        game::registerScreenFactories();
        GUI::installPageServices();
        Marova2Fixture::SetUp();
        video_testing::SizedWindow::install(800, 600);
        game::registerGameBuiltins(app->scriptManager().system(), false);
        Database::defaultDatabase()->setPath(string::fromUtf8(testing_support::sourcePath("data")));
        {
            testing_support::CaptureStream log;
            app->loadScriptLibraries();
            app->setState(Marova2::STATE_LOADING);
            for (unsigned update = 0; app->state() == Marova2::STATE_LOADING && update < 100; ++update)
                app->update(0.033f);
            loadLog = log.text();
        }
        ASSERT_EQ(app->state(), Marova2::STATE_RUNNING);
    }
    void TearDown() override {
        island::Islands::destroyInstance();
        Marova2Fixture::TearDown();
        framework::installPageServices(nullptr);
    }

    // The canvas the game draws on: one that records what is drawn.
    virtual video_testing::RecordingCanvas* makeCanvas() { return new video_testing::RecordingCanvas(); }

    // A new player of the name, loaded, whose world map has the game
    // revealed, and the word game, whose key every new player has.
    user::Profile* newRevealingPlayer(const char16_t* name, Symbol game) {
        testing_support::CaptureStream quiet;
        user::UserManager& users = user::UserManager::instance();
        users.addProfile(String(name));
        users.loadProfile(String(name));
        user::Profile* made = user::UserManager::currentProfile();
        if (!made) return nullptr;
        made->setGameRevealed(game, true);
        made->setGameRevealed(Symbol(u"waterWords"), true);
        return made;
    }
    // Frames of the running game, each followed by afterFrame.
    void frames(unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            app->update(0.033f);
            afterFrame();
        }
    }
    // What a run watches after every frame; nothing here.
    virtual void afterFrame() {}
    // A click as the player makes it: the mouse moves there, presses and lets go.
    void click(const math::Point& at) {
        framework::Input* input = framework::Input::instance();
        input->mouseMoved(at, math::Point(0, 0));
        frames(1);
        input->mouseButtonDown(at, 1);
        frames(1);
        input->mouseButtonUp(at, 1);
        frames(1);
    }
    // The window pixel of a point of the widget.
    static math::Point pointOf(const GUI::Widget& widget, const math::Vector2D& local = math::Vector2D(0.0f, 0.0f)) {
        const math::Vector2D at = widget.toScreen(local);
        return math::Point(static_cast<int>(at.x + 0.5f), static_cast<int>(at.y + 0.5f));
    }
    static GUI::Widget* widget(const char16_t* page, const char16_t* name) {
        return GUI::findPageWidget(Symbol(page), Symbol(name));
    }
    static std::string currentScreen() { return screen::ScreenManager::instance()->currentName().toString().toUtf8(); }
    // The open level-complete page's "continue" once it shows (and its "OK"
    // when the character has a word to say), until the level map is back;
    // whether it came back. A challenge level's page is "challengeComplete".
    bool continueToTheLevelMap(const char16_t* page = u"levelComplete") {
        auto* goOn = dynamic_cast<GUI::Button*>(widget(page, u"continue"));
        if (!goOn) return false;
        for (unsigned i = 0; i < 600 && !goOn->isVisible(); ++i) frames(1);
        if (!goOn->isVisible()) return false;
        frames(30);
        click(pointOf(*goOn));
        auto* ok = dynamic_cast<GUI::Button*>(widget(page, u"ok"));
        for (unsigned i = 0; i < 300 && currentScreen() != "gameMap"; ++i) {
            frames(1);
            if (ok && ok->isVisible()) click(pointOf(*ok));
        }
        return currentScreen() == "gameMap";
    }

    // From the world map through the game's button to its level map; whether
    // the level map shows.
    bool openTheLevelMapAt(const math::Point& button) {
        screen::ScreenManager::instance()->switchTo(Symbol(u"map"));
        frames(5);
        click(button);
        frames(40);
        return currentScreen() == "gameMap";
    }

    // On the open level map page, level `index` of its chosen path clicked
    // (a level not chosen yet takes a first click to choose it); whether the
    // game's screen shows.
    bool clickTheLevelOnTheMap(const char16_t* mapPage, unsigned index) {
        auto* levels = dynamic_cast<GUI::Map*>(GUI::findPageWidget(Symbol(mapPage), Symbol(u"levels")));
        if (!levels || !levels->chosenPath()) return false;
        const math::Point at = pointOf(*levels, levels->chosenPath()->levelPosition(index));
        if (index > 0) click(at);
        click(at);
        frames(2);
        return currentScreen() == "game";
    }

    std::string loadLog;
    video_testing::RecordingCanvas* canvas = nullptr;
};

}  // namespace minigame_testing
