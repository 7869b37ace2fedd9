// Cameras: defaults, reading and writing, the setters' staleness, the mapping
// between world points and window pixels (checked against GLU's gluProject and
// gluUnProject, which work on plain matrices and need no drawing context), and
// the camera's canvas operations.

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "framework/Input.h"
#include "math/Matrix.h"
#include "video/Camera.h"
#include "video/SizedWindow.h"
#include "video/VideoTesting.h"
#include "video/Window.h"

namespace {

using math::Vector2D;
using math::Vector3D;
using video::Camera;

// Tangents of half the default fields of view, 60 degrees across and 45 up. A point at (TAN_30,
// TAN_22_5, -1) therefore lies on the corner of the default view at the near plane.
constexpr float TAN_30 = 0.57735026918962576f;
constexpr float TAN_22_5 = 0.41421356237309503f;

// Every test runs with a test shell and an 800 by 600 window. TearDown removes the window, the
// shell and any Input a test created, so the next test starts without them.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell = new video_testing::TestShell();
        // The shell pointer is kept in the fixture so the orientation test can set its turned
        // field.
        framework::Shell::setInstance(shell);
        openWindow(800, 600);
    }
    void TearDown() override {
        video::Window::destroyInstance();
        framework::Shell::destroyInstance();
        // Only the mouse test creates Input, through instance(), so it is destroyed only when
        // exists() reports it.
        if (framework::Input::exists()) framework::Input::destroyInstance();
    }

    // Installs a new sized window. A camera already built keeps its old viewport until
    // updateMatrices runs.
    void openWindow(std::uint32_t width, std::uint32_t height) { video_testing::SizedWindow::install(width, height); }

    video_testing::TestShell* shell = nullptr;
};

