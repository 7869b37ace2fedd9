/*
 * Holds the program's one table of plant pictures, filled by define from a script whose result
 * alternates symbol names with arrays of dictionaries. Each dictionary becomes a Visual through
 * Visual::read, and each name maps to a heap-allocated VisualList that the table owns and frees in
 * clear. pick draws one picture of a named list with the caller's generator, and remembers the
 * names it has warned about so that each is reported once. Visual answers size, drawing and hit
 * queries from its skeleton when it has one, else from its billboard.
 */
#include "plant/PlantVisuals.h"

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptManagerTable.h"
#include "bang/Serializer.h"
#include "error/ErrorReport.h"
#include "math/Random.h"
#include "video/Billboard2D.h"

namespace plant {

namespace {

constexpr const char16_t* PLANT_VISUALS_SOURCE = u"source/plant/PlantVisuals.cpp";
constexpr const char16_t* PLANT_VISUAL_READER = u"plant::Visual::read";

// A function-local static, so the pointer is null before first use whatever the order of static
// initialization; instance and destroyInstance share it by reference.
PlantVisuals*& plantVisualsInstance() {
    static PlantVisuals* table = nullptr;
    return table;
}

// The final false is passed to every warning this file raises.
void warnPlantVisuals(int line, const char* function, const String& message) {
    error::warning(PLANT_VISUALS_SOURCE, line, function, message, false);
}

}  // namespace

// ---- one picture ---------------------------------------------------------------------------------

Visual::Visual() = default;
Visual::~Visual() = default;

// Each key is optional: a missing or mistyped key leaves the member as it was, so a fresh Visual
// keeps its defaults (height ratio 0.9, chain and flip true).
void Visual::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    bang::Dictionary billboardForm;
    if (bang::lookup(dictionary, Symbol(u"billboard"), bang::TYPE_DICT, billboardForm, PLANT_VISUAL_READER)) {
        billboard = std::make_unique<Billboard2D>();
        billboard->read(database, billboardForm);
    }
    // The skeleton is looked up only when the database has a skeleton manager; otherwise the
    // pointer stays null even if a name is given.
    Symbol skeletonName;
    if (bang::lookup(dictionary, Symbol(u"skeleton"), bang::TYPE_SYMBOL, skeletonName, PLANT_VISUAL_READER) &&
        database && database->skeletonManager())
        skeleton = database->skeletonManager()->skeleton(skeletonName);
    bang::lookup(dictionary, Symbol(u"heightRatio"), bang::TYPE_NUM, heightRatio, PLANT_VISUAL_READER);
    bang::lookup(dictionary, Symbol(u"chain"), bang::TYPE_SYMBOL, chain, PLANT_VISUAL_READER);
    bang::lookup(dictionary, Symbol(u"flip"), bang::TYPE_SYMBOL, flip, PLANT_VISUAL_READER);
}

// Example: a billboard 100 high at initial scale 0.5 with the default ratio 0.9 gives 100 × 0.5 ×
// 0.9 = 45.
float Visual::height() const {
    if (skeleton) return bounds().m_h * heightRatio;
    if (billboard) return billboard->size().y * billboard->initialScale().y * heightRatio;
    return 0.0f;
}

// Posing at the full duration first makes the rectangle that of the last frame rather than
// whatever frame was posed before.
math::Rectangle Visual::bounds() const {
    if (skeleton) {
        skeleton->pose(skeleton->duration());
        return skeleton->bounds();
    }
    return billboard ? billboard->bounds() : math::Rectangle();
}

// A Visual without any picture still counts as one element.
unsigned Visual::elementCount() const { return skeleton ? skeleton->renderList().size() : 1u; }

void Visual::draw(video::Canvas& canvas) const {
    if (skeleton) {
        skeleton->pose(skeleton->duration());
        skeleton->render(canvas);
    } else if (billboard) {
        billboard->render(canvas);
    }
}

// texel is filled by the billboard's test; only a texel with alpha above zero counts as a hit, so
// transparent pixels inside the rectangle miss.
bool Visual::hitTest(const math::Vector2D& point) const {
    Color texel;
    if (skeleton) {
        skeleton->pose(skeleton->duration());
        return skeleton->nodeAt(point, nullptr, texel) != nullptr;
    }
    return billboard && billboard->hitTest(point, texel) && texel.m_a > 0.0f;
}

