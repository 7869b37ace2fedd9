/*
 * Computes the scale and offset that show a content rectangle centred in a frame, shrinking it but
 * never enlarging it.
 */
#include "math/RectangleFit.h"

namespace math {

void fitRectangle(const Rectangle& content, const Rectangle& frame, Vector2D& offset, float& scale) {
    scale = 1.0f;
    if (content.m_w != 0.0f && content.m_h != 0.0f && (frame.m_w < content.m_w || frame.m_h < content.m_h)) {
        const float widthRatio = frame.m_w / content.m_w;
        const float heightRatio = frame.m_h / content.m_h;
        // Example: content (0, 0, 200, 100) in the frame (10, 10, 100, 100) gives ratios 0.5 and
        // 1, so the scale is 0.5. The offset starts at (10, 10), and then 25 is added to y.
        scale = heightRatio > widthRatio ? widthRatio : heightRatio;
    }
    offset.x = frame.m_x - content.m_x * scale;
    offset.y = frame.m_y - content.m_y * scale;
    const float width = content.m_w * scale;
    const float height = content.m_h * scale;
    if (frame.m_w > width) offset.x += (frame.m_w - width) / 2.0f;
    if (frame.m_h > height) offset.y += (frame.m_h - height) / 2.0f;
}

}  // namespace math
