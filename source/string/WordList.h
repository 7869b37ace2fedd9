#pragma once
// xstring::WordList: a sorted dictionary of words for the word games. It answers
// whether a text is a word and whether any word begins with a prefix.
//
// The game loads the compiled form: the words as UTF-16LE code units, each
// followed by one 16-bit zero, in ascending code-unit order, nothing else. The
// whole file is read at once; the words stay in that one buffer, found by
// bisection. The plain form people edit is UTF-16LE with a BOM, one word a line;
// saveCompiled turns it (or a vector of words) into the compiled form.
//
// Loading does not sort: the compiled file must already be in order.

#include "container/Vector.h"
#include "string/XString.h"

namespace file {
class Buffer;
}

namespace xstring {

class WordList {
public:
    WordList();
    ~WordList();
    WordList(const WordList&) = delete;
    WordList& operator=(const WordList&) = delete;

    // Reads a compiled file; only the extension "cmp" is accepted. A file that
    // cannot be read, or another extension, leaves the list empty (with a log line).
    void load(const String& path);

    // Whether the word is in the list; false for an empty word or an empty list.
    bool contains(const String& word) const;
    // Whether any word begins with `prefix` (zero-terminated); on success `first`
    // and `last` receive the index range of all such words, both inclusive. The
    // empty prefix matches every word.
    bool find(const char16_t* prefix, unsigned& first, unsigned& last) const;

    unsigned numWords() const { return m_words.size(); }
    const char16_t* word(unsigned index) const { return m_words.get(index); }

    // The compiled form of each non-empty line of a plain text, in order.
    static void saveCompiled(file::Buffer& source, const String& path);
    // The compiled form of each non-empty String, in order.
    static void saveCompiled(const container::Vector<String>& words, const String& path);
    // The plain form (UTF-16LE, BOM, a line feed after each word) of each
    // non-empty String.
    static void savePlainText(const container::Vector<String>& words, const String& path);

private:
    void clear();

    char16_t* m_buffer;
    container::Vector<const char16_t*> m_words;
};

}  // namespace xstring
