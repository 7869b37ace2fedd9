/*
 * Loads one named sound's samples into a device buffer on demand and reads or writes its name and
 * file in binary form. buffer() triggers load(), which picks a decoder by suffix. loadWith() then
 * takes the bytes from the library's sound monolith window or from the file under the database
 * folder, decodes them through the SoundDecoding functions and turns the samples into the device
 * buffer. Every failure logs one line and leaves m_alBuffer at 0, so release() has nothing to
 * delete and the next use retries.
 */
#include "audio/SoundBuffer.h"

#include "audio/Library.h"
#include "audio/SoundDecoding.h"
#include "bang/Database.h"
#include "bang/KorveldDatabase.h"
#include "file/BufferBinary.h"
#include "file/XFile.h"
#include "misc/Log.h"
#include "platform/AudioDevice.h"

namespace audio {

SoundBuffer::SoundBuffer(Database* database, Symbol name, const String& file)
    : m_database(database), m_name(name), m_file(file) {}

SoundBuffer::SoundBuffer(Database* database) : m_database(database) {}

SoundBuffer::~SoundBuffer() { release(); }

bool SoundBuffer::deserialize(file::BufferBinary& buffer) { return m_name.deserialize(buffer) && m_file.deserialize(buffer); }

bool SoundBuffer::serialize(std::FILE* file) const { return m_name.serialize(file) && m_file.serialize(file); }

std::uint32_t SoundBuffer::buffer() {
    // A 0 handle means not loaded, so every call after a failed load tries again.
    if (m_alBuffer == 0) load();
    return m_alBuffer;
}

bool SoundBuffer::load() {
    String folder;
    String base;
    String suffix;
    string::splitPath(m_file, folder, base, suffix);
    // The suffix is compared in lower case, so "Hit.WAV" and "hit.wav" both reach the WAV decoder.
    const String lower = suffix.lowerCase();
    if (lower == String(u"wav")) return loadFromWAVFile();
    if (lower == String(u"ogg")) return loadFromOGGFile();
    logReport(String(u"Sound file: '") + m_file + u"' has unknown suffix: '" + suffix + u"'");
    return false;
}

bool SoundBuffer::loadFromWAVFile() { return loadWith(Decoder::WAV); }

bool SoundBuffer::loadFromOGGFile() { return loadWith(Decoder::Ogg); }

bool SoundBuffer::loadWith(Decoder decoder) {
    // Without a device there is nowhere to put the samples: nothing is decoded.
    if (!platform::isAudioDeviceOpen()) return false;

    KorveldDatabase* assets = m_database ? m_database->asKorveldDatabase() : nullptr;
    Library* library = assets ? assets->soundLibrary() : nullptr;
    FileWindow window;
    std::FILE* own = nullptr;
    if (library && library->isMonolithOpen()) {
        window = library->monolithWindow(m_name);
        if (!window.file()) {
            logReport(String(u"Sound '") + (m_name.text() ? m_name.text() : u"") + u"' is not in the sound monolith");
            return false;
        }
        // The decoders need the file to stand at the window's start.
        if (!window.seekStart()) {
            logReport(String(u"Sound '") + (m_name.text() ? m_name.text() : u"") +
                      u"': the sound monolith could not be read");
            return false;
        }
    } else {
        // Without a database the path is relative to the working folder: file "sfx/hit.ogg" gives
        // "./sfx/hit.ogg".
        const String path = (m_database ? m_database->path() : String(u".")) + u"/" + m_file;
        own = file::open(path, String(u"rb"));
        if (!own) {
            logReport(String(u"Sound file could not be opened: ") + path);
            return false;
        }
        window.setFile(own);
    }

    DecodedSound sound;
    String error;
    const bool decoded = decoder == Decoder::WAV ? decodeWAV(window, sound, error) : decodeOgg(window, sound, error);
    // Only a file opened here is closed; the monolith's file belongs to the library.
    if (own) file::close(own);
    if (!decoded) {
        logReport(String(u"Sound file '") + m_file + u"': " + error);
        return false;
    }
    // A reload first drops any older device buffer, so one sound never holds two. The samples
    // point into a reused scratch vector, so the buffer is made before any other decode of the
    // same kind.
    release();
    m_alBuffer = platform::createAudioBuffer(soundFormat(sound.channels, sound.bits), sound.samples,
                                             static_cast<int>(sound.bytes), sound.frequency);
    return m_alBuffer != 0;
}

void SoundBuffer::release() {
    if (m_alBuffer == 0) return;
    platform::deleteAudioBuffer(m_alBuffer);
    m_alBuffer = 0;
}

}  // namespace audio
