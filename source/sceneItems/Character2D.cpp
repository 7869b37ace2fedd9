/*
 * Keeps the process-wide table of 2D character definitions and draws one character from it.
 * defineCharacter2Ds empties the table, deleting every set and definition, then reads each
 * dictionary element of each array set into a new heap definition keyed by its name.
 * findCharacter2DDefinition, hasCharacter2DDefinition and destroyCharacter2DDefinitions work on
 * that same table. A Character2D points into the table, picks a skeleton by action through its
 * definition, advances its clock in update, and uses that skeleton at the clock in render,
 * duration and hitTest.
 */
#include "sceneItems/Character2D.h"

#include "animation/Skeleton.h"
#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "framework/Framework.h"
#include "misc/Log.h"
#include "scene/ComponentServices.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace video {

namespace {

// Owns every set and, through them, every definition; null until definitions() first runs and
// again after destroyCharacter2DDefinitions.
Character2DDefinitionTable* g_character2DDefinitions = nullptr;

// Deletes each definition, then the set holding it, then drops the entries; the table object
// itself stays allocated.
void emptyCharacter2DDefinitions(Character2DDefinitionTable& table) {
    for (auto& set : table) {
        for (auto& definition : *set.m_value) delete definition.m_value;
        delete set.m_value;
    }
    table.clear();
}

// Goes through definitions(), so it also creates the table when there is none; a missing set is
// inserted empty.
Character2DSet& character2DSet(Symbol set) {
    Character2DDefinitionTable& table = Character2D::definitions();
    Character2DSet* found = table.find(set);
    if (!found) {
        found = new Character2DSet();
        table.insert(set, found);
    }
    return *found;
}

}  // namespace

// ---- definitions -------------------------------------------------------------------------------

void Character2DDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol nameKey(u"name");
    static const Symbol artScaleKey(u"artScale");
    static const Symbol skeletonsKey(u"skeletons");
    static const Symbol shadowSizeKey(u"shadowSize");
    static const char16_t* const reader = u"video::Character2DDefinition::read";
    bang::lookup(dictionary, nameKey, bang::TYPE_SYMBOL, name, reader);
    bang::lookup(dictionary, artScaleKey, bang::TYPE_NUM, artScale, reader);
    // The skeleton table is replaced only when the lookup succeeds; otherwise the default empty
    // table stays.
    bang::Dictionary table;
    if (bang::lookup(dictionary, skeletonsKey, bang::TYPE_DICT, table, reader))
        skeletons = animation::SkeletonTable(table);
    bang::lookup(dictionary, shadowSizeKey, bang::TYPE_ARRAY, shadowSize, reader);
}

Character2DDefinitionTable& Character2D::definitions() {
    if (!g_character2DDefinitions) g_character2DDefinitions = new Character2DDefinitionTable();
    return *g_character2DDefinitions;
}

void Character2D::defineCharacter2Ds(bang::ScriptManager& manager) {
    static const char16_t* const reader = u"video::Character2D::defineCharacter2Ds";
    Character2DDefinitionTable& table = definitions();
    // Emptied before the script runs, so a procedure that leaves no dictionary also leaves the
    // table empty.
    emptyCharacter2DDefinitions(table);
    const bang::Token result = manager.runProcedure(Symbol(u"defineCharacter2Ds"));
    if (result.type() != bang::TYPE_DICT) {
        logReportf(u"%s: defineCharacter2Ds left no dictionary; there are no 2D characters", reader);
        return;
    }
    const bang::Dictionary& sets = result.dictionary();
    for (Symbol setName : sets.keyVector()) {
        const bang::Token* list = sets.lookup(setName);
        if (!list || list->type() != bang::TYPE_ARRAY) {
            logReportf(u"%s: the set '%s' is no array of definitions; left out", reader, setName.toString().text());
            continue;
        }
        // Made before any element is read, so an array with no usable element still leaves an
        // empty set under its name.
        Character2DSet& set = character2DSet(setName);
        const bang::Array& elements = list->array();
        for (unsigned i = 0; i < elements.size(); ++i) {
            const bang::Token& element = elements.get(i);
            if (element.type() != bang::TYPE_DICT) {
                logReportf(u"%s: element %u of the set '%s' is no dictionary; left out", reader, i,
                           setName.toString().text());
                continue;
            }
            auto* definition = new Character2DDefinition();
            definition->read(element.dictionary());
            // The later element of a name wins; the earlier one is removed before it is deleted,
            // so the set never holds a freed pointer. Example: [{name: a, artScale: 2}, {name: a,
            // artScale: 3}] leaves one 'a' with artScale 3.
            if (Character2DDefinition* earlier = set.find(definition->name)) {
                set.remove(definition->name);
                delete earlier;
            }
            set.insert(definition->name, definition);
        }
    }
}

