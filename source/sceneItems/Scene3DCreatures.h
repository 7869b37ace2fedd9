#pragma once
// The 3D scene items that hold a creature: a school of fish (drawn in world
// coordinates with its own shadow pass), an octopus and a snake (each drawn in
// the item's frame and hit-tested by its body or head skeleton). Each item
// owns its creature.

#include <memory>

#include "sceneItems/Scene3DItem.h"

namespace game {
class Octopus;
class School;
class Snake;
}  // namespace game

namespace video {

// A school of fish read from the item's "school" dictionary; without one the
// item does nothing.
class Scene3DSchool : public Scene3DItem {
public:
    explicit Scene3DSchool(Scene3D* scene);
    ~Scene3DSchool() override;

    Symbol typeName() const override;
    Scene3DSchool* asSchool() override { return this; }
    void read(const bang::Dictionary& dictionary) override;
    void advance(float step) override;
    // The main pass and "shadow", tinted by the item colour.
    void render3D(Canvas& canvas, Symbol pass) override;
    void preload() override;
    void setPosition(const math::Vector3D& position) override;
    math::Rectangle localBounds() const override { return math::Rectangle(); }
    game::School* school() const { return m_school.get(); }

private:
    std::unique_ptr<game::School> m_school;
};

// An octopus of 8 arms, each 300 long, 50 wide at the base and 15 at the tip.
class Scene3DOctopus : public Scene3DItem {
public:
    explicit Scene3DOctopus(Scene3D* scene);
    ~Scene3DOctopus() override;

    Symbol typeName() const override;
    Scene3DOctopus* asOctopus() override { return this; }
    // "body" (symbol, the body skeleton), applied even when absent.
    void read(const bang::Dictionary& dictionary) override;
    void advance(float step) override;
    void setTime(float time) override;
    void render3D(Canvas& canvas, Symbol pass) override;
    math::Rectangle localBounds() const override;
    bool hitTest(const math::Vector2D& point, const math::Bounds2D* shape, Color& color) override;
    game::Octopus& octopus() const { return *m_octopus; }
    Symbol body() const { return m_body; }

private:
    std::unique_ptr<game::Octopus> m_octopus;
    Symbol m_body{u"octopusBody"};
};

// A snake 1000 long, 128 wide at head and tail.
class Scene3DSnake : public Scene3DItem {
public:
    explicit Scene3DSnake(Scene3D* scene);
    ~Scene3DSnake() override;

    Symbol typeName() const override;
    Scene3DSnake* asSnake() override { return this; }
    // "head" (symbol, the head skeleton), applied even when absent; the body
    // is laid out straight again.
    void read(const bang::Dictionary& dictionary) override;
    void advance(float step) override;
    void setTime(float time) override;
    void render3D(Canvas& canvas, Symbol pass) override;
    math::Rectangle localBounds() const override;
    bool hitTest(const math::Vector2D& point, const math::Bounds2D* shape, Color& color) override;
    game::Snake& snake() const { return *m_snake; }
    Symbol head() const { return m_head; }

private:
    std::unique_ptr<game::Snake> m_snake;
    Symbol m_head{u"snakeHead"};
};

}  // namespace video
