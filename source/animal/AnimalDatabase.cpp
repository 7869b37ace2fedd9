/*
 * Keeps one lazily made database that owns the animal definitions, the needs records and the
 * per-goal query lists. Definitions come from the script procedure defineAnimals, and each is
 * filed under the name its own read gives it; spawnAnimals later looks those names up to create
 * animals on an island. Needs records start as one fresh record per fixed name and can then be
 * replaced from a saved dictionary by readAI and written back by writeAI. Interaction choices are
 * rebuilt wholesale from a second procedure and handed out by goal number.
 */
#include "animal/AnimalDatabase.h"

#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"
#include "animal/AnimalText.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "gui/FrameworkScripts.h"
#include "interaction/InteractionManager.h"
#include "island/GameServices.h"
#include "island/Island.h"
#include "misc/Log.h"

namespace animal {

namespace {

// Owned here. destroyInstance resets it to null, so a later instance() builds a fresh database
// with fresh records.
AnimalDatabase* g_database = nullptr;

// Fixed order that spawnAnimals indexes into (0 and 1 always, 2 and 3 only after the introduction)
// and that createAIRecords makes one record for each of.
const Symbol (&namedAnimals())[4] {
    static const Symbol names[4] = {Symbol(u"monkey"), Symbol(u"crab"), Symbol(u"hannah"), Symbol(u"horatio")};
    return names;
}

// A new definition of the class the type names; null for any other type.
AnimalDefinition* makeDefinition(Symbol type) {
    // All three accepted types currently yield the same plain AnimalDefinition. The caller owns
    // what is returned.
    static const Symbol types[] = {Symbol(u"monkey"), Symbol(u"horatio"), Symbol(u"animal")};
    for (Symbol known : types)
        if (type == known) return new AnimalDefinition();
    return nullptr;
}

}  // namespace

AnimalDatabase& AnimalDatabase::instance() {
    if (!g_database) g_database = new AnimalDatabase();
    return *g_database;
}

void AnimalDatabase::destroyInstance() {
    delete g_database;
    g_database = nullptr;
}

AnimalDatabase::AnimalDatabase() { createAIRecords(); }

AnimalDatabase::~AnimalDatabase() {
    m_definitions.deleteAllValues();
    deleteRecords();
}

void AnimalDatabase::defineAnimals() {
    static const char16_t* const user = u"animal::AnimalDatabase::defineAnimals";
    static const Symbol typeKey(u"type");
    // Old definitions are deleted before the script runs, so elements that fail leave no stale
    // entry behind.
    m_definitions.deleteAllValues();
    forEachDefinition(Symbol(u"defineAnimals"), user, u"animal definition",
                      [this](unsigned index, const bang::Dictionary& element) {
                          Symbol type;
                          // If the lookup fails, type keeps its default value, matches none of the
                          // known types, and the element is reported below.
                          bang::lookup(element, typeKey, bang::TYPE_SYMBOL, type, user);
                          AnimalDefinition* made = makeDefinition(type);
                          // For example, element 3 with type "crab" is skipped with the warning
                          // "Animal definition 3 has no known type ('crab')".
                          if (!made) {
                              animalWarning(u"source/animal/AnimalDatabase.cpp", __LINE__,
                                            "animal::AnimalDatabase::defineAnimals",
                                            u"Animal definition " + string::fromUInt(index) +
                                                u" has no known type ('" + nameText(type) + u"'); it is skipped.");
                              return;
                          }
                          // read must come first, because insertDefinition files the definition
                          // under the name that read fills in. A later element with the same name
                          // replaces and deletes an earlier one.
                          made->read(element);
                          insertDefinition(made);
                      });
}

void AnimalDatabase::defineAnimalInteractionChoices() {
    static const char16_t* const user = u"animal::AnimalDatabase::defineAnimalInteractionChoices";
    static const Symbol queryKey(u"query");
    // Every goal is cleared up front, so a missing manager or a non-dictionary result leaves all
    // goals with no choices rather than stale ones.
    for (auto& choices : m_choices) choices.clear();
    bang::ScriptManager* manager = GUI::frameworkScriptManager(user);
    if (!manager) return;
    const bang::Token result = manager->runProcedure(Symbol(u"defineAnimalInteractionChoices"));
    if (result.type() != bang::TYPE_DICT) {
        logReportf(u"%s: defineAnimalInteractionChoices left no dictionary; no goal has choices", user);
        return;
    }
    for (std::int32_t goal = 0; goal < GOAL_COUNT; ++goal) {
        bang::Array entries;
        if (!bang::lookup(result.dictionary(), goalName(goal), bang::TYPE_ARRAY, entries, user)) continue;
        for (unsigned i = 0; i < entries.size(); ++i) {
            // Entries that are not dictionaries, or that lack a symbol "query", are dropped
            // without a report.
            if (entries.get(i).type() != bang::TYPE_DICT) continue;
            Symbol query;
            if (bang::lookup(entries.get(i).dictionary(), queryKey, bang::TYPE_SYMBOL, query, user))
                m_choices[goal].push_back(query);
        }
    }
}

AnimalDefinition* AnimalDatabase::definition(Symbol name) const { return m_definitions.find(name); }

std::vector<Symbol> AnimalDatabase::definitionNames() const {
    container::Vector<Symbol> names = m_definitions.keys();
    // The hash table's key order is unspecified, so the names are sorted to give callers a stable
    // order.
    bang::sortSymbols(names);
    return std::vector<Symbol>(names.begin(), names.end());
}

void AnimalDatabase::insertDefinition(AnimalDefinition* definition) {
    if (!definition) return;
    if (AnimalDefinition** old = m_definitions.findValue(definition->name())) delete *old;
    m_definitions.insert(definition->name(), definition);
}

void AnimalDatabase::spawnAnimals(island::Island& island) {
    // Clearing first means calling this again does not duplicate animals.
    removeAnimals(island);
    spawn(island, namedAnimals()[0]);
    spawn(island, namedAnimals()[1]);
    // The monkey and the crab are spawned either way; Hannah and Horatio are added only when the
    // game services report them introduced.
    if (!island::gameServices().hannahAndHoratioIntroduced()) return;
    spawn(island, namedAnimals()[2]);
    spawn(island, namedAnimals()[3]);
}

bool AnimalDatabase::spawn(island::Island& island, Symbol name) {
    AnimalDefinition* kind = definition(name);
    if (!kind) {
        animalWarning(u"source/animal/AnimalDatabase.cpp", __LINE__, "animal::AnimalDatabase::spawnAnimals",
                      u"There is no animal definition '" + nameText(name) + u"'; the island goes without it.");
        return false;
    }
    island.insertObject(kind->createAnimal());
    return true;
}

void AnimalDatabase::removeAnimals(island::Island& island) {
    static const Symbol animalType(u"animal");
    // Interactions are cleared before the animals they may refer to are removed.
    island.interactionManager().clear();
    island::Object* object = island.firstObject();
    while (object) {
        // next is read before removeObject, because the removed object's link can no longer be
        // followed afterwards.
        island::Object* next = object->next();
        if (object->typeName() == animalType) {
            // Objects typed "animal" that are not Animal instances are still removed, but without
            // dropping accessories.
            if (Animal* animal = object->asAnimal()) animal->dropAllAccessories();
            island.removeObject(object);
        }
        object = next;
    }
}

AnimalAI* AnimalDatabase::ai(Symbol name) const { return m_records.find(name); }

void AnimalDatabase::deleteRecords() { m_records.deleteAllValues(); }

void AnimalDatabase::createAIRecords() {
    deleteRecords();
    for (Symbol name : namedAnimals()) m_records.insert(name, new AnimalAI());
}

void AnimalDatabase::readAI(const bang::Dictionary& dictionary) {
    for (const auto& entry : dictionary) {
        if (entry.m_value.type() != bang::TYPE_DICT) {
            logReportf(u"animal::AnimalDatabase::readAI: the needs of '%s' are not a dictionary; skipped",
                       nameText(entry.m_key).text());
            continue;
        }
        // The new record is fully read before the old one is deleted. Names absent from the
        // dictionary keep their current records.
        auto* record = new AnimalAI();
        record->read(entry.m_value.dictionary());
        if (AnimalAI** old = m_records.findValue(entry.m_key)) delete *old;
        m_records.insert(entry.m_key, record);
    }
}

void AnimalDatabase::writeAI(bang::Dictionary& dictionary) const {
    for (const auto& entry : m_records) {
        bang::Dictionary saved;
        entry.m_value->write(saved);
        dictionary.insert(entry.m_key, bang::Token(saved));
    }
}

const std::vector<Symbol>& AnimalDatabase::interactionChoices(std::int32_t goal) const {
    static const std::vector<Symbol> none;
    // A goal outside 0..GOAL_COUNT-1, such as -1, gets the shared empty vector, so the returned
    // reference stays valid.
    return goal >= 0 && goal < GOAL_COUNT ? m_choices[goal] : none;
}

}  // namespace animal
