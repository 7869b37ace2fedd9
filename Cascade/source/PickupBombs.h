#pragma once
// The pickups whose effect is a bomb or an event over the whole board: the
// colour bomb (sparks fly to every plain resting piece of its colour), the
// bumblebee bomb (strikes the six neighbours one by one), the lightning (pops
// a random choice of pieces after a flash and a shake), the sun (thaws every
// frozen piece) and the flower (strikes the six neighbours, then the twelve
// beyond them).

#include <memory>
#include <vector>

#include "Cascade/source/Grid.h"
#include "Cascade/source/Pickup.h"
#include "container/Ring.h"
#include "math/Spatial3D.h"
#include "math/Vector3D.h"
#include "sceneItems/LightningBolt.h"

class ParticleSystem;

namespace cascade {

class PickupColorBomb : public Pickup {
public:
    // A spark flies from the bomb to its target piece along a curling path
    // and pops it on arrival; its trail then shrinks onto it.
    class Spark : public math::Spatial3D {
    public:
        Spark(const math::Vector3D& from, int column, int row, const math::Vector3D& target);
        void update(float step, Board& board);
        void render(video::Canvas& canvas, float bombElapsed) const;
        bool hasArrived() const { return m_arrived; }
        bool isDone() const { return m_done; }
        float heading() const { return m_heading; }
        void setHeading(float degrees) { m_heading = degrees; }
        const math::Vector3D& target() const { return m_target; }

    private:
        int m_column;
        int m_row;
        math::Vector3D m_target;
        container::Ring<math::Vector3D> m_trail{10};
        float m_elapsed = 0.0f;
        float m_heading;
        bool m_arrived = false;
        bool m_done = false;
    };

    PickupColorBomb(int colour, int column, int row, const math::Vector2D& position);
    ~PickupColorBomb() override;
    void render(video::Canvas& canvas) override;
    void drawIcon(video::Canvas& canvas, float time) override;
    void update(float step) override;
    bool isFinished() const override;
    void activate(Board& board) override;
    void setColor(int colour) override { m_color = colour; }

    int colour() const { return m_color; }
    std::size_t sparkCount() const { return m_sparks.size(); }
    Spark& spark(std::size_t i) { return *m_sparks[i]; }

private:
    int m_color;
    std::vector<std::unique_ptr<Spark>> m_sparks;
    Board* m_board = nullptr;
};

class PickupAreaBomb : public Pickup {
public:
    enum Phase { SPAWNING = 0, BOMB = 1 };
    PickupAreaBomb(int column, int row, const math::Vector2D& position);
    void render(video::Canvas& canvas) override;
    void drawIcon(video::Canvas& canvas, float time) override;
    void update(float step) override;
    bool isBusy() const override { return !m_struck[5]; }
    bool isFinished() const override { return m_phase == BOMB && m_timeInPhase > 3.0f; }
    void activate(Board& board) override { m_board = &board; }

    int phase() const { return m_phase; }
    float timeInPhase() const { return m_timeInPhase; }
    bool struck(int direction) const { return m_struck[direction]; }

private:
    int m_phase = SPAWNING;
    float m_timeInPhase = 0.0f;
    bool m_struck[6] = {false, false, false, false, false, false};
    Symbol m_bomb;
    Board* m_board = nullptr;
};

class PickupShake : public Pickup {
public:
    PickupShake(int column, int row, const math::Vector2D& position);
    void render(video::Canvas& canvas) override;
    void drawIcon(video::Canvas& canvas, float time) override;
    void update(float step) override;
    bool isFinished() const override { return m_phase == 3; }
    void activate(Board& board) override;

    int phase() const { return m_phase; }
    const std::vector<Address>& chosen() const { return m_chosen; }

private:
    void setPhase(int phase);

    int m_phase = 0;
    float m_timeInPhase = 0.0f;
    std::vector<Address> m_chosen;
    std::unique_ptr<video::LightningBolt> m_bolt;
    Board* m_board = nullptr;
};

class PickupHeatWave : public Pickup {
public:
    PickupHeatWave(int column, int row, const math::Vector2D& position);
    ~PickupHeatWave() override;
    void render(video::Canvas& canvas) override;
    void drawIcon(video::Canvas& canvas, float time) override;
    void update(float step) override;
    bool isFinished() const override { return m_elapsed > 4.0f; }
    void activate(Board& board) override { m_board = &board; }

private:
    std::unique_ptr<ParticleSystem> m_corona;
    bool m_thawed = false;
    Board* m_board = nullptr;
};

class PickupFlower : public Pickup {
public:
    PickupFlower(int column, int row, const math::Vector2D& position);
    void render(video::Canvas& canvas) override;
    void drawIcon(video::Canvas& canvas, float time) override;
    void update(float step) override;
    bool isBusy() const override { return m_phase < 3 || m_timeInPhase < 0.75f; }
    bool isFinished() const override { return m_phase == 3 && m_timeInPhase > 2.0f; }
    void activate(Board& board) override { m_board = &board; }

    int phase() const { return m_phase; }

private:
    void setPhase(int phase);

    int m_phase = 0;
    float m_timeInPhase = 0.0f;
    Board* m_board = nullptr;
};

}  // namespace cascade
