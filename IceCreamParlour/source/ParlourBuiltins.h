#pragma once
// The parlour's five script builtins, which the engine puts into its builtin
// dictionary while it runs:
//   attrs upgradeWidget          -> id     an upgrade widget (pages' data)
//   attrs iceCreamParlourClock   -> id     the serving time's clock
//   finishUpgrade                          the open offer takes its first option
//   isTutorialLevel              -> bool   the serving level is the tutorial
//   challengeLevelScoopGoal      -> number the challenge level's scoop goal
// "finishUpgrade" without an open offer and "challengeLevelScoopGoal" without
// a challenge level report through the interpreter's error output and push
// nothing.

namespace bang {
class Dictionary;
}

namespace iceCreamParlour {

// The five into the dictionary, in that order, or out of it with remove set.
void registerParlourBuiltins(bang::Dictionary& builtins, bool remove);

}  // namespace iceCreamParlour
