/*
 * Runs the rocket puzzle and launch. The launcher creates one held rocket per slot in delivery
 * order. The player selects two neighbouring rockets, the monkey is asked to swap them, and
 * startSwap exchanges them and animates the slide. Once every slot holds its right colour, all
 * rockets are lit in place and leave one by one, handed to the island as free items. Each rocket
 * moves through unlit, lit, flying and exploded, switching its fuse, trail and smoke emitters at
 * each change, and removes itself once all three systems are done.
 */
#include "item/ItemRocket.h"

#include <algorithm>
#include <cmath>

#include "animal/Animal.h"
#include "bang/Database.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "interaction/Director.h"
#include "interaction/GardenInteractions.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/ItemDatabase.h"
#include "item/ItemPicture.h"
#include "math/Interpolation.h"
#include "math/Random.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/RunningParticleSystems.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace item {

namespace {

// Rockets and launcher always act on whichever island is current at the time of the call.
island::Island* rocketIsland() { return island::Islands::instance().currentIsland(); }

// An empty name gives no system. Every use below tolerates a null system.
ParticleSystem* makeRocketSystem(Symbol name) {
    if (!name.text() || !name.text()[0]) return nullptr;
    return createParticleSystem(Database::defaultDatabase(), name);
}

void setRocketEmission(ParticleSystem* system, bool emitting) {
    if (system) system->setEmitterFlag(emitting);
}

// A missing system counts as done, so an exploded rocket that lacks, say, a trail can still be
// removed.
bool rocketSystemDone(const ParticleSystem* system) { return !system || system->isDone(); }

// The right colours of the slots, and the order in which they are delivered.
const char16_t* const ROCKETS_IN_ORDER[ItemRocketLauncher::SLOT_COUNT] = {
    u"rocketRed", u"rocketGreen", u"rocketBlue", u"rocketPurple", u"rocketYellow"};
// Slot i starts with the i-th delivered rocket, so no slot begins right. For example, slot 0 gets
// purple where red belongs, and slot 4 gets green where yellow belongs.
const char16_t* const ROCKETS_AS_DELIVERED[ItemRocketLauncher::SLOT_COUNT] = {
    u"rocketPurple", u"rocketBlue", u"rocketRed", u"rocketYellow", u"rocketGreen"};

}  // namespace

// ---- the rocket ---------------------------------------------------------------------------------------

void ItemRocketDefinition::read(const bang::Dictionary& dictionary) {
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"rocketPS"), bang::TYPE_SYMBOL, m_rocketPS, u"item::ItemRocketDefinition::read");
}

Item* ItemRocketDefinition::createItem() { return new ItemRocket(this); }

// The fuse and smoke systems have fixed names; only the trail depends on the rocket's kind.
ItemRocket::ItemRocket(ItemRocketDefinition* definition)
    : Item(definition),
      m_fuse(makeRocketSystem(Symbol(u"rocketFuse"))),
      m_trail(makeRocketSystem(definition->trailSystem())),
      m_smoke(makeRocketSystem(Symbol(u"rocketSmoke"))) {
    // Random tilt in -30..30; launch turns it into the direction of thrust.
    setRotation(math::randomFloat(-30.0f, 30.0f));
    setState(UNLIT);
}

ItemRocket::~ItemRocket() = default;

// Runs only if the item's kind has the script, placed at the named node.
void ItemRocket::runHookAt(const char16_t* hook, const char16_t* node) {
    if (hasScript(Symbol(hook))) runScriptAt(Symbol(hook), nodePosition(Symbol(node)), bang::Dictionary());
}

