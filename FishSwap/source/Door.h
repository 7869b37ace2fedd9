#pragma once
// fishSwap::Door and fishSwap::DoorSection: the door between a room of the
// swap level and the next. A door is a column of sections (top, middle,
// bottom pieces) standing on grid cells, which they block; some sections hold
// a socket for a gem (fishSwap::Gem). Once every socket holds its gem the door
// unlocks, 1 s later it starts cracking (its first section 0.5 s later, then
// one every 0.1 s in list order), is cracked once no section is left closed,
// and opens 2 s after that: its cells are free again.
//
// Door states: 0 closed, 1 unlocked, 2 cracking, 3 cracked, 4 open. A door
// without sockets never opens by itself. Section states: 0 closed, 1
// cracking (3.2 s, "doorCrack" after 1 s), 2 gone.
//
// Keys: the door's "sections" (array of section dictionaries, replacing the
// sections); a section's "type" ('top', 'bottom', anything else the middle),
// "address" (two numbers: its cell) and "gem" (the gem's dictionary). A gem
// whose case is missing or not defined is reported and the section has no
// socket.
//
// The grid the door stands on is given to the calls that need its cells.

#include <memory>
#include <vector>

#include "math/GridAddress.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace video {
class Canvas;
}

namespace fishSwap {

class Gem;
class Grid;

class DoorSection {
public:
    enum State : int { CLOSED = 0, CRACKING = 1, GONE = 2 };
    enum Kind : int { TOP = 0, MID = 1, BOTTOM = 2 };

    DoorSection();
    ~DoorSection();
    DoorSection(const DoorSection&) = delete;
    DoorSection& operator=(const DoorSection&) = delete;

    void read(const bang::Dictionary& dictionary);
    // Any state but the closed one hides the gem; cracking turns it
    // ("gemRotate" at the gem).
    void setState(int state);
    // The cell's slot becomes a wall and the gem learns where its socket is.
    void blockSlot(Grid& grid);
    void update(float step, const Grid* grid);
    // The section's skeleton at its cell, half size; nothing once gone.
    void render(video::Canvas& canvas, const Grid* grid);
    // The skeleton for the section's kind, state and socket.
    Symbol skeletonName() const;

    int state() const { return m_state; }
    float stateTime() const { return m_time; }
    int kind() const { return m_kind; }
    const math::GridAddress& address() const { return m_address; }
    Gem* gem() const { return m_gem.get(); }

private:
    int m_state = 3;
    float m_time = 0.0f;
    int m_kind = MID;
    math::GridAddress m_address;
    std::unique_ptr<Gem> m_gem;
    bool m_crackPlayed = false;
};

class Door {
public:
    enum State : int { CLOSED = 0, UNLOCKED = 1, CRACKING = 2, CRACKED = 3, OPEN = 4 };

    Door();
    ~Door();
    Door(const Door&) = delete;
    Door& operator=(const Door&) = delete;

    void read(const bang::Dictionary& dictionary);
    // Every section blocks its cell.
    void blockSlots(Grid& grid);
    // Opening frees the sections' cells of the grid.
    void update(float step, Grid* grid);
    void renderSections(video::Canvas& canvas, const Grid* grid);
    void renderGems(video::Canvas& canvas);
    void renderGemShadows(video::Canvas& canvas);

    // Entering the open state frees the sections' cells of the grid given.
    void setState(int state, Grid* grid = nullptr);
    int state() const { return m_state; }
    float stateTime() const { return m_time; }
    bool isOpen() const { return m_state == OPEN; }
    const std::vector<std::unique_ptr<DoorSection>>& sections() const { return m_sections; }

private:
    int m_state = 5;
    float m_time = 0.0f;
    std::vector<std::unique_ptr<DoorSection>> m_sections;
    float m_crackTimer = 0.0f;
};

}  // namespace fishSwap
