#pragma once
// bang::lookup: a typed look-up of a key in a dictionary straight into a native
// value, the way every definition reader takes its members from data.
//
//     float speed = 1.0f;                              // the default
//     bang::lookup(definition, SPEED, bang::TYPE_NUM, speed);
//
// The caller names the type the value must have (bool and Symbol:
// TYPE_SYMBOL; float and the integers: TYPE_NUM; String: TYPE_STRING; the math
// value types and Array: TYPE_ARRAY; Dictionary: TYPE_DICT). Returns true when
// `out` was set:
// - an absent key: false, `out` unchanged;
// - a value of another type: treated as absent (false, `out` unchanged) with
//   one log line "<reader>: key '<key>' is type '<found>', should be type
//   '<asked>'";
// - an array form that is too short or holds something else than numbers: the
//   same, with the line naming the reader and the key;
// - bool keeps the rule of truth: every value except the symbol `false` reads
//   true (a value that is no symbol still reads true, after the log line).
// A Dictionary or Array read this way shares the stored body.
//
// `reader` names the code that reads (for instance "math::Sphere::read"); by
// default "bang::lookup".

#include <cstdint>

#include "bang/Conversion.h"
#include "bang/Token.h"

namespace bang {

// The value stored under the key when it has `type`; null when the key is
// absent; null after the log line above when it holds another type. Every
// lookup starts here.
const Token* lookupValue(const Dictionary& dictionary, Symbol key, TokenType type, const char16_t* reader = nullptr);

bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, bool& out, const char16_t* reader = nullptr);
bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, int& out, const char16_t* reader = nullptr);
bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, unsigned& out, const char16_t* reader = nullptr);
bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, std::uint16_t& out,
            const char16_t* reader = nullptr);
bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, float& out, const char16_t* reader = nullptr);
bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, String& out, const char16_t* reader = nullptr);
bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, Symbol& out, const char16_t* reader = nullptr);
bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, Color& out, const char16_t* reader = nullptr);
bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, math::Vector2D& out,
            const char16_t* reader = nullptr);
bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, math::Vector3D& out,
            const char16_t* reader = nullptr);
bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, math::Point& out,
            const char16_t* reader = nullptr);
bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, math::FloatRange& out,
            const char16_t* reader = nullptr);
bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, math::UIntRange& out,
            const char16_t* reader = nullptr);
bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, math::GridAddress& out,
            const char16_t* reader = nullptr);
bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, Size2D& out, const char16_t* reader = nullptr);
bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, Dictionary& out,
            const char16_t* reader = nullptr);
bool lookup(const Dictionary& dictionary, Symbol key, TokenType type, Array& out, const char16_t* reader = nullptr);

}  // namespace bang
