/*
 * Lets an animal holding a fishing pole fish on the current island. The query accepts only a point
 * in a water region. InteractionFish is a state machine whose enterState pushes behaviors and
 * calls pole actions for each state. Transitions come from three sources: update for the timers
 * and the pole's BITING state, handleInput for presses, and onBehaviorFinished when behaviors end.
 * The pole is looked up again from the animal on each use, and the fishing finishes once the pole
 * is gone. Casting is judged against the x of the animal area's centre.
 */
#include "interaction/FishingInteraction.h"

#include "animal/Animal.h"
#include "animal/Behaviors.h"
#include "framework/Framework.h"
#include "framework/InputEvent.h"
#include "interaction/AreaPointValidation.h"
#include "interaction/Director.h"
#include "interaction/SkeletonEnding.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Region.h"
#include "island/ViewController.h"
#include "item/ItemFish.h"
#include "item/ItemFishingPole.h"
#include "math/Box.h"
#include "math/Random.h"
#include "math/Vector2D.h"
#include "screen/Screen.h"

namespace interaction {

namespace {

island::Island* fishingIsland() { return island::Islands::instance().currentIsland(); }

// -1, 0 or +1.
int fishingSideOf(float offset) { return offset > 0.0f ? 1 : (offset < 0.0f ? -1 : 0); }

// False when there is no island, no definition or no region at the point.
bool fishingPointInWater(const math::Vector3D& point) {
    island::Island* island = fishingIsland();
    const island::Region* region =
        island && island->definition() ? island->definition()->regionAtPoint(point) : nullptr;
    return region && region->isWater();
}

// The x of the animal area's centre: the line fishing casts away from.
float fishingCentreLine() {
    island::Island* island = fishingIsland();
    // Without an island or definition, the line is x = 0.
    return island && island->definition() ? island->definition()->animalArea().center.x : 0.0f;
}

bool holdsFishingPole(const animal::Animal& animal) {
    return animal.hasHeldNamed(Symbol(u"fishingPoleSmall")) || animal.hasHeldNamed(Symbol(u"fishingPoleBig"));
}

}  // namespace

// ---- the query ----------------------------------------------------------------------------------

Symbol InteractionQueryFish::name() const {
    static const Symbol registered(u"fish");
    return registered;
}
InteractionArgs* InteractionQueryFish::validate(InteractionArgs& args, std::int32_t level) {
    const auto* record = dynamic_cast<InteractionArgsAnimalAreaPoint*>(&args);
    if (!record || !fishingPointInWater(record->point)) return nullptr;
    return validateAnimalAtPoint(
        args, [level](animal::Animal& animal) { return animal.isAvailable(level) && holdsFishingPole(animal); });
}
Interaction* InteractionQueryFish::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionFish, InteractionArgsAnimalAreaPoint>(args, userInitiated);
}

// ---- fishing ------------------------------------------------------------------------------------

InteractionFish::InteractionFish(InteractionArgsAnimalAreaPoint* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal), m_target(args->point) {
    // m_state starts at NO_STATE, so this first call always runs.
    enterState(canCastAt(*m_animal, m_target) ? READY_TO_CAST : WALKING_TO_SHORE);
}

Symbol InteractionFish::name() const { return InteractionQueryFish().name(); }

// Example with the centre at 400: an animal at x 470 is 70 from the line, which passes. A point at
// x 600 is on the same side (+1), so it casts if the point is water. An animal at 430 is only 30
// away and fails, and so does a point at 300 on the other side.
bool InteractionFish::canCastAt(const animal::Animal& animal, const math::Vector3D& point) {
    const float centre = fishingCentreLine();
    const float fromLine = animal.position().x - centre;
    return (fromLine >= MIN_CAST_DISTANCE || -fromLine >= MIN_CAST_DISTANCE) &&
           fishingSideOf(point.x - centre) == fishingSideOf(fromLine) && fishingPointInWater(point);
}

