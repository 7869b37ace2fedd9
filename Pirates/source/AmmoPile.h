#pragma once
// pirates::AmmoPile: packets of one ammunition kind that the raft picked up
// from a barrel. The raft fires its last pile first.

#include <cstdint>
#include <limits>

namespace pirates {

class AmmoDefinition;

class AmmoPile {
public:
    AmmoPile(AmmoDefinition* definition, std::uint32_t count) : m_definition(definition), m_count(count) {}

    AmmoDefinition* definition() const { return m_definition; }
    std::uint32_t count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    void decrement() {
        if (m_count > 0) --m_count;
    }
    // The count stops at the largest number it can hold.
    void add(std::uint32_t count) {
        const std::uint32_t room = std::numeric_limits<std::uint32_t>::max() - m_count;
        m_count += count < room ? count : room;
    }

private:
    AmmoDefinition* m_definition;   // not owned
    std::uint32_t m_count;
};

}  // namespace pirates
