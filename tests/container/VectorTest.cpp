/*
 * Checks container::Vector's growth rule, its exact-size allocations on construction, copy and
 * reserve, and how assignment reuses capacity. It also covers element access, removal and
 * insertion, the ownership helpers and shuffle. Each test builds its own vectors and compares
 * their contents as std::vector through items(). The helper of() fills a vector only by put, so
 * its capacity follows put's doubling.
 */
#include "container/Vector.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "container/ContainerTesting.h"
#include "platform/RuntimeRandom.h"
#include "string/StringPrinters.h"
#include "string/XString.h"

namespace {

using container::Vector;
using container_testing::items;

// Because every element goes through put, two values give capacity 2 and three give capacity 4.
Vector<int> of(std::initializer_list<int> values) {
    Vector<int> v;
    for (int x : values) v.put(x);
    return v;
}

TEST(Vector, DefaultIsEmptyWithoutStorage) {
    Vector<int> v;
    EXPECT_EQ(v.size(), 0u);
    EXPECT_EQ(v.count(), 0u);
    EXPECT_EQ(v.capacity(), 0u);
    EXPECT_EQ(v.data(), nullptr);
    EXPECT_TRUE(v.isEmpty());
}

// The first put allocates 2, and each put into a full vector doubles the capacity. That gives 4 on
// the third put, 8 on the fifth and 16 on the ninth.
TEST(Vector, PutDoublesFromTwo) {
    Vector<int> v;
    std::vector<unsigned> capacities;
    for (int i = 0; i < 9; ++i) {
        v.put(i * 10);
        capacities.push_back(v.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<unsigned>{2, 2, 4, 4, 8, 8, 8, 8, 16}));
    EXPECT_EQ(items(v), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80}));
}

