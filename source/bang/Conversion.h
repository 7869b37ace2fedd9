#pragma once
// Conversions between tokens and the native values that data and scripts use.
//
// Token forms:
//   bool                          a symbol: `true` or `false` (literal); on reading,
//                                 every token except the symbol `false` is true
//   int, unsigned, unsigned 16    a number (truncated toward zero; the unsigned
//                                 forms keep the low 32 / 16 bits, so -1 gives
//                                 4294967295 / 65535)
//   float                         a number
//   String, Symbol                a string, a symbol (literal)
//   Color, Vector2D, Vector3D,    their own array forms (an array of 4, 2, 3, 2,
//   Point, Size2D, GridAddress    2, 2 numbers)
//   FloatRange, UIntRange         a literal array of two numbers: first, second
//   Dictionary, Array             a token sharing the dictionary or array
//
// Reading never trusts the token: a conversion from a token of another type, or
// from an array too short or holding something else than numbers, leaves `out`
// unchanged, writes one log line naming both types and returns false. The line
// starts with `where` when given (bang::lookup passes the reader and the key),
// otherwise with the conversion's own name. Booleans cannot fail.

#include <cstdint>

#include "bang/Token.h"

class Color;
class Size2D;

namespace math {
class FloatRange;
class GridAddress;
class Point;
class UIntRange;
class Vector2D;
class Vector3D;
}  // namespace math

namespace bang {

// ---- token to native value ---------------------------------------------------
bool tokenToBool(const Token& token, bool& out);
bool tokenToInt(const Token& token, int& out, const char16_t* where = nullptr);
bool tokenToUnsigned(const Token& token, unsigned& out, const char16_t* where = nullptr);
bool tokenToShort(const Token& token, std::uint16_t& out, const char16_t* where = nullptr);
bool tokenToFloat(const Token& token, float& out, const char16_t* where = nullptr);
bool tokenToString(const Token& token, String& out, const char16_t* where = nullptr);
bool tokenToSymbol(const Token& token, Symbol& out, const char16_t* where = nullptr);
bool tokenToColor(const Token& token, Color& out, const char16_t* where = nullptr);
bool tokenToVector2D(const Token& token, math::Vector2D& out, const char16_t* where = nullptr);
bool tokenToVector3D(const Token& token, math::Vector3D& out, const char16_t* where = nullptr);
bool tokenToPoint(const Token& token, math::Point& out, const char16_t* where = nullptr);
bool tokenToFloatPair(const Token& token, math::FloatRange& out, const char16_t* where = nullptr);
bool tokenToUnsignedPair(const Token& token, math::UIntRange& out, const char16_t* where = nullptr);
bool tokenToGridAddress(const Token& token, math::GridAddress& out, const char16_t* where = nullptr);
bool tokenToSize2D(const Token& token, Size2D& out, const char16_t* where = nullptr);
// The native handle shares the token's dictionary / array.
bool tokenToDictionary(const Token& token, Dictionary& out, const char16_t* where = nullptr);
bool tokenToArray(const Token& token, Array& out, const char16_t* where = nullptr);

// Elements 0 and 1 of an array of numbers as a vector; (0, 0) after one log
// line for anything else.
math::Vector2D readVector2D(const Token& token);

// ---- native value to token (the result is assigned to `out`) ------------------
void boolToToken(bool value, Token& out);
void intToToken(int value, Token& out);
void unsignedToToken(unsigned value, Token& out);
void unsignedShortToToken(std::uint16_t value, Token& out);
void floatToToken(float value, Token& out);
void stringToToken(const String& value, Token& out);
void symbolToToken(Symbol value, Token& out);
void colorToToken(const Color& value, Token& out);
void vector2DToToken(const math::Vector2D& value, Token& out);
void vector3DToToken(const math::Vector3D& value, Token& out);
void pointToToken(const math::Point& value, Token& out);
void floatPairToToken(const math::FloatRange& value, Token& out);
void unsignedPairToToken(const math::UIntRange& value, Token& out);
void gridAddressToToken(const math::GridAddress& value, Token& out);
void size2DToToken(const Size2D& value, Token& out);
void dictionaryToToken(const Dictionary& value, Token& out);

// ---- makers ------------------------------------------------------------------
// The literal symbol `true` or `false`.
Token makeBooleanToken(bool value);
// A literal number.
Token makeNumberToken(float value);

}  // namespace bang
