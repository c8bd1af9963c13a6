/*
 * Checks and stores triangle geometry and derives normals and bounds from it. New geometry passes
 * problemWith before anything is stored, so the stored indices lie within the vertices and
 * recalculateNormals can use them without range checks. The methods that alter vertices or indices
 * end in changed(), which advances the version and rebuilds the bounds; an edit that skipped it
 * would leave both stale.
 */
#include "platform/render/Mesh.h"

#include "platform/log/Log.h"

#include <fmt/format.h>
#include <optional>

namespace engine {
namespace {

// Why the geometry is unusable, or nothing when it is fine.
std::optional<std::string> problemWith(const std::vector<Mesh::Vertex>& vertices,
                                       const std::vector<std::uint32_t>& indices,
                                       const std::vector<Mesh::SubMesh>& submeshes) {
    if (indices.size() % 3 != 0) {
        return fmt::format("{} indices do not make whole triangles", indices.size());
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size()) {
            return fmt::format("index {} at {} is past the {} vertices", indices[i], i, vertices.size());
        }
    }
    for (std::size_t i = 0; i < submeshes.size(); ++i) {
        const Mesh::SubMesh& sub = submeshes[i];
        // Summed in 64 bits because a 32-bit sum can wrap: first 4294967292 with count 6 ends at
        // 4294967298 here, but would come out as 2 and pass the range test.
        const std::uint64_t end = std::uint64_t{sub.firstIndex} + sub.indexCount;
        if (sub.firstIndex % 3 != 0 || sub.indexCount % 3 != 0 || end > indices.size()) {
            return fmt::format(
                "submesh {} (first {}, count {}) is not a run of whole triangles of the {} indices", i,
                sub.firstIndex, sub.indexCount, indices.size());
        }
    }
    return std::nullopt;
}

} // namespace

Mesh::~Mesh() = default;

std::shared_ptr<Mesh> Mesh::create(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
                                   std::vector<SubMesh> submeshes, std::string name) {
    auto mesh = std::make_shared<Mesh>();
    // Named before the geometry is set, so that an error logged by setGeometry carries the name.
    mesh->setName(std::move(name));
    if (!mesh->setGeometry(std::move(vertices), std::move(indices), std::move(submeshes))) {
        return nullptr;
    }
    return mesh;
}

bool Mesh::setGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
                       std::vector<SubMesh> submeshes) {
    if (auto problem = problemWith(vertices, indices, submeshes)) {
        Log::error(fmt::format("Mesh '{}': {}", m_name, *problem));
        return false;
    }
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    m_submeshes = std::move(submeshes);
    if (m_submeshes.empty()) {
        m_submeshes.push_back({0, static_cast<std::uint32_t>(m_indices.size())});
    }
    changed();
    return true;
}

void Mesh::recalculateNormals() {
    // Triangles that share an index are blended; vertices duplicated at one position are summed
    // separately, so a hard edge built that way stays hard.
    for (Vertex& vertex : m_vertices) {
        vertex.normal = Vec3(0.0f);
    }
    for (std::size_t i = 0; i + 2 < m_indices.size(); i += 3) {
        Vertex& a = m_vertices[m_indices[i]];
        Vertex& b = m_vertices[m_indices[i + 1]];
        Vertex& c = m_vertices[m_indices[i + 2]];
        // The unnormalised cross product is twice the area, which gives the weighting for free.
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += face;
        b.normal += face;
        c.normal += face;
    }
    for (Vertex& vertex : m_vertices) {
        const float length = glm::length(vertex.normal);
        // Vertices used by no triangle, or only by triangles without area, have a sum near zero
        // and get straight up instead of a division by zero.
        vertex.normal = length > 1e-12f ? vertex.normal / length : Vec3(0.0f, 1.0f, 0.0f);
    }
    changed();
}

void Mesh::setVertexColor(const Color& color) {
    for (Vertex& vertex : m_vertices) {
        vertex.color = color;
    }
    changed();
}

void Mesh::setGpuResource(std::unique_ptr<GpuResource> resource) const {
    m_gpu = std::move(resource);
}

void Mesh::changed() {
    m_version++;
    if (m_vertices.empty()) {
        m_bounds = {};
        return;
    }
    // Starts from a real vertex: starting from zero would stretch the box to the origin for
    // geometry that lies away from it.
    m_bounds.min = m_bounds.max = m_vertices.front().position;
    for (const Vertex& vertex : m_vertices) {
        m_bounds.min = glm::min(m_bounds.min, vertex.position);
        m_bounds.max = glm::max(m_bounds.max, vertex.position);
    }
}

} // namespace engine
