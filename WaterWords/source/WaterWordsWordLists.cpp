// The word game's two word lists, one of each per process.

#include <cstdint>
#include <memory>

#include "WaterWords/source/WaterWords.h"
#include "bang/Database.h"
#include "error/ErrorReport.h"
#include "error/XAssert.h"
#include "file/XFile.h"
#include "string/WordList.h"

namespace waterWords {

namespace {

std::unique_ptr<xstring::WordList>& mainListSlot() {
    static std::unique_ptr<xstring::WordList> list;
    return list;
}

std::unique_ptr<xstring::WordList>& challengeListSlot() {
    static std::unique_ptr<xstring::WordList> list;
    return list;
}

// Seconds since 1970 of the file's last write; false when it cannot be found.
bool secondsWritten(const String& path, std::uint64_t& seconds) {
    std::uint32_t low = 0, high = 0;
    if (!file::modificationTime(path, low, high)) return false;
    seconds = (static_cast<std::uint64_t>(high) << 32) | low;
    return true;
}

// The list of the slot, made before anything is read and then loaded from
// "<data folder>/WaterWords/config/<stem>.cmp".
xstring::WordList& loadList(std::unique_ptr<xstring::WordList>& slot, const char16_t* stem, const char* function) {
    if (slot) return *slot;
    slot = std::make_unique<xstring::WordList>();
    const Database* database = Database::defaultDatabase();
    const String folder = (database ? database->path() : String(u".")) + u"/WaterWords/config/";
    const String textFilename = folder + stem + u".txt";
    const String compiledFilename = folder + stem + u".cmp";
    std::uint64_t compiledTime = 0;
    // Without its word list the game cannot be played: a broken install.
    if (!secondsWritten(compiledFilename, compiledTime))
        error::reportFailedAssertion(u"file::writeTime( compiledFilename, compiledTime )", u"" __FILE__, __LINE__,
                                     function, compiledFilename.text());
    std::uint64_t textTime = 0;
    if (secondsWritten(textFilename, textTime) && textTime > compiledTime)
        error::reportError(String(u"Compiled word file is out of date: ") + compiledFilename);
    slot->load(compiledFilename);
    return *slot;
}

}  // namespace

xstring::WordList& WaterWords::wordList() {
    return loadList(mainListSlot(), u"words", "waterWords::WaterWords::wordList");
}

xstring::WordList& WaterWords::challengeWordList() {
    return loadList(challengeListSlot(), u"wordsChallenge", "waterWords::WaterWords::challengeWordList");
}

void WaterWords::unloadWordLists() {
    mainListSlot().reset();
    challengeListSlot().reset();
}

bool WaterWords::isAWord(const String& word) { return wordList().contains(word); }

}  // namespace waterWords
