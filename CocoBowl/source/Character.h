#pragma once
// cocoBowl::Character: an animated flat skeleton standing beside a lane and
// turned towards the camera (the lanes' gecko, dolphin and the like). It
// draws the skeleton of its animation's name at its animation time, only
// while active and only in the main (empty) pass; scaled by its scale and
// mirrored left to right when not facing. A new animation name starts at
// time 0; the current name again keeps it running.

#include "math/Spatial3D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

namespace cocoBowl {

class CocoBowl;

class Character : public video::Renderable3D, public math::Spatial3D {
public:
    explicit Character(CocoBowl& engine) : m_engine(engine) {}

    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }

    // The animation time advances while active.
    void update(float step);
    void setAnimation(Symbol name);
    Symbol animation() const { return m_skeletonName; }
    float time() const { return m_time; }
    void setTime(float time) { m_time = time; }
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    float scale() const { return m_scale; }
    void setScale(float scale) { m_scale = scale; }
    bool isFacing() const { return m_facing; }
    void setFacing(bool facing) { m_facing = facing; }
    // The engine's procedure with the character's position ("worldPosition"),
    // run to its end at once when `now` is set.
    void raiseEvent(Symbol procedureName, bool now);

private:
    CocoBowl& m_engine;
    Symbol m_skeletonName;
    float m_time = 0.0f;
    bool m_active = true;
    float m_scale = 1.0f;
    bool m_facing = true;
};

}  // namespace cocoBowl
