#include "item/Item.h"

#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "math/Sphere.h"
#include "math/WorldGeometry.h"

namespace item {

namespace {

const Symbol& itemDefinitionKey() {
    static const Symbol key(u"definition");
    return key;
}
const Symbol& itemTaskSandDollarsKey() {
    static const Symbol key(u"taskSandDollars");
    return key;
}

}  // namespace

Item::Item(ItemDefinition* definition) : m_definition(definition) {}

Item::~Item() = default;

Symbol Item::typeName() const {
    static const Symbol type(u"item");
    return type;
}

Symbol Item::definitionName() const { return m_definition ? m_definition->name() : Symbol(); }

void Item::read(const bang::Dictionary& dictionary) {
    island::Object::read(dictionary);
    unsigned sandDollars = 0;
    if (bang::lookup(dictionary, itemTaskSandDollarsKey(), bang::TYPE_NUM, sandDollars, u"item::Item::read"))
        m_taskSandDollars = sandDollars;
}

void Item::write(bang::Dictionary& dictionary) const {
    island::Object::write(dictionary);
    dictionary.insert(itemDefinitionKey(), bang::Token(definitionName()));
    if (m_taskSandDollars != 0)
        dictionary.insert(itemTaskSandDollarsKey(), bang::Token(static_cast<float>(m_taskSandDollars)));
}

bool Item::isPickUpable() const { return m_definition && m_definition->isPickUpable(); }

void Item::onPickedUp(animal::Animal& animal) {
    (void)animal;
    m_held = true;
}

void Item::onDropped(animal::Animal& animal) {
    (void)animal;
    m_held = false;
}

bool Item::hitTest(const math::Vector2D& screenPoint) {
    (void)screenPoint;
    return false;
}

void Item::localBounds(math::Rectangle& bounds) const { bounds = localRectangle(0.0f, 0.0f, 0.0f, 0.0f); }

Item* Item::restore(const bang::Dictionary& dictionary) {
    Symbol name;
    ItemDefinition* definition = nullptr;
    if (bang::lookup(dictionary, itemDefinitionKey(), bang::TYPE_SYMBOL, name, u"item::Item::restore"))
        definition = ItemDatabase::instance().definition(name);
    if (!definition) {
        error::warning(u"source/item/Item.cpp", __LINE__, "item::Item::restore",
                       u"A saved item names no known item definition ('" +
                           String(name.text() ? name.text() : u"") + u"'); it is left out.",
                       false);
        return nullptr;
    }
    Item* item = definition->createItem();
    if (item) item->read(dictionary);
    return item;
}

void Item::addCollisionShape(physics::WorldGeometry* shape) {
    if (shape) m_collisionShapes.emplace_back(shape);
}

physics::WorldGeometry* Item::collisionShape(unsigned index) const {
    return index < m_collisionShapes.size() ? m_collisionShapes[index].get() : nullptr;
}

bool Item::touchesSphere(const math::Sphere& sphere) const {
    for (const auto& shape : m_collisionShapes)
        if (shape->intersectsSphere(sphere)) return true;
    return false;
}

}  // namespace item
