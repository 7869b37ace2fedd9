/*
 * Runs a firework's one-way life from idle to burning fuse to fired to removal. setState is the
 * only place the effects start or stop, onClick is the only way out of idle, and update drives the
 * timed steps after that. The fuse is a particle system the item owns; each update places it at
 * the projected nozzle node, and it is drawn after the item. The rockets are the item's own
 * particle system, which may be absent.
 */
#include "item/ItemFirework.h"

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/RunningParticleSystems.h"
#include "video/Canvas.h"

namespace item {

namespace {

// The skeleton node the fuse burns at and the rockets leave from.
Symbol fireworkNozzle() { return Symbol(u"particleSystems"); }

}  // namespace

Item* ItemFireworkDefinition::createItem() { return new ItemFirework(this); }

ItemFirework::ItemFirework(ItemFireworkDefinition* definition)
    : Item(definition), m_fuse(createParticleSystem(Database::defaultDatabase(), Symbol(u"fireworkFuse"))) {
    // m_state starts as STATE_NONE, so this call gets past setState's unchanged check and the idle
    // entry action switches both emitters off.
    setState(IDLE);
}

ItemFirework::~ItemFirework() = default;

void ItemFirework::runHookAtNozzle(Symbol hook) { runScriptAt(hook, nodePosition(fireworkNozzle()), bang::Dictionary()); }

void ItemFirework::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_timeInState = 0.0f;
    ParticleSystem* rockets = particleSystem();
    switch (state) {
        case IDLE:
            if (rockets) rockets->setEmitterFlag(false);
            if (m_fuse) m_fuse->setEmitterFlag(false);
            break;
        case BURNING_FUSE:
            runHookAtNozzle(Symbol(u"light"));
            if (rockets) rockets->restart();
            if (m_fuse) m_fuse->setEmitterFlag(true);
            break;
        case FIRED:
            runHookAtNozzle(Symbol(u"fire"));
            if (rockets) rockets->setEmitterFlag(true);
            if (m_fuse) m_fuse->setEmitterFlag(false);
            break;
        default: break;
    }
}

bool ItemFirework::onClick(const math::Vector2D& screenPoint) {
    // Only an idle firework lights. Later clicks still reach the item's own click handling and are
    // always reported as consumed.
    if (m_state == IDLE) setState(BURNING_FUSE);
    Item::onClick(screenPoint);
    return true;
}

void ItemFirework::update(float dt) {
    // Once marked for removal the firework does nothing more, so the explode hook runs only once.
    if (isMarkedForRemoval()) return;
    Item::update(dt);
    m_timeInState += dt;
    // The fuse fires on the first update whose accumulated time passes 2 seconds, and the FIRED
    // check below runs in that same update.
    if (m_state == BURNING_FUSE && m_timeInState > FUSE_SECONDS) setState(FIRED);
    if (m_state == FIRED) {
        const ParticleSystem* rockets = particleSystem();
        // A kind without rockets explodes in the same update it fires.
        if (!rockets || rockets->isDone()) {
            runScript(Symbol(u"explode"), bang::Dictionary());
            markForRemoval();
        }
    }
    if (!m_fuse) return;
    math::Vector2D screenPoint, scale;
    Color color;
    // Only the screen point is used here; the scale and colour outputs are ignored.
    screenProjection(nodePosition(fireworkNozzle()), screenPoint, scale, color);
    m_fuse->setPosition2D(screenPoint);
    m_fuse->setBaseAngle(rotation());
    m_fuse->update(dt);
}

void ItemFirework::draw2D(video::Canvas& canvas) {
    Item::draw2D(canvas);
    if (!m_fuse) return;
    math::Vector2D screenPoint, scale;
    Color color;
    // The fuse is tinted by the colour projected at the item's position, not at the nozzle.
    screenProjection(position(), screenPoint, scale, color);
    canvas.pushColor();
    canvas.multiplyColor(color);
    m_fuse->render(canvas);
    canvas.popColor();
}

}  // namespace item
