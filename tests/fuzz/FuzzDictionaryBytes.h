#pragma once
// Decodes fuzz bytes into script dictionaries for the readers of script data:
// each entry is a key byte (choosing from the target's keys) and a value (a
// kind byte and its content: a number, a symbol from the target's symbols, an
// array of numbers, an array of dictionaries and other values, a nested
// dictionary, or a string). Nesting stops at depth 3; missing bytes read as 0.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"

namespace fuzzing {

class DictionaryBytes {
public:
    template <std::size_t KEYS, std::size_t SYMBOLS>
    DictionaryBytes(const std::uint8_t* data, std::size_t size, const char16_t* const (&keys)[KEYS],
                    const char16_t* const (&symbols)[SYMBOLS])
        : m_data(data), m_size(size), m_keys(keys), m_keyCount(KEYS), m_symbols(symbols), m_symbolCount(SYMBOLS) {}

    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // How many bytes have been read so far.
    std::size_t used() const { return m_at; }

    // Small whole numbers mostly; any float (NaN and infinities too) after a
    // selector of 200 or more.
    float number() {
        const std::uint8_t selector = byte();
        if (selector < 200) return static_cast<float>(selector) - 20.0f;
        std::uint8_t bytes[4] = {byte(), byte(), byte(), byte()};
        float value = 0.0f;
        std::memcpy(&value, bytes, 4);
        return value;
    }

    bang::Token value(int depth) {
        switch (byte() % 6) {
        case 0: return bang::Token(number());
        case 1: return bang::Token(Symbol(m_symbols[byte() % m_symbolCount]));
        case 2: {
            bang::Array numbers;
            const unsigned count = byte() % 6;
            for (unsigned i = 0; i < count; ++i) numbers.append(bang::Token(number()));
            return bang::Token(numbers);
        }
        case 3: {
            bang::Array entries;
            const unsigned count = depth < 3 ? byte() % 6 : 0;
            for (unsigned i = 0; i < count; ++i)
                entries.append(byte() % 5 == 0 ? value(depth + 1) : bang::Token(dictionary(depth + 1)));
            return bang::Token(entries);
        }
        case 4:
            if (depth < 3) return bang::Token(dictionary(depth + 1));
            return bang::Token(number());
        default: return bang::Token(String(u"text"));
        }
    }

    bang::Dictionary dictionary(int depth) {
        bang::Dictionary result;
        const unsigned count = byte() % 10;
        for (unsigned i = 0; i < count; ++i) {
            // The key's byte comes before the value's.
            const Symbol key(m_keys[byte() % m_keyCount]);
            result.insert(key, value(depth));
        }
        return result;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    const char16_t* const* m_keys;
    std::size_t m_keyCount;
    const char16_t* const* m_symbols;
    std::size_t m_symbolCount;
};

}  // namespace fuzzing
