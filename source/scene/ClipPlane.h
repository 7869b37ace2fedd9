#pragma once
// scene::ClipPlane ("clipPlane"): a scene object that enables one of the
// device's user clip planes while the part of the scene tree below it is drawn,
// cutting away the geometry on the plane's negative side. The plane is
// a x + b y + c z + d = 0; the canvas hands it to the device as it is.
//
// Script form: the object's own keys, then "plane" (four numbers a to d) and
// "index" (a number, taken as an unsigned integer: which device plane); absent
// keys keep their values (plane (0, 1, 0, 0), index 0). Writing always gives
// both.

#include <cstdint>

#include "scene/Object3D.h"
#include "video/Canvas.h"

namespace scene {

class ClipPlane : public game::Object3D, public video::UserClipPlane {
public:
    explicit ClipPlane(World* world);

    void read(Database* database, const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // "clipPlane".
    Symbol className() const override;
    // The object's transform, then the canvas enables the plane.
    void prepareRender(video::Canvas& canvas) override;
    // The transform removed, then the canvas disables the plane.
    void finishRender(video::Canvas& canvas) override;

    std::uint32_t clipPlaneIndex() const override { return m_index; }
    void setClipPlaneIndex(std::uint32_t index) { m_index = index; }
    void plane(float& a, float& b, float& c, float& d) const override;
    void setPlane(float a, float b, float c, float d);

private:
    std::uint32_t m_index = 0;
    float m_plane[4] = {0.0f, 1.0f, 0.0f, 0.0f};
};

}  // namespace scene
