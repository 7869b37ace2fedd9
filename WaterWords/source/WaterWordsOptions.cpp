#include "WaterWords/source/WaterWordsOptions.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Symbol.h"

namespace waterWords {

namespace {

const char16_t* const OPTIONS_READER = u"waterWords::WaterWords::optionsFromDictionary";

// One row per option: its key and where its value lives, by kind.
struct OptionRow {
    enum Kind { INTEGER, NUMBER, TRUTH };
    const char16_t* key;
    Kind kind;
    int Options::*integer;
    float Options::*number;
    bool Options::*truth;
};

const OptionRow OPTION_ROWS[] = {
    {u"initialSwaps", OptionRow::INTEGER, &Options::initialSwaps, nullptr, nullptr},
    {u"seedWords", OptionRow::INTEGER, &Options::seedWords, nullptr, nullptr},
    {u"bonusCountdown", OptionRow::NUMBER, nullptr, &Options::bonusCountdown, nullptr},
    {u"bonusTimeLimit", OptionRow::NUMBER, nullptr, &Options::bonusTimeLimit, nullptr},
    {u"challengeReplaceLetters", OptionRow::TRUTH, nullptr, nullptr, &Options::challengeReplaceLetters},
    {u"challengeShowKeyWord", OptionRow::TRUTH, nullptr, nullptr, &Options::challengeShowKeyWord},
    {u"debug3D", OptionRow::TRUTH, nullptr, nullptr, &Options::debug3D},
};

}  // namespace

Options& options() {
    static Options kept;
    return kept;
}

void Options::read(const bang::Dictionary& dictionary) {
    for (const OptionRow& row : OPTION_ROWS) {
        const Symbol key(row.key);
        switch (row.kind) {
        case OptionRow::INTEGER: bang::lookup(dictionary, key, bang::TYPE_NUM, this->*row.integer, OPTIONS_READER); break;
        case OptionRow::NUMBER: bang::lookup(dictionary, key, bang::TYPE_NUM, this->*row.number, OPTIONS_READER); break;
        case OptionRow::TRUTH:
            // Not bang::lookup's rule of truth: a value that is no symbol leaves the option as it was.
            if (const bang::Token* value = bang::lookupValue(dictionary, key, bang::TYPE_SYMBOL, OPTIONS_READER))
                this->*row.truth = !value->isFalse();
            break;
        }
    }
}

void Options::write(bang::Dictionary& dictionary) const {
    for (const OptionRow& row : OPTION_ROWS) {
        const Symbol key(row.key);
        switch (row.kind) {
        case OptionRow::INTEGER: dictionary.insert(key, bang::Token(static_cast<float>(this->*row.integer))); break;
        case OptionRow::NUMBER: dictionary.insert(key, bang::Token(this->*row.number)); break;
        case OptionRow::TRUTH: dictionary.insert(key, bang::Token::fromBool(this->*row.truth)); break;
        }
    }
}

}  // namespace waterWords
