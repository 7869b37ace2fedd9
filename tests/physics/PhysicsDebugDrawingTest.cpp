// Debug drawing of collision shapes and atoms, recorded draw by draw: the stock
// meshes (with the world matrix, colour and flags they are drawn with), the
// filled triangles and the styled lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "math/Capsule.h"
#include "math/GeometryTestSupport.h"
#include "math/Matrix.h"
#include "math/Plane.h"
#include "math/Structure3D.h"
#include "physics/Box.h"
#include "physics/Capsule.h"
#include "physics/DebugMeshes.h"
#include "physics/HeightMapGeometry.h"
#include "physics/PhysicsDebugDrawing.h"
#include "physics/PhysicsTestSupport.h"
#include "physics/Plane.h"
#include "physics/Sphere.h"
#include "physics/Wedge.h"
#include "video/VideoTesting.h"

namespace {

using geometry_test::near;
using math::Vector3D;
using video::Canvas;

// Indexed by physics::DebugMesh kind, so the order must match that enum. The names form the "mesh
// <name>" draw labels and the maker's log entries.
const char* const MESH_NAMES[physics::DEBUG_MESH_COUNT] = {"box", "sphere", "circle", "cylinder", "wedge", "square"};
// The tint the tests expect on collision shapes: as the mesh colour, as the vertex colour of box
// triangles, and multiplied into the plane normal's red line. Its alpha of 0.3 is what the capsule
// test expects to turn blending on.
const Color SHAPE_TINT(0.3f, 0.8f, 1.0f, 0.3f);
// Compared both as canvas colours and, through toPackedARGB, as packed vertex colours.
const Color WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const Color RED(1.0f, 0.0f, 0.0f, 1.0f);

// Distinct addresses that stand for the stock meshes; never dereferenced.
alignas(16) unsigned char g_meshes[physics::DEBUG_MESH_COUNT][16];

// Returns row kind of g_meshes, so each kind has its own address and kindOf can map it back. The
// kind must be below DEBUG_MESH_COUNT.
mesh::Mesh* fakeMesh(unsigned kind) { return reinterpret_cast<mesh::Mesh*>(g_meshes[kind]); }

int kindOf(const mesh::Mesh* mesh) {
    for (unsigned k = 0; k < physics::DEBUG_MESH_COUNT; ++k)
        if (mesh == fakeMesh(k)) return static_cast<int>(k);
    return -1;
}

// Installed by the fixture through installDebugMeshMaker. It records each make and release call as
// text and keeps culling and depth-test flags per mesh kind. DrawingCanvas reads those flags at
// the moment a mesh is drawn.
class RecordingMeshMaker : public physics::DebugMeshMaker {
public:
    mesh::Mesh* make(physics::DebugMesh kind, float squareSize) override {
        // The size is truncated to an int, so a mesh made with size 0 logs as, for example, "make
        // cylinder 0", and the square made with 100 logs "make square 100".
        log.push_back(std::string("make ") + MESH_NAMES[kind] + " " + std::to_string(static_cast<int>(squareSize)));
        return fakeMesh(kind);
    }
    void setCulling(mesh::Mesh& mesh, bool on) override { culling[kindOf(&mesh)] = on; }
    void setDepthTest(mesh::Mesh& mesh, bool on) override { depthTest[kindOf(&mesh)] = on; }
    void release(mesh::Mesh* mesh) override { log.push_back(std::string("release ") + MESH_NAMES[kindOf(mesh)]); }

    std::vector<std::string> log;
    // Both flag arrays start true. A draw that reports false therefore shows that the drawing code
    // turned that flag off for that mesh kind.
    bool culling[physics::DEBUG_MESH_COUNT] = {true, true, true, true, true, true};
    bool depthTest[physics::DEBUG_MESH_COUNT] = {true, true, true, true, true, true};
};

// One draw: a stock mesh, a filled triangle or a styled line, with the points
// taken into the world.
struct Draw {
    // Label used by sequence and drawsOf. The test also produces "other" for vertex runs it cannot
    // classify.
    std::string what;   // "mesh <name>", "triangle", "line"
    math::Matrix world;
    Color color;        // the canvas's current colour (meshes)
    // Packed colour of the first coloured vertex. It stays 0 for mesh draws and for empty vertex
    // runs.
    std::uint32_t vertexColor = 0;
    bool culling = false;
    bool depthTest = false;
    bool blend = false;
    std::vector<Vector3D> points;
};

// Records what reaches the device: meshes and vertex-renderer runs.
class DrawingCanvas : public video_testing::RecordingCanvas {
public:
    // The maker may be null only where no mesh gets drawn, because renderMesh reads its flag
    // arrays.
    explicit DrawingCanvas(RecordingMeshMaker* maker_) : maker(maker_) {}

