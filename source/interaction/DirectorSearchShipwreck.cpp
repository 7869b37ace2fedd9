/*
 * Plays the shipwreck quest as a chain of states that checkState advances one condition at a time:
 * the turtle appearing, the turtle gone, the monkey off screen, one second of fade, and the return
 * from the microgame. choosePass drives the monkey in two states: it starts the conch blow and
 * summons the turtle once the blow has outlasted its animation, and later keeps the scroll
 * admiring running. update measures the blow in m_blowTime, which choosePass compares against the
 * animation's length.
 */
#include "interaction/DirectorSearchShipwreck.h"

#include <algorithm>

#include "animal/Monkey.h"
#include "animation/Skeleton.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "island/GameServices.h"
#include "island/Island.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "item/ItemPicture.h"
#include "item/ItemSeaTurtle.h"
#include "math/Color.h"
#include "screen/ScreenManager.h"
#include "video/Canvas.h"

namespace interaction {

namespace {

Symbol shipwreckConchName() {
    static const Symbol name(u"conchShell");
    return name;
}
Symbol shipwreckTurtleName() {
    static const Symbol name(u"seaTurtle");
    return name;
}

// Returns false for a null monkey, no current interaction, or one already finished, so a finished
// blowConch does not count as blowing.
bool isShipwreckMonkeyIn(const animal::Animal* monkey, const char16_t* interactionName) {
    const Interaction* current = monkey ? monkey->currentInteraction() : nullptr;
    return current && !current->isFinished() && current->name() == Symbol(interactionName);
}

// How long the blow on the conch lasts: the monkey's blowing animation.
float shipwreckBlowLength() {
    const animation::Skeleton* blowing = item::ItemPicture::skeletonNamed(Symbol(u"monkeyBlowConch"));
    // With no such animation the length is 0, and the turtle comes as soon as any blowing time has
    // added up.
    return blowing ? blowing->duration() : 0.0f;
}

}  // namespace

DirectorSearchShipwreck::DirectorSearchShipwreck(InteractionManager& manager)
    : QuestDirector(manager, StartAnimals::IDLE) {}

Symbol DirectorSearchShipwreck::name() const {
    static const Symbol SEARCH_SHIPWRECK_DIRECTOR_NAME(u"searchShipwreck");
    return SEARCH_SHIPWRECK_DIRECTOR_NAME;
}

void DirectorSearchShipwreck::update(float dt) {
    // The time is zeroed whenever the monkey is not blowing, so each new blow is timed from its
    // start.
    if (isShipwreckMonkeyIn(monkey(), u"blowConch"))
        m_blowTime += dt;
    else
        m_blowTime = 0.0f;
    QuestDirector::update(dt);
}

void DirectorSearchShipwreck::checkState() {
    switch (state()) {
        case BLOWING_CONCH:
            if (questItem(shipwreckTurtleName())) setState(TURTLE_HERE);
            break;
        case TURTLE_HERE:
            if (!questItem(shipwreckTurtleName())) setState(MONKEY_LEAVING);
            break;
        case MONKEY_LEAVING: {
            animal::Monkey* theMonkey = monkey();
            island::Island* island = currentIsland();
            // A projected y below -100 puts the monkey more than 100 pixels off screen on the
            // negative-y side. A missing monkey or island keeps the quest waiting.
            if (theMonkey && island && island->camera().project(theMonkey->position()).y < -100.0f)
                setState(FADING_OUT);
            break;
        }
        case FADING_OUT:
            if (timeInState() > 1.0f) setState(IN_MICROGAME);
            break;
        case IN_MICROGAME:
            // The first update after the microgame has handed the island back.
            setState(ADMIRING_SCROLLS);
            break;
        default:
            break;
    }
}

void DirectorSearchShipwreck::choosePass() {
    animal::Monkey* theMonkey = monkey();
    if (!theMonkey) return;
    if (state() == BLOWING_CONCH) {
        // A blow is requested only while the monkey holds the conch and is not already blowing;
        // the return skips the summoning check on this pass.
        if (theMonkey->holdsItemNamed(shipwreckConchName()) && !isShipwreckMonkeyIn(theMonkey, u"blowConch")) {
            InteractionArgsAnimal args(theMonkey);
            requestInteraction(Symbol(u"blowConch"), args, INTERRUPT_DIRECTOR);
            m_blowTime = 0.0f;
            return;
        }
        // The questItem test keeps a second turtle from being made while this check repeats during
        // the blow.
        if (isShipwreckMonkeyIn(theMonkey, u"blowConch") && m_blowTime > shipwreckBlowLength() &&
            !questItem(shipwreckTurtleName()))
            summonSeaTurtle();
    } else if (state() == ADMIRING_SCROLLS) {
        // The admiring goes on throughout; a new request only when it is not running.
        if (isShipwreckMonkeyIn(theMonkey, u"admirePirateScrolls")) return;
        InteractionArgsAnimal args(theMonkey);
        requestInteraction(Symbol(u"admirePirateScrolls"), args, INTERRUPT_DIRECTOR);
    }
}

void DirectorSearchShipwreck::summonSeaTurtle() {
    island::Island* island = currentIsland();
    item::ItemDefinition* definition = item::ItemDatabase::instance().definition(shipwreckTurtleName());
    if (!island || !definition) return;
    item::Item* made = definition->createItem();
    auto* turtle = dynamic_cast<item::ItemSeaTurtle*>(made);
    // A definition that does not make a sea turtle has its item deleted here, so nothing is
    // inserted and the conditions for summoning still hold.
    if (!turtle) {
        delete made;
        return;
    }
    turtle->enter();
    turtle->setSpecial(true);
    island->insertObject(turtle);
}

void DirectorSearchShipwreck::draw(video::Canvas& canvas) {
    QuestDirector::draw(canvas);
    // The black cover follows the time in the state: 0.5 s gives alpha 0.5, and from 1 s on it is
    // fully black, which is when checkState moves to the microgame.
    if (state() == FADING_OUT) canvas.fillScreen(Color(0.0f, 0.0f, 0.0f, std::clamp(timeInState(), 0.0f, 1.0f)));
}

bool DirectorSearchShipwreck::instruction(String& text, math::Vector2D& point) {
    if (state() != BLOWING_CONCH && state() != TURTLE_HERE) return false;
    text = settingText(Symbol(u"searchShipwreck"));
    point = math::Vector2D(400.0f, 400.0f);
    return true;
}

void DirectorSearchShipwreck::enterState(std::int32_t newState) {
    if (newState == IN_MICROGAME) {
        if (animal::Monkey* theMonkey = monkey()) {
            // The monkey drops its first fixed item and its running interaction is aborted before
            // the screen switches away.
            theMonkey->dropFirstFixed();
            if (Interaction* current = theMonkey->currentInteraction()) current->abort();
        }
        island::gameServices().startMicrogame(String(u"pirateScrolls.!"), 0);
        screen::ScreenManager::instance()->switchTo(Symbol(u"microgame"));
    } else if (newState == RESTING) {
        idleAllAnimals();
    }
}

void DirectorSearchShipwreck::begin() {
    removeItemsNamed(shipwreckConchName());
    removeItemsNamed(shipwreckTurtleName());
}

void DirectorSearchShipwreck::complete() {
    if (animal::Monkey* theMonkey = monkey()) theMonkey->dropAllAccessories();
    // begin removes the conch and the turtle; RESTING then idles all animals through enterState.
    begin();
    setState(RESTING);
}

Director* DirectorSearchShipwreck::make(InteractionManager& manager) { return new DirectorSearchShipwreck(manager); }

}  // namespace interaction
