/*
 * Keeps the single installed distributor in a file-local pointer, and reads and writes the
 * "fullScreen" value of the per-user registry under registryKey(). Without a running framework
 * there is no key: isFullScreen then answers true and setFullScreen writes nothing.
 */
#include "distributor/Distributor.h"

#include "bang/Conversion.h"
#include "bang/Token.h"
#include "framework/Framework.h"
#include "windows/Registry.h"

namespace distributor {

namespace {

Distributor* s_distributor = nullptr;

const char16_t* const FULL_SCREEN = u"fullScreen";

}  // namespace

String registryKey() {
    Framework* framework = Framework::instance();
    if (!framework) return String();
    return String(u"Software\\") + framework->companyName() + u"\\" + framework->applicationName();
}

Distributor* Distributor::instance() { return s_distributor; }

void Distributor::setInstance(Distributor* distributor) {
    // Installing the already installed distributor returns early, so the object still in use is
    // not deleted.
    if (distributor == s_distributor) return;
    delete s_distributor;
    s_distributor = distributor;
}

void Distributor::destroyInstance() {
    delete s_distributor;
    s_distributor = nullptr;
}

void Distributor::readSettings() {}

bool Distributor::isFullScreen() {
    const String key = registryKey();
    // With no key, full screen is the answer, the same as for a missing or unreadable value.
    if (key.numChars() == 0) return true;
    bang::Token value;
    if (!windows::RegistryKey::get(windows::HKEY_CURRENT_USER, key, String(FULL_SCREEN), value)) return true;
    // A value that is not a number is logged and counts as unreadable.
    unsigned number = 0;
    if (!bang::tokenToUnsigned(value, number, u"distributor::Distributor::isFullScreen")) return true;
    return number != 0;
}

void Distributor::setFullScreen(bool on) {
    const String key = registryKey();
    if (key.numChars() == 0) return;
    windows::RegistryKey::set(windows::HKEY_CURRENT_USER, key, String(FULL_SCREEN), bang::Token(on ? 1.0f : 0.0f));
}

}  // namespace distributor
