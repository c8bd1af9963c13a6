/*
 * Builds meshes through the builder's shape functions and checks the geometry itself instead of
 * stored results. Three helpers do the measuring: one compares vertex normals with triangle faces,
 * one counts directed edges between welded corners, and one sums the enclosed volume. The
 * parameterised test runs them over a table of named shapes, so a further shape only needs another
 * row. The plain tests after it cover orientation, merging, and input that has to be refused,
 * where a log capture shows that the refusal was reported.
 */
#include "platform/render/MeshBuilder.h"

#include "platform/log/Log.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

using namespace engine;

namespace {

using Weld = std::tuple<long, long, long>;

// Vertices at the same place (seams, hard edges) count as one, as they would for a watertight check.
Weld weld(const Vec3& p) {
    // Rounds to a grid of 0.0001 units, so 0.5 and 0.50001 both become 5000 and give the same key.
    // Integer keys also order exactly, which the edge map relies on.
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Volume enclosed by the triangles, positive when they face outward.
double signedVolume(const Mesh& mesh) {
    double volume = 0.0;
    const auto& v = mesh.vertices();
    const auto& i = mesh.indices();
    // Adding to t, not subtracting from the unsigned size, keeps the condition right for an empty
    // mesh.
    for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
        const glm::dvec3 a(v[i[t]].position), b(v[i[t + 1]].position), c(v[i[t + 2]].position);
        // Signed volume of the tetrahedron between the origin and this triangle. Faces turned away
        // from the origin add and faces turned towards it subtract, so for a closed mesh the sum
        // doesn't depend on where the origin lies. The doubles limit the rounding left by that
        // cancelling.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return volume;
}

// Every directed edge once at most; for a closed mesh also every edge's reverse exactly once.
::testing::AssertionResult wellWound(const Mesh& mesh, bool closed) {
    // The key is start corner then end corner, so A to B and B to A are separate entries. Two
    // neighbours wound alike walk their shared edge once in each direction.
    std::map<std::pair<Weld, Weld>, int> edges;
    const auto& v = mesh.vertices();
    const auto& i = mesh.indices();
    for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
        const Weld corner[3] = {weld(v[i[t]].position), weld(v[i[t + 1]].position),
                                weld(v[i[t + 2]].position)};
        for (int e = 0; e < 3; ++e) {
            // A new entry starts at zero, so the first use counts 1 and a second use in the same
            // direction counts 2 and fails.
            if (++edges[{corner[e], corner[(e + 1) % 3]}] > 1) {
                return ::testing::AssertionFailure()
                       << "an edge is used twice in the same direction (triangle " << t / 3
                       << "): inconsistent winding or overlap";
            }
        }
    }
    if (closed) {
        // Each count is 1 by now, so finding the reverse edge at all means it occurs exactly once.
        for (const auto& [edge, count] : edges) {
            if (edges.find({edge.second, edge.first}) == edges.end()) {
                return ::testing::AssertionFailure()
                       << "an edge has no neighbour across it: the mesh has a hole";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult unitNormalsFacingLikeTheirTriangles(const Mesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& i = mesh.indices();
    for (const Mesh::Vertex& vertex : v) {
        if (std::abs(glm::length(vertex.normal) - 1.0f) > 1e-4f) {
            return ::testing::AssertionFailure() << "a normal of length " << glm::length(vertex.normal);
        }
    }
    for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
        // The cross product points to the side from which the corners run counter-clockwise, and
        // its length is twice the triangle's area.
        const Vec3 face =
            glm::cross(v[i[t + 1]].position - v[i[t]].position, v[i[t + 2]].position - v[i[t]].position);
        // Has to come before the facing test: a zero face vector gives a dot product of 0 and
        // would be reported as wrong facing.
        if (glm::length(face) < 1e-9f) {
            return ::testing::AssertionFailure() << "triangle " << t / 3 << " has no area";
        }
        for (int k = 0; k < 3; ++k) {
            // Round shapes have vertex normals that lean away from the flat face, so only the side
            // is tested: the angle must stay below 90 degrees.
            if (glm::dot(v[i[t + k]].normal, face) <= 0.0f) {
                return ::testing::AssertionFailure()
                       << "triangle " << t / 3 << " faces against its vertex normals";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// One row of the shape table. The mesh is made by a function so that building it happens inside
// the running test, not while the tests are being registered.
struct Primitive {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    bool closed;
    double volume;    // expected enclosed volume (closed meshes)
    double tolerance; // relative; tessellation makes round shapes a little smaller
};

// GoogleTest finds this through the argument's namespace, so it must stay beside the type. Without
// it a parameter would be printed as raw bytes.
void PrintTo(const Primitive& primitive, std::ostream* out) {
    *out << primitive.name;
}

class MeshBuilderPrimitiveTest : public ::testing::TestWithParam<Primitive> {};

TEST_P(MeshBuilderPrimitiveTest, IsWellFormed) {
    const Primitive& primitive = GetParam();
    const std::shared_ptr<Mesh> mesh = primitive.make();
    ASSERT_NE(mesh, nullptr);
    ASSERT_FALSE(mesh->empty());
    EXPECT_TRUE(unitNormalsFacingLikeTheirTriangles(*mesh));
    EXPECT_TRUE(wellWound(*mesh, primitive.closed));
    if (primitive.closed) {
        // The tolerance is turned from relative to absolute here: for the 1 by 2 by 3 box, 6.0
        // times 1e-5 allows an error of 0.00006.
        EXPECT_NEAR(signedVolume(*mesh), primitive.volume, primitive.volume * primitive.tolerance);
    }
}

constexpr double kPiD = 3.14159265358979323846;

// Expected volumes come from formulas. The capsule of radius 0.3 and length 2 is a cylinder of
// length 2 - 0.6 = 1.4 plus one whole sphere; the one whose length 0.5 is less than its diameter
// is expected to be just the sphere. Names become part of the test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshBuilderPrimitiveTest,
    ::testing::Values(
        Primitive{"box",
                  [] {
                      return MeshBuilder::box({1, 2, 3});
                  },
                  true, 6.0, 1e-5},
        // A 1 m cube rounded by 0.1 m: the rounded box's exact volume, less a little for the facets.
        Primitive{"bevelledBox",
                  [] {
                      // Where 0.9756 comes from, with a core cube of side 0.8: core 0.512, six
                      // face slabs 0.384, twelve quarter cylinders 0.0754 and eight corner pieces
                      // making one sphere of 0.0042.
                      return MeshBuilder::bevelledBox({1, 1, 1}, 0.1f, 3);
                  },
                  true, 0.9756, 0.01},
        Primitive{"sphere", [] { return MeshBuilder::sphere(0.5f, 32, 24); }, true, 4.0 / 3.0 * kPiD * 0.125,
                  0.03},
        Primitive{"capsuleX", [] { return MeshBuilder::capsule(0.3f, 2.0f, MeshBuilder::Axis::X); }, true,
                  kPiD * 0.09 * 1.4 + 4.0 / 3.0 * kPiD * 0.027, 0.03},
        Primitive{"capsuleAllCaps", [] { return MeshBuilder::capsule(0.5f, 0.5f); }, true,
                  4.0 / 3.0 * kPiD * 0.125, 0.05},
        Primitive{"cylinderZ", [] { return MeshBuilder::cylinder(0.5f, 1.0f, MeshBuilder::Axis::Z, 32); },
                  true, kPiD * 0.25, 0.01},
        Primitive{"cone", [] { return MeshBuilder::cone(0.5f, 1.0f, MeshBuilder::Axis::Y, 32); }, true,
                  kPiD * 0.25 / 3.0, 0.01},
        Primitive{"torus", [] { return MeshBuilder::torus(1.0f, 0.25f, 32, 16); }, true,
                  2.0 * kPiD* kPiD * 0.0625, 0.04},
        // A concave L of three unit squares, given clockwise: filled and facing outward all the same.
        Primitive{"extrusionL",
                  [] {
                      // The outline covers an area of 3, so a depth of 0.5 gives the expected 1.5.
                      return MeshBuilder::extrusion({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 0.5f);
                  },
                  true, 1.5, 1e-5},
        Primitive{"mergedWithMirror",
                  [] {
                      auto box = MeshBuilder::box({1, 1, 1});
                      // The second box is scaled by -1 in x, which turns its triangles inside out
                      // unless their winding is reversed as well. Its volume would then count as
                      // -1 and the total would be 0 instead of 2. The boxes are a unit apart, so
                      // they share no edges.
                      return MeshBuilder()
                          .add(*box, Vec3(-1, 0, 0))
                          .add(*box, Vec3(1, 0, 0), identityQuat(), Vec3(-1, 1, 1))
                          .build();
                  },
                  true, 2.0, 1e-5},
        Primitive{"plane",
                  [] {
                      // An open sheet: its rim edges have no neighbour, and the two volume numbers
                      // are not read.
                      return MeshBuilder::plane({4, 2}, 4, 2);
                  },
                  false, 0.0, 0.0}),
    [](const ::testing::TestParamInfo<Primitive>& info) { return std::string(info.param.name); });

TEST(MeshBuilderTest, PlaneFacesUp) {
    const auto plane = MeshBuilder::plane({4, 2}, 2, 1);
    const auto& v = plane->vertices();
    const auto& i = plane->indices();
    for (std::size_t t = 0; t < i.size(); t += 3) {
        const Vec3 face =
            glm::cross(v[i[t + 1]].position - v[i[t]].position, v[i[t + 2]].position - v[i[t]].position);
        EXPECT_GT(face.y, 0.0f);
    }
    EXPECT_EQ(plane->bounds().size(), Vec3(4, 0, 2));
}

TEST(MeshBuilderTest, MergeKeepsSubmeshesAndTintsVertices) {
    auto box = MeshBuilder::box({1, 1, 1});
    const auto prop = MeshBuilder()
                          .add(*box, Vec3(0, 0, 0), identityQuat(), Vec3(1), rgb(1, 0, 0))
                          .nextSubmesh()
                          .add(*box, Vec3(0, 2, 0))
                          .build("prop");
    ASSERT_EQ(prop->submeshCount(), 2);
    // The submesh start counts indices, not triangles or vertices, so the second one begins right
    // after the first box's indices.
    EXPECT_EQ(prop->submeshes()[1].firstIndex, box->indices().size());
    // Vertices keep the order of the add calls: the first belongs to the tinted box, the last to
    // the box added without a tint.
    EXPECT_EQ(prop->vertices().front().color, rgb(1, 0, 0));
    EXPECT_EQ(prop->vertices().back().color, kWhite);
    EXPECT_EQ(prop->bounds().max, Vec3(0.5f, 2.5f, 0.5f));
}

TEST(MeshBuilderTest, BadOutlinesAreRefusedWithAnError) {
    const std::vector<std::vector<Vec2>> outlines = {
        {{0, 0}, {1, 0}},                 // too few points
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, // all in a line
        {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, // crosses itself
    };
    for (const auto& outline : outlines) {
        // Made anew for each outline, so that exactly one line is expected each time.
        LogCapture log;
        EXPECT_EQ(MeshBuilder::extrusion(outline, 1.0f), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    }
}

TEST(MeshTest, InvalidGeometryIsRefusedAndTheOldGeometryKept) {
    auto mesh = MeshBuilder::box({1, 1, 1});
    const std::uint64_t version = mesh->version();
    LogCapture log;
    EXPECT_FALSE(mesh->setGeometry({Mesh::Vertex{}}, {0, 0, 1}));           // index past the vertices
    EXPECT_FALSE(mesh->setGeometry({Mesh::Vertex{}}, {0, 0}));              // not whole triangles
    EXPECT_FALSE(mesh->setGeometry({Mesh::Vertex{}}, {0, 0, 0}, {{0, 6}})); // submesh past the end
    // Counted before the create call below, so only the three refused setGeometry calls are
    // included.
    EXPECT_EQ(log.lines().size(), 3u);
    // Six faces of two triangles each: the box is still the one built at the start.
    EXPECT_EQ(mesh->triangleCount(), 12);
    EXPECT_EQ(mesh->version(), version);
    EXPECT_EQ(Mesh::create({}, {0, 1, 2}), nullptr);
}

} // namespace
