#pragma once
// pufferPopper::Level: the normal level of the bubble-chain game: one
// underwater scene seen from above at a slant, with tracks (PufferPopperTrack.h)
// along which puffers push chains of bubbles towards a castle, level objects
// (Object.h), a water surface, caustics, maybe waves, and a launcher near the
// bottom of the screen. It also keeps the surface effects the scripts make
// (SurfaceEffect.h), the emptied puffers of gone chains and the shower
// pellets, and the best combo, which the level-complete page pays 50 sand
// dollars each for.
//
// Level keys, in the order read (absent keys keep the value; a key of the
// wrong type is reported and left aside): "cameraPosition", "cameraPitch",
// "background" (a page), "numColors", "pushSpeed", "scene3D", "tracks" (an
// array replacing the tracks), "objects" (an array replacing the objects),
// "horizonColor", "furthestGameElement", "combosPerChain" (1 or more),
// "waterColor", "waterScreenY", "waterTexture", "waterTiles", "waterBlend",
// "showCaustics", "waves" (a name of the engine's waves, or 'none'),
// "caustics", "castle" (a minigame-object definition), "castleScale",
// "fadeoutScreenY" (two numbers), "chainSpawnDelay", "pickupWeights" (pickup
// names to whole weights). Reading ends with new starting shots and the
// castle at the first track's end.
//
// Play: state 0 reveals the tracks for 2 s (effects walking each path from
// its end to its start, on a timer shared by every level), 1 plays, 2 fails
// for 3 s ("levelFailing", the castle collapses) into 3, 4 completes for 3 s
// ("levelCompleting", the castle celebrates) into 5. A left click fires the
// loaded shot, a right click swaps the loaded and the next shot; the aim
// follows the cursor, at most 80 degrees either side of straight up the
// screen. Popped pickup bubbles act through activatePickup and applyPickup
// (a stopRoll flashes the window white for a second). With "debug3D" a grid
// of white lines a unit apart lies on the water plane around the origin.

#include <cstdint>
#include <memory>

#include "PufferPopper/source/Supercharger.h"
#include "container/Vector.h"
#include "math/Capsule.h"
#include "math/Color.h"
#include "math/Range.h"
#include "minigame/MinigameLevel.h"
#include "minigame/WeightedTable.h"
#include "sceneItems/Caustics.h"
#include "sceneItems/Flash.h"
#include "sceneItems/Scene3D.h"
#include "video/Camera.h"
#include "video/RenderList.h"

class Quad3D;

namespace water {
class Waves;
}

namespace pufferPopper {

class Ammo;
class AmmoBubble;
class Bubble;
class Castle;
class Chain;
class Object;
class Pellet;
class Penguin;
class Whirlwind;
class PufferDepleted;
class SurfaceEffect;
class Track;

class Level : public minigame::MinigameLevel {
public:
    explicit Level(minigame::MinigameEngine& engine);
    // Deletes everything it holds.
    ~Level() override;

    // ---- minigame::MinigameLevel -------------------------------------------------------------
    void read(const bang::Dictionary& levelDictionary) override;
    // The background page's preload passed down its widgets, the level
    // objects reset, the scene's items and the waves restart.
    void begin() override;
    bool isComplete() override { return m_state == 5; }
    bool isFailed() override { return m_state == 3; }
    video::Camera* camera() override { return &m_camera; }
    // The best combo times 50.
    std::uint32_t bonusSandDollars() const override;
    void update(float step) override;
    void render(video::Canvas& canvas) override;
    bool handleEvent(const framework::Event& event) override;

    // ---- reading -----------------------------------------------------------------------------
    // "pickupWeights" when present: the table emptied, then each named kind
    // with its whole weight (0 left out).
    void readPickupWeights(const bang::Dictionary& levelDictionary);
    // A loaded shot (radius 0.5) and a next shot (radius 0 growing to 0.25),
    // each of a random colour in play; the castle at the first track's end.
    void makeStartingShots();

