/*
 * Generates primitive solids, planes and extruded outlines as vertex and index lists, and merges
 * existing meshes into one. The shape functions fill a local builder through vertex, triangle and
 * quad and finish with build, which hands copies to Mesh::create for checking. Capsules, cylinders
 * and cones are laid out along Y first and turned by orient at the end. Triangles share one
 * winding rule: for corners a, b, c, cross(b - a, c - a) points out of the surface, so changing a
 * corner order flips the face.
 */
#include "platform/render/MeshBuilder.h"

#include "platform/log/Log.h"
#include "platform/math/Polygon.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * kPi;

// Three unit axes of a box face: across (u), up (v) and out (n), with cross(u, v) == n so that the
// corners (-u-v, +u-v, +u+v, -u+v) run counter-clockwise seen from outside.
struct Face {
    Vec3 u;
    Vec3 v;
    Vec3 n;
};
const Face kBoxFaces[6] = {
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
};

// Reads the extent along an axis whatever the axis's sign: for half sizes (1, 2, 3) and axis (0,
// 0, -1) it gives 3.
float component(const Vec3& v, const Vec3& axis) {
    return std::abs(glm::dot(v, axis));
}

// A point on a circle around Y. The angle runs clockwise seen from above so that "next angle" and
// "lower ring" span counter-clockwise quads seen from outside.
Vec3 around(float angle) {
    return Vec3(std::cos(angle), 0.0f, -std::sin(angle));
}

// The outline without repeated and collinear points, counter-clockwise.
std::vector<Vec2> cleanOutline(const std::vector<Vec2>& outline) {
    std::vector<Vec2> points;
    for (const Vec2& p : outline) {
        if (points.empty() || glm::distance(points.back(), p) > 1e-6f) {
            points.push_back(p);
        }
    }
    // An outline that repeats its first point at the end would otherwise get a closing edge of
    // zero length, which has no direction to take a normal from.
    while (points.size() > 1 && glm::distance(points.front(), points.back()) <= 1e-6f) {
        points.pop_back();
    }
    bool removed = true;
    // Removing a point gives its neighbours a new corner, so the scan starts over after each
    // removal. In (0,0), (1,0), (2,0), (2,2), (0,2) the point (1,0) goes because its cross product
    // is 0, and four corners remain. Points all in a line shrink to fewer than three, which
    // extrusion rejects.
    while (removed && points.size() >= 3) {
        removed = false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vec2& prev = points[(i + points.size() - 1) % points.size()];
            const Vec2& next = points[(i + 1) % points.size()];
            if (std::abs(cross2(points[i] - prev, next - points[i])) <= 1e-9f) {
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
    }
    // Ear clipping and the outward edge normals in extrusion both rely on counter-clockwise order,
    // so a clockwise outline is reversed.
    if (points.size() >= 3 && signedArea(points) < 0.0f) {
        std::reverse(points.begin(), points.end());
    }
    return points;
}

// Each segment must have the other's ends strictly on opposite sides. For (0,0)-(2,2) against
// (0,2)-(2,0) the four products are 4, -4, -4 and 4, so they cross; a product of 0, an end lying
// on the other's line, does not count.
bool segmentsCross(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
    const float d1 = cross2(b - a, c - a), d2 = cross2(b - a, d - a);
    const float d3 = cross2(d - c, a - c), d4 = cross2(d - c, b - c);
    return ((d1 > 0.0f) != (d2 > 0.0f)) && ((d3 > 0.0f) != (d4 > 0.0f)) && d1 != 0.0f && d2 != 0.0f &&
           d3 != 0.0f && d4 != 0.0f;
}

// True when two edges that do not share a corner cross: such an outline has no inside to fill.
bool crossesItself(const std::vector<Vec2>& polygon) {
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) {
                continue; // neighbours through the closing edge
            }
            if (segmentsCross(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n])) {
                return true;
            }
        }
    }
    return false;
}

// For a counter-clockwise triangle. Points on an edge or corner count as inside, so a corner that
// merely touches a candidate ear blocks it.
bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return cross2(b - a, p - a) >= 0.0f && cross2(c - b, p - b) >= 0.0f && cross2(a - c, p - c) >= 0.0f;
}