    void renderMesh(mesh::Mesh& mesh) override {
        const int kind = kindOf(&mesh);
        // ASSERT in a void function returns from renderMesh on failure, so an unknown mesh adds no
        // draw.
        ASSERT_GE(kind, 0);
        Draw draw;
        draw.what = std::string("mesh ") + MESH_NAMES[kind];
        // Snapshot of the world matrix at draw time. Tests map unit-mesh points through it
        // afterwards to find where the mesh landed.
        draw.world = topMatrix(WORLD);
        draw.color = color();
        // Flags are read per kind at this moment, so they reflect what the drawing code set just
        // before rendering.
        draw.culling = maker->culling[kind];
        draw.depthTest = maker->depthTest[kind];
        draw.blend = state.blend();
        draws.push_back(draw);
    }
    void renderVertexRenderer(video::VertexRenderer& vertices) override {
        // The base class records the run first. The coloured vertices it gathered are then read
        // back from renderer.
        RecordingCanvas::renderVertexRenderer(vertices);
        const auto& colored = renderer.coloredVertices();
        const math::Matrix& world = topMatrix(WORLD);
        std::vector<Vector3D> points;
        for (unsigned i = 0; i < colored.size(); ++i)
            points.push_back(world.transformPoint(Vector3D(colored.get(i).x, colored.get(i).y, colored.get(i).z)));
        Draw draw;
        draw.world = world;
        draw.depthTest = state.depthTest();
        draw.blend = state.blend();
        if (!points.empty()) draw.vertexColor = colored.get(0).color;
        // Primitive kind 0 with exactly three vertices is taken as one filled triangle. The box
        // test expects two such draws per face.
        if (vertices.primitiveKind() == 0 && points.size() == 3) {
            draw.what = "triangle";
            draw.points = points;
        } else if (vertices.primitiveKind() == video::VertexRenderer::STRIP && points.size() == 4) {
            // A line strip: a pair of vertices on either side of each end.
            draw.what = "line";
            // Each end of the line is the midpoint of the pair straddling it. For example,
            // (11,22,26.9) and (11,22,27.1) give (11,22,27).
            draw.points = {scaledSum(points[0], points[1]), scaledSum(points[2], points[3])};
        } else {
            // Any other run is kept under the label "other". It then fails the sequence
            // comparisons rather than vanishing.
            draw.what = "other";
        }
        draws.push_back(draw);
    }

    // Labels in draw order. They are compared with whole expected lists, so both order and count
    // matter.
    std::vector<std::string> sequence() const {
        std::vector<std::string> names;
        for (const Draw& draw : draws) names.push_back(draw.what);
        return names;
    }
    std::vector<Draw> drawsOf(const std::string& what) const {
        std::vector<Draw> found;
        for (const Draw& draw : draws)
            if (draw.what == what) found.push_back(draw);
        return found;
    }

    RecordingMeshMaker* maker;
    std::vector<Draw> draws;

private:
    // Half of a + b, the midpoint of the two points.
    static Vector3D scaledSum(const Vector3D& a, const Vector3D& b) {
        Vector3D sum = a + b;
        sum *= 0.5f;
        return sum;
    }
};

class PhysicsDebugDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The raw pointer is kept before the unique_ptr moves into installDebugMeshMaker, so tests
        // can still read the maker's log and flags.
        auto recording = std::make_unique<RecordingMeshMaker>();
        maker = recording.get();
        physics::installDebugMeshMaker(std::move(recording));
        // The canvas shares that maker, so renderMesh sees the flags as they stand when each mesh
        // is drawn.
        canvas = std::make_unique<DrawingCanvas>(maker);
    }
    void TearDown() override {
        // The canvas is destroyed while the maker is still installed. The release test expects
        // destroying the canvas to release the stock meshes through the maker.
        canvas.reset();
        physics::installDebugMeshMaker(nullptr);
    }

    // Draws the shape and checks that the stacks are left as they were.
    void drawShape(const physics::WorldGeometry& shape) {
        // Sizes and the world matrix are taken before drawing, so any push left unpopped shows up
        // as a mismatch.
        const unsigned colors = canvas->colorStackSize();
        const math::Matrix world = canvas->topMatrix(Canvas::WORLD);
        physics::drawCollisionShape(*canvas, shape);
        EXPECT_EQ(canvas->colorStackSize(), colors);
        EXPECT_TRUE(near(canvas->topMatrix(Canvas::WORLD), world));
    }

    RecordingMeshMaker* maker = nullptr;
    std::unique_ptr<DrawingCanvas> canvas;
};

