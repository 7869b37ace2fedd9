#pragma once
// audio::Library: the asset manager of sounds. Each asset database has one; it
// maps sound names to audio::SoundBuffer objects, which it owns, filled from the
// database's sound list (the script list or its token file). It can open the
// sound monolith "/mediaShip/sounds.dat", one file holding the bytes of every
// sound file; while it is open, every buffer reads its bytes from there.
//
// Monolith (little-endian): a 32-bit entry count, then per entry the name (width
// byte 0, 1 or 2, the characters at that width and a zero character), the 32-bit
// offset of the sound file's bytes and their 32-bit length; the sound files'
// bytes anywhere after the entries. A later entry of a name replaces the earlier.

#include <cstdint>
#include <cstdio>

#include "audio/FileWindow.h"
#include "container/HashTable.h"
#include "container/Vector.h"
#include "framework/AssetManager.h"
#include "misc/Symbol.h"
#include "string/XString.h"

class Database;

namespace audio {

class SoundBuffer;

class Library : public AssetManager {
public:
    struct MonolithAddress {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };

    // The monolith's place in the data folder.
    static constexpr const char16_t* MONOLITH_FILE = u"/mediaShip/sounds.dat";

    explicit Library(Database* database);
    // Releases the buffers and closes the monolith.
    ~Library() override;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Replaces the buffers with those of the list script: an array of
    // dictionaries with "name" (symbol) and "file" (string, relative to the data
    // folder). An element without either is skipped with a log line.
    void loadDefinitions(const String& path) override;
    // Replaces the buffers with those of the token file, read until its end.
    // False (keeping what was read before the fault) when an entry is cut short.
    bool deserialize(file::BufferBinary& buffer) override;
    bool exists(Symbol name) const override;
    void names(container::Vector<Symbol>& result, const String& filter) const override;

    // Opens the monolith and reads its table (not the sounds). A file that cannot
    // be opened, or whose table is cut short, leaves the library without a
    // monolith (one log line); false then.
    bool loadMonolith(const String& path);
    bool isMonolithOpen() const { return m_monolith != nullptr; }
    // The window of the name's bytes in the monolith; an empty window when the
    // monolith is closed or has no such name.
    FileWindow monolithWindow(Symbol name) const;
    unsigned monolithEntryCount() const { return m_monolithAddresses.count(); }

    SoundBuffer* find(Symbol name) const;
    // Takes ownership; a buffer already held under the name stays in the list but
    // is no longer found by name.
    void add(SoundBuffer* buffer);
    // Deletes every buffer (each deletes its device buffer) after the player has
    // stopped any sound that plays one. The monolith stays.
    void release();
    // Releases the device buffer of every buffer that no playing or queued sound
    // uses; those reload on their next use.
    void unloadUnused();

    Database* database() const { return m_database; }
    unsigned bufferCount() const { return m_bufferList.size(); }

private:
    void closeMonolith();

    Database* m_database;
    container::HashTable<Symbol, SoundBuffer*, container::Hash<Symbol>> m_buffers;
    container::Vector<SoundBuffer*> m_bufferList;
    std::FILE* m_monolith = nullptr;
    container::HashTable<Symbol, MonolithAddress, container::Hash<Symbol>> m_monolithAddresses;
};

}  // namespace audio
