#pragma once
// interaction::DirectorCaveFireflies: the quest "caveFireflies". Fireflies
// rest in the glow-worm cave; each click wakes one, which then follows the
// pointer; when none rests any more they swarm into a whirling circle that
// shrinks into a small ring, a big glow fades in over it, and all four
// animals admire them.
//
// States: 0 waking the fireflies (instruction with the count still resting),
// 1 gathering (8 seconds), 2 ring and the admire scene, 3 idle (after
// complete). The fireflies are those of the island at construction; the ones
// that die or are cleared drop out of the quest.

#include <cstdint>
#include <vector>

#include "interaction/QuestDirector.h"
#include "math/Vector3D.h"

namespace item {
class ItemFirefly;
}

namespace interaction {

class DirectorCaveFireflies : public QuestDirector {
public:
    // The seconds the gather lasts.
    static constexpr float GATHER_SECONDS = 8.0f;

    explicit DirectorCaveFireflies(InteractionManager& manager);
    static Director* make(InteractionManager& manager) { return new DirectorCaveFireflies(manager); }

    Symbol name() const override;
    void draw(video::Canvas& canvas) override;
    // Every firefly flies off (and dies by itself) as an ordinary one.
    void begin() override;
    // In state 0 a button-up wakes the first resting firefly under it (and
    // runs "fireflyClicked" there) and goes no further; consumed only when
    // one woke. Everything else goes to the base.
    bool handleInput(const framework::Event& event) override;
    void complete() override;
    void admiredItems(std::vector<island::Object*>& items) const override;

    // The quest's fireflies the island still holds, in island order.
    const std::vector<item::ItemFirefly*>& fireflies() const;
    // How many of them rest.
    std::int32_t lazyCount() const;
    // The instruction while fireflies rest: the last one's text for one, else
    // the count text with the number filled in.
    static String restingText(std::int32_t resting, const String& countFormat, const String& lastText);
    // Where the swarm gathers: the firefly plane under the screen point (400, 350).
    static math::Vector3D gatherCentre();
    // The swarm's radius and the angle between neighbours of n fireflies at
    // the time into the gather.
    static void gatherShape(float t, std::int32_t n, float& radius, float& spacing);
    // The age at which the big glow of the duration is posed at the time into
    // the gather; false before it shows (it ends with the gather).
    static bool bigGlowAge(float t, float duration, float& age);

protected:
    void checkState() override;
    void enterState(std::int32_t newState) override;
    bool instruction(String& text, math::Vector2D& point) override;

private:
    // Firefly i heads for the point at angle 5 t + i spacing on the circle.
    void placeSwarm(float radius, float spacing);
    void setEveryFirefly(std::int32_t fireflyState);

    mutable std::vector<item::ItemFirefly*> m_fireflies;
};

}  // namespace interaction
