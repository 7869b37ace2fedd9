/*
 * Reads a kite kind and simulates each kite as one physics body: a thread of atoms pinned at the
 * item's position, a heavy atom at its end, and a ribbon whose first atom is held at a point below
 * the kite. The kind supplies lengths, clamped atom counts, colours, ribbon billboards, the kite
 * skeleton and the sway noise. Picking the kite up ramps the wind in and raises its gusts;
 * dropping it ramps the wind out. Each update sways the kite, steps the body, keeps every atom
 * above the ground and re-pins both ends. Hit tests and drawing cover the handle at the item's
 * position and the kite at its body atom.
 */
#include "item/ItemKite.h"

#include <algorithm>
#include <cmath>

#include "animation/Skeleton.h"
#include "bang/Array.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "framework/Framework.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/ItemPicture.h"
#include "math/Atom3D.h"
#include "math/Random.h"
#include "misc/Log.h"
#include "physics/Acceleration3DGravitySea.h"
#include "physics/Constraint3DPin.h"
#include "physics/Constraint3DRope.h"
#include "physics/Constraint3DStick.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace item {

namespace {

constexpr float KITE_ATOM_DAMPING = 0.95f;
constexpr float KITE_BODY_DENSITY = 100.0f;
// Gust factor while the kite lies on the ground; 619 is used while it is carried.
constexpr float KITE_GUST_LYING = 0.1f;
constexpr float KITE_GUST_FLYING = 0.5f;
// The wind ramps up or down by this much per second.
constexpr float KITE_RAMP_RATE = 1.0f;
// The handle is drawn and hit-tested at three quarters of its size.
constexpr float KITE_HANDLE_SCALE = 0.75f;
constexpr float KITE_LINE_WIDTH = 1.0f;

island::Island* kiteIsland() { return island::Islands::instance().currentIsland(); }

Billboard2D* kiteHandle() {
    KorveldDatabase* assets = db();
    // No handle without an asset database.
    return assets ? assets->billboard2DManager()->billboard(Symbol(u"kiteHandle")) : nullptr;
}

// The atom count under the key, kept between the fewest and the most (with a
// log line when the data asks for another).
void readKiteAtomCount(const bang::Dictionary& dictionary, const char16_t* key, unsigned& out,
                       const char16_t* reader) {
    // Starting from the current value keeps the default when the key is absent.
    float asked = static_cast<float>(out);
    if (!bang::lookup(dictionary, Symbol(key), bang::TYPE_NUM, asked, reader)) return;
    // asked == asked is false only for NaN, which therefore counts as 0 and is raised to
    // FEWEST_ATOMS.
    const float kept = std::clamp(asked == asked ? asked : 0.0f, static_cast<float>(ItemKiteDefinition::FEWEST_ATOMS),
                                  static_cast<float>(ItemKiteDefinition::MOST_ATOMS));
    if (kept != asked) logReportf(u"%s: \"%s\" of %g counts as %g", reader, key, asked, kept);
    // Any fraction is dropped: 7.6 atoms become 7.
    out = static_cast<unsigned>(kept);
}

}  // namespace

// ---- the kind -----------------------------------------------------------------------------------

ItemKiteDefinition::ItemKiteDefinition() = default;
ItemKiteDefinition::~ItemKiteDefinition() = default;

