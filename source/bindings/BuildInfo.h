#pragma once
// The program's build information, reported as events of the event log.

namespace build {

// Reports three events, in this order: "Build compile date" with the build date
// ("Jan  4 2010"), "Build" with "Windows" and "Build" with "ship". Each also
// goes to the log as "<name>: <value>", whether the event log is on or not.
void logBuildInfo();

}  // namespace build
