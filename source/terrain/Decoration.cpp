/*
 * Reads and writes a decoration's settings through a dictionary, owns the billboard it draws, and
 * each frame rebuilds a batch of camera-facing quads for it. buildGeometry lays a lattice of whole
 * steps around the camera, moves each point by noise and keeps the points that land on grid
 * squares flagged for the given index, within the cutoff radius and not below the water. It then
 * colours and fades each kept point and appends four vertices and six 16-bit indices for it to
 * m_vertices and m_indices. Both lists are emptied at the start of every build.
 */
#include "terrain/Decoration.h"

#include <algorithm>
#include <cmath>

#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "billboard/Billboard3D.h"
#include "math/Matrix.h"
#include "math/Noise.h"
#include "math/Quaternion.h"
#include "terrain/Grid.h"
#include "texture/Texture.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace terrain {

namespace {

// The noise is sampled at these heights for the two jitter directions.
constexpr float NOISE_X_LEVEL = 1.234f;
// Different sample heights give the x and z offsets separate noise values at the same lattice
// point.
constexpr float NOISE_Z_LEVEL = 2.345f;
// The fade to the edge of the radius starts at this share of the squared radius.
constexpr float FADE_START = 0.75f;

// This name is passed to every lookup so that its reports point here.
const char16_t* const DECORATION_READER = u"terrain::Decoration::read";

struct DecorationKeys {
    Symbol billboard{u"billboard"};
    Symbol cutoffRadius{u"cutoffRadius"};
    Symbol step{u"step"};
    Symbol noiseScale{u"noiseScale"};
    Symbol fixedHeight{u"fixedHeight"};
    Symbol hasFixedHeight{u"hasFixedHeight"};
    Symbol takeGroundColor{u"takeGroundColor"};
};

// The keys are built once, on the first call, and shared by read and write.
const DecorationKeys& decorationKeys() {
    static const DecorationKeys k;
    return k;
}

bang::Token truthToken(bool value) {
    bang::Token token;
    bang::boolToToken(value, token);
    return token;
}

}  // namespace

Decoration::~Decoration() { delete m_billboard; }

void Decoration::read(Database* database, const bang::Dictionary& dictionary) {
    const DecorationKeys& keys = decorationKeys();
    bang::Dictionary definition;
    // A billboard definition builds a new billboard, and setBillboard deletes the old one.
    if (bang::lookup(dictionary, keys.billboard, bang::TYPE_DICT, definition, DECORATION_READER)) {
        auto* billboard = new Billboard3D();
        billboard->read(database ? database->asKorveldDatabase() : nullptr, definition);
        if (Texture* texture = billboard->texture()) texture->createDeviceObjects();
        setBillboard(billboard);
    }
    bang::lookup(dictionary, keys.cutoffRadius, bang::TYPE_NUM, m_cutoffRadius, DECORATION_READER);
    bang::lookup(dictionary, keys.step, bang::TYPE_NUM, m_step, DECORATION_READER);
    bang::lookup(dictionary, keys.noiseScale, bang::TYPE_NUM, m_noiseScale, DECORATION_READER);
    bang::lookup(dictionary, keys.fixedHeight, bang::TYPE_NUM, m_fixedHeight, DECORATION_READER);
    bang::lookup(dictionary, keys.hasFixedHeight, bang::TYPE_SYMBOL, m_hasFixedHeight, DECORATION_READER);
    bang::lookup(dictionary, keys.takeGroundColor, bang::TYPE_SYMBOL, m_takeGroundColor, DECORATION_READER);
}

void Decoration::write(bang::Dictionary& dictionary) const {
    const DecorationKeys& keys = decorationKeys();
    if (m_billboard) {
        bang::Dictionary definition;
        m_billboard->write(definition);
        dictionary.insert(keys.billboard, bang::Token(definition));
    }
    dictionary.insert(keys.cutoffRadius, bang::Token(m_cutoffRadius));
    dictionary.insert(keys.step, bang::Token(m_step));
    dictionary.insert(keys.noiseScale, bang::Token(m_noiseScale));
    // fixedHeight is written only when non-zero and hasFixedHeight only when set; takeGroundColor
    // is always written.
    if (m_fixedHeight != 0.0f) dictionary.insert(keys.fixedHeight, bang::Token(m_fixedHeight));
    if (m_hasFixedHeight) dictionary.insert(keys.hasFixedHeight, truthToken(true));
    dictionary.insert(keys.takeGroundColor, truthToken(m_takeGroundColor));
}

void Decoration::setBillboard(Billboard3D* billboard) {
    // Returning on the same pointer keeps the billboard that is being set from being deleted.
    if (billboard == m_billboard) return;
    delete m_billboard;
    m_billboard = billboard;
}

std::uint32_t Decoration::latticeSteps(float radius, float step) {
    // Bounded as a float: converting a quotient beyond the integers is undefined.
    const float steps = std::ceil(2.0f * radius / step);
    // With radius 10 and step 3, 20 / 3 = 6.67 rounds up to 7 steps. A NaN quotient fails the
    // comparison and gives MAX_LATTICE_STEPS.
    return steps < static_cast<float>(MAX_LATTICE_STEPS) ? static_cast<std::uint32_t>(steps) : MAX_LATTICE_STEPS;
}

