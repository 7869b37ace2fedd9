#pragma once
// The program's build information, reported as events of the event log.

namespace build {

// Reports three events, in this order: "Build compile date" with the build date
// ("Jan  4 2010"), "Build" with "Windows" and "Build" with "ship". Each also
// goes to the log as "<name>: <value>", whether the event log is on or not.
void logBuildInfo();

// The application's start-up hook of this (tester) build: logBuildInfo, then
// the event "Build" with "tester", so that every run's log holds "Build: tester".
void setTesterInfo();

}  // namespace build
