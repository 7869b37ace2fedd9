#pragma once
// The game in process on the project's data folder as the program sets it up:
// what the program's entry installs and registers (Marova2/ProgramParts.h:
// the item kinds, interaction queries and directors, every minigame's engine),
// then the load of the road fixture (minigame/RoadFixture.h). Scripts run in
// the framework's manager as a page's would; a player is made by the name
// page's own procedure.

#include <gtest/gtest.h>

#include <string>

#include "Marova2/ProgramParts.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "game/GameEngines.h"
#include "minigame/GameData.h"
#include "minigame/RoadFixture.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace content_testing {

class ContentFixture : public minigame_testing::RoadFixture {
protected:
    void SetUp() override {
        marova2::registerProgramParts();
        RoadFixture::SetUp();
    }
    void TearDown() override {
        // The engines of the program's registration, by their game data's names.
        for (const auto& entry : minigame::gameDataTable()) game::unregisterGameEngine(entry.m_key);
        RoadFixture::TearDown();
    }

    // Runs the script text to its end in the framework's manager.
    bang::Token runScript(const std::string& text) {
        bang::ScriptManager& scripts = app->scriptManager();
        return scripts.runToCompletion(
            scripts.spawnUnnamed(bang::Parser::translate(string::fromUtf8(text), String(u"content.!"))));
    }
    // A new player of the name, made as the name page makes one: the new
    // game's islands and first task, the screens it goes through.
    user::Profile* startNewPlayer(const std::string& name) {
        runScript("[ 'newProfile' 'typedName' ] ( text: \"" + name + "\" ) readDictPathed startNewProfile");
        return user::UserManager::currentProfile();
    }
};

}  // namespace content_testing
