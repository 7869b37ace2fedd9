#pragma once
// iceCreamParlour::ChallengeLevel: the parlour's scoop-stacking challenge, a
// 3D level. Horatio stands at the bottom of the view with a swaying cone; the
// scooper hangs at the top edge under the mouse's column and tosses a scoop
// straight up at each click. A scoop that falls onto the stack's top stacks;
// one that falls back onto the empty scooper is caught again; one that
// misses everything falls away (and with the option "failOnDroppedScoop" the
// stack crashes). Once the stack holds the goal, a cherry flies from the goal
// meter onto it and the level is won; a crashed stack loses it. Toucans cross
// at the top's height and knock the stack over; balloons float above it and
// pop when a scoop hits them. The engine scripts "scoopLanded",
// "challengeCombo", "sandDollarBalloonPopped", "cherryTop", "toucanHit" and
// "scoopCrashed" give the feedback and the rewards.
//
// Level keys (after the base's), each optional: "cameraPosition" (three
// numbers; (0, 0, 100) without it), "cameraPitch" (degrees about (-1, 0, 0)),
// "background" (a page opened behind the level), "scene" (the scenery),
// "scoopGoal" (20 without it), "includeBirds" (the symbol false turns the
// toucans off).
//
// States: 0 playing, 1 won and winding down, 2 complete, 3 lost and winding
// down, 4 failed; the wind-down lasts a second.
//
// The goal meter stands at the window's right in pixels of the 800 by 600
// play area (y up): its bar from y 50 to 570 at x 770.

#include <cstdint>

#include "IceCreamParlour/source/ChallengeObjects.h"
#include "container/Vector.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "minigame/MinigameLevel.h"
#include "misc/Symbol.h"
#include "sceneItems/ProgressBar.h"
#include "sceneItems/Scene3D.h"
#include "video/Camera.h"
#include "video/RenderList.h"

namespace iceCreamParlour {

class ChallengeLevel : public minigame::MinigameLevel {
public:
    enum State : std::int32_t { PLAYING = 0, WON = 1, COMPLETE = 2, LOST = 3, FAILED = 4 };

    // The meter's place and height in play-area pixels, y up.
    static constexpr float METER_X = 770.0f;
    static constexpr float METER_BOTTOM = 50.0f;
    static constexpr float METER_TOP = 570.0f;
    static constexpr float METER_HEIGHT = 520.0f;
    // The window row the scooper hangs on.
    static constexpr float SCOOPER_ROW = 600.0f;

    explicit ChallengeLevel(minigame::MinigameEngine& engine);
    // The scoops in flight and the balloons, then the rest.
    ~ChallengeLevel() override;

    // ---- minigame::MinigameLevel ---------------------------------------------------------------
    // A press tosses (loading the scooper first when empty); it is consumed.
    bool handleEvent(const framework::Event& event) override;
    void read(const bang::Dictionary& dictionary) override;
    void begin() override;
    bool isComplete() override { return m_state == COMPLETE; }
    bool isFailed() override { return m_state == FAILED; }
    video::Camera* camera() override { return &m_camera; }
    void update(float step) override;
    void render(video::Canvas& canvas) override;

    // ---- what the objects ask -------------------------------------------------------------------
    std::int32_t combo() const { return m_combo; }
    void scoopPeaked(Scoop& scoop);
    void scoopDropped();
    void stackCrashed();
    void launchToucan();
    bool isBelowFloor(const math::Vector3D& point) const;
    void scoopCrashed(Scoop& scoop);
    // Where the camera's ray through the window pixel meets the plane z = 0;
    // a ray that misses it is reported and answers the scooper's position.
    math::Vector3D projectToWorldXYPlane(const math::Vector2D& screenPoint);

    // ---- play ----------------------------------------------------------------------------------------
    // A scoop of the scooper's flavour straight up, unless a toss still plays.
    void toss();
    // The level owns the scoop from now on.
    void addScoop(Scoop* scoop) { m_scoops.put(scoop); }

    // ---- state ---------------------------------------------------------------------------------------
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    std::uint32_t scoopGoal() const { return m_scoopGoal; }
    bool includeBirds() const { return m_includeBirds; }
    Symbol backgroundPage() const { return m_backgroundPage; }
    float cameraPitch() const { return m_cameraPitch; }
    const math::Vector3D& cameraHome() const { return m_cameraHome; }
    Horatio& horatio() { return m_horatio; }
    Stack& stack() { return m_horatio.stack(); }
    Scooper& scooper() { return m_scooper; }
    Cherry& cherry() { return m_cherry; }
    Toucan& toucan() { return m_toucan; }
    unsigned scoopCount() const { return m_scoops.size(); }
    Scoop* scoopAt(unsigned index) const { return m_scoops.get(index); }
    unsigned balloonCount() const { return m_balloons.size(); }
    SandDollarBalloon* balloonAt(unsigned index) const { return m_balloons.get(index); }
    const video::ProgressBar& meter() const { return m_meter; }
    float toucanDelay() const { return m_toucanDelay; }
    void setToucanDelay(float seconds) { m_toucanDelay = seconds; }
    float balloonDelay() const { return m_balloonDelay; }
    void setBalloonDelay(float seconds) { m_balloonDelay = seconds; }

private:
    void setState(std::int32_t state);
    void playStep(float step);
    void windDownStep(float step);
    void makeBalloon();
    // The scan of step 7: false when the scoop left the flight (and is gone
    // or stacked).
    bool updateScoopInFlight(Scoop& scoop, float step);
    void updateBalloons(float step);
    void followCamera(float step);
    void followCursor();
    void startCherry();
    void renderMeter(video::Canvas& canvas);

    std::int32_t m_state = PLAYING;
    float m_stateTime = 0.0f;
    Symbol m_backgroundPage;
    video::Camera m_camera;
    float m_cameraPitch = 0.0f;
    video::Scene3D m_scene;
    video::Renderable3DList m_renderList;
    Horatio m_horatio;
    container::Vector<Scoop*> m_scoops;
    Scooper m_scooper;
    math::Vector3D m_cameraHome;
    math::Vector3D m_cameraTarget;
    std::uint32_t m_scoopGoal = 20;
    bool m_includeBirds = true;
    video::ProgressBar m_meter{1};
    Cherry m_cherry;
    std::int32_t m_combo = 0;
    Toucan m_toucan;
    float m_toucanDelay = 0.0f;
    container::Vector<SandDollarBalloon*> m_balloons;
    float m_balloonDelay = 0.0f;
};

}  // namespace iceCreamParlour
