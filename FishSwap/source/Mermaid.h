#pragma once
// fishSwap::Mermaid: the swap level's character. She stands at the current
// room's mermaid point holding the fish the player places next (the hand's
// fish); when the held fish can match nowhere she shows it as lonely (2 s),
// swaps it for a new one with a flourish of her fan ("mermaidSwap", the new
// fish at half of it) and idles again; she glides to the next room with the
// camera, and when the level completes she celebrates (3 s) and swims off to
// the right (5 s).
//
// States: 0 idle, 1 before the discard, 2 discarding, 3 moving, 4
// celebrating, 5 swimming away, 6 gone. She is busy in states 1 and 2.
//
// Skeletons: "mermaidOpenFan", "mermaidFanRaised", "mermaidSwap",
// "mermaidSwim", "mermaidCelebrate"; drawn at 0.85, mirrored when she faces
// left. Scripts (at a world point): "preDiscardFish" and "discardFish" (left
// to run with the frame's scripts), "discardFishTransformed" and
// "mermaidOpenFan" (at the fan's node "bubbles"; both run at once). The
// tutorial hears "lonelyFish" as the discard starts.

#include "math/Spatial3D.h"
#include "misc/Symbol.h"
#include "video/Renderable.h"

namespace fishSwap {

class Level;

class Mermaid : public video::Renderable, public math::Spatial3D {
public:
    enum State : int {
        IDLE = 0,
        PRE_DISCARD = 1,
        DISCARD = 2,
        MOVING = 3,
        CELEBRATING = 4,
        SWIMMING_AWAY = 5,
        GONE = 6,
    };
    static constexpr float SCALE = 0.85f;

    explicit Mermaid(Level& level);
    Mermaid(const Mermaid&) = delete;
    Mermaid& operator=(const Mermaid&) = delete;

    bool isBusy() const { return m_state == PRE_DISCARD || m_state == DISCARD; }
    void startDiscard() { setState(PRE_DISCARD); }
    // Idle (or celebrating) at the current room's point, facing the room's middle.
    void goIdle();
    void celebrate();
    void moveToCurrentRoom();
    // Where she holds the fish: the node "swap" of "mermaidSwap" at time 0.
    math::Vector3D swapPoint();
    // The node of the skeleton posed at the time, under her transform; her
    // position when the skeleton has no such node.
    math::Vector3D pointOf(Symbol skeleton, Symbol node, float time);

    void setState(int state);
    int state() const { return m_state; }
    float stateTime() const { return m_time; }
    Symbol skeleton() const { return m_skeleton; }
    float skeletonTime() const { return m_skeletonTime; }
    bool isFacingRight() const { return m_facingRight; }
    bool hasSwapped() const { return m_swapped; }

    void update(float step) override;
    void render(video::Canvas& canvas) override;

private:
    void setSkeleton(Symbol name);
    void placeInRoom();
    // The duration of the current skeleton (0 without one).
    float skeletonDuration() const;

    Level& m_level;
    int m_state = 7;
    float m_time = 0.0f;
    Symbol m_skeleton;
    float m_skeletonTime = 0.0f;
    bool m_swapped = false;
    math::Vector3D m_offset;
    bool m_facingRight = true;
};

}  // namespace fishSwap
