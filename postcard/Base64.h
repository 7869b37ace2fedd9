#pragma once
// Base64 (RFC 4648, section 4): the encoder only, one line without breaks.

#include "string/XString.h"

namespace crypto {

class Base64 {
public:
    // The text of `size` bytes: four characters per three bytes, the last group
    // of one or two bytes filled up with "==" or "=". Empty for no bytes.
    static String encode(const unsigned char* data, unsigned size);
    // Writes the four characters for `count` (1 to 3) bytes.
    static void encodeBlock(const unsigned char* bytes, char16_t* out, unsigned count);
};

}  // namespace crypto
