// Every level the game data lists, played in process on the project's data
// folder as the game loads it (loaded once for them all), each entered from
// the level map "pufferPopperMap" and played through the game's input by a
// scripted player: in the normal levels it aims (the mouse moves there, then
// a left click) at a chain bubble of the loaded shot's colour that a shot
// reaches, swaps the shots (a right click) when none does, breaks a wreck
// standing in the water while no chain is near the castle, fires rainbow
// missiles when the meter is full and reads every hint for ten seconds of
// game time before a click closes it; in the challenge it holds the button
// over the puffers so that the crab's bubbles pop them. Each level ends in
// its complete page; one more visit to the challenge leaves the puffers
// alone and ends in its failed page. On the way the test looks, frame by
// frame, at what the player meets: the hints that hold the game still, the
// wreck that changes state when shots hit it and lets one through, the
// crumbs along the tracks, the bubbles rising from a track, every effect the
// scripts lay on the water, the frozen chains, the treasure and the waves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PufferPopper/PufferPopperRoadTesting.h"
#include "PufferPopper/source/Ammo.h"
#include "PufferPopper/source/Bubble.h"
#include "PufferPopper/source/Chain.h"
#include "PufferPopper/source/ChallengeLevel.h"
#include "PufferPopper/source/ChallengePuffer.h"
#include "PufferPopper/source/Object.h"
#include "PufferPopper/source/ObjectDefinition.h"
#include "PufferPopper/source/Path.h"
#include "PufferPopper/source/Puffer.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "PufferPopper/source/PufferPopperTrack.h"
#include "PufferPopper/source/SurfaceEffect.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "gui/game/Map.h"
#include "math/Capsule.h"
#include "math/Random.h"
#include "minigame/GameData.h"
#include "minigame/Tutorial.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "platform/Clock.h"
#include "sceneItems/SceneItemsTesting.h"
#include "support/LogProblems.h"
#include "texture/Texture.h"

