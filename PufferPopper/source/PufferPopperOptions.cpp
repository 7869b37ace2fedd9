#include "PufferPopper/source/PufferPopperOptions.h"

#include <algorithm>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"

namespace pufferPopper {

namespace {

const char16_t* const OPTIONS_READER = u"pufferPopper::readOptions";

enum OptionKind { OPTION_FLOAT, OPTION_INTEGER, OPTION_BOOL };

struct OptionEntry {
    const char16_t* key;
    OptionKind kind;
    float Options::* number;
    std::int32_t Options::* integer;
    bool Options::* flag;
};

constexpr OptionEntry number(const char16_t* key, float Options::* member) {
    return {key, OPTION_FLOAT, member, nullptr, nullptr};
}
constexpr OptionEntry integer(const char16_t* key, std::int32_t Options::* member) {
    return {key, OPTION_INTEGER, nullptr, member, nullptr};
}
constexpr OptionEntry flag(const char16_t* key, bool Options::* member) {
    return {key, OPTION_BOOL, nullptr, nullptr, member};
}

constexpr OptionEntry OPTION_TABLE[] = {
    number(u"launchSpeed", &Options::launchSpeed),
    number(u"beamWidth", &Options::beamWidth),
    number(u"bubbleWiggle", &Options::bubbleWiggle),
    number(u"pusherAcceleration", &Options::pusherAcceleration),
    number(u"stopRollDuration", &Options::stopRollDuration),
    number(u"slowRollDuration", &Options::slowRollDuration),
    number(u"slowRollScale", &Options::slowRollScale),
    integer(u"shotsPerShower", &Options::shotsPerShower),
    number(u"showerDelay", &Options::showerDelay),
    number(u"showerSpeed", &Options::showerSpeed),
    number(u"penguinSpeed", &Options::penguinSpeed),
    number(u"whirlwindDuration", &Options::whirlwindDuration),
    number(u"whirlwindSpeed", &Options::whirlwindSpeed),
    number(u"whirlwindAcceleration", &Options::whirlwindAcceleration),
    number(u"whirlwindScale", &Options::whirlwindScale),
    flag(u"closeAllGaps", &Options::closeAllGaps),
    flag(u"debug3D", &Options::debug3D),
    integer(u"chainCompletePoints", &Options::chainCompletePoints),
    flag(u"rainbowMissileMode", &Options::rainbowMissileMode),
    flag(u"rainbowMissileMinigun", &Options::rainbowMissileMinigun),
    number(u"rainbowMissileModeChargeScale", &Options::rainbowMissileModeChargeScale),
    number(u"rainbowMissileModeDischargeDuration", &Options::rainbowMissileModeDischargeDuration),
    number(u"dangerDistance", &Options::dangerDistance),
    number(u"challengeBubbleLaunchSpeed", &Options::challengeBubbleLaunchSpeed),
    number(u"challengeBubbleMinSpeed", &Options::challengeBubbleMinSpeed),
    number(u"challengeBubbleDrag", &Options::challengeBubbleDrag),
};
constexpr std::size_t OPTION_COUNT = sizeof(OPTION_TABLE) / sizeof(OPTION_TABLE[0]);
static_assert(OPTION_COUNT == 26);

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

const char16_t* const PICKUP_NAMES[PICKUP_KIND_COUNT] = {
    u"none", u"bomb", u"spread", u"starfish", u"colorBomb", u"stopRoll",
    u"slowRoll", u"shower", u"penguin", u"whirlwind", u"treasure",
};

const Symbol* pickupSymbols() {
    static const auto symbols = [] {
        struct Names {
            Symbol name[PICKUP_KIND_COUNT];
        } made;
        for (std::int32_t i = 0; i < PICKUP_KIND_COUNT; ++i) made.name[i] = Symbol(PICKUP_NAMES[i]);
        return made;
    }();
    return symbols.name;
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
        switch (entry.kind) {
            case OPTION_FLOAT: bang::lookup(dictionary, keys[i], bang::TYPE_NUM, values.*entry.number, OPTIONS_READER); break;
            case OPTION_INTEGER: {
                float read = 0.0f;
                // The whole part, within the integer's range; not a number keeps the value.
                if (bang::lookup(dictionary, keys[i], bang::TYPE_NUM, read, OPTIONS_READER) && read == read)
                    values.*entry.integer = static_cast<std::int32_t>(std::clamp(read, -2147483648.0f, 2147483520.0f));
                break;
            }
            case OPTION_BOOL:
                if (const bang::Token* value = bang::lookupValue(dictionary, keys[i], bang::TYPE_SYMBOL, OPTIONS_READER))
                    values.*entry.flag = value->asBool();
                break;
        }
    }
}

void writeOptions(bang::Dictionary& dictionary) {
    const Options& values = options();
    const Symbol* keys = optionSymbols();
    for (std::size_t i = 0; i < OPTION_COUNT; ++i) {
        const OptionEntry& entry = OPTION_TABLE[i];
        switch (entry.kind) {
            case OPTION_FLOAT: dictionary.insert(keys[i], bang::Token(values.*entry.number)); break;
            case OPTION_INTEGER: dictionary.insert(keys[i], bang::Token(static_cast<float>(values.*entry.integer))); break;
            case OPTION_BOOL: dictionary.insert(keys[i], bang::Token::fromBool(values.*entry.flag)); break;
        }
    }
}

std::size_t optionCount() { return OPTION_COUNT; }

const char16_t* optionKey(std::size_t index) { return index < OPTION_COUNT ? OPTION_TABLE[index].key : nullptr; }

Symbol pickupName(std::int32_t kind) {
    return pickupSymbols()[kind >= 0 && kind < PICKUP_KIND_COUNT ? kind : PICKUP_NONE];
}

bool pickupKind(Symbol name, std::int32_t& kind) {
    const Symbol* names = pickupSymbols();
    for (std::int32_t i = 0; i < PICKUP_KIND_COUNT; ++i) {
        if (names[i] == name) {
            kind = i;
            return true;
        }
    }
    return false;
}

}  // namespace pufferPopper
