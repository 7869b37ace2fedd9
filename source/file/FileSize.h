#pragma once
// The size of an open file for the two buffers, which read a whole file with one
// read into storage of exactly that size.

#include <cstdio>

#include "string/XString.h"

namespace file {

// Seeks to the end, takes the size and rewinds. False (with a log line naming
// the path) when the size cannot be taken or is too large for a buffer, whose
// read position is a signed 32-bit index.
bool fileSize(std::FILE* file, const String& path, unsigned& bytes);

}  // namespace file
