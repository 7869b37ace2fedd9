/*
 * Holds the one set of islands and their definitions. Definitions are built from the script's
 * defineIslands result and keyed by name. Islands are read from a saved array, rescaled to
 * WORLD_SCALE, and written back marked with that scale. A saved record whose definition is unknown
 * is kept aside with the number of islands read before it, and written back in the same place;
 * savedIndex and indexOfSaved convert between island positions and saved positions. addIsland
 * makes the new island current only while it reads, and while addMissingDefaultIslands runs it
 * skips definitions that already have an island.
 */
#include "island/Islands.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "error/ErrorReport.h"
#include "gui/FrameworkScripts.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "misc/Log.h"

namespace island {

namespace {

// Made by the first instance() and freed by destroyInstance.
Islands* g_islands = nullptr;

// Reports under this file's path.
void islandsWarning(int line, const char* function, const String& message) {
    error::warning(u"source/island/Islands.cpp", line, function, message, false);
}

const Symbol& worldScaleKey() {
    static const Symbol key(u"worldScale");
    return key;
}

// The saved object with its position ("translation", three numbers)
// multiplied by the factor; an object without one is kept as it is.
bang::Token scaledObject(const bang::Token& saved, float factor) {
    static const Symbol translationKey(u"translation");
    if (saved.type() != bang::TYPE_DICT) return saved;
    const bang::Token* at = saved.dictionary().lookup(translationKey);
    if (!at || at->type() != bang::TYPE_ARRAY || at->array().size() != 3) return saved;
    // A non-number met partway returns the untouched object, so no object is left half scaled.
    // With translation (10, 0, -20) and factor 2, the result is (20, 0, -40).
    bang::Array scaled;
    for (unsigned i = 0; i < 3; ++i) {
        const bang::Token& coordinate = at->array().get(i);
        if (coordinate.type() != bang::TYPE_NUM) return saved;
        scaled.append(bang::Token(coordinate.number() * factor));
    }
    bang::Dictionary object;
    object.insertAll(saved.dictionary());
    object.insert(translationKey, bang::Token(scaled));
    return bang::Token(object);
}

// The saved island with its world scale noted: a record without one is of
// the unmarked scale. The record itself is not changed.
bang::Dictionary withWorldScale(const bang::Dictionary& record, float unmarkedScale) {
    // A record that already carries a scale, of any value, is returned unchanged.
    if (record.lookup(worldScaleKey())) return record;
    bang::Dictionary marked;
    marked.insertAll(record);
    marked.insert(worldScaleKey(), bang::Token(unmarkedScale));
    return marked;
}

// The saved island in the world of Islands::WORLD_SCALE: a record of another
// scale (of the unmarked scale without one) has its objects' positions
// multiplied out; the record itself is not changed. A scale that is no
// positive number is reported and the positions are taken as they are.
bang::Dictionary inWorldScale(const bang::Dictionary& record, float unmarkedScale) {
    static const Symbol objectsKey(u"objects");
    float saved = unmarkedScale;
    if (const bang::Token* scale = record.lookup(worldScaleKey())) {
        // NaN fails the greater-than test, and infinity is rejected separately.
        if (scale->type() != bang::TYPE_NUM || !(scale->number() > 0.0f) || !std::isfinite(scale->number())) {
            logReportf(u"island::Islands::read: a saved island's \"worldScale\" is no positive number; its positions "
                       u"are read as they are");
            return record;
        }
        saved = scale->number();
    }
    if (saved == Islands::WORLD_SCALE) return record;
    // A record saved at half the world scale gets the factor 2.
    const float factor = Islands::WORLD_SCALE / saved;
    bang::Dictionary converted;
    converted.insertAll(record);
    const bang::Token* objects = record.lookup(objectsKey);
    if (objects && objects->type() == bang::TYPE_ARRAY) {
        bang::Array scaled;
        for (unsigned i = 0; i < objects->array().size(); ++i)
            scaled.append(scaledObject(objects->array().get(i), factor));
        converted.insert(objectsKey, bang::Token(scaled));
    }
    // Marked with the world scale, so reading the result again scales nothing.
    converted.insert(worldScaleKey(), bang::Token(Islands::WORLD_SCALE));
    return converted;
}

}  // namespace

Islands& Islands::instance() {
    if (!g_islands) g_islands = new Islands();
    return *g_islands;
}

void Islands::destroyInstance() {
    delete g_islands;
    g_islands = nullptr;
}

Islands::Islands() = default;

Islands::~Islands() {
    clearIslands();
    clearDefinitions();
}

void Islands::clearIslands() {
    while (!m_islands.empty()) m_islands.pop_back();
    m_kept.clear();
}

void Islands::clearDefinitions() {
    // The table owns its definitions as raw pointers, which are deleted here.
    for (auto& entry : m_definitions) delete entry.m_value;
    m_definitions.clear();
}

// Every island is deactivated before the definitions and islands are freed, and the current index
// goes back to 0. Without a script manager, or when the result is not an array, the set stays
// empty. Elements that are not dictionaries are logged and skipped.
void Islands::defineIslands() {
    for (auto& island : m_islands) island->deactivate();
    clearDefinitions();
    clearIslands();
    m_currentIndex = 0;

    bang::ScriptManager* manager = GUI::frameworkScriptManager(u"island::Islands::defineIslands");
    if (!manager) return;
    const bang::Token result = manager->runProcedure(Symbol(u"defineIslands"));
    if (result.type() != bang::TYPE_ARRAY) {
        logReportf(u"island::Islands::defineIslands: defineIslands left no array; there are no islands");
        return;
    }
    const bang::Array& elements = result.array();
    for (unsigned i = 0; i < elements.size(); ++i) {
        const bang::Token& element = elements.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"island::Islands::defineIslands: island definition %u is not a dictionary; skipped", i);
            continue;
        }
        auto* definition = new IslandDefinition();
        definition->read(element.dictionary());
        // A later definition of the same name wins; the earlier one is deleted before the new one
        // is inserted.
        if (IslandDefinition** old = m_definitions.findValue(definition->name())) delete *old;
        m_definitions.insert(definition->name(), definition);
    }
}

