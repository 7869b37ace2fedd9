// Loading a compiled word list from any file, then look-ups of its own words
// and their prefixes (the file need not be sorted).

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "string/WordList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("fuzz.cmp");
    file.write(data, size);
    xstring::WordList list;
    list.load(file.path());

    const unsigned n = list.numWords();
    for (unsigned i = 0; i < n && i < 8; ++i) {
        const String word(list.word(i));
        list.contains(word);
        for (unsigned length = 1; length <= word.numChars() && length <= 4; ++length) {
            const String prefix(word.text(), length);
            unsigned first = 0;
            unsigned last = 0;
            list.find(prefix.text(), first, last);
        }
    }
    unsigned first = 0;
    unsigned last = 0;
    list.find(u"", first, last);
    list.contains(String(u"zz"));
    return 0;
}
