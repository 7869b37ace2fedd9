// The mesh primitives: vertex counts, positions, normals, texture coordinates,
// parts and index lists of each solid, and the counts they refuse.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "mesh/IndexList.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "mesh/Primitives.h"
#include "support/TestSupport.h"

namespace {

using math::Vector2D;
using math::Vector3D;
using mesh::IndexList;
using mesh::MeshDefinition;
using Definition = std::unique_ptr<MeshDefinition>;
using PrimitiveIndices = std::vector<unsigned>;

constexpr std::int32_t WITH_NORMALS = MeshDefinition::KIND_NORMALS;

// Copies every index of the given part's list into a plain vector, so that one EXPECT_EQ compares
// the whole sequence and prints both sequences when they differ. The part and the list must exist,
// because the list pointer is dereferenced without a check.
PrimitiveIndices listIndicesOf(const MeshDefinition& definition, unsigned part, unsigned list) {
    const IndexList& indices = *definition.part(part)->indexList(list);
    PrimitiveIndices found;
    for (std::uint32_t i = 0; i < indices.count(); ++i) found.push_back(indices.get(i));
    return found;
}

// Gathers each index list's kind in list order, so a test can check both how many lists a part has
// and which are strips or fans.
std::vector<std::int32_t> listKinds(const MeshDefinition& definition, unsigned part) {
    std::vector<std::int32_t> kinds;
    for (unsigned l = 0; l < definition.part(part)->indexListCount(); ++l)
        kinds.push_back(definition.part(part)->indexList(l)->kind());
    return kinds;
}

// Positions and normals come from sines and cosines, so each component is compared within 1e-5
// rather than exactly; the optional label tells which element of a loop failed.
void expectNearPrimitive(const Vector3D& actual, const Vector3D& expected, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(Primitives, ACylinderOfFourSegmentsAndOneRing) {
    // Four segments give five vertices per ring because the seam vertex is repeated, so two rings
    // of five make 10 vertices.
    Definition cylinder(mesh::makeCylinder(WITH_NORMALS, 4, 1, 0.0f, 0.25f, 0.0f, 1.0f, false));
    ASSERT_NE(cylinder, nullptr);
    EXPECT_EQ(cylinder->name(), Symbol(u"cylinder"));
    EXPECT_EQ(cylinder->vertexCount(), 10u);
    ASSERT_EQ(cylinder->partCount(), 1u);
    EXPECT_EQ(listKinds(*cylinder, 0), std::vector<std::int32_t>{IndexList::STRIP});
    // The single strip zigzags between the ring at 5..9 and the ring at 0..4, pairing 5 with 0, 6
    // with 1, and so on round to the seam.
    EXPECT_EQ(listIndicesOf(*cylinder, 0, 0), (PrimitiveIndices{5, 0, 6, 1, 7, 2, 8, 3, 9, 4}));
    // Vertex 1 is one quarter turn round the top ring, and vertex 6 is the matching second vertex
    // of the bottom ring at y = 0.
    expectNearPrimitive(cylinder->position(1), Vector3D(0, 1, 1));
    expectNearPrimitive(cylinder->position(6), Vector3D(0, 0, 1));
    expectNearPrimitive(cylinder->normal(6), Vector3D(0, 0, 1));
    // u steps by a quarter per segment: vertex 6 is second in its ring, so its u is 0.25, and
    // vertex 4 closes the first ring at u = 1.
    EXPECT_EQ(cylinder->texCoord(6), Vector2D(0.25f, 1));
    EXPECT_EQ(cylinder->texCoord(4), Vector2D(1, 0));

    // Two rings: the middle ring sits at y = 0.5 with v half way.
    Definition tall(mesh::makeCylinder(WITH_NORMALS, 4, 2, 0.0f, 0.25f, 0.2f, 0.6f, false));
    // Three rings of five make 15 vertices; one strip of 10 indices per band over two bands makes
    // 20.
    EXPECT_EQ(tall->vertexCount(), 15u);
    EXPECT_EQ(listIndicesOf(*tall, 0, 0).size(), 20u);
    EXPECT_FLOAT_EQ(tall->position(5).y, 0.5f);
    // In this cylinder v runs from 0.2 to 0.6, so the middle ring lies half way, at 0.4.
    EXPECT_FLOAT_EQ(tall->texCoord(5).y, 0.4f);
    EXPECT_FLOAT_EQ(tall->position(14).y, 0.0f);
}

TEST(Primitives, CylinderCapsFaceOutward) {
    Definition cylinder(mesh::makeCylinder(WITH_NORMALS, 4, 1, 0.0f, 0.25f, 0.0f, 1.0f, true));
    ASSERT_NE(cylinder, nullptr);
    // The caps add a fan of a centre plus five rim vertices at each end: 10 + 2 × 6 = 22.
    EXPECT_EQ(cylinder->vertexCount(), 22u);
    ASSERT_EQ(cylinder->partCount(), 2u);
    // The caps form a second part with id 1, separate from the side part, holding the bottom fan
    // 10..15 and then the top fan 16..21.
    EXPECT_EQ(cylinder->part(1)->id(), 1);
    EXPECT_EQ(listKinds(*cylinder, 1), (std::vector<std::int32_t>{IndexList::FAN, IndexList::FAN}));
    EXPECT_EQ(listIndicesOf(*cylinder, 1, 0), (PrimitiveIndices{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(listIndicesOf(*cylinder, 1, 1), (PrimitiveIndices{16, 17, 18, 19, 20, 21}));
    expectNearPrimitive(cylinder->position(10), Vector3D(0, 0, 0));
    // The bottom centre sits at the origin and faces -y, away from the solid.
    expectNearPrimitive(cylinder->normal(10), Vector3D(0, -1, 0));
    expectNearPrimitive(cylinder->position(12), Vector3D(0, 0, 1));
    expectNearPrimitive(cylinder->position(16), Vector3D(0, 1, 0));
    // The top rim runs the other way round.
    expectNearPrimitive(cylinder->position(18), Vector3D(0, 1, -1));
    expectNearPrimitive(cylinder->normal(18), Vector3D(0, 1, 0));
    // Compared with a tolerance because the rim's v is computed from a cosine that is only nearly
    // zero.
    EXPECT_NEAR(cylinder->texCoord(18).y, 0.0f, 1e-6f);
    // Each fan's centre maps to the middle of the texture.
    EXPECT_EQ(cylinder->texCoord(16), Vector2D(0.5f, 0.5f));
}

TEST(Primitives, SpheresHaveAFanRoundEachPoleAndAStripPerBand) {
    Definition small(mesh::makeSphere(WITH_NORMALS, 4, 2));
    ASSERT_NE(small, nullptr);
    // Two latitude steps give one ring of five at the equator plus the two poles: 5 + 2 = 7
    // vertices.
    EXPECT_EQ(small->vertexCount(), 7u);
    EXPECT_EQ(listKinds(*small, 0), (std::vector<std::int32_t>{IndexList::FAN, IndexList::FAN}));
    EXPECT_EQ(listIndicesOf(*small, 0, 0), (PrimitiveIndices{0, 1, 2, 3, 4, 5}));
    // The south fan starts at the south pole and walks the ring backwards, 2, 5, 4, 3, 2, so its
    // triangles wind the other way from the north fan's.
    EXPECT_EQ(listIndicesOf(*small, 0, 1), (PrimitiveIndices{6, 2, 5, 4, 3, 2}));
    expectNearPrimitive(small->position(0), Vector3D(0, 1, 0));
    expectNearPrimitive(small->position(1), Vector3D(0, 0, 1));
    expectNearPrimitive(small->position(2), Vector3D(1, 0, 0));
    expectNearPrimitive(small->position(6), Vector3D(0, -1, 0));
    expectNearPrimitive(small->normal(2), small->position(2));
    // v runs from 0 at the north pole through 0.5 on the equator to 1 at the south pole.
    EXPECT_EQ(small->texCoord(0), Vector2D(0.5f, 0));
    EXPECT_EQ(small->texCoord(3), Vector2D(0.5f, 0.5f));
    EXPECT_EQ(small->texCoord(6), Vector2D(0.5f, 1));

    Definition banded(mesh::makeSphere(WITH_NORMALS, 4, 3));
    // Three latitude steps give two rings of five plus two poles, 12 vertices, with one strip for
    // the band between the rings.
    EXPECT_EQ(banded->vertexCount(), 12u);
    EXPECT_EQ(listKinds(*banded, 0), (std::vector<std::int32_t>{IndexList::FAN, IndexList::STRIP, IndexList::FAN}));
    EXPECT_EQ(listIndicesOf(*banded, 0, 1), (PrimitiveIndices{1, 6, 2, 7, 3, 8, 4, 9, 5, 10}));
    // The first ring lies 60 degrees from the pole, at y = cos 60 = 0.5.
    EXPECT_NEAR(banded->position(1).y, 0.5f, 1e-6f);
}

TEST(Primitives, HalfSpheresSpanHalfATurnWithTheFansAskedFor) {
    // The two trailing flags choose the fans: here no north fan and a south fan, so the part holds
    // a strip followed by a fan. Rings 1..3 and 4..6 lie between poles 0 and 7.
    Definition half(mesh::makeHemisphere(WITH_NORMALS, 2, 3, 90.0f, false, true));
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->vertexCount(), 8u);
    EXPECT_EQ(listKinds(*half, 0), (std::vector<std::int32_t>{IndexList::STRIP, IndexList::FAN}));
    // The south pole, then the last ring in reverse.
    EXPECT_EQ(listIndicesOf(*half, 0, 1), (PrimitiveIndices{7, 6, 5, 4}));
    // Ring 0 at 60 degrees from the pole, from 90 degrees about y in steps of 90.
    const float s = std::sqrt(3.0f) / 2.0f;
    // y = cos 60 = 0.5 and the ring radius is sin 60 = s; starting at 90 degrees about y puts
    // vertex 1 on +x, and each 90-degree step turns it to -z and then to -x.
    expectNearPrimitive(half->position(1), Vector3D(s, 0.5f, 0));
    expectNearPrimitive(half->position(2), Vector3D(0, 0.5f, -s));
    expectNearPrimitive(half->position(3), Vector3D(-s, 0.5f, 0));

    // With the flags swapped there is a north fan and no south fan, so the fan comes before the
    // strip.
    Definition bare(mesh::makeHemisphere(WITH_NORMALS, 2, 3, 0.0f, true, false));
    EXPECT_EQ(listKinds(*bare, 0), (std::vector<std::int32_t>{IndexList::FAN, IndexList::STRIP}));
}

TEST(Primitives, SphereCapsAreOneFanRoundTheirPole) {
    Definition top(mesh::makeSphereCap(WITH_NORMALS, 4, 4, true));
    ASSERT_NE(top, nullptr);
    // A cap is the pole plus one rim of five vertices, 6 in all.
    EXPECT_EQ(top->vertexCount(), 6u);
    EXPECT_EQ(listIndicesOf(*top, 0, 0), (PrimitiveIndices{0, 1, 2, 3, 4, 5}));
    expectNearPrimitive(top->position(0), Vector3D(0, 1, 0));
    const float h = std::sqrt(0.5f);
    // The rim lies 45 degrees from the pole, so y and z are both sqrt(0.5).
    expectNearPrimitive(top->position(1), Vector3D(0, h, h));
    EXPECT_EQ(top->texCoord(0), Vector2D(0.5f, 0.5f));
    EXPECT_NEAR(top->texCoord(2).x, 0.0f, 1e-6f);   // (0.5 - 0.5 sin 90, 0.5 - 0.5 cos 90)
    EXPECT_NEAR(top->texCoord(2).y, 0.5f, 1e-6f);

    Definition bottom(mesh::makeSphereCap(WITH_NORMALS, 4, 4, false));
    // The bottom cap puts its pole last, at 5, and takes the rim in reverse from vertex 1, so the
    // fan faces down and outward.
    EXPECT_EQ(listIndicesOf(*bottom, 0, 0), (PrimitiveIndices{5, 1, 4, 3, 2, 1}));
    expectNearPrimitive(bottom->position(5), Vector3D(0, -1, 0));
    expectNearPrimitive(bottom->position(0), Vector3D(0, -h, h));
}

TEST(Primitives, TheCircleRimRunsCounterClockwiseFromTheTop) {
    // Four segments give a centre plus five rim vertices, the first and last rim vertices meeting
    // at the top.
    Definition circle(mesh::makeCircle(WITH_NORMALS, 4));
    ASSERT_NE(circle, nullptr);
    ASSERT_EQ(circle->vertexCount(), 6u);
    const Vector3D rim[5] = {{0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}};
    // The rim runs from +y through -x, -y and +x in the z = 0 plane, counter-clockwise as seen
    // from +z, which matches the normal.
    for (unsigned i = 0; i < 5; ++i) expectNearPrimitive(circle->position(i + 1), rim[i], std::to_string(i));
    expectNearPrimitive(circle->position(0), Vector3D(0, 0, 0));
    EXPECT_EQ(circle->normal(3), Vector3D(0, 0, 1));
    // Vertex 2, at (-1, 0, 0), maps to the left edge of the texture at mid height.
    EXPECT_NEAR(circle->texCoord(2).x, 0.0f, 1e-6f);
    EXPECT_NEAR(circle->texCoord(2).y, 0.5f, 1e-6f);
    EXPECT_EQ(listIndicesOf(*circle, 0, 0), (PrimitiveIndices{0, 1, 2, 3, 4, 5}));
}

TEST(Primitives, BoxesWithAndWithoutSeparateParts) {
    const Vector3D e(1, 2, 3);
    Definition joined(mesh::makeBox(WITH_NORMALS, e, false));
    ASSERT_NE(joined, nullptr);
    // Four vertices for each of six faces make 24, so no corner is shared between faces and each
    // face keeps its own flat normal.
    EXPECT_EQ(joined->vertexCount(), 24u);
    ASSERT_EQ(joined->partCount(), 1u);
    EXPECT_EQ(joined->part(0)->indexListCount(), 6u);
    EXPECT_EQ(joined->part(0)->shadeModel(), video::RenderState::SHADE_FLAT);
    // The sixth list, the bottom face, covers the last four vertices.
    EXPECT_EQ(listIndicesOf(*joined, 0, 5), (PrimitiveIndices{20, 21, 22, 23}));
    // The front face, then the bottom face.
    EXPECT_EQ(joined->position(0), Vector3D(-1, 2, 3));
    EXPECT_EQ(joined->position(3), Vector3D(1, -2, 3));
    EXPECT_EQ(joined->normal(2), Vector3D(0, 0, 1));
    EXPECT_EQ(joined->position(21), Vector3D(-1, -2, -3));
    EXPECT_EQ(joined->normal(21), Vector3D(0, -1, 0));
    EXPECT_EQ(joined->texCoord(1), Vector2D(0, 1));
    EXPECT_EQ(joined->texCoord(2), Vector2D(1, 0));

    Definition separate(mesh::makeBox(WITH_NORMALS, e, true));
    // With separate parts each face becomes its own part, ids 0..5, each holding one list of its
    // four vertices.
    ASSERT_EQ(separate->partCount(), 6u);
    for (unsigned p = 0; p < 6; ++p) {
        EXPECT_EQ(separate->part(p)->id(), static_cast<std::int32_t>(p));
        EXPECT_EQ(separate->part(p)->shadeModel(), video::RenderState::SHADE_FLAT);
        EXPECT_EQ(listIndicesOf(*separate, p, 0), (PrimitiveIndices{4 * p, 4 * p + 1, 4 * p + 2, 4 * p + 3}));
    }

    Definition bottomless(mesh::makeBottomlessBox(WITH_NORMALS, e));
    EXPECT_EQ(bottomless->name(), Symbol(u"bottomlessBox"));
    // Without the bottom, five faces of four vertices make 20, one list each; vertex 16 starts the
    // top face.
    EXPECT_EQ(bottomless->vertexCount(), 20u);
    ASSERT_EQ(bottomless->partCount(), 1u);
    EXPECT_EQ(bottomless->part(0)->indexListCount(), 5u);
    EXPECT_EQ(bottomless->normal(16), Vector3D(0, 1, 0));

    // Front, right, left, top.
    Definition threeQuarters(mesh::makeThreeQuartersBox(WITH_NORMALS, e, true));
    // Front, right, left and top make four parts of four vertices; vertex 8 starts the left face
    // and vertex 12 the top face.
    EXPECT_EQ(threeQuarters->vertexCount(), 16u);
    EXPECT_EQ(threeQuarters->partCount(), 4u);
    EXPECT_EQ(threeQuarters->normal(8), Vector3D(-1, 0, 0));
    EXPECT_EQ(threeQuarters->part(3)->id(), 3);
    EXPECT_EQ(threeQuarters->normal(12), Vector3D(0, 1, 0));
}

TEST(Primitives, Wedges) {
    const Vector3D e(3, 4, 1);
    Definition wedge(mesh::makeWedge(WITH_NORMALS, e));
    ASSERT_NE(wedge, nullptr);
    // Two triangles of three and three quads of four make 3 + 3 + 4 + 4 + 4 = 18 vertices.
    EXPECT_EQ(wedge->vertexCount(), 18u);
    ASSERT_EQ(wedge->partCount(), 1u);
    EXPECT_EQ(wedge->part(0)->shadeModel(), video::RenderState::SHADE_FLAT);
    std::vector<std::size_t> lengths;
    for (unsigned l = 0; l < wedge->part(0)->indexListCount(); ++l) lengths.push_back(listIndicesOf(*wedge, 0, l).size());
    EXPECT_EQ(lengths, (std::vector<std::size_t>{3, 3, 4, 4, 4}));
    EXPECT_EQ(listIndicesOf(*wedge, 0, 3), (PrimitiveIndices{10, 11, 12, 13}));
    // The far corner equals e itself.
    EXPECT_EQ(wedge->position(2), Vector3D(3, 4, 1));
    EXPECT_EQ(wedge->texCoord(2), Vector2D(1, 0));
    // The slope faces (-ey, ex) normalised.
    expectNearPrimitive(wedge->normal(11), Vector3D(-0.8f, 0.6f, 0));
    // Vertex 17 belongs to the last quad, the bottom, which faces -y.
    EXPECT_EQ(wedge->normal(17), Vector3D(0, -1, 0));

    Definition bottomless(mesh::makeBottomlessWedge(WITH_NORMALS, e));
    // Dropping the bottom quad leaves 18 - 4 = 14 vertices in four lists.
    EXPECT_EQ(bottomless->vertexCount(), 14u);
    EXPECT_EQ(bottomless->part(0)->indexListCount(), 4u);
}

TEST(Primitives, AStripOfTwoPairsIsTheUnitSquare) {
    // KIND_COLORS without KIND_NORMALS gives colours but no normals; two pairs make four vertices.
    Definition strip(mesh::makeStrip(MeshDefinition::KIND_COLORS, 2));
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->vertexCount(), 4u);
    EXPECT_FALSE(strip->hasNormals());
    const Vector3D corners[4] = {{0, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0}};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(strip->position(i), corners[i]);
        // Texture coordinates repeat each corner's x and y, and every colour is opaque white.
        EXPECT_EQ(strip->texCoord(i), Vector2D(corners[i].x, corners[i].y));
        EXPECT_EQ(strip->color(i), 0xFFFFFFFFu);
    }
    EXPECT_EQ(listIndicesOf(*strip, 0, 0), (PrimitiveIndices{0, 1, 2, 3}));
    // Unlike the flat-shaded boxes and wedges, the strip is smooth-shaded.
    EXPECT_EQ(strip->part(0)->shadeModel(), video::RenderState::SHADE_SMOOTH);
}

TEST(Primitives, CountsThatDivideByZeroOrOverflowTheIndicesAreRefused) {
    // Collects the log for the whole test so the refusals can be counted.
    testing_support::CaptureStream log;
    // Each call has a zero or too small count, or a count whose vertex total grows too large: 300
    // × 300 cylinder segments give 301 × 301 = 90601 vertices, and 40000 strip pairs give 80000.
    const std::vector<MeshDefinition*> refused = {
        mesh::makeCylinder(0, 0, 1, 0, 0, 0, 1, false),  mesh::makeCylinder(0, 4, 0, 0, 0, 0, 1, true),
        mesh::makeCylinder(0, 300, 300, 0, 0, 0, 1, false), mesh::makeSphere(0, 0, 4),
        mesh::makeSphere(0, 4, 1),                       mesh::makeSphere(0, 4, 0),
        mesh::makeHemisphere(0, 4, 1, 0, true, true),    mesh::makeSphereCap(0, 4, 0, true),
        mesh::makeSphereCap(0, 0, 4, false),             mesh::makeCircle(0, 0),
        mesh::makeStrip(0, 1),                           mesh::makeStrip(0, 40000),
    };
    // The index in the message points to the call that was not refused.
    for (std::size_t i = 0; i < refused.size(); ++i) EXPECT_EQ(refused[i], nullptr) << i;
    const std::string text = log.text();
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    // Each refusal writes exactly one line, so the newlines must match the twelve calls.
    EXPECT_EQ(lines, refused.size()) << text;
}

}  // namespace
