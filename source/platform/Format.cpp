/*
 * Gives printf- and scanf-style formatting over 16-bit text. formatText walks the format, parses
 * each directive's flags, width, precision and length into a Directive, hands numbers to the C
 * library's snprintf through a rebuilt narrow format and widens its bytes, and copies characters
 * and strings itself with blank padding. Scanner reads a text against a format, keeping its
 * position in the text and a count of assignments, and writes through the pointer arguments as
 * each conversion succeeds. The public functions work on a va_copy of the list they are given.
 */
#include "platform/Format.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "platform/Text.h"

namespace platform {

namespace {

// ---------------------------------------------------------------------------
// Formatting
// ---------------------------------------------------------------------------

enum class Length { None, Char, Short, Long, LongLong, Size };

// flags keeps the flag characters in order, plus a "-" added for a negative "*" width, to be
// written back into the snprintf format.
struct Directive {
    bool leftAlign = false;
    std::string flags;      // as written, for the narrow conversion
    int width = -1;         // -1: none
    int precision = -1;     // -1: none
    Length length = Length::None;
};

// Reads an h, hh, l or ll length modifier, if the format has one there.
Length readLength(const char16_t*& p) {
    // "hh" gives Char and "h" Short, "ll" LongLong and "l" Long; p is moved past what was read.
    // "z" is not read here; formatText looks for it after.
    if (*p == u'h') {
        ++p;
        if (*p != u'h') return Length::Short;
        ++p;
        return Length::Char;
    }
    if (*p == u'l') {
        ++p;
        if (*p != u'l') return Length::Long;
        ++p;
        return Length::LongLong;
    }
    return Length::None;
}

// Reads a decimal count from the format; false when it does not fit an int.
bool readCount(const char16_t*& p, int& out) {
    // Stops at the first non-digit, so no digits give 0: "%.d" has precision 0. A count such as
    // "99999999999" passes INT_MAX and fails the whole format.
    long long value = 0;
    while (isDigit(*p)) {
        value = value * 10 + (*p - u'0');
        if (value > INT_MAX) return false;
        ++p;
    }
    out = static_cast<int>(value);
    return true;
}

void appendWidened(std::u16string& out, const char* text, std::size_t length) {
    // Each byte is zero-extended to one 16-bit unit, so snprintf's ASCII output keeps its values.
    for (std::size_t i = 0; i < length; ++i) out += static_cast<char16_t>(static_cast<unsigned char>(text[i]));
}

// Runs one numeric conversion through the C library and appends its text.
template <typename T>
bool appendNumber(std::u16string& out, const Directive& d, const char* lengthText, char conversion, T value) {
    // Example: flags "-", width 5, precision 2, "ll" and 'd' build "%-5.2lld". Integer values
    // arrive already widened to long long or unsigned long long, so "ll" fits whatever length the
    // directive had.
    std::string narrow = "%" + d.flags;
    if (d.width >= 0) narrow += std::to_string(d.width);
    if (d.precision >= 0) narrow += "." + std::to_string(d.precision);
    narrow += lengthText;
    narrow += conversion;

    char small[128];
    // snprintf returns the full length it needs, without the terminator; a negative result, as for
    // a field too wide, fails the directive.
    const int needed = std::snprintf(small, sizeof small, narrow.c_str(), value);
    if (needed < 0) return false;
    if (static_cast<std::size_t>(needed) < sizeof small) {
        appendWidened(out, small, static_cast<std::size_t>(needed));
        return true;
    }
    // A longer text is formatted a second time into a buffer of exactly needed + 1 bytes.
    std::string large(static_cast<std::size_t>(needed) + 1, '\0');
    std::snprintf(large.data(), large.size(), narrow.c_str(), value);
    appendWidened(out, large.data(), static_cast<std::size_t>(needed));
    return true;
}

// Appends text of the given length padded to the field width with blanks.
template <typename Unit>
void appendPadded(std::u16string& out, const Directive& d, const Unit* text, std::size_t length) {
    // A width of 0 or -1 gives no padding, and a text longer than the width is not cut.
    const std::size_t width = d.width > 0 ? static_cast<std::size_t>(d.width) : 0;
    const std::size_t padding = width > length ? width - length : 0;
    if (!d.leftAlign) out.append(padding, u' ');
    for (std::size_t i = 0; i < length; ++i) {
        if constexpr (std::is_same_v<Unit, char>) {
            out += static_cast<char16_t>(static_cast<unsigned char>(text[i]));
        } else {
            out += text[i];
        }
    }
    if (d.leftAlign) out.append(padding, u' ');
}

// Length of a text limited to the precision, never reading past it.
template <typename Unit>
std::size_t boundedLength(const Unit* text, int precision) {
    // With a precision at most that many units are read, so an array without a terminator can be
    // printed when the precision fits inside it.
    std::size_t n = 0;
    if (precision < 0) {
        while (text[n]) ++n;
    } else {
        const std::size_t limit = static_cast<std::size_t>(precision);
        while (n < limit && text[n]) ++n;
    }
    return n;
}

long long fetchSigned(std::va_list* args, Length length) {
    switch (length) {
        // Char and short arguments arrive promoted to int, so they are read as int and then
        // narrowed: %hhd of 300 prints 44.
        case Length::Char: return static_cast<signed char>(va_arg(*args, int));
        case Length::Short: return static_cast<short>(va_arg(*args, int));
        case Length::Long: return va_arg(*args, long);
        case Length::LongLong: return va_arg(*args, long long);
        // Size reads the signed integer type as wide as size_t.
        case Length::Size: return va_arg(*args, std::make_signed_t<std::size_t>);
        case Length::None: break;
    }
    return va_arg(*args, int);
}

unsigned long long fetchUnsigned(std::va_list* args, Length length) {
    switch (length) {
        // Narrowed the same way from unsigned int: %hhu of 300 prints 44.
        case Length::Char: return static_cast<unsigned char>(va_arg(*args, unsigned int));
        case Length::Short: return static_cast<unsigned short>(va_arg(*args, unsigned int));
        case Length::Long: return va_arg(*args, unsigned long);
        case Length::LongLong: return va_arg(*args, unsigned long long);
        case Length::Size: return va_arg(*args, std::size_t);
        case Length::None: break;
    }
    return va_arg(*args, unsigned int);
}

// Formats into out; false when a conversion cannot be produced (a field too wide
// for the C library, for instance).
bool formatText(std::u16string& out, const char16_t* fmt, std::va_list* args) {
    // A null format gives empty output and success.
    if (!fmt) return true;
    const char16_t* p = fmt;
    while (*p) {
        if (*p != u'%') {
            out += *p++;
            continue;
        }
        const char16_t* start = p++;
        Directive d;
        // Each flag goes into d.flags and "-" also sets leftAlign; the loop ends on the first
        // character that is no flag.
        for (;; ++p) {
            if (*p == u'-') d.leftAlign = true;
            else if (*p != u'0' && *p != u'+' && *p != u' ' && *p != u'#') break;
            d.flags += static_cast<char>(*p);
        }
        if (*p == u'*') {
            ++p;
            // A negative width from the arguments means left-aligned with its absolute value: -6
            // gives width 6 and a "-" among the flags. INT_MIN has no positive counterpart, so it
            // fails the format.
            d.width = va_arg(*args, int);
            if (d.width < 0) {
                if (d.width == INT_MIN) return false;
                d.width = -d.width;
                d.leftAlign = true;
                d.flags += '-';
            }
        } else if (isDigit(*p)) {
            if (!readCount(p, d.width)) return false;
        }
        // A "." with no digits after it reads as precision 0 through readCount.
        if (*p == u'.') {
            ++p;
            if (*p == u'*') {
                ++p;
                d.precision = va_arg(*args, int);
                if (d.precision < 0) d.precision = -1;   // as if none was given
            } else if (!readCount(p, d.precision)) {
                return false;
            }
        }
        d.length = readLength(p);
        // "z" counts only without an h or l before it; in "%lz" the "z" is taken as the conversion
        // and copied as written.
        if (d.length == Length::None && *p == u'z') {
            ++p;
            d.length = Length::Size;
        }

        const char16_t conversion = *p;
        // At the end of the format the conversion is 0 and p stays on the terminator, so the outer
        // loop stops after the default case copies the directive.
        if (conversion) ++p;
        bool ok = true;
        switch (conversion) {
            case u'd':
            case u'i':
                ok = appendNumber(out, d, "ll", static_cast<char>(conversion), fetchSigned(args, d.length));
                break;
            case u'u':
            case u'x':
            case u'X':
            case u'o':
                ok = appendNumber(out, d, "ll", static_cast<char>(conversion), fetchUnsigned(args, d.length));
                break;
            case u'f':
            case u'F':
            case u'e':
            case u'E':
            case u'g':
            case u'G':
                ok = appendNumber(out, d, "", static_cast<char>(conversion), va_arg(*args, double));
                break;
            case u'p':
                ok = appendNumber(out, d, "", 'p', va_arg(*args, void*));
                break;
            case u'c':
                // With h or hh the argument is a narrow character, zero-extended; otherwise its
                // int is cut to one 16-bit unit. Only the width is applied; a precision has no
                // effect.
                if (d.length == Length::Short || d.length == Length::Char) {
                    const char unit = static_cast<char>(va_arg(*args, int));
                    appendPadded(out, d, &unit, 1);
                } else {
                    const char16_t unit = static_cast<char16_t>(va_arg(*args, int));
                    appendPadded(out, d, &unit, 1);
                }
                break;
            case u's':
                // With h or hh the argument is a narrow string, otherwise a 16-bit one; a null
                // pointer prints as "(null)", also limited by the precision.
                if (d.length == Length::Short || d.length == Length::Char) {
                    const char* text = va_arg(*args, const char*);
                    if (!text) text = "(null)";
                    appendPadded(out, d, text, boundedLength(text, d.precision));
                } else {
                    const char16_t* text = va_arg(*args, const char16_t*);
                    if (!text) text = u"(null)";
                    appendPadded(out, d, text, boundedLength(text, d.precision));
                }
                break;
            // "%%" prints one "%"; flags or a width written between are read but not used.
            case u'%':
                out += u'%';
                break;
            // Example: "%5" at the end of the format, or "%q", is copied out as "%5" or "%q".
            default:
                // Not a conversion we know (or the format ended inside one): the
                // directive is copied as written and takes no argument.
                out.append(start, p);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Scanning
// ---------------------------------------------------------------------------

enum class ScanResult { Done, MatchingFailure, InputFailure };

// m_pos moves only past units that a literal or conversion accepted; m_assigned counts conversions
// that stored a value, with %n and suppressed ones left out.
class Scanner {
public:
    Scanner(const char16_t* text, const char16_t* fmt, std::va_list* args) : m_text(text), m_fmt(fmt), m_args(args) {}

    int run() {
        const ScanResult result = scanAll();
        // As with scanf, -1 only when the text ran out before anything was assigned; a matching
        // failure returns the count so far, which may be 0.
        if (result == ScanResult::InputFailure && m_assigned == 0) return -1;
        return m_assigned;
    }

private:
    char16_t peek() const { return m_text[m_pos]; }
    bool atEnd() const { return m_text[m_pos] == 0; }
    void skipSpace() {
        while (isSpace(m_text[m_pos])) ++m_pos;
    }

    ScanResult scanAll() {
        const char16_t* f = m_fmt;
        while (*f) {
            // A run of white space in the format matches any run in the text, including none.
            if (isSpace(*f)) {
                while (isSpace(*f)) ++f;
                skipSpace();
                continue;
            }
            if (*f != u'%') {
                // A literal must equal the next text unit exactly; running out of text is an input
                // failure, a different unit a matching failure.
                if (atEnd()) return ScanResult::InputFailure;
                if (peek() != *f) return ScanResult::MatchingFailure;
                ++m_pos;
                ++f;
                continue;
            }
            ++f;
            const ScanResult result = conversion(f);
            if (result != ScanResult::Done) return result;
        }
        return ScanResult::Done;
    }

    // One conversion; f points just after the '%' and is moved past the directive.
    ScanResult conversion(const char16_t*& f) {
        bool suppress = false;
        if (*f == u'*') {
            suppress = true;
            ++f;
        }
        // Digits past what size_t can hold stop raising the width instead of overflowing it.
        std::size_t width = 0;   // 0: no limit
        while (isDigit(*f)) {
            if (width < SIZE_MAX / 10) width = width * 10 + (*f - u'0');
            ++f;
        }
        const Length length = readLength(f);
        const char16_t kind = *f;
        // A format ending right after "%" and its width is a matching failure.
        if (!kind) return ScanResult::MatchingFailure;
        ++f;

        switch (kind) {
            case u'%':
                // "%%" skips white space, then needs a literal "%".
                skipSpace();
                if (atEnd()) return ScanResult::InputFailure;
                if (peek() != u'%') return ScanResult::MatchingFailure;
                ++m_pos;
                return ScanResult::Done;
            case u'n':
                // %n stores how many 16-bit units were read so far and does not count as an
                // assignment.
                if (!suppress) storeInteger(length, static_cast<std::uint64_t>(m_pos));
                return ScanResult::Done;
            case u'd':
            case u'i':
            // %d, %i and %u all read base 10; signed or unsigned only shows in how storeInteger
            // cuts the value.
            case u'u':
                return scanInteger(10, width, length, suppress);
            case u'x':
            case u'X':
                return scanInteger(16, width, length, suppress);
            case u'o':
                return scanInteger(8, width, length, suppress);
            case u'f':
            case u'F':
            case u'e':
            case u'E':
            case u'g':
            case u'G':
                return scanFloat(width, length, suppress);
            case u'c':
                // %c without a width takes one unit and, unlike the numeric and %s forms, does not
                // skip white space first.
                return scanUnits(width == 0 ? 1 : width, length, suppress);
            case u's':
                return scanWord(width, length, suppress);
            case u'[':
                return scanSet(f, width, length, suppress);
            default:
                return ScanResult::MatchingFailure;
        }
    }

    // Stores an integer (already wrapped to 64 bits) into the argument the
    // modifier names, keeping the low bits as the C runtime does.
    void storeInteger(Length length, std::uint64_t value) {
        // Any length without its own case writes an int from the low 32 bits: 0x1FFFFFFFF stores
        // -1.
        switch (length) {
            case Length::Char: *va_arg(*m_args, signed char*) = static_cast<signed char>(value); break;
            case Length::Short: *va_arg(*m_args, short*) = static_cast<short>(value); break;
            case Length::Long: *va_arg(*m_args, long*) = static_cast<long>(value); break;
            case Length::LongLong: *va_arg(*m_args, long long*) = static_cast<long long>(value); break;
            default: *va_arg(*m_args, int*) = static_cast<int>(static_cast<std::uint32_t>(value)); break;
        }
    }

    // Letters map to 10 to 35 whatever the base, and anything else to 99, which fails every base
    // test; 'g' gives 16, which is not below 16.
    static int digitValue(char16_t c) {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'z') return c - u'a' + 10;
        if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
        return 99;
    }

    ScanResult scanInteger(int base, std::size_t width, Length length, bool suppress) {
        skipSpace();
        if (atEnd()) return ScanResult::InputFailure;
        std::size_t limit = width == 0 ? SIZE_MAX : width;
        // Reading goes through the local i, so a failure such as a sign with no digits leaves
        // m_pos where it was.
        std::size_t i = m_pos;
        bool negative = false;
        // A sign uses up one unit of the width.
        if (limit > 0 && (m_text[i] == u'-' || m_text[i] == u'+')) {
            negative = m_text[i] == u'-';
            ++i;
            --limit;
        }
        // An optional 0x before hexadecimal digits; "0x" not followed by one reads as 0.
        if (base == 16 && limit > 2 && m_text[i] == u'0' && (m_text[i + 1] == u'x' || m_text[i + 1] == u'X') &&
            isHexDigit(m_text[i + 2])) {
            // limit > 2 needs room for "0x" and a digit: with %2x, "0x1" reads only "0" and stops
            // at "x".
            i += 2;
            limit -= 2;
        }
        // 32-bit wrap-around for plain ints, 64-bit for the long forms.
        const bool wide = length == Length::Long || length == Length::LongLong;
        std::uint64_t value = 0;
        std::size_t digits = 0;
        while (digits < limit && digitValue(m_text[i]) < base) {
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digitValue(m_text[i]));
            // Masking after each digit keeps the value modulo 2^32: "4294967297" read with %d
            // gives 1.
            if (!wide) value &= 0xFFFFFFFFu;
            ++i;
            ++digits;
        }
        if (digits == 0) return ScanResult::MatchingFailure;
        m_pos = i;
        // Negation is two's complement on 64 bits: "-5" gives 0xFFFFFFFFFFFFFFFB, whose low 32
        // bits store -5 in an int.
        if (negative) value = 0 - value;
        if (!suppress) {
            storeInteger(length, value);
            ++m_assigned;
        }
        return ScanResult::Done;
    }

    ScanResult scanFloat(std::size_t width, Length length, bool suppress) {
        skipSpace();
        if (atEnd()) return ScanResult::InputFailure;
        const std::size_t limit = width == 0 ? SIZE_MAX : width;
        std::size_t n = 0;   // units taken, relative to m_pos
        // at gives 0 from the width on, so every test below stops where the width ends as well as
        // at the end of the text.
        const auto at = [&](std::size_t k) -> char16_t { return k < limit ? m_text[m_pos + k] : char16_t(0); };
        if (at(n) == u'-' || at(n) == u'+') ++n;
        std::size_t mantissaDigits = 0;
        while (isDigit(at(n))) {
            ++n;
            ++mantissaDigits;
        }
        if (at(n) == u'.') {
            ++n;
            while (isDigit(at(n))) {
                ++n;
                ++mantissaDigits;
            }
        }
        // A digit must come before or after the point: "-.5" reads, while "." or "-" alone is a
        // matching failure. Words such as infinity or NaN are not read.
        if (mantissaDigits == 0) return ScanResult::MatchingFailure;
        // The exponent counts only when at least one digit follows it.
        if (at(n) == u'e' || at(n) == u'E') {
            std::size_t k = n + 1;
            if (at(k) == u'-' || at(k) == u'+') ++k;
            if (isDigit(at(k))) {
                while (isDigit(at(k))) ++k;
                // Example: in "1e+" or "2E" the exponent stays unread and the number ends before
                // the "e".
                n = k;
            }
        }
        std::string narrow;
        narrow.reserve(n);
        // Only digits, signs, "." and "e" were accepted, so each unit narrows to the same ASCII
        // character.
        for (std::size_t k = 0; k < n; ++k) narrow += static_cast<char>(m_text[m_pos + k]);
        m_pos += n;
        if (!suppress) {
            // l and ll store a double, any other length a float.
            if (length == Length::Long || length == Length::LongLong) {
                *va_arg(*m_args, double*) = std::strtod(narrow.c_str(), nullptr);
            } else {
                *va_arg(*m_args, float*) = std::strtof(narrow.c_str(), nullptr);
            }
            ++m_assigned;
        }
        return ScanResult::Done;
    }

    // Stores the units [from, from + count) as text; %hc %hs %h[ store 8-bit
    // characters (the low byte of each unit).
    void storeUnits(Length length, std::size_t from, std::size_t count, bool terminate) {
        // With terminate the destination must hold count + 1 elements for the added zero.
        if (length == Length::Short || length == Length::Char) {
            char* out = va_arg(*m_args, char*);
            for (std::size_t k = 0; k < count; ++k) out[k] = static_cast<char>(m_text[from + k]);
            if (terminate) out[count] = 0;
        } else {
            char16_t* out = va_arg(*m_args, char16_t*);
            for (std::size_t k = 0; k < count; ++k) out[k] = m_text[from + k];
            if (terminate) out[count] = 0;
        }
    }

    // Takes the next n units of the text: stored (and counted) unless the
    // conversion is suppressed.
    ScanResult takeUnits(std::size_t n, Length length, bool suppress, bool terminate) {
        if (!suppress) {
            storeUnits(length, m_pos, n, terminate);
            ++m_assigned;
        }
        m_pos += n;
        return ScanResult::Done;
    }

    ScanResult scanUnits(std::size_t count, Length length, bool suppress) {
        if (atEnd()) return ScanResult::InputFailure;
        // Fewer units than asked are taken when the text ends first, and %c adds no terminator.
        std::size_t n = 0;
        while (n < count && m_text[m_pos + n]) ++n;
        return takeUnits(n, length, suppress, false);
    }

    // Skips white space, then takes units up to the next white space, the end of the text or the
    // width; always at least one, since the text did not end after skipping.
    ScanResult scanWord(std::size_t width, Length length, bool suppress) {
        skipSpace();
        if (atEnd()) return ScanResult::InputFailure;
        const std::size_t limit = width == 0 ? SIZE_MAX : width;
        std::size_t n = 0;
        while (n < limit && m_text[m_pos + n] && !isSpace(m_text[m_pos + n])) ++n;
        return takeUnits(n, length, suppress, true);
    }

    // %[...]: f points just after the '['. A ']' right after "[" or "[^" belongs to
    // the set; "a-z" is a range unless the '-' is first or last.
    ScanResult scanSet(const char16_t*& f, std::size_t width, Length length, bool suppress) {
        bool invert = false;
        if (*f == u'^') {
            invert = true;
            ++f;
        }
        const char16_t* setBegin = f;
        // Examples: "%[]a]" has the set "]a"; "%[^]]" takes everything up to the next "]".
        if (*f == u']') ++f;
        while (*f && *f != u']') ++f;
        if (!*f) return ScanResult::MatchingFailure;   // unterminated set
        const std::u16string_view set(setBegin, static_cast<std::size_t>(f - setBegin));
        ++f;

        const auto inSet = [&](char16_t c) {
            for (std::size_t k = 0; k < set.size(); ++k) {
                // In "0-9a-f" the dash at index 1 covers '0' to '9'; a dash first or last is
                // compared as itself.
                if (set[k] == u'-' && k > 0 && k + 1 < set.size()) {
                    if (c >= set[k - 1] && c <= set[k + 1]) return true;
                } else if (set[k] == c) {
                    return true;
                }
            }
            return false;
        };

        // Unlike %s, %[ skips no white space. Units are taken while their membership differs from
        // invert, so "^" takes units outside the set; taking none is a matching failure.
        if (atEnd()) return ScanResult::InputFailure;
        const std::size_t limit = width == 0 ? SIZE_MAX : width;
        std::size_t n = 0;
        while (n < limit && m_text[m_pos + n] && inSet(m_text[m_pos + n]) != invert) ++n;
        if (n == 0) return ScanResult::MatchingFailure;
        return takeUnits(n, length, suppress, true);
    }

    const char16_t* m_text;
    const char16_t* m_fmt;
    // Points at the caller's copied list, so each va_arg here advances the same list across
    // conversions.
    std::va_list* m_args;
    std::size_t m_pos = 0;
    int m_assigned = 0;
};

}  // namespace

std::u16string formatV(const char16_t* fmt, std::va_list args) {
    // The caller's list is left unadvanced. A failed directive empties the whole result rather
    // than returning what was formatted before it.
    std::va_list copy;
    va_copy(copy, args);
    std::u16string out;
    if (!formatText(out, fmt, &copy)) out.clear();
    va_end(copy);
    return out;
}

std::u16string format(const char16_t* fmt, ...) {
    std::va_list args;
    va_start(args, fmt);
    std::u16string out = formatV(fmt, args);
    va_end(args);
    return out;
}

int formatIntoV(char16_t* buffer, std::size_t capacity, const char16_t* fmt, std::va_list args) {
    // A null buffer or zero capacity returns -1 with nothing written.
    if (!buffer || capacity == 0) return -1;
    std::va_list copy;
    va_copy(copy, args);
    std::u16string out;
    const bool ok = formatText(out, fmt, &copy);
    va_end(copy);
    // Success needs room for the terminator: a 5-unit result needs a capacity of 6 or more.
    if (ok && out.size() < capacity && out.size() <= static_cast<std::size_t>(INT_MAX)) {
        std::memcpy(buffer, out.data(), out.size() * sizeof(char16_t));
        buffer[out.size()] = 0;
        return static_cast<int>(out.size());
    }
    // Too long a text is cut to capacity - 1 units and still terminated, e.g. "hello" with
    // capacity 4 stores "hel"; a failed format stores an empty string. Both return -1.
    const std::size_t kept = ok ? std::min(out.size(), capacity - 1) : 0;
    std::memcpy(buffer, out.data(), kept * sizeof(char16_t));
    buffer[kept] = 0;
    return -1;
}

int formatInto(char16_t* buffer, std::size_t capacity, const char16_t* fmt, ...) {
    std::va_list args;
    va_start(args, fmt);
    const int written = formatIntoV(buffer, capacity, fmt, args);
    va_end(args);
    return written;
}

int scanV(const char16_t* text, const char16_t* fmt, std::va_list args) {
    // A null text or format returns -1 without touching the arguments.
    if (!text || !fmt) return -1;
    std::va_list copy;
    va_copy(copy, args);
    const int assigned = Scanner(text, fmt, &copy).run();
    va_end(copy);
    return assigned;
}

int scan(const char16_t* text, const char16_t* fmt, ...) {
    std::va_list args;
    va_start(args, fmt);
    const int assigned = scanV(text, fmt, args);
    va_end(args);
    return assigned;
}

}  // namespace platform
