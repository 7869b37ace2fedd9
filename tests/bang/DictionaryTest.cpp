/*
 * Tests the script dictionary, a hash table keyed by symbols whose copied handles share one body.
 * A helper searches generated keys for ones that land in chosen buckets of an 11-bucket table, so
 * the tests can drive growth, used-bucket counts and the order within a bucket exactly. Other
 * tests cover lookup by type, clearing one handle, merging, protection, and inserting a value read
 * from the same dictionary. The last tests cover the symbol sorting and word-filtering helpers.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bang/Token.h"

namespace {

using bang::Dictionary;
using bang::Token;

// Short form for building a symbol from a UTF-16 literal.
Symbol sym(const char16_t* text) { return Symbol(text); }

// Keys named "bucketN_M" that fall into the first `buckets` distinct buckets of
// an 11-bucket table, `perBucket` keys in each.
std::vector<Symbol> keysInBuckets(unsigned buckets, unsigned perBucket, unsigned skipBuckets = 0) {
    // byBucket holds the keys found for each of the 11 buckets, and order lists the buckets in the
    // order they were first hit. skipBuckets drops the first buckets found, so keysInBuckets(1, 1,
    // 5) gives a key in the sixth bucket reached, one that none of the 40 keys from
    // keysInBuckets(5, 8) use, since both calls try the keys in the same order.
    std::vector<std::vector<Symbol>> byBucket(11);
    std::vector<unsigned> order;
    // The search stops at 100,000 keys; if it ends short, the result is smaller, which the callers
    // catch with an ASSERT on its size.
    for (unsigned i = 0; i < 100000; ++i) {
        const std::string digits = std::to_string(i);
        const std::u16string text = u"key" + std::u16string(digits.begin(), digits.end());
        const Symbol key(text.c_str());
        // The hash uses 11 buckets to match the 11 a new dictionary starts with, as
        // GrowsOnUsedBucketsNotOnKeys checks.
        const unsigned bucket = bang::hashSymbol(key, 11);
        if (byBucket[bucket].empty()) order.push_back(bucket);
        if (byBucket[bucket].size() < perBucket) byBucket[bucket].push_back(key);
        // The search may stop only once every wanted bucket, after the skipped ones, holds
        // perBucket keys.
        if (order.size() >= skipBuckets + buckets) {
            bool full = true;
            for (unsigned b = skipBuckets; b < skipBuckets + buckets; ++b)
                if (byBucket[order[b]].size() < perBucket) full = false;
            if (full) break;
        }
    }
    std::vector<Symbol> result;
    // The check against order.size() keeps the loop from reading past the buckets actually reached
    // when the search ran out.
    for (unsigned b = skipBuckets; b < skipBuckets + buckets && b < order.size(); ++b)
        for (const Symbol& key : byBucket[order[b]]) result.push_back(key);
    return result;
}

TEST(DictionaryTest, InsertLookupRemove) {
    Dictionary dictionary;
    EXPECT_TRUE(dictionary.isEmpty());
    EXPECT_EQ(dictionary.lookup(sym(u"a")), nullptr);
    EXPECT_TRUE(dictionary.insert(sym(u"a"), Token(1.0f)));
    EXPECT_TRUE(dictionary.insert(sym(u"b"), Token(u"two")));
    EXPECT_FALSE(dictionary.isEmpty());
    ASSERT_NE(dictionary.lookup(sym(u"a")), nullptr);
    EXPECT_EQ(dictionary.lookup(sym(u"a"))->number(), 1.0f);
    EXPECT_EQ(dictionary.lookupTypedByName(u"b", bang::TYPE_STRING)->string(), String(u"two"));
    // A value of another type than asked for comes back as found.
    const Token* mismatched = dictionary.lookupTyped(sym(u"b"), bang::TYPE_NUM);
    ASSERT_NE(mismatched, nullptr);
    EXPECT_EQ(mismatched->type(), bang::TYPE_STRING);
    EXPECT_EQ(dictionary.lookupTyped(sym(u"zzz"), bang::TYPE_NUM), nullptr);

    // Insert on a key already present replaces its value and still returns true, while a second
    // remove of the same key returns false.
    EXPECT_TRUE(dictionary.insert(sym(u"a"), Token(5.0f)));
    EXPECT_EQ(dictionary.lookup(sym(u"a"))->number(), 5.0f);
    EXPECT_TRUE(dictionary.remove(sym(u"a")));
    EXPECT_FALSE(dictionary.remove(sym(u"a")));
    EXPECT_EQ(dictionary.lookup(sym(u"a")), nullptr);
    EXPECT_TRUE(dictionary.remove(sym(u"b")));
    EXPECT_TRUE(dictionary.isEmpty());
}

// The 40 keys fill only 5 buckets, which does not pass the threshold of 5, so the table keeps 11
// buckets. A key in a sixth bucket makes 6 used buckets, which doubles the table to 22 with a
// threshold of 11.
TEST(DictionaryTest, GrowsOnUsedBucketsNotOnKeys) {
    const std::vector<Symbol> crowded = keysInBuckets(5, 8);
    ASSERT_EQ(crowded.size(), 40u);
    Dictionary dictionary;
    EXPECT_EQ(dictionary.bucketCount(), 11u);
    EXPECT_EQ(dictionary.threshold(), 5u);
    for (const Symbol& key : crowded) dictionary.insert(key, Token(1.0f));
    EXPECT_EQ(dictionary.bucketCount(), 11u);
    EXPECT_EQ(dictionary.usedBuckets(), 5u);

    // The sixth used bucket doubles the table.
    const std::vector<Symbol> sixth = keysInBuckets(1, 1, 5);
    ASSERT_EQ(sixth.size(), 1u);
    dictionary.insert(sixth[0], Token(2.0f));
    EXPECT_EQ(dictionary.bucketCount(), 22u);
    EXPECT_EQ(dictionary.threshold(), 11u);
    // Every key must still be found after the keys are redistributed into 22 buckets.
    for (const Symbol& key : crowded) ASSERT_NE(dictionary.lookup(key), nullptr);
    EXPECT_EQ(dictionary.lookup(sixth[0])->number(), 2.0f);

    unsigned count = 0;
    // Iteration visits every node: 40 crowded keys plus the sixth, 41 in all.
    for (const Dictionary::Node& node : dictionary) {
        (void)node;
        ++count;
    }
    EXPECT_EQ(count, 41u);
}

// usedBuckets counts buckets holding at least one key: a bucket stays used until its last key is
// removed.
TEST(DictionaryTest, UsedBucketsFollowInsertAndRemove) {
    const std::vector<Symbol> twoInOne = keysInBuckets(1, 2);
    ASSERT_EQ(twoInOne.size(), 2u);
    Dictionary dictionary;
    dictionary.insert(twoInOne[0], Token(1.0f));
    EXPECT_EQ(dictionary.usedBuckets(), 1u);
    dictionary.insert(twoInOne[1], Token(1.0f));
    dictionary.insert(twoInOne[1], Token(3.0f));   // replacing changes nothing
    EXPECT_EQ(dictionary.usedBuckets(), 1u);
    dictionary.remove(twoInOne[0]);
    EXPECT_EQ(dictionary.usedBuckets(), 1u);
    dictionary.remove(twoInOne[1]);
    EXPECT_EQ(dictionary.usedBuckets(), 0u);
}

// Three keys in one bucket come back last inserted first, both from keyVector and from keys, which
// gives executable symbol tokens.
TEST(DictionaryTest, IterationIsNewestFirstWithinABucket) {
    const std::vector<Symbol> same = keysInBuckets(1, 3);
    Dictionary dictionary;
    for (const Symbol& key : same) dictionary.insert(key, Token(1.0f));
    const container::Vector<Symbol> keys = dictionary.keyVector();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys.get(0), same[2]);
    EXPECT_EQ(keys.get(2), same[0]);
    const bang::Array keyTokens = dictionary.keys();
    ASSERT_EQ(keyTokens.size(), 3u);
    EXPECT_TRUE(keyTokens.get(0).isExecutable());
    EXPECT_EQ(keyTokens.get(0).symbol(), same[2]);
}

// A copy shares the body, so it compares equal; clearing it gives only that handle a new empty
// body and leaves a's key in place.
TEST(DictionaryTest, ClearDetachesOnlyThisHandle) {
    Dictionary a;
    a.insert(sym(u"k"), Token(1.0f));
    Dictionary b(a);
    EXPECT_TRUE(a == b);
    b.clear();
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(b.isEmpty());
    EXPECT_NE(a.lookup(sym(u"k")), nullptr);

    // Clearing an empty handle leaves it sharing its body with the original.
    Dictionary empty;
    Dictionary emptyCopy(empty);
    emptyCopy.clear();   // nothing to drop: still shared
    EXPECT_TRUE(empty == emptyCopy);
}

// Merge keeps keys found only in a, overwrites y with b's value and adds z, leaving b unchanged;
// merging or inserting a dictionary into itself changes no value.
TEST(DictionaryTest, MergeTakesTheOthersValues) {
    Dictionary a;
    a.insert(sym(u"x"), Token(1.0f));
    a.insert(sym(u"y"), Token(2.0f));
    Dictionary b;
    b.insert(sym(u"y"), Token(20.0f));
    b.insert(sym(u"z"), Token(30.0f));
    a.merge(b);
    EXPECT_EQ(a.lookup(sym(u"x"))->number(), 1.0f);
    EXPECT_EQ(a.lookup(sym(u"y"))->number(), 20.0f);
    EXPECT_EQ(a.lookup(sym(u"z"))->number(), 30.0f);
    EXPECT_EQ(b.lookup(sym(u"x")), nullptr);

    a.merge(a);
    a.insertAll(a);
    EXPECT_EQ(a.lookup(sym(u"y"))->number(), 20.0f);
}

// Here the only handle on the inner body is outer's value for "inner", and insertAll overwrites
// that very value with the string it reads from the same body.
TEST(DictionaryTest, InsertAllFromADictionaryHeldOnlyByAReplacedValue) {
    Dictionary outer;
    {
        Dictionary inner;
        inner.insert(sym(u"inner"), Token(u"value"));
        outer.insert(sym(u"inner"), Token(inner));
    }
    // The source body lives only in outer's value for "inner", which the merge replaces.
    outer.insertAll(outer.lookup(sym(u"inner"))->dictionary());
    ASSERT_NE(outer.lookup(sym(u"inner")), nullptr);
    EXPECT_EQ(outer.lookup(sym(u"inner"))->string(), String(u"value"));
}

// Protection refuses only keys not yet present; an existing key can still be given a new value.
TEST(DictionaryTest, ProtectedRefusesNewKeysOnly) {
    Dictionary dictionary;
    dictionary.insert(sym(u"old"), Token(1.0f));
    dictionary.setProtected(true);
    EXPECT_TRUE(dictionary.isProtected());
    EXPECT_FALSE(dictionary.insert(sym(u"new"), Token(2.0f)));
    EXPECT_EQ(dictionary.lookup(sym(u"new")), nullptr);
    EXPECT_TRUE(dictionary.insert(sym(u"old"), Token(3.0f)));
    EXPECT_EQ(dictionary.lookup(sym(u"old"))->number(), 3.0f);
}

// The tokens passed to insert are references into the dictionary's own storage, including one read
// from the entry being replaced.
TEST(DictionaryTest, InsertingAValueOfItsOwn) {
    Dictionary dictionary;
    dictionary.insert(sym(u"a"), Token(u"text"));
    dictionary.insert(sym(u"a"), *dictionary.lookup(sym(u"a")));
    dictionary.insert(sym(u"b"), *dictionary.lookup(sym(u"a")));
    EXPECT_EQ(dictionary.lookup(sym(u"b"))->string(), String(u"text"));
}

// Makes symbols from the texts in the given order.
container::Vector<Symbol> symbols(std::initializer_list<const char16_t*> texts) {
    container::Vector<Symbol> result;
    for (const char16_t* text : texts) result.put(Symbol(text));
    return result;
}

// A set drops both order and duplicates, so filter results are compared without depending on
// order.
std::set<std::u16string> textSet(const container::Vector<Symbol>& v) {
    std::set<std::u16string> result;
    for (const Symbol& s : v) result.insert(s.text());
    return result;
}

// Sorting is by UTF-16 code unit: the empty symbol comes first, upper case before lower, a prefix
// before its longer forms, and duplicates are kept.
TEST(DictionaryTest, SortSymbolsByCodeUnits) {
    container::Vector<Symbol> v = symbols({u"b", u"B", u"a", u"ab", u"A", u"", u"a"});
    bang::sortSymbols(v);
    const char16_t* expected[] = {u"", u"A", u"B", u"a", u"a", u"ab", u"b"};
    ASSERT_EQ(v.size(), 7u);
    for (unsigned i = 0; i < 7; ++i) EXPECT_EQ(std::u16string(v.get(i).text()), expected[i]) << i;
}

// A symbol is kept only if it contains every word of the filter, in any case. "Red, boat"
// therefore keeps redBoat and BoatRed but drops blueBoat and redCar, and a filter with no words
// keeps all.
TEST(DictionaryTest, FilterSymbolsByWords) {
    const struct {
        const char* name;
        const char16_t* filter;
        std::set<std::u16string> kept;
    } cases[] = {
        {"two words, any case", u"Red, boat", {u"redBoat", u"BoatRed"}},
        {"one word", u"boat", {u"redBoat", u"BoatRed", u"blueBoat"}},
        {"only separators keeps all", u" , ,", {u"redBoat", u"BoatRed", u"blueBoat", u"redCar"}},
        {"empty filter keeps all", u"", {u"redBoat", u"BoatRed", u"blueBoat", u"redCar"}},
        {"no match", u"plane", {}},
    };
    // Each case builds a fresh vector, because the filter changes it in place.
    for (const auto& c : cases) {
        container::Vector<Symbol> v = symbols({u"redBoat", u"BoatRed", u"blueBoat", u"redCar"});
        bang::filterSymbolsByWords(v, String(c.filter));
        EXPECT_EQ(textSet(v), c.kept) << c.name;
    }
}

}  // namespace
