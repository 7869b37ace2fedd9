#pragma once
// The lane factory: the lane of a level's "lane" dictionary, chosen by its
// "type" from the table of lane words. A word the table lacks (or no word)
// gives, with one warning, the plain lane: the base lane on a floor plane at
// y = 0, drawn as one block of its chunk definition 0 when it has one, with
// no bonus. The lane has read the dictionary and built its scenery.

#include <memory>

#include "CocoBowl/source/Lane.h"

namespace bang {
class Dictionary;
}

namespace cocoBowl {

class Level;

// The lane the table makes for the type word; null for a word it lacks.
std::unique_ptr<Lane> makeLaneOfType(Symbol type, Level& level);

std::unique_ptr<Lane> createLane(const bang::Dictionary& dictionary, Level& level);

// The plain lane, the fallback for a lane the game does not know.
class LanePlain : public Lane {
public:
    explicit LanePlain(Level& level) : Lane(level) {}
    // "plain".
    Symbol typeName() const override;
    int sandDollarBonus() const override { return 0; }
    // The floor plane, and the block of chunk definition 0 when there is one.
    void createScenery() override;
};

}  // namespace cocoBowl
