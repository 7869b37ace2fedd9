/*
 * Builds a camera snapshot in three steps. One white frame is shown as a flash. Every layer is
 * then drawn into the back buffer again and never shown, and that buffer is read back.
 * snapshotCrop works out which part of the read buffer to keep, and captureSnapshot flips that
 * part to the surface's row order and copies or scales it into the top-left corner of a square
 * surface.
 */
#include "game/Snapshot.h"

#include <algorithm>

#include "framework/VideoServices.h"
#include "math/Color.h"
#include "math/Point.h"
#include "misc/Log.h"
#include "surface/Surface.h"
#include "video/Canvas.h"
#include "video/LayerManager.h"

namespace game {

math::Rectangle snapshotCrop(const math::Rectangle& region, const Size2D& window, float aspect) {
    const float windowWidth = static_cast<float>(window.w);
    const float windowHeight = static_cast<float>(window.h);
    float x = region.m_x;
    float y = region.m_y;
    float w = region.m_w;
    float h = region.m_h;
    const float cx = x + w / 2.0f;
    const float cy = y + h / 2.0f;
    // The region grows about its centre along its short side until height over width equals the
    // aspect. For example, region (100, 100, 200, 100) with aspect 0.75 gives h 150 and y 75.
    if (h > aspect * w) {
        w = h / aspect;
        x = cx - w / 2.0f;
    } else if (h < aspect * w) {
        h = aspect * w;
        y = cy - h / 2.0f;
    }
    // Limiting to the window can break the aspect again, so the side that is now too long shrinks
    // back to match.
    w = std::min(w, windowWidth);
    h = std::min(h, windowHeight);
    if (h < aspect * w)
        w = h / aspect;
    else if (h > aspect * w)
        h = aspect * w;
    // w and h are now no larger than the window, so moving the origin inside is enough and the
    // size is never touched.
    if (x < 0.0f) x = 0.0f;
    if (x + w > windowWidth) x = windowWidth - w;
    if (y < 0.0f) y = 0.0f;
    if (y + h > windowHeight) y = windowHeight - h;
    return math::Rectangle(x, y, w, h);
}

bool captureSnapshot(video::Canvas& canvas, const math::Rectangle& region, math::Rectangle& area,
                     surface::Surface& surface, std::uint32_t size, std::uint32_t width, float aspect) {
    const Size2D window = framework::videoServices().windowSize();
    // The height is truncated, so width 100 at aspect 0.75 gives 75 rows.
    const std::uint32_t height = static_cast<std::uint32_t>(static_cast<float>(width) * aspect);
    area = math::Rectangle(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));

    // The flash: one white frame, shown at once.
    if (canvas.beginScene()) {
        canvas.resetMatrices();
        canvas.setupProjection2DForSize(window);
        canvas.fillScreen(Color(1.0f, 1.0f, 1.0f, 1.0f));
        canvas.endScene();
    }
    // The swap is what shows the flash; the second scene is never swapped.
    canvas.swapBackBuffer();

    // The picture: every layer drawn into the back buffer, never shown.
    if (canvas.beginScene()) {
        canvas.clearBuffers(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH | video::Canvas::CLEAR_STENCIL);
        canvas.resetMatrices();
        canvas.setupProjection2DForSize(window);
        if (video::LayerManager::exists()) video::LayerManager::instance().render(canvas);
        canvas.endScene();
    }

    surface::Surface grabbed;
    const math::Rectangle whole(0.0f, 0.0f, static_cast<float>(window.w), static_cast<float>(window.h));
    // The surface is allocated even on failure, so callers always get a size by size surface back.
    if (window.w == 0 || window.h == 0 || !canvas.screenshot(whole, grabbed) || !grabbed.isValid()) {
        surface.allocate(size, size, surface::RGBA8888);
        logReport(u"The snapshot could not read the window; the picture stays empty");
        return false;
    }
    surface.allocate(size, size, grabbed.format());

    // The crop uses the read buffer's own size rather than the window size.
    const math::Rectangle crop = snapshotCrop(region, Size2D(grabbed.width(), grabbed.height()), aspect);
    const auto cropX = static_cast<std::int32_t>(crop.m_x);
    const auto cropY = static_cast<std::int32_t>(crop.m_y);
    const auto cropW = static_cast<std::int32_t>(crop.m_w);
    const auto cropH = static_cast<std::int32_t>(crop.m_h);
    // The region's origin is at the lower left, but the grabbed rows run top first. For example,
    // height 600, cropY 75 and cropH 150 give row 375.
    const std::int32_t row = static_cast<std::int32_t>(grabbed.height()) - cropY - cropH;
    // A crop that is empty or lies outside the buffer copies nothing but still counts as success.
    if (cropW <= 0 || cropH <= 0 || cropX < 0 || row < 0) return true;
    // The picture is clipped to the surface, so a width above size never writes past it.
    const std::uint32_t pictureWidth = std::min(width, size);
    const std::uint32_t pictureHeight = std::min(height, size);
    const Size2D from(static_cast<std::uint32_t>(cropW), static_cast<std::uint32_t>(cropH));
    const Size2D to(pictureWidth, pictureHeight);
    // When the sizes already match, a plain copy is used and scaling is skipped.
    if (from.w == to.w && from.h == to.h)
        grabbed.copyRectangle(math::Point(cropX, row), math::Point(0, 0), from, surface);
    else
        grabbed.copyRectangleScaled(math::Point(cropX, row), math::Point(0, 0), from, to, surface);
    return true;
}

}  // namespace game
