#pragma once
// What the targets that play the game's minigames share: the game application
// with its builtins and page services on a scratch data folder, and the
// script files they write there from the decoded input.

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "Marova2/Marova2.h"
#include "animation/SkeletonAssets.h"
#include "bang/Database.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "bindings/EngineBuiltins.h"
#include "game/GameBuiltins.h"
#include "gui/PageManagerServices.h"
#include "platform/System.h"

namespace fuzzing {

// The game application, made once per process, on the scratch folder of the
// name as its data folder (its documents folder inside); every script ends
// soon. Answers the data folder.
inline std::filesystem::path startGameApplication(const char* scratchName) {
    answerMessageBoxes();
    const ScratchFile marker(scratchName);
    const std::filesystem::path scratch = std::filesystem::path(marker.path().toUtf8()).parent_path();
    platform::setEnvironmentVariable("XDG_DATA_HOME", (scratch / "documents").string());
    bang::Interpreter::stepLimit = 20000;
    bang::Interpreter::procedureDepthLimit = 200;
    animation::installSkeletonServices();
    bindings::installEngineBuiltins();
    GUI::installPageServices();
    Framework::setInstance(new Marova2());
    Database::defaultDatabase()->setPath(string::fromUtf8(scratch.string()));
    game::registerGameBuiltins(Framework::instance()->scriptManager().system(), false);
    return scratch;
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The script text of a decoded value, as a script file holds it.
inline std::string scriptText(const bang::Token& value) { return value.toDisplayString().toUtf8(); }

}  // namespace fuzzing
