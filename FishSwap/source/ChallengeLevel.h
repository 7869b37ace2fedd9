#pragma once
// fishSwap::ChallengeLevel: the level that closes a stage of the fish swap.
// No grid: the player steers a school of fish with the mouse through an
// underwater scene. Sand dollars drop at random places in a box; a fish that
// touches one collects it. Obstacles (boulders, puffers, sharks; their
// controllers are in ChallengeObstacles.h) scare fish away. At the goal a
// treasure chest opens and the level is complete 3 s later; once no fish is
// left, it has failed.
//
// States: 0 playing, 1 chest opening, 2 complete, 3 failed.
//
// Level file keys, after the minigame level's: "camera" (dictionary),
// "background" (page), "scene" (dictionary), "objects" (array of
// ( name: position: ) markers of the engine's object definitions),
// "spawnCenter", "spawnExtents" (three numbers), "spawnDelayRange" (two
// seconds), "initialFish", "sandDollarGoal" (integers), "objectColor" (four
// numbers: the chest's and the obstacles' tint), "fishSpecies" (a fish kind's
// name; any other gives 8, drawn as the first kind), "floorHeight",
// "floorDepth" (numbers), "waves", "floor" (names of the engine's
// definitions). The camera must look onto the game plane z = 0.
//
// The chest is the engine's object "treasureChest" at the origin, whose
// behaviour "open" plays when the goal is reached.

#include <memory>
#include <vector>

#include "math/Color.h"
#include "math/Range.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "minigame/MinigameLevel.h"
#include "misc/Symbol.h"
#include "sceneItems/Scene3D.h"
#include "sceneItems/School.h"
#include "video/Camera.h"
#include "video/RenderList.h"

namespace minigame {
class Object;
class ObjectMarker;
}  // namespace minigame
namespace water {
class Waves;
}

namespace fishSwap {

class ChallengeSandDollar;
class Floor;

class ChallengeLevel : public minigame::MinigameLevel {
public:
    enum State : int { PLAYING = 0, CHEST_OPENING = 1, COMPLETE = 2, FAILED = 3 };

    // The index "fishSpecies" gives for a name outside the fish kinds.
    static constexpr int UNKNOWN_SPECIES = 8;
    // Data may ask for no more fish, obstacles and dollars at once than these
    // (every fish of the school keeps its distance from every other, and is
    // tried against every sand dollar).
    static constexpr int MAX_FISH = 64;
    static constexpr unsigned MAX_OBJECTS = 256;
    static constexpr unsigned MAX_SAND_DOLLARS = 128;
    // Seconds the chest opens before the level is complete.
    static constexpr float CHEST_OPENING_TIME = 3.0f;

    explicit ChallengeLevel(minigame::MinigameEngine& engine);
    ~ChallengeLevel() override;

    // Mouse motion steers the school (never consumed).
    bool handleEvent(const framework::Event& event) override;
    void read(const bang::Dictionary& levelDictionary) override;
    // The scene's items start again, and so do the backdrop page's widgets.
    void begin() override;
    bool isComplete() override { return m_state == COMPLETE; }
    bool isFailed() override { return m_state == FAILED; }
    video::Camera* camera() override { return &m_camera; }
    void update(float step) override;
    void render(video::Canvas& canvas) override;

    // A request for the current state does nothing; entering the chest's
    // opening plays its behaviour "open".
    void setState(int state);
    // The mouse's point on the game plane; a ray that misses it is reported
    // (once until one meets it again) and the point stays where it was.
    void findWorldMouse(const math::Vector2D& screenPoint);

    int state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    int sandDollarsCollected() const { return m_collected; }
    int sandDollarGoal() const { return m_sandDollarGoal; }
    game::School& school() { return m_school; }
    video::Scene3D& scene() { return m_scene; }
    const math::Vector3D& worldMouse() const { return m_worldMouse; }
    float floorHeight() const { return m_floorHeight; }
    float floorDepth() const { return m_floorDepth; }
    int fishSpecies() const { return m_fishSpecies; }
    int initialFish() const { return m_initialFish; }
    float spawnTimer() const { return m_spawnTimer; }
    const math::Vector3D& spawnCenter() const { return m_spawnCenter; }
    const math::Vector3D& spawnExtents() const { return m_spawnExtents; }
    const std::vector<std::unique_ptr<minigame::Object>>& objects() const { return m_objects; }
    const std::vector<std::unique_ptr<ChallengeSandDollar>>& sandDollars() const { return m_sandDollars; }
    minigame::Object* chest() const { return m_chest.get(); }
    water::Waves* waves() const { return m_waves.get(); }
    Floor* floor() const { return m_floor.get(); }
    Symbol background() const { return m_background; }

    // A sand dollar at the point (the spawner's own making, for tests of collecting).
    ChallengeSandDollar& addSandDollar(const math::Vector3D& position);

private:
    void playStep(float step);
    void spawn(float step);
    void collect(float step);

    int m_state = PLAYING;
    float m_stateTime = 0.0f;
    Symbol m_background;
    video::Scene3D m_scene;
    video::Renderable3DList m_renderList;
    video::Camera m_camera;
    math::Vector3D m_worldMouse;
    game::School m_school;
    std::vector<std::unique_ptr<minigame::ObjectMarker>> m_markers;
    std::vector<std::unique_ptr<minigame::Object>> m_objects;
    std::vector<std::unique_ptr<ChallengeSandDollar>> m_sandDollars;
    int m_collected = 0;
    int m_sandDollarGoal = 20;
    math::Vector3D m_spawnCenter;
    math::Vector3D m_spawnExtents;
    math::FloatRange m_spawnDelayRange{0.0f, 1.0f};
    float m_spawnTimer = 0.0f;
    std::unique_ptr<minigame::Object> m_chest;
    int m_initialFish = 10;
    int m_fishSpecies = 0;
    Color m_objectColor{1.0f, 1.0f, 1.0f, 1.0f};
    Symbol m_wavesName;
    Symbol m_floorName;
    std::unique_ptr<water::Waves> m_waves;
    std::unique_ptr<Floor> m_floor;
    float m_floorHeight = 0.0f;
    float m_floorDepth = 3000.0f;
    bool m_mouseMissReported = false;
    bool m_dollarLimitReported = false;
    // The lists drawn back to front, filled and emptied each frame.
    video::Renderable3DList m_obstacleList;
    video::Renderable3DList m_dollarList;
    video::Renderable3DList m_fishList;
};

}  // namespace fishSwap
