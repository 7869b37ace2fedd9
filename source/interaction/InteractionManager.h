#pragma once
// interaction::InteractionManager: each island's one manager of what its
// animals do: the running interactions and the island's current director. The
// island makes it, registers it as a listener of the screen changes and
// updates it once per frame in play. So far it holds the director; the
// interactions come with the animals, and until then the island's notices of
// objects and attach lines that leave reach no one.

#include <memory>

#include "misc/Symbol.h"
#include "screen/Screen.h"

namespace island {
class Island;
class Object;
}
namespace item {
class AttachLine;
}
namespace video {
class Canvas;
}

namespace interaction {

class Director;

class InteractionManager : public screen::ScreenListener {
public:
    // Starts with the "default" director (none while no such name is registered).
    explicit InteractionManager(island::Island& island);
    ~InteractionManager() override;
    InteractionManager(const InteractionManager&) = delete;
    InteractionManager& operator=(const InteractionManager&) = delete;

    // The director's update.
    void update(float dt);
    // The director draws.
    void draw(video::Canvas& canvas);
    // The director of that name: the running one keeps its state when it has
    // the name; a name that makes no director is reported and changes nothing.
    void setDirector(Symbol name);
    // Null only while no director could be made.
    Director* director() const { return m_director.get(); }

    // Every running interaction ends (the island's animals leave).
    void clear() {}
    // An animal took the item off the island.
    void objectTaken(island::Object* object, island::Object* taker) {
        (void)object;
        (void)taker;
    }
    // The object left the island (removed, or taken off its books).
    void objectRemoved(island::Object* object) { (void)object; }
    // The attach line left the island's path graph.
    void attachLineRemoved(item::AttachLine* line) { (void)line; }
    // An animal has entered a line that holds one animal only: the line is
    // taken. Told to every interaction once the manager runs interactions.
    void attachLineOccupied(item::AttachLine* line) { (void)line; }
    island::Island& island() const { return m_island; }

private:
    island::Island& m_island;
    std::unique_ptr<Director> m_director;
};

}  // namespace interaction
