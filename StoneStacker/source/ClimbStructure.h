#pragma once
// stoneStacker::ClimbStructure: the tall scenery beside the tower that the
// builder climbs, drawn from its definition: the base skeleton at its
// position, a column of tiles stacked upward until it leaves the top of the
// window (at most 1000), decorations scattered behind and in front of it
// (the same layout every frame: each structure keeps two seeds of its own),
// and in the pass "shadow" its shadow laid flat on the floor below it.

#include <cstdint>
#include <vector>

#include "math/Range.h"
#include "math/Spatial3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

namespace video {
class Camera;
class Canvas;
}  // namespace video

namespace stoneStacker {

class ClimbStructureDefinition;

class ClimbStructure : public video::Renderable3D, public math::Spatial3D {
public:
    static constexpr unsigned MAX_PIECES = 1000;

    explicit ClimbStructure(const ClimbStructureDefinition& definition);
    ClimbStructure(const ClimbStructure&) = delete;
    ClimbStructure& operator=(const ClimbStructure&) = delete;

    const ClimbStructureDefinition& definition() const { return m_definition; }
    std::uint32_t backSeed() const { return m_backSeed; }
    std::uint32_t frontSeed() const { return m_frontSeed; }

    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return math::Spatial3D::position(); }

    // What one frame draws of the column: the index of each tile drawn, and
    // how many tiles the column climbed (drawn or not).
    struct Column {
        std::vector<unsigned> drawn;
        unsigned climbed = 0;
    };
    Column renderColumn(video::Canvas& canvas);
    // The heights above the position at which the decorations of the list
    // stand (those drawn), for one frame.
    std::vector<float> renderDecorations(video::Canvas& canvas, const std::vector<Symbol>& list, std::uint32_t seed,
                                         const math::FloatRange& spacing);

private:
    void renderShadow(video::Canvas& canvas);

    const ClimbStructureDefinition& m_definition;
    std::uint32_t m_backSeed;
    std::uint32_t m_frontSeed;
};

}  // namespace stoneStacker
