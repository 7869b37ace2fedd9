#pragma once
// The lines of a game log that report something wrong: a warning, a
// placeholder standing in for an asset, a name looked up and not found, a
// script that failed. Runs of the game on data/ fail on any of them.

#include <string>
#include <vector>

namespace testing_support {

// One entry per problem, in log order. A warning block ("WARNING", its place,
// its function and its message on the lines after) is one entry joining those
// lines with " | "; so is an error box, which a run without dialogs writes as
// its caption "Error" and its text on the next line. A warning about a compiled script file that is not there
// ("Failed to find binary file"), which the loader answers by reading the
// text, counts only when `binariesRequired` is set.
std::vector<std::string> problemLines(const std::string& log, bool binariesRequired = false);

// The entries one to a line, for a test's failure message.
std::string joinedProblems(const std::vector<std::string>& problems);

}  // namespace testing_support
