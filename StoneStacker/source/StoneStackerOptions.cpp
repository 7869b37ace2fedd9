#include "StoneStacker/source/StoneStackerOptions.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace stoneStacker {

namespace {

const char16_t* const STACKER_OPTIONS_READER = u"stoneStacker::readOptions";

struct StackerOption {
    const char16_t* key;
    std::uint32_t Options::* integer;   // set for an integer option
    float Options::* number;            // set for a number option
    bool Options::* flag;               // set for a bool option
};

constexpr StackerOption STACKER_OPTION_TABLE[] = {
    {u"stackScore", &Options::stackScore, nullptr, nullptr},
    {u"obscureInTableau", nullptr, nullptr, &Options::obscureInTableau},
    {u"waveSpeed", nullptr, &Options::waveSpeed, nullptr},
    {u"waveMagnitude", nullptr, &Options::waveMagnitude, nullptr},
    {u"waveFrequency", nullptr, &Options::waveFrequency, nullptr},
    {u"towerSwaySpeed", nullptr, &Options::towerSwaySpeed, nullptr},
    {u"towerSwayMagnitude", nullptr, &Options::towerSwayMagnitude, nullptr},
    {u"hammerArtScale", nullptr, &Options::hammerArtScale, nullptr},
    {u"smasherSpeed", nullptr, &Options::smasherSpeed, nullptr},
    {u"smasherCurrent", nullptr, &Options::smasherCurrent, nullptr},
    {u"smashLevel0", nullptr, &Options::smashLevel0, nullptr},
    {u"smashLevelMax", nullptr, &Options::smashLevelMax, nullptr},
    {u"smashLifespan", nullptr, &Options::smashLifespan, nullptr},
    {u"streamSpeedStart", nullptr, &Options::streamSpeedStart, nullptr},
    {u"streamSpeedEnd", nullptr, &Options::streamSpeedEnd, nullptr},
    {u"showConnectionIndices", nullptr, nullptr, &Options::showConnectionIndices},
    {u"showStoneStates", nullptr, nullptr, &Options::showStoneStates},
};
constexpr std::size_t STACKER_OPTION_COUNT = sizeof(STACKER_OPTION_TABLE) / sizeof(STACKER_OPTION_TABLE[0]);
static_assert(STACKER_OPTION_COUNT == 17);

const Symbol* stackerOptionSymbols() {
    static const auto symbols = [] {
        struct Keys {
            Symbol key[STACKER_OPTION_COUNT];
        } made;
        for (std::size_t i = 0; i < STACKER_OPTION_COUNT; ++i) made.key[i] = Symbol(STACKER_OPTION_TABLE[i].key);
        return made;
    }();
    return symbols.key;
}

bang::Token stackerOptionValue(std::size_t index) {
    const StackerOption& entry = STACKER_OPTION_TABLE[index];
    const Options& values = options();
    if (entry.integer) return bang::Token(static_cast<float>(values.*entry.integer));
    if (entry.number) return bang::Token(values.*entry.number);
    return bang::Token::fromBool(values.*entry.flag);
}

}  // namespace

Options& options() {
    static Options values;
    return values;
}

void resetOptions() { options() = Options(); }

void readOptions(const bang::Dictionary& dictionary) {
    Options& values = options();
    const Symbol* keys = stackerOptionSymbols();
    for (std::size_t i = 0; i < STACKER_OPTION_COUNT; ++i) {
        const StackerOption& entry = STACKER_OPTION_TABLE[i];
        if (entry.integer) {
            bang::lookup(dictionary, keys[i], bang::TYPE_NUM, values.*entry.integer, STACKER_OPTIONS_READER);
        } else if (entry.number) {
            bang::lookup(dictionary, keys[i], bang::TYPE_NUM, values.*entry.number, STACKER_OPTIONS_READER);
        } else if (const bang::Token* value =
                       bang::lookupValue(dictionary, keys[i], bang::TYPE_SYMBOL, STACKER_OPTIONS_READER)) {
            values.*entry.flag = value->asBool();
        }
    }
}

void writeOptions(bang::Dictionary& dictionary) {
    const Symbol* keys = stackerOptionSymbols();
    for (std::size_t i = 0; i < STACKER_OPTION_COUNT; ++i) dictionary.insert(keys[i], stackerOptionValue(i));
}

std::string optionsText() {
    std::string text = "(\n";
    for (std::size_t i = 0; i < STACKER_OPTION_COUNT; ++i)
        text += "    " + String(STACKER_OPTION_TABLE[i].key).toUtf8() + ": " +
                stackerOptionValue(i).toDisplayString().toUtf8() + "\n";
    return text + ")";
}

std::size_t optionCount() { return STACKER_OPTION_COUNT; }

const char16_t* optionKey(std::size_t index) {
    return index < STACKER_OPTION_COUNT ? STACKER_OPTION_TABLE[index].key : nullptr;
}

}  // namespace stoneStacker
