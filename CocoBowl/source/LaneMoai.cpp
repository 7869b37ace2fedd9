/*
 * Runs the meadow lane: statues that take turns blowing and resting, grass clumps whose tips bend
 * under the gusts and move out of the coconut's way, and pollen that rises and is pushed by the
 * gusts. read fills one statue list per frame. initialize makes the grass and the pollen spawners
 * once, and clearObjects drops them. At each frame resetForFrame takes every statue's capsule and
 * wind area out of the physics world and puts back only the current frame's statues. It then tells
 * each clump which of those statues reach its tip. update drives only the current statues, then
 * the grass, the spawners and the monkey, so the other frames' statue clocks stay frozen.
 */
#include "CocoBowl/source/LaneMoai.h"

#include <algorithm>
#include <cmath>

#include "CocoBowl/source/ChunkDefinition.h"
#include "CocoBowl/source/AreaInfluence.h"
#include "CocoBowl/source/CocoBowl.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "animation/Skeleton.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "billboard/Quad3D.h"
#include "math/Atom3D.h"
#include "math/Capsule.h"
#include "math/Constraint.h"
#include "math/Noise.h"
#include "math/Random.h"
#include "misc/Log.h"
#include "physics/Box.h"
#include "physics/Capsule.h"
#include "physics/Plane.h"
#include "physics/Sphere.h"
#include "physics/StructureWorld.h"
#include "sceneItems/CreatureSupport.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace cocoBowl {

namespace {

const char16_t* const MOAI_READER = u"cocoBowl::Moai::read";
// Drag given to each of the three rough-grass areas built in createScenery.
constexpr float ROUGH_GRASS_DRAG = 0.95f;
constexpr unsigned MOST_GRASS_STEPS = 100;

// The clumps along a side of the extent: one at 0 and one every 30 units up
// to it; at most MOST_GRASS_STEPS, none for an extent below 0 or not a number.
unsigned grassSteps(float extent) {
    if (!(extent >= 0.0f)) return 0;
    // Example: an extent of 100 gives floor(3.33) + 1 = 4 clumps, at 0, 30, 60 and 90.
    const float steps = std::floor(extent / 30.0f) + 1.0f;
    // The comparison stays in float before the cast, because converting a float too large for
    // unsigned is undefined behaviour.
    return steps < static_cast<float>(MOST_GRASS_STEPS) ? static_cast<unsigned>(steps) : MOST_GRASS_STEPS;
}

// Game clock that moves each statue's gust noise over time.
float levelTime(Level& level) { return level.cocoBowl().time(); }

}  // namespace

// ---- a statue ------------------------------------------------------------------------------------------------------

Moai::Moai(Level& level) : m_level(level) {}

// The world was handed the raw capsule pointer in enterWorld, so the statue takes its capsule out
// before the capsule is freed.
Moai::~Moai() { leaveWorld(); }

// Every key is optional, and a missing key leaves the current value in place.
void Moai::read(const bang::Dictionary& dictionary) {
    math::Vector3D at;
    if (bang::lookup(dictionary, Symbol(u"position"), bang::TYPE_ARRAY, at, MOAI_READER)) setPosition(at);
    bang::lookup(dictionary, Symbol(u"windDirection"), bang::TYPE_ARRAY, m_windDirection, MOAI_READER);
    bang::lookup(dictionary, Symbol(u"windStrength"), bang::TYPE_NUM, m_windStrength, MOAI_READER);
    // The wind sphere's radius is fixed when it is made, so a new radius rebuilds the wind area,
    // but only if the statue already has one.
    if (bang::lookup(dictionary, Symbol(u"windRadius"), bang::TYPE_NUM, m_windRadius, MOAI_READER) && m_wind)
        makeWind();
    bang::lookup(dictionary, Symbol(u"onDuration"), bang::TYPE_NUM, m_onDuration, MOAI_READER);
    bang::lookup(dictionary, Symbol(u"offDuration"), bang::TYPE_NUM, m_offDuration, MOAI_READER);
    // A new start delay also restarts the countdown that update runs down.
    if (bang::lookup(dictionary, Symbol(u"startDelay"), bang::TYPE_NUM, m_startDelay, MOAI_READER))
        m_delayLeft = m_startDelay;
    static const Symbol FALSE_WORD(u"false");
    Symbol on;
    if (bang::lookup(dictionary, Symbol(u"startOn"), bang::TYPE_SYMBOL, on, MOAI_READER)) {
        // Any symbol other than "false" counts as on. The state is set at once, and m_time does
        // not advance while a start delay runs, so neither duration can end before the delay does.
        m_startOn = on != FALSE_WORD;
        m_state = m_startOn ? BLOWING : RESTING;
    }
    // Re-aims any existing wind area at the direction and strength just read.
    placeWind();
}

