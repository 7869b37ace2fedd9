#pragma once
// video::Scene3DItem: one decoration, effect or creature of a 3D scene
// (sceneItems/Scene3D.h): a 3D renderable with a position, a tag naming the
// render group it joins, a turn and a scale of its drawing, a tint and three
// drawing switches. Items are made by createScene3DItem from a dictionary,
// owned by their scene and driven by the scene clock through setTime.
//
// The kinds in this file are the billboard picture, the skeleton animation and
// the particle system; the others have headers of their own.

#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

class Billboard2D;
class ParticleSystem;

namespace animation {
class Skeleton;
}
namespace bang {
class Dictionary;
}
namespace math {
class Bounds2D;
class Matrix;
}  // namespace math

namespace video {

class Camera;
class Canvas;
class Scene3D;
class Scene3DBillboard;
class Scene3DCaustics;
class Scene3DCharacter;
class Scene3DOctopus;
class Scene3DParticleSystem;
class Scene3DSchool;
class Scene3DSkeleton;
class Scene3DSnake;
class Scene3DWind;

class Scene3DItem : public Renderable3D {
public:
    explicit Scene3DItem(Scene3D* scene) : m_scene(scene) {}
    Scene3DItem(const Scene3DItem&) = delete;
    Scene3DItem& operator=(const Scene3DItem&) = delete;
    ~Scene3DItem() override = default;

    math::Vector3D position() const override { return m_translation; }
    virtual Symbol typeName() const = 0;
    virtual Scene3DBillboard* asBillboard() { return nullptr; }
    virtual Scene3DCaustics* asCaustics() { return nullptr; }
    virtual Scene3DCharacter* asCharacter() { return nullptr; }
    virtual Scene3DOctopus* asOctopus() { return nullptr; }
    virtual Scene3DSnake* asSnake() { return nullptr; }
    virtual Scene3DParticleSystem* asParticleSystem() { return nullptr; }
    virtual Scene3DSchool* asSchool() { return nullptr; }
    virtual Scene3DSkeleton* asSkeleton() { return nullptr; }
    virtual Scene3DWind* asWind() { return nullptr; }
    // "tag", "translation", "rotation", "scale", "color", "perspectiveScale",
    // "snapToPixel", "depthTestOverride", each only when present.
    virtual void read(const bang::Dictionary& dictionary);
    virtual void advance(float step) {}
    virtual void setTime(float time) {}
    virtual void resetTime() { setTime(0.0f); }
    // Loads textures and skeleton resources now.
    virtual void preload() {}
    // The item's extent in its own drawing coordinates.
    virtual math::Rectangle localBounds() const = 0;
    virtual void setPosition(const math::Vector3D& position) { m_translation = position; }
    // With a shape: whether it contains the local point; without: false.
    virtual bool hitTest(const math::Vector2D& point, const math::Bounds2D* shape, Color& color);
    // True makes the scene ask isVisible before listing the item.
    virtual bool testsVisibility() const { return false; }
    // The screen rectangle meets the window.
    virtual bool isVisible(Camera& camera) const;
    // Places the canvas in the item's frame (through the canvas's view camera
    // when it has one, else facing the 3D camera) and pushes the tint, the
    // depth-test override and the light colour the item needs.
    virtual void beginRender(Canvas& canvas);
    // Pops exactly what beginRender pushed.
    virtual void endRender(Canvas& canvas);

    math::Rectangle screenBounds(Camera& camera) const;
    // Where the screen point's ray meets the plane through the item facing the camera.
    math::Vector3D screenToWorld(Camera& camera, const math::Vector2D& point) const;
    // The screen point in the item's drawing coordinates; inverts localToScreen.
    math::Vector2D screenToLocal(Camera& camera, const math::Vector2D& point) const;
    math::Vector2D localToScreen(Camera& camera, const math::Vector2D& point) const;

    void setLightColor(float r, float g, float b, float a) { m_lightColor = Color(r, g, b, a); }
    const Color& lightColor() const { return m_lightColor; }
    Symbol tag() const { return m_tag; }
    const Color& color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }
    const math::Vector2D& scale() const { return m_scale; }
    void setScale(const math::Vector2D& scale) { m_scale = scale; }
    float rotation() const { return m_rotation; }
    void setRotation(float degrees) { m_rotation = degrees; }
    bool depthTestOverride() const { return m_depthTestOverride; }
    bool perspectiveScale() const { return m_perspectiveScale; }
    bool snapToPixel() const { return m_snapToPixel; }
    const math::Vector3D& translation() const { return m_translation; }
    Scene3D* scene() const { return m_scene; }

protected:
    // The scene's render scale (1 without a scene) and clock (0 without one).
    float renderScale() const;
    float sceneTime() const;
    // Steps 2 and 3 of beginRender: the item's transform on the canvas.
    void applyPlacement(Canvas& canvas);
    // The world matrix of the item facing the camera at its scale.
    math::Matrix placement(Camera& camera) const;

