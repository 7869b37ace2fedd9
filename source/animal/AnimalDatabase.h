#pragma once
// animal::AnimalDatabase: the process-wide keeper of the animal definitions
// (read from the script procedure "defineAnimals"), of the needs records of
// the named animals (saved in the player's profile under "animalAI") and of
// the interaction queries that serve each goal (from
// "defineAnimalInteractionChoices"). It puts the animals onto an island when
// the island enters play and takes them off again.
//
// Definitions live until the next defineAnimals; animals point to them, so
// the definitions are not read again while animals exist.

#include <cstdint>
#include <vector>

#include "animal/AnimalAI.h"
#include "container/HashTable.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace island {
class Island;
}

namespace animal {

class AnimalDefinition;

class AnimalDatabase {
public:
    // Made on first use, with a fresh needs record for each named animal.
    static AnimalDatabase& instance();
    // Deletes the database with its definitions and records (tests and the
    // end of the program).
    static void destroyInstance();

    // Every definition anew from "defineAnimals" in the framework's script
    // manager: one per dictionary of the array it leaves, of the class its
    // "type" names ("monkey", "horatio" or "animal"); an element without a
    // known type is reported and skipped.
    void defineAnimals();
    // The query names per goal anew from the dictionary that
    // "defineAnimalInteractionChoices" leaves: under each goal's name an
    // array of dictionaries, each giving its "query".
    void defineAnimalInteractionChoices();

    // Null when there is none of that name.
    AnimalDefinition* definition(Symbol name) const;
    // In symbol order.
    std::vector<Symbol> definitionNames() const;
    // The database takes the definition and files it under its name (one of
    // the same name already there is deleted).
    void insertDefinition(AnimalDefinition* definition);

    // The island's animals anew: the monkey and the crab, and Hannah and
    // Horatio once the progression has introduced them, each inserted in that
    // order; a definition that is missing is reported and its animal left out.
    void spawnAnimals(island::Island& island);
    // Every animal of the island lets go of its accessories and is removed.
    void removeAnimals(island::Island& island);

    // The needs record of the animal name; null when there is none.
    AnimalAI* ai(Symbol name) const;
    // Fresh records for "monkey", "crab", "hannah" and "horatio" (a new game).
    void createAIRecords();
    // The profile's "animalAI": each key's dictionary becomes that name's
    // record (replacing the one there or adding one); a value that is no
    // dictionary is reported and skipped, keeping the record there.
    void readAI(const bang::Dictionary& dictionary);
    // Every record's saved form under its name.
    void writeAI(bang::Dictionary& dictionary) const;

    // The query names that serve the goal; empty for a number that is no goal.
    const std::vector<Symbol>& interactionChoices(std::int32_t goal) const;

private:
    AnimalDatabase();
    ~AnimalDatabase();
    AnimalDatabase(const AnimalDatabase&) = delete;
    AnimalDatabase& operator=(const AnimalDatabase&) = delete;

    void deleteRecords();
    // Creates and inserts the animal of the definition name; false (reported)
    // when there is no such definition.
    bool spawn(island::Island& island, Symbol name);

    container::HashTable<Symbol, AnimalDefinition*, container::Hash<Symbol>> m_definitions;
    container::HashTable<Symbol, AnimalAI*, container::Hash<Symbol>> m_records;
    std::vector<Symbol> m_choices[GOAL_COUNT];
};

}  // namespace animal
