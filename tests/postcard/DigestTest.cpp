/*
 * Checks the SHA-1 digest, HMAC-SHA1 and Base64 encoder against published test cases and, where
 * the tools are installed, against `sha1sum`, `base64` and `openssl` run on random input. The
 * helpers wrap each raw-byte interface so that a test compares lowercase hex or text.
 * `sha1HexInPieces` drives the init, update and final sequence and splits the input into pieces of
 * a chosen size, which tests how partial blocks are buffered between updates. The last test signs
 * storage-request strings with the string-keyed HMAC and encodes the digest in Base64.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "PostcardTestSupport.h"
#include "postcard/Base64.h"
#include "postcard/Sha1.h"

namespace {

using testing_support::TempDir;

// Writes two lowercase hex digits per byte. `digits` holds those two characters plus snprintf's
// terminating zero.
std::string hexOf(const unsigned char* bytes, std::size_t count) {
    std::string hex;
    char digits[3];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        hex += digits;
    }
    return hex;
}

const unsigned char* bytesOf(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// The digest of the text, fed to the context in pieces of `piece` bytes.
std::string sha1HexInPieces(const std::string& text, std::size_t piece) {
    crypto::Sha1Context context;
    crypto::Sha1::init(context);
    // Empty text makes no update call at all, so final alone must yield the digest of nothing.
    for (std::size_t i = 0; i < text.size(); i += piece) {
        const std::size_t count = std::min(piece, text.size() - i);
        crypto::Sha1::update(context, bytesOf(text) + i, static_cast<std::uint32_t>(count));
    }
    unsigned char digest[crypto::Sha1::digestSize];
    crypto::Sha1::final(digest, context);
    return hexOf(digest, sizeof digest);
}

// Only the first `outLength` of the 20 bytes are turned into hex, which lets a test check a
// truncated MAC.
std::string hmacHex(const std::string& key, const std::string& message, int outLength = 20) {
    unsigned char out[20];
    crypto::hmacSha1(bytesOf(key), static_cast<int>(key.size()), bytesOf(message), static_cast<int>(message.size()),
                     out, outLength);
    return hexOf(out, static_cast<std::size_t>(outLength));
}

std::string base64Of(const std::string& bytes) {
    return crypto::Base64::encode(bytesOf(bytes), static_cast<unsigned>(bytes.size())).toUtf8();
}

TEST(Sha1, ReproducesThePublishedTestCasesWhateverThePieces) {
    struct Case {
        std::string message;
        const char* digest;
    };
    std::string repeated;
    // Sixty-four characters repeated ten times give a 640-byte message.
    for (int i = 0; i < 10; ++i) repeated += "0123456701234567012345670123456701234567012345670123456701234567";
    const Case cases[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {repeated, "dea356a2cddd90c7a7ecedc5ebb563934f460452"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        // Messages that end just before, at and after the block's length field.
        {std::string(55, 'x'), "cef734ba81a024479e09eb5a75b6ddae62e6abf1"},
        {std::string(56, 'x'), "901305367c259952f4e7af8323f480d59f81335b"},
        {std::string(64, 'x'), "bb2fa3ee7afb9f54c6dfb5d021f14b1ffe40c163"},
    };
    for (const Case& c : cases) {
        // A piece of 1 feeds one byte at a time. Pieces of 63, 64 and 65 end just before, on and
        // just after a 64-byte block boundary, and a piece of 1000000 passes each message in a
        // single call.
        for (std::size_t piece : {std::size_t{1000000}, std::size_t{1}, std::size_t{63}, std::size_t{64},
                                  std::size_t{65}, std::size_t{1000}}) {
            if (piece < 64 && c.message.size() > 100000) continue;   // a million single calls is only slow
            EXPECT_EQ(sha1HexInPieces(c.message, piece), c.digest)
                << c.message.size() << " bytes in pieces of " << piece;
        }
    }
}

// Final must zero every byte of the context, not only reset its counters.
TEST(Sha1, FinalClearsTheContext) {
    crypto::Sha1Context context;
    crypto::Sha1::init(context);
    crypto::Sha1::update(context, bytesOf("abc"), 3);
    unsigned char digest[20];
    crypto::Sha1::final(digest, context);
    const auto* raw = reinterpret_cast<const unsigned char*>(&context);
    EXPECT_EQ(std::count(raw, raw + sizeof context, 0), static_cast<long>(sizeof context));
}

TEST(HmacSha1, ReproducesThePublishedTestCases) {
    std::string key4;
    for (int i = 1; i <= 25; ++i) key4.push_back(static_cast<char>(i));
    struct Case {
        std::string key;
        std::string message;
        const char* digest;
    };
    // The 80-byte keys are longer than the 64-byte block, so they are hashed down first. The fifth
    // case is checked here in full, and truncated in the next test.
    const Case cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {key4, std::string(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {std::string(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const Case& c : cases) EXPECT_EQ(hmacHex(c.key, c.message), c.digest) << c.message;

    // A key of exactly one block is used as it is.
    std::string block;
    // A 64-byte key is exactly one block, the point where hashing the key first would begin.
    for (int i = 0; i < 64; ++i) block.push_back(static_cast<char>(i));
    EXPECT_EQ(hmacHex(block, "msg"), "582eb65f0e0acba88371c9e302817c2b7c18e501");

    // The 8-bit key form counts the key up to its zero.
    unsigned char out[20];
    const std::string message = "what do ya want for nothing?";
    // The key is counted up to its terminating zero, so "Jefe" must give the same digest as the
    // second case above.
    crypto::hmacSha1String(bytesOf(message), static_cast<int>(message.size()), "Jefe", out);
    EXPECT_EQ(hexOf(out, 20), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
}

TEST(HmacSha1, WritesOnlyTheBytesAskedFor) {
    EXPECT_EQ(hmacHex(std::string(20, '\x0c'), "Test With Truncation", 12), "4c1a03424b55e07fe7f27be1");
    // A zero or a negative length must leave every byte of `out`, still 0x77, untouched.
    for (int outLength : {0, -1}) {
        unsigned char out[20];
        std::fill(std::begin(out), std::end(out), 0x77);
        crypto::hmacSha1(bytesOf("k"), 1, bytesOf("m"), 1, out, outLength);
        EXPECT_EQ(std::count(std::begin(out), std::end(out), 0x77), 20) << outLength;
    }
}

TEST(Base64, ReproducesThePublishedTestVectors) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
        {"\xfb\xff", "+/8="}, {std::string("\0\0\0", 3), "AAAA"},
    };
    for (const Case& c : cases) EXPECT_EQ(base64Of(c.bytes), c.text) << c.text;

    // Twenty bytes make seven groups of three, the last group holding only two bytes. That gives 7
    // * 4 = 28 characters ending in a single '='.
    const std::string digest(20, '\x5a');
    const std::string text = base64Of(digest);
    EXPECT_EQ(text.size(), 28u);
    EXPECT_EQ(text.back(), '=');

    char16_t block[4];
    const unsigned char bytes[] = {'M', 'a', 'n'};
    const char* blocks[] = {"TQ==", "TWE=", "TWFu"};
    // One, two and three input bytes each fill a four-character block, with '=' padding the
    // characters that are not used.
    for (unsigned count = 1; count <= 3; ++count) {
        crypto::Base64::encodeBlock(bytes, block, count);
        EXPECT_EQ(String(block, 4).toUtf8(), blocks[count - 1]);
    }
}

TEST(Digests, AgreeWithTheSystemToolsOnRandomInput) {
    TempDir folder;
    // A fixed seed makes every run use the same input bytes.
    std::mt19937 random(20240521);
    // 1001 is neither a multiple of 3 nor of 64, so it exercises Base64 padding and a partial
    // final SHA-1 block.
    for (std::size_t size : {std::size_t{300000}, std::size_t{1001}}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
        const std::string file = folder.file("input" + std::to_string(size));
        ASSERT_TRUE(testing_support::writeFile(file, bytes));

        bool ran = false;
        const std::string sha1sum = postcard_test::toolOutput({"sha1sum", file}, ran);
        if (!ran) GTEST_SKIP() << "sha1sum is not available";
        // `sha1sum` prints the 40 hex digits first, followed by the file name.
        EXPECT_EQ(sha1sum.substr(0, 40), sha1HexInPieces(bytes, 4096));

        // `-w0` turns off line wrapping, so the output can be compared as one string.
        const std::string base64 = postcard_test::toolOutput({"base64", "-w0", file}, ran);
        if (!ran) GTEST_SKIP() << "base64 is not available";
        EXPECT_EQ(base64, base64Of(bytes));

        // The key sizes fall below, on and above the 64-byte block size.
        for (std::size_t keySize : {std::size_t{30}, std::size_t{64}, std::size_t{100}}) {
            std::string key(keySize, '\0');
            for (char& b : key) b = static_cast<char>(random() & 0xFF);
            const std::string openssl = postcard_test::toolOutput(
                {"openssl", "dgst", "-sha1", "-mac", "HMAC", "-macopt",
                 "hexkey:" + hexOf(bytesOf(key), key.size()), file},
                ran);
            if (!ran) GTEST_SKIP() << "openssl is not available";
            ASSERT_GE(openssl.size(), 41u) << openssl;
            // `openssl` ends its line with the digest and a newline. The last 41 characters are
            // therefore the 40 hex digits plus the newline.
            EXPECT_EQ(openssl.substr(openssl.size() - 41, 40), hmacHex(key, bytes)) << openssl;
        }
    }
}

TEST(Digests, SignStorageRequestsAsThePublishedExamples) {
    const char* secret = "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY";
    struct Case {
        std::string stringToSign;
        const char* signature;
    };
    const Case cases[] = {
        {"GET\n\n\nTue, 27 Mar 2007 19:36:42 +0000\n/johnsmith/photos/puppy.jpg", "bWq2s1WEIj+Ydj0vQ697zp+IXMU="},
        {"PUT\n\nimage/jpeg\nTue, 27 Mar 2007 21:15:45 +0000\n/johnsmith/photos/puppy.jpg",
         "MyyxeRY7whkBe+bq8fHCL/2kKUg="},
        {"PUT\n4gJE4saaMU4BqNR0kLY+lw==\napplication/x-download\nTue, 27 Mar 2007 21:06:08 +0000\n"
         "x-amz-acl:public-read\nx-amz-meta-checksumalgorithm:crc32\nx-amz-meta-filechecksum:0x02661779\n"
         "x-amz-meta-reviewedby:joe@johnsmith.net,jane@johnsmith.net\n/static.johnsmith.net/db-backup.dat.gz",
         "ilyl83RwaSoYIEdixDQcA4OnAnc="},
    };
    for (const Case& c : cases) {
        unsigned char digest[20];
        // Each signature is the HMAC of the string to sign, keyed by the secret. Its 20 bytes
        // encode to the 28-character Base64 text.
        crypto::hmacSha1String(bytesOf(c.stringToSign), static_cast<int>(c.stringToSign.size()), secret, digest);
        EXPECT_EQ(crypto::Base64::encode(digest, 20).toUtf8(), c.signature);
    }
}

}  // namespace
