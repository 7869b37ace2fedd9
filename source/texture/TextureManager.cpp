/*
 * Keeps the textures of one database by name and in the order they were added, hands out magenta
 * placeholders for unknown names, and reads the table of a monolith file whose offsets simple
 * textures use to find their pictures. Textures come in through loadDefinitions, deserialize,
 * texture or add, and the first three all end in add. The hash table is used for look-ups, while
 * the vector owns the textures and sets the order of update, unloadAll and textureNames. Deleting
 * always goes through destroy, which also takes the texture out of every animated texture's
 * frames. The monolith stays open until the next loadMonolith or the destructor, and
 * monolithAddress answers only while it is open.
 */
#include "texture/TextureManager.h"

#include <memory>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "error/ErrorReport.h"
#include "file/BufferBinary.h"
#include "file/XFile.h"
#include "framework/ListFile.h"
#include "misc/Log.h"
#include "surface/Surface.h"
#include "texture/Texture.h"
#include "texture/TextureAnimated.h"
#include "texture/TextureSimple.h"

namespace {

// Prefix of every log line this file writes; it is also passed to forEachListedDictionary as the
// reader's name.
constexpr const char16_t* TEXTURE_MANAGER_READER = u"TextureManager";
// The smallest table entry: the width byte 0 and the two offsets.
constexpr long MIN_ENTRY_SIZE = 1 + 4 + 4;

// Reads four bytes as a little-endian signed integer: bytes 0x10, 0, 0, 0 give 16, and four 0xFF
// bytes give -1. On a short read it returns false and leaves value as it was.
bool readInt32(std::FILE* file, std::int32_t& value) {
    unsigned char bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4) return false;
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                      (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                      (static_cast<std::uint32_t>(bytes[3]) << 24));
    return true;
}

}  // namespace

TextureManager::TextureManager(Database* database) : m_database(database) {}

// m_list owns the textures, so deleting through it frees each one once; the hash table only holds
// the same pointers and is cleared afterwards.
TextureManager::~TextureManager() {
    for (Texture* texture : m_list) delete texture;
    m_list.clear();
    m_textures.clear();
    closeMonolith();
}

// ---- the lists --------------------------------------------------------------------------------------

void TextureManager::loadDefinitions(const String& path) {
    // Texture::create returns null for a definition it cannot make, and that entry is skipped; the
    // rest go through add, so a repeated name replaces the earlier texture.
    framework::forEachListedDictionary(TEXTURE_MANAGER_READER, path, [&](unsigned, const bang::Dictionary& entry) {
        if (Texture* texture = Texture::create(m_database, entry)) add(texture);
    });
}

bool TextureManager::deserialize(file::BufferBinary& buffer) {
    // Counts the textures read so far for the log line only; textures added before a bad entry
    // stay held.
    unsigned read = 0;
    while (!buffer.atEnd()) {
        Texture* texture = Texture::createFromBinary(m_database, buffer);
        if (!texture) {
            logReport(String(TEXTURE_MANAGER_READER) + u": the texture list ends in a bad entry after " +
                      string::fromUInt(read) + u" textures");
            return false;
        }
        add(texture);
        ++read;
    }
    return true;
}

bool TextureManager::exists(Symbol name) const { return m_textures.containsKey(name); }

void TextureManager::names(container::Vector<Symbol>& result, const String& filter) const {
    // Starts from list order, then drops the names that do not match the filter words and sorts
    // what is left, so the result is sorted whatever the filter.
    result = textureNames();
    bang::filterSymbolsByWords(result, filter);
    bang::sortSymbols(result);
}

// ---- the textures ---------------------------------------------------------------------------------

void TextureManager::add(Texture* texture) {
    const Symbol name = texture->name();
    Texture* held = m_textures.find(name);
    // Adding the pointer already held must stop here, or the destroy below would delete the very
    // texture being added.
    if (held == texture) return;
    if (held) {
        // The old entry leaves the map before destroy, so the name is free for the new texture;
        // destroy uses the unordered removal, which moves the last texture of the list into the
        // gap.
        m_textures.remove(name);
        destroy(held, false);
    }
    // The new texture goes into the map and onto the end of the owning list.
    m_textures.insert(name, texture);
    m_list.put(texture);
}

