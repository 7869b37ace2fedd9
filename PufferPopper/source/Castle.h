#pragma once
// pufferPopper::Castle: the castle at the end of a normal level's tracks, a
// minigame object of the definition the level names, drawn facing the camera
// at its scale / 32. Its behaviours: "default", "danger", "celebrate" and
// "collapse".

#include "minigame/Object.h"

namespace pufferPopper {

class Castle : public minigame::Object {
public:
    explicit Castle(const minigame::ObjectDefinition& definition) : minigame::Object(definition) {}

    // The unnamed pass: the current skeleton at the castle's place, facing the
    // camera, scaled by scale / 32; other passes as a minigame object.
    void render3D(video::Canvas& canvas, Symbol pass) override;

    float scale() const { return m_scale; }
    void setScale(float scale) { m_scale = scale; }

private:
    float m_scale = 0.6f;
};

}  // namespace pufferPopper
