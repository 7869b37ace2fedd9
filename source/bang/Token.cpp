#include "bang/Token.h"

#include <cmath>
#include <cstdint>

#include "bang/SmallBlocks.h"
#include "error/XAssert.h"

namespace bang {

String typeName(int type) {
    switch (type) {
    case TYPE_ERROR: return String(u"error");
    case TYPE_NUM: return String(u"number");
    case TYPE_STRING: return String(u"string");
    case TYPE_SYMBOL: return String(u"symbol");
    case TYPE_ARRAY: return String(u"array");
    case TYPE_DICT: return String(u"dictionary");
    case TYPE_BUILTIN: return String(u"builtin");
    default: return String(u"unknown");
    }
}

Symbol trueSymbol() {
    static const Symbol symbol(u"true");
    return symbol;
}

Symbol falseSymbol() {
    static const Symbol symbol(u"false");
    return symbol;
}

// ---- construction and copying ----------------------------------------------

Token::Token(const char16_t* text) : m_type(TYPE_STRING) { m_value.m_string = small_blocks::make<String>(text); }

Token::Token(const String& text) : m_type(TYPE_STRING) { m_value.m_string = small_blocks::make<String>(text); }

Token::Token(const char16_t* text, unsigned length) : m_type(TYPE_STRING) {
    m_value.m_string = small_blocks::make<String>(text, length);
    if (length == 0) m_value.m_string->text();
}

Token::Token(const Array& array, bool executable) : m_type(TYPE_ARRAY), m_executable(executable ? 1 : 0) {
    m_value.m_array = small_blocks::make<Array>(array);
}

Token::Token(const Dictionary& dictionary) : m_type(TYPE_DICT) { m_value.m_dict = small_blocks::make<Dictionary>(dictionary); }

Token Token::fromBool(bool value) { return Token(value ? trueSymbol() : falseSymbol(), false); }

void Token::copyValue(const Token& other) {
    m_type = other.m_type;
    m_executable = other.m_executable;
    switch (other.m_type) {
    case TYPE_NUM: m_value.m_num = other.m_value.m_num; break;
    case TYPE_STRING:
        m_value.m_string = other.m_value.m_string ? small_blocks::make<String>(*other.m_value.m_string) : nullptr;
        break;
    case TYPE_SYMBOL: m_value.m_symbol = other.m_value.m_symbol; break;
    case TYPE_ARRAY: m_value.m_array = other.m_value.m_array ? small_blocks::make<Array>(*other.m_value.m_array) : nullptr; break;
    case TYPE_DICT:
        m_value.m_dict = other.m_value.m_dict ? small_blocks::make<Dictionary>(*other.m_value.m_dict) : nullptr;
        break;
    case TYPE_BUILTIN: m_value.m_builtin = other.m_value.m_builtin; break;
    default: m_value.m_null = nullptr; break;
    }
}

void Token::copyOwned(const Token& other) {
    if (this == &other) return;
    if (other.m_type == TYPE_STRING && m_type == TYPE_STRING && m_value.m_string && other.m_value.m_string) {
        // Reuse the string we own: one copy of the text, no new allocation.
        m_value.m_string->copy(*other.m_value.m_string);
        m_executable = other.m_executable;
        return;
    }
    // The other token may live inside what this one owns (an element of our own
    // array): take the new value before letting the old one go.
    Token old;
    swap(old);
    copyValue(other);
}

void Token::releaseOwned() {
    switch (m_type) {
    case TYPE_STRING: small_blocks::destroy(m_value.m_string); break;
    case TYPE_ARRAY: small_blocks::destroy(m_value.m_array); break;
    case TYPE_DICT: small_blocks::destroy(m_value.m_dict); break;
    default: break;
    }
}

// ---- typed accessors ---------------------------------------------------------
// A token of another kind (or one whose value was released) answers with an
// empty value. The mutable fall-backs are fresh on every call, so a change made
// through them is simply lost.

namespace {

const String& emptyString() {
    static const String empty(u"");
    return empty;
}

}  // namespace

const String& Token::string() const {
    if (m_type == TYPE_STRING && m_value.m_string) return *m_value.m_string;
    return emptyString();
}

String& Token::string() {
    if (m_type == TYPE_STRING && m_value.m_string) return *m_value.m_string;
    static String scratch;
    scratch.copy(u"");
    return scratch;
}

const Array& Token::array() const {
    if (m_type == TYPE_ARRAY && m_value.m_array) return *m_value.m_array;
    static const Array empty;
    return empty;
}

Array& Token::array() {
    if (m_type == TYPE_ARRAY && m_value.m_array) return *m_value.m_array;
    static Array scratch;
    if (scratch.size() != 0 || scratch.refCount() != 1) scratch = Array();
    return scratch;
}

const Dictionary& Token::dictionary() const {
    if (m_type == TYPE_DICT && m_value.m_dict) return *m_value.m_dict;
    static const Dictionary empty;
    return empty;
}

Dictionary& Token::dictionary() {
    if (m_type == TYPE_DICT && m_value.m_dict) return *m_value.m_dict;
    static Dictionary scratch;
    if (!scratch.isEmpty() || scratch.refCount() != 1) scratch = Dictionary();
    return scratch;
}

// ---- numeric views and truth -------------------------------------------------

int Token::asInt() const {
    const float x = number();
    // Truncation toward zero; values beyond the int range are clamped rather
    // than left to the undefined conversion.
    if (!(x == x)) return 0;
    if (x >= 2147483647.0f) return 2147483647;
    if (x <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(x);
}

unsigned Token::asUnsigned() const {
    const float x = number();
    if (!(x == x)) return 0;
    // Truncation toward zero into 64 bits, then the low 32 bits.
    if (x >= 9223372036854775807.0f || x <= -9223372036854775807.0f) return 0;
    return static_cast<unsigned>(static_cast<std::uint64_t>(static_cast<std::int64_t>(x)));
}

bool Token::operator==(const Token& other) const {
    if (m_type != other.m_type) return false;
    switch (m_type) {
    case TYPE_ERROR: return false;
    case TYPE_NUM: return m_value.m_num == other.m_value.m_num;
    case TYPE_STRING: return string().compare(other.string()) == 1;
    case TYPE_SYMBOL: return m_value.m_symbol == other.m_value.m_symbol;
    case TYPE_ARRAY: return array() == other.array();
    case TYPE_DICT: return dictionary() == other.dictionary();
    case TYPE_BUILTIN: return m_value.m_builtin == other.m_value.m_builtin;
    default: return true;
    }
}

}  // namespace bang
