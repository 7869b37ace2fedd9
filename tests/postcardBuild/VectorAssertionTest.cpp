// The postcard program's build checks element indexes and taken-over arrays.

#include <gtest/gtest.h>

#include "container/Vector.h"

namespace {

TEST(VectorAssertionDeathTest, IndexesBeyondTheSize) {
    container::Vector<int> v;
    v.put(1);
    v.put(2);
    v.reserve(8);   // storage beyond the size is still out of range
    EXPECT_EXIT(v.get(2), ::testing::ExitedWithCode(255), "index < size\\(\\)");
    EXPECT_EXIT(v.getRef(5), ::testing::ExitedWithCode(255), "index < size\\(\\)");
    EXPECT_EQ(v.get(1), 2);
    EXPECT_EQ(*v.getRef(0), 1);
}

TEST(VectorAssertionDeathTest, SetDataNeedsAnArray) {
    EXPECT_EXIT(
        {
            container::Vector<int> v;
            v.setData(nullptr, 3);
        },
        ::testing::ExitedWithCode(255), "\\) data\n");
    EXPECT_EXIT(
        {
            container::Vector<int> v;
            v.setData(new int[1], 0);
        },
        ::testing::ExitedWithCode(255), "\\) size > 0\n");
}

}  // namespace
