/*
 * Builds and draws a bowling lane with a water gutter on each side and a water pit past its far
 * end. createScenery lays out the collision shapes, the drag area and the three WaterChannel
 * boxes, then gives each channel its water area. update scrolls each channel's two texture layers.
 * renderGeometry draws the pit, then the two gutters, then the lane mesh, which buildMesh makes on
 * first need from seven textured quads. clearObjects drops the water areas along with the lane's
 * base objects, and the destructor runs it.
 */
#include "CocoBowl/source/LaneTiki.h"

#include <cmath>

#include "CocoBowl/source/AreaInfluence.h"
#include "CocoBowl/source/ChunkDefinition.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "billboard/Quad3D.h"
#include "math/Plane.h"
#include "mesh/IndexList.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "physics/Box.h"
#include "physics/Plane.h"
#include "video/Canvas.h"

namespace cocoBowl {

namespace {

// Width of each gutter between a lane edge and its side wall; the gutter channels and the wall
// planes below are placed from it.
constexpr float GUTTER_WIDTH = 32.0f;
constexpr float FLOOR_LEVEL = -25.0f;


physics::Box* tikiBox(const math::Vector3D& halfExtents, const math::Vector3D& at) {
    auto* box = new physics::Box(math::Vector3D(), halfExtents);
    box->transform.translation = at;
    return box;
}

// Back into (0, 1].
float wrapScroll(float scroll) {
    // Drops the whole part of a value above 1, so 1.3 becomes 0.3; an exact whole number such as
    // 2.0 becomes 0, which the next line keeps.
    if (scroll > 1.0f) scroll -= std::floor(scroll);
    // Anything still outside (0, 1] is forced to an end: 0 stays 0, while a negative value, or
    // NaN, which fails both tests, becomes 1.
    if (!(scroll > 0.0f && scroll <= 1.0f)) scroll = scroll == 0.0f ? 0.0f : 1.0f;
    return scroll;
}

}  // namespace

// ---- a water channel ---------------------------------------------------------------------------------------------

WaterChannel::WaterChannel() = default;
WaterChannel::~WaterChannel() = default;

void WaterChannel::update(float step) {
    // The two layers move at different rates per unit of step, so their patterns drift against
    // each other.
    m_scroll0 = wrapScroll(m_scroll0 + 0.2f * step);
    m_scroll1 = wrapScroll(m_scroll1 + 0.35f * step);
}

void WaterChannel::createWater(Level& level) {
    // The water area covers the same box the channel draws, so the visible water and the influence
    // match.
    m_water = std::make_unique<WaterAreaInfluence>(level, tikiBox(m_halfExtents, m_position));
    m_water->m_drag = 0.975f;
    // The current points along +z, away from the pit end near z = -l and toward the approach end
    // of the lane.
    m_water->m_current = math::Vector3D(0.0f, 0.0f, 0.15f);
}

void WaterChannel::deleteWater() { m_water.reset(); }

void WaterChannel::render(video::Canvas& canvas) const {
    const float ex = m_halfExtents.x, ey = m_halfExtents.y, ez = m_halfExtents.z;
    Quad3D quad;
    quad.renderSettings().m_texture = namedTexture(u"water");
    quad.renderSettings().m_lit = false;
    // The quad is the top face of the channel's box (y = +ey) in box-local coordinates; vertices 0
    // and 3 lie on the far side at z = -ez.
    quad.vertex(0) = math::Vector3D(-ex, ey, -ez);
    quad.vertex(1) = math::Vector3D(-ex, ey, ez);
    quad.vertex(2) = math::Vector3D(ex, ey, ez);
    quad.vertex(3) = math::Vector3D(ex, ey, -ez);
    if (m_fadeFarEnd) {
        // Only the two far vertices lose alpha, so the quad fades toward its far edge.
        quad.color(0) = Color(1.0f, 1.0f, 1.0f, 0.0f);
        quad.color(3) = Color(1.0f, 1.0f, 1.0f, 0.0f);
    }
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    struct Layer {
        float scroll, repeats;
        video::RenderState::BlendStyle blend;
        Color tint;
    };
    const Layer layers[2] = {{m_scroll0, 5.0f, video::RenderState::BLEND_NORMAL, Color(0.8f, 0.8f, 0.8f, 0.9f)},
                             {m_scroll1, 9.0f, video::RenderState::BLEND_ADDITIVE, Color(1.0f, 1.0f, 1.0f, 0.3f)}};
    for (const Layer& layer : layers) {
        // v runs from -scroll to repeats - scroll along the channel, so a growing scroll slides
        // the pattern; scroll 0.25 with 5 repeats gives v from -0.25 to 4.75.
        quad.texCoord(0) = math::Vector2D(0.0f, -layer.scroll);
        quad.texCoord(1) = math::Vector2D(0.0f, layer.repeats - layer.scroll);
        quad.texCoord(2) = math::Vector2D(1.0f, layer.repeats - layer.scroll);
        quad.texCoord(3) = math::Vector2D(1.0f, -layer.scroll);
        quad.renderSettings().m_blend = layer.blend;
        // Each tint is pushed and popped, so the first layer's colour does not compound into the
        // second.
        canvas.pushColor();
        canvas.multiplyColor(layer.tint);
        quad.render(canvas);
        canvas.popColor();
    }
    canvas.popMatrix();
}

// ---- the lane --------------------------------------------------------------------------------------------------------

LaneTiki::LaneTiki(Level& level) : Lane(level) { m_channels[2].m_fadeFarEnd = true; }

LaneTiki::~LaneTiki() { LaneTiki::clearObjects(); }

Symbol LaneTiki::typeName() const {
    static const Symbol name(u"tiki");
    return name;
}

void LaneTiki::createScenery() {
    const float w = width(), h = height(), l = length();
    addGeometry(new physics::Plane(math::Plane(math::Vector3D(0.0f, FLOOR_LEVEL, 0.0f), math::Vector3D(0.0f, 1.0f, 0.0f))));
    // The lane block has its top at y = 0, and with half depth (l+100)/2 centred at -(l-100)/2 it
    // spans z from -l to 100, under both the painted lane and the approach.
    addGeometry(tikiBox(math::Vector3D(w / 2.0f, h / 2.0f, (l + 100.0f) / 2.0f),
                        math::Vector3D(0.0f, -h / 2.0f, -(l - 100.0f) / 2.0f)));
    // Three blocks behind the pins fill z from -l-200 to -l: a centre block raised to y 60..260,
    // and two side blocks at y 0..60 centred at x = -280 and 280.
    addGeometry(tikiBox(math::Vector3D(400.0f, 100.0f, 100.0f), math::Vector3D(0.0f, 160.0f, -l - 100.0f)));
    addGeometry(tikiBox(math::Vector3D(200.0f, 30.0f, 100.0f), math::Vector3D(-280.0f, 30.0f, -l - 100.0f)));
    addGeometry(tikiBox(math::Vector3D(200.0f, 30.0f, 100.0f), math::Vector3D(280.0f, 30.0f, -l - 100.0f)));
    // The drag area spans z from -l-400 to -l and x from -80 to 80.
    auto back = std::make_unique<DragAreaInfluence>(
        m_level, tikiBox(math::Vector3D(80.0f, 100.0f, 200.0f), math::Vector3D(0.0f, 50.0f, -l - 200.0f)));
    back->m_drag = 0.95f;
    addArea(std::move(back));
    // The side walls stand at x = -w/2-32 and w/2+32 with normals pointing inward, closing off the
    // outer edges of the gutters.
    addGeometry(new physics::Plane(
        math::Plane(math::Vector3D(-w / 2.0f - GUTTER_WIDTH, 0.0f, 0.0f), math::Vector3D(1.0f, 0.0f, 0.0f))));
    addGeometry(new physics::Plane(
        math::Plane(math::Vector3D(w / 2.0f + GUTTER_WIDTH, 0.0f, 0.0f), math::Vector3D(-1.0f, 0.0f, 0.0f))));
    const float half = GUTTER_WIDTH / 2.0f;
    // Each gutter, centred 16 beyond a lane edge, fills exactly the space between lane and wall.
    // Its z range of -l to 100 matches the lane block, and its y range of -25 to -15 sits on the
    // floor plane.
    m_channels[0].m_position = math::Vector3D(-w / 2.0f - half, -20.0f, -l / 2.0f + 50.0f);
    m_channels[0].m_halfExtents = math::Vector3D(half, 5.0f, l / 2.0f + 50.0f);
    m_channels[1].m_position = math::Vector3D(w / 2.0f + half, -20.0f, -l / 2.0f + 50.0f);
    m_channels[1].m_halfExtents = math::Vector3D(half, 5.0f, l / 2.0f + 50.0f);
    // The pit lies behind the blocks, z from -l-400 to -l, and its half width of w/2+32 spans both
    // gutters.
    m_channels[2].m_position = math::Vector3D(0.0f, -20.0f, -l - 200.0f);
    m_channels[2].m_halfExtents = math::Vector3D(w / 2.0f + GUTTER_WIDTH, 5.0f, 200.0f);
    // Water areas are made only after every channel box is set, since createWater reads m_position
    // and m_halfExtents.
    for (WaterChannel& channel : m_channels) channel.createWater(m_level);
}

void LaneTiki::clearObjects() {
    Lane::clearObjects();
    for (WaterChannel& channel : m_channels) channel.deleteWater();
}

void LaneTiki::update(float step) {
    Lane::update(step);
    for (WaterChannel& channel : m_channels) channel.update(step);
}

void LaneTiki::renderGeometry(video::Canvas& canvas) {
    Lane::renderGeometry(canvas);
    m_channels[2].render(canvas);
    m_channels[0].render(canvas);
    m_channels[1].render(canvas);
    // The mesh is built on first draw; buildMesh sets both m_meshData and m_mesh.
    if (!m_mesh) buildMesh();
    m_mesh->render(canvas);
}

mesh::MeshDefinition& LaneTiki::meshData() {
    if (!m_mesh) buildMesh();
    return *m_meshData;
}

void LaneTiki::buildMesh() {
    const float w = width(), l = length();
    m_meshData = std::make_unique<mesh::MeshDefinition>(Symbol(u"tikiLane"), mesh::MeshDefinition::KIND_PLAIN, false,
                                                        true);
    // Seven quads of four vertices each give 28 vertices.
    m_meshData->allocate(28);
    for (std::uint32_t quad = 0; quad < 7; ++quad) {
        // Quads 0 to 5 split z from -l to 0 into sixths, and quad 6 is the approach from 0 to 100;
        // with l = 600, quad 0 runs -600 to -500 and quad 5 runs -100 to 0.
        const float z0 = quad < 6 ? -l + static_cast<float>(quad) * l / 6.0f : 0.0f;
        const float z1 = quad < 6 ? z0 + l / 6.0f : 100.0f;
        // As a strip, the corner order left-near, right-near, left-far, right-far gives two
        // triangles covering the quad. The uv order maps u across the width and v from z0 to z1,
        // so each section shows its texture once.
        const math::Vector3D corners[4] = {{-w / 2.0f, 0.0f, z0}, {w / 2.0f, 0.0f, z0}, {-w / 2.0f, 0.0f, z1},
                                           {w / 2.0f, 0.0f, z1}};
        const math::Vector2D uv[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
        auto* part = new mesh::Part(0);
        // The approach quad uses stone; the lane sections alternate, with even indices using
        // tikiLane0 and odd indices tikiLane1.
        part->setTexture(namedTexture(quad == 6 ? u"lavaStone1" : quad % 2 == 0 ? u"tikiLane0" : u"tikiLane1"));
        auto* strip = new mesh::IndexList(mesh::IndexList::STRIP);
        strip->allocate(4);
        for (std::uint32_t k = 0; k < 4; ++k) {
            // The vertex index quad*4+k reaches at most 27, well inside a 16-bit index.
            const std::uint32_t vertex = quad * 4 + k;
            m_meshData->position(vertex) = corners[k];
            m_meshData->texCoord(vertex) = uv[k];
            strip->set(k, static_cast<std::uint16_t>(vertex));
        }
        part->addIndexList(strip);
        m_meshData->addPart(part);
    }
    m_mesh.reset(mesh::Mesh::create(m_meshData.get()));
    // Culling is off, so the quads show whatever their winding.
    m_mesh->m_cull = false;
}

}  // namespace cocoBowl
