#pragma once
// audio::FileWindow: a byte range [start, end) of an open file, a plain value.
// A sound file of its own is a window over the whole file; a sound inside the
// sound monolith is a window over its bytes there. The window does not own the
// file.
//
// The read, seek and tell functions below are the Ogg Vorbis decoder's file
// callbacks: they see the window as if it were the whole file.

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace audio {

class FileWindow {
public:
    FileWindow() = default;
    FileWindow(std::FILE* file, std::uint32_t start, std::uint32_t end) : m_file(file), m_start(start), m_end(end) {}

    // Covers the whole file: start 0, end = its size (the file's position is kept).
    void setFile(std::FILE* file);
    // Seeks the file to the window's start; false when that fails.
    bool seekStart() const;

    std::FILE* file() const { return m_file; }
    std::uint32_t start() const { return m_start; }
    std::uint32_t end() const { return m_end; }
    std::uint32_t length() const { return m_end - m_start; }

private:
    std::FILE* m_file = nullptr;
    std::uint32_t m_start = 0;
    std::uint32_t m_end = 0;
};

// Reads up to size x count bytes, never past the window's end; answers the
// number of whole items read. 0 when the file's position lies outside the window.
std::size_t windowRead(void* destination, std::size_t size, std::size_t count, void* window);
// Seeks inside the window (only the low 32 bits of the offset count): SEEK_SET
// from the window's start, SEEK_CUR from the position, SEEK_END from the window's
// end. -1 for a place before the window's start or an unknown whence; otherwise
// the C library's answer.
int windowSeek(void* window, std::int64_t offset, int whence);
// The file's position relative to the window's start.
long windowTell(void* window);

}  // namespace audio
