/*
 * Runs the world map: a zoomable picture of destinations whose minigame and island buttons, and a
 * porthole preview, are child widgets taken from the page table by name. A fixed table ties each
 * destination name to its colour region, name plate, zoom centre, preview and reveal overlay, with
 * minigames first so that index i of the buttons and of the table agree. The map moves between
 * three modes. In normal mode, events reach the children and hovering previews a game; in
 * revealing mode, a newly unlocked minigame is played in and clicks are held; in zooming mode, the
 * view grows towards a destination before travelling there or opening its game. Each update
 * advances the mode clock and the zoom, and render wraps all drawing in the zoom's scale about its
 * centre.
 */
#include "gui/game/WorldMap.h"

#include <cmath>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/Framework.h"
#include "framework/InputEvent.h"
#include "framework/VideoServices.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/WidgetTable.h"
#include "gui/game/GameButton.h"
#include "gui/game/HomeIslandButton.h"
#include "gui/game/Porthole.h"
#include "gui/game/WorldMapSupport.h"
#include "math/Numeric.h"
#include "misc/Log.h"
#include "user/Profile.h"
#include "metagame/Progression.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

constexpr const char16_t* WORLD_MAP_READER = u"GUI::WorldMap::read";

// What the map draws and does for one destination. Points are in the map's
// own coordinates.
struct MapDestination {
    const char16_t* name;
    // True for islands, which are entered by travelling and shown once the profile has access;
    // false for minigames, which are shown once revealed.
    bool island;
    const char16_t* region;          // the colour region's skeleton, or null
    const char16_t* plate;           // the name plate's skeleton, or null
    math::Vector2D centre;           // where the zoom grows from
    const char16_t* preview;         // the porthole's preview skeleton, or null
    const char16_t* revealOverlay;   // played while the minigame is revealed, or null
};

// Row order is fixed. minigame(i) reads row i and island(i) reads row MINIGAME_COUNT + i, while
// MAP_REGION_ORDER and updatePreview index rows directly, so reordering or inserting rows changes
// all of them.
const MapDestination MAP_DESTINATIONS[] = {
    {u"cascade", false, nullptr, nullptr, {0, 600}, u"portholePreviewCascade", nullptr},
    {u"cocoBowl", false, nullptr, nullptr, {0, 400}, u"portholePreviewCocoBowl", nullptr},
    {u"stoneStacker", false, nullptr, nullptr, {0, 300}, u"portholePreviewStoneStacker", nullptr},
    {u"iceCreamParlour", false, u"worldMapColorRegionIceCreamAligned", nullptr, {0, 100},
     u"portholePreviewIceCreamParlour", u"worldMapIceCreamParlourRevealPinOverlay"},
    {u"pirates", false, u"worldMapColorRegionPiratesAligned", nullptr, {200, 0}, u"portholePreviewPirates",
     u"worldMapPiratesRevealPinOverlay"},
    {u"fishSwap", false, u"worldMapColorRegionFishSwapAligned", nullptr, {620, 0}, u"portholePreviewFishSwap",
     u"worldMapFishSwapRevealPinOverlay"},
    {u"waterWords", false, u"worldMapColorRegionWaterWordsAligned", nullptr, {800, 200},
     u"portholePreviewWaterWords", u"worldMapWaterWordsRevealPinOverlay"},
    {u"pufferPopper", false, u"worldMapColorRegionPufferPopperAligned", nullptr, {800, 340},
     u"portholePreviewPufferPopper", u"worldMapPufferPopperRevealPinOverlay"},
    {u"outsetIsland", true, u"worldMapColorRegionOutsetAligned", u"worldMapTextOutset", {50, 500}, nullptr, nullptr},
    {u"shipwreckShoal", true, u"worldMapColorRegionShoalAligned", u"worldMapTextShoal", {180, 180}, nullptr,
     nullptr},
    {u"coralCastle", true, u"worldMapColorRegionMermaidAligned", u"worldMapTextMermaid", {460, 0}, nullptr, nullptr},
    {u"glowwormCave", true, u"worldMapColorRegionCavernsAligned", u"worldMapTextCaverns", {640, 250}, nullptr,
     nullptr},
    {u"dangerIsland", true, u"worldMapColorRegionDangerAligned", u"worldMapTextDanger", {700, 500}, nullptr,
     nullptr},
};
constexpr unsigned MAP_DESTINATION_COUNT = sizeof MAP_DESTINATIONS / sizeof MAP_DESTINATIONS[0];
// The minigames come first in the table, in their order, then the islands.
static_assert(MAP_DESTINATION_COUNT == WorldMap::MINIGAME_COUNT + WorldMap::ISLAND_COUNT);

