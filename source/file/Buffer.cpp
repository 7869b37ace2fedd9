/*
 * Loads a whole file into 16-bit characters in open, which chooses UTF-16 or byte-per-character
 * reading from the first two bytes. The characters are then served from one signed read position
 * shared by every reader. getChar, readLine and readChars move the position, peekChar, matches and
 * toString only look at the text, and rewind and back set it directly. On every path, the file is
 * closed before open returns.
 */
#include "file/Buffer.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "error/XAssert.h"
#include "file/FileSize.h"
#include "file/XFile.h"
#include "misc/Log.h"

namespace file {

Buffer::Buffer() = default;

Buffer::Buffer(const String& path) { open(path); }

bool Buffer::open(const String& path) {
    // Opening a buffer that is already valid fails this check in the postcard build. In the game,
    // the old text is simply discarded below.
    XASSERT(!isValid());
    m_buffer.deallocate();
    m_valid = false;
    m_position = 0;

    std::FILE* file = file::open(path, String(u"rb"));
    if (!file) return false;
    unsigned fileBytes = 0;
    if (!fileSize(file, path, fileBytes)) {
        file::close(file);
        return false;
    }

    unsigned char mark[2];
    const bool markRead = fileBytes >= 2 && std::fread(mark, 1, 2, file) == 2;
    const bool littleEndian = markRead && mark[0] == 0xFF && mark[1] == 0xFE;
    const bool bigEndian = markRead && mark[0] == 0xFE && mark[1] == 0xFF;

    if (littleEndian || bigEndian) {
        // Example: a 7-byte file with a mark holds (7 - 2) / 2 = 2 units, and its seventh byte is
        // never read.
        const unsigned numTChars = (fileBytes - 2) / 2;
        m_buffer.reserve(numTChars);
        if (numTChars > 0 && std::fread(m_buffer.data(), 2, numTChars, file) != numTChars) {
            logReportf(u"file::Buffer::open: short read of %s: fread( m_buffer.data(), sizeof( _TCHAR ), "
                       u"numTChars, file ) == numTChars",
                       path.text());
            m_buffer.deallocate();
            file::close(file);
            return false;
        }
        m_buffer.setCount(numTChars);
        if (bigEndian) {
            // Units were read in the host's little-endian order, so the big-endian bytes 00 41
            // arrive as 0x4100 and are swapped to 0x0041.
            for (char16_t& c : m_buffer) c = static_cast<char16_t>((c >> 8) | (c << 8));
        }
    } else {
        // The mark test may have consumed two bytes, so reading restarts from the first byte.
        std::rewind(file);
        container::Vector<unsigned char> data(fileBytes);
        if (fileBytes > 0 && std::fread(data.data(), 1, fileBytes, file) != fileBytes) {
            logReportf(u"file::Buffer::open: short read of %s: fread( data, 1, (size_t) fileBytes, file ) == "
                       u"(size_t) fileBytes",
                       path.text());
            file::close(file);
            return false;
        }
        m_buffer.reserve(fileBytes);
        // Each byte becomes the character with the same number; for example, byte 0xE9 becomes
        // U+00E9.
        for (unsigned i = 0; i < fileBytes; ++i) m_buffer.setAt(i, data.data()[i]);
        m_buffer.setCount(fileBytes);
    }
    file::close(file);
    m_valid = true;
    return true;
}

bool Buffer::index(int at, unsigned& out) const {
    // A negative position, reachable through back, is refused here, so getChar answers false
    // instead of reading before the text.
    if (!m_valid || at < 0 || static_cast<unsigned>(at) >= m_buffer.size()) return false;
    out = static_cast<unsigned>(at);
    return true;
}

bool Buffer::getChar(char16_t& c) {
    unsigned i = 0;
    if (!index(m_position, i)) return false;
    c = m_buffer.data()[i];
    ++m_position;
    return true;
}

bool Buffer::peekChar(char16_t& c, unsigned n) const {
    // Index position + n - 1 taken as unsigned: n = 0 at position 0 is outside.
    const unsigned at = static_cast<unsigned>(m_position) + n - 1u;
    if (!m_valid || m_position < 0 || at >= m_buffer.size()) return false;
    c = m_buffer.data()[at];
    return true;
}

bool Buffer::readChars(char16_t* destination, unsigned n) {
    if (!m_valid || m_position < 0 || !destination) return false;
    // Example: with 10 characters, position 7 and n = 4, 3 are left, so nothing is copied and the
    // position stays 7.
    const unsigned left = m_buffer.size() - std::min(static_cast<unsigned>(m_position), m_buffer.size());
    if (n > left) return false;
    if (n > 0) std::memcpy(destination, m_buffer.data() + m_position, n * sizeof(char16_t));
    m_position += static_cast<int>(n);
    return true;
}

bool Buffer::rewind() {
    if (!m_valid) return false;
    m_position = 0;
    return true;
}

bool Buffer::matches(const char16_t* text) const {
    if (!m_valid || m_position < 0 || !text) return false;
    unsigned at = static_cast<unsigned>(m_position);
    for (const char16_t* p = text; *p; ++p, ++at) {
        if (at >= m_buffer.size() || m_buffer.data()[at] != *p) return false;
    }
    return true;
}

bool Buffer::readLine(String& out) {
    if (!m_valid) return false;
    out.setNumChars(0);
    char16_t c = 0;
    // The line end that stops a line is consumed. After CR LF, the LF is left and skipped by the
    // next call as an empty line, so "ab\r\ncd" gives "ab" and then "cd".
    while (getChar(c)) {
        if (c != u'\n' && c != u'\r') {
            out.concat(c);
        } else if (out.numChars() > 0) {
            break;
        }
    }
    return out.numChars() > 0;
}

String Buffer::toString() const {
    String result;
    // An empty vector's data may be null, hence the empty literal.
    if (m_valid) result.copy(m_buffer.data() ? m_buffer.data() : u"", m_buffer.size());
    return result;
}

}  // namespace file
