#pragma once
// Measures what code allocates. A program that links the allocation counter
// library has its operator new and delete counted: while an AllocationCounter
// lives, every block allocated and freed is added up, so a test can state how
// much memory an operation held at most.

#include <cstddef>

namespace testing_support {

class AllocationCounter {
public:
    // Starts counting from 0 (one counter at a time).
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // The most bytes held at once, beyond what was held at construction.
    std::size_t peak() const;
};

}  // namespace testing_support
