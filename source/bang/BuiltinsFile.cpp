// Core builtins: files and system.
//
// The file work is the file layer's (file/XFile.h): listings come back sorted
// by text, code unit by code unit, and are pushed as a new literal array of
// executable symbols. The drives of this system are its one root "/", so
// driveFromPath answers "/" for every path, as listDrives lists it.
//
// Data may branch on operatingSystem and isShippingBuild: they answer as the
// game's build always has, the literal symbols `Windows` and `true`.

#include "bang/BuiltinArguments.h"
#include "bang/Builtins.h"
#include "bang/Database.h"
#include "bang/DatabaseRegistry.h"
#include "bang/Interpreter.h"
#include "file/XFile.h"
#include "misc/TimeStamp.h"

namespace bang {

namespace {

void pushNames(Interpreter& interpreter, const container::Vector<Symbol>& names) {
    Array array(names.size());
    for (unsigned i = 0; i < names.size(); ++i) array.put(Token(names.get(i), true), i);
    interpreter.push(Token(array));
}

}  // namespace

void builtin_listDrives(Interpreter& interpreter, std::int32_t&) {
    container::Vector<Symbol> drives;
    file::listDrives(drives);
    pushNames(interpreter, drives);
}

void builtin_listFiles(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_listFiles");
    String filter;
    String path;
    if (!arguments.popString(u"filter", filter) || !arguments.popString(u"path", path)) return;
    container::Vector<Symbol> files;
    file::listFiles(path, filter, files);
    pushNames(interpreter, files);
}

void builtin_listSubdirectories(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_listSubdirectories");
    String path;
    if (!arguments.popString(u"path", path)) return;
    container::Vector<Symbol> folders;
    file::listSubdirectories(path, folders);
    pushNames(interpreter, folders);
}

void builtin_absolutePath(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_absolutePath");
    String path;
    if (!arguments.popString(u"relativePath", path)) return;
    interpreter.push(Token(file::absolutePath(path)));
}

// The root of the drive the absolute form lies on: the listed root that begins
// it, else (a form that no listed root begins) its first three characters.
void builtin_driveFromPath(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_driveFromPath");
    String path;
    if (!arguments.popString(u"path", path)) return;
    const String absolute = file::absolutePath(path);
    container::Vector<Symbol> drives;
    file::listDrives(drives);
    for (unsigned i = 0; i < drives.size(); ++i) {
        if (absolute.startsWith(drives.get(i).text())) {
            interpreter.push(Token(drives.get(i).toString()));
            return;
        }
    }
    const unsigned n = absolute.numChars() < 3 ? absolute.numChars() : 3;
    interpreter.push(Token(String(absolute.text(), n)));
}

// The registry's default name; the empty symbol when it has none.
void builtin_defaultDatabase(Interpreter& interpreter, std::int32_t&) {
    const Symbol name = DatabaseRegistry::instance().defaultName();
    interpreter.push(Token(name.text() ? name : Symbol::empty()));
}

// A name under which no database is registered is reported; nothing is pushed.
void builtin_databasePath(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_databasePath");
    Symbol name;
    if (!arguments.popSymbol(u"name", name)) return;
    const Database* database = DatabaseRegistry::instance().find(name);
    if (!database) {
        String message(u"no database named ");
        message.concat(Token(name).toString());
        arguments.fail(message);
        return;
    }
    interpreter.push(Token(database->path()));
}

void builtin_operatingSystem(Interpreter& interpreter, std::int32_t&) {
    static const Symbol name(u"Windows");
    interpreter.push(Token(name));
}

void builtin_isShippingBuild(Interpreter& interpreter, std::int32_t&) { interpreter.push(Token::fromBool(true)); }

// "Jan  4 2010": 11 characters.
void builtin_compileDate(Interpreter& interpreter, std::int32_t&) { interpreter.push(Token(misc::buildDate())); }

// "Jan  4 2010 10:44:01": 20 characters.
void builtin_compileDateAndTime(Interpreter& interpreter, std::int32_t&) {
    interpreter.push(Token(misc::buildDateAndTime()));
}

}  // namespace bang
