// Every core builtin has its real handler: none still answers "not implemented".

#include <string>

#include <gtest/gtest.h>

#include "bang/BuiltinRegistration.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "platform/Text.h"
#include "ScriptTesting.h"

namespace {

TEST(CoreBuiltinHandlersTest, NoneIsAPlaceholder) {
    bang::ScriptManager manager(nullptr, Symbol(u"m"));
    for (unsigned i = 0; i < bang::CORE_BUILTIN_COUNT; ++i) {
        const bang::CoreBuiltin& builtin = bang::coreBuiltin(i);
        // A placeholder reports whatever the stack holds; a real handler meets
        // an empty stack with an underflow or does its work without operands.
        bang::Interpreter interpreter(Symbol(u"p"), &manager);
        std::string reported;
        {
            bang_test::ErrorOutput errors;
            std::int32_t failed = 0;
            builtin.function(interpreter, failed);
            reported = errors.text();
        }
        EXPECT_EQ(reported.find("not implemented"), std::string::npos)
            << "builtin " << i + 1 << " '" << platform::toUtf8(builtin.name) << "': " << reported;
    }
}

}  // namespace
