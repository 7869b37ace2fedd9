#include "IceCreamParlour/source/IceCreamParlourOptions.h"

#include <algorithm>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace iceCreamParlour {

namespace {

const char16_t* const PARLOUR_OPTIONS_READER = u"iceCreamParlour::readOptions";

// One option: its key and where it lives, by its type (the other two null).
struct ParlourOption {
    const char16_t* key;
    float Options::* number;
    std::uint32_t Options::* integer;
    bool Options::* flag;
};

constexpr ParlourOption PARLOUR_OPTION_TABLE[] = {
    {u"timeToTakeOrderNormal", &Options::timeToTakeOrderNormal, nullptr, nullptr},
    {u"timeToTakeOrderGranny", &Options::timeToTakeOrderGranny, nullptr, nullptr},
    {u"timeToTakeOrderMafia", &Options::timeToTakeOrderMafia, nullptr, nullptr},
    {u"timeToTakeOrderMonkey", &Options::timeToTakeOrderMonkey, nullptr, nullptr},
    {u"timeToReceiveOrderNormal", &Options::timeToReceiveOrderNormal, nullptr, nullptr},
    {u"timeToReceiveOrderGranny", &Options::timeToReceiveOrderGranny, nullptr, nullptr},
    {u"timeToReceiveOrderMafia", &Options::timeToReceiveOrderMafia, nullptr, nullptr},
    {u"timeToReceiveOrderMonkey", &Options::timeToReceiveOrderMonkey, nullptr, nullptr},
    {u"scoopTime", &Options::scoopTime, nullptr, nullptr},
    {u"customerSpawnDelay", &Options::customerSpawnDelay, nullptr, nullptr},
    {u"includeTreatStation", nullptr, nullptr, &Options::includeTreatStation},
    {u"goal", nullptr, &Options::goal, nullptr},
    {u"expertGoal", nullptr, &Options::expertGoal, nullptr},
    {u"failOnDroppedScoop", nullptr, nullptr, &Options::failOnDroppedScoop},
};
constexpr std::size_t PARLOUR_OPTION_COUNT = sizeof(PARLOUR_OPTION_TABLE) / sizeof(PARLOUR_OPTION_TABLE[0]);
static_assert(PARLOUR_OPTION_COUNT == 14);

// The keys as symbols, made once.
const Symbol* parlourOptionSymbols() {
    static const auto symbols = [] {
        struct Keys {
            Symbol key[PARLOUR_OPTION_COUNT];
        } made;
        for (std::size_t i = 0; i < PARLOUR_OPTION_COUNT; ++i) made.key[i] = Symbol(PARLOUR_OPTION_TABLE[i].key);
        return made;
    }();
    return symbols.key;
}

// The option's value as the options file holds it.
bang::Token parlourOptionValue(std::size_t index) {
    const ParlourOption& option = PARLOUR_OPTION_TABLE[index];
    const Options& values = options();
    if (option.number) return bang::Token(values.*option.number);
    if (option.integer) {
        // A script number is a float: the largest integers round up to 2^32,
        // which would read back as 0. They are written as the largest float
        // below it instead.
        constexpr float LARGEST_BELOW_2_TO_32 = 4294967040.0f;
        return bang::Token(std::min(static_cast<float>(values.*option.integer), LARGEST_BELOW_2_TO_32));
    }
    return bang::Token::fromBool(values.*option.flag);
}

}  // namespace

Options& options() {
    static Options values;
    return values;
}

void resetOptions() { options() = Options(); }

void readOptions(const bang::Dictionary& dictionary) {
    Options& values = options();
    const Symbol* keys = parlourOptionSymbols();
    for (std::size_t i = 0; i < PARLOUR_OPTION_COUNT; ++i) {
        const ParlourOption& option = PARLOUR_OPTION_TABLE[i];
        if (option.number) {
            bang::lookup(dictionary, keys[i], bang::TYPE_NUM, values.*option.number, PARLOUR_OPTIONS_READER);
        } else if (option.integer) {
            unsigned read = values.*option.integer;
            if (bang::lookup(dictionary, keys[i], bang::TYPE_NUM, read, PARLOUR_OPTIONS_READER))
                values.*option.integer = read;
        } else if (const bang::Token* value =
                       bang::lookupValue(dictionary, keys[i], bang::TYPE_SYMBOL, PARLOUR_OPTIONS_READER)) {
            values.*option.flag = value->asBool();
        }
    }
}

void writeOptions(bang::Dictionary& dictionary) {
    const Symbol* keys = parlourOptionSymbols();
    for (std::size_t i = 0; i < PARLOUR_OPTION_COUNT; ++i) dictionary.insert(keys[i], parlourOptionValue(i));
}

std::string optionsText() {
    std::string text = "(\n";
    for (std::size_t i = 0; i < PARLOUR_OPTION_COUNT; ++i)
        text += "    " + String(PARLOUR_OPTION_TABLE[i].key).toUtf8() + ": " +
                parlourOptionValue(i).toDisplayString().toUtf8() + "\n";
    return text + ")";
}

std::size_t optionCount() { return PARLOUR_OPTION_COUNT; }

const char16_t* optionKey(std::size_t index) {
    return index < PARLOUR_OPTION_COUNT ? PARLOUR_OPTION_TABLE[index].key : nullptr;
}

}  // namespace iceCreamParlour
