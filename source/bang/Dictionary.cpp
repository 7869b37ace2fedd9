/*
 * Implements the shared-body symbol hash table: handles point to a reference-counted
 * Representation of bucket chains. Copies share that body, and it is released through the
 * shared_body helpers with freeRepresentation as the deleter. Every allocation and free of
 * buckets, nodes and bodies is reported to the memory counter, so made and freed counts balance.
 * Adding or dropping a key, or moving a handle to another body, bumps the global key-change
 * counter, while replacing an existing key's value does not. Growth is driven by the number of
 * non-empty buckets rather than the number of keys.
 */
#include "bang/Dictionary.h"

#include <algorithm>

#include "bang/SharedBody.h"
#include "bang/ShortText.h"
#include "error/MemoryCount.h"
#include "error/XAssert.h"

namespace bang {

namespace {
// With 11 buckets and threshold 5, the sixth non-empty bucket triggers the first growth, to 22
// buckets.
constexpr std::uint32_t INITIAL_BUCKETS = 11;
constexpr std::uint32_t INITIAL_THRESHOLD = 5;

// The blocks of a body, each counted toward the thread's memory count.
Dictionary::Node** newBuckets(std::uint32_t count) {
    error::countBlockMade(count * sizeof(Dictionary::Node*));
    // The trailing () zero-fills the array, so every bucket starts as an empty chain.
    return new Dictionary::Node*[count]();
}

void deleteBuckets(Dictionary::Node** buckets, std::uint32_t count) {
    error::countBlockFreed(count * sizeof(Dictionary::Node*));
    delete[] buckets;
}

void deleteNode(Dictionary::Node* node) {
    error::countBlockFreed(sizeof(Dictionary::Node));
    delete node;
}
}  // namespace

// Starts at 1: a look-up remembered with 0 is never current.
std::uint64_t g_dictionaryKeyChanges = 1;

std::uint32_t hashSymbol(Symbol key, std::uint32_t bucketCount) { return mixSymbolAddress(key) % bucketCount; }

// ---- bodies ------------------------------------------------------------------

Dictionary::Representation* Dictionary::newRepresentation(std::uint32_t bucketCount) {
    error::countBlockMade(sizeof(Representation));
    auto* rep = new Representation;
    rep->m_buckets = newBuckets(bucketCount);
    rep->m_bucketCount = bucketCount;
    rep->m_usedBuckets = 0;
    rep->m_threshold = INITIAL_THRESHOLD;
    rep->m_protected = 0;
    rep->m_refCount = 1;
    return rep;
}

void Dictionary::freeRepresentation(Representation* rep) {
    // Each chain is walked by saving next before freeing the node, since the link cannot be read
    // once the node is deleted.
    for (std::uint32_t i = 0; i < rep->m_bucketCount; ++i) {
        Node* node = rep->m_buckets[i];
        while (node) {
            Node* next = node->m_next;
            deleteNode(node);
            node = next;
        }
    }
    deleteBuckets(rep->m_buckets, rep->m_bucketCount);
    error::countBlockFreed(sizeof(Representation));
    delete rep;
}

Dictionary::Dictionary() : m_rep(newRepresentation(INITIAL_BUCKETS)) {}

Dictionary::Dictionary(const Dictionary& other) : m_rep(shared_body::share(other.m_rep)) {}

Dictionary& Dictionary::operator=(const Dictionary& other) {
    // Only a real switch of body counts as a key change; assigning a handle its own body keeps
    // remembered look-ups valid.
    if (m_rep != other.m_rep) noteDictionaryKeyChange();
    shared_body::assign<Representation, freeRepresentation>(m_rep, other.m_rep);
    return *this;
}

Dictionary::~Dictionary() { releaseRep(); }

void Dictionary::releaseRep() { shared_body::release<Representation, freeRepresentation>(m_rep); }

// ---- look-up -----------------------------------------------------------------

Dictionary::Node* Dictionary::findNode(Symbol key) const {
    // Keys in a chain are compared by Symbol identity, so two keys with equal text match only when
    // they are the same interned symbol.
    for (Node* node = m_rep->m_buckets[hashSymbol(key, m_rep->m_bucketCount)]; node; node = node->m_next)
        if (node->m_key == key) return node;
    return nullptr;
}

Token* Dictionary::lookup(Symbol key) {
    Node* node = findNode(key);
    return node ? &node->m_value : nullptr;
}

const Token* Dictionary::lookup(Symbol key) const {
    const Node* node = findNode(key);
    return node ? &node->m_value : nullptr;
}

#if MAROVA2_ASSERTIONS
namespace {
String typeMismatchText(Symbol key, const Token& value, TokenType type) {
    const String shown = shortText(value);
    String text = key.toString();
    text.concat(u": ");
    text.concat(shown);
    text.concat(u".\nValue ");
    text.concat(shown);
    text.concat(u" is type '");
    text.concat(typeName(value.type()));
    text.concat(u"', should be type '");
    text.concat(typeName(type));
    text.concat(u"'.");
    return text;
}
}  // namespace
#endif

const Token* Dictionary::lookupTyped(Symbol key, TokenType type) const {
    const Token* value = lookup(key);
    if (!value) return nullptr;
#if MAROVA2_ASSERTIONS
    // Only the assertion build checks the type; in other builds a mismatched value is returned
    // unchecked.
    if (value->type() != type) {
        const String text = typeMismatchText(key, *value, type);
        XASSERT_MESSAGE(value->type() == type, text.text());
    }
#endif
    return value;
}

Token* Dictionary::lookupTyped(Symbol key, TokenType type) {
    // The mutable overload reuses the const one and strips const from its result, which is valid
    // because this object is not const.
    return const_cast<Token*>(static_cast<const Dictionary*>(this)->lookupTyped(key, type));
}

const Token* Dictionary::lookupTypedByName(const char16_t* key, TokenType type) const {
    return lookupTyped(Symbol(key), type);
}

Token* Dictionary::lookupTypedByName(const char16_t* key, TokenType type) {
    return lookupTyped(Symbol(key), type);
}

// ---- change ------------------------------------------------------------------

bool Dictionary::insert(Symbol key, const Token& value) {
    Representation* rep = m_rep;
    const std::uint32_t index = hashSymbol(key, rep->m_bucketCount);
    // An existing key is searched for first, so replacing its value works even on a protected body
    // and causes no key-change bump.
    for (Node* node = rep->m_buckets[index]; node; node = node->m_next) {
        if (node->m_key == key) {
            node->m_value = value;
            return true;
        }
    }
    if (rep->m_protected) return false;
    noteDictionaryKeyChange();
    error::countBlockMade(sizeof(Node));
    Node* node = new Node{key, value, rep->m_buckets[index]};
    // Only a chain going from empty to non-empty raises the used-bucket count; collisions add
    // nodes without raising it.
    if (!rep->m_buckets[index]) ++rep->m_usedBuckets;
    rep->m_buckets[index] = node;
    if (rep->m_usedBuckets > rep->m_threshold) grow();
    return true;
}

void Dictionary::grow() {
    // The links move into the new buckets in the order a fresh insert of each
    // would give (old buckets in index order, each chain from its head), without
    // copying their values.
    Representation* rep = m_rep;
    Node** oldBuckets = rep->m_buckets;
    const std::uint32_t oldCount = rep->m_bucketCount;
    // Doubling from 11 gives 22, 44, 88 buckets; the threshold becomes half the new count, so a
    // 22-bucket table grows once 12 buckets are non-empty.
    const std::uint32_t count = oldCount * 2;
    Node** buckets = newBuckets(count);
    std::uint32_t used = 0;
    for (std::uint32_t i = 0; i < oldCount; ++i) {
        Node* node = oldBuckets[i];
        while (node) {
            Node* next = node->m_next;
            const std::uint32_t index = hashSymbol(node->m_key, count);
            if (!buckets[index]) ++used;
            node->m_next = buckets[index];
            buckets[index] = node;
            node = next;
        }
    }
    deleteBuckets(oldBuckets, oldCount);
    rep->m_buckets = buckets;
    rep->m_bucketCount = count;
    rep->m_usedBuckets = used;
    rep->m_threshold = count / 2;
}

bool Dictionary::remove(Symbol key) {
    Representation* rep = m_rep;
    const std::uint32_t index = hashSymbol(key, rep->m_bucketCount);
    Node** link = &rep->m_buckets[index];
    while (*link) {
        Node* node = *link;
        if (node->m_key == key) {
            noteDictionaryKeyChange();
            *link = node->m_next;
            // The bucket head is read again here: it is null only when the removed node was the
            // chain's last, and only then does a bucket become empty.
            if (!rep->m_buckets[index]) --rep->m_usedBuckets;
            deleteNode(node);
            return true;
        }
        link = &node->m_next;
    }
    return false;
}

void Dictionary::clear() {
    // An empty dictionary keeps its body, so other handles sharing it stay attached and no key
    // change is noted.
    if (isEmpty()) return;
    noteDictionaryKeyChange();
    releaseRep();
    // Other handles sharing the old body keep it with its keys; only this handle sees the fresh,
    // unprotected 11-bucket body.
    m_rep = newRepresentation(INITIAL_BUCKETS);
}

void Dictionary::merge(const Dictionary& other) {
    // Merging a body into itself would only rewrite each value with itself, so it is skipped.
    if (m_rep == other.m_rep) return;
    insertAll(other);
}

void Dictionary::insertAll(const Dictionary& other) {
    // Keep the other body alive while we insert (it may be held only by a
    // value about to be replaced).
    const Dictionary source(other);
    for (const Node& node : source) insert(node.m_key, node.m_value);
}

// ---- keys --------------------------------------------------------------------

Array Dictionary::keys() const {
    Array result;
    // The true argument makes each key an executable symbol token, unlike the literal form that
    // symbolToToken produces.
    for (const Node& node : *this) result.append(Token(node.m_key, true));
    return result;
}

container::Vector<Symbol> Dictionary::keyVector() const {
    container::Vector<Symbol> result;
    for (const Node& node : *this) result.put(node.m_key);
    return result;
}

// ---- key lists -----------------------------------------------------------------

void sortSymbols(container::Vector<Symbol>& symbols) {
    // Merge sort (stable, n log n: a dictionary read from a file may hold
    // hundreds of thousands of keys).
    Symbol* data = symbols.data();
    std::stable_sort(data, data + symbols.size(), [](const Symbol& a, const Symbol& b) {
        return string::compareText(a.text(), b.text()) == 0;
    });
}

void filterSymbolsByWords(container::Vector<Symbol>& symbols, const String& filter) {
    if (filter.numChars() == 0 || symbols.isEmpty()) return;
    container::Vector<String> words;
    string::split(filter.lowerCase(), String(u" ,"), words);
    if (words.isEmpty()) return;
    unsigned i = 0;
    while (i < symbols.size()) {
        // Each symbol is lower-cased like the filter words, so the match ignores case.
        const String text = symbols.get(i).toString().lowerCase();
        bool keep = true;
        for (const String& word : words) {
            if (text.indexOf(word.text()) < 0) {
                keep = false;
                break;
            }
        }
        // Index i advances only when the symbol is kept, because removeAtUnordered leaves another
        // symbol in slot i that still needs checking.
        if (keep)
            ++i;
        else
            symbols.removeAtUnordered(i);
    }
}

}  // namespace bang
