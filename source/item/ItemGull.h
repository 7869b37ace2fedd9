#pragma once
// item::ItemGull: a sea gull that glides over the beach, lands near a pet,
// walks up to it, plucks it and flies off with it along its exit path, circling
// there until it is scared off or removed. Clicking it makes it drop what it
// carries and flee. The quest that makes gulls gives them their two boxes
// (where they glide, where they leave to) before inserting them. While it
// carries a pet the gull owns it (the pet is on no island) and deletes it with
// itself. Nothing of its own is saved.

#include <cstdint>
#include <memory>

#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/Box.h"
#include "math/SplinePath3D.h"

namespace item {

class ItemGullDefinition : public ItemDefinition {
public:
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemGullDefinition(); }
};

class ItemGull : public Item {
public:
    enum State : std::int32_t {
        GLIDING = 0,
        PREPARE_TO_LAND = 1,
        LANDING = 2,
        STANDING = 3,
        PLUCK_BEGIN = 4,
        PLUCK_END_CARRYING = 5,
        PLUCK_END_MISSED = 6,
        TAKE_OFF = 7,
        SMACKED = 8,
        FLAPPING_AWAY = 9,
        CARRYING_AWAY = 10,
        NO_STATE = 11
    };
    // How far the gull reaches to pluck a pet.
    static constexpr float PLUCK_REACH = 50.0f;

    explicit ItemGull(ItemGullDefinition* definition);
    // Deletes the pet it carries.
    ~ItemGull() override;

    void update(float dt) override;
    // Drops what it carries and is smacked away; the click is taken.
    bool onClick(const math::Vector2D& screenPoint) override;
    // The carried pet, then the gull.
    void render3D(video::Canvas& canvas, Symbol pass) override;

    // Nothing when unchanged; else the state's animation and entry actions.
    void setState(std::int32_t state);
    void setFlightBox(const math::Box& box) { m_flightBox = box; }
    void setExitBox(const math::Box& box) { m_exitBox = box; }
    // Makes the gull leave (dropping a pet it carries).
    void scare();
    Item* carriedPet() const { return m_carried; }

    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    const math::Vector3D& velocity() const { return m_velocity; }
    void setVelocity(const math::Vector3D& velocity) { m_velocity = velocity; }

private:
    // Flies on along its facing, climbing or sinking.
    void fly(float dt, bool up, bool down);
    // The nearest pet of the island that a gull may pluck; null when none.
    Item* findPet() const;
    void dropPet();
    // Moves along the path, laying new points in the box as it goes.
    void followPath(float dt, std::unique_ptr<math::SplinePath3D>& path, float distance, const math::Box& box);
    void stepWalking(float dt);
    void stepPluck();

    std::int32_t m_state = NO_STATE;
    float m_stateTime = 0.0f;
    Item* m_carried = nullptr;
    std::unique_ptr<math::SplinePath3D> m_flightPath;
    float m_flightDistance = 0.0f;
    math::Box m_flightBox;
    std::unique_ptr<math::SplinePath3D> m_exitPath;
    float m_exitDistance = 0.0f;
    float m_exitSpeed = 0.0f;
    math::Box m_exitBox;
    math::Vector3D m_velocity;
};

}  // namespace item
