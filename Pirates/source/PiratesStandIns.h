#pragma once
// What the level and the raft use before the raft's own forms, the builder
// and the phases are built: the fresh and the saved raft only note which one
// a level chose, the raft's reset computes its bounds, and the builder is not
// made.

#include <cstdint>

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
void resetRaft(Raft& raft);
void setUpBuilder(Level& level);

}  // namespace standin
}  // namespace pirates
