#pragma once
// Creatures that live on an island as items:
// - the school of fish ("school"): a game::School read from the kind's
//   "school" dictionary, updated and drawn in place of the item's picture;
//   moving the item moves the school and every fish by the same offset; hit
//   where one of its fish is hit;
// - the snake of the forget-me-not task ("snake"): a game::Snake (1000 long,
//   128 wide at head and tail) that stands at its "fixedPosition" (three
//   numbers), faces left when made, and is updated and drawn only while the
//   current task is "forgetMeNot".
// Neither saves anything beyond the item's own saved form.

#include <memory>

#include "item/Item.h"
#include "item/ItemDefinition.h"

namespace game {
class School;
class Snake;
}

namespace item {

// ---- school -------------------------------------------------------------------------------------------------

class ItemSchoolDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemSchoolDefinition(); }

    const bang::Dictionary& school() const { return m_school; }

private:
    bang::Dictionary m_school;
};

class ItemSchool : public Item {
public:
    explicit ItemSchool(ItemSchoolDefinition* definition);
    ~ItemSchool() override;
    void update(float dt) override;
    void render3D(video::Canvas& canvas, Symbol pass) override;
    void setPosition(const math::Vector3D& position) override;
    bool hitTest(const math::Vector2D& screenPoint) override;

    game::School& school() { return *m_school; }

private:
    std::unique_ptr<game::School> m_school;
};

// ---- snake --------------------------------------------------------------------------------------------------

class ItemSnakeDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemSnakeDefinition(); }

    const math::Vector3D& fixedPosition() const { return m_fixedPosition; }

private:
    math::Vector3D m_fixedPosition;
};

class ItemSnake : public Item {
public:
    explicit ItemSnake(ItemSnakeDefinition* definition);
    ~ItemSnake() override;
    // Goes to the fixed position.
    void onAdd() override;
    // Shown while the current task is "forgetMeNot" (a change restarts the
    // time); only then the snake and the item are updated.
    void update(float dt) override;
    // Nothing while hidden; else the snake at the item, turned and scaled as
    // the item (mirrored when facing left), tinted, under the island's camera.
    void render3D(video::Canvas& canvas, Symbol pass) override;

    bool isShown() const { return m_shown; }
    float time() const { return m_time; }
    game::Snake& snake() { return *m_snake; }

private:
    ItemSnakeDefinition* m_kind;
    bool m_shown = false;
    float m_time = 0.0f;
    std::unique_ptr<game::Snake> m_snake;
};

}  // namespace item
