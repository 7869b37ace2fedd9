/*
 * Implements a story task: reading its definition, saving and resuming its progress, moving it
 * through its states, and running the sand-dollar meter and its icons. Definition and saved
 * dictionaries are read through bang::lookup with one shared set of key symbols. Keys that are
 * absent leave the current values as they are, so read must come before resume, which relies on
 * the icons and the infinite flag. Each state change through setState can grant unlocks, set the
 * state of an island in the Islands singleton and switch the ScreenManager to that state's screen.
 * The amount spent, compared against a running sum of the icons' requirements, decides which icons
 * are locked; each icon then animates on its own clock.
 */
#include "metagame/Task.h"

#include <algorithm>
#include <limits>

#include "animal/Animal.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "audio/Player.h"
#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "error/ErrorReport.h"
#include "gui/FrameworkScripts.h"
#include "gui/WidgetSupport.h"
#include "gui/game/QuestLogPhoto.h"
#include "interaction/Director.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "math/Rectangle.h"
#include "misc/Log.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"
#include "surface/Surface.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/Canvas.h"

namespace metagame {

namespace {

// Context names passed to every lookup so that reports say whether a definition or a saved form
// was being read.
const char16_t* const TASK_READER = u"metagame::Task::read";
const char16_t* const TASK_RESUMER = u"metagame::Task::resume";

// Key symbols for both the definition and the saved form, built together so each is created once
// and shared.
struct TaskKeys {
    Symbol name{u"name"};
    Symbol infinite{u"infinite"};
    Symbol island{u"island"};
    Symbol title{u"title"};
    Symbol instructions{u"instructions"};
    Symbol iconInstructions{u"iconInstructions"};
    Symbol textShopIncrement{u"textShopIncrement"};
    Symbol textShopReady{u"textShopReady"};
    Symbol levels{u"levels"};
    Symbol text{u"text"};
    Symbol items{u"items"};
    Symbol item{u"item"};
    Symbol position{u"position"};
    Symbol snapToTerrain{u"snapToTerrain"};
    Symbol icons{u"icons"};
    Symbol state{u"state"};
    Symbol stateTime{u"stateTime"};
    Symbol skeleton{u"skeleton"};
    Symbol sandDollarsRequired{u"sandDollarsRequired"};
    Symbol introCutScene{u"introCutScene"};
    Symbol completionDirector{u"completionDirector"};
    Symbol completionInteraction{u"completionInteraction"};
    Symbol unlockIslands{u"unlockIslands"};
    Symbol unlockKeys{u"unlockKeys"};
    Symbol unlockItems{u"unlockItems"};
    Symbol introduceHannahAndHoratio{u"introduceHannahAndHoratio"};
    Symbol levelCompletionIndex{u"levelCompletionIndex"};
    Symbol sandDollarsSpend{u"sandDollarsSpend"};
};

// A function-local static, so the symbols are built on the first call rather than during static
// initialisation.
const TaskKeys& taskKeys() {
    static const TaskKeys keys;
    return keys;
}

// Indexed by Task::State, so the order must match the enum; stateName and stateFromName both
// depend on it, and saved forms store these texts.
const char16_t* const TASK_STATE_NAMES[Task::NO_STATE] = {
    u"pending", u"intro", u"introOverlay", u"infinite", u"fillMeter", u"awaitingInteraction", u"completing", u"complete"};

// Indexed by TaskIcon::State; stateFromName scans entries 0 to 2.
const char16_t* const TASK_ICON_STATE_NAMES[3] = {u"locked", u"unlocking", u"unlocked"};

// The symbols of the array under the key replace the list (when the key holds
// an array); other elements are reported and skipped.
void readTaskSymbolList(const bang::Dictionary& dictionary, Symbol key, std::vector<Symbol>& list) {
    bang::Array array;
    if (!bang::lookup(dictionary, key, bang::TYPE_ARRAY, array, TASK_READER)) return;
    // Cleared only after the lookup succeeds, so a missing key keeps the list from an earlier
    // read, while a present empty array empties it.
    list.clear();
    for (unsigned i = 0; i < array.size(); ++i) {
        const bang::Token& element = array.get(i);
        if (element.type() == bang::TYPE_SYMBOL)
            list.push_back(element.symbol());
        else
            logReportf(u"%s: element %u of \"%s\" is not a symbol; skipped", TASK_READER, i, key.text());
    }
}

// The dictionaries of the array under the key, each handed to `take`, after
// `clear` (when the key holds an array); other elements are reported and skipped.
template <class Clear, class Take>
void readTaskDictionaryList(const bang::Dictionary& dictionary, Symbol key, Clear clear, Take take) {
    bang::Array array;
    if (!bang::lookup(dictionary, key, bang::TYPE_ARRAY, array, TASK_READER)) return;
    // Runs before the first element, so a present array, even an empty one, fully replaces the
    // list.
    clear();
    for (unsigned i = 0; i < array.size(); ++i) {
        const bang::Token& element = array.get(i);
        if (element.type() == bang::TYPE_DICT)
            take(element.dictionary());
        else
            logReportf(u"%s: element %u of \"%s\" is not a dictionary; skipped", TASK_READER, i, key.text());
    }
}

void showTaskScreen(const char16_t* name) { screen::ScreenManager::instance()->switchTo(Symbol(name)); }

// The script of the screen "questLog" with an empty dictionary; nothing
// without that screen.
void runQuestLogScript(const char16_t* script) {
    if (screen::Screen* questLog = screen::ScreenManager::instance()->screen(Symbol(u"questLog")))
        questLog->runScript(Symbol(script), bang::Dictionary());
}

}  // namespace

// ---- icons --------------------------------------------------------------------------------------

std::int32_t TaskIcon::stateFromName(Symbol name) {
    // Any symbol that is not one of the three names gives 3, which render draws as locked.
    for (std::int32_t state = LOCKED; state <= UNLOCKED; ++state)
        if (name == Symbol(TASK_ICON_STATE_NAMES[state])) return state;
    return 3;
}

void TaskIcon::read(const bang::Dictionary& dictionary) {
    const TaskKeys& k = taskKeys();
    Symbol state = Symbol::empty();
    // The state changes only when the key holds a symbol; an unknown symbol gives 3, not LOCKED.
    if (bang::lookup(dictionary, k.state, bang::TYPE_SYMBOL, state, TASK_READER)) m_state = stateFromName(state);
    bang::lookup(dictionary, k.stateTime, bang::TYPE_NUM, m_stateTime, TASK_READER);
    bang::lookup(dictionary, k.skeleton, bang::TYPE_SYMBOL, m_skeleton, TASK_READER);
    bang::lookup(dictionary, k.position, bang::TYPE_ARRAY, m_position, TASK_READER);
    bang::lookup(dictionary, k.sandDollarsRequired, bang::TYPE_NUM, m_sandDollarsRequired, TASK_READER);
}

void TaskIcon::setState(std::int32_t state) {
    // Returning here keeps the clock running, so refreshIcons can set LOCKED on every call without
    // restarting an animation.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

void TaskIcon::update(float dt) {
    // The clock advances in every state, because render poses both skeletons at this time.
    m_stateTime += dt;
    if (m_state != UNLOCKING) return;
    animation::Skeleton* unlocking = GUI::namedSkeleton(Symbol(u"taskIconUnlocking"));
    // Without the "taskIconUnlocking" skeleton the duration is 0, so the first update with
    // positive dt unlocks the icon. With a duration of 1.5 and dt 0.5, the clock reaches 1.5 after
    // three updates, which is not past it, and 2.0 after four, which unlocks it.
    if (m_stateTime > (unlocking ? unlocking->duration() : 0.0f)) setState(UNLOCKED);
}

void TaskIcon::render(video::Canvas& canvas) {
    // States other than UNLOCKING and UNLOCKED, including 3, use the locked frame.
    const char16_t* frameName = m_state == UNLOCKING  ? u"taskIconUnlocking"
                                : m_state == UNLOCKED ? u"taskIconUnlocked"
                                                      : u"taskIconLocked";
    animation::Skeleton* frame = GUI::namedSkeleton(Symbol(frameName));
    if (!frame) return;
    animation::Skeleton* icon = GUI::namedSkeleton(m_skeleton);
    // A skeleton drawn on a node of itself would never end.
    if (icon == frame) icon = nullptr;
    if (icon) icon->pose(m_stateTime);
    frame->pose(m_stateTime);
    // The icon's skeleton becomes the override of the frame's node "icon"; if the frame has no
    // such node, the icon is not attached.
    if (icon)
        if (animation::Node* node = frame->node(Symbol(u"icon"))) node->setOverride(icon);
    // The push and pop keep this icon's translation from carrying over to the icons that drawIcons
    // renders after it.
    canvas.pushMatrix();
    canvas.translate(m_position.x, m_position.y, 0.0f);
    frame->render(canvas);
    canvas.popMatrix();
}

// ---- the task -----------------------------------------------------------------------------------

Symbol Task::stateName(std::int32_t state) {
    // Negative values and values of NO_STATE or more give the empty symbol.
    return state >= PENDING && state < NO_STATE ? Symbol(TASK_STATE_NAMES[state]) : Symbol::empty();
}

std::int32_t Task::stateFromName(Symbol name) {
    for (std::int32_t state = PENDING; state < NO_STATE; ++state)
        if (name == Symbol(TASK_STATE_NAMES[state])) return state;
    // Unknown names map to NO_STATE, which is above AWAITING_INTERACTION, so resume reports them
    // and falls back to that state.
    return NO_STATE;
}

// m_state starts as NO_STATE, so this call really changes it to PENDING; PENDING has no island
// branch and no screen.
Task::Task() { setState(PENDING); }

void Task::read(const bang::Dictionary& dictionary) {
    const TaskKeys& k = taskKeys();
    bang::lookup(dictionary, k.name, bang::TYPE_SYMBOL, m_name, TASK_READER);
    bang::lookup(dictionary, k.infinite, bang::TYPE_SYMBOL, m_infinite, TASK_READER);
    bang::lookup(dictionary, k.island, bang::TYPE_SYMBOL, m_island, TASK_READER);
    bang::lookup(dictionary, k.title, bang::TYPE_STRING, m_title, TASK_READER);
    bang::lookup(dictionary, k.instructions, bang::TYPE_STRING, m_instructions, TASK_READER);
    bang::lookup(dictionary, k.iconInstructions, bang::TYPE_STRING, m_iconInstructions, TASK_READER);
    bang::lookup(dictionary, k.textShopIncrement, bang::TYPE_STRING, m_textShopIncrement, TASK_READER);
    bang::lookup(dictionary, k.textShopReady, bang::TYPE_STRING, m_textShopReady, TASK_READER);
    // Every dictionary element pushes exactly one entry, so level indices stay in step with the
    // array's order.
    readTaskDictionaryList(
        dictionary, k.levels, [this] { m_levels.clear(); },
        [this, &k](const bang::Dictionary& level) {
            bang::Dictionary texts;
            bang::lookup(level, k.text, bang::TYPE_DICT, texts, TASK_READER);
            m_levels.push_back(texts);
        });
    readTaskDictionaryList(
        dictionary, k.items, [this] { m_items.clear(); },
        [this, &k](const bang::Dictionary& entry) {
            // Starts from TaskItem's defaults, so an entry without "snapToTerrain" keeps true.
            TaskItem item;
            bang::lookup(entry, k.item, bang::TYPE_SYMBOL, item.item, TASK_READER);
            bang::lookup(entry, k.position, bang::TYPE_ARRAY, item.position, TASK_READER);
            bang::lookup(entry, k.snapToTerrain, bang::TYPE_SYMBOL, item.snapToTerrain, TASK_READER);
            m_items.push_back(item);
        });
    readTaskDictionaryList(
        dictionary, k.icons, [this] { m_icons.clear(); },
        [this](const bang::Dictionary& entry) {
            // The icon is built with its defaults (locked, clock 0, no requirement) before its
            // keys are read over them.
            m_icons.emplace_back();
            m_icons.back().read(entry);
        });
    bang::lookup(dictionary, k.introCutScene, bang::TYPE_SYMBOL, m_introCutScene, TASK_READER);
    bang::lookup(dictionary, k.completionDirector, bang::TYPE_SYMBOL, m_completionDirector, TASK_READER);
    bang::lookup(dictionary, k.completionInteraction, bang::TYPE_SYMBOL, m_completionInteraction, TASK_READER);
    // Each unlock list is replaced only when its key holds an array.
    readTaskSymbolList(dictionary, k.unlockIslands, m_unlockIslands);
    readTaskSymbolList(dictionary, k.unlockKeys, m_unlockKeys);
    readTaskSymbolList(dictionary, k.unlockItems, m_unlockItems);
    bang::lookup(dictionary, k.introduceHannahAndHoratio, bang::TYPE_SYMBOL, m_introduceHannahAndHoratio,
                 TASK_READER);
}

void Task::resume(const bang::Dictionary& saved) {
    const TaskKeys& k = taskKeys();
    // Both counters keep their values when the saved form lacks their keys.
    bang::lookup(saved, k.levelCompletionIndex, bang::TYPE_NUM, m_levelCompletionIndex, TASK_RESUMER);
    bang::lookup(saved, k.sandDollarsSpend, bang::TYPE_NUM, m_sandDollarsSpent, TASK_RESUMER);
    // The icons follow what is spent before the state is set. Icons that are paid for and locked
    // start unlocking.
    if (!m_infinite) refreshIcons();
    Symbol stateSymbol = Symbol::empty();
    // Without a "state" key the task stays in its current state and no screen changes.
    if (!bang::lookup(saved, k.state, bang::TYPE_SYMBOL, stateSymbol, TASK_RESUMER)) return;
    std::int32_t state = stateFromName(stateSymbol);
    // For example, "completing" (6) or an unknown name (8) is reported and taken as
    // awaitingInteraction (5).
    if (state > AWAITING_INTERACTION) {
        error::warning(u"source/metagame/Task.cpp", __LINE__, "metagame::Task::resume",
                       String(u"Active task state invalid: ") + (stateSymbol.text() ? stateSymbol.text() : u""),
                       false);
        state = AWAITING_INTERACTION;
    }
    // Goes through setState, so INTRO would also give the grants, and the state's screen is shown.
    setState(state);
}

void Task::write(bang::Dictionary& saved) const {
    const TaskKeys& k = taskKeys();
    saved.insert(k.name, bang::Token(m_name));
    // The counters are stored as number tokens, that is, floats.
    saved.insert(k.levelCompletionIndex, bang::Token(static_cast<float>(m_levelCompletionIndex)));
    saved.insert(k.sandDollarsSpend, bang::Token(static_cast<float>(m_sandDollarsSpent)));
    // Completing and complete are saved as awaitingInteraction, which matches resume's refusal of
    // states past it.
    const std::int32_t state = m_state == COMPLETING || m_state == COMPLETE ? AWAITING_INTERACTION : m_state;
    saved.insert(k.state, bang::Token(stateName(state)));
}

island::Island* Task::island() const { return island::Islands::instance().islandNamed(m_island); }

Symbol Task::introCutSceneName() const { return m_state == INTRO ? m_introCutScene : Symbol::empty(); }

bang::Dictionary Task::currentLevelTexts() const {
    // hasLevelText guards the index. With two levels, index 2 gives an empty dictionary, as it
    // does after complete().
    return hasLevelText() ? m_levels[m_levelCompletionIndex] : bang::Dictionary();
}

// ---- states ---------------------------------------------------------------------------------------

void Task::begin() {
    // The state change comes first, so the grants, the island and the cut-scene screen happen
    // before the counters reset. If the task is already in INTRO, only the resets happen.
    setState(INTRO);
    m_levelCompletionIndex = 0;
    m_sandDollarsSpent = 0;
    // The icons are set directly, not through refreshIcons; this agrees with the meter because
    // nothing has been spent.
    for (TaskIcon& icon : m_icons) icon.setState(TaskIcon::LOCKED);
}

void Task::grantUnlocks(bool revealGames) {
    // Without a current profile nothing is granted.
    user::Profile* profile = user::UserManager::currentProfile();
    if (!profile) return;
    for (Symbol name : m_unlockIslands) profile->giveAccessToIsland(name);
    for (Symbol key : m_unlockKeys) {
        profile->giveKey(key);
        // Games are revealed only when called from complete.
        if (revealGames) profile->setGameRevealed(key, true);
    }
    for (Symbol item : m_unlockItems) profile->unlockItem(item);
}

void Task::setState(std::int32_t state) {
    // The same state changes nothing, not even the screen.
    if (state == m_state) return;
    m_state = state;
    island::Islands& islands = island::Islands::instance();
    if (state == INTRO) {
        grantUnlocks(false);
        // An infinite task leaves the current island as it is; whichever island is current is then
        // put into play.
        if (!m_infinite) islands.setCurrent(islands.indexOfDefinition(m_island));
        if (island::Island* current = islands.currentIsland()) current->setState(island::Island::PLAY);
    } else if (state == INTRO_OVERLAY) {
        if (island::Island* own = island()) own->setState(island::Island::PLAY);
    }
    // The screen is switched after the island changes.
    showStateScreen();
}

void Task::showStateScreen() {
    switch (m_state) {
    case INTRO: showTaskScreen(u"cutScene"); break;
    case INTRO_OVERLAY:
        runQuestLogScript(u"taskIntro");
        showTaskScreen(u"questLog");
        break;
    case INFINITE:
    case FILL_METER: showTaskScreen(u"home"); break;
    case AWAITING_INTERACTION: showTaskScreen(u"taskStart"); break;
    case COMPLETING: showTaskScreen(u"taskComplete"); break;
    default: break;
    }
}

void Task::finishIntro() {
    // Only acts during the intro; from any other state this call does nothing.
    if (m_state == INTRO) setState(m_infinite ? INFINITE : INTRO_OVERLAY);
}

void Task::advance() {
    if (m_state == INTRO_OVERLAY) {
        // With icons that require 10 and 20 (30 in all), spending 29 gives fillMeter and spending
        // 30 gives awaitingInteraction.
        setState(m_sandDollarsSpent < sandDollarsRequired() ? FILL_METER : AWAITING_INTERACTION);
    } else if (m_state == COMPLETING) {
        // The task is complete before the director is told.
        setState(COMPLETE);
        if (island::Island* own = island())
            if (interaction::Director* director = own->interactionManager().director()) director->complete();
    }
    // In states other than introOverlay and completing, this only shows the current state's screen
    // again.
    showStateScreen();
}

void Task::complete() {
    setState(COMPLETE);
    // Setting the index to the number of levels makes hasLevelText false.
    m_levelCompletionIndex = static_cast<std::uint32_t>(m_levels.size());
    for (TaskIcon& icon : m_icons) icon.setState(TaskIcon::UNLOCKED);
    grantUnlocks(true);
}

void Task::resetTaskSetup() {
    island::Island* own = island();
    if (own)
        for (animal::Animal* animal = own->firstAnimal(); animal; animal = own->nextAnimal(animal))
            animal->clearBehaviors();
    if (island::Island* current = island::Islands::instance().currentIsland()) {
        std::vector<item::Item*> delivered;
        for (const TaskItem& item : m_items) {
            current->itemsNamed(item.item, delivered);
            // Only what the chest brought: the player's own items of the same
            // kind (bought, or there from the start) stay.
            for (item::Item* found : delivered)
                if (found->isTaskDelivery()) found->markForRemoval();
        }
    }
    if (own)
        if (interaction::Director* director = own->interactionManager().director()) director->begin();
    // Not through setState: this runs before saves too, where no screen may change.
    m_state = AWAITING_INTERACTION;
    if (own) {
        // The quest starts over with its items: its director is made afresh
        // rather than kept, by its name, in the state it had reached.
        own->interactionManager().setDirector(Symbol(u"default"));
        own->chooseDirector();
        // Made while the old things are only marked for removal, it waits
        // for the chest's new ones as a quest begun does.
        if (interaction::Director* fresh = own->interactionManager().director()) fresh->begin();
        own->viewController().jumpTo(math::Vector2D(400.0f, 300.0f), 1.0f);
    }
}

void Task::checkCompletionInteraction() {
    // A null or empty name means there is no completion interaction, so there is nothing to check.
    if (!m_completionInteraction.text() || !m_completionInteraction.text()[0]) return;
    island::Island* own = island();
    if (!own) return;
    interaction::Interaction* running = own->interactionManager().findRunning(m_completionInteraction);
    // Only the screen changes here; the task's state does not.
    if (running && running->readyForTaskComplete()) showTaskScreen(u"taskComplete");
}

void Task::takeCompletionPhoto(const math::Rectangle& rectangle) {
    if (bang::ScriptManager* scripts = GUI::frameworkScriptManager(u"metagame::Task::takeCompletionPhoto"))
        scripts->runProcedure(Symbol(u"photoEndFlash"));
    audio::Player::instance()->playSound(Database::defaultDatabase(), Symbol(u"camera"), 0);
    if (video::Canvas* canvas = video::Canvas::instance()) {
        surface::Surface photo;
        math::Rectangle area;
        // The photo is saved only when it was taken successfully; without a canvas no photo is
        // taken, but the later steps still run.
        if (GUI::takeQuestLogPhoto(*canvas, rectangle, area, photo)) GUI::saveQuestLogPhoto(photo);
    }
    if (island::Island* current = island::Islands::instance().currentIsland())
        current->setState(island::Island::TASK_COMPLETE);
    runQuestLogScript(u"complete");
    showTaskScreen(u"questLog");
}

void Task::fillMeter() {
    // Paying exactly the total unlocks every icon through refreshIcons; the task's state does not
    // change.
    m_sandDollarsSpent = sandDollarsRequired();
    refreshIcons();
}

// ---- the meter --------------------------------------------------------------------------------------

std::uint32_t Task::sandDollarsRequired() const {
    std::uint32_t required = 0;
    for (const TaskIcon& icon : m_icons) required += icon.sandDollarsRequired();
    return required;
}

void Task::addSandDollarsSpent(std::uint32_t count) {
    // Adds at most up to the uint32 maximum. For example, with max−5 spent, adding 10 adds 5.
    m_sandDollarsSpent += std::min(count, std::numeric_limits<std::uint32_t>::max() - m_sandDollarsSpent);
    refreshIcons();
}

void Task::removeSandDollarsSpent(std::uint32_t count) {
    // Removing 10 when 3 are spent leaves 0.
    m_sandDollarsSpent -= std::min(count, m_sandDollarsSpent);
    refreshIcons();
}

std::uint32_t Task::lockedIconCount() const {
    return static_cast<std::uint32_t>(
        std::count_if(m_icons.begin(), m_icons.end(), [](const TaskIcon& icon) { return icon.state() == TaskIcon::LOCKED; }));
}

float Task::meterFraction() const {
    const std::uint32_t required = sandDollarsRequired();
    if (required == 0) return 1.0f;
    // For example, 15 of 30 gives 0.5; spending above the total is clamped to 1.
    return std::clamp(static_cast<float>(m_sandDollarsSpent) / static_cast<float>(required), 0.0f, 1.0f);
}

void Task::refreshIcons() {
    // The running sum is kept in 64 bits, so adding the requirements cannot wrap before the
    // comparison.
    std::uint64_t runningSum = 0;
    for (TaskIcon& icon : m_icons) {
        runningSum += icon.sandDollarsRequired();
        // With requirements 10, 20 and 5 and 25 spent, the sums are 10, 30 and 35, so only the
        // first icon is paid. A paid icon that is already unlocking or unlocked keeps its state,
        // and lowering what is spent relocks icons.
        if (m_sandDollarsSpent < runningSum)
            icon.setState(TaskIcon::LOCKED);
        else if (icon.state() == TaskIcon::LOCKED)
            icon.setState(TaskIcon::UNLOCKING);
    }
}

void Task::updateIcons(float dt) {
    // Every icon's clock advances, whatever its state.
    for (TaskIcon& icon : m_icons) icon.update(dt);
}

void Task::drawIcons(video::Canvas& canvas) {
    // Icons are drawn in their list order, so later icons draw over earlier ones.
    for (TaskIcon& icon : m_icons) icon.render(canvas);
}

}  // namespace metagame
