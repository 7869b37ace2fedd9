/*
 * Reads native values out of tokens and builds tokens from native values, with one function pair
 * per type. Each reader checks the token's type or array shape first, through hasType or
 * math::isNumberArray. On a mismatch it returns false and leaves out unchanged; only after the
 * check passes does it write out. Scalar readers pass the caller's where, or their own qualified
 * name when where is null, so every failure log line names its origin. Array-shaped types delegate
 * to their own fromArray and toArray, while the two range types are packed and unpacked here as
 * two-number arrays.
 */
#include "bang/Conversion.h"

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

// A value type read through its own array form of `count` numbers. With a
// `where` the form is checked here, so that the log line names it; otherwise
// the type's fromArray checks and logs under its own name.
template <class Value>
bool fromArrayForm(const Token& token, Value& out, unsigned count, const char16_t* where) {
    if (where && !math::isNumberArray(token, count, where)) return false;
    return out.fromArray(token);
}

// True when the token has `type`; otherwise one log line and false.
bool hasType(const Token& token, TokenType type, const char16_t* where) {
    if (token.type() == type) return true;
    logReportf(u"%s: value is type '%s', should be type '%s'", where, typeName(token.type()).text(),
               typeName(type).text());
    return false;
}

}  // namespace

// ---- token to native value ---------------------------------------------------

bool tokenToBool(const Token& token, bool& out) {
    // Never fails: asBool gives a value for every token type, so no type check comes before it.
    out = token.asBool();
    return true;
}

bool tokenToInt(const Token& token, int& out, const char16_t* where) {
    // A null where falls back to this function's own name, so the log line still says which
    // conversion refused the token.
    if (!hasType(token, TYPE_NUM, where ? where : u"bang::tokenToInt")) return false;
    out = token.asInt();
    return true;
}

bool tokenToUnsigned(const Token& token, unsigned& out, const char16_t* where) {
    if (!hasType(token, TYPE_NUM, where ? where : u"bang::tokenToUnsigned")) return false;
    out = token.asUnsigned();
    return true;
}

bool tokenToShort(const Token& token, std::uint16_t& out, const char16_t* where) {
    if (!hasType(token, TYPE_NUM, where ? where : u"bang::tokenToShort")) return false;
    // Keeps only the low 16 bits of asUnsigned: 65537 gives 1, while 65535 stays 65535.
    out = static_cast<std::uint16_t>(token.asUnsigned() & 0xFFFFu);
    return true;
}

bool tokenToFloat(const Token& token, float& out, const char16_t* where) {
    if (!hasType(token, TYPE_NUM, where ? where : u"bang::tokenToFloat")) return false;
    out = token.number();
    return true;
}

bool tokenToString(const Token& token, String& out, const char16_t* where) {
    if (!hasType(token, TYPE_STRING, where ? where : u"bang::tokenToString")) return false;
    out.copy(token.string());
    return true;
}

bool tokenToSymbol(const Token& token, Symbol& out, const char16_t* where) {
    if (!hasType(token, TYPE_SYMBOL, where ? where : u"bang::tokenToSymbol")) return false;
    out = token.symbol();
    return true;
}

bool tokenToColor(const Token& token, Color& out, const char16_t* where) {
    return fromArrayForm(token, out, 4, where);
}

bool tokenToVector2D(const Token& token, math::Vector2D& out, const char16_t* where) {
    return fromArrayForm(token, out, 2, where);
}

bool tokenToVector3D(const Token& token, math::Vector3D& out, const char16_t* where) {
    return fromArrayForm(token, out, 3, where);
}

bool tokenToPoint(const Token& token, math::Point& out, const char16_t* where) {
    return fromArrayForm(token, out, 2, where);
}

bool tokenToGridAddress(const Token& token, math::GridAddress& out, const char16_t* where) {
    return fromArrayForm(token, out, 2, where);
}

bool tokenToSize2D(const Token& token, Size2D& out, const char16_t* where) {
    return fromArrayForm(token, out, 2, where);
}

