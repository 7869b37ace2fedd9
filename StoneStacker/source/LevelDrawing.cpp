// The stacking level's drawing: the flashes, the scene through the main
// camera, the tower-top inset view once the tower grows tall (its area in the
// lower left corner of the window, 256 by 192, with a dark frame and the
// tower's grade above it), the dock, the agents, and the two hint arrows that
// tell the player to start a new tower or to use a special.

#include <algorithm>
#include <cstdint>

#include "StoneStacker/source/BlankName.h"
#include "StoneStacker/source/ClimbStructure.h"
#include "StoneStacker/source/ClimbStructureDefinition.h"
#include "StoneStacker/source/Stone.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerLevel.h"
#include "StoneStacker/source/Tower.h"
#include "StoneStacker/source/TowerBuilder.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "framework/VideoServices.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "platform/Format.h"
#include "text/FontFactory.h"
#include "text/FormattedText.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "video/Effect3D.h"
#include "video/Effect3DList.h"
#include "video/Effect3DLists.h"
#include "video/RenderList.h"
#include "video/Window.h"

namespace stoneStacker {

namespace {

// A flash is drawn only while its elapsed time is below its duration, so a finished flash, or one
// with duration 0, draws nothing.
bool flashRunning(const video::Flash& flash) { return flash.elapsed() < flash.duration(); }

// The 2D projection of the whole window.
void backTo2D(video::Canvas& canvas) {
    // Clearing the matrices drops whatever transform a camera left, so the 2D drawing that follows
    // is placed in window pixels.
    canvas.resetMatrices();
    const Size2D window = framework::videoServices().windowSize();
    canvas.setupProjection2D(static_cast<std::int32_t>(window.w), static_cast<std::int32_t>(window.h));
}

// The skeleton "mapArrow" at the screen point, turned, moved along its own
// axis and halved, at the engine's clock.
void drawHintArrow(video::Canvas& canvas, const math::Vector2D& at, float degrees, float along) {
    KorveldDatabase* database = db();
    animation::Skeleton* arrow = database ? database->skeletonManager()->skeleton(Symbol(u"mapArrow")) : nullptr;
    if (!arrow) return;
    const StoneStacker* engine = currentEngine();
    // Without an engine the arrow is posed at time 0 and stays still.
    arrow->pose(engine ? engine->time() : 0.0f);
    canvas.pushMatrix();
    canvas.translateXY(at.x, at.y);
    canvas.rotate(degrees, 0.0f, 0.0f, 1.0f);
    // The push along comes after the rotation, so it runs along the turned axis: with 90 degrees
    // and 50 the arrow sits 50 pixels from the point in that direction, and the later halving does
    // not shorten that distance.
    canvas.translateXY(along, 0.0f);
    canvas.scale(0.5f, 0.5f, 1.0f);
    arrow->render(canvas);
    canvas.popMatrix();
}

}  // namespace

// True only when all of these hold: the dock is not empty, no agent runs, the builder holds no
// stone and is at least one high, stones remain, and there is no tower or no revealed stone fits.
bool Level::mustUseSpecial() const {
    return !m_dock.isEmpty() && !agentRunning() && !m_builder->holdsStone() && !m_stones.empty() &&
           (!m_tower || !anyRevealedStoneFits()) && m_builder->height() > 0;
}

String Level::gradeText() const {
    static const Symbol TOWER_GRADE(u"towerGrade");
    const unsigned count = m_tower ? m_tower->stoneCount() : 0u;
    StoneStacker* engine = currentEngine();
    const bang::Token grade = engine ? engine->runProcedureWith(TOWER_GRADE, {bang::Token(static_cast<float>(count))}) : bang::Token();
    // A string or symbol result becomes the grade and any other type leaves it empty, so with 7
    // stones the text is "Good x7" for a grade Good, or just " x7".
    String text = grade.type() == bang::TYPE_STRING ? grade.string()
                  : grade.type() == bang::TYPE_SYMBOL ? grade.symbol().toNonNullString()
                                                      : String();
    return text + u" x" + String(platform::format(u"%u", count).c_str());
}

void Level::render(video::Canvas& canvas) {
    // The back flash is drawn under the scene, while the other flash comes after the inset and
    // lies over it.
    if (flashRunning(m_backFlash)) m_backFlash.render(canvas);
    m_camera.apply(canvas);
    renderScene(canvas, m_camera, false);
    m_camera.unapply(canvas);
    backTo2D(canvas);
    if (m_insetActive) renderInset(canvas);
    if (flashRunning(m_flash)) m_flash.render(canvas);
    // The dock is drawn only for a level whose specials rate is above 0.
    if (m_specialsPerHundred > 0.0f) m_dock.render(canvas);
    if (m_activeAgent) m_activeAgent->render(canvas);
    for (const std::unique_ptr<SpecialAgent>& agent : m_agents) agent->render(canvas);
    renderHints(canvas);
}

// Four layers are drawn in two passes, every shadow first and then every object, so objects cover
// shadows. The inset leaves out the background when it draws its own scrolling backdrop.
void Level::renderScene(video::Canvas& canvas, video::Camera& camera, bool leaveOutBackground) {
    static const Symbol BACKGROUND(u"background");
    static const Symbol GROUND(u"ground");
    static const Symbol FOREGROUND(u"foreground");
    static const Symbol DEFAULT(u"default");
    static const Symbol SHADOW(u"shadow");
    const Symbol main = Symbol::empty();
    video::Renderable3DList background, ground, foreground, items;
    m_scene.render(background, camera, BACKGROUND);
    m_scene.render(ground, camera, GROUND);
    m_scene.render(foreground, camera, FOREGROUND);
    m_scene.render(items, camera, DEFAULT);

    if (!leaveOutBackground) video::RenderList::renderAll(background, canvas, main);
    video::RenderList::renderAll(ground, canvas, main);
    video::RenderList::renderAll(foreground, canvas, SHADOW);
    video::RenderList::renderAll(items, canvas, SHADOW);
    for (const std::unique_ptr<Tower>& leaving : m_leavingTowers) leaving->renderShadows(canvas);
    if (m_climbStructure) m_climbStructure->render3D(canvas, SHADOW);
    m_builder->render3D(canvas, SHADOW);
    drawStoneShadows(canvas);
    if (m_tower) m_tower->renderShadows(canvas);
    if (m_nextTower) m_nextTower->renderShadows(canvas);
    video::RenderList::renderAll(items, canvas, main);
    drawStones(canvas);
    // When the climb structure discards behind, leaving towers are drawn before it and the
    // builder, which then cover them; otherwise, or with no climb structure, they are drawn after
    // the builder.
    const bool behind = m_climbStructure && m_climbStructure->definition().discardBehind();
    if (behind)
        for (const std::unique_ptr<Tower>& leaving : m_leavingTowers) leaving->render(canvas);
    if (m_climbStructure) m_climbStructure->render3D(canvas, main);
    m_builder->render3D(canvas, main);
    if (!behind)
        for (const std::unique_ptr<Tower>& leaving : m_leavingTowers) leaving->render(canvas);
    if (m_tower) m_tower->render(canvas);
    if (m_nextTower) m_nextTower->render(canvas);
    // Foreground objects are drawn after all others, and the default list's effects come last of
    // all.
    video::RenderList::renderAll(foreground, canvas, main);
    if (video::Effect3DList* effects = layers().list(DEFAULT))
        for (unsigned i = 0; i < effects->count(); ++i) effects->at(i)->render3D(canvas, main);
}

void Level::renderInset(video::Canvas& canvas) {
    const math::Rectangle area = insetArea();
    // The dark frame fades in over the first half second the inset shows.
    const float alpha = 0.5f * std::min(1.0f, m_insetTime / 0.5f);
    // Example: 0.25 seconds in, alpha is 0.5 x 0.5 = 0.25; from 0.5 seconds on it stays at 0.5.
    canvas.fillRectangle(insetFrame(), Color(0.0f, 0.0f, 0.0f, alpha));
    KorveldDatabase* database = db();
    if (database)
        if (Font* font = database->fontFactory()->fontForReader(Symbol(u"fontBig"), u"stoneStacker::Level::render")) {
            text::FormattedText grade(font);
            grade.setText(gradeText());
            grade.fitWidth(area.m_w, true);
            grade.style().setAlignment(math::Vector2D(0.5f, 0.5f));
            grade.setPosition(gradeTextCentre());
            grade.render(canvas);
        }
    video::Window* window = video::Window::instance();
    if (!window) return;
    // The pushed viewport limits the page, backdrop and scene to the inset area until the pop
    // below.
    window->pushViewport2D(area);
    // A name no page bears was reported when the level read it.
    if (GUI::Page* page = minigame::backdropPage(m_backgroundPage)) page->render(canvas);
    if (!isBlank(m_backgroundTile) && database) {
        Texture* tile = database->textureManager()->texture(m_backgroundTile);
        TextureSimple* simple = tile ? tile->simpleTexture() : nullptr;
        // Without a simple texture, or with a size of 0, the divisor is 1, so it is never zero.
        const float height = simple && simple->size() > 0 ? static_cast<float>(simple->size()) : 1.0f;
        // The tile scrolls with the inset camera's height: camera y 512, size 256 and speed 0.5
        // give a = -1, one whole repeat, so the pattern matches the one at y 0.
        const float a = -(m_insetCamera.position().y / height) * m_backgroundTileSpeed;
        Billboard2D backdrop(tile);
        backdrop.setSize(math::Vector2D(area.m_w, area.m_h));
        backdrop.setCentered(false);
        backdrop.setTexCoord(0, math::Vector2D(0.0f, a));
        backdrop.setTexCoord(1, math::Vector2D(0.0f, a + 1.0f));
        backdrop.setTexCoord(2, math::Vector2D(1.0f, a + 1.0f));
        backdrop.setTexCoord(3, math::Vector2D(1.0f, a));
        backdrop.setPosition(math::Vector2D(0.0f, area.m_h));
        backdrop.render(canvas);
    }
    m_insetCamera.apply(canvas);
    // With a backdrop tile, the scene's own background layer is left out so it does not hide the
    // tile.
    renderScene(canvas, m_insetCamera, !isBlank(m_backgroundTile));
    m_insetCamera.unapply(canvas);
    window->popViewport2D();
    backTo2D(canvas);
}

void Level::renderHints(video::Canvas& canvas) {
    static const Symbol MUST_START_NEW_TOWER(u"mustStartNewTower");
    static const Symbol MUST_USE_SPECIAL(u"mustUseSpecial");
    // This event is sent on every call while the condition holds, whereas the special event below
    // is sent only once, guarded by m_mustUseSpecialShown.
    if (mustStartNewTower()) {
        engine().tutorialEvent(MUST_START_NEW_TOWER);
        // Projecting the carrier entrance through the main camera keeps the arrow on it as the
        // camera moves.
        drawHintArrow(canvas, m_camera.project(m_carrierEntrance), 90.0f, 50.0f);
    }
    if (mustUseSpecial()) {
        if (!m_mustUseSpecialShown) {
            engine().tutorialEvent(MUST_USE_SPECIAL);
            m_mustUseSpecialShown = true;
        }
        drawHintArrow(canvas, m_dock.position(), -90.0f, 250.0f);
    }
}

}  // namespace stoneStacker