// The destinations' names as symbols, in the table's order.
const Symbol* mapDestinationNames() {
    // The array is built on the first call and never freed, so the returned pointer stays valid
    // for the program's life.
    static const Symbol* names = [] {
        auto* made = new Symbol[MAP_DESTINATION_COUNT];
        for (unsigned i = 0; i < MAP_DESTINATION_COUNT; ++i) made[i] = Symbol(MAP_DESTINATIONS[i].name);
        return made;
    }();
    return names;
}

// The destination of the name; null for any other name.
const MapDestination* mapDestinationOf(Symbol name) {
    const Symbol* names = mapDestinationNames();
    for (unsigned i = 0; i < MAP_DESTINATION_COUNT; ++i)
        if (names[i] == name) return &MAP_DESTINATIONS[i];
    return nullptr;
}

// The order in which the colour regions are drawn, by their place in the table.
constexpr unsigned MAP_REGION_ORDER[] = {8, 9, 3, 4, 10, 5, 11, 6, 12, 7};

// Null skeletons become the empty symbol, so rows without a region, plate, preview or overlay can
// be used the same way as the others.
Symbol mapSkeletonName(const char16_t* text) { return text ? Symbol(text) : Symbol::empty(); }

const Symbol& mapHomeButtonName() {
    static const Symbol HOME_BUTTON(u"homeButton");
    return HOME_BUTTON;
}

// The three minigames the player has from the start.
constexpr unsigned FIRST_MINIGAME_COUNT = 3;

}  // namespace

// ---- the zoom ------------------------------------------------------------------------------------

void WorldMap::Zoom::reset() {
    // A reset zoom has zero duration, so scale() is already at its end value of 1, centred on the
    // window's middle. This needs the video services available, even from the constructor.
    const Size2D window = framework::videoServices().windowSize();
    time = 0.0f;
    duration = 0.0f;
    centre = math::Vector2D(static_cast<float>(window.w) / 2.0f, static_cast<float>(window.h) / 2.0f);
    fromScale = 1.0f;
    toScale = 1.0f;
}

void WorldMap::Zoom::towards(const math::Vector2D& point, float scale, float seconds) {
    time = 0.0f;
    duration = seconds;
    centre = point;
    // The new zoom starts from the previous target scale, not from the scale shown now. Scales
    // under 1 are raised to 1, so the map never shrinks below its full size.
    fromScale = toScale;
    toScale = scale < 1.0f ? 1.0f : scale;
}

float WorldMap::Zoom::scale() const {
    // A zero duration gives t 1. The cosine eases in and out: going from 1 to 2, t 0.5 gives (1 -
    // cos(pi/2))/2 = 0.5, so the scale is 1.5; t 0.25 gives about 0.146, so about 1.15.
    const float t = time < duration ? time / duration : 1.0f;
    return fromScale + (toScale - fromScale) * (1.0f - std::cos(static_cast<float>(math::PI) * t)) / 2.0f;
}

// ---- the map -----------------------------------------------------------------------------------

Symbol WorldMap::minigame(unsigned index) {
    // An out-of-range index gives the empty symbol, which matches no row of the table.
    return index < MINIGAME_COUNT ? mapDestinationNames()[index] : Symbol::empty();
}

Symbol WorldMap::island(unsigned index) {
    return index < ISLAND_COUNT ? mapDestinationNames()[MINIGAME_COUNT + index] : Symbol::empty();
}

WorldMap::WorldMap() { m_zoom.reset(); }

WorldMap::~WorldMap() = default;

bool WorldMap::isCullable() const { return false; }

void WorldMap::childRemoved(Widget* child) {
    // The map holds its parts as raw pointers. Clearing them here keeps a removed child from being
    // used later, and readPart relies on this to empty a role it replaces.
    for (GameButton*& button : m_gameButtons)
        if (button == child) button = nullptr;
    for (HomeIslandButton*& button : m_islandButtons)
        if (button == child) button = nullptr;
    if (m_porthole == child) m_porthole = nullptr;
    Widget::childRemoved(child);
}

