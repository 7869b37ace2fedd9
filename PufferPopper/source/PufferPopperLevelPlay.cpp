// The normal level's play: states, the reveal, input and aim, the shots in
// the launcher, pickups, the shower and the tutorial hints.
#include <cmath>
#include <vector>

#include "PufferPopper/source/Ammo.h"
#include "PufferPopper/source/Castle.h"
#include "PufferPopper/source/Chain.h"
#include "PufferPopper/source/Object.h"
#include "PufferPopper/source/Path.h"
#include "PufferPopper/source/Pickups.h"
#include "PufferPopper/source/Puffer.h"
#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "PufferPopper/source/PufferPopperTrack.h"
#include "PufferPopper/source/SurfaceEffect.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "math/Plane.h"
#include "math/Random.h"
#include "math/Segment.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/Canvas.h"

namespace pufferPopper {

namespace {

// A function-local static, so there is one timer for the whole program rather than one per level;
// revealStep counts it down, and resetRevealTimer and revealTimer write and read it.
float& sharedRevealTimer() {
    static float timer = 0.0f;
    return timer;
}

Color revealColor(std::uint32_t trackIndex) {
    static const float HUES[3] = {180.0f, 305.0f, 64.0f};
    // Tracks 0 and 1 each get their own hue, and every track from index 2 on shares the third one.
    // For example, track 5 clamps to HUES[2], which is 64. The colour has full saturation and
    // value and is opaque.
    return Color::fromHSVA(HUES[trackIndex < 2 ? trackIndex : 2], 1.0f, 1.0f, 1.0f);
}

// Updates each item, deleting those that are then finished (or done); the
// others keep their order.
template <class T, class Finished>
void updateAndPrune(container::Vector<T*>& items, float step, Finished finished) {
    // The index only advances when an item is kept, because removeAt shifts the later items down
    // one place. The removed pointer is deleted, so the vector owns its items.
    for (unsigned i = 0; i < items.size();) {
        T* item = items.get(i);
        item->update(step);
        if (finished(*item)) {
            delete items.removeAt(i);
            continue;
        }
        ++i;
    }
}

// The supercharger meter's place, the arguments of its procedures.
std::vector<bang::Token> meterPlace() { return {bang::Token(400.0f), bang::Token(565.0f)}; }

}  // namespace

void resetRevealTimer() { sharedRevealTimer() = 0.0f; }

float revealTimer() { return sharedRevealTimer(); }

math::Vector3D Level::screenToWater(const math::Vector2D& screenPoint) {
    // The camera gives a segment through the window point. Solving start.y + along * rise = 0
    // finds where it crosses y = 0, and along may fall outside 0..1, extending the line past the
    // segment. For example, start.y 10 and end.y -10 give rise -20 and along 0.5, the midpoint. A
    // flat segment (rise 0) never crosses the plane, so its start is simply dropped onto it.
    math::Vector3D start, end;
    m_camera.screenToSegment(screenPoint, start, end);
    const float rise = end.y - start.y;
    if (rise == 0.0f) return math::Vector3D(start.x, 0.0f, start.z);
    const float along = -start.y / rise;
    return start + math::scaled(end - start, along);
}

void Level::setState(std::int32_t state) {
    static const Symbol LEVEL_FAILING(u"levelFailing");
    static const Symbol LEVEL_COMPLETING(u"levelCompleting");
    static const Symbol COLLAPSE(u"collapse");
    static const Symbol CELEBRATE(u"celebrate");
    // Setting the current state again does nothing, so the scripts and castle behaviours below
    // fire once per change and the state timer is not restarted.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    // Only the failing (2) and completing (4) states start a script and set a castle behaviour;
    // the castle is optional.
    if (state == 2 || state == 4) {
        engine().scriptManager().spawnByName(state == 2 ? LEVEL_FAILING : LEVEL_COMPLETING);
        if (m_castle) m_castle->setBehavior(state == 2 ? COLLAPSE : CELEBRATE);
    }
}

// ---- a frame ----------------------------------------------------------------------------------

void Level::update(float step) {
    static const Symbol DANGER(u"danger");
    static const Symbol DEFAULT(u"default");
    // The state time grows before the switch, so the 2 s and 3 s limits below include this step.
    m_stateTime += step;
    // States 1, 4 and 5 keep the play running, so chains, shots and effects go on moving during
    // the completing state and after completion.
    switch (m_state) {
        case 0: revealStep(step); break;
        case 1:
        case 4:
        case 5:
            playStep(step);
            if (m_state == 1) {
                // finished starts true, so a level with no tracks goes straight to state 4.
                // Completion is tested before loss, so a frame where both hold completes the
                // level.
                bool finished = true;
                bool lost = false;
                for (Track* track : m_tracks) {
                    finished = finished && track->isFinished();
                    lost = lost || track->hasLost();
                }
                if (finished) {
                    setState(4);
                } else if (lost) {
                    setState(2);
                }
            } else if (m_state == 4 && m_stateTime > 3.0f) {
                setState(5);
            }
            break;
        // While failing or failed, only each track's losing update runs; objects, shots and
        // pellets are no longer updated here.
        case 2:
        case 3:
            for (Track* track : m_tracks) track->updateLosing(step);
            if (m_state == 2 && m_stateTime > 3.0f) setState(3);
            break;
        default: break;
    }
    // Danger versus default is only chosen while playing, so the collapse or celebrate set by
    // setState stays in the other states.
    if (m_state == 1 && m_castle) m_castle->setBehavior(isInDanger() ? DANGER : DEFAULT);
    // These run in every state, including the initial state 6, which the switch leaves alone.
    if (m_castle) m_castle->update(step);
    m_scene.update(step);
    m_caustics.advance(step);
    if (m_waves) m_waves->update(step);
    m_flash.update(step);
}

void Level::revealStep(float step) {
    static const Symbol SOURCE_EFFECTS(u"pathRevealSourceEffects");
    static const Symbol PATH_EFFECTS(u"pathRevealEffects");
    static const Symbol COLOR(u"color");
    // After 2 s each path's start gets a source effect in its track's colour, and play begins.
    if (m_stateTime > 2.0f) {
        for (std::uint32_t i = 0; i < m_tracks.size(); ++i) {
            Path* path = m_tracks.get(i)->path();
            if (!path) continue;
            bang::Dictionary extra;
            extra.insert(COLOR, revealColor(i).toArray());
            engine().callScriptAtWorldPositionWith(SOURCE_EFFECTS, path->startPoint(), true, extra);
        }
        setState(1);
        return;
    }
    float& timer = sharedRevealTimer();
    timer -= step;
    // The timer is reset to 0.01 rather than increased by it, so at most one burst of effects
    // happens per frame whatever the step. Because the timer is shared, a new level may start
    // mid-interval. A fresh timer of 0 fires on the first frame.
    if (timer <= 0.0f) {
        timer = 0.01f;
        for (std::uint32_t i = 0; i < m_tracks.size(); ++i) {
            Path* path = m_tracks.get(i)->path();
            if (!path) continue;
            bang::Dictionary extra;
            extra.insert(COLOR, revealColor(i).toArray());
            // The effect point walks from the path's end to its start over the 2 s. For example,
            // at stateTime 0.5 on a path of length 40 the distance is (1 - 0.25) * 40 = 30.
            const float distance = (1.0f - m_stateTime / 2.0f) * path->length();
            engine().callScriptAtWorldPositionWith(PATH_EFFECTS, path->pointAt(distance), true, extra);
        }
    }
    // During the reveal the aim, layers, objects, both shots and the meter keep updating, but the
    // tracks do not, so the chains are still.
    updateAim();
    updateLayers(step);
    for (Object* object : m_objects) object->update(step);
    if (m_loadedShot) m_loadedShot->update(step);
    if (m_nextShot) m_nextShot->update(step);
    if (superchargerEnabled()) m_supercharger.update(step);
}

void Level::playStep(float step) {
    m_timeSinceShot += step;
    // The roll factor eases towards its target at 2 per second. With slowRollScale 0.5 and a step
    // of 0.1 it goes 1, 0.8, 0.6, 0.5. A running stop time forces it to 0, and once the stop time
    // is over the factor climbs back from 0.
    float target = 1.0f;
    if (m_slowRollTime > 0.0f) {
        m_slowRollTime = std::fmax(0.0f, m_slowRollTime - step);
        target = options().slowRollScale;
    }
    if (m_rollFactor < target) {
        m_rollFactor = std::fmin(target, m_rollFactor + 2.0f * step);
    } else {
        m_rollFactor = std::fmax(target, m_rollFactor - 2.0f * step);
    }
    if (m_stopTime > 0.0f) {
        m_stopTime = std::fmax(0.0f, m_stopTime - step);
        m_rollFactor = 0.0f;
    }
    // The shower runs before the pellet update, so a pellet made this frame is updated in the same
    // frame.
    showerStep(step);
    for (Track* track : m_tracks) track->update(step);
    for (Object* object : m_objects) object->update(step);
    updateAndPrune(m_pellets, step, [](const Pellet& pellet) { return pellet.isFinished(); });
    updateAndPrune(m_penguins, step, [](const Penguin& penguin) { return penguin.isDone(); });
    updateAndPrune(m_whirlwinds, step, [](const Whirlwind& whirlwind) { return whirlwind.isDone(); });
    updateAndPrune(m_depletedPuffers, step, [](const PufferDepleted& puffer) { return puffer.isFinished(); });
    updateAndPrune(m_surfaceEffects, step, [](const SurfaceEffect& effect) { return effect.isDone(); });
    updateLayers(step);
    updateAim();
    updateAndPrune(m_firedShots, step, [](const Ammo& shot) { return shot.state() == Ammo::FINISHED; });
    // In minigun mode, holding the left button keeps firing missiles whenever the meter allows,
    // without needing click events.
    if (superchargerReady() && options().rainbowMissileMinigun && m_supercharger.mayFire() &&
        framework::Input::exists() && framework::Input::instance()->isButtonDown(framework::MOUSE_BUTTON_LEFT)) {
        fireMissile();
        m_supercharger.startCooldown();
    }
    // cycleShots updates the loaded shot itself. The next shot is updated afterwards, so a freshly
    // made next shot gets its first update in the frame it appears.
    cycleShots(step);
    if (m_nextShot) m_nextShot->update(step);
    if (superchargerEnabled()) m_supercharger.update(step);
}

void Level::cycleShots(float step) {
    if (!m_loadedShot) return;
    m_loadedShot->update(step);
    // Nothing changes until the loaded shot has finished.
    if (m_loadedShot->state() != Ammo::FINISHED) return;
    // A pickup left pending is applied instead of advancing. Bomb, spread and starfish then load
    // their own shot; other kinds leave the finished shot, and the next frame advances it as
    // usual.
    if (m_pendingPickup != PICKUP_NONE) {
        applyPickup(nullptr);
        return;
    }
    // The next shot moves up to loaded. A new next bubble then starts at radius 0 and grows to
    // NEXT_SHOT_RADIUS.
    m_loadedShot = std::move(m_nextShot);
    if (m_loadedShot) m_loadedShot->setState(Ammo::LOADED);
    Bubble next;
    next.setColor(chooseShotColor());
    next.setRadius(0.0f);
    next.setTargetRadius(NEXT_SHOT_RADIUS);
    m_nextShot = std::make_unique<AmmoBubble>(next);
    m_nextShot->setState(Ammo::WAITING);
}

void Level::showerStep(float step) {
    // With no shots left the timer is zeroed, so a later shower waits its full first delay.
    if (m_showerShotsLeft == 0) {
        m_showerTimer = 0.0f;
        return;
    }
    m_showerTimer -= step;
    if (m_showerTimer > 0.0f) return;
    // The delay is added rather than assigned, so time left over from a long step carries into the
    // next interval, yet at most one pellet falls per frame.
    m_showerTimer += options().showerDelay;
    // The shot is counted even when no pellet can be placed (no tracks, or a chosen track without
    // a path).
    --m_showerShotsLeft;
    if (m_tracks.isEmpty()) return;
    container::Vector<Track*> candidates;
    for (Track* track : m_tracks)
        if (track->chainCount() > 0) candidates.put(track);
    // Tracks with chains are preferred; if none has any, track 0 is used.
    if (candidates.isEmpty()) candidates.put(m_tracks.get(0));
    Track* chosen = candidates.get(static_cast<std::uint32_t>(math::randomInt(0, static_cast<int>(candidates.size()) - 1)));
    if (!chosen->path()) return;
    // The pellet lands somewhere between 10% and 90% along the path and starts 8 units off in x
    // and y from its target.
    const math::Vector3D target = chosen->path()->pointAt(math::randomFloat(0.1f, 0.9f) * chosen->path()->length());
    auto* pellet = new Pellet();
    pellet->setPosition(target + math::Vector3D(8.0f, 8.0f, 0.0f));
    pellet->setTarget(target);
    m_pellets.put(pellet);
}

// ---- input and aim ----------------------------------------------------------------------------

bool Level::handleEvent(const framework::Event& event) {
    // Only mouse-button-down events are handled. Outside play they are consumed but ignored.
    if (event.kind() != framework::Event::MOUSE_BUTTON_DOWN) return false;
    if (m_state != 1) return true;
    // A normal shot or swap needs a loaded shot that is sitting in the launcher, not one already
    // flying.
    const bool ready = m_loadedShot && m_loadedShot->state() == Ammo::LOADED;
    if (event.button() == framework::MOUSE_BUTTON_LEFT) {
        // An active meter's missile takes priority over the normal shot and does not need the
        // loaded shot to be ready.
        if (superchargerReady() && m_supercharger.mayFire()) {
            fireMissile();
            m_supercharger.startCooldown();
        } else if (ready && mayShoot()) {
            m_loadedShot->fire();
            m_timeSinceShot = 0.0f;
            hideHint();
        }
    } else if (event.button() == framework::MOUSE_BUTTON_RIGHT) {
        if (ready && maySwap()) {
            swapShots();
            m_timeSinceShot = 0.0f;
        }
    }
    return true;
}

void Level::updateAim() {
    // Aim only follows the cursor during the reveal and play, so it freezes once the level fails
    // or completes.
    if (m_state != 0 && m_state != 1) return;
    const math::Vector2D cursor =
        framework::Input::exists() ? framework::Input::instance()->cursorPosition() : launchScreenPosition();
    const math::Vector3D origin = screenToWater(launchScreenPosition());
    math::Vector3D direction = screenToWater(cursor) - origin;
    const float length = direction.length();
    m_aimDirection = length > 0.0f ? math::scaled(direction, 1.0f / length) : math::Vector3D();
    // Up the screen is world -z, so v maps the aim to screen terms before measuring its angle from
    // straight up.
    const math::Vector2D v(m_aimDirection.x, -m_aimDirection.z);
    m_aimAngle = (v.x == 0.0f && v.y == 0.0f) ? 0.0f : v.angleTo(math::Vector2D(0.0f, 1.0f));
    // Angles between 80 and 280 degrees lie outside the fan and snap to the nearer limit: 100
    // becomes 80 and 200 becomes 280. The direction is then rebuilt from the rotated up vector.
    if (m_aimAngle > 80.0f && m_aimAngle < 280.0f) {
        m_aimAngle = m_aimAngle < 180.0f ? 80.0f : 280.0f;
        math::Vector2D w(0.0f, 1.0f);
        w.rotate(m_aimAngle);
        m_aimDirection = math::Vector3D(w.x, 0.0f, -w.y);
    }
}

// Null when there is no loaded shot or it is another kind of shot.
AmmoBubble* Level::loadedBubbleShot() const { return dynamic_cast<AmmoBubble*>(m_loadedShot.get()); }

void Level::fireMissile() {
    if (m_loadedShot) {
        m_loadedShot->fire();
        // Ownership passes to the fired list, which playStep updates and deletes from once each
        // shot has finished.
        m_firedShots.put(m_loadedShot.release());
    }
    m_timeSinceShot = 0.0f;
    // A missile is loaded even when no shot was loaded before.
    setLoadedShot(new AmmoRainbowMissile());
}

void Level::setLoadedShot(Ammo* shot) {
    // reset deletes whatever shot was there before.
    m_loadedShot.reset(shot);
    if (shot) shot->setState(Ammo::LOADED);
}

void Level::setNextShot(Ammo* shot) {
    m_nextShot.reset(shot);
    if (shot) shot->setState(Ammo::WAITING);
}

void Level::swapShots() {
    // This also works when either slot is empty; only a shot that is present gets a state set.
    std::swap(m_loadedShot, m_nextShot);
    if (m_loadedShot) m_loadedShot->setState(Ammo::LOADED);
    if (m_nextShot) m_nextShot->setState(Ammo::WAITING);
}

// ---- colours, danger and hits -----------------------------------------------------------------

bool Level::isInDanger() const {
    for (Track* track : m_tracks)
        if (track->chainCount() > 0 && track->remainingDistance() < options().dangerDistance) return true;
    return false;
}

std::uint32_t Level::nearestTrack(bool withChains, bool withoutPenguin) const {
    // Ties keep the first track found. When no track passes the filters, the result stays 0, so
    // callers may get track 0 even if it does not match.
    std::uint32_t best = 0;
    bool found = false;
    float least = 0.0f;
    for (std::uint32_t i = 0; i < m_tracks.size(); ++i) {
        Track* track = m_tracks.get(i);
        if (withChains && track->chainCount() == 0) continue;
        if (withoutPenguin) {
            bool ridden = false;
            for (const Penguin* penguin : m_penguins) ridden = ridden || &penguin->track() == track;
            if (ridden) continue;
        }
        const float remaining = track->remainingDistance();
        if (!found || remaining < least) {
            found = true;
            least = remaining;
            best = i;
        }
    }
    return best;
}

std::int32_t Level::chooseShotColor() {
    const std::int32_t colors = static_cast<std::int32_t>(m_numColors);
    // Half the time when in danger, the colour is copied from a random bubble of the first chain
    // on the nearest track with chains. isInDanger is false without tracks, so the get is never
    // made on an empty vector.
    if (isInDanger() && math::randomFloat(0.0f, 1.0f) >= 0.5f) {
        Track* track = m_tracks.get(nearestTrack(true, false));
        // Rechecked because nearestTrack may fall back to a track without chains.
        if (track->chainCount() > 0) {
            Chain& chain = track->chain(0);
            if (chain.bubbleCount() > 0)
                return chain.bubbleAt(static_cast<std::uint32_t>(
                                          math::randomInt(0, static_cast<int>(chain.bubbleCount()) - 1)))
                    .color();
        }
    }
    return randomBelow(colors);
}

void Level::matchFirstChainColor(Chain& chain) {
    // This happens at most once per level; the flag clears even when the loaded shot is not a
    // bubble shot.
    if (!m_matchFirstChain) return;
    if (AmmoBubble* shot = loadedBubbleShot()) shot->bubble().setColor(chain.mostCommonColor());
    m_matchFirstChain = false;
}

bool Level::firstPufferHit(const math::Capsule& capsule, std::uint32_t& outTrack, std::uint32_t& outChain,
                           math::Vector3D& outPosition) {
    bool found = false;
    float best = 0.0f;
    for (std::uint32_t t = 0; t < m_tracks.size(); ++t) {
        std::uint32_t chain = 0;
        math::Vector3D contact, puffer;
        if (!m_tracks.get(t)->hitPuffer(capsule, chain, contact, puffer)) continue;
        // Squared distances compare the same way as plain ones. The output arguments are only
        // written when a hit is found.
        const float fromStart = (puffer - capsule.start).lengthSquared();
        if (!found || fromStart < best) {
            found = true;
            best = fromStart;
            outTrack = t;
            outChain = chain;
            outPosition = puffer;
        }
    }
    return found;
}

bool Level::firstBubbleHit(const math::Capsule& capsule, std::uint32_t& outTrack, std::uint32_t& outChain,
                           std::uint32_t& outBubble) {
    bool found = false;
    float best = 0.0f;
    for (std::uint32_t t = 0; t < m_tracks.size(); ++t) {
        std::uint32_t chain = 0, bubble = 0;
        math::Vector3D contact;
        if (!m_tracks.get(t)->hitBubble(capsule, chain, bubble, contact)) continue;
        // Bubbles are ranked by the contact point, not by the bubble's centre.
        const float fromStart = (contact - capsule.start).lengthSquared();
        if (!found || fromStart < best) {
            found = true;
            best = fromStart;
            outTrack = t;
            outChain = chain;
            outBubble = bubble;
        }
    }
    return found;
}

// ---- pickups ----------------------------------------------------------------------------------

std::int32_t Level::activatePickup(Bubble* bubble, std::int32_t kind, std::int32_t, const math::Vector3D& position) {
    static const Symbol PICKUP(u"pickup");
    static const Symbol X(u"x");
    static const Symbol Y(u"y");
    static const Symbol NAME(u"name");
    // The kind and position are recorded first. Without a loaded shot sitting in the launcher the
    // pickup is dropped.
    m_pendingPickup = kind;
    m_pendingPickupPosition = position;
    if (!m_loadedShot || m_loadedShot->state() != Ammo::LOADED) {
        m_pendingPickup = PICKUP_NONE;
        return 0;
    }
    // Outside play the pickup stays pending, and cycleShots applies it once the loaded shot
    // finishes.
    if (m_state != 1) return 0;
    const math::Vector2D screen = worldToScreen(position);
    // The "pickup" procedure receives one dictionary holding the screen x, the screen y and the
    // pickup's name.
    bang::Dictionary arguments;
    arguments.insert(X, bang::Token(screen.x));
    arguments.insert(Y, bang::Token(screen.y));
    arguments.insert(NAME, bang::Token(pickupName(kind)));
    const bang::Token argument(arguments);
    engine().runProcedureWith(PICKUP, {argument});
    applyPickup(bubble);
    return 0;
}

void Level::applyPickup(Bubble* bubble) {
    static const Symbol COLOR_BOMB_EFFECTS(u"colorBombEffects");
    static const Symbol FREEZE_EFFECTS(u"freezeEffects");
    static const Symbol SHOWER_EFFECTS(u"showerEffects");
    const std::int32_t kind = m_pendingPickup;
    // The pending kind is cleared before acting, so a second call does nothing.
    m_pendingPickup = PICKUP_NONE;
    const Options& tunables = options();
    switch (kind) {
        case PICKUP_BOMB: setLoadedShot(new AmmoAreaBomb()); break;
        case PICKUP_SPREAD: setLoadedShot(new AmmoSpread()); break;
        case PICKUP_STARFISH: setLoadedShot(new AmmoStarfish()); break;
        case PICKUP_COLOR_BOMB: {
            // A colour bomb needs the popped bubble's colour, so when applied from cycleShots
            // (with null) it does nothing.
            if (!bubble) break;
            const std::int32_t color = bubble->color();
            engine().callScriptAtWorldPosition(COLOR_BOMB_EFFECTS, bubble->position(), true);
            for (Track* track : m_tracks)
                for (std::uint32_t c = 0; c < track->chainCount(); ++c) {
                    Chain& chain = track->chain(c);
                    for (std::uint32_t b = 0; b < chain.bubbleCount(); ++b) {
                        Bubble& other = chain.bubbleAt(b);
                        // Every unpopped bubble of that colour on every chain of every track pops,
                        // not just the bubbles of the hit chain.
                        if (other.color() == color && !other.isPopped()) other.pop();
                    }
                }
            break;
        }
        case PICKUP_STOP_ROLL:
            for (Track* track : m_tracks)
                for (std::uint32_t c = 0; c < track->chainCount(); ++c) track->chain(c).freeze(tunables.stopRollDuration);
            m_flash.start(1.0f, Color(1.0f, 1.0f, 1.0f, 1.0f), Color(1.0f, 1.0f, 1.0f, 0.0f));
            engine().runProcedureWith(FREEZE_EFFECTS);
            break;
        case PICKUP_PENGUIN:
            // The penguin rides the nearest track that has no penguin yet; if every track has one,
            // nearestTrack falls back to track 0.
            if (!m_tracks.isEmpty()) m_penguins.put(new Penguin(*m_tracks.get(nearestTrack(false, true))));
            break;
        case PICKUP_WHIRLWIND: {
            static const Symbol WHIRLWIND_EFFECTS(u"whirlwindEffects");
            auto* whirlwind = new Whirlwind();
            whirlwind->setPosition(m_pendingPickupPosition);
            m_whirlwinds.put(whirlwind);
            engine().callScriptAtWorldPosition(WHIRLWIND_EFFECTS, m_pendingPickupPosition, true);
            break;
        }
        // playStep counts this time down and eases the roll factor towards slowRollScale while it
        // lasts.
        case PICKUP_SLOW_ROLL: m_slowRollTime = tunables.slowRollDuration; break;
        case PICKUP_SHOWER:
            m_showerShotsLeft = tunables.shotsPerShower;
            // The first pellet waits one full showerDelay.
            m_showerTimer = tunables.showerDelay;
            engine().runProcedureWith(SHOWER_EFFECTS);
            break;
        default: break;
    }
}

void Level::onMatch(const math::Vector2D& screenPosition, std::uint32_t matched, std::uint32_t combo) {
    if (superchargerEnabled() && !m_supercharger.isActive())
        m_supercharger.addCharge(static_cast<float>(matched) * static_cast<float>(combo + 1) * 0.5f);
    showMatchMade(screenPosition);
}

// ---- the supercharger -------------------------------------------------------------------------

bool Level::superchargerEnabled() const {
    if (!options().rainbowMissileMode) return false;
    user::Profile* profile = user::UserManager::currentProfile();
    // Needs a current profile whose level for this game is not 0.
    return profile && profile->gameLevel(engine().name()) != 0;
}

bool Level::superchargerReady() const { return superchargerEnabled() && m_supercharger.isActive(); }

void Level::superchargerActivated() {
    static const Symbol ACTIVATED(u"superchargerActivated");
    // A shot in flight is moved to the fired list and replaced by a full-size bubble of a random
    // colour, so the stash never keeps a flying shot.
    if (m_loadedShot && m_loadedShot->state() == Ammo::FLYING) {
        m_firedShots.put(m_loadedShot.release());
        Bubble bubble;
        bubble.setColor(randomBelow(static_cast<std::int32_t>(m_numColors)));
        bubble.setRadius(BUBBLE_RADIUS);
        bubble.setTargetRadius(BUBBLE_RADIUS);
        setLoadedShot(new AmmoBubble(bubble));
    }
    // The two shots are put aside while two missiles take their places; superchargerDeactivated
    // restores them.
    m_stashedLoadedShot = std::move(m_loadedShot);
    m_stashedNextShot = std::move(m_nextShot);
    setLoadedShot(new AmmoRainbowMissile());
    setNextShot(new AmmoRainbowMissile());
    engine().runProcedureWith(ACTIVATED, meterPlace());
}

void Level::superchargerDeactivated() {
    static const Symbol DEACTIVATED(u"superchargerDeactivated");
    // Without shots put aside (no mode ran) the launcher keeps what it has.
    if (m_stashedLoadedShot) m_loadedShot = std::move(m_stashedLoadedShot);
    if (m_stashedNextShot) m_nextShot = std::move(m_stashedNextShot);
    // The deactivation script only runs while the engine's state is 0.
    if (engine().state() != 0) return;
    engine().runProcedureWith(DEACTIVATED, meterPlace());
}

void Level::renderLauncher(video::Canvas& canvas) {
    static const Symbol LAUNCHER(u"crabLaunchBubble");
    KorveldDatabase* database = db();
    if (!database) return;
    if (animation::Skeleton* launcher = database->skeletonManager()->skeleton(LAUNCHER)) {
        canvas.pushMatrix();
        canvas.translate(launchScreenPosition().x, launchScreenPosition().y, 0.0f);
        // The launcher turns with the aim angle and is posed by the time since the last shot. The
        // meter is drawn at the same place meterPlace gives its procedures.
        canvas.rotate(m_aimAngle, 0.0f, 0.0f, -1.0f);
        launcher->pose(m_timeSinceShot);
        launcher->render(canvas);
        canvas.popMatrix();
    }
    if (superchargerEnabled()) {
        canvas.pushMatrix();
        canvas.translate(400.0f, 565.0f, 0.0f);
        m_supercharger.draw(canvas);
        canvas.popMatrix();
    }
}

// ---- tutorial hints ---------------------------------------------------------------------------

void Level::showIntroCastle() {
    if (!m_hintsEnabled) return;
    // Unlike the other hints there is no shown flag, so this hint appears on every call.
    engine().showTutorialDisplay(Symbol(u"introCastle"), math::Vector2D(210.0f, 150.0f), math::Vector2D(400.0f, 350.0f));
}

void Level::showIntroPuffer(Chain& chain) {
    if (!m_hintsEnabled || m_introPufferShown) return;
    m_introPufferShown = true;
    const math::Vector2D p = worldToScreen(chain.pufferPosition());
    engine().showTutorialDisplay(Symbol(u"introPuffer"), p, p + math::Vector2D(0.0f, -200.0f));
}

void Level::showMatchThree() {
    if (!m_hintsEnabled || m_matchThreeShown) return;
    // With hints on, mayShoot and maySwap stay false until this hint has been shown.
    m_matchThreeShown = true;
    engine().showTutorialDisplay(Symbol(u"matchThree"), math::Vector2D(400.0f, 250.0f), math::Vector2D(400.0f, 250.0f));
}

void Level::showMatchMade(const math::Vector2D& screenPosition) {
    if (!m_hintsEnabled || m_matchMadeShown) return;
    m_matchMadeShown = true;
    engine().showTutorialDisplay(Symbol(u"matchMade"), screenPosition, screenPosition + math::Vector2D(-100.0f, -100.0f));
}

void Level::hideHint() {
    // Only hides the display when hints are enabled; otherwise it does nothing.
    if (m_hintsEnabled) engine().hideTutorialDisplay();
}

}  // namespace pufferPopper
