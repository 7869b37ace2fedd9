#include "IceCreamParlour/source/IceCreamParlourStandIns.h"

#include "IceCreamParlour/source/IceCreamParlour.h"
#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"

namespace iceCreamParlour {

// ---- builtins ------------------------------------------------------------------------------------------------

namespace {

// A widget maker's attributes taken; no widget yet.
void takeWidgetAttributes(bang::Interpreter& interpreter, std::int32_t& failed, const char* namestring) {
    bang::BuiltinArguments arguments(interpreter, failed, namestring);
    bang::Token attributes;
    if (!arguments.pop(attributes, u"attrs", bang::TYPE_DICT)) return;
    arguments.fail(u"this widget is not part of the parlour yet");
}

void builtin_upgradeWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    takeWidgetAttributes(interpreter, failed, "builtin_upgradeWidget");
}

void builtin_iceCreamParlourClock(bang::Interpreter& interpreter, std::int32_t& failed) {
    takeWidgetAttributes(interpreter, failed, "builtin_iceCreamParlourClock");
}

void builtin_finishUpgrade(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::reportBuiltinFailure(interpreter, failed, "builtin_finishUpgrade", u"no upgrade is offered");
}

void builtin_challengeLevelScoopGoal(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::reportBuiltinFailure(interpreter, failed, "builtin_challengeLevelScoopGoal", u"no challenge level is running");
}

void builtin_isTutorialLevel(bang::Interpreter& interpreter, std::int32_t&) {
    const IceCreamParlour* parlour = currentEngine();
    const Level* level = parlour && !parlour->isChallengeLevel() ? parlour->normalLevel() : nullptr;
    interpreter.push(bang::Token::fromBool(level && level->isTutorial()));
}

struct ParlourBuiltin {
    const char16_t* name;
    bang::BuiltinFunction function;
};

const ParlourBuiltin PARLOUR_BUILTINS[] = {
    {u"upgradeWidget", builtin_upgradeWidget},
    {u"finishUpgrade", builtin_finishUpgrade},
    {u"iceCreamParlourClock", builtin_iceCreamParlourClock},
    {u"isTutorialLevel", builtin_isTutorialLevel},
    {u"challengeLevelScoopGoal", builtin_challengeLevelScoopGoal},
};

}  // namespace

void registerParlourBuiltins(bang::Dictionary& builtins, bool remove) {
    for (const ParlourBuiltin& builtin : PARLOUR_BUILTINS) {
        if (remove)
            bang::undefineBuiltin(builtins, builtin.name);
        else
            bang::defineBuiltin(builtins, builtin.name, builtin.function);
    }
}

}  // namespace iceCreamParlour
