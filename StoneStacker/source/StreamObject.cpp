/*
 * Defines the objects that ride the stream. StreamObject keeps a state: FLOATING, TOSSED,
 * OVER_EDGE or GONE. While floating, Stream moves the object; its own update() handles tossed
 * bounces and the fall over the edge until it leaves the screen. render3D sends the "shadow" pass
 * to renderShadow and the blank pass to renderBody. Subclasses react to smashing rings and smasher
 * contact. A blocker stone may raise the hammer's power. A barrel releases contents the level
 * chose. A log reacts once per ring. A sand dollar scores when floating, a sticky burr clings to
 * the smasher, and a chest finishes the level. makeStreamObject builds the kinds a stream's supply
 * can name.
 */
#include "StoneStacker/source/StreamObject.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "StoneStacker/source/BlankName.h"
#include "StoneStacker/source/ChallengeLevel.h"
#include "StoneStacker/source/StoneSmasher.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/Stream.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "billboard/Billboard3D.h"
#include "math/Circle.h"
#include "math/Interpolation.h"
#include "math/Noise.h"
#include "math/Quaternion.h"
#include "math/Random.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "mesh/Primitives.h"
#include "math/Rectangle.h"
#include "texture/TextureManager.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/Light.h"
#include "video/Window.h"

namespace stoneStacker {

namespace {

// Context name handed to bang::lookup for its reports while reading objects.
const char16_t* const STREAM_OBJECT_READER = u"stoneStacker::StreamObject::read";

// Draws nothing without a database, for a blank name, or for a skeleton the manager lacks. Scaling
// keeps z at 1.
void drawStreamSkeleton(video::Canvas& canvas, Symbol name, float time, float scale) {
    KorveldDatabase* database = db();
    if (!database || isBlank(name)) return;
    animation::Skeleton* skeleton = database->skeletonManager()->skeleton(name);
    if (!skeleton) return;
    skeleton->pose(time);
    canvas.pushMatrix();
    canvas.scale(scale, scale, 1.0f);
    skeleton->render(canvas);
    canvas.popMatrix();
}

// Zero without a challenge level, which pins a tossed object's x to 0.
float streamWidth() {
    ChallengeLevel* level = currentChallengeLevel();
    return level ? level->stream().width() : 0.0f;
}

// Every log mesh made, by span, for the rest of the process.
struct LogMesh {
    // The mesh is made from the definition's raw pointer; the entry owns both.
    std::unique_ptr<mesh::MeshDefinition> definition;
    std::unique_ptr<mesh::Mesh> mesh;
};

std::unordered_map<std::uint32_t, LogMesh>& logMeshes() {
    // Allocated once and never destroyed, so the cached meshes stay valid to the end of the
    // process.
    static auto* meshes = new std::unordered_map<std::uint32_t, LogMesh>();
    return *meshes;
}

}  // namespace

// Counts as visible when there is no level or window. Otherwise the sphere's screen circle is
// tested against the window's pixel rectangle. A centre at x = -10 with radius 20 still overlaps,
// since -10 + 20 >= 0.
bool sphereOnScreen(const math::Vector3D& centre, float radius) {
    ChallengeLevel* level = currentChallengeLevel();
    video::Window* window = video::Window::instance();
    if (!level || !window) return true;
    const math::Circle circle = level->camera()->projectSphere(centre, radius);
    const float w = static_cast<float>(window->pixelSize().w);
    const float h = static_cast<float>(window->pixelSize().h);
    const math::Vector2D c = circle.m_center;
    const float r = circle.m_radius;
    return c.x + r >= 0.0f && c.x - r <= w && c.y + r >= 0.0f && c.y - r <= h;
}

// ---- the base ---------------------------------------------------------------------------------

StreamObject::StreamObject() { setState(FLOATING); }

void StreamObject::setState(std::int32_t state) {
    // Setting the current state again keeps m_stateTime running; only a change restarts it.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

void StreamObject::read(const bang::Dictionary& dictionary) {
    static const Symbol ADDRESS(u"address");
    // Only "address" is read here; when absent, the address stays as it was.
    if (const bang::Token* token = dictionary.lookup(ADDRESS)) m_address.fromArray(*token);
}

void StreamObject::toss(float speed) {
    math::Quaternion tilt;
    // The up vector is tilted 0 to 15 degrees about -z, then turned to a random heading about -y,
    // so a tossed object always starts mostly upward.
    tilt.setAxisAngle(math::Vector3D(0.0f, 0.0f, -1.0f), math::randomFloat(0.0f, 15.0f));
    math::Quaternion turn;
    turn.setAxisAngle(math::Vector3D(0.0f, -1.0f, 0.0f), math::randomFloat(0.0f, 360.0f));
    const math::Vector3D direction = turn.rotate(tilt.rotate(math::Vector3D(0.0f, 1.0f, 0.0f)));
    m_velocity = math::scaled(direction, speed);
    setState(TOSSED);
}

void StreamObject::placeAt(const math::Vector3D& point) {
    setPosition(point + math::Vector3D(0.0f, extents().y, 0.0f));
}

void StreamObject::goOverEdge() {
    setState(OVER_EDGE);
    // The spin direction is picked at random: +1 or -1.
    m_spinRate = math::random() % 2 == 0 ? 1.0f : -1.0f;
}

// The stronger hit wins. update() drains the timer at 4 a second, so hit(1) fades in 0.25 seconds.
void StreamObject::hit(float strength) { m_hitTimer = std::max(m_hitTimer, strength); }

void StreamObject::update(float step) {
    if (m_state == GONE) return;
    m_stateTime += step;
    if (m_state == TOSSED) {
        // Tossed objects fall under 2000 units/s². One that passes z = 0 goes over the edge, still
        // taking the new position.
        m_velocity += math::scaled(math::Vector3D(0.0f, -2000.0f, 0.0f), step);
        math::Vector3D next = position() + math::scaled(m_velocity, step);
        if (next.z > 0.0f) {
            goOverEdge();
        } else {
            const math::Vector3D e = extents();
            // x stays within the river, less the object's half width.
            const float reach = std::max(0.0f, streamWidth() / 2.0f - e.x);
            next.x = std::clamp(next.x, -reach, reach);
            ChallengeLevel* level = currentChallengeLevel();
            const float floor = (level ? level->groundHeight(next) : 0.0f) + e.y;
            if (next.y <= floor) {
                next.y = floor;
                // Only a downward landing counts. The first reverses y at half strength (-800
                // becomes 400). A later landing stops the object and floats it. m_bounceCount only
                // ever grows here.
                if (m_velocity.y < 0.0f) {
                    if (m_bounceCount == 0) {
                        m_velocity.y = -0.5f * m_velocity.y;
                    } else {
                        m_velocity = math::Vector3D();
                        setState(FLOATING);
                    }
                    ++m_bounceCount;
                }
            }
        }
        setPosition(next);
    } else if (m_state == OVER_EDGE) {
        // Over the edge, gravity is 1000. The spin rate grows 360 degrees/s² in its own direction.
        // The object is gone once its bounding sphere, radius the length of extents(), leaves the
        // screen.
        m_velocity += math::scaled(math::Vector3D(0.0f, -1000.0f, 0.0f), step);
        setPosition(position() + math::scaled(m_velocity, step));
        m_spinRate += (m_spinRate < 0.0f ? -360.0f : 360.0f) * step;
        m_spinAngle += m_spinRate * step;
        const math::Vector3D e = extents();
        if (!sphereOnScreen(position(), e.length())) setState(GONE);
    }
    if (m_state != GONE && m_hitTimer > 0.0f) m_hitTimer = std::max(0.0f, m_hitTimer - 4.0f * step);
}

void StreamObject::runScript(Symbol procedure) const {
    // Does nothing without an engine; the script runs at the object's world position.
    if (StoneStacker* engine = currentEngine()) engine->callScriptAtWorldPosition(procedure, position(), true);
}

float StreamObject::wobbleAngle() const {
    float angle = m_spinAngle;
    if (m_hitTimer > 0.0f) {
        const StoneStacker* engine = currentEngine();
        const float clock = engine ? engine->time() : 0.0f;
        // While hit, adds 20 * hitTimer times 3D noise sampled along a fixed direction at 20 times
        // the engine clock, so the shake fades with the timer.
        angle += 20.0f * m_hitTimer * math::noise3D(math::scaled(math::Vector3D(0.123f, 0.234f, 0.345f), 20.0f * clock));
    }
    return angle;
}

void StreamObject::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol SHADOW(u"shadow");
    if (m_state == GONE) return;
    // The shadow pass draws only the shadow, the blank pass only the body, and any other pass
    // nothing.
    if (pass == SHADOW) {
        renderShadow(canvas);
        return;
    }
    if (!isBlank(pass)) return;
    canvas.pushMatrix();
    math::Vector3D at = position();
    // A hit lifts the body up to 16 units while it lasts.
    if (m_hitTimer > 0.0f) at.y += 16.0f * m_hitTimer;
    canvas.translateVector3D(at);
    if (facesCamera())
        if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    const float wobble = wobbleAngle();
    if (wobble != 0.0f) canvas.rotateAxis(wobble, math::Vector3D(0.0f, 0.0f, -1.0f));
    renderBody(canvas);
    canvas.popMatrix();
}

void StreamObject::renderDot(video::Canvas& canvas, Symbol picture, const math::Vector2D& size,
                             const math::Vector2D& scale) const {
    ChallengeLevel* level = currentChallengeLevel();
    KorveldDatabase* database = db();
    math::Vector3D floor;
    // Nothing is drawn without a level, a database, or a surface below.
    if (!level || !database || !level->findSurfaceBelow(position(), floor)) return;
    Billboard3D shadow(database, picture);
    shadow.setAlignment(Billboard3D::ALIGN_XZ);
    shadow.setPosition(floor);
    shadow.setInitialColor(Color(0.0f, 0.0f, 0.0f, 0.5f));
    const math::Vector2D own = shadow.size();
    // The scale makes the picture cover size times scale. A 64-wide size, a 128-wide picture and
    // scale 1.1 give 0.55. A zero-sized picture takes the scale as given.
    shadow.setInitialScale(math::Vector2D(own.x > 0.0f ? scale.x * size.x / own.x : scale.x,
                                          own.y > 0.0f ? scale.y * size.y / own.y : scale.y));
    shadow.render(canvas);
}

void StreamObject::renderShadow(video::Canvas& canvas) {
    static const Symbol DOT(u"dot");
    const math::Vector3D e = extents();
    // The default shadow covers the object's x and z extents, widened by 1.1 and shortened to
    // 0.75.
    renderDot(canvas, DOT, math::Vector2D(2.0f * e.x, 2.0f * e.z), math::Vector2D(1.1f, 0.75f));
}

// ---- blocker stone ----------------------------------------------------------------------------

Symbol BlockerStone::typeName() const {
    static const Symbol NAME(u"stone");
    return NAME;
}

void BlockerStone::read(const bang::Dictionary& dictionary) {
    static const Symbol HAMMER(u"hammer");
    static const Symbol FALSE_WORD(u"false");
    StreamObject::read(dictionary);
    if (const bang::Token* token = dictionary.lookup(HAMMER))
        if (token->type() == bang::TYPE_SYMBOL) m_hammer = !(token->symbol() == FALSE_WORD);
}

void BlockerStone::smash(SmashRing&) {
    static const Symbol STONE_SMASHED(u"stoneSmashed");
    static const Symbol HAMMER_ACQUIRED(u"pickupHammerAcquired");
    runScript(STONE_SMASHED);
    setState(GONE);
    ChallengeLevel* level = currentChallengeLevel();
    // A hammer raises the smasher's power by one, no higher than MOST_POWER, and throws 10 sparks.
    // The level's stone pickup is released with or without a hammer.
    if (m_hammer) {
        runScript(HAMMER_ACQUIRED);
        if (level) {
            StoneSmasher& smasher = level->smasher();
            smasher.setPower(std::min(smasher.power() + 1, StoneSmasher::MOST_POWER));
            smasher.emitSparks(10, position());
        }
    }
    if (level) level->releaseStonePickup(*this);
}

void BlockerStone::renderBody(video::Canvas& canvas) {
    static const Symbol STONE_BLOCK(u"stoneBlock");
    static const Symbol BLACK_PEARL(u"blackPearl");
    KorveldDatabase* database = db();
    if (!database) return;
    Billboard3D body(database, STONE_BLOCK);
    const float width = body.size().x;
    // The block is scaled to 64 units wide. The pearl rides 10 units per scale step above it, at
    // 0.75 size.
    const float factor = width > 0.0f ? 64.0f / width : 1.0f;
    body.setInitialScale(math::Vector2D(factor, factor));
    body.render(canvas);
    if (m_hammer) {
        const StoneStacker* engine = currentEngine();
        canvas.pushMatrix();
        canvas.translateVector3D(math::Vector3D(0.0f, 10.0f * factor, 0.0f));
        drawStreamSkeleton(canvas, BLACK_PEARL, engine ? engine->time() : 0.0f, 0.75f);
        canvas.popMatrix();
    }
}

// ---- barrel -----------------------------------------------------------------------------------

Barrel::Barrel() {
    // The contents are chosen at construction; made without a challenge level, a barrel keeps its
    // default contents.
    if (ChallengeLevel* level = currentChallengeLevel()) m_contents = level->chooseBarrelContents();
}

void Barrel::update(float step) {
    StreamObject::update(step);
    // The clock drives the barrel's skeleton animation.
    m_clock += step;
}

Symbol Barrel::typeName() const {
    static const Symbol NAME(u"barrel");
    return NAME;
}

void Barrel::smash(SmashRing&) {
    static const Symbol BARREL_SMASHED(u"barrelSmashed");
    runScript(BARREL_SMASHED);
    setState(GONE);
    // The level releases the barrel's contents after the barrel is gone.
    if (ChallengeLevel* level = currentChallengeLevel()) level->releaseBarrelContents(*this);
}

void Barrel::renderBody(video::Canvas& canvas) {
    static const Symbol BARREL(u"barrelInStream");
    static const Symbol WITH_SPIDER(u"barrelWithSpider");
    // A barrel holding sticky burrs shows the spider picture.
    drawStreamSkeleton(canvas, m_contents == ChallengeLevel::STICKY_BURRS ? WITH_SPIDER : BARREL, m_clock, 0.65f);
}

// ---- log ----------------------------------------------------------------------------------------

void Log::update(float step) {
    StreamObject::update(step);
    // The roll turns 180 degrees a second about x in renderBody.
    m_roll += 180.0f * step;
}

Symbol Log::typeName() const {
    static const Symbol NAME(u"log");
    return NAME;
}

void Log::setSpan(std::uint32_t span) { m_span = std::min(span, MOST_SPAN); }

void Log::read(const bang::Dictionary& dictionary) {
    static const Symbol SPAN(u"span");
    StreamObject::read(dictionary);
    float span = 0.0f;
    if (bang::lookup(dictionary, SPAN, bang::TYPE_NUM, span, STREAM_OBJECT_READER))
        setSpan(span >= 1.0f ? static_cast<std::uint32_t>(std::min(span, static_cast<float>(MOST_SPAN))) : 0u);
}

// These are half sizes: each span step is 64 long, so span 3 gives (96, 32, 32).
math::Vector3D Log::extents() const { return math::Vector3D(static_cast<float>(m_span) * 32.0f, 32.0f, 32.0f); }

void Log::smash(SmashRing& ring) {
    static const Symbol LOG_CONTACTED(u"logContacted");
    // Each ring reaches a log once: its id is recorded, and later smashes by the same ring are
    // ignored.
    if (m_ringsSeen.count(ring.id())) return;
    m_ringsSeen[ring.id()] = true;
    runScript(LOG_CONTACTED);
    hit(1.0f);
}

mesh::Mesh* Log::meshForSpan(std::uint32_t span) {
    span = std::min(span, MOST_SPAN);
    auto& meshes = logMeshes();
    // Meshes are shared by every log of a span for the whole process. A span is built on its first
    // request only.
    auto found = meshes.find(span);
    if (found != meshes.end()) return found->second.mesh.get();
    LogMesh& entry = meshes[span];
    mesh::MeshDefinition* definition =
        mesh::makeCylinder(mesh::MeshDefinition::KIND_NORMALS, 20, 1, 0.0f, 0.05f, 0.0f, static_cast<float>(span) * 0.3f, true);
    if (!definition) return nullptr;
    entry.definition.reset(definition);
    math::Quaternion turn;
    turn.setAxisAngle(math::Vector3D(0.0f, 0.0f, -1.0f), 90.0f);
    const math::Vector3D scale(32.0f, static_cast<float>(span) * 64.0f, 32.0f);
    for (std::uint32_t i = 0; i < definition->vertexCount(); ++i) {
        math::Vector3D& p = definition->position(i);
        // The cylinder is shifted by -0.5 in y, then scaled to radius 32 and length span * 64 (128
        // for span 2). Turning it 90 degrees about -z lays its length along x, matching extents().
        // Normals are turned too.
        p.y -= 0.5f;
        p = turn.rotate(math::Vector3D(p.x * scale.x, p.y * scale.y, p.z * scale.z));
        if (definition->hasNormals()) definition->normal(i) = turn.rotate(definition->normal(i));
    }
    entry.mesh = std::make_unique<mesh::Mesh>(definition);
    return entry.mesh.get();
}

// The number of spans that have a cached entry.
unsigned Log::meshCount() { return static_cast<unsigned>(logMeshes().size()); }

void Log::renderBody(video::Canvas& canvas) {
    static const Symbol MOSSY(u"logMossy");
    static const Symbol END(u"logEnd");
    mesh::Mesh* log = meshForSpan(m_span);
    KorveldDatabase* database = db();
    if (!log || !database) return;
    // The mesh outlives any one database: its pictures are the current one's.
    mesh::MeshDefinition* definition = log->definition();
    if (definition->partCount() > 0) definition->part(0)->setTexture(database->textureManager()->texture(MOSSY));
    if (definition->partCount() > 1) definition->part(1)->setTexture(database->textureManager()->texture(END));
    // The roll comes after the translation set up in render3D, so the log turns about its own
    // axis.
    canvas.rotateAxis(m_roll, math::Vector3D(1.0f, 0.0f, 0.0f));
    // The mesh is lit: a light shining down, for this drawing only.
    video::Light light;
    light.m_direction = math::Vector3D(0.0f, -1.0f, 0.0f);
    canvas.applyLight(light);
    log->render(canvas);
    // The light is removed right after this log's mesh, so nothing else drawn later is lit by it.
    canvas.unapplyLight(light);
}

void Log::renderShadow(video::Canvas& canvas) {
    static const Symbol BAND(u"rectangleSoft");
    const math::Vector3D e = extents();
    // For span 2 the band is 2 * (64 - 32 + 6) = 76 long and 64 wide.
    renderDot(canvas, BAND, math::Vector2D(2.0f * (e.x - e.z + 6.0f), 2.0f * e.z), math::Vector2D(1.0f, 1.0f));
}

// ---- sand dollar ---------------------------------------------------------------------------------

Symbol PickupSandDollar::typeName() const {
    static const Symbol NAME(u"sandDollar");
    return NAME;
}

void PickupSandDollar::update(float step) {
    StreamObject::update(step);
    m_clock += step;
    // A dollar is collected on the first update in which it floats. One made floating is collected
    // at once. A tossed one is collected when its second landing settles it.
    if (m_state == FLOATING) acquire();
}

void PickupSandDollar::acquire() {
    static const Symbol ACQUIRED(u"pickupSandDollarAcquired");
    // The GONE check keeps a dollar from scoring twice; each pickup adds 1 to the score.
    if (m_state == GONE) return;
    runScript(ACQUIRED);
    setState(GONE);
    if (StoneStacker* engine = currentEngine()) engine->addScore(1);
}

void PickupSandDollar::smash(SmashRing&) {
    if (m_state == FLOATING) acquire();
}

void PickupSandDollar::contact(StoneSmasher&) {
    if (m_state == FLOATING) acquire();
}

void PickupSandDollar::renderBody(video::Canvas& canvas) {
    static const Symbol COIN(u"sandDollar");
    KorveldDatabase* database = db();
    if (!database) return;
    Billboard3D coin(database, COIN);
    const float width = coin.size().x;
    const float factor = width > 0.0f ? 36.0f / width : 1.0f;
    // The coin, 36 units wide, turns once a second about y.
    canvas.rotateAxis(std::fmod(m_clock * 360.0f, 360.0f), math::Vector3D(0.0f, 1.0f, 0.0f));
    coin.setInitialScale(math::Vector2D(factor, factor));
    coin.render(canvas);
}

void PickupSandDollar::renderShadow(video::Canvas& canvas) {
    static const Symbol COIN(u"sandDollar");
    renderDot(canvas, COIN, math::Vector2D(36.0f, 36.0f), math::Vector2D(1.0f, 1.0f));
}

// ---- sticky burr -------------------------------------------------------------------------------------

Symbol StickyBurr::typeName() const {
    static const Symbol NAME(u"stickyBurr");
    return NAME;
}

void StickyBurr::update(float step) {
    StreamObject::update(step);
    m_clock += step;
}

void StickyBurr::smash(SmashRing&) {
    static const Symbol SMASHED(u"stickyBurrSmashed");
    // Smashing only runs the script; the burr stays in the river.
    if (m_state == FLOATING) runScript(SMASHED);
}

void StickyBurr::contact(StoneSmasher& smasher) {
    // Only a floating burr clings to the smasher on contact.
    if (m_state == FLOATING) smasher.attachBurr(*this);
}

void StickyBurr::renderBody(video::Canvas& canvas) {
    static const Symbol STANDING(u"spiderRedStanding");
    static const Symbol SKITTERING(u"spiderRedSkittering");
    // Standing while floating, skittering in any other state.
    drawStreamSkeleton(canvas, m_state == FLOATING ? STANDING : SKITTERING, m_clock, 1.0f);
}

void StickyBurr::renderShadow(video::Canvas& canvas) {
    static const Symbol DOT(u"dot");
    renderDot(canvas, DOT, math::Vector2D(64.0f, 64.0f), math::Vector2D(1.0f, 1.0f));
}

// ---- chest ------------------------------------------------------------------------------------------------

Symbol Chest::typeName() const {
    static const Symbol NAME(u"chest");
    return NAME;
}

void Chest::update(float step) {
    static const Symbol CRACKING(u"chestCracking");
    StreamObject::update(step);
    if (m_state == GONE) return;
    m_clock += step;
    ChallengeLevel* level = currentChallengeLevel();
    // The first update within CRACKING_DISTANCE of the falls puts the level into FINISHING, runs
    // the script and restarts the clock.
    if (!m_cracking && position().z > -CRACKING_DISTANCE) {
        if (level) level->setState(ChallengeLevel::FINISHING);
        runScript(CRACKING);
        m_cracking = true;
        m_clock = 0.0f;
    }
    // Three seconds after cracking, while the level is still finishing, it becomes complete.
    if (level && level->state() == ChallengeLevel::FINISHING && m_clock >= 3.0f) level->setState(ChallengeLevel::COMPLETE);
}

void Chest::renderBody(video::Canvas& canvas) {
    static const Symbol CHEST(u"streamChest");
    static const Symbol CRACKING(u"streamChestCracking");
    KorveldDatabase* database = db();
    const Symbol name = m_cracking ? CRACKING : CHEST;
    animation::Skeleton* skeleton = database ? database->skeletonManager()->skeleton(name) : nullptr;
    float scale = 1.0f;
    if (skeleton) {
        skeleton->pose(m_clock);
        const math::Rectangle box = skeleton->bounds();
        // The skeleton is scaled to 128 units wide from its bounds at the current pose. A missing
        // skeleton keeps scale 1 and draws nothing.
        if (box.m_w > 0.0f) scale = 128.0f / box.m_w;
    }
    drawStreamSkeleton(canvas, name, m_clock, scale);
}

void Chest::renderShadow(video::Canvas& canvas) {
    static const Symbol DOT(u"dot");
    renderDot(canvas, DOT, math::Vector2D(128.0f, 128.0f), math::Vector2D(1.0f, 1.0f));
}

StreamObject* makeStreamObject(Symbol type) {
    static const Symbol STONE(u"stone");
    static const Symbol BARREL(u"barrel");
    static const Symbol LOG(u"log");
    static const Symbol CHEST(u"chest");
    if (type == STONE) return new BlockerStone();
    if (type == BARREL) return new Barrel();
    if (type == LOG) return new Log();
    if (type == CHEST) return new Chest();
    // Only these four type names make an object. Any other gives null, which Stream::read skips.
    return nullptr;
}

}  // namespace stoneStacker
