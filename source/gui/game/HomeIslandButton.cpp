/*
 * Drives one island's button on the world map. Each update works out from the current profile
 * whether the island may be visited and sets the visibility to match. It then picks the flag's
 * wind from the current task and steps the cloth before the base button. Rendering draws the
 * skeleton chosen for the visual state, then the label with its colour reset, then the cloth flag
 * at the sum of two skeletons' "flag" node origins. Because the wind is chosen again on every
 * update, a change of task reaches the flag on the next frame with no notice needed.
 */
#include "gui/game/HomeIslandButton.h"

#include <algorithm>
#include <vector>

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "gui/WidgetSupport.h"
#include "math/Range.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "math/Vector3D.h"
#include "misc/Log.h"
#include "texture/TextureManager.h"
#include "user/Profile.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

// Context string passed to every lookup in read, so its reports name this reader.
constexpr const char16_t* ISLAND_BUTTON_READER = u"GUI::HomeIslandButton::read";

// How the flag's wind blows.
struct FlagWind {
    // Symbol text of the flag's texture, looked up in the database's texture manager by
    // chooseWind.
    const char16_t* picture;
    // Per-axis ranges for each gust's force, handed unchanged to the cloth's gust setters.
    math::FloatRange forceX, forceY, forceZ;
    math::FloatRange duration;
    math::FloatRange interval;
    // Handed to the cloth's setDamping.
    float damping;
};

// On the island of the current task.
const FlagWind TASK_FLAG_WIND = {u"flag", {0.0f, 120.0f}, {-10.0f, 40.0f}, {-10.0f, 10.0f},
                                 {2.0f, 2.0f}, {0.1f, 0.5f}, 0.9f};
// Everywhere else.
const FlagWind PLAIN_FLAG_WIND = {u"worldMapFlag", {0.0f, 60.0f}, {0.0f, 6.0f}, {-6.0f, 6.0f},
                                  {0.5f, 2.0f}, {0.3f, 0.3f}, 0.98f};

// The origin of the skeleton's node "flag" as last posed, in skeleton space;
// (0, 0) without the skeleton or the node (a missing node is reported once
// per skeleton).
math::Vector2D flagNodeOrigin(Symbol skeletonName) {
    // Built once, so the symbol is not constructed again on every frame's call.
    static const Symbol FLAG(u"flag");
    animation::Skeleton* skeleton = namedSkeleton(skeletonName);
    if (!skeleton) return math::Vector2D(0.0f, 0.0f);
    if (const animation::Node* node = skeleton->node(FLAG))
        return node->matrix().transformPoint(math::Vector2D(0.0f, 0.0f));
    // Function-local and never cleared, so each skeleton name is logged at most once for the whole
    // run, shared by every button.
    static std::vector<Symbol> reported;
    if (std::find(reported.begin(), reported.end(), skeletonName) == reported.end()) {
        reported.push_back(skeletonName);
        logReportf(u"GUI::HomeIslandButton: skeleton '%s' has no node 'flag'; the flag hangs at its origin",
                   skeletonName.text());
    }
    return math::Vector2D(0.0f, 0.0f);
}

}  // namespace

// Gravity and light direction are set once here; texture, gusts and damping are set on every
// update by chooseWind.
HomeIslandButton::HomeIslandButton() : m_flag(5, 5, math::Vector3D(6.0f, 6.0f, 6.0f)) {
    m_flag.setGravity(math::Vector3D(50.0f, -20.0f, 0.0f));
    m_flag.setLightDirection(math::Vector3D(-1.0f, 0.0f, -0.5f));
}

HomeIslandButton::~HomeIslandButton() = default;

bool HomeIslandButton::isAccessible() const {
    const user::Profile* profile = mapProfile();
    // A null profile short-circuits to false before the island is asked about.
    return profile && profile->hasAccessToIsland(m_island);
}

