/*
 * Gives pickups their shared helpers and builds them by kind. makePickup maps each kind to its
 * effect class at cell (0, 0), so the cell has to be set afterwards, as activatePowerup does, and
 * only the colour bomb takes the colour. Every effect hits a piece through strike. skeletonNamed
 * and drawSkeleton fetch and draw the animated pictures that the effects and icons use.
 */
#include "Cascade/source/Pickup.h"

#include "Cascade/source/Board.h"
#include "Cascade/source/BoardHost.h"
#include "Cascade/source/CascadeLevel.h"
#include "Cascade/source/EngineOptions.h"
#include "Cascade/source/PickupBombs.h"
#include "Cascade/source/PickupCreatures.h"
#include "Cascade/source/PieceKinds.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "video/Canvas.h"

namespace cascade {

Pickup::Pickup(int column, int row, const math::Vector2D& position) : m_cellX(column), m_cellY(row) {
    m_position = position;
}

// The effect object for a piece kind, placed at cell (0, 0); the caller sets the real cell.
std::unique_ptr<Pickup> makePickup(int kind, int colour, const math::Vector2D& position) {
    switch (kind) {
    case PICKUP_FIRE:
        return std::make_unique<PickupFire>(0, 0, position);
    case PICKUP_COLOR_BOMB:
        return std::make_unique<PickupColorBomb>(colour, 0, 0, position);
    case PICKUP_AREA_BOMB:
        return std::make_unique<PickupAreaBomb>(0, 0, position);
    case PICKUP_SHAKE:
        return std::make_unique<PickupShake>(0, 0, position);
    case PICKUP_BOUNCER:
        return std::make_unique<PickupBouncer>(0, 0, position);
    case PICKUP_HEAT_WAVE:
        return std::make_unique<PickupHeatWave>(0, 0, position);
    case PICKUP_HUMMINGBIRD:
        return std::make_unique<PickupHummingbird>(0, 0, position);
    case PICKUP_FLOWER:
        return std::make_unique<PickupFlower>(0, 0, position);
    case PICKUP_CANNON:
        return std::make_unique<PickupCannon>(0, 0, position);
    default:
        return nullptr;
    }
}

void Pickup::strike(Board& board, int column, int row, int cause) {
    if (!board.inBounds(column, row)) return;
    Piece& piece = board.piece(column, row);
    if (piece.state != Piece::RESTING) return;
    if (piece.pickupKind != PICKUP_NORMAL) {
        // A struck special piece is handed to the board's host to be set off rather than popped,
        // so one effect can set off another.
        board.host().activatePowerup(column, row);
        return;
    }
    board.host().addScore(engineOptions().powerupPoints);
    piece.pop(cause, 0.0f, board.host());
}

animation::Skeleton* Pickup::skeletonNamed(Symbol name) {
    KorveldDatabase* database = db();
    return database ? database->skeletonManager()->skeleton(name) : nullptr;
}

void Pickup::drawSkeleton(video::Canvas& canvas, Symbol name, float time, float scale) {
    animation::Skeleton* skeleton = skeletonNamed(name);
    if (!skeleton) return;
    // The extra scale stays inside its own matrix push, so it does not leak into what the caller
    // draws next.
    canvas.pushMatrix();
    canvas.scaleXY(scale, scale);
    skeleton->pose(time);
    skeleton->render(canvas);
    canvas.popMatrix();
}

// The cast checks the host's real type, which lets an effect use level-only features such as
// flashes and screen shake.
Level* Pickup::levelOf(Board& board) { return dynamic_cast<Level*>(&board.host()); }

}  // namespace cascade
