#pragma once
// file::XMLParser: a small event parser for the system's own XML files (the
// distributor settings, the table of user-visible texts).
//
// It understands a strict subset of XML: nested elements whose leaves hold
// text. No attributes, blanks inside tags, empty-element tags, comments,
// processing instructions, declarations, CDATA or character references, and no
// text beside child elements. The document is one element; nothing may precede
// it and nothing after its end tag is read.
//
// A subclass overrides the event operations. A syntax error is logged as
//   "<path>(<line>) : error: <message>"
// and ends the parse at once; what was delivered before it stays delivered, and
// endDocument still follows. Every parse ends: at the end of the text each
// reading step stops.
//
// The five predefined entities are escaped by file::escapeXML and unescaped by
// file::unescapeXML (an unknown entity, character references included, becomes
// the character 0).

#include <cstdint>

#include "container/Vector.h"
#include "string/XString.h"

namespace file {

class Buffer;

class XMLParser {
public:
    XMLParser();
    virtual ~XMLParser();

    // Stores the path (for messages), reads the file through a file::Buffer and
    // parses it. A missing file meets the end of the text at once.
    void parseFile(const String& path);
    // beginDocument, the root element, endDocument.
    void parse(Buffer& buffer);
    // A content reader for subclasses: reads up to the next "<", unescapes it and
    // hands it to text with the innermost open name.
    void readText(Buffer& buffer);

    virtual void beginDocument();
    virtual void endDocument();
    // Pushes a copy of the name on the stack of open elements.
    virtual void beginElement(const String& name);
    // The text of a leaf element; `elementName` is the innermost name on the stack
    // of open elements (empty when a subclass keeps that stack empty).
    virtual void text(const String& elementName, const String& text);
    // Pops the innermost open name.
    virtual void endElement(const String& name);

    const String& path() const { return m_path; }
    // 1 at construction, one more per line feed read; never reset.
    std::uint32_t line() const { return m_line; }
    // Whether the last parse met a syntax error.
    bool failed() const { return m_failed; }

private:
    bool element(Buffer& buffer);
    bool content(Buffer& buffer);
    bool nextChar(Buffer& buffer, char16_t& c);
    bool lookAhead(Buffer& buffer, char16_t& c, unsigned n);
    bool expect(Buffer& buffer, const char16_t* text);
    bool readName(Buffer& buffer, String& name);
    bool readUntil(Buffer& buffer, char16_t stop, String& out);
    bool skipWhiteSpace(Buffer& buffer);
    String innermostName() const;
    bool fail(const String& message);

    String m_path;
    std::uint32_t m_line;
    container::Vector<String> m_elements;
    bool m_failed;
};

// Replaces the double quote, "&", the apostrophe, "<" and ">" by their entities;
// everything else (line ends included) is copied.
String escapeXML(const String& text);
String escapeXML(const char16_t* text, unsigned count);

// Replaces "&name;" by the entity's character: quot, amp, apos, lt, gt (case
// matters); any other name gives the character 0. An "&" without a following
// ";" takes the rest of the text as its name.
String unescapeXML(const String& text);
String unescapeXML(const char16_t* text, unsigned count);

}  // namespace file