void Islands::createDefaultIslands() {
    bang::ScriptManager* manager = GUI::frameworkScriptManager(u"island::Islands::createDefaultIslands");
    // Does nothing without a script manager; the script's own calls add the islands.
    if (manager) manager->runProcedure(Symbol(u"createDefaultIslands"));
}

void Islands::addMissingDefaultIslands() {
    // The flag is set only for this call, so addIsland skips definitions that already have an
    // island.
    m_onlyMissing = true;
    createDefaultIslands();
    m_onlyMissing = false;
}

// Clears the islands and kept records but keeps the definitions, which the records are checked
// against. For the records [A, X, B], with X's definition unknown, the islands are A and B, and X
// is kept before position 1.
void Islands::read(const bang::Array& array, float unmarkedScale) {
    static const Symbol nameKey(u"name");
    static const Symbol definitionKey(u"definition");
    clearIslands();
    for (unsigned i = 0; i < array.size(); ++i) {
        const bang::Token& element = array.get(i);
        if (element.type() != bang::TYPE_DICT) {
            islandsWarning(__LINE__, "island::Islands::read",
                           String(u"A saved island is not a dictionary; it is skipped."));
            continue;
        }
        const bang::Dictionary& record = element.dictionary();
        const bang::Token* named = record.lookup(definitionKey);
        // The empty symbol when "definition" is missing or not a symbol.
        const Symbol name = named && named->type() == bang::TYPE_SYMBOL ? named->symbol() : Symbol();
        if (!named || named->type() != bang::TYPE_SYMBOL || !definition(name)) {
            // The player's island stays in the profile until the data knows it again.
            const bang::Token* title = record.lookup(nameKey);
            logReportf(u"island::Islands::read: the saved island \"%s\" names no known island definition ('%s'); it "
                       u"is kept as saved",
                       title && title->type() == bang::TYPE_STRING ? title->string().text() : u"",
                       name.toNonNullString().text());
            m_kept.push_back({islandCount(), withWorldScale(record, unmarkedScale)});
            continue;
        }
        addIsland(inWorldScale(record, unmarkedScale));
    }
}

void Islands::write(bang::Array& array) {
    std::size_t kept = 0;
    for (std::uint32_t i = 0; i < m_islands.size(); ++i) {
        // Before island i, every kept record whose position is at most i is written. In the
        // example of read, A is written, then X before B, which restores the order [A, X, B]. Kept
        // records past the last island follow it.
        for (; kept < m_kept.size() && m_kept[kept].before <= i; ++kept) array.append(bang::Token(m_kept[kept].record));
        Island& island = *m_islands[i];
        island.sortObjects();
        island.prepareForSave();
        bang::Dictionary saved;
        island.write(saved);
        saved.insert(worldScaleKey(), bang::Token(WORLD_SCALE));
        array.append(bang::Token(saved));
    }
    for (; kept < m_kept.size(); ++kept) array.append(bang::Token(m_kept[kept].record));
}

