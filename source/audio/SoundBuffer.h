#pragma once
// audio::SoundBuffer: one named sound of a database: its name, its file (relative
// to the database folder; "wav" or "ogg" in any case) and, once loaded, the device
// buffer that holds its samples. Owned by the database's sound library.
//
// Loading is lazy: the first buffer() call decodes the file into one device
// buffer. While the library has the sound monolith open, the bytes come from the
// monolith's window for this name instead of the sound's own file. A failed load
// leaves the buffer unloaded (one log line), so the next buffer() call tries again.
//
// Binary form (the sound list's token file): the name (Symbol form), then the
// file (String form).

#include <cstdint>
#include <cstdio>

#include "misc/Symbol.h"
#include "string/XString.h"

class Database;

namespace file {
class BufferBinary;
}

namespace audio {

class SoundBuffer {
public:
    SoundBuffer(Database* database, Symbol name, const String& file);
    // Followed by deserialize.
    explicit SoundBuffer(Database* database);
    // Releases the device buffer.
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    bool deserialize(file::BufferBinary& buffer);
    bool serialize(std::FILE* file) const;

    // The device buffer, loaded first when it is not; 0 when loading failed.
    std::uint32_t buffer();
    // Chooses the decoder by the file's suffix; false for any suffix but "wav"
    // and "ogg".
    bool load();
    bool loadFromWAVFile();
    bool loadFromOGGFile();
    // Deletes the device buffer; the sound reloads on its next use.
    void release();

    bool isLoaded() const { return m_alBuffer != 0; }
    Database* database() const { return m_database; }
    Symbol name() const { return m_name; }
    const String& file() const { return m_file; }

private:
    enum class Decoder { WAV, Ogg };
    bool loadWith(Decoder decoder);

    Database* m_database;
    Symbol m_name;
    String m_file;
    std::uint32_t m_alBuffer = 0;
};

}  // namespace audio
