/*
 * The normal level of the bubble-chain game: read fills it from a level dictionary, begin restarts
 * its timed parts, and render draws one frame. read takes each key only when present, so a missing
 * key keeps the constructor's value or a previous read's; tracks and objects are replaced
 * wholesale, and objects are built through the engine's definitions. Reading ends by making the
 * two starting shots and standing the castle at the end of the first track, so tracks and castle
 * must be read before that. Each frame, five depth-sorted passes are filled from tracks, objects,
 * creatures, scene layers and shots, drawn around the water quad in a fixed order, then emptied
 * again.
 */
#include "PufferPopper/source/PufferPopperLevel.h"

#include <cmath>
#include <utility>
#include <vector>

#include "PufferPopper/source/Ammo.h"
#include "PufferPopper/source/Castle.h"
#include "PufferPopper/source/Object.h"
#include "PufferPopper/source/Path.h"
#include "PufferPopper/source/Pickups.h"
#include "PufferPopper/source/Puffer.h"
#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "PufferPopper/source/PufferPopperTrack.h"
#include "PufferPopper/source/SurfaceEffect.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "minigame/Definitions.h"
#include "misc/Log.h"
#include "string/XString.h"
#include "billboard/Quad3D.h"
#include "bang/KorveldDatabase.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"
#include "video/Effect3D.h"
#include "video/Effect3DList.h"
#include "video/Effect3DLists.h"
#include "video/RenderState.h"
#include "video/Window.h"
#include "water/Waves.h"

namespace pufferPopper {

namespace {

// Used as the context of every lookup and log line while reading, so reports name the level
// reader.
const char16_t* const LEVEL_READER = u"pufferPopper::Level::read";

// Deletes each owned pointer and then empties the vector, so a second call finds nothing to delete
// twice.
template <class T>
void deleteEach(container::Vector<T*>& items) {
    for (T* item : items) delete item;
    items.clear();
}

// A whole number of the key within [low, high]; a number outside (or not a
// number) is reported and the value kept.
bool readWhole(const bang::Dictionary& dictionary, Symbol key, std::uint32_t low, std::uint32_t high,
               std::uint32_t& out) {
    float number = 0.0f;
    // A missing or non-number key returns false and leaves out untouched.
    if (!bang::lookup(dictionary, key, bang::TYPE_NUM, number, LEVEL_READER)) return false;
    // Written as a negation so that NaN, which fails both comparisons, is refused too. With low 1
    // and high 7, 7.9 passes and truncates to 7, while 8.0 and 0.5 are refused.
    if (!(number >= static_cast<float>(low) && number < static_cast<float>(high) + 1.0f)) {
        logReport(String(LEVEL_READER) + u": " + key.toNonNullString() + u" must lie from " + string::fromUInt(low) +
                  u" to " + string::fromUInt(high) + u"; the level keeps " + string::fromUInt(out));
        return false;
    }
    out = static_cast<std::uint32_t>(number);
    return true;
}

}  // namespace

Level::Level(minigame::MinigameEngine& engine) : MinigameLevel(engine) {
    // Defaults for a level whose file leaves out camera or caustics; read may replace them.
    m_camera.setPosition(math::Vector3D(0.0f, 10.25f, 13.8f));
    m_camera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), m_cameraPitch);
    bang::Dictionary caustics;
    caustics.insert(Symbol(u"position"), math::Vector3D(0.0f, 0.0f, 10.0f).toArray());
    caustics.insert(Symbol(u"colorMid"), Color(1.0f, 1.0f, 1.0f, 0.25f).toArray());
    caustics.insert(Symbol(u"speed"), bang::Token(0.6f));
    caustics.insert(Symbol(u"scale"), math::Vector3D(16.0f, 1.0f, 16.0f).toArray());
    caustics.insert(Symbol(u"midPercent"), bang::Token(0.75f));
    caustics.insert(Symbol(u"tiles"), math::Vector2D(8.0f, 8.0f).toArray());
    m_caustics.read(caustics);
    // Two scene layer lists that fillPasses later sorts into the default and underwater passes.
    layers().addList(Symbol(u"aboveWater"));
    layers().addList(Symbol(u"belowWater"));
    // In state 0, fillPasses leaves the launcher's loaded and next shots out.
    setState(0);
}

