/*
 * Supplies the fuzz targets' shared helpers: a per-process scratch folder, and scratch files in it
 * that are overwritten for each input. The folder is made on the first call to scratchFolder() and
 * is removed along with its content when static objects are destroyed. The file also converts raw
 * input bytes into a byte vector or a String, and installs a message box sink that always answers
 * OK. A write failure aborts the process rather than letting later inputs go untested.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/Process.h"

namespace fuzzing {

namespace {

// The folder of this process's scratch files, removed with its content at exit.
class ScratchFolder {
public:
    ScratchFolder() {
        // $TMPDIR when set; otherwise memory (/dev/shm) rather than a disk, where
        // rewriting the same file over and over may wait for the disk each time.
        std::vector<std::filesystem::path> bases;
        if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir && *tmpdir) bases.emplace_back(tmpdir);
        bases.emplace_back("/dev/shm");
        bases.emplace_back("/tmp");
        // The process id in the name keeps parallel fuzzing processes from sharing one folder.
        const std::string name = "marova2-fuzz-" + std::to_string(platform::processId());
        for (const std::filesystem::path& base : bases) {
            std::error_code error;
            m_path = base / name;
            // create_directories returns false when the folder already exists, and is_directory
            // accepts that case, such as a folder left behind by an earlier process with the same
            // id.
            if (std::filesystem::create_directories(m_path, error) || std::filesystem::is_directory(m_path, error))
                return;
        }
        std::fprintf(stderr, "fuzzing: cannot make a folder for the scratch files\n");
        std::abort();
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

const ScratchFolder& scratchFolder() {
    // A ScratchFile calls this while it is being constructed, so the folder outlives every static
    // ScratchFile and is removed after them.
    static const ScratchFolder folder;
    return folder;
}

}  // namespace

ScratchFile::ScratchFile(const char* name)
    : m_utf8Path((scratchFolder().path() / name).string()), m_path(string::fromUtf8(m_utf8Path)) {}

ScratchFile::~ScratchFile() { std::remove(m_utf8Path.c_str()); }

void ScratchFile::write(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(m_utf8Path.c_str(), "wb");
    // For empty input fwrite is skipped, leaving the file truncated to zero bytes by "wb".
    bool written = file && (size == 0 || std::fwrite(data, 1, size, file) == size);
    // The file is closed even after a failed write, and a failed close also counts as a failure,
    // since buffered bytes may only reach the file at close.
    if (file) written = std::fclose(file) == 0 && written;
    if (!written) {
        // Every later input would be skipped: better to stop at once.
        std::fprintf(stderr, "fuzzing: cannot write %s\n", m_utf8Path.c_str());
        std::abort();
    }
}

container::Vector<char> byteVector(const std::uint8_t* data, std::size_t size) {
    container::Vector<char> bytes;
    bytes.reserve(static_cast<unsigned>(size));
    for (std::size_t i = 0; i < size; ++i) bytes.put(static_cast<char>(data[i]));
    return bytes;
}

String textFromBytes(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    const bool little = size >= 2 && data[0] == 0xFF && data[1] == 0xFE;
    const bool big = size >= 2 && data[0] == 0xFE && data[1] == 0xFF;
    if (little || big) {
        text.reserve((size - 2) / 2);
        // A trailing odd byte is dropped: with size 5, i=2 reads bytes 2 and 3, then i=4 stops
        // because 5 < 5 is false.
        for (std::size_t i = 2; i + 1 < size; i += 2)
            text.push_back(static_cast<char16_t>(little ? data[i] | (data[i + 1] << 8) : (data[i] << 8) | data[i + 1]));
    } else {
        // Each byte is widened to one char16_t, so 0xE9 becomes U+00E9.
        text.assign(data, data + size);
    }
    return String(text.data(), static_cast<unsigned>(text.size()));
}

void answerMessageBoxes() {
    platform::setMessageBoxSink(
        [](std::u16string_view, std::u16string_view, platform::MessageBoxButtons) { return platform::MESSAGE_BOX_OK; });
}

}  // namespace fuzzing
