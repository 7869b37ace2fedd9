#pragma once
// stoneStacker::ClimbStructureDefinition: how a climb structure looks, one of
// the definitions the engine's script "defineClimbStructures" makes: its base
// skeleton ("base"), the shadow billboard laid flat on the floor ("shadow",
// at "shadowPosition"), the column of tiles ("tiles": each a "billboard"
// with the heights below and above its anchor, "heightBelow" and
// "heightAbove", taken from the billboard unless given), the decoration
// skeletons behind and in front of the column ("decorationsBack",
// "decorationsFront") with the spacing between them ("decorationSpacingBack",
// "decorationSpacingFront", two numbers each), where the tower stands from
// it ("buildOffset"), where the column starts ("firstTilePosition") and
// whether leaving towers pass behind it ("discardBehind": only the symbol
// false clears it).
//
// Absent keys keep their values; a value of another type, or an element of
// "tiles" or of a decoration list that is no dictionary or no symbol, is
// reported and skipped.

#include <memory>
#include <vector>

#include "math/Range.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

class Billboard2D;
namespace bang {
class Dictionary;
}

namespace stoneStacker {

class ClimbStructureDefinition {
public:
    struct Tile {
        // "billboard" (the heights follow from its centre, size and initial
        // scale), then "heightBelow" and "heightAbove".
        void read(const bang::Dictionary& dictionary);
        std::unique_ptr<Billboard2D> billboard;
        float heightBelow = 0.0f;
        float heightAbove = 0.0f;
    };

    ClimbStructureDefinition();
    ~ClimbStructureDefinition();
    ClimbStructureDefinition(const ClimbStructureDefinition&) = delete;
    ClimbStructureDefinition& operator=(const ClimbStructureDefinition&) = delete;

    void read(const bang::Dictionary& dictionary);

    Symbol name() const { return m_name; }
    Symbol base() const { return m_base; }
    Billboard2D* shadow() const { return m_shadow.get(); }
    const math::Vector3D& shadowPosition() const { return m_shadowPosition; }
    const std::vector<std::unique_ptr<Tile>>& tiles() const { return m_tiles; }
    const std::vector<Symbol>& decorationsBack() const { return m_decorationsBack; }
    const std::vector<Symbol>& decorationsFront() const { return m_decorationsFront; }
    const math::FloatRange& decorationSpacingBack() const { return m_decorationSpacingBack; }
    const math::FloatRange& decorationSpacingFront() const { return m_decorationSpacingFront; }
    const math::Vector3D& buildOffset() const { return m_buildOffset; }
    const math::Vector2D& firstTilePosition() const { return m_firstTilePosition; }
    bool discardBehind() const { return m_discardBehind; }

private:
    Symbol m_name;
    Symbol m_base;
    std::unique_ptr<Billboard2D> m_shadow;
    math::Vector3D m_shadowPosition;
    std::vector<std::unique_ptr<Tile>> m_tiles;
    std::vector<Symbol> m_decorationsBack;
    std::vector<Symbol> m_decorationsFront;
    math::FloatRange m_decorationSpacingBack{100.0f, 100.0f};
    math::FloatRange m_decorationSpacingFront{100.0f, 100.0f};
    math::Vector3D m_buildOffset;
    math::Vector2D m_firstTilePosition;
    bool m_discardBehind = true;
};

}  // namespace stoneStacker
