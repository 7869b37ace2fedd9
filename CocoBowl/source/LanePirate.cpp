/*
 * Runs the pirate-ship lane. A chick swings a sword at the coconut, and two cannons and a rooster
 * react to strikes and spares. Each frame has a chick configuration read from
 * "chickConfigurations". resetForFrame drops the old chick and, when the current frame's
 * configuration is active, builds a new one and calls createSword. createSword registers the chick
 * as a listener on its sword capsule and adds the capsule to the world. The chick cycles idle,
 * raise, slice, stuck and retrieve, and each update moves the capsule to the "sword" node of the
 * current animation. A contact during the slice marks the coconut sliced and switches it off. The
 * deck is static boxes, a kill area over the hold and two capsule posts.
 */
#include "CocoBowl/source/LanePirate.h"

#include "CocoBowl/source/AreaInfluence.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/LaneBlock.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "math/Capsule.h"
#include "math/Random.h"
#include "physics/Box.h"
#include "physics/Capsule.h"
#include "physics/StructureWorld.h"
#include "sceneItems/CreatureSupport.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace cocoBowl {

namespace {

const char16_t* const CHICK_READER = u"cocoBowl::ChickConfiguration::read";

const Symbol& chickAnimation(std::int32_t state) {
    static const Symbol NAMES[6] = {Symbol(u"chickSwordIdle"),        Symbol(u"chickSwordRaise"),
                                    Symbol(u"chickSwordSlice"),       Symbol(u"chickSwordStuckMissed"),
                                    Symbol(u"chickSwordStuckHit"),    Symbol(u"chickSwordRetrieve")};
    // Indexed by the chick's state number; anything outside 0 to 5 falls back to the first name.
    return NAMES[state >= 0 && state < 6 ? state : 0];
}

bool readFlag(const bang::Dictionary& dictionary, const char16_t* key, bool& flag) {
    static const Symbol FALSE_WORD(u"false");
    Symbol word;
    if (!bang::lookup(dictionary, Symbol(key), bang::TYPE_SYMBOL, word, CHICK_READER)) return false;
    // A missing key leaves the flag untouched and returns false; any symbol other than "false"
    // sets it true.
    flag = word != FALSE_WORD;
    return true;
}

}  // namespace

// ---- a chick's configuration -------------------------------------------------------------------------------------

void ChickConfiguration::read(const bang::Dictionary& dictionary) {
    readFlag(dictionary, u"active", m_active);
    readFlag(dictionary, u"facesRight", m_facesRight);
    bang::Array range;
    // The range is taken only when it has at least two entries and both are numbers; otherwise the
    // old range stays.
    if (bang::lookup(dictionary, Symbol(u"idleDurationRange"), bang::TYPE_ARRAY, range, CHICK_READER) &&
        range.size() >= 2 && range.get(0).type() == bang::TYPE_NUM && range.get(1).type() == bang::TYPE_NUM)
        m_idleDurationRange = math::FloatRange(range.get(0).number(), range.get(1).number());
    math::Vector3D at;
    if (bang::lookup(dictionary, Symbol(u"position"), bang::TYPE_ARRAY, at, CHICK_READER)) m_position = at;
}

// ---- the chick -----------------------------------------------------------------------------------------------------

Chick::Chick(Level& level, const ChickConfiguration& configuration) : m_level(level), m_configuration(configuration) {
    m_position = configuration.position();
    // Entering the idle state is what draws the first idle duration.
    setState(IDLE);
}

// The sword capsule was added to the world, so it is taken out before the chick goes.
Chick::~Chick() { removeSword(); }

void Chick::setAnimation(Symbol name) {
    // Setting the same animation again keeps its time running.
    if (name == m_animation) return;
    m_animation = name;
    m_animationTime = 0.0f;
}

void Chick::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    setAnimation(chickAnimation(state));
    // A new random idle length is drawn at each return to idle.
    if (state == IDLE) m_idleDuration = m_configuration.m_idleDurationRange.random();
}

bool Chick::animationOver() const {
    animation::Skeleton* skeleton = game::creatureSkeleton(m_animation);
    // A missing skeleton counts as finished, so the state machine cannot stall on it.
    return !skeleton || skeleton->duration() < m_animationTime;
}

void Chick::update(float step) {
    m_stateTime += step;
    m_animationTime += step;
    switch (m_state) {
        case IDLE:
            if (m_stateTime > m_idleDuration) setState(RAISE);
            break;
        case RAISE:
            if (animationOver()) setState(SLICE);
            break;
        case SLICE:
            // contact switches the coconut off on a hit, so a still-active coconut after the slice
            // means a miss.
            if (animationOver()) setState(m_level.coconut().isActive() ? STUCK_MISSED : STUCK_HIT);
            break;
        case STUCK_MISSED:
        case STUCK_HIT:
            if (animationOver()) setState(RETRIEVE);
            break;
        case RETRIEVE:
            if (animationOver()) setState(IDLE);
            break;
        default:
            break;
    }
    // Reapplying the position each update makes updateSword follow the animation just advanced.
    setPosition(m_configuration.position());
}

