// pirates::Ship's drawing: the skeleton node by node facing the camera, with
// the cannons, their crews, the particle systems and the health bar in place
// of the nodes so named; the reflection under the water and the shadow on it.

#include <cmath>

#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/Ship.h"
#include "Pirates/source/ShipCannon.h"
#include "Pirates/source/ShipDefinition.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "math/Matrix.h"
#include "math/Quaternion.h"
#include "particleSystem/ParticleSystem.h"
#include "sceneItems/ProgressBar.h"
#include "video/Billboard2D.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/RenderState.h"

namespace pirates {

namespace {

// The reflection and shadow symbols name render passes. The health symbol instead names the
// skeleton node in whose place renderSelf draws the health bar.
struct ShipPasses {
    Symbol reflection{u"reflection"};
    Symbol shadow{u"shadow"};
    Symbol health{u"health"};
};

// Built once on the first call, so each frame's comparisons reuse the same symbols.
const ShipPasses& shipPasses() {
    static const ShipPasses names;
    return names;
}

// translate(at) x the rotation x the level camera's rotation.
math::Matrix facingCameraAt(const math::Vector3D& at, const math::Quaternion& rotation) {
    // The matrices multiply as translation × the given rotation × the camera's rotation, which
    // turns the drawing to face the camera.
    math::Matrix moved;
    moved.setTranslation(at);
    math::Matrix turned;
    turned.setRotation(rotation);
    math::Matrix camera;
    Level* level = currentLevel();
    // With no current level or no camera, the camera matrix stays as it was default-constructed.
    if (video::Camera* seen = level ? level->camera() : nullptr) camera.setRotation(seen->transform().rotation());
    return moved * turned * camera;
}

math::Matrix scaling(float x, float y) {
    math::Matrix scaled;
    scaled.setScale(x, y, 1.0f);
    return scaled;
}

// This is the largest size_t, so any check of the form index < count rejects it.
constexpr std::size_t NOT_NAMED = static_cast<std::size_t>(-1);

// The index of the name in the list; NOT_NAMED when absent (an empty list of
// crew nodes must not make every node the first crew's).
std::size_t indexOfName(const std::vector<Symbol>& names, Symbol name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return i;
    return NOT_NAMED;
}

}  // namespace

void Ship::render3D(video::Canvas& canvas, Symbol pass) {
    const ShipPasses& passes = shipPasses();
    // A dead ship draws nothing in any pass.
    if (m_state == STATE_DEAD) return;
    // The empty symbol is the main pass. Any other pass name draws nothing.
    if (pass == passes.reflection)
        renderReflection(canvas);
    else if (pass == passes.shadow)
        renderShadow(canvas);
    else if (pass == Symbol::empty())
        renderSelf(canvas);
}

void Ship::renderSelf(video::Canvas& canvas) {
    animation::Skeleton* shown = posedSkeleton();
    if (!shown) return;
    // This empty list stands in for both node lists when the definition has no cannon data, so no
    // node matches a cannon or a crew.
    static const std::vector<Symbol> none;
    const ShipCannonData* cannons = m_definition->cannonData();
    const std::vector<Symbol>& cannonNodes = cannons ? cannons->cannonNodes() : none;
    const std::vector<Symbol>& crewNodes = cannons ? cannons->controllerNodes() : none;
    const bool withCannons = showsCannons();
    const math::Matrix drawing = drawingTransform();
    canvas.pushFirstStateFlag(true);
    // Each node is taken in the skeleton's render order and drawn as the first of these that
    // matches: a cannon, a crew, a particle system, the health bar, or else its own geometry.
    for (animation::Node* node : shown->renderList()) {
        const Symbol name = node->name();
        if (withCannons) {
            const std::size_t cannon = indexOfName(cannonNodes, name);
            // An index at or past the ship's cannon count falls through. For example, with
            // cannonNodes [a, b] and one cannon, node b has index 1, which is not below 1, so b is
            // drawn as a plain node.
            if (cannon < m_cannons.size()) {
                m_cannons[cannon]->render3D(canvas, Symbol::empty());
                continue;
            }
            // Crew nodes are checked only after the cannon lookup fails. A crew node then draws
            // the animal of the cannon at the same index.
            const std::size_t crew = indexOfName(crewNodes, name);
            if (crew < m_cannons.size()) {
                m_cannons[crew]->renderAnimal(canvas, Symbol::empty());
                continue;
            }
        }
        bool drawnAsSystem = false;
        // The first particle system whose node matches takes the node. If that slot holds no
        // system, the node is still skipped and nothing is drawn.
        for (std::size_t i = 0; i < m_particleSystems.size() && !drawnAsSystem; ++i)
            if (m_definition->particleSystem(static_cast<unsigned>(i)).node() == name) {
                if (m_particleSystems[i]) m_particleSystems[i]->render3D(canvas, Symbol::empty());
                drawnAsSystem = true;
            }
        if (drawnAsSystem) continue;
        // The health node is never drawn as geometry. The bar appears only while the ship is
        // targetable.
        if (name == shipPasses().health) {
            if (isTargetable()) renderHealthBar(canvas);
            continue;
        }
        canvas.pushMatrix();
        // The ship's drawing transform replaces the current matrix instead of multiplying it, and
        // popMatrix restores it for the next node.
        canvas.loadMatrix(drawing, canvas.matrixMode());
        node->render(canvas);
        canvas.popMatrix();
    }
    canvas.popFirstStateFlag();
}

void Ship::renderHealthBar(video::Canvas& canvas) {
    if (!m_healthBar) {
        // The bar is created lazily on the first draw and kept for later frames.
        m_healthBar = std::make_unique<video::ProgressBar>(3);
        m_healthBar->setStyle(1);
    }
    const std::uint32_t full = m_definition->initialHealth();
    // For example, health 3 of an initial 4 gives 0.75. An initial health of 0 shows an empty bar
    // instead of dividing by zero.
    m_healthBar->setValue(full > 0 ? static_cast<float>(m_health) / static_cast<float>(full) : 0.0f);
    const math::Vector2D& place = m_definition->healthDisplayPosition();
    // The display position is a point in the ship's local x-y plane, turned into a world point.
    const math::Vector3D at = worldTransform().toWorld(math::Vector3D(place.x, place.y, 0.0f));
    canvas.pushMatrix();
    canvas.multiplyMatrix(facingCameraAt(at, math::Quaternion()) * scaling(0.3f, 0.3f), canvas.matrixMode());
    canvas.pushFirstStateFlag(false);
    m_healthBar->render(canvas);
    canvas.popFirstStateFlag();
    canvas.popMatrix();
}

void Ship::renderReflection(video::Canvas& canvas) {
    animation::Skeleton* shown = posedSkeleton();
    if (!shown) return;
    const Pirates* engine = currentEngine();
    const float t = engine ? engine->time() : 0.0f;
    // The negative factor turns the reflection upside down and squashes it vertically. The sine
    // adds a wobble, so k moves between -0.41 and -0.39 over time.
    const float k = -0.4f + 0.01f * std::sin(2.0f * t);
    const float s = m_artScale * m_scale;
    math::Vector3D origin = worldPosition();
    // For example, a ship at y 60 over water at height 10 gives (60 - 10) × -0.4 = -20.
    origin.y = (origin.y - waterHeight()) * -0.4f;
    math::Matrix placed = facingCameraAt(origin, transform().rotation()) * scaling(s, s * k);
    // A ship facing left is mirrored on x here, and the same is done for the shadow.
    if (!m_facingRight) placed = placed * scaling(-1.0f, 1.0f);
    canvas.pushMatrix();
    canvas.multiplyMatrix(placed, canvas.matrixMode());
    canvas.pushColor();
    canvas.multiplyColor(m_definition->reflectionColor());
    canvas.pushFirstStateFlag(true);
    // The depth test is overridden while the reflection draws. The pushes are undone in reverse
    // order.
    canvas.pushDepthFunctionOverride(video::RenderState::COMPARE_GREATER);
    shown->render(canvas);
    canvas.popDepthFunctionOverride();
    canvas.popFirstStateFlag();
    canvas.popColor();
    canvas.popMatrix();
}

void Ship::renderShadow(video::Canvas& canvas) {
    Billboard2D* shadow = m_definition->shadow();
    // A definition without a shadow billboard draws no shadow. Otherwise it sits at water height
    // under the ship.
    if (!shadow) return;
    math::Vector3D origin = worldPosition();
    origin.y = waterHeight();
    math::Matrix placed = facingCameraAt(origin, transform().rotation());
    if (!m_facingRight) placed = placed * scaling(-1.0f, 1.0f);
    canvas.pushMatrix();
    canvas.multiplyMatrix(placed, canvas.matrixMode());
    canvas.pushColor();
    canvas.pushFirstStateFlag(false);
    shadow->render(canvas);
    canvas.popFirstStateFlag();
    canvas.popColor();
    canvas.popMatrix();
}

}  // namespace pirates
