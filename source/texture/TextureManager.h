#pragma once
// TextureManager: the asset manager of textures. Each asset database has one;
// every part of the system that draws asks it for textures by name. It makes
// the textures of the database's texture list (the script list or its token
// file), owns them, hands out an 8 by 8 opaque magenta placeholder for a name
// it does not hold (reported once per name), advances animated textures once a
// frame and lets go of device textures on demand.
//
// It can open the texture monolith "/mediaShip/textures.dat", one file holding
// every texture picture as JPEG data; while it is open, the simple textures of
// the database read their pictures from there. Layout (little-endian):
//   0  4  count: number of entries
//   4  ..  the entries, one after the other:
//          1      width of the name's characters: 0 (empty name, nothing
//                 follows), 1 or 2 bytes per character
//          w(n+1) the n characters, then a zero character of that width
//          4      colorOffset: signed offset of a complete colour JPEG
//          4      alphaOffset: signed offset of a complete greyscale JPEG of the
//                 alpha channel; negative when there is none
//   ..     the JPEG data; a picture is read from its offset to its end code.
// A later entry of a name replaces the earlier. The table is checked against
// the file: the count must fit the bytes after it, every name must end inside
// the file and every offset must lie after the table and inside the file. A
// table that fails a check is reported, and the manager runs without the
// monolith (textures then load from their own files).

#include <cstdint>
#include <cstdio>

#include "container/HashTable.h"
#include "container/Vector.h"
#include "framework/AssetManager.h"
#include "misc/Symbol.h"
#include "string/XString.h"

class Database;
class Texture;

class TextureManager : public AssetManager {
public:
    struct MonolithAddress {
        std::int32_t colorOffset = 0;
        std::int32_t alphaOffset = -1;   // negative: no alpha picture
    };

    // The monolith's place in the data folder.
    static constexpr const char16_t* MONOLITH_FILE = u"/mediaShip/textures.dat";
    // The side of the placeholder of a missing name.
    static constexpr std::uint32_t PLACEHOLDER_SIZE = 8;

    explicit TextureManager(Database* database);
    // Deletes every texture and closes the monolith.
    ~TextureManager() override;
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // ---- AssetManager ------------------------------------------------------------------
    // Runs the list script (an array of texture definitions) and adds a texture
    // for each dictionary in order; textures already held stay unless a new one
    // takes their name. Elements that are no dictionary or make no texture are
    // skipped with a log line.
    void loadDefinitions(const String& path) override;
    // Adds the textures of the token file until its end; false (keeping what was
    // read before) when a record is cut short or of an unknown kind.
    bool deserialize(file::BufferBinary& buffer) override;
    bool exists(Symbol name) const override;
    void names(container::Vector<Symbol>& result, const String& filter) const override;

    // ---- the textures ----------------------------------------------------------------------
    // Takes ownership. A texture held under the same name is deleted (the last
    // texture of the list takes its place). Adding the very texture already held
    // under its name changes nothing. A deleted texture leaves the frames of the
    // animated textures.
    void add(Texture* texture);
    // The texture of the name; for a name not held, a placeholder (reported on
    // its first look-up while reportsMissing) that is added under the name.
    // Never null.
    Texture* texture(Symbol name);
    // Unloads and deletes the texture of the name (the order of the others
    // kept); nothing for a name not held.
    void remove(Symbol name);
    // Every texture's name in list order.
    container::Vector<Symbol> textureNames() const;
    // update on every texture in list order (animated textures advance).
    void update(float step);
    // unload on every texture (device loss, unloading textures); the textures
    // stay registered.
    void unloadAll();

    bool reportsMissing() const { return m_reportMissing; }
    void setReportMissing(bool report) { m_reportMissing = report; }
    Database* database() const { return m_database; }
    unsigned textureCount() const { return m_list.size(); }

    // ---- the monolith ----------------------------------------------------------------------
    // Opens the file and reads its table (no picture); the file stays open for
    // the manager's life. False, after one report, when it cannot be opened or
    // its table is bad; the manager then has no monolith.
    bool loadMonolith(const String& path);
    bool isMonolithOpen() const { return m_monolith != nullptr; }
    // The open monolith and the name's address; false when the monolith is
    // closed or has no entry of the name.
    bool monolithAddress(Symbol name, std::FILE*& file, MonolithAddress& address) const;
    unsigned monolithEntryCount() const { return m_monolithAddresses.count(); }

private:
    // Takes the texture out of the list, out of the frames of every animated
    // texture, unloads and deletes it.
    void destroy(Texture* texture, bool keepOrder);
    void closeMonolith();
    bool readMonolithTable(std::FILE* monolith, long fileSize, const String& path);

    Database* m_database;
    container::HashTable<Symbol, Texture*> m_textures;   // name -> texture; not owning
    container::Vector<Texture*> m_list;                  // in the order added; owning
    bool m_reportMissing = true;
    std::FILE* m_monolith = nullptr;
    container::HashTable<Symbol, MonolithAddress> m_monolithAddresses;
};
