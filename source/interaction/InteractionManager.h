#pragma once
// interaction::InteractionManager: each island's one manager of what its
// animals do: the running interactions and the island's current director. The
// island makes it, registers it as a listener of the screen changes and
// updates it once per frame in play. It owns the running interactions, steps
// them, deletes each in the frame it is found finished (releasing its animals
// before the director runs), and tells them of objects and attach lines that
// leave and of screen changes.

#include <memory>
#include <vector>

#include "misc/Symbol.h"
#include "screen/Screen.h"

namespace island {
class Island;
class Object;
}  // namespace island
namespace item {
class AttachLine;
}
namespace video {
class Canvas;
}

namespace interaction {

class Director;
class Interaction;

class InteractionManager : public screen::ScreenListener {
public:
    // Starts with the "default" director (none while no such name is registered).
    explicit InteractionManager(island::Island& island);
    ~InteractionManager() override;
    InteractionManager(const InteractionManager&) = delete;
    InteractionManager& operator=(const InteractionManager&) = delete;

    // Updates each running interaction in order (those added meanwhile too),
    // deleting each that is finished, then the director.
    void update(float dt);
    // The director draws.
    void draw(video::Canvas& canvas);
    // The director of that name: the running one keeps its state when it has
    // the name; a name that makes no director is reported and keeps the
    // director (or makes the default one when there is none).
    void setDirector(Symbol name);
    // Null only while no director could be made.
    Director* director() const { return m_director.get(); }

    // Takes ownership; it runs from the next update on (or later in the
    // running one).
    void add(Interaction* interaction);
    // Every interaction goes, from the last; the director stays.
    void clear();
    // The first unfinished interaction of the name; null when none.
    Interaction* findRunning(Symbol name) const;
    unsigned interactionCount() const { return static_cast<unsigned>(m_interactions.size()); }
    // Told to every interaction, finished ones included.
    void objectTaken(island::Object* object, island::Object* taker);
    void objectRemoved(island::Object* object);
    void attachLineRemoved(item::AttachLine* line);
    void attachLineOccupied(item::AttachLine* line);
    void screenChanging(screen::Screen* current, Symbol next) override;
    island::Island& island() const { return m_island; }

private:
    island::Island& m_island;
    std::vector<Interaction*> m_interactions;
    std::unique_ptr<Director> m_director;
};

}  // namespace interaction