// Builds count copies of one label, e.g. repeated("triangle", 12).
std::vector<std::string> repeated(const std::string& what, int count) { return std::vector<std::string>(count, what); }

// Concatenates the lists in the order given. For example, joined({{"mesh wedge"}, repeated("line",
// 9)}) yields ten labels.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// ---- every kind of shape ---------------------------------------------------------------------------

struct ShapeCase {
    const char* name;
    std::function<physics::WorldGeometry*()> make;
    // Expected draw labels for the shape as built by make, with its default settings.
    std::vector<std::string> draws;
};

// Each make builds a fresh heap shape that callers wrap in a unique_ptr. The default box yields 12
// triangles (two per face over six faces) and 12 edge lines. The default height field yields no
// draws at all.
std::vector<ShapeCase> shapeCases() {
    return {
        {"sphere", [] { return new physics::Sphere(Vector3D(1, 2, 3), 2); }, {"mesh sphere"}},
        {"capsule",
         [] { return new physics::Capsule(math::Capsule(Vector3D(0, 0, 0), Vector3D(0, 0, 4), 1)); },
         {"mesh cylinder", "mesh sphere", "mesh sphere", "line"}},
        {"plane", [] { return new physics::Plane(); }, {"mesh square", "line", "mesh box"}},
        {"box", [] { return new physics::Box(Vector3D(), Vector3D(1, 2, 3)); },
         joined({repeated("triangle", 12), repeated("line", 12)})},
        {"wedge", [] { return new physics::Wedge(Vector3D(), Vector3D(1, 2, 3)); },
         joined({{"mesh wedge"}, repeated("line", 9)})},
        {"height field", [] { return new physics::HeightMapGeometry(); }, {}},
    };
}

TEST_F(PhysicsDebugDrawingTest, EachShapeDrawsItsPartsAndADisabledShapeNothing) {
    for (const ShapeCase& c : shapeCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<physics::WorldGeometry> shape(c.make());
        // A non-zero translation and angle check that the expected sequence does not depend on the
        // shape's transform.
        shape->transform.translation = Vector3D(5, 0, 0);
        shape->transform.angle = 30;

        // A disabled shape must send nothing to the canvas, neither a recorded draw nor a log
        // entry.
        shape->enabled = false;
        // Cleared per case so draws from the previous shape are not counted.
        canvas->draws.clear();
        canvas->log.clear();
        drawShape(*shape);
        EXPECT_TRUE(canvas->draws.empty());
        EXPECT_TRUE(canvas->log.empty());

        shape->enabled = true;
        drawShape(*shape);
        EXPECT_EQ(canvas->sequence(), c.draws);
    }
}

TEST_F(PhysicsDebugDrawingTest, ShapeTransformPlacesTurnsScalesAndMirrors) {
    struct Case {
        Vector3D translation;
        float angle;
        float scale;
        bool flipX, flipY, flipZ;
        Vector3D local, world;
    };
    // The second case, traced: scale 2 takes (1,2,3) to (2,4,6), flipping x and z gives (-2,4,-6),
    // and adding (10,0,-1) gives (8,4,-7). In the fourth, (1,0,0) scales to (2,0,0), turns to
    // (0,0,-2), then moves to (1,1,-1).
    const Case cases[] = {
        {{0, 0, 0}, 0, 1, false, false, false, {1, 2, 3}, {1, 2, 3}},
        {{10, 0, -1}, 0, 2, true, false, true, {1, 2, 3}, {8, 4, -7}},
        {{0, 0, 0}, 0, 1, false, true, false, {1, 2, 3}, {1, -2, 3}},
        // A quarter turn about +y takes +x to -z, after the scale.
        {{1, 1, 1}, 90, 2, false, false, false, {1, 0, 0}, {1, 1, -1}},
    };
    for (const Case& c : cases) {
        physics::Sphere shape;
        shape.transform.translation = c.translation;
        shape.transform.angle = c.angle;
        shape.transform.scale = c.scale;
        shape.transform.flipX = c.flipX;
        shape.transform.flipY = c.flipY;
        shape.transform.flipZ = c.flipZ;
        // Push and pop around each case keep one case's transform from stacking on the next.
        canvas->pushMatrix();
        physics::applyShapeTransform(*canvas, shape);
        EXPECT_TRUE(near(canvas->topMatrix(Canvas::WORLD).transformPoint(c.local), c.world));
        canvas->popMatrix();
    }
}

