/*
 * Loads a whole file into bytes in open and serves them from one position. Every byte read goes
 * through bytesLeft, so an invalid buffer or a position outside the bytes reads as nothing left.
 * Unlike file::Buffer, open may be called on a valid buffer and replaces its contents, while close
 * frees them.
 */
#include "file/BufferBinary.h"

#include <cstdio>
#include <cstring>

#include "error/XAssert.h"
#include "file/FileSize.h"
#include "file/XFile.h"
#include "misc/Log.h"

namespace file {

BufferBinary::BufferBinary() = default;

BufferBinary::BufferBinary(const String& path) { open(path); }

bool BufferBinary::open(const String& path) {
    m_buffer.deallocate();
    m_valid = false;
    m_position = 0;

    std::FILE* file = file::open(path, String(u"rb"));
    if (!file) return false;
    unsigned fileSize = 0;
    if (!file::fileSize(file, path, fileSize)) {
        file::close(file);
        return false;
    }
    m_buffer.reserve(fileSize);
    // The bytes go straight into the reserved storage, and setCount below makes them count only
    // after a full read.
    if (fileSize > 0 && std::fread(m_buffer.data(), sizeof(unsigned char), fileSize, file) != fileSize) {
        logReportf(u"file::BufferBinary::open: short read of %s: fread( m_buffer.data(), sizeof( unsigned char ), "
                   u"(size_t) fileSize, file ) == (size_t) fileSize",
                   path.text());
        m_buffer.deallocate();
        file::close(file);
        return false;
    }
    m_buffer.setCount(fileSize);
    file::close(file);
    m_valid = true;
    return true;
}

void BufferBinary::close() {
    m_buffer.deallocate();
    m_valid = false;
    m_position = 0;
}

unsigned BufferBinary::bytesLeft() const {
    // Example: 8 bytes at position 6 leave 2, so readBytes of 4 answers false and the position
    // stays 6.
    if (!m_valid || m_position < 0 || static_cast<unsigned>(m_position) >= m_buffer.size()) return 0;
    return m_buffer.size() - static_cast<unsigned>(m_position);
}

bool BufferBinary::getByte(unsigned char& byte) {
    if (bytesLeft() < 1) return false;
    byte = m_buffer.data()[m_position++];
    return true;
}

bool BufferBinary::peekByte(unsigned char& byte) const {
    if (bytesLeft() < 1) return false;
    byte = m_buffer.data()[m_position];
    return true;
}

bool BufferBinary::readBytes(void* destination, unsigned n) {
    XASSERT(destination);
    // In the game build the assertion is gone, so this test is what turns a null destination into
    // false.
    if (!m_valid || !destination || bytesLeft() < n) return false;
    if (n > 0) std::memcpy(destination, m_buffer.data() + m_position, n);
    m_position += static_cast<int>(n);
    return true;
}

bool BufferBinary::rewind() {
    if (!m_valid) return false;
    m_position = 0;
    return true;
}

const unsigned char* BufferBinary::firstByte() const {
    // Only the postcard build checks validity here; the game build returns the storage as it is.
    XASSERT(isValid());
    return m_buffer.data();
}

unsigned BufferBinary::numBytes() const {
    XASSERT(isValid());
    return m_buffer.size();
}

}  // namespace file