// Ear clipping of a simple counter-clockwise polygon; false when it is not simple.
bool triangulate(const std::vector<Vec2>& polygon, std::vector<std::uint32_t>& triangles) {
    // Holds the corners not yet clipped, as indices into `polygon`, so the triangles keep the
    // original numbering. The polygon needs at least three corners, because the last three are
    // read without a check. A unit square starting at the origin gives (3, 0, 1), then (1, 2, 3).
    std::vector<std::uint32_t> left(polygon.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = static_cast<std::uint32_t>(i);
    }
    while (left.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size() && !clipped; ++i) {
            const std::uint32_t ia = left[(i + left.size() - 1) % left.size()];
            const std::uint32_t ib = left[i];
            const std::uint32_t ic = left[(i + 1) % left.size()];
            const Vec2 &a = polygon[ia], &b = polygon[ib], &c = polygon[ic];
            if (cross2(b - a, c - b) <= 0.0f) {
                continue; // a reflex corner is never an ear
            }
            bool empty = true;
            for (std::uint32_t other : left) {
                if (other != ia && other != ib && other != ic && insideTriangle(polygon[other], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (empty) {
                triangles.insert(triangles.end(), {ia, ib, ic});
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
            }
        }
        // A whole pass without an ear means no further progress; returning here prevents an
        // endless loop. `triangles` may already hold some ears, so the caller must discard it.
        if (!clipped) {
            return false;
        }
    }
    triangles.insert(triangles.end(), {left[0], left[1], left[2]});
    return true;
}

} // namespace

// Appends without looking for an equal vertex and returns the new index, so corners stay split
// wherever a shape needs different normals or uvs. The normal may have any length but zero, and
// the colour stays at its default.
std::uint32_t MeshBuilder::vertex(const Vec3& position, const Vec3& normal, const Vec2& uv) {
    Mesh::Vertex v;
    v.position = position;
    v.normal = glm::normalize(normal);
    v.uv = uv;
    m_vertices.push_back(v);
    return static_cast<std::uint32_t>(m_vertices.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m_indices.insert(m_indices.end(), {a, b, c});
}

void MeshBuilder::quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

// Turns everything added so far, so it has to run after the last vertex. A rotation keeps the
// normals at unit length and the winding unchanged, so the indices stay as they are.
void MeshBuilder::orient(Axis axis) {
    if (axis == Axis::Y) {
        return;
    }
    const Quat turn = glm::rotation(kUp, axis == Axis::X ? kRight : kForward);
    for (Mesh::Vertex& v : m_vertices) {
        v.position = turn * v.position;
        v.normal = turn * v.normal;
    }
}

std::shared_ptr<Mesh> MeshBuilder::box(const Vec3& size) {
    MeshBuilder b;
    const Vec3 half = glm::abs(size) * 0.5f;
    // Each face gets four vertices of its own, 24 in all, so the normals stay flat up to the
    // edges. For size (2, 4, 6) the +X face has c = (1, 0, 0), u = (0, 0, -3) and v = (0, 2, 0),
    // and its first corner is (1, -2, 3).
    for (const Face& face : kBoxFaces) {
        const Vec3 u = face.u * component(half, face.u);
        const Vec3 v = face.v * component(half, face.v);
        const Vec3 c = face.n * component(half, face.n);
        const std::uint32_t i0 = b.vertex(c - u - v, face.n, {0, 0});
        const std::uint32_t i1 = b.vertex(c + u - v, face.n, {1, 0});
        const std::uint32_t i2 = b.vertex(c + u + v, face.n, {1, 1});
        const std::uint32_t i3 = b.vertex(c - u + v, face.n, {0, 1});
        b.quad(i0, i1, i2, i3);
    }
    return b.build("box");
}

std::shared_ptr<Mesh> MeshBuilder::bevelledBox(const Vec3& size, float bevel, int bevelSegments) {
    const Vec3 half = glm::abs(size) * 0.5f;
    const float smallest = std::min({half.x, half.y, half.z});
    // Below half the smallest side so that every face keeps a flat middle band.
    bevel = std::min(bevel, smallest * 0.98f);
    // A zero or negative bevel, or a box with a side near zero, falls back to sharp edges. Past
    // this point the half sizes are positive, which the uv divisions below need.
    if (bevel <= 1e-5f) {
        return box(size);
    }
    const int segments = std::max(1, bevelSegments);
    // Offsets into the rounding chosen so that its normals turn by equal angles.
    std::vector<float> roundOffsets;
    roundOffsets.push_back(0.0f);
    // Each face rounds only its own 45 degrees of an edge. With a bevel of 0.2 and two segments,
    // the middle angle is 22.5 degrees and its offset is 0.2 - 0.2 * 0.414 = 0.117.
    for (int k = 1; k < segments; ++k) {
        const float angle = (kPi / 4.0f) * (1.0f - static_cast<float>(k) / static_cast<float>(segments));
        roundOffsets.push_back(bevel - bevel * std::tan(angle));
    }
    roundOffsets.push_back(bevel);
    // Grid lines across a face of half size h, ascending from -h to h: close together in the two
    // roundings, with one wide flat band between. For h = 1 and the offsets 0, 0.117 and 0.2 they
    // are -1, -0.883, -0.8, 0.8, 0.883 and 1.
    auto coordinates = [&](float h) {
        std::vector<float> values;
        for (float d : roundOffsets) {
            values.push_back(-h + d);
        }
        for (auto it = roundOffsets.rbegin(); it != roundOffsets.rend(); ++it) {
            values.push_back(h - *it);
        }
        return values;
    };
    const Vec3 inner = half - Vec3(bevel);

    MeshBuilder b;
    for (const Face& face : kBoxFaces) {
        const float hu = component(half, face.u);
        const float hv = component(half, face.v);
        const Vec3 onFace = face.n * component(half, face.n);
        const std::vector<float> us = coordinates(hu);
        const std::vector<float> vs = coordinates(hv);
        const auto first = static_cast<std::uint32_t>(b.m_vertices.size());
        for (float cv : vs) {
            for (float cu : us) {
                // Push the point on the sharp box onto the rounded one: nearest point of the inner
                // box plus the bevel radius toward the sharp point.
                const Vec3 sharp = onFace + face.u * cu + face.v * cv;
                // On the flat band only the face's own axis is clamped, so the normal is the
                // face's. At an edge, (1, 1, 0) with inner 0.8 has core (0.8, 0.8, 0) and moves to
                // about (0.941, 0.941, 0); the neighbouring face works out the same point and
                // normal, so the shading runs on across the seam.
                const Vec3 core = glm::clamp(sharp, -inner, inner);
                const Vec3 normal = glm::normalize(sharp - core);
                b.vertex(core + normal * bevel, normal, {(cu + hu) / (2.0f * hu), (cv + hv) / (2.0f * hv)});
            }
        }
        const auto row = static_cast<std::uint32_t>(us.size());
        for (std::uint32_t j = 0; j + 1 < vs.size(); ++j) {
            for (std::uint32_t i = 0; i + 1 < row; ++i) {
                const std::uint32_t at = first + j * row + i;
                b.quad(at, at + 1, at + row + 1, at + row);
            }
        }
    }
    return b.build("bevelledBox");
}

std::shared_ptr<Mesh> MeshBuilder::sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    radius = std::abs(radius);
    MeshBuilder b;
    for (int i = 0; i <= rings; ++i) {
        const float theta = kPi * static_cast<float>(i) / static_cast<float>(rings);
        // The last column repeats the first one's positions with u = 1 instead of 0; sharing one
        // column would squeeze the whole texture backwards into the last segment.
        for (int j = 0; j <= segments; ++j) {
            const float phi = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
            const Vec3 normal = around(phi) * std::sin(theta) + kUp * std::cos(theta);
            b.vertex(normal * radius, normal,
                     {static_cast<float>(j) / static_cast<float>(segments),
                      1.0f - static_cast<float>(i) / static_cast<float>(rings)});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(rings); ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            const std::uint32_t a = i * row + j, d = a + 1, bl = a + row, c = bl + 1;
            // At the poles one corner pair collapses into a point: keep only the real triangle.
            if (i != 0) {
                b.triangle(a, c, d);
            }
            if (i + 1 != static_cast<std::uint32_t>(rings)) {
                b.triangle(a, bl, c);
            }
        }
    }
    return b.build("sphere");
}

std::shared_ptr<Mesh> MeshBuilder::capsule(float radius, float height, Axis axis, int segments,
                                           int capRings) {
    radius = std::abs(radius);
    // `height` is the full length with both caps: radius 0.5 and height 2 leave a straight part of
    // 1.
    const float middle = std::max(0.0f, std::abs(height) - 2.0f * radius);
    // Without a straight part the two equator rows would coincide and make triangles of no area,
    // so a sphere stands in. It is twice the radius tall even when less was asked for.
    if (middle <= 1e-5f) {
        auto ball = sphere(radius, segments, 2 * std::max(1, capRings));
        MeshBuilder b;
        b.add(*ball);
        b.orient(axis);
        return b.build("capsule");
    }
    segments = std::max(3, segments);
    capRings = std::max(1, capRings);
    MeshBuilder b;
    // Rows from the top pole to the bottom one; the two equator rows are apart by the straight part.
    const int rows = 2 * capRings + 2;
    const float length = middle + 2.0f * radius;
    for (int i = 0; i < rows; ++i) {
        // With two cap rings there are six rows: 0 to 2 form the top cap and 3 to 5 the bottom
        // one. Subtracting 1 for the bottom puts rows 2 and 3 both at 90 degrees, and the band
        // between them is the straight wall.
        const bool top = i <= capRings;
        const int step = top ? i : i - 1;
        const float theta = kPi * 0.5f * static_cast<float>(step) / static_cast<float>(capRings);
        const float shift = top ? middle * 0.5f : -middle * 0.5f;
        for (int j = 0; j <= segments; ++j) {
            const float phi = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
            const Vec3 normal = around(phi) * std::sin(theta) + kUp * std::cos(theta);
            const Vec3 position = normal * radius + kUp * shift;
            b.vertex(position, normal,
                     {static_cast<float>(j) / static_cast<float>(segments), 0.5f + position.y / length});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i + 1 < static_cast<std::uint32_t>(rows); ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            const std::uint32_t a = i * row + j, d = a + 1, bl = a + row, c = bl + 1;
            if (i != 0) {
                b.triangle(a, c, d);
            }
            if (i + 2 != static_cast<std::uint32_t>(rows)) {
                b.triangle(a, bl, c);
            }
        }
    }
    b.orient(axis);
    return b.build("capsule");
}

std::shared_ptr<Mesh> MeshBuilder::cylinder(float radius, float height, Axis axis, int segments) {
    segments = std::max(3, segments);
    radius = std::abs(radius);
    const float half = std::abs(height) * 0.5f;
    MeshBuilder b;
    const auto side = static_cast<std::uint32_t>(b.m_vertices.size());
    // Each column adds a top vertex and then a bottom one, so column j starts at side + 2 * j and
    // the next column is two further on.
    for (int j = 0; j <= segments; ++j) {
        const float phi = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
        const float u = static_cast<float>(j) / static_cast<float>(segments);
        b.vertex(around(phi) * radius + kUp * half, around(phi), {u, 1.0f});
        b.vertex(around(phi) * radius - kUp * half, around(phi), {u, 0.0f});
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
        const std::uint32_t top = side + 2 * j;
        b.quad(top, top + 1, top + 3, top + 2);
    }
    // The caps repeat the rim positions with vertices of their own, since the rim needs a normal
    // along the axis here and an outward one on the wall. The fans wrap round by modulo because
    // the disc-shaped uvs have no seam.
    for (const float sign : {1.0f, -1.0f}) {
        const Vec3 normal = kUp * sign;
        const std::uint32_t centre = b.vertex(normal * half, normal, {0.5f, 0.5f});
        const auto ring = static_cast<std::uint32_t>(b.m_vertices.size());
        for (int j = 0; j < segments; ++j) {
            const Vec3 dir = around(kTwoPi * static_cast<float>(j) / static_cast<float>(segments));
            b.vertex(dir * radius + normal * half, normal, {0.5f + dir.x * 0.5f, 0.5f - dir.z * 0.5f});
        }
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            const std::uint32_t a = ring + j, next = ring + (j + 1) % static_cast<std::uint32_t>(segments);
            if (sign > 0.0f) {
                b.triangle(centre, a, next);
            } else {
                b.triangle(centre, next, a);
            }
        }
    }
    b.orient(axis);
    return b.build("cylinder");
}