void Decoration::buildGeometry(video::Canvas& canvas, unsigned index) {
    m_vertices.clear();
    m_indices.clear();
    const video::Camera* camera = canvas.camera();
    // Testing with !(x > 0) also rejects a NaN step or radius.
    if (!m_billboard || !camera || !(m_step > 0.0f) || !(m_cutoffRadius > 0.0f)) return;

    const math::Transform transform = m_grid->worldTransform();
    const math::Box box = m_grid->boundingBox();
    const float radius = m_cutoffRadius;
    const float radiusSquared = radius * radius;
    const math::Vector3D eye = camera->position();
    // When the nearest point of the grid's box is beyond the radius, no point can qualify.
    if (!(box.distanceSquared(transform.toLocal(eye)) < radiusSquared)) return;

    // The quad's corners standing on the ground point, turned by the
    // billboard's rotation and then to face the camera's viewing direction.
    const math::Vector2D size = m_billboard->size();
    const math::Vector2D scale = m_billboard->initialScale();
    const float hx = size.x * scale.x * 0.5f;
    const float hy = size.y * scale.y * 0.5f;
    // The bottom edge sits at height 0 and the top at 2·hy, so the quad stands on its ground
    // point: size 2 by 4 at scale 1 gives corners (-1,4), (-1,0), (1,0) and (1,4).
    math::Vector3D corners[4] = {math::Vector3D(-hx, 2.0f * hy, 0.0f), math::Vector3D(-hx, 0.0f, 0.0f),
                                 math::Vector3D(hx, 0.0f, 0.0f), math::Vector3D(hx, 2.0f * hy, 0.0f)};
    math::Quaternion turn;
    turn.setAxisAngle(math::Vector3D(0.0f, 0.0f, -1.0f), m_billboard->initialRotation());
    math::Matrix facing;
    facing.setLookAt(camera->forward(), camera->up());
    for (math::Vector3D& corner : corners) corner = facing.transformPoint(turn.rotate(corner));

    // The lattice, snapped to whole steps (towards zero) around the eye.
    const float originX = m_step * std::trunc(eye.x / m_step);
    const float originZ = m_step * std::trunc(eye.z / m_step);
    const float jitter = m_noiseScale * m_step;
    const math::Vector3D translation = transform.translation();
    const math::Vector3D lowest = box.minimum();
    const math::Vector3D highest = box.maximum();
    // These bounds take only the box and the translation, widened by the jitter so that points
    // which jitter onto the grid are kept; squareAt does the exact test.
    const float minX = lowest.x + translation.x - jitter;
    const float maxX = highest.x + translation.x + jitter;
    const float minZ = lowest.z + translation.z - jitter;
    const float maxZ = highest.z + translation.z + jitter;
    const std::uint32_t steps = latticeSteps(radius, m_step);
    const bool tinted = canvas.colorStackSize() > 0;
    const Color top = canvas.topColor();

    for (std::uint32_t i = 0; i < steps; ++i) {
        // The break ends the row once an offset reaches the radius: radius 10 and step 3 give dx
        // -10, -7, …, 8, which is 7 values.
        const float dx = -radius + static_cast<float>(i) * m_step;
        if (!(dx < radius)) break;
        for (std::uint32_t j = 0; j < steps; ++j) {
            const float dz = -radius + static_cast<float>(j) * m_step;
            if (!(dz < radius)) break;
            math::Vector3D point(originX + dx, eye.y, originZ + dz);
            if (point.x < minX || point.x > maxX || point.z < minZ || point.z > maxZ) continue;
            // The noise depends only on the lattice point, so each point jitters the same way
            // every frame.
            const float a = math::noise3D(math::Vector3D(point.x, NOISE_X_LEVEL, point.z));
            const float b = math::noise3D(math::Vector3D(point.x, NOISE_Z_LEVEL, point.z));
            point.x += a * jitter;
            point.z += b * jitter;

            const math::Vector3D local = transform.toLocal(point);
            std::uint32_t c = 0;
            std::uint32_t r = 0;
            if (!m_grid->squareAt(local, c, r) || !m_grid->testSquareFlag(index, c, r)) continue;
            point.y = m_hasFixedHeight ? m_fixedHeight : m_grid->localHeightAt(local);
            const float distanceSquared = (point - eye).lengthSquared();
            // This check uses the jittered point at its final height, so points near the edge may
            // still drop out.
            if (distanceSquared > radiusSquared || point.y < m_grid->waterLevel()) continue;

            Color color = m_billboard->initialColor();
            if (m_takeGroundColor) color *= m_grid->localColorAt(transform.toLocal(point));
            // Alpha falls linearly from full at 0.75·r² to zero at r²: with r = 10, inner is 75,
            // and d² = 90 keeps 1 - 15/25 = 0.4 of it.
            const float inner = FADE_START * radiusSquared;
            if (distanceSquared > inner)
                color.m_a *= 1.0f - (distanceSquared - inner) / (radiusSquared - inner);
            if (tinted) color *= top;
            color.clamp();

            // The build stops once MAX_QUADS quads are stored, which also keeps base within 16
            // bits.
            if (m_vertices.size() + 4 > 4 * MAX_QUADS) return;
            const auto base = static_cast<std::uint16_t>(m_vertices.size());
            const std::uint32_t packed = color.toPackedARGB();
            // Corners 0, 1, 3, 2, each with its own texture coordinate.
            for (const unsigned corner : {0u, 1u, 3u, 2u})
                m_vertices.put(video::ColoredTexturedVertex(corners[corner] + point, packed,
                                                            m_billboard->texCoord(corner)));
            // Vertices base+0 to base+3 hold corners 0, 1, 3 and 2, so the indices make the
            // triangles (0,1,3) and (3,1,2) of the quad.
            for (const unsigned k : {0u, 1u, 2u, 2u, 1u, 3u}) m_indices.put(static_cast<std::uint16_t>(base + k));
        }
    }
}

}  // namespace terrain