TEST_F(PhysicsDebugDrawingTest, SphereIsTheUnitSphereAtItsCentreAndRadius) {
    physics::Sphere sphere(Vector3D(1, 2, 3), 2);
    sphere.transform.translation = Vector3D(10, 0, 0);
    drawShape(sphere);
    ASSERT_EQ(canvas->draws.size(), 1u);
    const math::Matrix& world = canvas->draws[0].world;
    // The unit origin lands at centre plus translation, (1,2,3)+(10,0,0) = (11,2,3). Unit y lands
    // 2 higher, so the radius is the mesh's scale.
    EXPECT_TRUE(near(world.transformPoint(Vector3D(0, 0, 0)), Vector3D(11, 2, 3)));
    EXPECT_TRUE(near(world.transformPoint(Vector3D(0, 1, 0)), Vector3D(11, 4, 3)));
    EXPECT_EQ(canvas->draws[0].color, SHAPE_TINT);
    EXPECT_TRUE(canvas->draws[0].depthTest);
}

// ---- capsules ----------------------------------------------------------------------------------------------

TEST_F(PhysicsDebugDrawingTest, CapsuleCylinderRunsFromStartToEndWithASphereAtEachEnd) {
    struct Case {
        const char* name;
        Vector3D start, end;
    };
    const Case cases[] = {
        {"along z", {1, 2, 3}, {1, 2, 7}},
        {"slanted", {0, 0, 0}, {3, 4, 0}},
        {"straight up", {0, 1, 0}, {0, 3, 0}},
        // The axis is parallel to the cylinder's: it must still point down.
        {"straight down", {0, 3, 0}, {0, 1, 0}},
        {"ends together", {2, 2, 2}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas->draws.clear();
        const float radius = 0.5f;
        physics::drawCapsule(*canvas, math::Capsule(c.start, c.end, radius));
        ASSERT_EQ(canvas->sequence(), (std::vector<std::string>{"mesh cylinder", "mesh sphere", "mesh sphere"}));
        const math::Matrix& cylinder = canvas->draws[0].world;
        // Local y from 0 to 1 is mapped from start to end, so the cylinder mesh is stretched along
        // its y axis.
        EXPECT_TRUE(near(cylinder.transformPoint(Vector3D(0, 0, 0)), c.start));
        EXPECT_TRUE(near(cylinder.transformPoint(Vector3D(0, 1, 0)), c.end));
        // The rim stays at the radius from the axis.
        const Vector3D rim = cylinder.transformPoint(Vector3D(1, 0, 0)) - c.start;
        // The rim offset must equal the radius whatever the axis length. In the slanted case the
        // axis is 5 long but the rim stays at 0.5.
        EXPECT_NEAR(rim.length(), radius, 1e-5f);
        EXPECT_FALSE(canvas->draws[0].culling);
        EXPECT_FALSE(canvas->draws[0].depthTest);

        const Vector3D ends[2] = {c.start, c.end};
        for (int i = 0; i < 2; ++i) {
            const Draw& sphere = canvas->draws[1 + i];
            EXPECT_TRUE(near(sphere.world.transformPoint(Vector3D(0, 0, 0)), ends[i]));
            // The unit z point lands one radius from each end, which checks each end sphere's
            // scale.
            EXPECT_NEAR((sphere.world.transformPoint(Vector3D(0, 0, 1)) - ends[i]).length(), radius, 1e-5f);
            EXPECT_FALSE(sphere.depthTest);
        }
    }
}

TEST_F(PhysicsDebugDrawingTest, CollisionCapsuleAddsItsAxisInWhite) {
    physics::Capsule capsule(math::Capsule(Vector3D(1, 0, 0), Vector3D(1, 0, 4), 1));
    drawShape(capsule);
    const std::vector<Draw> lines = canvas->drawsOf("line");
    ASSERT_EQ(lines.size(), 1u);
    // The axis line's ends are recovered as midpoints by DrawingCanvas and must equal the
    // capsule's start and end.
    EXPECT_TRUE(near(lines[0].points[0], Vector3D(1, 0, 0)));
    EXPECT_TRUE(near(lines[0].points[1], Vector3D(1, 0, 4)));
    EXPECT_EQ(lines[0].vertexColor, WHITE.toPackedARGB());
    EXPECT_FALSE(lines[0].depthTest);
    // The cylinder under the translucent tint is blended.
    EXPECT_TRUE(canvas->draws[0].blend);
    EXPECT_EQ(canvas->draws[0].color, SHAPE_TINT);
}

// ---- planes --------------------------------------------------------------------------------------------------

TEST_F(PhysicsDebugDrawingTest, PlaneSquareLiesInThePlaneWithTheNormalAndItsTip) {
    // All normals are unit length, so the tip lands exactly 25 along each. They include
    // axis-aligned, slanted and downward-pointing cases.
    const Vector3D normals[] = {{0, 1, 0}, {0.6f, 0.8f, 0}, {0, 0.6f, -0.8f}, {1, 0, 0}, {0, -1, 0}};
    for (const Vector3D& normal : normals) {
        SCOPED_TRACE(testing::PrintToString(normal));
        canvas->draws.clear();
        const Vector3D point(1, 2, 3);
        physics::Plane plane(math::Plane(point, normal));
        drawShape(plane);
        ASSERT_EQ(canvas->sequence(), (std::vector<std::string>{"mesh square", "line", "mesh box"}));

        const Draw& square = canvas->draws[0];
        EXPECT_TRUE(near(square.world.transformPoint(Vector3D()), point));
        // Three corners of the local xz unit square must lie in the plane (zero dot with the
        // normal) and sqrt(2) from the point, so the square keeps its size within the plane.
        for (const Vector3D& corner : {Vector3D(1, 0, 1), Vector3D(-1, 0, 1), Vector3D(1, 0, -1)}) {
            const Vector3D offset = square.world.transformPoint(corner) - point;
            EXPECT_NEAR(offset.dot(normal), 0.0f, 1e-5f);
            EXPECT_NEAR(offset.length(), std::sqrt(2.0f), 1e-5f);
        }
        EXPECT_FALSE(square.culling);
        EXPECT_FALSE(square.depthTest);

        // Tip = point + 25 * normal. For example, normal (0.6,0.8,0) gives (1+15, 2+20, 3) =
        // (16,22,3).
        Vector3D tip = normal;
        tip *= 25;
        tip += point;
        const Draw& line = canvas->draws[1];
        EXPECT_TRUE(near(line.points[0], point));
        // The looser tolerance allows for rounding in the larger tip coordinates.
        EXPECT_TRUE(near(line.points[1], tip, 1e-4f));
        EXPECT_TRUE(line.depthTest);
        // The line's vertex colour is expected to be red multiplied by the shape tint, unlike the
        // marker box below, which stays plain red.
        Color tintedRed = RED;
        tintedRed *= SHAPE_TINT;
        EXPECT_EQ(line.vertexColor, tintedRed.toPackedARGB());

        const Draw& marker = canvas->draws[2];
        EXPECT_TRUE(near(marker.world.transformPoint(Vector3D()), tip, 1e-4f));
        EXPECT_EQ(marker.color, RED);
        EXPECT_TRUE(marker.culling);
        EXPECT_FALSE(marker.depthTest);
    }
}

TEST_F(PhysicsDebugDrawingTest, SquareMeshKeepsTheSizeOfItsFirstDrawing) {
    physics::Plane plane;
    drawShape(plane);
    // A second square of size 5 after the plane's first draw. The maker must be asked once, with
    // size 100, so a later size does not remake the mesh.
    physics::drawPlane(*canvas, math::Plane(Vector3D(), Vector3D(0, 1, 0)), 5);
    EXPECT_EQ(canvas->drawsOf("mesh square").size(), 2u);
    const auto squares = std::count_if(maker->log.begin(), maker->log.end(),
                                       [](const std::string& entry) { return entry.rfind("make square", 0) == 0; });
    EXPECT_EQ(squares, 1);
    EXPECT_NE(std::find(maker->log.begin(), maker->log.end(), "make square 100"), maker->log.end());
}

// ---- boxes -----------------------------------------------------------------------------------------------------

// The outward normal of a face from its bit.
Vector3D faceNormal(int bit) {
    // Bit i of the face mask pairs with normal i: +x, -x, +y, -y, +z, -z.
    static const Vector3D normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i)
        if (bit == (1 << i)) return normals[i];
    // Zero vector for any value that is not a single bit from 0 to 5.
    return Vector3D();
}

