#pragma once
// cocoBowl::Level: one game of bowling, ten frames on one lane. The bowling
// engine makes it for each level entry; the engine base reads it from the
// level file and begins it (minigame/MinigameEngine.h).
//
// The level owns the lane (with its pins), the coconut, one physics
// structure of 21 atoms (atom 0 the coconut, atoms 2i + 1 and 2i + 2 the base
// and top of pin i) stepped with the lane's collision shapes in the level's
// physics world, the score sheet, the camera, the scene and the water.
//
// The throw (screen points are window pixels, y up): the coconut slides on
// the starting line (z = 20) under the mouse; a press of the first button
// winds it up: the coconut follows the mouse on the lane while the player
// pulls back and pushes forward, and leaves the hand when the stroke reaches
// the screen height of the foul line (z = 0). Its speed is the stroke's
// length over the last "mouseSamples" samples times "velocityScale", its
// direction the stroke's on the lane (turned down by the coconut's angle
// factor), clamped to the coconut's speeds; a stroke of no length sends it
// nearly straight at speed 1, one pointing back with its minimum speed
// forward. Once it is under way (the lane's spin zone) the mouse's x steers
// its spin.
//
// A roll ends when no pin wobbles and the coconut has stopped, turned back,
// left play or no pin stands, after 3 s at the latest while it still rolls
// on, after 20 s in any case. A strike or spare is announced 1 s after the
// roll ends ("showStrike", "showSpare"), the roll recorded 2 s after (3 s
// after an announcement): the next frame racks fresh, a frame's second roll
// faces the pins left standing, and the tenth frame racks again after a
// strike or spare. After the tenth frame the game's total is compared with
// the player's record on the current game path (100 without one): a higher
// total becomes the record and "showNewRecord" runs (new total, old record),
// leaving the level in state 1 for the scripts to lead on; otherwise the
// level is complete (state 2). The level never fails.
//
// Scripts it runs: "setInstructions" (the throw state's name) at every throw
// state, "coconutReleased", "showStrike", "showSpare", "showNewRecord".
//
// Level keys, after the base's (a missing key keeps its value): "lane"
// (dictionary: the lane factory, LaneFactory.h), "pinConfiguration" (up to
// ten dictionaries, one rack per frame), "numPickups" (up to ten counts),
// "scene", "background" (a page shown behind the lane), "waves",
// "waterLevel" (-75), "cameraPosition", "cameraFOV" ((60, 45)),
// "cameraPitch", "gravity" ((0, -1000, 0)), "coconut" (the coconut's
// definition, "default"), "pinDrag" (1), "pinRadius" (10), "verticalLift"
// (4: added to the launch's upward speed). Entries past the tenth are left
// out. A level without a lane is played on the plain lane and a coconut the
// engine lacks is the "default" one, each with one warning; without a
// "default" coconut either the level takes no throw and shows no coconut.

#include <cstdint>
#include <memory>

#include "CocoBowl/source/Coconut.h"
#include "CocoBowl/source/PinConfiguration.h"
#include "CocoBowl/source/SampleRing.h"
#include "CocoBowl/source/ScoreSheet.h"
#include "CocoBowl/source/ThrowHints.h"
#include "math/Structure3D.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "minigame/MinigameLevel.h"
#include "physics/StructureWorld.h"
#include "sceneItems/Scene3D.h"
#include "video/Camera.h"
#include "video/RenderList.h"

namespace water {
class Waves;
}

namespace cocoBowl {

class CocoBowl;
class CoconutDefinition;
class Lane;

class Level : public minigame::MinigameLevel, private HintDisplays {
public:
    static constexpr unsigned FRAME_COUNT = 10;
    static constexpr unsigned ATOM_COUNT = 21;

    enum LevelState : std::int32_t { PLAYING = 0, NEW_RECORD = 1, COMPLETE = 2, BUILDING = 3 };
    enum ThrowState : std::int32_t { POSITIONING = 0, WINDUP = 1, RELEASED = 2, SETTLING = 3 };

