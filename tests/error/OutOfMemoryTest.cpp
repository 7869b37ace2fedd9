// A failed allocation is never written through: where the operation cannot
// fail, the program ends with one "out of memory" line. The failure is made
// here by refusing allocations from a size on.

#include "error/OutOfMemory.h"

#include <gtest/gtest.h>

#include "container/Vector.h"
#include "string/XString.h"

namespace {

TEST(OutOfMemoryDeathTest, AFailedAllocationEndsTheProgramWithOneLine) {
    EXPECT_EXIT(
        {
            error::refuseAllocationsFrom(1u << 20);
            container::Vector<char> bytes;
            bytes.reserve(2u << 20);
            bytes.put('x');
        },
        testing::ExitedWithCode(255), "^out of memory: container::Vector needed 2097152 bytes\n$");
    EXPECT_EXIT(
        {
            error::refuseAllocationsFrom(1u << 20);
            String text(u"abc");
            text.reserve(1u << 20);
            text.concat(u"d");
        },
        testing::ExitedWithCode(255), "^out of memory: String needed 2097152 bytes\n$");
    EXPECT_EXIT(
        {
            error::installOutOfMemoryHandler();
            error::outOfMemory("a reader", 0);
        },
        testing::ExitedWithCode(255), "^out of memory: a reader\n$");
}

TEST(OutOfMemoryTest, AllocationsBelowTheRefusedSizeGoOn) {
    const std::size_t saved = error::refuseAllocationsFrom(1u << 20);
    EXPECT_TRUE(error::allocationRefused(1u << 20));
    EXPECT_FALSE(error::allocationRefused((1u << 20) - 1));
    container::Vector<char> bytes;
    bytes.reserve(1000);
    EXPECT_EQ(bytes.capacity(), 1000u);
    error::refuseAllocationsFrom(saved);
    EXPECT_FALSE(error::allocationRefused(1u << 30));
}

}  // namespace
