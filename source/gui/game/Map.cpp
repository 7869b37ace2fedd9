/*
 * Draws a minigame's scrollable level map and lets the player choose a level by clicking. Map
 * reads a list of MapPath objects, each bound to its map. A MapPath lays its game path's levels
 * along a spline, either evenly or by sections that each cover a span of distance and a number of
 * stages, and draws one button per level. The profile supplies the chosen path and level, and the
 * map's arrow eases along the chosen path to that level. Each update scrolls when the cursor rests
 * on an edge or a scroll arrow, fades the scroll arrows and advances the arrow; read may also
 * carry out one of four named actions.
 */
#include "gui/game/Map.h"

#include <algorithm>
#include <cmath>

#include "animation/Skeleton.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "framework/Framework.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "framework/VideoServices.h"
#include "gui/Page.h"
#include "gui/WidgetSupport.h"
#include "gui/game/WorldMapSupport.h"
#include "math/Color.h"
#include "math/Spline2D.h"
#include "math/SplineFactory.h"
#include "minigame/GameData.h"
#include "texture/TextureManager.h"
#include "user/Profile.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

// Reader names passed to bang::lookup by Map::read and MapPath::read.
const char16_t* const LEVEL_MAP_READER = u"GUI::Map::read";
const char16_t* const LEVEL_MAP_PATH_READER = u"GUI::MapPath::read";
// The part of the map the window shows.
constexpr float LEVEL_MAP_VIEW_WIDTH = 800.0f;
// A button answers the mouse within this radius (squared).
constexpr float LEVEL_BUTTON_HOVER_RADIUS_SQUARED = 400.0f;

// Framework clock in seconds, or 0 when no framework exists; it poses the background skeleton.
float levelMapSeconds() { return Framework::exists() ? Framework::instance()->time() : 0.0f; }

// The page's time in its current state; 0 outside a page.
float levelMapPageTime(const Widget& widget) {
    // Time the owning page has spent in its current state; it drives the arrow skeletons.
    const Page* owner = widget.page();
    return owner ? owner->timeInState() : 0.0f;
}

// The skeleton posed at the time and drawn translated by the offset, scaled and tinted.
void drawLevelMapSkeleton(video::Canvas& canvas, Symbol name, float time, const math::Vector2D& at,
                          const math::Vector2D& scale, const Color& color) {
    // The translate comes before the scale, so the offset is in unscaled units and a scale of (-1,
    // 1) mirrors the skeleton about its own origin.
    canvas.pushMatrix();
    canvas.translateVector2D(at);
    canvas.scale(scale.x, scale.y, 1.0f);
    canvas.pushColor();
    canvas.multiplyColor(color);
    drawSkeletonAt(canvas, name, time);
    canvas.popColor();
    canvas.popMatrix();
}

}  // namespace

// ---- a path of level buttons ----------------------------------------------------------------------------------

MapPath::MapPath(Map& map) : m_map(map), m_path(Symbol::empty()) {}
MapPath::~MapPath() = default;

// A missing key keeps its previous value; the sections are replaced only when "sections" is an
// array.
void MapPath::read(const bang::Dictionary& dictionary) {
    static const Symbol PATH(u"path");
    static const Symbol SPLINE(u"spline");
    static const Symbol FIRST_BUTTON_DISTANCE(u"firstButtonDistance");
    static const Symbol SECTIONS(u"sections");
    bang::lookup(dictionary, PATH, bang::TYPE_SYMBOL, m_path, LEVEL_MAP_PATH_READER);
    bang::Dictionary spline;
    if (bang::lookup(dictionary, SPLINE, bang::TYPE_DICT, spline, LEVEL_MAP_PATH_READER))
        m_spline.reset(math::createSpline2D(spline));
    bang::lookup(dictionary, FIRST_BUTTON_DISTANCE, bang::TYPE_NUM, m_firstButtonDistance, LEVEL_MAP_PATH_READER);
    bang::Array sections;
    if (!bang::lookup(dictionary, SECTIONS, bang::TYPE_ARRAY, sections, LEVEL_MAP_PATH_READER)) return;
    m_sections.clear();
    for (unsigned i = 0; i < sections.size(); ++i) {
        const bang::Token& element = sections.get(i);
        Section section;
        // Each section is [start, end, stageCount]; a non-array element or a non-number entry
        // counts as 0, and numbers after the third are ignored.
        float values[3] = {0.0f, 0.0f, 0.0f};
        if (element.type() == bang::TYPE_ARRAY) {
            const bang::Array numbers = element.array();
            for (unsigned j = 0; j < 3 && j < numbers.size(); ++j)
                if (numbers.get(j).type() == bang::TYPE_NUM) values[j] = numbers.get(j).number();
        }
        section.start = values[0];
        section.end = values[1];
        // The stage count is truncated and capped at one million, and zero or negative gives 0.
        // For example, [100, 400, 2.7] gives start 100, end 400 and 2 stages.
        section.stageCount = values[2] > 0.0f ? static_cast<unsigned>(std::min(values[2], 1.0e6f)) : 0u;
        m_sections.push_back(section);
    }
    // Level ranges depend on the game data, so they are recomputed after every sections read.
    distributeStages();
}

