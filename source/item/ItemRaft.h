#pragma once
// The raft ("raft"), built during the build-raft quest: animals bring three
// barrels ("barrel") and then a bamboo bundle ("bamboo"). Each item handed
// over is consumed and a raft part flies from where it was to its place on
// the raft (1 s, 100 high) and lands there. The raft draws nothing but its
// parts, throws a shadow once it has one, is hit where a part is hit and
// swallows clicks. The stage (parts so far, 0 to 4) and the parts are not
// saved: a raft read back starts again at stage 0.

#include <cstdint>
#include <memory>
#include <vector>

#include "item/ItemArcFlight.h"
#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/Spatial3D.h"

namespace item {

class ItemRaft : public Item {
public:
    static constexpr std::int32_t FINISHED_STAGE = 4;

    // One part of the raft: flying (its fly skeleton) until it lands on its
    // place (its land skeleton, from its start).
    class Component : public math::Spatial3D {
    public:
        // Runs "raftComponentKnockedIntoAir" at the start.
        Component(const math::Vector3D& start, const math::Vector3D& end, Symbol flySkeleton, Symbol landSkeleton);
        // When it lands, runs "raftComponentAdded" there.
        void update(float dt);
        void draw(video::Canvas& canvas);
        bool hitTest(const math::Vector2D& screenPoint);

        bool hasLanded() const { return m_flight.landed; }
        Symbol skeletonName() const { return m_flight.landed ? m_landSkeleton : m_flySkeleton; }
        float skeletonTime() const { return m_skeletonTime; }
        const ArcFlight& flight() const { return m_flight; }

    private:
        ArcFlight m_flight;
        Symbol m_flySkeleton;
        Symbol m_landSkeleton;
        float m_skeletonTime = 0.0f;
    };

    using Item::Item;
    ~ItemRaft() override;

    // Every part, nothing else.
    void update(float dt) override;
    // Every part, in order.
    void draw2D(video::Canvas& canvas) override;
    // From the first part on.
    void renderShadow(video::Canvas& canvas) override;
    bool hitTest(const math::Vector2D& screenPoint) override;
    // Does nothing; the click is consumed.
    bool onClick(const math::Vector2D& screenPoint) override;

    // A barrel for the first three parts, a bamboo bundle for the fourth, nothing after.
    bool accepts(const Item& item) const;
    // The next part flies from the item to its place; the raft deletes the
    // item (which is on no island any more).
    void addComponent(Item* item);
    std::int32_t stage() const { return m_stage; }
    bool isAnyComponentFlying() const;
    unsigned componentCount() const { return static_cast<unsigned>(m_parts.size()); }
    Component& component(unsigned index) const { return *m_parts[index]; }

private:
    std::int32_t m_stage = 0;
    std::vector<std::unique_ptr<Component>> m_parts;
};

class ItemRaftDefinition : public ItemDefinition {
public:
    Item* createItem() override { return new ItemRaft(this); }
    static ItemDefinition* make() { return new ItemRaftDefinition(); }
};

}  // namespace item
