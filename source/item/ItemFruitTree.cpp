/*
 * Grows fruit for the tree. When the grow timer runs out, and a node is free and the island holds
 * fewer of the fruit's kind than the limit, one fruit is made, held and growing, and kept in
 * m_hanging. Each update moves every hanging fruit to its node and updates it. Once a fruit is
 * ripe, it is handed to the current island. Hanging fruit is on no island, so render3D and
 * renderShadow draw it here.
 */
#include "item/ItemFruitTree.h"

#include "bang/Array.h"
#include "bang/Lookup.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/ItemFruit.h"
#include "item/ItemSpawnList.h"
#include "math/Random.h"

namespace item {

void ItemFruitTreeDefinition::read(const bang::Dictionary& dictionary) {
    static const char16_t* const reader = u"item::ItemFruitTreeDefinition::read";
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"fruit"), bang::TYPE_SYMBOL, m_fruit, reader);
    bang::lookup(dictionary, Symbol(u"maxFruitsPerTree"), bang::TYPE_NUM, m_maxFruitsPerTree, reader);
    readSymbolList(dictionary, Symbol(u"sproutNodes"), m_sproutNodes, reader);
}

Item* ItemFruitTreeDefinition::createItem() { return new ItemFruitTree(this); }

ItemFruitTree::ItemFruitTree(ItemFruitTreeDefinition* definition)
    : Item(definition), m_treeDefinition(definition) {}

ItemFruitTree::~ItemFruitTree() = default;

bool ItemFruitTree::chooseFreeNode(unsigned& node) const {
    std::vector<unsigned> free;
    const unsigned count = static_cast<unsigned>(m_treeDefinition->sproutNodes().size());
    for (unsigned index = 0; index < count; ++index) {
        bool taken = false;
        // A node is taken when any hanging fruit carries its index.
        for (const HangingFruit& hanging : m_hanging) taken = taken || hanging.node == index;
        if (!taken) free.push_back(index);
    }
    if (free.empty()) return false;
    // The random value is reduced modulo the count of free nodes. With three free nodes, a draw of
    // 7 picks free[1].
    node = free[static_cast<unsigned>(math::random()) % free.size()];
    return true;
}

void ItemFruitTree::growFruit(unsigned node) {
    const Symbol name = m_treeDefinition->fruit();
    // If the item is null or is not a fruit, the unique_ptr deletes whatever was made when it
    // returns.
    std::unique_ptr<Item> made(makeItemNamed(name));
    auto* fruit = dynamic_cast<ItemFruit*>(made.get());
    if (!fruit) {
        warnProducerOnce(m_fruitWarned, "item::ItemFruitTree::growFruit",
                         u"Tree '" + definitionName().toNonNullString() + u"' cannot grow '" +
                             name.toNonNullString() +
                             (made ? u"': it is no fruit" : u"': no item definition bears that name"));
        return;
    }
    // Ownership passes from the unique_ptr to the HangingFruit only after the cast has succeeded.
    made.release();
    fruit->setHeld(true);
    fruit->setState(ItemFruit::GROWING);
    m_hanging.push_back(HangingFruit{std::unique_ptr<ItemFruit>(fruit), node});
}

void ItemFruitTree::update(float dt) {
    island::Island* island = island::Islands::instance().currentIsland();
    m_growTimer -= dt;
    // Once the warning flag is set, no fruit is tried again, and the timer is left at or below
    // zero.
    if (m_growTimer <= 0.0f && !m_fruitWarned) {
        unsigned node = 0;
        const bool hasFree = chooseFreeNode(node);
        // Hanging fruit is not on the island, so only fruit already dropped counts toward the
        // limit. Without an island the count is 0.
        const std::int32_t lying = island ? island->itemCount(m_treeDefinition->fruit()) : 0;
        // When either check fails the timer is not reset, so both checks run again every frame
        // until a node frees up or the count drops.
        if (hasFree && lying < m_treeDefinition->maxFruitsPerTree()) {
            growFruit(node);
            // The next fruit comes after a random 0 to 10 seconds, unless growFruit has just set
            // the warning flag.
            if (!m_fruitWarned) m_growTimer = math::randomFloat(0.0f, 10.0f);
        }
    }
    for (auto it = m_hanging.begin(); it != m_hanging.end();) {
        ItemFruit& fruit = *it->fruit;
        // The fruit is placed every frame, one unit along z above its node, before its own update
        // runs.
        fruit.setPosition(nodePosition(m_treeDefinition->sproutNodes()[it->node]) + math::Vector3D(0.0f, 0.0f, 1.0f));
        fruit.update(dt);
        if (fruit.state() != ItemFruit::RIPE) {
            ++it;
            continue;
        }
        // Released before erase so that erasing the entry does not delete the fruit. erase returns
        // the next entry.
        ItemFruit* dropped = it->fruit.release();
        it = m_hanging.erase(it);
        // With no current island, a ripe fruit has nowhere to go and is deleted.
        if (!island) {
            delete dropped;
            continue;
        }
        island->insertObject(dropped);
        dropped->setHeld(false);
    }
}

void ItemFruitTree::render3D(video::Canvas& canvas, Symbol pass) {
    Item::render3D(canvas, pass);
    // The default pass only: no name, or the empty one.
    if (pass.text() && pass.text()[0]) return;
    for (const HangingFruit& hanging : m_hanging) hanging.fruit->render3D(canvas, pass);
}

void ItemFruitTree::renderShadow(video::Canvas& canvas) {
    for (const HangingFruit& hanging : m_hanging) hanging.fruit->renderShadow(canvas);
}

}  // namespace item
