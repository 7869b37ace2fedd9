/*
 * A hammer-wielding character that steers through a stream toward a point ahead of the level's
 * aim, is pushed around by the stream's objects, and swings to smash them. Each frame `update`
 * picks a target, resolves collisions, then runs the state's behaviour. When a swing's animation
 * ends, a `SmashRing` is placed behind the smasher. The ring grows over its lifespan and smashes
 * floating objects it reaches, then fades. Burrs that stick to the smasher become `StuckBurr`s it
 * owns: they ride along, slow its steering and are knocked off by swings. The level, options and
 * database come from shared accessors and may be absent, so each use checks for null.
 */
#include "StoneStacker/source/StoneSmasher.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "StoneStacker/source/BlankName.h"
#include "StoneStacker/source/ChallengeLevel.h"
#include "StoneStacker/source/CharacterDefinition.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerOptions.h"
#include "StoneStacker/source/Stream.h"
#include "StoneStacker/source/StreamObject.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "math/Constraint.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "math/Interpolation.h"
#include "math/Random.h"
#include "math/Sphere.h"
#include "math/Vector2D.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace stoneStacker {

namespace {

// A process-wide counter, so every ring gets a distinct id starting at 0, even if rings are made
// from several threads.
std::atomic<std::int32_t>& nextRingId() {
    static std::atomic<std::int32_t> id{0};
    return id;
}

// Returns the database's shared skeleton for `name`, posed at `time`, or null without a database
// or with a blank name. The pose is set on the shared skeleton, so it must be set again before
// each render.
animation::Skeleton* smasherSkeleton(Symbol name, float time) {
    KorveldDatabase* database = db();
    if (!database || isBlank(name)) return nullptr;
    animation::Skeleton* skeleton = database->skeletonManager()->skeleton(name);
    if (skeleton) skeleton->pose(time);
    return skeleton;
}

}  // namespace

// ---- the smasher --------------------------------------------------------------------------------

StoneSmasher::StoneSmasher(const CharacterDefinition* definition) : Character(definition) {
    // `m_state` starts as IDLE, so this call returns at once and starts no animation.
    setState(IDLE);
    m_sparks.m_skeletonName = Symbol(u"hammerSpark");
    m_sparks.m_speed = 500.0f;
    m_sparks.m_acceleration = 100.0f;
    m_sparks.m_turnRate = 360.0f;
    m_sparks.m_turnAcceleration = 360.0f;
    m_sparks.m_trailLength = 10;
    // Blue trails, wide at the spark and narrowing to nothing.
    m_sparks.m_lineStyle.m_lineWidthStart = 10.0f;
    m_sparks.m_lineStyle.m_lineWidthEnd = 0.0f;
    m_sparks.m_lineStyle.m_color = Color(0.0f, 0.5f, 1.0f, 1.0f);
    // Registering as listener makes `sparkArrived` run as each spark reaches its goal, which feeds
    // the hammer glow.
    m_sparks.addListener(this);
    static const Symbol CONTINUOUS(u"hammerSparksContinuous");
    // The continuous hammer particles are optional: without a database or definition,
    // `m_hammerSparks` stays empty and every use checks it.
    if (KorveldDatabase* database = db())
        if (ParticleSystemDefinition* sparks = database->particleSystemFactory()->particleSystemDefinition(CONTINUOUS))
            m_hammerSparks.reset(sparks->create());
}

StoneSmasher::~StoneSmasher() {
    // The smasher owns its stuck burrs, created in `attachBurr`. The only other place they are
    // freed is `swingCheck`.
    for (unsigned i = 0; i < m_stuckBurrs.size(); ++i) delete m_stuckBurrs.get(i);
}

// Half the definition width, or 0 without a definition, so collision then uses a point-sized
// sphere.
float StoneSmasher::radius() const { return definition() ? definition()->width() / 2.0f : 0.0f; }