Level::~Level() {
    // The Vector-held items are raw pointers owned here; the castle, waves and the loaded and next
    // shots are unique_ptrs and go on their own.
    deleteTracks();
    deleteObjects();
    deleteEach(m_pellets);
    deleteEach(m_depletedPuffers);
    deleteEach(m_surfaceEffects);
    deleteEach(m_firedShots);
    deleteEach(m_penguins);
    deleteEach(m_whirlwinds);
}

void Level::deleteTracks() { deleteEach(m_tracks); }

void Level::deleteObjects() { deleteEach(m_objects); }

std::uint32_t Level::bonusSandDollars() const {
    // 50 per unit of the best combo: a best of 4 gives 200; zero or a negative best gives 0.
    return m_bestCombo > 0 ? static_cast<std::uint32_t>(m_bestCombo) * 50u : 0u;
}

void Level::setBestCombo(std::int32_t combo) {
    m_bestCombo = combo;
    // The results field is unsigned, so a negative combo is stored there as 0 while m_bestCombo
    // keeps the negative value.
    results().biggestCombo = combo > 0 ? static_cast<std::uint32_t>(combo) : 0u;
}

// An empty table answers PICKUP_NONE without calling choose.
std::int32_t Level::choosePickup() const { return m_pickupWeights.empty() ? PICKUP_NONE : m_pickupWeights.choose(); }

// ---- reading ----------------------------------------------------------------------------------

void Level::read(const bang::Dictionary& levelDictionary) {
    static const Symbol NUM_COLORS(u"numColors");
    static const Symbol PUSH_SPEED(u"pushSpeed");
    static const Symbol TRACKS(u"tracks");
    static const Symbol OBJECTS(u"objects");
    static const Symbol HORIZON_COLOR(u"horizonColor");
    static const Symbol FURTHEST(u"furthestGameElement");
    static const Symbol COMBOS_PER_CHAIN(u"combosPerChain");
    static const Symbol WATER_COLOR(u"waterColor");
    static const Symbol WATER_SCREEN_Y(u"waterScreenY");
    static const Symbol WATER_TEXTURE(u"waterTexture");
    static const Symbol WATER_TILES(u"waterTiles");
    static const Symbol WATER_BLEND(u"waterBlend");
    static const Symbol SHOW_CAUSTICS(u"showCaustics");
    static const Symbol CAUSTICS(u"caustics");
    static const Symbol FADEOUT_SCREEN_Y(u"fadeoutScreenY");
    static const Symbol CHAIN_SPAWN_DELAY(u"chainSpawnDelay");
    // The base reads its own keys first; each key below is optional, and a missing one keeps the
    // current value.
    MinigameLevel::read(levelDictionary);

    minigame::readLevelCamera(levelDictionary, m_camera, m_cameraPitch, LEVEL_READER);
    minigame::readLevelBackdrop(levelDictionary, m_background, LEVEL_READER);
    // Bubble colours are 0 to 6.
    readWhole(levelDictionary, NUM_COLORS, 1, 7, m_numColors);
    bang::lookup(levelDictionary, PUSH_SPEED, bang::TYPE_NUM, m_pushSpeed, LEVEL_READER);
    minigame::readLevelScene(levelDictionary, Symbol(u"scene3D"), m_scene, LEVEL_READER);
    bang::Array tracks;
    if (bang::lookup(levelDictionary, TRACKS, bang::TYPE_ARRAY, tracks, LEVEL_READER)) {
        // Old tracks go only when the key is present, so a file without 'tracks' keeps those of an
        // earlier read.
        deleteTracks();
        minigame::forEachDictionary(tracks, LEVEL_READER, u"'tracks'", [&](const bang::Dictionary& element) {
            auto* track = new Track();
            // The track is put before it reads, so the level owns it and later deletes it even if
            // its read reports a problem.
            m_tracks.put(track);
            track->read(element);
        });
    }
    bang::Array objects;
    if (bang::lookup(levelDictionary, OBJECTS, bang::TYPE_ARRAY, objects, LEVEL_READER)) {
        deleteObjects();
        // The engine may not be this game's; then every object is left out. A null from
        // createObject is dropped as well.
        auto* engine = dynamic_cast<PufferPopper*>(&this->engine());
        minigame::forEachDictionary(objects, LEVEL_READER, u"'objects'", [&](const bang::Dictionary& element) {
            if (Object* object = engine ? engine->createObject(element) : nullptr) m_objects.put(object);
        });
    }
    bang::lookup(levelDictionary, HORIZON_COLOR, bang::TYPE_ARRAY, m_horizonColor, LEVEL_READER);
    bang::lookup(levelDictionary, FURTHEST, bang::TYPE_NUM, m_furthestGameElement, LEVEL_READER);
    // A chain takes its bubbles from batches of runs: it needs at least one.
    readWhole(levelDictionary, COMBOS_PER_CHAIN, 1, 1000, m_combosPerChain);
    bang::lookup(levelDictionary, WATER_COLOR, bang::TYPE_ARRAY, m_waterColor, LEVEL_READER);
    bang::lookup(levelDictionary, WATER_SCREEN_Y, bang::TYPE_NUM, m_waterScreenY, LEVEL_READER);
    bang::lookup(levelDictionary, WATER_TEXTURE, bang::TYPE_SYMBOL, m_waterTexture, LEVEL_READER);
    bang::lookup(levelDictionary, WATER_TILES, bang::TYPE_NUM, m_waterTiles, LEVEL_READER);
    Symbol blend;
    if (bang::lookup(levelDictionary, WATER_BLEND, bang::TYPE_SYMBOL, blend, LEVEL_READER))
        m_waterBlend = static_cast<std::int32_t>(video::RenderState::blendStyleFromName(blend));
    bang::lookup(levelDictionary, SHOW_CAUSTICS, bang::TYPE_SYMBOL, m_showCaustics, LEVEL_READER);
    readWaves(levelDictionary);
    bang::Dictionary caustics;
    if (bang::lookup(levelDictionary, CAUSTICS, bang::TYPE_DICT, caustics, LEVEL_READER)) m_caustics.read(caustics);
    // The castle is read before makeStartingShots, which stands it at a track's end.
    readCastle(levelDictionary);
    bang::lookup(levelDictionary, FADEOUT_SCREEN_Y, bang::TYPE_ARRAY, m_fadeoutScreenY, LEVEL_READER);
    bang::lookup(levelDictionary, CHAIN_SPAWN_DELAY, bang::TYPE_NUM, m_chainSpawnDelay, LEVEL_READER);
    readPickupWeights(levelDictionary);
    // Runs on every read, so each read deals fresh random shot colours from the numColors just
    // read.
    makeStartingShots();
}

