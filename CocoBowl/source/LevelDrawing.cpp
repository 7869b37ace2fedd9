// The drawing of cocoBowl::Level: the water and what lies under it, the
// surface effects, the background scenery, the lane, then the coconut, the
// pins and the level's other objects sorted by depth (their shadows first),
// and the debug views the engine's options switch on.

#include <cmath>
#include <cstdio>

#include "CocoBowl/source/CocoBowl.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/CoconutDefinition.h"
#include "CocoBowl/source/EngineOptions.h"
#include "CocoBowl/source/Lane.h"
#include "bang/KorveldDatabase.h"
#include "framework/VideoServices.h"
#include "math/Atom3D.h"
#include "text/FormattedText.h"
#include "video/Canvas.h"
#include "video/Effect3D.h"
#include "video/Effect3DList.h"
#include "video/Effect3DLists.h"
#include "water/Waves.h"

namespace cocoBowl {

namespace {

const Color DRAWING_RED(1.0f, 0.0f, 0.0f, 1.0f);
const Color DRAWING_GREEN(0.0f, 1.0f, 0.0f, 1.0f);
const Color DRAWING_BLUE(0.0f, 0.0f, 1.0f, 1.0f);
const Color DRAWING_YELLOW(1.0f, 1.0f, 0.0f, 1.0f);
const Color DRAWING_WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const Color DRAWING_MAGENTA(1.0f, 0.0f, 1.0f, 1.0f);
const Color DRAWING_BLACK(0.0f, 0.0f, 0.0f, 1.0f);
const Color DRAWING_HALF_WHITE(1.0f, 1.0f, 1.0f, 0.5f);

constexpr int CIRCLE_SEGMENTS = 24;
constexpr float DRAWING_PI = 3.14159265358979f;

// The main pass is named by the empty symbol and the shadow pass by "shadow"; renderables such as
// Pickup compare the pass name to choose what to draw.
Symbol mainPass() { return Symbol::empty(); }

const Symbol& shadowPass() {
    static const Symbol name(u"shadow");
    return name;
}

// A filled circle of 24 segments around the point, in the current 2D frame.
void fillCircle2D(video::Canvas& canvas, const math::Vector2D& center, float radius, const Color& color) {
    // The fan starts at angle 0 and steps by 2π/24; at k = 24 the last point returns to the start,
    // closing the circle.
    math::Vector2D previous(center.x + radius, center.y);
    for (int k = 1; k <= CIRCLE_SEGMENTS; ++k) {
        const float angle = 2.0f * DRAWING_PI * static_cast<float>(k) / CIRCLE_SEGMENTS;
        const math::Vector2D next(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle));
        canvas.fillTriangle(center, previous, next, color);
        previous = next;
    }
}

// Draws one line of black system-font text at x = 150 and the given y, for the roll readouts.
void drawReadout(video::Canvas& canvas, const char* text, float y) {
    text::FormattedText line(db(), Symbol(u"fontSystem"));
    line.setText(string::fromASCII(text));
    line.setColor(DRAWING_BLACK);
    line.style().setAlignment(math::Vector2D(0.0f, 0.5f));
    line.setPosition(math::Vector2D(150.0f, y));
    line.render(canvas);
}

// Every effect of the named layer into the list.
void queueLayer(video::Effect3DLists& layers, Symbol name, video::Renderable3DList& list, const math::Vector3D& eye,
                const math::Vector3D& view) {
    video::Effect3DList* layer = layers.list(name);
    // A missing layer queues nothing.
    if (!layer) return;
    for (unsigned i = 0; i < layer->count(); ++i) video::RenderList::insertByDepth(list, layer->at(i), eye, view);
}

}  // namespace

void Level::render(video::Canvas& canvas) {
    static const Symbol UNDERWATER(u"underwater");
    static const Symbol BACKGROUND(u"background");
    static const Symbol DEFAULT(u"default");
    static const Symbol SURFACE(u"surface");
    const EngineOptions& options = engineOptions();

    m_camera.apply(canvas);
    // Eye and view direction are stored for the depth-sorted insertions made during the rest of
    // the frame.
    m_eye = m_camera.position();
    m_viewDirection = m_camera.forward();
    m_renderList.clear();

    // The first pass draws what lies under the water, from the lane and from the scene's
    // underwater group, and clears it before the waves draw over it.
    if (m_lane) m_lane->queueUnderwaterRenderables();
    m_scene.render(m_renderList, m_camera, UNDERWATER);
    video::RenderList::renderAllAndClear(m_renderList, canvas, mainPass());

    if (m_waves) m_waves->render(canvas);

    video::Renderable3DList surface;
    queueLayer(layers(), SURFACE, surface, m_eye, m_viewDirection);
    // Surface effects go through their own list, with both state flags pushed off and then
    // restored.
    canvas.pushFirstStateFlag(false);
    canvas.pushSecondStateFlag(false);
    video::RenderList::renderAllAndClear(surface, canvas, mainPass());
    canvas.popFirstStateFlag();
    canvas.popSecondStateFlag();

    if (options.debug3D) renderDebugGrid(canvas);

    m_scene.render(m_renderList, m_camera, BACKGROUND);
    video::RenderList::renderAllAndClear(m_renderList, canvas, mainPass());

    // In the 3D debug view the lane geometry is replaced by the physics world's own drawing below.
    if (!options.debug3D && m_lane) m_lane->renderGeometry(canvas);

    // Before release, a red line from the coconut 1000 units toward -z shows the straight path
    // down the lane.
    if (options.viewRollParameters && m_throwState != RELEASED) {
        const math::Vector3D from = m_coconut.position();
        canvas.drawStyledLine(from, from - math::Vector3D(0.0f, 0.0f, 1000.0f), DRAWING_RED, 2.0f);
    }

    if (options.debug3D) m_world.render(canvas);

    queueLayer(layers(), DEFAULT, m_renderList, m_eye, m_viewDirection);
    queueByDepth(m_coconut);
    if (m_lane) m_lane->queueRenderables();
    m_scene.render(m_renderList, m_camera, DEFAULT);

    // The same list is drawn twice. renderAll keeps it for the shadow pass, then the main pass,
    // with the first state flag on, draws and clears it, so shadows go down before the objects.
    video::RenderList::renderAll(m_renderList, canvas, shadowPass());
    canvas.pushFirstStateFlag(true);
    video::RenderList::renderAllAndClear(m_renderList, canvas, mainPass());
    canvas.popFirstStateFlag();

    m_camera.unapply(canvas);
    // Back to a 2D projection sized to the window in pixels, for the overlays.
    canvas.resetMatrices();
    const Size2D window = framework::videoServices().windowSize();
    canvas.setupProjection2D(static_cast<std::int32_t>(window.w), static_cast<std::int32_t>(window.h));

    if (options.topView) renderTopView(canvas);
    if (options.viewRollParameters) renderRollReadouts(canvas);
}