void StoneSmasher::setState(std::int32_t state) {
    static const Symbol IDLE_ANIMATION(u"idle");
    static const Symbol SMASH_START(u"smashStart");
    static const Symbol SMASH_HIT(u"smashHit");
    static const Symbol COMPLETE_ANIMATION(u"complete");
    static const Symbol FLAIL(u"flail");
    // Setting the same state again does nothing, so the animation is not restarted and the state
    // time is kept.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    switch (state) {
        case IDLE: setAnimation(IDLE_ANIMATION); break;
        case SWINGING: playFromStart(SMASH_START); break;
        case HIT:
        case MISSED: playFromStart(SMASH_HIT); break;
        case FINISHING:
        case COMPLETE: setAnimation(COMPLETE_ANIMATION); break;
        case FLAILING: setAnimation(FLAIL); break;
        default: break;
    }
}

void StoneSmasher::setPosition(const math::Vector3D& position) {
    // Stuck burrs and both spark emitters are moved here, so every position change keeps them
    // attached, including collision pushes and falls.
    math::Spatial3D::setPosition(position);
    for (unsigned i = 0; i < m_stuckBurrs.size(); ++i) {
        StuckBurr* burr = m_stuckBurrs.get(i);
        burr->setPosition(position + burr->offset());
    }
    const math::Vector3D hammer = hammerPoint();
    m_sparks.setPosition(hammer);
    if (m_hammerSparks) m_hammerSparks->setPosition(hammer);
}

math::Vector3D StoneSmasher::hammerPoint() const {
    static const Symbol HAMMER_GLOW(u"hammerGlow");
    animation::Skeleton* skeleton = posedSkeleton();
    animation::Node* node = skeleton ? skeleton->node(HAMMER_GLOW) : nullptr;
    if (!node) return position();
    // The origin of the "hammerGlow" node in skeleton space. It is scaled and mirrored in x when
    // facing left. For example, with scale 2, local (10, 30) facing left gives (-20, 60).
    const math::Vector2D local = node->matrix().transformPoint(math::Vector2D(0.0f, 0.0f));
    const float s = scale();
    const float x = local.x * (facingRight() ? s : -s);
    const float y = local.y * s;
    ChallengeLevel* level = currentChallengeLevel();
    if (!level) return position() + math::Vector3D(x, y, 0.0f);
    const video::Camera& camera = *level->camera();
    // The offset is laid along the camera's side and up axes, so the hammer point sits in the
    // screen plane, whatever the camera angle.
    return position() + math::scaled(camera.side(), x) + math::scaled(camera.up(), y);
}

float StoneSmasher::powerFraction() const {
    // Power as a share of MOST_POWER, clamped to [0, 1].
    return std::clamp(static_cast<float>(m_power) / static_cast<float>(MOST_POWER), 0.0f, 1.0f);
}

void StoneSmasher::emitSparks(unsigned count, const math::Vector3D& from) { m_sparks.spawn(count, from); }

void StoneSmasher::attachBurr(StickyBurr& burr) {
    // The burr sits at 75% of the way from the smasher to where it touched. Its angle is measured
    // from straight up (0, 1) to that offset's x/y direction. A zero offset keeps angle 0, because
    // normalize returns the length.
    const math::Vector3D offset = math::scaled(burr.position() - position(), 0.75f);
    math::Vector2D flat(offset.x, offset.y);
    float angle = 0.0f;
    if (flat.normalize() > 0.0f) angle = math::Vector2D(0.0f, 1.0f).angleTo(flat);
    m_stuckBurrs.put(new StuckBurr(burr.position(), burr.clock(), offset, angle));
    // The stream's burr is retired here. From now on it is drawn only through its `StuckBurr`
    // copy.
    burr.setState(StreamObject::GONE);
}

void StoneSmasher::sparkArrived(video::Spark&) {
    // Each arriving spark lights one more glow step, up to the current power. It also restarts the
    // powerup animation that `render3D` plays while `m_glowTime` is under its duration.
    if (m_glowCount < m_power) {
        m_glowTime = 0.0f;
        ++m_glowCount;
    }
}

