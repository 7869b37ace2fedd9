/*
 * Holds the database's skeletons by name in a hash table it owns, next to a name index that
 * lookups search by halving. load() empties both, then either reads every record of the monolithic
 * file into the table or reads only the index. In per-file mode, skeleton() later reads each
 * skeleton from its own file the first time its name is asked for. A name that is neither held nor
 * readable gets an empty placeholder, which stays held, so later requests find it without touching
 * the disk. refreshSkeletons() rebuilds the index from the source files and reads each held
 * skeleton again into the same object.
 */
#include "animation/SkeletonManager.h"

#include "animation/Skeleton.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "error/ErrorReport.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "file/XFile.h"
#include "misc/Log.h"

namespace animation {

namespace {

const char16_t* const MONOLITHIC_FILE = u"/config/skeletons.bin";
const char16_t* const INDEX_FILE = u"/config/skeletons/index.bin";
const char16_t* const SKELETON_FOLDER = u"/config/skeletons";

// Compares the texts code unit by code unit: -1, 0 or 1.
int compareNames(Symbol a, Symbol b) {
    // A null text compares as the empty text, so it sorts before every name that has characters.
    const char16_t* x = a.text() ? a.text() : u"";
    const char16_t* y = b.text() ? b.text() : u"";
    for (;; ++x, ++y) {
        // The first differing code unit decides; for example, "ab" against "ac" gives -1, and "ab"
        // against "abc" gives -1 because the terminator 0 is below 'c'.
        if (*x != *y) return *x < *y ? -1 : 1;
        if (*x == 0) return 0;
    }
}

}  // namespace

SkeletonManager::SkeletonManager(KorveldDatabase* database) : m_database(database) {}

SkeletonManager::~SkeletonManager() { clear(); }

bool SkeletonManager::isMonolithic() const { return m_database && m_database->loadsMonolithicSkeletons(); }

String SkeletonManager::skeletonPath(Symbol name) const {
    const String folder = m_database ? m_database->path() : String(u"");
    // For example, a database folder "data" and the name walk give
    // "data/config/skeletons/walk.bin".
    return folder + SKELETON_FOLDER + u"/" + name.toString() + u".bin";
}

void SkeletonManager::load() {
    clear();
    if (isMonolithic())
        loadPacked();
    else
        loadIndex();
}

void SkeletonManager::loadPacked() {
    clear();
    const String path = (m_database ? m_database->path() : String(u"")) + MONOLITHIC_FILE;
    file::BufferBinary buffer;
    if (!buffer.open(path)) {
        logReport(String(u"No skeletons: ") + path);
        return;
    }
    // Records carry no count and follow one another to the end. The first record that fails to
    // read stops the loop, and the skeletons read before it are kept.
    while (!buffer.atEnd()) {
        auto* skeleton = new Skeleton();
        if (!skeleton->deserialize(m_database, buffer)) {
            delete skeleton;
            logReport(String(u"animation::SkeletonManager: the rest of ") + path +
                      u" cannot be read; the skeletons after the faulty record are missing");
            break;
        }
        const Symbol name = skeleton->name();
        m_index.put(name);
        // A later record of a name replaces the earlier one: the held skeleton, if any, is deleted
        // before the insert (deleting a null pointer does nothing).
        delete m_skeletons.find(name);
        m_skeletons.insert(name, skeleton);
    }
    logReport(String(u"Deserialized skeletons: ") + path);
}

void SkeletonManager::loadIndex() {
    m_index.clear();
    const String path = (m_database ? m_database->path() : String(u"")) + INDEX_FILE;
    file::BufferBinary buffer;
    if (!buffer.open(path)) {
        logReport(String(u"No skeleton index: ") + path);
    } else {
        unsigned short count = 0;
        if (file::deserializeUShort(count, buffer)) {
            // Room for what the file can hold (a name takes at least one byte).
            const unsigned left = buffer.numBytes() - buffer.position();
            // The stored count only sizes the reservation, capped by the bytes left, since each
            // name takes at least one byte; for example, a count of 60000 with 200 bytes left
            // reserves 200. Names are then read until the end of the file.
            m_index.reserve(count < left ? count : left);
            while (!buffer.atEnd()) {
                Symbol name;
                if (!name.deserialize(buffer)) {
                    logReport(String(u"animation::SkeletonManager: the index ") + path +
                              u" ends inside a name; the names before it are kept");
                    break;
                }
                m_index.put(name);
            }
        }
        // Searched by halving: keep it sorted whatever the file holds.
        bang::sortSymbols(m_index);
    }
    logReport(String(u"Deserialized index: ") + path);
}

Skeleton* SkeletonManager::placeholder(Symbol name, const char16_t* why) {
    auto* skeleton = new Skeleton();
    skeleton->setName(name);
    // Holding the placeholder under the name means only the first request reports the error; later
    // calls find it in the table.
    m_skeletons.insert(name, skeleton);
    if (m_reportMissing) {
        const String databaseName = m_database ? m_database->name().toString() : String(u"");
        error::reportError(String(u"Skeleton '") + name.toString() + u"' " + why + databaseName +
                           u".  Using placeholder.");
    }
    return skeleton;
}

Skeleton* SkeletonManager::skeleton(Symbol name) {
    if (Skeleton* held = m_skeletons.find(name)) return held;
    // In monolithic mode load() has already read everything that exists, so a name that is not
    // held goes straight to a placeholder.
    if (!isMonolithic()) {
        const String path = skeletonPath(name);
        // The file is chosen by the requested name, and the skeleton is held under that name even
        // when its stored name differs; that only gives a warning.
        if (file::exists(path)) {
            auto* skeleton = new Skeleton();
            file::BufferBinary buffer;
            const bool opened = buffer.open(path);
            if (opened && !skeleton->deserialize(m_database, buffer)) {
                delete skeleton;
                return placeholder(name, u"could not be read from its file in database ");
            }
            m_skeletons.insert(name, skeleton);
            if (skeleton->name() != name)
                error::warning(u"source/animation/SkeletonManager.cpp", __LINE__, "animation::SkeletonManager::skeleton",
                               String(u"Stored skeleton name (") + skeleton->name().toString() +
                                   u") does not match requested skeleton name (" + name.toString() +
                                   u"). Make sure filename and stored name match.");
            return skeleton;
        }
    }
    return placeholder(name, u"not found in database ");
}

bool SkeletonManager::exists(Symbol name) const { return m_skeletons.containsKey(name) || indexOf(name) >= 0; }

void SkeletonManager::names(container::Vector<Symbol>& result, const String& filter) const {
    if (isMonolithic())
        result = m_skeletons.keys();
    else
        result = m_index;
    bang::filterSymbolsByWords(result, filter);
    bang::sortSymbols(result);
}

void SkeletonManager::refreshSkeletons() {
    const String base = m_database ? m_database->path() : String(u"");
    container::Vector<Symbol> files;
    file::listFiles(base + SKELETON_FOLDER, String(u"*.!"), files);
    m_index.clear();
    for (Symbol file : files) {
        String text = file.toString();
        const unsigned length = text.numChars();
        if (length < 2 || text.charAt(length - 2) != u'.' || text.charAt(length - 1) != u'!') continue;
        text.setNumChars(length - 2);
        if (text.numChars() > 0) m_index.put(Symbol(text.text()));
    }
    bang::sortSymbols(m_index);

    const container::Vector<Symbol> loaded = m_skeletons.keys();
    for (Symbol name : loaded) {
        // A held skeleton whose source has gone stays held and unchanged, and is only warned
        // about, so pointers to it remain usable.
        if (indexOf(name) < 0) {
            error::warning(u"source/animation/SkeletonManager.cpp", __LINE__,
                           "animation::SkeletonManager::refreshSkeletons",
                           String(u"Skeleton no longer exists: ") + name.toString());
            continue;
        }
        const String path = skeletonPath(name);
        if (!file::exists(path)) {
            error::warning(u"source/animation/SkeletonManager.cpp", __LINE__,
                           "animation::SkeletonManager::refreshSkeletons",
                           String(u"Skeleton file not found during refresh: ") + path);
            continue;
        }
        Skeleton* skeleton = m_skeletons.find(name);
        // The skeleton is cleared and read into the same object rather than replaced, so the
        // pointers that skeleton() handed out stay valid.
        skeleton->clear();
        file::BufferBinary buffer;
        // When a read fails partway, the name is set back to the key, so the skeleton still
        // answers to it. A file that does not open leaves the skeleton cleared.
        if (buffer.open(path) && !skeleton->deserialize(m_database, buffer)) skeleton->setName(name);
    }
}

void SkeletonManager::clear() {
    for (auto& entry : m_skeletons) delete entry.m_value;
    m_skeletons.clear();
    m_index.clear();
}

// Lower-bound search: low ends at the first name not below the requested one, which is then
// checked for equality. For example, searching b in [a, c, d] ends at 1 (c), which differs, so the
// answer is -1. This needs m_index sorted by compareNames.
int SkeletonManager::indexOf(Symbol name) const {
    unsigned low = 0;
    unsigned high = m_index.size();
    while (low < high) {
        const unsigned mid = low + (high - low) / 2;
        if (compareNames(m_index.get(mid), name) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low < m_index.size() && m_index.get(low) == name ? static_cast<int>(low) : -1;
}

bool SkeletonManager::writeIndexFile(const String& path, const container::Vector<Symbol>& names) {
    std::FILE* file = file::open(path, String(u"wb"));
    if (!file) {
        logReport(String(u"animation::SkeletonManager::writeIndexFile: cannot write ") + path);
        return false;
    }
    // The cast keeps the low 16 bits of the count (70000 names store 4464); readers use the count
    // only to reserve room and read names to the end.
    bool written = file::serializeUShort(static_cast<unsigned short>(names.size()), file);
    for (unsigned i = 0; written && i < names.size(); ++i) written = names.get(i).serialize(file);
    return file::close(file) == 0 && written;
}

}  // namespace animation
