#pragma once
// 16-bit text helpers: the system's text is UTF-16 code units (char16_t), never wchar_t.
// Conversions to and from UTF-8 (file names, the console, SDL) and the C-locale
// character tests and case mapping the system's string code relies on.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);
std::string toUtf8(const char16_t* text);   // null gives ""

// UTF-8 to UTF-16. An invalid byte sequence becomes U+FFFD per offending byte.
std::u16string fromUtf8(std::string_view text);

// Length of a zero-terminated 16-bit text (null gives 0).
std::size_t textLength(const char16_t* text);

// Code-unit comparison of two zero-terminated texts: negative, zero or positive.
int compareText(const char16_t* a, const char16_t* b);

// Case mapping and classification in the "C" locale: only basic Latin letters
// change case; whitespace is tab, line feed, vertical tab, form feed, carriage return and blank.
char16_t toLower(char16_t c);
char16_t toUpper(char16_t c);
bool isSpace(char16_t c);
bool isDigit(char16_t c);
bool isHexDigit(char16_t c);
bool isAlpha(char16_t c);
bool isAlnum(char16_t c);
bool isUpper(char16_t c);
bool isLower(char16_t c);
bool isPunct(char16_t c);

// Byte texts (UTF-8 names of files and registry keys) compared with only the
// basic Latin letters taken without case.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace platform
