/*
 * Sparks fly towards the owning system's position, turning their heading by a bounded angle each
 * step, and push every position into a fixed-size ring trail. A spark counts as arrived once the
 * target is within one step's distance. After that, each update settles it: the same position goes
 * into the trail until the settle count passes the trail's count, and then the spark is done. The
 * system owns its sparks: it updates each one against its own position, tells its listeners on the
 * update that sets arrival, and deletes the sparks that are done.
 */
#include "sceneItems/Spark.h"

#include "bang/Database.h"
#include "bang/KorveldDatabase.h"
#include "math/Quaternion.h"
#include "math/Random.h"
#include "scene/ComponentServices.h"
#include "texture/TextureManager.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace video {

namespace {

math::Vector3D randomSparkHeading() {
    math::Vector3D heading;
    heading.setRandomDirection();
    return heading;
}

// A trail keeps at least one point, whatever length the owner set.
std::uint32_t sparkTrailCapacity(const SparkSystem* system) {
    // With no system the capacity is 10; any length below 2, including 0 and negatives, gives 2.
    // For example, 1 gives 2 and 15 gives 15.
    const std::int32_t length = system ? system->m_trailLength : 10;
    return length < 2 ? 2u : static_cast<std::uint32_t>(length);
}

// A null or empty name means the spark draws only its trail.
bool hasSparkSkeleton(Symbol name) { return name.text() && name.text()[0]; }

}  // namespace

// ---- sparks ------------------------------------------------------------------------------------

Spark::Spark(SparkSystem* system) : Spark(system, randomSparkHeading()) {}

Spark::Spark(SparkSystem* system, const math::Vector3D& direction)
    : m_system(system), m_direction(direction), m_trail(sparkTrailCapacity(system)) {}

void Spark::settle() {
    m_trail.push(m_position);
    ++m_settleCount;
    // If the ring is full with C points, C settles fill it with the head position and settle C + 1
    // ends the spark.
    if (m_settleCount > m_trail.count()) m_done = true;
}

void Spark::update(float step, const math::Vector3D& target) {
    if (m_done) return;
    // Age keeps growing after arrival, and it also drives the head animation's time.
    m_age += step;
    if (m_arrived) {
        settle();
        return;
    }
    // For example, speed 100, acceleration 10 and age 2 give 120; a step of 0.1 then moves 12.
    const float speed = m_system->m_speed + m_system->m_acceleration * m_age;
    const float distance = speed * step;
    math::Vector3D toTarget = target - m_position;
    // On the arriving step the spark does not move onto the target; it settles where it already
    // is.
    if (toTarget.lengthSquared() < distance * distance) {
        m_arrived = true;
        return;
    }
    toTarget.normalize();
    math::Vector3D axis = m_direction.cross(toTarget);
    float angle = toTarget.angleBetweenUnit(m_direction);
    // The wobble is a random value in plus or minus m_wobble, added before the turn limit is
    // applied.
    angle += math::randomFloat(-m_system->m_wobble, m_system->m_wobble);
    // The axis is zero when the heading already points straight at or away from the target; no
    // turn happens that step, wobble included.
    if (angle != 0.0f && axis.lengthSquared() > 0.0f) {
        axis.normalize();
        // For example, turn rate 100, turn acceleration 100, age 0.5 and step 0.1 allow at most
        // 15.
        const float maxTurn = (m_system->m_turnRate + m_system->m_turnAcceleration * m_age) * step;
        if (angle > maxTurn) angle = maxTurn;
        if (angle < -maxTurn) angle = -maxTurn;
        math::Quaternion turn;
        turn.setAxisAngle(axis, angle);
        m_direction = turn.rotate(m_direction);
    }
    // The rotation keeps the heading's length, so a non-unit direction given at spawn scales every
    // move.
    m_position = m_position + math::Vector3D(m_direction.x * distance, m_direction.y * distance, m_direction.z * distance);
    m_trail.push(m_position);
}

// There is no homing here; such a spark arrives only through finish().
void Spark::follow(float step, const math::Vector3D& point) {
    if (m_done) return;
    m_age += step;
    if (m_arrived) {
        settle();
        return;
    }
    m_position = point;
    m_trail.push(m_position);
}

