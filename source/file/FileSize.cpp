/*
 * Measures an open file by seeking to its end, then leaves it rewound for the one whole-file read
 * that each buffer does.
 */
#include "file/FileSize.h"

#include <cstdint>

#include "misc/Log.h"

namespace file {

bool fileSize(std::FILE* file, const String& path, unsigned& bytes) {
    bytes = 0;
    if (!file || std::fseek(file, 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file);
    std::rewind(file);
    // A negative size is ftell's failure.
    if (size < 0 || size > INT32_MAX) {
        logReportf(u"Cannot read %s into memory: fileBytes >= 0 (size %ld)", path.text(), size);
        return false;
    }
    bytes = static_cast<unsigned>(size);
    return true;
}

}  // namespace file
