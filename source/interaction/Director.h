#pragma once
// interaction::Director: decides what the animals of an island do when the
// player does not tell them, and handles the player's clicks on the island.
// Each island's interaction manager holds one, made by name (the names are
// registered at start-up).

#include <vector>

#include "math/Rectangle.h"
#include "misc/Symbol.h"

namespace framework {
class Event;
}
namespace video {
class Canvas;
}

namespace interaction {

class InteractionManager;

class Director {
public:
    explicit Director(InteractionManager& manager) : m_manager(manager) {}
    virtual ~Director() = default;
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    virtual Symbol name() const = 0;
    // Once per frame, after the island's interactions.
    virtual void update(float dt) { (void)dt; }
    virtual void draw(video::Canvas& canvas) { (void)canvas; }
    // When the play of a task is (re)started.
    virtual void begin() {}
    // An input event on the island; true when consumed.
    virtual bool handleInput(const framework::Event& event) {
        (void)event;
        return false;
    }
    // The screen rectangles the director points the player to: the island
    // raises the occlusion level of items that cover them. None in the base.
    virtual void hintRegions(std::vector<math::Rectangle>& rectangles) { rectangles.clear(); }

    InteractionManager& manager() const { return m_manager; }

private:
    InteractionManager& m_manager;
};

// What makes a director of a name for a manager.
using DirectorMaker = Director* (*)(InteractionManager& manager);
// From now on the name makes directors with the maker (start-up; tests).
void registerDirector(Symbol name, DirectorMaker maker);
// The name makes no director any more.
void unregisterDirector(Symbol name);
// A new director of the registered name, or null.
Director* makeDirector(Symbol name, InteractionManager& manager);

}  // namespace interaction
