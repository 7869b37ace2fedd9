/*
 * Adds a 2D screen position to Billboard. It reads and writes the position in the dictionary and
 * binary forms, draws by handing itself to the canvas, and maps points for hit tests and bounds.
 * The binary hooks work with a tag byte inside Billboard's record handling. hitTest and bounds use
 * the same initial scale, rotation and anchor: bounds carries the four corners outwards to the
 * screen, and hitTest carries the point inwards to the billboard.
 */
#include "video/Billboard2D.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "file/Serialization.h"
#include "texture/Texture.h"
#include "texture/TextureSimple.h"
#include "video/Canvas.h"

namespace {

const Symbol& positionKey() {
    static const Symbol KEY(u"position");
    return KEY;
}

}  // namespace

Billboard2D::Billboard2D() = default;

Billboard2D::Billboard2D(KorveldDatabase* database, Symbol name) : Billboard(database, name) {}

Billboard2D::Billboard2D(Texture* texture) : Billboard(texture) {}

void Billboard2D::render(video::Canvas& canvas) { canvas.drawBillboard2D(*this); }

void Billboard2D::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    Billboard::read(database, dictionary);
    bang::lookup(dictionary, positionKey(), bang::TYPE_ARRAY, m_position, u"Billboard2D::read");
}

void Billboard2D::write(bang::Dictionary& dictionary) const {
    Billboard::write(dictionary);
    if (m_position != math::Vector2D(0.0f, 0.0f)) dictionary.insert(positionKey(), m_position.toArray());
}

bool Billboard2D::deserializeDerived(KorveldDatabase*, file::BufferBinary& buffer, unsigned char tag) {
    // Other tags return true, so tags handled elsewhere do not fail the read.
    if (tag == TAG_POSITION) return m_position.deserialize(buffer);
    return true;
}

bool Billboard2D::serializeDerived(KorveldDatabase* database, std::FILE* file) const {
    // The reference is a default billboard, or one defined from this billboard's name. The
    // position is therefore recorded only when it differs from what the name alone would give.
    Billboard2D reference;
    if (name().text() && name() != Symbol::empty()) reference.setDefinition(database, name());
    if (m_position == reference.m_position) return true;
    if (!file::serializeUChar(TAG_POSITION, file)) {
        file::reportFailedTransfer(u"Billboard2D::serializeDerived", u"fwrite( &tag, 1, 1, file ) == 1");
        return false;
    }
    return m_position.serialize(file);
}

void Billboard2D::copyFrom(const Billboard2D& other) {
    Billboard::copyFrom(other);
    m_position = other.m_position;
}

bool Billboard2D::hitTest(const math::Vector2D& point, Color& color) const {
    const math::Vector2D& scale = initialScale();
    const math::Vector2D& size = this->size();
    // A zero scale would divide by zero at the scale step below, and a zero size would divide by
    // zero when computing u and v.
    if (scale.x == 0.0f || scale.y == 0.0f || size.x == 0.0f || size.y == 0.0f) return false;

    // Moves the point into billboard space: subtract the position, undo the rotation, undo the
    // scale. The result is then compared with the box around the anchor c. For example, with size
    // (10, 20), centred, c = (5, 10), the point p = (4, -9) is inside.
    math::Vector2D p = point - m_position;
    p.rotate(-initialRotation());
    p /= scale;

    const math::Vector2D c = isCentered() ? math::Vector2D(size.x * 0.5f, size.y * 0.5f) : flippedCenter();
    if (p.x < -c.x || p.x > size.x - c.x || p.y < -c.y || p.y > size.y - c.y) return false;

    Texture* picture = texture();
    if (!picture) {
        color = Color(1.0f, 1.0f, 1.0f, 1.0f);
        return true;
    }
    // u runs 0 to 1 from left to right, and v is flipped so that it is 0 at the top. Continuing
    // the example, u = 9/10 = 0.9 and v = (20 - 1)/20 = 0.95.
    const float u = (p.x + c.x) / size.x;
    const float v = (size.y - (p.y + c.y)) / size.y;
    math::Vector2D t[4];
    flippedTexCoords(t);
    TextureSimple* image = picture->simpleTexture();
    image->pixelBuffer();
    const float side = static_cast<float>(image->size());
    // Interpolates between texture corners t[1] and t[3], then scales by the texture's side
    // length.
    const float x = (t[1].x + (t[3].x - t[1].x) * u) * side;
    const float y = (t[3].y + (t[1].y - t[3].y) * v) * side;
    // Written as !(x >= 0) so that NaN is rejected as well as negative values.
    if (!(x >= 0.0f) || !(y >= 0.0f)) return false;
    // Far outside the texture the coordinates still wrap; keep them in range of
    // the conversion first.
    const float limit = 4294967040.0f;
    // 4294967040 is the largest float below 2^32, so the clamp keeps the cast to uint32 in range.
    color = image->texel(static_cast<std::uint32_t>(x < limit ? x : limit),
                         static_cast<std::uint32_t>(y < limit ? y : limit));
    return true;
}

math::Rectangle Billboard2D::bounds() const {
    const math::Vector2D& scale = initialScale();
    const math::Vector2D q(size().x * scale.x, size().y * scale.y);
    math::Vector2D offsets[4];
    // When centred, the corners lie at plus and minus half the scaled size. Otherwise they are
    // offset from the scaled anchor.
    if (isCentered()) {
        const math::Vector2D h(q.x * 0.5f, q.y * 0.5f);
        offsets[0].set(-h.x, h.y);
        offsets[1].set(-h.x, -h.y);
        offsets[2].set(h.x, h.y);
        offsets[3].set(h.x, -h.y);
    } else {
        // The anchor as drawn: mirrored on the flipped axes.
        const math::Vector2D anchor = flippedCenter();
        const math::Vector2D b(anchor.x * scale.x, anchor.y * scale.y);
        offsets[0].set(-b.x, q.y - b.y);
        offsets[1].set(-b.x, -b.y);
        offsets[2].set(q.x - b.x, q.y - b.y);
        offsets[3].set(q.x - b.x, -b.y);
    }
    const float angle = initialRotation();
    if (angle != 0.0f)
        for (math::Vector2D& offset : offsets) offset.rotate(angle);
    // The rectangle starts with zero size at the first corner and grows to include the other
    // three.
    const math::Vector2D first = m_position + offsets[0];
    math::Rectangle result(first.x, first.y, 0.0f, 0.0f);
    for (int i = 1; i < 4; ++i) result.include(m_position + offsets[i]);
    return result;
}
