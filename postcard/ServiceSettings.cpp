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
#ifndef MAROVA2_POSTCARD_QUERY_HOST
#define MAROVA2_POSTCARD_QUERY_HOST ""
#endif
#ifndef MAROVA2_POSTCARD_WEB_HOST
#define MAROVA2_POSTCARD_WEB_HOST ""
#endif
#ifndef MAROVA2_POSTCARD_MAILBOX
#define MAROVA2_POSTCARD_MAILBOX ""
#endif
#ifndef MAROVA2_POSTCARD_WAIT_MILLISECONDS
#define MAROVA2_POSTCARD_WAIT_MILLISECONDS ""
#endif
#ifndef MAROVA2_POSTCARD_EXCHANGE_MILLISECONDS
#define MAROVA2_POSTCARD_EXCHANGE_MILLISECONDS ""
#endif

namespace postcard {

namespace {

const char* builtInServiceSetting(ServiceSetting setting) {
    switch (setting) {
    case ServiceSetting::StorageEndpoint: return MAROVA2_POSTCARD_STORAGE_ENDPOINT;
    case ServiceSetting::StorageAccessKey: return MAROVA2_POSTCARD_STORAGE_ACCESS_KEY;
    case ServiceSetting::StorageSecretKey: return MAROVA2_POSTCARD_STORAGE_SECRET_KEY;
    case ServiceSetting::QueryHost: return MAROVA2_POSTCARD_QUERY_HOST;
    case ServiceSetting::WebHost: return MAROVA2_POSTCARD_WEB_HOST;
    case ServiceSetting::Mailbox: return MAROVA2_POSTCARD_MAILBOX;
    case ServiceSetting::WaitMilliseconds: return MAROVA2_POSTCARD_WAIT_MILLISECONDS;
    case ServiceSetting::ExchangeMilliseconds: return MAROVA2_POSTCARD_EXCHANGE_MILLISECONDS;
    }
    return "";
}

constexpr unsigned longestConfiguredMilliseconds = 86400000;   // a day

// The setting as milliseconds, or `otherwise` when it is not a decimal number
// from 1 to a day.
unsigned millisecondsSetting(ServiceSetting setting, unsigned otherwise) {
    const String text = serviceSetting(setting);
    if (text.numChars() == 0 || text.numChars() > 9) return otherwise;
    unsigned value = 0;
    for (unsigned i = 0; i < text.numChars(); ++i) {
        const char16_t c = text.charAt(i);
        if (c < u'0' || c > u'9') return otherwise;
        value = value * 10 + static_cast<unsigned>(c - u'0');
    }
    return value >= 1 && value <= longestConfiguredMilliseconds ? value : otherwise;
}

}  // namespace

const char* serviceSettingName(ServiceSetting setting) {
    switch (setting) {
    case ServiceSetting::StorageEndpoint: return "MAROVA2_POSTCARD_STORAGE_ENDPOINT";
    case ServiceSetting::StorageAccessKey: return "MAROVA2_POSTCARD_STORAGE_ACCESS_KEY";
    case ServiceSetting::StorageSecretKey: return "MAROVA2_POSTCARD_STORAGE_SECRET_KEY";
    case ServiceSetting::QueryHost: return "MAROVA2_POSTCARD_QUERY_HOST";
    case ServiceSetting::WebHost: return "MAROVA2_POSTCARD_WEB_HOST";
    case ServiceSetting::Mailbox: return "MAROVA2_POSTCARD_MAILBOX";
    case ServiceSetting::WaitMilliseconds: return "MAROVA2_POSTCARD_WAIT_MILLISECONDS";
    case ServiceSetting::ExchangeMilliseconds: return "MAROVA2_POSTCARD_EXCHANGE_MILLISECONDS";
    }
    return "";
}

String serviceSetting(ServiceSetting setting) {
    const char* value = std::getenv(serviceSettingName(setting));
    return string::fromUtf8(value ? value : builtInServiceSetting(setting));
}


network::ExchangeLimits configuredExchangeLimits() {
    network::ExchangeLimits limits = network::exchangeLimits();
    limits.waitMilliseconds = millisecondsSetting(ServiceSetting::WaitMilliseconds, limits.waitMilliseconds);
    limits.exchangeMilliseconds = millisecondsSetting(ServiceSetting::ExchangeMilliseconds, limits.exchangeMilliseconds);
    return limits;
}

}  // namespace postcard
