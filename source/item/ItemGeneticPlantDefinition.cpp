// item::ItemGeneticPlantDefinition: the kind "geneticPlant" and its seeds.

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "item/ItemGeneticPlant.h"
#include "math/Random.h"
#include "plant/DNA.h"

namespace item {

namespace {

// Passed to every lookup so that reports name this reader.
constexpr const char16_t* GENETIC_PLANT_DEFINITION_READER = u"item::ItemGeneticPlantDefinition::read";

}  // namespace

ItemGeneticPlantDefinition::ItemGeneticPlantDefinition() = default;

ItemGeneticPlantDefinition::~ItemGeneticPlantDefinition() = default;

void ItemGeneticPlantDefinition::read(const bang::Dictionary& dictionary) {
    ItemDefinition::read(dictionary);
    bang::Array genes;
    // The DNA list is replaced only when "dna" is present, so a definition read again without the
    // key keeps its DNAs.
    if (bang::lookup(dictionary, Symbol(u"dna"), bang::TYPE_ARRAY, genes, GENETIC_PLANT_DEFINITION_READER)) {
        m_dnas.clear();
        for (unsigned i = 0; i < genes.size(); ++i) {
            const bang::Token& entry = genes.get(i);
            if (entry.type() != bang::TYPE_DICT) {
                // An entry that is not a dictionary is skipped with a warning, so the list may end
                // up shorter than the array or empty.
                error::warning(u"source/item/ItemGeneticPlantDefinition.cpp", __LINE__,
                               "item::ItemGeneticPlantDefinition::read",
                               u"An entry of \"dna\" of the plant '" + name().toNonNullString() +
                                   u"' is no dictionary; it is left out.",
                               false);
                continue;
            }
            auto genome = std::make_unique<plant::DNA>();
            // Each DNA reads against this definition's database.
            genome->read(db(), entry.dictionary());
            m_dnas.push_back(std::move(genome));
        }
    }
    bang::lookup(dictionary, Symbol(u"randomSeed"), bang::TYPE_NUM, m_randomSeed, GENETIC_PLANT_DEFINITION_READER);
    bang::lookup(dictionary, Symbol(u"startMature"), bang::TYPE_SYMBOL, m_startMature,
                 GENETIC_PLANT_DEFINITION_READER);
    bang::lookup(dictionary, Symbol(u"sproutDisplayName"), bang::TYPE_STRING, m_sproutDisplayName,
                 GENETIC_PLANT_DEFINITION_READER);
    bang::lookup(dictionary, Symbol(u"matureDisplayName"), bang::TYPE_STRING, m_matureDisplayName,
                 GENETIC_PLANT_DEFINITION_READER);
}

Item* ItemGeneticPlantDefinition::createItem() {
    // With no DNA there is nothing to clone, so the caller gets null.
    if (m_dnas.empty()) {
        error::warning(u"source/item/ItemGeneticPlantDefinition.cpp", __LINE__,
                       "item::ItemGeneticPlantDefinition::createItem",
                       u"The plant '" + name().toNonNullString() + u"' has no \"dna\"; no item is made.", false);
        return nullptr;
    }
    // A nonzero "randomSeed" makes every item share that seed; with 0 each item draws its own,
    // before the DNA is chosen.
    const std::uint32_t seed = m_randomSeed != 0 ? m_randomSeed : static_cast<std::uint32_t>(math::random());
    // The DNA is picked uniformly by remainder: with 3 DNAs, a draw of 7 picks index 1.
    const auto index = static_cast<std::size_t>(math::random()) % m_dnas.size();
    // A clone is handed over, so the definition keeps its own DNAs while the item owns its copy.
    auto* made = new ItemGeneticPlant(this, m_dnas[index]->clone(), seed, 0);
    if (m_startMature) made->makeMature();
    return made;
}

}  // namespace item