TEST_F(PhysicsDebugDrawingTest, BoxDrawsTheFacesOfItsMaskAndTheEdgesWhereTwoMeet) {
    struct Case {
        std::int32_t mask;
        unsigned faces;
        unsigned edges;
    };
    // Faces are the set bits, and edges are only pairs of adjacent set faces. 1|2 is +x and -x,
    // which are opposite, so there are no edges. 1|4|16 is three mutually adjacent faces with
    // three edges. -1 has every bit set and behaves like 63.
    const Case cases[] = {
        {0, 0, 0}, {1, 1, 0}, {1 | 4, 2, 1}, {1 | 2, 2, 0}, {1 | 4 | 16, 3, 3}, {63, 6, 12}, {-1, 6, 12},
    };
    const Vector3D center(10, 20, 30);
    const Vector3D extents(1, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        canvas->draws.clear();
        physics::Box box(center, extents);
        box.faceMask = c.mask;
        drawShape(box);
        const std::vector<Draw> triangles = canvas->drawsOf("triangle");
        ASSERT_EQ(triangles.size(), 2 * c.faces);
        EXPECT_EQ(canvas->drawsOf("line").size(), c.edges);

        // Each triangle lies on a face of the mask, turns counter-clockwise
        // seen from outside, and each face is covered by its two.
        float area[6] = {};
        for (const Draw& triangle : triangles) {
            const Vector3D& a = triangle.points[0];
            const Vector3D& b = triangle.points[1];
            const Vector3D& t = triangle.points[2];
            // The cross product's direction gives the winding, and its length is twice the
            // triangle's area.
            const Vector3D turn = (b - a).cross(t - a);
            int face = -1;
            for (int i = 0; i < 6; ++i) {
                const Vector3D n = faceNormal(1 << i);
                // A triangle belongs to face i only if it faces outward along n and lies on that
                // face's plane. For example, the +y face is the plane 2 above the centre.
                if (turn.dot(n) > 0 && std::fabs((a - center).dot(n) - std::fabs(extents.dot(n))) < 1e-4f) face = i;
            }
            ASSERT_GE(face, 0) << "triangle off the faces or facing inwards";
            EXPECT_TRUE(c.mask & (1 << face));
            area[face] += 0.5f * turn.length();
            EXPECT_EQ(triangle.vertexColor, SHAPE_TINT.toPackedARGB());
        }
        for (int i = 0; i < 6; ++i) {
            if (!(c.mask & (1 << i))) continue;
            const Vector3D n = faceNormal(1 << i);
            // The face area comes from the extents with a 1 along the normal. For the +x face,
            // across = (1,4,6) gives 24, shared by its two triangles.
            const Vector3D across(n.x == 0 ? extents.x * 2 : 1, n.y == 0 ? extents.y * 2 : 1,
                                  n.z == 0 ? extents.z * 2 : 1);
            EXPECT_NEAR(area[i], across.x * across.y * across.z, 1e-3f) << "face " << i;
        }
    }
}