void StoneSmasher::update(float step) {
    advance(step);
    m_stateTime += step;
    m_glowTime += step;
    ChallengeLevel* level = currentChallengeLevel();
    const float width = definition() ? definition()->width() : 0.0f;
    // The target is 128 units further along z than the level's aim point, clamped into the stream
    // with a margin of the smasher's radius.
    if (level) m_target = level->stream().clampPoint(level->aimPoint() + math::Vector3D(0.0f, 0.0f, 128.0f), width / 2.0f);
    collide();
    // Drifting downstream past z = width makes it flail, unless it is already finishing or
    // complete. Flailing is never left here except for GONE.
    if (m_state < FINISHING && position().z > width) setState(FLAILING);
    switch (m_state) {
        case IDLE:
            // Collision runs again after steering, so the move cannot leave it inside a blocking
            // object.
            steer(step);
            collide();
            break;
        case SWINGING:
            steer(step);
            collide();
            swingCheck();
            break;
        case HIT:
        case MISSED:
            collide();
            // HIT and MISSED share one animation and return to IDLE when it ends, allowing the
            // next swing.
            if (animationDone()) setState(IDLE);
            break;
        case FLAILING: fall(step); break;
        default: break;
    }
    m_sparks.update(step);
    if (m_hammerSparks) m_hammerSparks->update(step);
}

void StoneSmasher::steer(float step) {
    float maxStep = options().smasherSpeed * step;
    // Each stuck burr cuts the speed by 20%. With two burrs the step is 0.64 of smasherSpeed ×
    // step.
    for (unsigned i = 0; i < m_stuckBurrs.size(); ++i) maxStep *= 0.8f;
    math::Vector3D delta = m_target - position();
    const float distance = delta.length();
    if (distance > maxStep && distance > 0.0f) delta = math::scaled(delta, maxStep / distance);
    // The current is added after clamping, so the smasher drifts even when it has reached its
    // target.
    delta.z += options().smasherCurrent * step;
    ChallengeLevel* level = currentChallengeLevel();
    const float length = level ? level->stream().length() : 0.0f;
    const float z = position().z;
    // Backward motion fades out between z = -0.1L and -0.25L, and stops beyond. For example, with
    // L = 1000 and z = -175, the factor is 1 - (-75 / -150) = 0.5.
    if (length > 0.0f && z < -0.1f * length && delta.z < 0.0f) {
        if (z < -0.25f * length)
            delta.z = 0.0f;
        else
            delta.z *= 1.0f - (z + 0.1f * length) / (-0.15f * length);
    }
    setPosition(position() + delta);
}

void StoneSmasher::collide() {
    ChallengeLevel* level = currentChallengeLevel();
    if (!level) return;
    const float r = radius();
    Stream& stream = level->stream();
    for (unsigned i = 0; i < stream.objectCount(); ++i) {
        StreamObject* object = stream.object(i);
        if (object->isGone()) continue;
        // The sphere's centre is lifted by r, so the position stays the smasher's base point.
        const math::Vector3D centre = position() + math::Vector3D(0.0f, r, 0.0f);
        const math::Box box = object->bounds();
        const math::Vector3D pushed = math::constrainToBox(math::Sphere(centre, r), box.center, box.extents,
                                                           math::SIDE_OUTSIDE, -1);
        // An unchanged centre means no overlap. `contact` runs for every overlapping object, but
        // only a blocking one moves the smasher.
        if (pushed == centre) continue;
        if (object->blocksSmasher()) setPosition(pushed - math::Vector3D(0.0f, r, 0.0f));
        object->contact(*this);
    }
}