    // ---- play ----------------------------------------------------------------------------------
    float stateTime() const { return m_stateTime; }
    // The point where the camera's ray through the window point meets the
    // water plane y = 0.
    math::Vector3D screenToWater(const math::Vector2D& screenPoint);
    math::Vector2D worldToScreen(const math::Vector3D& point) { return m_camera.project(point); }
    const math::Vector3D& aimDirection() const { return m_aimDirection; }
    float aimAngle() const { return m_aimAngle; }
    void updateAim();
    // A chain bubble carrying a pickup popped.
    std::int32_t activatePickup(Bubble* bubble, std::int32_t kind, std::int32_t color, const math::Vector3D& position);
    // Carries out the pending pickup (a colour bomb needs the bubble).
    void applyPickup(Bubble* bubble);
    std::int32_t pendingPickup() const { return m_pendingPickup; }
    float slowRollTime() const { return m_slowRollTime; }
    std::uint32_t showerShotsLeft() const { return m_showerShotsLeft; }
    void onMatch(const math::Vector2D& screenPosition, std::uint32_t matchedCount, std::uint32_t comboCount);
    void setLoadedShot(Ammo* shot);
    void setNextShot(Ammo* shot);
    // The loaded shot flies on among the fired ones; a new missile is loaded.
    void fireMissile();
    // The rainbow-missile mode: the player has passed a level of this game
    // and "rainbowMissileMode" is on.
    bool superchargerEnabled() const;
    bool superchargerReady() const;
    // The two shots put aside for two missiles, and back.
    void superchargerActivated();
    void superchargerDeactivated();
    Supercharger& supercharger() { return m_supercharger; }
    Ammo* stashedLoadedShot() const { return m_stashedLoadedShot.get(); }
    const container::Vector<Penguin*>& penguins() const { return m_penguins; }
    const container::Vector<Whirlwind*>& whirlwinds() const { return m_whirlwinds; }
    void swapShots();
    bool isInDanger() const;
    std::int32_t chooseShotColor();
    void matchFirstChainColor(Chain& chain);
    bool firstPufferHit(const math::Capsule& capsule, std::uint32_t& outTrack, std::uint32_t& outChain,
                        math::Vector3D& outPosition);
    bool firstBubbleHit(const math::Capsule& capsule, std::uint32_t& outTrack, std::uint32_t& outChain,
                        std::uint32_t& outBubble);
    const container::Vector<Ammo*>& firedShots() const { return m_firedShots; }
    // The tutorial hints of the first level.
    void setHintsEnabled(bool enabled) { m_hintsEnabled = enabled; }
    bool hintsEnabled() const { return m_hintsEnabled; }
    void showIntroCastle();
    void showIntroPuffer(Chain& chain);
    void showMatchThree();
    void showMatchMade(const math::Vector2D& screenPosition);
    void hideHint();
    bool introPufferShown() const { return m_introPufferShown; }
    bool matchThreeShown() const { return m_matchThreeShown; }
    bool matchMadeShown() const { return m_matchMadeShown; }
    bool mayShoot() const { return !m_hintsEnabled || m_matchThreeShown; }
    bool maySwap() const { return mayShoot(); }
    float timeSinceShot() const { return m_timeSinceShot; }

    // ---- what the chains and tracks ask --------------------------------------------------------
    std::int32_t state() const { return m_state; }
    void setState(std::int32_t state);
    std::uint32_t numColors() const { return m_numColors; }
    float pushSpeed() const { return m_pushSpeed; }
    float rollFactor() const { return m_rollFactor; }
    std::uint32_t combosPerChain() const { return m_combosPerChain; }
    float chainSpawnDelay() const { return m_chainSpawnDelay; }
    std::int32_t bestCombo() const { return m_bestCombo; }
    // Also the level-complete page's biggest combo.
    void setBestCombo(std::int32_t combo);
    // No puffer pushes while it runs down.
    void setStopTime(float seconds) { m_stopTime = seconds; }
    float stopTime() const { return m_stopTime; }
    bool hasPickups() const { return !m_pickupWeights.empty(); }
    std::int32_t choosePickup() const;
    const minigame::WeightedTable<std::int32_t>& pickupWeights() const { return m_pickupWeights; }
    const math::FloatRange& fadeoutScreenY() const { return m_fadeoutScreenY; }
    std::uint32_t trackCount() const { return m_tracks.size(); }
    Track& track(std::uint32_t index) { return *m_tracks.get(index); }
    std::uint32_t objectCount() const { return m_objects.size(); }
    Object& object(std::uint32_t index) { return *m_objects.get(index); }
    Castle* castle() const { return m_castle.get(); }
    Ammo* loadedShot() const { return m_loadedShot.get(); }
    Ammo* nextShot() const { return m_nextShot.get(); }
    // The loaded shot when it is a bubble shot.
    AmmoBubble* loadedBubbleShot() const;
    water::Waves* waves() const { return m_waves.get(); }
    Symbol wavesName() const { return m_wavesName; }
    bool showCaustics() const { return m_showCaustics; }
    const video::Scene3D& scene() const { return m_scene; }
    const video::Caustics& caustics() const { return m_caustics; }
    Symbol background() const { return m_background; }
    std::int32_t waterBlend() const { return m_waterBlend; }

