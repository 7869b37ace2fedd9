// item::ItemPet: the definition, the states, the choice of the next state,
// growth, the reactions and the saved form (the moving states are in
// item/ItemPetMovement.cpp).

#include "item/ItemPet.h"

#include <algorithm>
#include <cmath>

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/Array.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "interaction/Director.h"
#include "interaction/Interaction.h"
#include "item/ItemPicture.h"
#include "math/Random.h"
#include "minigame/WeightedTable.h"
#include "misc/Log.h"
#include "video/Canvas.h"

namespace item {

namespace {

// Whether the current island's director lets pets be carried (the turtle
// hatching quest's does); none without a director.
bool petsMayBeCarried() {
    // With no director, pets cannot be carried; onClick and isPickUpable both rely on this.
    interaction::Director* director = interaction::Interaction::director();
    return director && director->petsCanBeCarried();
}

const char16_t* const PET_DEFINITION_READER = u"item::ItemPetDefinition::read";
const char16_t* const PET_READER = u"item::ItemPet::read";

// A symbol counts as named when it has text with at least one character.
bool isNamedSymbol(Symbol name) { return name.text() && name.text()[0]; }

// The keys are function-local statics, built once on first call and shared by read and write.
const Symbol& petStateKey() {
    static const Symbol key(u"state");
    return key;
}
const Symbol& petLevelKey() {
    static const Symbol key(u"level");
    return key;
}
const Symbol (&petPointKeys())[3] {
    static const Symbol keys[3] = {Symbol(u"eatPoints"), Symbol(u"sleepPoints"), Symbol(u"playPoints")};
    return keys;
}

// Appends one Behavior for each dictionary in the array under key. A missing array adds nothing,
// and elements that are not dictionaries are logged and skipped. Without "durationRange" a
// behavior stays unranged, and playBehavior then times it by the length of its animation.
void readPetBehaviors(const bang::Dictionary& level, const char16_t* key, std::vector<ItemPetDefinition::Behavior>& out) {
    static const Symbol skeletonKey(u"skeleton");
    static const Symbol rangeKey(u"durationRange");
    bang::Array elements;
    if (!bang::lookup(level, Symbol(key), bang::TYPE_ARRAY, elements, PET_DEFINITION_READER)) return;
    for (unsigned i = 0; i < elements.size(); ++i) {
        const bang::Token& element = elements.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"%s: a \"%s\" element is no dictionary", PET_DEFINITION_READER, key);
            continue;
        }
        ItemPetDefinition::Behavior behavior;
        bang::lookup(element.dictionary(), skeletonKey, bang::TYPE_SYMBOL, behavior.action, PET_DEFINITION_READER);
        math::Vector2D range;
        // The two numbers become the minimum (x) and the maximum (y) of the random duration.
        if (bang::lookup(element.dictionary(), rangeKey, bang::TYPE_ARRAY, range, PET_DEFINITION_READER)) {
            behavior.ranged = true;
            behavior.minimum = range.x;
            behavior.maximum = range.y;
        }
        out.push_back(behavior);
    }
}

void petWarning(int line, const char* function, const String& message) {
    error::warning(u"source/item/ItemPet.cpp", line, function, message, false);
}

}  // namespace

// ---- the definition ------------------------------------------------------------------------------------

