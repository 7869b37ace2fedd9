#pragma once
// pufferPopper::Chain: a row of coloured bubbles that a puffer pushes along a
// track's path towards the castle. Its bubbles are made up front, as runs of
// one colour interleaved so that popping one run brings two parts of another
// together, and come out of the puffer one every 0.1 s from its second
// second on; then the puffer pushes them, speeding up to the level's push
// speed (slower over the last 25 units). Shots are inserted beside the
// bubble they hit and slide into place; runs of three or more of one colour
// burst; the gap a burst leaves closes by pulling the front part back, and a
// closing gap that brings equal colours together bursts again (a combo).
//
// Order of calls by the track each frame: update for every chain; finish for
// a chain that is finished (then the track deletes it); absorb when a chain
// catches up with the one ahead. While the level is lost the track calls
// runIntoCastle instead of update.
//
// Scripts: "pufferSurface" and "motionWake" (motion scripts), "match" (a
// process, with "count", "colorName", "color", "comboCount", "x", "y" and
// "matchedPickup"), "smashCastle" (two numbers, the screen point of the
// path's end); the bubbles' pop scripts (Bubble.h).

#include <cstdint>

#include "PufferPopper/source/Bubble.h"
#include "PufferPopper/source/Puffer.h"
#include "container/Vector.h"

namespace pufferPopper {

class Path;

class Chain {
public:
    // A chain of `length` bubbles on the path (borrowed from the track); its
    // queue is filled at once.
    Chain(const Path& path, std::uint32_t length);
    ~Chain() = default;
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    // One frame of play.
    void update(float step);
    // One frame of the lost level: the chain rolls into the castle at up to
    // 12.5 units a second, each bubble bursting against it.
    void runIntoCastle(float step);
    // The chain is used up: its emptied puffer leaps out of the water.
    void finish();
    // Appends the older chain's bubbles in front of this chain's head; the
    // first of them falls back. The older chain is left as it was.
    void absorb(const Chain& older);
    // Inserts a copy of the shot beside the hit bubble, drawn where it touched
    // and sliding into its place; the index it got.
    std::uint32_t insertShot(std::uint32_t index, const Bubble& shot, const math::Vector3D& previousPosition);
    // Bursts the run of one colour through the bubble when it holds three or
    // more; true when it burst.
    bool checkMatch(std::uint32_t index);
    // Places a bubble at the head, at its own distance (chains are set up
    // this way by tests and tools; play brings bubbles out of the puffer).
    void appendBubble(const Bubble& bubble) { m_bubbles.put(bubble); }
    // The puffer freezes (and the bubbles with it); nothing while it rises.
    void freeze(float seconds);

    std::uint32_t bubbleCount() const { return m_bubbles.size(); }
    // No range check.
    Bubble& bubbleAt(std::uint32_t index) { return *m_bubbles.getRef(index); }
    const Bubble& bubbleAt(std::uint32_t index) const { return *m_bubbles.getRef(index); }
    std::uint32_t queueSize() const { return m_queue.size(); }
    const Bubble& queuedAt(std::uint32_t index) const { return *m_queue.getRef(index); }
    const Path& path() const { return m_path; }
    float rearDistance() const { return m_rearDistance; }
    float speed() const { return m_speed; }
    float age() const { return m_age; }
    std::uint32_t comboCount() const { return m_comboCount; }
    std::uint32_t spawnedCount() const { return m_spawnedCount; }
    math::Vector3D pufferPosition() const;
    Puffer& puffer() { return m_puffer; }
    bool isSpawning() const { return m_spawnedCount < m_length; }
    bool isFinished() const { return !isSpawning() && m_bubbles.isEmpty(); }
    bool isIntro() const { return m_puffer.age() < 2.0f; }
    bool pufferAtSurface() const { return m_puffer.isAtSurface(); }
    bool hasColor(std::int32_t index) const;
    std::uint32_t countColor(std::int32_t index) const;
    // The colour with the most bubbles, the higher index on a tie.
    std::int32_t mostCommonColor() const;
    bool hasSettlingBubble() const;
    bool hasPoppedBubble() const;
    bool hasPullingBubble() const;
    bool hasPickupBubble() const;
    // The puffer and the bubbles go to the level's underwater or default pass.
    void submitToRenderLists();

private:
    void fillQueue();
    void addRuns(std::uint32_t count);
    void addPickup();
    void spawnBubble(float step);
    // The walk over the bubbles, from the puffer to the head; false when the
    // chain was not at rest. Gives whether a bubble pulls back and the front
    // edge of the group that touches the puffer.
    bool updateBubbles(float step, bool& pulling, float& pushedFront);
    void updatePusher(float step, float pushedFront);
    void updatePuffer(float step);
    void updateWake(float step);
    // A removed bubble at `index` opened a gap in front of it.
    void applyGapRule(std::uint32_t index);
    // The pulled-back bubble at `index` reached the one behind it; true when
    // that burst a run.
    bool closeGap(std::uint32_t index);

    float m_age = 0.0f;
    bool m_surfaced = false;
    const Path& m_path;
    float m_rearDistance = 0.0f;
    float m_speed = 0.0f;
    std::uint32_t m_spawnedCount = 0;
    float m_spawnTimer = 0.0f;
    std::uint32_t m_length = 0;
    container::Vector<Bubble> m_queue;
    container::Vector<Bubble> m_bubbles;
    Puffer m_puffer;
    float m_wakeTimer = 0.0f;
    std::uint32_t m_comboCount = 0;
};

}  // namespace pufferPopper
