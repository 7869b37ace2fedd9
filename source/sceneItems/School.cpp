/*
 * Implements the school: species lookups use one fixed table whose row is the species number, read
 * fills the tuning fields and then rebuilds the fish, and update steers by mode before moving the
 * fish. Fish are raw pointers in m_fish, made only by setNumFish and freed only by deleteFish.
 * Each main pass sorts the fish into m_renderList and empties it again, so the list holds nothing
 * between frames.
 */
#include "sceneItems/School.h"

#include <array>

#include "animation/Skeleton.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "math/Random.h"
#include "misc/Log.h"
#include "sceneItems/CreatureSupport.h"
#include "sceneItems/Fish.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace game {

namespace {

// A row's position in SCHOOL_SPECIES is its species number, so speciesIndex, speciesName and
// skeletonName all depend on the row order.
struct SpeciesEntry {
    const char16_t* name;
    const char16_t* skeleton;
};

const SpeciesEntry SCHOOL_SPECIES[School::SPECIES_COUNT] = {
    {u"blueTang", u"fishBlueTang"},   {u"butterfly", u"fishButterfly"}, {u"clown", u"fishClown"},
    {u"parrot", u"fishParrot"},       {u"sergeant", u"fishSergeant"},   {u"squirrel", u"fishSquirrel"},
    {u"tetra", u"fishTetra"},         {u"yellowTang", u"fishYellowTang"},
};

const char16_t* const SCHOOL_READER = u"game::School::read";

}  // namespace

School::~School() { deleteFish(); }

// Each fish is taken out from the back before it is deleted, so m_fish never holds a freed
// pointer; an empty list does nothing.
void School::deleteFish() {
    while (!m_fish.isEmpty()) delete m_fish.removeAt(m_fish.size() - 1);
}

// A linear scan; a name that matches no row returns SPECIES_COUNT, which setSpecies later turns
// into 0.
std::int32_t School::speciesIndex(Symbol name) {
    for (std::int32_t i = 0; i < SPECIES_COUNT; ++i)
        if (name == Symbol(SCHOOL_SPECIES[i].name)) return i;
    return SPECIES_COUNT;
}

Symbol School::speciesName(std::int32_t species) {
    if (species < 0 || species >= SPECIES_COUNT) return Symbol::empty();
    return Symbol(SCHOOL_SPECIES[species].name);
}

Symbol School::skeletonName(std::int32_t species) {
    // The skeleton symbols are built once, on the first call, and reused after that.
    static const auto names = [] {
        std::array<Symbol, SPECIES_COUNT> all;
        for (std::int32_t i = 0; i < SPECIES_COUNT; ++i) all[i] = Symbol(SCHOOL_SPECIES[i].skeleton);
        return all;
    }();
    if (species < 0 || species >= SPECIES_COUNT) species = 0;
    return names[species];
}

void School::setSpecies(std::int32_t species) { m_species = species >= 0 && species < SPECIES_COUNT ? species : 0; }

void School::setSpeciesName(Symbol name) {
    const std::int32_t species = speciesIndex(name);
    // An unknown name such as "shark" gives 8 here, so the warning is logged and setSpecies then
    // stores 0.
    if (species == SPECIES_COUNT)
        logReportf(u"WARNING - game::School: unknown fish species '%s'; using '%s'", name.text() ? name.text() : u"",
                   SCHOOL_SPECIES[0].name);
    setSpecies(species);
}

void School::read(const bang::Dictionary& dictionary) {
    Symbol species;
    if (bang::lookup(dictionary, Symbol(u"species"), bang::TYPE_SYMBOL, species, SCHOOL_READER))
        setSpeciesName(species);
    // The position is set before numFish is read, because setNumFish places each fish relative to
    // m_position.
    math::Vector3D position;
    if (bang::lookup(dictionary, Symbol(u"position"), bang::TYPE_ARRAY, position, SCHOOL_READER))
        setPosition(position);
    auto number = [&](const char16_t* key, float& out) {
        bang::lookup(dictionary, Symbol(key), bang::TYPE_NUM, out, SCHOOL_READER);
    };
    auto vector = [&](const char16_t* key, math::Vector3D& out) {
        bang::lookup(dictionary, Symbol(key), bang::TYPE_ARRAY, out, SCHOOL_READER);
    };
    auto range = [&](const char16_t* key, math::FloatRange& out) {
        bang::lookup(dictionary, Symbol(key), bang::TYPE_ARRAY, out, SCHOOL_READER);
    };
    // Each key writes straight into its field through lookup.
    number(u"fishScale", m_fishScale);
    number(u"shadowHeight", m_shadowHeight);
    vector(u"attractorExtents", m_attractorExtents);
    range(u"attractorMoveRange", m_attractorMoveRange);
    number(u"spacing", m_spacing);
    number(u"acceleration", m_acceleration);
    number(u"followAcceleration", m_followAcceleration);
    number(u"followAccelerationMax", m_followAccelerationMax);
    number(u"followSpeedMax", m_followSpeedMax);
    number(u"drag", m_drag);
    vector(u"meanderScale", m_meanderScale);
    range(u"glideTweakDelayRange", m_glideTweakDelayRange);
    range(u"noiseXSpeedRange", m_noiseXSpeedRange);
    range(u"noiseYSpeedRange", m_noiseYSpeedRange);
    range(u"noiseZSpeedRange", m_noiseZSpeedRange);
    range(u"speedRange", m_speedRange);
    range(u"accelerationDurationRange", m_accelerationDurationRange);
    range(u"meanderMagnitudeRange", m_meanderMagnitudeRange);
    range(u"directionChangeDelayRange", m_directionChangeDelayRange);
    float numFish = 0.0f;
    if (bang::lookup(dictionary, Symbol(u"numFish"), bang::TYPE_NUM, numFish, SCHOOL_READER)) {
        // A count beyond what a school can hold is data gone wrong: bounded.
        constexpr float MOST_FISH = 1000.0f;
        // The negated tests also catch NaN, which becomes 0, while 1500 becomes 1000 with a
        // warning; the cast then drops any fraction, so 2.7 makes 2 fish.
        if (!(numFish >= 0.0f)) numFish = 0.0f;
        if (!(numFish <= MOST_FISH)) {
            logReportf(u"WARNING - game::School: numFish %g is more than %g; using %g", static_cast<double>(numFish),
                       static_cast<double>(MOST_FISH), static_cast<double>(MOST_FISH));
            numFish = MOST_FISH;
        }
        setNumFish(static_cast<int>(numFish));
    }
}