TEST_F(PhysicsDebugDrawingTest, BoxEdgeOfTwoFacesIsWhereTheyMeet) {
    physics::Box box(Vector3D(10, 20, 30), Vector3D(1, 2, 3));
    box.faceMask = physics::Box::FACE_POSITIVE_X | physics::Box::FACE_POSITIVE_Y;
    drawShape(box);
    const std::vector<Draw> lines = canvas->drawsOf("line");
    ASSERT_EQ(lines.size(), 1u);
    Vector3D from = lines[0].points[0];
    Vector3D to = lines[0].points[1];
    // Ordered by z because either direction of the edge is accepted.
    if (from.z > to.z) std::swap(from, to);
    // The +x and +y faces meet at x = 10+1 and y = 20+2, running over z = 30-3 to 30+3.
    EXPECT_TRUE(near(from, Vector3D(11, 22, 27)));
    EXPECT_TRUE(near(to, Vector3D(11, 22, 33)));
    EXPECT_EQ(lines[0].vertexColor, WHITE.toPackedARGB());
    EXPECT_FALSE(lines[0].depthTest);
}

// ---- wedges ----------------------------------------------------------------------------------------------------

TEST_F(PhysicsDebugDrawingTest, WedgeMeshAndItsNineEdgesFitTheWedge) {
    const Vector3D center(5, 0, -5);
    const Vector3D e(1, 2, 3);
    physics::Wedge wedge(center, e);
    drawShape(wedge);

    const std::vector<Draw> meshes = canvas->drawsOf("mesh wedge");
    ASSERT_EQ(meshes.size(), 1u);
    // Unit cube corners map to centre plus and minus e, so the wedge mesh spans [-1,1] on each
    // axis before scaling by e.
    EXPECT_TRUE(near(meshes[0].world.transformPoint(Vector3D(1, 1, 1)), center + e));
    EXPECT_TRUE(near(meshes[0].world.transformPoint(Vector3D(-1, -1, -1)), center - e));
    EXPECT_TRUE(meshes[0].culling);
    EXPECT_FALSE(meshes[0].depthTest);

    // The corners of the end triangles: bottom front, bottom back, top back.
    auto at = [&](float x, float y, float z) { return center + Vector3D(x * e.x, y * e.y, z * e.z); };
    std::vector<std::pair<Vector3D, Vector3D>> expected;
    // Two end triangles, at z = +1 and z = -1, give three edges each. The three lengthwise edges
    // below join matching corners, making nine in total.
    for (float z : {1.0f, -1.0f}) {
        expected.push_back({at(-1, -1, z), at(1, -1, z)});
        expected.push_back({at(1, -1, z), at(1, 1, z)});
        expected.push_back({at(1, 1, z), at(-1, -1, z)});
    }
    expected.push_back({at(-1, -1, 1), at(-1, -1, -1)});
    expected.push_back({at(1, -1, 1), at(1, -1, -1)});
    expected.push_back({at(1, 1, 1), at(1, 1, -1)});

    const std::vector<Draw> lines = canvas->drawsOf("line");
    ASSERT_EQ(lines.size(), 9u);
    for (const auto& edge : expected) {
        // An edge matches in either direction.
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const Draw& line) {
            return (near(line.points[0], edge.first) && near(line.points[1], edge.second)) ||
                   (near(line.points[0], edge.second) && near(line.points[1], edge.first));
        });
        EXPECT_TRUE(found) << testing::PrintToString(edge.first) << " - " << testing::PrintToString(edge.second);
    }
    for (const Draw& line : lines) EXPECT_EQ(line.vertexColor, WHITE.toPackedARGB());
}

