/*
 * Tests bang::Array, a handle to a shared, reference-counted block of tokens. New slots hold error
 * tokens, and the capacity grows by doubling from 2. Appending or putting an element of the array
 * itself must survive the block being replaced. reserve both truncates and grows, removeUnordered
 * fills a gap with the last element, and copies of a handle see each other's writes.
 */
#include <utility>

#include <gtest/gtest.h>

#include "bang/Token.h"

namespace {

using bang::Array;
using bang::Token;

TEST(ArrayTest, NewArrayHoldsErrorTokens) {
    Array array(3);
    EXPECT_EQ(array.size(), 3u);
    EXPECT_EQ(array.capacity(), 3u);
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(array.get(i).type(), bang::TYPE_ERROR);
    EXPECT_EQ(Array(0).size(), 0u);
    EXPECT_EQ(Array().capacity(), 0u);
}

TEST(ArrayTest, AppendDoublesTheCapacity) {
    Array array(0);
    // Appending to a full array doubles its capacity, and an empty one gets 2. So the 1st append
    // gives 2, the 3rd gives 4, the 5th gives 8 and the 9th gives 16.
    const unsigned expected[] = {2, 2, 4, 4, 8, 8, 8, 8, 16};
    for (unsigned i = 0; i < 9; ++i) {
        array.append(Token(static_cast<float>(i)));
        EXPECT_EQ(array.capacity(), expected[i]) << "after " << i + 1 << " appends";
    }
    for (unsigned i = 0; i < 9; ++i) EXPECT_EQ(array.get(i).number(), static_cast<float>(i));
    EXPECT_EQ(array.back().number(), 8.0f);
}

TEST(ArrayTest, AppendingOwnElementWhileGrowing) {
    Array array;
    array.append(Token(u"first"));
    array.append(Token(u"second"));
    ASSERT_EQ(array.size(), array.capacity());
    // The argument refers to a slot in the block that growing replaces; the test checks that its
    // value still arrives in the new block.
    array.append(array.get(0));   // the block moves during this append
    ASSERT_EQ(array.size(), 3u);
    EXPECT_EQ(array.get(2).string(), String(u"first"));

    array.append(Token(4.0f));
    ASSERT_EQ(array.size(), array.capacity());
    array.append(std::move(array.get(1)));   // moved out of the block that moves
    ASSERT_EQ(array.size(), 5u);
    EXPECT_EQ(array.get(4).string(), String(u"second"));
    EXPECT_EQ(array.get(1).type(), bang::TYPE_ERROR);
}

TEST(ArrayTest, AppendArrayOfItselfTakesTheElementsAsTheyWere) {
    Array array;
    array.append(Token(1.0f));
    array.append(Token(u"two"));
    array.append(Token(3.0f));
    // Appending an array to itself copies only the three elements it had when the call began, so
    // the array ends with six.
    array.appendArray(array);
    ASSERT_EQ(array.size(), 6u);
    EXPECT_EQ(array.get(3).number(), 1.0f);
    EXPECT_EQ(array.get(4).string(), String(u"two"));
    EXPECT_EQ(array.get(5).number(), 3.0f);

    Array other;
    other.append(Token(9.0f));
    array.appendArray(other);
    EXPECT_EQ(array.size(), 7u);
    EXPECT_EQ(array.back().number(), 9.0f);
}

TEST(ArrayTest, ReserveCutsOrExtends) {
    Array array(3);
    array.put(Token(5.0f), 0);
    // reserve below the size drops the elements above it and makes the capacity exact; reserve
    // above the size keeps the elements and only grows the capacity.
    array.reserve(1);
    EXPECT_EQ(array.size(), 1u);
    EXPECT_EQ(array.capacity(), 1u);
    EXPECT_EQ(array.get(0).number(), 5.0f);
    array.reserve(10);
    EXPECT_EQ(array.size(), 1u);
    EXPECT_EQ(array.capacity(), 10u);
    array.reserve(0);
    EXPECT_EQ(array.size(), 0u);
    array.append(Token(1.0f));
    // After reserve(0), appending grows the capacity from nothing to 2, just as for a new array.
    EXPECT_EQ(array.capacity(), 2u);
}

TEST(ArrayTest, RemovingElements) {
    Array array;
    for (float f : {10.0f, 20.0f, 30.0f, 40.0f}) array.append(Token(f));
    // The last element moves into the hole, so [10 20 30 40] becomes [10 40 30].
    array.removeUnordered(1);
    ASSERT_EQ(array.size(), 3u);
    EXPECT_EQ(array.get(0).number(), 10.0f);
    EXPECT_EQ(array.get(1).number(), 40.0f);
    EXPECT_EQ(array.get(2).number(), 30.0f);
    array.removeLast();
    EXPECT_EQ(array.size(), 2u);
    array.removeLast();
    array.removeLast();
    array.removeLast();   // on an empty array: nothing
    EXPECT_EQ(array.size(), 0u);
}

TEST(ArrayTest, HandlesShareTheBody) {
    Array a(2);
    Array b(a);
    // == compares bodies, not contents: c has the same two error tokens as a but is not equal to
    // it until it is assigned.
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.refCount(), 2);
    b.put(Token(u"seen"), 1);
    EXPECT_EQ(a.get(1).string(), String(u"seen"));
    b.append(Token(1.0f));
    EXPECT_EQ(a.size(), 3u);

    Array c(2);
    EXPECT_FALSE(a == c);
    c = a;
    EXPECT_EQ(a.refCount(), 3);
    // Assigning a handle to itself leaves the reference count unchanged.
    c = c;
    EXPECT_EQ(a.refCount(), 3);
    c = Array();
    EXPECT_EQ(a.refCount(), 2);
}

TEST(ArrayTest, PutKeepsValuesAlive) {
    // An array that holds itself through a token: put of its own element.
    Array array(2);
    array.put(Token(u"x"), 0);
    // Both puts pass a token that lives in the slot being written, and in the second it is the
    // same slot; the value must stay alive through the write.
    array.put(array.get(0), 1);
    array.put(array.get(1), 1);
    EXPECT_EQ(array.get(1).string(), String(u"x"));
}

}  // namespace
