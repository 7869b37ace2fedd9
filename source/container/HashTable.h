#pragma once
// container::HashTable<K, V, Hash>: a chained hash table, a plain single-owner
// value type with deep copies.
//
// It starts with 11 chains and doubles them (11, 22, 44 ...) when the number of
// NON-EMPTY chains exceeds half the chain count (5 at the start); long chains of
// colliding keys therefore never cause growth. A new key goes to the head of its
// chain.
//
// Iteration (range-for over the nodes, keys(), values()) takes the chains in
// index order, each from its head, i.e. from the most recently inserted key of
// the chain to the oldest. With Symbol and pointer keys that order follows memory
// addresses and differs between runs: callers that need an order sort the keys.
// Removing or inserting while iterating is not supported.
//
// The table never deletes what pointer values point to, except in deleteAllValues.

#include <cstdint>
#include <type_traits>

#include "container/Hash.h"
#include "container/Vector.h"

namespace container {

template <class K, class V, class H = Hash<K>>
class HashTable {
public:
    struct Node {
        K m_key;
        V m_value;
        Node* m_next;
    };

    // What find gives: the stored value for pointer-valued tables, the address
    // of the stored value otherwise; null when the key is absent.
    using FindResult = std::conditional_t<std::is_pointer_v<V>, V, V*>;
    using ConstFindResult = std::conditional_t<std::is_pointer_v<V>, V, const V*>;

    HashTable() { constructDefault(); }

    HashTable(const HashTable& other) { copyFrom(other); }

    HashTable& operator=(const HashTable& other) {
        if (this != &other) {
            destroy();
            copyFrom(other);
        }
        return *this;
    }

    virtual ~HashTable() { destroy(); }

    // ---- look-up and change ---------------------------------------------------
    // Sets the value of `key`: an existing key's value is replaced (an earlier
    // pointer value is not deleted).
    void insert(const K& key, const V& value) {
        std::uint32_t index = H{}(key) % m_bucketCount;
        for (Node* node = m_buckets[index]; node; node = node->m_next) {
            if (node->m_key == key) {
                node->m_value = value;
                return;
            }
        }
        link(new Node{key, value, nullptr}, index);
    }

    // For tables of bools used as sets.
    void insertFlag(const K& key)
        requires std::is_same_v<V, bool>
    {
        insert(key, true);
    }

    FindResult find(const K& key) {
        Node* node = findNode(key);
        if (!node) return nullptr;
        if constexpr (std::is_pointer_v<V>)
            return node->m_value;
        else
            return &node->m_value;
    }
    ConstFindResult find(const K& key) const {
        const Node* node = findNode(key);
        if (!node) return nullptr;
        if constexpr (std::is_pointer_v<V>)
            return node->m_value;
        else
            return &node->m_value;
    }

    // The address of the stored value, or null.
    V* findValue(const K& key) {
        Node* node = findNode(key);
        return node ? &node->m_value : nullptr;
    }
    const V* findValue(const K& key) const {
        const Node* node = findNode(key);
        return node ? &node->m_value : nullptr;
    }

    // The stored pointer, or null.
    V findPointer(const K& key) const
        requires std::is_pointer_v<V>
    {
        const Node* node = findNode(key);
        return node ? node->m_value : nullptr;
    }

    // Whether find gives a non-null result: a key stored with a null pointer
    // value counts as absent.
    bool containsKey(const K& key) const { return find(key) != nullptr; }

    // Unlinks and deletes the key's node; whether it was there.
    bool remove(const K& key) {
        std::uint32_t index = H{}(key) % m_bucketCount;
        Node** place = &m_buckets[index];
        while (Node* node = *place) {
            if (node->m_key == key) {
                *place = node->m_next;
                delete node;
                if (!m_buckets[index]) --m_occupied;
                return true;
            }
            place = &node->m_next;
        }
        return false;
    }

    // Deletes every node; the chain count stays.
    void clear() {
        for (std::uint32_t i = 0; i < m_bucketCount; ++i) {
            deleteChain(m_buckets[i]);
            m_buckets[i] = nullptr;
        }
        m_occupied = 0;
    }

    // Destroys every non-null value (through its virtual destructor), then clears.
    void deleteAllValues()
        requires std::is_pointer_v<V>
    {
        for (std::uint32_t i = 0; i < m_bucketCount; ++i)
            for (Node* node = m_buckets[i]; node; node = node->m_next)
                if (node->m_value) delete node->m_value;
        clear();
    }

    // New vectors of all keys or values in iteration order, capacity equal to size.
    Vector<K> keys() const {
        Vector<K> result(m_occupied);
        for (std::uint32_t i = 0; i < m_bucketCount; ++i)
            for (Node* node = m_buckets[i]; node; node = node->m_next) result.put(node->m_key);
        return Vector<K>(result);
    }

