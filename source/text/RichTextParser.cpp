/*
 * Reads rich-text markup into a node tree in one recursive-descent pass. MarkupReader pulls
 * characters from a SourceStream and drives a TreeBuilder. Text between tags goes to addText. Each
 * opening tag's handler begins a node, reads the nested content through parseContent, expects its
 * own end tag and ends the node. An attribute is read as one script token and run as a procedure
 * through the framework's script manager, and the value it leaves configures the style, colour or
 * billboard. Errors are only recorded, and m_open counts the open tags to cap nesting.
 */
#include "text/RichTextParser.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/ListFile.h"
#include "math/Color.h"
#include "misc/Log.h"
#include "string/SourceStream.h"
#include "text/RichTextNodes.h"
#include "text/TextStyle.h"
#include "video/Billboard2D.h"

namespace text::richText {

namespace {

// Only ASCII letters, digits and underscore are accepted, so a name stops at the first other
// character: "<br/>" reads "br".
bool isTagNameCharacter(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isMarkupBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// One reading of one markup text: the stream, the builder and the errors.
class MarkupReader {
public:
    MarkupReader(const String& markup, container::Vector<String>* errors)
        : m_stream(markup, String(u"<richtext source>")), m_errors(errors) {}

    Node* read() {
        parseContent();
        return m_builder.finish();
    }

private:
    void parseContent();
    void parseTag();
    String parseTagName();
    void parseFormat();
    void parseColor();
    void parseUnderline();
    void parseBillboard2D();
    void parseLineBreak();
    bang::Token parseAttribute();
    bang::Token runAttribute(const bang::Array& procedure);
    void skipWhitespace();
    void expect(const char16_t* literal);
    void reportParseError(const String& message);
    // Whether another interior tag may open; reports the one that may not.
    bool mayOpen(const String& name);

    string::SourceStream m_stream;
    TreeBuilder m_builder;
    container::Vector<String>* m_errors;
    // Rises after each begin and falls before each end on the builder, so it tracks the open
    // interior tags.
    unsigned m_open = 0;
};

void MarkupReader::parseContent() {
    for (;;) {
        String run;
        while (!m_stream.atEnd() && m_stream.peek() != u'<') run.concat(m_stream.next());
        // The builder splits white space inside the run, and an empty run adds nothing.
        m_builder.addText(run);
        // An end tag ("</") stops the content and leaves the stream on '<' for the caller's
        // expect. At the top level it ends the whole reading, and anything after it is ignored.
        if (m_stream.atEnd() || m_stream.peek(1) == u'/') return;
        parseTag();
    }
}

void MarkupReader::parseTag() {
    m_stream.next();   // '<'
    const String name = parseTagName();
    // Only a compare result of 1 selects a tag. An unknown name is reported and the rest of the
    // tag carries on as text: "<b>x</b>" reports "b", adds ">x" as text and then stops at "</b>".
    if (name.compare(u"format") == 1)
        parseFormat();
    else if (name.compare(u"color") == 1)
        parseColor();
    else if (name.compare(u"underline") == 1)
        parseUnderline();
    else if (name.compare(u"billboard2D") == 1)
        parseBillboard2D();
    else if (name.compare(u"br") == 1)
        parseLineBreak();
    else
        reportParseError(String(u"unrecognized tag: ") + name);
}

String MarkupReader::parseTagName() {
    // The name may be empty, as for "< b>", which then counts as unrecognized.
    String name(u"");
    while (isTagNameCharacter(m_stream.peek())) name.concat(m_stream.next());
    return name;
}

bool MarkupReader::mayOpen(const String& name) {
    // With 32 tags open the 33rd is refused. Its attribute and '>' then become text, and its end
    // tag ends the enclosing content, where the enclosing tag's expect meets it.
    if (m_open < MAX_NESTING) return true;
    reportParseError(String(u"tags nested too deeply: ") + name);
    return false;
}

void MarkupReader::parseFormat() {
    if (!mayOpen(String(u"format"))) return;
    skipWhitespace();
    const bang::Token value = parseAttribute();
    skipWhitespace();
    // A failed expect is reported, but the node is still begun and its content read.
    expect(u">");
    TextStyle style;
    // The alignment is set before read, so the dictionary is applied last.
    style.setAlignment(math::Vector2D(0.0f, 0.0f));
    if (value.type() == bang::TYPE_DICT) style.read(db(), value.dictionary());
    m_builder.beginFormat(style);
    // endFormat runs even when the end tag did not match, so the builder's stack and m_open always
    // unwind together.
    ++m_open;
    parseContent();
    expect(u"</format>");
    --m_open;
    m_builder.endFormat();
}

void MarkupReader::parseColor() {
    if (!mayOpen(String(u"color"))) return;
    const bang::Token value = parseAttribute();
    skipWhitespace();
    expect(u">");
    // Opaque red stays when the attribute failed or did not leave an array.
    Color color(1.0f, 0.0f, 0.0f, 1.0f);
    if (value.type() == bang::TYPE_ARRAY) color.fromArray(value);
    m_builder.beginColor(color);
    ++m_open;
    parseContent();
    expect(u"</color>");
    --m_open;
    m_builder.endColor();
}

void MarkupReader::parseUnderline() {
    if (!mayOpen(String(u"underline"))) return;
    skipWhitespace();
    expect(u">");
    m_builder.beginUnderline();
    ++m_open;
    parseContent();
    expect(u"</underline>");
    --m_open;
    m_builder.endUnderline();
}

void MarkupReader::parseBillboard2D() {
    // A billboard is a leaf, so it gets no nesting check and has no content.
    const bang::Token value = parseAttribute();
    skipWhitespace();
    expect(u"/>");
    Billboard2D billboard;
    if (value.type() == bang::TYPE_DICT) billboard.read(db(), value.dictionary());
    m_builder.addBillboard(billboard);
}

void MarkupReader::parseLineBreak() {
    skipWhitespace();
    expect(u"/>");
    m_builder.lineBreak();
}

bang::Token MarkupReader::parseAttribute() {
    skipWhitespace();
    // Reads one script token. Only an array token, which is how a procedure in braces arrives, is
    // accepted.
    const bang::Token value = bang::Parser::nextToken(m_stream);
    if (value.type() == bang::TYPE_ERROR) {
        reportParseError(String(u"parse failed in attribute"));
        return bang::Token();
    }
    if (value.type() != bang::TYPE_ARRAY) {
        reportParseError(String(u"parse failed in attribute (expected array)"));
        return bang::Token();
    }
    return runAttribute(value.array());
}

bang::Token MarkupReader::runAttribute(const bang::Array& procedure) {
    static const Symbol PROCESS(u"richTextContext");
    bang::ScriptManager* scripts = framework::listScriptManager();
    if (!scripts) {
        reportParseError(String(u"no framework script manager to run an attribute"));
        return bang::Token();
    }
    bang::Interpreter* process = scripts->spawn(PROCESS, procedure);
    // A failed spawn returns an empty token without a message.
    if (!process) return bang::Token();
    // To completion at once, but never without end: a script that runs on is
    // stopped after MAX_ATTRIBUTE_STEPS steps.
    process->beginAtomic();
    // Steps the script one at a time up to MAX_ATTRIBUTE_STEPS. A script that starts waiting
    // cannot finish inside the read, so the loop leaves it, and it is halted below with the same
    // log line as a runaway script.
    unsigned steps = 0;
    while (process->state() != bang::Interpreter::STATE_HALTED && steps < MAX_ATTRIBUTE_STEPS) {
        if (process->state() == bang::Interpreter::STATE_WAITING) break;
        process->step();
        ++steps;
    }
    if (process->state() != bang::Interpreter::STATE_HALTED) {
        logReportf(u"text::richText::parse: an attribute's script did not finish within %u steps; it is stopped",
                   MAX_ATTRIBUTE_STEPS);
        process->halt();
    }
    process->endAtomic();
    // The attribute is whatever the script left on top of its stack; an empty stack gives an empty
    // token.
    return process->stackSize() > 0 ? *process->top() : bang::Token();
}

void MarkupReader::skipWhitespace() {
    while (!m_stream.atEnd() && isMarkupBlank(m_stream.peek())) m_stream.next();
}

void MarkupReader::expect(const char16_t* literal) {
    // A character is consumed for each one checked, including the first mismatch. Expecting
    // "</format>" against "</color>" reads '<', '/' and 'c', reports, and leaves the stream at
    // "olor>".
    for (const char16_t* c = literal; *c; ++c) {
        if (m_stream.next() != *c) {
            reportParseError(String(u"expected '") + literal + u"' at this point");
            return;
        }
    }
}

void MarkupReader::reportParseError(const String& message) {
    const String error = String(u"parse error at line ") + string::fromInt(m_stream.line()) + u": " + message;
    // With no errors vector the message is dropped.
    if (m_errors) m_errors->put(error);
}

}  // namespace

Node* parse(const String& markup, container::Vector<String>* errors) {
    // A new reader per call, so separate parses share no reader state.
    MarkupReader reader(markup, errors);
    return reader.read();
}

}  // namespace text::richText
