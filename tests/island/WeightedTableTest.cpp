// The weighted table: ranges tile the total in entry order, removal moves the
// last entry into the gap, draws follow the weights, and an empty table
// answers none.

#include <gtest/gtest.h>

#include <vector>

#include "math/Random.h"
#include "minigame/WeightedTable.h"
#include "misc/Symbol.h"

namespace {

using WeightedIntTable = minigame::WeightedTable<int>;

// Reads the keys by index, so comparing with a vector checks both which entries remain and the
// order they sit in.
std::vector<int> keysOf(const WeightedIntTable& table) {
    std::vector<int> keys;
    for (std::size_t i = 0; i < table.size(); ++i) keys.push_back(table[i].key);
    return keys;
}

// Weights 1 and 3 give the ranges [0, 1] and [1, 4] in the order added. find answers for 0 and for
// the total 4 alike, so both ends of the whole fall inside an entry.
TEST(WeightedTableTest, RangesTileTheTotalAndBothEndsCount) {
    WeightedIntTable table;
    table.addWeight(10, 1.0f);
    table.addWeight(20, 3.0f);
    EXPECT_EQ(table[0].rangeStart, 0.0f);
    EXPECT_EQ(table[0].rangeEnd, 1.0f);
    EXPECT_EQ(table[1].rangeStart, 1.0f);
    EXPECT_EQ(table[1].rangeEnd, 4.0f);
    struct Case {
        float x;
        int key;
    };
    for (const Case& c : {Case{0.0f, 10}, Case{0.5f, 10}, Case{2.0f, 20}, Case{4.0f, 20}})
        EXPECT_EQ(table.find(c.x).key, c.key) << c.x;
}

// Adding 2 more to key 1 makes its range [0, 3]. Key 2 keeps its place but now starts at 3, and
// the total is 1 + 2 + 2 = 5.
TEST(WeightedTableTest, WeightAddedToAKeyGrowsItsEntryAndShiftsTheOthers) {
    WeightedIntTable table;
    table.addWeight(1, 1.0f);
    table.addWeight(2, 2.0f);
    table.addWeight(1, 2.0f);
    EXPECT_EQ(keysOf(table), (std::vector<int>{1, 2}));
    EXPECT_EQ(table[0].rangeEnd, 3.0f);
    EXPECT_EQ(table[1].rangeStart, 3.0f);
    EXPECT_EQ(table.totalWeight(), 5.0f);
}

// Key 1 falls to weight 0 and is dropped. Key 3, the last, moves into index 0 and the ranges are
// rebuilt: 3 covers [0, 4] and 2 covers [4, 6].
TEST(WeightedTableTest, AnEntryLeftWithoutWeightGoesAndTheLastTakesItsPlace) {
    WeightedIntTable table;
    table.addWeight(1, 1.0f);
    table.addWeight(2, 2.0f);
    table.addWeight(3, 4.0f);
    table.addWeight(1, -1.0f);
    EXPECT_EQ(keysOf(table), (std::vector<int>{3, 2}));
    EXPECT_EQ(table[0].rangeStart, 0.0f);
    EXPECT_EQ(table[0].rangeEnd, 4.0f);
    EXPECT_EQ(table[1].rangeEnd, 6.0f);

    // A new key added with zero or negative weight leaves no entry.
    WeightedIntTable none;
    none.addWeight(7, 0.0f);
    EXPECT_TRUE(none.empty());
    none.addWeight(8, -2.0f);
    EXPECT_TRUE(none.empty());
}

// With no entries, choose and find answer a value-initialized key: 0, an empty Symbol or nullptr,
// with zero weight and range.
TEST(WeightedTableTest, AnEmptyTableAnswersNone) {
    WeightedIntTable numbers;
    EXPECT_EQ(numbers.choose(), 0);
    EXPECT_EQ(numbers.find(0.5f).key, 0);
    EXPECT_EQ(numbers.find(0.5f).weight, 0.0f);
    numbers.addWeight(4, 1.0f);
    numbers.addWeight(4, -1.0f);
    EXPECT_EQ(numbers.choose(), 0) << "emptied again";

    minigame::WeightedTable<Symbol> names;
    EXPECT_EQ(names.choose(), Symbol());
    minigame::WeightedTable<const int*> pointers;
    EXPECT_EQ(pointers.choose(), nullptr);
    EXPECT_EQ(pointers.find(1.0f).rangeEnd, 0.0f);
}

// Adding to the copy leaves the original at two entries. The fixed seed makes the 4000 draws
// repeat; key 2 holds 3 of the total 4, so about 0.75 of the draws, within 0.03.
TEST(WeightedTableTest, DrawsFollowTheWeightsAndCopiesAreIndependent) {
    WeightedIntTable table;
    table.addWeight(1, 1.0f);
    table.addWeight(2, 3.0f);
    WeightedIntTable copy = table;
    copy.addWeight(3, 10.0f);
    EXPECT_EQ(table.size(), 2u);
    math::seedRandom(5);
    int second = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i)
        if (table.choose() == 2) ++second;
    EXPECT_NEAR(second / static_cast<double>(draws), 0.75, 0.03);
    math::seedRandom(1);
}

}  // namespace
