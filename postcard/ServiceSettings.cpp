/*
 * Resolves each service setting by its name. The environment variable named by serviceSettingName
 * wins; otherwise the value compiled in through the macro of the same name is used, and that value
 * is empty when the build gave none.
 */
#include "postcard/ServiceSettings.h"

#include <cstdlib>

// The build passes the values it was given; a build without them has none.
#ifndef MAROVA2_POSTCARD_STORAGE_ENDPOINT
#define MAROVA2_POSTCARD_STORAGE_ENDPOINT ""
#endif
#ifndef MAROVA2_POSTCARD_STORAGE_ACCESS_KEY
#define MAROVA2_POSTCARD_STORAGE_ACCESS_KEY ""
#endif
#ifndef MAROVA2_POSTCARD_STORAGE_SECRET_KEY
#define MAROVA2_POSTCARD_STORAGE_SECRET_KEY ""
#endif

namespace postcard {

namespace {

const char* builtInServiceSetting(ServiceSetting setting) {
    switch (setting) {
    case ServiceSetting::StorageEndpoint: return MAROVA2_POSTCARD_STORAGE_ENDPOINT;
    case ServiceSetting::StorageAccessKey: return MAROVA2_POSTCARD_STORAGE_ACCESS_KEY;
    case ServiceSetting::StorageSecretKey: return MAROVA2_POSTCARD_STORAGE_SECRET_KEY;
    }
    // Reached only for a value outside the enum's named members, which gets the empty value.
    return "";
}

}  // namespace

const char* serviceSettingName(ServiceSetting setting) {
    switch (setting) {
    case ServiceSetting::StorageEndpoint: return "MAROVA2_POSTCARD_STORAGE_ENDPOINT";
    case ServiceSetting::StorageAccessKey: return "MAROVA2_POSTCARD_STORAGE_ACCESS_KEY";
    case ServiceSetting::StorageSecretKey: return "MAROVA2_POSTCARD_STORAGE_SECRET_KEY";
    }
    return "";
}

String serviceSetting(ServiceSetting setting) {
    // A variable that is set but empty still wins over the built-in value, since only a null
    // pointer falls back.
    const char* value = std::getenv(serviceSettingName(setting));
    return string::fromUtf8(value ? value : builtInServiceSetting(setting));
}

}  // namespace postcard