void Spark::render3D(Canvas& canvas, Symbol pass) {
    // Only the unnamed pass draws sparks.
    if (m_done || pass != Symbol::empty()) return;
    container::Vector<math::Vector3D> points(m_trail.count());
    // The trail points are copied in reverse ring index order.
    for (std::uint32_t i = m_trail.count(); i > 0; --i) points.put(m_trail.get(i - 1));
    canvas.drawPolyline(points, m_system->m_lineStyle);
    points.deallocate();
    if (m_arrived || !hasSparkSkeleton(m_system->m_skeletonName)) return;
    animation::Skeleton* skeleton =
        game::skeletonServices().skeleton(Database::defaultDatabase(), m_system->m_skeletonName);
    if (!skeleton) return;
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    // Without a camera the skeleton is drawn unrotated.
    if (Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    canvas.scale(m_system->m_skeletonScale, m_system->m_skeletonScale, 1.0f);
    game::skeletonServices().render(*skeleton, m_age, canvas);
    canvas.popMatrix();
}

void Spark::render2D(Canvas& canvas) {
    if (m_done) return;
    container::Vector<math::Vector2D> points(m_trail.count());
    for (std::uint32_t i = m_trail.count(); i > 0; --i) {
        const math::Vector3D& p = m_trail.get(i - 1);
        // The 2D path drops z.
        points.put(math::Vector2D(p.x, p.y));
    }
    canvas.drawLineStrip2D(points, m_system->m_lineStyle, false);
    points.deallocate();
    if (m_arrived || !hasSparkSkeleton(m_system->m_skeletonName)) return;
    animation::Skeleton* skeleton =
        game::skeletonServices().skeleton(Database::defaultDatabase(), m_system->m_skeletonName);
    if (!skeleton) return;
    canvas.pushMatrix();
    canvas.translateXY(m_position.x, m_position.y);
    canvas.scale(m_system->m_skeletonScale, m_system->m_skeletonScale, 1.0f);
    game::skeletonServices().render(*skeleton, m_age, canvas);
    canvas.popMatrix();
}

// ---- spark systems -----------------------------------------------------------------------------

SparkSystem::SparkSystem() {
    KorveldDatabase* database = db();
    // The texture is set only when a database exists. The line tapers from width 1 to 0 and fades
    // over its whole length.
    if (database) m_lineStyle.m_texture = database->textureManager()->texture(Symbol(u"pathSand"));
    m_lineStyle.m_lit = false;
    m_lineStyle.m_cull = false;
    m_lineStyle.m_depthTest = false;
    m_lineStyle.m_depthWrite = false;
    m_lineStyle.m_blend = RenderState::BLEND_ADDITIVE;
    m_lineStyle.m_lineWidthStart = 1.0f;
    m_lineStyle.m_lineWidthEnd = 0.0f;
    m_lineStyle.m_fadeOutStart = 0.0f;
    m_lineStyle.m_fadeOutEnd = 1.0f;
    m_lineStyle.m_alignment = LineStyle::ALIGN_FACE_CAMERA;
}

SparkSystem::~SparkSystem() {
    // Deleting the sparks comes first; listeners are not deleted, only the list's storage is
    // freed.
    clear();
    m_sparks.deallocate();
    m_listeners.deallocate();
}

void SparkSystem::spawn(unsigned count, const math::Vector3D& position) {
    for (unsigned i = 0; i < count; ++i) {
        auto* spark = new Spark(this);
        spark->setPosition(position);
        m_sparks.put(spark);
    }
}

void SparkSystem::spawn(unsigned count, const math::Vector3D& position, const math::Vector3D& direction) {
    for (unsigned i = 0; i < count; ++i) {
        auto* spark = new Spark(this, direction);
        spark->setPosition(position);
        m_sparks.put(spark);
    }
}

void SparkSystem::update(float step) {
    // i advances only when the spark stays, because removeAt moves later sparks down into slot i.
    for (unsigned i = 0; i < m_sparks.size();) {
        Spark* spark = m_sparks.get(i);
        // A spark set arrived by finish() before this update is already arrived here, so no
        // listener hears of it.
        const bool wasArrived = spark->isArrived();
        spark->update(step, m_position);
        if (spark->isArrived() && !wasArrived)
            for (SparkListener* listener : m_listeners) listener->sparkArrived(*spark);
        if (spark->isDone()) {
            m_sparks.removeAt(i);
            // Removed from the list first, then deleted, since the system owns its sparks.
            delete spark;
        } else {
            ++i;
        }
    }
}

void SparkSystem::render3D(Canvas& canvas, Symbol pass) {
    if (pass != Symbol::empty()) return;
    for (Spark* spark : m_sparks) spark->render3D(canvas, pass);
}

void SparkSystem::render2D(Canvas& canvas) {
    for (Spark* spark : m_sparks) spark->render2D(canvas);
}

void SparkSystem::clear() {
    while (!m_sparks.isEmpty()) delete m_sparks.pop();
}

}  // namespace video
