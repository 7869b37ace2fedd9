/*
 * Owns one database's sound buffers in a list and a name table: the list drives deletion and
 * unloading, and the table answers lookups. loadDefinitions and deserialize both release the old
 * buffers, then add new ones one by one. The monolith is an open FILE kept with a table from name
 * to offset and length, and monolithWindow turns an entry into a FileWindow over that shared FILE.
 * release() has the player forget each buffer before it is deleted.
 */
#include "audio/Library.h"

#include "audio/Player.h"
#include "audio/SoundBuffer.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "file/XFile.h"
#include "framework/ListFile.h"
#include "misc/Log.h"

namespace audio {

namespace {
constexpr const char16_t* LIBRARY_READER = u"audio::Library";
}

Library::Library(Database* database) : m_database(database) {}

Library::~Library() {
    release();
    closeMonolith();
}

void Library::loadDefinitions(const String& path) {
    release();
    const Symbol nameKey(u"name");
    const Symbol fileKey(u"file");
    framework::forEachListedDictionary(LIBRARY_READER, path, [&](unsigned i, const bang::Dictionary& entry) {
        Symbol name;
        String file;
        // Both keys are required with these types; a failing element is skipped, and the remaining
        // elements are still read.
        if (!bang::lookup(entry, nameKey, bang::TYPE_SYMBOL, name, LIBRARY_READER) ||
            !bang::lookup(entry, fileKey, bang::TYPE_STRING, file, LIBRARY_READER)) {
            logReport(String(LIBRARY_READER) + u": element " + string::fromUInt(i) + u" of " + path +
                      u" needs a \"name\" symbol and a \"file\" string; skipped");
            return;
        }
        add(new SoundBuffer(m_database, name, file));
    });
}

bool Library::deserialize(file::BufferBinary& buffer) {
    release();
    while (!buffer.atEnd()) {
        SoundBuffer* sound = new SoundBuffer(m_database);
        if (!sound->deserialize(buffer)) {
            delete sound;
            logReport(String(LIBRARY_READER) + u": the sound list ends inside an entry after " +
                      string::fromUInt(m_bufferList.size()) + u" sounds");
            return false;
        }
        add(sound);
    }
    return true;
}

bool Library::exists(Symbol name) const { return m_buffers.containsKey(name); }

void Library::names(container::Vector<Symbol>& result, const String& filter) const {
    result = m_buffers.keys();
    bang::filterSymbolsByWords(result, filter);
    bang::sortSymbols(result);
}

bool Library::loadMonolith(const String& path) {
    closeMonolith();
    std::FILE* monolith = file::open(path, String(u"rb"));
    if (!monolith) {
        logReport(String(LIBRARY_READER) + u": the sound monolith could not be opened: " + path);
        return false;
    }
    unsigned count = 0;
    bool complete = file::deserializeUInt(count, monolith);
    // Each entry takes at least 9 bytes, so a damaged count ends at the file's end.
    for (unsigned i = 0; complete && i < count; ++i) {
        Symbol name;
        MonolithAddress address;
        complete = name.deserialize(monolith) && file::deserializeUInt(address.offset, monolith) &&
                   file::deserializeUInt(address.length, monolith);
        if (complete) m_monolithAddresses.insert(name, address);
    }
    // A cut-short table discards every address read so far and closes the file, so no entry from a
    // damaged table is ever used.
    if (!complete) {
        logReport(String(LIBRARY_READER) + u": the table of the sound monolith " + path +
                  u" is cut short; sounds load from their own files");
        m_monolithAddresses.clear();
        file::close(monolith);
        return false;
    }
    // The FILE stays open until closeMonolith(); every window shares it and its position.
    m_monolith = monolith;
    return true;
}

void Library::closeMonolith() {
    if (m_monolith) file::close(m_monolith);
    m_monolith = nullptr;
    m_monolithAddresses.clear();
}

FileWindow Library::monolithWindow(Symbol name) const {
    if (!m_monolith) return FileWindow();
    const MonolithAddress* address = m_monolithAddresses.find(name);
    if (!address) return FileWindow();
    const std::uint32_t end = address->offset + address->length;
    // The sum is unsigned 32-bit: an offset of 0xFFFFFF00 with a length of 0x200 wraps to 0x100,
    // which is below the offset, so that entry gives an empty window.
    if (end < address->offset) return FileWindow();   // past 4 GB: no such bytes
    return FileWindow(m_monolith, address->offset, end);
}

SoundBuffer* Library::find(Symbol name) const { return m_buffers.find(name); }

void Library::add(SoundBuffer* buffer) {
    // release() deletes from the list, not the table, so a buffer shadowed by a later one of the
    // same name is still deleted.
    m_buffers.insert(buffer->name(), buffer);
    m_bufferList.put(buffer);
}

void Library::release() {
    // Checking exists() first lets release() run when no player has been made.
    Player* player = Player::exists() ? Player::instance() : nullptr;
    for (SoundBuffer* buffer : m_bufferList) {
        if (player) player->forgetBuffer(buffer);
        delete buffer;
    }
    m_bufferList.clear();
    m_buffers.clear();
}

void Library::unloadUnused() {
    Player* player = Player::instance();
    // Each buffer is checked with the player, and buffers still in use keep their device data.
    for (SoundBuffer* buffer : m_bufferList)
        if (!player->isBufferInUse(buffer)) buffer->release();
}

}  // namespace audio

// The asset database's sound library, made on the first call.
audio::Library* KorveldDatabase::soundLibrary() {
    if (!m_soundLibrary) m_soundLibrary = new audio::Library(this);
    return static_cast<audio::Library*>(m_soundLibrary);
}
