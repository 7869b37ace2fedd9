#pragma once
// A running count of the memory that texts, symbols and script values hold on
// this thread: their blocks add their size as they are made and take it off
// as they are freed. The difference between two readings is what was built in
// between, so that a run can be held to a budget of the memory its values
// take (bang::Interpreter holds every run to the end to one).
//
// The count is per thread; a block freed on another thread than the one that
// made it only lowers that thread's count, which never lets a run build more
// than it is allowed.

#include <cstddef>
#include <cstdint>

namespace error {

inline thread_local std::int64_t t_countedBytes = 0;

inline void countBlockMade(std::size_t bytes) { t_countedBytes += static_cast<std::int64_t>(bytes); }
inline void countBlockFreed(std::size_t bytes) { t_countedBytes -= static_cast<std::int64_t>(bytes); }
// Made minus freed so far on this thread.
inline std::int64_t countedBytes() { return t_countedBytes; }

}  // namespace error
