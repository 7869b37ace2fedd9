/*
 * Builds a check value from three random draws and stores it as "pck" in the per-user registry.
 */
#include "distributor/InstallToken.h"

#include <cstdio>

#include "bang/Token.h"
#include "distributor/Distributor.h"
#include "math/Random.h"
#include "windows/Registry.h"

namespace distributor {

String makeInstallToken() {
    const int first = math::random();
    const int second = math::random();
    const int third = math::random();
    char text[128];
    // The third draw is written first: draws 1, 255 and 16 give "10ff1".
    std::snprintf(text, sizeof text, "%x%x%x", third, second, first);
    return string::fromUtf8(text);
}

void storeInstallToken() {
    const String key = registryKey();
    if (key.numChars() == 0) return;
    windows::RegistryKey::set(windows::HKEY_CURRENT_USER, key, String(u"pck"), bang::Token(makeInstallToken()));
}

}  // namespace distributor
