/*
 * Draws a climbing structure each frame from its definition, at its position. The main pass draws
 * the back decorations, then the base skeleton posed at the engine clock, then the tile column,
 * then the front decorations, and that order sets the layering. The column and the decorations
 * both walk upward piece by piece. Each piece's bottom and top are projected to window y: pieces
 * below the window are skipped, and the walk stops once a bottom lies above the window's top or
 * MAX_PIECES is reached. The decorations reseed a generator from fixed seeds each frame, so they
 * keep their places.
 */
#include "StoneStacker/source/ClimbStructure.h"

#include "StoneStacker/source/BlankName.h"
#include "StoneStacker/source/ClimbStructureDefinition.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerLevel.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "math/Random.h"
#include "video/Billboard2D.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace stoneStacker {

namespace {

float engineClock() {
    const StoneStacker* engine = currentEngine();
    // Without an engine, skeletons are posed at time 0.
    return engine ? engine->time() : 0.0f;
}

animation::Skeleton* climbSkeleton(Symbol name) {
    KorveldDatabase* database = db();
    return database && !isBlank(name) ? database->skeletonManager()->skeleton(name) : nullptr;
}

float windowHeight() {
    const video::Window* window = video::Window::instance();
    // Without a window the top is 0, so the first piece whose bottom projects above 0 ends a walk.
    return window ? static_cast<float>(window->pixelSize().h) : 0.0f;
}

}  // namespace

ClimbStructure::ClimbStructure(const ClimbStructureDefinition& definition)
    : m_definition(definition),
      m_backSeed(static_cast<std::uint32_t>(math::random())),
      m_frontSeed(static_cast<std::uint32_t>(math::random())) {}

void ClimbStructure::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol SHADOW(u"shadow");
    if (pass == SHADOW) {
        renderShadow(canvas);
        return;
    }
    if (!isBlank(pass)) return;
    renderDecorations(canvas, m_definition.decorationsBack(), m_backSeed, m_definition.decorationSpacingBack());
    canvas.pushMatrix();
    canvas.translateVector3D(position());
    if (animation::Skeleton* base = climbSkeleton(m_definition.base())) {
        base->pose(engineClock());
        base->render(canvas);
    }
    // Popped before renderColumn, which pushes its own translation.
    canvas.popMatrix();
    renderColumn(canvas);
    renderDecorations(canvas, m_definition.decorationsFront(), m_frontSeed, m_definition.decorationSpacingFront());
}

ClimbStructure::Column ClimbStructure::renderColumn(video::Canvas& canvas) {
    Column column;
    const auto& tiles = m_definition.tiles();
    video::Camera* camera = canvas.camera();
    // Without tiles there is no column.
    if (tiles.empty() || !camera) return column;
    const float top = windowHeight();
    const math::Vector3D at = position();
    const float x = m_definition.firstTilePosition().x;
    float s = m_definition.firstTilePosition().y;
    canvas.pushMatrix();
    canvas.translateVector3D(at);
    for (unsigned i = 0; i < MAX_PIECES; ++i) {
        // The tiles repeat in order: with 3 tiles the column goes 0, 1, 2, 0, 1, and so on.
        const unsigned index = i % static_cast<unsigned>(tiles.size());
        const ClimbStructureDefinition::Tile& tile = *tiles[index];
        // s is the tile's anchor height. heightBelow is added before the tile and heightAbove
        // after it, so the tiles stack edge to edge when the heights match their billboards.
        s += tile.heightBelow;
        const math::Rectangle bounds = tile.billboard ? tile.billboard->bounds() : math::Rectangle();
        const float bottom = camera->project(math::Vector3D(at.x + x, at.y + s + bounds.m_y, at.z)).y;
        const float tileTop = camera->project(math::Vector3D(at.x + x, at.y + s + bounds.m_y + bounds.m_h, at.z)).y;
        // Counted before the break, so the tile that ends the walk counts as climbed but is not
        // drawn.
        ++column.climbed;
        if (!(bottom <= top)) break;   // above the window (or no number at all)
        // A tile whose top is at or below the window's bottom is skipped, but it still raises s.
        if (tileTop > 0.0f) {
            if (tile.billboard) {
                canvas.pushMatrix();
                canvas.translateXY(x, s);
                tile.billboard->render(canvas);
                canvas.popMatrix();
            }
            column.drawn.push_back(index);
        }
        s += tile.heightAbove;
    }
    canvas.popMatrix();
    return column;
}

std::vector<float> ClimbStructure::renderDecorations(video::Canvas& canvas, const std::vector<Symbol>& list,
                                                     std::uint32_t seed, const math::FloatRange& spacing) {
    std::vector<float> heights;
    video::Camera* camera = canvas.camera();
    // Spacings that never rise would never leave the window.
    if (list.empty() || !camera || (spacing.m_first <= 0.0f && spacing.m_second <= 0.0f)) return heights;
    // Reseeding on every call replays the same sequence, so the same names and offsets come out
    // each frame.
    math::Random generator(seed);
    const float top = windowHeight();
    const math::Vector3D at = position();
    // The first decoration stands one random spacing above the position, not at it.
    float offset = generator.nextFloat(spacing.m_first, spacing.m_second);
    canvas.pushMatrix();
    canvas.translateVector3D(at);
    for (unsigned i = 0; i < MAX_PIECES; ++i) {
        // The generator picks each piece's name from the list.
        const Symbol name = list[static_cast<std::size_t>(generator.nextInt(0, static_cast<int>(list.size()) - 1))];
        animation::Skeleton* skeleton = climbSkeleton(name);
        if (skeleton) skeleton->pose(engineClock());
        const math::Rectangle bounds = skeleton ? skeleton->bounds() : math::Rectangle();
        const float bottom = camera->project(math::Vector3D(at.x, at.y + offset + bounds.m_y, at.z)).y;
        const float decorationTop = camera->project(math::Vector3D(at.x, at.y + offset + bounds.m_y + bounds.m_h, at.z)).y;
        if (!(bottom <= top)) break;
        if (decorationTop > 0.0f) {
            heights.push_back(offset);
            if (skeleton) {
                canvas.pushMatrix();
                canvas.translateXY(0.0f, offset);
                skeleton->render(canvas);
                canvas.popMatrix();
            }
        }
        // Each step draws one name and then one spacing from the generator; changing that order
        // moves every decoration.
        offset += generator.nextFloat(spacing.m_first, spacing.m_second);
    }
    canvas.popMatrix();
    return heights;
}

void ClimbStructure::renderShadow(video::Canvas& canvas) {
    Billboard2D* shadow = m_definition.shadow();
    Level* level = currentStackingLevel();
    math::Vector3D floor;
    // Nothing is drawn without a shadow billboard, without a stacking level, or when no surface
    // lies under the shadow's offset point.
    if (!shadow || !level || !level->findSurfaceBelow(position() + m_definition.shadowPosition(), floor)) return;
    canvas.pushMatrix();
    canvas.translateVector3D(floor);
    // Turned a quarter turn about the x axis so the 2D billboard lies flat on the floor.
    canvas.rotate(90.0f, -1.0f, 0.0f, 0.0f);
    shadow->render(canvas);
    canvas.popMatrix();
}

}  // namespace stoneStacker
