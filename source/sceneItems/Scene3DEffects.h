#pragma once
// The 3D scene items that hold an effect: caustic light on the floor, tilted
// by a pitch and following the scene clock at its own speed, and a gust of
// wind drawn in the item's frame. Each item owns its effect and does nothing
// until its sub-dictionary gave it one.

#include <memory>

#include "sceneItems/Scene3DItem.h"

namespace video {

class Caustics;
class Wind;

class Scene3DCaustics : public Scene3DItem {
public:
    explicit Scene3DCaustics(Scene3D* scene);
    ~Scene3DCaustics() override;

    Symbol typeName() const override;
    Scene3DCaustics* asCaustics() override { return this; }
    // "caustics" (dictionary: a new caustics object), "pitch" (degrees).
    void read(const bang::Dictionary& dictionary) override;
    // The caustics' time = its speed x the scene time.
    void setTime(float time) override;
    // The main pass: tinted, tilted by the pitch about (-1, 0, 0).
    void render3D(Canvas& canvas, Symbol pass) override;
    void preload() override;
    void setPosition(const math::Vector3D& position) override;
    math::Rectangle localBounds() const override { return math::Rectangle(); }
    Caustics* caustics() const { return m_caustics.get(); }
    float pitch() const { return m_pitch; }

private:
    std::unique_ptr<Caustics> m_caustics;
    float m_pitch = 0.0f;
};

class Scene3DWind : public Scene3DItem {
public:
    explicit Scene3DWind(Scene3D* scene);
    ~Scene3DWind() override;

    Symbol typeName() const override;
    Scene3DWind* asWind() override { return this; }
    // "wind" (dictionary: a new gust).
    void read(const bang::Dictionary& dictionary) override;
    void setTime(float time) override;
    void render3D(Canvas& canvas, Symbol pass) override;
    void preload() override;
    math::Rectangle localBounds() const override { return math::Rectangle(); }
    Wind* wind() const { return m_wind.get(); }

private:
    std::unique_ptr<Wind> m_wind;
};

}  // namespace video
