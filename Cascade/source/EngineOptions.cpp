#include "Cascade/source/EngineOptions.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Symbol.h"

namespace cascade {

namespace {

const char16_t* const OPTIONS_READER = u"cascade::Cascade::optionsFromDictionary";

struct IntegerOption {
    const char16_t* key;
    int EngineOptions::*value;
};
struct NumberOption {
    const char16_t* key;
    float EngineOptions::*value;
};

const IntegerOption INTEGER_OPTIONS[] = {
    {u"fullFreeze", &EngineOptions::fullFreeze},
    {u"powerupPoints", &EngineOptions::powerupPoints},
};
const NumberOption NUMBER_OPTIONS[] = {
    {u"pieceRadius", &EngineOptions::pieceRadius},
    {u"pieceShakeMagnitude", &EngineOptions::pieceShakeMagnitude},
    {u"pieceShakeFrequency", &EngineOptions::pieceShakeFrequency},
    {u"pieceShakeDecay", &EngineOptions::pieceShakeDecay},
    {u"pieceShakeDelay", &EngineOptions::pieceShakeDelay},
    {u"lightningShakeProbability", &EngineOptions::lightningShakeProbability},
};

}  // namespace

EngineOptions& engineOptions() {
    static EngineOptions options;
    return options;
}

void readEngineOptions(const bang::Dictionary& dictionary) {
    EngineOptions& options = engineOptions();
    for (const IntegerOption& option : INTEGER_OPTIONS)
        bang::lookup(dictionary, Symbol(option.key), bang::TYPE_NUM, options.*option.value, OPTIONS_READER);
    for (const NumberOption& option : NUMBER_OPTIONS)
        bang::lookup(dictionary, Symbol(option.key), bang::TYPE_NUM, options.*option.value, OPTIONS_READER);
}

void writeEngineOptions(bang::Dictionary& dictionary) {
    const EngineOptions& options = engineOptions();
    for (const IntegerOption& option : INTEGER_OPTIONS)
        dictionary.insert(Symbol(option.key), bang::Token(static_cast<float>(options.*option.value)));
    for (const NumberOption& option : NUMBER_OPTIONS)
        dictionary.insert(Symbol(option.key), bang::Token(options.*option.value));
}

}  // namespace cascade