void Level::readWaves(const bang::Dictionary& levelDictionary) {
    static const Symbol WAVES(u"waves");
    static const Symbol NONE(u"none");
    Symbol name;
    if (!bang::lookup(levelDictionary, WAVES, bang::TYPE_SYMBOL, name, LEVEL_READER)) return;
    // The old waves go as soon as a name is given, whether or not the new one resolves; the name
    // is kept even when it is undefined.
    m_waves.reset();
    m_wavesName = name;
    // 'none' asks for no waves and is not reported.
    if (name == NONE) return;
    auto* engine = dynamic_cast<PufferPopper*>(&this->engine());
    const bang::Token* settings = engine ? engine->waveDefinitions().lookup(name) : nullptr;
    // An entry that is missing or not a dictionary is reported, and the level is left without
    // waves.
    if (!settings || settings->type() != bang::TYPE_DICT) {
        logReport(String(LEVEL_READER) + u": no waves '" + name.toNonNullString() + u"' are defined; the level has none");
        return;
    }
    // waveDefinition allocates; the unique_ptr owns the result.
    m_waves.reset(engine->waveDefinition(name));
}

void Level::readCastle(const bang::Dictionary& levelDictionary) {
    static const Symbol CASTLE(u"castle");
    static const Symbol CASTLE_SCALE(u"castleScale");
    Symbol name;
    if (bang::lookup(levelDictionary, CASTLE, bang::TYPE_SYMBOL, name, LEVEL_READER)) {
        m_castle.reset();
        // The castle comes from the base's object definitions, not from the level-object table
        // that createObject uses.
        if (const minigame::ObjectDefinition* definition = engine().objectDefinition(name)) {
            m_castle = std::make_unique<Castle>(*definition);
        } else {
            logReport(String(LEVEL_READER) + u": no object definition '" + name.toNonNullString() +
                      u"' for the castle; the level has none");
        }
    }
    float scale = 0.0f;
    // The scale applies to whichever castle is present, including one from an earlier read when
    // this file names none; with no castle it is reported and ignored.
    if (bang::lookup(levelDictionary, CASTLE_SCALE, bang::TYPE_NUM, scale, LEVEL_READER)) {
        if (m_castle) {
            m_castle->setScale(scale);
        } else {
            logReport(String(LEVEL_READER) + u": castleScale without a castle is left aside");
        }
    }
}

