#pragma once
// What the stone stacker uses of its pieces that come later, standing in until
// they are built: the climb structure (no build offset, draws nothing) and the
// stacking level's drawing (nothing yet).

#include "math/Spatial3D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

namespace bang {
class Dictionary;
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

// The stacking level's drawing.
void renderLevel(Level& level, video::Canvas& canvas);

}  // namespace standin
}  // namespace stoneStacker