// Hands the path's stages to the sections in order. Each section takes stageCount stages and their
// levels, a 0-count section takes none, and leftover stages go to the last section. Example:
// stages of 3, 2 and 4 levels with counts 1 and 1 give levels 0–2 and 3–4; the third stage then
// widens the second section to 3–8.
void MapPath::distributeStages() {
    // All ranges are reset first, so without a path every section covers no levels.
    for (Section& section : m_sections) section.levelCount = section.firstLevel = section.lastLevel = 0;
    const minigame::GamePath* path = gamePath();
    if (!path || m_sections.empty()) return;
    std::int32_t level = 0;
    unsigned stage = 0;
    const auto take = [&](Section& section) {
        section.levelCount += static_cast<std::int32_t>(path->stage(stage)->levelCount());
        level += static_cast<std::int32_t>(path->stage(stage)->levelCount());
        section.lastLevel = level - 1;
        ++stage;
    };
    for (Section& section : m_sections) {
        if (section.stageCount == 0) continue;
        section.firstLevel = level;
        for (unsigned i = 0; i < section.stageCount; ++i) {
            // When the sections ask for more stages than the path has, distribution stops here and
            // later sections keep their zeroed ranges.
            if (stage >= path->stageCount()) return;
            take(section);
        }
    }
    Section& last = m_sections.back();
    // If the last section took no stages, its range starts at the first leftover level.
    if (stage < path->stageCount() && last.levelCount == 0) last.firstLevel = level;
    while (stage < path->stageCount()) take(last);
}

// Looked up by the map's game on every call; the result is null when the game has no data or no
// path of this name.
const minigame::GamePath* MapPath::gamePath() const {
    const minigame::GameData* data = minigame::GameData::find(m_map.game());
    return data ? data->path(m_path) : nullptr;
}

unsigned MapPath::buttonCount() const {
    const minigame::GamePath* path = gamePath();
    // A path with no spline reports no buttons, so hover tests skip it.
    return path && m_spline ? path->levelCount() : 0u;
}

float MapPath::levelDistance(unsigned level) const {
    const minigame::GamePath* path = gamePath();
    if (!path || !m_spline) return 0.0f;
    // Without sections, levels are spaced evenly from firstButtonDistance to the spline's end: a
    // length of 1000, a first distance of 100 and 10 levels give a step of 100, placing level 3 at
    // 400.
    if (m_sections.empty()) {
        const unsigned n = path->levelCount();
        float step = m_spline->length() - m_firstButtonDistance;
        if (n > 1) step /= static_cast<float>(n - 1);
        return m_firstButtonDistance + static_cast<float>(level) * step;
    }
    // The section chosen is the first whose running stage count passes the level's stage; stages
    // beyond every count fall to the last section.
    const unsigned stage = path->stageOfLevel(level);
    const Section* chosen = &m_sections.back();
    unsigned stages = 0;
    for (const Section& section : m_sections) {
        stages += section.stageCount;
        if (stage < stages) {
            chosen = &section;
            break;
        }
    }
    // Within a section, levels spread linearly from start to end: firstLevel 3, levelCount 6 and
    // level 5 give t 0.4, and a one-level section puts its level at start.
    const float t = chosen->levelCount <= 1 ? 0.0f
                                            : (static_cast<float>(level) - static_cast<float>(chosen->firstLevel)) /
                                                  static_cast<float>(chosen->levelCount - 1);
    return chosen->start + (chosen->end - chosen->start) * t;
}

math::Vector2D MapPath::pointAtDistance(float distance) const {
    return m_spline ? m_spline->pointAtDistance(distance) : math::Vector2D(0.0f, 0.0f);
}