    Scene3D* m_scene;
    Symbol m_tag{u"default"};
    math::Vector3D m_translation{0.0f, 0.0f, 0.0f};
    float m_rotation = 0.0f;
    math::Vector2D m_scale{1.0f, 1.0f};
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_perspectiveScale = true;
    bool m_snapToPixel = false;
    bool m_depthTestOverride = false;
    Color m_lightColor{1.0f, 1.0f, 1.0f, 1.0f};
};

// A picture: a 2D billboard read from the item's "billboard" dictionary.
class Scene3DBillboard : public Scene3DItem {
public:
    explicit Scene3DBillboard(Scene3D* scene) : Scene3DItem(scene) {}
    ~Scene3DBillboard() override;

    Symbol typeName() const override;
    Scene3DBillboard* asBillboard() override { return this; }
    void read(const bang::Dictionary& dictionary) override;
    void render3D(Canvas& canvas, Symbol pass) override;
    void preload() override;
    math::Rectangle localBounds() const override;
    // On the billboard where its texel is not fully transparent; the colour
    // gets that texel.
    bool hitTest(const math::Vector2D& point, const math::Bounds2D* shape, Color& color) override;
    bool testsVisibility() const override { return true; }
    Billboard2D* billboard() const { return m_billboard; }

private:
    Billboard2D* m_billboard = nullptr;
};

// A skeleton animation played at the scene time plus an offset.
class Scene3DSkeleton : public Scene3DItem {
public:
    explicit Scene3DSkeleton(Scene3D* scene) : Scene3DItem(scene) {}

    Symbol typeName() const override;
    Scene3DSkeleton* asSkeleton() override { return this; }
    // "skeleton" (symbol), "animationOffset" (seconds).
    void read(const bang::Dictionary& dictionary) override;
    void setTime(float time) override { m_time = time + m_animationOffset; }
    void render3D(Canvas& canvas, Symbol pass) override;
    void preload() override;
    math::Rectangle localBounds() const override;
    bool hitTest(const math::Vector2D& point, const math::Bounds2D* shape, Color& color) override;
    bool testsVisibility() const override { return true; }
    animation::Skeleton* skeleton() const { return m_skeleton; }
    float time() const { return m_time; }
    float animationOffset() const { return m_animationOffset; }

private:
    animation::Skeleton* m_skeleton = nullptr;
    float m_animationOffset = 0.0f;
    float m_time = 0.0f;
};

// A particle system, started by the scene clock after a delay and optionally
// run ahead when read so that it shows already running.
class Scene3DParticleSystem : public Scene3DItem {
public:
    explicit Scene3DParticleSystem(Scene3D* scene) : Scene3DItem(scene) {}
    ~Scene3DParticleSystem() override;

    // The step of the run ahead: 1/30 s; at most 300 steps (ten seconds).
    static constexpr float PRE_UPDATE_STEP = 1.0f / 30.0f;
    static constexpr int MAX_PRE_UPDATE_STEPS = 300;

    Symbol typeName() const override;
    Scene3DParticleSystem* asParticleSystem() override { return this; }
    // "particleSystem" (symbol), "preUpdate" (seconds), "startDelay" (seconds).
    void read(const bang::Dictionary& dictionary) override;
    void advance(float step) override;
    void render3D(Canvas& canvas, Symbol pass) override;
    // setTime(0), then the system restarted.
    void resetTime() override;
    void preload() override;
    math::Rectangle localBounds() const override { return math::Rectangle(); }
    ParticleSystem* particleSystem() const { return m_system; }
    float preUpdate() const { return m_preUpdate; }
    float startDelay() const { return m_startDelay; }

private:
    ParticleSystem* m_system = nullptr;
    float m_preUpdate = 0.0f;
    float m_startDelay = 0.0f;
};

// A new item of the dictionary's "type" (none: a billboard), which has read
// the dictionary; null, with one log line, for a type that names no kind. The
// caller owns it.
Scene3DItem* createScene3DItem(const bang::Dictionary& dictionary, Scene3D* scene);

}  // namespace video
