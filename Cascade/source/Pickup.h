#pragma once
// cascade::Pickup: a power-up that rides on a special piece. While the piece
// rests the pickup belongs to it and only draws its icon; once set off it
// leaves the piece for the board's active list, runs its effect over a few
// updates and is deleted when it reports itself finished.

#include <memory>

#include "math/Spatial2D.h"

namespace video {
class Canvas;
}

namespace cascade {

class Board;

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

protected:
    int m_cellX = 0;
    int m_cellY = 0;
    float m_elapsed = 0.0f;
};

// The pickup object of a kind (1 to 9) for a piece of the colour at the
// position; null for every other kind. No kind has an object yet: every kind
// gives null, and its piece shows its lucite and is set off without an effect.
std::unique_ptr<Pickup> makePickup(int kind, int colour, const math::Vector2D& position);

}  // namespace cascade