// Repeating the current state does nothing, so each hook fires once per change. LIT and
// LIT_IN_LAUNCHER act alike here; only update makes a LIT rocket launch by itself.
void ItemRocket::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_timeInState = 0.0f;
    switch (state) {
        case UNLIT:
            setRocketEmission(m_fuse.get(), false);
            setRocketEmission(m_trail.get(), false);
            setRocketEmission(m_smoke.get(), false);
            break;
        case LIT_IN_LAUNCHER:
        case LIT:
            runHookAt(u"light", u"particleSystems");
            setRocketEmission(m_fuse.get(), true);
            setRocketEmission(m_trail.get(), false);
            setRocketEmission(m_smoke.get(), false);
            break;
        case FLYING:
            runHookAt(u"fly", u"particleSystems");
            setRocketEmission(m_fuse.get(), false);
            setRocketEmission(m_trail.get(), true);
            setRocketEmission(m_smoke.get(), true);
            break;
        case EXPLODED:
            runHookAt(u"explode", u"rocket");
            // Nothing is destroyed here; update waits until all three systems report done before
            // removing the rocket.
            for (ParticleSystem* system : {m_fuse.get(), m_trail.get(), m_smoke.get()})
                if (system) system->markDone();
            break;
        default:
            break;
    }
}

// Thrust follows the tilt: (0,1) is rotated by the rotation, so rotation 0 accelerates straight
// up. Velocity restarts at zero on every launch.
void ItemRocket::launch(float acceleration, float timeLimit, float explosionHeight) {
    math::Vector2D up(0.0f, 1.0f);
    up.rotate(rotation());
    m_acceleration = math::Vector3D(up.x * acceleration, up.y * acceleration, 0.0f);
    m_velocity = math::Vector3D();
    m_flightTimeLimit = timeLimit;
    m_explosionHeight = explosionHeight;
    setHeld(false);
    setState(FLYING);
}

void ItemRocket::update(float dt) {
    Item::update(dt);
    // Time is added before the checks, so thresholds see this frame's time.
    m_timeInState += dt;
    switch (m_state) {
        case LIT:
            // A rocket lit by a click waits 0.5 s, then flies with thrust 125..175 for at most 4
            // s, exploding above a screen height of 450..550.
            if (m_timeInState > 0.5f) launch(math::randomFloat(125.0f, 175.0f), 4.0f, math::randomFloat(450.0f, 550.0f));
            break;
        case FLYING: {
            island::Island* island = rocketIsland();
            // Explodes when the time limit passes or when the rocket node's projected y passes the
            // explosion height, whichever comes first. With no island, only the time limit
            // applies.
            if (m_timeInState > m_flightTimeLimit ||
                (island && island->camera().project(nodePosition(Symbol(u"rocket"))).y > m_explosionHeight))
                setState(EXPLODED);
            break;
        }
        case EXPLODED:
            if (rocketSystemDone(m_fuse.get()) && rocketSystemDone(m_trail.get()) && rocketSystemDone(m_smoke.get()))
                markForRemoval();
            break;
        default:
            break;
    }
    // The particle systems follow the particleSystems node and the tilt in every state. With no
    // island they are placed at the origin.
    island::Island* island = rocketIsland();
    const math::Vector2D at =
        island ? island->camera().project(nodePosition(Symbol(u"particleSystems"))) : math::Vector2D(0.0f, 0.0f);
    for (ParticleSystem* system : {m_smoke.get(), m_fuse.get(), m_trail.get()}) {
        if (!system) continue;
        system->setPosition2D(at);
        system->setBaseAngle(rotation());
        system->update(dt);
    }
}

// Explicit integration: velocity gains acceleration·dt, then position gains velocity·dt. With
// acceleration 150 and dt 0.1, the first frame gives velocity 15 and a step of 1.5. An exploded
// rocket stops moving.
void ItemRocket::updateRest(float dt) {
    if (m_state == FLYING) {
        math::Vector3D gain = m_acceleration;
        gain *= dt;
        m_velocity += gain;
        math::Vector3D step = m_velocity;
        step *= dt;
        setPosition(position() + step);
    } else if (m_state != EXPLODED) {
        Item::updateRest(dt);
    }
}

