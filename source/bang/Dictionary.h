#pragma once
// bang::Dictionary: a chained hash table from Symbol to token, a handle on a
// shared, reference-counted body. Copies of the handle share the body; only
// clear() detaches a handle (it takes a new empty body when the old one holds
// keys).
//
// Keys hash by the address of their interned text (bang::hashSymbol) and
// compare by identity. A new key goes to the head of its bucket's chain. The
// table starts with 11 buckets and doubles when the number of NON-EMPTY buckets
// exceeds the threshold (5, then half the bucket count); it never shrinks.
//
// Iteration (keys, keyVector, merge, range-for) goes through the buckets in
// index order, each chain from the newest key to the oldest. That order follows
// memory addresses and differs between runs: sort the keys (bang::sortSymbols)
// wherever an order matters.

#include <cstdint>

#include "bang/Token.h"
#include "container/Vector.h"

namespace bang {

// The bucket of `key` among `bucketCount` buckets: the address of the interned
// text shifted right by 4 and mixed (mixSymbolAddress), modulo the count.
std::uint32_t hashSymbol(Symbol key, std::uint32_t bucketCount);
inline std::uint32_t mixSymbolAddress(Symbol key) {
    // The interned text's address, its low 4 bits dropped, spread over all 32
    // bits of the result (the high half of a 64-bit product). Multiplying the
    // address by a small odd number alone keeps the low bits that the allocator's
    // spacing fixes: with texts 32 bytes apart every key lands in an even bucket,
    // the used-bucket count never passes half and the table stops growing.
    const auto address = reinterpret_cast<std::uintptr_t>(key.text()) >> 4;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(address) * 0x9E3779B97F4A7C15ull) >> 32);
}

// How many times, in this process, a dictionary has gained or lost a key, a
// handle has moved to another body, or an interpreter's dictionary stack has
// changed: a name's binding (a value's place) found before stays valid while
// this count stays the same, whatever values are stored meanwhile.
extern std::uint64_t g_dictionaryKeyChanges;
inline std::uint64_t dictionaryKeyChanges() { return __atomic_load_n(&g_dictionaryKeyChanges, __ATOMIC_RELAXED); }
inline void noteDictionaryKeyChange() { __atomic_fetch_add(&g_dictionaryKeyChanges, 1, __ATOMIC_RELAXED); }

// The same hash for container::HashTable keyed by Symbol.
struct SymbolHash {
    std::uint32_t operator()(Symbol key) const { return mixSymbolAddress(key); }
};

class Dictionary {
public:
    struct Node {
        Symbol m_key;
        Token m_value;
        Node* m_next = nullptr;
    };

    struct Representation {
        Node** m_buckets = nullptr;
        std::uint32_t m_bucketCount = 0;
        std::uint32_t m_usedBuckets = 0;
        std::uint32_t m_threshold = 0;
        std::uint8_t m_protected = 0;
        std::int32_t m_refCount = 1;
    };

    // Walks the nodes in iteration order. Changing the dictionary while
    // walking is not supported (replacing the value of an existing key is).
    template <class NodeType>
    class BasicIterator {
    public:
        BasicIterator(Node* const* buckets, std::uint32_t bucketCount, std::uint32_t index)
            : m_buckets(buckets), m_bucketCount(bucketCount), m_index(index) {
            settle();
        }
        NodeType& operator*() const { return *m_node; }
        NodeType* operator->() const { return m_node; }
        BasicIterator& operator++() {
            m_node = m_node->m_next;
            if (!m_node) {
                ++m_index;
                settle();
            }
            return *this;
        }
        bool operator==(const BasicIterator& other) const { return m_node == other.m_node; }
        bool operator!=(const BasicIterator& other) const { return m_node != other.m_node; }

    private:
        void settle() {
            m_node = nullptr;
            while (m_index < m_bucketCount && !(m_node = m_buckets[m_index])) ++m_index;
        }
        Node* const* m_buckets;
        std::uint32_t m_bucketCount;
        std::uint32_t m_index;
        Node* m_node = nullptr;
    };
    using Iterator = BasicIterator<Node>;
    using ConstIterator = BasicIterator<const Node>;

    // A new empty body: 11 buckets, threshold 5, not protected.
    Dictionary();
    Dictionary(const Dictionary& other);
    Dictionary& operator=(const Dictionary& other);
    ~Dictionary();

    // Both handles share one body.
    bool operator==(const Dictionary& other) const { return m_rep == other.m_rep; }
    bool operator!=(const Dictionary& other) const { return m_rep != other.m_rep; }

    // The value stored under the key, or null.
    Token* lookup(Symbol key);
    const Token* lookup(Symbol key) const;
    // The same look-up for a key the caller expects to hold `type`. A value of
    // another type is returned as found (the postcard build asserts).
    Token* lookupTyped(Symbol key, TokenType type);
    const Token* lookupTyped(Symbol key, TokenType type) const;
    Token* lookupTypedByName(const char16_t* key, TokenType type);
    const Token* lookupTypedByName(const char16_t* key, TokenType type) const;

    // Stores a copy of the value under the key: an existing key's value is
    // replaced (also when protected); a new key is refused (false) when the
    // body is protected.
    bool insert(Symbol key, const Token& value);
    // True when the key was present and is now gone.
    bool remove(Symbol key);

    bool isEmpty() const { return m_rep->m_usedBuckets == 0; }
    // Detaches this handle onto a new empty body when it holds keys.
    void clear();

    // Inserts every pair of `other` in its iteration order; nothing when both
    // share one body.
    void merge(const Dictionary& other);
    // merge without the shared-body test.
    void insertAll(const Dictionary& other);

    // The keys as executable symbol tokens, in iteration order.
    Array keys() const;
    container::Vector<Symbol> keyVector() const;

    void setProtected(bool isProtected) { m_rep->m_protected = isProtected ? 1 : 0; }
    bool isProtected() const { return m_rep->m_protected != 0; }

    // The shape of the table (tests and diagnostics).
    unsigned bucketCount() const { return m_rep->m_bucketCount; }
    unsigned usedBuckets() const { return m_rep->m_usedBuckets; }
    unsigned threshold() const { return m_rep->m_threshold; }
    int refCount() const { return m_rep->m_refCount; }
    // The body's address, the same for every handle that shares it (a key for
    // sets of bodies).
    const void* identity() const { return m_rep; }

    Iterator begin() { return Iterator(m_rep->m_buckets, m_rep->m_bucketCount, 0); }
    Iterator end() { return Iterator(m_rep->m_buckets, m_rep->m_bucketCount, m_rep->m_bucketCount); }
    ConstIterator begin() const { return ConstIterator(m_rep->m_buckets, m_rep->m_bucketCount, 0); }
    ConstIterator end() const {
        return ConstIterator(m_rep->m_buckets, m_rep->m_bucketCount, m_rep->m_bucketCount);
    }

private:
    static Representation* newRepresentation(std::uint32_t bucketCount);
    static void freeRepresentation(Representation* rep);
    Node* findNode(Symbol key) const;
    void grow();
    void releaseRep();

    Representation* m_rep;
};

// Sorts by text, code unit by code unit (upper case before lower case); stable.
void sortSymbols(container::Vector<Symbol>& symbols);
// Keeps the symbols whose lower-cased text contains every word of the filter
// (lower-cased, split at blanks and commas); the survivors lose their order.
void filterSymbolsByWords(container::Vector<Symbol>& symbols, const String& filter);

}  // namespace bang
