#pragma once
// The tables of user-visible texts.
//
// xstring::Localization: the texts that script sources write as "~" literals,
// each registered with the context that tells its uses apart and with every
// place it was met, and with a translation to show instead. One process-wide
// table keyed by text + "&" + context, created on first use. It is written to and
// read from an XML file for translators, and a small settings file holds the
// thousands separator (string::thousandSeparator).
//
// string::Localization: the older, reduced table the postcard program uses: the
// same entries, key, registering and look-up, its own table, no files.
//
// Looking up a text that has no entry gives the text itself.

#include <cstdio>

#include "container/HashTable.h"
#include "container/Vector.h"
#include "file/XMLParser.h"
#include "string/XString.h"

namespace xstring {

class Localization {
public:
    struct Info {
        String text;         // as written in the source
        String translation;  // what to show instead
        String context;      // "no context" when the source gave none
        // Every place the text was met: "<source> line <line> character <column>".
        container::Vector<String> locations;
    };
    using Table = container::HashTable<String, Info, container::Hash<String>>;

    // The table, created empty on first use.
    static Table& table();
    // Deletes the table; the next use creates a new, empty one.
    static void destroyTable();

    // Registers a text: a known text + context gets one more location (repeats
    // are kept); a new one is entered with its translation and this location.
    static void addText(const String& text, const String& translation, const String& context,
                        const String& location);
    // The translation of the text in this context; the text itself when the
    // table has no such entry.
    static String lookupText(const String& text, const String& context);

    // Writes the table as XML (8-bit text, CR LF line ends), the entries ordered
    // by their first location. False when the file cannot be written.
    static bool save(const String& path);
    // Replaces the table by the entries of an XML file written by save.
    static void load(const String& path);

    // Sets string::thousandSeparator from the "thousandSeparator" string of a
    // token file holding a dictionary (0 for an empty string). A file that cannot
    // be read or lacks that string leaves the separator as it is, with a log line.
    static void readSettings(const String& path);
    // Writes a token file holding the dictionary { thousandSeparator: "<separator>" }.
    static void writeSettings(const String& path);

    // Orders two entries by their first location: the source name (up to the
    // first blank, compared without case), then the line. -1, 0 or 1.
    static int comparePositions(const Info& a, const Info& b);
    // Writes one entry's XML element.
    static void writeEntry(std::FILE* file, const Info& entry);

private:
    static Table*& tablePointer();
};

}  // namespace xstring

namespace string {

class Localization {
public:
    using Info = xstring::Localization::Info;
    using Table = xstring::Localization::Table;

    // The postcard program's table, created empty on first use.
    static Table& table();
    static void addText(const String& text, const String& translation, const String& context,
                        const String& location);
    // The translation; the text itself when the table has no such entry.
    static String lookupText(const String& text, const String& context);
};

}  // namespace string

// Reads the file xstring::Localization::save writes, registering each entry
// once per location.
class LocalizationParser : public file::XMLParser {
public:
    LocalizationParser();
    ~LocalizationParser() override;

    void beginElement(const String& name) override;
    void endElement(const String& name) override;
    // Collects the character data of "text", "translation", "context" and
    // "location" (the line ends CR LF that save wrote become line feeds again).
    void text(const String& elementName, const String& text) override;

private:
    container::Vector<String> m_elementStack;
    String m_text;
    String m_translation;
    String m_context;
    container::Vector<String> m_locations;
};