math::Vector2D MapPath::levelPosition(unsigned level) const { return pointAtDistance(levelDistance(level)); }

// m_revealTime only grows here; render uses it to time the hiding of the newly reached button.
void MapPath::update(float step) { m_revealTime += step; }

// Nothing is drawn without game data, a spline or a profile.
void MapPath::render(video::Canvas& canvas) {
    const minigame::GamePath* path = gamePath();
    const user::Profile* profile = mapProfile();
    if (!path || !m_spline || !profile) return;
    const Symbol game = m_map.game();
    // The button index b runs over every level of every stage in path order, matching
    // levelPosition's numbering. A button is enabled when the path is unlocked and b is at most
    // available.
    const std::uint32_t available = profile->levelsAvailable(game, m_path);
    const bool locked = profile->isPathLocked(game, m_path);
    const bool chosen = m_map.chosenPath() == this;
    const unsigned chosenLevel = m_map.chosenLevel();
    KorveldDatabase* database = db();
    TextureManager* textures = database ? database->textureManager() : nullptr;
    unsigned b = 0;
    for (unsigned s = 0; s < path->stageCount(); ++s) {
        const unsigned count = path->stage(s)->levelCount();
        for (unsigned i = 0; i < count; ++i, ++b) {
            const bool lastOfStage = i + 1 == count;
            // The last level of each stage uses the stage texture at 1.25 size; disabled buttons
            // are tinted green and shrunk to 0.75.
            float scale = lastOfStage ? 1.25f : 1.0f;
            const bool enabled = !locked && b <= available;
            Color color(1.0f, 1.0f, 1.0f, 1.0f);
            if (!enabled) {
                color = Color(0.25f, 1.0f, 0.25f, 1.0f);
                scale *= 0.75f;
            }
            // While revealing, the button at the newly available level stays hidden for the first
            // second unless it ends a stage.
            if (m_revealing && b == available && !lastOfStage && m_revealTime < 1.0f) continue;
            // An enabled hovered button, or the chosen level on the chosen path, grows by another
            // 1.25; a hovered stage end therefore reaches 1.5625.
            if ((enabled && static_cast<std::int32_t>(b) == m_hoverLevel) || (chosen && b == chosenLevel)) scale *= 1.25f;
            Billboard2D button(textures ? textures->texture(Symbol(lastOfStage ? u"buttonStage" : u"nodeOn")) : nullptr);
            button.setCentered(true);
            button.setInitialScale(math::Vector2D(scale, scale));
            const math::Vector2D at = levelPosition(b);
            // A half-transparent black copy is drawn first at offset (2, -2), then the tinted
            // button at the exact point.
            button.setPosition(at + math::Vector2D(2.0f, -2.0f));
            button.setInitialColor(Color(0.0f, 0.0f, 0.0f, 0.5f));
            button.render(canvas);
            button.setPosition(at);
            button.setInitialColor(color);
            button.render(canvas);
        }
    }
}

// ---- the map ----------------------------------------------------------------------------------------------------

Map::Map() : m_game(Symbol::empty()), m_background(Symbol::empty()) {}
Map::~Map() = default;

Symbol Map::typeName() const {
    static const Symbol MAP(u"map");
    return MAP;
}

// The scroll resets to the left edge each time the widget joins a page.
void Map::registerWithPage() {
    Widget::registerWithPage();
    setScroll(0.0f);
}

// The size comes from the background skeleton's bounds, posed at framework time; it is zero
// without that skeleton.
math::Vector2D Map::mapSize() const {
    animation::Skeleton* background = namedSkeleton(m_background);
    if (!background) return math::Vector2D(0.0f, 0.0f);
    background->pose(levelMapSeconds());
    const math::Rectangle box = background->bounds();
    return math::Vector2D(box.m_w, box.m_h);
}

math::Rectangle Map::localBounds() const {
    // Bounds given to the widget win over the background size.
    if (bounds()) return Widget::localBounds();
    const math::Vector2D size = mapSize();
    return math::Rectangle(0.0f, 0.0f, size.x, size.y);
}

