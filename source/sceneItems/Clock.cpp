#include "sceneItems/Clock.h"

#include <algorithm>
#include <cmath>

#include "bang/KorveldDatabase.h"
#include "shape/IndexStrip.h"
#include "shape/Shape.h"
#include "texture/TextureManager.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace video {

namespace {

constexpr float CLOCK_RADIANS_PER_DEGREE = static_cast<float>(0.017453292519943295);
constexpr float CLOCK_DEGREES_PER_RADIAN = static_cast<float>(57.29577951308232);
// One eighth of the face, converted like the swept angle so that a fraction of
// 1/8 fills exactly one segment.
constexpr float CLOCK_SEGMENT = 45.0f * CLOCK_RADIANS_PER_DEGREE;
constexpr unsigned CLOCK_SEGMENTS = 8;

// The point where segment k (1 to 8, clockwise from twelve o'clock) is cut
// off after d radians of it, on the border of the unit square about (0.5, 0.5);
// `start` gets where the segment begins.
math::Vector2D clockSegmentPoint(unsigned k, float d, math::Vector2D& start) {
    const float rising = std::tan(d);                    // segments starting at an edge's middle
    const float falling = 1.0f - std::tan(CLOCK_SEGMENT - d);  // segments starting at a corner
    switch (k) {
    case 1: start.set(0.5f, 1.0f); return math::Vector2D(0.5f + 0.5f * rising, 1.0f);
    case 2: start.set(1.0f, 1.0f); return math::Vector2D(1.0f, 1.0f - 0.5f * falling);
    case 3: start.set(1.0f, 0.5f); return math::Vector2D(1.0f, 0.5f - 0.5f * rising);
    case 4: start.set(1.0f, 0.0f); return math::Vector2D(1.0f - 0.5f * falling, 0.0f);
    case 5: start.set(0.5f, 0.0f); return math::Vector2D(0.5f - 0.5f * rising, 0.0f);
    case 6: start.set(0.0f, 0.0f); return math::Vector2D(0.0f, 0.5f * falling);
    case 7: start.set(0.0f, 0.5f); return math::Vector2D(0.0f, 0.5f + 0.5f * rising);
    default: start.set(0.0f, 1.0f); return math::Vector2D(0.5f * falling, 1.0f);
    }
}

}  // namespace

Clock::Clock() : m_closedSign(u"clockClosedSign") {}

void Clock::setFraction(float fraction) {
    // Written so that NaN also gives 0.
    const float f = fraction > 0.0f ? std::min(fraction, 1.0f) : 0.0f;
    m_angle = f * 360.0f * CLOCK_RADIANS_PER_DEGREE;
}

void Clock::setSize(float size) { m_scale.set(size / FACE_SIZE, size / FACE_SIZE); }

bool Clock::isClosed() const { return m_angle >= 360.0f * CLOCK_RADIANS_PER_DEGREE; }

void Clock::render(Canvas& canvas) {
    KorveldDatabase* database = db();
    const bool closed = isClosed();
    canvas.pushMatrix();
    canvas.translateXY(m_position.x, m_position.y);
    canvas.scale(m_scale.x, m_scale.y, 1.0f);
    if (!closed) Billboard2D(database, Symbol(u"clockOpen")).render(canvas);
    renderWedge(canvas);
    if (!closed) {
        Billboard2D hand(database, Symbol(u"clockHand"));
        hand.setInitialRotation(m_angle * CLOCK_DEGREES_PER_RADIAN);
        hand.render(canvas);
    }
    Billboard2D(database, Symbol(u"clockFrame")).render(canvas);
    if (closed) Billboard2D(database, m_closedSign).render(canvas);
    canvas.popMatrix();
}

void Clock::renderWedge(Canvas& canvas) const {
    if (!(m_angle > 0.0f)) return;
    // A whole turn can come out a hair above eight segments in floats.
    const unsigned n = std::min(static_cast<unsigned>(std::ceil(m_angle / CLOCK_SEGMENT)), CLOCK_SEGMENTS);
    KorveldDatabase* database = db();
    Texture* closedFace = database ? database->textureManager()->texture(Symbol(u"clockClosed")) : nullptr;

    canvas.pushMatrix();
    canvas.translateXY(-FACE_SIZE / 2.0f, -FACE_SIZE / 2.0f);
    canvas.scale(FACE_SIZE, FACE_SIZE, 1.0f);
    for (unsigned k = n; k >= 1; --k) {
        const float d = std::min(m_angle - static_cast<float>(k - 1) * CLOCK_SEGMENT, CLOCK_SEGMENT);
        math::Vector2D start;
        const math::Vector2D end = clockSegmentPoint(k, d, start);
        const math::Vector2D corners[3] = {math::Vector2D(0.5f, 0.5f), start, end};
        shape::Shape triangle;
        triangle.allocate(3);
        for (std::uint32_t i = 0; i < 3; ++i) {
            triangle.vertex(i) = math::Vector3D(corners[i].x, corners[i].y, 0.0f);
            triangle.texCoord(i) = corners[i];
        }
        auto* strip = new shape::IndexStrip();
        strip->allocate(3);
        for (std::uint32_t i = 0; i < 3; ++i) strip->set(i, i);
        triangle.addStrip(strip);
        triangle.setTexture(closedFace);
        triangle.render(canvas);
    }
    canvas.popMatrix();
}

}  // namespace video
