/*
 * Five script builtins for the parlour, kept in one table of names and functions that
 * registerParlourBuiltins walks to add or remove them. Two hand widget factories to the shared
 * widget-maker runner. The other three read the current engine, reaching either the normal level
 * or the challenge level depending on isChallengeLevel. Each of those three then acts on the
 * level, pushes a token or reports a failure through the interpreter.
 */
#include "IceCreamParlour/source/ParlourBuiltins.h"

#include <cstdint>

#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "IceCreamParlour/source/ChallengeLevel.h"
#include "IceCreamParlour/source/TutorialLevel.h"
#include "IceCreamParlour/source/ParlourClock.h"
#include "IceCreamParlour/source/Upgrade.h"
#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/Token.h"
#include "bindings/WidgetMakerBuiltins.h"

namespace iceCreamParlour {

namespace {

// Factories given to runWidgetMaker; each returns a new widget on every call.
GUI::Widget* makeUpgradeWidget() { return new GUI::UpgradeWidget(); }
GUI::Widget* makeParlourClock() { return new GUI::IceCreamParlourClock(); }

void builtin_upgradeWidget(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_upgradeWidget", makeUpgradeWidget);
}

void builtin_iceCreamParlourClock(bang::Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "builtin_iceCreamParlourClock", makeParlourClock);
}

void builtin_finishUpgrade(bang::Interpreter& interpreter, std::int32_t& failed) {
    const IceCreamParlour* parlour = currentEngine();
    // With no engine, or on a challenge stage, the level stays null, so the builtin reports
    // failure instead of touching an upgrade.
    Level* level = parlour && !parlour->isChallengeLevel() ? parlour->normalLevel() : nullptr;
    Upgrade* upgrade = level ? level->upgrade() : nullptr;
    // An offer already taken counts as none, so a second call reports a failure rather than
    // choosing again.
    if (!upgrade || upgrade->isDone()) {
        bang::reportBuiltinFailure(interpreter, failed, "builtin_finishUpgrade", u"no upgrade is offered");
        return;
    }
    upgrade->chooseFirst();
}

void builtin_challengeLevelScoopGoal(bang::Interpreter& interpreter, std::int32_t& failed) {
    const IceCreamParlour* parlour = currentEngine();
    const ChallengeLevel* level = parlour && parlour->isChallengeLevel() ? parlour->challengeLevel() : nullptr;
    if (!level) {
        bang::reportBuiltinFailure(interpreter, failed, "builtin_challengeLevelScoopGoal",
                                   u"no challenge level is running");
        return;
    }
    // Script numbers are floats, hence the cast of the goal before it is pushed.
    interpreter.push(bang::Token(static_cast<float>(level->scoopGoal())));
}

void builtin_isTutorialLevel(bang::Interpreter& interpreter, std::int32_t&) {
    const IceCreamParlour* parlour = currentEngine();
    const Level* level = parlour && !parlour->isChallengeLevel() ? parlour->normalLevel() : nullptr;
    // Never fails: without an engine, on a challenge stage or with no level it pushes false.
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
    // One table serves both directions, so a builtin added to it is also removed by name.
    for (const ParlourBuiltin& builtin : PARLOUR_BUILTINS) {
        if (remove)
            bang::undefineBuiltin(builtins, builtin.name);
        else
            bang::defineBuiltin(builtins, builtin.name, builtin.function);
    }
}

}  // namespace iceCreamParlour
