/*
 * Runs the stream challenge's river. read() turns "supply" dictionaries into objects held in
 * m_supply. release() moves them, from the supply's end, into m_objects once their row comes
 * within reach of the flowed distance m_offset. Each update, advance() pushes floating objects
 * downstream at speed() and deletes those that are gone. It then scrolls the water's texture
 * coordinates. The water mesh and its definition are built once, on first use, and owned together.
 */
#include "StoneStacker/source/Stream.h"

#include <algorithm>
#include <cmath>

#include "StoneStacker/source/ChallengeLevel.h"
#include "StoneStacker/source/StoneSmasher.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerOptions.h"
#include "StoneStacker/source/StreamObject.h"
#include "bang/Array.h"
#include "bang/KorveldDatabase.h"
#include "math/Quaternion.h"
#include "mesh/IndexList.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "texture/TextureManager.h"
#include "error/ErrorReport.h"
#include "bang/Lookup.h"
#include "math/Interpolation.h"
#include "minigame/MinigameEngine.h"
#include "misc/Log.h"
#include "sceneItems/Caustics.h"
#include "video/Canvas.h"

namespace stoneStacker {

namespace {

// Context name handed to bang::lookup for its reports while reading a stream.
const char16_t* const STREAM_READER = u"stoneStacker::Stream::read";

// The vectors own their pointers: each object is deleted before the vector is emptied.
template <class T>
void deleteStreamItems(container::Vector<T*>& items) {
    for (unsigned i = 0; i < items.size(); ++i) delete items.get(i);
    items.clear();
}

// True only when an engine exists and is in its intro state. With no engine, update still advances
// the river.
bool inIntro() {
    const StoneStacker* engine = currentEngine();
    return engine && engine->state() == minigame::MinigameEngine::STATE_INTRO;
}

}  // namespace

Stream::Stream() = default;

// Releases the mesh, which was made from the definition's raw pointer, before the definition
// itself.
Stream::~Stream() {
    m_waterMesh.reset();
    m_waterDefinition.reset();
    deleteSupply();
    deleteObjects();
}

void Stream::deleteSupply() { deleteStreamItems(m_supply); }
void Stream::deleteObjects() { deleteStreamItems(m_objects); }

void Stream::read(const bang::Dictionary& dictionary) {
    static const Symbol SUPPLY(u"supply");
    static const Symbol SIZE(u"size");
    static const Symbol TYPE(u"type");
    bang::Array supply;
    // The old supply goes only when "supply" is an array. An element is skipped without a report
    // if it is not a dictionary, has no symbol "type", or names a type makeStreamObject does not
    // make. Kept elements stay in list order, so the last one is the first released.
    if (bang::lookup(dictionary, SUPPLY, bang::TYPE_ARRAY, supply, STREAM_READER)) {
        deleteSupply();
        for (unsigned i = 0; i < supply.size(); ++i) {
            const bang::Token& element = supply.get(i);
            if (element.type() != bang::TYPE_DICT) continue;
            const bang::Token* type = element.dictionary().lookup(TYPE);
            if (!type || type->type() != bang::TYPE_SYMBOL) continue;
            StreamObject* object = makeStreamObject(type->symbol());
            if (!object) continue;
            object->read(element.dictionary());
            m_supply.put(object);
        }
    }
    // When "size" is present it replaces m_size; a zero column or row count is reported and
    // becomes 1 x 1.
    if (const bang::Token* size = dictionary.lookup(SIZE)) {
        m_size.fromArray(*size);
        if (m_size.w == 0 || m_size.h == 0) {
            error::warning(u"StoneStacker\\source\\Stream", __LINE__, "stoneStacker::Stream::read",
                           u"Stream requires non-zero size in both axes.");
            m_size.set(1, 1);
        }
    }
    // Objects already in the river are deleted, then the supply due at the current m_offset
    // enters.
    deleteObjects();
    release();
}

// Zero without a challenge level or outside its PLAYING state. Otherwise the speed is interpolated
// by the hammer's power fraction: start 200, end 400 and fraction 0.5 give 300 units a second.
float Stream::speed() const {
    const ChallengeLevel* level = currentChallengeLevel();
    if (!level || level->state() != ChallengeLevel::PLAYING) return 0.0f;
    const float fraction = level->smasher().powerFraction();
    return math::lerp(options().streamSpeedStart, options().streamSpeedEnd, fraction);
}

// The water scroll keeps running in the intro. Every vertex's v moves by the same -0.5 * step as
// m_waterScroll. The vertex buffer is then invalidated so the changed coordinates are used.
// Calling waterMeshDefinition builds the mesh if it is not yet built.
void Stream::update(float step) {
    if (!inIntro()) {
        advance(step);
        release();
    }
    m_waterScroll -= 0.5f * step;
    if (mesh::MeshDefinition* water = waterMeshDefinition()) {
        for (std::uint32_t i = 0; i < water->vertexCount(); ++i) water->texCoord(i).y -= 0.5f * step;
        water->invalidateVertexBuffer();
    }
}

// Only floating objects are carried here: they move +z by speed * step and take that speed as
// their velocity. Once past z = 0 they go over the edge. Objects in other states move in their own
// update.
void Stream::advance(float step) {
    const float current = speed();
    m_offset += current * step;
    for (unsigned i = 0; i < m_objects.size(); ++i) {
        StreamObject* object = m_objects.get(i);
        object->update(step);
        if (object->isFloating()) {
            math::Vector3D at = object->position();
            at.z += current * step;
            object->setVelocity(math::Vector3D(0.0f, 0.0f, current));
            object->setPosition(at);
            if (at.z > 0.0f) object->goOverEdge();
        }
    }
    // The index only advances past kept objects, so after a removal the same index is checked
    // again.
    for (unsigned i = 0; i < m_objects.size();) {
        if (m_objects.get(i)->isGone()) {
            delete m_objects.removeAt(i);
            continue;
        }
        ++i;
    }
}

void Stream::release() {
    // The reach in rows is ceil(offset / CELL) plus the row count. For offset 100 and 8 rows:
    // ceil(1.5625) = 2, so the limit is 10. Release stops at the first object beyond it, so the
    // supply must end with its earliest rows.
    const double limit = std::ceil(static_cast<double>(m_offset) / CELL) + static_cast<double>(m_size.h);
    const float columns = static_cast<float>(m_size.w);
    while (!m_supply.isEmpty()) {
        StreamObject* object = m_supply.get(m_supply.size() - 1);
        const math::GridAddress& address = object->address();
        if (static_cast<double>(address.y) > limit) break;
        // Columns are centred on x = 0. With 5 columns, column 0 stands at (0 - 2) * 64 = -128 and
        // column 4 at +128.
        const float x = m_size.w == 0 ? 0.0f : (static_cast<float>(address.x) - (columns - 1.0f) / 2.0f) * CELL;
        // A row's z follows the flow. For offset 100, row 2 gives 100 - 32 - 128 = -60. The height
        // is the object's extents().y.
        object->setPosition(math::Vector3D(x, object->extents().y, (m_offset - 32.0f) - static_cast<float>(address.y) * CELL));
        m_supply.removeAt(m_supply.size() - 1);
        m_objects.put(object);
    }
}

math::Vector3D Stream::clampPoint(const math::Vector3D& point, float margin) const {
    // For width 320, length 640 and margin 32, x is kept in [-128, 128] and z in [-608, -32]. A
    // river shorter than twice the margin pins z at -margin.
    const float halfWidth = std::max(0.0f, width() / 2.0f - margin);
    const float far = length() - margin;
    math::Vector3D out = point;
    out.x = std::clamp(out.x, -halfWidth, halfWidth);
    out.z = far >= margin ? std::clamp(out.z, -far, -margin) : -margin;
    return out;
}

void Stream::addObject(StreamObject* object) { m_objects.put(object); }

void Stream::drawCaustics(video::Canvas& canvas) {
    video::Caustics caustics;
    caustics.setScale(math::Vector3D(width() / 2.0f, 1.0f, length()));
    // 0.003 tiles per unit, so a 320-wide river carries 0.96 tiles across.
    caustics.setTiles(math::Vector2D(width() * 0.003f, length() * 0.003f));
    caustics.setSlide(math::Vector2D(0.0f, 1.0f));  // the light runs downstream, a tile a second
    caustics.setAlpha(1.0f);
    const StoneStacker* engine = currentEngine();
    // The caustics' time is the engine's clock, or 0 with no engine.
    caustics.setTime(engine ? engine->time() : 0.0f);
    caustics.setColorMid(Color(1.0f, 1.0f, 1.0f, 0.5f));
    caustics.render3D(canvas, Symbol::empty());
}

mesh::MeshDefinition* Stream::waterMeshDefinition() {
    // Called for its side effect: the definition exists only once the mesh has been built.
    waterMesh();
    return m_waterDefinition.get();
}

mesh::Mesh* Stream::waterMesh() {
    static const Symbol WATER(u"water");
    // Later calls return the mesh already built. Its 36 vertices are nine quads of four.
    if (m_waterMesh) return m_waterMesh.get();
    constexpr float HEIGHT = 15.0f;
    constexpr float FALL = 1000.0f;
    auto definition = std::make_unique<mesh::MeshDefinition>(WATER, mesh::MeshDefinition::KIND_COLORS, false, true);
    definition->allocate(36);
    // The water reaches 32 units past each bank.
    const float x0 = -width() / 2.0f - 32.0f;
    const float x1 = width() / 2.0f + 32.0f;
    const float len = length();
    Texture* texture = nullptr;
    // With no database the quads carry no texture.
    if (KorveldDatabase* database = db()) texture = database->textureManager()->texture(WATER);
    const std::uint32_t white = Color(1.0f, 1.0f, 1.0f, 0.5f).toPackedARGB();
    // Quad k: from the near row (a, v) to the far row (b, w), across x.
    auto quad = [&](std::uint32_t k, const math::Vector3D& a, const math::Vector3D& b, float v, float w) {
        const std::uint32_t first = 4 * k;
        definition->position(first) = math::Vector3D(x0, a.y, a.z);
        definition->position(first + 1) = math::Vector3D(x1, a.y, a.z);
        definition->position(first + 2) = math::Vector3D(x0, b.y, b.z);
        definition->position(first + 3) = math::Vector3D(x1, b.y, b.z);
        definition->texCoord(first) = math::Vector2D(0.0f, v);
        definition->texCoord(first + 1) = math::Vector2D(1.0f, v);
        definition->texCoord(first + 2) = math::Vector2D(0.0f, w);
        definition->texCoord(first + 3) = math::Vector2D(1.0f, w);
        for (std::uint32_t i = first; i < first + 4; ++i) definition->color(i) = white;
        // Each quad is drawn as its own four-index strip in a part numbered k, all with the water
        // texture.
        auto* strip = new mesh::IndexList(mesh::IndexList::STRIP);
        strip->allocate(4);
        for (std::uint32_t i = 0; i < 4; ++i) strip->set(i, static_cast<std::uint16_t>(first + i));
        auto* part = new mesh::Part(static_cast<std::int32_t>(k));
        part->addIndexList(strip);
        part->setTexture(texture);
        definition->addPart(part);
    };
    for (std::uint32_t k = 0; k < 4; ++k) {
        // Quads 0 to 3 cover z from -len to 0 in quarters, each mapping the full v range 0 to 1.
        const float z0 = -len + static_cast<float>(k) * len / 4.0f;
        quad(k, math::Vector3D(0.0f, HEIGHT, z0), math::Vector3D(0.0f, HEIGHT, z0 + len / 4.0f), 0.0f, 1.0f);
    }
    // The edge point turned down the quarter circle, 22.5 degrees a quad.
    const float vStep = len > 0.0f ? HEIGHT / len : 0.0f;
    math::Vector3D from(0.0f, HEIGHT, 0.0f);
    float v = 0.0f;
    for (std::uint32_t k = 4; k < 8; ++k) {
        math::Quaternion turn;
        // Turns the point (0, 15, 0) about -x by -22.5 * (k - 3) degrees, tracing a quarter circle
        // of radius 15 around the origin. At k = 7 that turn is 90 degrees, and the point is set
        // to exactly (0, 0, 15).
        turn.setAxisAngle(math::Vector3D(-1.0f, 0.0f, 0.0f), -22.5f * static_cast<float>(k - 3));
        math::Vector3D to = turn.rotate(math::Vector3D(0.0f, HEIGHT, 0.0f));
        if (k == 7) to = math::Vector3D(0.0f, 0.0f, HEIGHT);
        // Each curl quad advances v by 15 / len, so the curl's texture continues at the scale of
        // the flat quads, which run one v per len / 4.
        quad(k, from, to, v, v + vStep);
        from = to;
        v += vStep;
    }
    // The last quad hangs straight down 1000 units from the curl's end, with v spanning one more
    // unit.
    quad(8, from, from + math::Vector3D(0.0f, -FALL, 0.0f), v, v + 1.0f);
    m_waterDefinition = std::move(definition);
    m_waterMesh = std::make_unique<mesh::Mesh>(m_waterDefinition.get());
    return m_waterMesh.get();
}

void Stream::drawWater(video::Canvas& canvas) {
    mesh::Mesh* water = waterMesh();
    // drawWater draws with the canvas's second state flag off; drawWaterDepth sets it.
    canvas.pushSecondStateFlag(false);
    water->render(canvas);
    canvas.popSecondStateFlag();
}

void Stream::drawWaterDepth(video::Canvas& canvas) {
    mesh::Mesh* water = waterMesh();
    canvas.pushColor();
    // Colour alpha is multiplied to zero and the colour set to white. Both are restored by the
    // popColor after drawing.
    canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    canvas.setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    canvas.pushSecondStateFlag(true);
    water->render(canvas);
    canvas.popSecondStateFlag();
    canvas.popColor();
}

}  // namespace stoneStacker
