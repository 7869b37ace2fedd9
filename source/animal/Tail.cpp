/*
 * Simulates the tail as a physics chain of atoms. A rope limits link distances, a pin holds the
 * root, and a second pin pulls the tip toward the mouse while it is enabled. Each update may draw
 * a new pose mode, steps the chain, then pulls each atom a tenth of the way toward the procedural
 * pose of that mode. Rendering projects the atoms to the screen, fits a spline through them with
 * one extrapolated point at each end, and draws it as a textured strip.
 */
#include "animal/Tail.h"

#include <algorithm>
#include <cmath>

#include "bang/KorveldDatabase.h"
#include "framework/Framework.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "math/Atom3D.h"
#include "math/Random.h"
#include "math/Segment.h"
#include "math/Vector2D.h"
#include "physics/Constraint3DPin.h"
#include "physics/Constraint3DRope.h"
#include "physics/DistanceMode.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Canvas.h"

namespace animal {

namespace {

constexpr float TAIL_LINKS = static_cast<float>(Tail::ATOM_COUNT - 1);
constexpr unsigned TAIL_CONSTRAINT_PASSES = 10;
constexpr float TAIL_POSE_PULL = 0.1f;
// The framework's step before its first frame, for a tail stepped without one.
constexpr float TAIL_DEFAULT_FRAME_STEP = 0.033f;
// Texels of the tail texture: the strip starts 8 in along it and lies
// between 110 and 146 across it.
constexpr float TAIL_TEXTURE_START = 8.0f;
constexpr float TAIL_TEXTURE_LEFT = 110.0f;
constexpr float TAIL_TEXTURE_RIGHT = 146.0f;

// Without a framework the time is 0, so the curl angle stays at 45.
float tailRunningTime() { return Framework::exists() ? Framework::instance()->time() : 0.0f; }
float tailFrameStep() { return Framework::exists() ? Framework::instance()->frameStep() : TAIL_DEFAULT_FRAME_STEP; }

island::Island* tailIsland() { return island::Islands::instance().currentIsland(); }

}  // namespace

Tail::Tail(float length, float width) : m_length(length), m_width(width) {
    m_chain.setNumAtoms(ATOM_COUNT);
    m_chain.numConstraintIterations = TAIL_CONSTRAINT_PASSES;
    // The rope joins the first and last atoms with a length of the tail length divided by the
    // links, in atMost mode.
    m_rope = new physics::Constraint3DRope(0, ATOM_COUNT - 1, length / TAIL_LINKS, physics::DistanceMode::atMost);
    m_rootPin = new physics::Constraint3DPin(0, math::Vector3D());
    m_tipPin = new physics::Constraint3DPin(ATOM_COUNT - 1, math::Vector3D());
    // The tip pin stays off until setTipFollowsMouse(true).
    m_tipPin->enabled = false;
    m_chain.addConstraint(m_rope);
    m_chain.addConstraint(m_rootPin);
    m_chain.addConstraint(m_tipPin);
}

Tail::~Tail() = default;

void Tail::setPosition(const math::Vector3D& root) {
    // The root pin follows the tail's position, so the chain's root moves with it.
    math::Spatial3D::setPosition(root);
    m_rootPin->point = root;
}

void Tail::setTipFollowsMouse(bool follows) { m_tipPin->enabled = follows; }

bool Tail::tipFollowsMouse() const { return m_tipPin->enabled; }

math::Vector3D Tail::tipPosition() const { return m_chain.atom(ATOM_COUNT - 1)->position; }

void Tail::update(float dt) {
    m_modeTime += dt;
    m_modeTimer -= dt;
    if (m_modeTimer <= 0.0f) {
        // A new mode is drawn every 4 to 12 s. Drawing the current mode again keeps m_modeTime
        // running, so a travelling wave does not restart.
        m_modeTimer = math::randomFloat(4.0f, 12.0f);
        const std::int32_t drawn = math::randomInt(CURL, TRAVELLING_WAVE);
        if (drawn != m_mode) {
            m_mode = drawn;
            m_modeTime = 0.0f;
        }
    }
    // The curl angle swings between 35 and 55 degrees over running time.
    m_curlAngle = std::sin(tailRunningTime()) * 10.0f + 45.0f;
    if (m_tipPin->enabled) moveTipPinToMouse();
    m_chain.update(tailFrameStep(), dt);
    // The pose is applied after the physics step at 0.1, so it only partly overrides the
    // simulation.
    pullTowardsPose(TAIL_POSE_PULL, false);
}

void Tail::moveTipPinToMouse() {
    island::Island* island = tailIsland();
    if (!island) return;
    const math::Segment ray = island->camera().mouseSegment();
    const math::Vector3D& p = ray.start;
    const math::Vector3D& q = ray.end;
    const math::Vector3D root = position();
    // A ray parallel to the root's depth plane never reaches it: its far end.
    const float span = q.z - p.z;
    // t is the fraction from the far end to the root's depth. For example, p.z 0, q.z 100 and
    // root.z 40 give t 0.6. The clamp to 1 keeps the aim no further than the near end.
    float t = span != 0.0f ? std::fabs((q.z - root.z) / span) : 0.0f;
    t = std::min(t, 1.0f);
    const math::Vector3D aim(q.x + (p.x - q.x) * t, q.y + (p.y - q.y) * t, root.z);
    math::Vector3D offset = aim - root;
    const float reach = m_length;
    // The reach uses the unscaled length; an offset of 300 with a length of 150 is cut back to 150
    // in the same direction.
    if (offset.length() > reach) {
        offset.normalize();
        offset *= reach;
    }
    m_tipPin->point = root + offset;
}

// A factor of 1 with atRest places every atom exactly on its pose.
void Tail::snapToPose() { pullTowardsPose(1.0f, true); }

void Tail::pullTowardsPose(float factor, bool atRest) {
    const math::Vector3D root = position();
    // Each link is length times scale over the number of links.
    const float link = m_length * m_scale / TAIL_LINKS;
    float angle = m_curlAngle;
    math::Vector3D running = root;
    physics::Atom3D* first = m_chain.atom(0);
    // At rest the atoms go through placeAt; otherwise only their position is written.
    if (atRest)
        first->placeAt(root);
    else
        first->position = root;
    for (unsigned i = 1; i < ATOM_COUNT; ++i) {
        // Each link points along -x, rotated by the running angle and mirrored in x when m_facing
        // is 1.
        math::Vector2D step(-link, 0.0f);
        step.rotate(angle);
        if (m_facing == 1) step.x = -step.x;
        running += math::Vector3D(step.x, step.y, 0.0f);
        physics::Atom3D* atom = m_chain.atom(i);
        // The atom moves factor of the way to its target: at 0.1, an atom at 0 with a target at 10
        // ends at 1.
        math::Vector3D moved = running - atom->position;
        moved *= factor;
        moved += atom->position;
        if (atRest)
            atom->placeAt(moved);
        else
            atom->position = moved;
        const float fi = static_cast<float>(i);
        switch (m_mode) {
            // The curl adds min(4i, 30) + 5 degrees per atom: 9 at i = 1, 33 at i = 7, and 35 from
            // i = 8 on.
            case CURL: angle += std::min(fi * 4.0f, 30.0f) + 5.0f; break;
            case WAVE: angle += std::sin(fi * 0.5f) * 15.0f; break;
            case TRAVELLING_WAVE: angle += std::sin(fi * 0.5f - 2.0f * m_modeTime) * 10.0f; break;
            default: break;
        }
    }
}

void Tail::render(video::Canvas& canvas) {
    island::Island* island = tailIsland();
    // The spline is cleared before the island check, so without an island it holds no points.
    m_spline.m_point.clear();
    if (!island) return;
    video::Camera& camera = island->camera();
    const auto atomAt = [this](unsigned i) { return m_chain.atom(i)->position; };
    const unsigned last = ATOM_COUNT - 1;
    // Extrapolated points, one beyond each end, give the curve a neighbour at the first and last
    // atoms.
    m_spline.m_point.put(camera.project(atomAt(0) + (atomAt(0) - atomAt(1))));
    for (unsigned i = 0; i < ATOM_COUNT; ++i) m_spline.m_point.put(camera.project(atomAt(i)));
    m_spline.m_point.put(camera.project(atomAt(last) + (atomAt(last) - atomAt(last - 1))));
    m_spline.rebuild();
    const float curveLength = m_spline.length();
    // Written as !(x > 0) so that a zero length and NaN both stop the draw.
    if (!(curveLength > 0.0f)) return;

    static const Symbol tailTexture(u"monkeyTail");
    KorveldDatabase* database = db();
    Texture* texture = database ? database->textureManager()->texture(tailTexture) : nullptr;
    TextureSimple* picture = texture ? texture->simpleTexture() : nullptr;
    const float size = picture ? static_cast<float>(picture->size()) : 0.0f;
    // A texture of no size has no texels to place the strip on.
    if (!(size > 0.0f)) return;

    m_stripStyle = video::LineStyle();
    m_stripStyle.m_texture = texture;
    m_stripStyle.m_lit = false;
    m_stripStyle.m_cull = false;
    m_stripStyle.m_depthTest = false;
    m_stripStyle.m_depthWrite = false;
    // Along the strip the texture starts 8 texels in, and the remaining texels are spread over the
    // curve. With size 256 the offset is 0.03125 and the scale is 248 divided by the length.
    m_stripStyle.m_tOffset = TAIL_TEXTURE_START / size;
    m_stripStyle.m_tScale = (size - TAIL_TEXTURE_START) / curveLength;
    // Across the strip the texture runs from texel 110 to texel 146 of the size.
    m_stripStyle.m_sLeft = TAIL_TEXTURE_LEFT / size;
    m_stripStyle.m_sRight = TAIL_TEXTURE_RIGHT / size;
    // The width is scaled by the island's perspective at the root atom and is the same at both
    // ends.
    const float stripWidth = m_width * m_scale * island->perspectiveScale(atomAt(0)).x;
    m_stripStyle.m_lineWidthStart = stripWidth;
    m_stripStyle.m_lineWidthEnd = stripWidth;
    m_stripStyle.m_steps = 2;
    m_stripStyle.m_alignment = video::LineStyle::ALIGN_XY;
    canvas.drawSpline2D(m_spline, m_stripStyle, false);
}

}  // namespace animal