    // The level owns them from now on.
    void addSurfaceEffect(SurfaceEffect* effect) { m_surfaceEffects.put(effect); }
    void addDepletedPuffer(PufferDepleted* puffer) { m_depletedPuffers.put(puffer); }
    void addPellet(Pellet* pellet) { m_pellets.put(pellet); }
    const container::Vector<SurfaceEffect*>& surfaceEffects() const { return m_surfaceEffects; }
    const container::Vector<PufferDepleted*>& depletedPuffers() const { return m_depletedPuffers; }
    const container::Vector<Pellet*>& pellets() const { return m_pellets; }

    // The frame's drawing passes (borrowed until the frame is drawn).
    void addToUnderwaterPass(video::Renderable3D* item);
    void addToDefaultPass(video::Renderable3D* item);
    void addToSurfacePass(video::Renderable3D* item);
    void addToCeilingPass(video::Renderable3D* item);
    void addToReflectionPass(video::Renderable3D* item);
    // The water surface: a rectangle on the water plane under the window
    // from its bottom to "waterScreenY", the far side's width.
    void waterQuad(Quad3D& quad);
    const video::Renderable3DList& underwaterPass() const { return m_underwaterPass; }
    const video::Renderable3DList& defaultPass() const { return m_defaultPass; }
    const video::Renderable3DList& surfacePass() const { return m_surfacePass; }
    // The window's white flash of a stopRoll pickup.
    const video::Flash& flash() const { return m_flash; }

private:
    void deleteTracks();
    void deleteObjects();
    void readCastle(const bang::Dictionary& levelDictionary);
    void readWaves(const bang::Dictionary& levelDictionary);
    void clearPasses();
    void revealStep(float step);
    void playStep(float step);
    void showerStep(float step);
    void cycleShots(float step);
    std::uint32_t nearestTrack(bool withChains, bool withoutPenguin) const;
    void renderLauncher(video::Canvas& canvas);
    void renderDebugGrid(video::Canvas& canvas);
    void fillPasses();

    std::int32_t m_state = 6;
    float m_stateTime = 0.0f;
    video::Camera m_camera;
    float m_cameraPitch = 42.5f;
    Symbol m_background;
    container::Vector<Track*> m_tracks;
    container::Vector<Object*> m_objects;
    container::Vector<Pellet*> m_pellets;
    container::Vector<PufferDepleted*> m_depletedPuffers;
    std::uint32_t m_numColors = 7;
    float m_pushSpeed = 2.0f;
    float m_rollFactor = 1.0f;
    video::Scene3D m_scene;
    Color m_horizonColor;
    std::uint32_t m_combosPerChain = 4;
    std::unique_ptr<Ammo> m_loadedShot;
    std::unique_ptr<Ammo> m_nextShot;
    float m_furthestGameElement = 0.0f;
    video::Renderable3DList m_defaultPass;
    video::Renderable3DList m_underwaterPass;
    video::Renderable3DList m_surfacePass;
    video::Renderable3DList m_ceilingPass;
    video::Renderable3DList m_reflectionPass;
    container::Vector<SurfaceEffect*> m_surfaceEffects;
    std::int32_t m_bestCombo = 0;
    Color m_waterColor;
    float m_waterScreenY = 600.0f;
    Symbol m_waterTexture;
    float m_waterTiles = 1.0f;
    std::int32_t m_waterBlend = 1;
    video::Caustics m_caustics;
    bool m_showCaustics = true;
    std::unique_ptr<Castle> m_castle;
    Symbol m_wavesName = Symbol(u"none");
    std::unique_ptr<water::Waves> m_waves;
    minigame::WeightedTable<std::int32_t> m_pickupWeights;
    float m_stopTime = 0.0f;
    math::FloatRange m_fadeoutScreenY = math::FloatRange(550.0f, 600.0f);
    float m_chainSpawnDelay = 33.0f;
    math::Vector3D m_aimDirection;
    float m_aimAngle = 0.0f;
    float m_timeSinceShot = 0.0f;
    float m_slowRollTime = 0.0f;
    bool m_matchFirstChain = true;
    bool m_hintsEnabled = false;
    bool m_introPufferShown = false;
    bool m_matchThreeShown = false;
    bool m_matchMadeShown = false;
    std::int32_t m_pendingPickup = 0;
    math::Vector3D m_pendingPickupPosition;
    std::uint32_t m_showerShotsLeft = 0;
    float m_showerTimer = 0.0f;
    container::Vector<Ammo*> m_firedShots;
    video::Flash m_flash;
    Supercharger m_supercharger;
    std::unique_ptr<Ammo> m_stashedLoadedShot;
    std::unique_ptr<Ammo> m_stashedNextShot;
    container::Vector<Penguin*> m_penguins;
    container::Vector<Whirlwind*> m_whirlwinds;
};

// The reveal effects' timer, one for the whole program; tests put it back.
void resetRevealTimer();
float revealTimer();

}  // namespace pufferPopper
