#pragma once
// pirates::RaftBuilder::Penguin: the builder's penguin (drawn as Horatio
// swimming) under the raft in the build phase. It idles, cruises across the
// visible water, and for every 2-by-2 block a placement completes swims out of
// view to fetch a barrel and pushes it up under the block, oldest block
// first, faster the more blocks wait. It trails bubbles into the builder's
// emitter.
//
// States: 0 idle, 1 swimming to a cruise point, 2 fetching a barrel, 3 pushing
// it. 0 and 1 go to 2 when a block waits; 0 goes to 1 on its idle timer (only
// while the tunable penguinSwimIdly is on); at the path's end 1 goes to 0,
// 2 to 3 and 3 to 1.

#include <cstdint>
#include <vector>

#include "Pirates/source/RaftBuilder.h"
#include "math/CatmullRomSpline3D.h"
#include "math/Spatial3D.h"
#include "video/Renderable3D.h"

namespace pirates {

class Block;

class RaftBuilder::Penguin : public video::Renderable3D, public math::Spatial3D {
public:
    enum State : std::int32_t { STATE_IDLE = 0, STATE_SWIMMING = 1, STATE_FETCHING = 2, STATE_PUSHING = 3 };

    explicit Penguin(RaftBuilder& builder);
    ~Penguin() override;
    Penguin(const Penguin&) = delete;
    Penguin& operator=(const Penguin&) = delete;

    // Only in the default pass: Horatio's swimming skeleton of the state,
    // facing the camera, turned to its heading.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return math::Spatial3D::position(); }

    // Swimming from the position to a cruise point, trailing bubbles.
    void enterAt(const math::Vector3D& position);
    // The block waits for its barrel.
    void addTarget(Block* block);
    bool hasTargets() const { return !m_targets.empty(); }
    void update(float step);

    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float speed() const { return m_speed; }
    float distance() const { return m_distance; }
    float angle() const { return m_angle; }
    float bubbleAmount() const { return m_bubbleAmount; }
    unsigned targetCount() const { return static_cast<unsigned>(m_targets.size()); }
    Block* target(unsigned index) const { return m_targets[index]; }
    const math::CatmullRomSpline3D& path() const { return m_path; }

    // A point across the visible water from `from`, a little under the surface.
    static math::Vector3D randomCruisePoint(const math::Vector3D& from);
    // Just outside the visible water on the side nearer the penguin.
    math::Vector3D exitPoint() const;

private:
    void curvedPathTo(const math::Vector3D& to);
    void straightPathTo(const math::Vector3D& to);
    void finishPath();
    void updateHeading();
    // The control points joined, the curve and the points' numbers in "fontSmall".
    void renderPath(video::Canvas& canvas);

    RaftBuilder& m_builder;
    std::int32_t m_state = STATE_IDLE;
    float m_stateTime = 0.0f;
    math::CatmullRomSpline3D m_path;
    float m_distance = 0.0f;
    float m_speed = 0.0f;
    float m_angle = 0.0f;
    std::vector<Block*> m_targets;   // the raft's
    float m_idleTimer = 0.0f;
    float m_bubbleAmount = 0.0f;
};

}  // namespace pirates