    explicit Level(CocoBowl& engine);
    // The backdrop page closes; the lane's objects and the lane go first,
    // then the rest.
    ~Level() override;

    // ---- minigame::MinigameLevel ----------------------------------------------------------
    // Positioning follows the mouse, a press of the first button winds up, the
    // motion winds up and throws; true only for that press.
    bool handleEvent(const framework::Event& event) override;
    // The base's keys, the level's keys, then setUp.
    void read(const bang::Dictionary& levelDictionary) override;
    void pausedUpdate(float step) override {}
    // The scene's items start again, the backdrop page's widgets are told
    // (their pass-down: its labels start their text over), and the waves
    // start over.
    void begin() override;
    bool isComplete() override { return m_state == COMPLETE; }
    bool isFailed() override { return false; }
    video::Camera* camera() override { return &m_camera; }
    // The lane's surface under the position (false off the lane).
    bool findSurfaceBelow(const math::Vector3D& position, math::Vector3D& surfacePoint) override;
    // The lane's bonus and the game's total.
    std::uint32_t bonusSandDollars() const override;

    // ---- video::Renderable ----------------------------------------------------------------
    void update(float step) override;
    // LevelDrawing.cpp.
    void render(video::Canvas& canvas) override;

    // ---- the game ---------------------------------------------------------------------------------
    // Clocks only; the physics and the throw's rules (step) come on top.
    void step(float step);
    bool isRollFinished() const;
    void checkStrikeOrSpare();
    void recordRoll(std::int32_t pins);
    // A fresh rack: the coconut reset, positioning, the lane's resetForFrame.
    void startFrame();
    // A frame's further roll: the coconut reset, positioning, the fallen pins
    // out of play.
    void startNextRoll();
    void setThrowState(std::int32_t state);
    void setLevelState(std::int32_t state);
    void setBackground(Symbol pageName);
    // The coconut lets go of a definition the engine deletes (of every one
    // for null).
    void forgetCoconutDefinition(const CoconutDefinition* gone);

    // ---- the throw (LevelThrow.cpp) ------------------------------------------------------------
    // The coconut on the starting line under the screen x.
    void positionCoconut(const math::Vector2D& screenPoint);
    // The stroke goes on by the mouse's motion; it releases the coconut once
    // it reaches the foul line's screen height.
    void windUp(const math::Vector2D& delta);
    math::Vector3D launchVelocity() const;
    void release();
    // The screen y of a point of the lane.
    float screenY(const math::Vector3D& point);
    // The stroke's first and last sample (false without samples).
    bool strokeSamples(math::Vector2D& screenStart, math::Vector2D& screenEnd, math::Vector3D& worldStart,
                       math::Vector3D& worldEnd) const;
    const SampleRing<math::Vector2D, 10>& screenSamples() const { return m_screenSamples; }
    const SampleRing<math::Vector3D, 10>& worldSamples() const { return m_worldSamples; }