void TextureManager::destroy(Texture* texture, bool keepOrder) {
    // A texture that is not in the list is still unloaded and deleted below.
    const int index = m_list.indexOf(texture);
    if (index >= 0) {
        if (keepOrder)
            m_list.removeAt(static_cast<unsigned>(index));
        else
            m_list.removeAtUnordered(static_cast<unsigned>(index));
    }
    // Every animated texture left in the list drops this texture from its frames, so none keeps a
    // pointer to the deleted object.
    for (Texture* other : m_list)
        if (other->kind() == Texture::KIND_ANIMATED) static_cast<TextureAnimated*>(other)->forgetFrame(texture);
    // Unloading releases the texture's loaded data before the object is deleted.
    texture->unload();
    delete texture;
}

Texture* TextureManager::texture(Symbol name) {
    // A placeholder made by an earlier call is found here as well, so a missing name is reported
    // and built only once.
    if (Texture* held = m_textures.find(name)) return held;
    if (m_reportMissing) {
        // Without a database, the message names an empty database.
        const String databaseName = m_database ? m_database->name().toNonNullString() : String(u"");
        error::reportError(String(u"Texture ") + name.toNonNullString() + u" not found in database " + databaseName +
                           u".  Using placeholder.");
    }
    // An 8 by 8 RGB surface filled with opaque magenta (255, 0, 255).
    auto pixels = std::make_unique<surface::Surface>();
    pixels->allocate(PLACEHOLDER_SIZE, PLACEHOLDER_SIZE, surface::RGB888);
    pixels->fill(255, 0, 255, 255);
    auto* placeholder = new TextureSimple(m_database, name, std::move(pixels));
    placeholder->setPlaceholder(true);
    // The placeholder is registered under the requested name, so a later add of a real texture
    // with that name replaces it.
    add(placeholder);
    return placeholder;
}

void TextureManager::remove(Symbol name) {
    // The map entry goes first. The loop then destroys the first list entry of the name, keeping
    // the order of the rest, and stops at once because destroy changes the list being walked.
    m_textures.remove(name);
    for (Texture* texture : m_list) {
        if (texture->name() != name) continue;
        destroy(texture, true);
        return;
    }
}

container::Vector<Symbol> TextureManager::textureNames() const {
    container::Vector<Symbol> result(m_list.size());
    for (const Texture* texture : m_list) result.put(texture->name());
    return result;
}

void TextureManager::update(float step) {
    for (Texture* texture : m_list) texture->update(step);
}

// The textures stay in both the map and the list; only their loaded data goes.
void TextureManager::unloadAll() {
    for (Texture* texture : m_list) texture->unload();
}

// ---- the monolith -----------------------------------------------------------------------------------

bool TextureManager::loadMonolith(const String& path) {
    // Any earlier monolith and its addresses are dropped first, so a failed load leaves no
    // monolith open.
    closeMonolith();
    std::FILE* monolith = file::open(path, String(u"rb"));
    if (!monolith) {
        logReport(String(TEXTURE_MANAGER_READER) + u": the texture monolith could not be opened: " + path);
        return false;
    }
    long fileSize = -1;
    // The size comes from seeking to the end; if the seek or ftell fails it stays -1 and the load
    // fails.
    if (std::fseek(monolith, 0, SEEK_END) == 0) fileSize = std::ftell(monolith);
    // On any failure the addresses are cleared and the file is closed, so m_monolith stays null
    // and textures load from their own files.
    if (fileSize < 0 || std::fseek(monolith, 0, SEEK_SET) != 0 || !readMonolithTable(monolith, fileSize, path)) {
        m_monolithAddresses.clear();
        file::close(monolith);
        return false;
    }
    m_monolith = monolith;
    return true;
}