void ItemRocket::draw2D(video::Canvas& canvas) {
    // The body vanishes on explosion, but the particles are still drawn, tinted by the projected
    // colour.
    if (m_state != EXPLODED) Item::draw2D(canvas);
    math::Vector2D at, scale;
    Color color;
    screenProjection(position(), at, scale, color);
    canvas.pushColor();
    canvas.multiplyColor(color);
    for (ParticleSystem* system : {m_smoke.get(), m_fuse.get(), m_trail.get()})
        if (system) system->render(canvas);
    canvas.popColor();
}

bool ItemRocket::onClick(const math::Vector2D& screenPoint) {
    // Only an unlit rocket is lit by a click; the click is always consumed.
    if (m_state == UNLIT) setState(LIT);
    Item::onClick(screenPoint);
    return true;
}

// ---- the launcher -------------------------------------------------------------------------------------

Item* ItemRocketLauncherDefinition::createItem() { return new ItemRocketLauncher(this); }

// A delivered name that is missing or not a rocket kind leaves a null slot, so the other rockets
// keep their slot indices.
ItemRocketLauncher::ItemRocketLauncher(ItemRocketLauncherDefinition* definition) : Item(definition) {
    for (const char16_t* name : ROCKETS_AS_DELIVERED) {
        ItemDefinition* kind = ItemDatabase::instance().definition(Symbol(name));
        auto* rocketKind = dynamic_cast<ItemRocketDefinition*>(kind);
        if (!rocketKind) {
            error::warning(u"source/item/ItemRocket.cpp", __LINE__, "item::ItemRocketLauncher::ItemRocketLauncher",
                           String(u"The launcher's rocket '") + name +
                               (kind ? u"' is no rocket" : u"' is not defined") + u"; its slot stays empty.",
                           false);
            m_rockets.emplace_back();
            continue;
        }
        auto* made = static_cast<ItemRocket*>(rocketKind->createItem());
        made->setSpecial(true);
        made->setHeld(true);
        m_rockets.emplace_back(made);
    }
    setState(ARRANGING);
}

ItemRocketLauncher::~ItemRocketLauncher() = default;

ItemRocket* ItemRocketLauncher::rocket(std::int32_t slot) const {
    // Out-of-range and empty slots both give null.
    return slot >= 0 && slot < rocketCount() ? m_rockets[static_cast<std::size_t>(slot)].get() : nullptr;
}

Symbol ItemRocketLauncher::rocketName(std::int32_t slot) {
    // An out-of-range slot falls back to the first colour.
    return Symbol(ROCKETS_IN_ORDER[slot >= 0 && slot < SLOT_COUNT ? slot : 0]);
}

math::Vector3D ItemRocketLauncher::slotPosition(std::int32_t slot) {
    static const char16_t* const ROCKET_SLOT_NODES[SLOT_COUNT] = {u"rocket0", u"rocket1", u"rocket2", u"rocket3",
                                                                  u"rocket4"};
    // Clamped, so slot -1 uses rocket0's node and slot 5 uses rocket4's.
    return nodePosition(Symbol(ROCKET_SLOT_NODES[std::clamp(slot, 0, SLOT_COUNT - 1)]));
}

bool ItemRocketLauncher::isInRightSlot(std::int32_t slot) const {
    const ItemRocket* placed = rocket(slot);
    // An empty slot is never right, so a launcher with an empty slot never reaches LAUNCHING.
    return placed && slot < SLOT_COUNT && placed->definitionName() == Symbol(ROCKETS_IN_ORDER[slot]);
}

// A swap occupies its left slot and the next one, so slot s is busy if a swap starts at s or at
// s-1.
bool ItemRocketLauncher::isSwapping(std::int32_t slot) const {
    for (const auto& swap : m_swaps)
        if (swap->left == slot || swap->left == slot - 1) return true;
    return false;
}

// Only entering LAUNCHING has side effects: every rocket snaps to its slot and is lit in place.
void ItemRocketLauncher::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_timeInState = 0.0f;
    if (state != LAUNCHING) return;
    // The first rocket leaves at once, the others every 1.5 s after.
    m_launchTimer = 0.0f;
    for (std::int32_t slot = 0; slot < rocketCount(); ++slot) {
        if (ItemRocket* placed = rocket(slot)) {
            placed->setPosition(slotPosition(slot));
            placed->lightInLauncher();
        }
    }
}

