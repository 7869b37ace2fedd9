#pragma once
// stoneStacker::Level: the stacking level. The player clicks revealed stones
// of the tableau; a stone that the builder accepts (it fits on the tower's
// top stone, or the tower is new) scores "stackScore" and is carried up and
// placed; stones under it are revealed (and made useful to the player as
// they are). When nothing more fits, a click on the next tower's carrier
// sends the current tower off to be scored and brings the next one. The
// level is complete once every stone is used and the last tower has left; it
// never fails. Its bonus is ten sand dollars per stone of the tallest tower,
// which is also the level's biggest combo.
//
// States: 0 playing, 1 finishing (no stone left to take), 2 complete.
//
// Level dictionary keys (after the base's; absent keys keep their values):
// "cameraPosition", "cameraPitch", "background", "backgroundTile",
// "backgroundTileSpeed", "scene3D", "tableauSections" (array of section
// dictionaries, TableauSection.h), "snapToGrid", "buildPosition",
// "carrierEntrance", "carrierOffScreen", "discardDestination",
// "numConnectionTypes", "reconfigureWeight", "specialsPerHundred",
// "specialWeights" (special name to weight), "wildsPerHundred", "underwater",
// "builderShadowColor", "climbStructure". "tableauSections" or
// "numConnectionTypes" lays the tableau out anew (LevelTableau.cpp).

#include <cstdint>
#include <memory>
#include <vector>

#include "StoneStacker/source/SpecialAgent.h"
#include "StoneStacker/source/SpecialDock.h"
#include "StoneStacker/source/TutorialHints.h"
#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "minigame/MinigameLevel.h"
#include "minigame/WeightedTable.h"
#include "misc/Symbol.h"
#include "sceneItems/Flash.h"
#include "string/XString.h"
#include "sceneItems/Scene3D.h"
#include "video/Camera.h"

namespace stoneStacker {

class ClimbStructure;
class Special;
class Stone;
class StoneStacker;
class TableauSection;
class Tower;
class TowerBuilder;

class Level : public minigame::MinigameLevel {
public:
    enum State : int { PLAYING = 0, FINISHING = 1, COMPLETE = 2 };

    explicit Level(StoneStacker& engine);
    ~Level() override;

    // ---- minigame::MinigameLevel ---------------------------------------------------------------
    bool handleEvent(const framework::Event& event) override;
    void read(const bang::Dictionary& levelDictionary) override;
    // The backdrop page's widgets get the pass-down `preload` (its labels
    // start their text animations over).
    void begin() override;
    bool isComplete() override { return isState2(m_state); }
    bool isFailed() override { return false; }
    video::Camera* camera() override { return &m_camera; }
    // The highest floor of the sections under the point (TableauSection::floorBelow).
    bool findSurfaceBelow(const math::Vector3D& position, math::Vector3D& surfacePoint) override;
    // Ten per stone of the tallest tower.
    std::uint32_t bonusSandDollars() const override { return 10u * static_cast<std::uint32_t>(m_maxTowerHeight); }
    void update(float step) override;
    void render(video::Canvas& canvas) override;

    // ---- state ---------------------------------------------------------------------------------
    void setState(int state);
    int state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    TutorialHints& hints() { return m_hints; }

    // ---- pieces ----------------------------------------------------------------------------------
    const std::vector<Stone*>& stones() const { return m_stones; }
    Tower* tower() const { return m_tower.get(); }
    Tower* nextTower() const { return m_nextTower.get(); }
    TowerBuilder& builder() const { return *m_builder; }
    const std::vector<std::unique_ptr<Tower>>& leavingTowers() const { return m_leavingTowers; }
    ClimbStructure* climbStructure() const { return m_climbStructure.get(); }
    SpecialAgent* activeAgent() const { return m_activeAgent.get(); }
    bool hasActiveAgent() const { return m_activeAgent != nullptr; }
    // The special the player uses now, or one more that runs by itself (the
    // dock hands them over); either way the glows go out.
    void setActiveAgent(std::unique_ptr<SpecialAgent> agent);
    void addAgent(std::unique_ptr<SpecialAgent> agent);
    // The screen flashes the specials start: one over the scene, one behind it.
    void startFlash(float duration, const Color& startColor, const Color& endColor) {
        m_flash.start(duration, startColor, endColor);
    }
    void startBackFlash(float duration, const Color& startColor, const Color& endColor) {
        m_backFlash.start(duration, startColor, endColor);
    }
    bool hasAgents() const { return !m_agents.empty(); }
    const std::vector<std::unique_ptr<SpecialAgent>>& agents() const { return m_agents; }
    SpecialDock& dock() { return m_dock; }
    bool dockHasRoom() const { return m_dock.hasRoom(); }
    void addSpecialToDock(std::unique_ptr<Special> special);
    const std::vector<std::unique_ptr<TableauSection>>& sections() const { return m_sections; }
    video::Scene3D& scene() { return m_scene; }

    // ---- read values -------------------------------------------------------------------------------
    unsigned numConnectionTypes() const { return m_numConnectionTypes; }
    float reconfigureWeight() const { return m_reconfigureWeight; }
    const minigame::WeightedTable<int>& specialWeights() const { return m_specialWeights; }
    float specialsPerHundred() const { return m_specialsPerHundred; }
    float wildsPerHundred() const { return m_wildsPerHundred; }
    bool isUnderwater() const { return m_underwater; }
    bool snapToGrid() const { return m_snapToGrid; }
    const math::Vector3D& buildPosition() const { return m_buildPosition; }
    const math::Vector3D& carrierEntrance() const { return m_carrierEntrance; }
    const math::Vector3D& carrierOffScreen() const { return m_carrierOffScreen; }
    const math::Vector3D& discardDestination() const { return m_discardDestination; }
    const Color& builderShadowColor() const { return m_builderShadowColor; }
    int maxTowerHeight() const { return m_maxTowerHeight; }
    int towerCount() const { return m_towerCount; }
    float cameraPitch() const { return m_cameraPitch; }