void Character2D::defineCharacter2Ds() {
    if (!Framework::exists()) {
        logReport(u"video::Character2D::defineCharacter2Ds: there is no framework to run the scripts; no 2D characters");
        return;
    }
    defineCharacter2Ds(Framework::instance()->scriptManager());
}

Character2DDefinition* findCharacter2DDefinition(Symbol set, Symbol name) { return character2DSet(set).find(name); }

bool hasCharacter2DDefinition(Symbol set, Symbol name) {
    if (!g_character2DDefinitions) return false;
    const Character2DSet* found = g_character2DDefinitions->find(set);
    return found && found->find(name) != nullptr;
}

void destroyCharacter2DDefinitions() {
    // Returns at once when the table was never made or is already gone.
    if (!g_character2DDefinitions) return;
    emptyCharacter2DDefinitions(*g_character2DDefinitions);
    delete g_character2DDefinitions;
    g_character2DDefinitions = nullptr;
}

// ---- the character -----------------------------------------------------------------------------

void Character2D::update(float step) {
    // A hidden character's clock stands still, so when it is shown again it resumes where it
    // stopped.
    if (m_visible) m_time += step;
}

void Character2D::render(Canvas& canvas) {
    if (!m_visible) return;
    // Looked up by name on each call; when no skeleton is found, nothing is drawn.
    animation::Skeleton* skeleton = game::skeletonNamed(m_skeletonName);
    if (!skeleton) return;
    // A character made without a definition draws at art scale 1.
    const float artScale = m_definition ? m_definition->artScale : 1.0f;
    canvas.pushMatrix();
    canvas.translate(m_position.x, m_position.y, 0.0f);
    // The negative x scale mirrors the figure about its own position, because the translation is
    // applied first.
    canvas.scale(m_facingRight ? artScale : -artScale, artScale, 1.0f);
    game::skeletonServices().render(*skeleton, m_time, canvas);
    canvas.popMatrix();
}

void Character2D::setAction(Symbol action) {
    if (!m_definition) {
        logReportf(u"video::Character2D::setAction: a character without definition has no action '%s'",
                   action.toString().text());
        return;
    }
    setSkeletonName(m_definition->skeletons.skeleton(action));
}

void Character2D::setSkeletonName(Symbol name) {
    // Returning early keeps the clock running when the same skeleton is asked for every frame.
    if (name == m_skeletonName) return;
    m_skeletonName = name;
    m_time = 0.0f;
}

float Character2D::duration() const {
    animation::Skeleton* skeleton = game::skeletonNamed(m_skeletonName);
    return skeleton ? game::skeletonServices().duration(*skeleton) : 0.0f;
}

bool Character2D::hitTest(const math::Vector2D& point) const {
    animation::Skeleton* skeleton = game::skeletonNamed(m_skeletonName);
    if (!skeleton) return false;
    // Moves the point into the character's frame and mirrors x when facing left. For example, with
    // the position at (100, 50) and facing left, the point (110, 50) is tested at (-10, 0).
    math::Vector2D local(point.x - m_position.x, point.y - m_position.y);
    if (!m_facingRight) local.x = -local.x;
    // Poses at the character's own clock before asking which node is under the point; the colour
    // is an out value that the test ignores.
    skeleton->pose(m_time);
    Color color;
    return skeleton->nodeAt(local, nullptr, color) != nullptr;
}

void Character2D::drawShadow(Canvas& canvas, const math::Vector2D& point) const {
    // A new billboard of the picture "shadow" on each call; without a definition it keeps the
    // billboard's own size.
    Billboard2D shadow(db(), Symbol(u"shadow"));
    if (m_definition) shadow.setSize(m_definition->shadowSize);
    shadow.setInitialColor(m_shadowColor);
    shadow.setPosition(point);
    shadow.render(canvas);
}

}  // namespace video
