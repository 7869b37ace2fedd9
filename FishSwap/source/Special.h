#pragma once
// fishSwap::Special: what a special fish does once it goes off on the grid.
// The level makes one when the player drops a held special fish on a cell,
// or when a bomb or a puffer reaches a ready special (a chain); it activates
// it, updates it every frame, lets it draw, and deletes it once it is
// finished. The hover preview makes a throw-away one, asks it to mark the
// cells it would take (highlightTargets) and deletes it unactivated.
//
// The behaviours:
// - SpecialCrown (type 9): takes every fish of the species it was dropped on
//   in the current room, ring by ring from its cell (one ring each
//   crownStepDelay), until the ring has left the room on all sides.
// - SpecialBomb (10 row, 11 column): takes the fish of its row or column,
//   one cell further each bombStepDelay in both directions, stopping at the
//   room's edge and (wallsBlockSpecials) at a cell without a slot.
// - SpecialPuffer (8): blasts the 5 by 5 cells about it at once and rises
//   away; it holds the player's hand for its first second only.
// - SpecialShuffle (12): after 0.5 s sorts the room's loose fish by species
//   in reading order (rows from the bottom), lowest species first.
// The crown and the bomb dim the board while they run: fish arriving
// meanwhile start at darkLight. The school a behaviour fills is made when it
// is activated, so that the previews, made every frame the hand hovers,
// leave no schools behind. Caged slots are skipped unless the option
// <kind>BreaksCages is on. Taken fish leave as a school that feeds the
// current room's door.

#include "math/GridAddress.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace video {
class Canvas;
}

namespace fishSwap {

class Level;
class School;

class Special {
public:
    Special(Level& level, const math::GridAddress& address) : m_level(level), m_address(address) {}
    // Deleted through this base by the level and the preview.
    virtual ~Special() = default;
    Special(const Special&) = delete;
    Special& operator=(const Special&) = delete;

    virtual void activate() = 0;
    virtual void update(float) {}
    virtual void renderFirstPass(video::Canvas&) {}
    virtual void renderUnderFish(video::Canvas&) {}
    virtual void renderOverFish(video::Canvas&) {}
    virtual bool isFinished() const = 0;
    virtual bool dimsBoard() const { return false; }
    virtual bool blocksInput() const { return true; }
    // Sets the marked flag of each slot the behaviour would take.
    virtual void highlightTargets() = 0;

    const math::GridAddress& address() const { return m_address; }

protected:
    // The engine's procedure of the name at the cell's world position.
    void playScript(Symbol name, bool runNow);
    // Every idle (or arriving) species fish of the grid fades to darkLight.
    void dimBoard();
    // The school goes to a gem of the current room's door with as many of
    // its points promised (or blasted away from the point); null afterwards.
    void finishSchool(School*& school);
    void blastSchool(School*& school, const math::Vector3D& from);
    // The skeleton posed at the time, drawn at the point at twice the fish scale.
    static void renderSkeleton(video::Canvas& canvas, Symbol name, float time, const math::Vector3D& position);

    Level& m_level;
    math::GridAddress m_address;
};

class SpecialPuffer : public Special {
public:
    SpecialPuffer(Level& level, const math::GridAddress& address);
    void activate() override;
    void update(float step) override;
    void renderUnderFish(video::Canvas& canvas) override;
    bool isFinished() const override { return m_finished; }
    bool blocksInput() const override { return m_time < 1.0f; }
    void highlightTargets() override;
    const math::Vector3D& position() const { return m_position; }

private:
    bool canHit(long long x, long long y) const;
    void hit(long long x, long long y);

    float m_time = 0.0f;
    School* m_school = nullptr;
    bool m_finished = false;
    math::Vector3D m_position;
    math::Vector3D m_velocity;
};

class SpecialCrown : public Special {
public:
    SpecialCrown(Level& level, const math::GridAddress& address);
    void activate() override;
    void update(float step) override;
    void renderOverFish(video::Canvas& canvas) override;
    bool isFinished() const override { return m_finished; }
    bool dimsBoard() const override { return true; }
    void highlightTargets() override;
    int target() const { return m_target; }
    int ringRadius() const { return m_ringRadius; }

private:
    void step();
    void apply(long long x, long long y);

    float m_time = 0.0f;
    int m_target;
    float m_stepTimer = 0.0f;
    int m_ringRadius = 0;
    School* m_school = nullptr;
    bool m_finished = false;
};

class SpecialBomb : public Special {
public:
    SpecialBomb(Level& level, const math::GridAddress& address, int type);
    void activate() override;
    void update(float step) override;
    bool isFinished() const override { return m_finished; }
    bool dimsBoard() const override { return true; }
    void highlightTargets() override;
    int distance() const { return m_distance; }

private:
    void step();
    int reachableCells(int dx, int dy) const;
    void hit(long long x, long long y);
    bool inRoomRows(long long x, long long y) const;

    int m_type;
    float m_stepTimer = 0.0f;
    int m_distance = 0;
    School* m_school = nullptr;
    bool m_finished = false;
};

class SpecialShuffle : public Special {
public:
    SpecialShuffle(Level& level, const math::GridAddress& address) : Special(level, address) {}
    void activate() override;
    void update(float step) override;
    bool isFinished() const override { return m_finished; }
    void highlightTargets() override;

private:
    void shuffle();

    float m_time = 0.0f;
    bool m_finished = false;
    bool m_shuffled = false;
};

// The behaviour of a special type at the cell (owned by the caller): 8 a
// puffer, 9 a crown, 10 and 11 a bomb, 12 a shuffle; null for any other type.
Special* createSpecial(Level& level, int type, const math::GridAddress& address);

}  // namespace fishSwap
