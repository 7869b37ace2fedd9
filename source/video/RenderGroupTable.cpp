#include "video/RenderGroupTable.h"

#include "video/RenderGroup.h"

namespace video {

namespace {
RenderGroupTable* s_instance = nullptr;
}

RenderGroupTable& RenderGroupTable::instance() {
    if (!s_instance) s_instance = new RenderGroupTable();
    return *s_instance;
}

bool RenderGroupTable::exists() { return s_instance != nullptr; }

void RenderGroupTable::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void RenderGroupTable::add(RenderGroup* group) {
    if (group) m_groups.insert(group->name(), group);
}

RenderGroup* RenderGroupTable::group(Symbol name) const { return m_groups.findPointer(name); }

bool RenderGroupTable::remove(RenderGroup* group) { return group && m_groups.remove(group->name()); }

}  // namespace video