bool TextureManager::readMonolithTable(std::FILE* monolith, long fileSize, const String& path) {
    // Each report is built from this prefix, the problem found and the outcome suffix.
    const String fault = String(TEXTURE_MANAGER_READER) + u": the table of the texture monolith " + path;
    const String outcome = u"; textures load from their own files";
    std::int32_t count = 0;
    if (!readInt32(monolith, count)) {
        logReport(fault + u" has no entry count" + outcome);
        return false;
    }
    // A negative count becomes a large unsigned value here and fails the next check.
    const std::uint32_t entries = static_cast<std::uint32_t>(count);
    // Each entry takes at least MIN_ENTRY_SIZE bytes, so the count is capped by the bytes after
    // it: a 94-byte file holds at most (94 - 4) / 9 = 10 entries. This also keeps reserve from
    // being asked for an oversized table.
    if (entries > static_cast<std::uint64_t>(fileSize - 4) / MIN_ENTRY_SIZE) {
        logReport(fault + u" counts " + string::fromUInt(entries) + u" entries, more than the file can hold" +
                  outcome);
        return false;
    }

    struct Entry {
        Symbol name;
        MonolithAddress address;
    };
    std::vector<Entry> table;
    table.reserve(entries);
    // Tracks the file offset while the table is read; it ends at the first byte after the table,
    // which the offset check below relies on.
    long position = 4;
    std::u16string characters;
    for (std::uint32_t i = 0; i < entries; ++i) {
        // fgetc returns EOF, a negative value, at the end of the file, and that fails the width
        // check.
        const int width = std::fgetc(monolith);
        ++position;
        if (width != 0 && width != 1 && width != 2) {
            logReport(fault + u" has a name of character width " + string::fromInt(width) + u" in entry " +
                      string::fromUInt(i) + outcome);
            return false;
        }
        // Every character, the zero character and the two offsets must lie inside the file.
        characters.clear();
        bool ended = width == 0;
        while (!ended) {
            // Checked before each character. For example, at position 20 with width 2 in a 29-byte
            // file, 20 + 2 + 8 = 30 > 29 fails.
            if (position + width + 8 > fileSize) {
                logReport(fault + u" has a name that runs past the end of the file in entry " + string::fromUInt(i) +
                          outcome);
                return false;
            }
            int low = std::fgetc(monolith);
            // With width 1 the high byte is 0, so each byte is one character; with width 2, two
            // bytes form one little-endian character.
            int high = width == 2 ? std::fgetc(monolith) : 0;
            if (low == EOF || high == EOF) {
                logReport(fault + u" could not be read in entry " + string::fromUInt(i) + outcome);
                return false;
            }
            position += width;
            const char16_t c = static_cast<char16_t>(low | (high << 8));
            if (c == 0)
                ended = true;
            else
                characters.push_back(c);
        }
        Entry entry;
        // An empty name, from width 0 or a zero first character, maps to the empty symbol.
        entry.name = characters.empty() ? Symbol::empty() : Symbol(characters.c_str());
        if (!readInt32(monolith, entry.address.colorOffset) || !readInt32(monolith, entry.address.alphaOffset)) {
            logReport(fault + u" ends inside entry " + string::fromUInt(i) + outcome);
            return false;
        }
        position += 8;
        table.push_back(entry);
    }

    // The pictures lie after the table and inside the file.
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        const MonolithAddress& address = table[i].address;
        // Offsets must fall after the table (position now marks its end) and before the end of the
        // file; a negative alpha offset means there is no alpha picture, and it passes.
        const bool colorInside = address.colorOffset >= position && address.colorOffset < fileSize;
        const bool alphaInside =
            address.alphaOffset < 0 || (address.alphaOffset >= position && address.alphaOffset < fileSize);
        if (!colorInside || !alphaInside) {
            logReport(fault + u" places the pictures of " + table[i].name.toNonNullString() +
                      u" outside the picture data" + outcome);
            return false;
        }
    }
    // Only a table that passed every check reaches the map, so a bad table leaves the map empty.
    for (const Entry& entry : table) m_monolithAddresses.insert(entry.name, entry.address);
    return true;
}

void TextureManager::closeMonolith() {
    // Can be called when nothing is open; afterwards there is never a file or any addresses.
    if (m_monolith) file::close(m_monolith);
    m_monolith = nullptr;
    m_monolithAddresses.clear();
}

bool TextureManager::monolithAddress(Symbol name, std::FILE*& file, MonolithAddress& address) const {
    // file and address are written only when the monolith is open and holds the name.
    if (!m_monolith) return false;
    const MonolithAddress* found = m_monolithAddresses.find(name);
    if (!found) return false;
    file = m_monolith;
    address = *found;
    return true;
}

// The asset database's texture manager, made on the first call.
TextureManager* KorveldDatabase::textureManager() {
    // The manager is made on the first call with this database and kept; later calls return the
    // same one.
    if (!m_textureManager) m_textureManager = new TextureManager(this);
    return static_cast<TextureManager*>(m_textureManager);
}
