/*
 * Simulates a fishing pole's line as a chain of LINE_ATOMS physics atoms and moves the pole
 * through its states. The first atom is pinned each update to the line's attach point. The last
 * atom is the heavier lure, pinned only in the states from IN_WATER to REELING. The pole owns a
 * hooked fish in m_fish, moving, updating and rendering it itself until the fish is handed to the
 * island on landing or losing. setState swaps the skeleton, switches the lure pin and hands the
 * fish over. hookFish, loseFish and reelIn start the fishing steps, while update runs casting,
 * biting and reeling.
 */
#include "item/ItemFishingPole.h"

#include <cmath>

#include "animation/Skeleton.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/ItemDatabase.h"
#include "item/ItemFish.h"
#include "item/ItemPicture.h"
#include "math/Atom3D.h"
#include "math/Structure3D.h"
#include "math/Vector2D.h"
#include "physics/Acceleration3DVector.h"
#include "physics/Constraint3DPin.h"
#include "physics/Constraint3DRope.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace item {

namespace {

const char16_t* const FISHING_POLE_READER = u"item::ItemFishingPoleDefinition::read";
constexpr unsigned FISHING_LINE_PASSES = 5;
constexpr float FISHING_LURE_MASS = 5.0f;
// The slack line of a pole lying about or just picked up.
constexpr float FISHING_SLACK_LINE = 20.0f;
// How long reeling in takes, with and without a fish on.
constexpr float FISHING_REEL_TIME_WITH_FISH = 1.0f;
constexpr float FISHING_REEL_TIME = 0.5f;

island::Island* fishingIsland() { return island::Islands::instance().currentIsland(); }

}  // namespace

void ItemFishingPoleDefinition::read(const bang::Dictionary& dictionary) {
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"big"), bang::TYPE_SYMBOL, m_big, FISHING_POLE_READER);
}

Item* ItemFishingPoleDefinition::createItem() { return new ItemFishingPole(this); }

ItemFishingPole::ItemFishingPole(ItemFishingPoleDefinition* definition)
    : Item(definition), m_line(std::make_unique<physics::Structure3D>()) {
    m_line->setNumAtoms(LINE_ATOMS);
    m_line->numConstraintIterations = FISHING_LINE_PASSES;
    // The last atom is the lure, and it is heavier than the rest of the line.
    m_line->atom(LINE_ATOMS - 1)->mass = FISHING_LURE_MASS;
    // The pole keeps these raw pointers so that each update can move the pins and set the rope
    // length.
    m_tipPin = new physics::Constraint3DPin(0, position());
    m_lurePin = new physics::Constraint3DPin(LINE_ATOMS - 1, position());
    m_rope = new physics::Constraint3DRope(0, LINE_ATOMS - 1, 0.0f);
    m_line->addConstraint(m_tipPin);
    m_line->addConstraint(m_lurePin);
    m_line->addConstraint(m_rope);
    island::Island* island = fishingIsland();
    // Without a current island or island definition, the line has no gravity.
    const float gravity = island && island->definition() ? island->definition()->gravity() : 0.0f;
    m_line->addAcceleration(new physics::Acceleration3DVector(math::Vector3D(0.0f, -gravity, 0.0f)));
    // All atoms start at the item's position; onInsert later hangs them below the tip.
    for (unsigned i = 0; i < LINE_ATOMS; ++i) m_line->atom(i)->placeAt(position());
    setState(ON_ISLAND);
}

// The pole deletes only a fish it still holds; a fish already given to the island is no longer in
// m_fish.
ItemFishingPole::~ItemFishingPole() { delete m_fish; }

const ItemFishingPoleDefinition& ItemFishingPole::poleDefinition() const {
    return *static_cast<const ItemFishingPoleDefinition*>(definition());
}

math::Vector3D ItemFishingPole::lurePosition() const { return m_line->atom(LINE_ATOMS - 1)->position; }

math::Vector3D ItemFishingPole::lineAtom(unsigned index) const { return m_line->atom(index)->position; }

void ItemFishingPole::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    const bool big = poleDefinition().isBig();
    if (state == ON_ISLAND)
        setSkeleton(Symbol(big ? u"fishingPoleBigOnIsland" : u"fishingPoleSmallOnIsland"));
    else if (state == BITING)
        setSkeleton(Symbol(big ? u"fishingPoleBigBend" : u"fishingPoleSmallBend"));
    else
        setSkeleton(Symbol(big ? u"fishingPoleBig" : u"fishingPoleSmall"));
    // The lure pin holds the lure only from IN_WATER through REELING; in other states the lure
    // hangs freely under gravity.
    m_lurePin->enabled = state >= IN_WATER && state <= REELING;
    // When reeling starts, a fish that has bitten is caught, and one that has not bitten yet is
    // deleted.
    if (state == REELING && m_fish) {
        if (m_fish->state() == ItemFish::BITING) {
            m_fish->catchFish();
        } else {
            delete m_fish;
            m_fish = nullptr;
        }
    }
    // On REELED_IN the fish passes to the island and lands; m_fish is cleared first, and with no
    // island the fish is deleted.
    if (state == REELED_IN && m_fish) {
        ItemFish* landed = m_fish;
        m_fish = nullptr;
        if (island::Island* island = fishingIsland()) {
            island->insertObject(landed);
            landed->land();
        } else {
            delete landed;
        }
    }
}