// ---- atoms ---------------------------------------------------------------------------------------------------

TEST_F(PhysicsDebugDrawingTest, AtomsThatAreNotPinnedAreTintedSpheres) {
    physics::Structure3D structure;
    physics_test::addAtom(structure, Vector3D(1, 0, 0)).radius = 0.5f;
    // The pinned atom is expected to be skipped, leaving two spheres.
    physics_test::addAtom(structure, Vector3D(2, 0, 0)).pinned = 1;
    physics_test::addAtom(structure, Vector3D(3, 0, 0)).radius = 2.0f;
    const unsigned colors = canvas->colorStackSize();
    physics::drawStructureAtoms(*canvas, structure);
    EXPECT_EQ(canvas->colorStackSize(), colors);
    // The world matrix must be back at identity once every atom is drawn.
    EXPECT_TRUE(near(canvas->topMatrix(Canvas::WORLD), math::Matrix()));

    ASSERT_EQ(canvas->sequence(), (std::vector<std::string>{"mesh sphere", "mesh sphere"}));
    const Vector3D centers[2] = {{1, 0, 0}, {3, 0, 0}};
    const float radii[2] = {0.5f, 2.0f};
    for (int i = 0; i < 2; ++i) {
        const Draw& atom = canvas->draws[i];
        EXPECT_TRUE(near(atom.world.transformPoint(Vector3D()), centers[i]));
        EXPECT_TRUE(near(atom.world.transformPoint(Vector3D(0, 1, 0)), centers[i] + Vector3D(0, radii[i], 0)));
        // Atoms have a fixed colour, the same for both radii.
        EXPECT_EQ(atom.color, Color(0.2f, 0.8f, 0.1f, 0.5f));
        EXPECT_TRUE(atom.depthTest);
    }
}

// ---- the mesh operations ------------------------------------------------------------------------------------

TEST_F(PhysicsDebugDrawingTest, CircleIsBlendedOnlyWhenTranslucentOrUnderAnotherBlendStyle) {
    // The unit circle is drawn in opaque white, so it is expected without blending.
    physics::drawUnitCircle(*canvas);
    physics::drawCircleMesh(*canvas, 3, Color(1, 0, 0, 0.5f));
    // An additive blend override must force blending even for opaque red.
    canvas->pushBlendStyleOverride(video::RenderState::BLEND_ADDITIVE);
    physics::drawCircleMesh(*canvas, 1, RED);
    canvas->popBlendStyleOverride();

    ASSERT_EQ(canvas->sequence(), repeated("mesh circle", 3));
    EXPECT_FALSE(canvas->draws[0].blend);
    EXPECT_EQ(canvas->draws[0].color, WHITE);
    EXPECT_TRUE(canvas->draws[1].blend);
    EXPECT_EQ(canvas->draws[1].color, Color(1, 0, 0, 0.5f));
    // Radius 3 scales unit x to (3,0,0).
    EXPECT_TRUE(near(canvas->draws[1].world.transformPoint(Vector3D(1, 0, 0)), Vector3D(3, 0, 0)));
    EXPECT_TRUE(canvas->draws[2].blend);
    EXPECT_FALSE(canvas->draws[0].culling);
    EXPECT_FALSE(canvas->draws[0].depthTest);
    // The colour stack is empty after all three draws, so each colour push is undone.
    EXPECT_EQ(canvas->colorStackSize(), 0u);
}

