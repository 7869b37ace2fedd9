// Core builtins: dictionaries.
//
// Dictionaries are shared bodies: insert, removeKey, mergeDictionary and
// defDictArgs change the one body every holder sees. Keys are symbols; the flag
// of the symbol that supplied a key is not kept.

#include <cstdio>
#include <string>

#include "bang/BuiltinArguments.h"
#include "bang/Builtins.h"
#include "bang/Interpreter.h"
#include "bang/ShortText.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace bang {

namespace {

Symbol markSymbol() {
    static const Symbol symbol(u"(");
    return symbol;
}

// The value bound to `name` in `dictionary` alone, copied onto the stack; false
// when the dictionary does not hold it.
bool pushBoundValue(Interpreter& interpreter, const Dictionary& dictionary, Symbol name) {
    const Token* bound = dictionary.lookup(name);
    if (!bound) return false;
    interpreter.push(*bound);
    return true;
}

}  // namespace

// )
//
// Collects the key-value pairs above the nearest mark into a new dictionary.
// The pairs come off the top first, so a key written twice keeps the value of
// its first occurrence (the one nearer the mark).
void builtin_makedict(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_makedict");
    const Array& operands = interpreter.operands();
    const unsigned size = operands.size();

    unsigned depth = 0;
    if (!operandsAboveMark(operands, markSymbol(), depth)) {
        arguments.fail(u"Unmatched ')'");
        return;
    }

    if (depth % 2 != 0) {
        // What lies between the parentheses, for whoever reads standard error:
        // from the mark upwards, the top operand left out.
        for (unsigned n = depth; n >= 1; --n) {
            const String text = shortText(operands.get(size - 1 - n));
            const std::u16string line = platform::format(u"arg %3d: %s\n", static_cast<int>(n), text.text());
            std::fputs(platform::toUtf8(line).c_str(), stderr);
        }
        std::fflush(stderr);
        arguments.fail(u"Odd number of items in dictionary");
        return;
    }

    Dictionary dictionary;
    for (unsigned pair = 0; pair < depth / 2; ++pair) {
        Token value, key;
        arguments.pop(value);
        if (!arguments.pop(key, u"name", TYPE_SYMBOL)) return;
        dictionary.insert(key.symbol(), value);
    }
    Token mark;
    arguments.pop(mark);
    interpreter.push(Token(dictionary));
}

// hasKey
void builtin_hasKey(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_hasKey");
    Symbol key;
    Token held;
    if (!arguments.popSymbol(u"key", key) || !arguments.pop(held, u"d", TYPE_DICT)) return;
    Dictionary& dictionary = held.dictionary();
    interpreter.push(Token::fromBool(dictionary.lookup(key) != nullptr));
}

// lookup
//
// A missing key is no error: the literal empty symbol stands for it.
void builtin_lookup(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_lookup");
    Symbol name;
    Token held;
    if (!arguments.popSymbol(u"name", name) || !arguments.pop(held, u"dict", TYPE_DICT)) return;
    Dictionary& dictionary = held.dictionary();
    if (!pushBoundValue(interpreter, dictionary, name)) interpreter.push(Token(Symbol::empty()));
}

// lookupRequired
void builtin_lookupRequired(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_lookupRequired");
    Symbol name;
    Token held;
    if (!arguments.popSymbol(u"name", name) || !arguments.pop(held, u"dict", TYPE_DICT)) return;
    Dictionary& dictionary = held.dictionary();
    if (pushBoundValue(interpreter, dictionary, name)) return;
    String message(u"Failed required lookup of key '");
    message.concat(name.text());
    message.concat(u"' in dictionary:\n");
    message.concat(Token(dictionary).toDisplayString());
    arguments.fail(message);
}

// lookupElse
//
// The default is pushed as it came, whatever its type.
void builtin_lookupElse(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_lookupElse");
    Token fallback;
    Symbol name;
    Token held;
    if (!arguments.pop(fallback) || !arguments.popSymbol(u"name", name) ||
        !arguments.pop(held, u"dict", TYPE_DICT))
        return;
    Dictionary& dictionary = held.dictionary();
    if (!pushBoundValue(interpreter, dictionary, name)) interpreter.push(fallback);
}

// insert
//
// A protected dictionary keeps its key set: a new key is dropped silently.
void builtin_insert(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_insert");
    Token value;
    Symbol name;
    Token held;
    if (!arguments.pop(value) || !arguments.popSymbol(u"name", name) ||
        !arguments.pop(held, u"dict", TYPE_DICT))
        return;
    Dictionary& dictionary = held.dictionary();
    dictionary.insert(name, value);
}

// removeKey
//
// Answers with the executable symbol true or false.
void builtin_removeKey(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_removeKey");
    Symbol name;
    Token held;
    if (!arguments.popSymbol(u"name", name) || !arguments.pop(held, u"dict", TYPE_DICT)) return;
    Dictionary& dictionary = held.dictionary();
    const bool removed = dictionary.remove(name);
    interpreter.push(Token(removed ? trueSymbol() : falseSymbol(), true));
}

// keys
//
// Executable symbols in the table's own order (bucket by bucket), which follows
// addresses: sort them wherever the order matters.
void builtin_keys(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_keys");
    Dictionary dictionary;
    if (!arguments.popDictionary(u"d", dictionary)) return;
    interpreter.push(Token(dictionary.keys()));
}

// sortedKeys
//
// Literal symbols, ascending by text code unit by code unit: every upper-case
// letter before every lower-case one, a prefix before the longer text.
void builtin_sortedKeys(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_sortedKeys");
    Dictionary dictionary;
    if (!arguments.popDictionary(u"d", dictionary)) return;
    container::Vector<Symbol> keys = dictionary.keyVector();
    sortSymbols(keys);
    Array result(keys.size());
    for (unsigned i = 0; i < keys.size(); ++i) result.put(Token(keys.get(i)), i);
    interpreter.push(Token(result));
}

// mergeDictionary
//
// d2's pairs go into d1 (d2's value wins), and d1 comes back.
void builtin_mergeDictionary(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_mergeDictionary");
    Dictionary second, first;
    if (!arguments.popDictionary(u"d2", second) || !arguments.popDictionary(u"d1", first)) return;
    first.merge(second);
    interpreter.push(Token(first));
}

// defDictArgs
//
// Binds each named value of the dictionary in the current dictionary, in the
// array's order. A name the dictionary lacks stops the walk; the names bound
// before it stay bound.
void builtin_defDictArgs(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_defDictArgs");
    Array names;
    Dictionary dictionary;
    if (!arguments.popArray(u"name", names) || !arguments.popDictionary(u"dict", dictionary)) return;
    Dictionary* current = interpreter.currentDictionary();
    for (unsigned i = 0; i < names.size(); ++i) {
        const Token& element = names.get(i);
        if (element.type() != TYPE_SYMBOL) {
            String message;
            typeCheckFailed(u"name", element, TYPE_SYMBOL, message);
            arguments.fail(message);
            return;
        }
        const Symbol name = element.symbol();
        const Token* bound = dictionary.lookup(name);
        if (!bound) {
            String message(u"Key '");
            message.concat(name.text());
            message.concat(u"' not found in dictionary: ");
            message.concat(shortText(Token(dictionary)));
            arguments.fail(message);
            return;
        }
        // A running process always has its dictionaries; a halted one has none
        // to bind in.
        if (current) current->insert(name, *bound);
    }
}

}  // namespace bang
