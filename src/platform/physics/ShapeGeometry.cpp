/*
 * Builds triangle meshes for boxes and capsules and finds the nearest surface point on such a
 * mesh. The append functions add to the caller's vertex and index lists, offsetting new indices by
 * the vertices already there, so several shapes can share one pair of lists. The mesh query reads
 * the same layout, three indices to a triangle, and keeps the best result of the single-triangle
 * query. No state is held between calls.
 */
#include "platform/physics/ShapeGeometry.h"

#include <limits>

namespace engine::shape_geometry {

// Each face gets four vertices of its own, so a box adds 24 vertices and 36 indices, centred on
// the origin.
void appendBox(const Vec3& half, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {1.0f, -1.0f}) {
            // u × v points out of the face, so the corners below run counter-clockwise from outside.
            Vec3 normal(0.0f);
            normal[axis] = side;
            Vec3 u(0.0f);
            Vec3 v(0.0f);
            u[(axis + 1) % 3] = 1.0f;
            v[(axis + 2) % 3] = 1.0f;
            if (side < 0.0f) {
                std::swap(u, v);
            }
            const Vec3 center = normal * half;
            const Vec3 du = u * half;
            const Vec3 dv = v * half;
            // Must be read before the corners are pushed, as it is the index of the first of them.
            const int base = static_cast<int>(vertices.size());
            vertices.push_back(center - du - dv);
            vertices.push_back(center + du - dv);
            vertices.push_back(center + du + dv);
            vertices.push_back(center - du + dv);
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
}

// The vertices lie on the true capsule and the flat triangles between them run slightly inside it.
// A `halfSegment` of 0 gives a sphere.
void appendCapsule(float radius, float halfSegment, int axis, std::vector<Vec3>& vertices,
                   std::vector<int>& indices) {
    constexpr int kSlices = 8;
    constexpr int kCapRings = 3;
    // Built along Y, then mapped with a cyclic swap of the axes, which keeps the winding.
    auto place = [axis](float x, float y, float z) {
        switch (axis) {
        case 0:
            return Vec3(y, z, x);
        case 2:
            return Vec3(z, x, y);
        default:
            return Vec3(x, y, z);
        }
    };
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(place(0.0f, halfSegment + radius, 0.0f));
    // Rings from the top cap's first ring down to the bottom cap's last; equators appear in both caps.
    std::vector<std::pair<float, float>> rings; // (height, ring radius)
    // The angle is measured from the pole in steps of 30°. With radius 1 and halfSegment 2 the
    // rings sit at heights 2.87, 2.5 and 2, with radii 0.5, 0.87 and 1.
    for (int k = 1; k <= kCapRings; ++k) {
        const float angle = (kPi * 0.5f) * static_cast<float>(k) / kCapRings;
        rings.emplace_back(halfSegment + radius * std::cos(angle), radius * std::sin(angle));
    }
    // A sphere's two equators coincide; it keeps one.
    for (int k = halfSegment > 0.0f ? kCapRings : kCapRings - 1; k >= 1; --k) {
        const float angle = (kPi * 0.5f) * static_cast<float>(k) / kCapRings;
        rings.emplace_back(-halfSegment - radius * std::cos(angle), radius * std::sin(angle));
    }
    for (const auto& [height, ringRadius] : rings) {
        for (int j = 0; j < kSlices; ++j) {
            const float theta = 2.0f * kPi * static_cast<float>(j) / kSlices;
            vertices.push_back(place(ringRadius * std::cos(theta), height, ringRadius * std::sin(theta)));
        }
    }
    const int bottomPole = static_cast<int>(vertices.size());
    vertices.push_back(place(0.0f, -halfSegment - radius, 0.0f));

    // The modulo joins the last slice back to the first: slice 8 is vertex 0 of the ring. The
    // extra 1 skips the top pole.
    auto ringVertex = [&](int ring, int slice) { return base + 1 + ring * kSlices + (slice % kSlices); };
    // Six rings for a capsule, five for a sphere, which with the poles makes 50 or 42 vertices.
    const int ringCount = static_cast<int>(rings.size());
    for (int j = 0; j < kSlices; ++j) {
        indices.insert(indices.end(), {base, ringVertex(0, j + 1), ringVertex(0, j)});
        for (int ring = 0; ring + 1 < ringCount; ++ring) {
            const int u0 = ringVertex(ring, j);
            const int u1 = ringVertex(ring, j + 1);
            const int l0 = ringVertex(ring + 1, j);
            const int l1 = ringVertex(ring + 1, j + 1);
            indices.insert(indices.end(), {u0, l1, l0, u0, u1, l1});
        }
        indices.insert(indices.end(),
                       {bottomPole, ringVertex(ringCount - 1, j), ringVertex(ringCount - 1, j + 1)});
    }
}

Vec3 closestPointOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    // Voronoi-region walk (Ericson, Real-Time Collision Detection, 5.1.5).
    const Vec3 ab = b - a;
    const Vec3 ac = c - a;
    const Vec3 ap = p - a;
    const float d1 = glm::dot(ab, ap);
    const float d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) {
        return a;
    }
    const Vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp);
    const float d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) {
        return b;
    }
    // `vc`, `vb` and `va` are the unnormalised barycentric weights of c, b and a; one that is zero
    // or less puts p on or beyond the edge opposite that corner.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        // d1 - d3 equals |ab|², so the quotient is the fraction along the edge. For a (0,0,0), b
        // (4,0,0), c (0,4,0) and p (1,-2,0), d1 is 4 and d3 is -12, giving 4/16 and the point
        // (1,0,0).
        return a + ab * (d1 / (d1 - d3));
    }
    const Vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp);
    const float d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) {
        return c;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        return a + ac * (d2 / (d2 - d6));
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    // Here p projects inside the triangle; dividing by the sum makes the weights add up to 1, and
    // a's share is implied.
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Measures to the surface only, so a point inside a closed mesh still gets a point on its skin.
// Without triangles `p` itself comes back, which looks like a distance of zero.
Vec3 closestPointOnMesh(const Vec3& p, const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
    Vec3 best = p;
    float bestDistance = std::numeric_limits<float>::max();
    // Adding to `i` rather than subtracting from the unsigned size avoids a wrap-around on an
    // empty list.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3 candidate = closestPointOnTriangle(p, vertices[indices[i]], vertices[indices[i + 1]],
                                                      vertices[indices[i + 2]]);
        // Squared distances order the same way as real ones, so no root is needed; on a tie the
        // earlier triangle stays.
        const float distance = glm::dot(candidate - p, candidate - p);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

} // namespace engine::shape_geometry
