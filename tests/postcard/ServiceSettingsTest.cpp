/*
 * Runs the configured wait time through a table of environment texts. Only a plain decimal from 1
 * to 86400000 replaces the 30000 set by the scoped limits. The exchange time of 900 is taken every
 * time, and the 4096 reply size is kept.
 */
#include <gtest/gtest.h>

#include "PostcardTestSupport.h"
#include "postcard/ServiceSettings.h"

namespace {

using testing_support::ScopedEnvironment;

TEST(ServiceSettings, TimeSettingsReplaceTheLimitsOnlyWhenTheyHoldAUsableNumber) {
    postcard_test::ScopedExchangeLimits limits(30000, 120000, 4096);
    struct Case {
        const char* text;   // null: not set
        unsigned wait;
    };
    // 4294967296 is one past the unsigned 32-bit range, so it keeps the 30000 rather than wrapping
    // to a small value.
    const Case cases[] = {
        {nullptr, 30000}, {"250", 250},  {"1", 1},       {"86400000", 86400000}, {"86400001", 30000},
        {"0", 30000},     {"", 30000},   {"-5", 30000},  {"12x", 30000},         {" 12", 30000},
        {"4294967296", 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(not set)");
        ScopedEnvironment wait("MAROVA2_POSTCARD_WAIT_MILLISECONDS", c.text);
        ScopedEnvironment exchange("MAROVA2_POSTCARD_EXCHANGE_MILLISECONDS", "900");
        const network::ExchangeLimits configured = postcard::configuredExchangeLimits();
        EXPECT_EQ(configured.waitMilliseconds, c.wait);
        EXPECT_EQ(configured.exchangeMilliseconds, 900u);
        EXPECT_EQ(configured.maxReplyBytes, 4096u);
    }
}

}  // namespace