// ---- the table -----------------------------------------------------------------------------------

PlantVisuals& PlantVisuals::instance() {
    // Created on first call and kept until destroyInstance; a call after destroyInstance makes a
    // new, empty table.
    PlantVisuals*& table = plantVisualsInstance();
    if (!table) table = new PlantVisuals();
    return *table;
}

void PlantVisuals::destroyInstance() {
    PlantVisuals*& table = plantVisualsInstance();
    delete table;
    table = nullptr;
}

PlantVisuals::~PlantVisuals() { clear(); }

// deleteAllValues frees every VisualList, and with it every Visual; pointers handed out by find or
// pick dangle after this.
void PlantVisuals::clear() {
    m_lists.deleteAllValues();
    m_warnedMissing.clear();
}

void PlantVisuals::define(KorveldDatabase* database, const String& path) {
    // The table is emptied before anything can fail, so every early return below leaves it empty.
    clear();
    bang::ScriptManager* manager =
        database && database->scriptManagers() ? database->scriptManagers()->find(Symbol(u"framework")) : nullptr;
    if (!manager) {
        warnPlantVisuals(__LINE__, "plant::PlantVisuals::define",
                         u"No framework script manager to run " + path + u"; there are no plant visuals.");
        return;
    }
    const bang::Token result =
        manager->runLoadedFile(manager->spawn(Symbol(u"loadVisuals"), bang::loadReportingFailures(path)));
    // Any other result, including a failed load, gives an empty table.
    if (result.type() != bang::TYPE_ARRAY) {
        warnPlantVisuals(__LINE__, "plant::PlantVisuals::define",
                         path + u" leaves no array of plant visuals; there are none.");
        return;
    }
    const bang::Array& pairs = result.array();
    // Steps by two over name/list pairs. Example: an array of five elements gives pairs at 0 and
    // 2, and element 4 has no list, so it is warned about and skipped.
    for (unsigned i = 0; i < pairs.size(); i += 2) {
        const bang::Token& name = pairs.get(i);
        if (i + 1 >= pairs.size() || name.type() != bang::TYPE_SYMBOL ||
            pairs.get(i + 1).type() != bang::TYPE_ARRAY) {
            warnPlantVisuals(__LINE__, "plant::PlantVisuals::define",
                             u"Element " + string::fromUInt(i) + u" of " + path +
                                 u" is no name followed by a list of visuals; it is left out.");
            continue;
        }
        const bang::Array& forms = pairs.get(i + 1).array();
        auto* list = new VisualList();
        for (unsigned k = 0; k < forms.size(); ++k) {
            auto visual = std::make_unique<Visual>();
            // A non-dictionary entry still yields a Visual with no picture, so the list's length
            // and the indices pick can draw stay the same.
            if (forms.get(k).type() == bang::TYPE_DICT)
                visual->read(database, forms.get(k).dictionary());
            else
                warnPlantVisuals(__LINE__, "plant::PlantVisuals::define",
                                 u"A visual of '" + name.symbol().toNonNullString() + u"' in " + path +
                                     u" is no dictionary; it has no picture.");
            list->visuals.push_back(std::move(visual));
        }
        // A name defined twice: the earlier list is freed before the new one takes its place.
        delete m_lists.find(name.symbol());
        m_lists.insert(name.symbol(), list);
    }
}

VisualList* PlantVisuals::find(Symbol name) const { return m_lists.find(name); }

Visual* PlantVisuals::pick(Symbol name, math::Random& random) const {
    VisualList* list = find(name);
    // Returning here consumes no draw from the generator, so a missing name does not shift the
    // sequence of later picks.
    if (!list || list->visuals.empty()) {
        if (m_warnedMissing.containsKey(name)) return nullptr;
        m_warnedMissing.insert(name, true);
        warnPlantVisuals(__LINE__, "plant::PlantVisuals::pick",
                         u"There is no plant visual '" + name.toNonNullString() + u"'; that part is left out.");
        return nullptr;
    }
    // Example: next() giving 7 on a list of three picks index 7 % 3 = 1.
    return list->visuals[static_cast<unsigned>(random.next()) % list->visuals.size()].get();
}

}  // namespace plant
