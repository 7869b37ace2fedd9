/*
 * Scans a format once, left to right, either to count its integer conversions or to keep only the
 * first of them. Both scans share integerConversionEnd and skip "%%" the same way.
 */
#include "string/IntegerFormat.h"

namespace string {

namespace {

bool isIntegerFormatFlag(char16_t c) { return c == u'-' || c == u'0' || c == u'+' || c == u' ' || c == u'#'; }
bool isIntegerFormatDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isIntegerConversion(char16_t c) {
    return c == u'd' || c == u'i' || c == u'u' || c == u'x' || c == u'X' || c == u'o';
}

// The end (one past the conversion letter) of the integer conversion whose
// '%' is at `start`; 0 when what follows is no integer conversion.
std::size_t integerConversionEnd(const char16_t* units, std::size_t length, std::size_t start) {
    // The parse takes flags, then width digits, then an optional '.' with precision digits. For
    // "%-05d" at 0, '-' and '0' are flags, '5' is the width, and the end is 5.
    std::size_t end = start + 1;
    while (end < length && isIntegerFormatFlag(units[end])) ++end;
    while (end < length && isIntegerFormatDigit(units[end])) ++end;
    if (end < length && units[end] == u'.') {
        ++end;
        while (end < length && isIntegerFormatDigit(units[end])) ++end;
    }
    // A '%' at the end, or a length modifier as in "%ld", gives 0.
    return end < length && isIntegerConversion(units[end]) ? end + 1 : 0;
}

}  // namespace

// For "%d of %d%%" it gives 2; for "%d %s" it gives -1.
int integerConversionCount(const String& format) {
    const char16_t* units = format.text();
    const std::size_t length = format.numChars();
    int count = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (units[i] != u'%') continue;
        if (i + 1 < length && units[i + 1] == u'%') {
            ++i;
            continue;
        }
        const std::size_t end = integerConversionEnd(units, length, i);
        if (end == 0) return -1;
        ++count;
        // The loop's increment then lands just past the conversion.
        i = end - 1;
    }
    return count;
}

// For "%d%s%d" it gives "%d%%s%%d": the first "%d" is kept and the other two '%' are doubled.
std::u16string oneIntegerFormat(const String& format) {
    std::u16string safe;
    const char16_t* units = format.text();
    const std::size_t length = format.numChars();
    bool filled = false;
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t c = units[i];
        if (c != u'%') {
            safe += c;
            continue;
        }
        if (i + 1 < length && units[i + 1] == u'%') {
            safe += u"%%";
            ++i;
            continue;
        }
        // Once one conversion is kept, every later one is doubled.
        const std::size_t end = filled ? 0 : integerConversionEnd(units, length, i);
        if (end != 0) {
            safe.append(units + i, end - i);
            filled = true;
            i = end - 1;
            continue;
        }
        safe += u"%%";
    }
    return safe;
}

}  // namespace string
