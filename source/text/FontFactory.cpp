/*
 * Keeps the database's fonts by name. loadDefinitions and deserialize each start by deleting every
 * font, then add each new one through addFont. When a new font takes a held name, the older font
 * moves to a retired list that lasts until the next deleteAll. Readers reach fonts through
 * text::findFontByName, which falls back to the font named "font" when no name is given and,
 * through fontForReader, logs each missing name once.
 */
#include "text/FontFactory.h"

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "file/BufferBinary.h"
#include "framework/AssetLists.h"
#include "framework/ListFile.h"
#include "misc/Log.h"
#include "text/Font.h"

FontFactory* KorveldDatabase::fontFactory() {
    // The factory is made on first use and then kept by the database.
    if (!m_fontFactory) m_fontFactory = new FontFactory(this);
    return static_cast<FontFactory*>(m_fontFactory);
}

FontFactory::FontFactory(KorveldDatabase* database) : m_database(database) {}

FontFactory::~FontFactory() { deleteAll(); }

void FontFactory::deleteAll() {
    // Retired fonts are deleted here along with the held ones.
    for (auto& entry : m_fonts) delete entry.m_value;
    m_fonts.clear();
    for (Font* font : m_retired) delete font;
    m_retired.clear();
}

void FontFactory::loadDefinitions(const String& path) {
    // Loading replaces everything, retired fonts included.
    deleteAll();
    framework::forEachListedDictionary(u"FontFactory::loadDefinitions", path,
                                       [&](unsigned, const bang::Dictionary& definition) {
                                           auto* font = new Font();
                                           font->read(m_database, definition);
                                           addFont(font);
                                       });
}

bool FontFactory::deserialize(file::BufferBinary& buffer) {
    deleteAll();
    // Fonts are read back to back until the buffer ends. A broken record deletes only its own
    // font; the fonts added before it stay.
    while (!buffer.atEnd()) {
        auto* font = new Font();
        if (!font->deserialize(m_database, buffer)) {
            logReportf(u"FontFactory::deserialize: the font list ends in a broken record after %u fonts; the rest "
                       u"is left out",
                       fontCount());
            delete font;
            return false;
        }
        addFont(font);
    }
    return true;
}

bool FontFactory::exists(Symbol name) const { return findFont(name) != nullptr; }

void FontFactory::names(container::Vector<Symbol>& result, const String& filter) const {
    result = m_fonts.keys();
    // Names are filtered first and sorted after, so the sort works on fewer names.
    bang::filterSymbolsByWords(result, filter);
    bang::sortSymbols(result);
}

void FontFactory::addFont(Font* font) {
    if (!font) return;
    if (Font* held = findFont(font->name())) {
        // Adding the same font again is ignored, so a held font is never moved to the retired
        // list.
        if (held == font) return;
        // The replaced font is kept, not deleted, until deleteAll runs.
        m_retired.put(held);
    }
    m_fonts.insert(font->name(), font);
}

void FontFactory::removeFont(Symbol name) {
    Font* held = findFont(name);
    if (!held) return;
    m_fonts.remove(name);
    // Unlike a replaced font, a removed font is deleted at once.
    delete held;
}

Font* FontFactory::findFont(Symbol name) const {
    Font* const* found = m_fonts.findValue(name);
    return found ? *found : nullptr;
}

Font* FontFactory::defaultFont() const {
    static const Symbol DEFAULT(u"font");
    return findFont(DEFAULT);
}

Font* FontFactory::fontForReader(Symbol name, const char16_t* user) {
    if (Font* font = findFont(name)) return font;
    // Each missing name is logged once for the factory's lifetime; deleteAll does not clear this
    // set.
    if (!m_reportedMissing.containsKey(name)) {
        m_reportedMissing.insertFlag(name);
        logReportf(u"%s: there is no font '%s'; its text is neither measured nor drawn", user,
                   name.text() ? name.text() : u"");
    }
    return nullptr;
}

namespace text {

void registerFontAssets() {
    framework::registerAssetManager(
        u"fonts", [](KorveldDatabase& database) -> AssetManager* { return database.fontFactory(); });
}

Font* findFontByName(Symbol name, const char16_t* user) {
    static const Symbol DEFAULT(u"font");
    KorveldDatabase* database = db();
    if (!database) {
        // This is reported once for the whole program, whichever reader asks.
        static bool reported = false;
        if (!reported) {
            reported = true;
            logReportf(u"%s: there is no asset database to take fonts from; text is neither measured nor drawn", user);
        }
        return nullptr;
    }
    // A null or empty name asks for the font named "font".
    const bool unnamed = !name.text() || !*name.text();
    return database->fontFactory()->fontForReader(unnamed ? DEFAULT : name, user);
}

}  // namespace text
