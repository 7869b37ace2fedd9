#pragma once
// animation::SkeletonManager: the asset database's skeletons (animation/Skeleton.h),
// which it owns and hands out by name. Asking for a name never fails: a name
// that cannot be found gets an empty placeholder skeleton, reported once.
//
// Two modes, chosen by the database option "loadMonolithicSkeletonFile":
// - monolithic: load() reads every skeleton record of "/config/skeletons.bin";
// - per file (the default): load() reads only the sorted name index
//   "/config/skeletons/index.bin", and each skeleton is read from
//   "/config/skeletons/<name>.bin" the first time it is asked for.
// Paths are relative to the database's folder.
//
// Index file (little-endian): a uint16 count (used only to reserve room), then
// names (Symbol) in ascending code-unit order until the end of the file.
//
// A refresh reads every loaded skeleton again in place, so the pointers users
// hold stay valid; it rebuilds the index from the sources "*.!" of
// "/config/skeletons".

#include "container/HashTable.h"
#include "container/Vector.h"
#include "framework/AssetManager.h"
#include "misc/Symbol.h"
#include "string/XString.h"

class KorveldDatabase;

namespace animation {

class Skeleton;

class SkeletonManager : public AssetManager {
public:
    explicit SkeletonManager(KorveldDatabase* database);
    // Deletes every skeleton.
    ~SkeletonManager() override;
    SkeletonManager(const SkeletonManager&) = delete;
    SkeletonManager& operator=(const SkeletonManager&) = delete;

    // Empties the manager, then reads the monolithic file or the index.
    void load();
    // The skeleton of the name; never null (see above).
    Skeleton* skeleton(Symbol name);
    // Held (a placeholder counts) or in the index; never touches the disk.
    bool exists(Symbol name) const override;
    // Monolithic: the held names (placeholders included); per file: the index.
    // Filtered by the words of the filter and sorted by text.
    void names(container::Vector<Symbol>& result, const String& filter) const override;
    // Reads the loaded skeletons again from their files (see above).
    void refreshSkeletons();
    // Deletes every skeleton; empties the table and the index.
    void clear();
    // The position of the name in the index; -1 when absent.
    int indexOf(Symbol name) const;
    // The number of held skeletons (placeholders included).
    unsigned count() const { return m_skeletons.count(); }

    // Writes an index file of the names (the caller gives them sorted). False
    // when the file cannot be written.
    static bool writeIndexFile(const String& path, const container::Vector<Symbol>& names);

private:
    void loadPacked();
    void loadIndex();
    bool isMonolithic() const;
    String skeletonPath(Symbol name) const;
    // A new empty skeleton of the name, held, and the error report.
    Skeleton* placeholder(Symbol name, const char16_t* why);

    KorveldDatabase* m_database;
    container::HashTable<Symbol, Skeleton*> m_skeletons;
    container::Vector<Symbol> m_index;
    bool m_reportMissing = true;
};

}  // namespace animation
