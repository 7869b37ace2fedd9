#pragma once
// pirates::LightShafts: slanted shafts of sunlight playing through the water
// of the build view, seen from below. Each pirates::LightShaft is a long quad
// (10 wide at its foot, 25 at its top, three times as far out and 150 higher)
// on the texture "crepescule", drawn additively without depth, that drifts
// sideways and fades in and out over its four seconds: alpha rises to 0.5 at
// half its life and falls back to 0. A new shaft comes 0.1 to 1 s after the
// one before, the first in the first update. The raft builder owns the set.

#include <memory>
#include <vector>

#include "billboard/Quad3D.h"
#include "math/Vector3D.h"

namespace video {
class Canvas;
}

namespace pirates {

class LightShaft {
public:
    static constexpr float LIFETIME = 4.0f;

    explicit LightShaft(float lifetime);

    // Older; the corners drift.
    void update(float step);
    // Nothing once finished.
    void render(video::Canvas& canvas);
    bool isFinished() const { return m_lifetime <= m_age; }
    // The alpha it is drawn with now.
    float alpha() const;

    float age() const { return m_age; }
    const Quad3D& quad() const { return m_quad; }
    const math::Vector3D& drift() const { return m_drift; }

private:
    float m_age = 0.0f;
    float m_lifetime;
    Quad3D m_quad;
    math::Vector3D m_drift;
};

class LightShafts {
public:
    LightShafts() = default;
    LightShafts(const LightShafts&) = delete;
    LightShafts& operator=(const LightShafts&) = delete;

    // At most one new shaft; every shaft older, a finished one deleted.
    void update(float step);
    void render(video::Canvas& canvas);

    unsigned shaftCount() const { return static_cast<unsigned>(m_shafts.size()); }
    LightShaft& shaft(unsigned index) const { return *m_shafts[index]; }
    float spawnCountdown() const { return m_spawnCountdown; }

private:
    std::vector<std::unique_ptr<LightShaft>> m_shafts;
    float m_spawnCountdown = 0.0f;
};

}  // namespace pirates
