#include "string/WordList.h"

#include <bit>
#include <cstdio>

#include "error/XAssert.h"
#include "file/Buffer.h"
#include "file/XFile.h"
#include "misc/Log.h"
#include "platform/Text.h"

// The files hold UTF-16LE units, written and read as they lie in memory.
static_assert(std::endian::native == std::endian::little, "word list files are little-endian");

namespace xstring {

namespace {

// -1 when the word sorts before the prefix, 0 when it begins with it, 1 when it
// sorts after it.
int compareWithPrefix(const char16_t* word, const char16_t* prefix) {
    for (; *prefix; ++word, ++prefix) {
        if (*word != *prefix) return *word < *prefix ? -1 : 1;  // a word that ends sorts before
    }
    return 0;
}

// The bisection both look-ups use over the sorted words: `order(word)` is
// negative when the word sorts before the one sought, 0 when it matches and
// positive after it. True with `at` on a matching word; false when none matches.
template <class Order>
bool bisect(const container::Vector<const char16_t*>& words, Order order, unsigned& at) {
    const unsigned n = words.size();
    unsigned lower = 0, upper = n, mid = n / 2;
    for (;;) {
        const int sign = order(words.get(mid));
        if (sign == 0) break;
        unsigned next;
        if (sign < 0) {  // the word sorts before the one sought: look further on
            next = mid + (upper - mid) / 2;
            if (next == mid) return false;
            lower = mid;
        } else {
            next = lower + (mid - lower) / 2;
            if (next == mid) return false;
            upper = mid;
        }
        mid = next;
    }
    at = mid;
    return true;
}

// Opens a file for one of the writers; a failure ends the program.
std::FILE* openForWriting(const String& path, const char* function) {
    std::FILE* file = file::open(path, u"wb+");
    if (!file)
        error::reportFailedAssertion(u"file && \"Failed to open file to save WordList\"", u"" __FILE__, __LINE__,
                                     function, path.text());
    return file;
}

// Writes a word and its terminating 0 for saveCompiled; a short write ends the
// program, the failed check worded as `check` and placed at `line`.
void writeCompiledWord(std::FILE* file, const String& word, const char16_t* check, int line) {
    if (std::fwrite(word.text(), sizeof(char16_t), word.numChars() + 1, file) != word.numChars() + 1)
        error::reportFailedAssertion(check, u"" __FILE__, line, "xstring::WordList::saveCompiled", nullptr);
}

}  // namespace

WordList::WordList() : m_buffer(nullptr) {}

WordList::~WordList() { clear(); }

void WordList::clear() {
    delete[] m_buffer;
    m_buffer = nullptr;
    m_words.deallocate();
}

void WordList::load(const String& path) {
    clear();

    String directory, name, extension;
    string::splitPath(path, directory, name, extension);
    if (extension.compare(u"cmp") != 1) {
        logReport(u"WordList: not a compiled word list: " + path);
        return;
    }

    std::FILE* file = file::open(path, u"rb");
    if (!file) {
        logReport(u"WordList: cannot open " + path);
        return;
    }
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::rewind(file);
    const std::size_t units = size > 0 ? static_cast<std::size_t>(size) / 2 : 0;
    // One unit more than the file holds: a terminating zero, so that a file whose
    // last word lacks its zero still ends in one.
    m_buffer = new char16_t[units + 1];
    const std::size_t read = units ? std::fread(m_buffer, sizeof(char16_t), units, file) : 0;
    m_buffer[read] = 0;
    file::close(file);
    if (read != units) logReport(u"WordList: short read of " + path);

    for (std::size_t i = 0; i < read; ++i)
        if (m_buffer[i] != 0 && (i == 0 || m_buffer[i - 1] == 0)) m_words.put(m_buffer + i);
}

bool WordList::contains(const String& word) const {
    const unsigned n = m_words.size();
    if (n == 0 || word.numChars() == 0) return false;
    const char16_t* text = word.text();
    unsigned at = 0;
    return bisect(
        m_words,
        [text](const char16_t* candidate) {
            const int order = platform::compareText(text, candidate);
            return order > 0 ? -1 : (order < 0 ? 1 : 0);
        },
        at);
}

bool WordList::find(const char16_t* prefix, unsigned& first, unsigned& last) const {
    const unsigned n = m_words.size();
    first = last = 0;
    if (!prefix || !*prefix) {
        last = n ? n - 1 : 0;
        return n > 0;
    }
    if (n == 0) return false;

    unsigned mid = 0;
    if (!bisect(m_words, [prefix](const char16_t* candidate) { return compareWithPrefix(candidate, prefix); }, mid))
        return false;

    first = last = mid;
    while (first > 0 && compareWithPrefix(m_words.get(first - 1), prefix) == 0) --first;
    for (unsigned i = mid + 1; i < n && compareWithPrefix(m_words.get(i), prefix) == 0; ++i) last = i;
    return true;
}

void WordList::saveCompiled(file::Buffer& source, const String& path) {
    std::FILE* file = openForWriting(path, "xstring::WordList::saveCompiled");
    if (!file) return;
    String line;
    while (source.readLine(line)) {
        writeCompiledWord(
            file, line,
            u"fwrite( line.text(), sizeof( _TCHAR ), (line.numChars() + 1), file ) == line.numChars() + 1",
            __LINE__);
    }
    file::close(file);
}

void WordList::saveCompiled(const container::Vector<String>& words, const String& path) {
    std::FILE* file = openForWriting(path, "xstring::WordList::saveCompiled");
    if (!file) return;
    for (const String* s = words.begin(); s != words.end(); ++s) {
        if (s->numChars() == 0) continue;
        writeCompiledWord(file, *s,
                          u"fwrite( s->text(), sizeof( _TCHAR ), (s->numChars() + 1), file ) == s->numChars() + 1",
                          __LINE__);
    }
    file::close(file);
}

void WordList::savePlainText(const container::Vector<String>& words, const String& path) {
    std::FILE* file = openForWriting(path, "xstring::WordList::savePlainText");
    if (!file) return;
    const char16_t bom = 0xFEFF;
    const char16_t lineFeed = u'\n';
    std::fwrite(&bom, sizeof(char16_t), 1, file);
    for (const String* s = words.begin(); s != words.end(); ++s) {
        if (s->numChars() == 0) continue;
        std::fwrite(s->text(), sizeof(char16_t), s->numChars(), file);
        std::fwrite(&lineFeed, sizeof(char16_t), 1, file);
    }
    file::close(file);
}

}  // namespace xstring