TEST_F(PhysicsDebugDrawingTest, MeshOperationsSetTheFlagsTheyAreGiven) {
    // The third and fourth arguments show up as the culling and depth-test flags respectively.
    physics::drawBoxMesh(*canvas, 2, false, true);
    physics::drawWedgeMesh(*canvas, 3, true, false);
    // drawSphere's last argument shows up as the depth-test flag.
    physics::drawSphere(*canvas, 4, Color(0, 1, 0, 1), false);
    ASSERT_EQ(canvas->sequence(), (std::vector<std::string>{"mesh box", "mesh wedge", "mesh sphere"}));
    EXPECT_FALSE(canvas->draws[0].culling);
    EXPECT_TRUE(canvas->draws[0].depthTest);
    // Size 2 maps the unit corner (1,1,1) to (2,2,2), so size is a plain scale.
    EXPECT_TRUE(near(canvas->draws[0].world.transformPoint(Vector3D(1, 1, 1)), Vector3D(2, 2, 2)));
    EXPECT_TRUE(canvas->draws[1].culling);
    EXPECT_FALSE(canvas->draws[1].depthTest);
    EXPECT_TRUE(near(canvas->draws[1].world.transformPoint(Vector3D(1, 1, 1)), Vector3D(3, 3, 3)));
    EXPECT_FALSE(canvas->draws[2].depthTest);
    EXPECT_EQ(canvas->draws[2].color, Color(0, 1, 0, 1));
    EXPECT_TRUE(near(canvas->draws[2].world.transformPoint(Vector3D(1, 0, 0)), Vector3D(4, 0, 0)));
    EXPECT_TRUE(near(canvas->topMatrix(Canvas::WORLD), math::Matrix()));
    EXPECT_EQ(canvas->colorStackSize(), 0u);
}

TEST_F(PhysicsDebugDrawingTest, StockMeshesAreMadeOnceAndReleasedWithTheCanvas) {
    // Two capsules need a cylinder and two spheres each, yet only one make per kind is expected.
    physics::drawCapsule(*canvas, math::Capsule(Vector3D(), Vector3D(0, 1, 0), 1));
    physics::drawCapsule(*canvas, math::Capsule(Vector3D(), Vector3D(1, 0, 0), 1));
    EXPECT_EQ(maker->log, (std::vector<std::string>{"make cylinder 0", "make sphere 0"}));
    maker->log.clear();
    canvas.reset();
    // Expected released in the reverse of the order they were made.
    EXPECT_EQ(maker->log, (std::vector<std::string>{"release sphere", "release cylinder"}));
}

// No fixture here: no maker is installed and the canvas holds a null maker. Every shape and atom
// must then come out only as lines and triangles, never reaching renderMesh.
TEST(PhysicsDebugDrawingWithoutMeshesTest, OnlyLinesAndTrianglesAreDrawn) {
    physics::installDebugMeshMaker(nullptr);
    DrawingCanvas canvas(nullptr);
    for (const ShapeCase& c : shapeCases()) {
        std::unique_ptr<physics::WorldGeometry> shape(c.make());
        physics::drawCollisionShape(canvas, *shape);
    }
    physics::Structure3D structure;
    physics_test::addAtom(structure, Vector3D());
    physics::drawStructureAtoms(canvas, structure);
    for (const Draw& draw : canvas.draws) EXPECT_TRUE(draw.what == "line" || draw.what == "triangle") << draw.what;
    // Requires at least one draw, so the label check above cannot pass on an empty list.
    EXPECT_FALSE(canvas.draws.empty());
    EXPECT_EQ(canvas.colorStackSize(), 0u);
    EXPECT_TRUE(near(canvas.topMatrix(Canvas::WORLD), math::Matrix()));
}

}  // namespace