// An explicit size allocates exactly that many, and growth then doubles from it, so 5 becomes 10.
// reserve never shrinks and grows to the exact request. A copy allocates only the source's count
// (6), not its capacity (13). A zero size allocates nothing.
TEST(Vector, ExactAllocations) {
    Vector<int> sized(5);
    EXPECT_EQ(sized.capacity(), 5u);
    EXPECT_EQ(sized.size(), 0u);
    for (int i = 0; i < 6; ++i) sized.put(i);
    EXPECT_EQ(sized.capacity(), 10u);

    sized.reserve(7);
    EXPECT_EQ(sized.capacity(), 10u);
    sized.reserve(13);
    EXPECT_EQ(sized.capacity(), 13u);
    EXPECT_EQ(items(sized), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    Vector<int> copy(sized);
    EXPECT_EQ(copy.capacity(), 6u);
    EXPECT_EQ(items(copy), items(sized));

    Vector<int> none(0);
    EXPECT_EQ(none.data(), nullptr);
    Vector<int> emptyCopy(none);
    EXPECT_EQ(emptyCopy.capacity(), 0u);
}

// Five puts leave big with capacity 8, which is enough for two elements, so the assignment keeps
// it. small (capacity 2) receives a three-element source whose capacity is 4, and ends with
// exactly 3.
TEST(Vector, AssignmentKeepsALargerCapacity) {
    Vector<int> big;
    for (int x : {1, 2, 3, 4, 5}) big.put(x);
    Vector<int> small = of({7, 8});
    big = small;
    EXPECT_EQ(items(big), (std::vector<int>{7, 8}));
    EXPECT_EQ(big.capacity(), 8u);
    small = of({1, 2, 3});
    EXPECT_EQ(small.capacity(), 3u);
    // Self-assignment through a reference must leave the contents intact.
    Vector<int>& alias = small;
    small = alias;
    EXPECT_EQ(items(small), (std::vector<int>{1, 2, 3}));
    // After big = small the two do not share storage, so growing big leaves small unchanged.
    big.put(99);
    EXPECT_EQ(items(small), (std::vector<int>{1, 2, 3}));
}

// getRef gives a writable pointer into the storage. pop returns the last value and removes it, and
// indexOf answers -1 when the value is absent.
TEST(Vector, AccessAndSizeOperations) {
    Vector<int> v = of({5, 6, 7});
    EXPECT_EQ(v.get(1), 6);
    *v.getRef(1) = 60;
    v.setAt(2, 70);
    EXPECT_EQ(v.back(), 70);
    EXPECT_EQ(v.dataConst()[1], 60);
    EXPECT_EQ(v.pop(), 70);
    EXPECT_EQ(v.size(), 2u);
    EXPECT_EQ(v.indexOf(60), 1);
    EXPECT_EQ(v.indexOf(70), -1);

    v.setCount(1);
    EXPECT_EQ(items(v), (std::vector<int>{5}));
    // clear only empties the vector and keeps its storage, while deallocate frees it. init after a
    // put also leaves capacity 0.
    unsigned capacity = v.capacity();
    v.clear();
    EXPECT_TRUE(v.isEmpty());
    EXPECT_EQ(v.capacity(), capacity);
    EXPECT_NE(v.data(), nullptr);
    v.deallocate();
    EXPECT_EQ(v.capacity(), 0u);
    EXPECT_EQ(v.data(), nullptr);
    v.put(1);
    v.init();
    EXPECT_EQ(v.capacity(), 0u);
    EXPECT_EQ(v.size(), 0u);
}

// removeAt shifts later elements down. removeAtUnordered moves the last element into the gap, so
// removing index 0 from {1,2,3,4} gives {4,2,3}. At the last index, or with a single element, both
// give the same result.
TEST(Vector, Removal) {
    struct Case {
        std::vector<int> start;
        unsigned index;
        std::vector<int> ordered;
        std::vector<int> unordered;
    } cases[] = {
        {{1, 2, 3, 4}, 0, {2, 3, 4}, {4, 2, 3}},
        {{1, 2, 3, 4}, 1, {1, 3, 4}, {1, 4, 3}},
        {{1, 2, 3, 4}, 3, {1, 2, 3}, {1, 2, 3}},
        {{9}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        Vector<int> a, b;
        for (int x : c.start) {
            a.put(x);
            b.put(x);
        }
        EXPECT_EQ(a.removeAt(c.index), c.start[c.index]);
        EXPECT_EQ(items(a), c.ordered);
        EXPECT_EQ(b.removeAtUnordered(c.index), c.start[c.index]);
        EXPECT_EQ(items(b), c.unordered);
    }
    // removeValue drops only the first match, and an absent value changes nothing.
    Vector<int> v = of({1, 2, 3, 2});
    v.removeValue(2);
    EXPECT_EQ(items(v), (std::vector<int>{1, 2, 3}));
    v.removeValue(42);
    EXPECT_EQ(items(v), (std::vector<int>{1, 2, 3}));
}

// The index may equal the size, which appends; index 0 of an empty vector is the first element.
TEST(Vector, InsertAt) {
    struct Case {
        std::vector<int> start;
        unsigned index;
        std::vector<int> result;
    } cases[] = {
        {{}, 0, {9}},
        {{1, 2, 3}, 0, {9, 1, 2, 3}},
        {{1, 2, 3}, 1, {1, 9, 2, 3}},
        {{1, 2, 3}, 3, {1, 2, 3, 9}},
        {{1, 2}, 1, {1, 9, 2}},
    };
    for (const Case& c : cases) {
        Vector<int> v;
        for (int x : c.start) v.put(x);
        v.insertAt(c.index, 9);
        EXPECT_EQ(items(v), c.result);
    }
    // {1,2} fills capacity 2, so inserting doubles it to 4.
    Vector<int> growing = of({1, 2});
    growing.insertAt(0, 0);
    EXPECT_EQ(growing.capacity(), 4u);
}

TEST(Vector, ElementsThatLiveInTheVectorItself) {
    // put and insertAt given one of the vector's own elements while it must grow.
    Vector<String> v;
    v.put(String(u"first"));
    v.put(String(u"second"));
    // With size equal to capacity, the next put must reallocate while its argument still refers
    // into the old buffer.
    ASSERT_EQ(v.size(), v.capacity());
    v.put(v.back());
    v.insertAt(0, v.back());
    // The put gives {first, second, second}, and the insert of the last element at 0 then gives
    // {second, first, second, second}.
    EXPECT_EQ(v.size(), 4u);
    EXPECT_EQ(v.get(0), String(u"second"));
    EXPECT_EQ(v.get(1), String(u"first"));
    EXPECT_EQ(v.get(3), String(u"second"));
}

// Copies are deep: changing v does not reach copy. After removeAt(0) every index moves down one,
// so "7" sits at 6.
TEST(Vector, StringsAreCopiedAndDestroyed) {
    Vector<String> v;
    for (int i = 0; i < 20; ++i) v.put(string::fromInt(i));
    Vector<String> copy(v);
    v.setAt(0, String(u"changed"));
    EXPECT_EQ(copy.get(0), String(u"0"));
    EXPECT_EQ(copy.get(19), String(u"19"));
    EXPECT_EQ(v.removeAt(0), String(u"changed"));
    EXPECT_EQ(v.get(0), String(u"1"));
    EXPECT_EQ(v.indexOf(String(u"7")), 6);
    Vector<String> assigned;
    assigned = copy;
    EXPECT_EQ(assigned.size(), 20u);
    EXPECT_EQ(assigned.get(5), String(u"5"));
}

// Destroying a Derived runs both destructors and counts 2; a plain Counted counts 1.
struct Counted {
    static int destroyed;
    virtual ~Counted() { ++destroyed; }
};
int Counted::destroyed = 0;

struct Derived : Counted {
    ~Derived() override { ++destroyed; }
};

// Deleting a Derived counts 2, null counts 0 and a Counted counts 1, for 3. deleteAllValues also
// frees the storage, while deleteAll below empties the vector but keeps capacity 2.
TEST(Vector, DeletingPointees) {
    Counted::destroyed = 0;
    Vector<Counted*> v;
    v.put(new Derived);
    v.put(nullptr);
    v.put(new Counted);
    v.deleteAllValues();
    EXPECT_EQ(Counted::destroyed, 3);   // the derived one through its virtual destructor
    EXPECT_EQ(v.capacity(), 0u);

    Vector<int*> plain;
    plain.put(new int(1));
    plain.put(new int(2));
    plain.deleteAll();
    EXPECT_EQ(plain.size(), 0u);
    EXPECT_EQ(plain.capacity(), 2u);
}

// setData adopts the array as storage with size and capacity 3. Elements 0 and 1 are
// default-constructed Strings, and deleteArray frees the array and nulls the pointer.
TEST(Vector, SetDataTakesOwnership) {
    Vector<String> v;
    v.put(String(u"old"));
    String* array = new String[3];
    array[2] = u"last";
    v.setData(array, 3);
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(v.capacity(), 3u);
    EXPECT_EQ(v.data(), array);
    EXPECT_EQ(v.get(2), String(u"last"));
    v.deleteArray();
    EXPECT_EQ(v.data(), nullptr);
}

// Seeding the runtime random with 7 before each run must give the same order. Sorting back to
// 0..49 shows a permutation, and comparing with the identity shows that elements moved.
TEST(Vector, ShuffleIsAPermutationFromTheRuntimeRandom) {
    auto shuffled = [] {
        platform::seedRuntimeRandom(7);
        Vector<int> v;
        for (int i = 0; i < 50; ++i) v.put(i);
        v.shuffle();
        return items(v);
    };
    std::vector<int> first = shuffled();
    EXPECT_EQ(first, shuffled());
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i) ASSERT_EQ(sorted[i], i);
    std::vector<int> identity(50);
    for (int i = 0; i < 50; ++i) identity[i] = i;
    EXPECT_NE(first, identity);

    Vector<int> empty;
    empty.shuffle();
    EXPECT_TRUE(empty.isEmpty());
}

TEST(Vector, ByteAndWideElements) {
    Vector<char> bytes;
    for (char c : {'a', 'b', 'c'}) bytes.put(c);
    EXPECT_EQ(bytes.get(2), 'c');
    // Three puts pass through capacity 2 and then double to 4.
    EXPECT_EQ(bytes.capacity(), 4u);

    struct Pair {
        unsigned a, b;
    };
    Vector<Pair> pairs;
    pairs.put({1, 2});
    pairs.setAt(0, {3, 4});
    EXPECT_EQ(pairs.get(0).b, 4u);

    struct Quad {
        float x, y, z, w;
    };
    Vector<Quad> quads;
    quads.put({1, 2, 3, 4});
    quads.put({5, 6, 7, 8});
    EXPECT_EQ(quads.back().w, 8.0f);
    // pop returns the removed struct by value.
    EXPECT_EQ(quads.pop().x, 5.0f);
    EXPECT_EQ(quads.size(), 1u);
}

}  // namespace
