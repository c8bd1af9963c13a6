#pragma once

#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class RenderWorld;
class Transform;

// Tells where an object is drawn this frame when that differs from its transform (interpolated
// physics poses): true with the world position and rotation filled in, false to use the transform.
using PoseProvider = std::function<bool(const GameObject& object, Vec3& position, Quat& rotation)>;

// What one frame draws, worked out on the CPU: the renderers in view and the shadow casters in the
// light's volume, each submesh with its material and world matrix, sorted so that equal mesh and
// material pairs follow each other (and can be drawn together), transparent ones farthest first.
class DrawList {
public:
    struct Item {
        const Mesh* mesh = nullptr;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        const Material* material = nullptr;
        std::uint32_t matrix = 0; // into matrices()
        float distance = 0.0f;    // from the camera to the bounds' centre
        bool receiveShadows = true;
    };
    struct View {
        Mat4 viewProjection{1.0f};
        Vec3 cameraPosition{0.0f};
        std::uint32_t cullingMask = 0xFFFFFFFFu;
        // The light's view-projection when shadows are drawn.
        std::optional<Mat4> lightViewProjection;
    };

    // Where drawn objects are this frame (none: at their transforms).
    void setPoseProvider(PoseProvider provider) { m_poseProvider = std::move(provider); }
    // Fills the lists from every renderer of `world` for this view.
    void collect(const RenderWorld& world, const View& view);

    // The submeshes to draw, in drawing order, and the world matrices they point into.
    const std::vector<Item>& opaque() const { return m_opaque; }
    const std::vector<Item>& transparent() const { return m_transparent; }
    const std::vector<Item>& casters() const { return m_casters; }
    const std::vector<Mat4>& matrices() const { return m_matrices; }
    // How many renderers the camera saw and how many it did not.
    int renderersInView() const { return m_inView; }
    int renderersCulled() const { return m_culled; }

    // The world matrix an object is drawn with this frame: the pose provider's pose for it or an
    // ancestor, else its transform (memoised until the next collect).
    Mat4 worldMatrix(const Transform& transform);

    // The material drawn where a renderer has none.
    static const Material& fallbackMaterial();

private:
    PoseProvider m_poseProvider;
    std::unordered_map<const Transform*, Mat4> m_worldMatrices;
    std::vector<Item> m_opaque;
    std::vector<Item> m_transparent;
    std::vector<Item> m_casters;
    std::vector<Mat4> m_matrices;
    int m_inView = 0;
    int m_culled = 0;
};

} // namespace engine
