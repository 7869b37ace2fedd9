#pragma once
// stoneStacker::SpecialAgent: what a used special does, on the screen (window
// pixels, y up). Every agent goes through the same steps: attached to the
// mouse (the hammer and the coco bomb, until a click over a valid target),
// activating, activated, and then it finishes; the stacking level holds the
// attached one as its active agent and the others in its list, offers input
// to the active one first, and deletes finished ones. The five kinds are
// SpecialAgentHammer, SpecialAgentCocoBomb, SpecialAgentLightning and the
// flyers SpecialAgentToucan and SpecialAgentMermaid.
//
// States: 3 made, 0 attached, 1 activating, 2 activated.

#include <cstdint>

#include "framework/EventHandler.h"
#include "math/Spatial2D.h"
#include "misc/Symbol.h"
#include "video/Renderable.h"

namespace animation {
class Skeleton;
}
namespace video {
class Canvas;
}

namespace stoneStacker {

class Stone;

class SpecialAgent : public video::Renderable, public math::Spatial2D, public framework::EventHandler {
public:
    enum State : std::int32_t { ATTACHED = 0, ACTIVATING = 1, ACTIVATED = 2, MADE = 3 };

    SpecialAgent() = default;
    ~SpecialAgent() override = default;

    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    void setAnimation(Symbol name);
    Symbol animation() const { return m_animation; }
    float animationTime() const { return m_animationTime; }
    // The stone the level picks at the agent's position; null without one.
    Stone* stoneUnder() const;
    void finish() { m_finished = true; }
    bool isFinished() const { return m_finished; }

    // Mouse motion: attached, the agent follows the pointer; always consumed.
    // A button down: attached, button 1 activates it when it can; always consumed.
    bool handleEvent(const framework::Event& event) override;
    // The clocks run.
    void update(float step) override;
    virtual bool canActivate() const { return true; }

    // A stone smashed: "stoneSmashed" at its middle, its special collected,
    // taken out of the level and deleted.
    static void smash(Stone* stone);

protected:
    virtual void onAttached() {}
    virtual void onActivating() {}
    virtual void onActivated() {}
    // The current animation's skeleton posed at the animation time; null without one.
    animation::Skeleton* posedAnimation() const;
    // The skeleton at the agent's position, scaled.
    void renderAnimation(video::Canvas& canvas, float scaleX, float scaleY) const;
    // The engine's cue at the agent's position: run at once, or as a process.
    void cue(const char16_t* procedure, bool runNow) const;
    float animationDuration() const;

private:
    std::int32_t m_state = MADE;
    float m_stateTime = 0.0f;
    Symbol m_animation;
    float m_animationTime = 0.0f;
    bool m_finished = false;
};

}  // namespace stoneStacker
