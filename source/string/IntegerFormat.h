#pragma once
// Formats that data gives for one integer (a count in a text, the number of a
// picture), made safe for the formatter. An integer conversion is '%', flags
// ('-', '0', '+', ' ', '#'), a width and a precision as digits, and one of d,
// i, u, x, X, o; "%%" writes a percent sign. Anything else after a '%' (a
// string or float conversion, a length modifier, a '*' width, a '%' at the
// end) would read an argument that is not there.

#include <string>

#include "string/XString.h"

namespace string {

// The number of integer conversions in the format; -1 when it holds any other
// conversion.
int integerConversionCount(const String& format);

// The format with its first integer conversion kept, "%%" kept, and every
// other '%' doubled (written out as it stands), so that formatting it with one
// integer reads that integer and nothing else.
std::u16string oneIntegerFormat(const String& format);

}  // namespace string
