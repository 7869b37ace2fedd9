#pragma once
// The engine builtins: the script builtins through which scripts reach the
// engine (sound, particle systems, layers, game engines, levels, files, time,
// resolution, mouse, the frame-rate cap and meter). The Framework registers
// them into its script manager's system dictionary at construction.

namespace bang {
class Dictionary;
}

namespace framework {

// flag 0 inserts the builtins into the dictionary, 1 removes them. The engine
// bindings provide them; until those are built nothing is registered.
void registerEngineBuiltins(bang::Dictionary& system, int flag);

}  // namespace framework
