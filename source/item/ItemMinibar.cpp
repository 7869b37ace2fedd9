#include "item/ItemMinibar.h"

#include "bang/Lookup.h"
#include "math/Range.h"

namespace item {

namespace {

const Symbol& minibarDrinkNode() {
    static const Symbol node(u"drink");
    return node;
}

}  // namespace

void ItemMinibarDefinition::read(const bang::Dictionary& dictionary) {
    static const char16_t* const reader = u"item::ItemMinibarDefinition::read";
    ItemDefinition::read(dictionary);
    m_drinks.read(dictionary, Symbol(u"drinks"), reader);
    bang::lookup(dictionary, Symbol(u"skeletonNoDrink"), bang::TYPE_SYMBOL, m_skeletonNoDrink, reader);
    bang::lookup(dictionary, Symbol(u"skeletonSpawnDrink"), bang::TYPE_SYMBOL, m_skeletonSpawnDrink, reader);
}

Item* ItemMinibarDefinition::createItem() { return new ItemMinibar(this); }

ItemMinibar::ItemMinibar(ItemMinibarDefinition* definition) : Item(definition), m_minibarDefinition(definition) {
    setSkeleton(definition->skeletonNoDrink());
}

ItemMinibar::~ItemMinibar() = default;

void ItemMinibar::update(float dt) {
    Item::update(dt);
    if (m_drink) {
        m_drink->setPosition(nodePosition(minibarDrinkNode()));
        m_drink->update(dt);
        return;
    }
    m_spawnTimer -= dt;
    if (m_spawnTimer <= 0.0f) {
        spawnDrink();
        m_spawnTimer = math::FloatRange(4.0f, 20.0f).random();
    }
}

void ItemMinibar::spawnDrink() {
    std::unique_ptr<Item> made(m_minibarDefinition->drinks().make(definitionName(), m_drinkWarned));
    if (!made) return;
    setSkeleton(m_minibarDefinition->skeletonSpawnDrink());
    m_drink = std::move(made);
    m_drink->setPosition(nodePosition(minibarDrinkNode()));
    m_drink->setHeld(true);
    runScriptAt(Symbol(u"spawnDrink"), m_drink->position(), bang::Dictionary());
}

Item* ItemMinibar::takeDrink() {
    if (!m_drink) return nullptr;
    setSkeleton(m_minibarDefinition->skeletonNoDrink());
    return m_drink.release();
}

void ItemMinibar::render3D(video::Canvas& canvas, Symbol pass) {
    Item::render3D(canvas, pass);
    if (m_drink) m_drink->render3D(canvas, pass);
}

bool ItemMinibar::hitTest(const math::Vector2D& screenPoint) {
    if (m_drink && m_drink->hitTest(screenPoint)) return true;
    return Item::hitTest(screenPoint);
}

}  // namespace item
