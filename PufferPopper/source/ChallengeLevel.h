#pragma once
// pufferPopper::ChallengeLevel: the bubble-chain game's challenge, a beach
// seen from straight above. The player steers a crab with the mouse and,
// while the left button is held, shoots bubbles at puffer fish that come in
// from outside the play area for the sand castles. It is won once all its
// puffers have come and none is left, and lost three seconds after a puffer
// reached a castle.
//
// Level keys (after the base's), each optional, a key of the wrong type
// reported and left aside: "cameraPosition" (three numbers), "cameraPitch"
// (degrees about (-1, 0, 0); 90 looks straight down), "background" (the name
// of a page opened behind the level), "scene3D" (the decoration),
// "objects" (an array of object markers), "worldExtents" (three numbers: the
// half sizes of the play area along x and z), "castles" (an array of
// dictionaries with "position"), "landLineMask" (a dictionary with "points":
// the outline of the land; none: land everywhere) and "puffers" (how many
// come).
//
// States: 0 playing, 1 won, 2 losing (a castle was hit), 3 lost. The world
// keeps moving in every state; only the puffers' coming, the two tests and
// the input belong to state 0.

#include <cstdint>
#include <memory>
#include <vector>

#include "container/Vector.h"
#include "math/Polygon3D.h"
#include "math/Vector3D.h"
#include "minigame/MinigameLevel.h"
#include "misc/Symbol.h"
#include "sceneItems/Scene3D.h"
#include "video/Camera.h"
#include "video/RenderList.h"

namespace minigame {
class Object;
class ObjectMarker;
}  // namespace minigame

namespace pufferPopper {

namespace challenge {
class Bubble;
class Castle;
class Crab;
class Puffer;
class SandDollar;
}  // namespace challenge

class ChallengeLevel : public minigame::MinigameLevel {
public:
    enum State : std::int32_t { PLAYING = 0, WON = 1, LOSING = 2, LOST = 3, CONSTRUCTED = 4 };

    explicit ChallengeLevel(minigame::MinigameEngine& engine);
    // Every object of the level goes.
    ~ChallengeLevel() override;

    // ---- minigame::MinigameLevel ---------------------------------------------------------------
    bool handleEvent(const framework::Event& event) override;
    void read(const bang::Dictionary& levelDictionary) override;
    bool isComplete() override { return m_state == WON; }
    bool isFailed() override { return m_state == LOST; }
    video::Camera* camera() override { return &m_camera; }
    // The point straight below on the ground plane; false below it.
    bool findSurfaceBelow(const math::Vector3D& position, math::Vector3D& surfacePoint) override;
    void update(float step) override;
    void render(video::Canvas& canvas) override;

    // ---- what the objects ask ----------------------------------------------------------------------
    unsigned castleCount() const { return m_castles.size(); }
    challenge::Castle* castleAt(unsigned index) const { return m_castles.get(index); }
    const math::Polygon3D& landLineMask() const { return m_landLineMask; }
    math::Vector3D worldExtents() const { return m_worldExtents; }
    // The level owns them from now on.
    void addBubble(challenge::Bubble* bubble) { m_bubbles.put(bubble); }
    void addSandDollar(challenge::SandDollar* sandDollar) { m_sandDollars.put(sandDollar); }

    // ---- state -----------------------------------------------------------------------------------
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    Symbol background() const { return m_background; }
    const math::Vector3D& aimPoint() const { return m_aimPoint; }
    challenge::Crab& crab() { return *m_crab; }
    unsigned pufferCount() const { return m_puffers.size(); }
    challenge::Puffer* pufferAt(unsigned index) const { return m_puffers.get(index); }
    // Appends a puffer the level owns from now on (as spawning does).
    void addPuffer(challenge::Puffer* puffer) { m_puffers.put(puffer); }
    unsigned bubbleCount() const { return m_bubbles.size(); }
    challenge::Bubble* bubbleAt(unsigned index) const { return m_bubbles.get(index); }
    unsigned sandDollarCount() const { return m_sandDollars.size(); }
    challenge::SandDollar* sandDollarAt(unsigned index) const { return m_sandDollars.get(index); }
    unsigned objectCount() const { return m_objects.size(); }
    minigame::Object* objectAt(unsigned index) const { return m_objects.get(index); }
    std::int32_t puffersToCome() const { return m_pufferCount; }
    std::int32_t puffersSpawned() const { return m_puffersSpawned; }
    video::Scene3D& scene() { return m_scene; }

private:
    void spawnPuffers();
    void updateBubbles(float step);
    void separatePuffers(float step);
    void updateCastles(float step);
    void updateSandDollars(float step);
    void updateObjects(float step);
    void renderSceneTag(video::Canvas& canvas, Symbol tag);
    void renderSurfaceCaustics(video::Canvas& canvas);
    // The point under the window pixel on the ground plane; false when the
    // line through it runs parallel to the plane.
    bool aimPointFromScreen(const math::Vector2D& pixel, math::Vector3D& out);
    void deleteCastles();
    void deleteObjects();

    std::int32_t m_state = CONSTRUCTED;
    float m_stateTime = 0.0f;
    video::Camera m_camera;
    float m_cameraPitch = 90.0f;
    Symbol m_background;
    video::Scene3D m_scene;
    video::Renderable3DList m_renderList;
    std::vector<std::unique_ptr<minigame::ObjectMarker>> m_markers;
    container::Vector<minigame::Object*> m_objects;
    math::Vector3D m_aimPoint;
    container::Vector<math::Vector3D*> m_castlePositions;
    container::Vector<challenge::Castle*> m_castles;
    container::Vector<challenge::Puffer*> m_puffers;
    std::unique_ptr<challenge::Crab> m_crab;
    math::Polygon3D m_landLineMask;
    container::Vector<challenge::Bubble*> m_bubbles;
    container::Vector<challenge::SandDollar*> m_sandDollars;
    math::Vector3D m_worldExtents;
    std::int32_t m_pufferCount = 0;
    std::int32_t m_puffersSpawned = 0;
};

}  // namespace pufferPopper