void Map::read(const bang::Dictionary& dictionary) {
    static const Symbol GAME(u"game");
    static const Symbol PATHS(u"paths");
    static const Symbol BACKGROUND(u"background");
    static const Symbol SCROLL_SPEED(u"scrollSpeed");
    Widget::read(dictionary);
    bang::lookup(dictionary, GAME, bang::TYPE_SYMBOL, m_game, LEVEL_MAP_READER);
    bang::Array paths;
    if (bang::lookup(dictionary, PATHS, bang::TYPE_ARRAY, paths, LEVEL_MAP_READER)) {
        m_paths.clear();
        for (unsigned i = 0; i < paths.size(); ++i) {
            if (paths.get(i).type() != bang::TYPE_DICT) continue;
            auto path = std::make_unique<MapPath>(*this);
            path->read(paths.get(i).dictionary());
            m_paths.push_back(std::move(path));
        }
    }
    // A new background changes the map's size, so layout is told.
    if (bang::lookup(dictionary, BACKGROUND, bang::TYPE_SYMBOL, m_background, LEVEL_MAP_READER)) layoutChanged();
    bang::lookup(dictionary, SCROLL_SPEED, bang::TYPE_NUM, m_scrollSpeed, LEVEL_MAP_READER);

    static const Symbol SNAP_SCROLL(u"snapScroll");
    static const Symbol SNAP_ARROW(u"snapArrow");
    static const Symbol SLIDE_ARROW(u"slideArrow");
    static const Symbol NEXT_LEVEL_EFFECTS(u"nextLevelEffects");
    // After the keys, at most one action runs. snapScroll jumps the view and sets the arrow alphas
    // at once. snapArrow puts the arrow on the chosen level. slideArrow starts a one-second ease
    // from where the arrow is now. nextLevelEffects starts the reveal.
    const Symbol method = mapActionMethod(dictionary, LEVEL_MAP_READER);
    MapPath* chosen = chosenPath();
    if (method == SNAP_SCROLL) {
        setScroll(snapScrollPosition());
        updateScrollArrows(0.0f, true);
    } else if (method == SNAP_ARROW) {
        placeArrow(chosen ? chosen->levelDistance(chosenLevel()) : 0.0f);
    } else if (method == SLIDE_ARROW) {
        m_arrowFrom = m_arrowDistance;
        m_arrowTo = chosen ? chosen->levelDistance(chosenLevel()) : 0.0f;
        m_arrowTime = 0.0f;
    } else if (method == NEXT_LEVEL_EFFECTS) {
        nextLevelEffects();
    }
}

// Uses the profile's path for this game, found by name; with no profile or no match it falls back
// to the first path, so a non-empty m_paths always yields a path.
MapPath* Map::chosenPath() const {
    if (m_paths.empty()) return nullptr;
    if (const user::Profile* profile = mapProfile()) {
        const Symbol name = profile->gamePath(m_game);
        for (const auto& path : m_paths)
            if (path->pathName() == name) return path.get();
    }
    return m_paths.front().get();
}

unsigned Map::chosenLevel() const {
    const user::Profile* profile = mapProfile();
    return profile ? profile->gameLevel(m_game) : 0u;
}

void Map::placeArrow(float distance) {
    // Setting all three to the same distance gives update's ease nothing to move, although it
    // still runs for one second.
    m_arrowDistance = m_arrowFrom = m_arrowTo = distance;
    m_arrowTime = 0.0f;
}

// The scroll is clamped to [0, map width − 800], with the upper bound applied last; for a width of
// 1600, 900 becomes 800. A map narrower than the view gets a negative scroll.
void Map::setScroll(float x) {
    if (x < 0.0f) x = 0.0f;
    const math::Vector2D size = mapSize();
    if (x > size.x - LEVEL_MAP_VIEW_WIDTH) x = size.x - LEVEL_MAP_VIEW_WIDTH;
    m_scroll = x;
    const math::Vector2D corner = toScreen(math::Vector2D(x, 0.0f));
    // Passes the 800-wide view at this scroll, in screen coordinates, to ensureVisible.
    ensureVisible(math::Rectangle(corner.x, corner.y, LEVEL_MAP_VIEW_WIDTH, size.y), true, true);
}

// There are only two results: the left edge when the chosen level's x lies within the first 800
// units, else the right edge.
float Map::snapScrollPosition() const {
    const MapPath* chosen = chosenPath();
    if (!chosen || chosen->levelPosition(chosenLevel()).x < LEVEL_MAP_VIEW_WIDTH) return 0.0f;
    return mapSize().x - LEVEL_MAP_VIEW_WIDTH;
}

