#include "video/RenderGroup.h"

#include "video/RenderableObject.h"

namespace video {

RenderGroup::~RenderGroup() { deleteRenderables(); }

void RenderGroup::update(float step) {
    unsigned i = 0;
    while (i < m_members.size()) {
        RenderableObject* member = m_members.get(i);
        member->update(step);
        // The member's update may have emptied the group (deleteRenderables):
        // only remove what is still there.
        if (i < m_members.size() && m_members.get(i) == member && member->isDone()) {
            m_members.removeAt(i);
            delete member;
        } else {
            ++i;
        }
    }
}

void RenderGroup::render(Canvas& canvas) {
    for (unsigned i = 0; i < m_members.size(); ++i) m_members.get(i)->render(canvas);
}

void RenderGroup::add(RenderableObject* object) {
    if (object) m_members.put(object);
}

void RenderGroup::deleteRenderables() {
    // Detached first, so that a member's destructor that reaches back into the
    // group finds it already empty.
    container::Vector<RenderableObject*> members = m_members;
    m_members.clear();
    for (RenderableObject* member : members) delete member;
}

}  // namespace video
