#pragma once
// Billboard2D: a billboard drawn in screen (2D) coordinates: the picture of a
// button, an icon, a cursor, a character frame. It adds to the Billboard a 2D
// position and a placeholder flag (set on the billboards the Billboard2DManager
// makes up for names it does not hold), queues itself in the canvas's sprite
// batch at its position (z 0, no depth or alpha test), and can tell which texel
// lies under a screen point.
//
// Dictionary form: the Billboard keys, then "position" (written only when not
// (0, 0)). Binary record: the Billboard record with tag 10, the position (two
// floats), written only when it differs from the prototype's (or zero).

#include "billboard/Billboard.h"
#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"

class Billboard2D : public Billboard {
public:
    static constexpr unsigned char TAG_POSITION = 10;

    // A copy of the database's billboard of the name (placeholder when missing).
    Billboard2D(KorveldDatabase* database, Symbol name);
    // The whole texture.
    explicit Billboard2D(Texture* texture);
    // Defaults only.
    Billboard2D();

    // ---- Billboard --------------------------------------------------------------------------
    // Queues the billboard in the canvas's batch (Canvas::drawBillboard2D).
    void render(video::Canvas& canvas) override;
    void read(KorveldDatabase* database, const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // Tag 10 reads the position; other tags read nothing.
    bool deserializeDerived(KorveldDatabase* database, file::BufferBinary& buffer, unsigned char tag) override;
    // Tag 10 when the position differs from the prototype's (or from zero).
    bool serializeDerived(KorveldDatabase* database, std::FILE* file) const override;

    // The Billboard part and the position (not the placeholder flag).
    void copyFrom(const Billboard2D& other);
    // The Billboard part alone, from a billboard of any kind.
    using Billboard::copyFrom;

    // True when the screen point falls on the billboard; the colour then gets
    // the texel under it (white for a billboard without texture). The caller
    // decides what alpha counts as a hit. A zero scale or size is never hit.
    bool hitTest(const math::Vector2D& point, Color& color) const;
    // The smallest axis-aligned rectangle around the scaled, rotated billboard
    // at its position (the anchor mirrored on the flipped axes, as drawn).
    math::Rectangle bounds() const;

    const math::Vector2D& position() const { return m_position; }
    void setPosition(const math::Vector2D& position) { m_position = position; }
    void setPosition(float x, float y) { m_position.set(x, y); }
    bool isPlaceholder() const { return m_placeholder; }
    void setPlaceholder(bool placeholder) { m_placeholder = placeholder; }

private:
    math::Vector2D m_position{0.0f, 0.0f};
    bool m_placeholder = false;
};
