/*
 * Links an animal to one item it carries and forwards the frame's update, main-pass drawing and
 * shadow to that item. While attached, the record owns the item. Release hands the item out and
 * nulls the pointer, so every later forwarding call does nothing. Dropping goes through release,
 * so the item always hears onDropped before it lands on the island or is deleted.
 */
#include "animal/Accessory.h"

#include "animal/AccessoryAttachment.h"
#include "animal/Animal.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemDefinition.h"

namespace animal {

Accessory::Accessory(Animal& animal, item::Item* item, std::int32_t kind)
    : m_animal(animal), m_item(item), m_kind(kind) {
    if (m_item) m_item->onPickedUp(&m_animal);
}

Accessory::~Accessory() { delete m_item; }

Symbol Accessory::attachmentName() const {
    static const Symbol held(u"heldItem");
    // A held record is named by its kind alone; worn and fixed ones take the name from their
    // item's definition.
    if (m_kind == HELD) return held;
    return m_item && m_item->definition() ? m_item->definition()->accessoryAttachment() : Symbol();
}

const AccessoryAttachment* Accessory::attachment() const { return animal::attachment(attachmentName()); }

void Accessory::update(float dt) {
    if (m_item) m_item->update(dt);
}

void Accessory::render(video::Canvas& canvas) {
    if (m_item) m_item->render3D(canvas, Symbol::empty());
}

void Accessory::renderShadow(video::Canvas& canvas) {
    if (m_item) m_item->renderShadow(canvas);
}

item::Item* Accessory::release() {
    item::Item* item = m_item;
    m_item = nullptr;
    if (item) item->onDropped(&m_animal);
    return item;
}

void Accessory::dropOnIsland() {
    item::Item* item = release();
    if (!item) return;
    if (island::Island* island = island::Islands::instance().currentIsland())
        island->insertObject(item);
    else
        delete item;
}

}  // namespace animal
