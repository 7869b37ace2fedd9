#pragma once
// What the level and the raft use before the saved rafts, the raft's drawing,
// the builder and the phases are built: the fresh and the saved raft note
// which one a level chose (the saved one is the fresh raft), the floor's
// meshes and outline are not made, and the builder only notes the pieces it
// is asked to deal.

#include <cstdint>

#include "math/Vector3D.h"

namespace pirates {

class Level;
class Raft;

namespace standin {

// Which raft the last level set up: the fresh raft, or the one saved after a level.
struct RaftChoice {
    bool fresh = false;
    bool saved = false;
    std::uint32_t savedLevel = 0;
};
RaftChoice& lastRaftChoice();

void buildDefaultRaft(Raft& raft);
void loadSavedRaft(Raft& raft, std::uint32_t level);
void setUpBuilder(Level& level);

// The pieces the builder was last asked to deal, and where they appear.
struct DealtPieces {
    unsigned requests = 0;
    unsigned count = 0;
    math::Vector3D at;
};
DealtPieces& lastDealtPieces();
void addPieces(unsigned count, const math::Vector3D& at);

}  // namespace standin
}  // namespace pirates