    // ---- what the lane, the coconut and the pins ask -------------------------------------------
    CocoBowl& cocoBowl() const { return m_cocoBowl; }
    Lane* lane() const { return m_lane.get(); }
    Coconut& coconut() { return m_coconut; }
    const Coconut& coconut() const { return m_coconut; }
    physics::Structure3D& structure() { return m_structure; }
    const physics::Structure3D& structure() const { return m_structure; }
    physics::StructureWorld& world() { return m_world; }
    ScoreSheet& scoreSheet() { return m_scoreSheet; }
    const ScoreSheet& scoreSheet() const { return m_scoreSheet; }
    water::Waves* waves() const { return m_waves.get(); }
    video::Scene3D& scene() { return m_scene; }
    float waterLevel() const { return m_waterLevel; }
    float spin() const { return m_spin; }
    float pinDrag() const { return m_pinDrag; }
    float pinRadius() const { return m_pinRadius; }
    float verticalLift() const { return m_verticalLift; }
    const math::Vector3D& gravity() const { return m_gravity; }
    Symbol coconutName() const { return m_coconutName; }
    Symbol background() const { return m_background; }
    const PinConfiguration& pinConfiguration(unsigned frame) const;
    unsigned numPickups(unsigned frame) const { return frame < FRAME_COUNT ? m_numPickups[frame] : 0; }
    std::int32_t throwState() const { return m_throwState; }
    float throwTime() const { return m_throwTime; }
    std::int32_t levelState() const { return m_state; }
    float levelStateTime() const { return m_stateTime; }
    std::int32_t pinsDownBefore() const { return m_pinsDownBefore; }
    bool strikeOrSpareShown() const { return m_strikeOrSpareShown; }
    ThrowHints& hints() { return m_hints; }
    // The coconut for atom 0, the pin for atoms 1 to 20; null for any other.
    Atomic* atomicOfAtom(unsigned atomIndex);
    // The throw is released and the lane's spin zone has it.
    bool isSpinning() const;
    // No cursor while the coconut rolls on the lane before the spin zone.
    bool showsCursor() const;
    // Into the depth-sorted list of the frame being drawn.
    void queueByDepth(video::Renderable3D& renderable);

private:
    // HintDisplays: the engine's tutorial displays.
    void showTutorialDisplay(Symbol name, const math::Vector2D& focus, const math::Vector2D& position) override;
    void hideTutorialDisplay() override;

    void setUp();
    // The structure's one acceleration, the gravity.
    void applyGravity();
    // The cursor's window point (the window's middle without input).
    math::Vector2D cursorPosition() const;
    // The lane point under the screen point, x kept on the lane; both samples
    // taken.
    math::Vector3D samplePoint(const math::Vector2D& screenPoint);
    // Runs "setInstructions" with the state's name.
    void runSetInstructions(std::int32_t state);
    void renderDebugGrid(video::Canvas& canvas);
    void renderTopView(video::Canvas& canvas);
    void renderRollReadouts(video::Canvas& canvas);

    CocoBowl& m_cocoBowl;
    std::int32_t m_state = BUILDING;
    float m_stateTime = 0.0f;
    std::int32_t m_throwState = POSITIONING;
    float m_throwTime = 0.0f;
    ThrowHints m_hints;
    Symbol m_background;
    physics::StructureWorld m_world;
    video::Scene3D m_scene;
    std::unique_ptr<water::Waves> m_waves;
    float m_waterLevel = -75.0f;
    physics::Structure3D m_structure;
    Symbol m_coconutName;
    Coconut m_coconut;
    PinConfiguration m_pinConfigurations[FRAME_COUNT];
    unsigned m_numPickups[FRAME_COUNT] = {};
    video::Camera m_camera;
    math::Vector3D m_cameraPosition;
    math::Vector2D m_cameraFOV{60.0f, 45.0f};
    float m_cameraPitch = 0.0f;
    float m_spin = 0.0f;
    SampleRing<math::Vector2D, 10> m_screenSamples;
    SampleRing<math::Vector3D, 10> m_worldSamples;
    ScoreSheet m_scoreSheet{static_cast<std::int32_t>(FRAME_COUNT)};
    std::int32_t m_pinsDownBefore = 0;
    bool m_strikeOrSpareShown = false;
    video::Renderable3DList m_renderList;
    math::Vector3D m_eye;
    math::Vector3D m_viewDirection{0.0f, 0.0f, -1.0f};
    math::Vector3D m_gravity{0.0f, -1000.0f, 0.0f};
    float m_pinDrag = 1.0f;
    float m_pinRadius = 10.0f;
    float m_verticalLift = 4.0f;
    // Last, so that it goes first: its pins and blocks use the world and the
    // structure.
    std::unique_ptr<Lane> m_lane;
};

}  // namespace cocoBowl