void StoneSmasher::swingCheck() {
    static const Symbol SMASH_START(u"smashStart");
    static const Symbol HIT_STREAM(u"smasherHitStream");
    static const Symbol BURR_SMASHED(u"stickyBurrSmashed");
    // Nothing happens until the swing animation has finished.
    if (!animationDone()) return;
    (void)SMASH_START;
    const float width = definition() ? definition()->width() : 0.0f;
    auto* ring = new SmashRing(m_power);
    // The ring is set `width` behind the smasher in z.
    ring->setPosition(position() + math::Vector3D(0.0f, 0.0f, -width));
    // This first hit test runs at the ring's starting radius and smashes what it finds. Any hit
    // makes the swing a HIT.
    setState(ring->hitTest() > 0 ? HIT : MISSED);
    StoneStacker* engine = currentEngine();
    if (engine) engine->callScriptAtWorldPosition(HIT_STREAM, position(), true);
    // The level takes the ring. Without a level the ring is freed here.
    if (ChallengeLevel* level = currentChallengeLevel())
        level->addSmashRing(ring);
    else
        delete ring;
    if (!m_stuckBurrs.isEmpty()) {
        // One to three burrs are knocked off, never more than are stuck. The most recently
        // attached go first, each with a "stickyBurrSmashed" cue at its place.
        unsigned n = 1 + static_cast<unsigned>(math::random() % 3);
        n = std::min(n, m_stuckBurrs.size());
        for (unsigned i = 0; i < n; ++i) {
            StuckBurr* last = m_stuckBurrs.get(m_stuckBurrs.size() - 1);
            if (engine) engine->callScriptAtWorldPosition(BURR_SMASHED, last->position(), true);
            delete m_stuckBurrs.removeAt(m_stuckBurrs.size() - 1);
        }
    }
}

void StoneSmasher::fall(float step) {
    // Gravity pulls at 1000 units/s² down y. The smasher is GONE once its sphere leaves the
    // screen.
    m_fallVelocity += math::scaled(math::Vector3D(0.0f, -1000.0f, 0.0f), step);
    setPosition(position() + math::scaled(m_fallVelocity, step));
    if (!sphereOnScreen(position(), radius())) setState(GONE);
}

void StoneSmasher::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol HAMMER_GLOW(u"hammerGlow");
    static const Symbol POWERUP(u"hammerGlowPowerup");
    Character::render3D(canvas, pass);
    // The glow is drawn only in the unnamed pass, with some power, and when not flailing.
    if (!isBlank(pass) || m_power == 0 || m_state == FLAILING) return;
    const float s = scale();
    // The glow grows and brightens with power. At power 5 it is drawn at scale 1.0 with alpha 0.6,
    // and from power 9 on at full alpha.
    const float grow = static_cast<float>(m_power) * 0.1f + 0.5f;
    canvas.pushMatrix();
    canvas.translateVector3D(hammerPoint());
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    canvas.scale(s, s, 1.0f);
    if (animation::Skeleton* glow = smasherSkeleton(HAMMER_GLOW, animationTime())) {
        canvas.pushMatrix();
        canvas.scale(grow, grow, 1.0f);
        canvas.pushColor();
        canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, std::clamp(static_cast<float>(m_power) * 0.1f + 0.1f, 0.0f, 1.0f)));
        glow->render(canvas);
        canvas.popColor();
        canvas.popMatrix();
    }
    KorveldDatabase* database = db();
    animation::Skeleton* powerup = database ? database->skeletonManager()->skeleton(POWERUP) : nullptr;
    if (powerup && powerup->duration() > m_glowTime) {
        powerup->pose(m_glowTime);
        powerup->render(canvas);
    }
    canvas.popMatrix();
}

// ---- the smash ring ---------------------------------------------------------------------------------

SmashRing::SmashRing(std::uint32_t power)
    : m_id(nextRingId().fetch_add(1)),
      m_power(power),
      m_lifespan(options().smashLifespan),
      m_maxRadius(math::lerp(options().smashLevel0, options().smashLevelMax,
                             std::clamp(static_cast<float>(power) / 9.0f, 0.0f, 1.0f)) *
                  64.0f) {}

void SmashRing::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_time = 0.0f;
}

float SmashRing::radius() const {
    // Outside expansion, or once the lifespan has passed, the ring holds its largest radius.
    if (m_state != EXPANDING || !(m_time < m_lifespan)) return m_maxRadius;
    return m_startRadius + (m_maxRadius - m_startRadius) * math::easeOutSine(m_time / m_lifespan);
}

void SmashRing::update(float step) {
    if (m_state == FINISHED) return;
    m_time += step;
    if (m_state == EXPANDING) {
        // Testing every frame while expanding smashes objects as the growing ring reaches them.
        hitTest();
        if (m_time > m_lifespan) setState(FADING);
    } else if (m_state == FADING) {
        // Fading lasts 0.2 s, then the ring stops updating and drawing.
        if (m_time > 0.2f) setState(FINISHED);
    }
}

