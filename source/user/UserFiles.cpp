/*
 * Finds the player folder under the application's documents folder and reads, writes and sets
 * aside the saved files in it. saveDictionary wraps a dictionary in an executable array and
 * serializes it to the path with ".bin" appended. runSavedFile loads that code, runs it to
 * completion in a fresh process of the framework's script manager and hands back what it left on
 * the stack, so reading a file means running it. setAside renames unusable files, taking a free
 * name from asideName.
 */
#include "user/UserFiles.h"

#include <string>

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "bang/Serializer.h"
#include "error/XAssert.h"
#include "file/XFile.h"
#include "framework/Framework.h"
#include "gui/FrameworkScripts.h"
#include "misc/Log.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

namespace user {

namespace {

// A free name for the file set aside: "<path>.rejected-<seconds>", then with
// "-2", "-3" ... while that name is taken.
std::string asideName(const std::string& path) {
    // The base carries the calendar seconds, so files set aside in different seconds differ by
    // that number alone; within one second the numbered suffix keeps them apart.
    const std::string base = path + ".rejected-" + std::to_string(platform::calendarSeconds());
    std::string name = base;
    // Tries "-2" through "-999" in turn; once those run out, the last name tried is returned
    // whether it is free or not.
    for (unsigned n = 2; platform::fileExists(name) && n < 1000; ++n) name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

String userFolder() {
    Framework* application = Framework::instance();
    if (!application) return String();
    const String documents = application->documentsFolderOrDefault();
    // A documents folder with no characters gives the same empty path as a missing application,
    // and callers treat an empty path as no player folder.
    if (documents.numChars() == 0) return String();
    return documents + u"/user";
}

void makeUserFolder() {
    const String folder = userFolder();
    if (folder.numChars() == 0 || file::Directory::exists(folder)) return;
    if (!file::Directory::createDirectory(folder))
        error::reportFailedAssertion(u"file::Directory::createDirectory( userPath )", u"" __FILE__, __LINE__,
                                     "user::makeUserFolder", nullptr);
}

bool savedFileExists(const String& path) {
    return path.numChars() > 0 && (file::exists(path) || file::exists(path + u".bin"));
}

bool runSavedFile(const String& path, container::Vector<bang::Token>& operands) {
    operands.clear();
    const bang::Array code = bang::loadReportingFailures(path);
    // An empty array stands for a file that gave no code; nothing is spawned or run then.
    if (code.size() == 0) return false;
    bang::ScriptManager* manager = GUI::frameworkScriptManager(u"user::runSavedFile");
    if (!manager) return false;
    bang::Interpreter* process = manager->spawnUnnamed(code);
    {
        // The bound is in force only inside this block, around the run.
        const bang::Interpreter::MemoryBound bound;
        process->runToCompletion();
    }
    // The halted process stays in the run list until the manager removes it.
    // A file stopped at a bound of its run (steps, the memory its values take)
    // is a damaged one, whatever it left.
    if (process->haltedAtBound()) return false;
    const unsigned count = process->stackSize();
    for (unsigned i = 0; i < count; ++i) operands.put(bang::Token());
    // Pops come off the top, so filling from the last slot down puts the bottom at index 0: with
    // three values, the top goes to slot 2 and the bottom to slot 0.
    for (unsigned i = count; i > 0; --i) process->pop(*operands.getRef(i - 1));
    return true;
}

bool saveDictionary(const String& path, const bang::Dictionary& dictionary) {
    if (path.numChars() == 0) return false;
    bang::Array file;
    // The dictionary is the array's only element, and the array token marked true is the
    // executable one, so running the file leaves the dictionary as the last operand the readers
    // look for.
    file.append(bang::Token(dictionary));
    bang::Serializer writer(path + u".bin");
    writer.reportFailuresOnly();
    return writer.serialize(bang::Token(file, true));
}

void setAside(const String& path) {
    for (const String& name : {path, path + u".bin"}) {
        const std::string from = platform::resolvePath(name.toUtf8());
        // The plain name and the ".bin" name are each resolved and moved on their own; one that is
        // missing or is a directory is passed over.
        if (!platform::fileExists(from) || platform::isDirectory(from)) continue;
        const std::string to = asideName(from);
        if (platform::renameFile(from, to))
            logReportf(u"Kept the player file %s aside as %s", name.text(), string::fromUtf8(to).text());
        else
            logReportf(u"Could not move the player file %s aside to %s", name.text(), string::fromUtf8(to).text());
    }
}

}  // namespace user