// Returns false and falls back to IN_WATER unless the name gives a fish kind. A made item that is
// not a fish is deleted, and any fish already on the line is replaced.
bool ItemFishingPole::hookFish(Symbol definitionName) {
    ItemDefinition* kind = ItemDatabase::instance().definition(definitionName);
    Item* made = kind ? kind->createItem() : nullptr;
    auto* hooked = dynamic_cast<ItemFish*>(made);
    if (!hooked) delete made;
    if (!hooked) {
        // An empty or unknown name, or a kind that is no fish: nothing bites.
        setState(IN_WATER);
        return false;
    }
    delete m_fish;
    if (isSpecial()) hooked->setSpecial(true);
    hooked->setPosition(lurePosition());
    hooked->setHeld(true);
    m_fish = hooked;
    m_fish->setState(ItemFish::NIBBLING);
    // The fish enters NIBBLING before the pole does, so the pole's later check for BITING reads a
    // fish already under way.
    setState(NIBBLING);
    return true;
}

// With or without a fish, the pole always ends in IN_WATER.
void ItemFishingPole::loseFish() {
    if (m_fish) {
        ItemFish* lost = m_fish;
        m_fish = nullptr;
        if (island::Island* island = fishingIsland()) {
            island->insertObject(lost);
            lost->swimAway();
        } else {
            delete lost;
        }
    }
    setState(IN_WATER);
}

void ItemFishingPole::reelIn(const math::Vector3D& point) {
    const math::Vector3D lure = lurePosition();
    if (m_fish) {
        // The fish follows the lure each update, so its throw-back end is where the lure was when
        // reeling began. It faces the way it is being reeled.
        m_fish->setThrowBackEnd(m_fish->position());
        m_fish->setOrientation(lure.x < point.x ? RIGHT : LEFT);
    }
    m_reelStart = lure;
    m_reelEnd = point;
    setState(REELING);
}

// The line is slack at 20 when lying about or ready. While biting it is 80 percent of the straight
// distance, so a lure 50 units from the tip gives 40. Other water states use the exact distance,
// and any other state gives 0.
float ItemFishingPole::lineLength() {
    switch (m_state) {
    case ON_ISLAND:
    case READY:
        return FISHING_SLACK_LINE;
    case BITING:
        return (lurePosition() - lineAttachPosition()).length() * 0.8f;
    case CASTING:
    case IN_WATER:
    case NIBBLING:
    case REELING:
    case REELED_IN:
        return (lurePosition() - lineAttachPosition()).length();
    default:
        return 0.0f;
    }
}

void ItemFishingPole::update(float dt) {
    Item::update(dt);
    m_stateTime += dt;
    // The spinner turns at half speed while ready, double speed while casting and normal speed in
    // the water states.
    if (m_state == READY)
        m_spinnerTime += dt * 0.5f;
    else if (m_state == CASTING)
        m_spinnerTime += dt * 2.0f;
    else if (m_state >= IN_WATER && m_state <= REELED_IN)
        m_spinnerTime += dt;
    // The lure is damped less while casting than in any other state.
    m_line->atom(LINE_ATOMS - 1)->damping = m_state == CASTING ? 0.95f : 0.9f;
    m_tipPin->point = lineAttachPosition();
    // The rope length is per segment: the whole line length divided by the LINE_ATOMS - 1 gaps
    // between atoms.
    m_rope->length = lineLength() / static_cast<float>(LINE_ATOMS - 1);
    if (m_state == REELING) reelStep();
    if (dt > 0.0f) {
        // The physics step gets the previous and current step lengths, and the first step uses dt
        // for both. Zero steps are skipped, so m_previousStep stays positive.
        m_line->update(m_previousStep > 0.0f ? m_previousStep : dt, dt);
        m_previousStep = dt;
    }

    island::Island* island = fishingIsland();
    const float seaLevel = island && island->definition() ? island->definition()->seaLevel() : 0.0f;
    // A cast lands once at least half a second has passed and the lure is at or below sea level,
    // or after five seconds in any case. The lure is then pinned at the splash point on the sea
    // surface.
    if (m_state == CASTING && m_stateTime > 0.5f && (lurePosition().y <= seaLevel || m_stateTime > 5.0f)) {
        setState(IN_WATER);
        math::Vector3D splash = lurePosition();
        splash.y = seaLevel;
        m_lurePin->point = splash;
        if (island) island->runScriptAt(Symbol(u"lureSplashDown"), splash, true, bang::Dictionary());
    } else if (m_state == NIBBLING && m_fish && m_fish->state() == ItemFish::BITING) {
        setState(BITING);
    }
    if (m_fish) {
        m_fish->setPosition(lurePosition());
        m_fish->update(dt);
    }
}

