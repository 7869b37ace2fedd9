/*
 * Implements the typed dictionary reads. Each lookup overload for a native type hands lookupAs its
 * conversion and the token type that conversion reads. lookupAs checks the stored value's type
 * through lookupValue, which logs a mismatch and returns null. Array-form types also pass an
 * element count, and a value failing the number-array test is logged with the reader and key and
 * treated as absent. The bool overload and lookupTruth bypass lookupAs and read any present value
 * by tokenToBool, the first after logging a type mismatch.
 */
#include "bang/Lookup.h"
#include "bang/LookupTruth.h"

#include "math/ArrayForm.h"
#include "math/Color.h"
#include "math/GridAddress.h"
#include "math/Point.h"
#include "math/Range.h"
#include "math/Size.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Log.h"

namespace bang {

namespace {

// A null reader falls back to the default name, so every log line starts with a name.
const char16_t* readerName(const char16_t* reader) { return reader ? reader : u"bang::lookup"; }

template <class Value>
using Conversion = bool (*)(const Token&, Value&, const char16_t*);

// The value under the key when it has both the type asked for and the type the
// conversion reads (they differ only when a caller asks for an odd type), and,
// for an array form, `count` numbers; then converted into `out`.
template <class Value>
bool lookupAs(const Dictionary& dictionary, Symbol key, TokenType type, Value& out, const char16_t* reader,
              Conversion<Value> convert, TokenType converted, unsigned count = 0) {
    // A token has one type, so when the asked type differs from the conversion's type one of the
    // two checks always fails. For example, an int read with TYPE_STRING either fails the first
    // check on a number or the second on a string, each time with one log line.
    const Token* value = lookupValue(dictionary, key, type, reader);
    if (value && converted != type) value = lookupValue(dictionary, key, converted, reader);
    if (!value) return false;
    // count is zero for the scalar, string, symbol, Dictionary and Array reads, so only the math
    // value types run the element test. A Color needs 4 numbers, so a 3-element array is refused
    // and logged.
    if (count > 0) {
        const String problem = math::numberArrayProblem(*value, count);
        // An empty problem text means the array passed.
        if (problem.numChars() > 0) {
            logReportf(u"%s key '%s': %s", readerName(reader), key.text(), problem.text());
            return false;
        }
    }
    // out is handed to the conversion only after every check above has passed.
    return convert(*value, out, nullptr);
}

}  // namespace

const Token* lookupValue(const Dictionary& dictionary, Symbol key, TokenType type, const char16_t* reader) {
    // A missing key returns null with no log line; only a present key of the wrong type is logged.
    const Token* value = dictionary.lookup(key);
    if (!value || value->type() == type) return value;
    logReportf(u"%s: key '%s' is type '%s', should be type '%s'", readerName(reader), key.text(),
               typeName(value->type()).text(), typeName(type).text());
    return nullptr;
}

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, bool& out, const char16_t* reader) {
    const Token* value = dictionary.lookup(key);
    if (!value) return false;
    // Logged when of another type, but read by the rule of truth all the same.
    lookupValue(dictionary, key, type, reader);
    return tokenToBool(*value, out);
}

// The same read as the bool lookup, minus the type check and its log line.
bool lookupTruth(const Dictionary& dictionary, Symbol key, bool& out) {
    const Token* value = dictionary.lookup(key);
    if (!value) return false;
    return tokenToBool(*value, out);
}

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, int& out, const char16_t* reader) {
    // Every numeric overload reads TYPE_NUM tokens with no element count; only the conversion
    // differs.
    return lookupAs(dictionary, key, type, out, reader, tokenToInt, TYPE_NUM);
}

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, unsigned& out, const char16_t* reader) {
    return lookupAs(dictionary, key, type, out, reader, tokenToUnsigned, TYPE_NUM);
}

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, std::uint16_t& out, const char16_t* reader) {
    return lookupAs(dictionary, key, type, out, reader, tokenToShort, TYPE_NUM);
}

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, float& out, const char16_t* reader) {
    return lookupAs(dictionary, key, type, out, reader, tokenToFloat, TYPE_NUM);
}

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, String& out, const char16_t* reader) {
    // String and Symbol reads use their own token types, so asking one for TYPE_NUM always fails.
    return lookupAs(dictionary, key, type, out, reader, tokenToString, TYPE_STRING);
}

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, Symbol& out, const char16_t* reader) {
    return lookupAs(dictionary, key, type, out, reader, tokenToSymbol, TYPE_SYMBOL);
}

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, Color& out, const char16_t* reader) {
    // The array-form overloads pass their element counts: 4 for Color, 3 for Vector3D, 2 for the
    // rest.
    return lookupAs(dictionary, key, type, out, reader, tokenToColor, TYPE_ARRAY, 4);
}

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, math::Vector2D& out, const char16_t* reader) {
    return lookupAs(dictionary, key, type, out, reader, tokenToVector2D, TYPE_ARRAY, 2);
}

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, math::Vector3D& out, const char16_t* reader) {
    return lookupAs(dictionary, key, type, out, reader, tokenToVector3D, TYPE_ARRAY, 3);
}

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, math::Point& out, const char16_t* reader) {
    return lookupAs(dictionary, key, type, out, reader, tokenToPoint, TYPE_ARRAY, 2);
}

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, math::FloatRange& out, const char16_t* reader) {
    return lookupAs(dictionary, key, type, out, reader, tokenToFloatPair, TYPE_ARRAY, 2);
}

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, math::UIntRange& out, const char16_t* reader) {
    return lookupAs(dictionary, key, type, out, reader, tokenToUnsignedPair, TYPE_ARRAY, 2);
}

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, math::GridAddress& out,
            const char16_t* reader) {
    return lookupAs(dictionary, key, type, out, reader, tokenToGridAddress, TYPE_ARRAY, 2);
}

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, Size2D& out, const char16_t* reader) {
    return lookupAs(dictionary, key, type, out, reader, tokenToSize2D, TYPE_ARRAY, 2);
}

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, Dictionary& out, const char16_t* reader) {
    // Dictionary and Array reads run no element test, so an array of any contents passes.
    return lookupAs(dictionary, key, type, out, reader, tokenToDictionary, TYPE_DICT);
}

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, Array& out, const char16_t* reader) {
    return lookupAs(dictionary, key, type, out, reader, tokenToArray, TYPE_ARRAY);
}

}  // namespace bang
