#pragma once
// container::Hash<K>: the hash objects of the hash tables, one per key type.
// Each gives an unsigned 32-bit value that the table takes modulo its bucket
// count. Symbols and pointers hash their address, so a Symbol-keyed table never
// looks at the text.

#include <cstdint>

#include "misc/Symbol.h"
#include "string/XString.h"

namespace bang {

// h = 5381, then h = h * 33 + c for each character (modulo 2^32).
std::uint32_t hashString(const String& s);

}  // namespace bang

namespace container {

// The hash functions the key types share.
struct HashFunctions {
    static std::uint32_t scale(std::uint32_t value) { return value * 16161u; }
    static std::uint32_t hashAddress(const void* address) {
        return static_cast<std::uint32_t>((reinterpret_cast<std::uintptr_t>(address) >> 4) * 16161u);
    }
    static std::uint32_t hashInteger(unsigned key) { return scale(key); }
    static std::uint32_t hashSignedInteger(int key) {
        std::uint32_t magnitude = key < 0 ? 0u - static_cast<std::uint32_t>(key) : static_cast<std::uint32_t>(key);
        return scale(magnitude);
    }
    static std::uint32_t hashSymbol(Symbol key) { return hashAddress(key.text()); }
};

template <class K>
struct Hash;

template <class T>
struct Hash<T*> : HashFunctions {
    std::uint32_t operator()(const T* key) const { return hashAddress(key); }
};

template <>
struct Hash<Symbol> : HashFunctions {
    std::uint32_t operator()(Symbol key) const { return hashSymbol(key); }
};

template <>
struct Hash<unsigned int> : HashFunctions {
    std::uint32_t operator()(unsigned int key) const { return hashInteger(key); }
};

template <>
struct Hash<int> : HashFunctions {
    std::uint32_t operator()(int key) const { return hashSignedInteger(key); }
};

template <>
struct Hash<String> : HashFunctions {
    std::uint32_t operator()(const String& key) const { return bang::hashString(key); }
};

}  // namespace container
