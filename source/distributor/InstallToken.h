#pragma once
// The per-run check value that the postcard program compares with its last
// argument: 3 to 12 lower-case hexadecimal digits, stored as the string value
// "pck" of the per-user registry under registryKey().

#include "string/XString.h"

namespace distributor {

// Three values drawn from the run-time generator (0..32767), written as
// lower-case hexadecimal without leading zeros, the last drawn first.
String makeInstallToken();

// Writes a new check value as "pck", creating the key when it is missing; a
// failed write is ignored. The loader calls it once per run.
void storeInstallToken();

}  // namespace distributor
