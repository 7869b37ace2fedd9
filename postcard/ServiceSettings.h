#pragma once
// The values of the makers' web service that the source does not hold: host
// names, addresses and credentials, and the exchange limits where they differ
// from the built-in ones. Each comes from the environment variable of its name
// when that is set, else from the value given when the program was built (a
// CMake cache variable of the same name), else it is empty.

#include "postcard/HttpExchange.h"
#include "string/XString.h"

namespace postcard {

enum class ServiceSetting {
    StorageEndpoint,    // MAROVA2_POSTCARD_STORAGE_ENDPOINT: the storage service's host ("name" or "name:port")
    StorageAccessKey,   // MAROVA2_POSTCARD_STORAGE_ACCESS_KEY: the storage account's access key identifier
    StorageSecretKey,   // MAROVA2_POSTCARD_STORAGE_SECRET_KEY: the storage account's secret access key
    QueryHost,          // MAROVA2_POSTCARD_QUERY_HOST: the default host of the instruction query
    WebHost,            // MAROVA2_POSTCARD_WEB_HOST: the service's web host (host lists, failure reports)
    Mailbox,            // MAROVA2_POSTCARD_MAILBOX: the postcard mailbox named to the picture stores
    WaitMilliseconds,   // MAROVA2_POSTCARD_WAIT_MILLISECONDS: each wait of an exchange (decimal)
    ExchangeMilliseconds,   // MAROVA2_POSTCARD_EXCHANGE_MILLISECONDS: one whole exchange (decimal)
};

// The environment variable (and build-time variable) of a setting.
const char* serviceSettingName(ServiceSetting setting);
// The setting's current value (UTF-8 from the environment).
String serviceSetting(ServiceSetting setting);

// The current exchange limits with the two time settings put in where they hold
// a decimal number from 1 to 86400000; the others stay.
network::ExchangeLimits configuredExchangeLimits();

}  // namespace postcard
