#pragma once
// The admire interactions: when a quest is solved, its director has the
// monkey (for the raft also the crab) admire the result with no time limit.
// The task polls the interaction until it is ready for the task-complete
// screen, which takes its screen rectangle as the photo of the finished quest
// and then ends it. Only the director's level can take the animal away
// before that. The fifteen kinds differ in their arguments, their first
// behaviour, how long they wait before they are ready and the rectangle they
// report; one query class and one interaction class serve them all, told
// apart by their kind.

#include <cstdint>

#include "interaction/InteractionArgs.h"

namespace item {
class Item;
}

namespace interaction {

// The monkey and the crab admiring the raft; both take part, monkey first.
struct InteractionArgsAdmireRaft : InteractionArgs {
    InteractionArgsAdmireRaft(animal::Animal* m, animal::Animal* c, item::Item* r) : monkey(m), crab(c), raft(r) {}
    void assignParticipants(Interaction& interaction) override;
    animal::Animal* monkey;
    animal::Animal* crab;
    item::Item* raft;
};

enum class AdmireKind : std::int32_t {
    BANANA_BOAT,
    CANNON,
    CAULDRON,
    CRYSTALS,
    DOOR,
    FIREFLIES,
    GEM_FLOWER,
    JELLYFISH,
    LOCKET,
    MOBY,
    PALACE,
    PIRATE_SCROLLS,
    RAFT,
    TURTLES,
    WATERFALL,
};
constexpr std::int32_t ADMIRE_KIND_COUNT = 15;

class InteractionQueryAdmire : public InteractionQuery {
public:
    explicit InteractionQueryAdmire(AdmireKind kind) : m_kind(kind) {}
    // "admire" followed by the kind ("admireBananaBoat" ...).
    Symbol name() const override;
    // A copy of the kind's record (InteractionArgsAnimal, an animal with its
    // item, or the raft's record) when its animals are available at the level.
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    AdmireKind kind() const { return m_kind; }

private:
    AdmireKind m_kind;
};

// The query classes by their kinds' names.
// clang-format off
class InteractionQueryAdmireBananaBoat final : public InteractionQueryAdmire { public: InteractionQueryAdmireBananaBoat() : InteractionQueryAdmire(AdmireKind::BANANA_BOAT) {} };
class InteractionQueryAdmireCannon final : public InteractionQueryAdmire { public: InteractionQueryAdmireCannon() : InteractionQueryAdmire(AdmireKind::CANNON) {} };
class InteractionQueryAdmireCauldron final : public InteractionQueryAdmire { public: InteractionQueryAdmireCauldron() : InteractionQueryAdmire(AdmireKind::CAULDRON) {} };
class InteractionQueryAdmireCrystals final : public InteractionQueryAdmire { public: InteractionQueryAdmireCrystals() : InteractionQueryAdmire(AdmireKind::CRYSTALS) {} };
class InteractionQueryAdmireDoor final : public InteractionQueryAdmire { public: InteractionQueryAdmireDoor() : InteractionQueryAdmire(AdmireKind::DOOR) {} };
class InteractionQueryAdmireFireflies final : public InteractionQueryAdmire { public: InteractionQueryAdmireFireflies() : InteractionQueryAdmire(AdmireKind::FIREFLIES) {} };
class InteractionQueryAdmireGemFlower final : public InteractionQueryAdmire { public: InteractionQueryAdmireGemFlower() : InteractionQueryAdmire(AdmireKind::GEM_FLOWER) {} };
class InteractionQueryAdmireJellyfish final : public InteractionQueryAdmire { public: InteractionQueryAdmireJellyfish() : InteractionQueryAdmire(AdmireKind::JELLYFISH) {} };
class InteractionQueryAdmireLocket final : public InteractionQueryAdmire { public: InteractionQueryAdmireLocket() : InteractionQueryAdmire(AdmireKind::LOCKET) {} };
class InteractionQueryAdmireMoby final : public InteractionQueryAdmire { public: InteractionQueryAdmireMoby() : InteractionQueryAdmire(AdmireKind::MOBY) {} };
class InteractionQueryAdmirePalace final : public InteractionQueryAdmire { public: InteractionQueryAdmirePalace() : InteractionQueryAdmire(AdmireKind::PALACE) {} };
class InteractionQueryAdmirePirateScrolls final : public InteractionQueryAdmire { public: InteractionQueryAdmirePirateScrolls() : InteractionQueryAdmire(AdmireKind::PIRATE_SCROLLS) {} };
class InteractionQueryAdmireRaft final : public InteractionQueryAdmire { public: InteractionQueryAdmireRaft() : InteractionQueryAdmire(AdmireKind::RAFT) {} };
class InteractionQueryAdmireTurtles final : public InteractionQueryAdmire { public: InteractionQueryAdmireTurtles() : InteractionQueryAdmire(AdmireKind::TURTLES) {} };
class InteractionQueryAdmireWaterfall final : public InteractionQueryAdmire { public: InteractionQueryAdmireWaterfall() : InteractionQueryAdmire(AdmireKind::WATERFALL) {} };
// clang-format on

class InteractionAdmire : public Interaction {
public:
    // Queues the kind's first behaviours: Celebrate with no time limit (the
    // gem flower's animal puts a held item down first; the raft's monkey and
    // crab both celebrate), or the locket's and Moby's skeleton actions.
    InteractionAdmire(AdmireKind kind, InteractionArgs* args, bool userInitiated);
    Symbol name() const override;
    // Only the director's level takes the animal away.
    bool interruptibleAtLevel2() override { return false; }
    bool interruptibleAtLevel1() override { return false; }
    // Not finished, and for the banana boat after 4 s, the cauldron after
    // 5 s, the gem flower and the waterfall after 2 s.
    bool readyForTaskComplete() override;
    void taskCompleteShown() override { finish(); }
    // The kind's photo frame.
    math::Rectangle boundingRectangle() override;
    void update(float dt) override;

    AdmireKind kind() const { return m_kind; }
    float elapsed() const { return m_elapsed; }

private:
    AdmireKind m_kind;
    animal::Animal* m_animal = nullptr;
    island::Object* m_item = nullptr;
    float m_elapsed = 0.0f;
};

}  // namespace interaction
