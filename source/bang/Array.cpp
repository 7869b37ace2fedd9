#include "bang/Array.h"

#include <cstdint>
#include <utility>

#include "bang/SharedBody.h"
#include "bang/SmallBlocks.h"
#include "error/OutOfMemory.h"
#include "error/XAssert.h"

namespace bang {

namespace {

#if defined(MAROVA2_POSTCARD_BUILD)
Symbol noFileSymbol() {
    static const Symbol symbol(u"<no file>");
    return symbol;
}
#endif

Array::Representation* newRepresentation(unsigned n) {
    auto* rep = small_blocks::make<Array::Representation>();
    rep->m_capacity = n;
    rep->m_size = n;
    rep->m_elems = n ? new Token[n] : nullptr;
    rep->m_refCount = 1;
#if defined(MAROVA2_POSTCARD_BUILD)
    rep->m_sourceName = noFileSymbol();
#endif
    return rep;
}

void freeRepresentation(Array::Representation* rep) {
    delete[] rep->m_elems;
    small_blocks::destroy(rep);
}

}  // namespace

Array::Array() : m_rep(newRepresentation(0)) {}

Array::Array(unsigned n) : m_rep(newRepresentation(n)) {}

Array& Array::operator=(const Array& other) {
    shared_body::assign<Representation, freeRepresentation>(m_rep, other.m_rep);
    return *this;
}

void Array::freeBody(Representation* rep) { shared_body::freeInTurn(rep, &shared_body::freeThunk<Representation, freeRepresentation>); }

Token& Array::getTyped(unsigned index, TokenType type) {
    XASSERT(index < m_rep->m_size);
    XASSERT(m_rep->m_elems[index].type() == type);
    return m_rep->m_elems[index];
}

const Token& Array::getTyped(unsigned index, TokenType type) const {
    XASSERT(index < m_rep->m_size);
    XASSERT(m_rep->m_elems[index].type() == type);
    return m_rep->m_elems[index];
}

void Array::put(const Token& token, unsigned index) {
    XASSERT(index < m_rep->m_size);
    m_rep->m_elems[index] = token;
}

bool Array::holds(const Token* token) const {
    const auto address = reinterpret_cast<std::uintptr_t>(token);
    const auto first = reinterpret_cast<std::uintptr_t>(m_rep->m_elems);
    const auto last = reinterpret_cast<std::uintptr_t>(m_rep->m_elems + m_rep->m_capacity);
    return m_rep->m_elems && address >= first && address < last;
}

void Array::appendGrowing(const Token& token) {
    Representation* rep = m_rep;
    if (holds(&token)) {
        // The token lives in the block about to move.
        const Token held(token);
        grow();
        rep->m_elems[rep->m_size++] = held;
        return;
    }
    grow();
    rep->m_elems[rep->m_size++] = token;
}

void Array::appendGrowing(Token&& token) {
    Representation* rep = m_rep;
    if (holds(&token)) {
        Token held(std::move(token));
        grow();
        rep->m_elems[rep->m_size++].swap(held);
        return;
    }
    grow();
    rep->m_elems[rep->m_size++] = std::move(token);
}

void Array::appendArray(const Array& other) {
    // Both handles may share this body: count and read the elements as they
    // stood at the start, by index, since the block moves when it grows.
    Representation* source = other.m_rep;
    const std::uint32_t n = source->m_size;
    for (std::uint32_t i = 0; i < n; ++i) append(source->m_elems[i]);
}

void Array::removeUnordered(unsigned index) {
    XASSERT(index < m_rep->m_size);
    m_rep->m_elems[index] = m_rep->m_elems[m_rep->m_size - 1];
    removeLast();
}

void Array::reserve(unsigned n) {
    Representation* rep = m_rep;
    Token* block = n ? new Token[n] : nullptr;
    const std::uint32_t kept = rep->m_size < n ? rep->m_size : n;
    for (std::uint32_t i = 0; i < kept; ++i) block[i] = rep->m_elems[i];
    Token* old = rep->m_elems;
    rep->m_elems = block;
    rep->m_capacity = n;
    rep->m_size = kept;
    delete[] old;
}

void Array::grow() {
    Representation* rep = m_rep;
    // The element count is 32-bit: capacities double up to 2^31.
    if (rep->m_capacity > 0x7FFFFFFFu) error::outOfMemory("bang::Array (more than 2^31 elements)", 0);
    const std::uint32_t capacity = rep->m_capacity == 0 ? 2 : rep->m_capacity * 2;
    Token* block = new Token[capacity];
    for (std::uint32_t i = 0; i < rep->m_size; ++i) block[i].swap(rep->m_elems[i]);
    Token* old = rep->m_elems;
    rep->m_elems = block;
    rep->m_capacity = capacity;
    delete[] old;
}

#if defined(MAROVA2_POSTCARD_BUILD)
void Array::setSource(Symbol name, int line) {
    m_rep->m_sourceName = name;
    m_rep->m_line = line;
}
#endif

}  // namespace bang