void Level::renderDebugGrid(video::Canvas& canvas) {
    // The grid is 21 by 21 lines on y = 0, 25 apart, from -250 to 250.
    for (int x = -250; x <= 250; x += 25)
        canvas.drawStyledLine(math::Vector3D(static_cast<float>(x), 0.0f, -250.0f),
                              math::Vector3D(static_cast<float>(x), 0.0f, 250.0f), DRAWING_WHITE, 1.0f);
    for (int z = -250; z <= 250; z += 25)
        canvas.drawStyledLine(math::Vector3D(-250.0f, 0.0f, static_cast<float>(z)),
                              math::Vector3D(250.0f, 0.0f, static_cast<float>(z)), DRAWING_WHITE, 1.0f);
}

void Level::renderTopView(video::Canvas& canvas) {
    canvas.pushMatrix();
    canvas.translateXY(200.0f, -600.0f);
    canvas.scaleXY(1.0f, 1.0f);
    if (m_lane) {
        canvas.fillRectangle(-m_lane->width() / 2.0f, 0.0f, m_lane->width(), m_lane->length(), DRAWING_GREEN);
        for (unsigned i = 0; i < Lane::PIN_COUNT; ++i) {
            const Pin& pin = m_lane->pin(i);
            if (!pin.isActive()) continue;
            const math::Vector3D at = pin.position();
            const Color& color = pin.state() == Pin::STANDING   ? DRAWING_YELLOW
                                 : pin.state() == Pin::WOBBLING ? DRAWING_RED
                                                                : DRAWING_BLUE;
            // Depth z is drawn as -z, so the lane from z = 0 to -l fills the rectangle from y = 0
            // to l; a pin at z = -500 lands at y = 500.
            fillCircle2D(canvas, math::Vector2D(at.x, -at.z), m_pinRadius, color);
        }
    }
    if (const CoconutDefinition* definition = m_coconut.definition()) {
        const math::Vector3D at = m_coconut.position();
        fillCircle2D(canvas, math::Vector2D(at.x, -at.z), definition->m_radius, DRAWING_HALF_WHITE);
    }
    canvas.popMatrix();
}

void Level::renderRollReadouts(video::Canvas& canvas) {
    // Only drawn after release, when the samples hold the finished stroke.
    if (m_throwState != RELEASED) return;
    for (unsigned i = 0; i < m_screenSamples.size(); ++i) {
        const math::Vector2D& sample = m_screenSamples.item(i);
        canvas.fillRectangle(sample.x - 2.0f, sample.y - 2.0f, 4.0f, 4.0f, DRAWING_MAGENTA);
    }
    math::Vector2D screenStart, screenEnd;
    math::Vector3D worldStart, worldEnd;
    if (strokeSamples(screenStart, screenEnd, worldStart, worldEnd)) {
        canvas.drawLine(screenStart, screenEnd, DRAWING_BLUE, 1.0f);
        const math::Vector3D ball = m_coconut.position();
        // The yellow line puts the stroke's world vector at the coconut, showing the direction of
        // the throw.
        canvas.drawLine(m_camera.project(ball), m_camera.project(ball + (worldEnd - worldStart)), DRAWING_YELLOW,
                        1.0f);
    }
    const physics::Atom3D* atom = m_coconut.atom(0);
    // Velocity is the last step's displacement; release sets previousPosition so that at first
    // this equals the launch vector.
    math::Vector3D velocity = atom ? atom->position - atom->previousPosition : math::Vector3D();
    char text[96];
    std::snprintf(text, sizeof text, "velocity: %.3f", static_cast<double>(velocity.length()));
    drawReadout(canvas, text, 360.0f);
    // Zeroing y leaves only the speed over the lane's plane.
    velocity.y = 0.0f;
    std::snprintf(text, sizeof text, "velocity XZ: %.3f", static_cast<double>(velocity.length()));
    drawReadout(canvas, text, 380.0f);
    std::snprintf(text, sizeof text, "start: %.2f, %.2f", static_cast<double>(worldStart.x),
                  static_cast<double>(worldStart.y));
    drawReadout(canvas, text, 400.0f);
    std::snprintf(text, sizeof text, "end: %.2f, %.2f", static_cast<double>(worldEnd.x),
                  static_cast<double>(worldEnd.y));
    drawReadout(canvas, text, 420.0f);
}

}  // namespace cocoBowl
