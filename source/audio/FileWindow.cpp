/*
 * Defines a window over an open file and the three decoder callbacks that present that window as a
 * whole file. Each callback gets the window through a void pointer and translates the shared
 * FILE's position by the window's start. The FILE's own position is the only read state.
 */
#include "audio/FileWindow.h"

namespace audio {

void FileWindow::setFile(std::FILE* file) {
    m_file = file;
    m_start = 0;
    m_end = 0;
    if (!file) return;
    const long position = std::ftell(file);
    // An unknown position, or a failed seek to the end, leaves the window empty with end 0.
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) return;
    const long size = std::ftell(file);
    std::fseek(file, position, SEEK_SET);
    if (size > 0) m_end = static_cast<std::uint32_t>(size);
}

bool FileWindow::seekStart() const { return m_file && std::fseek(m_file, static_cast<long>(m_start), SEEK_SET) == 0; }

std::size_t windowRead(void* destination, std::size_t size, std::size_t count, void* data) {
    const FileWindow& window = *static_cast<const FileWindow*>(data);
    if (!window.file() || size == 0) return 0;
    const long position = std::ftell(window.file());
    if (position < static_cast<long>(window.start()) || position > static_cast<long>(window.end())) return 0;
    std::size_t total = size * count;
    const std::size_t left = window.end() - static_cast<std::size_t>(position);
    // The request is clamped to the bytes left in the window. For example, with end 1000, position
    // 990, size 4 and count 5, the total of 20 clamps to 10, so fread asks for 2 items.
    if (total > left) total = left;
    return std::fread(destination, size, total / size, window.file());
}

int windowSeek(void* data, std::int64_t offset64, int whence) {
    const FileWindow& window = *static_cast<const FileWindow*>(data);
    if (!window.file()) return -1;
    const auto offset = static_cast<std::int32_t>(offset64);
    const long start = static_cast<long>(window.start());
    switch (whence) {
    case SEEK_SET:
        if (offset < 0) return -1;
        return std::fseek(window.file(), start + offset, SEEK_SET);
    case SEEK_CUR: {
        const long position = std::ftell(window.file());
        if (position < 0 || position + offset < start) return -1;
        return std::fseek(window.file(), offset, SEEK_CUR);
    }
    case SEEK_END:
        // A negative offset reaching past the window's start is refused. For example, with length
        // 100, an offset of -120 fails and -100 seeks to the start.
        if (static_cast<std::int64_t>(window.length()) < -static_cast<std::int64_t>(offset)) return -1;
        return std::fseek(window.file(), static_cast<long>(window.end()) + offset, SEEK_SET);
    default:
        return -1;
    }
}

long windowTell(void* data) {
    const FileWindow& window = *static_cast<const FileWindow*>(data);
    if (!window.file()) return -1;
    const long position = std::ftell(window.file());
    if (position < 0) return -1;
    return position - static_cast<long>(window.start());
}

}  // namespace audio
