/*
 * Makes meshes and outlines by reworking the plain shapes of MeshBuilder. A box or slab is built
 * first and then goes through tiled, which replaces its texture coordinates with scaled positions;
 * a rock is a sphere pushed in and out and then cut into facets by faceted. circle and roundedRect
 * return outlines in the form slab takes, without repeating the first point at the end. Calls
 * share no state, and the meshes passed in stay as they are.
 */
#include "content/scenes/ArenaMeshes.h"

#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace ka::content {

using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

// Works per vertex, so a corner shared by faces of different directions gets a single projection;
// hard edges need separate vertices. With `tile` = 2, a top vertex at x = 3, z = 1 gets (1.5,
// 0.5).
std::shared_ptr<Mesh> ArenaMeshes::tiled(const Mesh& mesh, float tile) {
    const float scale = 1.0f / std::max(tile, 1e-3f);
    std::vector<Mesh::Vertex> vertices = mesh.vertices();
    for (Mesh::Vertex& v : vertices) {
        const Vec3 n = glm::abs(v.normal);
        // Ties go to y first and then to x, so a 45 degree bevel beside the top is textured like
        // the top.
        if (n.y >= n.x && n.y >= n.z) {
            v.uv = Vec2(v.position.x, v.position.z) * scale;
        } else if (n.x >= n.z) {
            v.uv = Vec2(v.position.z, v.position.y) * scale;
        } else {
            v.uv = Vec2(v.position.x, v.position.y) * scale;
        }
    }
    // Vertex count and order are unchanged, which keeps the old indices and submeshes valid.
    return Mesh::create(std::move(vertices), mesh.indices(), mesh.submeshes(), mesh.name());
}

std::shared_ptr<Mesh> ArenaMeshes::tiledBox(const Vec3& size, float tile, float bevel) {
    const auto box =
        bevel > 0.0f ? engine::MeshBuilder::bevelledBox(size, bevel) : engine::MeshBuilder::box(size);
    return tiled(*box, tile);
}

std::shared_ptr<Mesh> ArenaMeshes::slab(const std::vector<Vec2>& outline, float height, float tile) {
    // The engine extrudes outlines in XY along Z; laying it down maps outline y to -z, so the
    // outline is mirrored first to come out as given in XZ.
    std::vector<Vec2> mirrored;
    mirrored.reserve(outline.size());
    for (const Vec2& p : outline) {
        mirrored.emplace_back(p.x, -p.y);
    }
    const auto prism = engine::MeshBuilder::extrusion(mirrored, height, 20.0f);
    // Tested before the prism is dereferenced below; the null goes on to the caller.
    if (!prism) {
        return nullptr;
    }
    // The turn applies first and takes (x, y, z) to (x, z, -y); the shift then lowers the prism by
    // half its height. Outline point (2, 3) is mirrored to (2, -3) and ends at z = 3.
    const engine::Mat4 layDown = glm::translate(engine::Mat4(1.0f), Vec3(0.0f, -height * 0.5f, 0.0f)) *
                                 glm::mat4_cast(glm::angleAxis(-0.5f * engine::kPi, engine::kRight));
    return tiled(*engine::MeshBuilder().add(*prism, layDown).build("slab"), tile);
}

std::shared_ptr<Mesh> ArenaMeshes::faceted(const Mesh& mesh) {
    const std::vector<Mesh::Vertex>& source = mesh.vertices();
    const std::vector<std::uint32_t>& indices = mesh.indices();
    std::vector<Mesh::Vertex> vertices;
    std::vector<std::uint32_t> flat;
    vertices.reserve(indices.size());
    flat.reserve(indices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Mesh::Vertex& a = source[indices[i]];
        const Mesh::Vertex& b = source[indices[i + 1]];
        const Mesh::Vertex& c = source[indices[i + 2]];
        const Vec3 normal = glm::cross(b.position - a.position, c.position - a.position);
        const float length = glm::length(normal);
        // The cross product is as long as twice the triangle's area; near zero it has no usable
        // direction to normalise.
        if (length < 1e-9f) {
            continue; // the poles of a sphere collapse to slivers
        }
        for (const Mesh::Vertex* corner : {&a, &b, &c}) {
            Mesh::Vertex v = *corner;
            v.normal = normal / length;
            flat.push_back(static_cast<std::uint32_t>(vertices.size()));
            vertices.push_back(v);
        }
    }
    return Mesh::create(std::move(vertices), std::move(flat), {}, mesh.name());
}

