/*
 * Builds a coloured triangle strip one point at a time on the canvas's vertex renderer. begin
 * opens the strip and records the start point, the starting texture coordinate and the texture's
 * length scale. For strips that face the camera, begin also records the first projected point and
 * the camera's side vector. Each addPoint works out a half-width offset square to the newest
 * segment, emits the pair at the start point the first time, advances the texture coordinate by
 * the distance covered, and emits the pair at the new point. The fields carry this state between
 * calls, so begin must come before addPoint on the same builder, and end closes the strip.
 */
#include "video/LineStripBuilder.h"

#include "math/Quaternion.h"
#include "misc/Log.h"
#include "texture/Texture.h"
#include "texture/TextureSimple.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/LineStyle.h"
#include "video/VertexRenderer.h"

namespace video {

namespace {

const math::Vector2D STRIP_DOWN(0.0f, -1.0f);

// The view camera wins when both cameras are set; the result is null when the canvas has neither.
Camera* strip3DCamera(Canvas& canvas) { return canvas.viewCamera() ? canvas.viewCamera() : canvas.camera(); }

// The half-width offset (-0.5, 0) turned so that it stands square to the
// direction: by the angle from the direction to (0, -1).
math::Vector2D halfWidth2D(math::Vector2D direction) {
    // For a direction of (0, -1) the angle is 0, so the offset stays (-0.5, 0), square to the
    // direction.
    direction.normalize();
    math::Vector2D offset(-0.5f, 0.0f);
    offset.rotate(direction.angleTo(STRIP_DOWN));
    return offset;
}

}  // namespace

void LineStripBuilder::begin(Canvas& canvas, const math::Vector3D& firstPoint, const LineStyle& style,
                             const Color& color) {
    canvas.vertexRenderer().begin(VertexRenderer::COLORED, VertexRenderer::STRIP);
    m_t = style.m_tOffset;
    m_color = color;
    m_started = false;
    // Reset on every begin so that the scale of an earlier style's texture does not carry over; a
    // size of 0 keeps 1 rather than dividing by zero.
    m_tPerLength = 1.0f;
    if (style.m_texture) {
        const std::uint32_t size = style.m_texture->simpleTexture()->size();
        if (size > 0) m_tPerLength = 1.0f / static_cast<float>(size);
    }
    m_lastPoint = firstPoint;
    if (style.m_alignment == LineStyle::ALIGN_FACE_CAMERA) {
        Camera* camera = strip3DCamera(canvas);
        if (camera) {
            m_lastScreenPoint = camera->project(firstPoint);
            // Kept for the whole strip: every later pair turns this side vector about the camera's
            // forward axis.
            m_side = camera->forward().cross(camera->up());
        } else {
            logReport(u"video::LineStripBuilder: a strip facing the camera without a camera");
            m_lastScreenPoint = math::Vector2D();
            m_side = math::Vector3D();
        }
    }
}

void LineStripBuilder::addPoint(Canvas& canvas, const math::Vector3D& point, const LineStyle& style, float s) {
    math::Vector3D left;
    math::Vector2D screenPoint;
    switch (style.m_alignment) {
        case LineStyle::ALIGN_XY: {
            // The offset comes from the segment that ends at this point, lying in the xy plane
            // with z 0.
            const math::Vector2D offset = halfWidth2D(math::Vector2D(point.x - m_lastPoint.x, point.y - m_lastPoint.y));
            left.set(offset.x, offset.y, 0.0f);
            break;
        }
        case LineStyle::ALIGN_FACE_CAMERA: {
            Camera* camera = strip3DCamera(canvas);
            // left stays the zero vector here, so both vertices of each pair land on the point
            // itself.
            if (!camera) break;   // no camera: zero width, reported at begin
            screenPoint = camera->project(point);
            math::Vector2D direction = screenPoint - m_lastScreenPoint;
            direction.normalize();
            math::Quaternion turn;
            // Turns the side vector by the angle between the on-screen segment direction and
            // screen down, so the offset is square to the line as it is seen.
            turn.setAxisAngle(camera->forward(), direction.angleTo(STRIP_DOWN));
            left = m_side;
            left *= -0.5f;
            left = turn.rotate(left);
            break;
        }
        default: {   // ALIGN_XZ
            const math::Vector2D offset = halfWidth2D(math::Vector2D(point.x - m_lastPoint.x, point.z - m_lastPoint.z));
            left.set(offset.x, 0.0f, offset.y);
            break;
        }
    }

    // The pair at the start point reuses the first segment's offset, gets position 0, and is
    // emitted before m_t advances, so it carries the style's tOffset.
    if (!m_started) {
        addPair(canvas, m_lastPoint, left, style, 0.0f);
        m_started = true;
    }
    // Example: tScale 1, texture size 64 and a segment 32 long add 1 * 32 / 64 = 0.5 to m_t.
    // Without a texture m_t stays at tOffset.
    if (style.m_texture) m_t += style.m_tScale * (point - m_lastPoint).length() * m_tPerLength;
    addPair(canvas, point, left, style, s);

    m_lastPoint = point;
    // Only camera-facing strips read the last screen point; for the other alignments screenPoint
    // was never set.
    if (style.m_alignment == LineStyle::ALIGN_FACE_CAMERA) m_lastScreenPoint = screenPoint;
}

void LineStripBuilder::end(Canvas& canvas) { canvas.vertexRenderer().end(); }

void LineStripBuilder::addPair(Canvas& canvas, const math::Vector3D& point, const math::Vector3D& halfWidth,
                               const LineStyle& style, float s) {
    Color color = m_color;
    // Only the alpha follows the fade; e.g. colour alpha 0.8 with fade 0.5 gives 0.4.
    color.m_a = m_color.m_a * style.fade(s);
    math::Vector3D offset = halfWidth;
    offset *= style.width(s);
    math::Vector3D left = point + offset;
    math::Vector3D right = point - offset;
    // With a view camera, x and y of both vertices become their screen projections while the world
    // z is kept.
    if (Camera* view = canvas.viewCamera()) {
        const math::Vector2D leftOnScreen = view->project(left);
        const math::Vector2D rightOnScreen = view->project(right);
        left.set(leftOnScreen.x, leftOnScreen.y, left.z);
        right.set(rightOnScreen.x, rightOnScreen.y, right.z);
    }
    canvas.setColor(color);
    VertexRenderer& renderer = canvas.vertexRenderer();
    // The texture coordinate is set before each vertex: sLeft or sRight across the strip, and the
    // same m_t for both vertices of the pair.
    renderer.texCoord(style.m_sLeft, m_t);
    renderer.addVertex(left);
    renderer.texCoord(style.m_sRight, m_t);
    renderer.addVertex(right);
}

}  // namespace video
