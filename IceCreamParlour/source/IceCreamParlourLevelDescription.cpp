/*
 * Reads a level's settings from its dictionary: the duration, the two goals, the spawn delay, the
 * customer and scoop limits, the allowed customer kinds and the venue name. Every key goes through
 * requiredValue, so a missing or mistyped one is reported and its field keeps its earlier value.
 * For the goals and the spawn delay, that earlier value is the options' default. Level::read calls
 * read, and Level asks allowsCustomerKind which kinds may come.
 */
#include "IceCreamParlour/source/IceCreamParlourLevelDescription.h"

#include "IceCreamParlour/source/IceCreamParlourOptions.h"
#include "IceCreamParlour/source/RequiredKey.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"

namespace iceCreamParlour {

namespace {

// Context handed to requiredValue for each key this file reads.
const RequiredKeyReader DESCRIPTION_READER{u"iceCreamParlour::LevelDescription::read", u"" __FILE__};

struct DescriptionKeys {
    Symbol DURATION{u"duration"};
    Symbol GOAL{u"goal"};
    Symbol EXPERT_GOAL{u"expertGoal"};
    Symbol CUSTOMER_SPAWN_DELAY{u"customerSpawnDelay"};
    Symbol MAX_CUSTOMERS{u"maxCustomers"};
    Symbol MAX_SCOOPS{u"maxScoops"};
    Symbol CUSTOMERS{u"customers"};
    Symbol VENUE{u"venue"};
};

const DescriptionKeys& descriptionKeys() {
    static const DescriptionKeys keys;
    return keys;
}

// Leaves out untouched when the key is missing or is not a number.
void readNumber(const bang::Dictionary& dictionary, Symbol key, const char16_t* lookup, float& out) {
    if (const bang::Token* value = requiredValue(dictionary, key, bang::TYPE_NUM, lookup, DESCRIPTION_READER))
        out = value->number();
}

// Works like readNumber, but converts the value with asUnsigned for counts and goals.
void readCount(const bang::Dictionary& dictionary, Symbol key, const char16_t* lookup, std::uint32_t& out) {
    if (const bang::Token* value = requiredValue(dictionary, key, bang::TYPE_NUM, lookup, DESCRIPTION_READER))
        out = value->asUnsigned();
}

}  // namespace

LevelDescription::LevelDescription()
    : m_goal(options().goal), m_expertGoal(options().expertGoal), m_customerSpawnDelay(options().customerSpawnDelay) {}

void LevelDescription::read(const bang::Dictionary& dictionary) {
    const DescriptionKeys& k = descriptionKeys();
    readNumber(dictionary, k.DURATION, u"t = dict.lookupTyped( DURATION, bang::TYPE_NUM )", m_duration);
    readCount(dictionary, k.GOAL, u"t = dict.lookupTyped( GOAL, bang::TYPE_NUM )", m_goal);
    readCount(dictionary, k.EXPERT_GOAL, u"t = dict.lookupTyped( EXPERT_GOAL, bang::TYPE_NUM )", m_expertGoal);
    readNumber(dictionary, k.CUSTOMER_SPAWN_DELAY, u"t = dict.lookupTyped( CUSTOMER_SPAWN_DELAY, bang::TYPE_NUM )",
               m_customerSpawnDelay);
    readCount(dictionary, k.MAX_CUSTOMERS, u"t = dict.lookupTyped( MAX_CUSTOMERS, bang::TYPE_NUM )", m_maxCustomers);
    readCount(dictionary, k.MAX_SCOOPS, u"t = dict.lookupTyped( MAX_SCOOPS, bang::TYPE_NUM )", m_maxScoops);
    // Without a customers array the allowed kinds stay as they were, while an empty array clears
    // them all.
    if (const bang::Token* customers = requiredValue(dictionary, k.CUSTOMERS, bang::TYPE_ARRAY,
                                                     u"t = dict.lookupTyped( CUSTOMERS, bang::TYPE_ARRAY )",
                                                     DESCRIPTION_READER)) {
        // The new list replaces the kinds of an earlier read.
        for (bool& allowed : m_customerKinds) allowed = false;
        const bang::Array& names = customers->array();
        for (unsigned i = 0; i < names.size(); ++i) {
            const bang::Token& name = names.get(i);
            // Entries that are not symbols are skipped without a report.
            if (name.type() != bang::TYPE_SYMBOL) continue;
            const CustomerKind kind = customerKindFromName(name.symbol());
            // Names that map to CUSTOMER_OTHER allow nothing, and a name listed twice just sets
            // the same flag again.
            if (kind != CUSTOMER_OTHER) m_customerKinds[kind] = true;
        }
    }
    if (const bang::Token* venue = requiredValue(dictionary, k.VENUE, bang::TYPE_SYMBOL,
                                                 u"t = dict.lookupTyped( VENUE, bang::TYPE_SYMBOL )",
                                                 DESCRIPTION_READER))
        m_venue = venue->symbol();
}

bool LevelDescription::allowsCustomerKind(std::int32_t kind) const {
    // Negative or too-large kinds are rejected before indexing, so any int32 is a valid argument.
    return kind >= 0 && kind < CUSTOMER_KIND_COUNT && m_customerKinds[kind];
}

}  // namespace iceCreamParlour