// Reeling moves the lure pin in a straight line and takes 1 s with a fish or 0.5 s without. For
// example, at 0.5 s with a fish the pin is halfway. It runs before the physics step in update.
void ItemFishingPole::reelStep() {
    const float reelTime = m_fish ? FISHING_REEL_TIME_WITH_FISH : FISHING_REEL_TIME;
    if (m_stateTime >= reelTime) {
        setState(REELED_IN);
        return;
    }
    math::Vector3D way = m_reelEnd - m_reelStart;
    way *= m_stateTime / reelTime;
    m_lurePin->point = m_reelStart + way;
}

void ItemFishingPole::onInsert() {
    Item::onInsert();
    const math::Vector3D tip = lineAttachPosition();
    m_tipPin->point = tip;
    // The atoms hang straight down from the tip, one segment apart; in ON_ISLAND that splits the
    // slack length of 20 over the gaps.
    const float segment = lineLength() / static_cast<float>(LINE_ATOMS - 1);
    for (unsigned i = 0; i < LINE_ATOMS; ++i)
        m_line->atom(i)->placeAt(tip - math::Vector3D(0.0f, segment * static_cast<float>(i), 0.0f));
}

void ItemFishingPole::onPickedUp(animal::Animal* animal) {
    Item::onPickedUp(animal);
    setState(READY);
}

void ItemFishingPole::onDropped(animal::Animal* animal) {
    Item::onDropped(animal);
    setState(ON_ISLAND);
    // setState runs first, so the lure pin is already off when the hooked fish is deleted.
    delete m_fish;
    m_fish = nullptr;
}

void ItemFishingPole::render3D(video::Canvas& canvas, Symbol pass) {
    Item::render3D(canvas, pass);
    if (m_fish) m_fish->render3D(canvas, pass);
}

void ItemFishingPole::draw2D(video::Canvas& canvas) {
    static const Symbol spinnerName(u"spinner");
    static const Symbol bobberName(u"bobber");
    Item::draw2D(canvas);
    island::Island* island = fishingIsland();
    if (!island) return;
    video::Camera& camera = island->camera();
    // The line is drawn as a polyline from the attach point through every projected atom, starting
    // with atom 0.
    math::Vector2D from = camera.project(lineAttachPosition());
    for (unsigned i = 0; i < LINE_ATOMS; ++i) {
        const math::Vector2D to = camera.project(lineAtom(i));
        canvas.drawLine(from, to, Color(0.9f, 0.88f, 0.86f, 1.0f), 1.0f);
        from = to;
    }
    // No lure is drawn while biting or reeled in.
    if (m_state == BITING || m_state == REELED_IN) return;

    const math::Vector3D lure = lurePosition();
    const math::Vector2D at = camera.project(lure);
    canvas.pushMatrix();
    canvas.translateVector2D(at);
    // A big pole draws the spinner at quarter scale, turned to hang along the last segment. A
    // small pole draws a 10 by 10 bobber scaled by perspective.
    if (poleDefinition().isBig()) {
        const math::Vector2D beforeLure = camera.project(lineAtom(LINE_ATOMS - 2));
        const math::Vector2D hanging(at.x - beforeLure.x, at.y - beforeLure.y);
        const float degrees =
            hanging.x != 0.0f || hanging.y != 0.0f ? hanging.angleTo(math::Vector2D(0.0f, -1.0f)) : 0.0f;
        canvas.rotate(degrees, 0.0f, 0.0f, -1.0f);
        canvas.scaleVector2D(math::Vector2D(0.25f, 0.25f));
        if (animation::Skeleton* spinner = ItemPicture::skeletonNamed(spinnerName)) {
            spinner->pose(m_spinnerTime);
            spinner->render(canvas);
        }
    } else {
        canvas.scaleVector2D(island->perspectiveScale(lure));
        Billboard2D bobber(db(), bobberName);
        bobber.setSize(math::Vector2D(10.0f, 10.0f));
        bobber.render(canvas);
    }
    canvas.popMatrix();
}

}  // namespace item
