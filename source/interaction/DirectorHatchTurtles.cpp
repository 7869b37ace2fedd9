/*
 * Drives the turtle-hatching quest from the frame dt that update caches. In state 0, checkState
 * counts a hatch timer down to crack one egg at a time, tops the island's gulls up to gullsWanted
 * for the turtles remaining, and moves to state 1 when none remain. Turtles and gulls are gathered
 * fresh from the island on each use. Entering state 1 requests the admire scene and scares the
 * gulls off. complete clears both kinds of item and idles through state 2.
 */
#include "interaction/DirectorHatchTurtles.h"

#include "animal/Monkey.h"
#include "error/ErrorReport.h"
#include "framework/InputEvent.h"
#include "interaction/InteractionArgs.h"
#include "interaction/QuestItemVectors.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "item/ItemGull.h"
#include "item/ItemPet.h"
#include "math/Box.h"
#include "math/Random.h"

namespace interaction {

namespace {

// Built on first use, so the Symbol exists before any caller needs it.
const Symbol& hatchTurtleName() {
    static const Symbol name(u"turtle");
    return name;
}

const Symbol& hatchGullName() {
    static const Symbol name(u"gull");
    return name;
}

}  // namespace

// Turtles already on the island at construction are sent toward the base, each with its own random
// value between 2 and 4 as the last argument, and are unmarked as special.
DirectorHatchTurtles::DirectorHatchTurtles(InteractionManager& manager) : QuestDirector(manager, StartAnimals::IDLE) {
    std::vector<item::ItemPet*> found;
    turtles(found);
    for (item::ItemPet* turtle : found) {
        turtle->sendToBase(math::Vector3D(310.0f, 0.0f, 250.0f), math::Vector3D(200.0f, 100.0f, 10.0f),
                           math::randomFloat(2.0f, 4.0f));
        turtle->setSpecial(false);
    }
}

Symbol DirectorHatchTurtles::name() const { return Symbol(u"hatchTurtles"); }

void DirectorHatchTurtles::turtles(std::vector<item::ItemPet*>& out) const {
    collectQuestItems(currentIsland(), hatchTurtleName(), out);
}

void DirectorHatchTurtles::gulls(std::vector<item::ItemGull*>& out) const {
    collectQuestItems(currentIsland(), hatchGullName(), out);
}

// Example: 5 turtles on the island with 2 at base, plus 1 held by the monkey and 1 carried by a
// gull, gives 3 + 1 + 1 = 5.
std::int32_t DirectorHatchTurtles::remainingTurtles() const {
    std::int32_t remaining = 0;
    std::vector<item::ItemPet*> found;
    turtles(found);
    for (const item::ItemPet* turtle : found)
        if (turtle->state() != item::ItemPet::AT_BASE) ++remaining;
    if (animal::Monkey* monkey = this->monkey())
        if (monkey->hasHeldNamed(hatchTurtleName())) ++remaining;
    std::vector<item::ItemGull*> hunters;
    gulls(hunters);
    for (const item::ItemGull* gull : hunters)
        if (gull->carriedPet() && gull->carriedPet()->definitionName() == hatchTurtleName()) ++remaining;
    return remaining;
}

// Traced: 10 gives 1, 9 and 6 give 2, 5 and 3 give 3, and 2, 1 and 0 give 4.
std::int32_t DirectorHatchTurtles::gullsWanted(std::int32_t remaining) {
    if (remaining > 9) return 1;
    if (remaining >= 6) return 2;
    if (remaining >= 3) return 3;
    return 4;
}

void DirectorHatchTurtles::update(float dt) {
    // checkState takes no dt, so it reads this value. It has to be stored before the base update
    // runs.
    m_frameDt = dt;
    QuestDirector::update(dt);
}

void DirectorHatchTurtles::checkState() {
    if (state() != 0) return;
    island::Island* island = currentIsland();
    if (!island) return;

    // The timer starts at 0, so the first egg hatches on the first state-0 frame. After a hatch it
    // is reset to 4 to 8 s. With no egg left IN_EGG it keeps falling below zero and the search
    // repeats every frame.
    m_hatchTimer -= m_frameDt;
    if (m_hatchTimer <= 0.0f) {
        std::vector<item::ItemPet*> found;
        turtles(found);
        for (item::ItemPet* turtle : found) {
            if (turtle->state() != item::ItemPet::IN_EGG) continue;
            turtle->startHatching();
            m_hatchTimer = math::randomFloat(4.0f, 8.0f);
            break;
        }
    }

    const std::int32_t remaining = remainingTurtles();
    // The gull timer runs only while the island is short of gulls. It starts at 0, so the first
    // missing gull spawns at once.
    if (island->itemCount(hatchGullName()) < gullsWanted(remaining)) {
        m_gullTimer -= m_frameDt;
        if (m_gullTimer <= 0.0f) spawnGull();
    }

    // The count is taken before this frame's spawns matter. Zero remaining ends hatching even
    // while gulls are still about.
    if (remaining == 0) setState(1);
}

void DirectorHatchTurtles::spawnGull() {
    island::Island* island = currentIsland();
    item::ItemDefinition* kind = item::ItemDatabase::instance().definition(hatchGullName());
    if (!island || !island->definition() || !kind) return;
    item::Item* made = kind->createItem();
    auto* gull = dynamic_cast<item::ItemGull*>(made);
    // A failed cast also resets the timer, so the warning repeats at most every 0.2 to 3 s, not
    // every frame.
    if (!gull) {
        delete made;
        error::warning(u"source/interaction/DirectorHatchTurtles.cpp", __LINE__,
                       "interaction::DirectorHatchTurtles::spawnGull",
                       String(u"The item definition \"gull\" makes no gull; no gull comes."), false);
        m_gullTimer = math::randomFloat(0.2f, 3.0f);
        return;
    }
    const float centre = island->definition()->animalArea().center.x;
    // The parity of a random integer picks the side, giving centre - 500 or centre + 500.
    const float x = math::random() % 2 == 0 ? centre - 500.0f : centre + 500.0f;
    const float y = math::randomFloat(100.0f, 300.0f);
    const float z = math::randomFloat(75.0f, 85.0f);
    gull->setPosition(math::Vector3D(x, y, z));
    // The gull faces the centre: one spawned at centre + 500 has x > centre and faces LEFT.
    gull->setOrientation(x > centre ? island::Object::LEFT : island::Object::RIGHT);
    // Flight and exit share one box centred on the animal area's x at height 200.
    const math::Box flight(math::Vector3D(centre, 200.0f, 80.0f), math::Vector3D(100.0f, 100.0f, 5.0f));
    gull->setFlightBox(flight);
    gull->setExitBox(flight);
    island->insertObject(gull);
    m_gullTimer = math::randomFloat(0.2f, 3.0f);
}

bool DirectorHatchTurtles::handleInput(const framework::Event& event) {
    // Only button presses are taken here. A press is consumed even when it hits no gull.
    if (event.kind() != framework::Event::MOUSE_BUTTON_DOWN) return QuestDirector::handleInput(event);
    const math::Vector2D position = event.position();
    std::vector<item::ItemGull*> hunters;
    gulls(hunters);
    for (item::ItemGull* gull : hunters)
        if (gull->hitTest(position)) gull->onClick(position);
    return true;
}

bool DirectorHatchTurtles::instruction(String& text, math::Vector2D& point) {
    if (state() != 0) return false;
    text = settingText(Symbol(u"hatchTurtles"));
    point = math::Vector2D(400.0f, 400.0f);
    return true;
}

void DirectorHatchTurtles::enterState(std::int32_t newState) {
    if (newState == 1) {
        InteractionArgsAnimal args(monkey());
        requestAdmireScene(Symbol(u"admireTurtles"), args, u"InteractionArgsAnimal( monkey() )");
        std::vector<item::ItemGull*> hunters;
        gulls(hunters);
        for (item::ItemGull* gull : hunters) gull->scare();
    } else if (newState == 2) {
        // State 2 is the idle state set by complete.
        idleAllAnimals();
    }
}

void DirectorHatchTurtles::begin() {
    removeItemsNamed(hatchGullName());
    removeItemsNamed(hatchTurtleName());
}

void DirectorHatchTurtles::complete() {
    // Both kinds of item are cleared before the idle state.
    begin();
    setState(2);
}

}  // namespace interaction
