#pragma once
// fishSwap::MatchPop: the fish of one drop leaving the swap level's grid, one
// at a time: the first in the pop's first update, then one every popDelay
// seconds, in random order. Each popped fish runs "fishMatched", breaks the
// cages of the slots beside it that are not waiting to pop, plays
// "waterDrop2" a little higher than the last and joins the pop's school; when
// none is left the school finishes with the gem it feeds.
//
// The level owns the pops; the school belongs to the level's fish set.

#include <vector>

namespace fishSwap {

class Gem;
class Level;
class School;
class Slot;

class MatchPop {
public:
    MatchPop(School* school, Gem* gem);

    void addSlot(Slot* slot) { m_slots.push_back(slot); }
    void update(float step, Level& level);
    bool isDone() const { return m_done; }
    // The gem the school feeds is about to go.
    void forgetGem() { m_gem = nullptr; }

    School* school() const { return m_school; }
    Gem* gem() const { return m_gem; }
    unsigned pendingCount() const { return static_cast<unsigned>(m_slots.size()); }
    int popped() const { return m_popped; }

private:
    bool isPending(const Slot* slot) const;

    School* m_school;
    std::vector<Slot*> m_slots;
    float m_timer = 0.0f;
    int m_popped = 0;
    bool m_done = false;
    Gem* m_gem;
};

}  // namespace fishSwap
