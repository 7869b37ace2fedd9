#pragma once
// Three widgets that put assets of an asset database into a page. Each names
// its database with "database" (a name of the database registry; without the
// key the default database); a name the registry lacks gives nothing to show.
//
// GUI::Scene draws the current world of its database's world manager through
// its own camera into a viewport (window coordinates), then puts the canvas's
// matrices back as they were, so the rest of the page draws on as before. A
// press inside the viewport gives it its page's mouse capture (a press outside
// or a release ends it); while it holds the capture, the events its own
// handling and its children leave go to the current world's camera controller
// that the camera names, with the camera.
//   Keys: "database" (symbol), "viewport" [x y w h], "camera" (the camera's
//   dictionary).
//
// GUI::ParticleSystemWidget runs and draws one particle system of its own,
// made from the named definition of the database's particle-system factory
// (a name it lacks gets its placeholder) at the origin, scaled. Its particles
// fly beyond any bounds, so it is never skipped as off screen.
//   Keys: "database" (for "particleSystem" in the same dictionary),
//   "particleSystem" (symbol: a new system replaces the old), "animate"
//   (truth), "scale" [x y].
//
// GUI::ShapeWidget draws one shape of the database's shape manager (shared
// with every other user, looked up by name whenever it is needed, so that a
// reloaded shape list leaves no stale shape behind), tinted and scaled, and
// scrolls the shape's texture coordinates by a fixed step on every update.
//   Keys: "database" (for "shape" in the same dictionary), "shape" (symbol),
//   "color" [r g b a], "scale" [x y], "scrollTexture" [u v].
//
// None writes more than the widget's keys.

#include "gui/Widget.h"
#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "video/Camera.h"

class ParticleSystem;
class World;

namespace shape {
class Shape;
}

namespace GUI {

class Scene : public Widget {
public:
    Scene();
    ~Scene() override;

    // "scene".
    Symbol typeName() const override;
    // The bounds shape's rectangle, else the viewport.
    math::Rectangle localBounds() const override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;
    bool handleEvent(const framework::Event& event) override;

    // The current world of the database's world manager, or null.
    World* currentWorld() const;
    const math::Rectangle& viewport() const { return m_viewport; }
    video::Camera& camera() { return m_camera; }

private:
    bool holdsCapture() const;

    Symbol m_database = Symbol::empty();
    math::Rectangle m_viewport{0.0f, 0.0f, 0.0f, 0.0f};
    video::Camera m_camera;
};

class ParticleSystemWidget : public Widget {
public:
    ParticleSystemWidget();
    // Deletes the system.
    ~ParticleSystemWidget() override;

    // The system advances while animating; the widget's own update does not run.
    void update(float seconds) override;
    void preload() override;
    void read(const bang::Dictionary& dictionary) override;
    bool isCullable() const override;
    void renderSelf(video::Canvas& canvas) override;

    // Null without a system.
    ParticleSystem* system() const { return m_system; }
    bool animates() const { return m_animate; }
    const math::Vector2D& scale() const { return m_scale; }

private:
    ParticleSystem* m_system = nullptr;
    bool m_animate = true;
    math::Vector2D m_scale{1.0f, 1.0f};
};

class ShapeWidget : public Widget {
public:
    ShapeWidget();

    // The widget update, then the texture scroll.
    void update(float seconds) override;
    // The bounds shape's rectangle, else the shape's vertex bounds (unscaled);
    // empty without a shape.
    math::Rectangle localBounds() const override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;

    // Null without a shape (none named, or none of that name).
    shape::Shape* shape() const;
    const Color& color() const { return m_color; }
    const math::Vector2D& scale() const { return m_scale; }
    const math::Vector2D& scrollTexture() const { return m_scrollTexture; }

private:
    Symbol m_database = Symbol::empty();
    Symbol m_shapeName = Symbol::empty();
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    math::Vector2D m_scale{1.0f, 1.0f};
    math::Vector2D m_scrollTexture{0.0f, 0.0f};
};

}  // namespace GUI