void ItemPetDefinition::read(const bang::Dictionary& dictionary) {
    ItemDefinition::read(dictionary);
    bang::Dictionary tables;
    // A present "skeletons" entry clears the levels as well, so a dictionary with tables but no
    // "levels" leaves the pet with the single default level added below.
    if (bang::lookup(dictionary, Symbol(u"skeletons"), bang::TYPE_DICT, tables, PET_DEFINITION_READER)) {
        m_skeletonTables.clear();
        m_levels.clear();
        for (const auto& pair : tables) {
            if (pair.m_value.type() != bang::TYPE_DICT) {
                logReportf(u"%s: skeleton table '%s' is no dictionary", PET_DEFINITION_READER,
                           pair.m_key.toNonNullString().text());
                continue;
            }
            // Tables keep the dictionary's order; skeletonFor uses the first one whose name
            // matches.
            m_skeletonTables.push_back(NamedTable{pair.m_key, animation::SkeletonTable(pair.m_value.dictionary())});
        }
    }
    bang::Array levels;
    if (bang::lookup(dictionary, Symbol(u"levels"), bang::TYPE_ARRAY, levels, PET_DEFINITION_READER)) readLevels(levels);
    bang::lookup(dictionary, Symbol(u"favoriteFood"), bang::TYPE_SYMBOL, m_favoriteFood, PET_DEFINITION_READER);

    // After read, every definition has at least one level, even when the dictionary named none.
    if (m_levels.empty()) {
        petWarning(__LINE__, "item::ItemPetDefinition::read",
                   u"Pet '" + name().toNonNullString() + u"' has no levels; it gets one level of the defaults.");
        m_levels.emplace_back();
    }
    for (unsigned i = 0; i < m_levels.size(); ++i) {
        const Symbol table = m_levels[i].skeletonTable;
        const bool known = std::any_of(m_skeletonTables.begin(), m_skeletonTables.end(),
                                       [table](const NamedTable& named) { return named.name == table; });
        // An unknown table only warns; the level keeps that name, and skeletonFor then gives the
        // empty symbol for every action of that level.
        if (!known)
            petWarning(__LINE__, "item::ItemPetDefinition::read",
                       u"Pet '" + name().toNonNullString() + u"' level " + string::fromInt(static_cast<int>(i)) +
                           u" names no skeleton table ('" + table.toNonNullString() + u"').");
    }
}

void ItemPetDefinition::readLevels(const bang::Array& levels) {
    static const char16_t* const GOAL_KEYS[3] = {u"eatGoal", u"sleepGoal", u"playGoal"};
    m_levels.clear();
    // Elements that are not dictionaries are skipped, so later levels move down one index; the log
    // gives the element's position in the array.
    for (unsigned i = 0; i < levels.size(); ++i) {
        const bang::Token& element = levels.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"%s: \"levels\" element %u is no dictionary", PET_DEFINITION_READER, i);
            continue;
        }
        const bang::Dictionary& entry = element.dictionary();
        Level level;
        // Goal i lines up with need i and with the saved point keys, in the order eat, sleep,
        // play.
        for (int need = 0; need < 3; ++need)
            bang::lookup(entry, Symbol(GOAL_KEYS[need]), bang::TYPE_NUM, level.goals[need], PET_DEFINITION_READER);
        bang::lookup(entry, Symbol(u"walkSpeed"), bang::TYPE_NUM, level.walkSpeed, PET_DEFINITION_READER);
        bang::lookup(entry, Symbol(u"runSpeed"), bang::TYPE_NUM, level.runSpeed, PET_DEFINITION_READER);
        bang::lookup(entry, Symbol(u"skeletonTable"), bang::TYPE_SYMBOL, level.skeletonTable, PET_DEFINITION_READER);
        bang::lookup(entry, Symbol(u"scale"), bang::TYPE_NUM, level.scale, PET_DEFINITION_READER);
        bang::lookup(entry, Symbol(u"biteTime"), bang::TYPE_NUM, level.biteTime, PET_DEFINITION_READER);
        readPetBehaviors(entry, u"idleBehaviors", level.idleBehaviors);
        readPetBehaviors(entry, u"playBehaviors", level.playBehaviors);
        bang::lookup(entry, Symbol(u"displayName"), bang::TYPE_STRING, level.displayName, PET_DEFINITION_READER);
        m_levels.push_back(std::move(level));
    }
}

Item* ItemPetDefinition::createItem() { return new ItemPet(this); }

