#include "FishSwap/source/FishSwapOptions.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Symbol.h"

namespace fishSwap {

namespace {

const char16_t* const OPTIONS_READER = u"fishSwap::readOptions";

struct OptionEntry {
    const char16_t* key;
    float Options::* number;   // null for a bool option
    bool Options::* flag;      // null for a number option
};

constexpr OptionEntry OPTION_TABLE[] = {
    {u"fishScale", &Options::fishScale, nullptr},
    {u"fishShiftSpeed", &Options::fishShiftSpeed, nullptr},
    {u"matchDuration", &Options::matchDuration, nullptr},
    {u"popDelay", &Options::popDelay, nullptr},
    {u"moveApartTime", &Options::moveApartTime, nullptr},
    {u"moveIntoPlaceTime", &Options::moveIntoPlaceTime, nullptr},
    {u"crownStepDelay", &Options::crownStepDelay, nullptr},
    {u"bombStepDelay", &Options::bombStepDelay, nullptr},
    {u"matchUnlockDelay", &Options::matchUnlockDelay, nullptr},
    {u"crownUnlockDelay", &Options::crownUnlockDelay, nullptr},
    {u"bombUnlockDelay", &Options::bombUnlockDelay, nullptr},
    {u"pufferUnlockDelay", &Options::pufferUnlockDelay, nullptr},
    {u"schoolMaxSpeed", &Options::schoolMaxSpeed, nullptr},
    {u"schoolMaxTurnRate", &Options::schoolMaxTurnRate, nullptr},
    {u"schoolTurnAcceleration", &Options::schoolTurnAcceleration, nullptr},
    {u"darkLight", &Options::darkLight, nullptr},
    {u"wallsBlockSpecials", nullptr, &Options::wallsBlockSpecials},
    {u"crownBreaksCages", nullptr, &Options::crownBreaksCages},
    {u"bombBreaksCages", nullptr, &Options::bombBreaksCages},
    {u"pufferBreaksCages", nullptr, &Options::pufferBreaksCages},
    {u"neighborsBreakCages", nullptr, &Options::neighborsBreakCages},
    {u"showCollisionGeometry", nullptr, &Options::showCollisionGeometry},
    {u"cameraMoveDuration", &Options::cameraMoveDuration, nullptr},
    {u"mermaidMoveDuration", &Options::mermaidMoveDuration, nullptr},
};
constexpr std::size_t OPTION_COUNT = sizeof(OPTION_TABLE) / sizeof(OPTION_TABLE[0]);
static_assert(OPTION_COUNT == 24);

// The keys as symbols, made once.
const Symbol* optionSymbols() {
    static const auto symbols = [] {
        struct Keys {
            Symbol key[OPTION_COUNT];
        } made;
        for (std::size_t i = 0; i < OPTION_COUNT; ++i) made.key[i] = Symbol(OPTION_TABLE[i].key);
        return made;
    }();
    return symbols.key;
}

}  // namespace

Options& options() {
    static Options values;
    return values;
}

void resetOptions() { options() = Options(); }

void readOptions(const bang::Dictionary& dictionary) {
    Options& values = options();
    const Symbol* keys = optionSymbols();
    for (std::size_t i = 0; i < OPTION_COUNT; ++i) {
        const OptionEntry& entry = OPTION_TABLE[i];
        if (entry.number) {
            bang::lookup(dictionary, keys[i], bang::TYPE_NUM, values.*entry.number, OPTIONS_READER);
        } else if (const bang::Token* value =
                       bang::lookupValue(dictionary, keys[i], bang::TYPE_SYMBOL, OPTIONS_READER)) {
            values.*entry.flag = value->asBool();
        }
    }
}

namespace {

bang::Token optionValue(std::size_t index) {
    const OptionEntry& entry = OPTION_TABLE[index];
    const Options& values = options();
    return entry.number ? bang::Token(values.*entry.number) : bang::Token::fromBool(values.*entry.flag);
}

}  // namespace

void writeOptions(bang::Dictionary& dictionary) {
    const Symbol* keys = optionSymbols();
    for (std::size_t i = 0; i < OPTION_COUNT; ++i) dictionary.insert(keys[i], optionValue(i));
}

std::string optionsText() {
    std::string text = "(\n";
    for (std::size_t i = 0; i < OPTION_COUNT; ++i)
        text += "    " + String(OPTION_TABLE[i].key).toUtf8() + ": " + optionValue(i).toDisplayString().toUtf8() + "\n";
    return text + ")";
}

std::size_t optionCount() { return OPTION_COUNT; }

const char16_t* optionKey(std::size_t index) { return index < OPTION_COUNT ? OPTION_TABLE[index].key : nullptr; }

}  // namespace fishSwap
