#pragma once
// The program file to start for a program path written for Windows.

#include <string>
#include <string_view>

namespace platform {

// Separators become "/" and the path is resolved as every file path is (case
// variants of missing components are found). A path ending in ".exe" (any case)
// that does not exist names the program without that suffix, so
// "<data>\Postcard.exe" starts "<data>/postcard" when that is what exists;
// when neither is there, the program of that name (again without the suffix,
// case variants found) in the folder of the running program. A name without a
// separator is left as it is, for the search along PATH.
std::string programFile(std::string_view path);

}  // namespace platform
