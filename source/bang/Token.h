#pragma once
// bang::Token: one datum of the script language. A small fixed-size value with a
// type code, an executable flag and one word of value:
//
//   number      a 32-bit float
//   string      a String the token owns (copied with the token)
//   symbol      a Symbol
//   array       a bang::Array handle the token owns; the body is shared
//   dictionary  a bang::Dictionary handle the token owns; the body is shared
//   builtin     a pointer to a builtin function
//   error       no value: the default token, the result of every failed parse or read
//
// Copying a token copies a string's text but shares an array's or a
// dictionary's body, so a change made through one copy shows through all.
//
// Truth: only the symbol `false` (either flag) is false; 0, "", [] and an error
// token are all true.
//
// The typed accessors do not check the type: callers test type() first. Asked
// for another kind than the token holds, they give an empty value (0, "", an
// empty array or dictionary) instead of reading the word as something else.

#include <cstdint>

#include "misc/Symbol.h"
#include "string/XString.h"

namespace bang {

class Array;
class Dictionary;
class Interpreter;

// A builtin: the calling interpreter and a failure flag that the function sets
// to 1 when it reports an error.
using BuiltinFunction = void (*)(Interpreter& interpreter, std::int32_t& failed);

// Type codes; these numbers are also the values the `type` builtin reports.
enum TokenType : std::uint8_t {
    TYPE_ERROR = 0,
    TYPE_NUM = 1,
    TYPE_STRING = 2,
    TYPE_SYMBOL = 3,
    TYPE_ARRAY = 4,
    TYPE_DICT = 5,
    TYPE_BUILTIN = 6,
};

// "error", "number", "string", "symbol", "array", "dictionary", "builtin";
// "unknown" for any other code.
String typeName(int type);

// The interned symbols "true" and "false", made on first use.
Symbol trueSymbol();
Symbol falseSymbol();

class Token {
public:
    // An error token: null value, literal.
    Token() = default;
    // A literal number.
    explicit Token(float number) : m_type(TYPE_NUM) { m_value.m_num = number; }
    // A literal string holding a copy of the text.
    explicit Token(const char16_t* text);
    explicit Token(const String& text);
    // A literal string of the first `length` characters of `text` (zeros among
    // them included); the empty text has storage, as a copy of u"" has.
    Token(const char16_t* text, unsigned length);
    // A symbol, literal unless `executable`.
    explicit Token(Symbol symbol, bool executable = false) : m_type(TYPE_SYMBOL), m_executable(executable ? 1 : 0) {
        m_value.m_symbol = symbol;
    }
    // An array sharing `array`'s body, literal unless `executable`.
    explicit Token(const Array& array, bool executable = false);
    // A literal dictionary sharing `dictionary`'s body.
    explicit Token(const Dictionary& dictionary);
    // An executable builtin.
    explicit Token(BuiltinFunction builtin) : m_type(TYPE_BUILTIN), m_executable(1) { m_value.m_builtin = builtin; }

    Token(const Token& other) { copyValue(other); }
    Token& operator=(const Token& other) {
        copy(other);
        return *this;
    }
    // Moving takes the value over without copying; the source becomes an error token.
    Token(Token&& other) noexcept { swap(other); }
    Token& operator=(Token&& other) noexcept {
        Token taken;
        taken.swap(other);
        swap(taken);
        return *this;
    }
    ~Token() { release(); }

    // Becomes a copy of `other` (what assignment does).
    void copy(const Token& other) {
        if (!ownsValue() && !other.ownsValue()) {
            // Numbers, symbols, builtins and error tokens: nothing to free or share.
            m_type = other.m_type;
            m_executable = other.m_executable;
            m_value = other.m_value;
            return;
        }
        copyOwned(other);
    }
    // Frees what the token owns and nulls the value; the type code stays.
    void release() {
        if (ownsValue()) releaseOwned();
        m_value.m_null = nullptr;
    }
    // Exchanges type, flag and value; no reference count changes.
    void swap(Token& other) noexcept {
        const Token::Value value = m_value;
        const std::uint8_t type = m_type;
        const std::uint8_t executable = m_executable;
        m_value = other.m_value;
        m_type = other.m_type;
        m_executable = other.m_executable;
        other.m_value = value;
        other.m_type = type;
        other.m_executable = executable;
    }

    // The literal symbol `true` or `false`.
    static Token fromBool(bool value);

    // ---- accessors --------------------------------------------------------
    TokenType type() const { return static_cast<TokenType>(m_type); }
    bool isExecutable() const { return m_executable != 0; }
    void setExecutable(bool executable) { m_executable = executable ? 1 : 0; }

    float number() const { return m_type == TYPE_NUM ? m_value.m_num : 0.0f; }
    const String& string() const;
    String& string();
    Symbol symbol() const { return m_type == TYPE_SYMBOL ? m_value.m_symbol : Symbol(); }
    const Array& array() const;
    Array& array();
    const Dictionary& dictionary() const;
    Dictionary& dictionary();
    BuiltinFunction builtin() const { return m_type == TYPE_BUILTIN ? m_value.m_builtin : nullptr; }

    // Truncation toward zero.
    int asInt() const;
    // Truncation toward zero into 64 bits, the low 32 kept: -1 gives 4294967295.
    unsigned asUnsigned() const;

    // True exactly for the symbol `false`.
    bool isFalse() const { return m_type == TYPE_SYMBOL && m_value.m_symbol == falseSymbol(); }
    bool asBool() const { return !isFalse(); }

    // Numbers by value, strings by text, symbols by identity, arrays and
    // dictionaries by shared body, builtins by function; two error tokens are
    // unequal. The executable flag takes no part.
    bool operator==(const Token& other) const;
    bool operator!=(const Token& other) const { return !(*this == other); }

    // ---- text forms -------------------------------------------------------
    // Source-like text on one line: «[1 k 'q']», «(a: 1 'b c' "x")».
    String toString() const;
    // The same, with dictionary keys sorted (the same text on every run).
    String toDisplayString() const;
    // Several lines, 4 blanks of indentation per level.
    String toPrettyString(int level = 0) const;

private:
    // Strings, arrays and dictionaries hold a heap value (null once released).
    bool ownsValue() const {
        constexpr unsigned owning = 1u << TYPE_STRING | 1u << TYPE_ARRAY | 1u << TYPE_DICT;
        return (owning >> (m_type & 31u)) & 1u;
    }
    void copyValue(const Token& other);
    void copyOwned(const Token& other);
    void releaseOwned();

    union Value {
        float m_num;
        String* m_string;
        Symbol m_symbol;
        Array* m_array;
        Dictionary* m_dict;
        BuiltinFunction m_builtin;
        void* m_null;
        Value() : m_null(nullptr) {}
    };

    std::uint8_t m_type = TYPE_ERROR;
    std::uint8_t m_executable = 0;
    Value m_value;
};

// True when the text starts with an ASCII letter and goes on with ASCII letters,
// digits and "_" only; the empty text is no identifier.
bool isIdentifier(const String& text);
// Appends 4 blanks per level to `text`.
void indentString(String& text, int level);

}  // namespace bang

#include "bang/Array.h"
#include "bang/Dictionary.h"
