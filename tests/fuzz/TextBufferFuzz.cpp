// file::Buffer's decoding of any file (byte-order marks, UTF-16 in both byte
// orders, the 8-bit fallback) and its reading operations.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "file/Buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("fuzz.txt");
    file.write(data, size);
    file::Buffer buffer;
    if (!buffer.open(file.path())) return 0;
    const String whole = buffer.toString();

    String line;
    while (buffer.readLine(line)) {
    }

    // Character by character from the start, with look-ahead, matching and
    // stepping back as the parsers use them.
    buffer.rewind();
    char16_t c = 0;
    char16_t pair[2] = {0, 0};
    const char16_t tag[] = {u'<', u'/', 0};
    while (!buffer.atEnd()) {
        buffer.peekChar(c, 0);
        buffer.peekChar(c, 2);
        buffer.matches(tag);
        if (buffer.readChars(pair, 2)) buffer.back(1);
        if (!buffer.getChar(c)) break;
    }
    return 0;
}
