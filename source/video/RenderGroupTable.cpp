/*
 * Holds the single render-group table, created on the first instance() call and kept in a
 * file-local pointer. destroyInstance deletes it and nulls the pointer, so exists() turns false
 * and a later instance() makes a fresh, empty table.
 */
#include "video/RenderGroupTable.h"

#include "video/RenderGroup.h"

namespace video {

namespace {
RenderGroupTable* s_renderGroupTable = nullptr;
}

RenderGroupTable& RenderGroupTable::instance() {
    if (!s_renderGroupTable) s_renderGroupTable = new RenderGroupTable();
    return *s_renderGroupTable;
}

bool RenderGroupTable::exists() { return s_renderGroupTable != nullptr; }

void RenderGroupTable::destroyInstance() {
    delete s_renderGroupTable;
    s_renderGroupTable = nullptr;
}

void RenderGroupTable::add(RenderGroup* group) {
    // A null group is ignored; otherwise the group's own name is the key.
    if (group) m_groups.insert(group->name(), group);
}

RenderGroup* RenderGroupTable::group(Symbol name) const { return m_groups.findPointer(name); }

// A null group gives false without touching the table; otherwise only the name is used for the
// removal.
bool RenderGroupTable::remove(RenderGroup* group) { return group && m_groups.remove(group->name()); }

}  // namespace video