void School::setNumFish(int n) {
    // The old fish go first, so the school ends with n fish rather than n more; n of 0 or less
    // leaves it empty.
    deleteFish();
    for (int i = 0; i < n; ++i) {
        auto* fish = new Fish(this);
        fish->setPosition(m_position + fish->offset());
        m_fish.put(fish);
    }
}

unsigned School::activeFishCount() const {
    unsigned count = 0;
    for (unsigned i = 0; i < m_fish.size(); ++i)
        if (m_fish.get(i)->active()) ++count;
    return count;
}

math::Vector3D School::averageHeadingOfOthers(const Fish& fish) const {
    // With three fish, the headings of the other two are summed and halved.
    if (m_fish.size() <= 1) return fish.heading();
    math::Vector3D sum;
    for (unsigned i = 0; i < m_fish.size(); ++i)
        if (m_fish.get(i) != &fish) sum += m_fish.get(i)->heading();
    return scaledBy(sum, 1.0f / static_cast<float>(m_fish.size() - 1));
}

void School::update(float dt) {
    // Steering runs before the fish move, so each active fish uses this update's direction or
    // target.
    if (m_mode == MODE_WANDER)
        wanderStep(dt);
    else if (m_mode == MODE_FOLLOW)
        followStep();
    for (unsigned i = 0; i < m_fish.size(); ++i)
        if (m_fish.get(i)->active()) m_fish.get(i)->update(dt);
}

void School::wanderStep(float dt) {
    m_attractorTimer -= dt;
    // The timer keeps its overshoot: at 0.1 with dt 0.3 it falls to -0.2, and a random 0.5 from
    // the range brings it to 0.3.
    if (m_attractorTimer > 0.0f) return;
    m_attractorTimer += m_attractorMoveRange.random();

    // Three draws in -1..1, scaled by the extents and moved to the school's position, give a point
    // inside the box.
    const float r1 = math::randomFloat(-1.0f, 1.0f);
    const float r2 = math::randomFloat(-1.0f, 1.0f);
    const float r3 = math::randomFloat(-1.0f, 1.0f);
    m_attractor = math::Vector3D(r1, r2, r3);
    m_attractor *= m_attractorExtents;
    m_attractor += m_position;

    math::Vector3D centre;
    // The centre is the mean position of every fish, active or not; with no fish the sum is left
    // unscaled.
    for (unsigned i = 0; i < m_fish.size(); ++i) centre += m_fish.get(i)->position();
    if (!m_fish.isEmpty()) centre = scaledBy(centre, 1.0f / static_cast<float>(m_fish.size()));

    m_direction = m_attractor - centre;
    // The vertical part is dropped before normalizing, so the school turns only in the horizontal
    // plane.
    m_direction.y = 0.0f;
    m_direction.normalize();
    for (unsigned i = 0; i < m_fish.size(); ++i)
        if (m_fish.get(i)->state() != Fish::STATE_DART) m_fish.get(i)->setWanderDirection(m_direction);
}

void School::followStep() {
    // There is no timer here: every fish that is not darting gets the current attractor on each
    // update.
    for (unsigned i = 0; i < m_fish.size(); ++i)
        if (m_fish.get(i)->state() != Fish::STATE_DART) m_fish.get(i)->setFollowTarget(m_attractor);
}

void School::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol shadowPass(u"shadow");
    if (pass == shadowPass) {
        for (unsigned i = 0; i < m_fish.size(); ++i) m_fish.get(i)->render3D(canvas, pass);
        return;
    }
    // Any pass other than the shadow pass and the empty main pass draws nothing.
    if (pass != Symbol::empty()) return;
    video::Camera* camera = canvas.viewCamera() ? canvas.viewCamera() : canvas.camera();
    if (!camera) return;
    // The fish are ordered by depth along the camera's forward direction, drawn, and the list is
    // cleared.
    for (unsigned i = 0; i < m_fish.size(); ++i)
        video::RenderList::insertByDepth(m_renderList, m_fish.get(i), camera->position(), camera->forward());
    video::RenderList::renderAllAndClear(m_renderList, canvas, pass);
}

void School::preload() {
    // Nothing is loaded when creatureSkeleton finds no skeleton for the species.
    if (animation::Skeleton* skeleton = creatureSkeleton(skeletonName(m_species))) skeleton->preload(db());
}

}  // namespace game
