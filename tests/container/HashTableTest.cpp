/*
 * Tests container::HashTable, a table of chains indexed by container::Hash modulo the bucket
 * count. Growth depends on the number of non-empty chains (occupied), not on the number of
 * entries. Once occupied exceeds the threshold, which is half the bucket count rounded down, the
 * bucket count doubles and the entries are re-inserted. The tests cover growth, removal, clearing,
 * iteration order, copies, String, Symbol and pointer keys, and pointer values. They also pin down
 * the hash functions themselves.
 */
#include "container/HashTable.h"

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "container/ContainerTesting.h"
#include "container/Hash.h"
#include "misc/Symbol.h"
#include "string/StringPrinters.h"
#include "string/XString.h"

namespace {

using container::Hash;
using container::HashTable;
using container::Vector;
using container_testing::items;

using UIntTable = HashTable<unsigned, int>;

// With the unsigned hash (key × 16161) the keys 0..10 fall into eleven different
// chains of the first table, and 0..21 into 22 different chains once it has 22;
// multiples of 11 all share chain 0 of the first table.

TEST(HashTable, StartsWithElevenChains) {
    // A new table has 11 chains and a threshold of 11/2 = 5.
    UIntTable t;
    EXPECT_EQ(t.bucketCount(), 11u);
    EXPECT_EQ(t.occupied(), 0u);
    EXPECT_EQ(t.threshold(), 5u);
    EXPECT_EQ(t.count(), 0u);
    EXPECT_EQ(t.find(1), nullptr);
}

TEST(HashTable, GrowsWhenTheSixthAndTwelfthChainsFill) {
    UIntTable t;
    std::vector<unsigned> buckets, occupied;
    for (unsigned key = 0; key < 13; ++key) {
        t.insert(key, static_cast<int>(key) * 2);
        buckets.push_back(t.bucketCount());
        occupied.push_back(t.occupied());
    }
    // Keys 0..4 fill five chains. The sixth key makes six occupied chains, above 5, so the table
    // doubles to 22 with threshold 11. The twelfth key makes 12 chains, above 11, and the table
    // goes to 44.
    EXPECT_EQ(buckets, (std::vector<unsigned>{11, 11, 11, 11, 11, 22, 22, 22, 22, 22, 22, 44, 44}));
    EXPECT_EQ(occupied, (std::vector<unsigned>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(t.threshold(), 22u);
    for (unsigned key = 0; key < 13; ++key) {
        ASSERT_NE(t.find(key), nullptr) << key;
        EXPECT_EQ(*t.find(key), static_cast<int>(key) * 2);
    }
}

TEST(HashTable, CollidingKeysNeverCauseGrowth) {
    UIntTable t;
    // Each multiple of 11 hashes to a multiple of 11, so all of them land in chain 0; occupied
    // stays at 1 and the table never grows, however long the chain gets.
    for (unsigned i = 0; i < 200; ++i) t.insert(i * 11, static_cast<int>(i));
    EXPECT_EQ(t.bucketCount(), 11u);
    EXPECT_EQ(t.occupied(), 1u);
    EXPECT_EQ(t.count(), 200u);
    for (unsigned i = 0; i < 200; ++i) ASSERT_EQ(*t.find(i * 11), static_cast<int>(i));
}

TEST(HashTable, GrowthDuringGrowth) {
    // Eleven chains of the 22-chain table, each holding keys that spread out over
    // the larger tables: the twelfth chain starts a doubling whose re-insertions
    // trigger further doublings.
    UIntTable t;
    for (unsigned key = 0; key < 6; ++key) t.insert(key, 0);
    ASSERT_EQ(t.bucketCount(), 22u);
    std::set<unsigned> chains;
    // These are the 11 chains of the 22-chain table that keys 0..10 occupy. Every key below 400
    // landing in one of them is added, so occupied stays at 11, equal to the threshold but not
    // over it.
    for (unsigned key = 0; key < 11; ++key) chains.insert(Hash<unsigned>{}(key) % 22);
    std::vector<unsigned> keys;
    for (unsigned key = 0; key < 400; ++key)
        if (chains.count(Hash<unsigned>{}(key) % 22)) keys.push_back(key);
    for (unsigned key : keys) t.insert(key, static_cast<int>(key));
    ASSERT_EQ(t.bucketCount(), 22u);
    ASSERT_EQ(t.occupied(), 11u);

    // Key 11 opens a twelfth chain. Each doubling's re-insertions open enough new chains to go
    // over the next threshold, until 704 chains hold every key in a chain of its own.
    t.insert(11, 11);
    EXPECT_EQ(t.bucketCount(), 704u);
    EXPECT_EQ(t.threshold(), 352u);
    EXPECT_EQ(t.count(), keys.size() + 1);
    EXPECT_EQ(t.occupied(), keys.size() + 1);
    for (unsigned key : keys) ASSERT_EQ(*t.find(key), static_cast<int>(key)) << key;
    EXPECT_EQ(*t.find(11), 11);
}

TEST(HashTable, ReplacingKeepsTheCounts) {
    UIntTable t;
    t.insert(0, 1);
    t.insert(11, 2);
    t.insert(3, 3);
    // Replacing a key changes only its value: 11 shares chain 0 with 0, so there are three entries
    // in two chains.
    t.insert(11, 20);
    EXPECT_EQ(t.count(), 3u);
    EXPECT_EQ(t.occupied(), 2u);
    EXPECT_EQ(*t.find(11), 20);
    EXPECT_EQ(*t.find(0), 1);
}

TEST(HashTable, ClearKeepsTheChainsAndGrowsAgain) {
    UIntTable t;
    for (unsigned key = 0; key < 5; ++key) t.insert(key, 0);
    // Clearing empties the chains but keeps the bucket count, and with it the threshold, so the
    // next growth comes at the same occupancy as before.
    t.clear();
    EXPECT_EQ(t.count(), 0u);
    EXPECT_EQ(t.occupied(), 0u);
    EXPECT_EQ(t.find(1), nullptr);
    for (unsigned key = 5; key < 10; ++key) t.insert(key, 0);
    EXPECT_EQ(t.bucketCount(), 11u);
    t.insert(10, 0);
    EXPECT_EQ(t.bucketCount(), 22u);

    t.clear();
    EXPECT_EQ(t.bucketCount(), 22u);
    EXPECT_EQ(t.threshold(), 11u);
    for (unsigned key = 0; key < 11; ++key) t.insert(key, 0);
    EXPECT_EQ(t.bucketCount(), 22u);
    t.insert(11, 0);
    EXPECT_EQ(t.bucketCount(), 44u);
}

TEST(HashTable, Remove) {
    UIntTable t;
    t.insert(0, 1);
    t.insert(11, 2);
    t.insert(22, 3);
    t.insert(1, 4);
    EXPECT_EQ(t.occupied(), 2u);
    // Chain 0 holds 22, 11, 0 from head to end, since the newest entry is at the head.
    EXPECT_TRUE(t.remove(11));   // the middle of a chain
    EXPECT_FALSE(t.remove(11));
    EXPECT_EQ(t.occupied(), 2u);
    EXPECT_TRUE(t.remove(22));   // its head
    EXPECT_TRUE(t.remove(0));    // its last node: the chain is empty now
    EXPECT_EQ(t.occupied(), 1u);
    EXPECT_EQ(t.find(0), nullptr);
    EXPECT_EQ(*t.find(1), 4);
    EXPECT_FALSE(t.remove(5));

    for (unsigned key = 0; key < 6; ++key) t.insert(key, 0);
    for (unsigned key = 0; key < 6; ++key) t.remove(key);
    // Removal never shrinks the table: after filling six chains and emptying them again, the 22
    // chains and threshold 11 stay.
    EXPECT_EQ(t.bucketCount(), 22u);
    EXPECT_EQ(t.threshold(), 11u);
}

TEST(HashTable, IterationOrderIsChainByChainNewestFirst) {
    UIntTable t;
    // Chain 0: 0 then 11; chain 1: 6; chain 2: 1.
    t.insert(1, 10);
    t.insert(6, 60);
    t.insert(0, 0);
    t.insert(11, 110);
    // keys() walks the chains from index 0 upward and each chain from its newest entry, and
    // allocates exactly the number of entries.
    Vector<unsigned> keys = t.keys();
    EXPECT_EQ(items(keys), (std::vector<unsigned>{11, 0, 6, 1}));
    EXPECT_EQ(keys.capacity(), keys.size());
    EXPECT_EQ(items(t.values()), (std::vector<int>{110, 0, 60, 10}));

    std::vector<unsigned> walked;
    for (const auto& node : t) walked.push_back(node.m_key);
    EXPECT_EQ(walked, (std::vector<unsigned>{11, 0, 6, 1}));
    // Range-for yields the nodes themselves, so writing m_value changes the stored entry.
    for (auto& node : t) node.m_value += 1;
    EXPECT_EQ(*t.find(6), 61);

    UIntTable empty;
    EXPECT_TRUE(empty.keys().isEmpty());
    EXPECT_TRUE(empty.begin() == empty.end());
}

TEST(HashTable, CopiesAreDeepAndKeepTheOrder) {
    HashTable<unsigned, String> t;
    for (unsigned key = 0; key < 30; ++key) t.insert(key, string::fromInt(static_cast<int>(key)));
    HashTable<unsigned, String> copy(t);
    // A copy has the same bucket count and chain layout, so its keys come in the same order; later
    // changes to the source do not reach it.
    EXPECT_EQ(copy.bucketCount(), t.bucketCount());
    EXPECT_EQ(copy.occupied(), t.occupied());
    EXPECT_EQ(items(copy.keys()), items(t.keys()));
    t.insert(3, String(u"changed"));
    t.remove(4);
    EXPECT_EQ(*copy.find(3), String(u"3"));
    ASSERT_NE(copy.find(4), nullptr);

    HashTable<unsigned, String> assigned;
    assigned.insert(100, String(u"gone"));
    assigned = t;
    EXPECT_EQ(assigned.find(100), nullptr);
    EXPECT_EQ(*assigned.find(3), String(u"changed"));
    // Assigning a table to itself keeps its 29 entries: 30 keys with key 4 removed.
    assigned = assigned;
    EXPECT_EQ(assigned.count(), 29u);
}

TEST(HashTable, StringKeysMatchByText) {
    HashTable<String, int> t;
    t.insert(String(u"apple"), 1);
    t.insert(String(u"pear"), 2);
    // String keys hash and compare by their text, so a string built by concatenation finds the
    // entry, a key differing in case does not, and inserting an equal text replaces the value.
    String key(u"app");
    key.concat(u"le");
    ASSERT_NE(t.find(key), nullptr);
    EXPECT_EQ(*t.find(key), 1);
    EXPECT_EQ(t.find(String(u"Apple")), nullptr);
    t.insert(key, 10);
    EXPECT_EQ(t.count(), 2u);
    EXPECT_EQ(*t.find(String(u"apple")), 10);
    // The unallocated and the empty String are the same key.
    t.insert(String(), 5);
    EXPECT_EQ(*t.find(String(u"")), 5);
}

TEST(HashTable, SymbolKeysMatchByIdentity) {
    HashTable<Symbol, int> t;
    t.insert(Symbol(u"speed"), 3);
    EXPECT_EQ(*t.find(Symbol(u"speed")), 3);
    EXPECT_EQ(t.find(Symbol(u"Speed")), nullptr);
    EXPECT_TRUE(t.containsKey(Symbol(u"speed")));
    EXPECT_FALSE(t.containsKey(Symbol(u"other")));

    HashTable<Symbol, bool> set;
    // insertFlag stores true under the key.
    set.insertFlag(Symbol(u"seen"));
    ASSERT_NE(set.find(Symbol(u"seen")), nullptr);
    EXPECT_TRUE(*set.find(Symbol(u"seen")));
}

struct Definition {
    static int destroyed;
    explicit Definition(int v) : value(v) {}
    virtual ~Definition() { ++destroyed; }
    int value;
};
int Definition::destroyed = 0;

TEST(HashTable, PointerValues) {
    Definition::destroyed = 0;
    HashTable<Symbol, Definition*> t;
    t.insert(Symbol(u"a"), new Definition(1));
    t.insert(Symbol(u"b"), new Definition(2));
    t.insert(Symbol(u"none"), nullptr);
    // For pointer values, find returns the stored pointer rather than its address. findValue gives
    // the slot's address, which tells a stored null apart from a missing key.
    Definition* a = t.find(Symbol(u"a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value, 1);
    EXPECT_EQ(t.findPointer(Symbol(u"b"))->value, 2);
    EXPECT_EQ(t.findPointer(Symbol(u"missing")), nullptr);
    // A key stored with a null value counts as absent.
    EXPECT_FALSE(t.containsKey(Symbol(u"none")));
    ASSERT_NE(t.findValue(Symbol(u"none")), nullptr);
    EXPECT_EQ(*t.findValue(Symbol(u"none")), nullptr);

    // deleteAllValues deletes the two non-null values and empties the table.
    t.deleteAllValues();
    EXPECT_EQ(Definition::destroyed, 2);
    EXPECT_EQ(t.count(), 0u);
    EXPECT_EQ(t.occupied(), 0u);

    // Neither clear nor the destructor touches what the values point to.
    Definition kept(3);
    {
        HashTable<Definition*, Symbol> byAddress;
        byAddress.insert(&kept, Symbol(u"kept"));
        EXPECT_EQ(*byAddress.find(&kept), Symbol(u"kept"));
        HashTable<Symbol, Definition*> holder;
        holder.insert(Symbol(u"kept"), &kept);
        holder.clear();
    }
    EXPECT_EQ(Definition::destroyed, 2);
}

TEST(HashTable, ValueTablesGiveTheStoredAddress) {
    HashTable<Symbol, unsigned> t;
    t.insert(Symbol(u"n"), 1);
    // For a non-pointer value, find returns the address of the stored value, so writing through it
    // changes the table; the const overload reads the same slot.
    unsigned* n = t.find(Symbol(u"n"));
    ASSERT_NE(n, nullptr);
    *n = 5;
    EXPECT_EQ(*t.find(Symbol(u"n")), 5u);
    const HashTable<Symbol, unsigned>& constant = t;
    EXPECT_EQ(*constant.find(Symbol(u"n")), 5u);
}

TEST(Hash, Functions) {
    // hashString starts at 5381 and, for each UTF-16 unit c, sets h = h * 33 + c; with no units
    // both empty forms give 5381.
    EXPECT_EQ(bang::hashString(String()), 5381u);
    EXPECT_EQ(bang::hashString(String(u"")), 5381u);
    EXPECT_EQ(bang::hashString(String(u"a")), 5381u * 33 + 97);
    EXPECT_EQ(bang::hashString(String(u"ab")), (5381u * 33 + 97) * 33 + 98);
    // Wraps modulo 2^32.
    std::uint32_t h = 5381;
    // Forty units of 0xFFFF take the sum far past 32 bits, checking that the hash wraps rather
    // than saturates.
    std::u16string longText(40, u'\uffff');
    for (char16_t c : longText) h = h * 33 + c;
    EXPECT_EQ(bang::hashString(String(longText.c_str())), h);

    EXPECT_EQ(Hash<unsigned>{}(3), 3u * 16161);
    EXPECT_EQ(Hash<unsigned>{}(0xFFFFFFFFu), 0xFFFFFFFFu * 16161u);
    // Hash<int> uses the magnitude, so -3 and 3 hash alike, and INT_MIN becomes 2147483648 as an
    // unsigned value.
    EXPECT_EQ(Hash<int>{}(-3), 3u * 16161);
    EXPECT_EQ(Hash<int>{}(3), 3u * 16161);
    EXPECT_EQ(Hash<int>{}(INT_MIN), 2147483648u * 16161u);

    int object = 0;
    auto address = reinterpret_cast<std::uintptr_t>(&object);
    // A pointer is shifted right by 4 before the multiply, and the product is cut to 32 bits.
    EXPECT_EQ(Hash<int*>{}(&object), static_cast<std::uint32_t>((address >> 4) * 16161u));
    Symbol s(u"hashed");
    EXPECT_EQ(Hash<Symbol>{}(s), container::HashFunctions::hashAddress(s.text()));
    EXPECT_EQ(Hash<Symbol>{}(s), Hash<Symbol>{}(Symbol(u"hashed")));
}

}  // namespace
