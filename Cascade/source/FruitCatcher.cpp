/*
 * Drives the critter below the board. A definition read from a script dictionary picks the type
 * and the skeletons, then builds either a plain catcher or a chameleon. Each update advances a
 * state machine whose walk target is pathX of the level's progress, and onFed moves the critter
 * into an eating state. Falling pieces register through addIncoming and removeIncoming, and the
 * destructor tells every piece still listed to forget the catcher. The chameleon adds a tongue
 * that eats the one landed piece it tracks, then eases its skin toward that fruit's colour.
 */
#include "Cascade/source/FruitCatcher.h"

#include "Cascade/source/Cascade.h"
#include "Cascade/source/CascadeLevel.h"
#include "Cascade/source/FallingPiece.h"
#include "Cascade/source/Pickup.h"
#include "Cascade/source/PieceKinds.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "math/Matrix.h"
#include "math/Rectangle.h"
#include "texture/TextureManager.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"
#include "video/Canvas.h"

namespace cascade {

namespace {

// Multiplied by the catcher's own scale in both render and renderGoal to size the skeletons on the
// canvas.
constexpr float CATCHER_SCALE = 0.0313f;
// The chameleon's skin moves this much a channel each update.
constexpr float SKIN_STEP = 0.02f;
// Seconds into its meal at which the tongue has taken the fruit.
constexpr float TONGUE_TAKES = 0.64f;

// Passed to every dictionary lookup of the definition as the reader's name.
const char16_t* const CATCHER_READER = u"cascade::FruitCatcherDefinition";

// A function-local static, built on first call; shared by Chameleon::eat and Chameleon::render so
// both use the same eating skeleton.
const Symbol& chameleonEat() {
    static const Symbol name(u"chameleonEat01Compressed");
    return name;
}

// The colour's red, green, blue and alpha.
void channelsOf(const Color& colour, float out[4]) {
    // Any channel that is missing or is not a number reads as 1, so a colour whose token is not an
    // array gives 1, 1, 1, 1.
    const bang::Token array = colour.toArray();
    for (unsigned i = 0; i < 4; ++i)
        out[i] = array.type() == bang::TYPE_ARRAY && i < array.array().size() &&
                         array.array().get(i).type() == bang::TYPE_NUM
                     ? array.array().get(i).number()
                     : 1.0f;
}

// Moves one SKIN_STEP toward the target and snaps onto it once within a step: 0.6 toward 1.0 gives
// 0.62, while 0.99 toward 1.0 gives 1.0.
float stepToward(float value, float target) {
    if (value < target - SKIN_STEP) return value + SKIN_STEP;
    if (value > target + SKIN_STEP) return value - SKIN_STEP;
    return target;
}

}  // namespace

// ---- definition ---------------------------------------------------------------------------------------

FruitCatcherDefinition::FruitCatcherDefinition(const bang::Dictionary& dictionary) : m_typeName(Symbol::empty()) {
    static const Symbol TYPE(u"type");
    static const Symbol SKELETON_TABLE(u"skeletonTable");
    static const Symbol DEFAULT_SCALE(u"defaultScale");
    static const Symbol DEFAULT_CATCH_OFFSET(u"defaultCatchOffset");
    static const Symbol TYPES[4] = {Symbol(u"kiwi"), Symbol(u"chameleon"), Symbol(u"gecko"), Symbol(u"tortoise")};
    bang::lookup(dictionary, TYPE, bang::TYPE_SYMBOL, m_typeName, CATCHER_READER);
    // A name matching none of the four leaves m_type at OTHER, which createCatcher treats like any
    // non-chameleon type.
    for (int i = 0; i < 4; ++i)
        if (m_typeName == TYPES[i]) m_type = i;
    bang::Dictionary table;
    // Without a "skeletonTable" dictionary the table stays default-constructed.
    if (bang::lookup(dictionary, SKELETON_TABLE, bang::TYPE_DICT, table, CATCHER_READER))
        m_skeletonTable = animation::SkeletonTable(table);
    bang::lookup(dictionary, DEFAULT_SCALE, bang::TYPE_NUM, m_defaultScale, CATCHER_READER);
    bang::lookup(dictionary, DEFAULT_CATCH_OFFSET, bang::TYPE_ARRAY, m_defaultCatchOffset, CATCHER_READER);
}

std::unique_ptr<FruitCatcher> FruitCatcherDefinition::createCatcher(Level& level) const {
    // Only the chameleon type gets the subclass; kiwi, gecko, tortoise and unrecognised types all
    // get the base catcher.
    if (m_type == CHAMELEON) return std::make_unique<Chameleon>(*this, level);
    return std::make_unique<FruitCatcher>(*this, level);
}

// ---- fruit catcher ------------------------------------------------------------------------------------------

FruitCatcher::FruitCatcher(const FruitCatcherDefinition& definition, Level& level)
    : m_definition(definition),
      m_level(level),
      m_scale(definition.defaultScale()),
      m_catchOffset(definition.defaultCatchOffset()),
      m_flag(8, 8, math::Vector3D(10.0f, 10.0f, 10.0f)) {
    static const Symbol IDLE(u"idle");
    // The flag cloth gets a texture only when a database is available.
    if (KorveldDatabase* database = db()) m_flag.setTexture(database->textureManager()->texture(Symbol(u"flag")));
    // Gravity mostly along +x keeps the cloth streaming sideways from the pole; gusts are drawn
    // from these ranges, and the interval is fixed because both ends of its range are equal.
    m_flag.setGravity(math::Vector3D(100.0f, -10.0f, 0.0f));
    m_flag.setGustForceXRange(math::FloatRange(0.0f, 100.0f));
    m_flag.setGustForceYRange(math::FloatRange(0.0f, 10.0f));
    m_flag.setGustForceZRange(math::FloatRange(-10.0f, 10.0f));
    m_flag.setGustDurationRange(math::FloatRange(0.5f, 2.0f));
    m_flag.setGustIntervalRange(math::FloatRange(0.3f, 0.3f));
    // The pole offset is the idle skeleton's right edge at time 0 and stays 0 without an idle
    // skeleton; pathX subtracts it so the path ends before the pole.
    if (animation::Skeleton* idle = Pickup::skeletonNamed(skeletonOf(IDLE))) {
        idle->pose(0.0f);
        m_flagPoleOffset = idle->bounds().right();
    }
}

FruitCatcher::~FruitCatcher() {
    // Each piece still in flight toward this catcher drops its pointer to it, so none is left
    // pointing at a destroyed catcher.
    for (FallingPiece* piece : m_incoming) piece->forgetCatcher(this);
}

Symbol FruitCatcher::skeletonOf(Symbol action) const { return m_definition.skeletonTable().skeleton(action); }

Symbol FruitCatcher::stateSkeleton() const {
    // Indexed by State: TO_GOAL reuses the walk skeleton, and any state outside 0 to 6 draws idle.
    static const Symbol ACTIONS[7] = {Symbol(u"idle"),      Symbol(u"walk"),      Symbol(u"eat"),
                                      Symbol(u"walkEat"),   Symbol(u"walk"),      Symbol(u"celebrate"),
                                      Symbol(u"defeat")};
    return skeletonOf(ACTIONS[m_state < 0 || m_state > 6 ? 0 : m_state]);
}

void FruitCatcher::setState(int state) {
    // Re-setting the current state is a no-op, so its animation time is not restarted.
    if (state == m_state) return;
    m_state = state;
    m_timeInState = 0.0f;
}

float FruitCatcher::pathX(float fraction) const {
    // Fraction 0 maps to screen x 40 and 1 to 700 minus the pole offset. With an offset of 60, 0.5
    // gives 40 + 0.5 × 600 = 340, and the 1.25 used past the flag gives 790.
    const float screenX = 40.0f + fraction * (700.0f - m_flagPoleOffset - 40.0f);
    // Only the x of the world point at screen y 7 is kept; the catcher's y is set once when it is
    // made.
    return m_level.cascade().screenToWorld(screenX, 7.0f).x;
}

bool FruitCatcher::isAtTarget() const {
    const float d = m_position.x - pathX(m_level.progress());
    // Within 0.01 board units on either side counts as arrived.
    return d < 0.01f && d > -0.01f;
}

// The move is clamped to plus or minus `most`. The result is true when the move just taken was
// under 0.01, matching isAtTarget, so it is also true when already there: target 5 from 4.995 with
// most 0.05 steps 0.005 and returns true.
bool FruitCatcher::walkToward(float x, float most) {
    float step = x - m_position.x;
    if (step > most) step = most;
    if (step < -most) step = -most;
    m_position.x += step;
    return step * step < 0.0001f;
}

void FruitCatcher::update(float step) {
    m_timeInState += step;
    m_totalTime += step;
    // The cloth is simulated in every state, not only near the goal.
    m_flag.update(step);
    const float progress = m_level.progress();
    switch (m_state) {
    case IDLE:
        // Nothing more to eat (a goal already met): it sets off for the flag.
        if (progress >= 1.0f && mayWalkOn()) setState(WALKING);
        break;
    case WALKING:
    case WALKING_EATING:
        // Speed times the step caps each move, so a 0.02 s update at WALK_SPEED moves at most
        // 0.06. On arrival the catcher either heads for the flag or rests, and
        // walking-while-eating reverts to plain walking once the walkEat animation's length has
        // passed.
        if (walkToward(pathX(progress), WALK_SPEED * step))
            setState(progress >= 1.0f ? TO_GOAL : IDLE);
        else if (m_state == WALKING_EATING && m_timeInState > walkEatDuration())
            setState(WALKING);
        break;
    case EATING:
        // Progress may have moved on during the meal, so it walks on unless it is still at its
        // target.
        if (m_timeInState > eatDuration()) setState(isAtTarget() ? IDLE : WALKING);
        break;
    case TO_GOAL:
        // Flag time runs only from TO_GOAL onward, so the goal skeleton stays posed at 0 until
        // then.
        m_flagTime += step;
        // It walks past the flag to fraction 1.25 at GOAL_SPEED, twice the walking speed.
        if (walkToward(pathX(1.25f), GOAL_SPEED * step)) setState(CELEBRATING);
        break;
    case CELEBRATING:
        m_flagTime += step;
        break;
    default:
        break;
    }
}

void FruitCatcher::onFed(int colour) {
    // The coach is told of every fruit, but only IDLE and WALKING change state; a fruit arriving
    // during a meal or on the way to the goal does not restart anything.
    m_level.coach().critterFed();
    if (m_state == IDLE)
        setState(isAtTarget() ? EATING : WALKING_EATING);
    else if (m_state == WALKING)
        setState(WALKING_EATING);
}

// The base catcher ignores which piece it is: every fruit goes to the position plus the catch
// offset.
math::Vector2D FruitCatcher::catchPoint(const FallingPiece& piece) const { return m_position + m_catchOffset; }

void FruitCatcher::addIncoming(FallingPiece& piece) { m_incoming.push_back(&piece); }

// Swaps the found entry with the last and pops it, so the order of m_incoming is not kept; only
// the first match goes, and a piece that is not listed is ignored.
void FruitCatcher::removeIncoming(FallingPiece& piece) {
    for (std::size_t i = 0; i < m_incoming.size(); ++i)
        if (m_incoming[i] == &piece) {
            m_incoming[i] = m_incoming.back();
            m_incoming.pop_back();
            return;
        }
}

float FruitCatcher::eatDuration() const {
    static const Symbol EAT(u"eat");
    animation::Skeleton* skeleton = Pickup::skeletonNamed(skeletonOf(EAT));
    // Without an eat skeleton the duration is 0, so EATING ends on the very next update.
    return skeleton ? skeleton->duration() : 0.0f;
}

float FruitCatcher::walkEatDuration() const {
    static const Symbol WALK_EAT(u"walkEat");
    animation::Skeleton* skeleton = Pickup::skeletonNamed(skeletonOf(WALK_EAT));
    // Likewise 0 without a walkEat skeleton, which drops WALKING_EATING back to WALKING on the
    // next update.
    return skeleton ? skeleton->duration() : 0.0f;
}

void FruitCatcher::render(video::Canvas& canvas) {
    canvas.pushMatrix();
    canvas.translateXY(m_position.x, m_position.y);
    canvas.scaleXY(m_scale * CATCHER_SCALE, m_scale * CATCHER_SCALE);
    // The state's skeleton is drawn at the time spent in the state, so every state change starts
    // its animation from the beginning.
    Pickup::drawSkeleton(canvas, stateSkeleton(), m_timeInState, 1.0f);
    canvas.popMatrix();
}

void FruitCatcher::renderGoal(video::Canvas& canvas) {
    static const Symbol GOAL(u"cascadeGoal");
    static const Symbol FLAG(u"flag");
    canvas.pushMatrix();
    canvas.translateXY(pathX(1.0f), m_position.y);
    canvas.scaleXY(m_scale * CATCHER_SCALE, m_scale * CATCHER_SCALE);
    // Applied after scaling, so the pole offset is in skeleton units, the same units in which it
    // was measured.
    canvas.translateXY(m_flagPoleOffset, 0.0f);
    if (animation::Skeleton* goal = Pickup::skeletonNamed(GOAL)) {
        goal->pose(m_flagTime);
        goal->render(canvas);
        if (const animation::Node* flag = goal->node(FLAG)) {
            // The cloth hangs from the origin of the goal's "flag" node, transformed by that
            // node's matrix; without such a node no cloth is drawn.
            const math::Vector2D at = flag->matrix().transformPoint(math::Vector2D(0.0f, 0.0f));
            canvas.translateXY(at.x, at.y);
            m_flag.render(canvas);
        }
    }
    canvas.popMatrix();
}

// ---- chameleon ---------------------------------------------------------------------------------------------------

Chameleon::Chameleon(const FruitCatcherDefinition& definition, Level& level) : FruitCatcher(definition, level) {}

void Chameleon::update(float step) {
    // The base state machine runs first, so the meal and tracking checks below see this update's
    // state.
    FruitCatcher::update(step);
    float skin[4];
    float target[4];
    channelsOf(m_skin, skin);
    channelsOf(m_targetSkin, target);
    // Only red, green and blue ease toward the target; alpha keeps the current skin's value.
    m_skin = Color(stepToward(skin[0], target[0]), stepToward(skin[1], target[1]), stepToward(skin[2], target[2]),
                   skin[3]);
    // While a meal runs, eat() takes over and no new piece is considered.
    if (m_eatenColour != NOT_EATING) {
        eat();
        return;
    }
    // A meal starts only for the tracked piece once it has landed, and only while the catcher is
    // idle.
    if (!m_tracked || m_tracked->state() != FallingPiece::LANDED || m_state != IDLE) return;
    const math::Vector2D tongue = tongueOrigin();
    const float dx = m_tracked->position().x - tongue.x;
    const float dy = m_tracked->position().y - tongue.y;
    // The piece must be within 7 units of the tongue origin, compared squared: dx 3 and dy 6 give
    // 45, under 49, so it is eaten.
    if (dx * dx + dy * dy > 49.0f) return;
    m_eatenColour = m_tracked->colour();
    // Time is reset directly, not through setState, so the state stays IDLE through the meal;
    // mayWalkOn stops it from setting off meanwhile.
    m_timeInState = 0.0f;
    m_tracked->setCatchable(false);
}

void Chameleon::eat() {
    // The meal has two phases: at TONGUE_TAKES the piece is released and set DONE, and at the end
    // of the eat animation the skin target changes and the meal ends. Clearing m_tracked first
    // makes render draw the fruit on the tongue tip from then on.
    if (m_tracked && m_timeInState >= TONGUE_TAKES) {
        FallingPiece* eaten = m_tracked;
        m_tracked = nullptr;
        eaten->setState(FallingPiece::DONE);
        return;
    }
    animation::Skeleton* skeleton = Pickup::skeletonNamed(chameleonEat());
    // Without the eat skeleton the duration is 0, and the meal ends on the update after the fruit
    // is taken.
    if (m_timeInState < (skeleton ? skeleton->duration() : 0.0f)) return;
    m_targetSkin = colourValue(m_eatenColour);
    m_eatenColour = NOT_EATING;
    setState(isAtTarget() ? IDLE : WALKING);
}

math::Vector2D Chameleon::catchPoint(const FallingPiece& piece) const {
    // Only the tracked piece flies to the tongue; every other piece goes to the base catch point.
    return &piece == m_tracked ? tongueOrigin() : FruitCatcher::catchPoint(piece);
}

void Chameleon::onFed(int colour) {
    // A fruit fed during a meal is ignored entirely, and the coach is not told of it.
    if (m_eatenColour != NOT_EATING) return;
    FruitCatcher::onFed(colour);
    m_targetSkin = colourValue(colour);
}

void Chameleon::addIncoming(FallingPiece& piece) {
    FruitCatcher::addIncoming(piece);
    // Only the first piece is tracked; if it is removed, nothing is tracked until the next
    // addIncoming, even if other pieces are still listed.
    if (!m_tracked) m_tracked = &piece;
}

void Chameleon::removeIncoming(FallingPiece& piece) {
    FruitCatcher::removeIncoming(piece);
    if (m_tracked == &piece) m_tracked = nullptr;
}

void Chameleon::render(video::Canvas& canvas) {
    static const Symbol TONGUE_TIP(u"tongueTip");
    static const Symbol PLAIN[3] = {Symbol(u"chameleonBumps"), Symbol(u"eye"), Symbol(u"tongue")};
    static const Symbol FRUITS[8] = {Symbol(u"fruitStrawberry"),     Symbol(u"fruitWatermelon"),
                                     Symbol(u"fruitBerryBlue"),      Symbol(u"bananas"),
                                     Symbol(u"fruitStarfruitSlice"), Symbol(u"fruitPomegranate"),
                                     Symbol(u"coconutHalf"),         Symbol(u"fruitPapayaSlice")};
    const bool eating = m_eatenColour != NOT_EATING;
    // During a meal the eating skeleton is posed from the time reset when the meal began.
    animation::Skeleton* skeleton = Pickup::skeletonNamed(eating ? chameleonEat() : stateSkeleton());
    if (!skeleton) return;
    canvas.pushMatrix();
    canvas.translateXY(m_position.x, m_position.y);
    canvas.scaleXY(m_scale * CATCHER_SCALE, m_scale * CATCHER_SCALE);
    skeleton->pose(m_timeInState);
    KorveldDatabase* database = db();
    for (animation::Node* node : skeleton->renderList()) {
        const Symbol name = node->name();
        // Bumps, eye and tongue keep their own colours; every other node is tinted by the skin
        // below.
        if (name == PLAIN[0] || name == PLAIN[1] || name == PLAIN[2]) {
            node->render(canvas);
            continue;
        }
        // The eaten fruit's billboard shows on the tongue tip only after the piece has been taken,
        // and only for a colour checked against FRUIT_COLOURS before FRUITS is indexed.
        if (name == TONGUE_TIP && eating && !m_tracked && m_eatenColour >= 0 && m_eatenColour < FRUIT_COLOURS &&
            database) {
            // The override holds for this drawing only: it is set before each.
            node->setOverride(database->billboard2DManager()->billboard(FRUITS[m_eatenColour]));
            node->render(canvas);
            continue;
        }
        // The tint is pushed and popped around each node so it does not carry over to the untinted
        // nodes.
        canvas.pushColor();
        canvas.multiplyColor(m_skin);
        node->render(canvas);
        canvas.popColor();
    }
    canvas.popMatrix();
}

}  // namespace cascade
