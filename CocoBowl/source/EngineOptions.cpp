#include "CocoBowl/source/EngineOptions.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Symbol.h"

namespace cocoBowl {

namespace {

const char16_t* const COCO_BOWL_OPTIONS_READER = u"cocoBowl::CocoBowl::optionsFromDictionary";

// One option of the table: a flag, a number or a count, at its place.
struct OptionEntry {
    enum Kind { FLAG, NUMBER, COUNT };
    const char16_t* key;
    Kind kind;
    bool EngineOptions::*flag;
    float EngineOptions::*number;
    unsigned EngineOptions::*count;
    int slideIndex;   // the slide table's entry, -1 for none
};

constexpr OptionEntry flagOption(const char16_t* key, bool EngineOptions::*flag) {
    return {key, OptionEntry::FLAG, flag, nullptr, nullptr, -1};
}
constexpr OptionEntry numberOption(const char16_t* key, float EngineOptions::*number) {
    return {key, OptionEntry::NUMBER, nullptr, number, nullptr, -1};
}
constexpr OptionEntry slideOption(const char16_t* key, int index) {
    return {key, OptionEntry::NUMBER, nullptr, nullptr, nullptr, index};
}

const OptionEntry COCO_BOWL_OPTIONS[] = {
    flagOption(u"debug3D", &EngineOptions::debug3D),
    flagOption(u"debugPins", &EngineOptions::debugPins),
    numberOption(u"velocityScale", &EngineOptions::velocityScale),
    numberOption(u"pinHeight", &EngineOptions::pinHeight),
    numberOption(u"spinScale", &EngineOptions::spinScale),
    numberOption(u"spinBegin", &EngineOptions::spinBegin),
    numberOption(u"pickupRadius", &EngineOptions::pickupRadius),
    {u"mouseSamples", OptionEntry::COUNT, nullptr, nullptr, &EngineOptions::mouseSamples, -1},
    slideOption(u"slideStanding", EngineOptions::STANDING),
    slideOption(u"slideWobbling", EngineOptions::WOBBLING),
    slideOption(u"slideFalling", EngineOptions::FALLING),
    numberOption(u"fallingThreshold", &EngineOptions::fallingThreshold),
    numberOption(u"wobblingThreshold", &EngineOptions::wobblingThreshold),
    numberOption(u"wobblingToFallingProbability", &EngineOptions::wobblingToFallingProbability),
    numberOption(u"wobblingToFallingThreshold", &EngineOptions::wobblingToFallingThreshold),
    flagOption(u"viewRollParameters", &EngineOptions::viewRollParameters),
    flagOption(u"topView", &EngineOptions::topView),
    flagOption(u"showInstructions", &EngineOptions::showInstructions),
};

float& numberOf(EngineOptions& options, const OptionEntry& entry) {
    return entry.slideIndex >= 0 ? options.slide[entry.slideIndex] : options.*entry.number;
}

}  // namespace

EngineOptions& engineOptions() {
    static EngineOptions options;
    return options;
}

void readEngineOptions(const bang::Dictionary& dictionary) {
    EngineOptions& options = engineOptions();
    for (const OptionEntry& entry : COCO_BOWL_OPTIONS) {
        const Symbol key(entry.key);
        switch (entry.kind) {
            case OptionEntry::FLAG:
                // A flag of another type is ignored, not read as true.
                if (const bang::Token* value = dictionary.lookup(key))
                    if (value->type() == bang::TYPE_SYMBOL) options.*entry.flag = value->asBool();
                break;
            case OptionEntry::NUMBER:
                bang::lookup(dictionary, key, bang::TYPE_NUM, numberOf(options, entry), COCO_BOWL_OPTIONS_READER);
                break;
            case OptionEntry::COUNT:
                bang::lookup(dictionary, key, bang::TYPE_NUM, options.*entry.count, COCO_BOWL_OPTIONS_READER);
                break;
        }
    }
}

void writeEngineOptions(bang::Dictionary& dictionary) {
    EngineOptions& options = engineOptions();
    for (const OptionEntry& entry : COCO_BOWL_OPTIONS) {
        const Symbol key(entry.key);
        switch (entry.kind) {
            case OptionEntry::FLAG:
                dictionary.insert(key, bang::Token(Symbol(options.*entry.flag ? u"true" : u"false")));
                break;
            case OptionEntry::NUMBER:
                dictionary.insert(key, bang::Token(numberOf(options, entry)));
                break;
            case OptionEntry::COUNT:
                dictionary.insert(key, bang::Token(static_cast<float>(options.*entry.count)));
                break;
        }
    }
}

}  // namespace cocoBowl
