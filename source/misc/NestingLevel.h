#pragma once
// One level of a recursive parse, counted on a per-thread counter for as long
// as the level lives, so that a parser can refuse input nested deeper than its
// bound before the recursion reaches the end of the stack.

namespace misc {

class NestingLevel {
public:
    explicit NestingLevel(int& counter) : m_counter(counter) { ++m_counter; }
    ~NestingLevel() { --m_counter; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

    // The levels under way, this one included.
    int depth() const { return m_counter; }

private:
    int& m_counter;
};

}  // namespace misc