std::shared_ptr<Mesh> ArenaMeshes::rock(const Vec3& size, std::uint32_t seed) {
    // A few plane waves of random direction make a lump that depends only on the point, so the
    // sphere's seam vertices move together and the surface stays closed.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    struct Wave {
        Vec3 direction;
        float phase;
        float amplitude;
    };
    std::vector<Wave> waves;
    for (int i = 0; i < 5; ++i) {
        Vec3 d(unit(random), unit(random), unit(random));
        if (glm::length(d) < 1e-3f) {
            d = engine::kUp;
        }
        // Later waves are finer and weaker. The five amplitudes, 0.14 down to 0.028, add up to
        // about 0.32, so the bump stays between 0.68 and 1.32: the lump cannot turn inside out,
        // but it can reach past `size`.
        waves.push_back({glm::normalize(d) * (2.0f + 1.5f * static_cast<float>(i)), unit(random) * 3.0f,
                         0.14f / (1.0f + static_cast<float>(i))});
    }
    const auto sphere = engine::MeshBuilder::sphere(0.5f, 9, 6);
    std::vector<Mesh::Vertex> vertices = sphere->vertices();
    for (Mesh::Vertex& v : vertices) {
        const Vec3 unitPoint = glm::normalize(v.position);
        float bump = 1.0f;
        for (const Wave& w : waves) {
            bump += w.amplitude * std::sin(glm::dot(unitPoint, w.direction) + w.phase);
        }
        v.position = unitPoint * 0.5f * bump * size;
    }
    const auto lumpy = Mesh::create(std::move(vertices), sphere->indices());
    // The normals are still those of the smooth sphere; faceted derives new ones from the moved
    // corners.
    auto result = faceted(*lumpy);
    result->setName("rock");
    return result;
}

std::vector<Vec2> ArenaMeshes::circle(int count, float radius, float startDegrees) {
    std::vector<Vec2> points;
    for (int i = 0; i < count; ++i) {
        const float angle =
            (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(count)) * engine::kDegToRad;
        points.emplace_back(std::cos(angle) * radius, std::sin(angle) * radius);
    }
    return points;
}

std::vector<Vec2> ArenaMeshes::roundedRect(float width, float depth, float radius, int cornerSegments) {
    // Staying a millimetre under half the shorter side leaves a short straight edge between
    // neighbouring arcs.
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(width, depth) - 1e-3f);
    const Vec2 half(width * 0.5f - r, depth * 0.5f - r);
    // Corner n sweeps from 90n to 90n + 90 degrees, so the centres must keep this order or the
    // outline crosses itself. A 4 x 2 rectangle with radius 0.5 has its first centre at (1.5, 0.5)
    // and starts at (2, 0.5).
    const Vec2 centres[4] = {{half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}, {half.x, -half.y}};
    std::vector<Vec2> points;
    for (int corner = 0; corner < 4; ++corner) {
        for (int s = 0; s <= cornerSegments; ++s) {
            const float angle = (90.0f * static_cast<float>(corner) +
                                 90.0f * static_cast<float>(s) / static_cast<float>(cornerSegments)) *
                                engine::kDegToRad;
            points.push_back(centres[corner] + Vec2(std::cos(angle), std::sin(angle)) * r);
        }
    }
    return points;
}

std::vector<Vec3> ArenaMeshes::points(const Mesh& mesh) {
    std::vector<Vec3> result;
    result.reserve(mesh.vertices().size());
    for (const Mesh::Vertex& v : mesh.vertices()) {
        result.push_back(v.position);
    }
    return result;
}

} // namespace ka::content
