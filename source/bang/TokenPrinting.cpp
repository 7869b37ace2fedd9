// The three text forms of a token: toString (source-like, one line),
// toDisplayString (the same with sorted dictionary keys, stable between runs)
// and toPrettyString (one element per line, indented).
//
// A script can put an array or a dictionary inside itself. Each printer keeps
// the arrays and dictionaries it is inside; one met again inside itself prints
// as its brackets around "..." («[1 [...]]», «{...}», «(a: (...))») instead of
// being printed again, so every value prints in finite text.
//
// Printing is bounded however the value is built: arrays and dictionaries
// deeper than MAX_PRINT_DEPTH print as their brackets around "..." as well,
// and once the text has MAX_PRINTED_CHARS characters (or nearly the most a
// String may hold, when that is less) the rest of the value is left out and
// shown as "..." (values that share parts can print to far more
// text than they take in memory).

#include <cmath>
#include <unordered_set>

#include "bang/ShortText.h"
#include "bang/Token.h"
#include "platform/Format.h"

namespace bang {

namespace {

void appendNumber(String& out, float value) {
    char16_t buffer[512];
    if (std::floor(value) == value) {
        // Whole numbers; beyond the 32-bit range (1e10) still printed in full.
        if (value >= -2147483648.0f && value < 2147483648.0f)
            platform::formatInto(buffer, 512, u"%d", static_cast<int>(value));
        else
            platform::formatInto(buffer, 512, u"%.0f", static_cast<double>(value));
        out.concat(buffer);
        return;
    }
    if (std::fabs(value) < 0.01f)
        platform::formatInto(buffer, 512, u"%f", static_cast<double>(value));
    else
        platform::formatInto(buffer, 512, u"%.4f", static_cast<double>(value));
    String text(buffer);
    if (text.indexOf(u'.') >= 0) {
        unsigned n = text.numChars();
        while (n > 0 && text.charAt(n - 1) == u'0') --n;
        if (n > 0 && text.charAt(n - 1) == u'.') --n;
        text.setNumChars(n);
    }
    out.concat(text);
}

void appendEscaped(String& out, const char16_t* text) {
    String escaped(text);
    escaped.escape();
    out.concat(escaped);
}

enum class Form { Plain, Display };

constexpr std::size_t MAX_PRINT_DEPTH = 256;
constexpr unsigned MAX_PRINTED_CHARS = 1u << 24;

// Where a printer stops: MAX_PRINTED_CHARS, or before the longest text a String
// may hold when that is lower.
unsigned printedCharsLimit() {
    const unsigned longest = String::maxLength() > 64 ? String::maxLength() - 64 : 0;
    return longest < MAX_PRINTED_CHARS ? longest : MAX_PRINTED_CHARS;
}

// The arrays and dictionaries being printed, by the identity of their bodies.
// The handles belong to tokens inside the bodies being printed, which do not
// change while the text is built.
struct Enclosing {
    std::unordered_set<const void*> bodies;
    // Where the text stops.
    unsigned limit = printedCharsLimit();
    // Set once the text has reached its bound (and ends in "...").
    bool full = false;

