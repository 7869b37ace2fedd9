#pragma once
// What the stone stacker uses of its pieces that come later, standing in until
// they are built: the climb structure (no build offset, draws nothing), the
// special dock (keeps the specials handed to it and has room below 5; none is
// ever used), the special agents (none is made) and the stacking level's
// drawing (nothing yet).

#include <memory>
#include <vector>

#include "math/Spatial3D.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

namespace bang {
class Dictionary;
}
namespace framework {
class Event;
}
namespace video {
class Canvas;
}

namespace stoneStacker {

class Level;

namespace standin {

// A climb structure's definition, by name.
class ClimbStructureDefinition {
public:
    // "name" (symbol); absent keys keep their values.
    void read(const bang::Dictionary& dictionary);
    Symbol name() const { return m_name; }
    math::Vector3D buildOffset() const { return math::Vector3D(0.0f, 0.0f, 0.0f); }
    bool discardBehind() const { return false; }

private:
    Symbol m_name;
};

// The structure the builder climbs.
class ClimbStructure : public video::Renderable3D, public math::Spatial3D {
public:
    explicit ClimbStructure(const ClimbStructureDefinition* definition) : m_definition(definition) {}
    const ClimbStructureDefinition* definition() const { return m_definition; }
    math::Vector3D buildOffset() const {
        return m_definition ? m_definition->buildOffset() : math::Vector3D(0.0f, 0.0f, 0.0f);
    }
    void update(float) {}
    void render3D(video::Canvas&, Symbol) override {}
    math::Vector3D position() const override { return math::Spatial3D::position(); }

private:
    const ClimbStructureDefinition* m_definition;
};

// A special found under a stone: its type (0 to 4) and where on the screen it
// was found.
struct Special {
    int type = 5;
    math::Vector2D screenPosition;
};

// The dock of collected specials, at a screen point.
class SpecialDock {
public:
    static constexpr unsigned CAPACITY = 5;

    void setPosition(const math::Vector2D& position) { m_position = position; }
    const math::Vector2D& position() const { return m_position; }
    // Takes the special over.
    void add(std::unique_ptr<Special> special) { m_specials.push_back(std::move(special)); }
    // A special leaves the dock to be used.
    std::unique_ptr<Special> take(unsigned index) {
        std::unique_ptr<Special> taken = std::move(m_specials[index]);
        m_specials.erase(m_specials.begin() + index);
        return taken;
    }
    unsigned count() const { return static_cast<unsigned>(m_specials.size()); }
    bool isEmpty() const { return m_specials.empty(); }
    bool hasRoom() const { return count() < CAPACITY; }
    const Special& special(unsigned index) const { return *m_specials[index]; }
    bool handleEvent(const framework::Event&) { return false; }
    void update(float) {}
    void render(video::Canvas&) {}

private:
    math::Vector2D m_position;
    std::vector<std::unique_ptr<Special>> m_specials;
};

// A special in use.
class SpecialAgent {
public:
    virtual ~SpecialAgent() = default;
    virtual bool handleEvent(const framework::Event&) { return false; }
    virtual void update(float) {}
    virtual bool isFinished() const { return true; }
    virtual int state() const { return 2; }
    virtual void render(video::Canvas&) {}
};

// The stacking level's drawing.
void renderLevel(Level& level, video::Canvas& canvas);

}  // namespace standin
}  // namespace stoneStacker
