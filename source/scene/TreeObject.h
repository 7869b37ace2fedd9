#pragma once
// game::TreeObject ("tree"): a scene object built from components (meshes,
// billboards, collision shapes, skeletons, particle systems). Obstacles and
// actors are tree objects; a "tree" entry of a scene makes a plain one.
//
// The object's own dictionary carries name, children and transform only
// (game::Object3D's form); components come in through readComponents, which
// the obstacle factory calls with an obstacle definition.
//
// Passes: onLoaded and connect go to every component, then to the children;
// disconnect to every component, then the object's own part. Update, before-
// and after-physics and rendering go to the enabled components only (then the
// children); opacity and radius count every component.

#include "container/Vector.h"
#include "scene/Object3D.h"

namespace game {

class Component;

class TreeObject : public Object3D {
public:
    explicit TreeObject(World* world);
    // Deletes the components, the last first, then the children.
    ~TreeObject() override;

    void onLoaded() override;
    void connect() override;
    void disconnect() override;
    // "tree".
    Symbol className() const override;
    // Every component opaque (enabled or not).
    bool isOpaque() const override;
    // The largest subtreeRadius of the components; 0 without components.
    float boundingRadius() const override;
    // The object's prepareRender, then every enabled component renders.
    void prepareRender(video::Canvas& canvas) override;
    void update(float step) override;
    void beforePhysics() override;
    void afterPhysics() override;

    // "components" (array of dictionaries): each made by the component factory
    // for this object and added.
    void readComponents(Database* database, const bang::Dictionary& dictionary);
    // "components": one dictionary per component, when there is one.
    void writeComponents(bang::Dictionary& dictionary) const;
    // Appends; the object owns the component from then on.
    void addComponent(Component* component);
    // Disconnects and removes the component (later ones move down); it is not
    // deleted. Nothing when absent.
    void removeComponent(Component* component);
    // The first component (or descendant component) of that name; null when none.
    Component* findComponent(Symbol name);
    unsigned componentCount() const { return m_components.size(); }
    Component* componentAt(unsigned index) const { return m_components.get(index); }

private:
    container::Vector<Component*> m_components;
};

}  // namespace game
