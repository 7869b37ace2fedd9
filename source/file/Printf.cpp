/*
 * Formats into a fixed stack buffer of 4,096 16-bit units, converts the result to UTF-8 and writes
 * it with one fwrite.
 */
#include "file/Printf.h"

#include <cstdarg>
#include <string>

#include "platform/Format.h"
#include "platform/Text.h"

namespace file {

void printf(std::FILE* file, const char16_t* format, ...) {
    if (!file) return;
    char16_t buffer[4096];
    std::va_list args;
    va_start(args, format);
    platform::formatIntoV(buffer, 4096, format, args);
    va_end(args);
    const std::string text = platform::toUtf8(buffer);
    std::fwrite(text.data(), 1, text.size(), file);
}

}  // namespace file