const ItemPetDefinition::Level& ItemPetDefinition::level(unsigned index) const {
    static const Level defaults;
    if (m_levels.empty()) return defaults;
    // Indices past the end give the last level: with 3 levels, index 7 gives level 2. An empty
    // list gives one shared default Level.
    return m_levels[std::min<std::size_t>(index, m_levels.size() - 1)];
}

// Finds the current level's table by name and asks it for the action's skeleton; when no table has
// that name, the result is the empty symbol.
Symbol ItemPetDefinition::skeletonFor(unsigned levelIndex, Symbol action) const {
    const Symbol table = level(levelIndex).skeletonTable;
    for (const NamedTable& named : m_skeletonTables)
        if (named.name == table) return named.table.skeleton(action);
    return Symbol::empty();
}

// ---- the pet ----------------------------------------------------------------------------------------------

ItemPet::ItemPet(ItemPetDefinition* definition) : Item(definition), m_petDefinition(definition) {
    // Each pet gets its own random noise origin and direction, and a frequency from 0.1 to 0.4.
    m_noiseOrigin.setRandomDirection();
    m_noiseDirection.setRandomDirection();
    m_noiseFrequency = math::randomFloat(0.1f, 0.4f);
    setState(IN_EGG);
    // When the random number is odd the pet starts facing left, with its heading turned to -x to
    // match.
    if (math::random() % 2 == 1) {
        setOrientation(LEFT);
        m_heading = math::Vector3D(-1.0f, 0.0f, 0.0f);
    }
}

Symbol ItemPet::stateName(std::int32_t state) {
    static const Symbol names[STATE_COUNT] = {
        Symbol(u"inEgg"),  Symbol(u"hatching"),  Symbol(u"idle"),  Symbol(u"wander"),
        Symbol(u"seekFood"), Symbol(u"eat"),     Symbol(u"seekSleep"), Symbol(u"sleep"),
        Symbol(u"wake"),   Symbol(u"play"),      Symbol(u"flock"), Symbol(u"grow"),
        Symbol(u"held"),   Symbol(u"plucked"),   Symbol(u"moveToBase"), Symbol(u"atBase"),
    };
    // The array follows the enum order, so each state is its own index; states outside the range
    // give the empty symbol.
    return state >= 0 && state < STATE_COUNT ? names[state] : Symbol::empty();
}

// Returns NO_STATE when no name matches, which read uses to reject a saved state.
std::int32_t ItemPet::stateNamed(Symbol name) {
    for (std::int32_t state = 0; state < STATE_COUNT; ++state)
        if (stateName(state) == name) return state;
    return NO_STATE;
}

void ItemPet::playAction(Symbol action) {
    const Symbol skeleton = m_petDefinition->skeletonFor(m_level, action);
    // When the level's table has no skeleton for the action, the current picture stays on.
    if (isNamedSymbol(skeleton)) setSkeleton(skeleton);
}

float ItemPet::actionDuration(Symbol action) const {
    const Symbol skeleton = m_petDefinition->skeletonFor(m_level, action);
    const animation::Skeleton* picture = ItemPicture::skeletonNamed(skeleton);
    // This is 0 when the skeleton is unknown, and a state timed by it then ends on the first
    // update whose time in state is above 0.
    return picture ? picture->duration() : 0.0f;
}

// ---- states -------------------------------------------------------------------------------------------------

void ItemPet::setState(std::int32_t state) {
    // Entering the current state again does nothing: its timer keeps running and enterState is not
    // called.
    if (state == m_state) return;
    m_state = state;
    // The timer is reset before enterState, so durations set there count from zero.
    m_timeInState = 0.0f;
    enterState();
}

