/*
 * Holds Billboard2D objects by name for one database and owns each one. Definitions come from a
 * list file of name/dictionary pairs or from a binary run of name-and-record entries. Both paths
 * clear the table first and end by adding a billboard for each simple, file-backed texture whose
 * name is still free. billboard() never returns null: a missing name gets a stored placeholder.
 * addBillboard redefines an existing billboard in place, so pointers handed out earlier stay
 * valid.
 */
#include "video/Billboard2DManager.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "error/ErrorReport.h"
#include "file/BufferBinary.h"
#include "framework/ListFile.h"
#include "misc/Log.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Billboard2D.h"

namespace {

constexpr const char16_t* BILLBOARD2D_MANAGER_READER = u"Billboard2DManager";

}  // namespace

Billboard2DManager::Billboard2DManager(KorveldDatabase* database) : m_database(database) {}

Billboard2DManager::~Billboard2DManager() { deleteAll(); }

void Billboard2DManager::deleteAll() { m_billboards.deleteAllValues(); }

// ---- loading ---------------------------------------------------------------------------------------

void Billboard2DManager::loadDefinitions(const String& path) {
    // Clears first, so if the list file cannot be run, only texture billboards remain.
    deleteAll();
    bang::Array list;
    if (framework::runListFile(path, list, BILLBOARD2D_MANAGER_READER)) {
        // i + 1 < size stops before an unpaired last name. For example, with size 5, pairs start
        // at 0 and 2, and the name at 4 is reported below.
        for (unsigned i = 0; i + 1 < list.size(); i += 2) {
            const bang::Token& name = list.get(i);
            const bang::Token& definition = list.get(i + 1);
            if (name.type() != bang::TYPE_SYMBOL || definition.type() != bang::TYPE_DICT) {
                logReport(String(BILLBOARD2D_MANAGER_READER) + u": entry " + string::fromUInt(i / 2) + u" of " + path +
                          u" is not a name and a dictionary; skipped");
                continue;
            }
            addBillboard(name.symbol(), definition.dictionary());
        }
        if (list.size() % 2 != 0)
            logReport(String(BILLBOARD2D_MANAGER_READER) + u": the last name of " + path +
                      u" has no definition; skipped");
    }
    addTextureBillboards();
}

bool Billboard2DManager::deserialize(file::BufferBinary& buffer) {
    deleteAll();
    bool complete = true;
    unsigned read = 0;
    // Each entry is a Symbol followed by a billboard record. The first bad entry stops the loop,
    // and entries read before it stay.
    while (!buffer.atEnd()) {
        Symbol name;
        if (!name.deserialize(buffer)) {
            complete = false;
            break;
        }
        auto* billboard = new Billboard2D();
        if (!billboard->deserialize(m_database, buffer)) {
            // The partly read billboard is deleted and never stored.
            delete billboard;
            complete = false;
            break;
        }
        add(name, billboard);
        ++read;
    }
    if (!complete)
        logReport(String(BILLBOARD2D_MANAGER_READER) + u": the billboard list ends in a bad entry after " +
                  string::fromUInt(read) + u" billboards");
    // Texture billboards are added even after a bad entry.
    addTextureBillboards();
    return complete;
}

bool Billboard2DManager::exists(Symbol name) const { return m_billboards.containsKey(name); }

void Billboard2DManager::names(container::Vector<Symbol>& result, const String& filter) const {
    // All keys are copied, then filtered by the words of filter and sorted.
    result = m_billboards.keys();
    bang::filterSymbolsByWords(result, filter);
    bang::sortSymbols(result);
}

// ---- the billboards ---------------------------------------------------------------------------------

void Billboard2DManager::add(Symbol name, Billboard2D* billboard) {
    Billboard2D* held = m_billboards.find(name);
    if (held == billboard) return;
    // Inserted before the old billboard is deleted, so the table never holds a deleted pointer.
    m_billboards.insert(name, billboard);
    delete held;
}

void Billboard2DManager::addBillboard(Symbol name, const bang::Dictionary& definition) {
    // A billboard held under the name is defined afresh in place, so that
    // whatever holds it keeps a valid billboard.
    if (Billboard2D* held = m_billboards.find(name)) {
        *held = Billboard2D();
        // The assignment above resets every field (the placeholder flag too), so keys missing from
        // the new definition do not carry over.
        held->read(m_database, definition);
        return;
    }
    auto* billboard = new Billboard2D();
    billboard->read(m_database, definition);
    add(name, billboard);
}

void Billboard2DManager::removeBillboard(Symbol name) {
    Billboard2D* held = m_billboards.find(name);
    if (!held) return;
    m_billboards.remove(name);
    delete held;
}

Billboard2D* Billboard2DManager::billboard(Symbol name) {
    if (Billboard2D* held = m_billboards.find(name)) return held;
    // The error is reported only when m_warnWhenMissing is set.
    if (m_warnWhenMissing) {
        const String databaseName = m_database ? m_database->name().toNonNullString() : String(u"");
        error::reportError(String(u"Billboard ") + name.toNonNullString() + u" not found in database " + databaseName +
                           u".  Using placeholder.");
    }
    // Uses a texture of the same name if the database has one, else a default billboard. The
    // placeholder is stored, so later calls for the name find it and skip the report.
    Texture* texture = m_database ? m_database->textureManager()->texture(name) : nullptr;
    auto* placeholder = texture ? new Billboard2D(texture) : new Billboard2D();
    placeholder->setPlaceholder(true);
    m_billboards.insert(name, placeholder);
    return placeholder;
}

void Billboard2DManager::addTextureBillboards() {
    if (!m_database) return;
    TextureManager* textures = m_database->textureManager();
    const container::Vector<Symbol> names = textures->textureNames();
    for (Symbol name : names) {
        Texture* texture = textures->texture(name);
        // Only simple textures that are not placeholders and are loaded from a file get a
        // billboard, and names already defined take precedence.
        if (texture->kind() != Texture::KIND_SIMPLE || texture->isPlaceholder()) continue;
        if (static_cast<TextureSimple*>(texture)->file().numChars() == 0) continue;
        if (m_billboards.containsKey(name)) continue;
        m_billboards.insert(name, new Billboard2D(texture));
    }
}

// ---- the database's accessor ---------------------------------------------------------------------------

Billboard2DManager* KorveldDatabase::billboard2DManager() {
    // Created on the first call and kept by the database; later calls return the same manager.
    if (!m_billboard2DManager) m_billboard2DManager = new Billboard2DManager(this);
    return static_cast<Billboard2DManager*>(m_billboard2DManager);
}
