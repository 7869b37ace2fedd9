#include "minigame/OptionTable.h"

#include <algorithm>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "string/XString.h"

namespace minigame {

bool readNumberOption(const bang::Dictionary& dictionary, Symbol key, float& value, const char16_t* reader) {
    return bang::lookup(dictionary, key, bang::TYPE_NUM, value, reader);
}

bool readIntegerOption(const bang::Dictionary& dictionary, Symbol key, std::int32_t& value, const char16_t* reader) {
    float read = 0.0f;
    if (!bang::lookup(dictionary, key, bang::TYPE_NUM, read, reader) || read != read) return false;
    // 2147483520 is the largest number below 2^31: the value writes back as itself.
    value = static_cast<std::int32_t>(std::clamp(read, -2147483648.0f, 2147483520.0f));
    return true;
}

bool readCountOption(const bang::Dictionary& dictionary, Symbol key, std::uint32_t& value, const char16_t* reader) {
    unsigned read = value;
    if (!bang::lookup(dictionary, key, bang::TYPE_NUM, read, reader)) return false;
    value = read;
    return true;
}

bool readFlagOption(const bang::Dictionary& dictionary, Symbol key, bool& value, const char16_t* reader) {
    const bang::Token* read = bang::lookupValue(dictionary, key, bang::TYPE_SYMBOL, reader);
    if (!read) return false;
    value = read->asBool();
    return true;
}

bang::Token integerOptionToken(std::int32_t value) { return bang::Token(static_cast<float>(value)); }

bang::Token countOptionToken(std::uint32_t value) {
    // A number is a float: the largest counts round up to 2^32, which would
    // read back as 0. They are written as the largest float below it instead.
    constexpr float LARGEST_BELOW_2_TO_32 = 4294967040.0f;
    return bang::Token(std::min(static_cast<float>(value), LARGEST_BELOW_2_TO_32));
}

std::string optionsFileBody(const std::vector<Symbol>& keys, const std::vector<bang::Token>& values) {
    std::string text = "(\n";
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i)
        text += "    " + keys[i].toString().toUtf8() + ": " + values[i].toDisplayString().toUtf8() + "\n";
    return text + ")";
}

}  // namespace minigame