template <class Part>
void WorldMap::readPart(const bang::Dictionary& dictionary, Symbol key, Part*& role) {
    Widget* taken = takeFromTable(dictionary, key, WORLD_MAP_READER);
    if (!taken) return;
    auto* part = dynamic_cast<Part*>(taken);
    // A widget of the wrong class is deleted, and the role keeps its previous widget.
    if (!part) {
        logReportf(u"%s: the widget for '%s' of world map '%s' is of the wrong kind; it is dropped", WORLD_MAP_READER,
                   key.text(), name().text() ? name().text() : u"");
        delete taken;
        return;
    }
    if (role) removeChild(role);   // childRemoved empties the role
    role = part;
    addChild(part);
}

void WorldMap::read(const bang::Dictionary& dictionary) {
    static const Symbol PORTHOLE(u"porthole");
    static const Symbol BEGIN_NORMAL_MODE(u"beginNormalMode");
    Widget::read(dictionary);
    // Each button is read under its destination's name, so the page data uses keys such as
    // "cascade" and "outsetIsland".
    for (unsigned i = 0; i < MINIGAME_COUNT; ++i) readPart(dictionary, minigame(i), m_gameButtons[i]);
    for (unsigned i = 0; i < ISLAND_COUNT; ++i) readPart(dictionary, island(i), m_islandButtons[i]);
    readPart(dictionary, PORTHOLE, m_porthole);
    if (mapActionMethod(dictionary, WORLD_MAP_READER) == BEGIN_NORMAL_MODE)
        beginNormalMode();
}

// ---- parts of the page -----------------------------------------------------------------------------

Button* WorldMap::homeButton() const {
    // The button is looked up on each call, and unlike the porthole, a missing home button is
    // logged every time.
    Page* owner = page();
    auto* button = owner ? dynamic_cast<Button*>(owner->findWidget(mapHomeButtonName())) : nullptr;
    if (!button)
        logReportf(u"GUI::WorldMap: the page of world map '%s' has no button 'homeButton'",
                   name().text() ? name().text() : u"");
    return button;
}

void WorldMap::showHomeButton(bool shown) const {
    if (Button* button = homeButton()) button->setVisible(shown);
}

Porthole* WorldMap::portholeOrReport() {
    // The bit in m_reportedMissing keeps the log to one line per map, however often the porthole
    // is asked for.
    if (!m_porthole && !(m_reportedMissing & MISSING_PORTHOLE)) {
        m_reportedMissing |= MISSING_PORTHOLE;
        logReportf(u"GUI::WorldMap: world map '%s' has no porthole; nothing is previewed",
                   name().text() ? name().text() : u"");
    }
    return m_porthole;
}

GameButton* WorldMap::buttonOf(Symbol game) const {
    // Islands and unknown names give null, as does a minigame whose button was never read.
    for (unsigned i = 0; i < MINIGAME_COUNT; ++i)
        if (minigame(i) == game) return m_gameButtons[i];
    return nullptr;
}

// ---- modes ---------------------------------------------------------------------------------------

void WorldMap::beginNormalMode() {
    // Without a profile no reveal is checked, and the map goes straight to normal mode.
    if (user::Profile* profile = mapProfile()) {
        // The table's first three rows are marked revealed here, so they never play a reveal.
        for (unsigned i = 0; i < FIRST_MINIGAME_COUNT; ++i) profile->setGameRevealed(minigame(i), true);
        for (unsigned i = 0; i < MINIGAME_COUNT; ++i) {
            const Symbol game = minigame(i);
            // Only the first game in table order that has a key but is not yet revealed starts a
            // reveal, and the home button stays hidden. update calls back here when that reveal
            // ends, so several unlocked games are revealed one after another.
            if (profile->hasKey(game) && !profile->isGameRevealed(game)) {
                revealGame(game);
                return;
            }
        }
    }
    showHomeButton(true);
    // If the map is already in normal mode, the zoom and the mode clock are left as they are.
    if (m_mode != MODE_NORMAL) {
        m_mode = MODE_NORMAL;
        m_modeTime = 0.0f;
        m_zoom.reset();
    }
}