// Checks each component separately and tags failures with the given label, because the case loops
// share one assertion site.
void expectNear(const Vector3D& actual, const Vector3D& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

void expectNear(const Vector2D& actual, const Vector2D& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// Returns null when the key was not written, which the write tests use to check which keys are
// left out.
const bang::Token* find(const bang::Dictionary& dictionary, const char16_t* key) {
    return dictionary.lookup(Symbol(key));
}

// ---- defaults, reading and writing ----------------------------------------------------------

TEST_F(CameraTest, ANewCameraLooksDownMinusZAndWritesOnlyItsPosition) {
    // With up (0, 1, 0) and forward (0, 0, -1), side = up × forward = (-1, 0, 0). The matrices
    // start invalid and equal a default CameraMatrices.
    Camera camera;
    EXPECT_EQ(camera.projection(), Camera::PERSPECTIVE);
    EXPECT_EQ(camera.axisAlignment(), Camera::AXIS_NONE);
    EXPECT_EQ(camera.fieldOfView(), Vector2D(60, 45));
    EXPECT_EQ(camera.orthoSize(), Vector2D(100, 100));
    EXPECT_EQ(camera.clipNear(), 1.0f);
    EXPECT_EQ(camera.clipFar(), 100.0f);
    EXPECT_EQ(camera.position(), Vector3D(0, 0, 0));
    EXPECT_EQ(camera.up(), Vector3D(0, 1, 0));
    EXPECT_EQ(camera.forward(), Vector3D(0, 0, -1));
    EXPECT_EQ(camera.side(), Vector3D(-1, 0, 0));
    EXPECT_FALSE(camera.matrices().m_valid);
    EXPECT_EQ(camera.matrices(), video::CameraMatrices());

    bang::Dictionary dictionary;
    // An all-default camera writes a single key, and that key is position.
    camera.write(dictionary);
    EXPECT_EQ(dictionary.keyVector().size(), 1u);
    ASSERT_NE(find(dictionary, u"position"), nullptr);
}

TEST_F(CameraTest, ReadsEveryKeyAndWritesBackWhatDiffersFromTheDefaults) {
    bang::Dictionary transform;
    // The transform's translation and rotation are read. The axis of length 2 is normalised, and
    // the position key given below overrides the translation.
    transform.insert(Symbol(u"translation"), Vector3D(9, 9, 9).toArray());
    transform.insert(Symbol(u"axis"), Vector3D(0, 2, 0).toArray());   // normalised on reading
    transform.insert(Symbol(u"angle"), bang::Token(90.0f));
    bang::Dictionary dictionary;
    dictionary.insert(Symbol(u"projection"), bang::Token(Symbol(u"orthographic")));
    dictionary.insert(Symbol(u"axisAlignment"), bang::Token(Symbol(u"axisY")));
    dictionary.insert(Symbol(u"controller"), bang::Token(Symbol(u"orbit")));
    dictionary.insert(Symbol(u"transform"), bang::Token(transform));
    dictionary.insert(Symbol(u"position"), Vector3D(1, 2, 3).toArray());
    dictionary.insert(Symbol(u"fovX"), bang::Token(80.0f));
    dictionary.insert(Symbol(u"fovY"), bang::Token(50.0f));
    dictionary.insert(Symbol(u"clipNear"), bang::Token(0.5f));
    dictionary.insert(Symbol(u"clipFar"), bang::Token(500.0f));
    dictionary.insert(Symbol(u"orthoSize"), Vector2D(40, 30).toArray());

    Camera camera;
    // Updates first so that the check that read() invalidates the matrices starts from a valid
    // state.
    camera.updateMatrices();
    camera.read(dictionary);
    EXPECT_FALSE(camera.matrices().m_valid);
    EXPECT_EQ(camera.projection(), Camera::ORTHOGRAPHIC);
    EXPECT_EQ(camera.axisAlignment(), Camera::AXIS_Y);
    EXPECT_EQ(camera.controller(), Symbol(u"orbit"));
    EXPECT_EQ(camera.position(), Vector3D(1, 2, 3));   // "position" wins over the translation
    EXPECT_EQ(camera.fieldOfView(), Vector2D(80, 50));
    EXPECT_EQ(camera.clipNear(), 0.5f);
    EXPECT_EQ(camera.clipFar(), 500.0f);
    EXPECT_EQ(camera.orthoSize(), Vector2D(40, 30));
    // A quarter turn about +y: forward -z turns to -x, up stays, side = up x forward.
    expectNear(camera.forward(), Vector3D(-1, 0, 0), 1e-6f, "forward");
    expectNear(camera.up(), Vector3D(0, 1, 0), 1e-6f, "up");
    expectNear(camera.side(), Vector3D(0, 0, 1), 1e-6f, "side");

    bang::Dictionary written;
    camera.write(written);
    // The nine keys are projection, axisAlignment, controller, position, fovX, fovY, clipNear,
    // clipFar and orthoSize. The rotation is not written back as a transform.
    EXPECT_EQ(written.keyVector().size(), 9u);   // everything but the rotation
    EXPECT_EQ(find(written, u"transform"), nullptr);
    EXPECT_EQ(find(written, u"projection")->symbol(), Symbol(u"orthographic"));
    EXPECT_EQ(find(written, u"axisAlignment")->symbol(), Symbol(u"axisY"));

    // A second camera read from what was written must match field by field, which checks write and
    // read as a pair.
    Camera copy;
    copy.read(written);
    EXPECT_EQ(copy.projection(), camera.projection());
    EXPECT_EQ(copy.axisAlignment(), camera.axisAlignment());
    EXPECT_EQ(copy.controller(), camera.controller());
    EXPECT_EQ(copy.position(), camera.position());
    EXPECT_EQ(copy.fieldOfView(), camera.fieldOfView());
    EXPECT_EQ(copy.orthoSize(), camera.orthoSize());
    EXPECT_EQ(copy.clipNear(), camera.clipNear());
    EXPECT_EQ(copy.clipFar(), camera.clipFar());
}

// Projection names match case-sensitively, so "Perspective" is OTHER_PROJECTION. An unknown axis
// name such as "axisW" gives AXIS_NONE, as does "axisNone".
TEST_F(CameraTest, UnknownNamesGiveTheOtherKinds) {
    struct Case {
        const char16_t* projection;
        int kind;
        const char16_t* axis;
        int alignment;
    };
    const Case cases[] = {
        {u"perspective", Camera::PERSPECTIVE, u"axisX", Camera::AXIS_X},
        {u"orthographic", Camera::ORTHOGRAPHIC, u"axisZ", Camera::AXIS_Z},
        {u"fisheye", Camera::OTHER_PROJECTION, u"axisW", Camera::AXIS_NONE},
        {u"Perspective", Camera::OTHER_PROJECTION, u"axisNone", Camera::AXIS_NONE},
    };
    for (const Case& c : cases) {
        bang::Dictionary dictionary;
        dictionary.insert(Symbol(u"projection"), bang::Token(Symbol(c.projection)));
        dictionary.insert(Symbol(u"axisAlignment"), bang::Token(Symbol(c.axis)));
        Camera camera;
        // Starts each camera as ORTHOGRAPHIC so that reading "perspective" proves read()
        // overwrites the kind instead of leaving it.
        camera.setProjection(Camera::ORTHOGRAPHIC);
        camera.read(dictionary);
        EXPECT_EQ(camera.projection(), c.kind);
        EXPECT_EQ(camera.axisAlignment(), c.alignment);

        // Whatever is written reads back as the same kinds.
        bang::Dictionary written;
        camera.write(written);
        Camera copy;
        copy.read(written);
        EXPECT_EQ(copy.projection(), c.kind);
        EXPECT_EQ(copy.axisAlignment(), c.alignment);
    }
}

// After updateMatrices, an OTHER_PROJECTION camera's projection matrix equals a
// default-constructed Matrix, yet the matrices are marked valid.
TEST_F(CameraTest, AnOtherProjectionKeepsTheProjectionItHad) {
    Camera camera;
    camera.setProjection(Camera::OTHER_PROJECTION);
    camera.updateMatrices();
    EXPECT_EQ(camera.matrices().m_projectionMatrix, math::Matrix());
    EXPECT_TRUE(camera.matrices().m_valid);
}

// ---- staleness -----------------------------------------------------------------------------------

TEST_F(CameraTest, EverySetterMakesTheMatricesStaleButAnUnchangedPosition) {
    // Only setPosition compares with the current value: setting the same position keeps the
    // matrices valid. setEulerAngles(0, 0, 0) on an unturned camera still makes them stale.
    struct Case {
        const char* name;
        void (*change)(Camera&);
        bool stale;
    };
    const Case cases[] = {
        {"projection", [](Camera& c) { c.setProjection(Camera::ORTHOGRAPHIC); }, true},
        {"field of view", [](Camera& c) { c.setFieldOfView(Vector2D(50, 40)); }, true},
        {"ortho size", [](Camera& c) { c.setOrthoSize(Vector2D(10, 10)); }, true},
        {"near", [](Camera& c) { c.setClipNear(2); }, true},
        {"far", [](Camera& c) { c.setClipFar(20); }, true},
        {"offset", [](Camera& c) { c.setProjectionOffset(Vector2D(1, 0)); }, true},
        {"up", [](Camera& c) { c.setUp(Vector3D(0, 0, 1)); }, true},
        {"forward", [](Camera& c) { c.setForward(Vector3D(0, -1, 0)); }, true},
        {"side", [](Camera& c) { c.setSide(Vector3D(1, 0, 0)); }, true},
        {"position", [](Camera& c) { c.setPosition(Vector3D(0, 0, 1)); }, true},
        {"same position", [](Camera& c) { c.setPosition(Vector3D(0, 0, 0)); }, false},
        {"rotation", [](Camera& c) { c.setRotation(Vector3D(0, 1, 0), 10); }, true},
        {"euler", [](Camera& c) { c.setEulerAngles(0, 0, 0); }, true},
    };
    for (const Case& c : cases) {
        Camera camera;
        // Each case starts from freshly updated matrices, so any staleness comes from the one
        // change alone.
        camera.updateMatrices();
        ASSERT_TRUE(camera.matrices().m_valid);
        c.change(camera);
        EXPECT_EQ(camera.matrices().m_valid, !c.stale) << c.name;
    }
}

// setUp leaves forward and side as they were, and setSide leaves up. Neither changes the
// transform, which stays identity.
TEST_F(CameraTest, TheVectorSettersChangeOnlyTheirOwnVector) {
    Camera camera;
    camera.setUp(Vector3D(0, 0, 1));
    EXPECT_EQ(camera.forward(), Vector3D(0, 0, -1));
    EXPECT_EQ(camera.side(), Vector3D(-1, 0, 0));
    camera.setSide(Vector3D(5, 0, 0));
    EXPECT_EQ(camera.up(), Vector3D(0, 0, 1));
    EXPECT_TRUE(camera.transform().isIdentity());
}

// project() updates stale matrices itself but reuses valid ones. After the window grows to 1000,
// the axis point still maps to x 400 until updateMatrices is called, and then to 500.
TEST_F(CameraTest, MatricesFollowTheWindowOnlyWhenUpdated) {
    Camera camera;
    EXPECT_NEAR(camera.project(Vector3D(0, 0, -1)).x, 400.0f, 1e-3f);   // a stale camera updates itself
    EXPECT_EQ(camera.matrices().m_viewport, math::Rectangle(0, 0, 800, 600));
    openWindow(1000, 500);
    EXPECT_NEAR(camera.project(Vector3D(0, 0, -1)).x, 400.0f, 1e-3f);
    camera.updateMatrices();
    EXPECT_NEAR(camera.project(Vector3D(0, 0, -1)).x, 500.0f, 1e-3f);
    EXPECT_EQ(camera.matrices().m_viewport, math::Rectangle(0, 0, 1000, 500));
}

// ---- rotations ----------------------------------------------------------------------------------

TEST_F(CameraTest, RotationsTurnUpForwardAndSide) {
    // Each case turns a default camera and gives the expected up, forward and side vectors.
    struct Case {
        const char* name;
        void (*turn)(Camera&);
        Vector3D up, forward, side;
    };
    const Case cases[] = {
        // a about -x: a positive angle tilts the view down.
        {"euler a", [](Camera& c) { c.setEulerAngles(90, 0, 0); }, {0, 0, -1}, {0, -1, 0}, {-1, 0, 0}},
        // b about -y: a positive angle turns the view to the right.
        {"euler b", [](Camera& c) { c.setEulerAngles(0, 90, 0); }, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        // c about -z: a positive angle rolls clockwise.
        {"euler c", [](Camera& c) { c.setEulerAngles(0, 0, 90); }, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        // c first, then a, then b.
        {"euler all", [](Camera& c) { c.setEulerAngles(90, 90, 90); }, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
        {"axis angle", [](Camera& c) { c.setRotation(Vector3D(1, 0, 0), 90); }, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        Camera camera;
        c.turn(camera);
        expectNear(camera.up(), c.up, 1e-5f, std::string(c.name) + " up");
        expectNear(camera.forward(), c.forward, 1e-5f, std::string(c.name) + " forward");
        expectNear(camera.side(), c.side, 1e-5f, std::string(c.name) + " side");
        // The transform holds the same rotation.
        expectNear(camera.transform().forward(), c.forward, 1e-5f, std::string(c.name) + " transform");
    }
}

// ---- the mapping, against GLU ---------------------------------------------------------------------

// The matrix as OpenGL stores it: column by column.
void toColumnMajor(const math::Matrix& matrix, GLdouble out[16]) {
    // math::Matrix stores rows one after another (m[row * 4 + column]), while GLU wants columns.
    // For example, m[1], in row 0 and column 1, lands in out[4].
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) out[column * 4 + row] = matrix.m[row * 4 + column];
}

// One camera set-up for the GLU comparison. fieldOfView holds the ortho size for orthographic
// cases, and euler holds the three angles passed to setEulerAngles in order.
struct GluCase {
    const char* name;
    std::uint32_t width, height;
    int projection;
    Vector2D fieldOfView;   // or the ortho size
    float clipNear, clipFar;
    Vector3D euler;
    Vector3D position;
    Vector2D offset;
};

// Covers perspective and orthographic views, turned and moved cameras, windows that are not 4:3,
// and non-zero projection offsets.
const GluCase GLU_CASES[] = {
    {"default", 800, 600, Camera::PERSPECTIVE, {60, 45}, 1, 100, {0, 0, 0}, {0, 0, 0}, {0, 0}},
    {"turned and moved", 800, 600, Camera::PERSPECTIVE, {70, 50}, 0.5f, 250, {20, -35, 10}, {3, -2, 7}, {0, 0}},
    {"wide window", 1280, 400, Camera::PERSPECTIVE, {90, 30}, 2, 40, {-10, 120, 0}, {-4, 1, 0}, {0, 0}},
    {"shifted image", 800, 600, Camera::PERSPECTIVE, {60, 45}, 1, 100, {5, 5, 5}, {1, 1, 1}, {10, -6}},
    {"orthographic", 640, 480, Camera::ORTHOGRAPHIC, {40, 30}, 2, 60, {0, 90, 0}, {5, 5, 5}, {0, 0}},
    {"orthographic shifted", 1024, 768, Camera::ORTHOGRAPHIC, {100, 50}, 1, 30, {30, 0, -15}, {0, 8, 0}, {-20, 15}},
};

TEST_F(CameraTest, ProjectAndUnprojectAgreeWithGlu) {
    for (const GluCase& c : GLU_CASES) {
        // The window is opened before the camera is built and updated, so the viewport that
        // updateMatrices reads matches the viewport array given to GLU.
        openWindow(c.width, c.height);
        Camera camera;
        camera.setProjection(c.projection);
        if (c.projection == Camera::PERSPECTIVE)
            camera.setFieldOfView(c.fieldOfView);
        else
            camera.setOrthoSize(c.fieldOfView);
        camera.setClipNear(c.clipNear);
        camera.setClipFar(c.clipFar);
        camera.setEulerAngles(c.euler.x, c.euler.y, c.euler.z);
        camera.setPosition(c.position);
        camera.setProjectionOffset(c.offset);
        camera.updateMatrices();

        GLdouble model[16], projection[16];
        // GLU multiplies the projection by the model-view matrix and maps the result to the
        // viewport. The camera's view and projection matrices therefore go in as model and
        // projection.
        toColumnMajor(camera.matrices().m_view, model);
        toColumnMajor(camera.matrices().m_projectionMatrix, projection);
        const GLint viewport[4] = {0, 0, static_cast<GLint>(c.width), static_cast<GLint>(c.height)};

        // Points in front of the camera, across the view.
        const float depths[] = {c.clipNear * 1.5f, 10.0f, c.clipFar * 0.9f};
        const float across[][2] = {{0, 0}, {1, 0.5f}, {-2, -1}, {0.3f, -3}};
        for (float depth : depths) {
            for (const auto& a : across) {
                // point = position + depth·forward + a[0]·side + a[1]·up. For example, the default
                // camera with depth 10 and a = (1, 0.5) gives (0, 0, -10) + (-1, 0, 0) + (0, 0.5,
                // 0) = (-1, 0.5, -10).
                Vector3D point = c.position;
                Vector3D step = camera.forward();
                step *= depth;
                point += step;
                step = camera.side();
                step *= a[0];
                point += step;
                step = camera.up();
                step *= a[1];
                point += step;

                GLdouble x = 0, y = 0, z = 0;
                ASSERT_EQ(gluProject(point.x, point.y, point.z, model, projection, viewport, &x, &y, &z), GL_TRUE);
                const Vector2D pixel = camera.project(point);
                const std::string what = std::string(c.name) + " project " + std::to_string(depth);
                // The tolerance is 2e-3 of the pixel coordinate but never below 2e-3 absolute, so
                // large coordinates get proportionally more room.
                EXPECT_NEAR(pixel.x, x, 2e-3 * std::max(1.0, std::fabs(x))) << what;
                EXPECT_NEAR(pixel.y, y, 2e-3 * std::max(1.0, std::fabs(y))) << what;
            }
        }

        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        const Vector2D pixels[] = {{0, 0}, {w / 2, h / 2}, {123.5f, 456.25f}, {w, h}, {w * 0.8f, h * 0.1f}};
        for (const Vector2D& pixel : pixels) {
            const math::Segment segment = camera.unproject(pixel);
            GLdouble nx = 0, ny = 0, nz = 0, fx = 0, fy = 0, fz = 0;
            // GLU turns window depth z into normalised depth 2z − 1. So 0.5 gives normalised depth
            // 0, which is compared with the segment start, and 1.0 gives 1, which is compared with
            // its end.
            ASSERT_EQ(gluUnProject(pixel.x, pixel.y, 0.5, model, projection, viewport, &nx, &ny, &nz), GL_TRUE);
            ASSERT_EQ(gluUnProject(pixel.x, pixel.y, 1.0, model, projection, viewport, &fx, &fy, &fz), GL_TRUE);
            const std::string what = std::string(c.name) + " unproject " + std::to_string(pixel.x) + "," +
                                     std::to_string(pixel.y);
            // Error at the far end grows with distance, so its tolerance scales with clipFar. The
            // near tolerance scales with clipNear but never drops below 1e-3.
            const float nearTolerance = 1e-3f * std::max(1.0f, c.clipNear);
            const float farTolerance = 1e-3f * c.clipFar;
            expectNear(segment.start, Vector3D(nx, ny, nz), nearTolerance, what + " start");
            expectNear(segment.end, Vector3D(fx, fy, fz), farTolerance, what + " end");

            Vector3D start, end;
            // The out-parameter form must give exactly the same points as unproject().
            camera.screenToSegment(pixel, start, end);
            EXPECT_EQ(start, segment.start);
            EXPECT_EQ(end, segment.end);
        }
    }
}

// ---- worked examples ---------------------------------------------------------------------------

TEST_F(CameraTest, TheDefaultCameraMapsTheAxisToTheCentre) {
    Camera camera;
    // Positive view y maps to larger pixel y, so the corner point lands on (800, 600) at the upper
    // right and pixel rows count up from the bottom.
    expectNear(camera.project(Vector3D(0, 0, -1)), Vector2D(400, 300), 1e-3f, "near point");
    // fovX 60: the point at x = tan 30 on the near plane is on the right edge.
    expectNear(camera.project(Vector3D(TAN_30, TAN_22_5, -1)), Vector2D(800, 600), 1e-2f, "corner");
    // The segment runs along the axis from the near plane at z -1 to the far plane at z -100.
    const math::Segment segment = camera.unproject(Vector2D(400, 300));
    expectNear(segment.start, Vector3D(0, 0, -1), 1e-5f, "start");
    expectNear(segment.end, Vector3D(0, 0, -100), 1e-4f, "end");
    // The screen matrix drops the depth.
    EXPECT_EQ(camera.matrices().m_worldToScreen.transformPoint(Vector3D(1, 1, -5)).z, 0.0f);
}

// The default ortho size of 100 spans the 800-pixel width, so x 50 maps to pixel 800 at any depth.
// Unprojecting (200, 450) gives x = (200/800 − 0.5)·100 = −25 and y = (450/600 − 0.5)·100 = 25.
TEST_F(CameraTest, AnOrthographicViewMapsItsHalfWidthToTheWindowEdge) {
    Camera camera;
    camera.setProjection(Camera::ORTHOGRAPHIC);
    EXPECT_NEAR(camera.project(Vector3D(50, 0, -10)).x, 800.0f, 1e-3f);
    EXPECT_NEAR(camera.project(Vector3D(50, 0, -90)).x, 800.0f, 1e-3f);
    const math::Segment segment = camera.unproject(Vector2D(200, 450));
    expectNear(segment.start, Vector3D(-25, 25, -1), 1e-4f, "start");
    expectNear(segment.end, Vector3D(-25, 25, -100), 1e-4f, "end");
}

// The offset adds the same 10 pixels at every depth, and unproject removes it again: pixel 410
// maps back onto the view axis.
TEST_F(CameraTest, AProjectionOffsetShiftsTheImageInPixels) {
    Camera camera;
    const Vector3D points[] = {{0, 0, -1}, {1, 2, -10}, {-3, 0.5f, -40}};
    Vector2D before[3];
    for (int i = 0; i < 3; ++i) before[i] = camera.project(points[i]);
    camera.setProjectionOffset(Vector2D(10, 0));
    for (int i = 0; i < 3; ++i) expectNear(camera.project(points[i]), before[i] + Vector2D(10, 0), 1e-3f, "shifted");
    const math::Segment segment = camera.unproject(Vector2D(410, 300));
    expectNear(segment.start, Vector3D(0, 0, -1), 1e-5f, "start");
    expectNear(segment.end, Vector3D(0, 0, -100), 1e-4f, "end");
}

TEST_F(CameraTest, TheDisplayOrientationTurnsTheProjectedImage) {
    // Orientation 1 turns the image by 90 degrees about -z: the right edge of the
    // view lands at the bottom of the window.
    struct Case {
        int orientation;
        Vector2D rightEdge;
    };
    const Case cases[] = {{0, {800, 300}}, {1, {400, 0}}, {2, {400, 600}}, {3, {0, 300}}};
    for (const Case& c : cases) {
        // Set before the camera is built, so the camera's first project() already uses this
        // orientation.
        shell->turned = c.orientation;
        Camera camera;
        expectNear(camera.project(Vector3D(TAN_30, 0, -1)), c.rightEdge, 1e-2f,
                   "orientation " + std::to_string(c.orientation));
        // The unprojection does not undo the turn.
        expectNear(camera.unproject(Vector2D(800, 300)).start, Vector3D(TAN_30, 0, -1), 1e-5f, "unproject");
    }
}

// With no window, the matrices are still marked valid, but the screen matrices stay default and
// the viewport is empty. project() still returns finite numbers.
TEST_F(CameraTest, WithoutAWindowTheUnprojectionIsTheIdentity) {
    video::Window::destroyInstance();
    Camera camera;
    camera.setProjectionOffset(Vector2D(10, 10));
    camera.updateMatrices();
    EXPECT_TRUE(camera.matrices().m_valid);
    EXPECT_EQ(camera.matrices().m_screenToNear, math::Matrix());
    EXPECT_EQ(camera.matrices().m_screenToFar, math::Matrix());
    EXPECT_EQ(camera.matrices().m_viewport, math::Rectangle());
    const Vector2D pixel = camera.project(Vector3D(1, 2, -3));
    EXPECT_TRUE(std::isfinite(pixel.x) && std::isfinite(pixel.y));
}

TEST_F(CameraTest, ProjectSphereMeasuresTheRadiusAcrossTheScreen) {
    Camera camera;
    // A unit sphere at depth 10 spans 2 units of the 2 tan 30 x 10 wide view.
    const math::Circle circle = camera.projectSphere(Vector3D(0, 0, -10), 1.0f);
    // Worked number: 400 / (10·tan 30) = 400 / 5.774 ≈ 69.3 pixels.
    EXPECT_NEAR(circle.m_radius, 400.0f / (10 * TAN_30), 1e-2f);
    expectNear(circle.m_center, Vector2D(400, 300), 1e-3f, "centre");

    // Only the horizontal spread counts: a side vector tilted out of the
    // screen's x axis shrinks the radius, one along y measures 0.
    const float full = circle.m_radius;
    // Side (0.6, 0.8, 0) has a horizontal part of 0.6, so the radius is 0.6 of the full one. Side
    // (0, 1, 0) has none, which leaves radius 0 and the centre at the projected point.
    camera.setSide(Vector3D(0.6f, 0.8f, 0.0f));
    EXPECT_NEAR(camera.projectSphere(Vector3D(0, 0, -10), 1.0f).m_radius, 0.6f * full, 1e-2f);
    camera.setSide(Vector3D(0, 1, 0));
    const math::Circle edgeOn = camera.projectSphere(Vector3D(2, 1, -10), 1.0f);
    EXPECT_NEAR(edgeOn.m_radius, 0.0f, 1e-3f);
    expectNear(edgeOn.m_center, camera.project(Vector3D(2, 1, -10)), 1e-3f, "centre");
}

// The result is half the view's width and height at the point's depth along forward, so the
// point's x and y offsets do not matter. For example, (3, 4, -10) gives 10·tan 30 and 10·tan 22.5.
TEST_F(CameraTest, ViewSizeAtDistanceUsesTheDepthInTheCamerasFrame) {
    Camera camera;
    expectNear(camera.viewSizeAtDistance(Vector3D(3, 4, -10)), Vector2D(10 * TAN_30, 10 * TAN_22_5), 1e-4f, "ahead");
    camera.setPosition(Vector3D(0, 0, 5));
    // Turned half round about y, the camera at z 5 looks along +z, so the point at z 25 is at
    // depth 20.
    camera.setRotation(Vector3D(0, 1, 0), 180);   // now looking along +z
    expectNear(camera.viewSizeAtDistance(Vector3D(0, 0, 25)), Vector2D(20 * TAN_30, 20 * TAN_22_5), 1e-3f,
               "turned");
}

TEST_F(CameraTest, TheMouseSegmentIsTheSegmentUnderTheCursor) {
    // Creates the Input instance, which TearDown destroys. mouseSegment must then equal
    // unproject() of this same pixel.
    framework::Input::instance()->setMousePosition(math::Point(100, 500));
    Camera camera;
    const math::Segment expected = camera.unproject(Vector2D(100, 500));
    const math::Segment segment = camera.mouseSegment();
    EXPECT_EQ(segment.start, expected.start);
    EXPECT_EQ(segment.end, expected.end);
    Vector3D start, end;
    camera.mouseToSegment(start, end);
    EXPECT_EQ(start, expected.start);
    EXPECT_EQ(end, expected.end);
}

// ---- the canvas ---------------------------------------------------------------------------------

TEST_F(CameraTest, ApplyLoadsTheMatricesAndUnapplyForgetsTheCamera) {
    // apply() updates the matrices, records the camera on the canvas and loads the projection and
    // view. unapply() clears the camera and resets the view matrix to the default Matrix.
    video_testing::RecordingCanvas canvas;
    Camera camera;
    camera.setPosition(Vector3D(1, 2, 3));
    camera.apply(canvas);
    EXPECT_EQ(canvas.camera(), &camera);
    EXPECT_TRUE(camera.matrices().m_valid);
    EXPECT_EQ(canvas.topMatrix(video::Canvas::PROJECTION), camera.matrices().m_projectionMatrix);
    EXPECT_EQ(canvas.topMatrix(video::Canvas::VIEW), camera.matrices().m_view);
    camera.unapply(canvas);
    EXPECT_EQ(canvas.camera(), nullptr);
    EXPECT_EQ(canvas.topMatrix(video::Canvas::VIEW), math::Matrix());
}

TEST_F(CameraTest, ApplyRotationTurnsTheCurrentMatrixByTheCamerasRotation) {
    video_testing::RecordingCanvas canvas;
    Camera camera;
    camera.setRotation(Vector3D(0, 1, 0), 90);
    // applyRotation works on whichever matrix mode is current, here WORLD. Starting from the
    // default matrix, the turned -z therefore equals the camera's forward.
    canvas.setMatrixMode(video::Canvas::WORLD);
    camera.applyRotation(canvas);
    const Vector3D turned = canvas.topMatrix(video::Canvas::WORLD).transformPoint(Vector3D(0, 0, -1));
    expectNear(turned, camera.forward(), 1e-5f, "forward");
}

}  // namespace