item::ItemFishingPole* InteractionFish::pole() const {
    // Only the first held item counts; the result is null when that item is not a fishing pole.
    return dynamic_cast<item::ItemFishingPole*>(m_animal->firstHeld());
}

math::Vector3D InteractionFish::landingPoint() const {
    // Example: an animal facing LEFT at (200, 300, 0) lands the line at (140, 360, 0).
    const float side = m_animal->orientation() == island::Object::LEFT ? -1.0f : 1.0f;
    return m_animal->position() + math::Vector3D(60.0f * side, 60.0f, 0.0f);
}

void InteractionFish::finish() {
    Interaction::finish();
    if (island::Island* island = fishingIsland())
        island->viewController().panTo(
            math::Vector2D(island::ViewController::WINDOW_WIDTH / 2, island::ViewController::WINDOW_HEIGHT / 2),
            1.0f, 1.0f, true);
}

void InteractionFish::enterState(std::int32_t state) {
    // Entering the current state again does nothing, so the timer and behaviors are not restarted.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    island::Island* island = fishingIsland();
    item::ItemFishingPole* held = pole();
    // With once set, the three-argument behavior is built; otherwise -1 is passed as a fourth
    // argument.
    auto play = [this](const char16_t* action, bool once) {
        m_animal->pushBehavior(once ? new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(action), true)
                                    : new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(action), true, -1.0f));
    };
    switch (state) {
        case WALKING_TO_SHORE: {
            // Walks to the sand point nearest the target; without an island definition it walks to
            // the target itself.
            const math::Vector3D shore =
                island && island->definition() ? island->definition()->nearestPointInRegion(Symbol(u"sand"), m_target)
                                               : m_target;
            m_animal->pushBehavior(new animal::BehaviorMoveToNode(*m_animal, island ? island->area() : nullptr, shore));
            break;
        }
        case READY_TO_CAST:
            m_animal->pushBehavior(new animal::BehaviorWaitToCast(*m_animal));
            // Turns toward the target's side of the centre line before the view pans toward it.
            m_animal->setOrientation(fishingCentreLine() < m_target.x ? island::Object::RIGHT : island::Object::LEFT);
            if (island) island->panToSide(m_target, 1.5f);
            break;
        case CASTING:
            m_animal->clearBehaviors();
            m_animal->pushBehavior(new animal::BehaviorCast(*m_animal));
            break;
        case WAITING_FOR_BITE:
            m_animal->clearBehaviors();
            play(u"waitForBite", false);
            // A fish still on the pole is lost and the bite time is drawn with the bounds 1 and 4.
            // Otherwise the bounds are 0.5 and 1.
            if (held && held->fish()) {
                held->loseFish();
                m_biteTime = math::randomFloat(1.0f, 4.0f);
            } else {
                m_biteTime = math::randomFloat(0.5f, 1.0f);
            }
            break;
        case NIBBLING: {
            Director* director = island ? island->interactionManager().director() : nullptr;
            const auto* kind = held ? dynamic_cast<const item::ItemFishingPoleDefinition*>(held->definition()) : nullptr;
            const bool big = kind && kind->isBig();
            // The pole definition's isBig chooses the catch kind. Without a director the catch is
            // the empty Symbol.
            const Symbol catchName = director ? director->chooseFishCatch(big) : Symbol();
            // A catch that is no fish hooks nothing: the bite is missed.
            if (!held || !held->hookFish(catchName)) enterState(WAITING_FOR_BITE);
            break;
        }
        case FISH_ON_LINE:
            m_animal->clearBehaviors();
            play(u"fishOnLine", false);
            break;
        case REELING_IN_CATCH:
        case REELING_IN_NOTHING: {
            m_animal->clearBehaviors();
            m_animal->pushBehavior(new animal::BehaviorReel(*m_animal));
            const math::Vector3D landing = landingPoint();
            // Read before reelIn; empty when there is no pole or no fish.
            const Symbol caught = held && held->fish() ? held->fish()->definitionName() : Symbol();
            if (held) held->reelIn(landing);
            // Only a real catch is presented, with the "fishedItemText" setting as its text, or
            // empty text without a Framework.
            if (state == REELING_IN_CATCH && island) {
                const String text =
                    Framework::exists()
                        ? Framework::instance()->settingString(Symbol(u"fishedItemText"), u"interaction::InteractionFish")
                        : String();
                island->presentDiscovery(landing, math::Vector2D(0.0f, 0.0f), text, caught, false);
            }
            break;
        }
        case SHOWING_CATCH:
            play(u"fishingRetrievedFish", false);
            // The director is told of the catch, and the pole is made ready for the next cast.
            if (Director* director = island ? island->interactionManager().director() : nullptr)
                director->fishCaught();
            if (held) held->ready();
            break;
        case SHOWING_EMPTY_HOOK:
            // Only this animation is played once; when it ends, onBehaviorFinished returns to
            // READY_TO_CAST.
            play(u"fishingRetrievedNothing", true);
            if (held) held->ready();
            break;
        default:
            break;
    }
}