    bool atDepthBound() const { return bodies.size() >= MAX_PRINT_DEPTH; }
    bool holds(const Array& array) const { return bodies.count(array.identity()) != 0; }
    bool holds(const Dictionary& dictionary) const { return bodies.count(dictionary.identity()) != 0; }
    // True when nothing more may be printed; the first time, ends the text with "...".
    bool stop(String& out) {
        if (!full && out.numChars() >= limit) {
            full = true;
            out.concat(u"...");
        }
        return full;
    }
};

// Enters an array or a dictionary for the lifetime of the object.
class Inside {
public:
    Inside(Enclosing& enclosing, const void* body) : m_enclosing(enclosing), m_body(body) {
        m_enclosing.bodies.insert(body);
    }
    ~Inside() { m_enclosing.bodies.erase(m_body); }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

private:
    Enclosing& m_enclosing;
    const void* m_body;
};

void appendRepeated(String& out, const Token& token) {
    if (token.type() == TYPE_DICT)
        out.concat(u"(...)");
    else
        out.concat(token.isExecutable() ? u"{...}" : u"[...]");
}

void appendToken(String& out, const Token& token, Form form, Enclosing& enclosing);

container::Vector<Symbol> orderedKeys(const Dictionary& dictionary, Form form) {
    container::Vector<Symbol> keys = dictionary.keyVector();
    if (form == Form::Display) sortSymbols(keys);
    return keys;
}

void appendDictionary(String& out, const Dictionary& dictionary, Form form, Enclosing& enclosing) {
    const Inside inside(enclosing, dictionary.identity());
    out.concat(u'(');
    const container::Vector<Symbol> keys = orderedKeys(dictionary, form);
    bool first = true;
    for (const Symbol& key : keys) {
        if (enclosing.stop(out)) return;
        if (!first) out.concat(u' ');
        first = false;
        const String keyText = key.toString();
        if (isIdentifier(keyText)) {
            out.concat(keyText);
            out.concat(u": ");
        } else {
            out.concat(u'\'');
            appendEscaped(out, keyText.text());
            out.concat(u"' ");
        }
        const Token* value = dictionary.lookup(key);
        if (value) appendToken(out, *value, form, enclosing);
    }
    if (enclosing.full) return;
    out.concat(u')');
}

void appendToken(String& out, const Token& token, Form form, Enclosing& enclosing) {
    if (enclosing.stop(out)) return;
    switch (token.type()) {
    case TYPE_NUM: appendNumber(out, token.number()); break;
    case TYPE_STRING:
        out.concat(u'"');
        appendEscaped(out, token.string().text());
        out.concat(u'"');
        break;
    case TYPE_SYMBOL:
        if (token.isExecutable()) {
            out.concat(token.symbol().text());
        } else {
            out.concat(u'\'');
            out.concat(token.symbol().text());
            out.concat(u'\'');
        }
        break;
    case TYPE_ARRAY: {
        const Array& array = token.array();
        if (enclosing.atDepthBound() || enclosing.holds(array)) {
            appendRepeated(out, token);
            break;
        }
        const Inside inside(enclosing, array.identity());
        out.concat(token.isExecutable() ? u'{' : u'[');
        for (unsigned i = 0; i < array.size(); ++i) {
            if (enclosing.stop(out)) return;
            if (i) out.concat(u' ');
            appendToken(out, array.get(i), form, enclosing);
        }
        if (enclosing.full) return;
        out.concat(token.isExecutable() ? u'}' : u']');
        break;
    }
    case TYPE_DICT:
        if (enclosing.atDepthBound() || enclosing.holds(token.dictionary()))
            appendRepeated(out, token);
        else
            appendDictionary(out, token.dictionary(), form, enclosing);
        break;
    case TYPE_BUILTIN: out.concat(u"<<BUILTIN>>"); break;
    case TYPE_ERROR: out.concat(u"<<ERROR>>"); break;
    default: out.concat(u"<<INTERNAL ERROR>>"); break;
    }
}

void appendPretty(String& out, const Token& token, int level, Enclosing& enclosing) {
    if (enclosing.stop(out)) return;
    const bool container = token.type() == TYPE_ARRAY || token.type() == TYPE_DICT;
    const bool repeated = (container && enclosing.atDepthBound()) ||
                          (token.type() == TYPE_ARRAY && enclosing.holds(token.array())) ||
                          (token.type() == TYPE_DICT && enclosing.holds(token.dictionary()));
    if (repeated) {
        indentString(out, level);
        appendRepeated(out, token);
        return;
    }
    switch (token.type()) {
    case TYPE_ARRAY: {
        const Array& array = token.array();
        const Inside inside(enclosing, array.identity());
        indentString(out, level);
        out.concat(token.isExecutable() ? u'{' : u'[');
        out.concat(u'\n');
        for (unsigned i = 0; i < array.size(); ++i) {
            if (enclosing.stop(out)) return;
            appendPretty(out, array.get(i), level + 1, enclosing);
            if (enclosing.full) return;
            out.concat(u'\n');
        }
        indentString(out, level);
        out.concat(token.isExecutable() ? u'}' : u']');
        break;
    }
    case TYPE_DICT: {
        const Dictionary& dictionary = token.dictionary();
        const Inside inside(enclosing, dictionary.identity());
        indentString(out, level);
        out.concat(u"(\n");
        container::Vector<Symbol> keys = dictionary.keyVector();
        sortSymbols(keys);
        for (const Symbol& key : keys) {
            if (enclosing.stop(out)) return;
            indentString(out, level + 1);
            const String keyText = key.toString();
            if (isIdentifier(keyText)) {
                out.concat(keyText);
                out.concat(u':');
            } else {
                out.concat(u'\'');
                out.concat(keyText);
                out.concat(u'\'');
            }
            const Token* value = dictionary.lookup(key);
            if (!value) value = &token;   // unreachable: every listed key is present
            if (value->type() == TYPE_ARRAY || value->type() == TYPE_DICT) {
                out.concat(u'\n');
                appendPretty(out, *value, level + 1, enclosing);
                if (enclosing.full) return;
                out.concat(u'\n');
            } else {
                out.concat(u' ');
                appendToken(out, *value, Form::Display, enclosing);
                if (enclosing.full) return;
                out.concat(u'\n');
            }
        }
        indentString(out, level);
        out.concat(u')');
        break;
    }
    default:
        indentString(out, level);
        appendToken(out, token, Form::Display, enclosing);
        break;
    }
}

}  // namespace

String Token::toString() const {
    String out(u"");
    Enclosing enclosing;
    appendToken(out, *this, Form::Plain, enclosing);
    return out;
}

String shortText(const Token& token) {
    String out(u"");
    Enclosing enclosing;
    if (enclosing.limit > SHORT_TEXT_CHARS) enclosing.limit = SHORT_TEXT_CHARS;
    appendToken(out, token, Form::Plain, enclosing);
    return out;
}

String Token::toDisplayString() const {
    String out(u"");
    Enclosing enclosing;
    appendToken(out, *this, Form::Display, enclosing);
    return out;
}

String Token::toPrettyString(int level) const {
    String out(u"");
    Enclosing enclosing;
    appendPretty(out, *this, level, enclosing);
    return out;
}

bool isIdentifier(const String& text) {
    const unsigned n = text.numChars();
    if (n == 0) return false;
    auto isLetter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    if (!isLetter(text.charAt(0))) return false;
    for (unsigned i = 1; i < n; ++i) {
        const char16_t c = text.charAt(i);
        if (!isLetter(c) && !(c >= u'0' && c <= u'9') && c != u'_') return false;
    }
    return true;
}

void indentString(String& text, int level) {
    for (int i = 0; i < level; ++i) text.concat(u"    ");
}

}  // namespace bang
