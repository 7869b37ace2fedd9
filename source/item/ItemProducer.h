#pragma once
// item::ItemProducer: what the kinds that make items and hold one out until an
// animal takes it share (the food dispenser, the minibar): the item on offer,
// owned and held (it neither falls nor is on the island), kept at a node of
// the producer's skeleton and updated with it, drawn after it and hit as part
// of it; made from the kind's list of names.

#include <memory>

#include "item/Item.h"

namespace item {

class ItemSpawnList;

class ItemProducer : public Item {
public:
    // Deletes the item on offer.
    ~ItemProducer() override;

    // The producer, then the item on offer.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    // A hit on the item on offer is a hit on the producer.
    bool hitTest(const math::Vector2D& screenPoint) override;

protected:
    // The item on offer is kept at the node of the skeleton.
    ItemProducer(ItemDefinition* definition, Symbol node);

    // The item on offer (still the producer's); null when none.
    Item* product() const { return m_product.get(); }
    // The item on offer, now the caller's.
    Item* releaseProduct() { return m_product.release(); }
    // A new item from the list (ItemSpawnList::make); null, said once, when
    // the list makes none.
    Item* makeFrom(const ItemSpawnList& list);
    // Puts the item on offer at the node, held, and runs the hook at its
    // position.
    void offer(Item* made, Symbol hook);
    // The item on offer to the node and its update.
    void updateProduct(float dt);

private:
    Symbol m_node;
    std::unique_ptr<Item> m_product;
    bool m_listWarned = false;
};

}  // namespace item
