#pragma once
// Actor ("actor"): a tree object that a controller moves. Its scene entry has
// the object keys plus "controller" (dictionary) whose "class" symbol selects
// the controller: "avatar" makes an AvatarController; any other value none (the
// actor then stands still). An actor reads no components.
//
// Frame: only the controller updates; the actor's components and children are
// neither updated nor told about the physics step.

#include "scene/TreeObject.h"

class ActorController;

class Actor : public game::TreeObject {
public:
    explicit Actor(World* world);
    // Deletes the controller, then the tree object.
    ~Actor() override;

    // "actor".
    Symbol className() const override;
    // The object reading; then, when "controller" is present, the current
    // controller is detached and deleted and the entry's class makes the new one.
    void read(Database* database, const bang::Dictionary& dictionary) override;
    // The controller attaches, then the tree object connects.
    void connect() override;
    // The controller detaches (leaving the world's event handlers), then the
    // tree object disconnects.
    void disconnect() override;
    // The controller's update.
    void update(float step) override;
    void beforePhysics() override;
    void afterPhysics() override;

    ActorController* controller() const { return m_controller; }

private:
    ActorController* m_controller = nullptr;
};
