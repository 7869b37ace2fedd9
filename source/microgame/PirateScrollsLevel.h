#pragma once
// microgame::pirateScrolls::Level: the underwater scene of the pirate-scrolls
// microgame. Its scene's skeleton items of the skeleton "pirateScroll" become
// the scrolls to find; the turtle starts under the window point (50, 450).
// A click sends the turtle to the point (and the scroll) under it; a count of
// the scrolls left stands at the top of the window.
//
// States: 0 searching -> 1 once no scroll has been left for more than 2
// seconds (in the quest the script "photoBeginFlash" runs then) -> 2
// complete after more than 0.5 seconds in the quest, 2 seconds otherwise.
// The level never fails.
//
// The procedures it runs: "scrollCollected" (at the scroll's place, with
// "worldPosition" and "screenPosition") and "photoBeginFlash".

#include <cstdint>

#include "container/Vector.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "microgame/MicrogameLevel.h"

namespace microgame::pirateScrolls {

class PirateScrolls;
class Scroll;
class Turtle;

class Level : public MicrogameLevel {
public:
    enum State : std::int32_t { SEARCHING = 0, ALL_FOUND = 1, COMPLETE = 2 };

    Level(PirateScrolls& owner, bool quest);
    // Deletes the scrolls and the turtle.
    ~Level() override;

    // ---- MicrogameLevel ---------------------------------------------------------------------
    // The scene and effects, the clocks, the turtle, then the level's state.
    void update(float step) override;
    // A button press anywhere: onClick (consumed); nothing else.
    bool handleEvent(const framework::Event& event) override;
    // The base's; searching anew; the scroll items of the scene become the
    // scrolls (and leave the scene); a new turtle at its start.
    void read(const bang::Dictionary& levelData) override;
    bool isComplete() override { return m_state == COMPLETE; }
    bool isFailed() override { return false; }
    // Only the level data names pages.
    Symbol defaultPage(Symbol) override;
    // The bubbles, and the count of scrolls left while there are any.
    void render2D(video::Canvas& canvas) override;
    // The scene's ground, the shadows of the rest, the scrolls, the turtle.
    void renderScene(video::Canvas& canvas) override;

    // ---- its own ----------------------------------------------------------------------------------
    // The point of the plane through the turtle facing the camera under the
    // window point (50, 450); the turtle's place (one warning) when the
    // screen's line misses it.
    math::Vector3D turtleStartPosition();
    // The screen point in the scroll's skeleton's frame; false (one warning)
    // when the screen's line misses the plane through the scroll.
    bool toScrollSpace(const Scroll& scroll, const math::Vector2D& screenPoint, math::Vector2D& local);
    // The first scroll, in order, within 30 pixels of the point or whose
    // skeleton is hit there; null when none is.
    Scroll* scrollAt(const math::Vector2D& screenPoint);
    // The turtle swims to the point of the plane through the origin under the
    // screen point (the origin when the line misses it), for the scroll there.
    void onClick(const math::Vector2D& screenPoint);
    // "scrollCollected" at the scroll's place; the scroll goes.
    void collectScroll(Scroll* scroll);
    void setState(std::int32_t state);
    unsigned scrollsRemaining() const { return m_scrolls.size(); }
    Scroll* scroll(unsigned index) const { return m_scrolls.get(index); }

    // The point of the plane through `through`, facing the camera, under the
    // screen point; false when the screen's line misses it.
    bool screenToPlane(const math::Vector2D& screenPoint, const math::Vector3D& through, math::Vector3D& point);

    PirateScrolls& game() const { return m_game; }
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    float foundTime() const { return m_foundTime; }
    Turtle* turtle() const { return m_turtle; }
    bool isQuest() const { return m_quest; }

private:
    PirateScrolls& m_game;
    std::int32_t m_state = SEARCHING;
    float m_stateTime = 0.0f;
    container::Vector<Scroll*> m_scrolls;
    Turtle* m_turtle = nullptr;
    bool m_quest;
    float m_foundTime = 0.0f;
};

}  // namespace microgame::pirateScrolls
