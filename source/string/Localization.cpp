/*
 * Keeps the tables of user-visible texts and moves the xstring table to and from disk. Both
 * classes share the file-local helpers that build the text-and-context key, register a location
 * and look a text up. xstring's table is a heap object reached through a static pointer; string's
 * is a function-local static. save orders the entries by their first location and writes them as
 * 8-bit XML, and load empties the table and lets LocalizationParser re-register each entry through
 * addText as its closing tag is met. readSettings and writeSettings move string::thousandSeparator
 * through a one-entry token dictionary.
 */
#include "string/Localization.h"

#include <string>

#include "bang/Serializer.h"
#include "bang/Token.h"
#include "file/XFile.h"
#include "misc/Log.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace {

using Info = xstring::Localization::Info;
using Table = xstring::Localization::Table;

// Example: text "Play" in context "menu" gives the key "Play&menu"; lookupIn rebuilds the same
// key, so registering and looking up must build it the same way.
String keyOf(const String& text, const String& context) { return text + u"&" + context; }

void addTo(Table& table, const String& text, const String& translation, const String& context,
           const String& location) {
    const String key = keyOf(text, context);
    // A repeat registration keeps the translation first entered and only adds the location, even
    // one already listed.
    if (Info* entry = table.find(key)) {
        entry->locations.put(location);
        return;
    }
    Info entry;
    entry.text = text;
    entry.translation = translation;
    entry.context = context;
    entry.locations.put(location);
    table.insert(key, entry);
}

String lookupIn(const Table& table, const String& text, const String& context) {
    if (const Info* entry = table.find(keyOf(text, context))) return entry->translation;
    // A text with no entry is shown as written.
    return text;
}

// The file is 8-bit text as the standard library's text mode writes it: every
// line feed is stored as carriage return and line feed, each character as one
// byte (Latin-1); a character beyond Latin-1 has no byte and is written as "?".
void appendText(std::string& out, const char16_t* text, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        const char16_t c = text[i];
        // Example: u"a\nb" becomes the four bytes a, CR, LF, b; u'é' (0xE9) stays one byte and
        // u'€' (0x20AC) becomes '?'.
        if (c == u'\n')
            out += "\r\n";
        else
            out += c <= 0xFF ? static_cast<char>(c) : '?';
    }
}

void appendText(std::string& out, const char16_t* text) { appendText(out, text, platform::textLength(text)); }

void appendText(std::string& out, const String& text) { appendText(out, text.text(), text.numChars()); }

