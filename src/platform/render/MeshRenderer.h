#pragma once

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

namespace engine {

// Draws a shared mesh on its object with one material per submesh (the last material serves the
// submeshes past the end of the list). It is drawn while it is enabled on an active object. Copies
// of the object share the mesh and the materials with the original.
class MeshRenderer final : public Component {
    KA_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    // Draws `mesh` with `material` on every submesh.
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    MeshRenderer(const MeshRenderer& other) = default;

    // The mesh drawn (null draws nothing); other renderers may share it.
    const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }
    // The materials, one per submesh; other renderers may share them.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
        m_materials = std::move(materials);
    }
    // The first material, or null when there is none.
    std::shared_ptr<Material> sharedMaterial() const;
    // Makes `material` the only material.
    void setSharedMaterial(std::shared_ptr<Material> material);
    // The material that draws submesh `index`, or null when there is none.
    const Material* materialFor(int index) const;

    // Whether it darkens what lies behind it from the light / shows shadows falling on it.
    bool castShadows = true;
    bool receiveShadows = true;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> m_mesh;
    std::vector<std::shared_ptr<Material>> m_materials;
};

} // namespace engine
