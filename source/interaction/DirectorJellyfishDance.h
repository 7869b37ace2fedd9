#pragma once
// interaction::DirectorJellyfishDance: the quest "jellyfishDance". A mermaid
// enters and asks for the jellyfish to be raised above a shimmering line;
// when every jellyfish is above it she raises her fan and the jellyfish dance
// in a circle that follows an animated path across the screen, after which
// the monkey admires them while the others celebrate.
//
// States: 0 raising (the line and the instruction fade in after 2 s),
// 1 dancing (until the path animation is over), 2 admiring, 3 idle (after
// complete). The jellyfish are those of the island at construction, and
// after a restart those it holds then.

#include <cstdint>
#include <vector>

#include "interaction/QuestDirector.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

namespace item {
class ItemJellyfish;
}

namespace interaction {

class DirectorJellyfishDance : public QuestDirector {
public:
    explicit DirectorJellyfishDance(InteractionManager& manager);
    static Director* make(InteractionManager& manager) { return new DirectorJellyfishDance(manager); }

    Symbol name() const override;
    void draw(video::Canvas& canvas) override;
    // Clears the jellyfish; the ones the restarted task brings are collected
    // when next needed.
    void begin() override;
    void complete() override;
    void admiredItems(std::vector<island::Object*>& items) const override;

    // The quest's jellyfish the island still holds, in island order.
    const std::vector<item::ItemJellyfish*>& jellyfish() const;
    // Every one is above the raise line (true for none, except just after a
    // restart, while the task has brought none yet).
    bool allRaised() const;
    // The alpha of the line and the instruction at the time into state 0.
    static float lineAlpha(float t);
    // The hue of the line, in degrees, at the time into state 0.
    static float lineHue(float t);
    // The point of the plane through `depth` facing (0, 0, 1) under the
    // screen point; `depth` itself, with a warning, when the camera ray misses
    // the plane.
    static math::Vector3D danceCentrePoint(const math::Vector3D& depth, const math::Vector2D& screenPoint);

protected:
    void checkState() override;
    void enterState(std::int32_t newState) override;
    bool instruction(String& text, math::Vector2D& point) override;

private:
    void danceStep();
    void drawMermaid(video::Canvas& canvas, Symbol skeleton);

    mutable std::vector<item::ItemJellyfish*> m_jellyfish;
    // Set by begin: the vector is filled again from the island when next used.
    mutable bool m_recollect = false;
};

}  // namespace interaction