void ItemKiteDefinition::read(const bang::Dictionary& dictionary) {
    static const char16_t* const KITE_READER = u"item::ItemKiteDefinition::read";
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"threadLength"), bang::TYPE_NUM, m_threadLength, KITE_READER);
    readKiteAtomCount(dictionary, u"numThreadAtoms", m_numThreadAtoms, KITE_READER);
    bang::lookup(dictionary, Symbol(u"threadColor"), bang::TYPE_ARRAY, m_threadColor, KITE_READER);
    bang::lookup(dictionary, Symbol(u"ribbonLength"), bang::TYPE_NUM, m_ribbonLength, KITE_READER);
    readKiteAtomCount(dictionary, u"numRibbonAtoms", m_numRibbonAtoms, KITE_READER);
    bang::lookup(dictionary, Symbol(u"ribbonColor"), bang::TYPE_ARRAY, m_ribbonColor, KITE_READER);
    bang::Array billboards;
    // The billboard list is replaced only when the key is present; entries that are not
    // dictionaries are skipped.
    if (bang::lookup(dictionary, Symbol(u"ribbonBillboards"), bang::TYPE_ARRAY, billboards, KITE_READER)) {
        m_ribbonBillboards.clear();
        for (unsigned i = 0; i < billboards.size(); ++i) {
            if (billboards.get(i).type() != bang::TYPE_DICT) continue;
            auto billboard = std::make_unique<Billboard2D>();
            billboard->read(db(), billboards.get(i).dictionary());
            m_ribbonBillboards.push_back(std::move(billboard));
        }
    }
    bang::lookup(dictionary, Symbol(u"ribbonDistance"), bang::TYPE_NUM, m_ribbonDistance, KITE_READER);
    bang::lookup(dictionary, Symbol(u"kiteSkeleton"), bang::TYPE_SYMBOL, m_kiteSkeleton, KITE_READER);
    bang::lookup(dictionary, Symbol(u"angleNoiseSpeed"), bang::TYPE_NUM, m_angleNoiseSpeed, KITE_READER);
    bang::lookup(dictionary, Symbol(u"angleNoiseRange"), bang::TYPE_NUM, m_angleNoiseRange, KITE_READER);
}

Item* ItemKiteDefinition::createItem() { return new ItemKite(this); }

// ---- the kite -----------------------------------------------------------------------------------

ItemKite::ItemKite(ItemKiteDefinition* definition)
    : Item(definition),
      m_kiteDefinition(definition),
      m_threadAtoms(std::max(definition->numThreadAtoms(), ItemKiteDefinition::FEWEST_ATOMS)),
      m_ribbonAtoms(std::max(definition->numRibbonAtoms(), ItemKiteDefinition::FEWEST_ATOMS)) {
    // Random facing for each new kite.
    setOrientation(math::randomInt(0, 1));
    // Sway noise runs at the kind's speed; its range is applied in update.
    m_swayNoise.m_speed = definition->angleNoiseSpeed();
    buildBody();
}

ItemKite::~ItemKite() = default;

void ItemKite::buildBody() {
    const float scale = m_kiteDefinition->scale();
    const unsigned n = m_threadAtoms;
    const unsigned m = m_ribbonAtoms;
    // Atoms 0 to n-1 form the thread and n to n+m-1 the ribbon; old constraints and accelerations
    // are removed before the new ones are added.
    m_body.setNumAtoms(n + m);
    m_body.deleteConstraints();
    m_body.deleteAccelerations();
    // Thread length spread over its n-1 segments: 200 units, scale 1 and 11 atoms give 20 per
    // segment.
    const float threadSegment = m_kiteDefinition->threadLength() * scale / static_cast<float>(n - 1);
    // Atom 0 is pinned; setPosition moves this pin with the item.
    m_anchor = new physics::Constraint3DPin(0, math::Vector3D());
    m_body.addConstraint(m_anchor);
    m_body.addConstraint(new physics::Constraint3DRope(0, n - 1, threadSegment));
    // A stick joins the thread's last atom to the ribbon's first at the scaled ribbon distance.
    m_body.addConstraint(new physics::Constraint3DStick(n - 1, n, m_kiteDefinition->ribbonDistance() * scale));
    const float ribbonSegment = m_kiteDefinition->ribbonLength() * scale / static_cast<float>(m - 1);
    m_body.addConstraint(new physics::Constraint3DRope(n, n + m - 1, ribbonSegment));
    island::Island* island = kiteIsland();
    const island::IslandDefinition* ground = island ? island->definition() : nullptr;
    // Without an island definition there is no gravity acceleration, and the wind's full strength
    // comes out as 0.
    const float gravity = ground ? ground->gravity() : 0.0f;
    if (ground)
        m_body.addAcceleration(
            new physics::Acceleration3DGravitySea(gravity, ground->seaLevel(), ground->waterDensity()));
    m_wind = new Acceleration3DKiteWind(*this);
    // Up and toward -z, normalized to about (0, 0.894, -0.447).
    m_wind->direction = math::Vector3D(0.0f, 1.0f, -0.5f);
    m_wind->direction.normalize();
    // The wind's full strength, which the ramp scales (none while it lies).
    m_windStrength = 2.0f * gravity;
    m_wind->strength = m_windStrength * m_windRamp;
    m_wind->gustFactor = KITE_GUST_LYING;
    m_body.addAcceleration(m_wind);
    for (unsigned i = 0; i < n + m; ++i) {
        physics::Atom3D& atom = *m_body.atom(i);
        atom.damping = KITE_ATOM_DAMPING;
        // Atom n-1, the end of the thread, is 100 times denser than the rest.
        atom.setDensity(i == n - 1 ? KITE_BODY_DENSITY : 1.0f);
    }
    // Constraint passes per body update.
    m_body.numConstraintIterations = 4;
}

