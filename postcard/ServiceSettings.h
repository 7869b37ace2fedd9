#pragma once
// The values of the makers' web service that the source does not hold: host
// names, addresses and credentials. Each comes from the environment variable of
// its name when that is set, else from the value given when the program was
// built (a CMake cache variable of the same name), else it is empty.

#include "string/XString.h"

namespace postcard {

enum class ServiceSetting {
    StorageEndpoint,    // MAROVA2_POSTCARD_STORAGE_ENDPOINT: the storage service's host ("name" or "name:port")
    StorageAccessKey,   // MAROVA2_POSTCARD_STORAGE_ACCESS_KEY: the storage account's access key identifier
    StorageSecretKey,   // MAROVA2_POSTCARD_STORAGE_SECRET_KEY: the storage account's secret access key
};

// The environment variable (and build-time variable) of a setting.
const char* serviceSettingName(ServiceSetting setting);
// The setting's current value (UTF-8 from the environment).
String serviceSetting(ServiceSetting setting);

}  // namespace postcard
