#pragma once
// file::printf: formatted text to an open stream, for validation reports.
//
// Formats like the wide printf (platform/Format.h) into at most 4,095
// characters (longer output is cut) and writes the text to the stream as UTF-8.
// A null stream writes nothing.

#include <cstdio>

namespace file {

void printf(std::FILE* file, const char16_t* format, ...);

}  // namespace file