void InteractionFish::update(float dt) {
    // The fishing needs the pole in the hand all along.
    if (!pole()) {
        finish();
        return;
    }
    m_stateTime += dt;
    // The else-if chain allows at most one transition per update.
    if (m_state == WAITING_FOR_BITE && m_stateTime > m_biteTime) {
        enterState(NIBBLING);
    } else if (m_state == NIBBLING && pole()->state() == item::ItemFishingPole::BITING) {
        enterState(FISH_ON_LINE);
    } else if (m_state == FISH_ON_LINE && m_stateTime > BITE_SECONDS) {
        // The fish got away.
        enterState(WAITING_FOR_BITE);
    }
    endPlayedSkeleton(*m_animal);
    Interaction::update(dt);
}

bool InteractionFish::handleInput(const framework::Event& event) {
    // Only presses are handled, and everything else passes through unconsumed.
    if (event.kind() != framework::Event::MOUSE_BUTTON_DOWN) return false;
    switch (m_state) {
        case READY_TO_CAST: {
            island::Island* island = fishingIsland();
            if (!island) return false;
            const island::PickResult pick = island->pickAt(event.position(), m_animal);
            // Presses that miss a surface or fail canCastAt are not consumed.
            if (!pick.surfaceHit || !canCastAt(*m_animal, pick.surfacePoint)) return false;
            enterState(CASTING);
            return true;
        }
        case WAITING_FOR_BITE:
        case NIBBLING: {
            Director* director = Interaction::director();
            // Reeling in before a bite is allowed only when the director permits it, and it always
            // lands nothing.
            if (!director || !director->mayReelIn()) return false;
            enterState(REELING_IN_NOTHING);
            return true;
        }
        case FISH_ON_LINE:
            // A press within BITE_SECONDS lands the fish.
            enterState(REELING_IN_CATCH);
            return true;
        default:
            return false;
    }
}

void InteractionFish::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    (void)animal;
    // Only walking checks the behavior kind; every other state moves on when any behavior
    // finishes.
    switch (m_state) {
        case WALKING_TO_SHORE:
            if (kind == animal::MOVE_TO_NODE) enterState(READY_TO_CAST);
            break;
        case CASTING:
            enterState(WAITING_FOR_BITE);
            break;
        case REELING_IN_CATCH:
            enterState(SHOWING_CATCH);
            break;
        case REELING_IN_NOTHING:
            enterState(SHOWING_EMPTY_HOOK);
            break;
        case SHOWING_CATCH:
        case SHOWING_EMPTY_HOOK:
            enterState(READY_TO_CAST);
            break;
        default:
            break;
    }
}

void InteractionFish::screenNotification(screen::Screen* current, Symbol next) {
    (void)next;
    // Finishes once it is notified with the current screen named "itemDiscovered".
    if (current && current->name() == Symbol(u"itemDiscovered")) finish();
}

}  // namespace interaction
