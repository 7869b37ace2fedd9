#pragma once
// pirates::RaftBuilder: the build phase with which every level ends. The
// player takes pieces of raft floor from the tray under the water in front of
// the build area, drags them, turns them a quarter turn at a time and drops
// them on free build cells beside the raft. The builder works out the holes
// of the build area, deals pieces that fill them (the tutorial's three pieces
// on the first level), marks where the held piece fits, lets its penguin push
// a barrel under every 2-by-2 block a placement completes, and once no piece
// fits and no barrel is left to push counts the raft's barrels for points.
// It owns the build pickups, the bubbles and the light shafts.
//
// States: 0 building, 1 counting (a barrel every 0.2 s; at once finished
// without one), 2 finished; isFinished one second after state 2.
//
// Input: a left press places the held piece (a refused one stays in the hand
// unless it is nowhere near the build area) or grabs the tray piece under the
// cursor; a left release places the held piece; a right press or the space
// key (without a control key) turns it.

#include <cstdint>
#include <memory>
#include <vector>

#include "Pirates/source/Bubbles.h"
#include "Pirates/source/LightShafts.h"
#include "container/HashTable.h"
#include "framework/EventHandler.h"
#include "math/GridAddress.h"
#include "math/Vector3D.h"

namespace video {
class Canvas;
}

namespace pirates {

class BuildPickup;
class Piece;
class PieceLayout;
class PieceShape;

class RaftBuilder : public framework::EventHandler {
public:
    class Penguin;

    enum State : std::int32_t { STATE_BUILDING = 0, STATE_COUNTING = 1, STATE_FINISHED = 2 };
    static constexpr float COUNT_INTERVAL = 0.2f;
    static constexpr float TRAY_SPEED = 150.0f;
    static constexpr float FINISH_DELAY = 1.0f;

    // One piece of the plan that fills the holes.
    struct HolePiece {
        const PieceLayout* layout;
        const PieceShape* shape;
        math::GridAddress address;
    };

    RaftBuilder();
    ~RaftBuilder() override;
    RaftBuilder(const RaftBuilder&) = delete;
    RaftBuilder& operator=(const RaftBuilder&) = delete;

    bool handleEvent(const framework::Event& event) override;

    // The level definition's build pickups, copied.
    void loadBuildPickups();
    // A new build phase; the penguin enters at the point.
    void beginBuild(const math::Vector3D& position);
    void update(float step);
    // The tray, the marks, the lattice while building, the held piece, the
    // pickups, the penguin, the bubbles, the light shafts.
    void render(video::Canvas& canvas);
    void renderPlacementPreview(video::Canvas& canvas);
    // The hint line, while a piece is held or some tray piece fits.
    void renderHint(video::Canvas& canvas);
    bool isFinished() const { return m_state == STATE_FINISHED && m_stateTime > FINISH_DELAY; }
    // More pieces into the tray at the point: hole pieces while any remain,
    // random ones of 1 to 4 cells after.
    void addPieces(unsigned count, const math::Vector3D& position);
    Penguin& penguin();
    BubbleEmitter& bubbles() { return m_bubbles; }
    LightShafts& lightShafts() { return m_lightShafts; }

    // ---- the plan and the fitting --------------------------------------------------------
    void computeHoles();
    bool isHole(std::uint32_t x, std::uint32_t y) const;
    bool hasHoles() const;
    bool shapeFitsAt(const PieceShape& shape, std::int64_t x, std::int64_t y) const;
    void computeFittingLayouts();
    bool pieceFits(const Piece& piece) const;
    bool anyPieceFits() const;
    void computeHolePieces();
    unsigned holePieceCount() const { return static_cast<unsigned>(m_holePieces.size()); }
    const HolePiece& holePiece(unsigned index) const { return m_holePieces[index]; }
    void markPlacements();
    bool isMarked(std::uint32_t x, std::uint32_t y) const;

    // ---- state and pieces ---------------------------------------------------------------------
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    unsigned countIndex() const { return m_countIndex; }
    unsigned trayPieceCount() const { return static_cast<unsigned>(m_trayPieces.size()); }
    Piece* trayPiece(unsigned index) const { return m_trayPieces[index].get(); }
    Piece* heldPiece() const { return m_heldPiece.get(); }
    unsigned pickupCount() const { return static_cast<unsigned>(m_pickups.size()); }
    BuildPickup* pickup(unsigned index) const { return m_pickups[index].get(); }
    // The pitch of the counting sound of the barrel of the index: 0.75 for
    // the first, 0.1 higher for each after, 2 at most.
    static float countingPitch(unsigned index);
    // Where the tray piece of the index rests in the row.
    math::Vector3D trayPlace(unsigned index) const;

    // Grabs the tray piece under the cursor; whether one was taken.
    bool grab();
    void rotateHeld();
    // Whether the raft took the held piece.
    bool placeHeldPiece();
    void returnToTray();

private:
    void resizeGrids();
    std::size_t cellIndex(std::int64_t x, std::int64_t y) const;
    void deal();
    // A piece of the next hole piece (a random one of 1 to 4 cells without);
    // null when the engine has no such layout (one log line).
    Piece* dealOne(bool randomWhenNone);
    void setTrayRow();
    void updateTray(float step);
    void placeBuildPickups();
    void grantCoveredPickups();
    void countBarrel();
    void renderMarks(video::Canvas& canvas);
    void renderLattice(video::Canvas& canvas);
    void playAt(const char16_t* sound, const math::Vector3D& at, float pitch = 1.0f) const;

    std::int32_t m_state = STATE_BUILDING;
    float m_stateTime = 0.0f;
    std::unique_ptr<Penguin> m_penguin;
    BubbleEmitter m_bubbles;
    LightShafts m_lightShafts;
    unsigned m_countIndex = 0;
    float m_countTimer = 0.0f;
    std::unique_ptr<Piece> m_heldPiece;
    container::HashTable<const PieceLayout*, bool> m_fittingLayouts;
    math::GridAddress m_size;
    std::vector<std::uint8_t> m_holes;
    std::vector<std::uint8_t> m_marks;
    std::vector<HolePiece> m_holePieces;
    std::vector<int> m_holePieceIndices;
    std::vector<std::unique_ptr<Piece>> m_trayPieces;
    std::vector<std::unique_ptr<BuildPickup>> m_pickups;
    bool m_reportedNoLayout = false;
};

}  // namespace pirates