void ItemPet::enterState() {
    // States that end on a timer set m_stateDuration here. IDLE and PLAY take theirs from the
    // chosen behavior, and MOVE_TO_BASE and AT_BASE leave it as it was.
    switch (m_state) {
        case IN_EGG:
            playAction(Symbol(u"inEgg"));
            break;
        case HATCHING:
            // The hatch script runs before the hatching picture starts.
            runScript(Symbol(u"hatch"), bang::Dictionary());
            playAction(Symbol(u"hatching"));
            m_stateDuration = actionDuration(Symbol(u"hatching"));
            break;
        case IDLE:
            playIdleBehavior();
            break;
        case WANDER:
            playAction(Symbol(u"walk"));
            pickRandomHeading();
            m_stateDuration = math::randomFloat(1.0f, 4.0f);
            break;
        case SEEK_FOOD:
            playAction(Symbol(u"stand"));
            m_stateDuration = 15.0f;
            break;
        case EAT:
            m_bitten = false;
            playAction(Symbol(u"eat"));
            m_stateDuration = actionDuration(Symbol(u"eat"));
            break;
        case SEEK_SLEEP:
            playAction(Symbol(u"stand"));
            m_stateDuration = math::randomFloat(4.0f, 10.0f);
            break;
        case SLEEP: {
            playAction(Symbol(u"sleep"));
            // With a 2-second sleep animation the draw lies in [2, 10); the min turns a draw of
            // exactly 10 into the value just below it.
            const float d = actionDuration(Symbol(u"sleep"));
            // [d, d + 8): the top end is never reached.
            m_stateDuration = std::min(math::randomFloat(d, d + 8.0f), std::nextafter(d + 8.0f, d));
            break;
        }
        case WAKE:
            playAction(Symbol(u"wake"));
            m_stateDuration = actionDuration(Symbol(u"wake"));
            break;
        case PLAY:
            // Each entry into PLAY adds one play point, before the behavior is picked.
            addPoints(NEED_PLAY, 1.0f);
            playPlayBehavior();
            break;
        case FLOCK:
            playAction(Symbol(u"stand"));
            pickRandomHeading();
            m_stateDuration = math::randomFloat(15.0f, 30.0f);
            break;
        case GROW:
            playAction(Symbol(u"grow"));
            m_stateDuration = actionDuration(Symbol(u"grow"));
            break;
        case HELD:
            playAction(Symbol(u"sleep"));
            // HELD and PLUCKED set no duration, since their updates do nothing and they end only
            // through calls from outside.
            m_stateDuration = 0.0f;
            break;
        case PLUCKED:
            playAction(Symbol(u"stand"));
            m_stateDuration = 0.0f;
            break;
        case MOVE_TO_BASE:
            playAction(Symbol(u"run"));
            break;
        case AT_BASE:
            playAction(Symbol(u"stand"));
            break;
        default:
            break;
    }
}

void ItemPet::playBehavior(const std::vector<ItemPetDefinition::Behavior>& behaviors) {
    // With no behaviors the duration is 0 and the picture stays as it was, so IDLE or PLAY ends on
    // the next update.
    if (behaviors.empty()) {
        m_stateDuration = 0.0f;
        return;
    }
    const ItemPetDefinition::Behavior& behavior =
        behaviors[static_cast<std::size_t>(math::random()) % behaviors.size()];
    playAction(behavior.action);
    m_stateDuration =
        behavior.ranged ? math::randomFloat(behavior.minimum, behavior.maximum) : actionDuration(behavior.action);
}

void ItemPet::playIdleBehavior() { playBehavior(currentLevel().idleBehaviors); }

void ItemPet::playPlayBehavior() { playBehavior(currentLevel().playBehaviors); }

bool ItemPet::canGrow() const {
    // The last level cannot grow: with 3 levels, m_level 2 gives 3 ≥ 3 and returns false. Below
    // that level, every need must have reached its goal.
    if (m_level + 1 >= m_petDefinition->levelCount()) return false;
    const ItemPetDefinition::Level& level = currentLevel();
    for (int need = 0; need < 3; ++need)
        if (m_points[need] < level.goals[need]) return false;
    return true;
}

