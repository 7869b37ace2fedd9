#pragma once
// video::RenderGroup: a named, owning list of short-lived renderable objects
// that are updated and drawn together and that go away when they are done
// (effects, drops, sparks and the like, fired and forgotten). Every layer has a
// group named after it, the framework has "framework", each game engine one
// named after the engine; groups are found by name through the render-group
// table (video/RenderGroupTable.h).
//
// The group owns its members from add until they report done after an update,
// or until the group is emptied or deleted. Deleting a group does not remove
// it from the table: whoever registered it removes it first.

#include "container/Vector.h"
#include "misc/Symbol.h"
#include "video/Renderable.h"

namespace video {

class RenderableObject;

class RenderGroup : public Renderable {
public:
    explicit RenderGroup(Symbol name) : m_name(name) {}
    // Deletes every member.
    ~RenderGroup() override;
    RenderGroup(const RenderGroup&) = delete;
    RenderGroup& operator=(const RenderGroup&) = delete;

    // Updates the members first to last; a member that is done after its own
    // update is deleted and removed at once (the others keep their order), so
    // it is never drawn again. A member added during the walk is updated in the
    // same pass.
    void update(float step) override;
    // Draws the members first to last: the first added lies underneath.
    void render(Canvas& canvas) override;

    // Appends a member; the group takes ownership.
    void add(RenderableObject* object);
    // Deletes every member and empties the list.
    void deleteRenderables();

    Symbol name() const { return m_name; }
    unsigned count() const { return m_members.size(); }
    // The member at the index (below count()), in the order added.
    RenderableObject* member(unsigned index) const { return m_members.get(index); }

private:
    Symbol m_name;
    container::Vector<RenderableObject*> m_members;
};

}  // namespace video
