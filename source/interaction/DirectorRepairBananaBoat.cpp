/*
 * Runs the boat-repair quest. In PAINTING, handleInput has the monkey's tail follow the mouse. The
 * tail is dipped into the paint on the monkey's skeleton and sprayed onto the wreck's current
 * paint area. Meanwhile choosePass keeps horatio(), crab() and hannah() on their fix, hammer and
 * saw work. Once the wreck reports painted, timed states fade to black, swap the wreck for the
 * repaired boat, fade back in and celebrate. update caches the frame dt and counts down a spray
 * cooldown, because checkState and its helpers take no dt. Every use of the wreck goes through
 * wreck(), which creates it when missing.
 */
#include "interaction/DirectorRepairBananaBoat.h"

#include <algorithm>

#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behavior.h"
#include "animal/Horatio.h"
#include "animal/Monkey.h"
#include "animal/Tail.h"
#include "animation/Skeleton.h"
#include "framework/Input.h"
#include "interaction/BoatRepairInteractions.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "interaction/SawBoatInteraction.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "item/Item.h"
#include "item/ItemBananaBoatWrecked.h"
#include "math/Color.h"
#include "video/Canvas.h"

namespace interaction {

namespace {

// The items of the quest, by definition name.
const Symbol& wreckedBananaBoatName() {
    static const Symbol name(u"bananaBoatWrecked");
    return name;
}

// Null-safe. True only when the animal has behaviors and PAINT_BOAT is the front one.
bool isPaintingFront(const animal::Animal* animal) {
    return animal && animal->hasBehaviors() && animal->isFrontBehavior(animal::PAINT_BOAT);
}

void abortCurrentInteraction(animal::Animal* animal) {
    if (animal && animal->currentInteraction()) animal->currentInteraction()->abort();
}

}  // namespace

// One spot per paint area, 0 to 2. Any other index gives the origin.
math::Vector3D DirectorRepairBananaBoat::paintSpot(std::int32_t index) {
    switch (index) {
        case 0:
            return math::Vector3D(192.0f, 15.93f, 20.0f);
        case 1:
            return math::Vector3D(156.6f, 17.0f, 37.0f);
        case 2:
            return math::Vector3D(120.0f, 23.45f, -10.2f);
        default:
            return math::Vector3D(0.0f, 0.0f, 0.0f);
    }
}

DirectorRepairBananaBoat::DirectorRepairBananaBoat(InteractionManager& manager)
    : QuestDirector(manager, StartAnimals::LEAVE) {
    for (const char16_t* tool : {u"hammer", u"saw"})
        if (item::Item* item = questItem(Symbol(tool))) item->setSpecial(false);
    if (item::ItemBananaBoatWrecked* made = wreck()) made->setSpecial(true);
}

Director* DirectorRepairBananaBoat::make(InteractionManager& manager) { return new DirectorRepairBananaBoat(manager); }

Symbol DirectorRepairBananaBoat::name() const {
    static const Symbol registered(u"repairBananaBoat");
    return registered;
}

item::ItemBananaBoatWrecked* DirectorRepairBananaBoat::wreck() {
    item::Item* found = questItem(wreckedBananaBoatName());
    if (!found) {
        island::Island* island = currentIsland();
        if (!island || !island->definition()) return nullptr;
        math::Vector3D position = wreckPosition();
        // Only the height is changed: the wreck sits on the island surface at wreckPosition's
        // other coordinates.
        position.y = island->definition()->surfaceHeight(position);
        found = makeQuestItem(wreckedBananaBoatName(), position, false);
    }
    // Null when no island or definition exists, or when the item under that name is not a wrecked
    // banana boat.
    return dynamic_cast<item::ItemBananaBoatWrecked*>(found);
}

void DirectorRepairBananaBoat::update(float dt) {
    m_frameStep = dt;
    // The cooldown can drop up to one dt below zero, and any value of zero or less counts as
    // ready.
    if (m_sprayCooldown > 0.0f) m_sprayCooldown -= dt;
    QuestDirector::update(dt);
}

void DirectorRepairBananaBoat::checkState() {
    switch (state()) {
        case PAINTING:
            // Painting advances only while PAINT_BOAT is the monkey's front behavior.
            if (isPaintingFront(monkey())) paintStep();
            break;
        // The timings chain: 1 s fading out, 1 s black, then 3 s fading in before CELEBRATING, so
        // celebration starts 5 s after the boat is painted.
        case FADING_OUT:
            if (timeInState() >= 1.0f) setState(BLACK);
            break;
        case BLACK:
            if (timeInState() >= 1.0f) setState(FADING_IN);
            break;
        case FADING_IN:
            if (timeInState() >= 3.0f) setState(CELEBRATING);
            break;
        default:
            break;
    }
}

// ---- painting -----------------------------------------------------------------------------------

void DirectorRepairBananaBoat::paintStep() {
    item::ItemBananaBoatWrecked* boat = wreck();
    island::Island* island = currentIsland();
    animal::Monkey* painter = monkey();
    if (!boat || !island || !painter) return;
    // When the area changes, the monkey's interaction is aborted and paintBoat is requested at the
    // new spot. The return skips dipping and spraying for this frame.
    if (boat->currentPaintArea() != m_paintArea) {
        // The next area is painted from its own spot.
        m_paintArea = boat->currentPaintArea();
        abortCurrentInteraction(painter);
        InteractionArgsPaintBoat args(painter, boat, paintSpot(m_paintArea));
        requestInteraction(Symbol(u"paintBoat"), args, INTERRUPT_DIRECTOR);
        return;
    }
    // The tail tip is taken in world space and projected to screen space for the two hit tests.
    const math::Vector3D tip = painter->tail().tipPosition();
    const math::Vector2D tipOnScreen = island->camera().project(tip);
    dipCheck(tip, tipOnScreen);
    spray(tip, tipOnScreen);
}

void DirectorRepairBananaBoat::dipCheck(const math::Vector3D& tip, const math::Vector2D& tipOnScreen) {
    animal::Monkey* painter = monkey();
    animation::Skeleton* body = painter->skeleton();
    // With no definition the scale is 0, which skips the test below and leaves the tip out of the
    // paint.
    const float scale = painter->definition() ? painter->definition()->scale() : 0.0f;
    math::Vector2D local;
    Color hitColor;
    // The tip in the units the monkey's skeleton is drawn in (its kind's
    // scale undone), tested against the paint where it is drawn now.
    bool inPaint = false;
    if (body && scale != 0.0f && painter->toSkeletonSpace(tipOnScreen, local)) {
        // The skeleton is posed at the monkey's own animation time so the test matches the frame
        // being drawn.
        body->pose(painter->animationTime());
        const math::Vector2D drawn(local.x / scale, local.y / scale);
        inPaint = body->hitTestNode(Symbol(u"paint"), drawn, nullptr, hitColor);
    }
    if (inPaint) {
        // One splash for each visit of the tip to the paint.
        if (m_splashShown) return;
        // The latch stays set while the tip stays in the paint and clears once it leaves. Each dip
        // also refills the tail to 1.
        m_splashShown = true;
        if (island::Island* island = currentIsland())
            island->runScriptAt(Symbol(u"paintSplash"), math::Vector3D(tip.x, tip.y, tip.z + 5.0f), true);
        painter->tail().setPainted(1.0f);
        return;
    }
    m_splashShown = false;
}

void DirectorRepairBananaBoat::spray(const math::Vector3D& tip, const math::Vector2D& tipOnScreen) {
    item::ItemBananaBoatWrecked* boat = wreck();
    // Checked before the tail's paint, so a finished boat moves to FADING_OUT even when the tail
    // is dry.
    if (boat->isPainted()) {
        setState(FADING_OUT);
        return;
    }
    if (monkey()->tail().painted() == 0.0f) return;
    const math::Vector2D mouse = framework::Input::instance()->cursorPosition();
    const bool moved = mouse != m_lastMousePosition;
    // Stored on every frame the tail holds paint, so `moved` compares consecutive such frames.
    m_lastMousePosition = mouse;
    // A still mouse lays on no paint.
    if (!moved || !boat->hitsPaintArea(tipOnScreen)) return;
    // The paint laid is proportional to dt, so it depends on the seconds of mouse movement over
    // the area, not on the frame rate.
    boat->paint(m_frameStep * 1.0f);
    // The cooldown limits only the spray effect. Paint is still applied while it runs.
    if (m_sprayCooldown > 0.0f) return;
    if (island::Island* island = currentIsland()) island->runScriptAt(Symbol(u"paintSpray"), tip, true);
    m_sprayCooldown = SPRAY_INTERVAL;
}

bool DirectorRepairBananaBoat::handleInput(const framework::Event& event) {
    animal::Monkey* painter = monkey();
    if (painter) {
        // Follow is switched off on every event and back on only while painting is the front
        // behavior. In that case the event is consumed.
        painter->tail().setTipFollowsMouse(false);
        if (isPaintingFront(painter)) {
            painter->tail().setTipFollowsMouse(true);
            return true;
        }
    }
    return QuestDirector::handleInput(event);
}

// ---- the crew -----------------------------------------------------------------------------------

void DirectorRepairBananaBoat::choosePass() {
    // The crew start only once the monkey is in paintBoat. horatio() gets fixBoat unless already
    // doing it.
    if (state() == PAINTING) {
        animal::Monkey* painter = monkey();
        if (!painter || !painter->isInInteraction(Symbol(u"paintBoat"))) return;
        if (animal::Horatio* worker = horatio()) {
            if (!worker->isInInteraction(Symbol(u"fixBoat"))) {
                InteractionArgsFixBoat args(worker, wreck());
                requestInteraction(Symbol(u"fixBoat"), args, INTERRUPT_DIRECTOR);
            }
        }
        crewWithTool(crab(), Symbol(u"hammer"), Symbol(u"hammerBoat"));
        crewWithTool(hannah(), Symbol(u"saw"), Symbol(u"sawBoat"));
        return;
    }
    if (state() == FADING_IN || state() == CELEBRATING) {
        // Each of the three celebrates only when free of any interaction. The monkey is not in
        // this list.
        for (animal::Animal* celebrant : {static_cast<animal::Animal*>(hannah()), crab(),
                                          static_cast<animal::Animal*>(horatio())}) {
            if (!celebrant || celebrant->currentInteraction()) continue;
            InteractionArgsAnimal args(celebrant);
            requestInteraction(Symbol(u"celebrate"), args, INTERRUPT_DIRECTOR);
        }
    }
}

void DirectorRepairBananaBoat::crewWithTool(animal::Animal* worker, Symbol tool, Symbol work) {
    if (!worker) return;
    // A worker without the tool is sent to pick up the lying quest item. A worker already busy
    // with something involving it is left alone. Either way the work waits for a later pass, once
    // the tool is held.
    if (!worker->hasHeldNamed(tool)) {
        // Fetch the tool, unless already on the way to it.
        if (worker->anyBehaviorInvolvesItemNamed(tool)) return;
        if (item::Item* lying = questItem(tool)) {
            InteractionArgsAnimalItem args(worker, lying);
            requestInteraction(Symbol(u"pickUpItem"), args, INTERRUPT_DIRECTOR);
        }
        return;
    }
    if (worker->isInInteraction(work)) return;
    item::ItemBananaBoatWrecked* boat = wreck();
    // The work name picks the argument type. Any work other than hammerBoat gets saw arguments.
    if (work == Symbol(u"hammerBoat")) {
        InteractionArgsHammerBoat args(worker, boat);
        requestInteraction(work, args, INTERRUPT_DIRECTOR);
    } else {
        InteractionArgsSawBoat args(worker, boat);
        requestInteraction(work, args, INTERRUPT_DIRECTOR);
    }
}

// ---- the swap -----------------------------------------------------------------------------------

void DirectorRepairBananaBoat::enterState(std::int32_t newState) {
    // The swap happens on entering BLACK, while the screen is fully covered.
    if (newState == BLACK) swapBoat();
    if (newState == IDLE) idleAllAnimals();
}

void DirectorRepairBananaBoat::swapBoat() {
    island::Island* island = currentIsland();
    if (!island) return;
    item::ItemBananaBoatWrecked* old = wreck();
    // The repaired boat is made before the wreck is marked, and the wheel and sail quest items are
    // cleared with it.
    makeQuestItem(Symbol(u"bananaBoat"), repairedBoatPosition(), false);
    if (old) old->markForRemoval();
    removeItemsNamed(Symbol(u"shipsWheel"));
    removeItemsNamed(Symbol(u"sail"));

    animal::Monkey* painter = monkey();
    animal::Animal* hammerer = crab();
    animal::Monkey* sawyer = hannah();
    animal::Horatio* worker = horatio();
    for (animal::Animal* member : {static_cast<animal::Animal*>(painter), hammerer,
                                   static_cast<animal::Animal*>(sawyer), static_cast<animal::Animal*>(worker)})
        abortCurrentInteraction(member);
    // Held items are cleared from three members. horatio() is not included.
    for (animal::Animal* holder :
         {static_cast<animal::Animal*>(painter), hammerer, static_cast<animal::Animal*>(sawyer)})
        if (holder && holder->hasHeld()) holder->removeHeld();

    // The new boat is found again by name for the monkey's admire interaction. The other three
    // walk to fixed places.
    InteractionArgsAnimalItem admire(painter, questItem(Symbol(u"bananaBoat")));
    requestInteraction(Symbol(u"admireBananaBoat"), admire, INTERRUPT_DIRECTOR);
    const struct {
        animal::Animal* animal;
        math::Vector3D place;
    } places[] = {
        {hammerer, math::Vector3D(60.96f, 23.78f, -90.17f)},
        {sawyer, math::Vector3D(180.07f, 23.38f, -99.47f)},
        {worker, math::Vector3D(205.43f, 23.78f, -133.12f)},
    };
    for (const auto& place : places) {
        InteractionArgsMoveToPosition args(place.animal, island->area(), place.place);
        requestInteraction(Symbol(u"moveToPosition"), args, INTERRUPT_DIRECTOR);
    }
}

// ---- restarting and drawing ---------------------------------------------------------------------

void DirectorRepairBananaBoat::begin() {
    // The boats and tools are cleared first, so the wreck() lookup misses and builds a fresh wreck
    // whose paint is then reset.
    for (const char16_t* name : {u"bananaBoat", u"bananaBoatWrecked", u"hammer", u"paint", u"sail", u"saw",
                                 u"shipsWheel"})
        removeItemsNamed(Symbol(name));
    if (item::ItemBananaBoatWrecked* fresh = wreck()) fresh->resetPaint();
}

bool DirectorRepairBananaBoat::instruction(String& text, math::Vector2D& point) {
    // The instruction is offered only in PAINTING, at (400, 400).
    if (state() != PAINTING) return false;
    text = settingText(Symbol(u"repairBananaBoat"));
    point = math::Vector2D(400.0f, 400.0f);
    return true;
}

void DirectorRepairBananaBoat::draw(video::Canvas& canvas) {
    QuestDirector::draw(canvas);
    // Overlay alpha traced: FADING_OUT at 0.5 s gives 0.5, BLACK gives 1, and FADING_IN at 0.25 s
    // gives 0.75. FADING_IN reaches 0 after 1 s and stays clear for its last 2 s. Other states
    // draw no overlay.
    float alpha = 0.0f;
    if (state() == FADING_OUT) {
        alpha = std::min(timeInState(), 1.0f);
    } else if (state() == BLACK) {
        alpha = 1.0f;
    } else if (state() == FADING_IN) {
        alpha = 1.0f - std::min(timeInState(), 1.0f);
    } else {
        return;
    }
    canvas.fillScreen(Color(0.0f, 0.0f, 0.0f, alpha));
}

}  // namespace interaction
