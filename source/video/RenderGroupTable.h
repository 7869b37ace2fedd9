#pragma once
// video::RenderGroupTable: the process-wide table of render groups by name, so
// that scripts and game code can reach the group of a layer (or of the
// framework, or of a game engine) by its name. The table does not own the
// groups.

#include "container/HashTable.h"
#include "misc/Symbol.h"

namespace video {

class RenderGroup;

class RenderGroupTable {
public:
    // Created on first use.
    static RenderGroupTable& instance();
    static bool exists();
    static void destroyInstance();

    // Registers the group under its own name; an existing entry of that name is
    // replaced (its group is neither deleted nor told).
    void add(RenderGroup* group);
    // The group registered under `name`, or null.
    RenderGroup* group(Symbol name) const;
    // Removes the entry under the group's name, whatever group it points to;
    // whether there was one.
    bool remove(RenderGroup* group);

private:
    RenderGroupTable() = default;

    container::HashTable<Symbol, RenderGroup*> m_groups;
};

}  // namespace video