void ItemRocketLauncher::update(float dt) {
    Item::update(dt);
    m_timeInState += dt;
    if (m_state == ARRANGING)
        arrange(dt);
    else if (m_state == LAUNCHING)
        launchNext(dt);
}

void ItemRocketLauncher::arrange(float dt) {
    // A completed selection asks again every frame; requestSwap returns early while the monkey is
    // already swapping.
    if (m_hasFirst && m_hasSecond) requestSwap();
    // startSwap has already exchanged the rockets in m_rockets, so the rocket now at the left slot
    // slides in from the right slot, eased over SWAP_SECONDS.
    for (const auto& swap : m_swaps) {
        swap->elapsed += dt;
        const float eased = math::easeInOutCosine(std::min(swap->elapsed / SWAP_SECONDS, 1.0f));
        const math::Vector3D left = slotPosition(swap->left), right = slotPosition(swap->left + 1);
        math::Vector3D towardsLeft = left - right;
        towardsLeft *= eased;
        if (ItemRocket* moving = rocket(swap->left)) moving->setPosition(right + towardsLeft);
        math::Vector3D towardsRight = right - left;
        towardsRight *= eased;
        if (ItemRocket* moving = rocket(swap->left + 1)) moving->setPosition(left + towardsRight);
    }
    // A finished swap is dropped only after its final position is applied, so both rockets end
    // exactly on their slots.
    m_swaps.erase(std::remove_if(m_swaps.begin(), m_swaps.end(),
                                 [](const std::unique_ptr<Swap>& swap) { return swap->elapsed >= SWAP_SECONDS; }),
                  m_swaps.end());
    bool allRight = true;
    for (std::int32_t slot = 0; slot < rocketCount(); ++slot) {
        ItemRocket* placed = rocket(slot);
        const bool swapping = isSwapping(slot);
        const bool right = isInRightSlot(slot) && !swapping;
        // Running swaps are not counted here; the empty-swaps check below covers them.
        allRight = allRight && isInRightSlot(slot);
        if (!placed) continue;
        if (!swapping) placed->setPosition(slotPosition(slot));
        placed->setRotation(30.0f);
        // A rocket lights as soon as it rests in its right slot, and goes out while moving or when
        // wrong.
        if (right)
            placed->lightInLauncher();
        else
            placed->extinguish();
        placed->update(dt);
    }
    if (m_swaps.empty() && allRight) setState(LAUNCHING);
}

// The rockets still in the launcher keep updating. Each time the timer runs out, the front rocket
// leaves, and a null slot still uses up one interval.
void ItemRocketLauncher::launchNext(float dt) {
    for (const auto& placed : m_rockets)
        if (placed) placed->update(dt);
    m_launchTimer -= dt;
    if (m_launchTimer <= 0.0f && !m_rockets.empty()) {
        std::unique_ptr<ItemRocket> leaving = std::move(m_rockets.front());
        m_rockets.erase(m_rockets.begin());
        if (leaving) {
            // Fixed launch: thrust 150, at most 2 s, exploding above screen height 540.
            leaving->launch(150.0f, 2.0f, 540.0f);
            // The island takes ownership. With no island, the rocket is destroyed when leaving
            // goes out of scope.
            if (island::Island* island = rocketIsland())
                island->insertObject(leaving.release());
        }
        m_launchTimer = LAUNCH_INTERVAL;
    }
    // DONE on the same update as the last launch.
    if (m_rockets.empty()) setState(DONE);
}

// Needs a monkey, a registered swapRockets query and a director. If any is missing, nothing
// happens and the selection stays pending, so arrange tries again on the next frame.
void ItemRocketLauncher::requestSwap() {
    island::Island* island = rocketIsland();
    animal::Animal* monkey = island ? island->animalNamed(Symbol(u"monkey")) : nullptr;
    if (!monkey) return;
    const Symbol swapName(u"swapRockets");
    if (monkey->currentInteraction() && monkey->currentInteraction()->name() == swapName) return;
    interaction::InteractionQuery* query = interaction::InteractionQueryRegistry::instance().find(swapName);
    interaction::Director* director = island->interactionManager().director();
    if (!query || !director) return;
    interaction::InteractionArgsSwapRockets request(monkey, this);
    director->requestInteraction(*query, request, interaction::INTERRUPT_USER);
}

