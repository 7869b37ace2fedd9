/*
 * Reads and writes registry values through the platform's two stores, converting between stored
 * bytes and script tokens. get copies each value into one process-wide buffer, allocated on first
 * use, and decodes it from there by its stored type. set encodes a number or string token and
 * hands it to the platform.
 */
#include "windows/Registry.h"

#include <cstring>
#include <string>
#include <string_view>

#include "error/XAssert.h"
#include "misc/Log.h"
#include "platform/Registry.h"

namespace windows {

namespace {

constexpr unsigned MAX_KEY_NAME_LENGTH = 255;
constexpr unsigned MAX_VALUE_NAME_LENGTH = 255;

unsigned char* s_registryBuffer = nullptr;

platform::RegistryStore storeOf(RootKey root) {
    // Any root other than HKEY_LOCAL_MACHINE goes to the per-user store.
    return root == HKEY_LOCAL_MACHINE ? platform::RegistryStore::Machine : platform::RegistryStore::User;
}

std::u16string_view view(const String& s) { return std::u16string_view(s.text(), s.numChars()); }

}  // namespace

unsigned char* registryBuffer() {
    if (!s_registryBuffer) s_registryBuffer = new unsigned char[REGISTRY_BUFFER_SIZE];
    return s_registryBuffer;
}

void releaseRegistryBuffer() {
    delete[] s_registryBuffer;
    s_registryBuffer = nullptr;
}

bool RegistryKey::get(RootKey root, const String& keyName, const String& valueName, bang::Token& value) {
    XASSERT(keyName.numChars() < MAX_KEY_NAME_LENGTH);
    XASSERT(valueName.numChars() < MAX_VALUE_NAME_LENGTH);

    platform::RegistryValue stored;
    if (!platform::registryGetValue(storeOf(root), view(keyName), view(valueName), stored)) return false;
    // Checked before the copy so that memcpy stays within the buffer; the token is left unchanged.
    if (stored.data.size() > REGISTRY_BUFFER_SIZE) return false;
    unsigned char* buffer = registryBuffer();
    const auto size = static_cast<unsigned>(stored.data.size());
    if (size > 0) std::memcpy(buffer, stored.data.data(), size);

    switch (stored.type) {
    case platform::REGISTRY_STRING: {
        // The text up to its first zero character, within the bytes stored.
        std::u16string text;
        // Each character is two little-endian bytes, and an odd last byte is ignored: bytes 0x41
        // 0x00 0x42 0x00 0x00 0x00 read as "AB".
        for (unsigned i = 0; i + 1 < size; i += 2) {
            const auto c = static_cast<char16_t>(buffer[i] | (buffer[i + 1] << 8));
            if (c == 0) break;
            text.push_back(c);
        }
        value = bang::Token(String(text.c_str(), static_cast<unsigned>(text.size())));
        return true;
    }
    case platform::REGISTRY_NUMBER: {
        std::uint32_t bits = 0;
        // At most 4 bytes are copied, so a shorter value leaves the high bytes zero; the bits are
        // then read as signed, so 0xFFFFFFFF becomes -1.0.
        std::memcpy(&bits, buffer, size < 4 ? size : 4);
        value = bang::Token(static_cast<float>(static_cast<std::int32_t>(bits)));
        return true;
    }
    default:
        logReportf(u"Registry key type conversion not supported: %u (%s\\%s)", static_cast<unsigned>(stored.type),
                   keyName.text(), valueName.text());
        return false;
    }
}

bool RegistryKey::set(RootKey root, const String& keyName, const String& valueName, const bang::Token& value) {
    platform::RegistryValue stored;
    switch (value.type()) {
    case bang::TYPE_NUM:
        // A token whose asInt is -1 is stored as 0xFFFFFFFF, which get reads back as -1.
        stored = platform::RegistryValue::fromNumber(static_cast<std::uint32_t>(value.asInt()));
        break;
    case bang::TYPE_STRING:
        stored = platform::RegistryValue::fromString(view(value.string()));
        break;
    default:
        return false;
    }
    return platform::registrySetValue(storeOf(root), view(keyName), view(valueName), stored);
}

}  // namespace windows
