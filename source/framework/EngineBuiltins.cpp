#include "framework/EngineBuiltins.h"

namespace framework {

void registerEngineBuiltins(bang::Dictionary&, int) {}

}  // namespace framework