void Level::readPickupWeights(const bang::Dictionary& levelDictionary) {
    static const Symbol PICKUP_WEIGHTS(u"pickupWeights");
    bang::Dictionary weights;
    if (!bang::lookup(levelDictionary, PICKUP_WEIGHTS, bang::TYPE_DICT, weights, LEVEL_READER)) return;
    // The old table is cleared only when the key is present; if every entry is bad, the table
    // stays empty and choosePickup gives none.
    m_pickupWeights.clear();
    std::vector<std::pair<std::int32_t, float>> read;
    // This pass only reports names that are no pickup kind; the weights come from the kind-ordered
    // loop below.
    for (Symbol name : weights.keyVector()) {
        std::int32_t kind = PICKUP_NONE;
        if (!pickupKind(name, kind))
            logReport(String(LEVEL_READER) + u": pickupWeights names '" + name.toNonNullString() +
                      u"', which is no pickup; left out");
    }
    // The table in kind order, not in the dictionary's: a seeded game deals
    // the same pickups in every run.
    for (std::int32_t kind = PICKUP_NONE + 1; kind < PICKUP_KIND_COUNT; ++kind) {
        const Symbol name = pickupName(kind);
        if (!weights.lookup(name)) continue;
        float weight = 0.0f;
        if (!bang::lookup(weights, name, bang::TYPE_NUM, weight, LEVEL_READER)) continue;
        // Whole weights: 2.9 counts 2.
        const float whole = weight >= 1.0f ? std::floor(std::fmin(weight, 1.0e6f)) : 0.0f;
        // A weight below 1, or NaN, which fails the test, counts 0 and is dropped; a weight above
        // 1e6 is capped, so 5e7 counts 1e6.
        if (whole > 0.0f) read.emplace_back(kind, whole);
    }
    m_pickupWeights.addWeightsInKeyOrder(std::move(read));
}

void Level::makeStartingShots() {
    const std::int32_t colors = static_cast<std::int32_t>(m_numColors);
    Bubble loaded;
    loaded.setColor(randomBelow(colors));
    loaded.setRadius(BUBBLE_RADIUS);
    loaded.setTargetRadius(BUBBLE_RADIUS);
    m_loadedShot = std::make_unique<AmmoBubble>(loaded);
    m_loadedShot->setState(Ammo::LOADED);
    // The next shot starts at radius 0 with NEXT_SHOT_RADIUS as its target, while the loaded one
    // starts at full size.
    Bubble next;
    next.setColor(randomBelow(colors));
    next.setRadius(0.0f);
    next.setTargetRadius(NEXT_SHOT_RADIUS);
    m_nextShot = std::make_unique<AmmoBubble>(next);
    m_nextShot->setState(Ammo::WAITING);
    // Without a castle, a level is reported only if it has tracks; a level with neither stays
    // quiet.
    if (!m_castle) {
        if (!m_tracks.isEmpty()) logReport(String(LEVEL_READER) + u": the tracks lead to no castle (no \"castle\")");
        return;
    }
    if (m_tracks.isEmpty() || !m_tracks.get(0)->path()) {
        logReport(String(LEVEL_READER) + u": a castle without a track (or its path) to stand at the end of");
        return;
    }
    // The castle stands at the end point of the first track's path; other tracks are not
    // consulted.
    m_castle->setWorldPosition(m_tracks.get(0)->path()->endPoint());
}


void Level::begin() {
    // The background page's widgets hear the pass-down (a label's text
    // animation starts over).
    minigame::restartBackdrop(m_background);
    // Objects reset, scene timers start over and the waves restart, so a replayed level begins
    // from the same moment.
    for (Object* object : m_objects) object->reset();
    m_scene.resetTimes();
    if (m_waves) m_waves->restart();
}

// ---- a frame ----------------------------------------------------------------------------------

void Level::addToUnderwaterPass(video::Renderable3D* item) {
    // Each pass is ordered by depth along the camera's forward axis from its position; the four
    // helpers below do the same for their own lists.
    video::RenderList::insertByDepth(m_underwaterPass, item, m_camera.position(), m_camera.forward());
}

void Level::addToDefaultPass(video::Renderable3D* item) {
    video::RenderList::insertByDepth(m_defaultPass, item, m_camera.position(), m_camera.forward());
}