// True only when every byte was taken; save ignores this result and checks the stream's error flag
// instead.
bool writeBytes(std::FILE* file, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

namespace xstring {

// ---- the table ----------------------------------------------------------------

Localization::Table*& Localization::tablePointer() {
    // Null until table() first runs and again after destroyTable; being a function-local static,
    // it is initialised before any use.
    static Table* table = nullptr;
    return table;
}

Localization::Table& Localization::table() {
    Table*& table = tablePointer();
    // Created on demand, so addText and lookupText work after destroyTable without any other step.
    if (!table) table = new Table();
    return *table;
}

void Localization::destroyTable() {
    Table*& table = tablePointer();
    delete table;
    table = nullptr;
}

void Localization::addText(const String& text, const String& translation, const String& context,
                           const String& location) {
    addTo(table(), text, translation, context, location);
}

String Localization::lookupText(const String& text, const String& context) {
    return lookupIn(table(), text, context);
}

// ---- ordering -------------------------------------------------------------------

namespace {

struct Position {
    String name;
    int line = 0;
};

Position firstPosition(const Localization::Info& entry) {
    Position position;
    if (entry.locations.isEmpty()) return position;
    // Zeroed so that a failed scan leaves an empty name; %511s keeps one unit for the terminator.
    char16_t name[512] = {0};
    int line = 0;
    if (platform::scan(entry.locations.getRef(0)->text(), u"%511s line %d", name, &line) < 2) line = 0;
    position.name = String(name);
    // Lower-cased so that names differing only in case sort together.
    for (unsigned i = 0; i < position.name.numChars(); ++i)
        position.name.setCharAt(i, platform::toLower(position.name.charAt(i)));
    position.line = line;
    return position;
}

}  // namespace

int Localization::comparePositions(const Info& a, const Info& b) {
    const Position pa = firstPosition(a);
    const Position pb = firstPosition(b);
    // The sign is reduced to -1, 0 or 1 here, unlike the 0/1/2 convention of String::compare.
    const int names = platform::compareText(pa.name.text(), pb.name.text());
    if (names > 0) return 1;
    if (names < 0) return -1;
    return pa.line < pb.line ? -1 : (pa.line > pb.line ? 1 : 0);
}

// ---- the XML file ---------------------------------------------------------------

void Localization::writeEntry(std::FILE* file, const Info& entry) {
    // Built whole in memory and written with one fwrite per entry.
    std::string out;
    appendText(out, u"  <user_visible_text>\n    <text>");
    appendText(out, file::escapeXML(entry.text));
    appendText(out, u"</text>\n    <translation>");
    appendText(out, file::escapeXML(entry.text));
    appendText(out, u"</translation>\n    <context>");
    appendText(out, file::escapeXML(entry.context));
    appendText(out, u"</context>\n    <source>\n");
    // One element per registration, repeats included, in the order addText received them.
    for (const String& location : entry.locations) {
        appendText(out, u"      <location>");
        appendText(out, location);
        appendText(out, u"</location>\n");
    }
    appendText(out, u"    </source>\n  </user_visible_text>\n");
    writeBytes(file, out);
}

bool Localization::save(const String& path) {
    // Binary mode: appendText already turns line feeds into CR LF, so the library must not add its
    // own.
    std::FILE* file = file::open(path, u"wb");
    if (!file) {
        logReport(u"Localization: cannot write " + path);
        return false;
    }

    // Place each entry, in the table's order, before the first placed entry it
    // sorts below; equal entries keep their order.
    container::Vector<const Info*> ordered;
    for (const Table::Node& node : table()) {
        unsigned place = 0;
        while (place < ordered.size() && comparePositions(node.m_value, *ordered.get(place)) >= 0) ++place;
        // Grows the vector by one slot, then shifts the tail right so the new entry can go in at
        // place.
        ordered.put(nullptr);
        for (unsigned i = ordered.size() - 1; i > place; --i) ordered.setAt(i, ordered.get(i - 1));
        ordered.setAt(place, &node.m_value);
    }

    std::string head;
    appendText(head, u"<nuv_localization_data>\n  <thousand_separator>");
    // The separator is a single character, written with the same Latin-1 rule as the rest.
    appendText(head, &string::thousandSeparator, 1);
    appendText(head, u"</thousand_separator>\n");
    writeBytes(file, head);
    for (const Info* entry : ordered) writeEntry(file, *entry);
    std::string tail;
    appendText(tail, u"</nuv_localization_data>\n");
    writeBytes(file, tail);
    // A write error anywhere or a failing close both make the result false; close runs in either
    // case because it is evaluated first.
    bool written = std::ferror(file) == 0;
    written = file::close(file) == 0 && written;
    if (!written) logReport(u"Localization: failed to write " + path);
    return written;
}

void Localization::load(const String& path) {
    // The parser re-creates the table through addText, so the file's entries replace what was
    // there rather than joining it.
    destroyTable();
    LocalizationParser parser;
    parser.parseFile(path);
}

// ---- the settings file -------------------------------------------------------------

void Localization::readSettings(const String& path) {
    // Anything but a dictionary at the top is logged and ignored, leaving the separator as it was.
    bang::Token settings = bang::deserializeFile(path);
    if (settings.type() != bang::TYPE_DICT) {
        logReport(u"Localization: no settings dictionary in " + path);
        return;
    }
    const bang::Token* separator = settings.dictionary().lookupTypedByName(u"thousandSeparator", bang::TYPE_STRING);
    if (!separator || separator->type() != bang::TYPE_STRING) {
        logReport(u"Localization: no thousandSeparator string in " + path);
        return;
    }
    // Only the first character of the string is used; ".," would give '.'.
    string::thousandSeparator = separator->string().charAt(0);
}

void Localization::writeSettings(const String& path) {
    bang::Dictionary settings;
    // A one-character, zero-terminated buffer, so the String gets exactly the separator.
    const char16_t separator[2] = {string::thousandSeparator, 0};
    settings.insert(Symbol(u"thousandSeparator"), bang::Token(String(separator, 1)));
    bang::Serializer serializer(path);
    serializer.serialize(bang::Token(settings));
}

}  // namespace xstring

// ---- the postcard program's table ------------------------------------------------------

namespace string {

Localization::Table& Localization::table() {
    // A table apart from xstring's, constructed on the first call; entries added by
    // LocalizationParser go to xstring's table, not this one.
    static Table table;
    return table;
}

void Localization::addText(const String& text, const String& translation, const String& context,
                           const String& location) {
    addTo(table(), text, translation, context, location);
}

String Localization::lookupText(const String& text, const String& context) {
    return lookupIn(table(), text, context);
}

}  // namespace string

// ---- reading the XML file ---------------------------------------------------------------

namespace {

// save stores each line feed as CR LF; the data gets its line feeds back.
String withLineFeeds(const String& text) {
    // Example: "a\r\nb" becomes "a\nb"; a CR not followed by LF is kept.
    String result;
    for (unsigned i = 0; i < text.numChars(); ++i) {
        const char16_t c = text.charAt(i);
        if (c == u'\r' && i + 1 < text.numChars() && text.charAt(i + 1) == u'\n') continue;
        result.concat(c);
    }
    return result;
}

}  // namespace

LocalizationParser::LocalizationParser() = default;

LocalizationParser::~LocalizationParser() = default;

// The stack holds every open element name so that text() knows which element the character data
// belongs to.
void LocalizationParser::beginElement(const String& name) { m_elementStack.put(name); }

void LocalizationParser::endElement(const String& name) {
    if (!m_elementStack.isEmpty()) m_elementStack.pop();
    // compare returns 1 for equal; any other closing tag only pops the stack.
    if (name.compare(u"user_visible_text") != 1) return;
    // One addText call per location, so the first call creates the entry and the rest add
    // locations; an element without locations adds nothing.
    for (const String& location : m_locations)
        xstring::Localization::addText(m_text, m_translation, m_context, location);
    // Text, translation and context are not cleared; the next element's children overwrite them.
    m_locations.clear();
}

void LocalizationParser::text(const String& elementName, const String& text) {
    if (m_elementStack.isEmpty()) return;
    // Only the innermost open element decides; character data directly inside user_visible_text,
    // source or the root is ignored.
    const String& open = m_elementStack.back();
    if (open.compare(u"text") == 1)
        m_text = withLineFeeds(text);
    else if (open.compare(u"translation") == 1)
        m_translation = withLineFeeds(text);
    else if (open.compare(u"context") == 1)
        m_context = withLineFeeds(text);
    else if (open.compare(u"location") == 1)
        m_locations.put(withLineFeeds(text));
}
