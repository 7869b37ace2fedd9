/*
 * Implements bang::Array as a handle to a reference-counted representation holding a size, a
 * capacity and one block of Tokens. Representations come from small_blocks, and element blocks are
 * counted by capacity through the error accounting. Appending doubles a full block and guards
 * against a token that lives in the block being moved; reserve resizes the block exactly.
 */
#include "bang/Array.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "bang/SharedBody.h"
#include "bang/SmallBlocks.h"
#include "error/MemoryCount.h"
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

// A block of n error tokens (null for none). Memory that runs out ends the
// program with one "out of memory" line, as a text that cannot grow does.
Token* newElements(std::uint32_t n) {
    // Zero elements means no block at all, so an empty array holds a null pointer.
    if (n == 0) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(Token);
    // allocationRefused lets the memory accounting turn a request down, which ends in the same
    // outOfMemory call.
    Token* block = error::allocationRefused(bytes) ? nullptr : new (std::nothrow) Token[n];
    if (!block) error::outOfMemory("bang::Array", bytes);
    error::countBlockMade(bytes);
    return block;
}

void deleteElements(Token* block, std::uint32_t n) {
    if (!block) return;
    // Counted by capacity, the same n that newElements was given for this block.
    error::countBlockFreed(static_cast<std::size_t>(n) * sizeof(Token));
    delete[] block;
}

Array::Representation* newRepresentation(unsigned n) {
    auto* rep = small_blocks::make<Array::Representation>();
    rep->m_capacity = n;
    // A new array of n already has n elements, not just room for them.
    rep->m_size = n;
    rep->m_elems = newElements(n);
    rep->m_refCount = 1;
#if defined(MAROVA2_POSTCARD_BUILD)
    rep->m_sourceName = noFileSymbol();
#endif
    return rep;
}

void freeRepresentation(Array::Representation* rep) {
    deleteElements(rep->m_elems, rep->m_capacity);
    small_blocks::destroy(rep);
}

}  // namespace

Array::Array() : m_rep(newRepresentation(0)) {}

Array::Array(unsigned n) : m_rep(newRepresentation(n)) {}

Array& Array::operator=(const Array& other) {
    // Copying a handle shares the body; freeRepresentation is the function that releases one.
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
    // Checked against the capacity, not the size, so any slot of the block counts.
    return m_rep->m_elems && address >= first && address < last;
}

void Array::appendGrowing(const Token& token) {
    Representation* rep = m_rep;
    if (holds(&token)) {
        // The token lives in the block about to move.
        const Token held(token);
        grow();
        // rep stays valid because grow replaces the block, not the representation.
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
    // n is fixed first, so appending an array to itself doubles it once instead of running on.
    // source->m_elems is read anew each pass because append may move the block.
    for (std::uint32_t i = 0; i < n; ++i) append(source->m_elems[i]);
}

void Array::removeUnordered(unsigned index) {
    XASSERT(index < m_rep->m_size);
    // The last element fills the hole, so order is lost; removing the last index copies it onto
    // itself first.
    m_rep->m_elems[index] = m_rep->m_elems[m_rep->m_size - 1];
    removeLast();
}

void Array::reserve(unsigned n) {
    Representation* rep = m_rep;
    Token* block = newElements(n);
    // reserve can also shrink: size 5 with n 3 keeps the first 3, and n 0 leaves no block.
    const std::uint32_t kept = rep->m_size < n ? rep->m_size : n;
    for (std::uint32_t i = 0; i < kept; ++i) block[i] = rep->m_elems[i];
    Token* old = rep->m_elems;
    const std::uint32_t oldCapacity = rep->m_capacity;
    rep->m_elems = block;
    rep->m_capacity = n;
    rep->m_size = kept;
    deleteElements(old, oldCapacity);
}

void Array::grow() {
    Representation* rep = m_rep;
    // The element count is 32-bit: capacities double up to 2^31.
    if (rep->m_capacity > 0x7FFFFFFFu) error::outOfMemory("bang::Array (more than 2^31 elements)", 0);
    const std::uint32_t capacity = rep->m_capacity == 0 ? 2 : rep->m_capacity * 2;
    Token* block = newElements(capacity);
    // Swapped rather than copied, so the old block holds the new block's default tokens when it is
    // deleted.
    for (std::uint32_t i = 0; i < rep->m_size; ++i) block[i].swap(rep->m_elems[i]);
    Token* old = rep->m_elems;
    const std::uint32_t oldCapacity = rep->m_capacity;
    rep->m_elems = block;
    rep->m_capacity = capacity;
    deleteElements(old, oldCapacity);
}

#if defined(MAROVA2_POSTCARD_BUILD)
void Array::setSource(Symbol name, int line) {
    m_rep->m_sourceName = name;
    m_rep->m_line = line;
}
#endif

}  // namespace bang
