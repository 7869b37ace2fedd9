#pragma once
// scene::Path ("path"): a 3D spline drawn as a styled strip (routes, flight
// paths, guides).
//
// Script form: the object keys plus "spline" (dictionary: "type" "bSpline3D" or
// "catmullRom3D" and the spline's own keys; a new spline of that kind replaces
// the current one, an unknown kind keeps it) and "format" (the line style's
// dictionary). Writing adds "spline" when there is a spline and "format".

#include "scene/Object3D.h"
#include "video/LineStyle.h"

namespace math {
class Spline3D;
}

namespace scene {

class Path : public game::Object3D {
public:
    explicit Path(World* world);
    // Deletes the spline; the line style releases what it owns.
    ~Path() override;

    // "path".
    Symbol className() const override;
    void read(Database* database, const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // Only when enabled: the object's prepareRender, then the spline as a curve
    // in the line style (nothing more without a spline).
    void prepareRender(video::Canvas& canvas) override;

    math::Spline3D* spline() const { return m_spline; }
    const video::LineStyle& format() const { return m_format; }

private:
    math::Spline3D* m_spline = nullptr;
    video::LineStyle m_format;
};

}  // namespace scene