bool ItemPet::neediestNeed(Need& need) const {
    const ItemPetDefinition::Level& level = currentLevel();
    // Starting at 1 means a need counts only while it is strictly below its goal, so when all
    // goals are met the result is false. On a tie the lower index is kept.
    float smallest = 1.0f;
    bool found = false;
    for (int index = 0; index < 3; ++index) {
        const float goal = level.goals[index];
        // A goal of 0 or less asks for nothing.
        const float fraction = goal > 0.0f ? std::clamp(m_points[index] / goal, 0.0f, 1.0f) : 1.0f;
        // With goals (10, 5, 0) and points (4, 5, 9), the fractions are eat 0.4, sleep 1 and play
        // 1 (its goal is 0), so eat is the neediest.
        if (fraction < smallest) {
            smallest = fraction;
            need = static_cast<Need>(index);
            found = true;
        }
    }
    return found;
}

void ItemPet::chooseNextState() {
    // A base overrides every other choice: once its delay is used up the pet heads for the base,
    // otherwise it idles.
    if (m_hasBase) {
        setState(m_baseDelay <= 0.0f ? MOVE_TO_BASE : IDLE);
        return;
    }
    // Growing comes before any need.
    if (canGrow()) {
        setState(GROW);
        return;
    }
    Need need = NEED_EAT;
    const bool needy = neediestNeed(need);
    minigame::WeightedTable<std::int32_t> table;
    // With every need met all six states are open, and idle and wander weigh half as much as the
    // others.
    if (!needy) {
        table.addWeight(SEEK_FOOD, 1.0f);
        table.addWeight(SEEK_SLEEP, 1.0f);
        table.addWeight(PLAY, 1.0f);
        table.addWeight(FLOCK, 1.0f);
        table.addWeight(IDLE, 0.5f);
        table.addWeight(WANDER, 0.5f);
    } else if (math::randomFloat(0.0f, 1.0f) < 0.6f) {
        if (need == NEED_EAT) table.addWeight(SEEK_FOOD, 1.0f);
        if (need == NEED_SLEEP) table.addWeight(SEEK_SLEEP, 1.0f);
        if (need == NEED_PLAY) {
            table.addWeight(PLAY, 1.0f);
            table.addWeight(FLOCK, 1.0f);
        }
    } else {
        // Otherwise the pet picks among the states of the other needs, plus idle and wander at
        // weight 0.5.
        if (need != NEED_EAT) table.addWeight(SEEK_FOOD, 1.0f);
        if (need != NEED_SLEEP) table.addWeight(SEEK_SLEEP, 1.0f);
        if (need != NEED_PLAY) {
            table.addWeight(PLAY, 1.0f);
            table.addWeight(FLOCK, 1.0f);
        }
        table.addWeight(IDLE, 0.5f);
        table.addWeight(WANDER, 0.5f);
    }
    setState(table.choose());
}

// ---- every frame ----------------------------------------------------------------------------------------------

void ItemPet::update(float dt) {
    // Time in state grows before the state's update, so a timer compared there already includes
    // this frame.
    m_timeInState += dt;
    switch (m_state) {
        case IN_EGG:
            // An egg that nobody clicks hatches on its own after 300 seconds.
            if (m_timeInState > 300.0f) setState(HATCHING);
            break;
        case HATCHING:
            if (m_timeInState > m_stateDuration) setState(IDLE);
            break;
        case IDLE: updateIdle(dt); break;
        case WANDER: updateWander(dt); break;
        case SEEK_FOOD: updateSeekFood(dt); break;
        case EAT: updateEat(dt); break;
        case SEEK_SLEEP: updateSeekSleep(dt); break;
        case SLEEP: updateSleep(dt); break;
        case WAKE: updateWake(dt); break;
        case PLAY: updatePlay(dt); break;
        case FLOCK: updateFlock(dt); break;
        case GROW: updateGrow(dt); break;
        case HELD: updateHeld(dt); break;
        case PLUCKED: updatePlucked(dt); break;
        case MOVE_TO_BASE: updateMoveToBase(dt); break;
        case AT_BASE: updateAtBase(dt); break;
        default: break;
    }
    // The common update runs last, after any state change made this frame.
    Item::update(dt);
}