std::shared_ptr<Mesh> MeshBuilder::cone(float radius, float height, Axis axis, int segments) {
    segments = std::max(3, segments);
    radius = std::abs(radius);
    height = std::abs(height);
    const float half = height * 0.5f;
    MeshBuilder b;
    // Perpendicular to the slope, which drops by `height` while going out by `radius`: for radius
    // 3 and height 4 the normal is 0.8 out and 0.6 up, and its dot product with the slope (3, -4)
    // is 0.
    auto slopeNormal = [&](float phi) { return glm::normalize(around(phi) * height + kUp * radius); };
    for (int j = 0; j < segments; ++j) {
        const float phi0 = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
        const float phi1 = kTwoPi * static_cast<float>(j + 1) / static_cast<float>(segments);
        const float u0 = static_cast<float>(j) / static_cast<float>(segments);
        const float u1 = static_cast<float>(j + 1) / static_cast<float>(segments);
        // The tip gets one vertex per side facet, its normal halfway, so the shading stays smooth.
        const std::uint32_t tip =
            b.vertex(kUp * half, slopeNormal((phi0 + phi1) * 0.5f), {(u0 + u1) * 0.5f, 1.0f});
        const std::uint32_t a = b.vertex(around(phi0) * radius - kUp * half, slopeNormal(phi0), {u0, 0.0f});
        const std::uint32_t c = b.vertex(around(phi1) * radius - kUp * half, slopeNormal(phi1), {u1, 0.0f});
        b.triangle(tip, a, c);
    }
    const std::uint32_t centre = b.vertex(-kUp * half, -kUp, {0.5f, 0.5f});
    const auto ring = static_cast<std::uint32_t>(b.m_vertices.size());
    for (int j = 0; j < segments; ++j) {
        const Vec3 dir = around(kTwoPi * static_cast<float>(j) / static_cast<float>(segments));
        b.vertex(dir * radius - kUp * half, -kUp, {0.5f + dir.x * 0.5f, 0.5f - dir.z * 0.5f});
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
        b.triangle(centre, ring + (j + 1) % static_cast<std::uint32_t>(segments), ring + j);
    }
    b.orient(axis);
    return b.build("cone");
}