void Moai::makeWind() {
    // A new area replaces any earlier one. Its sphere is built at the origin and moved into place
    // by placeWind.
    m_wind = std::make_unique<WindAreaInfluence>(m_level, new physics::Sphere(math::Vector3D(), m_windRadius));
    placeWind();
}

void Moai::placeWind() {
    if (!m_wind) return;
    m_wind->m_wind = math::scaled(m_windDirection, m_windStrength);
    // Example: a statue at the origin, direction (1,0,0) and radius 100 puts the centre at
    // (100,0,0), so the sphere spans x 0 to 200 and its near edge touches the statue.
    m_wind->geometry().transform.translation = m_position + math::scaled(m_windDirection, m_windRadius);
}

void Moai::setPosition(const math::Vector3D& position) {
    m_position = position;
    if (m_capsule) m_capsule->transform.translation = position;
    placeWind();
}

void Moai::setState(std::int32_t state) {
    // Asking for the current state again does not reset m_time, so the running timetable is not
    // restarted.
    if (state == m_state) return;
    m_state = state;
    m_time = 0.0f;
}

math::Sphere Moai::windSphere() const {
    return math::Sphere(m_position + math::scaled(m_windDirection, m_windRadius), m_windRadius);
}

math::Sphere Moai::gustSphere() const {
    // Same centre as windSphere, but with the radius that update varies each tick.
    return math::Sphere(m_position + math::scaled(m_windDirection, m_windRadius), m_gustRadius);
}

void Moai::enterWorld() {
    // Calling it a second time does nothing while the capsule exists.
    if (m_capsule) return;
    // Capsule 160 units tall with radius 40, rising from its base at the statue's position.
    m_capsule = std::make_unique<physics::Capsule>(math::Capsule(math::Vector3D(), math::Vector3D(0.0f, 160.0f, 0.0f), 40.0f));
    m_level.world().addGeometry(m_capsule.get());
    makeWind();
    // setPosition runs after the capsule and the wind exist, so both are moved to m_position.
    setPosition(m_position);
}

void Moai::leaveWorld() {
    if (m_capsule) m_level.world().removeGeometry(m_capsule.get());
    m_capsule.reset();
    // Dropping the wind area too means a statue outside the world has no wind() until it enters
    // again.
    m_wind.reset();
}

void Moai::update(float step) {
    if (m_delayLeft > 0.0f) {
        m_delayLeft -= step;
        // Ending the delay turns the statue on only when "startOn" was set.
        if (m_delayLeft <= 0.0f && m_startOn) setState(BLOWING);
    } else {
        m_time += step;
    }
    // A negative duration means that phase never ends. Example: with on 2 and off 3 the statue
    // blows for 2 s, setState zeroes m_time, it rests 3 s, and so on. Any overshoot past a
    // duration is dropped by the reset.
    if (m_state == BLOWING && m_onDuration >= 0.0f && m_time >= m_onDuration)
        setState(RESTING);
    else if (m_state == RESTING && m_offDuration >= 0.0f && m_time >= m_offDuration)
        setState(BLOWING);
    // The wind pushes only while the statue blows.
    if (m_wind) m_wind->setEnabled(isBlowing());
    const float t = levelTime(m_level);
    // The gust radius is the wind radius minus 25 plus 25 times a noise sample. The small offsets
    // added to the position give each statue its own track through the noise.
    m_gustRadius = m_windRadius - 25.0f +
                   25.0f * math::noise3D(math::Vector3D(m_position.x + 0.123f + t, m_position.y + 0.234f, m_position.z + 0.345f));
}