// Midway between the selected slots, shifted by (20,0,-10). Slots at x 0 and 40 give x 40.
math::Vector3D ItemRocketLauncher::swapPoint() {
    math::Vector3D middle = slotPosition(m_first) + slotPosition(m_second);
    middle *= 0.5f;
    return middle + math::Vector3D(20.0f, 0.0f, -10.0f);
}

// Exchanges the rockets at once and records the slide at m_first, which onClick keeps as the lower
// slot, then clears the selection.
void ItemRocketLauncher::startSwap() {
    if (!m_hasFirst || !m_hasSecond) return;
    std::swap(m_rockets[static_cast<std::size_t>(m_first)], m_rockets[static_cast<std::size_t>(m_second)]);
    m_swaps.push_back(std::make_unique<Swap>(Swap{m_first, 0.0f}));
    if (hasScript(Symbol(u"swap"))) runScript(Symbol(u"swap"), bang::Dictionary());
    m_hasFirst = m_hasSecond = false;
}

// Only the rockets can be hit, not the launcher's own picture.
bool ItemRocketLauncher::hitTest(const math::Vector2D& screenPoint) {
    for (const auto& placed : m_rockets)
        if (placed && placed->hitTest(screenPoint)) return true;
    return false;
}

bool ItemRocketLauncher::onClick(const math::Vector2D& screenPoint) {
    Item::onClick(screenPoint);
    // Selection works only while arranging, and only until a pair is complete.
    if (m_state != ARRANGING || (m_hasFirst && m_hasSecond)) return false;
    std::int32_t hit = -1;
    // Takes the lowest hit slot, skipping rockets that are mid-swap.
    for (std::int32_t slot = 0; slot < rocketCount() && hit < 0; ++slot)
        if (rocket(slot) && !isSwapping(slot) && rocket(slot)->hitTest(screenPoint)) hit = slot;
    if (hit < 0) return false;
    // A first click selects and clicking it again deselects. A neighbour completes the pair, and
    // any other rocket moves the selection. Example: first 3, then a click on 2, gives first 2 and
    // second 3.
    if (!m_hasFirst) {
        m_hasFirst = true;
        m_first = hit;
    } else if (hit == m_first) {
        m_hasFirst = false;
    } else if (hit == m_first + 1 || hit == m_first - 1) {
        m_hasSecond = true;
        m_second = hit;
        if (m_second < m_first) std::swap(m_first, m_second);
        requestSwap();
    } else {
        m_first = hit;
    }
    // Always false, so the click is never consumed.
    return false;
}

void ItemRocketLauncher::drawHighlight(video::Canvas& canvas, std::int32_t slot) {
    island::Island* island = rocketIsland();
    ItemRocket* selected = rocket(slot);
    if (!island || !selected) return;
    canvas.pushMatrix();
    canvas.translateVector2D(island->camera().project(selected->nodePosition(Symbol(u"rocket"))));
    canvas.rotate(selected->rotation(), 0.0f, 0.0f, -1.0f);
    ItemPicture(Symbol(u"rocketHighlight"), nullptr, m_timeInState).draw(canvas);
    canvas.popMatrix();
}

// Rockets still in the launcher are drawn with it in each pass, then highlights over the selected
// slots, animated by the launcher's time in state.
void ItemRocketLauncher::render3D(video::Canvas& canvas, Symbol pass) {
    Item::render3D(canvas, pass);
    for (const auto& placed : m_rockets)
        if (placed) placed->render3D(canvas, pass);
    if (m_hasFirst) drawHighlight(canvas, m_first);
    if (m_hasSecond) drawHighlight(canvas, m_second);
}

}  // namespace item
