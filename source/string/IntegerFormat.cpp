#include "string/IntegerFormat.h"

#include <algorithm>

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
    std::size_t end = start + 1;
    while (end < length && isIntegerFormatFlag(units[end])) ++end;
    while (end < length && isIntegerFormatDigit(units[end])) ++end;
    if (end < length && units[end] == u'.') {
        ++end;
        while (end < length && isIntegerFormatDigit(units[end])) ++end;
    }
    return end < length && isIntegerConversion(units[end]) ? end + 1 : 0;
}

// A count of digits read from the format, no larger than the limit.
std::size_t readLimitedCount(const char16_t* units, std::size_t length, std::size_t& at, std::size_t limit) {
    std::size_t count = 0;
    while (at < length && isIntegerFormatDigit(units[at])) {
        count = std::min(limit, count * 10 + static_cast<std::size_t>(units[at] - u'0'));
        ++at;
    }
    return count;
}

// The conversion from `start` (its '%') to `end` (one past its letter)
// applied to the value, as printf would write it, no longer than the limit.
std::u16string integerConversionText(const char16_t* units, std::size_t start, std::size_t end, std::int64_t value,
                                     std::size_t limit) {
    bool left = false, zeros = false, plus = false, blank = false, alternate = false;
    std::size_t at = start + 1;
    for (; at < end && isIntegerFormatFlag(units[at]); ++at) {
        left |= units[at] == u'-';
        zeros |= units[at] == u'0';
        plus |= units[at] == u'+';
        blank |= units[at] == u' ';
        alternate |= units[at] == u'#';
    }
    const std::size_t width = readLimitedCount(units, end, at, limit);
    bool hasPrecision = false;
    std::size_t precision = 0;
    if (units[at] == u'.') {
        ++at;
        hasPrecision = true;
        precision = readLimitedCount(units, end, at, limit);
    }
    const char16_t letter = units[end - 1];
    const bool isSigned = letter == u'd' || letter == u'i';
    const unsigned base = letter == u'x' || letter == u'X' ? 16u : letter == u'o' ? 8u : 10u;
    // The unsigned conversions read the value as the 32-bit unsigned int it was passed as.
    std::uint64_t magnitude = 0;
    bool negative = false;
    if (isSigned) {
        const std::int32_t narrow = static_cast<std::int32_t>(value);
        negative = narrow < 0;
        magnitude = negative ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(narrow))
                             : static_cast<std::uint64_t>(narrow);
    } else {
        magnitude = static_cast<std::uint32_t>(value);
    }
    const char16_t* digitSet = letter == u'X' ? u"0123456789ABCDEF" : u"0123456789abcdef";
    std::u16string digits;
    for (std::uint64_t rest = magnitude; rest > 0; rest /= base) digits.insert(digits.begin(), digitSet[rest % base]);
    if (!hasPrecision && digits.empty()) digits = u"0";
    if (hasPrecision && digits.size() < precision) digits.insert(0, precision - digits.size(), u'0');
    std::u16string prefix;
    if (negative)
        prefix = u"-";
    else if (isSigned && plus)
        prefix = u"+";
    else if (isSigned && blank)
        prefix = u" ";
    if (alternate && base == 8 && (digits.empty() || digits.front() != u'0')) digits.insert(0, 1, u'0');
    if (alternate && base == 16 && magnitude != 0) prefix += letter == u'X' ? u"0X" : u"0x";
    const std::size_t length = prefix.size() + digits.size();
    std::u16string text;
    if (length >= width) {
        text = prefix + digits;
    } else if (left) {
        text = prefix + digits + std::u16string(width - length, u' ');
    } else if (zeros && !hasPrecision) {
        text = prefix + std::u16string(width - length, u'0') + digits;
    } else {
        text = std::u16string(width - length, u' ') + prefix + digits;
    }
    if (text.size() > limit) text.resize(limit);
    return text;
}

}  // namespace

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
        i = end - 1;
    }
    return count;
}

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

String formatOneInteger(const String& format, std::int64_t value, std::size_t limit) {
    std::u16string text;
    const char16_t* units = format.text();
    const std::size_t length = format.numChars();
    bool filled = false;
    for (std::size_t i = 0; i < length && text.size() < limit; ++i) {
        const char16_t c = units[i];
        if (c != u'%') {
            text += c;
            continue;
        }
        if (i + 1 < length && units[i + 1] == u'%') {
            text += u'%';
            ++i;
            continue;
        }
        const std::size_t end = filled ? 0 : integerConversionEnd(units, length, i);
        if (end == 0) {
            text += c;
            continue;
        }
        text += integerConversionText(units, i, end, value, limit);
        filled = true;
        i = end - 1;
    }
    if (text.size() > limit) text.resize(limit);
    return String(text.c_str(), static_cast<unsigned>(text.size()));
}

}  // namespace string
