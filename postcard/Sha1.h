#pragma once
// SHA-1 (FIPS 180-1) and HMAC-SHA1 (RFC 2104), for signing storage requests.

#include <cstdint>

namespace crypto {

// A running SHA-1 computation.
struct Sha1Context {
    std::uint32_t state[5];
    std::uint32_t count[2];   // message bits so far: low word, high word
    unsigned char buffer[64];
};

class Sha1 {
public:
    static constexpr unsigned digestSize = 20;
    static constexpr unsigned blockSize = 64;

    static void init(Sha1Context& context);
    static void update(Sha1Context& context, const unsigned char* data, std::uint32_t length);
    // Completes the message, writes the 20-byte digest and clears the context.
    static void final(unsigned char* digest, Sha1Context& context);
    // The block function over one 64-byte block.
    static void transform(std::uint32_t state[5], const unsigned char* block);
};

// HMAC-SHA1 of a message under a key. A key longer than the 64-byte block is
// replaced by its digest first; a shorter one is padded with zeros. Writes the
// first min(outLength, 20) bytes of the result; nothing when outLength <= 0.
void hmacSha1(const unsigned char* key, int keyLength, const unsigned char* message, int messageLength,
              unsigned char* out, int outLength);
// The same under a zero-terminated 8-bit key, giving all 20 bytes.
void hmacSha1String(const unsigned char* message, int messageLength, const char* key, unsigned char* out);

}  // namespace crypto