void Level::addToSurfacePass(video::Renderable3D* item) {
    video::RenderList::insertByDepth(m_surfacePass, item, m_camera.position(), m_camera.forward());
}

void Level::addToCeilingPass(video::Renderable3D* item) {
    video::RenderList::insertByDepth(m_ceilingPass, item, m_camera.position(), m_camera.forward());
}

void Level::addToReflectionPass(video::Renderable3D* item) {
    video::RenderList::insertByDepth(m_reflectionPass, item, m_camera.position(), m_camera.forward());
}

// Called before filling and again after drawing, so no pass holds a pointer past the frame it was
// drawn in.
void Level::clearPasses() {
    m_underwaterPass.clear();
    m_defaultPass.clear();
    m_surfacePass.clear();
    m_ceilingPass.clear();
    m_reflectionPass.clear();
}

void Level::waterQuad(Quad3D& quad) {
    // Four screen points are mapped onto the water: two at screen y 0 and two at m_waterScreenY.
    const math::Vector3D farLeft = screenToWater(math::Vector2D(0.0f, m_waterScreenY));
    const math::Vector3D nearLeft = screenToWater(math::Vector2D(0.0f, 0.0f));
    const math::Vector3D nearRight = screenToWater(math::Vector2D(800.0f, 0.0f));
    const math::Vector3D farRight = screenToWater(math::Vector2D(800.0f, m_waterScreenY));
    quad.vertex(0) = farLeft;
    // The near corners take the far corners' x, so each side of the quad keeps a single x value.
    quad.vertex(1) = math::Vector3D(farLeft.x, nearLeft.y, nearLeft.z);
    quad.vertex(2) = math::Vector3D(farRight.x, nearRight.y, nearRight.z);
    quad.vertex(3) = farRight;
    for (unsigned i = 0; i < 4; ++i) {
        // Texture coordinates are scaled by the tile count: with 8 tiles, a coordinate of 1
        // becomes 8.
        quad.texCoord(i) = math::Vector2D(quad.texCoord(i).x * m_waterTiles, quad.texCoord(i).y * m_waterTiles);
        quad.color(i) = m_waterColor;
    }
    // Unlit, unculled and with no depth test or write, the water draws over the underwater pass
    // regardless of depth and hides nothing drawn after it.
    video::RenderSettings& settings = quad.renderSettings();
    settings.m_lit = false;
    settings.m_cull = false;
    settings.m_depthTest = false;
    settings.m_depthWrite = false;
    settings.m_blend = static_cast<video::RenderState::BlendStyle>(m_waterBlend);
    // A null or empty name, or no database, leaves the texture unset.
    if (m_waterTexture.text() && *m_waterTexture.text()) {
        if (KorveldDatabase* database = db()) settings.m_texture = database->textureManager()->texture(m_waterTexture);
    }
}

