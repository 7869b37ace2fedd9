/*
 * Reads ship actions, behaviour steps and behaviours from bang dictionaries, and maps action and
 * contact-effect names to their enums by their position in a fixed name list. A behaviour turns
 * each dictionary of its "steps" array into a new step. A step reads its skeleton, its enter and
 * exit actions and its duration. An action reads its script and its built-in action. Each lookup
 * is given the reader name of the type doing the reading.
 */
#include "Pirates/source/ShipBehavior.h"


#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "minigame/Definitions.h"

namespace pirates {

namespace {

const char16_t* const SHIP_ACTION_READER = u"pirates::ShipAction::read";
const char16_t* const SHIP_STEP_READER = u"pirates::ShipBehaviorStep::read";
const char16_t* const SHIP_BEHAVIOR_READER = u"pirates::ShipBehavior::read";

// The index of the name in the list; 0 (the first, "none") when absent.
std::int32_t indexOfName(Symbol name, const char16_t* const* names, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i)
        if (name == Symbol(names[i])) return i;
    // No match falls back to index 0, so both name lists must keep "none" first.
    return 0;
}

}  // namespace

ShipActionKind shipActionKind(Symbol name) {
    static const char16_t* const names[] = {u"none", u"sink",  u"drop",  u"dive",   u"surface",
                                            u"fireBurst", u"die", u"spawn", u"collide"};
    // The count 9 must match the array and the enum order; e.g. "spawn" sits at index 7 and gives
    // SHIP_ACTION_SPAWN.
    return static_cast<ShipActionKind>(indexOfName(name, names, 9));
}

ContactEffect contactEffect(Symbol name) {
    static const char16_t* const names[] = {u"none", u"break", u"burn", u"freeze"};
    // "freeze" sits at index 3 and gives CONTACT_FREEZE.
    return static_cast<ContactEffect>(indexOfName(name, names, 4));
}

void ShipAction::read(const bang::Dictionary& dictionary) {
    static const Symbol scriptKey(u"script");
    static const Symbol actionKey(u"action");
    // The lookup's result is ignored, so an absent script leaves m_script as it was.
    bang::lookup(dictionary, scriptKey, bang::TYPE_ARRAY, m_script, SHIP_ACTION_READER);
    Symbol action;
    // The kind changes only when "action" is a symbol; an unknown name gives none.
    if (bang::lookup(dictionary, actionKey, bang::TYPE_SYMBOL, action, SHIP_ACTION_READER))
        m_action = shipActionKind(action);
}

void ShipBehaviorStep::read(const bang::Dictionary& dictionary) {
    static const Symbol skeletonKey(u"skeleton");
    static const Symbol onEnterKey(u"onEnter");
    static const Symbol onExitKey(u"onExit");
    static const Symbol durationKey(u"duration");
    if (bang::lookup(dictionary, skeletonKey, bang::TYPE_SYMBOL, m_skeleton, SHIP_STEP_READER)) {
        // The skeleton's duration is taken only when a database exists.
        if (KorveldDatabase* database = db())
            m_duration = database->skeletonManager()->skeleton(m_skeleton)->duration();
    }
    // One dictionary is reused for both actions; each action is read only when its key holds a
    // dictionary.
    bang::Dictionary action;
    if (bang::lookup(dictionary, onEnterKey, bang::TYPE_DICT, action, SHIP_STEP_READER)) m_onEnter.read(action);
    if (bang::lookup(dictionary, onExitKey, bang::TYPE_DICT, action, SHIP_STEP_READER)) m_onExit.read(action);
    // Read last, so an explicit duration replaces the skeleton's; with neither, the step keeps -1
    // and never ends by time.
    bang::lookup(dictionary, durationKey, bang::TYPE_NUM, m_duration, SHIP_STEP_READER);
}

void ShipBehavior::read(const bang::Dictionary& dictionary) {
    static const Symbol stepsKey(u"steps");
    bang::Array steps;
    // Without a "steps" array the behaviour keeps its old steps.
    if (!bang::lookup(dictionary, stepsKey, bang::TYPE_ARRAY, steps, SHIP_BEHAVIOR_READER)) return;
    m_steps.clear();
    // Steps are appended in array order.
    minigame::forEachDictionary(steps, SHIP_BEHAVIOR_READER, u"'steps'", [this](const bang::Dictionary& element) {
        auto step = std::make_unique<ShipBehaviorStep>();
        step->read(element);
        m_steps.push_back(std::move(step));
    });
}

}  // namespace pirates
