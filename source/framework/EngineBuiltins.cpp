/*
 * Keeps one registration function and calls it when one is installed; flag 0 inserts, and any
 * other value removes.
 */
#include "framework/EngineBuiltins.h"

namespace framework {

namespace {

EngineBuiltinRegistration s_engineBuiltinRegistration = nullptr;

}  // namespace

void installEngineBuiltins(EngineBuiltinRegistration registration) { s_engineBuiltinRegistration = registration; }

void registerEngineBuiltins(bang::Dictionary& system, int flag) {
    if (s_engineBuiltinRegistration) s_engineBuiltinRegistration(system, flag != 0);
}

}  // namespace framework