std::shared_ptr<Mesh> MeshBuilder::torus(float majorRadius, float minorRadius, int segments, int sides) {
    segments = std::max(3, segments);
    sides = std::max(3, sides);
    majorRadius = std::abs(majorRadius);
    // A tube as thick as the ring's radius would reach the centre and close the hole, so it is
    // kept just below that.
    minorRadius = std::min(std::abs(minorRadius), majorRadius * 0.999f);
    MeshBuilder b;
    for (int i = 0; i <= sides; ++i) {
        // Round the tube downward from the outer equator, matching the winding of the sphere's rows.
        const float psi = -kTwoPi * static_cast<float>(i) / static_cast<float>(sides);
        for (int j = 0; j <= segments; ++j) {
            const Vec3 out = around(kTwoPi * static_cast<float>(j) / static_cast<float>(segments));
            const Vec3 normal = out * std::cos(psi) + kUp * std::sin(psi);
            b.vertex(out * majorRadius + normal * minorRadius, normal,
                     {static_cast<float>(j) / static_cast<float>(segments),
                      static_cast<float>(i) / static_cast<float>(sides)});
        }
    }
    // Rows and columns both end with a repeat of their first vertices for the uv seams, and
    // without poles every cell is a full quad.
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(sides); ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            const std::uint32_t a = i * row + j;
            b.quad(a, a + row, a + row + 1, a + 1);
        }
    }
    return b.build("torus");
}