void Map::updateScrollArrows(float step, bool snap) {
    // A snap moves the alphas by a whole 1, so the arrows appear or vanish at once; otherwise they
    // fade at 2 per second, taking half a second. Each arrow fades out within 10 units of its end
    // of the map.
    const float change = snap ? 1.0f : 2.0f * step;
    m_leftArrowAlpha += m_scroll < 10.0f ? -change : change;
    m_rightArrowAlpha += mapSize().x - LEVEL_MAP_VIEW_WIDTH < m_scroll + 10.0f ? -change : change;
    m_leftArrowAlpha = std::clamp(m_leftArrowAlpha, 0.0f, 1.0f);
    m_rightArrowAlpha = std::clamp(m_rightArrowAlpha, 0.0f, 1.0f);
}

void Map::nextLevelEffects() {
    static const Symbol NEW_LEVEL_REACHED(u"newLevelReached");
    MapPath* chosen = chosenPath();
    const user::Profile* profile = mapProfile();
    if (!chosen || !profile) return;
    const minigame::GamePath* path = chosen->gamePath();
    const unsigned level = chosenLevel();
    // Runs only when the chosen level equals the levels available on the chosen path, and only
    // when that path has more than one level.
    if (!path || path->levelCount() <= 1 || level != profile->levelsAvailable(m_game, chosen->pathName())) return;
    const math::Vector2D at = chosen->levelPosition(level);
    if (Framework::exists()) {
        // The spawned script gets the level's map x and then y pushed; if no script spawns, the
        // reveal still starts.
        if (bang::Interpreter* process = Framework::instance()->scriptManager().spawnByName(NEW_LEVEL_REACHED)) {
            process->push(bang::Token(at.x));
            process->push(bang::Token(at.y));
        }
    }
    chosen->startReveal();
}

void Map::go(Symbol pathName, std::int32_t level) {
    static const Symbol ON_GO(u"onGo");
    user::Profile* profile = mapProfile();
    if (!profile) return;
    // Clicking the level already chosen on the chosen path calls the page's onGo and changes
    // nothing.
    if (pathName == profile->gamePath(m_game) && level >= 0 && static_cast<unsigned>(level) == chosenLevel()) {
        if (Page* owner = page()) owner->callMethodNoValue(ON_GO);
        return;
    }
    profile->setGamePath(m_game, pathName);
    const std::uint32_t available = profile->levelsAvailable(m_game, pathName);
    // The level is clamped to available, and a negative level also picks available; with available
    // 4, level 7 becomes 4 and level 2 stays 2.
    const std::uint32_t kept = level < 0 || available < static_cast<std::uint32_t>(level) ? available
                                                                                           : static_cast<std::uint32_t>(level);
    profile->setGameLevel(m_game, kept);
    MapPath* chosen = chosenPath();
    // chosenPath now finds the path just set, and the arrow jumps to the level rather than
    // sliding.
    placeArrow(chosen ? chosen->levelDistance(kept) : 0.0f);
}

void Map::update(float seconds) {
    Widget::update(seconds);
    const math::Vector2D cursor = framework::Input::instance()->cursorPosition();
    const float windowWidth = static_cast<float>(framework::videoServices().windowSize().w);
    constexpr float EDGE = 5.0f;
    // The cursor is tested in window coordinates. The two 35-by-90 boxes at y 405 scroll at full
    // speed. At or below y 150, the outer 5 units scroll in proportion to how deep the cursor
    // sits; x 2 gives (5 − 2) / 5 = 0.6 of the speed.
    if (math::Rectangle(0.0f, 405.0f, 35.0f, 90.0f).contains(cursor)) {
        setScroll(m_scroll - seconds * m_scrollSpeed);
    } else if (math::Rectangle(765.0f, 405.0f, 35.0f, 90.0f).contains(cursor)) {
        setScroll(m_scroll + seconds * m_scrollSpeed);
    } else if (cursor.y >= 150.0f) {
        if (cursor.x < EDGE)
            setScroll(m_scroll - seconds * m_scrollSpeed * std::clamp((EDGE - cursor.x) / EDGE, 0.0f, 1.0f));
        else if (cursor.x > windowWidth - EDGE)
            setScroll(m_scroll +
                      seconds * m_scrollSpeed * std::clamp((cursor.x - (windowWidth - EDGE)) / EDGE, 0.0f, 1.0f));
    }
    updateScrollArrows(seconds, false);
    for (const auto& path : m_paths) path->update(seconds);
    // The arrow eases over one second along a cosine curve: at x 0.5 it has covered half the way,
    // and it finishes exactly on m_arrowTo.
    if (m_arrowTime < 1.0f) {
        m_arrowTime += seconds;
        const float x = std::min(m_arrowTime, 1.0f);
        m_arrowDistance = m_arrowFrom + (m_arrowTo - m_arrowFrom) * (0.5f - 0.5f * std::cos(3.14159265f * x));
        if (m_arrowTime >= 1.0f) m_arrowDistance = m_arrowTo;
    }
}

