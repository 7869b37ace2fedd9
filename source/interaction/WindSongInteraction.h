#pragma once
// The wind song's finale: the four musicians of the band play together until
// the task-complete screen has opened over them. The wind-song quest asks for
// it by its registered name, "windSong".

#include <cstdint>

#include "interaction/Interaction.h"
#include "misc/Symbol.h"

namespace animal {
class Animal;
}
namespace item {
class Item;
}

namespace interaction {

// The four musicians, in the order the song names them (guitar, maracas and
// two more), and the instruments of the third and the fourth. All four take
// part, in that order.
struct InteractionArgsWindSong final : InteractionArgs {
    InteractionArgsWindSong(animal::Animal* a1, animal::Animal* a2, animal::Animal* a3, animal::Animal* a4,
                            item::Item* instrument3, item::Item* instrument4)
        : first(a1), second(a2), third(a3), fourth(a4), thirdInstrument(instrument3), fourthInstrument(instrument4) {}
    void assignParticipants(Interaction& interaction) override;

    animal::Animal* first;
    animal::Animal* second;
    animal::Animal* third;
    animal::Animal* fourth;
    item::Item* thirdInstrument;
    item::Item* fourthInstrument;
};

// The first available with a "guitar" attached, the second available with
// "maracas" attached, the third and the fourth available holding no special
// item, and both instruments given; never proposed.
class InteractionQueryWindSong final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

// Each musician plays its instrument with no end (fetching it, or walking to
// one that stands, first); ready for the task-complete screen after 3
// seconds, and over once that screen has been shown. Nothing but the director
// takes the band apart; a walk that fails ends the song for all four.
class InteractionWindSong final : public Interaction {
public:
    static constexpr float SECONDS_BEFORE_READY = 3.0f;

    InteractionWindSong(InteractionArgsWindSong* args, bool userInitiated);
    Symbol name() const override;
    void update(float dt) override;
    bool readyForTaskComplete() override;
    void taskCompleteShown() override { finish(); }
    bool interruptibleAtLevel2() override { return false; }
    bool interruptibleAtLevel1() override { return false; }

    float elapsed() const { return m_elapsed; }

private:
    animal::Animal* m_musicians[4];
    float m_elapsed = 0.0f;
};

}  // namespace interaction
