#pragma once
// fishSwap::FishSet: every fish of the swap level and the schools that take
// matched fish away. Each update sorts the fish by x, largest first, so that
// drawing in that order puts the fish further left over those to their right;
// held and swapped fish (states 7 and 8) are left to the hand and the swap,
// which update and draw them.

#include <vector>

namespace video {
class Canvas;
}

namespace fishSwap {

class Fish;
class LevelServices;
class School;

class FishSet {
public:
    explicit FishSet(LevelServices& level);
    // Deletes every fish and school.
    ~FishSet();
    FishSet(const FishSet&) = delete;
    FishSet& operator=(const FishSet&) = delete;

    // A new fish of the type (a species fish for 0 to 7, a special fish for 8
    // to 12), kept in the set; null, with a log line, for any other type.
    Fish* createFish(int type);
    // Removes the fish and deletes it.
    void deleteFish(Fish* fish);
    // Removes the fish without deleting it (the last fish takes its place).
    void removeFish(Fish* fish);
    School* newSchool();
    // A school for a completing level: its emptied slots unlock at once.
    School* newCompletionSchool();
    void clear();
    // No school visits a gem any longer (the gems are about to go).
    void forgetGems();

    void update(float step);
    void renderFish(video::Canvas& canvas);
    void renderSchools(video::Canvas& canvas);

    unsigned fishCount() const { return static_cast<unsigned>(m_fish.size()); }
    Fish* fishAt(unsigned index) const { return index < m_fish.size() ? m_fish[index] : nullptr; }
    unsigned schoolCount() const { return static_cast<unsigned>(m_schools.size() + m_completionSchools.size()); }

private:
    void sortByPosition();

    LevelServices& m_level;
    std::vector<Fish*> m_fish;
    std::vector<School*> m_schools;
    std::vector<School*> m_completionSchools;
};

}  // namespace fishSwap
