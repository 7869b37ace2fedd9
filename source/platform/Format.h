#pragma once
// Formatting and scanning of 16-bit text, standing in for the wide printf and
// scanf families.
//
// Formatting conversions: d i u x X o c s f F e E g G p % with the flags - 0 + blank #,
// a field width and a precision (either may be *), and the length modifiers h hh l ll z.
// Numbers come out exactly as the C library prints them. In these wide formats
// %s takes a const char16_t* (null prints "(null)") and %c an int holding one
// 16-bit unit; %hs takes a const char* (8-bit text, each byte widened as Latin-1)
// and %hc a char.
//
// Scanning conversions: d i u x o f e g c s [ n % with an optional field width,
// the * suppression and the modifiers h hh l ll. Numbers are read in their plain
// decimal form only (%x and %o excepted): no hexadecimal floats, no infinity or NaN,
// no base prefixes for %i. %f %e %g store a float, %lf a double. %s and %[ store
// zero-terminated char16_t text, %c stores char16_t units without a terminator.

#include <cstdarg>
#include <cstddef>
#include <string>

namespace platform {

std::u16string format(const char16_t* fmt, ...);
std::u16string formatV(const char16_t* fmt, std::va_list args);

// Like the bounded wide sprintf: writes at most capacity units including the
// terminator. Returns the number of units written without the terminator, or -1
// when the text did not fit (the buffer then holds the truncated, terminated text).
int formatInto(char16_t* buffer, std::size_t capacity, const char16_t* fmt, ...);
int formatIntoV(char16_t* buffer, std::size_t capacity, const char16_t* fmt, std::va_list args);

// Like the wide sscanf: the number of conversions assigned, or -1 (EOF) when the
// input ended before the first conversion.
int scan(const char16_t* text, const char16_t* fmt, ...);
int scanV(const char16_t* text, const char16_t* fmt, std::va_list args);

}  // namespace platform
