#pragma once
// The elements of a container::Vector as a std::vector, for comparing in tests.

#include <vector>

#include "container/Vector.h"

namespace container_testing {

template <class T>
std::vector<T> items(const container::Vector<T>& v) {
    return std::vector<T>(v.begin(), v.end());
}

}  // namespace container_testing
