// bangc: the script compiler. Translates each ".!" script file named on the
// command line and writes its token file "<file>.bin" beside it, so that the
// programs load the binary form.
//
//   bangc file.! [file.! ...]
//
// The token file is written under a temporary name and renamed into place, so
// a reader (or a second build running at the same time) never sees half a file.
// For a file that cannot be read, does not parse or cannot be written, bangc
// says "could not compile <file>" on standard error (the parser's own messages
// are on standard output) and ends with exit code 1.

#include <cstdio>
#include <string>

#include "bang/Parser.h"
#include "bang/Serializer.h"
#include "error/OutOfMemory.h"
#include "file/Buffer.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

namespace {

bool compile(const std::string& path) {
    const String name = string::fromUtf8(path);
    file::Buffer buffer;
    if (!buffer.open(name)) return false;
    const String text = buffer.toString();
    const bang::Array code = bang::Parser::translate(text, name);
    // Only an empty text translates to nothing without failing.
    if (code.size() == 0 && text.numChars() != 0) return false;

    const std::string binary = path + ".bin";
    const std::string temporary = binary + "." + std::to_string(platform::processId()) + ".tmp";
    bang::Serializer serializer(string::fromUtf8(temporary));
    if (!serializer.serialize(bang::Token(code, true))) return false;
    if (!platform::renameFile(temporary, binary)) {
        platform::removeFile(temporary);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    error::installOutOfMemoryHandler();
    if (argc < 2) {
        std::fprintf(stderr, "usage: bangc file.! [file.! ...]\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        if (!compile(argv[i])) {
            std::fflush(stdout);
            std::fprintf(stderr, "could not compile %s\n", argv[i]);
            status = 1;
        }
    }
    return status;
}
