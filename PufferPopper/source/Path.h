#pragma once
// The 3D path of a track, from its start (where the chains come out) to its
// end (the castle): pufferPopper::Path, whose one kind is BSplinePath, a
// spline (math::Spline3D: "bSpline3D" or "catmullRom3D") measured with twelve
// samples a span.
//
// Dictionary form: ( type: 'bspline' spline: ( type: 'bSpline3D' points: [ [ x y z ] ... ] ) ).
// A path of another type, or a "bspline" path without a "spline", is refused
// with a log line.
//
// The path draws itself as a ribbon along the curve, laid in the x-z plane,
// coloured by depth and textured along its length, as the track it belongs to
// says (RibbonStyle); a spline of fewer than four control points has no curve
// and draws no ribbon.

#include <cstdint>
#include <memory>

#include "math/ColorGradient.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace math {
class Spline3D;
}
namespace mesh {
class Mesh;
class MeshDefinition;
}  // namespace mesh
namespace video {
class Canvas;
}

namespace pufferPopper {

class BSplinePath;

// What a track asks of its ribbon.
struct RibbonStyle {
    Symbol texture = Symbol(u"pathSand");
    float width = 1.0f;
    // How much the width varies with 3D noise (0: constant).
    float noise = 0.0f;
    // Texture stretch along the ribbon.
    float textureScale = 128.0f;
    // Its colour: the gradient at (z - zNear) / (zFar - zNear).
    const math::ColorGradient* gradient = nullptr;
    float zNear = 0.0f;
    float zFar = 0.0f;

    // The colour at the point (white without a gradient).
    Color colorAt(const math::Vector3D& point) const;
};

class Path {
public:
    Path() = default;
    virtual ~Path() = default;
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;

    virtual BSplinePath* asSplinePath() { return nullptr; }
    virtual const BSplinePath* asSplinePath() const { return nullptr; }
    virtual bool hasControlPoints() const { return false; }
    virtual void read(const bang::Dictionary& dictionary) {}
    // The ribbon in the style.
    virtual void render(video::Canvas& canvas, const RibbonStyle& style) = 0;
    virtual Symbol typeName() const = 0;
    virtual math::Vector3D startPoint() const = 0;
    virtual math::Vector3D endPoint() const = 0;
    virtual float length() const = 0;
    // The point at the distance along the curve: the start at or below 0,
    // the end at or beyond the length.
    virtual math::Vector3D pointAt(float distance) const = 0;
    virtual math::Vector3D lastControlPoint() const = 0;
    // A Catmull-Rom curve from (-6, 0, 0) to (6, 0, 0).
    virtual void makeDefault() = 0;
};

class BSplinePath : public Path {
public:
    BSplinePath();
    ~BSplinePath() override;

    BSplinePath* asSplinePath() override { return this; }
    const BSplinePath* asSplinePath() const override { return this; }
    bool hasControlPoints() const override { return true; }
    // "spline": a new spline in place of the old.
    void read(const bang::Dictionary& dictionary) override;
    void render(video::Canvas& canvas, const RibbonStyle& style) override;
    Symbol typeName() const override;
    math::Vector3D startPoint() const override;
    math::Vector3D endPoint() const override;
    float length() const override;
    math::Vector3D pointAt(float distance) const override;
    math::Vector3D lastControlPoint() const override;
    void makeDefault() override;

    // Null until read.
    const math::Spline3D* spline() const { return m_spline.get(); }
    unsigned controlPointCount() const;
    math::Vector3D controlPoint(unsigned index) const;
    // The ribbon's vertices, colours and texture coordinates, written into
    // its mesh data (made anew only when the vertex count changes): 12n - 35
    // cross-sections of two vertices for n control points. False, and no
    // ribbon, with fewer than four control points.
    bool buildRibbon(const RibbonStyle& style);
    // Null before buildRibbon made it.
    const mesh::MeshDefinition* ribbon() const { return m_ribbonData.get(); }

private:
    std::unique_ptr<math::Spline3D> m_spline;
    std::unique_ptr<mesh::Mesh> m_ribbon;
    std::unique_ptr<mesh::MeshDefinition> m_ribbonData;
};

// A new path of the dictionary's "type", having read it; null (one log line)
// for a type that is not "bspline" or a "bspline" path without a "spline".
Path* createPath(const bang::Dictionary& dictionary);

}  // namespace pufferPopper
