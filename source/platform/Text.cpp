/*
 * Converts between UTF-16 and UTF-8 and supplies ASCII-only character tests and case mapping for
 * char16_t. Neither conversion fails: malformed input becomes U+FFFD and decoding goes on. toUtf8
 * joins surrogate pairs into one code point before appendUtf8 writes it; fromUtf8 runs decodeUtf8
 * at each position, and appendUtf16 splits values above U+FFFF into a pair.
 */
#include "platform/Text.h"

#include <cstdint>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The byte count is chosen by range: U+00E9 is below 0x800, so it becomes 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The remaining 20 bits are split 10 and 10: U+1F600 leaves 0xF600, giving 0xD83D then
        // 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

// Decodes one well-formed UTF-8 sequence at text[i]. Returns its length, or 0 when
// the bytes there do not start a valid sequence (stray continuation byte, bad lead
// byte, truncated sequence, overlong form, surrogate or value above U+10FFFF).
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& out) {
    // Bytes are read as unsigned so comparisons with 0x80 and above hold whether char is signed or
    // not.
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    std::size_t length;
    char32_t value;
    char32_t minimum;
    // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and above would exceed
    // U+10FFFF, so both fall to the rejecting branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is rejected before any continuation byte is read.
    if (text.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const std::uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        value = (value << 6) | (b & 0x3F);
    }
    // minimum rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    out = value;
    return length;
}

}  // namespace

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (isHighSurrogate(c)) {
            if (i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
                // 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and
                // the low unit is skipped.
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else {
                // The unit after an unpaired high surrogate is then handled on its own.
                c = kReplacement;
            }
        } else if (isLowSurrogate(c)) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string toUtf8(const char16_t* text) {
    if (!text) return {};
    return toUtf8(std::u16string_view(text, textLength(text)));
}

std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        const std::size_t length = decodeUtf8(text, i, c);
        if (length == 0) {
            // Only one byte is skipped, so each byte of a bad sequence yields its own U+FFFD until
            // a valid lead byte resynchronises.
            out += static_cast<char16_t>(kReplacement);
            ++i;
        } else {
            appendUtf16(out, c);
            i += length;
        }
    }
    return out;
}

std::size_t textLength(const char16_t* text) {
    if (!text) return 0;
    std::size_t n = 0;
    while (text[n]) ++n;
    return n;
}

int compareText(const char16_t* a, const char16_t* b) {
    // A null pointer compares as the empty text.
    static const char16_t empty[] = {0};
    if (!a) a = empty;
    if (!b) b = empty;
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    // Subtracting as int keeps the sign right: 'a' against 'b' gives -1, and a prefix compares
    // below the longer text.
    return static_cast<int>(*a) - static_cast<int>(*b);
}

char16_t toLower(char16_t c) { return isUpper(c) ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }
char16_t toUpper(char16_t c) { return isLower(c) ? static_cast<char16_t>(c - (u'a' - u'A')) : c; }
bool isSpace(char16_t c) { return c == u' ' || (c >= 0x09 && c <= 0x0D); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isHexDigit(char16_t c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
bool isAlpha(char16_t c) { return isUpper(c) || isLower(c); }
bool isAlnum(char16_t c) { return isAlpha(c) || isDigit(c); }
bool isUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool isLower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool isPunct(char16_t c) { return c > 0x20 && c < 0x7F && !isAlnum(c); }

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Widening through unsigned char keeps bytes above 0x7F positive, so they are compared
        // unchanged.
        if (toLower(static_cast<unsigned char>(a[i])) != toLower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

}  // namespace platform
