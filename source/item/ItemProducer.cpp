/*
 * Keeps one owned item on offer at a node of the producer's skeleton. The item is moved there when
 * offered and on every updateProduct before its own update, and it is drawn and hit-tested
 * together with the producer.
 */
#include "item/ItemProducer.h"

#include "item/ItemSpawnList.h"

namespace item {

ItemProducer::ItemProducer(ItemDefinition* definition, Symbol node) : Item(definition), m_node(node) {}

ItemProducer::~ItemProducer() = default;

Item* ItemProducer::makeFrom(const ItemSpawnList& list) { return list.make(definitionName(), m_listWarned); }

// Expects a non-null item; reset deletes any item already on offer.
void ItemProducer::offer(Item* made, Symbol hook) {
    m_product.reset(made);
    m_product->setPosition(nodePosition(m_node));
    m_product->setHeld(true);
    runScriptAt(hook, m_product->position(), bang::Dictionary());
}

void ItemProducer::updateProduct(float dt) {
    if (!m_product) return;
    m_product->setPosition(nodePosition(m_node));
    m_product->update(dt);
}

void ItemProducer::render3D(video::Canvas& canvas, Symbol pass) {
    Item::render3D(canvas, pass);
    if (m_product) m_product->render3D(canvas, pass);
}

bool ItemProducer::hitTest(const math::Vector2D& screenPoint) {
    if (m_product && m_product->hitTest(screenPoint)) return true;
    return Item::hitTest(screenPoint);
}

}  // namespace item
