#pragma once
// Two registry stores standing in for the Windows registry: the machine-wide one
// (HKEY_LOCAL_MACHINE) and the per-user one (HKEY_CURRENT_USER). Each store is a
// small text file of keys and typed values, rewritten atomically on every change.
//
// Store files: MAROVA2_MACHINE_REGISTRY and MAROVA2_USER_REGISTRY name them when
// set; otherwise the machine store is "machine-registry.txt" beside the running
// program (the build writes it) and the user store is
// "$XDG_CONFIG_HOME/NUV/Marova2/user-registry.txt" (~/.config when unset).
//
// Key paths use "\" between their parts and, like value names, are compared
// without regard to ASCII case. Values keep the Windows type codes and raw bytes:
// strings are UTF-16LE with their terminating zero, numbers 4 bytes little-endian.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RegistryStore { Machine, User };

enum RegistryType : std::uint32_t {
    REGISTRY_NONE = 0,
    REGISTRY_STRING = 1,
    REGISTRY_EXPAND_STRING = 2,
    REGISTRY_BINARY = 3,
    REGISTRY_NUMBER = 4,   // 32-bit little-endian
    REGISTRY_MULTI_STRING = 7,
};

struct RegistryValue {
    std::uint32_t type = REGISTRY_NONE;
    std::vector<std::uint8_t> data;

    static RegistryValue fromString(std::u16string_view text);   // adds the terminator
    static RegistryValue fromNumber(std::uint32_t number);
    // The text up to the first zero unit (type not checked); "" for odd or empty data.
    std::u16string asString() const;
    // The first 4 bytes little-endian (0 when shorter).
    std::uint32_t asNumber() const;
};

std::string registryStorePath(RegistryStore store);

bool registryKeyExists(RegistryStore store, std::u16string_view key);
bool registryCreateKey(RegistryStore store, std::u16string_view key);
bool registryDeleteKey(RegistryStore store, std::u16string_view key);   // with its values and sub-keys
bool registryGetValue(RegistryStore store, std::u16string_view key, std::u16string_view name,
                      RegistryValue& value);
// Creates the key when missing.
bool registrySetValue(RegistryStore store, std::u16string_view key, std::u16string_view name,
                      const RegistryValue& value);
bool registryDeleteValue(RegistryStore store, std::u16string_view key, std::u16string_view name);
// The names of the values of a key, in the order they were first written.
bool registryValueNames(RegistryStore store, std::u16string_view key, std::vector<std::u16string>& names);

// The same operations on a store file given by path (the build's tool and tests use them).
bool registrySetValueInFile(const std::string& storePath, std::u16string_view key,
                            std::u16string_view name, const RegistryValue& value);
bool registryGetValueFromFile(const std::string& storePath, std::u16string_view key,
                              std::u16string_view name, RegistryValue& value);

}  // namespace platform
