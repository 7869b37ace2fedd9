#pragma once
// What the targets of the player's files share: an application object of
// their own (the framework's script manager runs the files), a documents
// folder among the scratch files, short script runs, two island definitions
// and the game data of a few minigames, and the folder "user" emptied after
// every input.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "animal/AnimalDatabase.h"
#include "bang/Array.h"
#include "bang/Interpreter.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "framework/Framework.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "island/Object.h"
#include "metagame/Progression.h"
#include "minigame/GameData.h"
#include "platform/System.h"
#include "user/UserFiles.h"

namespace fuzzing {

class PlayerFilesApplication : public Framework {
public:
    String applicationName() override { return String(u"Marova2"); }
};

// The dictionary the script text leaves.
inline bang::Dictionary scriptDictionary(const char16_t* text) {
    const bang::Array code = bang::Parser::translate(String(text), String(u"<fuzz>"));
    bang::Interpreter* process = Framework::instance()->scriptManager().spawnUnnamed(code);
    process->runToCompletion();
    const bang::Token* top = process->top();
    return top && top->type() == bang::TYPE_DICT ? top->dictionary() : bang::Dictionary();
}

// A story of three tasks on the two islands, fresh, for the profiles' saved
// task to resume.
inline void defineFuzzTasks() {
    metagame::Progression::instance()->read(scriptDictionary(
        u"( tasks: [ ( name: 'first' island: 'home' unlockKeys: [ 'cascade' ] ) "
        u"( name: 'second' island: 'reef' icons: [ ( sandDollarsRequired: 100 ) ( sandDollarsRequired: 50 ) ] "
        u"levels: [ ( text: ( default: \"a\" ) ) ] ) ( name: 'last' infinite: 'true' ) ] )"));
}

// Once per process.
inline void setUpPlayerFiles() {
    static bool done = false;
    if (done) return;
    done = true;
    answerMessageBoxes();
    const ScratchFile marker("documents");
    const std::string documents = (std::filesystem::path(marker.path().toUtf8()).parent_path() / "documents").string();
    platform::setEnvironmentVariable("XDG_DATA_HOME", documents);
    Framework::setInstance(new PlayerFilesApplication());
    // A file that loops ends soon.
    bang::Interpreter::stepLimit = 20000;
    bang::Interpreter::procedureDepthLimit = 200;
    bang::ScriptManager& scripts = Framework::instance()->scriptManager();
    scripts.defineProcedureFromText(String(u"[ ( name: 'home' ) ( name: 'reef' ) ]"), Symbol(u"defineIslands"));
    island::Islands::instance().defineIslands();
    for (const char16_t* game : {
             u"( name: 'cascade' paths: [ ( name: 'main' nextPath: 'bonus' stages: [ ( levels: [ ( ) ( ) ( ) ] ) "
             u"( levels: [ ( ) ( ) ] ) ] ) ( name: 'bonus' locked: 'true' stages: [ ( levels: [ ( ) ] ) ] ) ] )",
             u"( name: 'cocoBowl' paths: [ ( name: 'dock' stages: [ ( levels: [ ( ) ( ) ] ) ] ) ] )",
             u"( name: 'pirates' paths: [ ( name: 'main' ) ] )",
             u"( name: 'fishSwap' )",
         })
        minigame::GameData::define(scriptDictionary(game));
    defineFuzzTasks();
    scripts.removeHalted();
}

// The input as the token form of a player file ("<user>/<name>.bin").
inline String writePlayerFile(const char16_t* name, const std::uint8_t* data, std::size_t size) {
    user::makeUserFolder();
    const String path = user::userFolder() + u"/" + name;
    std::FILE* file = std::fopen((path + u".bin").toUtf8().c_str(), "wb");
    if (file) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

// The items on the islands and those kept unmade, over all islands.
inline unsigned savedItemCount() {
    unsigned count = 0;
    island::Islands& islands = island::Islands::instance();
    for (std::uint32_t i = 0; i < islands.islandCount(); ++i) {
        const island::Island* island = islands.island(i);
        count += island->keptItemCount();
        for (const island::Object* object = island->firstObject(); object; object = object->next())
            count += object->isItem() && object->isSaved() ? 1u : 0u;
    }
    return count;
}

// Every trace of the input gone: the files, the islands, the tasks' and the
// animals' states, the halted processes.
inline void forgetPlayerFiles() {
    std::error_code error;
    std::filesystem::remove_all(user::userFolder().toUtf8(), error);
    island::Islands::instance().read(bang::Array());
    defineFuzzTasks();
    animal::AnimalDatabase::destroyInstance();
    Framework::instance()->scriptManager().removeHalted();
}

}  // namespace fuzzing