std::shared_ptr<Mesh> MeshBuilder::plane(const Vec2& size, int cellsX, int cellsZ) {
    cellsX = std::max(1, cellsX);
    cellsZ = std::max(1, cellsZ);
    const Face& face = kBoxFaces[2]; // +Y
    // `size.y` is the extent along Z. Since v points to -Z, t = 0 lies on the +Z side.
    const Vec3 u = face.u * std::abs(size.x) * 0.5f;
    const Vec3 v = face.v * std::abs(size.y) * 0.5f;
    MeshBuilder b;
    for (int j = 0; j <= cellsZ; ++j) {
        for (int i = 0; i <= cellsX; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(cellsX);
            const float t = static_cast<float>(j) / static_cast<float>(cellsZ);
            b.vertex(u * (2.0f * s - 1.0f) + v * (2.0f * t - 1.0f), face.n, {s, t});
        }
    }
    const auto row = static_cast<std::uint32_t>(cellsX + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(cellsZ); ++j) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(cellsX); ++i) {
            const std::uint32_t at = j * row + i;
            b.quad(at, at + 1, at + row + 1, at + row);
        }
    }
    return b.build("plane");
}

std::shared_ptr<Mesh> MeshBuilder::extrusion(const std::vector<Vec2>& outline, float depth,
                                             float smoothAngleDegrees) {
    const std::vector<Vec2> points = cleanOutline(outline);
    if (points.size() < 3) {
        Log::error("MeshBuilder::extrusion: the outline needs at least three points that are not in a line");
        return nullptr;
    }
    std::vector<std::uint32_t> capTriangles;
    // The crossing test comes first, so triangulate runs only on outlines that pass it; it may
    // still refuse one.
    if (crossesItself(points) || !triangulate(points, capTriangles)) {
        Log::error("MeshBuilder::extrusion: the outline crosses itself and cannot be filled");
        return nullptr;
    }
    const float half = std::abs(depth) * 0.5f;
    Vec2 low = points.front(), high = points.front();
    for (const Vec2& p : points) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const Vec2 span = glm::max(high - low, Vec2(1e-6f));

    MeshBuilder b;
    for (const float sign : {1.0f, -1.0f}) {
        const auto first = static_cast<std::uint32_t>(b.m_vertices.size());
        for (const Vec2& p : points) {
            b.vertex(Vec3(p, half * sign), kForward * sign, (p - low) / span);
        }
        for (std::size_t t = 0; t < capTriangles.size(); t += 3) {
            // Both caps use the same triangles; the one at -Z reverses them so that it faces the
            // other way.
            if (sign > 0.0f) {
                b.triangle(first + capTriangles[t], first + capTriangles[t + 1], first + capTriangles[t + 2]);
            } else {
                b.triangle(first + capTriangles[t], first + capTriangles[t + 2], first + capTriangles[t + 1]);
            }
        }
    }

    const std::size_t n = points.size();
    std::vector<Vec3> edgeNormals(n);
    float perimeter = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 along = points[(i + 1) % n] - points[i];
        edgeNormals[i] = glm::normalize(Vec3(along.y, -along.x, 0.0f)); // the outside of a CCW outline
        perimeter += glm::length(along);
    }
    // Compared as cosines: a limit of 30 degrees gives 0.866, so the corners of a square (dot
    // product 0) stay hard while a regular 24-sided outline (15 degrees, 0.966) is smoothed.
    const float smoothCos = std::cos(smoothAngleDegrees * kDegToRad);
    // The normal of edge `edge` at its corner `corner`: shared with the neighbour when they meet softly.
    auto cornerNormal = [&](std::size_t edge, std::size_t neighbour) {
        if (glm::dot(edgeNormals[edge], edgeNormals[neighbour]) >= smoothCos) {
            return glm::normalize(edgeNormals[edge] + edgeNormals[neighbour]);
        }
        return edgeNormals[edge];
    };
    float walked = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t next = (i + 1) % n;
        const float length = glm::distance(points[i], points[next]);
        // u follows the length walked, so a texture spreads evenly over long and short edges: a 3
        // by 1 rectangle has perimeter 8, and a first edge of 3 covers 0 to 0.375.
        const float u0 = walked / perimeter, u1 = (walked + length) / perimeter;
        walked += length;
        const Vec3 n0 = cornerNormal(i, (i + n - 1) % n);
        const Vec3 n1 = cornerNormal(i, next);
        // Four vertices per edge, shared with no other edge, let neighbours keep different normals
        // at a hard corner.
        const std::uint32_t a = b.vertex(Vec3(points[i], half), n0, {u0, 1.0f});
        const std::uint32_t bl = b.vertex(Vec3(points[i], -half), n0, {u0, 0.0f});
        const std::uint32_t c = b.vertex(Vec3(points[next], -half), n1, {u1, 0.0f});
        const std::uint32_t d = b.vertex(Vec3(points[next], half), n1, {u1, 1.0f});
        b.quad(a, bl, c, d);
    }
    return b.build("extrusion");
}

