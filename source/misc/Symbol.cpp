#include "misc/Symbol.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "error/MemoryCount.h"
#include "error/XAssert.h"
#include "platform/Text.h"

namespace {

// Constant-initialised, so the first static Symbol of any translation unit finds
// it null and creates the table whatever the initialisation order.
SymbolSet* s_symbolSet = nullptr;

SymbolSet& symbolSet() {
    if (!s_symbolSet) s_symbolSet = new SymbolSet();
    return *s_symbolSet;
}

}  // namespace

// ---- Symbol ------------------------------------------------------------------

Symbol::Symbol(const char16_t* text) : m_text(symbolSet().create(text)) {}

void Symbol::fromText(Symbol& out, const char16_t* text) { out.m_text = symbolSet().create(text); }

Symbol Symbol::empty() {
    static const Symbol emptySymbol(u"");
    return emptySymbol;
}

String Symbol::toString() const { return m_text ? String(m_text) : String(); }

String Symbol::toNonNullString() const { return m_text ? String(m_text) : String(u""); }

void Symbol::destroySymbolSet() {
    delete s_symbolSet;
    s_symbolSet = nullptr;
}

// ---- SymbolSet ---------------------------------------------------------------

SymbolSet::SymbolSet() : m_chains(new Link*[SIZE]()) {}

SymbolSet::~SymbolSet() {
    for (int i = 0; i < SIZE; ++i) {
        Link* link = m_chains[i];
        while (link) {
            Link* next = link->m_next;
            ::operator delete(link);
            link = next;
        }
    }
    delete[] m_chains;
}

namespace {

// The chain index; with `Size` a constant the compiler turns both remainders
// into multiplications, which interning every symbol of a script file feels.
template <class Size>
int chainIndex(const char16_t* key, Size size) {
    int m = 31415;
    int r = 0;
    for (const char16_t* p = key; *p; ++p) {
        r = (m * r + *p) % size;
        m = (m * 27183) % (size - 1);
    }
    return r;
}

}  // namespace

int SymbolSet::hash(const char16_t* key, int size) {
    XASSERT(key);
    if (size == SIZE) return chainIndex(key, std::integral_constant<int, SIZE>());
    return chainIndex(key, size);
}

bool SymbolSet::Link::holds(const char16_t* name) const {
    XASSERT(m_key);
    return m_key[0] == name[0] && platform::compareText(m_key, name) == 0;
}

const char16_t* SymbolSet::create(const char16_t* name) {
    XASSERT(name);
    const int size = SIZE;
    int h = hash(name, size);
    XASSERT(h >= 0 && h < size);
    for (Link* link = m_chains[h]; link; link = link->m_next) {
        if (link->holds(name)) return link->m_key;
    }
    std::size_t length = platform::textLength(name);
    // The link and its text in one block, the text right after the link: a
    // look-up walking the chain finds both in one place.
    void* block = ::operator new(sizeof(Link) + (length + 1) * sizeof(char16_t));
    auto* key = reinterpret_cast<char16_t*>(static_cast<unsigned char*>(block) + sizeof(Link));
    std::memcpy(key, name, (length + 1) * sizeof(char16_t));
    m_chains[h] = new (block) Link{key, m_chains[h]};
    // Interned for good: what a run interns counts toward what it builds.
    error::countBlockMade((length + 1) * sizeof(char16_t) + sizeof(Link));
    return key;
}
