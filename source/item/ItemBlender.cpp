/*
 * Runs the blender as a state machine driven from update. addIngredient starts each item's arc
 * flight into the jar, and the first landing moves the blender from empty to filled. startBlending
 * leads to blendStep, which drops items below blade height into the juice and mixes their colours,
 * and then a timed wait. Next comes the explosion that throws one drink, and the blender returns
 * to empty once the explosion animation has played. The blender owns its ingredients and any drink
 * in flight, and its rendering, shadow, hit test and 2D drawing pass through to them, so they are
 * on no island until the drink lands and is inserted.
 */
#include "item/ItemBlender.h"

#include <algorithm>

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/ItemDatabase.h"
#include "math/Random.h"
#include "video/Canvas.h"

namespace item {

namespace {

// The flight time is shared by the ingredients and the thrown drink; ingredients arc higher (70)
// than the drink (40).
constexpr float BLENDER_FLIGHT_SECONDS = 0.7f;
constexpr float BLENDER_INGREDIENT_ARC = 70.0f;
constexpr float BLENDER_DRINK_ARC = 40.0f;
// An item this far above the blender (or lower) is blended.
constexpr float BLENDER_BLADE_HEIGHT = 55.0f;

// Scripts, the drink's landing and the ground height all go through whichever island is current at
// call time, and each caller checks for none.
island::Island* blenderIsland() { return island::Islands::instance().currentIsland(); }

void runBlenderScriptAt(Symbol procedure, const math::Vector3D& point) {
    if (island::Island* island = blenderIsland()) island->runScriptAt(procedure, point, true);
}

// The item's skeleton at its age, node by node, the nodes named "juice"
// multiplied by the colour.
void drawWithJuice(video::Canvas& canvas, animation::Skeleton* skeleton, float age, const Color& juice) {
    // A null skeleton draws nothing.
    static const Symbol juiceNode(u"juice");
    if (!skeleton) return;
    skeleton->pose(age);
    // Nodes are drawn in the skeleton's render order. Only the nodes named "juice" are tinted, and
    // the push/pop pair keeps the tint from reaching the nodes drawn after them.
    for (animation::Node* node : skeleton->renderList()) {
        if (node->name() != juiceNode) {
            node->render(canvas);
            continue;
        }
        canvas.pushColor();
        canvas.multiplyColor(juice);
        node->render(canvas);
        canvas.popColor();
    }
}

}  // namespace

// ---- the drink -------------------------------------------------------------------------------------------

void ItemBlendedDrink::read(const bang::Dictionary& dictionary) {
    Item::read(dictionary);
    bang::lookup(dictionary, Symbol(u"color"), bang::TYPE_ARRAY, m_color, u"item::ItemBlendedDrink::read");
}

void ItemBlendedDrink::write(bang::Dictionary& dictionary) const {
    Item::write(dictionary);
    // Stored as an array under the same key that read looks up.
    dictionary.insert(Symbol(u"color"), m_color.toArray());
}

void ItemBlendedDrink::draw2D(video::Canvas& canvas) {
    pushFrame(canvas, position(), true);
    drawWithJuice(canvas, skeleton(), animationTime(), m_color);
    popFrame(canvas);
}

// ---- the blender -----------------------------------------------------------------------------------------

ItemBlender::Ingredient::Ingredient(Item* added, const math::Vector3D& from, const math::Vector3D& to)
    : item(added), flight(from, to, BLENDER_FLIGHT_SECONDS, BLENDER_INGREDIENT_ARC), restHeight(to.y) {}

ItemBlender::ThrownDrink::ThrownDrink(Item* made, const math::Vector3D& from, const math::Vector3D& to)
    : drink(made), flight(from, to, BLENDER_FLIGHT_SECONDS, BLENDER_DRINK_ARC) {}

// m_state starts as NO_STATE, so this call is not skipped by setState's same-state check and the
// "blender" skeleton is set.
ItemBlender::ItemBlender(ItemDefinition* definition) : Item(definition) { setState(EMPTY); }

ItemBlender::~ItemBlender() = default;

bool ItemBlender::acceptsIngredient(const Item& item) const {
    // States below BLENDED are EMPTY, FILLED and BLENDING, so items can still be thrown in while
    // it blends; an item without a definition is refused.
    return item.definition() && item.definition()->isBlendable() && m_state < BLENDED;
}

void ItemBlender::addIngredient(Item* item) {
    if (!item) return;
    // The item stacks on where the last added item is right now, even in mid-flight. With the
    // blender at y 0, the first item ends at 50; if the second is added while the first is at 30,
    // it aims for 40.
    math::Vector3D end = position() + math::Vector3D(0.0f, 50.0f, 0.0f);
    if (!m_ingredients.empty()) end = m_ingredients.back()->item->position() + math::Vector3D(0.0f, 10.0f, 0.0f);
    item->setRotation(0.0f);
    m_ingredients.push_back(std::make_unique<Ingredient>(item, item->position(), end));
}

bool ItemBlender::canStartBlending() const {
    if (m_state != FILLED) return false;
    // Any item still in the air holds the start back.
    return std::all_of(m_ingredients.begin(), m_ingredients.end(),
                       [](const std::unique_ptr<Ingredient>& ingredient) { return ingredient->flight.landed; });
}

void ItemBlender::setState(std::int32_t state) {
    // Re-entering the current state does nothing, so the timer is not reset and the scripts do not
    // run twice.
    if (state == m_state) return;
    m_state = state;
    m_timeInState = 0.0f;
    switch (state) {
        case EMPTY:
        case FILLED:
            setSkeleton(Symbol(u"blender"));
            break;
        case BLENDING: {
            // The juice starts as the first item's colour, and so does the target, so the first
            // mix averages that hue with itself.
            if (!m_ingredients.empty() && m_ingredients.front()->item->definition()) {
                m_juiceColor = m_ingredients.front()->item->definition()->juiceColor();
                m_targetColor = m_juiceColor;
            }
            setSkeleton(Symbol(u"blenderBlend"));
            static const Symbol blend(u"blend");
            if (hasScript(blend)) runScript(blend, bang::Dictionary());
            break;
        }
        case BLENDED:
            setSkeleton(Symbol(u"blenderBlend"));
            break;
        case EXPLODING: {
            // The drink is made before the juice colour is cleared below, so it takes the colour
            // the juice had.
            throwDrink();
            setSkeleton(Symbol(u"blenderExplode"));
            static const Symbol explode(u"explode");
            if (hasScript(explode)) runScript(explode, bang::Dictionary());
            m_juiceColor = Color();
            break;
        }
        default:
            break;
    }
}

void ItemBlender::throwDrink() {
    // When the definition is missing or makes another type, made still owns the item and frees it
    // on the early return.
    ItemDefinition* kind = ItemDatabase::instance().definition(Symbol(u"blendedDrink"));
    std::unique_ptr<Item> made(kind ? kind->createItem() : nullptr);
    auto* drink = dynamic_cast<ItemBlendedDrink*>(made.get());
    if (!drink) {
        error::warning(u"source/item/ItemBlender.cpp", __LINE__, "item::ItemBlender::setState",
                       u"There is no item definition 'blendedDrink' of the blended drink's type; the blender "
                       u"throws no drink.",
                       false);
        return;
    }
    drink->setColor(m_juiceColor);
    // The drink starts 60 above the blender and lands up to 30 to either side and 10 to 40 further
    // along z, at the ground height there. Without an island definition it lands at the start
    // height.
    const math::Vector3D start = position() + math::Vector3D(0.0f, 60.0f, 0.0f);
    math::Vector3D end = start;
    end.x += math::randomFloat(-30.0f, 30.0f);
    end.z += math::randomFloat(10.0f, 40.0f);
    island::Island* island = blenderIsland();
    if (island && island->definition()) end.y = island->definition()->height(end);
    drink->setPosition(start);
    // The flight record owns the drink until it lands.
    m_thrownDrink = std::make_unique<ThrownDrink>(made.release(), start, end);
}

// ---- every frame ---------------------------------------------------------------------------------------------

void ItemBlender::update(float dt) {
    Item::update(dt);
    // Ingredients move before the state is handled, so blendStep sees this frame's positions.
    for (const auto& ingredient : m_ingredients) updateIngredient(*ingredient, dt);
    if (m_thrownDrink) {
        ThrownDrink& thrown = *m_thrownDrink;
        const bool landed = thrown.flight.advance(dt);
        thrown.drink->setPosition(thrown.flight.point());
        // A landed drink is handed to the island; with no current island, the reset below destroys
        // it.
        if (landed) {
            island::Island* island = blenderIsland();
            if (island) island->insertObject(thrown.drink.release());
            m_thrownDrink.reset();
        }
    }
    m_timeInState += dt;
    switch (m_state) {
        case EMPTY:
            // The first landing, not the last, makes the blender FILLED; canStartBlending still
            // waits for all of them.
            if (std::any_of(m_ingredients.begin(), m_ingredients.end(),
                            [](const std::unique_ptr<Ingredient>& ingredient) { return ingredient->flight.landed; }))
                setState(FILLED);
            break;
        case BLENDING:
            blendStep();
            colorStep();
            break;
        case BLENDED:
            colorStep();
            // Counted from entering BLENDED, which blendStep does once the jar is empty.
            if (m_timeInState > 1.5f) setState(EXPLODING);
            break;
        case EXPLODING: {
            animation::Skeleton* picture = skeleton();
            // Back to EMPTY once the animation time passes the explosion skeleton's duration, or
            // at once if there is no skeleton.
            if (!picture || picture->duration() < animationTime()) setState(EMPTY);
            break;
        }
        default:
            break;
    }
}

void ItemBlender::updateIngredient(Ingredient& ingredient, float dt) {
    Item& item = *ingredient.item;
    // In flight, the item follows the arc. On the frame it lands, it snaps to the flight's end and
    // runs the landing script there.
    if (!ingredient.flight.landed) {
        if (ingredient.flight.advance(dt)) {
            item.setPosition(ingredient.flight.to);
            runBlenderScriptAt(Symbol(u"blenderIngredientAdded"), ingredient.flight.to);
        } else {
            item.setPosition(ingredient.flight.point());
        }
        return;
    }
    math::Vector3D at = item.position();
    // Below its rest height the item is lifted back and stopped; above it, the item falls with a
    // speed that grows by 150 per second. At dt 0.033 the first frame's speed is 4.95 and it drops
    // about 0.16, so it settles by falling just past the rest height and being lifted back the
    // next frame.
    if (ingredient.restHeight > at.y) {
        at.y = ingredient.restHeight;
        ingredient.fallSpeed = 0.0f;
    } else {
        ingredient.fallSpeed += 150.0f * dt;
        at.y -= ingredient.fallSpeed * dt;
    }
    item.setPosition(at);
}

void ItemBlender::blendStep() {
    // Rest heights are rebuilt every frame from the blender up. The first item rests 50 above it
    // and each next one 10 above where the one below it is now, so the stack sinks as lower items
    // are removed.
    float rest = position().y + 50.0f;
    for (const auto& ingredient : m_ingredients) {
        ingredient->restHeight = rest;
        rest = ingredient->item->position().y + 10.0f;
    }
    // The first item's rest (50) is under the blades (55), so the lowest item is blended as soon
    // as it is below 55. A stack at 50, 60 and 70 loses the first at once; the second then falls
    // from 60 toward its new rest of 50 and is blended once below 55.
    const float blades = position().y + BLENDER_BLADE_HEIGHT;
    for (auto it = m_ingredients.begin(); it != m_ingredients.end();) {
        Item& item = *(*it)->item;
        if (item.position().y >= blades) {
            ++it;
            continue;
        }
        runBlenderScriptAt(Symbol(u"blenderIngredientBlended"), item.position());
        if (item.definition()) mixIntoTarget(item.definition()->juiceColor());
        // erase returns the next item, so the loop goes on without skipping any.
        it = m_ingredients.erase(it);
    }
    // Only an empty jar ends blending.
    if (m_ingredients.empty()) setState(BLENDED);
}

void ItemBlender::mixIntoTarget(const Color& color) {
    // The plain mean of two hues, so 20 and 60 give 40; the saturation and value are drawn fresh
    // each time.
    const float hue = (m_targetColor.hue() + color.hue()) * 0.5f;
    const float saturation = math::randomFloat(0.9f, 1.0f);
    const float value = math::randomFloat(0.9f, 1.0f);
    m_targetColor = Color::fromHSVA(hue, saturation, value, 1.0f);
}

void ItemBlender::colorStep() {
    // Each channel covers half the remaining distance per frame, so a gap of 0.8 becomes 0.4 and
    // then 0.2. The rate depends on frames, not on dt.
    m_juiceColor.m_r += (m_targetColor.m_r - m_juiceColor.m_r) * 0.5f;
    m_juiceColor.m_g += (m_targetColor.m_g - m_juiceColor.m_g) * 0.5f;
    m_juiceColor.m_b += (m_targetColor.m_b - m_juiceColor.m_b) * 0.5f;
    m_juiceColor.m_a += (m_targetColor.m_a - m_juiceColor.m_a) * 0.5f;
}

// ---- drawing ----------------------------------------------------------------------------------------------

void ItemBlender::render3D(video::Canvas& canvas, Symbol pass) {
    // The shadow pass comes to renderShadow through the item.
    if (pass.text() && pass.text()[0]) {
        Item::render3D(canvas, pass);
        return;
    }
    // Jar items first, then the blender over them, then the drink in the air.
    for (const auto& ingredient : m_ingredients) ingredient->item->render3D(canvas, pass);
    Item::render3D(canvas, pass);
    if (m_thrownDrink) m_thrownDrink->drink->render3D(canvas, pass);
}

void ItemBlender::renderShadow(video::Canvas& canvas) {
    for (const auto& ingredient : m_ingredients) ingredient->item->renderShadow(canvas);
    Item::renderShadow(canvas);
    if (m_thrownDrink) m_thrownDrink->drink->renderShadow(canvas);
}

bool ItemBlender::hitTest(const math::Vector2D& screenPoint) {
    // Jar items are tested before the blender, so a hit on one counts even where the blender lies
    // behind it.
    for (const auto& ingredient : m_ingredients)
        if (ingredient->item->hitTest(screenPoint)) return true;
    return Item::hitTest(screenPoint);
}

void ItemBlender::draw2D(video::Canvas& canvas) {
    pushFrame(canvas, position(), true);
    // The same drawing as the drink's, tinted with the blending juice colour.
    drawWithJuice(canvas, skeleton(), animationTime(), m_juiceColor);
    popFrame(canvas);
}

}  // namespace item
