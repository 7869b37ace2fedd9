#pragma once
// minigame::OptionTable: a minigame's tunables as a table of keys and the
// members that hold them, read from and written to its options file.
//
//     Options& options() { return minigame::processValues<Options>(); }
//
//     const minigame::OptionList& optionTable() {
//         static const minigame::OptionTable<Options> made(options(), u"game::readOptions", {
//             minigame::numberOption(u"speed", &Options::speed),
//             minigame::flagOption(u"debug3D", &Options::debug3D),
//         });
//         return made;
//     }
//
// Reading takes each key present in the table's order: a number into a
// number; an integer as the whole part of a number, clamped to the range a
// number writes back (not a number keeps the value); a count as a number's
// whole part; a flag from a symbol (every symbol but `false` reads true). A
// value of another type leaves its member unchanged, with one log line naming
// the reader and the key; an absent key leaves it unchanged.
//
// Writing gives every key, in the table's order: numbers as they are,
// integers and counts as numbers (a count at or above 2^32 - 256 as the
// largest number below 2^32, which reads back as itself rather than 0), flags
// as `true` or `false`. The text form is the options file's body: "(", one
// "    key: value" line per key in order, ")".

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "misc/Symbol.h"

namespace minigame {

enum class OptionKind : std::uint8_t { NUMBER, INTEGER, COUNT, FLAG };

// The reads and writes of one value by its kind; shared by every table.
bool readNumberOption(const bang::Dictionary& dictionary, Symbol key, float& value, const char16_t* reader);
bool readIntegerOption(const bang::Dictionary& dictionary, Symbol key, std::int32_t& value, const char16_t* reader);
bool readCountOption(const bang::Dictionary& dictionary, Symbol key, std::uint32_t& value, const char16_t* reader);
bool readFlagOption(const bang::Dictionary& dictionary, Symbol key, bool& value, const char16_t* reader);
bang::Token integerOptionToken(std::int32_t value);
bang::Token countOptionToken(std::uint32_t value);
// "(", "    key: value" per pair, ")": the body of an options file.
std::string optionsFileBody(const std::vector<Symbol>& keys, const std::vector<bang::Token>& values);

// One row: a key and the member of `Values` that holds it.
template <class Values>
struct Option {
    const char16_t* key;
    OptionKind kind;
    float Values::* number = nullptr;
    std::int32_t Values::* integer = nullptr;
    std::uint32_t Values::* count = nullptr;
    bool Values::* flag = nullptr;
};

template <class Values>
constexpr Option<Values> numberOption(const char16_t* key, float Values::* member) {
    return {key, OptionKind::NUMBER, member, nullptr, nullptr, nullptr};
}
template <class Values>
constexpr Option<Values> integerOption(const char16_t* key, std::int32_t Values::* member) {
    return {key, OptionKind::INTEGER, nullptr, member, nullptr, nullptr};
}
template <class Values>
constexpr Option<Values> countOption(const char16_t* key, std::uint32_t Values::* member) {
    return {key, OptionKind::COUNT, nullptr, nullptr, member, nullptr};
}
template <class Values>
constexpr Option<Values> flagOption(const char16_t* key, bool Values::* member) {
    return {key, OptionKind::FLAG, nullptr, nullptr, nullptr, member};
}

// The one set of values of a kind for the whole process, starting at their
// defaults: a game's options outlive its engines.
template <class Values>
Values& processValues() {
    static Values values;
    return values;
}

// What an engine asks of its table, whatever its values.
class OptionList {
public:
    virtual ~OptionList() = default;
    virtual void read(const bang::Dictionary& dictionary) const = 0;
    virtual void write(bang::Dictionary& dictionary) const = 0;
    virtual std::string text() const = 0;
    virtual std::size_t count() const = 0;
    // The key at `index`; null past the end.
    virtual const char16_t* key(std::size_t index) const = 0;
};

template <class Values>
class OptionTable : public OptionList {
public:
    // `values` outlives the table; `reader` names it in the log lines.
    OptionTable(Values& values, const char16_t* reader, std::initializer_list<Option<Values>> rows)
        : m_values(values), m_reader(reader), m_rows(rows) {
        m_keys.reserve(m_rows.size());
        for (const Option<Values>& row : m_rows) m_keys.push_back(Symbol(row.key));
    }

    void read(const bang::Dictionary& dictionary) const override {
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            const Option<Values>& row = m_rows[i];
            switch (row.kind) {
            case OptionKind::NUMBER: readNumberOption(dictionary, m_keys[i], m_values.*row.number, m_reader); break;
            case OptionKind::INTEGER: readIntegerOption(dictionary, m_keys[i], m_values.*row.integer, m_reader); break;
            case OptionKind::COUNT: readCountOption(dictionary, m_keys[i], m_values.*row.count, m_reader); break;
            case OptionKind::FLAG: readFlagOption(dictionary, m_keys[i], m_values.*row.flag, m_reader); break;
            }
        }
    }

    void write(bang::Dictionary& dictionary) const override {
        for (std::size_t i = 0; i < m_rows.size(); ++i) dictionary.insert(m_keys[i], token(m_rows[i]));
    }

    std::string text() const override { return optionsFileBody(m_keys, values()); }

    std::size_t count() const override { return m_rows.size(); }

    const char16_t* key(std::size_t index) const override {
        return index < m_rows.size() ? m_rows[index].key : nullptr;
    }

    // Every value as written, in the table's order.
    std::vector<bang::Token> values() const {
        std::vector<bang::Token> tokens;
        tokens.reserve(m_rows.size());
        for (const Option<Values>& row : m_rows) tokens.push_back(token(row));
        return tokens;
    }

private:
    bang::Token token(const Option<Values>& row) const {
        switch (row.kind) {
        case OptionKind::NUMBER: return bang::Token(m_values.*row.number);
        case OptionKind::INTEGER: return integerOptionToken(m_values.*row.integer);
        case OptionKind::COUNT: return countOptionToken(m_values.*row.count);
        case OptionKind::FLAG: break;
        }
        return bang::Token::fromBool(m_values.*row.flag);
    }

    Values& m_values;
    const char16_t* m_reader;
    std::vector<Option<Values>> m_rows;
    std::vector<Symbol> m_keys;
};

}  // namespace minigame