// Each kept record at or before the index moves the island one place later. With X kept before
// position 1, island 1 is saved at 2 and island 0 stays at 0.
std::uint32_t Islands::savedIndex(std::uint32_t index) const {
    std::uint32_t saved = index;
    for (const KeptRecord& kept : m_kept)
        if (kept.before <= index) ++saved;
    return saved;
}

// The first island at or past the saved position. With [A, X, B], saved 1 (X) gives island 1 (B).
// A saved index past them all gives the last island, and 0 when there are no islands.
std::uint32_t Islands::indexOfSaved(std::uint32_t savedIndex) const {
    // The positions in write's order: the kept records before each island, then it.
    std::uint32_t position = 0;
    std::size_t kept = 0;
    for (std::uint32_t i = 0; i < m_islands.size(); ++i) {
        for (; kept < m_kept.size() && m_kept[kept].before <= i; ++kept) ++position;
        if (position >= savedIndex) return i;
        ++position;
    }
    return m_islands.empty() ? 0 : islandCount() - 1;
}

// Null for an unknown name.
IslandDefinition* Islands::definition(Symbol name) const {
    IslandDefinition* const* found = m_definitions.findValue(name);
    return found ? *found : nullptr;
}

Island* Islands::addIsland(const bang::Dictionary& dictionary) {
    static const Symbol definitionKey(u"definition");
    Symbol name;
    const bang::Token* value = dictionary.lookup(definitionKey);
    if (value && value->type() == bang::TYPE_SYMBOL) name = value->symbol();
    // A missing, non-symbol or unknown definition is warned about, and no island is made.
    if (!value || value->type() != bang::TYPE_SYMBOL || !definition(name)) {
        islandsWarning(__LINE__, "island::Islands::addIsland",
                       value ? u"A saved island names the island definition '" + String(name.text() ? name.text() : u"") +
                                   u"', which does not exist; the island is skipped."
                             : String(u"A saved island has no \"definition\"; it is skipped."));
        return nullptr;
    }
    if (m_onlyMissing) {
        if (hasIslandOf(name)) return nullptr;
        logReportf(u"island::Islands: the profile has no island '%s'; it is added as a new game has it",
                   name.toNonNullString().text());
    }
    // The new island is current while it reads, so currentIsland() during read returns it; the
    // previous current index is restored afterwards.
    const std::uint32_t previous = m_currentIndex;
    m_islands.push_back(std::make_unique<Island>());
    Island* island = m_islands.back().get();
    m_currentIndex = static_cast<std::uint32_t>(m_islands.size() - 1);
    island->read(dictionary);
    m_currentIndex = previous;
    return island;
}

void Islands::setCurrent(std::uint32_t index) {
    // An index out of range is warned about and changes nothing; the same index is a no-op. The
    // island left behind is set INACTIVE.
    if (index >= m_islands.size()) {
        islandsWarning(__LINE__, "island::Islands::setCurrent",
                       u"There is no island " + string::fromInt(static_cast<int>(index)) + u" (the set holds " +
                           string::fromInt(static_cast<int>(islandCount())) + u"); the current island stays.");
        return;
    }
    if (index == m_currentIndex) return;
    if (Island* current = currentIsland()) current->setState(Island::INACTIVE);
    m_currentIndex = index;
}

Island* Islands::currentIsland() const { return island(m_currentIndex); }

// Null for an index out of range.
Island* Islands::island(std::uint32_t index) const {
    return index < m_islands.size() ? m_islands[index].get() : nullptr;
}

// The first island made from the definition. When there is none, 0 is returned, which cannot be
// told apart from island 0.
std::uint32_t Islands::indexOfDefinition(Symbol name) const {
    for (std::size_t i = 0; i < m_islands.size(); ++i) {
        const IslandDefinition* definition = m_islands[i]->definition();
        if (definition && definition->name() == name) return static_cast<std::uint32_t>(i);
    }
    return 0;
}

bool Islands::hasIslandOf(Symbol name) const {
    // Islands without a definition never match.
    return std::any_of(m_islands.begin(), m_islands.end(), [name](const std::unique_ptr<Island>& island) {
        return island->definition() && island->definition()->name() == name;
    });
}

}  // namespace island
