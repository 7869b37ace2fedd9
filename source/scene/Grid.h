#pragma once
// scene::Grid ("grid"): a flat square grid of lines in the object's x-y plane,
// a reference plane while building or checking a scene.
//
// Keys: "unitSize" (three numbers, default (10, 10, 10)), "color" (four
// numbers, default opaque white), "extents" (a number made whole by
// math::round, default 10). The grid's own values are not written.
//
// With n = extents and u = unitSize, the lines parallel to the y axis stand at
// x = i u.x for i = -n..n and reach y = +-n u.y; the lines parallel to the x
// axis stand at y = j u.z (the z component, not y) for j = -n..n and reach
// x = +-n u.x. The centre lines are drawn twice. Every line is a styled line
// of width 1 in the grid's colour.

#include <cstdint>

#include "math/Color.h"
#include "math/Vector3D.h"
#include "scene/Object3D.h"

namespace scene {

class Grid : public game::Object3D {
public:
    // Larger "extents" are taken as this (with a log line): each frame draws
    // 4 (n + 1) lines.
    static constexpr std::int32_t MAX_EXTENTS = 1000;

    explicit Grid(World* world);

    // "grid".
    Symbol className() const override;
    // The object reading, then "unitSize", "color", "extents".
    void read(Database* database, const bang::Dictionary& dictionary) override;
    // The object's prepareRender, then the grid lines.
    void prepareRender(video::Canvas& canvas) override;

    // Calls line(from, to) for every line of a grid, in drawing order.
    template <class Line>
    static void forEachLine(const math::Vector3D& u, std::int32_t n, Line&& line) {
        const float fn = static_cast<float>(n);
        for (std::int32_t i = 0; i <= n; ++i) {
            const float fi = static_cast<float>(i);
            line(math::Vector3D(fi * u.x, fn * u.y, 0.0f), math::Vector3D(fi * u.x, -fn * u.y, 0.0f));
            line(math::Vector3D(-fi * u.x, fn * u.y, 0.0f), math::Vector3D(-fi * u.x, -fn * u.y, 0.0f));
        }
        for (std::int32_t j = 0; j <= n; ++j) {
            const float fj = static_cast<float>(j);
            line(math::Vector3D(fn * u.x, fj * u.z, 0.0f), math::Vector3D(-fn * u.x, fj * u.z, 0.0f));
            line(math::Vector3D(fn * u.x, -fj * u.z, 0.0f), math::Vector3D(-fn * u.x, -fj * u.z, 0.0f));
        }
    }

    const math::Vector3D& unitSize() const { return m_unitSize; }
    std::int32_t extents() const { return m_extents; }
    const Color& color() const { return m_color; }

private:
    math::Vector3D m_unitSize{10.0f, 10.0f, 10.0f};
    std::int32_t m_extents = 10;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace scene
