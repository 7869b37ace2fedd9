#pragma once
// ActorController: what moves an actor (Actor). The actor owns its controller,
// attaches it when the world connects the tree, detaches it when the tree is
// disconnected and has it update once per frame.

class Actor;

class ActorController {
public:
    // The actor is not owned.
    explicit ActorController(Actor* actor) : m_actor(actor) {}
    ActorController(const ActorController&) = delete;
    ActorController& operator=(const ActorController&) = delete;

    // ---- virtual operations, in slot order ----------------------------------------------
    virtual ~ActorController() = default;
    // Hooks the controller into the actor's world; nothing in the base.
    virtual void attach() {}
    // Once per frame; nothing in the base.
    virtual void update() {}
    // Undoes attach; nothing in the base.
    virtual void detach() {}

    Actor* actor() const { return m_actor; }

private:
    Actor* m_actor;
};