void Moai::render3D(video::Canvas& canvas, Symbol pass) {
    // Drawn only in the main pass, which is the empty symbol.
    if (pass != Symbol::empty()) return;
    if (animation::Skeleton* skeleton = game::creatureSkeleton(Symbol(isBlowing() ? u"moaiBlow" : u"moaiNeutral"))) {
        canvas.pushMatrix();
        canvas.translateVector3D(m_position);
        canvas.scale(1.1f, 1.1f, 1.0f);
        // Wind toward +x mirrors the skeleton horizontally.
        if (m_windDirection.x > 0.0f) canvas.scale(-1.0f, 1.0f, 1.0f);
        skeleton->pose(m_time);
        skeleton->render(canvas);
        canvas.popMatrix();
    }
    if (!isBlowing()) return;
    Quad3D streak;
    video::RenderSettings& settings = streak.renderSettings();
    settings.m_texture = namedTexture(u"windStreaks");
    settings.m_lit = settings.m_cull = settings.m_depthTest = settings.m_depthWrite = false;
    // The streak quad reaches 100 units out on the side the wind blows toward.
    const float side = m_windDirection.x < 0.0f ? -1.0f : 1.0f;
    streak.vertex(0) = math::Vector3D(0.0f, 7.5f, 0.0f);
    streak.vertex(1) = math::Vector3D(0.0f, -7.5f, 0.0f);
    streak.vertex(2) = math::Vector3D(100.0f * side, -7.5f, 0.0f);
    streak.vertex(3) = math::Vector3D(100.0f * side, 7.5f, 0.0f);
    float u = -m_time;
    if (u > 1.0f) u -= std::floor(u);
    // Wraps -m_time into the texture range. Example: m_time 2.3 gives u = -2.3, and adding
    // ceil(2.3) = 3 gives 0.7.
    if (u < 0.0f) u += std::ceil(-u);
    // setState zeroes m_time, so the streaks fade in over the first second of each blow. The far
    // end of each streak stays fully transparent.
    const float fade = std::min(m_time, 1.0f);
    streak.color(0) = streak.color(1) = Color(1.0f, 1.0f, 1.0f, fade);
    streak.color(2) = streak.color(3) = Color(1.0f, 1.0f, 1.0f, 0.0f);
    // Each quad shows half the texture's width, starting at the given offset.
    auto setU = [&](float start) {
        streak.texCoord(0) = math::Vector2D(start, 0.0f);
        streak.texCoord(1) = math::Vector2D(start, 1.0f);
        streak.texCoord(2) = math::Vector2D(start + 0.5f, 1.0f);
        streak.texCoord(3) = math::Vector2D(start + 0.5f, 0.0f);
    };
    canvas.pushMatrix();
    canvas.translateVector3D(m_position + math::Vector3D(50.0f * side, 80.0f, -5.0f));
    setU(u);
    streak.render(canvas);
    // Three copies are drawn: straight, turned 10°, then turned 20° back, which leaves the last at
    // -10°. Each copy has its own u offset.
    canvas.rotateAxis(10.0f, math::Vector3D(0.0f, 0.0f, -1.0f));
    setU(u + 0.3f);
    streak.render(canvas);
    canvas.rotateAxis(-20.0f, math::Vector3D(0.0f, 0.0f, -1.0f));
    setU(u + 0.4f);
    streak.render(canvas);
    canvas.popMatrix();
}

// ---- grass ----------------------------------------------------------------------------------------------------------

Grass::Grass(Level& level, float scale)
    : m_level(level), m_height(8.75f * scale), m_color(1.0f, 1.0f, 1.0f, scale) {
    // The counter is shared by every clump ever made and wraps at 8, so the picture depends on
    // creation order and the name stays a single digit.
    static unsigned clumps = 0;
    const std::u16string name = u"grassClump" + std::u16string(1, static_cast<char16_t>(u'0' + clumps));
    m_billboardName = Symbol(name.c_str());
    clumps = (clumps + 1) % 8;
    m_tip = math::Vector3D(0.0f, m_height, 0.0f);
}

void Grass::findMoais(const MoaiList& list) {
    m_moais.clear();
    // Only statues found here can bend the clump until the next call, which resetForFrame makes at
    // each frame.
    const math::Sphere tip(m_position + m_tip, 1.0f);
    for (const std::unique_ptr<Moai>& moai : list)
        if (moai->windSphere().intersects(tip)) m_moais.push_back(moai.get());
}

