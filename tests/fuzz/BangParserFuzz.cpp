// The script parser over any text, decoded as a script file would be; what it
// parsed then runs for a bounded number of steps in a process of its own, with
// the core builtins that neither touch files nor start processes (but for runs
// to the end, which nest inside each other), and is freed with the process.
//
// A script may ask for as much memory as it likes (that ends the program with
// an "out of memory" report, as it should): here texts, arrays and the steps
// are bounded low enough that no script of any input gets near the memory
// limit, and no value may come to hold itself (below), so what is found is the
// parser's and the interpreter's own faults.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "FuzzSupport.h"
#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Builtins.h"
#include "bang/Interpreter.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "string/Localization.h"

namespace {

constexpr unsigned STEPS = 500;
// Each of the script's steps may start a run to the end (which nest, sharing
// this count): the steps of one such run.
constexpr unsigned STEPS_TO_END = 50;
constexpr unsigned LONGEST_TEXT = 2048;
constexpr unsigned LARGEST_ARRAY = 1024;

// The builtins a fuzzed script does without: files, folders, other processes
// (a run to the end is over before its caller's next step).
const char16_t* const LEFT_OUT[] = {
    u"read",       u"deserialize",      u"fileExists",        u"bangFileExists", u"listDrives",
    u"listFiles",  u"listSubdirectories", u"spawn",           u"spawnNamed",
    u"spawnRemote", u"spawnRemoteNamed", u"sendRemoteMessage", u"haltAll",
};

// Sizes of arrays a script makes or grows in one step stay at LARGEST_ARRAY.
void boundedArray(bang::Interpreter& interpreter, std::int32_t& failed) {
    const bang::Token* size = interpreter.top();
    if (size && size->type() == bang::TYPE_NUM && size->number() > static_cast<float>(LARGEST_ARRAY)) {
        bang::reportBuiltinFailure(interpreter, failed, "builtin_array", u"array size is too large");
        return;
    }
    bang::builtin_array(interpreter, failed);
}

bool arraysFit(bang::Interpreter& interpreter, unsigned a, unsigned b) {
    const bang::Token* first = interpreter.operandAt(a);
    const bang::Token* second = interpreter.operandAt(b);
    if (!first || !second || first->type() != bang::TYPE_ARRAY || second->type() != bang::TYPE_ARRAY) return true;
    return first->array().size() + static_cast<std::uint64_t>(second->array().size()) <= LARGEST_ARRAY;
}

void boundedAppendArray(bang::Interpreter& interpreter, std::int32_t& failed) {
    if (interpreter.stackSize() >= 2 && !arraysFit(interpreter, 0, 1)) {
        bang::reportBuiltinFailure(interpreter, failed, "builtin_appendArray", u"array too large");
        return;
    }
    bang::builtin_appendArray(interpreter, failed);
}

void boundedAppend(bang::Interpreter& interpreter, std::int32_t& failed) {
    const bang::Token* array = interpreter.stackSize() >= 2 ? interpreter.operandAt(1) : nullptr;
    if (array && array->type() == bang::TYPE_ARRAY && array->array().size() >= LARGEST_ARRAY) {
        bang::reportBuiltinFailure(interpreter, failed, "builtin_append", u"array too large");
        return;
    }
    bang::builtin_append(interpreter, failed);
}

void boundedUnpack(bang::Interpreter& interpreter, std::int32_t& failed) {
    const bang::Token* array = interpreter.top();
    if (array && array->type() == bang::TYPE_ARRAY && array->array().size() > 64) {
        bang::reportBuiltinFailure(interpreter, failed, "builtin_unpack", u"array too large");
        return;
    }
    bang::builtin_unpack(interpreter, failed);
}

// A script may put a value inside itself, and such a value is never freed (no
// holder ever lets its body go): by design, and the script's affair. Here the
// builtins that store a value into an array or a dictionary refuse values that
// are (or hold) arrays and dictionaries, so that every script frees what it
// made and any other leak shows.
bool isContainer(const bang::Token& value) {
    return value.type() == bang::TYPE_ARRAY || value.type() == bang::TYPE_DICT;
}

bool topIsContainer(bang::Interpreter& interpreter) {
    return interpreter.stackSize() > 0 && isContainer(*interpreter.operandAt(0));
}

bool topHoldsContainers(bang::Interpreter& interpreter) {
    if (interpreter.stackSize() == 0) return false;
    const bang::Token& top = *interpreter.operandAt(0);
    if (top.type() == bang::TYPE_ARRAY) {
        for (unsigned i = 0; i < top.array().size(); ++i)
            if (isContainer(top.array().get(i))) return true;
    } else if (top.type() == bang::TYPE_DICT) {
        for (const bang::Dictionary::Node& node : top.dictionary())
            if (isContainer(node.m_value)) return true;
    }
    return false;
}

// bind puts the values of the names into the procedure.
bool namesBoundToContainers(bang::Interpreter& interpreter) {
    if (interpreter.stackSize() == 0 || interpreter.operandAt(0)->type() != bang::TYPE_ARRAY) return false;
    const bang::Array& names = interpreter.operandAt(0)->array();
    for (unsigned i = 0; i < names.size(); ++i) {
        for (unsigned n = 0; n < interpreter.dictionaryDepth() && names.get(i).type() == bang::TYPE_SYMBOL; ++n) {
            const bang::Token* bound = interpreter.dictionaryAt(n)->lookup(names.get(i).symbol());
            if (bound && isContainer(*bound)) return true;
        }
    }
    return false;
}

struct Guard {
    const char16_t* name;
    bang::BuiltinFunction builtin;
    bool (*refuses)(bang::Interpreter&);
};

const Guard GUARDS[] = {
    {u"put", bang::builtin_put, topIsContainer},
    {u"append", boundedAppend, topIsContainer},
    {u"insert", bang::builtin_insert, topIsContainer},
    {u"fill", bang::builtin_fill, topIsContainer},
    {u"replace", bang::builtin_replace, topIsContainer},
    {u"appendArray", boundedAppendArray, topHoldsContainers},
    {u"mergeDictionary", bang::builtin_mergeDictionary, topHoldsContainers},
    {u"bind", bang::builtin_bind, namesBoundToContainers},
};

template <std::size_t I>
void guarded(bang::Interpreter& interpreter, std::int32_t& failed) {
    if (GUARDS[I].refuses(interpreter)) {
        bang::reportBuiltinFailure(interpreter, failed, "fuzz", u"a value that may come to hold itself");
        return;
    }
    GUARDS[I].builtin(interpreter, failed);
}

template <std::size_t... I>
void defineGuarded(bang::Dictionary& system, std::index_sequence<I...>) {
    (bang::defineBuiltin(system, GUARDS[I].name, guarded<I>), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bang::Interpreter::stepLimit = STEPS_TO_END;
    const String text = fuzzing::textFromBytes(data, size);
    // User-visible texts are registered as when the texts are collected; the
    // table is emptied again so that it does not grow from input to input.
    bang::Parser::setTextMode(1);
    const bang::Array code = bang::Parser::translate(text, String(u"fuzz.!"));
    bang::Parser::setTextMode(0);
    xstring::Localization::destroyTable();
    if (code.size() == 0) return 0;

    // The texts the script makes are bounded while it runs (the text it came
    // from was not).
    const unsigned longest = String::setMaxLength(LONGEST_TEXT);
    {
        bang::ScriptManager manager(nullptr, Symbol(u"fuzz"));
        for (const char16_t* name : LEFT_OUT) manager.system().remove(Symbol(name));
        bang::defineBuiltin(manager.system(), u"array", boundedArray);
        bang::defineBuiltin(manager.system(), u"unpack", boundedUnpack);
        defineGuarded(manager.system(), std::make_index_sequence<std::size(GUARDS)>());
        bang::Interpreter* process = manager.spawn(Symbol(u"fuzz"), code);
        process->run(STEPS, 0.033f);
        // A slice more, in which a wait may end.
        manager.update(STEPS / 10, 0.5f);
    }
    String::setMaxLength(longest);
    return 0;
}
