#pragma once
// video::Material: the lighting response of a lit surface, the four colours and
// the shininess the device material takes. Meshes and other lit drawables hold
// one per surface, read it from their definitions and hand it to the canvas.
//
// Data form: a dictionary with "ambient", "diffuse", "specular", "emission"
// (colours in their script form) and "shininess" (a number). Reading keeps the
// values of absent keys; writing leaves out every value that is at its default.

#include "math/Color.h"

namespace bang {
class Dictionary;
}

namespace video {

class Canvas;

class Material {
public:
    void read(const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;

    // All four colours and the shininess equal.
    bool equals(const Material& other) const;
    bool operator==(const Material& other) const { return equals(other); }
    // The alpha of every one of the four colours is at least 1.
    bool isOpaque() const;
    // Makes this the device material through the canvas.
    void apply(Canvas& canvas) const;
    Color emission() const { return m_emission; }

    Color m_ambient{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_specular{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_emission{0.0f, 0.0f, 0.0f, 1.0f};
    float m_shininess = 0.0f;
};

}  // namespace video