void Grass::update(float) {
    const math::Sphere tipSphere(m_position + m_tip, 3.0f);
    for (const Moai* moai : m_moais)
        if (moai->isBlowing() && tipSphere.intersects(moai->gustSphere()))
            m_tip = m_tip + math::scaled(moai->windDirection(), moai->windStrength() * 50.0f);
    if (const physics::Atom3D* ball = m_level.coconut().atom(0)) {
        // Moves the tip's radius-3 sphere outside the coconut's first atom, so the blade leans
        // away from the ball.
        const math::Vector3D pushed = math::constrainToSphere(math::Sphere(m_position + m_tip, 3.0f),
                                                              math::Sphere(ball->position, ball->radius),
                                                              math::SIDE_OUTSIDE);
        m_tip = pushed - m_position;
    }
    m_tip.y = std::max(m_tip.y, 0.0f);
    // Clamping to the ground and then lifting by 2.5 pulls the blade back toward upright on every
    // update.
    m_tip.y += 2.5f;
    const float length = m_tip.length();
    // Rescales the tip to the blade's height. Example: a tip flattened to (0,0,0) becomes
    // (0,2.5,0) and then (0,8.75,0) for height 8.75. A zero length falls back to upright.
    m_tip = length > 0.0f ? math::scaled(m_tip, m_height / length) : math::Vector3D(0.0f, m_height, 0.0f);
    // The 0.1 band keeps a nearly upright blade from flipping back and forth.
    if (m_facingRight && m_tip.x < -0.1f)
        m_facingRight = false;
    else if (!m_facingRight && m_tip.x > 0.1f)
        m_facingRight = true;
}

void Grass::render3D(video::Canvas& canvas, Symbol pass) {
    if (pass != Symbol::empty()) return;
    Billboard2D clump(db(), m_billboardName);
    if (!m_facingRight) clump.toggleFlip(1);
    Quad3D quad;
    quad.setFromBillboard(clump);
    const math::Vector2D scale = clump.initialScale();
    const float d = clump.size().y - clump.center().y;
    const float b = scale.y * d;
    // Guards the division below against a zero, negative or not-a-number size.
    if (!(b > 0.0f) || !(m_height > 0.0f)) return;
    // f scales the billboard so that its part above the centre, b tall, is drawn 4 × m_height
    // tall. Example: height 8.75 and b 35 give f 1.
    const float f = 4.0f * m_height / b;
    // Dividing by f cancels the canvas scale, so vertices 0 and 3 end up shifted by four times the
    // tip's offset from upright, which matches the fourfold drawn height.
    const math::Vector3D bend = math::scaled(m_tip - math::Vector3D(0.0f, m_height, 0.0f), 4.0f / f);
    quad.vertex(0) = quad.vertex(0) + bend;
    quad.vertex(3) = quad.vertex(3) + bend;
    quad.renderSettings().m_color = m_color;
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    canvas.scale(f, f, f);
    quad.render(canvas);
    canvas.popMatrix();
}

// ---- pollen ---------------------------------------------------------------------------------------------------------

Pollen::Pollen() : m_animationSpeed(math::randomFloat(0.5f, 1.5f)) {}

void Pollen::update(const MoaiList& list, float step) {
    m_age += step;
    // Steady acceleration of 5 units/s² up and 0.4 units/s² along x.
    m_velocity = m_velocity + math::scaled(math::Vector3D(0.4f, 5.0f, 0.0f), step);
    // The gust impulse divides by step, so a zero step skips it.
    if (step > 0.0f) {
        for (const std::unique_ptr<Moai>& moai : list) {
            if (!moai->isBlowing()) continue;
            const math::Sphere gust = moai->gustSphere();
            if ((m_position - gust.center).length() < gust.radius)
                m_velocity = m_velocity + math::scaled(moai->windDirection(), moai->windStrength() / step);
        }
    }
    // Damping of 1% per call.
    m_velocity = math::scaled(m_velocity, 0.99f);
    m_position = m_position + math::scaled(m_velocity, step);
}

// Example: at age 15 the alpha is (20 - 15) / 10 = 0.5.
float Pollen::alpha() const { return m_age <= 10.0f ? 1.0f : std::max(0.0f, (LIFETIME - m_age) / 10.0f); }

void Pollen::render3D(video::Canvas& canvas, Symbol pass) {
    if (pass != Symbol::empty()) return;
    animation::Skeleton* skeleton = game::creatureSkeleton(Symbol(u"pollen"));
    if (!skeleton) return;
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    canvas.pushColor();
    canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, alpha()));
    canvas.setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    skeleton->pose(m_age * m_animationSpeed);
    skeleton->render(canvas);
    canvas.popColor();
    canvas.popMatrix();
}