void WorldMap::enterBusyMode(Mode mode) {
    m_mode = mode;
    m_modeTime = 0.0f;
    showHomeButton(false);
}

void WorldMap::revealGame(Symbol game) {
    static const Symbol NEW_GAME_REVEALED(u"newGameRevealed");
    enterBusyMode(MODE_REVEALING);
    m_revealedGame = game;
    // The button stays hidden until update ends the reveal and shows it again.
    if (GameButton* button = buttonOf(game)) button->setVisible(false);
    // It runs with the framework's other processes from the next frame on.
    spawnScript(NEW_GAME_REVEALED);
    m_zoom.reset();
}

void WorldMap::zoomTo(Symbol destination) {
    static const Symbol INSTRUCTIONS(u"worldMapInstructions");
    enterBusyMode(MODE_ZOOMING);
    m_destination = destination;
    if (Page* instructions = PageManager::instance()->page(INSTRUCTIONS))
        instructions->close();
    else
        logReport(u"GUI::WorldMap::zoomTo: there is no page 'worldMapInstructions' to close");
    const MapDestination* known = mapDestinationOf(destination);
    // An unknown destination zooms towards the map's origin. The zoom goes to scale 2 over 2
    // seconds of zoom time, which update advances at double rate, so it takes about 1 second of
    // frames.
    m_zoom.towards(known ? known->centre : math::Vector2D(0.0f, 0.0f), 2.0f, 2.0f);
}

void WorldMap::arrive() {
    static const Symbol OPEN_GAME_MAP(u"openGameMap");
    const MapDestination* known = mapDestinationOf(m_destination);
    // Islands are entered through the progression. Anything else is treated as a minigame and
    // opened by the "openGameMap" script with the destination on its stack, run to completion at
    // once rather than from the next frame.
    if (known && known->island) {
        metagame::Progression::instance()->travelToIsland(m_destination);
        return;
    }
    bang::Interpreter* process = spawnScript(OPEN_GAME_MAP);
    if (!process) return;
    process->push(bang::Token(m_destination));
    process->scriptManager()->runToCompletion(process);
}

void WorldMap::updatePreview() {
    Porthole* shown = portholeOrReport();
    if (!shown) return;
    Symbol preview;
    bool previewed = false;
    // There is no break, so when more than one button is hovered or pressed, the last in table
    // order wins. Index i serves both arrays because the minigames are the table's first rows.
    for (unsigned i = 0; i < MINIGAME_COUNT; ++i) {
        const GameButton* button = m_gameButtons[i];
        if (!button) continue;
        const std::int32_t state = button->visualState();
        if (state != Button::STATE_HOVER && state != Button::STATE_PRESSED) continue;
        preview = mapSkeletonName(MAP_DESTINATIONS[i].preview);
        previewed = true;
    }
    if (previewed)
        shown->showPreview(preview);
    else
        shown->hidePreview();
}

void WorldMap::update(float seconds) {
    Widget::update(seconds);
    // The zoom clock runs in every mode; after a reset both scales are 1, so the extra time
    // changes nothing.
    m_modeTime += seconds;
    m_zoom.time += seconds;
    // Ending a reveal records it in the profile, shows the game's button and clears the porthole
    // before calling beginNormalMode, which may start the next reveal instead. Held clicks are
    // replayed only if the map is in normal mode again.
    if (m_mode == MODE_REVEALING && m_modeTime > REVEAL_TIME) {
        if (user::Profile* profile = mapProfile()) profile->setGameRevealed(m_revealedGame, true);
        if (GameButton* button = buttonOf(m_revealedGame)) button->setVisible(true);
        if (Porthole* shown = portholeOrReport()) shown->reset();
        beginNormalMode();
        if (m_mode == MODE_NORMAL) offerHeldClicks();
    }
    if (m_mode == MODE_ZOOMING) {
        // The zoom runs at twice the frame's pace.
        m_zoom.time += seconds;
        if (m_zoom.isDone()) arrive();
    }
    // While a reveal runs (possibly one just started above), the porthole follows the game's
    // button on screen and hover previews are skipped. Without a button, the porthole gets the
    // screen origin.
    if (m_mode == MODE_REVEALING) {
        const GameButton* button = buttonOf(m_revealedGame);
        Porthole* shown = portholeOrReport();
        const math::Vector2D origin(0.0f, 0.0f);
        if (shown) shown->showNewGame(button ? button->toScreen(origin) : origin);
        return;
    }
    updatePreview();
}