namespace pufferpopper_levels_testing {

using pufferPopper::Level;

constexpr float STEP = 0.033f;
// A hint is read for ten seconds of game time.
constexpr int READING_FRAMES = 303;

// The procedures the game starts by name whose effects the levels show.
const char* const EVENTS[] = {"pathRevealEffects", "pathRevealSourceEffects", "match", "bubblePickupPop", "pickup",
                              "penguinSplash", "showerPelletSplash", "chainEmpty", "areaBomb", "spreadShot",
                              "starfishTailEffects", "rainbowMissileTailEffects"};

// ---- what the scripts asked of the builtins --------------------------------------------------

// A sound played or queued, sand dollars earned, a surface effect made: the
// procedure whose process asked and what it asked for.
struct Cue {
    std::string procedure;
    std::string what;
    float amount = 0.0f;
};

std::vector<Cue>& cues() {
    static std::vector<Cue> made;
    return made;
}

// Each surface effect a script made, with the procedure that made it.
struct MadeEffect {
    std::string procedure;
    pufferPopper::SurfaceEffect* effect = nullptr;
    float lifespan = -1.0f;
};

std::vector<MadeEffect>& madeEffects() {
    static std::vector<MadeEffect> made;
    return made;
}

// How many surface effects each procedure made.
std::map<std::string, unsigned>& effectMakers() {
    static std::map<std::string, unsigned> makers;
    return makers;
}

struct RealBuiltins {
    bang::BuiltinFunction surfaceEffect = nullptr;
    bang::BuiltinFunction play = nullptr;
    bang::BuiltinFunction queue = nullptr;
    bang::BuiltinFunction earnSandDollars = nullptr;
};

RealBuiltins& real() {
    static RealBuiltins builtins;
    return builtins;
}

// What a stopRoll pickup's "freezeEffects" found: every chain past its
// rising frozen, and the window's flash under way.
struct FreezeSeen {
    unsigned times = 0;
    bool everyChainFrozen = true;
    bool flashing = true;
};

FreezeSeen& freezeSeen() {
    static FreezeSeen seen;
    return seen;
}

std::string procedureOf(bang::Interpreter& interpreter) { return interpreter.name().toNonNullString().toUtf8(); }

Level* normalLevel() {
    pufferPopper::PufferPopper* engine = pufferPopper::currentEngine();
    return engine ? engine->normalLevel() : nullptr;
}

void builtin_notedSurfaceEffect(bang::Interpreter& interpreter, std::int32_t& failed) {
    Level* level = normalLevel();
    const unsigned before = level ? level->surfaceEffects().size() : 0;
    real().surfaceEffect(interpreter, failed);
    if (level && level->surfaceEffects().size() > before) {
        pufferPopper::SurfaceEffect* made = level->surfaceEffects().get(before);
        madeEffects().push_back({procedureOf(interpreter), made, made->lifespan()});
        ++effectMakers()[procedureOf(interpreter)];
    }
}

void noteSound(bang::Interpreter& interpreter) {
    const bang::Token* name = interpreter.stackSize() > 0 ? interpreter.operandAt(0) : nullptr;
    if (name && name->type() == bang::TYPE_SYMBOL)
        cues().push_back({procedureOf(interpreter), name->symbol().toNonNullString().toUtf8()});
    if (procedureOf(interpreter) != "freezeEffects") return;
    FreezeSeen& seen = freezeSeen();
    ++seen.times;
    if (Level* level = normalLevel()) {
        for (std::uint32_t t = 0; t < level->trackCount(); ++t)
            for (std::uint32_t c = 0; c < level->track(t).chainCount(); ++c) {
                pufferPopper::Chain& chain = level->track(t).chain(c);
                if (!chain.isIntro() && !chain.puffer().isFrozen()) seen.everyChainFrozen = false;
            }
        if (!(level->flash().elapsed() < level->flash().duration())) seen.flashing = false;
    }
}

void builtin_notedPlay(bang::Interpreter& interpreter, std::int32_t& failed) {
    noteSound(interpreter);
    real().play(interpreter, failed);
}

void builtin_notedQueue(bang::Interpreter& interpreter, std::int32_t& failed) {
    noteSound(interpreter);
    real().queue(interpreter, failed);
}

void builtin_notedEarnSandDollars(bang::Interpreter& interpreter, std::int32_t& failed) {
    const bang::Token* amount = interpreter.stackSize() > 0 ? interpreter.operandAt(0) : nullptr;
    if (amount && amount->type() == bang::TYPE_NUM)
        cues().push_back({procedureOf(interpreter), "earnSandDollars", amount->number()});
    real().earnSandDollars(interpreter, failed);
}

unsigned cuesOf(const std::string& procedure, const std::string& what = "") {
    unsigned found = 0;
    for (const Cue& cue : cues()) found += cue.procedure == procedure && (what.empty() || cue.what == what);
    return found;
}

// ---- drawing ---------------------------------------------------------------------------------

// The level's drawing on a canvas that keeps its pictures and counts the
// waves it is handed.
class LevelCanvas : public sceneitems_testing::DrawingCanvas {
public:
    void renderWaves(water::Waves&) override { ++waves; }
    unsigned waves = 0;
};

// The centres of the quads drawn with the texture.
std::vector<math::Vector3D> quadsOf(LevelCanvas& canvas, const std::string& texture) {
    std::vector<math::Vector3D> centres;
    for (const auto& batch : canvas.drawnBatches()) {
        for (std::size_t i = 0; i + 3 < batch.vertices.size(); i += 4) {
            if (sceneitems_testing::quadPicture(batch, i) != texture) continue;
            math::Vector3D centre;
            for (std::size_t k = i; k < i + 4; ++k)
                centre += math::scaled(math::Vector3D(batch.vertices[k].x, batch.vertices[k].y, batch.vertices[k].z), 0.25f);
            centres.push_back(centre);
        }
    }
    return centres;
}

// ---- what a level showed ---------------------------------------------------------------------

// A surface effect a script made, followed from frame to frame.
struct FollowedEffect {
    std::string procedure;
    float lastAge = -1.0f;
    float lifespan = -1.0f;
    bool updated = false;
    bool drawn = false;
    bool endedDone = true;
};

struct Watch {
    // The level's fixed objects: the states they went through, and whether a
    // shot flew on through one as it went.
    std::map<unsigned, std::vector<unsigned>> fixedStates;
    std::map<unsigned, unsigned> deactivatedAt;
    bool shotPassedThrough = false;
    bool wreckDrawnBefore = false;
    bool wreckDrawnAfter = false;
    // Effects the tracks made along their paths.
    unsigned pathEffects = 0;
    float playTime = 0.0f;
    unsigned wavesDrawn = 0;
    std::set<std::string> drawnTextures;
    unsigned hints = 0;
    unsigned shots = 0;
    unsigned swaps = 0;
    unsigned missiles = 0;
    std::set<std::string> pickupsDealt;
};

class ShippedLevelsTest : public pufferpopper_testing::PufferPopperRoadFixture {
protected:
    void SetUp() override {
        PufferPopperRoadFixture::SetUp();
        if (HasFatalFailure()) return;
        cues().clear();
        madeEffects().clear();
        effectMakers().clear();
        freezeSeen() = FreezeSeen();
        // A script that fails says so.
        bang::Interpreter::errorOutputEnabled = true;
        // The clock-seeded generators repeat from run to run, and the seed deals
        // every pickup the table needs to the chains.
        platform::setClockSource([this] { return clock += 7; });
        math::seedRandom(2);
        pufferPopper::setPlacementSeed(139);
    }
    void TearDown() override {
        bang::Interpreter::errorOutputEnabled = false;
        pufferPopper::setPlacementSeed(std::nullopt);
        platform::setClockSource({});
        cues().clear();
        madeEffects().clear();
        effectMakers().clear();
        PufferPopperRoadFixture::TearDown();
    }

    // The engine's scripts note what they ask of these builtins.
    static void noteTheScripts(pufferPopper::PufferPopper& engine) {
        bang::Dictionary& system = engine.scriptManager().system();
        const auto swapIn = [&](const char16_t* name, bang::BuiltinFunction& kept, bang::BuiltinFunction noted) {
            bang::Token* found = bang::lookupBuiltin(system, name);
            ASSERT_NE(found, nullptr) << String(name).toUtf8();
            kept = found->builtin();
            bang::defineBuiltin(system, name, noted);
        };
        swapIn(u"surfaceEffect", real().surfaceEffect, builtin_notedSurfaceEffect);
        swapIn(u"play", real().play, builtin_notedPlay);
        swapIn(u"queue", real().queue, builtin_notedQueue);
        swapIn(u"earnSandDollars", real().earnSandDollars, builtin_notedEarnSandDollars);
    }