void PollenSpawner::update(const MoaiList& list, float step) {
    // The index advances only when nothing was erased, so the element that slides into slot i is
    // not skipped.
    for (std::size_t i = 0; i < m_pollen.size();) {
        m_pollen[i]->update(list, step);
        if (m_pollen[i]->isExpired())
            m_pollen.erase(m_pollen.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    m_countdown -= step;
    // The countdown starts at 0, so the first update with a positive step spawns at once. After
    // that one pollen comes every 4 to 8 s.
    if (m_countdown < 0.0f) {
        m_countdown += math::randomFloat(4.0f, 8.0f);
        const float r3 = math::randomFloat(-1.0f, 1.0f);
        const float r2 = math::randomFloat(-1.0f, 1.0f);
        const float r1 = math::randomFloat(-1.0f, 1.0f);
        auto pollen = std::make_unique<Pollen>();
        // Spawned within ±50 units in x and z and ±10 units in y of the spawner.
        pollen->setPosition(m_position + math::Vector3D(r1 * 50.0f, r2 * 10.0f, r3 * 50.0f));
        m_pollen.push_back(std::move(pollen));
    }
}

void PollenSpawner::render3D(video::Canvas& canvas, Symbol pass) {
    if (pass != Symbol::empty()) return;
    for (const std::unique_ptr<Pollen>& pollen : m_pollen) pollen->render3D(canvas, pass);
}

// ---- the lane -------------------------------------------------------------------------------------------------------

LaneMoai::LaneMoai(Level& level) : Lane(level), m_monkey(level.cocoBowl()) {}

// Qualified call: during destruction this class's clearObjects is the one meant.
LaneMoai::~LaneMoai() { LaneMoai::clearObjects(); }

Symbol LaneMoai::typeName() const {
    static const Symbol name(u"moai");
    return name;
}

const MoaiList& LaneMoai::currentMoais() const {
    // A negative frame is clamped to 0, and moais maps frames beyond the last list to list 0.
    return moais(static_cast<unsigned>(std::max(0, m_level.scoreSheet().currentFrame())));
}

void LaneMoai::read(const bang::Dictionary& dictionary) {
    Lane::read(dictionary);
    bang::Array lists;
    if (!bang::lookup(dictionary, Symbol(u"moaiLists"), bang::TYPE_ARRAY, lists, u"cocoBowl::LaneMoai::read")) return;
    // Entries past FRAME_LISTS are ignored. A non-dictionary entry, or one without "moais", leaves
    // that frame's list as it was.
    for (unsigned i = 0; i < lists.size() && i < FRAME_LISTS; ++i) {
        if (lists.get(i).type() != bang::TYPE_DICT) continue;
        bang::Array statues;
        if (!bang::lookup(lists.get(i).dictionary(), Symbol(u"moais"), bang::TYPE_ARRAY, statues, u"cocoBowl::LaneMoai::read"))
            continue;
        m_moaiLists[i].clear();
        for (unsigned k = 0; k < statues.size(); ++k) {
            if (statues.get(k).type() != bang::TYPE_DICT) continue;
            auto moai = std::make_unique<Moai>(m_level);
            moai->read(statues.get(k).dictionary());
            m_moaiLists[i].push_back(std::move(moai));
        }
    }
}

void LaneMoai::createScenery() {
    const float l = length();
    addGeometry(new physics::Plane());
    struct Rough {
        math::Vector3D half, at;
    };
    // Two strips 400 wide flank the lane (x 150 to 550 on each side) over its whole length, z 0 to
    // -l. A 2000 by 2000 field lies beyond the far end, from z -l to -l - 2000.
    const Rough areas[3] = {{{200.0f, 20.0f, l / 2.0f}, {-350.0f, 10.0f, -l / 2.0f}},
                            {{200.0f, 20.0f, l / 2.0f}, {350.0f, 10.0f, -l / 2.0f}},
                            {{1000.0f, 20.0f, 1000.0f}, {0.0f, 10.0f, -l - 1000.0f}}};
    for (const Rough& rough : areas) {
        auto* box = new physics::Box(math::Vector3D(), rough.half);
        box->transform.translation = rough.at;
        auto area = std::make_unique<DragAreaInfluence>(m_level, box);
        area->m_drag = ROUGH_GRASS_DRAG;
        addArea(std::move(area));
    }
}

void LaneMoai::initialize() {
    createScenery();
    const float w = width(), l = length();
    // A clump every 30 units each way; counted in whole steps (a float that a
    // huge lane no longer grows by 30 would never end the walk) and at most
    // MOST_GRASS_STEPS a side.
    const unsigned columns = grassSteps(w), rows = grassSteps(l);
    // Reports a lane so big that the clump count hit the cap.
    if (columns == MOST_GRASS_STEPS || rows == MOST_GRASS_STEPS)
        logReportf(u"cocoBowl::LaneMoai: a lane of %g by %g has grass on %u by %u units only", w, l,
                   MOST_GRASS_STEPS * 30u, MOST_GRASS_STEPS * 30u);
    for (unsigned column = 0; column < columns; ++column) {
        // Columns start at the left edge and rows at the far end (z = -l).
        const float x = -w / 2.0f + 30.0f * static_cast<float>(column);
        for (unsigned row = 0; row < rows; ++row) {
            const float z = -l + 30.0f * static_cast<float>(row);
            // Two noise samples shift each clump by up to noise × 60 in x and z, breaking up the
            // 30-unit grid.
            const float a = math::noise3D(math::Vector3D(x, 0.0f, z)) * 60.0f;
            const float b = math::noise3D(math::Vector3D(x, 1.234f, z)) * 60.0f;
            // Clumps shrink and fade toward the far end: scale 0.4 at z = -l, up to 1.0 at z = 0.
            const float scale = (z / l + 1.0f) * 0.6f + 0.4f;
            auto clump = std::make_unique<Grass>(m_level, scale);
            clump->setPosition(math::Vector3D(x + a, 0.0f, z + b));
            m_grass.push_back(std::move(clump));
        }
    }
    // Four spawners along the lane's centre line, 10 units up.
    for (const float z : {-100.0f, -250.0f, -400.0f, -550.0f}) {
        auto spawner = std::make_unique<PollenSpawner>();
        spawner->setPosition(math::Vector3D(0.0f, 10.0f, z));
        m_spawners.push_back(std::move(spawner));
    }
}

void LaneMoai::resetForFrame() {
    Lane::resetForFrame();
    // Every frame's statues leave the world first, so only the current frame's capsules and winds
    // stay in it.
    for (MoaiList& list : m_moaiLists)
        for (const std::unique_ptr<Moai>& moai : list) moai->leaveWorld();
    const MoaiList& current = currentMoais();
    for (const std::unique_ptr<Moai>& moai : current) moai->enterWorld();
    // Runs after the statues are placed, so each clump measures against the current positions.
    for (const std::unique_ptr<Grass>& clump : m_grass) clump->findMoais(current);
    m_monkey.setAnimation(Symbol(u"monkeySitting"));
    m_monkey.setScale(0.5f);
    m_monkey.setFacing(false);
    // The monkey sits on the third statue; a frame without one has no monkey.
    m_monkey.setActive(current.size() >= 3);
    // Perched 205 units above the third statue and 10 units toward +z.
    if (current.size() >= 3) m_monkey.setPosition(current[2]->position() + math::Vector3D(0.0f, 205.0f, 10.0f));
}

void LaneMoai::clearObjects() {
    // The statues leave the world but stay in their lists, so the data from read survives a clear.
    for (MoaiList& list : m_moaiLists)
        for (const std::unique_ptr<Moai>& moai : list) moai->leaveWorld();
    Lane::clearObjects();
    m_grass.clear();
    m_spawners.clear();
}

void LaneMoai::update(float step) {
    Lane::update(step);
    const MoaiList& current = currentMoais();
    for (const std::unique_ptr<Moai>& moai : current) moai->update(step);
    for (const std::unique_ptr<Grass>& clump : m_grass) clump->update(step);
    // Pollen reacts only to the current frame's statues.
    for (const std::unique_ptr<PollenSpawner>& spawner : m_spawners) spawner->update(current, step);
    m_monkey.update(step);
}

void LaneMoai::queueRenderables() {
    Lane::queueRenderables();
    for (const std::unique_ptr<Moai>& moai : currentMoais()) m_level.queueByDepth(*moai);
    for (const std::unique_ptr<Grass>& clump : m_grass) m_level.queueByDepth(*clump);
    for (const std::unique_ptr<PollenSpawner>& spawner : m_spawners) m_level.queueByDepth(*spawner);
    m_level.queueByDepth(m_monkey);
}

// The monkey's reaction is only a change of animation.
void LaneMoai::onStrike() { m_monkey.setAnimation(Symbol(u"monkeySittingStrike")); }

void LaneMoai::onSpare() { m_monkey.setAnimation(Symbol(u"monkeySittingSpare")); }

}  // namespace cocoBowl
