#pragma once
// interaction::DirectorBuildRaft: the quest "buildRaft". The monkey brings
// three barrels and then a bamboo bundle to the crab, who knocks each onto a
// raft at a fixed spot; the player delivers a piece by pressing near the crab
// while the monkey carries it. The crab works on its own: it fetches the
// material lying near the spot, else walks there and waits. The quest ends
// when all four parts have landed on the raft, with the monkey and the crab
// admiring it. The animals are left as they are when it starts.

#include <cstdint>
#include <vector>

#include "interaction/QuestDirector.h"
#include "math/Vector3D.h"

namespace item {
class ItemRaft;
}

namespace interaction {

class DirectorBuildRaft final : public QuestDirector {
public:
    explicit DirectorBuildRaft(InteractionManager& manager);

    Symbol name() const override;
    // The crab's work, while the raft is being built.
    void choosePass() override;
    // A press within 100 pixels of the crab delivers what the monkey carries
    // for the raft at the raft spot; anything else (or nothing to deliver)
    // goes to the base handling.
    bool handleInput(const framework::Event& event) override;
    // The 100 by 100 square around the crab on the screen.
    void hintRegions(std::vector<math::Rectangle>& rectangles) override;
    void begin() override;
    void complete() override;

    // The island's raft, made (empty, special) at its place when it has none;
    // null when the island or the raft's definition is missing.
    item::ItemRaft* raft();
    // Where the material is brought: in front of the raft, on the ground.
    math::Vector3D raftSpot() const;

    static Director* make(InteractionManager& manager);

protected:
    void checkState() override;
    void enterState(std::int32_t newState) override;
    bool instruction(String& text, math::Vector2D& point) override;
};

}  // namespace interaction
