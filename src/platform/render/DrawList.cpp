/*
 * Turns the world's renderers into sorted lists of what the camera sees, opaque and transparent,
 * and what casts shadows. For each renderer, collect() works out a world matrix, tests a bounding
 * sphere against the camera's and the light's planes, then adds one item per non-empty submesh.
 * Items refer to their matrix by index and to meshes and materials by pointer, so those must
 * outlive the list's use. Each collect() starts afresh, including the matrix cache.
 */
#include "platform/render/DrawList.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace engine {
namespace {

// The six planes of a view-projection's clip volume, normalised, pointing inward.
std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
    // glm indexes by column first, so a row is gathered across the four columns.
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is inside when -w <= x <= w, and likewise for y and z, so row3 + row0 is the plane x
    // + w >= 0. The order is left, right, bottom, top, near, far; sphereInShadowVolume() counts on
    // near being index 4.
    std::array<Vec4, 6> planes = {row3 + row0, row3 - row0, row3 + row1,
                                  row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& plane : planes) {
        // With a unit normal the plane equation gives a true distance, which can be compared with
        // a sphere's radius.
        plane /= std::max(glm::length(Vec3(plane)), 1e-12f);
    }
    return planes;
}

// Errs towards keeping: a sphere just outside a corner of the volume can pass, but one that
// touches the volume is not rejected.
bool sphereInside(const std::array<Vec4, 6>& planes, const Vec3& centre, float radius) {
    for (const Vec4& plane : planes) {
        if (glm::dot(Vec3(plane), centre) + plane.w < -radius) {
            return false;
        }
    }
    return true;
}

// The light's volume reaches from its near plane to the far one; casters nearer to the light than
// the near plane still shadow what is inside, so only the sides and the far plane cut them off.
bool sphereInShadowVolume(const std::array<Vec4, 6>& planes, const Vec3& centre, float radius) {
    for (int i : {0, 1, 2, 3, 5}) {
        if (glm::dot(Vec3(planes[static_cast<std::size_t>(i)]), centre) +
                planes[static_cast<std::size_t>(i)].w <
            -radius) {
            return false;
        }
    }
    return true;
}

// The first three columns are the scaled axes. Comparing squared lengths needs only one root; a
// scale of (1, 3, 2) gives 3.
float largestScale(const Mat4& m) {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                               glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

Mat4 compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
}

} // namespace

const Material& DrawList::fallbackMaterial() {
    static const Material fallback(rgb(0.8f, 0.8f, 0.8f));
    return fallback;
}

// A pose from the provider replaces the object's whole place in the world, leaving only its scale
// to the hierarchy. Otherwise the parent's matrix is found the same way, so children follow a
// parent whose pose was provided. The cache saves rebuilding shared ancestors for each renderer.
Mat4 DrawList::worldMatrix(const Transform& transform) {
    if (auto found = m_worldMatrices.find(&transform); found != m_worldMatrices.end()) {
        return found->second;
    }
    Vec3 position(0.0f);
    Quat rotation = identityQuat();
    Mat4 matrix;
    if (m_poseProvider && m_poseProvider(transform.gameObject(), position, rotation)) {
        matrix = compose(position, rotation, transform.lossyScale());
    } else {
        const Mat4 local =
            compose(transform.localPosition(), transform.localRotation(), transform.localScale());
        matrix = transform.parent() != nullptr ? worldMatrix(*transform.parent()) * local : local;
    }
    m_worldMatrices.emplace(&transform, matrix);
    return matrix;
}

void DrawList::collect(const RenderWorld& world, const View& view) {
    m_worldMatrices.clear();
    m_opaque.clear();
    m_transparent.clear();
    m_casters.clear();
    m_matrices.clear();
    m_inView = m_culled = 0;

    const auto cameraPlanes = frustumPlanes(view.viewProjection);
    // Without a light the identity only fills the gap; `casts` checks for the light before these
    // planes are used.
    const auto lightPlanes = frustumPlanes(view.lightViewProjection.value_or(Mat4(1.0f)));
    for (const MeshRenderer* renderer : world.renderers()) {
        const Mesh* mesh = renderer->sharedMesh().get();
        if (mesh == nullptr || mesh->empty()) {
            continue;
        }
        const Mat4 model = worldMatrix(renderer->transform());
        const Mesh::Bounds& bounds = mesh->bounds();
        const Vec3 centre = Vec3(model * Vec4(bounds.center(), 1.0f));
        const float radius = glm::length(bounds.extents()) * largestScale(model);

        const int layer = renderer->gameObject().layer();
        // `layer` must be 0 to 31 for this shift to be defined.
        const bool visible =
            ((view.cullingMask >> layer) & 1u) != 0 && sphereInside(cameraPlanes, centre, radius);
        // The culling mask plays no part here, so an object on a layer the camera skips can still
        // cast a shadow.
        const bool casts = view.lightViewProjection && renderer->castShadows &&
                           sphereInShadowVolume(lightPlanes, centre, radius);
        if (visible) {
            m_inView++;
        } else {
            // Counts renderers the camera does not draw, including those kept below for their
            // shadow alone.
            m_culled++;
        }
        if (!visible && !casts) {
            continue;
        }
        // One matrix is shared by all of the renderer's submeshes; an index stays valid when the
        // array grows, unlike a pointer.
        const auto matrix = static_cast<std::uint32_t>(m_matrices.size());
        m_matrices.push_back(model);
        const float distance = glm::distance(centre, view.cameraPosition);
        const std::vector<Mesh::SubMesh>& submeshes = mesh->submeshes();
        for (std::size_t i = 0; i < submeshes.size(); ++i) {
            if (submeshes[i].indexCount == 0) {
                continue;
            }
            const Material* material = renderer->materialFor(static_cast<int>(i));
            if (material == nullptr) {
                material = &fallbackMaterial();
            }
            const Item item{mesh,     submeshes[i].firstIndex, submeshes[i].indexCount, material, matrix,
                            distance, renderer->receiveShadows};
            if (visible) {
                (material->transparent ? m_transparent : m_opaque).push_back(item);
            }
            // Transparent submeshes cast no shadow, even when the renderer has castShadows set.
            if (casts && !material->transparent) {
                m_casters.push_back(item);
            }
        }
    }

    // Comparing addresses gives no meaningful order, but it puts items with the same material,
    // mesh, index range and shadow setting side by side.
    auto batchOrder = [](const Item& a, const Item& b) {
        return std::tie(a.material, a.mesh, a.firstIndex, a.receiveShadows) <
               std::tie(b.material, b.mesh, b.firstIndex, b.receiveShadows);
    };
    std::sort(m_opaque.begin(), m_opaque.end(), batchOrder);
    // Farthest first, so that nearer surfaces blend over those behind them. The distance belongs
    // to the whole renderer, so its submeshes tie and their order among themselves is unspecified.
    std::sort(m_transparent.begin(), m_transparent.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
    // Material is left out, so casters with the same geometry end up together whatever they are
    // made of.
    std::sort(m_casters.begin(), m_casters.end(), [](const Item& a, const Item& b) {
        return std::tie(a.mesh, a.firstIndex) < std::tie(b.mesh, b.firstIndex);
    });
}

} // namespace engine