bool tokenToFloatPair(const Token& token, math::FloatRange& out, const char16_t* where) {
    // Checked before readVector2D because that helper cannot report failure; once this test
    // passes, elements 0 and 1 are known to be numbers.
    if (!math::isNumberArray(token, 2, where ? where : u"bang::tokenToFloatPair")) return false;
    const math::Vector2D pair = readVector2D(token);
    out.m_first = pair.x;
    out.m_second = pair.y;
    return true;
}

bool tokenToUnsignedPair(const Token& token, math::UIntRange& out, const char16_t* where) {
    if (!math::isNumberArray(token, 2, where ? where : u"bang::tokenToUnsignedPair")) return false;
    const Array& array = token.array();
    // Reads the two elements directly with asUnsigned rather than through a float vector, so
    // fractions truncate toward zero: 2.7 gives 2.
    out.m_first = array.get(0).asUnsigned();
    out.m_second = array.get(1).asUnsigned();
    return true;
}

bool tokenToDictionary(const Token& token, Dictionary& out, const char16_t* where) {
    if (!hasType(token, TYPE_DICT, where ? where : u"bang::tokenToDictionary")) return false;
    // Assigns the handle, so out shares the token's dictionary body rather than copying its pairs;
    // later inserts through out are seen through the token.
    out = token.dictionary();
    return true;
}

bool tokenToArray(const Token& token, Array& out, const char16_t* where) {
    if (!hasType(token, TYPE_ARRAY, where ? where : u"bang::tokenToArray")) return false;
    out = token.array();
    return true;
}

math::Vector2D readVector2D(const Token& token) {
    math::Vector2D vector;
    // The result of fromArray is ignored: on failure the default-constructed vector is returned as
    // it stands.
    vector.fromArray(token);
    return vector;
}

// ---- native value to token ---------------------------------------------------

void boolToToken(bool value, Token& out) { out = Token::fromBool(value); }

// Integers are widened to float before making a number token, as are the unsigned forms below.
void intToToken(int value, Token& out) { out = Token(static_cast<float>(value)); }

void unsignedToToken(unsigned value, Token& out) { out = Token(static_cast<float>(value)); }

void unsignedShortToToken(std::uint16_t value, Token& out) { out = Token(static_cast<float>(value)); }

void floatToToken(float value, Token& out) { out = Token(value); }

void stringToToken(const String& value, Token& out) { out = Token(value); }

// The second argument false makes the symbol literal, unlike the executable key tokens that
// Dictionary::keys builds with true.
void symbolToToken(Symbol value, Token& out) { out = Token(value, false); }

void colorToToken(const Color& value, Token& out) { out = value.toArray(); }

void vector2DToToken(const math::Vector2D& value, Token& out) { out = value.toArray(); }

void vector3DToToken(const math::Vector3D& value, Token& out) { out = value.toArray(); }

void pointToToken(const math::Point& value, Token& out) { out = value.toArray(); }

void floatPairToToken(const math::FloatRange& value, Token& out) {
    const float values[2] = {value.m_first, value.m_second};
    out = math::makeNumberArray(values, 2);
}

void unsignedPairToToken(const math::UIntRange& value, Token& out) {
    // Converted to float so the pair can use makeNumberArray like the float range;
    // tokenToUnsignedPair reads them back with asUnsigned.
    const float values[2] = {static_cast<float>(value.m_first), static_cast<float>(value.m_second)};
    out = math::makeNumberArray(values, 2);
}

void gridAddressToToken(const math::GridAddress& value, Token& out) { out = value.toArray(); }

void size2DToToken(const Size2D& value, Token& out) { out = value.toArray(); }

void dictionaryToToken(const Dictionary& value, Token& out) { out = Token(value); }

// ---- makers ------------------------------------------------------------------

Token makeBooleanToken(bool value) {
    Token token;
    // Built through boolToToken so that both produce the same literal symbol form.
    boolToToken(value, token);
    return token;
}

Token makeNumberToken(float value) { return Token(value); }

}  // namespace bang
