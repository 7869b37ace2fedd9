#pragma once
// FontFactory: the asset manager of fonts. It holds every font of its asset
// database by name and loads them from the asset list "fonts": the script list
// (an array of font definitions, Font::read) or its token file (font records
// up to the end of the buffer, Font::deserialize). Text styles and everything
// else that draws text take their fonts from here; "font" is the default font.
//
// Fonts are shared: a text style keeps a plain pointer to its font, so a font
// that a later font of the same name displaces stays alive (retired) until the
// factory empties itself or is deleted. removeFont deletes at once.

#include "container/HashTable.h"
#include "container/Vector.h"
#include "framework/AssetManager.h"
#include "misc/Symbol.h"

class Font;
class KorveldDatabase;

class FontFactory : public AssetManager {
public:
    explicit FontFactory(KorveldDatabase* database);
    // Deletes every font.
    ~FontFactory() override;
    FontFactory(const FontFactory&) = delete;
    FontFactory& operator=(const FontFactory&) = delete;

    // ---- AssetManager -----------------------------------------------------------------------
    // Deletes every font, then reads a font from each dictionary of the list
    // script; a later font of a name takes the earlier one's place.
    void loadDefinitions(const String& path) override;
    // Deletes every font, then reads font records until the end of the buffer.
    // False, with one log line, at a record that is cut short; the fonts read
    // before it stay and the broken one is dropped.
    bool deserialize(file::BufferBinary& buffer) override;
    bool exists(Symbol name) const override;
    void names(container::Vector<Symbol>& result, const String& filter) const override;

    // ---- the fonts --------------------------------------------------------------------------
    // Takes ownership and files the font under its name.
    void addFont(Font* font);
    // Deletes the font of the name; nothing when there is none.
    void removeFont(Symbol name);
    // The font of the name, or null.
    Font* findFont(Symbol name) const;
    // The font "font", or null.
    Font* defaultFont() const;
    unsigned fontCount() const { return m_fonts.count(); }

    // findFont for a reader: a name the factory lacks gives null and, the first
    // time the name is asked for, one log line naming `user`.
    Font* fontForReader(Symbol name, const char16_t* user);

    KorveldDatabase* database() const { return m_database; }

private:
    void deleteAll();

    KorveldDatabase* m_database;
    container::HashTable<Symbol, Font*> m_fonts;
    // Fonts displaced by a later one of their name, kept for the styles that
    // still point at them.
    container::Vector<Font*> m_retired;
    // Names already reported missing.
    container::HashTable<Symbol, bool> m_reportedMissing;
};

namespace text {

// Tells the asset database's loader that the list "fonts" is read by the font
// factory (KorveldDatabase::fontFactory). The program calls it once at start-up.
void registerFontAssets();

// The font of the name in the current asset database's font factory; the empty
// name (or a name never given) is the default font. Null, with one log line the
// first time a name is missing (or once when there is no asset database).
Font* findFontByName(Symbol name, const char16_t* user);

}  // namespace text