math::Vector3D ItemKite::ribbonPoint() const {
    math::Vector2D hang(0.0f, -1.0f);
    hang.rotate(m_angle);
    // Hangs ribbonDistance below the kite, turned by the sway angle: at angle 0 and distance 30 it
    // is 30 below the body atom.
    hang *= m_kiteDefinition->ribbonDistance();
    const math::Vector3D& kite = m_body.atom(bodyAtom())->position;
    return math::Vector3D(kite.x + hang.x, kite.y + hang.y, kite.z);
}

void ItemKite::update(float dt) {
    Item::update(dt);
    // At 1 per second the wind reaches full strength one second after a pick-up and dies one
    // second after a drop.
    m_windRamp = m_flying ? std::min(1.0f, m_windRamp + dt * KITE_RAMP_RATE)
                          : std::max(0.0f, m_windRamp - dt * KITE_RAMP_RATE);
    m_swayNoise.m_time += dt;
    // The sway is scaled by the ramp, so a kite on the ground does not sway.
    m_angle = m_kiteDefinition->angleNoiseRange() * m_swayNoise.sampleOrigin() * m_windRamp;
    if (m_wind) m_wind->strength = m_windStrength * m_windRamp;
    const math::Vector3D ribbon = ribbonPoint();
    // The ribbon's first atom is set before the step and again after it, since the step moves it.
    m_body.atom(m_threadAtoms)->position = ribbon;
    // Steps with the framework's frame step when there is a framework, otherwise with dt.
    m_body.update(Framework::exists() ? Framework::instance()->frameStep() : dt, dt);
    keepAboveGround();
    // The thread's end goes back to the item's position after the step.
    m_body.atom(0)->position = position();
    m_body.atom(m_threadAtoms)->position = ribbon;
}

void ItemKite::keepAboveGround() {
    island::Island* island = kiteIsland();
    const island::IslandDefinition* ground = island ? island->definition() : nullptr;
    if (!ground) return;
    for (unsigned i = 0; i < m_body.numAtoms(); ++i) {
        physics::Atom3D& atom = *m_body.atom(i);
        // An atom below the surface is lifted onto it and its previous position is matched to the
        // new one.
        const float height = ground->surfaceHeight(atom.position);
        if (atom.position.y >= height) continue;
        // It comes to rest there.
        atom.position.y = height;
        atom.previousPosition = atom.position;
    }
}

void ItemKite::setPosition(const math::Vector3D& point) {
    Item::setPosition(point);
    // Both guards cover calls made before buildBody has created the pin and the atoms.
    if (m_anchor) m_anchor->point = point;
    if (m_body.numAtoms() > 0) m_body.atom(0)->position = point;
}

void ItemKite::onPickedUp(animal::Animal* animal) {
    Item::onPickedUp(animal);
    m_flying = true;
    // Carried, the kite gets stronger gusts; m_wind exists once buildBody has run in the
    // constructor.
    m_wind->gustFactor = KITE_GUST_FLYING;
}

void ItemKite::onDropped(animal::Animal* animal) {
    Item::onDropped(animal);
    m_flying = false;
    m_wind->gustFactor = KITE_GUST_LYING;
}