void Chick::setPosition(const math::Vector3D& position) {
    m_position = position;
    updateSword();
}

void Chick::contact(physics::WorldGeometry&, physics::Structure3D& structure, unsigned atomIndex) {
    static const Symbol COCONUT_SLICED(u"coconutSliced");
    // Reacts only during the slice and only to atom 0 of the level's own structure.
    if (&structure != &m_level.structure() || m_state != SLICE || atomIndex != 0) return;
    Coconut& coconut = m_level.coconut();
    // The check plus setActive(false) means a slice fires the event once.
    if (!coconut.isActive()) return;
    coconut.raiseEvent(COCONUT_SLICED, true);
    coconut.setActive(false);
}

void Chick::createSword() {
    m_sword = std::make_unique<physics::Capsule>(math::Capsule(math::Vector3D(), math::Vector3D(60.0f, 5.0f, 0.0f), 10.0f));
    // The listener goes on before the capsule enters the world, so no contact is missed.
    m_sword->addListener(this);
    m_level.world().addGeometry(m_sword.get());
    setPosition(m_configuration.position());
}

void Chick::updateSword() {
    if (!m_sword) return;
    // The fallback segment is used when there is no skeleton or no "sword" node.
    math::Vector3D from(0.0f, 0.0f, 0.0f), to(120.0f, 10.0f, 0.0f);
    static const Symbol SWORD(u"sword");
    if (animation::Skeleton* skeleton = game::creatureSkeleton(m_animation)) {
        // Posing at the current time makes the node matrix match the drawn frame.
        skeleton->pose(m_animationTime);
        if (const animation::Node* node = skeleton->node(SWORD)) {
            from = node->matrix().transformPoint(from);
            to = node->matrix().transformPoint(to);
        }
    }
    const float mirror = m_configuration.m_facesRight ? 1.0f : -1.0f;
    auto place = [&](const math::Vector3D& p) {
        // Halves x and y to match the 0.5 scale of render3D and mirrors x for a left-facing chick.
        // Example: a chick facing left with to = (120,10,0) puts the end at (x - 60, y + 5, z).
        return math::Vector3D(m_position.x + 0.5f * mirror * p.x, m_position.y + 0.5f * p.y, m_position.z + p.z);
    };
    m_sword->capsule.start = place(from);
    m_sword->capsule.end = place(to);
}

void Chick::removeSword() {
    if (!m_sword) return;
    m_level.world().removeGeometry(m_sword.get());
    m_sword.reset();
}

void Chick::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol SHADOW(u"shadow");
    // Drawn in the main pass and the shadow pass only.
    if (pass != Symbol::empty() && pass != SHADOW) return;
    animation::Skeleton* skeleton = game::creatureSkeleton(m_animation);
    if (!skeleton) return;
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    canvas.scale(0.5f, 0.5f, 1.0f);
    if (!m_configuration.m_facesRight) canvas.scale(-1.0f, 1.0f, 1.0f);
    skeleton->pose(m_animationTime);
    skeleton->render(canvas);
    canvas.popMatrix();
}

// ---- the lane ------------------------------------------------------------------------------------------------------

LanePirate::LanePirate(Level& level)
    : Lane(level), m_leftCannon(level.cocoBowl()), m_rightCannon(level.cocoBowl()), m_rooster(level.cocoBowl()) {
    // The cannons sit either side of the lane near the posts at z -240. The rooster stays inactive
    // until a strike wakes it.
    m_leftCannon.setAnimation(Symbol(u"cannonLeft"));
    m_leftCannon.setPosition(math::Vector3D(-180.0f, -90.0f, -240.0f));
    m_rightCannon.setAnimation(Symbol(u"cannonRight"));
    m_rightCannon.setPosition(math::Vector3D(170.0f, -90.0f, -240.0f));
    m_rooster.setAnimation(Symbol(u"roosterBonkedInHold"));
    m_rooster.setPosition(math::Vector3D(0.0f, -100.0f, -900.0f));
    m_rooster.setActive(false);
}

LanePirate::~LanePirate() { LanePirate::clearObjects(); }

Symbol LanePirate::typeName() const {
    static const Symbol name(u"pirate");
    return name;
}

void LanePirate::read(const bang::Dictionary& dictionary) {
    Lane::read(dictionary);
    bang::Array configurations;
    if (!bang::lookup(dictionary, Symbol(u"chickConfigurations"), bang::TYPE_ARRAY, configurations,
                      u"cocoBowl::LanePirate::read"))
        return;
    // Entries past FRAME_CONFIGURATIONS and non-dictionary entries are skipped. Each read only
    // overwrites the keys it finds.
    for (unsigned i = 0; i < configurations.size() && i < FRAME_CONFIGURATIONS; ++i)
        if (configurations.get(i).type() == bang::TYPE_DICT) m_configurations[i].read(configurations.get(i).dictionary());
}

