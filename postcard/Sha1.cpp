/*
 * Implements SHA-1 as a streaming hash, with HMAC-SHA1 on top of it. init loads the starting
 * state. update gathers input into 64-byte blocks, runs transform on each full block and keeps the
 * bit count in two 32-bit words. final pads the message, appends the length and writes the
 * big-endian digest. hmacSha1 runs two complete hashes: the inner one over the key xor 0x36
 * followed by the message, and the outer one over the key xor 0x5C followed by the inner digest.
 */
#include "postcard/Sha1.h"

#include <cstring>

#include "error/XAssert.h"

namespace crypto {

namespace {

// bits must be 1 to 31, since a shift by 32 is undefined; only 1, 5 and 30 are used.
std::uint32_t sha1RotateLeft(std::uint32_t value, unsigned bits) { return (value << bits) | (value >> (32 - bits)); }

// Message words are read big-endian: bytes 01 02 03 04 give 0x01020304.
std::uint32_t sha1BigEndianWord(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

}  // namespace

void Sha1::init(Sha1Context& context) {
    context.state[0] = 0x67452301u;
    context.state[1] = 0xEFCDAB89u;
    context.state[2] = 0x98BADCFEu;
    context.state[3] = 0x10325476u;
    context.state[4] = 0xC3D2E1F0u;
    context.count[0] = 0;
    context.count[1] = 0;
    std::memset(context.buffer, 0, sizeof context.buffer);
}

void Sha1::transform(std::uint32_t state[5], const unsigned char* block) {
    std::uint32_t w[80];
    for (unsigned t = 0; t < 16; ++t) w[t] = sha1BigEndianWord(block + 4 * t);
    // Each later schedule word is the xor of four earlier ones, rotated left by one.
    for (unsigned t = 16; t < 80; ++t) w[t] = sha1RotateLeft(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (unsigned t = 0; t < 80; ++t) {
        std::uint32_t f, k;
        // Four groups of 20 rounds, each with its own function and constant: choose, parity,
        // majority, parity.
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const std::uint32_t next = sha1RotateLeft(a, 5) + f + e + k + w[t];
        e = d;
        d = c;
        c = sha1RotateLeft(b, 30);
        b = a;
        a = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

void Sha1::update(Sha1Context& context, const unsigned char* data, std::uint32_t length) {
    if (length == 0) return;
    XASSERT(data);
    // Bytes already waiting in the buffer are the bit count over 8, modulo 64. E.g. after 70 bytes
    // count[0] is 560 and used is 6.
    unsigned used = (context.count[0] >> 3) & 63;
    const std::uint32_t bits = length << 3;
    context.count[0] += bits;
    // A wrap of the low word carries into the high word; length >> 29 adds the bits that length <<
    // 3 shifted out.
    if (context.count[0] < bits) ++context.count[1];
    context.count[1] += length >> 29;

    std::uint32_t index = 0;
    // E.g. used 6 and length 100: 58 bytes complete the buffer for one transform. 58 + 64 exceeds
    // 100, so no block is hashed straight from data, and the last 42 bytes go to the buffer's
    // start.
    if (used + length >= blockSize) {
        index = blockSize - used;
        std::memcpy(context.buffer + used, data, index);
        transform(context.state, context.buffer);
        for (; index + blockSize <= length; index += blockSize) transform(context.state, data + index);
        used = 0;
    }
    std::memcpy(context.buffer + used, data + index, length - index);
}

void Sha1::final(unsigned char* digest, Sha1Context& context) {
    unsigned char bitCount[8];
    for (unsigned i = 0; i < 8; ++i)
        bitCount[i] = static_cast<unsigned char>(context.count[i < 4 ? 1 : 0] >> ((3 - (i & 3)) * 8));
    const unsigned char one = 0x80;
    const unsigned char zero = 0;
    update(context, &one, 1);
    while ((context.count[0] & 504) != 448) update(context, &zero, 1);
    update(context, bitCount, 8);
    for (unsigned i = 0; i < digestSize; ++i)
        digest[i] = static_cast<unsigned char>(context.state[i / 4] >> ((3 - (i & 3)) * 8));
    // The cleared context must go through init again before reuse.
    std::memset(&context, 0, sizeof context);
}

void hmacSha1(const unsigned char* key, int keyLength, const unsigned char* message, int messageLength,
              unsigned char* out, int outLength) {
    if (outLength <= 0) return;
    unsigned char block[Sha1::blockSize] = {};
    Sha1Context context;
    // A key over 64 bytes becomes its 20-byte digest, zero-padded in block. A non-positive length
    // adds nothing to block.
    if (keyLength > static_cast<int>(Sha1::blockSize)) {
        Sha1::init(context);
        Sha1::update(context, key, static_cast<std::uint32_t>(keyLength));
        Sha1::final(block, context);
    } else if (keyLength > 0) {
        std::memcpy(block, key, static_cast<std::size_t>(keyLength));
    }

    unsigned char pad[Sha1::blockSize];
    unsigned char inner[Sha1::digestSize];
    for (unsigned i = 0; i < Sha1::blockSize; ++i) pad[i] = block[i] ^ 0x36;
    Sha1::init(context);
    Sha1::update(context, pad, Sha1::blockSize);
    // A non-positive messageLength hashes no message bytes.
    Sha1::update(context, message, messageLength > 0 ? static_cast<std::uint32_t>(messageLength) : 0);
    Sha1::final(inner, context);

    unsigned char result[Sha1::digestSize];
    for (unsigned i = 0; i < Sha1::blockSize; ++i) pad[i] = block[i] ^ 0x5C;
    Sha1::init(context);
    Sha1::update(context, pad, Sha1::blockSize);
    Sha1::update(context, inner, Sha1::digestSize);
    Sha1::final(result, context);

    // At most 20 bytes are copied, e.g. outLength 12 gives the first 12.
    std::memcpy(out, result, static_cast<std::size_t>(outLength < 20 ? outLength : 20));
}

void hmacSha1String(const unsigned char* message, int messageLength, const char* key, unsigned char* out) {
    XASSERT(key);
    hmacSha1(reinterpret_cast<const unsigned char*>(key), static_cast<int>(std::strlen(key)), message, messageLength,
             out, static_cast<int>(Sha1::digestSize));
}

}  // namespace crypto
