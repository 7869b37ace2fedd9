#pragma once
// Fog ("fog"): a scene object that hands its fog settings to the canvas while
// the part of the scene tree below it is drawn. This canvas changes no device
// state for fog, so the object reads, writes and brackets its subtree but draws
// nothing visible; its transform is not applied.
//
// Script form: the object's own keys, then "color" (four numbers), "density",
// "start" and "end" (numbers); absent keys keep their values. Writing gives
// each only when it differs from its default (white, 0.1, 1, 1000).

#include "math/Color.h"
#include "scene/Object3D.h"

class Fog : public game::Object3D {
public:
    explicit Fog(World* world);

    void read(Database* database, const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // "fog".
    Symbol className() const override;
    // The canvas's applyFog with this object.
    void prepareRender(video::Canvas& canvas) override;
    // The canvas's unapplyFog.
    void finishRender(video::Canvas& canvas) override;

    const Color& color() const { return m_color; }
    float density() const { return m_density; }
    float start() const { return m_start; }
    float end() const { return m_end; }

private:
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_density = 0.1f;
    float m_start = 1.0f;
    float m_end = 1000.0f;
};
