/*
 * Holds the mesh and materials of one drawable object and keeps it registered with the current
 * RenderWorld from enable to disable.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderWorld.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : m_mesh(std::move(mesh)) {
    setSharedMaterial(std::move(material));
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return m_materials.empty() ? nullptr : m_materials.front();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    m_materials.clear();
    // Null leaves the list empty instead of storing a null entry.
    if (material) {
        m_materials.push_back(std::move(material));
    }
}

const Material* MeshRenderer::materialFor(int index) const {
    if (m_materials.empty()) {
        return nullptr;
    }
    // Clamped at both ends: with two materials, index 5 gives the second and -1 the first. The
    // empty check must come first, because size() - 1 would wrap around.
    const auto at = std::min(static_cast<std::size_t>(std::max(index, 0)), m_materials.size() - 1);
    return m_materials[at].get();
}

void MeshRenderer::OnEnable() {
    RenderWorld::current().add(*this);
}

void MeshRenderer::OnDisable() {
    RenderWorld::current().remove(*this);
}

} // namespace engine
