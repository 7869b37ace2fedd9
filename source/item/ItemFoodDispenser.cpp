#include "item/ItemFoodDispenser.h"

#include "animation/Skeleton.h"
#include "math/Range.h"

namespace item {

namespace {

const Symbol& dispenserFoodNode() {
    static const Symbol node(u"food");
    return node;
}

}  // namespace

void ItemFoodDispenserDefinition::read(const bang::Dictionary& dictionary) {
    ItemDefinition::read(dictionary);
    m_foods.read(dictionary, Symbol(u"foods"), u"item::ItemFoodDispenserDefinition::read");
}

Item* ItemFoodDispenserDefinition::createItem() { return new ItemFoodDispenser(this); }

ItemFoodDispenser::ItemFoodDispenser(ItemFoodDispenserDefinition* definition)
    : Item(definition), m_dispenserDefinition(definition) {
    setState(CLOSED);
}

ItemFoodDispenser::~ItemFoodDispenser() = default;

void ItemFoodDispenser::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_timeInState = 0.0f;
    static const Symbol skeletons[] = {Symbol(u"dispenser"), Symbol(u"dispenserOpening"), Symbol(u"dispenserOpen"),
                                       Symbol(u"dispenserClosing")};
    if (state >= CLOSED && state <= CLOSING) setSkeleton(skeletons[state]);
}

bool ItemFoodDispenser::skeletonPlayed() const {
    const animation::Skeleton* playing = skeleton();
    return (playing ? playing->duration() : 0.0f) < m_timeInState;
}

void ItemFoodDispenser::update(float dt) {
    Item::update(dt);
    if (m_food) {
        m_food->setPosition(nodePosition(dispenserFoodNode()));
        m_food->update(dt);
    }
    m_timeInState += dt;
    switch (m_state) {
    case CLOSED:
        m_spawnTimer -= dt;
        if (m_spawnTimer <= 0.0f) {
            m_spawnTimer = math::FloatRange(4.0f, 20.0f).random();
            makeFood();
        }
        break;
    case OPENING:
        if (skeletonPlayed()) setState(OPEN);
        break;
    case CLOSING:
        if (skeletonPlayed()) setState(CLOSED);
        break;
    default:
        break;
    }
}

void ItemFoodDispenser::makeFood() {
    std::unique_ptr<Item> made(m_dispenserDefinition->foods().make(definitionName(), m_foodWarned));
    if (!made) return;
    setState(OPENING);
    m_food = std::move(made);
    m_food->setPosition(nodePosition(dispenserFoodNode()));
    m_food->setHeld(true);
    runScriptAt(Symbol(u"spawnFood"), m_food->position(), bang::Dictionary());
}

Item* ItemFoodDispenser::takeFood() {
    if (!m_food) return nullptr;
    setState(CLOSING);
    return m_food.release();
}

void ItemFoodDispenser::render3D(video::Canvas& canvas, Symbol pass) {
    Item::render3D(canvas, pass);
    if (m_food) m_food->render3D(canvas, pass);
}

bool ItemFoodDispenser::hitTest(const math::Vector2D& screenPoint) {
    if (m_food && m_food->hitTest(screenPoint)) return true;
    return Item::hitTest(screenPoint);
}

}  // namespace item