void ItemPet::updateWake(float dt) {
    (void)dt;
    // Once the wake animation has played, the pet chooses its next state.
    if (m_timeInState > m_stateDuration) chooseNextState();
}

void ItemPet::updatePlay(float dt) {
    (void)dt;
    // Playing and growing keep the pet upright.
    setRotation(0.0f);
    if (m_timeInState > m_stateDuration) chooseNextState();
}

void ItemPet::updateGrow(float dt) {
    (void)dt;
    setRotation(0.0f);
    if (m_timeInState > m_stateDuration) {
        // The level goes up, all points go back to 0, and then PLAY, whose entry adds 1 play
        // point, so after growing the points are (0, 0, 1).
        ++m_level;
        m_points[0] = m_points[1] = m_points[2] = 0.0f;
        setState(PLAY);
    }
}

// These states do nothing here; HELD ends when the pet is dropped, through onDropped.
void ItemPet::updateHeld(float dt) { (void)dt; }

void ItemPet::updatePlucked(float dt) { (void)dt; }

void ItemPet::updateAtBase(float dt) { (void)dt; }

// ---- from outside ----------------------------------------------------------------------------------------------

void ItemPet::sendToBase(const math::Vector3D& center, const math::Vector3D& halfSize, float delay) {
    // The base is only stored here; chooseNextState acts on it at the next choice.
    m_baseCenter = center;
    m_baseHalfSize = halfSize;
    m_baseDelay = delay;
    m_hasBase = true;
}

void ItemPet::pluckFromEgg() {
    // The script runs only for a pet that is hatching, but the pet ends up held from any state.
    if (m_state == HATCHING) runScript(Symbol(u"pluckedFromEgg"), bang::Dictionary());
    setState(HELD);
}

// ---- the item's operations ---------------------------------------------------------------------------------------

void ItemPet::onPlayMode() {
    Item::onPlayMode();
    // An egg or a hatching pet keeps its state; a pet in any later state chooses afresh.
    if (m_state > HATCHING) chooseNextState();
}

bool ItemPet::onClick(const math::Vector2D& screenPoint) {
    switch (m_state) {
        case IN_EGG:
            // A click on an egg starts hatching and returns at once, without the item's own click
            // handling.
            setState(HATCHING);
            return true;
        case IDLE:
        case WANDER:
        case SEEK_FOOD:
        case SEEK_SLEEP:
        case WAKE:
        case PLAY:
        case FLOCK: {
            // A click on an awake pet sends it to food, flocking or play, each with the same
            // weight.
            minigame::WeightedTable<std::int32_t> table;
            table.addWeight(SEEK_FOOD, 1.0f);
            table.addWeight(FLOCK, 1.0f);
            table.addWeight(PLAY, 1.0f);
            setState(table.choose());
            break;
        }
        case SLEEP:
            setState(WAKE);
            break;
        default:
            break;
    }
    Item::onClick(screenPoint);
    // Returns false while pets may be carried and true otherwise, in every state reached through
    // the switch.
    return !petsMayBeCarried();
}

String ItemPet::displayName() const {
    // An egg shows the item's own name; from hatching on, the pet shows its level's display name.
    return m_state != IN_EGG ? currentLevel().displayName : Item::displayName();
}

void ItemPet::screenProjection(const math::Vector3D& worldPoint, math::Vector2D& screenPoint, math::Vector2D& scale,
                               Color& color) {
    Item::screenProjection(worldPoint, screenPoint, scale, color);
    // The level's scale multiplies the item's: an item scale of 0.5 at level scale 2 gives 1.
    scale *= currentLevel().scale;
}

