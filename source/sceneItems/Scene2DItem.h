#pragma once
// video::Scene2DItem: one thing placed in a layer of a 2D scene
// (sceneItems/Scene2D.h): a billboard picture, an "extra" decoration (skeleton
// animation, particle system, cloth, insect) or a key-framed character
// (sceneItems/Scene2DCharacter.h). Items are made by createScene2DItem from a
// dictionary, owned by their layer, driven by the scene clock and drawn by the
// layer with the canvas already moved to their screen position.
//
// An item stores its position inside its layer; its world position is
// layerPosition + (1 - layer speed) x the layer's offset (the parallax rule).

#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

class Billboard2D;
class ParticleSystem;

namespace animation {
class Skeleton;
}
namespace bang {
class Dictionary;
}
namespace cloth {
class Cloth;
}

namespace video {

class Canvas;
class Entity2D;
class Scene2DLayer;

class Scene2DItem {
public:
    Scene2DItem() = default;
    Scene2DItem(const Scene2DItem&) = delete;
    Scene2DItem& operator=(const Scene2DItem&) = delete;
    virtual ~Scene2DItem() = default;

    virtual Symbol typeName() const = 0;
    // "layerPosition" (array of two numbers) when present.
    virtual void read(const bang::Dictionary& dictionary);
    virtual void advance(float step) {}
    virtual void setTime(float time) {}
    // The layer has moved the canvas to the item's screen position.
    virtual void render(Canvas& canvas) {}
    // setTime(0).
    virtual void resetTime() { setTime(0.0f); }
    // Loads textures and skeleton resources ahead of use.
    virtual void preload() {}
    virtual Billboard2D* billboard() { return nullptr; }
    virtual animation::Skeleton* skeleton() { return nullptr; }
    virtual float skeletonTime() const { return 0.0f; }
    // A point relative to the item's origin in the item's own drawing
    // coordinates.
    virtual math::Vector2D toLocal(const math::Vector2D& point) const { return point; }
    // False: the item has no bounds and is never culled.
    virtual bool bounds(math::Rectangle& out) const { return false; }

    // The world position by the parallax rule (the layer position without a
    // layer); setting it stores the matching layer position.
    math::Vector2D position() const;
    void setPosition(const math::Vector2D& world);
    const math::Vector2D& layerPosition() const { return m_layerPosition; }
    void setLayerPosition(const math::Vector2D& position) { m_layerPosition = position; }
    Scene2DLayer* layer() const { return m_layer; }
    void setLayer(Scene2DLayer* layer) { m_layer = layer; }
    // The scene clock of the owning layer's scene; 0 without one.
    float sceneTime() const;

protected:
    math::Vector2D m_layerPosition{0.0f, 0.0f};
    Scene2DLayer* m_layer = nullptr;
};

// A picture: a 2D billboard read from the item's "billboard" dictionary.
class Scene2DBillboard : public Scene2DItem {
public:
    Scene2DBillboard() = default;
    ~Scene2DBillboard() override;

    Symbol typeName() const override;
    // The base keys, then "billboard" (dictionary) into the item's billboard
    // (made when there is none yet; only the keys present change it).
    void read(const bang::Dictionary& dictionary) override;
    void render(Canvas& canvas) override;
    void preload() override;
    Billboard2D* billboard() override { return m_billboard; }
    // The billboard's rectangle about the item's origin; false without one.
    bool bounds(math::Rectangle& out) const override;

private:
    Billboard2D* m_billboard = nullptr;
};

// A decoration: any of a skeleton animation, a particle system (which starts
// once the scene clock has passed its start delay), a cloth and an insect,
// turned and scaled about the item's origin.
class Scene2DExtra : public Scene2DItem {
public:
    Scene2DExtra() = default;
    ~Scene2DExtra() override;

    Symbol typeName() const override;
    // "layerPosition", "particleSystem" (symbol), "particleSystemData"
    // (dictionary: "startDelay"), "skeleton" (symbol), "animationOffset",
    // "cloth" (dictionary), "entity" (dictionary: a new insect in place of the
    // old), "scale" (array of two numbers), "rotation" (degrees).
    void read(const bang::Dictionary& dictionary) override;
    // The particle system (once the scene clock is past the start delay), the
    // cloth and the insect.
    void advance(float step) override;
    // animationTime = time + animationOffset.
    void setTime(float time) override;
    void render(Canvas& canvas) override;
    // Time 0, the emitters and the insect restarted.
    void resetTime() override;
    void preload() override;
    animation::Skeleton* skeleton() override { return m_skeleton; }
    float skeletonTime() const override { return m_animationTime; }
    // Divided by the scale, then turned back; unchanged while a scale
    // component is 0.
    math::Vector2D toLocal(const math::Vector2D& point) const override;

    ParticleSystem* particleSystem() const { return m_particleSystem; }
    float startDelay() const { return m_startDelay; }
    float animationOffset() const { return m_animationOffset; }
    cloth::Cloth* cloth() const { return m_cloth; }
    Entity2D* entity() const { return m_entity; }
    const math::Vector2D& scale() const { return m_scale; }
    float rotation() const { return m_rotation; }

private:
    // The particle system runs and draws once the scene clock is past the delay.
    bool particlesStarted() const;

    ParticleSystem* m_particleSystem = nullptr;
    float m_startDelay = 0.0f;
    animation::Skeleton* m_skeleton = nullptr;
    float m_animationTime = 0.0f;
    float m_animationOffset = 0.0f;
    cloth::Cloth* m_cloth = nullptr;
    Entity2D* m_entity = nullptr;
    math::Vector2D m_scale{1.0f, 1.0f};
    float m_rotation = 0.0f;
};

// A new item of the dictionary's "type" (none: a billboard; "billboard",
// "extra", "character"), which has read the dictionary; null (with one log
// line) for any other type. The caller owns it.
Scene2DItem* createScene2DItem(const bang::Dictionary& dictionary);

}  // namespace video
