#pragma once
// marova2_testing::ProcedureRuns: counts the runs of global script procedures
// of the game's data while each still does what it does. `watch` wraps every
// named procedure (failing the test when one is not defined) and empties the
// counts; `of` is how often one has run since.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/ScriptManager.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace marova2_testing {

class ProcedureRuns {
public:
    static void watch(bang::ScriptManager& scripts, std::initializer_list<const char16_t*> names) {
        counts().clear();
        bang::defineBuiltin(scripts.system(), u"procedureRunsCount", countRun);
        for (const char16_t* name : names) {
            const std::u16string procedure(name);
            const bang::Token* defined = scripts.globals().lookup(Symbol(name));
            ASSERT_NE(defined, nullptr) << String(name).toUtf8();
            const std::u16string kept = u"procedureRunsKept_" + procedure;
            scripts.globals().insert(Symbol(kept.c_str()), *defined);
            const std::u16string wrapped = u"'" + procedure + u"' procedureRunsCount " + kept;
            ASSERT_TRUE(scripts.defineProcedureFromText(String(wrapped.c_str()), Symbol(name)));
        }
    }
    static unsigned of(const char* procedure) {
        const auto found = counts().find(procedure);
        return found == counts().end() ? 0 : found->second;
    }

private:
    static std::map<std::string, unsigned>& counts() {
        static std::map<std::string, unsigned> runs;
        return runs;
    }
    static void countRun(bang::Interpreter& interpreter, std::int32_t& failed) {
        bang::BuiltinArguments arguments(interpreter, failed, "builtin_procedureRunsCount");
        Symbol name;
        if (arguments.popSymbol(u"name", name)) ++counts()[name.toString().toUtf8()];
    }
};

}  // namespace marova2_testing