// ---- drawing and events ------------------------------------------------------------------------------

void WorldMap::render(video::Canvas& canvas) {
    if (!isRenderable()) return;
    pushTransform(canvas);
    // Drawing is scaled about m_zoom.centre, because translating by centre * (1 - scale) keeps
    // that point fixed. Example: with centre x 460 and scale 2 the shift is -460, and 460 * 2 -
    // 460 = 460. Children are drawn inside the same matrix, so the buttons zoom with the map.
    const float scale = m_zoom.scale();
    canvas.pushMatrix();
    canvas.translateXY(m_zoom.centre.x * (1.0f - scale), m_zoom.centre.y * (1.0f - scale));
    canvas.scaleXY(scale, scale);
    renderSelf(canvas);
    for (unsigned i = 0; i < childCount(); ++i) child(i)->render(canvas);
    renderAfterChildren(canvas);
    canvas.popMatrix();
    popTransform(canvas);
}

void WorldMap::renderSelf(video::Canvas& canvas) {
    static const Symbol MAP(u"worldMap");
    // Skeletons animate on the framework's clock, or at time 0 when there is no framework.
    const float now = Framework::exists() ? Framework::instance()->time() : 0.0f;
    const user::Profile* profile = mapProfile();
    canvas.pushMatrix();
    canvas.translateXY(400.0f, 300.0f);
    drawSkeletonAt(canvas, MAP, now);
    if (profile) {
        const Symbol* names = mapDestinationNames();
        for (unsigned index : MAP_REGION_ORDER) {
            const MapDestination& place = MAP_DESTINATIONS[index];
            const bool shown = place.island ? profile->hasAccessToIsland(names[index])
                                            : profile->isGameRevealed(names[index]);
            if (shown) drawSkeletonAt(canvas, mapSkeletonName(place.region), now);
        }
        // Only island rows have name plates, so plates are drawn just for the islands the profile
        // can reach.
        for (unsigned i = 0; i < ISLAND_COUNT; ++i)
            if (profile->hasAccessToIsland(island(i)))
                drawSkeletonAt(canvas, mapSkeletonName(MAP_DESTINATIONS[MINIGAME_COUNT + i].plate), now);
    }
    // The reveal overlay is timed by m_modeTime, so it starts from its beginning with each reveal;
    // the first three rows have no overlay.
    if (m_mode == MODE_REVEALING)
        if (const MapDestination* revealed = mapDestinationOf(m_revealedGame))
            drawSkeletonAt(canvas, mapSkeletonName(revealed->revealOverlay), m_modeTime);
    canvas.popMatrix();
}

bool WorldMap::handleEvent(const framework::Event& event) {
    // During a reveal, mouse clicks are kept for replay when it ends, up to HELD_CLICK_LIMIT, with
    // the oldest dropped first.
    if (m_mode == MODE_REVEALING && acceptsEvents() &&
        (event.kind() == framework::Event::MOUSE_BUTTON_DOWN || event.kind() == framework::Event::MOUSE_BUTTON_UP)) {
        if (m_heldClicks.size() >= HELD_CLICK_LIMIT) m_heldClicks.erase(m_heldClicks.begin());
        m_heldClicks.push_back(event);
    }
    // Outside normal mode the map and its parts ignore events and report them as unhandled.
    if (m_mode != MODE_NORMAL) return false;
    return Widget::handleEvent(event);
}

void WorldMap::offerHeldClicks() {
    // Swapping empties the buffer first, so clicks left over after a break are discarded rather
    // than kept for a later replay.
    std::vector<framework::Event> held;
    held.swap(m_heldClicks);
    // A click that starts a zoom leaves the rest unoffered, as it would have.
    for (const framework::Event& event : held) {
        if (m_mode != MODE_NORMAL) break;
        // To the map's own parts only: the page's other widgets had the
        // event in their turn (a pressed button holds the page's mouse
        // capture until its release, as ever).
        Widget::handleEvent(event);
    }
}

void WorldMap::resetInput() {
    // Held clicks are dropped with the rest of the input state, so none replay after an input
    // reset.
    m_heldClicks.clear();
    Widget::resetInput();
}

}  // namespace GUI
