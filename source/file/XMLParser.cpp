/*
 * Recursive-descent parser: parse calls element for the root, and element reads the begin tag,
 * calls content, then checks the matching end tag. content reads the text up to the next "<",
 * reads the following tag and steps back over it; an end tag makes that text a leaf's text, and a
 * begin tag starts a loop that calls element for each child. Every read goes through nextChar or
 * lookAhead, which count line feeds and call fail at the end of input; fail sets m_failed and
 * logs, and each false return unwinds the whole parse. Only the base beginElement and endElement
 * maintain the stack of open names that innermostName reads.
 */
#include "file/XMLParser.h"

#include "file/Buffer.h"
#include "misc/Log.h"
#include "misc/NestingLevel.h"
#include "platform/Text.h"
#include "string/SourceStream.h"

namespace file {

namespace {

// One predefined entity: its character, its escaped form, and the name found between "&" and ";".
struct Entity {
    char16_t character;
    const char16_t* written;
    const char16_t* name;
};

const Entity kEntities[] = {
    {u'"', u"&quot;", u"quot"}, {u'&', u"&amp;", u"amp"}, {u'\'', u"&apos;", u"apos"},
    {u'<', u"&lt;", u"lt"},     {u'>', u"&gt;", u"gt"},
};

bool isWhiteSpace(char16_t c) { return platform::isSpace(c); }

// Elements nest deeper than any of the files needs beyond this; each level is a
// recursion of the parser, so a file of nothing but begin tags must not reach
// the end of the stack. The count spans every parse under way on the thread.
constexpr int MAX_ELEMENT_NESTING = 1000;
// thread_local, so parses on different threads count separately while nested calls on one thread
// add up.
thread_local int t_elementNesting = 0;

}  // namespace

// ---- escaping ---------------------------------------------------------------

String escapeXML(const char16_t* text, unsigned count) {
    String result;
    // Reserves one slot per input character plus one; each escaped entity makes the result grow
    // beyond that.
    result.reserve(count + 1);
    for (unsigned i = 0; i < count; ++i) {
        const char16_t c = text[i];
        const Entity* found = nullptr;
        for (const Entity& entity : kEntities)
            if (entity.character == c) found = &entity;
        if (found)
            result.concat(found->written);
        else
            result.concat(c);
    }
    return result;
}

String escapeXML(const String& text) { return escapeXML(text.text(), text.numChars()); }

String unescapeXML(const char16_t* text, unsigned count) {
    String result;
    result.reserve(count + 1);
    unsigned i = 0;
    while (i < count) {
        const char16_t c = text[i++];
        if (c != u'&') {
            result.concat(c);
            continue;
        }
        const unsigned start = i;
        while (i < count && text[i] != u';') ++i;
        const String name(text + start, i - start);
        // The ";" is skipped only when there is one.
        if (i < count) ++i;  // the ";"
        char16_t replacement = 0;
        for (const Entity& entity : kEntities)
            if (name.compare(entity.name) == 1) replacement = entity.character;
        result.concat(replacement);
    }
    return result;
}

String unescapeXML(const String& text) { return unescapeXML(text.text(), text.numChars()); }

// ---- the parser ---------------------------------------------------------------

XMLParser::XMLParser() : m_line(1), m_failed(false) {}

XMLParser::~XMLParser() = default;

void XMLParser::beginDocument() {}
void XMLParser::endDocument() {}
// This stack is what innermostName reads, so an override that never calls this one leaves every
// text's element name empty.
void XMLParser::beginElement(const String& name) { m_elements.put(name); }
void XMLParser::text(const String& elementName, const String& text) {}
void XMLParser::endElement(const String& name) {
    // A pop on an empty stack is ignored.
    if (!m_elements.isEmpty()) m_elements.pop();
}

void XMLParser::parseFile(const String& path) {
    m_path = path;
    Buffer buffer(path);
    parse(buffer);
}

void XMLParser::parse(Buffer& buffer) {
    // m_failed is reset for each parse; m_line is not.
    m_failed = false;
    beginDocument();
    element(buffer);
    endDocument();
}

void XMLParser::readText(Buffer& buffer) {
    String raw;
    // At the end of input the read has already failed, so text is not called.
    if (!readUntil(buffer, u'<', raw)) return;
    text(innermostName(), unescapeXML(raw));
}

bool XMLParser::fail(const String& message) {
    m_failed = true;
    // The line is wherever the reader stood when the error was found, counted from 1.
    logReport(m_path + u"(" + string::fromUInt(m_line) + u") : error: " + message);
    return false;
}

String XMLParser::innermostName() const { return m_elements.isEmpty() ? String(u"") : m_elements.back(); }

bool XMLParser::nextChar(Buffer& buffer, char16_t& c) {
    if (!buffer.getChar(c)) return fail(u"unexpected end of file");
    // Lines are counted only when a character is consumed, never on a peek.
    if (c == u'\n') ++m_line;
    return true;
}

bool XMLParser::lookAhead(Buffer& buffer, char16_t& c, unsigned n) {
    if (!buffer.peekChar(c, n)) return fail(u"unexpected end of file");
    return true;
}

bool XMLParser::expect(Buffer& buffer, const char16_t* text) {
    for (const char16_t* p = text; *p; ++p) {
        char16_t c = 0;
        if (!nextChar(buffer, c)) return false;
        // The message quotes the whole expected text, such as "</", not the single character that
        // differed.
        if (c != *p) return fail(String(u"expected '") + text + u"' at this point");
    }
    return true;
}

bool XMLParser::readName(Buffer& buffer, String& name) {
    for (;;) {
        char16_t c = 0;
        if (!lookAhead(buffer, c, 1)) return false;
        // Stops before the first non-identifier character, leaving it unread; an empty name passes
        // here, so "<>" reads the name "".
        if (!xstring::isIdentifierChar(c)) return true;
        // Its result can be ignored because lookAhead has just seen this character.
        nextChar(buffer, c);
        name.concat(c);
    }
}

bool XMLParser::readUntil(Buffer& buffer, char16_t stop, String& out) {
    for (;;) {
        char16_t c = 0;
        if (!lookAhead(buffer, c, 1)) return false;
        // The stop character is left unread for the caller's expect.
        if (c == stop) return true;
        nextChar(buffer, c);
        out.concat(c);
    }
}

bool XMLParser::skipWhiteSpace(Buffer& buffer) {
    for (;;) {
        char16_t c = 0;
        if (!lookAhead(buffer, c, 1)) return false;
        if (!isWhiteSpace(c)) return true;
        nextChar(buffer, c);
    }
}

bool XMLParser::element(Buffer& buffer) {
    // The level object is tied to the shared counter for this call; a depth above
    // MAX_ELEMENT_NESTING fails before any input is read.
    const misc::NestingLevel level(t_elementNesting);
    if (level.depth() > MAX_ELEMENT_NESTING) return fail(u"elements nested too deeply");
    String name;
    // No blanks are allowed inside the tag: "< a>" reads the empty name, and then expect fails on
    // the blank.
    if (!expect(buffer, u"<") || !readName(buffer, name) || !expect(buffer, u">")) return false;
    beginElement(name);
    // A subclass may read on its own (readText) and meet an error there.
    if (m_failed || !content(buffer)) return false;
    String endName;
    if (!expect(buffer, u"</") || !readName(buffer, endName)) return false;
    // Names must match exactly, character for character.
    if (endName != name) return fail(u"element end tag doesn't match begin tag");
    if (!expect(buffer, u">")) return false;
    endElement(name);
    return true;
}

bool XMLParser::content(Buffer& buffer) {
    String raw;
    if (!readUntil(buffer, u'<', raw)) return false;
    const String data = unescapeXML(raw);

    // Read the next tag and step back over it, so that it is read again.
    if (!expect(buffer, u"<")) return false;
    unsigned tagLength = 1;
    char16_t c = 0;
    if (!lookAhead(buffer, c, 1)) return false;
    const bool endTag = c == u'/';
    if (endTag) {
        nextChar(buffer, c);
        ++tagLength;
    }
    String tagName;
    if (!readName(buffer, tagName) || !expect(buffer, u">")) return false;
    // The length of "<", an optional "/", the name and ">": "</item>" gives 1 + 1 + 4 + 1 = 7.
    tagLength += tagName.numChars() + 1;
    // Stepping back cannot spoil the line count, because the tag just read holds no line feed.
    buffer.back(tagLength);

    if (endTag) {
        // A leaf: its text, even an empty one, goes to the innermost open name.
        text(innermostName(), data);
        return true;
    }

    // Blanks before the first child are allowed; anything else fails.
    for (unsigned i = 0; i < data.numChars(); ++i)
        if (!isWhiteSpace(data.charAt(i))) return fail(u"non-space data not supported in elements with children");

    for (;;) {
        if (!element(buffer) || !skipWhiteSpace(buffer)) return false;
        char16_t first = 0;
        char16_t second = 0;
        // Raw peeks, not lookAhead, so this failure carries its own message.
        if (!buffer.peekChar(first, 1) || !buffer.peekChar(second, 2))
            return fail(u"unexpected end of file in child list");
        if (first != u'<') return fail(u"expected '<' character in child list");
        // A "</" ends the child list and is left for the enclosing element to read; any other "<"
        // starts another child.
        if (second == u'/') return true;
    }
}

}  // namespace file
