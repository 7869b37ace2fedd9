/*
 * Turns bytes into Base64 text three at a time: encode walks the input in groups, and encodeBlock
 * splits each group's 24 bits into four six-bit alphabet indexes.
 */
#include "postcard/Base64.h"

#include "error/XAssert.h"

namespace crypto {

namespace {

const char16_t base64Alphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

void Base64::encodeBlock(const unsigned char* bytes, char16_t* out, unsigned count) {
    XASSERT(count >= 1 && count <= 3);
    const unsigned b0 = bytes[0];
    const unsigned b1 = count > 1 ? bytes[1] : 0;
    const unsigned b2 = count > 2 ? bytes[2] : 0;
    out[0] = base64Alphabet[b0 >> 2];
    out[1] = base64Alphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
    // A single byte 0xFF gives the indexes 63 and 48 (its last two bits moved up), then two '='.
    out[2] = count > 1 ? base64Alphabet[((b1 & 0x0F) << 2) | (b2 >> 6)] : u'=';
    out[3] = count > 2 ? base64Alphabet[b2 & 0x3F] : u'=';
}

String Base64::encode(const unsigned char* data, unsigned size) {
    String text(u"");
    if (size == 0) return text;
    XASSERT(data);
    // Four characters for each started group: 4 bytes give 8.
    const unsigned length = (size / 3 + (size % 3 ? 1 : 0)) * 4;
    text.reserve(length + 1);   // and the terminator
    char16_t group[4];
    for (unsigned i = 0; i < size; i += 3) {
        encodeBlock(data + i, group, size - i < 3 ? size - i : 3);
        for (char16_t c : group) text.concat(c);
    }
    return text;
}

}  // namespace crypto
