/*
 * Wraps three creatures as 3D scene items: each item owns its creature and forwards reading,
 * stepping, timing and drawing to it. The school is drawn in world coordinates, with the tint and
 * depth-test state set up by hand. The octopus and the snake are placed through beginRender and
 * endRender. They also use the file's two helpers, so bounds and hits come from the skeleton named
 * by the creature's body or head, posed at the creature's own time. Every read calls
 * Scene3DItem::read first, so m_translation is current before a creature is positioned.
 */
#include "sceneItems/Scene3DCreatures.h"

#include "animation/Skeleton.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "sceneItems/CreatureSupport.h"
#include "sceneItems/Octopus.h"
#include "sceneItems/School.h"
#include "sceneItems/Snake.h"
#include "sceneItems/SnakeBody.h"
#include "video/Canvas.h"

namespace video {

namespace {

// The topmost node of the skeleton posed at the time under the point.
bool scene3DCreatureHit(Symbol skeletonName, float time, const math::Vector2D& point, Color& color) {
    // An unknown name gives a null skeleton, and the point counts as a miss.
    animation::Skeleton* skeleton = game::creatureSkeleton(skeletonName);
    if (!skeleton) return false;
    // nodeAt searches the current pose, so the skeleton must be posed at the creature's time
    // first; this changes the pose of the skeleton object that creatureSkeleton returns.
    skeleton->pose(time);
    // No shape is passed; on a hit nodeAt writes the node's colour into color.
    return skeleton->nodeAt(point, nullptr, color) != nullptr;
}

// Without a skeleton the bounds are an empty rectangle, so screenBounds collapses to the projected
// item position.
math::Rectangle scene3DCreatureBounds(Symbol skeletonName) {
    animation::Skeleton* skeleton = game::creatureSkeleton(skeletonName);
    return skeleton ? skeleton->boundsHint() : math::Rectangle();
}

}  // namespace

// ---- schools -----------------------------------------------------------------------------------

Scene3DSchool::Scene3DSchool(Scene3D* scene) : Scene3DItem(scene) {}

Scene3DSchool::~Scene3DSchool() = default;

Symbol Scene3DSchool::typeName() const { return Symbol(u"school"); }

// A "school" dictionary builds a new School that replaces any earlier one; without the key the
// earlier school is kept.
void Scene3DSchool::read(const bang::Dictionary& dictionary) {
    static const Symbol schoolKey(u"school");
    Scene3DItem::read(dictionary);
    bang::Dictionary form;
    if (bang::lookup(dictionary, schoolKey, bang::TYPE_DICT, form, u"video::Scene3DSchool::read")) {
        m_school = std::make_unique<game::School>();
        // The position is set before the form is read and again afterwards.
        m_school->setPosition(m_translation);
        m_school->read(form);
    }
    // This also moves a school kept from an earlier read to the translation just read.
    if (m_school) m_school->setPosition(m_translation);
}

void Scene3DSchool::advance(float step) {
    if (m_school) m_school->update(step);
}

void Scene3DSchool::render3D(Canvas& canvas, Symbol pass) {
    static const Symbol shadowPass(u"shadow");
    // Only the main pass (the empty symbol) and "shadow" draw; every other pass returns at once.
    if (!m_school || (pass != Symbol::empty() && pass != shadowPass)) return;
    static const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const bool tinted = !(m_color == white);
    if (tinted) {
        canvas.pushColor();
        canvas.multiplyColor(m_color);
        canvas.setColor(white);
    }
    if (m_depthTestOverride) canvas.pushFirstStateFlag(true);
    m_school->render3D(canvas, pass);
    if (tinted) canvas.popColor();
    if (m_depthTestOverride) canvas.popFirstStateFlag();
}

void Scene3DSchool::preload() {
    if (m_school) m_school->preload();
}

// m_translation is kept in step, so a later read moves the school to this position again.
void Scene3DSchool::setPosition(const math::Vector3D& position) {
    m_translation = position;
    if (m_school) m_school->setPosition(position);
}

// ---- the octopus -------------------------------------------------------------------------------

Scene3DOctopus::Scene3DOctopus(Scene3D* scene)
    : Scene3DItem(scene), m_octopus(std::make_unique<game::Octopus>(8, 300.0f, 50.0f, 15.0f, 1.0f)) {}

Scene3DOctopus::~Scene3DOctopus() = default;

Symbol Scene3DOctopus::typeName() const { return Symbol(u"octopus"); }

void Scene3DOctopus::read(const bang::Dictionary& dictionary) {
    static const Symbol bodyKey(u"body");
    Scene3DItem::read(dictionary);
    // setBody runs whether or not the key was found, so the octopus always gets the name m_body
    // holds, "octopusBody" by default.
    bang::lookup(dictionary, bodyKey, bang::TYPE_SYMBOL, m_body, u"video::Scene3DOctopus::read");
    m_octopus->setBody(m_body);
}

void Scene3DOctopus::advance(float step) { m_octopus->advance(step); }

void Scene3DOctopus::setTime(float time) { m_octopus->setTime(time); }

void Scene3DOctopus::render3D(Canvas& canvas, Symbol pass) {
    beginRender(canvas);
    m_octopus->render3D(canvas, pass);
    endRender(canvas);
}

// The name comes from the octopus, which matches m_body after any read.
math::Rectangle Scene3DOctopus::localBounds() const { return scene3DCreatureBounds(m_octopus->body()); }

// The shape is ignored; only the body skeleton posed at the octopus's time decides a hit.
bool Scene3DOctopus::hitTest(const math::Vector2D& point, const math::Bounds2D*, Color& color) {
    return scene3DCreatureHit(m_octopus->body(), m_octopus->time(), point, color);
}

// ---- the snake ---------------------------------------------------------------------------------

Scene3DSnake::Scene3DSnake(Scene3D* scene)
    : Scene3DItem(scene), m_snake(std::make_unique<game::Snake>(1000.0f, 128.0f, 128.0f, 1.0f)) {}

Scene3DSnake::~Scene3DSnake() = default;

Symbol Scene3DSnake::typeName() const { return Symbol(u"snake"); }

void Scene3DSnake::read(const bang::Dictionary& dictionary) {
    static const Symbol headKey(u"head");
    Scene3DItem::read(dictionary);
    bang::lookup(dictionary, headKey, bang::TYPE_SYMBOL, m_head, u"video::Scene3DSnake::read");
    // setHead runs even when the key is absent, so the default "snakeHead" applies.
    m_snake->setHead(m_head);
    // After every read the body is laid out straight again, whether or not the head changed.
    m_snake->body().resetBody();
}

void Scene3DSnake::advance(float step) { m_snake->advance(step); }

void Scene3DSnake::setTime(float time) { m_snake->setTime(time); }

void Scene3DSnake::render3D(Canvas& canvas, Symbol pass) {
    beginRender(canvas);
    m_snake->render3D(canvas, pass);
    endRender(canvas);
}

math::Rectangle Scene3DSnake::localBounds() const { return scene3DCreatureBounds(m_snake->head()); }

// The shape is ignored; the head skeleton posed at the snake's own time decides the hit.
bool Scene3DSnake::hitTest(const math::Vector2D& point, const math::Bounds2D*, Color& color) {
    return scene3DCreatureHit(m_snake->head(), m_snake->time(), point, color);
}

}  // namespace video