bool ItemKite::hitTest(const math::Vector2D& screenPoint) {
    math::Vector2D at, scale;
    Color color;
    // First the handle: the point is moved into its frame, unrotated and divided by the handle's
    // drawn scale.
    screenProjection(position(), at, scale, color);
    // A zero scale would divide by zero, so the handle test is skipped.
    if (scale.x != 0.0f && scale.y != 0.0f) {
        math::Vector2D local = screenPoint - at;
        local.rotate(-rotation());
        local = math::Vector2D(local.x / (scale.x * KITE_HANDLE_SCALE), local.y / (scale.y * KITE_HANDLE_SCALE));
        Color texel;
        Billboard2D* handle = kiteHandle();
        // Only a texel with some opacity counts as a hit.
        if (handle && handle->hitTest(local, texel) && texel.m_a > 0.0f) return true;
    }
    const math::Vector3D& kite = m_body.atom(bodyAtom())->position;
    screenProjection(kite, at, scale, color);
    // The projection mirrors x for a kite facing left; the kite is mirrored below.
    scale.x = std::fabs(scale.x);
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    math::Vector2D local = screenPoint - at;
    // Then the kite: the point is turned back by the sway angle and scaled into the skeleton's
    // frame.
    local.rotate(-m_angle);
    local = math::Vector2D(local.x / scale.x, local.y / scale.y);
    // A left-facing kite is mirrored, so the point is mirrored too before the skeleton test.
    if (orientation() == LEFT) local.x = -local.x;
    return ItemPicture(m_kiteDefinition->kiteSkeleton(), nullptr, animationTime()).hitTest(local, false);
}

void ItemKite::draw2D(video::Canvas& canvas) {
    const unsigned n = m_threadAtoms;
    const unsigned last = n + m_ribbonAtoms - 1;
    // The kite picture sits at the body atom, turned by the sway angle.
    pushTurnedFrame(canvas, m_body.atom(bodyAtom())->position, m_angle);
    ItemPicture(m_kiteDefinition->kiteSkeleton(), nullptr, animationTime()).draw(canvas);
    popFrame(canvas);

    island::Island* island = kiteIsland();
    if (island) {
        video::Camera& camera = island->camera();
        const auto screen = [&](unsigned i) { return camera.project(m_body.atom(i)->position); };
        // Ribbon lines join the consecutive ribbon atoms n to last.
        for (unsigned i = n; i < last; ++i)
            canvas.drawLine(screen(i), screen(i + 1), m_kiteDefinition->ribbonColor(), KITE_LINE_WIDTH);
        const unsigned billboards = m_kiteDefinition->ribbonBillboardCount();
        // Billboards repeat in order: with 3 billboards and 5 segments they go 0, 1, 2, 0, 1, each
        // at the lower atom of its segment.
        for (unsigned i = n, k = 0; billboards > 0 && i < last; ++i, ++k) {
            math::Vector2D along = screen(i + 1) - screen(i);
            float turn = 0.0f;
            if (along.x != 0.0f || along.y != 0.0f) {
                along.normalize();
                // Turned to follow the segment relative to straight down; a zero-length segment
                // leaves it unturned.
                turn = along.angleTo(math::Vector2D(0.0f, -1.0f));
            }
            pushTurnedFrame(canvas, m_body.atom(i + 1)->position, turn);
            m_kiteDefinition->ribbonBillboard(k % billboards)->render(canvas);
            popFrame(canvas);
        }
        // Thread lines are drawn after the ribbon, so they lie over it.
        for (unsigned i = 0; i + 1 < n; ++i)
            canvas.drawLine(screen(i), screen(i + 1), m_kiteDefinition->threadColor(), KITE_LINE_WIDTH);
    }

    // The handle is drawn last, at the item's position and rotation, scaled down.
    if (Billboard2D* handle = kiteHandle()) {
        pushTurnedFrame(canvas, position(), rotation());
        canvas.scale(KITE_HANDLE_SCALE, KITE_HANDLE_SCALE, 1.0f);
        handle->render(canvas);
        popFrame(canvas);
    }
}

}  // namespace item