MeshBuilder& MeshBuilder::add(const Mesh& mesh, const Mat4& transform, const Color& tint) {
    // Taken before any vertex is appended, because the mesh's index 0 lands here. Its submesh
    // split is not carried over: its triangles all join the builder's current submesh.
    const auto offset = static_cast<std::uint32_t>(m_vertices.size());
    const glm::mat3 linear(transform);
    // Normals need the inverse transpose to stay perpendicular under uneven scaling: scaled by (2,
    // 1, 1), a surface direction (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0) becomes
    // (0.5, 1, 0), whose dot product is again 0.
    const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
    for (const Mesh::Vertex& source : mesh.vertices()) {
        Mesh::Vertex v = source;
        v.position = Vec3(transform * Vec4(source.position, 1.0f));
        const Vec3 normal = normalMatrix * source.normal;
        const float length = glm::length(normal);
        v.normal = length > 1e-12f ? normal / length : source.normal;
        v.color = source.color * tint;
        m_vertices.push_back(v);
    }
    // A mirror turns the triangles inside out unless their order is reversed too.
    const bool mirrored = glm::determinant(linear) < 0.0f;
    const std::vector<std::uint32_t>& indices = mesh.indices();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (mirrored) {
            triangle(offset + indices[i], offset + indices[i + 2], offset + indices[i + 1]);
        } else {
            triangle(offset + indices[i], offset + indices[i + 1], offset + indices[i + 2]);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::add(const Mesh& mesh, const Vec3& position, const Quat& rotation, const Vec3& scale,
                              const Color& tint) {
    // Applied right to left: scale, then rotation, then position, so the scaling acts along the
    // mesh's own axes.
    const Mat4 transform =
        glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
    return add(mesh, transform, tint);
}

MeshBuilder& MeshBuilder::nextSubmesh() {
    // Does nothing while the current submesh has no triangles, so repeated calls add no empty
    // ones. The list of starts must hold at least one entry for back().
    if (m_submeshStarts.back() != m_indices.size()) {
        m_submeshStarts.push_back(static_cast<std::uint32_t>(m_indices.size()));
    }
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::build(std::string name) const {
    std::vector<Mesh::SubMesh> submeshes;
    for (std::size_t i = 0; i < m_submeshStarts.size(); ++i) {
        const std::uint32_t start = m_submeshStarts[i];
        const auto end = i + 1 < m_submeshStarts.size() ? m_submeshStarts[i + 1]
                                                        : static_cast<std::uint32_t>(m_indices.size());
        // Drops a last submesh that was opened but not filled: starts 0 and 36 with 36 indices
        // give one run, with 60 indices the runs (0, 36) and (36, 24). A builder without triangles
        // still yields one empty run.
        if (end > start || submeshes.empty()) {
            submeshes.push_back({start, end - start});
        }
    }
    // The lists are copied, so the builder can be extended and built again.
    auto mesh = Mesh::create(m_vertices, m_indices, std::move(submeshes), std::move(name));
    // Wrong indices given to triangle come to light here: create logs them and returns null, which
    // is replaced by an unnamed empty mesh, so callers of build never get null.
    return mesh ? mesh : std::make_shared<Mesh>();
}

} // namespace engine