void LanePirate::createScenery() {
    // The deck heights are measured from b, the bottom of the lane.
    const float b = -height();
    struct Shape {
        math::Vector3D half, at;
    };
    const Shape boxes[] = {
        {{650, 40, 10}, {-300, b + 40, -1560}},  {{1200, 100, 250}, {0, b - 100, -1300}},
        {{400, 100, 200}, {-520, b - 100, -850}}, {{400, 100, 200}, {520, b - 100, -850}},
        {{800, 100, 200}, {0, b - 100, -450}},    {{600, 15, 650}, {900, b + 15, -900}},
        {{600, 15, 650}, {950, b + 45, -900}},    {{200, 30, 10}, {-280, b + 30, -240}},
        {{200, 30, 10}, {280, b + 30, -240}},     {{50, 50, 50}, {-385, b + 50, -1260}},
        {{50, 50, 50}, {-280, b + 50, -1220}},    {{100, 50, 160}, {-330, b + 50, -1380}},
        {{60, 40, 60}, {300, b + 40, -1400}},
    };
    for (const Shape& shape : boxes) {
        auto* box = new physics::Box(math::Vector3D(), shape.half);
        box->transform.translation = shape.at;
        // The first crate stands turned on the deck.
        if (shape.at.x == -385.0f) {
            box->transform.axis = math::Vector3D(0.0f, -1.0f, 0.0f);
            box->transform.angle = 10.0f;
        }
        addGeometry(box);
    }
    // Anything entering the box beneath the deck at z -850 is caught by the kill area.
    auto* hold = new physics::Box(math::Vector3D(), math::Vector3D(120.0f, 100.0f, 200.0f));
    hold->transform.translation = math::Vector3D(0.0f, -300.0f, -850.0f);
    addArea(std::make_unique<KillAreaInfluence>(m_level, hold));
    for (const float x : {-190.0f, 190.0f}) {
        // Upright posts 70 units long and radius 15 at x ±190, beside the cannons.
        auto* post = new physics::Capsule(math::Capsule(math::Vector3D(), math::Vector3D(0.0f, 0.0f, 70.0f), 15.0f));
        post->transform.translation = math::Vector3D(x, -90.0f, -240.0f);
        addGeometry(post);
    }
}

void LanePirate::resetGeometry() {
    deleteBlocks();
    const math::Vector3D size = dimensions();
    // One block spans the lane's width and height and its length plus 100.
    auto block = std::make_unique<LaneBlock>(m_level.world(), chunkDefinitionOrLast(0),
                                             math::Vector3D(size.x / 2.0f, size.y / 2.0f, (size.z + 100.0f) / 2.0f),
                                             math::Vector3D(1.0f, 1.0f, 6.0f));
    // The centre places the top face at y 0 and the block from z 100 back to -size.z; only the top
    // face is shown.
    block->setPosition(math::Vector3D(0.0f, -size.y / 2.0f, -(size.z - 100.0f) / 2.0f));
    block->setFaceMask(LaneBlock::FACE_TOP);
    addBlock(std::move(block));
}

void LanePirate::dropChick() { m_chick.reset(); }

void LanePirate::resetForFrame() {
    Lane::resetForFrame();
    dropChick();
    // A negative frame is clamped to 0.
    const unsigned frame = static_cast<unsigned>(std::max(0, m_level.scoreSheet().currentFrame()));
    const ChickConfiguration& configuration = chickConfiguration(frame);
    if (!configuration.m_active) return;
    m_chick = std::make_unique<Chick>(m_level, configuration);
    // The sword is made only after the chick exists, since createSword registers the chick as its
    // listener.
    m_chick->createSword();
}

void LanePirate::clearObjects() {
    dropChick();
    // The chick and its sword go before the base clears the rest.
    Lane::clearObjects();
}

void LanePirate::update(float step) {
    Lane::update(step);
    if (m_chick) m_chick->update(step);
    for (Character* character : {&m_leftCannon, &m_rightCannon, &m_rooster}) character->update(step);
}

void LanePirate::queueRenderables() {
    Lane::queueRenderables();
    if (m_chick) m_level.queueByDepth(*m_chick);
    for (Character* character : {&m_leftCannon, &m_rightCannon, &m_rooster}) m_level.queueByDepth(*character);
}

void LanePirate::fire(Character& cannon, const char16_t* animation) {
    cannon.raiseEvent(Symbol(u"cannonFire"), true);
    cannon.setAnimation(Symbol(animation));
    // Zeroing the time restarts the fire animation even when it was already set.
    cannon.setTime(0.0f);
}

void LanePirate::onStrike() {
    fire(m_leftCannon, u"cannonLeftFire");
    fire(m_rightCannon, u"cannonRightFire");
    // Three strikes in ten, on average, also wake the rooster with its bonk event.
    if (math::randomFloat(0.0f, 1.0f) < 0.3f) {
        m_rooster.setActive(true);
        m_rooster.setAnimation(Symbol(u"roosterBonkedInHold"));
        m_rooster.setTime(0.0f);
        m_rooster.raiseEvent(Symbol(u"dodgerBonked"), true);
    }
}

void LanePirate::onSpare() {
    // The parity of a random number picks which single cannon fires.
    if (math::random() % 2 == 1)
        fire(m_rightCannon, u"cannonRightFire");
    else
        fire(m_leftCannon, u"cannonLeftFire");
}

}  // namespace cocoBowl
