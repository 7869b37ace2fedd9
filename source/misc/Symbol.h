#pragma once
// Symbol: an interned name. Every distinct text is stored once in the
// process-wide symbol table, and a Symbol is a pointer to that stored copy, so
// equality, hashing and copying cost one machine word. Texts are compared only
// when a Symbol is made from text.
//
// The table is created by the first Symbol made (static Symbol constants in any
// translation unit may be the first) and lives until the process ends.

#include "string/XString.h"

class Symbol {
public:
    // Never given a text: equals only another such Symbol.
    Symbol() = default;
    // Interns `text`.
    explicit Symbol(const char16_t* text);

    // Interns `text` into an existing Symbol.
    static void fromText(Symbol& out, const char16_t* text);
    // The Symbol of the empty text.
    static Symbol empty();

    bool operator==(const Symbol& other) const { return m_text == other.m_text; }
    bool operator!=(const Symbol& other) const { return m_text != other.m_text; }

    // The interned text, valid for the life of the process (null for a Symbol
    // that was never given a text).
    const char16_t* text() const { return m_text; }
    String toString() const;
    // As toString, but the empty text (never a null one) for a Symbol that was
    // never given a text: for messages and names built from the symbol.
    String toNonNullString() const;

    // The binary form of the symbol's text, as String::serialize writes it; a
    // Symbol without text and the empty symbol are the single byte 0. False (with
    // a log line) when a write fails.
    bool serialize(std::FILE* file) const;
    // Reads one binary form and interns it (width 0 gives Symbol::empty()). False
    // (with a log line, the Symbol unchanged) when the bytes run out before the
    // zero character or the width byte is not 0, 1 or 2.
    bool deserialize(std::FILE* file);
    bool deserialize(file::BufferBinary& buffer);

    // Frees the whole table; every Symbol made so far becomes invalid. The
    // programs never call it.
    static void destroySymbolSet();

private:
    const char16_t* m_text = nullptr;
};

// The symbol table behind Symbol: a fixed array of chains of interned texts.
// Used only by Symbol; declared here so its chain index can be checked.
class SymbolSet {
public:
    static constexpr int SIZE = 10007;

    SymbolSet();
    ~SymbolSet();
    SymbolSet(const SymbolSet&) = delete;
    SymbolSet& operator=(const SymbolSet&) = delete;

    // The interned copy of `name`, made on first request.
    const char16_t* create(const char16_t* name);

    // The chain index of `key` in a table of `size` chains.
    static int hash(const char16_t* key, int size);

private:
    struct Link {
        char16_t* m_key;
        Link* m_next;
        bool holds(const char16_t* name) const;
    };

    Link** m_chains;
};
