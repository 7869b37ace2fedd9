#pragma once
// bang::Array: an ordered sequence of tokens, a handle on a shared,
// reference-counted body. Copies of the handle share the body; a change made
// through one handle shows through all. The body is freed with the last handle
// (cycles are never freed).
//
// Growth: an append to a full array makes the capacity 2 (from 0) or doubles
// it, moving the elements over by swap. Slots past size() keep their last
// token until overwritten. When memory runs out for an element block the
// program ends with one "out of memory" line (error/OutOfMemory.h).
//
// Element access has no index or type check in the game; the postcard build
// asserts.

#include <cstdint>

#include "bang/Token.h"
#include "error/XAssert.h"

namespace bang {

class Array {
public:
    struct Representation {
        std::uint32_t m_capacity = 0;
        std::uint32_t m_size = 0;
        Token* m_elems = nullptr;
        std::int32_t m_refCount = 1;
#if defined(MAROVA2_POSTCARD_BUILD)
        // Where a procedure literal was written ("<no file>", 0 unless set).
        Symbol m_sourceName;
        int m_line = 0;
#endif
    };

    // An empty array.
    Array();
    // n error tokens (size and capacity n).
    explicit Array(unsigned n);
    Array(const Array& other) : m_rep(other.m_rep) { ++m_rep->m_refCount; }
    Array& operator=(const Array& other);
    ~Array() {
        if (--m_rep->m_refCount == 0) freeBody(m_rep);
    }

    // Both handles share one body.
    bool operator==(const Array& other) const { return m_rep == other.m_rep; }
    bool operator!=(const Array& other) const { return m_rep != other.m_rep; }

    unsigned size() const { return m_rep->m_size; }
    unsigned capacity() const { return m_rep->m_capacity; }
    // Handles sharing the body.
    int refCount() const { return m_rep->m_refCount; }
    // The body's address, the same for every handle that shares it (a key for
    // sets of bodies).
    const void* identity() const { return m_rep; }

    Token& get(unsigned index) {
        XASSERT(index < m_rep->m_size);
        return m_rep->m_elems[index];
    }
    const Token& get(unsigned index) const {
        XASSERT(index < m_rep->m_size);
        return m_rep->m_elems[index];
    }
    // The element, which the caller relies on having `type`.
    Token& getTyped(unsigned index, TokenType type);
    const Token& getTyped(unsigned index, TokenType type) const;

    // Slot `index` (below size()) becomes a copy of the token.
    void put(const Token& token, unsigned index);
    void append(const Token& token) {
        Representation* rep = m_rep;
        if (rep->m_size == rep->m_capacity) {
            appendGrowing(token);
            return;
        }
        rep->m_elems[rep->m_size++] = token;
    }
    // Takes the token's value over (the token becomes an error token).
    void append(Token&& token) {
        Representation* rep = m_rep;
        if (rep->m_size == rep->m_capacity) {
            appendGrowing(static_cast<Token&&>(token));
            return;
        }
        rep->m_elems[rep->m_size++] = static_cast<Token&&>(token);
    }
    // Appends the other's elements as they stood when the call began (also when
    // both share one body).
    void appendArray(const Array& other);

    Token& back() { return m_rep->m_elems[m_rep->m_size - 1]; }
    const Token& back() const { return m_rep->m_elems[m_rep->m_size - 1]; }
    // Drops the last element (its slot keeps the token).
    void removeLast() {
        if (m_rep->m_size > 0) --m_rep->m_size;
    }
    // Slot `index` takes a copy of the last element, then removeLast.
    void removeUnordered(unsigned index);
    // A new block of exactly n slots; the size is cut to n when larger.
    void reserve(unsigned n);

#if defined(MAROVA2_POSTCARD_BUILD)
    Symbol sourceName() const { return m_rep->m_sourceName; }
    int sourceLine() const { return m_rep->m_line; }
    void setSource(Symbol name, int line);
#endif

private:
    // Frees a body no handle holds any more (in turn: see SharedBody.h).
    static void freeBody(Representation* rep);
    bool holds(const Token* token) const;
    // append to a full array.
    void appendGrowing(const Token& token);
    void appendGrowing(Token&& token);
    void grow();

    Representation* m_rep;
};

}  // namespace bang