bool Map::handleEvent(const framework::Event& event) {
    if (!acceptsEvents() || m_paths.empty()) return false;
    const math::Vector2D local = fromScreen(event.position());
    if (event.kind() == framework::Event::MOUSE_MOTION) {
        // The nearest button within 20 units across all paths wins. Every path's hover is cleared
        // first, so at most one button is hovered.
        MapPath* winner = nullptr;
        std::int32_t winningLevel = -1;
        float best = LEVEL_BUTTON_HOVER_RADIUS_SQUARED;
        for (const auto& path : m_paths) {
            path->setHoverLevel(-1);
            const unsigned count = path->buttonCount();
            for (unsigned level = 0; level < count; ++level) {
                const float distance = (path->levelPosition(level) - local).lengthSquared();
                if (distance < best) {
                    best = distance;
                    winner = path.get();
                    winningLevel = static_cast<std::int32_t>(level);
                }
            }
        }
        if (winner) winner->setHoverLevel(winningLevel);
    } else if (event.kind() == framework::Event::MOUSE_BUTTON_DOWN) {
        const user::Profile* profile = mapProfile();
        for (const auto& path : m_paths) {
            // The first unlocked path with a hovered button takes the click; a hovered level
            // beyond available still calls go, which clamps it.
            if (path->hoverLevel() < 0 || !profile || profile->isPathLocked(m_game, path->pathName())) continue;
            go(path->pathName(), path->hoverLevel());
            return true;
        }
    }
    // Events not consumed here pass to the base widget.
    return Widget::handleEvent(event);
}

void Map::renderSelf(video::Canvas& canvas) {
    static const Symbol SCROLL_ARROW(u"mapArrowScroll");
    static const Symbol ARROW_SHADOW(u"mapArrowShadow");
    static const Symbol ARROW(u"mapArrow");
    // Nothing is drawn without paths, which also keeps chosenPath non-null for the arrow below.
    if (m_paths.empty()) return;
    if (animation::Skeleton* background = namedSkeleton(m_background)) {
        background->pose(levelMapSeconds());
        const math::Rectangle box = background->bounds();
        canvas.pushMatrix();
        // The background is moved so the corner of its bounds sits at the widget's origin.
        canvas.translateXY(-box.m_x, -box.m_y);
        background->render(canvas);
        canvas.popMatrix();
    }
    for (const auto& path : m_paths) path->render(canvas);
    const float pageTime = levelMapPageTime(*this);
    // The scroll arrows sit at m_scroll + 20 and m_scroll + 780 in map coordinates, so they follow
    // the view's edges; the left one is mirrored by the x scale of −1.
    if (m_leftArrowAlpha > 0.0f)
        drawLevelMapSkeleton(canvas, SCROLL_ARROW, pageTime, math::Vector2D(m_scroll + 20.0f, 450.0f),
                             math::Vector2D(-1.0f, 1.0f), Color(1.0f, 1.0f, 1.0f, m_leftArrowAlpha));
    if (m_rightArrowAlpha > 0.0f)
        drawLevelMapSkeleton(canvas, SCROLL_ARROW, pageTime, math::Vector2D(m_scroll + 780.0f, 450.0f),
                             math::Vector2D(1.0f, 1.0f), Color(1.0f, 1.0f, 1.0f, m_rightArrowAlpha));
    // The arrow's shadow and then the arrow are drawn at the eased distance along the chosen path.
    const math::Vector2D arrow = chosenPath()->pointAtDistance(m_arrowDistance);
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    drawLevelMapSkeleton(canvas, ARROW_SHADOW, pageTime, arrow, math::Vector2D(1.0f, 1.0f), white);
    drawLevelMapSkeleton(canvas, ARROW, pageTime, arrow, math::Vector2D(1.0f, 1.0f), white);
}

}  // namespace GUI
