// The cascade engine's script builtins: "cascadeBestCombo", "readOptions" and
// "cameraShake". Each needs the cascade engine current; the two that act on
// the level report a missing one and push nothing.

#include "Cascade/source/Cascade.h"
#include "Cascade/source/CascadeLevel.h"
#include "Cascade/source/EngineOptions.h"
#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "minigame/OptionTable.h"

namespace cascade {

namespace {

// The running cascade level; null after reporting that there is none.
Level* levelFor(bang::BuiltinArguments& arguments) {
    Cascade* engine = currentEngine();
    Level* level = engine ? engine->level() : nullptr;
    if (!level) arguments.fail(u"no cascade level is running");
    return level;
}

void builtin_cascadeBestCombo(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "bang::builtin_cascadeBestCombo");
    if (Level* level = levelFor(arguments)) interpreter.push(bang::Token(static_cast<float>(level->bestCombo())));
}

void builtin_readOptions(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "bang::builtin_readOptions");
    bang::Dictionary options;
    if (!arguments.popDictionary(u"opt", options)) return;
    engineOptionTable().read(options);
}

void builtin_cameraShake(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "bang::builtin_cameraShake");
    float duration = 0.0f;
    if (!arguments.popNumber(u"duration", duration)) return;
    if (Level* level = levelFor(arguments)) level->setShakeTime(duration);
}

struct CascadeBuiltin {
    const char16_t* name;
    bang::BuiltinFunction function;
};

const CascadeBuiltin CASCADE_BUILTINS[] = {
    {u"cascadeBestCombo", builtin_cascadeBestCombo},
    {u"readOptions", builtin_readOptions},
    {u"cameraShake", builtin_cameraShake},
};

}  // namespace

void Cascade::registerBuiltins(bang::Dictionary& builtins, bool remove) {
    for (const CascadeBuiltin& builtin : CASCADE_BUILTINS) {
        if (remove)
            bang::undefineBuiltin(builtins, builtin.name);
        else
            bang::defineBuiltin(builtins, builtin.name, builtin.function);
    }
}

}  // namespace cascade