bool ItemPet::isPickUpable() const {
    // Only hatched pets can be picked up, and only when the director allows carrying.
    return Item::isPickUpable() && petsMayBeCarried() && m_state > HATCHING;
}

void ItemPet::onPickedUp(animal::Animal* animal) {
    Item::onPickedUp(animal);
    // A held pet shows the sleep picture.
    setState(HELD);
}

void ItemPet::onDropped(animal::Animal* animal) {
    Item::onDropped(animal);
    // Dropping ends HELD by choosing a new state at once.
    chooseNextState();
}

std::int32_t ItemPet::sellPrice() const {
    if (m_level == 0) return Item::sellPrice();
    // Seeded by the guid: one pet asks the same price every time.
    math::Random generator(static_cast<std::uint32_t>(guid()));
    // Level 2 with a draw of 150 asks the definition's cost plus 300.
    return definition()->cost() + static_cast<std::int32_t>(m_level) * generator.nextInt(100, 200);
}

// ---- drawing -------------------------------------------------------------------------------------------------------

void ItemPet::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol zs(u"sleepingZs");
    Item::render3D(canvas, pass);
    // The Zs are drawn only in the unnamed pass and only while the pet sleeps.
    if (isNamedSymbol(pass) || m_state != SLEEP) return;
    math::Vector2D screenPoint, scale;
    Color color;
    // They sit at the skeleton node "sleepingZs" and are drawn at 0.6 size around that screen
    // point.
    screenProjection(nodePosition(zs), screenPoint, scale, color);
    canvas.pushMatrix();
    canvas.translateVector2D(screenPoint);
    canvas.scale(0.6f, 0.6f, 1.0f);
    ItemPicture(zs, nullptr, animationTime()).draw(canvas);
    canvas.popMatrix();
}

// ---- saved form ------------------------------------------------------------------------------------------------------

void ItemPet::read(const bang::Dictionary& dictionary) {
    Item::read(dictionary);
    float level = 0.0f;
    if (bang::lookup(dictionary, petLevelKey(), bang::TYPE_NUM, level, PET_READER)) {
        // With 3 levels the last is 2: a saved 5 gives 2, 1.7 gives 1, and -1 or a NaN gives 0.
        const unsigned last = std::max(m_petDefinition->levelCount(), 1u) - 1;
        // A level past the last is the last; below 0 (or no number at all), the first.
        if (!(level >= 0.0f))
            m_level = 0;
        else
            m_level = level >= static_cast<float>(last) ? last : static_cast<unsigned>(level);
    }
    // The points are read before the state, so a saved PLAY state adds its entry point on top of
    // the saved play points.
    for (int need = 0; need < 3; ++need)
        bang::lookup(dictionary, petPointKeys()[need], bang::TYPE_NUM, m_points[need], PET_READER);
    Symbol state;
    // The state comes last, so enterState picks its pictures from the level just read.
    if (bang::lookup(dictionary, petStateKey(), bang::TYPE_SYMBOL, state, PET_READER)) {
        const std::int32_t named = stateNamed(state);
        if (named == NO_STATE)
            petWarning(__LINE__, "item::ItemPet::read",
                       u"A saved pet's state '" + state.toNonNullString() + u"' is no state; it is ignored.");
        else
            setState(named);
    }
}

void ItemPet::write(bang::Dictionary& dictionary) const {
    Item::write(dictionary);
    // Every field is written every time, with the level stored as a number.
    dictionary.insert(petStateKey(), bang::Token(stateName(m_state)));
    dictionary.insert(petLevelKey(), bang::Token(static_cast<float>(m_level)));
    for (int need = 0; need < 3; ++need) dictionary.insert(petPointKeys()[need], bang::Token(m_points[need]));
}

}  // namespace item
