#pragma once
// LightObject ("light"): a scene object that switches a directional light on
// while the part of the scene tree below it is drawn. The light shines from the
// object's world position towards the world origin, so placing the object sets
// the light's direction; the object's transform is not applied to the canvas.
//
// Script form: the object's own keys, then "light" (a dictionary) with
// "ambient", "diffuse" and "specular" (arrays of four numbers r, g, b, a);
// absent keys keep the colours. Writing gives "light" holding only the colours
// that differ from their defaults (ambient (0.2, 0.2, 0.2, 1), diffuse and
// specular white), and no "light" when none does.

#include "scene/Object3D.h"
#include "video/Light.h"

class LightObject : public game::Object3D {
public:
    explicit LightObject(World* world);

    void read(Database* database, const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // "light".
    Symbol className() const override;
    // Works out the direction (minus the world position, normalised; zero at
    // the origin) and has the canvas switch the light on.
    void prepareRender(video::Canvas& canvas) override;
    // Has the canvas switch the light off.
    void finishRender(video::Canvas& canvas) override;

    video::Light& light() { return m_light; }
    const video::Light& light() const { return m_light; }

private:
    video::Light m_light;
};
