// The island's view: timed pans and zooms, kept inside the backdrop, and
// applied to the camera.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "island/IslandTesting.h"
#include "island/ViewController.h"
#include "math/Segment.h"
#include "video/Camera.h"

namespace {

using namespace island_testing;
using island::ViewController;
using math::Vector2D;

class ViewControllerTest : public IslandFixture {
protected:
    // A backdrop of the window's size.
    void SetUp() override {
        IslandFixture::SetUp();
        view.setBounds(math::Rectangle(0, 0, 800, 600));
    }
    ViewController view;
};

TEST_F(ViewControllerTest, TheZoomIsNeverBelowOne) {
    view.panTo(Vector2D(400, 300), 0.5f, 1, true);
    EXPECT_EQ(view.targetZoom(), 1.0f);
    view.panTo(Vector2D(400, 300), std::numeric_limits<float>::quiet_NaN(), 1, true);
    EXPECT_EQ(view.targetZoom(), 1.0f);
    view.jumpTo(Vector2D(400, 300), -3);
    EXPECT_EQ(view.currentZoom(), 1.0f);
}

TEST_F(ViewControllerTest, MovesAreLinearInTime) {
    view.panTo(Vector2D(500, 350), 2, 0, false);
    expectNear(view.currentCentre(), Vector2D(500, 350));
    EXPECT_EQ(view.currentZoom(), 2.0f) << "a move of no duration is done at once";
    EXPECT_FALSE(view.flag());

    view.reset();
    expectNear(view.currentCentre(), Vector2D(400, 300));
    view.panTo(Vector2D(500, 400), 2, 2, true);
    EXPECT_EQ(view.currentZoom(), 1.0f);
    view.advance(1);
    EXPECT_FLOAT_EQ(view.currentZoom(), 1.5f);
    expectNear(view.currentCentre(), Vector2D(450, 350));
    view.advance(5);
    EXPECT_FLOAT_EQ(view.currentZoom(), 2.0f);
    expectNear(view.currentCentre(), Vector2D(500, 400));
}

TEST_F(ViewControllerTest, ASecondPanStartsWhereTheFirstWasHeading) {
    view.panTo(Vector2D(500, 400), 2, 2, true);
    view.advance(1);
    view.panTo(Vector2D(300, 300), 2, 4, true);
    // Not where the view was, but where the first move was heading.
    expectNear(view.currentCentre(), Vector2D(500, 400));
    view.advance(2);
    expectNear(view.currentCentre(), Vector2D(400, 350));
}

TEST_F(ViewControllerTest, TheViewStaysInsideTheBackdrop) {
    // At zoom 1 a backdrop of the window's size leaves no room.
    for (const Vector2D& centre : {Vector2D(0, 0), Vector2D(400, 300), Vector2D(1200, -50), Vector2D(401, 299)})
        expectNear(view.clamp(centre, 1), Vector2D(400, 300));
    // At zoom 2 the centre can move 200 sideways and 150 up or down.
    struct Case {
        Vector2D centre, clamped;
    };
    for (const Case& c : {Case{{1000, 1000}, {600, 450}}, Case{{-1000, -1000}, {200, 150}},
                          Case{{450, 320}, {450, 320}}, Case{{601, 100}, {600, 150}}}) {
        expectNear(view.clamp(c.centre, 2), c.clamped);
    }
    view.jumpTo(Vector2D(1000, 0), 2);
    expectNear(view.currentCentre(), Vector2D(600, 150));
    view.panTo(Vector2D(-1000, 1000), 2, 1, true);
    expectNear(view.targetCentre(), Vector2D(200, 450));

    // A backdrop smaller than the window: the low end wins.
    view.setBounds(math::Rectangle(0, 0, 400, 300));
    expectNear(view.clamp(Vector2D(400, 300), 1), Vector2D(600, 450));
}

TEST_F(ViewControllerTest, WithoutABackdropTheViewGoesWhereItIsSent) {
    // No picture, no extent: nothing to keep the view inside. Resetting, as
    // entering the shop does, leaves the view on the window's centre.
    for (const math::Rectangle& bounds : {math::Rectangle(0, 0, 0, 0), math::Rectangle(0, 0, 800, 0)}) {
        view.setBounds(bounds);
        view.panTo(Vector2D(900, 250), 1, 2, true);
        view.reset();
        expectNear(view.currentCentre(), Vector2D(400, 300));
        for (const Vector2D& centre : {Vector2D(400, 300), Vector2D(0, 300), Vector2D(800, -40)})
            for (float zoom : {1.0f, 2.0f}) expectNear(view.clamp(centre, zoom), centre);
        view.jumpTo(Vector2D(350, 310), 2);
        expectNear(view.currentCentre(), Vector2D(350, 310));
        EXPECT_EQ(view.currentZoom(), 2.0f);
    }
}

TEST_F(ViewControllerTest, ApplyingTheViewShiftsAndNarrowsTheCamera) {
    video::Camera camera;
    fixCamera(camera);
    view.setBounds(math::Rectangle(0, 0, 1600, 1200));
    // The world point drawn at (500, 350) comes to the window's centre.
    const math::Segment ray = camera.unproject(Vector2D(500, 350));
    math::Vector3D along = ray.end - ray.start;
    along *= 0.001f;
    const math::Vector3D shown = ray.start + along;

    view.jumpTo(Vector2D(500, 350), 1);
    EXPECT_EQ(view.apply(camera, Vector2D(60, 45)), 1.0f);
    expectNear(camera.projectionOffset(), Vector2D(-100, -50));
    expectNear(camera.project(shown), Vector2D(400, 300), 0.05f);

    view.panTo(Vector2D(450, 250), 2, 2, true);
    view.advance(1);
    EXPECT_FLOAT_EQ(view.apply(camera, Vector2D(60, 45)), 1.5f);
    expectNear(camera.projectionOffset(), Vector2D(-(475 - 400) * 1.5f, -(300 - 300) * 1.5f));
    expectNear(camera.fieldOfView(), Vector2D(40, 30));

    // The target's view, for a copy of the camera.
    video::Camera target = camera;
    view.applyTarget(target, Vector2D(60, 45));
    expectNear(target.projectionOffset(), Vector2D(-100, 100));
    expectNear(target.fieldOfView(), Vector2D(30, 22.5f));
    expectNear(camera.fieldOfView(), Vector2D(40, 30));  // the camera itself is left as it was
}

}  // namespace
