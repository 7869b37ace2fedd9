#pragma once
// microgame::MicrogameManager: holds the current microgame, made on first use
// and kept until the process ends (destroyInstance lets tests begin afresh).
//
// start makes the microgame of a type with its level file and initialises it
// (a microgame still current is ended first); end shuts the current one down
// and deletes it. The game starts one from the shipwreck quest (through
// game::IslandServices) and from the screen message "loadMicrogame"; the
// screen "microgame" ends it when it is left.
//
// An end or a start asked while the microgame is at work (its update,
// drawing, input, a method, a new begin) happens once that work is over:
// nothing of the microgame is used after it is deleted.

#include <cstdint>

#include "string/XString.h"

namespace microgame {

class Microgame;

class MicrogameManager {
public:
    static MicrogameManager* instance();
    // Ends the current microgame and forgets the manager.
    static void destroyInstance();

    // The microgame of the type (see microgame/Microgame.h) with the level
    // file, current and initialised; a type without a microgame: one log
    // line, none current.
    void start(std::int32_t type, const String& levelFileName);
    // shutdown and deletion of the current microgame (later, when it is at work).
    void end();
    // The microgame, made and initialised by the caller, becomes the current
    // one in place of any other (which ends); the manager owns it. For
    // microgames that start does not make (the tests').
    void adopt(Microgame* microgame);
    // Null while none is current. Owned by the manager.
    Microgame* current() const { return m_current; }

private:
    friend class Microgame;
    MicrogameManager() = default;
    ~MicrogameManager();
    // The microgame's work begins or ends; the end of the outermost one
    // carries out an end asked meanwhile.
    void enterBusy() { ++m_busyDepth; }
    void leaveBusy();
    // Whether the microgame goes once the work is over.
    bool isEnding(const Microgame& microgame) const;
    // shutdown and deletion.
    static void finish(Microgame* microgame);

    Microgame* m_current = nullptr;
    unsigned m_busyDepth = 0;
    bool m_endAsked = false;
    // A start asked while the current microgame was at work.
    bool m_startAsked = false;
    std::int32_t m_startType = 0;
    String m_startFile;
};

// The manager.
MicrogameManager* manager();

}  // namespace microgame
