#pragma once
// Helpers shared by the fuzz targets.
//
// A fuzz target is one <Name>Fuzz.cpp in this folder defining
// LLVMFuzzerTestOneInput, with its seed corpus in corpus/<Name>Fuzz/.

#include <cstddef>
#include <cstdint>

#include "string/XString.h"

namespace fuzzing {

// A file that holds the current input, for readers that only take a path. It
// lives in a folder of its own under the system's temporary folder, made on
// first use and removed when the process ends.
class ScratchFile {
public:
    // `name` is the file name, extension included (some readers check it).
    explicit ScratchFile(const char* name);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Replaces the file's content by the bytes. A file that cannot be written
    // ends the process (every later input would be lost).
    void write(const std::uint8_t* data, std::size_t size);
    const String& path() const { return m_path; }

private:
    std::string m_utf8Path;
    String m_path;
};

// The text a reader of text files would make of the bytes: UTF-16 after a
// byte-order mark (FF FE or FE FF), otherwise one character per byte.
String textFromBytes(const std::uint8_t* data, std::size_t size);

// The bytes as a byte vector, as the readers of network replies take them.
container::Vector<char> byteVector(const std::uint8_t* data, std::size_t size);

// Makes every message box of the process (the error reports of the readers
// above the core, a missing asset's placeholder) answer OK at once without
// showing anything, whatever the environment says about dialogs. Call it once,
// before the first input.
void answerMessageBoxes();

}  // namespace fuzzing