unsigned SmashRing::hitTest() {
    ChallengeLevel* level = currentChallengeLevel();
    if (!level) return 0;
    const float r = radius();
    Stream& stream = level->stream();
    unsigned count = 0;
    for (unsigned i = 0; i < stream.objectCount(); ++i) {
        StreamObject* object = stream.object(i);
        if (!object->isFloating()) continue;
        // Only floating objects count. One is hit when its bounds come nearer to the ring's centre
        // than the radius.
        if (object->bounds().distanceSquared(position()) < r * r) {
            object->smash(*this);
            ++count;
        }
    }
    return count;
}

void SmashRing::render3D(video::Canvas& canvas, Symbol) {
    static const Symbol RING(u"ringThick");
    KorveldDatabase* database = db();
    if (m_state == FINISHED || !database) return;
    Billboard3D ring(database, RING);
    ring.setAlignment(Billboard3D::ALIGN_XZ);
    ring.setPosition(position());
    // While expanding the ring is opaque. Fading takes its alpha from 0.5 down to 0 over 0.2 s.
    const float alpha = m_state == EXPANDING ? 1.0f : 0.5f * (1.0f - m_time / 0.2f);
    ring.setInitialColor(Color(0.0f, 0.5f, 1.0f, alpha));
    const math::Vector2D own = ring.size();
    const float across = 3.0f * radius();
    // The billboard is scaled so it spans three times the radius. A zero-sized picture axis keeps
    // scale 1.
    ring.setInitialScale(math::Vector2D(own.x > 0.0f ? across / own.x : 1.0f, own.y > 0.0f ? across / own.y : 1.0f));
    ring.setBlendStyle(video::RenderState::BLEND_ADDITIVE);
    ring.render(canvas);
}

// ---- a stuck burr --------------------------------------------------------------------------------------

StuckBurr::StuckBurr(const math::Vector3D& position, float clock, const math::Vector3D& offset, float angle)
    : m_clock(clock), m_offset(offset), m_angle(angle) {
    // Spatial3D holds the position. The offset is kept apart, so the smasher can re-place the burr
    // as it moves.
    setPosition(position);
}

void StuckBurr::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol SHADOW(u"shadow");
    static const Symbol DOT(u"dot");
    static const Symbol GRAB(u"spiderRedGrab");
    KorveldDatabase* database = db();
    if (!database) return;
    if (pass == SHADOW) {
        ChallengeLevel* level = currentChallengeLevel();
        math::Vector3D floor;
        // The shadow is a half-dark 24-unit dot laid on the surface below. With no level or no
        // surface under the burr, nothing is drawn.
        if (!level || !level->findSurfaceBelow(position(), floor)) return;
        Billboard3D shadow(database, DOT);
        shadow.setAlignment(Billboard3D::ALIGN_XZ);
        shadow.setPosition(floor);
        shadow.setInitialColor(Color(0.0f, 0.0f, 0.0f, 0.5f));
        const math::Vector2D own = shadow.size();
        shadow.setInitialScale(math::Vector2D(own.x > 0.0f ? 24.0f / own.x : 1.0f, own.y > 0.0f ? 24.0f / own.y : 1.0f));
        shadow.render(canvas);
        return;
    }
    if (!isBlank(pass)) return;
    // Each burr poses the shared grab skeleton at its own clock just before drawing, so burrs may
    // show different frames.
    animation::Skeleton* skeleton = smasherSkeleton(GRAB, m_clock);
    if (!skeleton) return;
    canvas.pushMatrix();
    canvas.translateVector3D(position());
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    // Facing the camera first, the burr is then turned by its attach angle about -z, so it points
    // away from the smasher.
    if (m_angle != 0.0f) canvas.rotateAxis(m_angle, math::Vector3D(0.0f, 0.0f, -1.0f));
    skeleton->render(canvas);
    canvas.popMatrix();
}

}  // namespace stoneStacker
