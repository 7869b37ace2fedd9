#pragma once
// The builtins through which a test's scripts note what ran: each keeps its
// notes in a list of the test's own (a function answering it), so that two
// games' notes never mix.
//
// - builtin_noteText<list>: the value on the stack as text (a symbol's or a
//   string's own text, anything else as it is shown);
// - builtin_noteShown<list>: the value on the stack as it is shown;
// - builtin_noteWithArguments<list>: a procedure's name, and the value under
//   it when there is one, kept when it is a dictionary.

#include <cstdint>
#include <string>
#include <vector>

#include "bang/BuiltinArguments.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "math/Vector2D.h"

namespace testing_support {

// A note's text of a value: a symbol's or a string's own text, anything else
// as it is shown.
inline std::string noteText(const bang::Token& what) {
    if (what.type() == bang::TYPE_SYMBOL) return what.symbol().toNonNullString().toUtf8();
    if (what.type() == bang::TYPE_STRING) return what.string().toUtf8();
    return what.toDisplayString().toUtf8();
}

template <std::vector<std::string>& (*notes)()>
void builtin_noteText(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_noteText");
    bang::Token what;
    if (!arguments.pop(what)) return;
    notes().push_back(noteText(what));
}

template <std::vector<std::string>& (*notes)()>
void builtin_noteShown(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_noteShown");
    bang::Token what;
    if (!arguments.pop(what)) return;
    notes().push_back(what.toDisplayString().toUtf8());
}

// How often the list holds the note.
inline unsigned countOfNote(const std::vector<std::string>& notes, const std::string& note) {
    unsigned count = 0;
    for (const std::string& noted : notes) count += noted == note ? 1 : 0;
    return count;
}

// A procedure's note: its name, and the dictionary it was given (empty when
// none).
struct ArgumentsNote {
    std::string procedure;
    bang::Dictionary arguments;

    // The number of the key in the dictionary; -1 when it holds none.
    float number(const char16_t* key) const {
        float value = -1.0f;
        bang::lookup(arguments, Symbol(key), bang::TYPE_NUM, value);
        return value;
    }
    // The point of the key; (-1, -1) when it holds none.
    math::Vector2D point(const char16_t* key) const {
        math::Vector2D value(-1.0f, -1.0f);
        bang::lookup(arguments, Symbol(key), bang::TYPE_ARRAY, value);
        return value;
    }
    // The string of the key; empty when it holds none.
    std::string text(const char16_t* key) const {
        String value;
        bang::lookup(arguments, Symbol(key), bang::TYPE_STRING, value);
        return value.toUtf8();
    }
};

template <std::vector<ArgumentsNote>& (*notes)()>
void builtin_noteWithArguments(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_noteWithArguments");
    Symbol name;
    if (!arguments.popSymbol(u"name", name)) return;
    ArgumentsNote note{name.toNonNullString().toUtf8(), bang::Dictionary()};
    if (interpreter.stackSize() > 0) {
        bang::Token given;
        interpreter.pop(given);
        if (given.type() == bang::TYPE_DICT) note.arguments = given.dictionary();
    }
    notes().push_back(note);
}

// The notes of the procedure, which are then forgotten with the others.
template <class Note>
std::vector<Note> takeNotesOf(std::vector<Note>& notes, const std::string& procedure) {
    std::vector<Note> found;
    for (const Note& note : notes)
        if (note.procedure == procedure) found.push_back(note);
    notes.clear();
    return found;
}

}  // namespace testing_support
