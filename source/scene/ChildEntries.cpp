/*
 * Reads lists of dictionaries from a script entry and guards the recursive reading of "children".
 * Thread-local state spans one outermost read: the nesting counter, the stack of entries being
 * read, the number of children made, a flag so the cut-short report is logged once, and the file
 * name set by ChildEntriesFile. The counters reset only when a read starts at level zero, so
 * nested reads share one budget.
 */
#include "scene/ChildEntries.h"

#include <vector>

#include "bang/Lookup.h"
#include "misc/Log.h"
#include "misc/NestingLevel.h"

namespace scene {

namespace {

// The entries whose children are being read on this thread, outermost first:
// each level of children is a recursion of the readers.
thread_local int t_childLevels = 0;
// Pushed and popped by ReadingEntry, so the stack always matches the entries still being read.
thread_local std::vector<bang::Dictionary> t_entries;
// The children the read under way has made, whether it has been cut short,
// and the file it reads.
thread_local unsigned t_childrenMade = 0;
thread_local bool t_cutShort = false;
thread_local String t_file;

class ReadingEntry {
public:
    explicit ReadingEntry(const bang::Dictionary& entry) { t_entries.push_back(entry); }
    ~ReadingEntry() { t_entries.pop_back(); }
    ReadingEntry(const ReadingEntry&) = delete;
    ReadingEntry& operator=(const ReadingEntry&) = delete;
};

// Compares dictionaries by equality, one linear scan per child.
bool isBeingRead(const bang::Dictionary& entry) {
    for (const bang::Dictionary& outer : t_entries)
        if (outer == entry) return true;
    return false;
}

}  // namespace

bool readDictionaryList(const bang::Dictionary& entry, Symbol key, const char16_t* reader,
                        const std::function<void(const bang::Dictionary&)>& make) {
    bang::Array elements;
    if (!bang::lookup(entry, key, bang::TYPE_ARRAY, elements, reader)) return false;
    for (unsigned i = 0; i < elements.size(); ++i) {
        const bang::Token& element = elements.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"%s: \"%s\" entry %u is a %s, not a dictionary; skipped", reader, key.text(), i,
                       bang::typeName(element.type()).text());
            continue;
        }
        make(element.dictionary());
    }
    return true;
}

void readChildEntries(const bang::Dictionary& entry, const char16_t* reader,
                      const std::function<void(const bang::Dictionary&)>& make) {
    bang::Array children;
    if (!bang::lookup(entry, keys::children(), bang::TYPE_ARRAY, children, reader)) return;
    // An empty list returns before the counters could be reset.
    if (children.size() == 0) return;
    if (t_childLevels == 0) {
        t_childrenMade = 0;
        t_cutShort = false;
    }
    const misc::NestingLevel level(t_childLevels);
    // Past the limit the whole list at this level is skipped, and one line is logged.
    if (level.depth() > MAX_CHILD_LEVELS) {
        logReportf(u"%s: children nested more than %d levels deep; the deeper levels are skipped", reader,
                   MAX_CHILD_LEVELS);
        return;
    }
    const ReadingEntry reading(entry);
    readDictionaryList(entry, keys::children(), reader, [&](const bang::Dictionary& child) {
        // A child equal to an enclosing entry would make the reading recurse without end.
        if (isBeingRead(child)) {
            logReportf(u"%s: a child holds the entry it is a child of; skipped", reader);
            return;
        }
        // Example: once 65536 children are made, the next child and every later one are skipped.
        // Only the first of them logs, because t_cutShort stays set.
        if (t_childrenMade >= MAX_CHILDREN_PER_READ) {
            if (!t_cutShort)
                logReportf(u"%s: %s makes more than %u children in one read; the rest are skipped", reader,
                           t_file.numChars() > 0 ? t_file.text() : u"a scene", MAX_CHILDREN_PER_READ);
            t_cutShort = true;
            return;
        }
        // Counted before make, so children made inside this child count against the same budget.
        ++t_childrenMade;
        make(child);
    });
}

// Saves the outer file and the destructor restores it, so nested scopes unwind to the right name.
ChildEntriesFile::ChildEntriesFile(const String& path) : m_outer(t_file) { t_file = path; }

ChildEntriesFile::~ChildEntriesFile() { t_file = m_outer; }

}  // namespace scene
