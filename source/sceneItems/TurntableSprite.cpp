/*
 * Draws a sprite that seems to turn in 3D, using n pictures spaced 180 / (n - 1) apart in the
 * angle between the sprite's axis and the line of sight. That angle picks two neighbouring
 * pictures and a blend between them. Both pictures are drawn in the same place, rotated so that
 * their upright lies along the projected axis, and cross-faded by alpha. Hit testing undoes the
 * same screen transform and tests only the first picture. drawBottlePin applies this to three
 * 37-picture bottle sets.
 */
#include "sceneItems/TurntableSprite.h"

#include <algorithm>

#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "math/Circle.h"
#include "math/Matrix.h"
#include "math/Numeric.h"
#include "misc/Log.h"
#include "platform/Format.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace video {

namespace {

// For example, the format u"bottle%02d" with 5 names "bottle05".
Symbol turntablePictureName(const char16_t* format, int k) { return Symbol(platform::format(format, k).c_str()); }

// What both drawing and hit testing work out from the axis and the camera.
struct TurntableView {
    TurntablePictures pictures;
    math::Vector2D s0;   // the base on the screen
    float phi = 0.0f;    // the turn of the picture on the screen, degrees
};

TurntableView turntableView(Camera& camera, const math::Vector3D& p0, const math::Vector3D& p1, int n) {
    math::Vector3D axis = p1 - p0;
    axis.normalize();
    math::Vector3D view = p0 - camera.position();
    view.normalize();
    // theta is the angle between the axis and the line from the camera to the base.
    const float theta = axis.angleBetweenUnit(view);

    TurntableView result;
    result.pictures = turntablePictures(theta, n);
    result.s0 = camera.project(p0);
    // The axis on screen runs from the projected base to the projected tip.
    math::Vector2D onScreen = camera.project(p1) - result.s0;
    onScreen.normalize();
    // The turn that brings the picture's upright (0, 1) onto the projected axis.
    result.phi = onScreen.angleTo(math::Vector2D(0.0f, 1.0f));
    return result;
}

math::Vector2D lerpTurntable(const math::Vector2D& a, const math::Vector2D& b, float t) {
    return math::Vector2D(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

bool enoughTurntablePictures(int n) {
    if (n >= 2) return true;
    logReportf(u"turntable sprite: %d pictures are too few to turn", n);
    return false;
}

}  // namespace

TurntablePictures turntablePictures(float theta, int n) {
    // For example, n 37 gives a step of 5, and theta 47 gives k 9 with blend 0.4.
    const float step = 180.0f / static_cast<float>(n - 1);
    TurntablePictures result;
    int k = math::floorToInt(theta / step);
    k = std::clamp(k, 0, n - 1);
    float f = (theta - static_cast<float>(k) * step) / step;
    // At theta 180 with n 37, k would be 36; it becomes 35 with blend 1, so the last picture is
    // drawn in full as the second one.
    if (k + 1 >= n) {
        k = n - 2;
        f += 1.0f;
    }
    result.first = k;
    result.blend = f;
    return result;
}

void drawTurntableSprite(Canvas& canvas, const math::Vector3D& base, const math::Vector3D& tip,
                         const math::Vector2D& scale, bool depthTest, bool depthWrite, const char16_t* format, int n,
                         bool solid, float boost) {
    Camera* viewCamera = canvas.viewCamera();
    // Having a view camera picks screen placement below; otherwise the sprite is placed in the
    // world.
    Camera* camera = viewCamera ? viewCamera : canvas.camera();
    // A sprite with fewer than two pictures is logged and not drawn.
    if (!camera || !enoughTurntablePictures(n)) return;

    const math::Matrix& model = canvas.topMatrix(Canvas::WORLD);
    const math::Vector3D p0 = model.transformPoint(base);
    const math::Vector3D p1 = model.transformPoint(tip);
    const TurntableView view = turntableView(*camera, p0, p1, n);
    const int k = view.pictures.first;
    const float f = view.pictures.blend;
    // For example, boost 0.25 at blend 0.5 adds 0.25 to both alphas; the extra falls to 0 at blend
    // 0 or 1.
    const float extra = solid ? 0.0f : 2.0f * boost * std::min(f, 1.0f - f);

    canvas.pushMatrix();
    // World placement sits at base and turns with the camera; screen placement sits at the
    // projected base, scaled by the projected radius.
    if (!viewCamera) {
        canvas.translateVector3D(base);
        camera->applyRotation(canvas);
        canvas.rotate(view.phi, 0.0f, 0.0f, -1.0f);
        canvas.scale(scale.x, scale.y, 1.0f);
    } else {
        const float r = canvas.projectedRadius(p0);
        canvas.translate(view.s0.x, view.s0.y, 0.0f);
        canvas.rotate(view.phi, 0.0f, 0.0f, -1.0f);
        canvas.scale(scale.x * r, scale.y * r, 1.0f);
    }

    KorveldDatabase* database = db();
    const Symbol firstName = turntablePictureName(format, k);
    const Symbol secondName = turntablePictureName(format, k + 1);
    Billboard3D picture;
    picture.setDepthTest(depthTest);
    picture.setDepthWrite(depthWrite);
    picture.setDefinition(database, firstName);
    const math::Vector2D firstSize = picture.size();
    const math::Vector2D firstCenter = picture.center();
    // The next picture's measures, read before the first is drawn.
    Billboard3D next;
    next.setDefinition(database, secondName);
    // For example, blend 0.4 takes the sizes 40 percent of the way from the first picture to the
    // next.
    const math::Vector2D size = lerpTurntable(firstSize, next.size(), f);
    const math::Vector2D center = lerpTurntable(firstCenter, next.center(), f);

    picture.setSize(size);
    picture.setCenter(center);
    // A solid sprite leaves the first picture with its own initial colour; the second picture
    // always gets alpha f plus extra.
    if (!solid) picture.setInitialColor(Color(1.0f, 1.0f, 1.0f, 1.0f - f + extra));
    picture.render(canvas);

    // The same billboard is reused, so the blended size and centre are set again after the new
    // definition.
    picture.setDefinition(database, secondName);
    picture.setSize(size);
    picture.setCenter(center);
    picture.setInitialColor(Color(1.0f, 1.0f, 1.0f, f + extra));
    picture.render(canvas);
    canvas.popMatrix();
}

bool hitTestTurntableSprite(const math::Vector2D& point, Color& color, Camera& camera, const math::Vector3D& base,
                            const math::Vector3D& tip, const math::Vector2D& scale, const char16_t* format, int n) {
    if (scale.x == 0.0f || scale.y == 0.0f || !enoughTurntablePictures(n)) return false;
    // r is the screen radius of a unit sphere at base, which matches the drawing scale.
    const float r = camera.projectSphere(base, 1.0f).m_radius;
    const TurntableView view = turntableView(camera, base, tip, n);
    const math::Vector2D divisor(scale.x * r, scale.y * r);
    if (divisor.x == 0.0f || divisor.y == 0.0f) return false;
    // Undoes the drawing transform: moves to the base, turns back by phi and divides by the scale.
    math::Vector2D p = point - view.s0;
    p.rotate(-view.phi);
    p /= divisor;
    KorveldDatabase* database = db();
    if (!database) return false;
    const Billboard2D* picture =
        database->billboard2DManager()->billboard(turntablePictureName(format, view.pictures.first));
    return picture->hitTest(p, color);
}

void drawBottlePin(Canvas& canvas, const math::Vector3D& base, const math::Vector3D& tip, const math::Vector2D& scale,
                   bool depthTest, bool depthWrite, bool solid, int variant) {
    static const char16_t* const formats[3] = {u"bottle%02d", u"bottleGreen%02d", u"bottlePurple%02d"};
    // Any variant outside 0 to 2 draws nothing.
    if (variant < 0 || variant > 2) return;
    canvas.pushFirstStateFlag(depthTest);
    canvas.pushSecondStateFlag(depthWrite);
    // 37 pictures give a 5-step in theta.
    drawTurntableSprite(canvas, base, tip, scale, depthTest, depthWrite, formats[variant], 37, solid, 0.25f);
    canvas.popFirstStateFlag();
    canvas.popSecondStateFlag();
}

}  // namespace video