    // ---- the tower hand-over -----------------------------------------------------------------------
    // The current tower leaves; with stones left the next one comes to the
    // build position and a new one to the entrance, else the level finishes.
    void startNewTower();
    // After an agent removed stones: with none left and none held, the
    // current tower leaves, the level finishes and the builder jumps down.
    void finishIfEmpty();
    // After the builder placed a stone.
    void afterStack();
    // Where the stone of that index on the current tower stands.
    math::Vector3D stoneTargetPosition(int index) const;
    // The run-time generator's next value modulo the connection types.
    int randomConnection() const;
    // The condition under which the player should start a new tower: nothing
    // in the dock or running, nothing held, the current tower missing or
    // started, stones left (or a wrong placement pending), and no revealed
    // stone fits on the builder's top stone.
    bool mustStartNewTower() const;

    // ---- input -----------------------------------------------------------------------------------
    // The glows of the pick under the point (window pixels, y up).
    void hover(const math::Vector2D& point);
    // A click at the point: a stone taken, or the next tower started. True
    // when the click was consumed.
    bool click(const math::Vector2D& point);
    // Every glow of the stones in the tableau and of the builder's top stone off.
    void hideGlows();

    // ---- the tableau (LevelTableau.cpp) -------------------------------------------------------------
    // In ascending z; a stone of equal z after those already there.
    void insertStone(Stone* stone);
    // Out of the list, not deleted.
    void removeStone(Stone* stone);
    void deleteAllStones();
    void updateStones(float step);
    void drawStones(video::Canvas& canvas);
    void drawStoneShadows(video::Canvas& canvas);
    // The last stone of the list whose screen rectangle at scale 0.9 holds
    // the point; null when none does.
    Stone* pickStone(video::Camera& camera, const math::Vector2D& point) const;
    void revealStones(bool reconfigure);
    void buildTableau();
    void reconfigureStone(Stone& stone);
    void arrangeTutorialTableau();

    // ---- drawing (LevelDrawing.cpp) -------------------------------------------------------------
    bool insetActive() const { return m_insetActive; }
    float insetTime() const { return m_insetTime; }
    const video::Camera& insetCamera() const { return m_insetCamera; }
    Symbol backgroundTile() const { return m_backgroundTile; }
    bool mustUseSpecial() const;
    // "towerGrade" of the current tower's stone count, " x" and the count.
    String gradeText() const;
    // The inset's area in window pixels (y up), its frame around it, and
    // where the grade text's middle stands.
    static math::Rectangle insetArea() { return math::Rectangle(0.0f, 0.0f, 256.0f, 192.0f); }
    static math::Rectangle insetFrame() { return math::Rectangle(-10.0f, -40.0f, 276.0f, 272.0f); }
    static math::Vector2D gradeTextCentre() { return math::Vector2D(128.0f, 212.0f); }

private:
    // The scene through one camera: its items by tag, the shadows, the
    // stones, the structure, the builder and the towers, the effects.
    void renderScene(video::Canvas& canvas, video::Camera& camera, bool leaveOutBackground);
    void renderInset(video::Canvas& canvas);
    void renderHints(video::Canvas& canvas);
    // A new tower with the next carrier in turn.
    std::unique_ptr<Tower> makeTower();
    void readPlaces(const bang::Dictionary& levelDictionary);
    void readTableau(const bang::Dictionary& levelDictionary, bool& rebuild);
    void applyCameraPitch();
    bool agentRunning() const;
    // A revealed stone the builder's top stone takes.
    bool anyRevealedStoneFits() const;

    int m_state = PLAYING;
    float m_stateTime = 0.0f;
    TutorialHints m_hints;
    video::Camera m_camera;
    float m_cameraPitch = 0.0f;
    video::Camera m_insetCamera;
    bool m_insetActive = false;
    float m_insetTime = 0.0f;
    Symbol m_backgroundPage;
    Symbol m_backgroundTile;
    float m_backgroundTileSpeed = 1.0f;
    video::Scene3D m_scene;
    std::vector<Stone*> m_stones;
    std::unique_ptr<Tower> m_tower;
    std::unique_ptr<Tower> m_nextTower;
    std::unique_ptr<TowerBuilder> m_builder;
    std::vector<std::unique_ptr<Tower>> m_leavingTowers;
    SpecialDock m_dock;
    std::unique_ptr<SpecialAgent> m_activeAgent;
    std::vector<std::unique_ptr<SpecialAgent>> m_agents;
    std::unique_ptr<ClimbStructure> m_climbStructure;
    math::Vector3D m_buildPosition;
    math::Vector3D m_carrierEntrance;
    math::Vector3D m_carrierOffScreen;
    math::Vector3D m_discardDestination;
    std::vector<std::unique_ptr<TableauSection>> m_sections;
    bool m_snapToGrid = true;
    unsigned m_numConnectionTypes = 6;
    float m_reconfigureWeight = 1.0f;
    minigame::WeightedTable<int> m_specialWeights;
    float m_specialsPerHundred = 5.0f;
    float m_wildsPerHundred = 5.0f;
    std::vector<Symbol> m_towerCharacters;
    int m_towerCount = 0;
    bool m_underwater = false;
    Color m_builderShadowColor{0.0f, 0.0f, 0.0f, 0.3f};
    int m_maxTowerHeight = 0;
    bool m_mustUseSpecialShown = false;
    bool m_climbStructureReported = false;
    video::Flash m_flash;
    video::Flash m_backFlash;
};

}  // namespace stoneStacker