void Level::fillPasses() {
    static const Symbol UNDERWATER(u"underwater");
    static const Symbol DEFAULT(u"default");
    static const Symbol SURFACE(u"surface");
    static const Symbol CEILING(u"ceiling");
    static const Symbol REFLECTION(u"reflection");
    static const Symbol WATER_INTERSECT(u"waterIntersect");
    static const Symbol ABOVE_WATER(u"aboveWater");
    static const Symbol BELOW_WATER(u"belowWater");
    // Tracks submit themselves first; then penguins and depleted puffers choose the underwater or
    // default pass by their own state.
    for (Track* track : m_tracks) track->submitToRenderLists();
    for (Penguin* penguin : m_penguins) {
        if (penguin->isUnderwater()) addToUnderwaterPass(penguin);
        else addToDefaultPass(penguin);
    }
    for (PufferDepleted* puffer : m_depletedPuffers) {
        if (puffer->isSinking()) addToUnderwaterPass(puffer);
        else addToDefaultPass(puffer);
    }
    // The constructor's two layer lists: items above water go to the default pass, those below to
    // the underwater pass.
    if (video::Effect3DList* above = layers().list(ABOVE_WATER))
        for (unsigned i = 0; i < above->count(); ++i) addToDefaultPass(above->at(i));
    if (video::Effect3DList* below = layers().list(BELOW_WATER))
        for (unsigned i = 0; i < below->count(); ++i) addToUnderwaterPass(below->at(i));
    // The scene adds its items of each layer name to the matching pass; waterIntersect items go to
    // both underwater and default, as tagged objects do below.
    m_scene.render(m_underwaterPass, m_camera, UNDERWATER);
    m_scene.render(m_defaultPass, m_camera, DEFAULT);
    m_scene.render(m_surfacePass, m_camera, SURFACE);
    m_scene.render(m_ceilingPass, m_camera, CEILING);
    m_scene.render(m_reflectionPass, m_camera, REFLECTION);
    m_scene.render(m_underwaterPass, m_camera, WATER_INTERSECT);
    m_scene.render(m_defaultPass, m_camera, WATER_INTERSECT);
    for (Object* object : m_objects) {
        // Inactive objects are skipped; a tag matching no pass name lands in the default pass.
        if (!object->isActive()) continue;
        const Symbol tag = object->tag();
        if (tag == UNDERWATER) {
            addToUnderwaterPass(object);
        } else if (tag == SURFACE) {
            addToSurfacePass(object);
        } else if (tag == CEILING) {
            addToCeilingPass(object);
        } else if (tag == REFLECTION) {
            addToReflectionPass(object);
        } else if (tag == WATER_INTERSECT) {
            addToUnderwaterPass(object);
            addToDefaultPass(object);
        } else {
            addToDefaultPass(object);
        }
    }
    for (Pellet* pellet : m_pellets) addToDefaultPass(pellet);
    for (Whirlwind* whirlwind : m_whirlwinds) addToDefaultPass(whirlwind);
    // The shots lie on the surface; the launcher shows none while revealing.
    if (m_state != 0) {
        if (m_loadedShot) addToSurfacePass(m_loadedShot.get());
        if (m_nextShot) addToSurfacePass(m_nextShot.get());
    }
    for (Ammo* shot : m_firedShots) addToSurfacePass(shot);
    if (m_castle) addToDefaultPass(m_castle.get());
}

void Level::render(video::Canvas& canvas) {
    m_camera.apply(canvas);
    if (options().debug3D) renderDebugGrid(canvas);
    clearPasses();
    fillPasses();
    // Seafloor paths draw straight to the canvas before the depth clear, so they cannot hide
    // anything drawn after it.
    for (Track* track : m_tracks)
        if (track->pathLocation() == LOCATION_SEAFLOOR) track->renderPath(canvas);
    canvas.clearBuffers(video::Canvas::CLEAR_DEPTH);
    // The drawing sequence is: underwater pass, caustics, water quad and waves, reflections,
    // surface paths and effects, then the surface, default and ceiling passes.
    video::RenderList::renderAll(m_underwaterPass, canvas, Symbol::empty());
    if (m_showCaustics) m_caustics.render3D(canvas, Symbol::empty());
    Quad3D water;
    waterQuad(water);
    water.render(canvas);
    if (m_waves) m_waves->render(canvas);
    video::RenderList::renderAll(m_reflectionPass, canvas, Symbol::empty());
    for (Track* track : m_tracks)
        if (track->pathLocation() == LOCATION_SURFACE) track->renderPath(canvas);
    for (SurfaceEffect* effect : m_surfaceEffects) effect->render3D(canvas, Symbol::empty());
    video::RenderList::renderAll(m_surfacePass, canvas, Symbol::empty());
    video::RenderList::renderAll(m_defaultPass, canvas, Symbol::empty());
    video::RenderList::renderAll(m_ceilingPass, canvas, Symbol::empty());
    clearPasses();
    m_camera.unapply(canvas);
    // With the matrices reset and a 2D projection sized to the window, the launcher and flash draw
    // in pixel space; with no window, the projection stays as reset.
    canvas.resetMatrices();
    if (video::Window* window = video::Window::instance()) canvas.setupProjection2DForSize(window->pixelSize());
    renderLauncher(canvas);
    // The flash draws only until its elapsed time reaches its duration.
    if (m_flash.elapsed() < m_flash.duration()) m_flash.render(canvas);
}

void Level::renderDebugGrid(video::Canvas& canvas) {
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    // Eleven lines each way at unit spacing from -5 to 5 on the y 0 plane, making a 10-by-10 grid.
    for (int line = -5; line <= 5; ++line) {
        const float at = static_cast<float>(line);
        canvas.drawStyledLine(math::Vector3D(at, 0.0f, -5.0f), math::Vector3D(at, 0.0f, 5.0f), white, 1.0f);
        canvas.drawStyledLine(math::Vector3D(-5.0f, 0.0f, at), math::Vector3D(5.0f, 0.0f, at), white, 1.0f);
    }
}

}  // namespace pufferPopper
