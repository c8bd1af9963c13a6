#pragma once

#include "platform/math/Math.h"
#include "platform/render/Color.h"
#include "platform/render/GpuResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Triangle geometry on the CPU: interleaved vertices, 32-bit indices split into submeshes (one
// material each) and bounds. Meshes are shared between renderers through std::shared_ptr; the
// renderer uploads a mesh on first use and again after each change (see version()).
class Mesh {
public:
    struct Vertex {
        Vec3 position{0.0f};
        Vec3 normal{0.0f, 1.0f, 0.0f};
        Vec2 uv{0.0f};
        Color color{1.0f}; // multiplies the material's colour, so one material can serve a multicoloured prop
    };
    // A run of the index list drawn with one material.
    struct SubMesh {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };
    // Axis-aligned box around every vertex, in the mesh's own space.
    struct Bounds {
        Vec3 min{0.0f};
        Vec3 max{0.0f};
        // The middle, the full size and the half size of the box.
        Vec3 center() const { return (min + max) * 0.5f; }
        Vec3 size() const { return max - min; }
        Vec3 extents() const { return (max - min) * 0.5f; }
    };

    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // A mesh with this geometry, or null with an error logged when the indices are not whole
    // triangles of these vertices or a submesh lies outside them. No submeshes means one over all.
    static std::shared_ptr<Mesh> create(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
                                        std::vector<SubMesh> submeshes = {}, std::string name = {});

    // Replaces the geometry; on invalid input logs an error, keeps the old geometry and returns false.
    bool setGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
                     std::vector<SubMesh> submeshes = {});
    // Recomputes smooth vertex normals from the triangles, each face weighted by its area.
    void recalculateNormals();
    // Sets every vertex colour (props built from one tinted part).
    void setVertexColor(const Color& color);

    // A label for logs and tools.
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    // The geometry as given; change it through setGeometry so that the renderer notices.
    const std::vector<Vertex>& vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& indices() const { return m_indices; }
    const std::vector<SubMesh>& submeshes() const { return m_submeshes; }
    // Counts; an empty mesh has no triangles and draws nothing.
    int submeshCount() const { return static_cast<int>(m_submeshes.size()); }
    int vertexCount() const { return static_cast<int>(m_vertices.size()); }
    int triangleCount() const { return static_cast<int>(m_indices.size() / 3); }
    bool empty() const { return m_indices.empty(); }
    // The box around every vertex, kept up to date with the geometry.
    const Bounds& bounds() const { return m_bounds; }
    // Increases with every change of the geometry; the renderer re-uploads when it differs.
    std::uint64_t version() const { return m_version; }

    // The GL objects a renderer cached for this mesh (null until it is first drawn); the renderer
    // replaces them, the mesh only drops them.
    GpuResource* gpuResource() const { return m_gpu.get(); }
    void setGpuResource(std::unique_ptr<GpuResource> resource) const;

private:
    void changed();

    std::string m_name;
    std::vector<Vertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<SubMesh> m_submeshes;
    Bounds m_bounds;
    std::uint64_t m_version = 0;
    mutable std::unique_ptr<GpuResource> m_gpu;
};

} // namespace engine