    // ---- frames and input ------------------------------------------------------------------------

    void frame() {
        frames(1);
        ++frameCount;
        pufferPopper::PufferPopper* engine = pufferPopper::currentEngine();
        if (!engine || engine->state() != minigame::MinigameEngine::STATE_PLAY) return;
        if (Level* level = engine->normalLevel(); level && !engine->isChallengeLevel()) look(*level);
    }
    static math::Point pixelOf(const math::Vector2D& at) {
        return math::Point(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
    }
    // A click of the button as the player makes it: the mouse moves there,
    // presses and lets go, a frame at each step.
    void clickWith(const math::Point& at, std::int32_t button) {
        framework::Input* input = framework::Input::instance();
        input->mouseMoved(at, math::Point(0, 0));
        frame();
        input->mouseButtonDown(at, button);
        frame();
        input->mouseButtonUp(at, button);
        frame();
    }

    // ---- looking at the level ----------------------------------------------------------------

    void look(Level& level) {
        // The level's play (not while a hint holds it still), by the engine's clock.
        pufferPopper::PufferPopper* engine = pufferPopper::currentEngine();
        if (level.state() == 1 || level.state() == 4) watch.playTime += engine->time() - lastEngineTime;
        lastEngineTime = engine->time();
        for (std::uint32_t t = 0; t < level.trackCount(); ++t)
            for (std::uint32_t c = 0; c < level.track(t).chainCount(); ++c)
                for (std::uint32_t b = 0; b < level.track(t).chain(c).bubbleCount(); ++b)
                    if (const std::int32_t kind = level.track(t).chain(c).bubbleAt(b).pickup())
                        watch.pickupsDealt.insert(pufferPopper::pickupName(kind).toNonNullString().toUtf8());
        followEffects(level);
        for (unsigned i = 0; i < level.objectCount(); ++i) {
            auto* fixed = dynamic_cast<pufferPopper::FixedObject*>(&level.object(i));
            if (!fixed) continue;
            std::vector<unsigned>& states = watch.fixedStates[i];
            if (states.empty() || states.back() != fixed->state()) states.push_back(fixed->state());
            if (!fixed->isActive() && !watch.deactivatedAt.count(i)) {
                watch.deactivatedAt[i] = frameCount;
                // The shot that washed it away flies on.
                bool flying = level.loadedShot() && level.loadedShot()->state() == pufferPopper::Ammo::FLYING;
                for (pufferPopper::Ammo* shot : level.firedShots())
                    flying = flying || shot->state() == pufferPopper::Ammo::FLYING;
                watch.shotPassedThrough = flying;
            }
        }
        // Drawn every fourth frame (every effect the scripts make lives longer).
        if (frameCount % 4 == 0) draw(level);
    }
    // An effect followed no more: deleted by the level, which it must only
    // do once the effect's lifespan is reached.
    void finish(FollowedEffect& record) {
        if (record.lifespan >= 0.0f) record.endedDone = record.lastAge + STEP >= record.lifespan - 1e-3f;
        finished.push_back(record);
    }
    void followEffects(Level& level) {
        for (const MadeEffect& made : madeEffects()) {
            // A new effect at the address of one the level deleted.
            if (auto old = followed.find(made.effect); old != followed.end()) {
                finish(old->second);
                followed.erase(old);
            }
            pathEffectsSeen.erase(made.effect);
            FollowedEffect fresh;
            fresh.procedure = made.procedure;
            fresh.lifespan = made.lifespan;
            followed[made.effect] = fresh;
        }
        madeEffects().clear();
        std::set<pufferPopper::SurfaceEffect*> alive;
        for (pufferPopper::SurfaceEffect* effect : level.surfaceEffects()) {
            alive.insert(effect);
            // An effect younger than the one last seen at its address, or of
            // another lifespan, is another one: the first was deleted.
            auto found = followed.find(effect);
            if (found != followed.end() && found->second.lastAge >= 0.0f &&
                (effect->age() < found->second.lastAge || effect->lifespan() != found->second.lifespan)) {
                finish(found->second);
                followed.erase(found);
                found = followed.end();
            }
            if (found == followed.end()) {
                // Not a script's: one a track made along its path.
                auto seen = pathEffectsSeen.find(effect);
                const bool fresh = seen == pathEffectsSeen.end() || effect->age() < seen->second;
                if (fresh && effect->particleSystem() && effect->particleSystem()->definition() &&
                    effect->particleSystem()->definition()->name() == Symbol(u"swampBubbles"))
                    ++watch.pathEffects;
                pathEffectsSeen[effect] = effect->age();
                continue;
            }
            FollowedEffect& record = found->second;
            if (record.lastAge >= 0.0f && effect->age() > record.lastAge) record.updated = true;
            record.lastAge = effect->age();
        }
        for (auto it = followed.begin(); it != followed.end();) {
            if (alive.count(it->first)) {
                ++it;
                continue;
            }
            finish(it->second);
            it = followed.erase(it);
        }
        for (auto it = pathEffectsSeen.begin(); it != pathEffectsSeen.end();)
            it = alive.count(it->first) ? std::next(it) : pathEffectsSeen.erase(it);
    }
    void draw(Level& level) {
        LevelCanvas canvas;
        level.render(canvas);
        canvas.flushBatch();
        watch.wavesDrawn += canvas.waves;
        for (const auto& batch : canvas.drawnBatches())
            if (batch.texture) watch.drawnTextures.insert(batch.texture->name().toString().toUtf8());
        for (pufferPopper::SurfaceEffect* effect : level.surfaceEffects()) {
            auto found = followed.find(effect);
            if (found != followed.end()) found->second.drawn = true;
        }
        // The wreck's planks near where it stands, before and a second after it went.
        for (unsigned i = 0; i < level.objectCount(); ++i) {
            if (!dynamic_cast<pufferPopper::FixedObject*>(&level.object(i))) continue;
            const math::Vector3D at = level.object(i).position();
            unsigned planks = 0;
            for (const math::Vector3D& centre : quadsOf(canvas, "animalPartBox"))
                planks += std::hypot(centre.x - at.x, centre.z - at.z) < 2.0f ? 1 : 0;
            if (level.object(i).isActive()) {
                watch.wreckDrawnBefore = watch.wreckDrawnBefore || planks > 0;
            } else if (frameCount > watch.deactivatedAt[i] + 30) {
                watch.wreckDrawnAfter = watch.wreckDrawnAfter || planks > 0;
            }
        }
    }

    // ---- the scripted player ---------------------------------------------------------------------

    // What a shot aimed at a water point meets first.
    struct Sight {
        bool bubble = false;
        std::int32_t color = -1;
        std::uint32_t track = 0, chain = 0, index = 0;
        bool blocked = false;   // a puffer or an object that stops shots comes first
        int object = -1;        // the object met first, when one is
        float distance = 0.0f;
    };
    static Sight lookAlong(Level& level, const math::Vector3D& target, float radius) {
        Sight sight;
        const math::Vector3D from = level.screenToWater(pufferPopper::launchScreenPosition());
        math::Vector3D direction = target - from;
        direction.y = 0.0f;
        const float length = direction.length();
        if (!(length > 0.0f)) {
            sight.blocked = true;
            return sight;
        }
        direction /= length;
        // The launcher turns at most 80 degrees from straight up the screen.
        if (std::fabs(std::atan2(direction.x, -direction.z)) > 78.0f * 3.14159265f / 180.0f) {
            sight.blocked = true;
            return sight;
        }
        const math::Capsule shape(from, from + math::scaled(direction, 50.0f), radius);
        float best = 1.0e9f;
        std::uint32_t t = 0, c = 0, b = 0;
        math::Vector3D point;
        if (level.firstBubbleHit(shape, t, c, b)) {
            const pufferPopper::Bubble& hit = level.track(t).chain(c).bubbleAt(b);
            best = (hit.position() - from).length();
            sight.bubble = true;
            sight.color = hit.color();
            sight.track = t;
            sight.chain = c;
            sight.index = b;
        }
        if (level.firstPufferHit(shape, t, c, point) && (point - from).length() < best) {
            best = (point - from).length();
            sight.bubble = false;
            sight.blocked = true;
        }
        for (unsigned i = 0; i < level.objectCount(); ++i) {
            pufferPopper::Object& object = level.object(i);
            // Shots pass over a whirlpool unheeded.
            if (!object.popsBubbles() && !dynamic_cast<pufferPopper::FixedObject*>(&object)) continue;
            if (!object.isActive() || !object.sweptContact(shape, point) || (point - from).length() >= best) continue;
            best = (point - from).length();
            sight.object = static_cast<int>(i);
            sight.bubble = false;
            sight.blocked = object.popsBubbles();
        }
        sight.distance = best;
        return sight;
    }
    // The window pixel the player points at to aim a shot at the water point.
    static math::Point aimAt(Level& level, const math::Vector3D& target) {
        return pixelOf(level.camera()->project(math::Vector3D(target.x, 0.0f, target.z)));
    }
    static bool onScreen(Level& level, const math::Vector3D& point) {
        const math::Vector2D at = level.camera()->project(point);
        return at.x > 10.0f && at.x < 790.0f && at.y > 70.0f && at.y < 540.0f;
    }
    // A bubble of the colour (any colour: -1) that a shot reaches first, the
    // runs it would make and the chains nearest the castle first; false when
    // none is in reach.
    static bool bestBubble(Level& level, std::int32_t color, math::Point& pixel) {
        float bestScore = -1.0e9f;
        bool found = false;
        for (std::uint32_t t = 0; t < level.trackCount(); ++t) {
            pufferPopper::Track& track = level.track(t);
            for (std::uint32_t c = 0; c < track.chainCount(); ++c) {
                pufferPopper::Chain& chain = track.chain(c);
                for (std::uint32_t b = 0; b < chain.bubbleCount(); ++b) {
                    const pufferPopper::Bubble& bubble = chain.bubbleAt(b);
                    if (bubble.isPopped() || !bubble.isAtSurface() || (color >= 0 && bubble.color() != color) ||
                        !onScreen(level, bubble.position()))
                        continue;
                    const Sight sight = lookAlong(level, bubble.position(), 0.5f);
                    if (!sight.bubble || (color >= 0 && sight.color != color)) continue;
                    pufferPopper::Chain& met = level.track(sight.track).chain(sight.chain);
                    const auto sameAt = [&](std::int64_t i) {
                        return i >= 0 && i < static_cast<std::int64_t>(met.bubbleCount()) &&
                               met.bubbleAt(static_cast<std::uint32_t>(i)).color() == sight.color;
                    };
                    float score = -level.track(sight.track).remainingDistance();
                    if (color >= 0 && (sameAt(std::int64_t(sight.index) - 1) || sameAt(std::int64_t(sight.index) + 1)))
                        score += 100.0f;
                    if (score > bestScore) {
                        bestScore = score;
                        pixel = aimAt(level, bubble.position());
                        found = true;
                    }
                }
            }
        }
        return found;
    }
    // A point of open water a shot reaches without meeting anything.
    static bool openWater(Level& level, math::Point& pixel) {
        for (int x = 100; x <= 700; x += 50) {
            const math::Vector3D target = level.screenToWater(math::Vector2D(static_cast<float>(x), 520.0f));
            const Sight sight = lookAlong(level, target, 0.5f);
            if (sight.bubble || sight.blocked || sight.object >= 0) continue;
            pixel = math::Point(x, 520);
            return true;
        }
        return false;
    }
    // A fixed object still standing that a shot reaches, while no chain is
    // near the castle.
    static bool standingObject(Level& level, math::Point& pixel) {
        if (level.isInDanger()) return false;
        for (unsigned i = 0; i < level.objectCount(); ++i) {
            pufferPopper::Object& object = level.object(i);
            if (!object.isActive() || !dynamic_cast<pufferPopper::FixedObject*>(&object)) continue;
            const math::Vector3D centre = object.position();
            const Sight sight = lookAlong(level, centre, 0.5f);
            if (sight.object != static_cast<int>(i)) continue;
            pixel = aimAt(level, centre);
            return true;
        }
        return false;
    }
    // A bubble settles in a chain or a gap is closing: a pickup that pops
    // now would find the launcher ready only if the player waits.
    static bool settling(Level& level) {
        for (std::uint32_t t = 0; t < level.trackCount(); ++t)
            for (std::uint32_t c = 0; c < level.track(t).chainCount(); ++c) {
                pufferPopper::Chain& chain = level.track(t).chain(c);
                if (chain.hasSettlingBubble()) return true;
                for (std::uint32_t b = 0; b < chain.bubbleCount(); ++b)
                    if (chain.bubbleAt(b).isPullingBack()) return true;
            }
        return false;
    }

    // The current hint, read for ten seconds of game time, in which the level
    // stands still; then a click closes it and does nothing else.
    void readTheHint(pufferPopper::PufferPopper& engine) {
        minigame::Tutorial& tutorial = *engine.tutorial();
        const Symbol shown = tutorial.current()->name();
        Level* level = engine.isChallengeLevel() ? nullptr : engine.normalLevel();
        std::vector<float> rears;
        const auto rearsNow = [&] {
            std::vector<float> now;
            if (level)
                for (std::uint32_t t = 0; t < level->trackCount(); ++t)
                    for (std::uint32_t c = 0; c < level->track(t).chainCount(); ++c)
                        now.push_back(level->track(t).chain(c).rearDistance());
            return now;
        };
        rears = rearsNow();
        const float stateTime = level ? level->stateTime() : 0.0f;
        for (int i = 0; i < READING_FRAMES && tutorial.current(); ++i) frame();
        ASSERT_NE(tutorial.current(), nullptr) << shown.toNonNullString().toUtf8() << " went by itself";
        if (level) {
            EXPECT_EQ(rearsNow(), rears) << "the chains stood while " << shown.toNonNullString().toUtf8() << " showed";
            EXPECT_FLOAT_EQ(level->stateTime(), stateTime) << "the level's clock stood";
        }
        const unsigned fired = level ? level->firedShots().size() : 0;
        const std::int32_t loaded = level && level->loadedShot() ? level->loadedShot()->state() : -1;
        clickWith(math::Point(400, 300), framework::MOUSE_BUTTON_LEFT);
        EXPECT_EQ(tutorial.current(), nullptr) << shown.toNonNullString().toUtf8() << " closes on a click";
        if (level) {
            // (a shot in flight when the hint came may land meanwhile)
            EXPECT_LE(level->firedShots().size(), fired) << "the closing click fired nothing";
            if (loaded == pufferPopper::Ammo::LOADED && level->loadedShot()) {
                EXPECT_EQ(level->loadedShot()->state(), loaded) << "the closing click fired nothing";
            }
        }
        ++watch.hints;
    }

    // Plays the normal level until the engine leaves play.
    void playNormalLevel(pufferPopper::PufferPopper& engine, Level& level) {
        int quiet = 0;
        bool swapped = false;
        for (int i = 0; i < 20000 && engine.state() == minigame::MinigameEngine::STATE_PLAY; ++i) {
            if (engine.tutorial()->current()) {
                readTheHint(engine);
                if (HasFatalFailure()) return;
                continue;
            }
            pufferPopper::Ammo* loaded = level.loadedShot();
            const bool ready = level.state() == 1 && loaded && loaded->state() == pufferPopper::Ammo::LOADED &&
                               level.mayShoot() && !settling(level) && quiet >= 6;
            if (!ready) {
                frame();
                ++quiet;
                continue;
            }
            math::Point pixel;
            const auto* bubbleShot = dynamic_cast<pufferPopper::AmmoBubble*>(loaded);
            if (level.superchargerReady() && level.supercharger().mayFire()) {
                if (!bestBubble(level, -1, pixel) && !openWater(level, pixel)) pixel = math::Point(400, 400);
                ++watch.missiles;
            } else if (standingObject(level, pixel)) {
            } else if (bubbleShot) {
                if (!bestBubble(level, bubbleShot->bubble().color(), pixel)) {
                    const auto* next = dynamic_cast<pufferPopper::AmmoBubble*>(level.nextShot());
                    math::Point other;
                    if (!swapped && next && bestBubble(level, next->bubble().color(), other)) {
                        clickWith(pixel, framework::MOUSE_BUTTON_RIGHT);
                        swapped = true;
                        ++watch.swaps;
                        quiet = 0;
                        continue;
                    }
                    if (!openWater(level, pixel) && !bestBubble(level, -1, pixel)) pixel = math::Point(400, 400);
                }
            } else if (!bestBubble(level, -1, pixel)) {
                pixel = math::Point(400, 400);
            }
            clickWith(pixel, framework::MOUSE_BUTTON_LEFT);
            ++watch.shots;
            swapped = false;
            quiet = 0;
        }
    }

    // Plays the challenge until the engine leaves play: the button held over
    // the puffer nearest a castle, or, when `defend` is false, resting far
    // from every puffer.
    void playChallenge(pufferPopper::PufferPopper& engine, pufferPopper::ChallengeLevel& level, bool defend) {
        framework::Input* input = framework::Input::instance();
        math::Point at(400, 300);
        input->mouseMoved(at, math::Point(0, 0));
        if (defend) input->mouseButtonDown(at, framework::MOUSE_BUTTON_LEFT);
        for (int i = 0; i < 6000 && engine.state() == minigame::MinigameEngine::STATE_PLAY; ++i) {
            if (engine.tutorial()->current()) {
                readTheHint(engine);
                if (HasFatalFailure()) return;
                if (defend) input->mouseButtonDown(at, framework::MOUSE_BUTTON_LEFT);
                continue;
            }
            if (defend) {
                // The input layer's held button, every update.
                input->postEvent(new framework::Event(framework::Event::MOUSE_BUTTON_HELD, at, input->buttons()));
                float nearest = 1.0e9f;
                for (unsigned p = 0; p < level.pufferCount(); ++p) {
                    pufferPopper::challenge::Puffer& puffer = *level.pufferAt(p);
                    if (!puffer.isMobile()) continue;
                    for (unsigned c = 0; c < level.castleCount(); ++c) {
                        const float apart = (puffer.worldPosition() - level.castleAt(c)->worldPosition()).length();
                        if (apart >= nearest) continue;
                        nearest = apart;
                        at = pixelOf(level.camera()->project(puffer.worldPosition()));
                    }
                }
                at.x = std::clamp(at.x, 1, 799);
                at.y = std::clamp(at.y, 1, 599);
            }
            input->mouseMoved(at, math::Point(0, 0));
            frame();
        }
        if (defend) input->mouseButtonUp(at, framework::MOUSE_BUTTON_LEFT);
        frame();
    }

    // The level map's button of the level, clicked until the level plays.
    void enterFromTheMap(unsigned index) {
        madeEffects().clear();   // those of the level before, gone with it
        ASSERT_TRUE(marova2_testing::isPageOpen(u"pufferPopperMap"));
        auto* levels = dynamic_cast<GUI::Map*>(widget(u"pufferPopperMap", u"levels"));
        ASSERT_NE(levels, nullptr);
        // A level the map has not chosen yet takes a first click to choose it.
        for (int tries = 0; tries < 2 && currentScreen() != "game"; ++tries) {
            click(pointOf(*levels, levels->chosenPath()->levelPosition(index)));
            frames(2);
        }
        ASSERT_EQ(currentScreen(), "game");
    }

    // Whether every listed procedure has laid its effects and sounded, the
    // freeze has shown and the treasure paid.
    bool everyEventRan() const {
        for (const char* event : EVENTS)
            if (effectMakers()[event] == 0 || cuesOf(event) == 0) return false;
        return freezeSeen().times > 0 && treasurePaid();
    }
    static bool treasurePaid() {
        for (const Cue& cue : cues())
            if (cue.procedure == "pickup" && cue.amount == 25.0f) return true;
        return false;
    }

    // The level of the path entered from the level map, played to its
    // complete page, what it showed looked at, and back to the level map.
    void playFromTheMap(pufferPopper::PufferPopper& engine, unsigned index, const std::string& file) {
        SCOPED_TRACE(file);
        enterFromTheMap(index);
        if (HasFatalFailure()) return;
        ASSERT_NE(engine.currentLevel(), nullptr);
        EXPECT_NE(engine.loadedLevelFilename().toUtf8().find(file.substr(0, file.find(' '))), std::string::npos);
        watch = Watch();
        followed.clear();
        finished.clear();
        pathEffectsSeen.clear();
        lastEngineTime = engine.time();
        const String completePage = engine.currentLevel()->page(Symbol(u"complete")).toNonNullString();

        if (engine.isChallengeLevel()) {
            challengeIndex = index;
            pufferPopper::ChallengeLevel& level = *engine.challengeLevel();
            ASSERT_GT(level.castleCount(), 0u);
            playChallenge(engine, level, true);
            if (HasFatalFailure()) return;
            ASSERT_EQ(engine.state(), minigame::MinigameEngine::STATE_COMPLETE) << "puffers left " << level.pufferCount();
            EXPECT_EQ(completePage.toUtf8(), "pufferPopperChallengeComplete");
            summary += file + ": won, " + std::to_string(level.puffersToCome()) + " puffers\n";
        } else {
            Level& level = *engine.normalLevel();
            EXPECT_TRUE(marova2_testing::isPageOpen(level.background().toNonNullString().text())) << "the background";
            lookAtTheCrumbs(level);
            lookAtTheEntries(level);
            playNormalLevel(engine, level);
            if (HasFatalFailure()) return;
            ASSERT_EQ(engine.state(), minigame::MinigameEngine::STATE_COMPLETE)
                << "after " << watch.shots << " shots, level state " << level.state();
            EXPECT_EQ(completePage.toUtf8(), "pufferPopperComplete");
            // The hints of the first level.
            if (index == 0) {
                EXPECT_EQ(watch.hints, 4u);
            }
            // The level's fixed objects: hit, each changed state through its
            // contact procedure until a shot flew through and washed it away,
            // and it was no longer drawn.
            for (const auto& [object, states] : watch.fixedStates) {
                seen.objects = true;
                EXPECT_EQ(states, (std::vector<unsigned>{0, 1, 2})) << "object " << object;
                EXPECT_TRUE(watch.deactivatedAt.count(object)) << "object " << object;
                EXPECT_TRUE(watch.shotPassedThrough);
                EXPECT_TRUE(watch.wreckDrawnBefore);
                EXPECT_FALSE(watch.wreckDrawnAfter);
            }
            // Bubbles rising from a track at its rate.
            for (std::uint32_t t = 0; t < level.trackCount(); ++t) {
                if (!level.track(t).showsPathEffects()) continue;
                seen.pathEffects = true;
                EXPECT_EQ(level.track(t).pathEffectDefinition(), Symbol(u"swampBubbles"));
                // The track's timer starts again at the rate when it runs
                // out: one effect every whole number of frames.
                const float every = STEP * std::ceil(level.track(t).pathEffectSpawnRate() / STEP - 1e-3f);
                EXPECT_NEAR(static_cast<float>(watch.pathEffects), watch.playTime / every, 2.0f);
                EXPECT_TRUE(watch.drawnTextures.count("animalPartDisc"));
            }
            if (level.waves()) {
                seen.waves = true;
                EXPECT_GT(watch.wavesDrawn, 0u) << "the waves";
            }
            std::string dealt;
            for (const std::string& kind : watch.pickupsDealt) dealt += " " + kind;
            summary += file + ": won in " + std::to_string(watch.shots) + " shots, " + std::to_string(watch.swaps) +
                       " swaps, " + std::to_string(watch.missiles) + " missiles, best combo " +
                       std::to_string(level.bestCombo()) + ", " + std::to_string(watch.hints) + " hints read, pickups" +
                       dealt + "\n";
        }
        EXPECT_TRUE(marova2_testing::isPageOpen(completePage.text()));
        EXPECT_EQ(engine.tutorial()->current(), nullptr) << "no display under the page";
        // Every surface effect a script made was updated, drawn, and deleted once done.
        for (const FollowedEffect& effect : finished) {
            EXPECT_TRUE(effect.updated) << effect.procedure;
            EXPECT_TRUE(effect.drawn) << effect.procedure;
            EXPECT_TRUE(effect.endedDone) << effect.procedure << " gone at " << effect.lastAge << " of "
                                          << effect.lifespan;
        }
        ASSERT_TRUE(continueToTheLevelMap(completePage.text()));
    }
    // Where the puffers come on, clear of the sand-dollar counter (its coin
    // and figures stand within some 60 pixels of its place): the first
    // bubbles of a track, their puffer a bubble's width behind.
    void lookAtTheEntries(Level& level) {
        GUI::Widget* counter = widget(u"pufferPopperInterface", u"sandDollars");
        ASSERT_NE(counter, nullptr);
        const math::Vector2D at = counter->position();
        for (std::uint32_t t = 0; t < level.trackCount(); ++t) {
            const math::Vector2D entry = level.camera()->project(level.track(t).path()->pointAt(0.0f));
            EXPECT_GT(std::hypot(entry.x - at.x, entry.y - at.y), 90.0f)
                << "track " << t << " comes on at (" << entry.x << ", " << entry.y << "), the counter stands at ("
                << at.x << ", " << at.y << ")";
        }
    }
    // The crumbs each track strews along its path, of its definition.
    void lookAtTheCrumbs(Level& level) {
        for (std::uint32_t t = 0; t < level.trackCount(); ++t) {
            pufferPopper::Track& track = level.track(t);
            if (!track.showsPathCrumbs()) continue;
            seen.crumbs = true;
            EXPECT_GT(track.crumbCount(), 3u) << "track " << t;
            for (std::uint32_t k = 0; k < track.crumbCount(); ++k) {
                pufferPopper::PathObject& crumb = track.crumb(k);
                EXPECT_EQ(crumb.definition().name(), track.pathCrumbDefinition());
                float nearest = 1.0e9f;
                for (float d = 0.0f; d <= track.path()->length(); d += 0.05f)
                    nearest = std::min(nearest, (track.path()->pointAt(d) - crumb.position()).length());
                EXPECT_LT(nearest, 0.1f) << "crumb " << k << " lies on its track";
            }
        }
    }

    // What some level of the table showed.
    struct Seen {
        bool objects = false;
        bool crumbs = false;
        bool pathEffects = false;
        bool waves = false;
    };
    Seen seen;
    std::string summary;
    unsigned challengeIndex = 0;
    std::uint32_t clock = 5000;
    unsigned frameCount = 0;
    float lastEngineTime = 0.0f;
    Watch watch;
    std::map<pufferPopper::SurfaceEffect*, FollowedEffect> followed;
    std::vector<FollowedEffect> finished;
    // The tracks' effects alive, with the age they had when last seen.
    std::map<pufferPopper::SurfaceEffect*, float> pathEffectsSeen;
};

TEST_F(ShippedLevelsTest, EveryLevelIsWonFromTheLevelMapAndTheChallengeLostOnceWithNothingMissing) {
    testing_support::CaptureStream log;
    // The scripts' failures, which the interpreter prints.
    testing_support::CaptureStream printed(testing_support::CaptureStream::Output);
    const minigame::GamePath* path = minigame::GameData::find(Symbol(u"pufferPopper"))->path(Symbol(u"main"));
    ASSERT_NE(path, nullptr);
    pufferPopper::PufferPopper* engine = openTheLevelMap();
    ASSERT_NE(engine, nullptr) << log.text();
    noteTheScripts(*engine);
    if (HasFatalFailure()) return;

    for (unsigned index = 0; index < path->levelCount(); ++index) {
        playFromTheMap(*engine, index, path->levelEntry(index)->file().toUtf8());
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(seen.objects);
    EXPECT_TRUE(seen.crumbs);
    EXPECT_TRUE(seen.pathEffects);
    EXPECT_TRUE(seen.waves);
    // Which pickups the chains carry is drawn at random: while a pickup's
    // effects have not shown yet, the levels after the first are played again
    // (five times at most).
    for (int round = 0; round < 5 && !everyEventRan(); ++round)
        for (unsigned index = 1; index < path->levelCount(); ++index) {
            if (index == challengeIndex) continue;
            playFromTheMap(*engine, index, path->levelEntry(index)->file().toUtf8() + " again");
            if (HasFatalFailure()) return;
        }

    // The challenge once more, its puffers left alone: they reach the castles.
    {
        SCOPED_TRACE("the challenge lost");
        enterFromTheMap(challengeIndex);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(engine->isChallengeLevel());
        playChallenge(*engine, *engine->challengeLevel(), false);
        ASSERT_EQ(engine->state(), minigame::MinigameEngine::STATE_FAILED);
        const String failedPage = engine->currentLevel()->page(Symbol(u"failed")).toNonNullString();
        EXPECT_TRUE(marova2_testing::isPageOpen(failedPage.text())) << failedPage.toUtf8();
    }

    // The stopRoll pickup froze every chain and flashed the window; the
    // treasure paid through "pickup"; every listed procedure ran.
    EXPECT_GT(freezeSeen().times, 0u);
    EXPECT_TRUE(freezeSeen().everyChainFrozen);
    EXPECT_TRUE(freezeSeen().flashing);
    EXPECT_TRUE(treasurePaid());
    for (const char* event : EVENTS) {
        EXPECT_GT(effectMakers()[event], 0u) << event << " laid an effect on the water";
        EXPECT_GT(cuesOf(event), 0u) << event << " sounded";
    }

    const std::string text = log.text();
    const std::vector<std::string> problems = testing_support::problemLines(text);
    EXPECT_TRUE(problems.empty()) << testing_support::joinedProblems(problems);
    const std::string said = printed.text();
    for (const char* fault : {"WARNING", "not found", "placeholder", "no procedure", "stack underflow", "no page"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
    // No script failed. A procedure the game runs to its end hands back what
    // it leaves, and one that leaves nothing is reported as a bare "stack
    // underflow", which says nothing against it; a builtin that finds too
    // few operands names itself.
    const std::string mark = "\nInterpreter: ";
    for (std::size_t at = said.find(mark); at != std::string::npos; at = said.find(mark, at + 1)) {
        const std::size_t nameStart = at + mark.size();
        const std::string name = said.substr(nameStart, said.find('\n', nameStart) - nameStart);
        const std::size_t messageStart = said.find("\n\n", nameStart) + 2;
        const std::string message = said.substr(messageStart, said.find('\n', messageStart) - messageStart);
        if (message != "stack underflow") ADD_FAILURE() << name << ": " << message;
    }
    // What the test itself said while the game's output was captured.
    if (HasFailure()) {
        std::size_t line = 0;
        while (line < said.size()) {
            const std::size_t end = std::min(said.find('\n', line), said.size());
            const std::string text = said.substr(line, end - line);
            if (!text.empty() && text.rfind("ScriptManager: ", 0) != 0 && text.rfind("Interpreter: ", 0) != 0 &&
                text != "stack underflow")
                std::printf("%s\n", text.c_str());
            line = end + 1;
        }
    }
    std::fputs(summary.c_str(), stdout);
}

}  // namespace pufferpopper_levels_testing