void HomeIslandButton::chooseWind() {
    const metagame::Task* task = metagame::Progression::instance()->currentTask();
    const FlagWind& wind =
        task && !task->infinite() && task->islandName() == m_island ? TASK_FLAG_WIND : PLAIN_FLAG_WIND;
    KorveldDatabase* assets = db();
    // Without a database the flag gets a null texture rather than keeping the one it had.
    m_flag.setTexture(assets ? assets->textureManager()->texture(Symbol(wind.picture)) : nullptr);
    m_flag.setGustForceXRange(wind.forceX);
    m_flag.setGustForceYRange(wind.forceY);
    m_flag.setGustForceZRange(wind.forceZ);
    m_flag.setGustDurationRange(wind.duration);
    m_flag.setGustIntervalRange(wind.interval);
    m_flag.setDamping(wind.damping);
}

void HomeIslandButton::update(float seconds) {
    const bool accessible = isAccessible();
    // setVisible is called only when the state actually changes.
    if (accessible != isVisible()) setVisible(accessible);
    chooseWind();
    m_flag.update(seconds);
    Button::update(seconds);
}

bool HomeIslandButton::contains(const math::Vector2D& screenPoint) const {
    // A bounds shape, when present, replaces the custom test entirely.
    if (bounds()) return Widget::contains(screenPoint);
    const math::Vector2D local = fromScreen(screenPoint);
    // The point is converted to local coordinates once and tried against the looks' pictures at
    // the current state time, then the label's rectangle.
    return m_looks.hits(local, timeInVisualState()) || m_label.bounds().contains(local);
}

void HomeIslandButton::read(const bang::Dictionary& dictionary) {
    static const Symbol ISLAND(u"island");
    static const Symbol LABEL(u"label");
    // The button's keys come first; the keys below then add to or override them.
    Button::read(dictionary);
    bang::lookup(dictionary, ISLAND, bang::TYPE_SYMBOL, m_island, ISLAND_BUTTON_READER);
    bang::Dictionary label;
    // The label is read only when "label" is a dictionary; otherwise it keeps its previous text.
    if (bang::lookup(dictionary, LABEL, bang::TYPE_DICT, label, ISLAND_BUTTON_READER)) m_label.read(db(), label);
    m_looks.read(dictionary, ISLAND_BUTTON_READER);
}

bool HomeIslandButton::isCullable() const { return false; }

math::Vector2D HomeIslandButton::flagPosition(Symbol shown) {
    static const Symbol FLAG_SKELETON(u"worldmapHomeIslandFlag");
    const math::Vector2D onButton = flagNodeOrigin(shown);
    const math::Vector2D onFlagPole = flagNodeOrigin(FLAG_SKELETON);
    // Either origin falls back to (0, 0). For example, a button node at (10, 20) and a pole node
    // at (3, -5) put the flag at (13, 15).
    return math::Vector2D(onButton.x + onFlagPole.x, onButton.y + onFlagPole.y);
}

void HomeIslandButton::renderSelf(video::Canvas& canvas) {
    // Checked again here rather than trusting visibility, which only update changes.
    if (!isAccessible()) return;
    const Symbol shown = m_looks.forState(visualState());
    canvas.pushMatrix();
    // The pressed offset lies inside its own pushed matrix, so it moves only the skeleton.
    if (visualState() == STATE_PRESSED) canvas.translateXY(1.0f, -1.0f);
    drawSkeletonAt(canvas, shown, timeInVisualState());
    canvas.popMatrix();

    canvas.pushColor();
    // Reset inside a pushed colour, so the label ignores any inherited tint and the tint comes
    // back afterwards.
    canvas.resetColor();
    m_label.render(canvas);
    canvas.popColor();

    const math::Vector2D at = flagPosition(shown);
    canvas.pushMatrix();
    // Moved to the flag point at its own depth, tilted about the -z axis and enlarged; all of it
    // is popped before returning.
    canvas.translate(at.x, at.y, -100.0f);
    canvas.rotateAxis(4.0f, math::Vector3D(0.0f, 0.0f, -1.0f));
    canvas.scaleXY(1.7f, 1.7f);
    m_flag.render(canvas);
    canvas.popMatrix();
}

void HomeIslandButton::activate() {
    // A disabled button neither runs the base activation nor zooms.
    if (isDisabled()) return;
    Button::activate();
    // The zoom happens only for an accessible island; the string is passed as the caller's
    // context.
    if (isAccessible()) zoomWorldMapTo(m_island, u"GUI::HomeIslandButton::activate");
}

}  // namespace GUI
