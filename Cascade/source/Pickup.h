#pragma once
// cascade::Pickup: a power-up that rides on a special piece. While the piece
// rests the pickup belongs to it and only draws its icon; once set off it
// leaves the piece for the board's active list, runs its effect over a few
// updates and is deleted when it reports itself finished.

#include <memory>

#include "math/Spatial2D.h"
#include "misc/Symbol.h"

namespace animation {
class Skeleton;
}
namespace video {
class Canvas;
}

namespace cascade {

class Board;
class Level;

class Pickup : public math::Spatial2D {
public:
    Pickup(int column, int row, const math::Vector2D& position);
    ~Pickup() override = default;
    Pickup(const Pickup&) = delete;
    Pickup& operator=(const Pickup&) = delete;

    // Draws the running effect.
    virtual void render(video::Canvas& canvas) = 0;
    // Draws the icon on its piece (already moved to the piece and scaled),
    // posed at the piece's time in its state.
    virtual void drawIcon(video::Canvas& canvas, float time) = 0;
    // Counts the time since it was made.
    virtual void update(float step) { m_elapsed += step; }
    // While busy the board neither refills nor lets pieces fall.
    virtual bool isBusy() const { return !isFinished(); }
    // The board may delete it.
    virtual bool isFinished() const = 0;
    // Called once, right after it joined the board's active list.
    virtual void activate(Board& board) = 0;
    // The piece that carries it took another colour.
    virtual void setColor(int colour) {}

    void setCell(int column, int row) {
        m_cellX = column;
        m_cellY = row;
    }
    int cellX() const { return m_cellX; }
    int cellY() const { return m_cellY; }
    float elapsed() const { return m_elapsed; }

    // What popped a piece struck by a pickup.
    static constexpr int POPPED_BY_FIRE = 1;
    static constexpr int POPPED_BY_SPARK = 2;
    static constexpr int POPPED_BY_BLAST = 3;
    static constexpr int POPPED_BY_LIGHTNING = 4;
    static constexpr int POPPED_BY_LADYBUG = 5;
    static constexpr int POPPED_BY_HUMMINGBIRD = 7;

    // Strikes the piece of the board position: nothing off the board or when
    // it is not resting; a special piece is set off; any other pops at once
    // with the cause and adds "powerupPoints" to the score.
    static void strike(Board& board, int column, int row, int cause);
    // The skeleton of the name from the asset database (its placeholder when
    // missing); null without a database.
    static animation::Skeleton* skeletonNamed(Symbol name);
    // Poses the skeleton at the time and draws it under an extra scale in x and y.
    static void drawSkeleton(video::Canvas& canvas, Symbol name, float time, float scale);
    // The level that holds the board; null for a board held by anything else.
    static Level* levelOf(Board& board);

protected:
    int m_cellX = 0;
    int m_cellY = 0;
    float m_elapsed = 0.0f;
};

// The pickup object of a kind (1 to 9) for a piece of the colour at the
// position; null for every other kind.
std::unique_ptr<Pickup> makePickup(int kind, int colour, const math::Vector2D& position);

}  // namespace cascade