    Vector<V> values() const {
        Vector<V> result(m_occupied);
        for (std::uint32_t i = 0; i < m_bucketCount; ++i)
            for (Node* node = m_buckets[i]; node; node = node->m_next) result.put(node->m_value);
        return Vector<V>(result);
    }

    // ---- shape ------------------------------------------------------------------
    unsigned bucketCount() const { return m_bucketCount; }
    // Non-empty chains (not entries).
    unsigned occupied() const { return m_occupied; }
    unsigned threshold() const { return m_threshold; }
    // Entries; walks every chain.
    unsigned count() const {
        unsigned n = 0;
        for (std::uint32_t i = 0; i < m_bucketCount; ++i)
            for (Node* node = m_buckets[i]; node; node = node->m_next) ++n;
        return n;
    }
    bool isEmpty() const { return m_occupied == 0; }

    // ---- iteration over the nodes ------------------------------------------------
    template <class NodeType>
    class Walker {
    public:
        Walker(Node* const* buckets, std::uint32_t bucketCount, std::uint32_t index)
            : m_buckets(buckets), m_bucketCount(bucketCount), m_index(index), m_node(nullptr) {
            settle();
        }
        NodeType& operator*() const { return *m_node; }
        NodeType* operator->() const { return m_node; }
        Walker& operator++() {
            m_node = m_node->m_next;
            if (!m_node) {
                ++m_index;
                settle();
            }
            return *this;
        }
        bool operator==(const Walker& other) const { return m_node == other.m_node; }
        bool operator!=(const Walker& other) const { return m_node != other.m_node; }

    private:
        void settle() {
            while (!m_node && m_index < m_bucketCount) {
                m_node = m_buckets[m_index];
                if (!m_node) ++m_index;
            }
        }
        Node* const* m_buckets;
        std::uint32_t m_bucketCount;
        std::uint32_t m_index;
        Node* m_node;
    };

    Walker<Node> begin() { return Walker<Node>(m_buckets, m_bucketCount, 0); }
    Walker<Node> end() { return Walker<Node>(m_buckets, m_bucketCount, m_bucketCount); }
    Walker<const Node> begin() const { return Walker<const Node>(m_buckets, m_bucketCount, 0); }
    Walker<const Node> end() const { return Walker<const Node>(m_buckets, m_bucketCount, m_bucketCount); }

private:
    void constructDefault() {
        m_bucketCount = 11;
        m_buckets = new Node*[m_bucketCount]();
        m_occupied = 0;
        m_threshold = 5;
    }

    Node* findNode(const K& key) const {
        std::uint32_t index = H{}(key) % m_bucketCount;
        for (Node* node = m_buckets[index]; node; node = node->m_next)
            if (node->m_key == key) return node;
        return nullptr;
    }

    // Puts a node at the head of chain `index`; counts a newly occupied chain and
    // rehashes when the count exceeds the threshold.
    void link(Node* node, std::uint32_t index) {
        if (!m_buckets[index]) ++m_occupied;
        node->m_next = m_buckets[index];
        m_buckets[index] = node;
        if (m_occupied > m_threshold) rehash();
    }

    // Doubles the chains and puts every node in again: old chains in index order,
    // each from head to tail. A node put in may itself trigger a further doubling.
    void rehash() {
        Node** oldBuckets = m_buckets;
        std::uint32_t oldCount = m_bucketCount;
        m_bucketCount = oldCount * 2;
        m_buckets = new Node*[m_bucketCount]();
        m_occupied = 0;
        m_threshold = m_bucketCount / 2;
        for (std::uint32_t i = 0; i < oldCount; ++i) {
            Node* node = oldBuckets[i];
            while (node) {
                Node* next = node->m_next;
                link(node, H{}(node->m_key) % m_bucketCount);
                node = next;
            }
        }
        delete[] oldBuckets;
    }

    // Iterative, so a long chain cannot exhaust the stack.
    static void deleteChain(Node* node) {
        while (node) {
            Node* next = node->m_next;
            delete node;
            node = next;
        }
    }

    void destroy() {
        if (!m_buckets) return;
        for (std::uint32_t i = 0; i < m_bucketCount; ++i) deleteChain(m_buckets[i]);
        delete[] m_buckets;
        m_buckets = nullptr;
    }

    // Same chain count, same chains in the same order.
    void copyFrom(const HashTable& other) {
        m_bucketCount = other.m_bucketCount;
        m_buckets = new Node*[m_bucketCount]();
        m_occupied = other.m_occupied;
        m_threshold = other.m_threshold;
        for (std::uint32_t i = 0; i < m_bucketCount; ++i) {
            Node** tail = &m_buckets[i];
            for (Node* node = other.m_buckets[i]; node; node = node->m_next) {
                *tail = new Node{node->m_key, node->m_value, nullptr};
                tail = &(*tail)->m_next;
            }
        }
    }

    Node** m_buckets = nullptr;
    std::uint32_t m_bucketCount = 0;
    std::uint32_t m_occupied = 0;
    std::uint32_t m_threshold = 0;
};

}  // namespace container
