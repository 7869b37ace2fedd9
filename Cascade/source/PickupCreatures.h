#pragma once
// The pickups whose effect moves over the board: the ladybug steps from piece
// to piece and bounces off the edges; two hummingbirds fly straight across in
// opposite directions; the fire beetle breathes fire trails that climb the
// board and flies away; the cannon rises from the board, turns to the pirate
// tower and fires one ball at it. Each strikes the pieces on its way.
//
// Directions are the board's six (0 up-right ... 5 up-left); direction d
// points along (1, 0) rotated by 60 d - 60 degrees.

#include <memory>

#include "Cascade/source/Cannon.h"
#include "Cascade/source/Grid.h"
#include "Cascade/source/Pickup.h"
#include "math/Spatial2D.h"

class ParticleSystem;

namespace cascade {

// The unit vector of a board direction in the board plane.
math::Vector2D directionVector(int direction);

class PickupBouncer : public Pickup {
public:
    enum Phase { SPAWNING = 0, STEPPING = 1, FLYING_AWAY = 2 };
    static constexpr int BOUNCES = 4;

    PickupBouncer(int column, int row, const math::Vector2D& position);
    void render(video::Canvas& canvas) override;
    void drawIcon(video::Canvas& canvas, float time) override;
    void update(float step) override;
    bool isBusy() const override { return m_phase != FLYING_AWAY; }
    bool isFinished() const override { return m_phase == FLYING_AWAY && m_timeInPhase > 1.5f; }
    void activate(Board& board) override;

    int phase() const { return m_phase; }
    int heading() const { return m_heading; }
    int bouncesLeft() const { return m_bouncesLeft; }
    const Address& current() const { return m_current; }
    const Address& next() const { return m_next; }

private:
    void setPhase(int phase);
    bool usable(const Address& from, int direction, Address& out) const;
    void stepOn(float step);
    void bounce();

    int m_phase = SPAWNING;
    float m_timeInPhase = 0.0f;
    int m_heading = 0;
    int m_bouncesLeft = BOUNCES;
    float m_countdown = 0.1f;
    Board* m_board = nullptr;
    Address m_current;
    Address m_next;
    float m_spawnDuration;
};

class PickupHummingbird : public Pickup {
public:
    class Hummingbird : public math::Spatial2D {
    public:
        int direction = 0;
        math::Vector2D velocity;
    };

    PickupHummingbird(int column, int row, const math::Vector2D& position);
    void render(video::Canvas& canvas) override;
    void drawIcon(video::Canvas& canvas, float time) override;
    void update(float step) override;
    bool isFinished() const override;
    void activate(Board& board) override;

    const Hummingbird& bird(int i) const { return m_birds[i]; }
    // Whether the bird's screen point lies within the window grown by 100 pixels.
    bool isOnScreen(int i) const;

private:
    Hummingbird m_birds[2];
    Board* m_board = nullptr;
};

// A flame on a piece that climbs the board: it scores and shows its flame at
// its first update, spreads to the two pieces above after 0.25 s and is done
// after 0.75 s. The board owns it.
class FireTrail {
public:
    // The plain piece there pops at once.
    FireTrail(Board& board, int column, int row);
    void update(float step);
    bool isDone() const { return m_done; }
    int column() const { return m_column; }
    int row() const { return m_row; }

private:
    void runStep(int stepIndex);

    Board& m_board;
    int m_column;
    int m_row;
    int m_steps = 0;
    float m_countdown = 0.0f;
    bool m_done = false;
};

class PickupFire : public Pickup {
public:
    enum Phase { OPENING = 0, FLYING = 1, GONE = 2 };

    PickupFire(int column, int row, const math::Vector2D& position);
    ~PickupFire() override;
    void render(video::Canvas& canvas) override;
    void drawIcon(video::Canvas& canvas, float time) override;
    void update(float step) override;
    bool isBusy() const override { return m_phase == OPENING; }
    bool isFinished() const override { return m_phase == GONE; }
    void activate(Board& board) override { m_board = &board; }

    int phase() const { return m_phase; }
    bool hasBreathed() const { return m_breathed; }

private:
    void setPhase(int phase);
    void breathe();

    int m_phase = OPENING;
    float m_timeInPhase = 0.0f;
    std::unique_ptr<ParticleSystem> m_breath;
    float m_speed = 0.0f;
    float m_heading = 0.0f;
    float m_turnRate = 0.0f;
    float m_turnAcceleration;
    bool m_breathed = false;
    Board* m_board = nullptr;
};

class PickupCannon : public Pickup {
public:
    enum Phase { RISING = 0, AIMING = 1, SHOOTING = 2, SINKING = 3 };

    // The ball hits the tower for 20 and shows "cannonballHit" there.
    class Ammo : public Cannonball {
    public:
        float radius() const override { return 4.0f; }
        void onHit() override;
        Board* board = nullptr;
    };

    PickupCannon(int column, int row, const math::Vector2D& position);
    void render(video::Canvas& canvas) override;
    void drawIcon(video::Canvas& canvas, float time) override;
    void update(float step) override;
    bool isFinished() const override { return m_phase == SINKING && m_timeInPhase > 1.0f; }
    void activate(Board& board) override;

    int phase() const { return m_phase; }
    const Cannon& cannon() const { return m_cannon; }
    const Ammo& ammo() const { return m_ammo; }
    bool hasTarget() const { return m_hasTarget; }

private:
    void setPhase(int phase);

    int m_phase = RISING;
    float m_timeInPhase = 0.0f;
    Cannon m_cannon;
    Ammo m_ammo;
    bool m_hasTarget = false;
};

}  // namespace cascade
